// korvo as its main builds it: a company lacking its optional tables (the
// voucher printing formats "vprn", the report page set-up "rptopt", the
// letterhead formats "statnopt", the standard remarks and the reminders
// with their counters) opened with "Open in Read Only Mode" had them made
// by the open (the reminders by the list of those due). None is made now:
// each reads as its defaults, and printing works from them: the Receipt
// Register printed to a PDF by keys shows the receipt, and its voucher
// print says no format prints it. After Company > Exit the folder holds what it
// held. A damaged one is read as its defaults, named once, and left where
// it is (not set aside as "vprn.bad").
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ids/dialogs/dialogs.h"
#include "ids/dialogs/printing.h"
#include "platform/print/printer.h"
#include "tests/shell/closed_company.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace closed_tables_keys_test {

using namespace closed_company;

constexpr int kBrowser = 134;
const char* const kOptional[] = {"vprn",      "rptopt",   "statnopt", "statnopt.ctr",
                                 "stdrem",    "stdrem.ctr", "remind",   "remind.ctr"};

class ClosedTablesKeysTest : public ClosedCompanyTest {
 protected:
  void SetUp() override {
    print::SetSystemPrintersForTest(print::SystemPrinters{{"Office Laser"}, "Office Laser"});
    ClosedCompanyTest::SetUp();
  }
  void TearDown() override {
    ClosedCompanyTest::TearDown();
    print::SetSystemPrintersForTest(std::nullopt);
  }
  std::vector<std::string> Present() const {
    std::vector<std::string> out;
    for (const char* name : kOptional)
      if (plat::FileExists(plat::JoinPath(folder, name))) out.push_back(name);
    return out;
  }
  TempDir out;
};

TEST_F(ClosedTablesKeysTest, MissingOptionalTablesAreMadeByNobodyAndPrintingWorksFromTheDefaults) {
  MakeCompany(kReadOnlyOpen);
  if (HasFatalFailure()) return;
  for (const char* name : kOptional) ASSERT_TRUE(plat::RemoveFile(plat::JoinPath(folder, name)));
  ASSERT_TRUE(Present().empty());
  const Files before = Taken(0);
  SelectCompany(kReadOnlyOpen);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Present(), std::vector<std::string>{}) << "made by the open";
  CheckNoneReached("the open");

  // Browsers > Registers > Receipt Register, Print (Alt+P), the register
  // itself, to a PDF.
  ModalScript script;
  script.Expect(kBrowser, [](DialogDriver& d) {
    AltKey(d, 'P');
    Esc(d);
  });
  script.Expect(dlgid::radio_list::kDialog, [](DialogDriver& d) { Ok(d); });
  script.Expect(dlgid::br_prn_opt::kDialog, [](DialogDriver& d) {
    AltKey(d, 'N');  // Options: the printer
    AltKey(d, 'P');  // Print
    Esc(d);
  });
  script.Expect(dlgid::prn_opt::kDialog, [](DialogDriver& d) {
    AltKey(d, 'G');
    d.Key(ui::kVkDown);
    EXPECT_EQ(ComboText(d, dlgid::prn_opt::Printer), "Save as PDF");
    Ok(d);
  });
  const std::string pdf = out / "receipts.pdf";
  script.ExpectPicker("save", pdf);
  // The printer chosen in its options is kept for this run, not saved.
  script.Expect(kMessageBox, [](DialogDriver& m) {
    EXPECT_EQ(m.Text(kMessageText), core::FormatMsgId(57726));
    Enter(m);
  });
  // Its voucher print: the formats are the defaults, and none prints a receipt.
  script.Expect(kBrowser, [](DialogDriver& d) {
    AltKey(d, 'P');
    Esc(d);
  });
  script.Expect(dlgid::radio_list::kDialog, [](DialogDriver& d) {
    d.Key(ui::kVkDown);
    Ok(d);
  });
  script.Expect(kMessageBox, [](DialogDriver& m) {
    EXPECT_NE(m.Text(kMessageText).find("Receipt"), std::string::npos) << m.Text(kMessageText);
    Enter(m);
  });
  const int receipts = MenuCommand({"Browsers", "Registers", "Receipt Register"});
  ASSERT_NE(receipts, 0);
  ASSERT_TRUE(App().Commands().Run(receipts));
  ASSERT_TRUE(App().Commands().Run(receipts));
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
  EXPECT_EQ(script.Pending(), 0u);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  std::string text;
  ASSERT_EQ(RunTool({"pdftotext", "-layout", pdf, "-"}, text), 0) << text;
  EXPECT_NE(text.find("Rcpt0001"), std::string::npos) << text;
  EXPECT_NE(text.find("600.50"), std::string::npos) << text;
  EXPECT_EQ(Present(), std::vector<std::string>{}) << "made by printing";
  CheckNoneReached("printing");

  QuitByKeys();
  CheckNoneReached("the close");
  EXPECT_EQ(Present(), std::vector<std::string>{}) << "made by the close";
  for (const std::string& d : Differences(before, Taken(0), 0)) ADD_FAILURE() << d;
}

// Damaged ones: read as their defaults, each named once, none renamed or
// mended.
TEST_F(ClosedTablesKeysTest, DamagedOptionalTablesAreNamedOnceAndLeftAsTheyAre) {
  MakeCompany(kReadOnlyOpen);
  if (HasFatalFailure()) return;
  // Cut short, the letterhead formats without their counter.
  for (const char* name : {"vprn", "rptopt", "statnopt"}) WriteFileBytes(plat::JoinPath(folder, name), "damaged");
  ASSERT_TRUE(plat::RemoveFile(plat::JoinPath(folder, "statnopt.ctr")));
  const Files before = Taken(0);
  ModalScript script;
  script.Expect(dlgid::sel_comp::kDialog, [](DialogDriver& d) {
    d.Type("Sagar");
    AltKey(d, 'R');
    Ok(d);
  });
  std::vector<std::string> told;
  for (int i = 0; i < 4; ++i)
    script.Expect(kMessageBox, [&told](DialogDriver& m) {
      told.push_back(m.Text(kMessageText));
      Enter(m);
    });
  ASSERT_TRUE(App().Commands().Run(MenuCommand({"Company", "Select ..."})));
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
  EXPECT_EQ(script.Pending(), 0u);
  ASSERT_TRUE(core::Company().isOpen);
  for (const char* name : {"vprn", "rptopt", "statnopt"}) {
    const std::string said = core::FormatMsgId(core::kMsgDamagedLeftAlone, plat::JoinPath(folder, name).c_str());
    EXPECT_EQ(std::count(told.begin(), told.end(), said), 1) << name << " not named once";
  }
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(folder, "vprn.bad")));
  CheckNoneReached("the open");
  QuitByKeys();
  CheckNoneReached("the close");
  for (const std::string& d : Differences(before, Taken(0), 0)) ADD_FAILURE() << d;
}

// A user with Read Only Access is closed to writing from his login, but the
// tables are opened before it: his open made the optional tables missing.
TEST_F(ClosedTablesKeysTest, MissingOptionalTablesAreMadeByTheOpenOfAReadOnlyAccessUser) {
  MakeCompany(kReadOnlyAccessUser);
  if (HasFatalFailure()) return;
  for (const char* name : kOptional) ASSERT_TRUE(plat::RemoveFile(plat::JoinPath(folder, name)));
  ASSERT_TRUE(Present().empty());
  SelectCompany(kReadOnlyAccessUser);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Present(), std::vector<std::string>{}) << "made by the open";
  QuitByKeys();
  EXPECT_EQ(Present(), std::vector<std::string>{}) << "made by the open or the close";
}

// The tables are loaded before the user is known; one who may write still
// has the missing ones made by his open, once he is settled.
TEST_F(ClosedTablesKeysTest, MissingOptionalTablesAreStillMadeByTheOpenOfAUserWhoMayWrite) {
  MakeCompany(kReadOnlyOpen);
  if (HasFatalFailure()) return;
  for (const char* name : kOptional) ASSERT_TRUE(plat::RemoveFile(plat::JoinPath(folder, name)));
  ModalScript script;
  script.Expect(dlgid::sel_comp::kDialog, [](DialogDriver& d) {
    d.Type("Sagar");
    EXPECT_EQ(d.dialog().GetCheck(dlgid::sel_comp::ReadOnly), 0);
    Ok(d);
  });
  // No books made for today's date.
  script.Expect(kMessageBox, [](DialogDriver& m) {
    EXPECT_NE(m.Text(kMessageText).find("will create account books"), std::string::npos) << m.Text(kMessageText);
    AltKey(m, 'N');
  });
  ASSERT_TRUE(App().Commands().Run(MenuCommand({"Company", "Select ..."})));
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
  EXPECT_EQ(script.Pending(), 0u);
  ASSERT_TRUE(core::Company().isOpen);
  ASSERT_FALSE(core::Company().ClosedToWriting());
  const char* const made[] = {"vprn", "rptopt", "statnopt", "statnopt.ctr", "stdrem", "stdrem.ctr"};
  for (const char* name : made) EXPECT_TRUE(plat::FileExists(plat::JoinPath(folder, name))) << name << " not made";
  QuitByKeys();
}

}  // namespace closed_tables_keys_test
