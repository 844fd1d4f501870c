// Set-up and tear-down shared by the dialog test fixtures: a generated
// company opened through its lifecycle with the key routing installed, and
// everything it changed in the program's single objects put back after.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "testdata/books_gen.h"
#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "dialogs/basedlg.h"
#include "dialogs/keyroute.h"
#include "model/accounts/acc.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"

namespace testing_support {

// The application, key routing and program folder, then a generated
// company of `accounts` accounts and 4 items (bookgen::MakeCompany) in
// `dataPath`; 1 when it was made and opened.
inline int OpenDialogCompany(const std::string& programPath, const std::string& dataPath, int accounts,
                             bookgen::Books& b) {
  ui::EnsureApplication();
  dialogs::SetReturnForNextField(false);
  dialogs::Keys() = dialogs::KeyRouting{};
  dialogs::Keys().Install();
  core::Global().SetProgramPath(programPath);
  core::Global().ClearRebuild();
  core::Global().networkFlag = 0;
  return bookgen::MakeCompany(dataPath, accounts, 4, b, true);
}

// Reports what the dialog script left unanswered or failed, then closes the
// company and clears what it set in the single objects.
inline void CloseDialogCompany(ui::testing::ModalScript& script) {
  ui::SetKeyFilter(nullptr);
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
  EXPECT_EQ(script.Pending(), 0u);
  core::Company().Close(0);
  // What the generated company joined: the program's own joins of a later
  // test in this process fill the same seams.
  bookgen::GeneratedJoins().Reset();
  core::Company().ClearTables();
  model::AccList().ClearHooks();
  core::Company().hdr = core::CompHdr{};
  core::Company().curUser = 0;
  core::Company().readOnly = false;
  core::CAudit::Reset();
  core::Global().SetCompanyPath("");
  core::Global().ClearRebuild();
}

}  // namespace testing_support
