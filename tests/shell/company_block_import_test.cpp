// korvo as its main builds it, its own host showing the boxes: Company >
// Import Text Command File of a complete company export (renamed) holding
// a voucher more than a year past the books. The import asks 61259 with
// the company block's section set aside, and ends with either answer,
// leaving a whole company: the next open needs no rebuild.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/store/sync.h"
#include "core/values/date.h"
#include "exchange/txtblocks.h"
#include "exchange/txtimport.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/fs.h"
#include "platform/ui/harness.h"
#include "platform/ui/types.h"
#include "testdata/two_desks.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"

namespace company_block_import_test {
namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

constexpr int kImportOptions = 339, kMessageBox = 188, kBoxText = 1008;

class CompanyBlockImportTest : public testing_support::ProgramFixture {
 protected:
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    ProgramFixture::TearDown();
  }
  // The next box: its text noted, answered by `keys`.
  void ExpectBox(const std::function<void(DialogDriver&)>& keys) {
    script.Expect(kMessageBox, [this, keys](DialogDriver& d) {
      boxes.push_back(d.Text(kBoxText));
      keys(d);
    });
  }
  // A complete export of a company with one payment, renamed, and a second
  // payment dated 25 months after the first month of its books: 13 months
  // past their end.
  std::string ExportWithFarVoucher() {
    EXPECT_EQ(OpenNewCompany("Export Traders"), 1);
    const int expenses = bookgen::AddLedgerAccount("Office Expenses", model::kGrpExpIndirect);
    model::CVoucher v(0);
    bookgen::Payment(v, expenses, core::Company().hdr.curDate);
    EXPECT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
    const std::string path = files / "company.txt";
    EXPECT_EQ(exchange::ExportTxtCmdFile(exchange::kExpAll, 7, path), 1);
    far = core::MakeDate(core::Company().hdr.firstMonth + 24, 5);
    std::string text = testing_support::ReadFileBytes(path);
    const std::string name = "Name Str Export Traders";
    const size_t at = text.find(name);
    EXPECT_NE(at, std::string::npos) << "the export names no company";
    if (at != std::string::npos) text.replace(at, name.size(), "Name Str Imported Traders");
    testing_support::WriteFileBytes(path, text + bookgen::PaymentCommands("Office Expenses", far));
    return path;
  }
  // Company > Import Text Command File ... on `path`, the options taken
  // with Enter, then the boxes `boxes` announces; the program's own host
  // shows them.
  void Import(const std::string& path, const std::function<void()>& boxes) {
    host.reset();
    const int command = MenuCommand({"Company", "Import Text Command File ..."});
    ASSERT_NE(command, 0);
    script.ExpectPicker("open", path);
    script.Expect(kImportOptions, [](DialogDriver& d) {
      for (int i = 0; i < 4 && !d.Ended(); ++i) testing_support::Enter(d);
    });
    boxes();
    ASSERT_TRUE(App().Commands().Run(command));
    host = std::make_unique<testing_support::ScriptedHost>();
  }
  // The open company whole: no rebuild asked for, no writer's flag left,
  // and an open of it again tells nothing (the strict host).
  void ExpectWhole() {
    const std::string folder = core::Company().FolderPath();
    EXPECT_FALSE(plat::FileExists(plat::JoinPath(folder, core::CCompany::kRebuildMarker)));
    EXPECT_FALSE(core::Global().RebuildPending());
    const std::string name = core::Company().hdr.folder;
    core::Company().Close(0);
    EXPECT_EQ(core::Company().Open(name), 1) << "the imported company does not open as it is";
  }

  // The company folders of the data folder.
  static std::vector<std::string> CompanyFolders() {
    return plat::ListFolder(core::Global().DataPath(), "*.cmp", true);
  }

  ModalScript script;
  testing_support::TempDir files;
  std::vector<std::string> boxes;
  int32_t far = 0;
};

// Yes: the voucher goes in and the company is whole. No, or Enter (No is
// the default: the growth cannot be undone): the import stops and the new
// company it made is removed, the person told so; no company is left
// holding part of the file.
TEST_F(CompanyBlockImportTest, AVoucherPastTheBooksIsAskedAboutAndTheImportEndsWithEitherAnswer) {
  const struct {
    const char* answer;
    std::function<void(DialogDriver&)> keys;  // to 61259
    int boxesAfter;                            // the failure's 1399 and the removal's words
    int vouchers;                              // in the kept company; -1: removed
  } cases[] = {
      {"Yes", [](DialogDriver& d) { testing_support::AltKey(d, 'Y'); }, 0, 2},
      {"No", [](DialogDriver& d) { testing_support::Esc(d); }, 2, -1},
      {"Enter", [](DialogDriver& d) { testing_support::Enter(d); }, 2, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    boxes.clear();
    const std::string path = ExportWithFarVoucher();
    const std::vector<std::string> before = CompanyFolders();
    ASSERT_NO_FATAL_FAILURE(Import(path, [&] {
      ExpectBox(c.keys);
      for (int i = 0; i < c.boxesAfter; ++i) ExpectBox([](DialogDriver& d) { testing_support::Enter(d); });
    }));
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find("would extend the books by 24 months"), std::string::npos) << boxes[0];
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
    if (c.vouchers < 0) {
      EXPECT_FALSE(core::Company().isOpen);
      EXPECT_EQ(CompanyFolders(), before) << "the stopped import's company folder is left";
      EXPECT_NE(boxes.back().find("\"Imported Traders\" was whole, so that company has been removed"),
                std::string::npos)
          << boxes.back();
      continue;
    }
    EXPECT_EQ(core::Company().hdr.name, "Imported Traders");
    EXPECT_EQ(model::VouList().VouCount(), c.vouchers);
    ASSERT_NO_FATAL_FAILURE(ExpectWhole());
    EXPECT_EQ(model::VouList().VouCount(), c.vouchers);
    core::Company().Close(0);
  }
}

// A kill while 61259 is on screen leaves the new company's folder as it is
// at that moment (taken here as a copy): its next open does not take the
// half-made company as it is, but refuses it and offers to delete it. No
// keeps the folder; Yes deletes it.
TEST_F(CompanyBlockImportTest, ACompanyLeftAtTheQuestionByAKillIsRefusedAndOfferedForRemoval) {
  const std::string path = ExportWithFarVoucher();
  const std::string killed = "Killd.cmp";
  const std::string root = core::Global().DataPath();
  ASSERT_NO_FATAL_FAILURE(Import(path, [&] {
    script.Expect(kMessageBox, [&](DialogDriver& d) {  // 61259: the disk as a kill would leave it
      const std::string folder = core::Company().FolderPath();
      const std::string copy = plat::JoinPath(root, killed);
      EXPECT_TRUE(plat::MakePath(plat::JoinPath(copy, "autoimp")));
      for (const std::string& f : plat::ListFolder(folder, "*"))
        EXPECT_TRUE(plat::CopyWholeFile(plat::JoinPath(folder, f), plat::JoinPath(copy, f), false)) << f;
      testing_support::AltKey(d, 'Y');
    });
  }));
  ASSERT_EQ(core::Company().hdr.name, "Imported Traders");
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(core::Company().FolderPath(), core::CCompany::kImportMarker)));
  core::Company().Close(0);
  for (const bool remove : {false, true}) {
    SCOPED_TRACE(remove ? "Yes" : "No");
    boxes.clear();
    host.reset();
    ExpectBox([remove](DialogDriver& d) { remove ? testing_support::AltKey(d, 'Y') : testing_support::Esc(d); });
    EXPECT_EQ(core::Company().Open(killed), 0);
    host = std::make_unique<testing_support::ScriptedHost>();
    EXPECT_FALSE(core::Company().isOpen);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("left unfinished by an import"), std::string::npos) << boxes[0];
    EXPECT_EQ(plat::FileExists(plat::JoinPath(root, killed)), !remove);
  }
}

}  // namespace
}  // namespace company_block_import_test
