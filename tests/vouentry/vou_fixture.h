// Fixture of the voucher entry tests: a generated company opened through
// its lifecycle, voucher entry installed, a scripted host for messages and
// a modal script for the dialogs; helpers to store vouchers and to compare
// the company's files byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "testdata/books_gen.h"
#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/company/global.h"
#include "dialogs/basedlg.h"
#include "dialogs/keyroute.h"
#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voubuf.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/support/scripted_host.h"
#include "tests/support/dialog_company.h"
#include "tests/support/temp_dir.h"
#include "vouentry/enternew.h"

namespace vouentry_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

class VouEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(testing_support::OpenDialogCompany(program.path(), data.path(), 20, b), 1);
    core::Company().CurUser().confirmAccept = 0;
    core::Company().CurUser().confirmDiscard = 0;
    vouentry::InstallVoucherEntry(joins);
  }
  void TearDown() override {
    model::VouList().hooks = model::CVouList::Hooks{};
    testing_support::CloseDialogCompany(script);
  }

  int32_t Date(int day, int monthOffset = 0) const {
    return core::MakeDate(b.firstMonth + monthOffset, day);
  }
  // Stores a two-line voucher (first line `amt` on `dr`, the other on `cr`).
  int32_t Store(int type, int dr, int cr, double amt, int32_t date) {
    model::CVoucher v(date);
    v.hdr.type = type;
    v.hdr.cASplit = 2;
    v.lines[0].acc = dr;
    v.lines[0].amt = amt;
    v.lines[1].acc = cr;
    v.lines[1].amt = -amt;
    v.hdr.party = dr;
    v.hdr.amtParty = amt;
    if (!model::VouList().Add(v)) return -1;
    return model::VouList().VouCount() - 1;
  }
  // Every file of the company folder, by name.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(core::Global().CompanyPath())) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
  }

  testing_support::TempDir program, data;
  testing_support::ScriptedHost host;
  bookgen::Books b;
  ModalScript script;
  core::Joins joins;
};

}  // namespace vouentry_test
