// Reconsolidate Company over companies made here: the twelve months from the
// typed date, a member without data for the range stopping the run before
// anything is emptied, a member's books imported under its short name, the
// members opened read-only and the administrator's right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testdata/books_gen.h"
#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "dialogs/basedlg.h"
#include "masters/consol/recondlg.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Builds small companies on disk, runs the reconsolidation dialog on a consolidated one and checks
// its log, its buttons and the books afterwards. Make creates and fills a company and returns its
// folder. OpenConsolidated then opens the consolidated one and stores its member list, which must
// be done before the dialog is run. The open company is a single global object that the run also
// uses, so tests check which company is open at the end, and TearDown resets that object.
constexpr int kFrom = 1073, kTo = 1074, kLog = 1004;

class ReconDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    dialogs::SetReturnForNextField(false);
    core::Global().SetProgramPath(program.path());
    core::Global().ClearRebuild();
    core::Global().networkFlag = 0;
    core::Global().SetDataPath(data.path());
    // The tables belong to the global company, so any left there are cleared before the books and
    // the voucher store join.
    core::Company().ClearTables();
    model::JoinBooks(joins);
    model::JoinVoucherStore(joins);
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    // A script still waiting means that a dialog the test expected never opened; without this
    // check the test would pass.
    EXPECT_EQ(script.Pending(), 0u);
    // The hook may hold a reference to a counter local to the test body, which no longer exists by
    // now, so it is dropped before the company is closed.
    core::Company().hooks.importTxtCmdFile = nullptr;
    core::Company().Close(0);
    core::Company().ClearTables();
    model::AccList().ClearHooks();
    // Header, members, current user and read-only state are global and would otherwise reach the
    // next test.
    core::Company().hdr = core::CompHdr{};
    core::Company().members = core::MemberCoList{};
    core::Company().curUser = 0;
    core::Company().readOnly = false;
    core::CAudit::Reset();
    core::Global().SetCompanyPath("");
    core::Global().ClearRebuild();
  }
  // A company whose first year holds (year, month), opened, with one account
  // `account` (opening balance `opening`) under a group of its own `group`.
  std::string Make(const std::string& name, int year, int month, bool consol, const std::string& group,
                   const std::string& account, double opening) {
    core::CompHdr h;
    core::InitCompHdr(h, year, month);
    h.name = name;
    h.isConsol = consol ? 1 : 0;
    core::ApplyPreset(h.users[0], core::kPresetAdmin);
    // Make is called several times in a row, so the company of the previous call is closed before
    // the next is created.
    core::Company().Close(0);
    EXPECT_EQ(core::Company().Create(h), 1);
    EXPECT_EQ(Open(h.folder), 1);
    core::WriteSection section(core::SectionId::kMasterTables);
    EXPECT_TRUE(section.held());  // one change section, as the dialogs' writes run
    model::GrpDef g;
    model::CGrpList::InitGrpDef(g);
    g.name = group;
    g.parent = model::kGrpExpIndirect;
    const int grp = model::GrpList().AddGrp(g, 0);
    // Ids below kFirstUserGrp belong to the predefined groups, so this also catches a negative
    // result from a failed add.
    EXPECT_GE(grp, model::kFirstUserGrp);
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = account;
    r.parent = grp;
    r.opBal = opening;
    EXPECT_GE(model::AccList().AddAcc(r), 0);
    // Ended before returning, so that the next Close or Open of a company runs outside the change
    // section.
    section.End();
    return h.folder;
  }
  static int Open(const std::string& folder) { return core::Company().Open(folder); }
  // Opens the consolidated company with `members` (short name, folder).
  void OpenConsolidated(const std::string& folder, const std::vector<core::MemberCoList::Member>& members) {
    ASSERT_EQ(Open(folder), 1);
    core::CCompany& c = core::Company();
    // Starts from an empty list, so the count used as the index below begins at 0 and the members
    // keep the order given.
    c.members = core::MemberCoList{};
    for (const auto& m : members) c.members.members[size_t(c.members.count++)] = m;
    // Stored as well as set in memory, so the list is still there when the company is opened
    // again.
    ASSERT_EQ(c.SaveMembers(), 1);
  }
  static std::vector<std::string> LogLines(DialogDriver& d) {
    std::vector<std::string> lines;
    for (int i = 0; i < d.dialog().GetCount(kLog); ++i) lines.push_back(d.dialog().GetItemText(kLog, i));
    return lines;
  }
  static bool HasAccount(const std::string& name) {
    return model::AccList().FindByName(name, model::kKindAccount) >= 0;
  }
  testing_support::TempDir program, data;
  testing_support::ScriptedHost host;
  ModalScript script;
  core::Joins joins;
};

TEST_F(ReconDlgTest, FromFifteenthOfJulyRunsTwelveMonthsFromTheFirst) {
  const std::string cons = Make("Group Holdings", 2005, 8, true, "Head Office", "Keep Me", 0);
  OpenConsolidated(cons, {});
  masters::CDoRecon dlg;
  script.Expect(254, [](DialogDriver& d) {
    d.SetText(kFrom, "15/07/2005");
    // One click does the whole run. The typed 15/07/2005 goes back to the first of its month, and
    // the end is the last day of the twelfth month, 30/06/2006.
    d.Click(1);
    EXPECT_EQ(d.dialog().GetText(kFrom), "01/07/2005");
    EXPECT_EQ(d.dialog().GetText(kTo), "30/06/2006");
    ASSERT_FALSE(LogLines(d).empty());
    EXPECT_EQ(LogLines(d).back(), "Reconsolidation successful.");
    // After success the same button only closes the dialog, Cancel is hidden and the date is
    // fixed, so the second click below cannot start another run.
    EXPECT_EQ(d.dialog().GetText(1), "Close");
    EXPECT_FALSE(d.dialog().IsVisible(2));
    EXPECT_FALSE(d.dialog().IsEnabled(kFrom));
    d.Click(1);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_TRUE(dlg.Done());
  EXPECT_EQ(core::DateText(core::Company().hdr.reconFrom), std::string("01/07/2005"));
}

TEST_F(ReconDlgTest, MemberWithoutDataStopsTheRunBeforeAnythingIsEmptied) {
  const std::string early = Make("Early Traders", 2005, 8, false, "Branch", "Alpha", 100);
  // Its first year holds August 2008, long after the range from July 2005 to June 2006, while
  // Early Traders has data from within it.
  const std::string late = Make("Late Traders", 2008, 8, false, "Depot", "Beta", 50);
  const std::string cons = Make("Group Holdings", 2005, 8, true, "Head Office", "Keep Me", 0);
  // The good member comes first on purpose: if members were imported one by one as they are
  // checked, "Alpha (EARLY)" would already be in the books when LATE fails.
  OpenConsolidated(cons, {{"EARLY", early}, {"LATE", late}});
  masters::CDoRecon dlg;
  script.Expect(254, [](DialogDriver& d) {
    d.SetText(kFrom, "15/07/2005");
    d.Click(1);
    const std::vector<std::string> lines = LogLines(d);
    // One line only: the member with data is not mentioned and no success line follows.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Company 'Late Traders' does not have data for the selected date range");
    EXPECT_EQ(d.dialog().GetText(1), "OK");  // the dialog stays open with its log
    EXPECT_TRUE(d.dialog().IsVisible(2));
    EXPECT_TRUE(d.dialog().IsEnabled(1));
    d.Click(2);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_FALSE(dlg.Done());
  // The consolidated company is the open one and keeps its groups and accounts.
  EXPECT_EQ(core::Company().hdr.folder, cons);
  // Members are opened read-only, and that state must not stay on the consolidated company after a
  // stopped run.
  EXPECT_FALSE(core::Company().readOnly);
  EXPECT_TRUE(HasAccount("Keep Me"));
  // Goes from the name to the account, to its group and to the group's name, which shows that the
  // link between them survived as well as both records.
  EXPECT_EQ(model::GrpList().GetName(model::AccList().GetGroup(
                model::AccList().FindByName("Keep Me", model::kKindAccount))),
            "Head Office");
  EXPECT_FALSE(HasAccount("Alpha (EARLY)"));
}

TEST_F(ReconDlgTest, MembersAreImportedUnderTheirShortNamesAndOpenedReadOnly) {
  // Both members use the group name "Branch", so the short names are what keeps the two groups
  // apart after the import.
  const std::string a = Make("North Branch", 2005, 8, false, "Branch", "Alpha", 100);
  const std::string b = Make("South Branch", 2005, 8, false, "Branch", "Gamma", -40);
  // A waiting import file of a member stays waiting: members are only read.
  ASSERT_TRUE(plat::MakePath(plat::JoinPath(data.path(), a, "autoimp")));
  const std::string waiting = plat::JoinPath(data.path(), a, "autoimp/day.imp");
  ASSERT_TRUE(plat::ReplaceFileContents(waiting, "x", 1));
  int imports = 0;
  // Counts the calls and reports success: the comma expression returns 1 whatever the count. It is
  // set after both members were made, so opening them there is not counted.
  core::Company().hooks.importTxtCmdFile = [&imports](const std::string&) { return ++imports, 1; };
  const std::string cons = Make("Group Holdings", 2005, 8, true, "Head Office", "Keep Me", 0);
  OpenConsolidated(cons, {{"NORTH", a}, {"SOUTH", b}});
  masters::CDoRecon dlg;
  script.Expect(254, [](DialogDriver& d) {
    d.SetText(kFrom, "01/04/2005");
    d.Click(1);
    // The whole log is compared, so any warning beside the success line fails the test.
    EXPECT_EQ(LogLines(d), std::vector<std::string>{"Reconsolidation successful."});
    d.Click(1);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(core::Company().hdr.folder, cons);
  EXPECT_FALSE(HasAccount("Keep Me"));  // emptied before the imports
  const int alpha = model::AccList().FindByName("Alpha (NORTH)", model::kKindAccount);
  const int gamma = model::AccList().FindByName("Gamma (SOUTH)", model::kKindAccount);
  ASSERT_GE(alpha, 0);
  ASSERT_GE(gamma, 0);
  // The first day of the consolidated company's own first month, where the members' opening
  // balances of 100 and -40 must appear with their signs.
  const core::PackedDate start = core::MakeDate(core::Company().hdr.firstMonth, 1);
  EXPECT_NEAR(model::AccList().GetBalAtStart(alpha, start), 100, 1e-9);
  EXPECT_NEAR(model::AccList().GetBalAtStart(gamma, start), -40, 1e-9);
  EXPECT_EQ(model::GrpList().GetName(model::AccList().GetGroup(alpha)), "Branch (NORTH)");
  EXPECT_EQ(model::GrpList().GetName(model::AccList().GetGroup(gamma)), "Branch (SOUTH)");
  EXPECT_EQ(imports, 0);
  EXPECT_TRUE(plat::FileExists(waiting));
}

TEST_F(ReconDlgTest, UnparsedFromDateFocusesTheFieldAndRunsNothing) {
  const std::string cons = Make("Group Holdings", 2005, 8, true, "Head Office", "Keep Me", 0);
  OpenConsolidated(cons, {});
  masters::CDoRecon dlg;
  host.ExpectMessage(130);
  script.Expect(254, [](DialogDriver& d) {
    d.SetText(kFrom, "abc");
    d.Click(1);
    // The refused date takes the focus back to its field. The empty log shows that the run did not
    // begin, so the account is still there afterwards.
    EXPECT_EQ(d.dialog().FocusId(), kFrom);
    EXPECT_TRUE(LogLines(d).empty());
    d.Click(2);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_TRUE(HasAccount("Keep Me"));
}

TEST_F(ReconDlgTest, UserWithoutAdministratorRightCannotRun) {
  const std::string cons = Make("Group Holdings", 2005, 8, true, "Head Office", "Keep Me", 0);
  OpenConsolidated(cons, {});
  core::CCompany& c = core::Company();
  // The operator is set up and made current after the company was opened and its members saved, in
  // memory only, so the dialog is the first to meet the lower rights.
  core::ApplyPreset(c.hdr.users[1], core::kPresetOperator);
  c.hdr.users[1].name = "Clerk";
  c.curUser = 1;
  masters::CDoRecon dlg;
  host.ExpectMessage(57727);
  script.Expect(254, [](DialogDriver& d) {
    // The refusal comes before anything is logged, and the button keeps its caption "OK", unlike
    // after a successful run.
    d.Click(1);
    EXPECT_TRUE(LogLines(d).empty());
    EXPECT_EQ(d.dialog().GetText(1), "OK");
    d.Click(2);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_TRUE(HasAccount("Keep Me"));
}

// Opening another company read the groups through the handle left open
// from the company before (the close order does not close the groups).
TEST_F(ReconDlgTest, GroupsOfThePreviousCompanyAreNotReadAfterASwitch) {
  const std::string a = Make("First Books", 2005, 8, false, "Alpha Group", "Alpha", 0);
  // Opens a second company between the two openings of the first. Each has one group of its own
  // under a different name, so a group read from the wrong company would show as "Beta Group".
  Make("Second Books", 2005, 8, false, "Beta Group", "Beta", 0);
  ASSERT_EQ(Open(a), 1);
  const int alpha = model::AccList().FindByName("Alpha", model::kKindAccount);
  ASSERT_GE(alpha, 0);
  EXPECT_EQ(model::GrpList().GetName(model::AccList().GetGroup(alpha)), "Alpha Group");
}

}  // namespace
