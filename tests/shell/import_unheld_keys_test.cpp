// korvo as its main builds it: importing vouchers that name a custom voucher
// type or cash counter the company lacks said "Invalid voucher. Cannot add."
// and asked whether to go on, once per voucher, naming neither. Reached by
// keys (Alt+C, I), the import asks once, after the file, with the count, what
// the vouchers name and what to do; Yes keeps the rest, No puts the company
// back as it was.
#include <gtest/gtest.h>

#include <string>

#include "core/company/company.h"
#include "model/accounts/acc.h"
#include "model/vouchers/buffer/vourec.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"

namespace import_unheld_keys_test {

using ui::testing::DialogDriver;
using namespace testing_support;

constexpr int kImportOptions = 339, kMessageBox = 188, kMessageText = 1008;

// A contra of 500.00 from Cash to Bank on day `day` of April, with `extra`
// lines in its header.
std::string Contra(int day, const std::string& extra) {
  return "VouBeg Cmd\n  Date Date " + std::to_string(day) + "/04/2025\n  Voutype vtype Contra\n" + extra +
         "  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt 500.0000\n  AccSplEnd Cmd\n"
         "  AccSplBeg Cmd\n    Acc Acc Bank\n    Amt Amt -500.0000\n  AccSplEnd Cmd\nVouEnd Cmd\n";
}

// The bank account, three contras of a custom type the company lacks, one of
// a cash counter it lacks, and one plain contra.
std::string FileNamingUnheldWays() {
  const std::string custom = "  IsCusVou Cmd\n  CcCusVouId Int 9999\n";
  return "AccBeg Cmd\n  Name Str Bank\n  ParentGrp Grp Bank Accounts\nAccEnd Cmd\n" + Contra(5, custom) +
         Contra(6, "  IsCcVou Cmd\n  CcCusVouId Int 5\n") + Contra(7, custom) + Contra(8, custom) + Contra(9, "");
}

// An answer to the question and what the company holds after it.
struct Answer {
  const char* name;
  char key;   // Alt+Y or Alt+N
  int live;   // vouchers stored after the import
  bool bank;  // the file's account kept
};

class ImportUnheldKeysTest : public KeysFixture, public testing::WithParamInterface<Answer> {
 protected:
  void SetUp() override {
    KeysFixture::SetUp();
    ASSERT_EQ(OpenNewCompany("Unheld Traders"), 1);
  }
  // Company > Import Text Command File is to pick `text`'s file and confirm
  // the Import Options with Enter.
  void ExpectImportOf(const std::string& text) {
    const std::string path = files.path() + "/in.txt";
    WriteFileBytes(path, text);
    script.ExpectPicker("open", path);
    script.Expect(kImportOptions, [](DialogDriver& d) {
      for (int i = 0; i < 4 && !d.Ended(); ++i) Enter(d);
    });
  }
  int LiveVouchers() {
    int live = 0;
    model::VouHdr h;
    for (int32_t id = 0; id < model::VouList().VouCount(); ++id)
      live += model::VouList().GetHdr(id, h) && !(h.flags & model::kVfDeleted) ? 1 : 0;
    return live;
  }
  TempDir files;
};

TEST_P(ImportUnheldKeysTest, VouchersNamingWhatTheCompanyLacksAreToldOnceWithTheirCount) {
  const Answer& c = GetParam();
  ExpectImportOf(FileNamingUnheldWays());
  std::string asked;
  script.Expect(kMessageBox, [&](DialogDriver& m) {
    asked = m.Text(kMessageText);
    AltKey(m, c.key);
    EXPECT_TRUE(m.Ended());
  });
  std::string restored;
  if (c.key == 'N')
    script.Expect(kMessageBox, [&](DialogDriver& m) {
      restored = m.Text(kMessageText);
      Enter(m);
    });
  MenuByKeys('C', "&Company", 'I');
  EXPECT_EQ(asked,
            "4 vouchers were not imported: they name what this company does not have:\n"
            "    custom voucher type 9999 for Contra vouchers: 3 vouchers\n"
            "    cash counter 5: 1 voucher\n\n"
            "Define what they name here, or import its definition before the vouchers, then import those "
            "vouchers again.\n\nDo you want to keep the rest of the import?");
  EXPECT_EQ(restored, c.key == 'N' ? "The company will be restored to the original status before import." : "");
  EXPECT_EQ(LiveVouchers(), c.live);
  EXPECT_EQ(model::AccList().FindByName("Bank", -1) >= 0, c.bank);
}

INSTANTIATE_TEST_SUITE_P(Answers, ImportUnheldKeysTest,
                         testing::Values(Answer{"YesKeepsTheRest", 'Y', 1, true},
                                         Answer{"NoPutsTheCompanyBack", 'N', 0, false}),
                         [](const testing::TestParamInfo<Answer>& i) { return std::string(i.param.name); });

}  // namespace import_unheld_keys_test
