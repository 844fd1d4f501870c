// The host seam: scripted answers in tests, the fatal stop made catchable.
#include <gtest/gtest.h>

#include "core/host/host.h"
#include "tests/support/scripted_host.h"

using testing_support::ScriptedHost;

// Calls through GetHost reach the scripted host, which hands out the queued answers. Fatal throws,
// so a test can go on after it, and MessageIds lists the message but neither the retry question
// nor the fatal stop.
TEST(Host, ScriptedAnswersInOrderAndFatalThrows) {
  ScriptedHost host;
  host.ExpectMessage(1443, core::kIdYes);
  host.ExpectRetry(false);
  EXPECT_EQ(core::GetHost().Message(1443, "exclusive?", core::kMbYesNo), core::kIdYes);
  EXPECT_FALSE(core::GetHost().RetryLocking("/c/access"));
  EXPECT_THROW(core::GetHost().Fatal("Could not open the sync file"), core::FatalStop);
  EXPECT_EQ(host.MessageIds(), std::vector<int>{1443});
}

TEST(Host, ProcessHostRestoredAfterTest) {
  core::Host* before = &core::GetHost();
  {
    // Constructing it installs it as the process host; leaving the block puts the earlier one
    // back.
    ScriptedHost host;
    EXPECT_EQ(&core::GetHost(), &host);
  }
  EXPECT_EQ(&core::GetHost(), before);
}
