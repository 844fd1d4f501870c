// Fixture of the master dialog tests: a generated company created and
// opened through the company's lifecycle (with the price lists joined), a
// scripted host for messages and a modal script for the dialogs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "testdata/books_gen.h"
#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "dialogs/basedlg.h"
#include "dialogs/keyroute.h"
#include "platform/ui/keys.h"
#include "masters/mastercmds.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/support/scripted_host.h"
#include "tests/support/dialog_company.h"
#include "tests/support/temp_dir.h"

namespace masters_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

class MastersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(testing_support::OpenDialogCompany(program.path(), data.path(), 12, b), 1);
    masters::InstallMasterDialogs(joins);
  }
  void TearDown() override {
    testing_support::CloseDialogCompany(script);
  }

  // Selects the item of a combo or list box that reads `text`.
  static void SelectText(DialogDriver& d, int id, const std::string& text) {
    ui::Dialog& g = d.dialog();
    for (int i = 0; i < g.GetCount(id); ++i)
      if (g.GetItemText(id, i) == text) {
        d.Select(id, i);
        return;
      }
    ADD_FAILURE() << "no item '" << text << "' in control " << id;
  }
  static std::string ComboText(DialogDriver& d, int id) {
    int sel = d.dialog().GetCurSel(id);
    return sel < 0 ? std::string() : d.dialog().GetItemText(id, sel);
  }
  // Reopens the company from its files.
  void Reopen() {
    core::Company().Close(0);
    ASSERT_EQ(core::Company().Open(b.folder), 1);
  }

  testing_support::TempDir program, data;
  testing_support::ScriptedHost host;
  bookgen::Books b;
  ModalScript script;
  core::Joins joins;
};

}  // namespace masters_test
