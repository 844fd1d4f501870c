// korvo as its main builds it, run by a person who cannot write the
// company's folder or files (root's, read by nobody; or the person's own
// with modes 0555/0444): Company > Select with "Open in Read Only Mode"
// opened nothing (every table and lock file was opened for writing, and the
// refusal blamed a user who once held the company exclusively). Now it
// opens, the Trial Balance shows the bank's balance and Enter on its row the
// bank's ledger with its receipt, and the folder is left as it was. Without
// the tick the words name the folder the person may not write.
//
// The person's part runs in a process of its own: this test program started
// again for it, which becomes the reader before it builds anything (as root
// it drops to nobody) and runs this same test, which drives korvo by keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "browsers/runner.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/child_task.h"
#include "core/host/msgbox.h"
#include "core/host/quiet.h"
#include "ids/dialogs/dialogs.h"
#include "ids/dialogs/shell.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/fs.h"
#include "platform/ui/harness.h"
#include "testdata/books_gen.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tests/support/reader_user.h"

namespace read_only_folder_keys_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kBrowser = 134, kMessageBox = 188, kMessageText = 1008;
constexpr int kAccount = 0, kClosing = 5;  // declared columns of the Trial Balance

// Set in the reader's process: the data folder it finds the company in.
std::string readerDataRoot;

// The reader's process: becomes the reader, then runs the one test named.
int RunAsReader(const std::vector<std::string>& args) {
  if (args.size() != 3 || !ReaderUser::Become(args[0])) return 2;
  readerDataRoot = args[2];
  static std::string self = "reader", filter = "--gtest_filter=" + args[1];
  static char* argv[] = {self.data(), filter.data(), nullptr};
  int argc = 2;
  ::testing::InitGoogleTest(&argc, argv);
  core::SetQuietBreach([](const std::string& what) { ADD_FAILURE() << what; });
  return RUN_ALL_TESTS();
}
[[maybe_unused]] const bool kReaderTask = core::RegisterChildTask("read-only-folder-reader", RunAsReader);

// How the person opens the company.
struct Open {
  const char* key;
  bool readOnlyBox;  // "Open in Read Only Mode" ticked
};

void PrintTo(const Open& o, std::ostream* os) { *os << o.key; }

const Open kOpens[] = {
    {"ReadOnlyTicked", true},
    {"NotTicked", false},
};

class ReadOnlyFolderKeysTest : public ProgramFixture, public ::testing::WithParamInterface<Open> {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    host.reset();  // the program's own dialogs and message boxes, answered by keys
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
  }

  // "Sagar Traders" with a receipt of 600.50 from "Anand Stores" into
  // "Union Bank"; left closed. Its folder.
  std::string MakeCompany() {
    EXPECT_EQ(OpenNewCompany("Sagar Traders"), 1);
    const int bank = bookgen::AddLedgerAccount("Union Bank", model::kGrpBank);
    const int party = bookgen::AddLedgerAccount("Anand Stores", model::kGrpDebtors);
    EXPECT_GE(bank, 0);
    EXPECT_GE(party, 0);
    model::CVoucher v(core::Company().hdr.curDate);
    v.hdr.type = model::kVtReceipt;
    bookgen::VouGen::Line(v, bank, 600.50);
    bookgen::VouGen::Line(v, party, -600.50);
    EXPECT_NE(model::VouList().Add(v, {.skipAfterHook = true}), 0);
    const std::string folder = core::Company().FolderPath();
    core::Company().Close(0);
    return folder;
  }

  // Company > Select, the company chosen by typing its name, the read-only
  // box ticked by its key when asked, OK; `then` scripts what follows.
  void SelectByKeys(bool readOnlyBox, const std::function<void()>& then = nullptr) {
    script.Expect(dlgid::sel_comp::kDialog, [readOnlyBox](DialogDriver& d) {
      d.Type("Sagar");
      if (readOnlyBox) AltKey(d, 'R');
      EXPECT_EQ(d.dialog().GetCheck(dlgid::sel_comp::ReadOnly), readOnlyBox ? 1 : 0);
      Ok(d);
    });
    if (then) then();
    App().Commands().Run(MenuCommand({"Company", "Select ..."}));
  }

  // The whole row of the browser window as shown, its cells joined by "|".
  static std::string RowText(int32_t row) {
    std::string out;
    for (int c = 0; c < browsers::BrowseDlg().ColCount(); ++c) out += Cell(row, c) + "|";
    return out;
  }

  // Browsers > Trial Balance: the bank's closing balance as shown; Enter on
  // its row (reached by typing its name): its ledger's title and the row of
  // the receipt.
  void TrialBalanceAndLedgerByKeys() {
    std::string bankClosing, partyClosing, ledgerTitle, receiptRow;
    script.Expect(kBrowser, [&](DialogDriver& d) {
      for (int32_t row = 0; row < browsers::BrowseDlg().RowCount(); ++row) {
        if (Cell(row, kAccount) == "Union Bank") bankClosing = Cell(row, kClosing);
        if (Cell(row, kAccount) == "Anand Stores") partyClosing = Cell(row, kClosing);
      }
      for (char c : std::string("UNION")) d.Key(c);
      EXPECT_EQ(Cell(browsers::Runner().Current()->run.def.curRow, kAccount), "Union Bank");
      Enter(d);
    });
    script.Expect(kBrowser, [&](DialogDriver& d) {
      ledgerTitle = browsers::Runner().Current()->run.def.title;
      for (int32_t row = 0; row < browsers::BrowseDlg().RowCount(); ++row)
        if (RowText(row).find("Anand Stores") != std::string::npos) receiptRow = RowText(row);
      Esc(d);
    });
    script.Expect(kBrowser, [](DialogDriver& d) { Esc(d); });  // back in the Trial Balance
    const int tb = MenuCommand({"Browsers", "Trial Balance"});
    ASSERT_NE(tb, 0);
    ASSERT_TRUE(App().Commands().Run(tb));
    EXPECT_EQ(bankClosing.rfind("600.50", 0), 0u) << bankClosing;
    EXPECT_EQ(partyClosing.rfind("(-)600.50", 0), 0u) << partyClosing;
    EXPECT_EQ(ledgerTitle, "Ledger - Union Bank");
    EXPECT_NE(receiptRow.find("600.50"), std::string::npos) << receiptRow;
  }

  // Company > Exit, its question answered by Enter: the company closes as
  // korvo's shut-down closes it (the process ends with the test).
  void QuitByKeys() {
    script.Expect(kMessageBox, [](DialogDriver& m) {
      EXPECT_EQ(m.Text(kMessageText), core::FormatMsgId(57734));
      Enter(m);
    });
    EXPECT_TRUE(App().Commands().Run(MenuCommand({"Company", "Exit"})));
    EXPECT_FALSE(core::Company().isOpen);
  }

  // The person's part, in the reader's process.
  void AsTheReader(const Open& o) {
    core::Global().SetDataPath(readerDataRoot);
    const std::string folder = plat::JoinPath(readerDataRoot, "Sagar.cmp");
    ASSERT_NE(plat::WriteDenied(folder), 0) << "the reader can write the company folder";
    if (o.readOnlyBox) {
      SelectByKeys(true);
      ASSERT_TRUE(core::Company().isOpen) << "Open in Read Only Mode opened nothing";
      EXPECT_TRUE(core::Company().readOnly);
      TrialBalanceAndLedgerByKeys();
    } else {
      // Refused, the selection comes back: Esc there, and Yes (Enter) to
      // the question whether to quit, with no company open.
      std::string said;
      SelectByKeys(false, [&] {
        script.Expect(kMessageBox, [&](DialogDriver& m) {
          said = m.Text(kMessageText);
          Enter(m);
        });
        script.Expect(dlgid::sel_comp::kDialog, [](DialogDriver& d) { Esc(d); });
        script.Expect(kMessageBox, [](DialogDriver& m) {
          EXPECT_EQ(m.Text(kMessageText), core::FormatMsgId(57734));
          Enter(m);
        });
      });
      EXPECT_FALSE(core::Company().isOpen);
      EXPECT_EQ(said, core::FormatMsgId(core::kMsgNoWritePermission, folder));
      return;
    }
    QuitByKeys();
  }

  ModalScript script;
};

TEST_P(ReadOnlyFolderKeysTest, OpensWhereThePersonCannotWriteOrSaysWhy) {
  const Open& o = GetParam();
  if (!readerDataRoot.empty()) return AsTheReader(o);
  // A person's own folder gets its write permission back at any open but a
  // read-only one: only someone else's (root's, read by nobody) stays out.
  if (!o.readOnlyBox && !ReaderUser::Dropped()) GTEST_SKIP() << "needs a folder owned by another user: runs as root";
  const std::string folder = MakeCompany();
  if (HasFailure()) return;
  ASSERT_EQ(plat::BaseName(folder), "Sagar.cmp");
  ReaderUser reader(programDir.path());
  reader.LockOut(folder);
  const std::string before = FolderListing(folder);
  const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string out;
  const int code = core::RunChildTask(
      "read-only-folder-reader",
      {reader.Home(), std::string(self->test_suite_name()) + "." + self->name(), core::Global().DataPath()},
      {"QT_QPA_PLATFORM=offscreen"}, 30, out);
  EXPECT_EQ(code, 0) << out;
  EXPECT_EQ(FolderListing(folder), before) << "the company folder changed";
}

INSTANTIATE_TEST_SUITE_P(Opens, ReadOnlyFolderKeysTest, ::testing::ValuesIn(kOpens),
                         [](const ::testing::TestParamInfo<Open>& info) { return std::string(info.param.key); });

}  // namespace read_only_folder_keys_test
