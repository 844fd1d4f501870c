// While the data was locked the text import of a new account with "OpBal
// 7000" stored its opening of 7,000.00, nothing said. A master with an
// opening, or an opening changed, now fails the import with the lock's
// words on the block's line and stores nothing; a master without an
// opening goes in.
#include <map>
#include <string>

#include "core/host/msgbox.h"
#include "core/values/date.h"
#include "exchange/txtimport.h"
#include "model/groups/grprec.h"
#include "tests/exchange/txtcmd_fixture.h"

namespace txt_test {
namespace {

using exchange::ImportTxtCmdFile;
using model::AccList;

// The files an opening lives in: the masters and the monthly posting files.
// (A failed import also leaves its own marks: the usage audit, and what
// putting its safety copy back writes.)
std::map<std::string, std::string> OpeningFiles(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const std::string& name : plat::ListFolder(dir, "t0*")) out[name] = testing_support::ReadFileBytes(dir + "/" + name);
  for (const char* name : {"accounts", "accounts.ctr", "groups"})
    out[name] = testing_support::ReadFileBytes(dir + "/" + name);
  return out;
}

std::string Account(const std::string& name, const std::string& group, const std::string& opening) {
  return "AccBeg Cmd\n  Name Str " + name + "\n  ParentGrp Grp " + group + "\n  OpBal Amt " + opening + "\nAccEnd Cmd\n";
}

TEST_F(TxtCmdTest, WhileLockedAnImportedOpeningFailsTheImportWithTheLocksWords) {
  core::CCompany& co = core::Company();
  co.hdr.lockDate = core::MakeDate(b.firstMonth + 1, 10) + 1;
  ASSERT_EQ(co.SaveHdr(), 1);
  const std::string dir = data / b.folder;
  struct Case {
    const char* what;
    std::string text;
    bool overwrite;
    int words;
    const char* failure;
  } const cases[] = {
      {"new account", Account("Locked Debtor", "Sundry Debtors", "7000"), false, 61960,
       "Account 'Locked Debtor' could not be added"},
      {"new item",
       "ItemBeg Cmd\n  Name Str Locked Bolt\n  ParentItemGrp ItemGrp Stock Item\n  OpBal Amt 10\nItemEnd Cmd\n", false,
       61960, "Item 'Locked Bolt' could not be added"},
      {"opening of an account overwritten", Account("Customer 1", "Sundry Debtors", "300"), true, 61961,
       "Account 'Customer 1' could not be changed"},
      {"opening of Cash overwritten", Account("Cash", "Cash-in-hand", "75"), true, 61961,
       "Account 'Cash' could not be changed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core::Global().importKeepExisting = 0;
    core::Global().importOverwrite = c.overwrite ? 1 : 0;
    const auto before = OpeningFiles(dir);
    const size_t seen = host.seen().size();
    host.ExpectMessage(1399);
    host.ExpectMessage(1401);
    EXPECT_EQ(ImportTxtCmdFile(Write("locked.txt", c.text), 0, [] { return true; }), 0);
    ASSERT_GT(host.seen().size(), seen);
    const std::string told = host.seen()[seen].text;
    EXPECT_NE(told.find(std::string(c.failure) + ": " + core::FormatMsgId(c.words)), std::string::npos) << told;
    EXPECT_NE(told.find("line '5'"), std::string::npos) << told;
    const auto after = OpeningFiles(dir);
    for (const auto& [name, bytes] : before)
      EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name << " was written";
    for (const auto& [name, bytes] : after) EXPECT_TRUE(before.count(name)) << name << " was made";
  }
  core::Global().importKeepExisting = 1;
  core::Global().importOverwrite = 0;
  ASSERT_EQ(ImportTxtCmdFile(Write("zero.txt", Account("Zero Debtor", "Sundry Debtors", "0")), 1), 1);
  EXPECT_GE(AccList().FindByName("Zero Debtor", model::kKindAccount), 0);
}

}  // namespace
}  // namespace txt_test
