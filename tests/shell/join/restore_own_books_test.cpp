// A person's own company, written only through the program's own text
// import, backed up by the program and restored into an empty data folder:
// it restores without a question about its fields. The import stores a
// custom type without its series as series 0 (Contra's), a voucher naming
// any custom type or counter configuration, and a name ending in a blank;
// the restore then says the program never writes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/company/comphdr.h"
#include "core/store/section.h"
#include "exchange/bkup.h"
#include "exchange/txtblocks.h"
#include "exchange/txtimport.h"
#include "model/accounts/acc.h"
#include "model/custom/cusrec.h"
#include "model/custom/cusvou.h"
#include "model/vouchers/buffer/vourec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/fs.h"
#include "testdata/books_gen.h"
#include "tests/exchange/bkup_fixture.h"
#include "tests/shell/program_fixture.h"

namespace restore_own_books_test {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

constexpr int kRestored = 61321, kRefused = 61701, kAsked = 61705;
// The import's question, after the file, about the vouchers it left out.
constexpr int kKeepImport = 65123;

// An entry of a custom voucher type as the export writes one.
std::string Entry(const std::string& prompt, const std::string& acc) {
  return "    CusvouentryBeg Cmd\n      Prompt Str " + prompt +
         "\n      Emttype Int 1\n      Basedon Int 0\n      Amt Amt 0.0000\n      FAccPerc Int 0\n"
         "      FEditPerc Int 0\n      Factor Amt 0.0000\n      RoundType Int 0\n      RoundTo Amt 0.0000\n"
         "      FAmtEdit Int 0\n      FAccFlag Int 1\n      Acc Acc " + acc +
         "\n      SelAcc Acc Cash\n      SelAmt Amt 0.0000\n      SelPerc Amt 0.0000\n      RunTotal Amt 0.0000\n"
         "      SignType Int 0\n      Formula Str \n      GrplistBeg Cmd\n      GrplistEnd Cmd\n    CusvouentryEnd Cmd\n";
}

// A contra of 500.00 from Cash to Bank, with `extra` lines in its header.
std::string Contra(const std::string& extra) {
  return "VouBeg Cmd\n  Date Date 05/04/2025\n  Voutype vtype Contra\n" + extra +
         "  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt 500.0000\n  AccSplEnd Cmd\n"
         "  AccSplBeg Cmd\n    Acc Acc Bank\n    Amt Amt -500.0000\n  AccSplEnd Cmd\nVouEnd Cmd\n";
}

constexpr const char* kBank = "AccBeg Cmd\n  Name Str Bank\n  ParentGrp Grp Bank Accounts\nAccEnd Cmd\n";

struct OwnCase {
  const char* name;
  std::string imported;  // a text command file the company imports
  std::vector<int> told;  // what the import says of it (Yes to going on)
};

class RestoreOwnBooksTest : public testing_support::ProgramFixture, public testing::WithParamInterface<OwnCase> {};

// The company takes the file through the text import (the door a waiting
// "autoimp" file goes through too), then is backed up and restored into a
// data folder without it: only "was restored" is said.
TEST_P(RestoreOwnBooksTest, CompanyWrittenByTheImportRestoresWithoutAQuestion) {
  const OwnCase& c = GetParam();
  testing_support::TempDir dir;
  ASSERT_EQ(OpenNewCompany("Own Traders"), 1);
  const std::string folder = core::Company().hdr.folder;
  const std::string data = core::Global().DataPath();
  const std::string comp = plat::JoinPath(data, folder);
  const std::string file = dir.path() + "/own.imp";
  WriteFileBytes(file, std::string(kBank) + c.imported);
  {
    // A voucher naming a way of entry the company lacks is left out, and
    // the rest of the file kept.
    testing_support::ScriptedHost importing;
    importing.AllowMessage(kKeepImport, core::kIdYes);
    ASSERT_EQ(exchange::ImportTxtCmdFile(file, 1), 1) << "the import took the file";
    EXPECT_EQ(importing.MessageIds(), c.told);
  }
  core::Company().Close(0);

  bkup_test::ScriptedUi ui;
  exchange::CBkup bkup;
  ui.drive = dir.path() + "/drive";
  plat::MakePath(ui.drive);
  ui.archive = exchange::CBkup::Stem(folder) + ".bku";
  bkup.ui = &ui;
  const std::string dest = exchange::CBkup::BackupDest(ui.drive);
  plat::MakePath(dest);
  ASSERT_EQ(bkup.BackupComp(dest, comp, exchange::CBkup::Stem(folder), folder, 1), 1);
  ASSERT_EQ(bkup.RemoveDir(comp), 1);

  testing_support::ScriptedHost answers;
  for (const int id : {kRefused, kAsked}) answers.AllowMessage(id, core::kIdNo);
  answers.AllowMessage(kRestored);
  EXPECT_EQ(bkup.Restore(), 1);
  ASSERT_EQ(answers.MessageIds(), std::vector<int>{kRestored})
      << (answers.seen().empty() ? std::string() : answers.seen()[0].text);
}

INSTANTIATE_TEST_SUITE_P(
    Doors, RestoreOwnBooksTest,
    testing::Values(
        OwnCase{"CustomSalesTypeImportedWithoutItsSeries",
                "CusvousaleBeg Cmd\n  Name Str Counter Sale\n  Voutype vtype Sales\n  Id Int 3\n"
                "  CusSaleBeg Cmd\n" + Entry("", "") + "  CusSaleEnd Cmd\n  CusPartyBeg Cmd\n" + Entry("", "") +
                    "  CusPartyEnd Cmd\nCusvousaleEnd Cmd\n",
                {}},
        OwnCase{"VoucherImportedNamingCustomType9999", Contra("  IsCusVou Cmd\n  CcCusVouId Int 9999\n"),
                {kKeepImport}},
        OwnCase{"VoucherImportedNamingCounterConfiguration5", Contra("  IsCcVou Cmd\n  CcCusVouId Int 5\n"),
                {kKeepImport}},
        OwnCase{"AccountImportedWithABlankAtItsEnd",
                "AccBeg Cmd\n  Name Str Rent\n  ParentGrp Grp Bank Accounts\nAccEnd Cmd\n"
                "AccBeg Cmd\n  Name Str Rent \n  ParentGrp Grp Bank Accounts\nAccEnd Cmd\n",
                {}}),
    [](const testing::TestParamInfo<OwnCase>& i) { return std::string(i.param.name); });

}  // namespace restore_own_books_test
