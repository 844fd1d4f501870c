// "HTML Parameters" (291): file name rules, the empty-name message, Browse,
// No to the overwrite question showing the dialog again with the choices
// kept, Cancel writing nothing. "EXCEL Templates" (314): the list of the
// extmpl folder, Add, Delete, and buttons without a selection.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/company/company.h"
#include "core/company/global.h"
#include "exchange/ui/exltmpldlg.h"
#include "exchange/ui/htmlparamdlg.h"
#include "platform/excel/xlsx.h"
#include "platform/sys/fs.h"
#include "platform/ui/harness.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using exchange::CExlTmplDlg;
using exchange::CHtmlParamDlg;
using exchange::HtmlParam;
using testing_support::ReadFileBytes;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Drives the two dialogs through scripted callbacks and checks the results in variables and on
// disk. A ModalScript is filled before DoModal or Begin is called; its callbacks then run while
// the dialogs are open, in the order they were added, and Failures() is looked at afterwards.
// ScriptedHost answers the messages and records what was shown or opened. Files go into temporary
// folders, while the company header and program path are global and are put back by the fixtures.
TEST(HtmlParamDlgTest, FileNamesGetTheHtmExtensionOnOk) {
  const struct {
    const char* typed;
    const char* path;
  } cases[] = {{"report.txt", "report.htm"}, {"report", "report.htm"}, {"REPORT.HTML", "REPORT.HTML"}};
  // "report.txt" has its extension replaced and "report" gets one, but "REPORT.HTML" is kept as
  // typed, capitals included.
  for (const auto& c : cases) {
    HtmlParam p;
    CHtmlParamDlg dlg(p);
    ModalScript script;
    script.Expect(291, [&](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetCount(3), 4);
      EXPECT_EQ(d.dialog().GetItemText(3, 1), "Green");
      d.SetText(1496, c.typed);
      d.Select(3, 2);
      d.SetText(1498, "two\nlines");
      d.Click(ui::kIdOk);
    });
    ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_TRUE(script.Failures().empty());
    EXPECT_EQ(p.path, c.path);
    EXPECT_EQ(p.scheme, 2);
    // Looks for the first word only, so the test doesn't fix how the line break in the comments
    // comes back.
    EXPECT_NE(p.comments.find("two"), std::string::npos);
  }
}

TEST(HtmlParamDlgTest, EmptyNameShowsTheMessageAndStaysBrowseFillsTheName) {
  testing_support::ScriptedHost host;
  host.ExpectMessage(57739);
  HtmlParam p;
  int picked = 0;
  // Stands in for the file picker: it puts the path into its argument, and true tells the dialog
  // to take it.
  CHtmlParamDlg dlg(p, [&](std::string& path) {
    ++picked;
    path = "/tmp/chosen.html";
    return true;
  });
  ModalScript script;
  script.Expect(291, [](DialogDriver& d) {
    d.Click(ui::kIdOk);
    // The message alone would not prove that the dialog stayed open, so this waits briefly for an
    // end that must not come.
    EXPECT_FALSE(d.WaitEnded(50)) << "an empty name keeps the dialog";
    d.Click(1201);
    EXPECT_EQ(d.Text(1496), "/tmp/chosen.html");
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(picked, 1);
  EXPECT_EQ(p.path, "/tmp/chosen.html");
}

// Gives the shared company a name for the export and empties the whole header afterwards, so that
// later tests don't see it.
class HtmlExportDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { core::Company().hdr.name = "Sample Traders"; }
  void TearDown() override { core::Company().hdr = core::CompHdr{}; }
  testing_support::ScriptedHost host;
  testing_support::TempDir dir;
};

TEST_F(HtmlExportDlgTest, NoToOverwriteShowsTheDialogAgainWithTheChoicesKept) {
  const std::string path = dir / "old.htm";
  testing_support::WriteFileBytes(path, "old");
  // The answers are used in order: No to the first overwrite question brings the dialog back, Yes
  // to the second lets Begin go on. The file written above is what raises the question.
  host.ExpectMessage(57757, core::kIdNo);
  host.ExpectMessage(57757, core::kIdYes);
  exchange::CHtmlExp h(exchange::HtmlParamAsker());
  ModalScript script;
  script.Expect(291, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(1496), "");
    d.SetText(1496, path);
    d.Select(3, 1);
    d.SetText(1498, "kept");
    d.Click(ui::kIdOk);
  });
  // The second showing starts from the first one's choices. OK is clicked without typing anything,
  // so the export can succeed only if the path was kept.
  script.Expect(291, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(1496), path);
    EXPECT_EQ(d.dialog().GetCurSel(3), 1);
    EXPECT_EQ(d.Text(1498), "kept");
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(h.Begin("Title", "Period"), 1);
  EXPECT_EQ(h.Finish(), 1);
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_NE(ReadFileBytes(path).find("LINK=\"#008000\""), std::string::npos);  // the Green scheme
}

TEST_F(HtmlExportDlgTest, CancelWritesNothing) {
  exchange::CHtmlExp h(exchange::HtmlParamAsker());
  ModalScript script;
  script.Expect(291, [&](DialogDriver& d) {
    d.SetText(1496, dir / "never");
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(h.Begin("Title", "Period"), 0);
  // After a cancelled Begin there is nothing to finish, and Finish reports this as -1.
  EXPECT_EQ(h.Finish(), -1);
  EXPECT_TRUE(script.Failures().empty());
  // The name was typed without an extension, so a file written by mistake would be called
  // never.htm.
  EXPECT_FALSE(plat::FileExists(dir / "never.htm"));
}

class ExlTmplDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { core::Global().SetProgramPath(program.path()); }
  void TearDown() override { core::Global().SetProgramPath(""); }
  testing_support::ScriptedHost host;
  testing_support::TempDir program;
};

// Add (1889) opens dialog 132 from inside the callback of 314, so the two 132 callbacks below run
// nested, one for each click: first Budget, then Aged.
TEST_F(ExlTmplDlgTest, ListsTheFolderAndAddsAndDeletesTemplates) {
  const std::string folder = program / "extmpl";
  ModalScript script;
  CExlTmplDlg dlg;
  script.Expect(314, [&](DialogDriver& d) {
    EXPECT_TRUE(plat::IsFolder(folder)) << "made when the list is filled";
    EXPECT_EQ(d.dialog().GetCount(1004), 0);
    for (int id : {1005, 1015, 1188}) d.Click(id);  // nothing selected: nothing happens
    d.Click(1889);
    EXPECT_EQ(d.dialog().GetCount(1004), 1);
    EXPECT_EQ(d.dialog().GetItemText(1004, 0), "Budget.xlsx");
    d.Click(1889);
    EXPECT_EQ(d.dialog().GetCount(1004), 2);
    EXPECT_EQ(d.dialog().GetItemText(1004, 0), "Aged.xlsx");  // sorted
    // After sorting, row 1 is Budget.xlsx although it was added first, so the delete must remove
    // that file and leave Aged.xlsx.
    d.Select(1004, 1);
    d.Click(1015);
    EXPECT_EQ(d.dialog().GetCount(1004), 1);
    d.Click(ui::kIdOk);
  });
  script.Expect(132, [](DialogDriver& d) {
    d.SetText(1005, "Budget.xlt");  // cut at the first '.'
    d.Click(ui::kIdOk);
  });
  script.Expect(132, [](DialogDriver& d) {
    d.SetText(1005, "Aged");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_TRUE(plat::FileExists(folder + "/Aged.xlsx"));
  EXPECT_FALSE(plat::FileExists(folder + "/Budget.xlsx"));
  xl::Workbook book;
  // Existing is not enough: the new template must also load as a workbook.
  EXPECT_TRUE(xl::LoadXlsx(folder + "/Aged.xlsx", book));
  int opened = 0;
  // Each comparison adds 0 or 1, which counts the "open" entries the host recorded.
  for (const auto& s : host.seen()) opened += s.kind == "open";
  EXPECT_EQ(opened, 2) << "each new template is shown for editing";
}

}  // namespace
