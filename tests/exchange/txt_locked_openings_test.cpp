// While the data was locked the text import of a new account with "OpBal
// 7000" stored its opening of 7,000.00, and a forced balance of a locked day
// was stored, nothing said. A master with an opening, an opening changed, a
// master with figures or a group moved to another parent, or a forced
// balance dated inside the lock now fails the import with the lock's words
// on the block's line and stores nothing; a master without an opening goes
// in.
#include <map>
#include <string>

#include "core/host/msgbox.h"
#include "core/values/date.h"
#include "exchange/txtimport.h"
#include "model/groups/grp.h"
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

std::string ForcedBalance(int32_t date, const std::string& item, const std::string& amount) {
  return "FBalBeg Cmd\n  Date Date " + std::string(core::DateText(date, 1)) + "\n  Item Item " + item +
         "\n  Amt Amt " + amount + "\nFBalEnd Cmd\n";
}

TEST_F(TxtCmdTest, WhileLockedAnImportedOpeningFailsTheImportWithTheLocksWords) {
  core::CCompany& co = core::Company();
  // Figures of the locked period: an opening and a group.
  model::GrpDef office;
  model::CGrpList::InitGrpDef(office);
  office.name = "Office";
  office.parent = model::kGrpExpIndirect;
  ASSERT_GE(model::GrpList().AddGrp(office, 0), 0);
  model::AccRec opened;
  model::CAccList::InitAccRec(opened);
  opened.name = "Opened Debtor";
  opened.parent = model::kGrpDebtors;
  opened.opBal = 1200;
  ASSERT_GE(AccList().AddAcc(opened), 0);
  const int32_t locked = core::MakeDate(b.firstMonth + 1, 3);
  co.hdr.lockDate = core::MakeDate(b.firstMonth + 1, 10) + 1;
  ASSERT_EQ(co.SaveHdr(), 1);
  const std::string dir = data / b.folder;
  const std::string lockedWords = core::FormatMsgId(1355, core::DateText(co.hdr.lockDate - 1), "edit stock level");
  struct Case {
    const char* what;
    std::string text;
    bool overwrite;
    std::string words;
    std::string failure;
    int line = 5;  // the line of the block's end
  } const cases[] = {
      {"new account", Account("Locked Debtor", "Sundry Debtors", "7000"), false, core::FormatMsgId(61960),
       "Account 'Locked Debtor' could not be added"},
      {"new item",
       "ItemBeg Cmd\n  Name Str Locked Bolt\n  ParentItemGrp ItemGrp Stock Item\n  OpBal Amt 10\nItemEnd Cmd\n", false,
       core::FormatMsgId(65116), "Item 'Locked Bolt' could not be added"},
      {"opening of an account overwritten", Account("Customer 1", "Sundry Debtors", "300"), true,
       core::FormatMsgId(61961), "Account 'Customer 1' could not be changed"},
      {"opening of Cash overwritten", Account("Cash", "Cash-in-hand", "75"), true, core::FormatMsgId(61961),
       "Account 'Cash' could not be changed"},
      {"account with an opening moved to another group", Account("Opened Debtor", "Sundry Creditors", "1200"), true,
       core::FormatMsgId(61967, "Opened Debtor"), "Account 'Opened Debtor' could not be changed"},
      {"group moved under another parent",
       "GrpBeg Cmd\n  Name Str Office\n  ParentGrp Grp Expenses (Direct)\nGrpEnd Cmd\n", true,
       core::FormatMsgId(61968, "Office"), "Group 'Office' could not be changed", 4},
      {"forced balance inside the lock", ForcedBalance(locked, "Item 1", "5"), false, lockedWords,
       "Forced balance of 'Item 1' on " + std::string(core::DateText(locked)) + " could not be set"},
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
    EXPECT_NE(told.find(c.failure + ": " + c.words), std::string::npos) << told;
    EXPECT_NE(told.find("line '" + std::to_string(c.line) + "'"), std::string::npos) << told;
    const auto after = OpeningFiles(dir);
    for (const auto& [name, bytes] : before)
      EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name << " was written";
    for (const auto& [name, bytes] : after) EXPECT_TRUE(before.count(name)) << name << " was made";
  }
  core::Global().importKeepExisting = 1;
  core::Global().importOverwrite = 0;
  ASSERT_EQ(ImportTxtCmdFile(Write("zero.txt", Account("Zero Debtor", "Sundry Debtors", "0")), 1), 1);
  EXPECT_GE(AccList().FindByName("Zero Debtor", model::kKindAccount), 0);
  // A forced balance of a day the lock leaves open goes in.
  const int32_t open = core::MakeDate(b.firstMonth + 1, 20);
  ASSERT_EQ(ImportTxtCmdFile(Write("open.txt", ForcedBalance(open, "Item 1", "5")), 1), 1);
  double forced = 0;
  EXPECT_EQ(AccList().GetForcedBal(b.items[0], open, &forced), 1);
  EXPECT_EQ(forced, 5);
}

}  // namespace
}  // namespace txt_test
