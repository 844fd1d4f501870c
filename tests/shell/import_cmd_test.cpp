// "Import Text Command File ..." from the assembled program's menu: the
// file picked, the Import Options dialog confirmed with Enter, and what the
// import then tells the user about the texts and deletions it refused.
#include <gtest/gtest.h>

#include <string>

#include "model/vouchers/store/voulist.h"
#include "platform/ui/harness.h"
#include "platform/ui/types.h"
#include "tests/shell/program_fixture.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

constexpr int kImportCmd = 32847, kImportOptions = 339;

class ImportCmdTest : public testing_support::ProgramFixture {
 protected:
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    ProgramFixture::TearDown();
  }
  // Runs the menu command on `text`, confirming the options with Enter (with
  // "Use Return for Next Field" it walks the fields to OK first).
  void Import(const std::string& text) {
    const std::string path = files / "in.txt";
    testing_support::WriteFileBytes(path, text);
    script.ExpectPicker("open", path);
    script.Expect(kImportOptions, [](DialogDriver& d) {
      for (int i = 0; i < 4 && !d.Ended(); ++i) d.Key(ui::kVkReturn);
    });
    ASSERT_TRUE(App().Commands().Run(kImportCmd));
  }
  std::string LastText(int id) const {
    std::string out;
    for (const auto& s : host->seen())
      if (s.id == id) out = s.text;
    return out;
  }
  ModalScript script;
  testing_support::TempDir files;
};

// An audited journal keyed "J-1" between the two predefined accounts.
const char kAudited[] =
    "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n  Audited Cmd\n"
    "  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt 5.0000\n  AccSplEnd Cmd\n"
    "  AccSplBeg Cmd\n    Acc Acc Profit and Loss Account\n    Amt Amt -5.0000\n  AccSplEnd Cmd\n"
    "  CusData Str J-1\nVouEnd Cmd\n";

// A deletion block the store refused was passed over without a word.
TEST_F(ImportCmdTest, RefusedDeletionIsToldWithTheStoresReason) {
  ASSERT_EQ(OpenNewCompany(), 1);
  Import(kAudited);
  ASSERT_EQ(model::VouList().VouCount(), 1);
  host->ExpectMessage(0);
  Import("; delete the audited journal\nVouDelBeg Cmd\n  Voutype vtype Journal\n  Date Date 10/04/2025\n"
         "  CusData Str j-1\nVouDelEnd Cmd\n");
  const std::string told = LastText(0);
  EXPECT_NE(told.find("were not deleted"), std::string::npos) << told;
  EXPECT_NE(told.find("Journal"), std::string::npos) << told;
  EXPECT_NE(told.find("10/04/2025 (block on line 2)"), std::string::npos) << told;
  EXPECT_NE(told.find("is audited and cannot be deleted"), std::string::npos) << told;
  model::VouHdr h;
  ASSERT_TRUE(model::VouList().GetHdr(0, h));
  EXPECT_FALSE(h.flags & model::kVfDeleted);
}

// Texts of every field are held to the code page, with the line named.
TEST_F(ImportCmdTest, UndefinedByteInAnyTextStopsTheImportAtItsLine) {
  ASSERT_EQ(OpenNewCompany(), 1);
  const struct {
    const char* what;
    std::string text;
    const char* line;
  } cases[] = {
      {"account name", "AccBeg Cmd\n  Name Str Ac\x81me\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n", "'2'"},
      {"voucher reference",
       "AccBeg Cmd\n  Name Str Acme\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n"
       "VouBeg Cmd\n  Ref Str R\x9d\nVouEnd Cmd\n", "'6'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host->ExpectMessage(1399);
    host->ExpectMessage(1401);
    Import(c.text);
    EXPECT_NE(LastText(1399).find(std::string("Error on line ") + c.line), std::string::npos) << LastText(1399);
    EXPECT_NE(LastText(1399).find("cannot be kept"), std::string::npos) << LastText(1399);
    EXPECT_EQ(model::AccList().FindByName("Acme", 0), -1) << "the company is put back";
    EXPECT_EQ(model::VouList().VouCount(), 0);
  }
}

}  // namespace
