// Linked into every windowing test program: while no ModalScript answers,
// a modal dialog, picker or system message box that a test did not announce
// is ended at once and fails the running test, so a forgotten answer can
// never leave a test waiting for a user.
#include <gtest/gtest.h>

#include "platform/ui/app.h"
#include "platform/ui/harness.h"

namespace {

class ModalGuard : public ::testing::Environment {
 public:
  void SetUp() override {
    ui::EnsureApplication();
    ui::testing::InstallDefaultAnswers([](const std::string& what) { ADD_FAILURE() << "unexpected modal: " << what; });
  }
};

[[maybe_unused]] ::testing::Environment* const g_guard = ::testing::AddGlobalTestEnvironment(new ModalGuard);

}  // namespace
