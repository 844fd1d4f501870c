// korvo as its main builds it, the company's script loaded by the open as
// the program loads it: in a company closed to writing (a read-only open, a
// user with Read Only Access) a script wrote the company's folder: its
// WriteConfig kept its values in "company.cnf", fileopenwrite made and
// emptied files there, and the master built-ins refused without a word.
// Every writing built-in, run from a command of the My Commands menu, now
// leaves each file of the folder as it was (but those a closed company may
// write) and says the closure's words, once a run; and so by keys.
#include <gtest/gtest.h>

// Qt's keyword macros would clash with members named "slots" in headers
// that follow (this folder builds several files as one unit).
#ifndef QT_NO_KEYWORDS
#define QT_NO_KEYWORDS
#endif
#include <QCoreApplication>
#include <QTimer>

#include <fstream>
#include <string>
#include <vector>

#include "browsers/script_set.h"
#include "core/company/comphdr.h"
#include "core/company/password.h"
#include "core/host/msgbox.h"
#include "ids/dialogs/shell.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/fs.h"
#include "platform/ui/harness.h"
#include "script/script.h"
#include "tests/shell/closed_folder.h"
#include "tests/shell/script_company.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tools/ksc/compiler.h"

namespace closed_script_writes_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;
using script_company::ClosedCompany;

using script_company::kAuditor;
constexpr int kMessageBox = 188, kMessageText = 1008;

// How the company is closed to writing, and the words that say so.
struct Closure {
  const char* key;
  core::OpenAsk ask;
  int message;
};

void PrintTo(const Closure& c, std::ostream* os) { *os << c.key; }

const Closure kClosures[] = {
    {"ReadOnlyOpen", {.readOnly = true}, 57726},
    {"ReadOnlyAccessUser", {.user = kAuditor}, 57727},
};

// A writing built-in as a script calls it: the command's body. `ok` names
// a variable the refusal leaves false (0), checked when given.
struct Write {
  const char* name;
  const char* body;
  const char* ok = nullptr;
};

// clang-format off
const Write kWrites[] = {
    // The script's own kept values, and its files in the company's folder.
    {"WriteConfig", "kept = kept + 1; ok = WriteConfig();", "ok"},
    {"fileopenwrite", "ok = fileopenwrite(f, GetCompFname(\"closed.txt\")); fileWriteStringLn(f, \"x\"); fileclose(f);", "ok"},
    {"fileopenwrite over a file", "ok = fileopenwrite(f, GetCompFname(\"notes.txt\")); fileclose(f);", "ok"},
    {"DeleteFile", "ok = DeleteFile(GetCompFname(\"notes.txt\"));"},
    {"MakeDir", "ok = MakeDir(GetCompFname(\"closedsub\"));", "ok"},
    {"xlSaveAs", "create x; xlWriteCell(x, \"1\"); ok = xlSaveAs(x, GetCompFname(\"closed.xlsx\")); release x;", "ok"},
    {"amOpen", "create m; ok = amOpen(m, 7); amSet(m, party, item, StringToAmt(\"5\")); release m;", "ok"},
    {"StartExclusive", "ok = StartExclusive(); EndExclusive();", "ok"},
    // Masters.
    {"CreateAccount", "a = CreateAccount(\"Closed Ledger\", \"Sundry Debtors\", StringToAmt(\"0\"));"},
    {"CreateGroup", "g = CreateGroup(\"Closed Group\", \"Current Assets\");"},
    {"CreateItem", "a = CreateItem(\"Closed Item\", \"\", \"C1\", \"An item\", \"Nos\", StringToAmt(\"0\"));"},
    {"CreateItemGroup", "g = CreateItemGroup(\"Closed Items\", \"\");"},
    {"CreateServiceHead", "a = CreateServiceHead(\"Closed Service\", \"Service\");"},
    {"SetPartyAddr1", "SetPartyAddr1(party, \"1 Closed Road\");"},
    {"SetPartyAddr2", "SetPartyAddr2(party, \"Closed Lane\");"},
    {"SetPartyAddr3", "SetPartyAddr3(party, \"Closed Town\");"},
    {"SetPartyAddr4", "SetPartyAddr4(party, \"Closed State\");"},
    {"SetPartyCST", "SetPartyCST(party, \"CST-1\");"},
    {"SetPartySST", "SetPartySST(party, \"SST-1\");"},
    {"SetPartyPAN", "SetPartyPAN(party, \"PAN-1\");"},
    {"SetPartyEMail", "SetPartyEMail(party, \"closed@example.com\");"},
    {"SetPartyCreditLimit", "SetPartyCreditLimit(party, 5000);"},
    {"SetPartyOfficePhone", "SetPartyOfficePhone(party, \"111\");"},
    {"SetPartyMobilePhone", "SetPartyMobilePhone(party, \"222\");"},
    {"SetPartyResiPhone", "SetPartyResiPhone(party, \"333\");"},
    {"SetPartyFax", "SetPartyFax(party, \"444\");"},
    {"SetPartyBillbyBill", "SetPartyBillbyBill(party, 1);"},
    {"ItemSetSalesPrice", "ItemSetSalesPrice(\"\", item, 0, StringToAmt(\"12.5\"));"},
    {"ItemSetPurcPrice", "ItemSetPurcPrice(\"\", item, 0, StringToAmt(\"10\"));"},
    {"AddItemTaxAccount", "n = AddItemTaxAccount(item, 1, tax, StringToAmt(\"5\"));"},
    // Custom fields.
    {"addAccCusFld", "g = GetFaGroupId(\"Sundry Debtors\"); addAccCusFld(g, \"Closed Field\", 0);"},
    {"addVouCusFld", "addVouCusFld(1, \"Closed Field\", 0);"},
    {"addItemEntryCusFld", "ok = addItemEntryCusFld(5, 1, \"Closed Field\", 0);"},
    {"addAccEntryCusFld", "ok = addAccEntryCusFld(1, 0, \"Closed Field\", 0);"},
    {"SetAccCusFld", "ok = SetCusStr(vals, 0, \"closed\"); SetAccCusFld(party, vals);"},
    // Vouchers.
    {"VouAdd", "run command makeJournal; ok = VouAdd(v); release v;", "ok"},
    {"VouUpdate", "run command makeJournal; ok = VouUpdate(vid, v); release v;", "ok"},
    {"VouDelete", "ok = VouDelete(vid, 1);", "ok"},
    // One run that meets the closure again and again is told once.
    {"several writes in one run",
     "ok = WriteConfig(); ok = fileopenwrite(f, GetCompFname(\"closed.txt\")); fileclose(f);"
     " a = CreateAccount(\"Closed Ledger\", \"Sundry Debtors\", StringToAmt(\"0\")); SetPartyFax(party, \"555\");"
     " ok = SetCusStr(vals, 0, \"closed\"); SetAccCusFld(party, vals);"},
};
// clang-format on

// The company's script: a command and a My Commands item for each write.
std::string ScriptSource() {
  std::string s = R"(persistent var integer kept;
var boolean ok;
var integer n, vid;
var account a, party, bank, item, tax;
var group g;
var file f;
var matrix m;
var excel x;
var voucher v;
var cusdata vals;
on load {
  party = GetFaAccountId("Anand Stores"); bank = GetFaAccountId("Union Bank");
  item = GetItemId("Pen"); tax = GetFaAccountId("Output VAT");
  mymenu {
)";
  for (size_t i = 0; i < std::size(kWrites); ++i)
    s += "    menuitem \"" + std::string(kWrites[i].name) + "\" index " + std::to_string(i) + " kind 0;\n";
  s += "  }\n}\n";
  for (size_t i = 0; i < std::size(kWrites); ++i)
    s += "command c" + std::to_string(i) + " { " + kWrites[i].body + " }\n";
  // Last, so that the menu's indexes are the writes'.
  s += R"(command makeJournal {
  create v; VouSetType(v, 1); VouSetDate(v, GetCurDate());
  n = VouAddAccEntry(v); VouSetAAccount(v, 0, bank); VouSetAAmount(v, 0, StringToAmt("10"));
  n = VouAddAccEntry(v); VouSetAAccount(v, 1, party); VouSetAAmount(v, 1, StringToAmt("-10"));
}
)";
  return s;
}

class ClosedScriptWritesTest : public ClosedCompany, public ::testing::WithParamInterface<Closure> {};

TEST_P(ClosedScriptWritesTest, EveryWritingBuiltInLeftTheFolderAsItWasAndSaidWhy) {
  const Closure& c = GetParam();
  MakeCompany(ScriptSource(), true);
  if (HasFatalFailure()) return;
  const auto closed = KeptFiles(folder);
  ASSERT_EQ(core::Company().Open(name, c.ask), 1);
  script::CScript* s = browsers::Scripts().CompanyScript();
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->VarWord(s->FindVar("party")), -1) << "the script's load handler ran";
  s->SetVarWord(s->FindVar("vid"), journal);
  host->AllowMessage(c.message);
  for (const Write& w : kWrites) {
    SCOPED_TRACE(w.name);
    const int id = MenuCommand({"My Commands", w.name});
    ASSERT_NE(id, 0);
    if (w.ok) s->SetVarWord(s->FindVar(w.ok), 1);
    const auto before = KeptStamps(folder);
    const size_t seen = host->seen().size();
    EXPECT_TRUE(App().Commands().Run(id));
    for (const std::string& change : FolderChanges(before, KeptStamps(folder))) ADD_FAILURE() << w.name << ": " << change;
    int told = 0;
    for (size_t i = seen; i < host->seen().size(); ++i) told += host->seen()[i].id == c.message;
    EXPECT_EQ(told, 1) << w.name << " said the closure's words " << told << " times";
    if (w.ok) {
      EXPECT_EQ(s->VarWord(s->FindVar(w.ok)), 0) << w.name << " answered as if it wrote";
    }
  }
  model::VouHdr h;
  ASSERT_EQ(model::VouList().GetHdr(journal, h), 1);
  EXPECT_FALSE(h.flags & model::kVfDeleted) << "VouDelete deleted the journal";
  core::Company().Close(0);
  for (const std::string& change : FolderChanges(closed, KeptFiles(folder))) ADD_FAILURE() << "at the end: " << change;
}

INSTANTIATE_TEST_SUITE_P(Closures, ClosedScriptWritesTest, ::testing::ValuesIn(kClosures),
                         [](const ::testing::TestParamInfo<Closure>& info) { return std::string(info.param.key); });

// The script of the keys test: its settings, kept once by the administrator.
constexpr const char* kKeeping = R"(persistent var integer kept;
var boolean ok;
on load {
  mymenu {
    menuitem "&Keep Settings" index 0 kind 0;
  }
}
command keep { kept = kept + 1; ok = WriteConfig(); }
)";

class ClosedScriptKeysTest : public ClosedCompany {
 protected:
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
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
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
  }

  ModalScript script;
};

// Company > Select with "Open in Read Only Mode" ticked (Alt+R), then Alt+M
// and K: My Commands > Keep Settings, whose script calls WriteConfig. It
// rewrote "company.cnf", the values every user of the company shares; now
// the program says 57726, the script is answered false, and once korvo has
// quit by Company > Exit every file of the folder is as it was.
TEST_F(ClosedScriptKeysTest, KeepSettingsByKeysInAReadOnlyOpenRewroteTheSharedSettings) {
  MakeCompany(kKeeping, false);
  if (HasFatalFailure()) return;
  // The administrator keeps the settings once: the file is there to change.
  ASSERT_EQ(core::Company().Open(name), 1);
  ASSERT_TRUE(App().Commands().Run(MenuCommand({"My Commands", "Keep Settings"})));
  ASSERT_TRUE(plat::FileExists(plat::JoinPath(folder, "company.cnf")));
  core::Company().Close(0);
  const auto before = KeptFiles(folder);

  host.reset();  // the program's own dialogs and message boxes, answered by keys
  script.Expect(dlgid::sel_comp::kDialog, [](DialogDriver& d) {
    d.Type("Closed");
    AltKey(d, 'R');
    EXPECT_EQ(d.dialog().GetCheck(dlgid::sel_comp::ReadOnly), 1);
    Ok(d);
  });
  ASSERT_TRUE(App().Commands().Run(MenuCommand({"Company", "Select ..."})));
  ASSERT_TRUE(core::Company().isOpen);
  ASSERT_TRUE(core::Company().readOnly);
  std::string said;
  script.Expect(kMessageBox, [&](DialogDriver& m) {
    said = m.Text(kMessageText);
    Enter(m);
  });
  ui::testing::FrameDriver frame(App().Frame().Bars());
  DialogDriver(App().Frame().Bar()).Key('M', kAlt);
  ASSERT_EQ(frame.OpenMenu(), "&My Commands");
  frame.MenuKey('K');
  frame.Pump(50);
  EXPECT_EQ(said, core::FormatMsgId(57726));
  script::CScript* s = browsers::Scripts().CompanyScript();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->VarWord(s->FindVar("ok")), 0) << "WriteConfig answered as if it wrote";
  QuitByKeys();
  for (const std::string& change : FolderChanges(before, KeptFiles(folder))) ADD_FAILURE() << change;
}

}  // namespace closed_script_writes_test
