// Fixture of the format maintenance and designer tests: a generated company
// opened (so changes run in real change sections), a store of formats
// created in it, a scripted host and a modal script.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "testdata/books_gen.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"
#include "vouprint/design/fmtmaint.h"
#include "vouprint/vouprn.h"

class DesignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    core::Global().SetProgramPath(program.path());
    core::Global().ClearRebuild();
    ASSERT_EQ(bookgen::MakeCompany(data.path(), 12, 6, b), 1);
    ASSERT_EQ(store.Create(), 1);
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    core::Company().Close(0);
    core::Company().ClearTables();
    core::Company().hdr = core::CompHdr{};
    core::Global().SetCompanyPath("");
    core::Global().ClearRebuild();
  }
  // The built-in format of this name copied into `slot` under `name`.
  void Put(int slot, const std::string& builtIn, const std::string& name) {
    for (int i = 0; i < store.BuiltInCount(); ++i) {
      if (store.BuiltIn(i).name != builtIn) continue;
      vouprint::CVouPrn::CopyFormat(store.Slot(slot), store.BuiltIn(i), 0);
      store.Slot(slot).name = name;
      store.Slot(slot).inUse = 1;
      return;
    }
    FAIL() << "no built-in " << builtIn;
  }
  std::string VprnBytes() const {
    return testing_support::ReadFileBytes(core::Global().CompanyPath() + "/vprn");
  }
  // The store as the file holds it now.
  vouprint::CVouPrn Reread() {
    vouprint::CVouPrn s;
    EXPECT_EQ(s.Load(), 1);
    return s;
  }
  static std::vector<std::string> Names(const vouprint::CVouPrn& s) {
    std::vector<std::string> out;
    for (int i = 0; i < vouprint::CVouPrn::kSlots; ++i)
      if (s.Slot(i).inUse) out.push_back(s.Slot(i).name);
    return out;
  }

  testing_support::TempDir data, program;
  testing_support::ScriptedHost host;
  ui::testing::ModalScript script;
  bookgen::Books b;
  vouprint::CVouPrn store;
  vouprint::DesignHooks hooks;
};
