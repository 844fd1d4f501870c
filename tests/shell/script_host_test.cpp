// The scripts of korvo as its main builds it ask the person: the workbook
// imports open the file dialog, and a company script's amount prompt, file
// dialog, form and menu command reach their windows. The program's script
// host had been replaced by the browsers' plain one, which answers nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "browsers/script_set.h"
#include "ids/dialogs/dialogs.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "platform/excel/workbook.h"
#include "platform/excel/xlsx.h"
#include "platform/sys/fs.h"
#include "platform/ui/harness.h"
#include "script/script.h"
#include "script/sys_builtins.h"
#include "script/ui/scriptform.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tools/ksc/compiler.h"

namespace script_host_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

class ScriptHostTest : public testing_support::ProgramFixture {
 protected:
  void TearDown() override {
    EXPECT_TRUE(script.Failures().empty()) << script.Failures().front();
    EXPECT_EQ(script.Pending(), 0u) << "an announced window never showed";
    ProgramFixture::TearDown();
  }
  ModalScript script;
};

// The company's groups named `name`: -1 when there is none.
int GroupNamed(const std::string& name) { return model::GrpList().FindByName(name, -1); }

TEST_F(ScriptHostTest, ImportFromExcelShowedNoFileDialogAndSaidNothing) {
  ASSERT_EQ(OpenNewCompany(), 1);
  // A workbook of two groups under Current Assets, written as a person's
  // spreadsheet program would leave it.
  xl::Workbook book = xl::Workbook::New();
  xl::Sheet& sheet = book.First();
  const std::vector<std::vector<std::string>> rows = {
      {"Name", "Parent Group"}, {"Branch Deposits", "Current Assets"}, {"Staff Advances", "Current Assets"}};
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) sheet.SetText(int(c), int(r), rows[r][c]);
  const std::string path = plat::JoinPath(programDir.path(), "groups.xlsx");
  ASSERT_TRUE(xl::SaveXlsx(book, path));
  ASSERT_EQ(GroupNamed("Branch Deposits"), -1);

  const int groups = MenuCommand({"Company", "Import From Excel", "Groups"});
  ASSERT_NE(groups, 0);
  script.ExpectPicker("open", path);
  host->ExpectMessage(0);
  EXPECT_TRUE(App().Commands().Run(groups));
  ASSERT_FALSE(host->seen().empty());
  EXPECT_EQ(host->seen().back().text, "Groups: 2 added, 0 already present, 0 refused");
  const int currentAssets = GroupNamed("Current Assets");
  for (const char* name : {"Branch Deposits", "Staff Advances"}) {
    const int g = GroupNamed(name);
    ASSERT_GE(g, 0) << name << " was not imported";
    EXPECT_EQ(model::GrpList().GetParent(g), currentAssets) << name;
  }

  // Every other item asks for its workbook; Cancel there changes nothing
  // and says nothing.
  for (const char* item : {"Item Groups", "Items", "Accounts", "Item Prices", "Vouchers"}) {
    SCOPED_TRACE(item);
    const int id = MenuCommand({"Company", "Import From Excel", item});
    ASSERT_NE(id, 0);
    const size_t said = host->seen().size();
    script.ExpectPicker("open", "", false);
    EXPECT_TRUE(App().Commands().Run(id));
    EXPECT_EQ(script.Pending(), 0u) << "no file dialog";
    EXPECT_EQ(host->seen().size(), said);
  }
}

// The workbook imports' file dialog listed none of the person's workbooks:
// its filter was "Files (xlsx)", which matches only a file named "xlsx", and
// "accounts" typed without ".xlsx" was not found. By keys in the real
// dialog: the folder's workbooks are listed and nothing else, and the name
// without its extension chooses the workbook.
TEST_F(ScriptHostTest, ImportFromExcelListedNoWorkbookAndFoundNoNameWithoutItsExtension) {
  ASSERT_EQ(OpenNewCompany(), 1);
  const std::string folder = plat::JoinPath(programDir.path(), "books");
  ASSERT_TRUE(plat::MakePath(folder));
  const std::string debtors = model::GrpList().GetName(model::kGrpDebtors),
                    creditors = model::GrpList().GetName(model::kGrpCreditors);
  const std::vector<std::vector<std::string>> accounts = {
      {"Name", "Group", "Opening Balance"}, {"Kamal Agencies", debtors, "1500"}, {"Vimal Traders", creditors, "-200"}};
  for (const char* name : {"accounts.xlsx", "groups.xlsx", "stock.xlsx"}) {
    xl::Workbook book = xl::Workbook::New();
    for (size_t r = 0; r < accounts.size(); ++r)
      for (size_t c = 0; c < accounts[r].size(); ++c) book.First().SetText(int(c), int(r), accounts[r][c]);
    ASSERT_TRUE(xl::SaveXlsx(book, plat::JoinPath(folder, name)));
  }
  for (const char* other : {"notes.txt", "accounts.csv", "xlsx", "readme"})
    std::ofstream(plat::JoinPath(folder, other)) << "not a workbook\n";

  std::vector<std::string> listed;
  std::string filter;
  script.ExpectFileDialog([&](ui::testing::FileDialogDriver& d) {
    filter = d.Filter();
    d.Type(folder);  // the folder, as a person types it, and Enter opens it
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.Folder(), folder);
    listed = d.Listed();
    d.Key('A', {true, false, false});  // the name field emptied
    d.Key(ui::kVkBack);
    d.Type("accounts");
    d.Key(ui::kVkReturn);
    EXPECT_TRUE(d.Ended()) << "the name without its extension was not taken";
  });
  host->ExpectMessage(0);
  ASSERT_TRUE(App().Commands().Run(MenuCommand({"Company", "Import From Excel", "Accounts"})));
  EXPECT_EQ(filter, "Excel workbooks (*.xlsx)");
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"accounts.xlsx", "groups.xlsx", "stock.xlsx"}));
  ASSERT_FALSE(host->seen().empty());
  EXPECT_EQ(host->seen().back().text, "Accounts: 2 added, 0 already present, 0 refused");
  for (const char* name : {"Kamal Agencies", "Vimal Traders"})
    EXPECT_GE(model::AccList().FindByName(name, 0), 0) << name << " was not imported";
}

// The workbook imports' file dialog was captioned a bare "Open" and started
// in whatever folder the toolkit chose. It is captioned by its command,
// starts in the data folder, and next time in the folder a workbook was
// last chosen from.
TEST_F(ScriptHostTest, TheWorkbookPickerWasABareOpenInAnArbitraryFolder) {
  ASSERT_EQ(OpenNewCompany(), 1);
  const std::string folder = plat::JoinPath(programDir.path(), "workbooks");
  ASSERT_TRUE(plat::MakePath(folder));
  xl::Workbook book = xl::Workbook::New();
  book.First().SetText(0, 0, "Name");
  book.First().SetText(1, 0, "Group");
  ASSERT_TRUE(xl::SaveXlsx(book, plat::JoinPath(folder, "empty.xlsx")));
  std::string title, started;
  script.ExpectFileDialog([&](ui::testing::FileDialogDriver& d) {
    title = d.Title();
    started = d.Folder();
    d.Type(plat::JoinPath(folder, "empty"));
    d.Key(ui::kVkReturn);
    EXPECT_TRUE(d.Ended());
  });
  host->ExpectMessage(0);
  ASSERT_TRUE(App().Commands().Run(MenuCommand({"Company", "Import From Excel", "Accounts"})));
  EXPECT_EQ(title, "Import From Excel: Accounts - choose the workbook");
  EXPECT_EQ(started, core::Global().DataPath());
  script.ExpectFileDialog([&](ui::testing::FileDialogDriver& d) {
    title = d.Title();
    started = d.Folder();
    d.Key(ui::kVkEscape);
  });
  ASSERT_TRUE(App().Commands().Run(MenuCommand({"Company", "Import From Excel", "Item Groups"})));
  EXPECT_EQ(title, "Import From Excel: Item Groups - choose the workbook");
  EXPECT_EQ(started, folder) << "the folder a workbook was last chosen from";
}

// What SelectFile's argument lists and which extension a bare name takes.
TEST(SelectFileTypeTest, TheArgumentIsTheTypeOfFileListedAndTheExtensionGiven) {
  const struct {
    const char* argument;
    const char* filter;
    const char* suffix;
  } cases[] = {
      {"xlsx", "Excel workbooks (*.xlsx)", "xlsx"},
      {".txt", "Text files (*.txt)", "txt"},
      {"csv", "Files (*.csv)", "csv"},
      {"*.txt", "Files (*.txt)", "txt"},
      {"*.txt;*.csv", "Files (*.txt *.csv)", "txt"},
      {"data*.*", "Files (data*.*)", ""},
      {"Price lists (*.xlsx)", "Price lists (*.xlsx)", "xlsx"},
      {"", "All files (*)", ""},
  };
  for (const auto& c : cases) {
    const script::PickFileType t = script::PickFileTypeOf(c.argument);
    EXPECT_EQ(t.filter, c.filter) << c.argument;
    EXPECT_EQ(t.suffix, c.suffix) << c.argument;
  }
}

constexpr const char* kAsking = R"(var amount amt;
var string path;
var integer closes, chosen;
form Ask {
  title "Rent";  width 200;  height 40;
  field amt at 50, 6 size 70, 12;
}
on load {
  mymenu {
    menuitem "Ask Amount" index 0 kind 0;
    menuitem "Pick File" index 1 kind 0;
    menuitem "Show Form" index 2 kind 0;
    menuitem "About" index 3 kind 0;
  }
}
command askAmount { amt = AcceptAmount("Rent for May", 25.5); }
command pickFile { if (SelectFile("txt", path)) { chosen = 1; } else { chosen = 2; } }
command showForm { showform Ask { closes = 1; } else { closes = 2; } }
command about { run menu 57664; }
)";

// The id of the entry `text` of the window's "My Commands" menu; 0 when none.
int MyCommand(const ui::MenuItem& bar, const std::string& text) {
  for (const ui::MenuItem& popup : bar.items)
    if (popup.popup && ui::PlainMenuText(popup.text) == "My Commands")
      for (const ui::MenuItem& item : popup.items)
        if (!item.separator && ui::PlainMenuText(item.text) == text) return item.id;
  return 0;
}

TEST_F(ScriptHostTest, ACompanyScriptsPromptFileDialogFormAndMenuCommandReachedNobody) {
  ASSERT_EQ(OpenNewCompany(), 1);
  script::KsbFile f;
  std::string error;
  ASSERT_TRUE(ksc::Compile(kAsking, "company", &f, &error)) << error;
  const std::vector<uint8_t> bytes = f.Serialize();
  std::ofstream(plat::JoinPath(core::Global().CompanyPath(), "company.ksb"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  const std::string name = core::Company().hdr.folder;
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(name), 1);
  script::CScript* s = browsers::Scripts().CompanyScript();
  ASSERT_NE(s, nullptr);
  const ui::MenuItem& bar = App().Frame().Bars().MenuTree();
  auto run = [&](const char* item) {
    const int id = MyCommand(bar, item);
    ASSERT_NE(id, 0) << item;
    EXPECT_TRUE(App().Commands().Run(id)) << item;
  };

  // AcceptAmount: the amount box with the script's prompt and amount; the
  // typed amount comes back, Esc gives the script's own.
  script.Expect(dlgid::accept::kDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Rent for May");
    EXPECT_EQ(d.Text(dlgid::accept::Field), "25.50");
    d.Key('A', testing_support::kCtrl);
    d.Type("1234.5");
    testing_support::Ok(d);
  });
  run("Ask Amount");
  EXPECT_DOUBLE_EQ(s->VarAmount(s->FindVar("amt")), 1234.5);
  script.Expect(dlgid::accept::kDialog, [](DialogDriver& d) { d.Key(ui::kVkEscape); });
  run("Ask Amount");
  EXPECT_DOUBLE_EQ(s->VarAmount(s->FindVar("amt")), 25.5);

  // SelectFile: the open-file dialog; the chosen path, or nothing on Cancel.
  script.ExpectPicker("open", "/tmp/rent.txt");
  run("Pick File");
  EXPECT_EQ(s->VarWord(s->FindVar("chosen")), 1);
  EXPECT_EQ(s->VarText(s->FindVar("path")).value_or(""), "/tmp/rent.txt");
  script.ExpectPicker("open", "", false);
  run("Pick File");
  EXPECT_EQ(s->VarWord(s->FindVar("chosen")), 2);

  // showform: the form, its OK and its Cancel.
  script.Expect(211, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Rent");
    EXPECT_EQ(d.FocusId(), script::CScriptForm::kEditIds[0]);
    d.Key('A', testing_support::kCtrl);
    d.Type("40");
    testing_support::Ok(d);
  });
  run("Show Form");
  EXPECT_EQ(s->VarWord(s->FindVar("closes")), 1);
  EXPECT_DOUBLE_EQ(s->VarAmount(s->FindVar("amt")), 40.0);
  script.Expect(211, [](DialogDriver& d) { d.Key(ui::kVkEscape); });
  run("Show Form");
  EXPECT_EQ(s->VarWord(s->FindVar("closes")), 2);

  // A menu command of the program (About) from the script.
  script.Expect(100, [](DialogDriver& d) { d.Key(ui::kVkEscape); });
  run("About");
}

}  // namespace script_host_test
