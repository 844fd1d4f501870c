// Base of the dialog tests that need no company: the application, a
// scripted host for messages and a modal script for the dialogs, which must
// have been answered in full when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/support/scripted_host.h"

namespace testing_support {

class ModalDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::EnsureApplication(); }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
  }
  ScriptedHost host;
  ui::testing::ModalScript script;
};

}  // namespace testing_support
