// Fixture of the format store tests: a company folder of its own as the
// open company's path, a scripted host and a fresh store state.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/company/global.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"
#include "vouprint/vouprn.h"

class VprnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Global().SetCompanyPath(folder.path());
    store.FreeAll();
  }
  void TearDown() override { core::Global().SetCompanyPath(""); }
  std::string Path() const { return folder / "vprn"; }
  std::string Bytes() const { return testing_support::ReadFileBytes(Path()); }

  testing_support::TempDir folder;
  testing_support::ScriptedHost host;
  vouprint::CVouPrn store;
};
