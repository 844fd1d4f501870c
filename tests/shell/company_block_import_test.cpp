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

  ModalScript script;
  testing_support::TempDir files;
  std::vector<std::string> boxes;
  int32_t far = 0;
};

TEST_F(CompanyBlockImportTest, AVoucherPastTheBooksIsAskedAboutAndTheImportEndsWithEitherAnswer) {
  const struct {
    const char* answer;
    std::function<void(DialogDriver&)> keys;  // to 61259
    int boxesAfter;                            // the failure's 1399 and 1402
    int vouchers;
  } cases[] = {
      {"Yes", [](DialogDriver& d) { testing_support::Enter(d); }, 0, 2},
      {"No", [](DialogDriver& d) { testing_support::Esc(d); }, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    boxes.clear();
    const std::string path = ExportWithFarVoucher();
    ASSERT_NO_FATAL_FAILURE(Import(path, [&] {
      ExpectBox(c.keys);
      for (int i = 0; i < c.boxesAfter; ++i) ExpectBox([](DialogDriver& d) { testing_support::Enter(d); });
    }));
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find("would extend the books by 24 months"), std::string::npos) << boxes[0];
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
    EXPECT_EQ(core::Company().hdr.name, "Imported Traders");
    EXPECT_EQ(model::VouList().VouCount(), c.vouchers);
    ASSERT_NO_FATAL_FAILURE(ExpectWhole());
    EXPECT_EQ(model::VouList().VouCount(), c.vouchers);
    core::Company().Close(0);
  }
}

}  // namespace
}  // namespace company_block_import_test
