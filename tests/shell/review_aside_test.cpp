// korvo as its main builds it, its own windows answered by keys: the words
// a person meets when a script runs on, and what a company block's import
// answered No leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/values/date.h"
#include "exchange/txtblocks.h"
#include "exchange/txtimport.h"
#include "model/groups/grprec.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/fs.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "platform/ui/types.h"
#include "browsers/script_set.h"
#include "script/run_watch.h"
#include "script/script.h"
#include "testdata/two_desks.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tools/ksc/compiler.h"

namespace review_aside_test {
namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

constexpr int kReviewMsgBox = 188, kReviewMsgText = 1008, kReviewImportOptions = 339;

class ReviewAsideTest : public testing_support::ProgramFixture {
 protected:
  void TearDown() override {
    core::Global().scriptRunMs = core::CGlobal::kScriptRunMs;
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    ProgramFixture::TearDown();
  }
  static std::string WithoutAmpersand(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
    return s;
  }

  ModalScript script;
  testing_support::TempDir files;
};

// The question whether to stop a script that runs on offers Stop and
// Continue, not Yes and No.
TEST_F(ReviewAsideTest, TheStopQuestionOffersStopAndContinue) {
  ASSERT_EQ(OpenNewCompany("Spinning Traders"), 1);
  script::KsbFile f;
  std::string error;
  ASSERT_TRUE(ksc::Compile("var integer n;\ncommand spin { while (n < 400000000) { n++; } }\n", "company", &f,
                           &error))
      << error;
  ASSERT_EQ(bookgen::LoadCompanyScript(f.Serialize()), "");
  host.reset();  // the program's own windows from here
  core::Global().scriptRunMs = 300;
  std::vector<std::string> buttons;
  script.Expect(kReviewMsgBox, [&](DialogDriver& d) {
    EXPECT_NE(d.Text(kReviewMsgText).find("Do you want to stop it?"), std::string::npos);
    for (int id : {ui::kIdYes, ui::kIdNo}) buttons.push_back(WithoutAmpersand(d.Text(id)));
    d.Key(ui::kVkReturn);
  });
  script.Expect(kReviewMsgBox, [](DialogDriver& d) { d.Key(ui::kVkReturn); });  // stopped
  script::CScript* s = browsers::Scripts().CompanyScript();
  ASSERT_NE(s, nullptr);
  s->RunCommand("spin");
  host = std::make_unique<testing_support::ScriptedHost>();
  EXPECT_EQ(buttons, (std::vector<std::string>{"Stop", "Continue"}));
}

// Company > Import Text Command File of a company export holding a voucher
// 13 months past its books, 61259 answered No (Esc): the import stops. What
// it leaves is no company the person is told is partial and to delete
// (1402): either it is removed, or it is whole and not called partial.
TEST_F(ReviewAsideTest, ACompanyBlockImportAnsweredNoLeavesNoHalfMadeCompany) {
  ASSERT_EQ(OpenNewCompany("Export Traders"), 1);
  const int expenses = bookgen::AddLedgerAccount("Office Expenses", model::kGrpExpIndirect);
  model::CVoucher v(0);
  bookgen::Payment(v, expenses, core::Company().hdr.curDate);
  ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
  const std::string path = files / "company.txt";
  ASSERT_EQ(exchange::ExportTxtCmdFile(exchange::kExpAll, 7, path), 1);
  const int32_t far = core::MakeDate(core::Company().hdr.firstMonth + 24, 5);
  std::string text = testing_support::ReadFileBytes(path);
  const std::string name = "Name Str Export Traders";
  const size_t at = text.find(name);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, name.size(), "Name Str Imported Traders");
  testing_support::WriteFileBytes(path, text + bookgen::PaymentCommands("Office Expenses", far));

  host.reset();
  const int command = MenuCommand({"Company", "Import Text Command File ..."});
  ASSERT_NE(command, 0);
  std::vector<std::string> boxes;
  script.ExpectPicker("open", path);
  script.Expect(kReviewImportOptions, [](DialogDriver& d) {
    for (int i = 0; i < 4 && !d.Ended(); ++i) testing_support::Enter(d);
  });
  script.Expect(kReviewMsgBox, [&](DialogDriver& d) {  // 61259: No
    boxes.push_back(d.Text(kReviewMsgText));
    testing_support::Esc(d);
  });
  for (int i = 0; i < 2; ++i)
    script.Expect(kReviewMsgBox, [&](DialogDriver& d) {
      boxes.push_back(d.Text(kReviewMsgText));
      testing_support::Enter(d);
    });
  ASSERT_TRUE(App().Commands().Run(command));
  host = std::make_unique<testing_support::ScriptedHost>();
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes[0].find("would extend the books"), std::string::npos) << boxes[0];
  const bool kept = core::Company().isOpen && core::Company().hdr.name == "Imported Traders";
  const bool toldPartial = std::any_of(boxes.begin(), boxes.end(), [](const std::string& b) {
    return b.find("partially imported") != std::string::npos;
  });
  EXPECT_FALSE(kept && toldPartial) << "the imported company is kept, and the person told it is partial and "
                                       "to delete it: a half-made company left for the person to remove";
}

}  // namespace
}  // namespace review_aside_test
