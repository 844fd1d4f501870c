// korvo as its main builds it: a company opened with "Open in Read Only
// Mode" was written by Bank Reconciliation (Enter on a voucher, a date,
// Ctrl+Enter stored the reconciliation date, on disk after korvo quit), and
// so it was for a user with Read Only Access. Typed by keys as a person
// does, the store refuses it with the closure's message and, once korvo
// has quit by its Exit command, every file of the company folder, its
// subfolders included, is as it was before it was opened, but what a
// read-only open may write (the list in Files()).
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/company/password.h"
#include "core/host/msgbox.h"
#include "core/values/date.h"
#include "browsers/runner.h"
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

// Last: Qt's keyword macros would rename members of the headers above.
#include <QCoreApplication>
#include <QTimer>

namespace read_only_reconcile_keys_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kBrowser = 134, kReconDialog = 271, kReconDate = 1654;
constexpr int kParticulars = 5;  // declared column of the Cleared mode
constexpr int kMessageBox = 188, kMessageText = 1008;

// How the company is closed to writing, as the person opens it.
struct Closure {
  const char* key;
  bool readOnlyBox;        // "Open in Read Only Mode" ticked in Select Company
  const char* password;    // the Login dialog's answer (the auditor's), or none
  int message;
};

void PrintTo(const Closure& c, std::ostream* os) { *os << c.key; }

const Closure kClosures[] = {
    {"ReadOnlyOpen", true, nullptr, 57726},
    {"ReadOnlyAccessUser", false, "audit", 57727},
};

class ReadOnlyReconcileKeysTest : public ProgramFixture, public ::testing::WithParamInterface<Closure> {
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

  // "Sagar Traders" with a receipt into "Union Bank", cleared on its day;
  // for a closure that logs in, with an auditor (its password) who holds
  // every right and Read Only Access; the administrator logged in last.
  // Left closed.
  void MakeCompany(const Closure& c) {
    ASSERT_EQ(OpenNewCompany("Sagar Traders"), 1);
    const int bank = bookgen::AddLedgerAccount("Union Bank", model::kGrpBank);
    const int party = bookgen::AddLedgerAccount("Anand Stores", model::kGrpDebtors);
    ASSERT_GE(bank, 0);
    ASSERT_GE(party, 0);
    model::CVoucher v(core::Company().hdr.curDate);
    v.hdr.type = model::kVtReceipt;
    bookgen::VouGen::Line(v, bank, 600.50);
    bookgen::VouGen::Line(v, party, -600.50);
    ASSERT_NE(model::VouList().Add(v, {.skipAfterHook = true}), 0);
    receipt = model::VouList().VouCount() - 1;
    vouDate = v.hdr.date;
    ASSERT_EQ(model::VouList().SetReconDate(receipt, vouDate), 1);
    core::CCompany& co = core::Company();
    folder = co.FolderPath();
    if (!c.password) return co.Close(0);
    core::UserRec& u = co.hdr.users[1];
    u.inUse = 1;
    u.name = "Auditor";
    core::InitUserDefaults(u);
    core::ApplyPreset(u, core::kPresetAdmin);
    u.maskA |= core::kRightReadOnly;
    ASSERT_TRUE(core::SetUserPassword(u, c.password));
    ASSERT_EQ(co.hdr.lastUser, 0);
    ASSERT_EQ(co.SaveHdr(), 1);
    co.Close(0);
  }

  // Every file of the company folder, subfolders included (by their path
  // in it), but those a read-only open may write:
  //  - the locking protocol: "sync", "access", "commits", "qlock",
  //    "exUser" and the commit journal, which every open takes and marks;
  //  - the usage audit ("audInfo"), which records every period of work;
  //  - the person's own settings, the files named after the user ("U" and
  //    the user's number: browser settings, watches).
  std::map<std::string, std::string> Files() const {
    static const std::regex kMayWrite("sync|commits|access|qlock|exUser|journal.*|audInfo|U[0-9][0-9].*");
    std::map<std::string, std::string> out;
    std::vector<std::string> folders{""};
    for (size_t at = 0; at < folders.size() && at < 100; ++at) {
      const std::string rel = folders[at];
      const std::string dir = rel.empty() ? folder : plat::JoinPath(folder, rel);
      for (const std::string& name : plat::ListFolder(dir, "*", true))
        folders.push_back(rel.empty() ? name : rel + "/" + name);
      for (const std::string& name : plat::ListFolder(dir, "*"))
        if (!std::regex_match(name, kMayWrite))
          out[rel.empty() ? name : rel + "/" + name] = ReadFileBytes(plat::JoinPath(dir, name));
    }
    return out;
  }

  // Company > Select, the company chosen; the read-only box ticked with
  // its key when asked; OK; the auditor's password typed when asked.
  void SelectCompany(const Closure& c) {
    script.Expect(dlgid::sel_comp::kDialog, [&](DialogDriver& d) {
      d.Type("Sagar");
      if (c.readOnlyBox) AltKey(d, 'R');
      EXPECT_EQ(d.dialog().GetCheck(dlgid::sel_comp::ReadOnly), c.readOnlyBox ? 1 : 0);
      Ok(d);
    });
    if (c.password)
      script.Expect(dlgid::login::kDialog, [&](DialogDriver& d) {
        // From the password back to the user's name, down to the auditor.
        d.Key(ui::kVkTab, ui::KeyMods{false, true, false});
        for (int down = 0; down < 3 && ComboText(d, dlgid::login::UserName) != "Auditor"; ++down)
          d.Key(ui::kVkDown);
        EXPECT_EQ(ComboText(d, dlgid::login::UserName), "Auditor");
        d.Key(ui::kVkTab);
        d.Type(c.password);
        Ok(d);
      });
    ASSERT_TRUE(App().Commands().Run(MenuCommand({"Company", "Select ..."})));
    ASSERT_TRUE(core::Company().isOpen);
  }

  // Browsers > Bank Reconciliation, the bank chosen, Enter on the receipt's
  // row, the day after it typed as its reconciliation date, Ctrl+Enter;
  // what the program then said.
  std::string ReconcileByKeys() {
    std::string said;
    script.Expect(dlgid::lst::kDialog, [](DialogDriver& d) {
      d.Type("Union");
      Ok(d);
    });
    script.Expect(kBrowser, [&](DialogDriver& d) {
      d.Key(ui::kVkPrior, kCtrl);  // the first row: the opening balance
      for (int down = 0; down < 5 && Cell(browsers::Runner().Current()->run.def.curRow, kParticulars) != "Anand Stores";
           ++down)
        d.Key(ui::kVkDown);
      EXPECT_EQ(Cell(browsers::Runner().Current()->run.def.curRow, kParticulars), "Anand Stores");
      d.Key(ui::kVkReturn);
      d.Key(ui::kVkEscape);
    });
    script.Expect(kReconDialog, [&](DialogDriver& d) {
      d.Focus(kReconDate);
      d.Key(ui::kVkHome);
      d.Key(ui::kVkEnd, ui::KeyMods{false, true, false});
      d.Type(core::DateText(core::AddDays(vouDate, 1)));
      Ok(d);
      EXPECT_TRUE(d.Ended());
    });
    script.Expect(kMessageBox, [&](DialogDriver& m) {
      said = m.Text(kMessageText);
      Enter(m);
    });
    script.Expect(dlgid::lst::kDialog, [](DialogDriver& d) { Esc(d); });
    EXPECT_TRUE(App().Commands().Run(MenuCommand({"Browsers", "Bank Reconciliation"})));
    return said;
  }

  // Company > Exit, its question answered Yes by Enter: the shut-down
  // closes the company as korvo's does and ends the program's event loop.
  // An event loop run and ended then lets the next test's dialogs run.
  void QuitByKeys() {
    script.Expect(kMessageBox, [](DialogDriver& m) {
      EXPECT_EQ(m.Text(kMessageText), core::FormatMsgId(57734));
      Enter(m);
    });
    const int exitCmd = MenuCommand({"Company", "Exit"});
    ASSERT_NE(exitCmd, 0);
    EXPECT_TRUE(App().Commands().Run(exitCmd));
    EXPECT_FALSE(core::Company().isOpen);
    ui::testing::RunEndedEventLoop();
  }

  ModalScript script;
  std::string folder;
  int32_t receipt = -1;
  int32_t vouDate = 0;
};

TEST_P(ReadOnlyReconcileKeysTest, BankReconciliationWroteACompanyClosedToWriting) {
  const Closure& c = GetParam();
  MakeCompany(c);
  if (HasFatalFailure()) return;
  const auto before = Files();
  SelectCompany(c);
  if (HasFatalFailure()) return;
  const std::string said = ReconcileByKeys();
  EXPECT_EQ(said, core::FormatMsgId(c.message));
  model::VouHdr h;
  ASSERT_EQ(model::VouList().GetHdr(receipt, h), 1);
  EXPECT_EQ(h.reConDate, vouDate) << "another reconciliation date was stored";
  QuitByKeys();
  const auto after = Files();
  for (const auto& [name, bytes] : after) {
    const auto was = before.find(name);
    if (was == before.end())
      ADD_FAILURE() << name << " was made";
    else
      EXPECT_TRUE(was->second == bytes) << name << " changed";
  }
  for (const auto& [name, bytes] : before) EXPECT_TRUE(after.count(name)) << name << " was removed";
}

INSTANTIATE_TEST_SUITE_P(Closures, ReadOnlyReconcileKeysTest, ::testing::ValuesIn(kClosures),
                         [](const ::testing::TestParamInfo<Closure>& info) { return std::string(info.param.key); });

}  // namespace read_only_reconcile_keys_test
