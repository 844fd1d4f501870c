// korvo as its main builds it, the company opened by keys through Company >
// Select. "Open in Read Only Mode", or a Read Only Access user's open, of
// books that need a repair (a voucher counter behind its records, a stopped
// writer's mark) is refused in one message that says what to do and
// changes no file; of books whose optional tables are damaged (letterhead
// formats shorter than their counter says, standard remarks with bytes
// past their counter) it names each once and cuts, rebuilds and remakes
// nothing, while another computer works on. A user with Read Only
// Access opening a copy under another folder name, with damaged formats,
// writes nothing before or after his login; one who may write has the
// header and the formats seen to once he is known. His own view options
// are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/company/global.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/notes/stdrem.h"
#include "platform/sys/codec.h"
#include "printing/report.h"
#include "shell/selcompdlg.h"
#include "tests/shell/closed_company.h"
#include "tests/support/peer.h"
#include "tests/support/scripted_host.h"
#include "tests/support/stopped_writer.h"
#include "vouprint/vouprn.h"

namespace closed_open_keys_test {

using namespace closed_company;

// The counter file of a record table holding `count`.
std::string Counter(int32_t count) {
  core::CtrRec rec;
  rec.count = count;
  uint8_t bytes[core::CtrRec::kSize];
  rec.Encode(bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

class ClosedOpenKeysTest : public ClosedCompanyTest {
 protected:
  std::string Path(const std::string& name) const { return plat::JoinPath(folder, name); }

  // Company > Select, the company chosen, the read-only box ticked when
  // `readOnly`, OK; the login answered with `password` for the user whose
  // name is `user` when the company asks; then `boxes` message boxes, each
  // text kept, a question about making books answered No. An open that
  // fails (a refusal) has the selection back: Esc there, and Yes to the
  // question whether to quit, with no company open; announced always, so
  // that whatever comes the selection ends.
  std::vector<std::string> OpenByKeys(bool readOnly, const char* user, const char* password, int boxes) {
    std::vector<std::string> told;
    ModalScript script;
    script.Expect(dlgid::sel_comp::kDialog, [&](DialogDriver& d) {
      d.Type("Sagar");
      if (readOnly) AltKey(d, 'R');
      EXPECT_EQ(d.dialog().GetCheck(dlgid::sel_comp::ReadOnly), readOnly ? 1 : 0);
      Ok(d);
    });
    if (user)
      script.Expect(dlgid::login::kDialog, [&](DialogDriver& d) {
        d.Key(ui::kVkTab, ui::KeyMods{false, true, false});
        for (int down = 0; down < 3 && ComboText(d, dlgid::login::UserName) != user; ++down) d.Key(ui::kVkDown);
        EXPECT_EQ(ComboText(d, dlgid::login::UserName), user);
        d.Key(ui::kVkTab);
        d.Type(password);
        Ok(d);
      });
    for (int i = 0; i < boxes; ++i)
      script.Expect(kMessageBox, [&told](DialogDriver& m) {
        const std::string text = m.Text(kMessageText);
        if (text == core::FormatMsgId(57734)) return Enter(m);  // a failed open, sooner than announced
        told.push_back(text);
        if (text.find("will create account books") != std::string::npos) return AltKey(m, 'N');
        Enter(m);
      });
    script.Expect(dlgid::sel_comp::kDialog, [](DialogDriver& d) { Esc(d); });
    script.Expect(kMessageBox, [](DialogDriver& m) {
      EXPECT_EQ(m.Text(kMessageText), core::FormatMsgId(57734));
      Enter(m);
    });
    EXPECT_TRUE(App().Commands().Run(MenuCommand({"Company", "Select ..."})));
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    const bool open = core::Company().isOpen;
    EXPECT_EQ(script.Pending(), open ? 2u : 0u);
    if (!open) ui::testing::RunEndedEventLoop();
    return told;
  }

  static int Count(const std::vector<std::string>& told, const std::string& text) {
    return int(std::count(told.begin(), told.end(), text));
  }
};

// ---- books that need a repair ------------------------------------------------

struct NeedCase {
  const char* name;
  const Closure* closure;
  void (*leave)(const std::string& folder);
  int words;  // the refusal, naming what the person can do
};

void PrintTo(const NeedCase& c, std::ostream* os) { *os << c.name; }

void LeaveCountBehind(const std::string& folder) {
  // "voulist" holds one receipt; its counter says none.
  WriteFileBytes(plat::JoinPath(folder, "voulist.ctr"), Counter(0));
}

const NeedCase kNeeds[] = {
    {"AVoucherCounterBehindItsRecords", &kReadOnlyOpen, LeaveCountBehind, core::kMsgRepairNotReadOnly},
    {"AStoppedWritersMark", &kReadOnlyOpen,
     [](const std::string& folder) {
       ASSERT_TRUE(LeaveStoppedWriter(folder, int(core::SectionId::kAddVoucher)));
     },
     core::kMsgRepairNotReadOnly},
    // His open cut the counter and rebuilt the books before his login.
    {"AVoucherCounterBehindItsRecordsForAReadOnlyAccessUser", &kReadOnlyAccessUser, LeaveCountBehind,
     core::kMsgRepairForWriter},
};

class ClosedOpenNeedKeysTest : public ClosedOpenKeysTest, public ::testing::WithParamInterface<NeedCase> {};

TEST_P(ClosedOpenNeedKeysTest, AnOpenClosedToWritingOfBooksThatNeedARepairIsRefusedAndChangesNothing) {
  const NeedCase& c = GetParam();
  MakeCompany(*c.closure);
  if (HasFatalFailure()) return;
  c.leave(folder);
  const Files before = Taken(c.closure->user);
  const std::vector<std::string> told =
      OpenByKeys(c.closure->readOnlyBox, c.closure->password ? "Auditor" : nullptr, c.closure->password, 1);
  EXPECT_EQ(told, std::vector<std::string>{core::FormatMsgId(c.words)});
  EXPECT_FALSE(core::Company().isOpen);
  CheckNoneReached("the refused open");
  for (const std::string& d : Differences(before, Taken(c.closure->user), c.closure->user)) ADD_FAILURE() << d;
  EXPECT_FALSE(plat::FileExists(Path("rebuild.log")));
}

INSTANTIATE_TEST_SUITE_P(Needs, ClosedOpenNeedKeysTest, ::testing::ValuesIn(kNeeds),
                         [](const ::testing::TestParamInfo<NeedCase>& info) { return info.param.name; });

// ---- damaged optional tables ----------------------------------------------------

// The letterhead formats cut to half their record (their counter says one)
// and 3,000 bytes past the standard remarks' counter: each was taken for a
// stopped writer, cut or its counter rewritten and the books rebuilt, the
// formats named twice; a Read Only Access user's open did all of it before
// his login. Now each is named once and nothing changes, while another
// computer working in the company adds its voucher.
void PrintTo(const Closure* c, std::ostream* os) { *os << c->key; }

const Closure* const kClosures[] = {&kReadOnlyOpen, &kReadOnlyAccessUser};

class ClosedOpenDamagedKeysTest : public ClosedOpenKeysTest, public ::testing::WithParamInterface<const Closure*> {};

TEST_P(ClosedOpenDamagedKeysTest, DamagedOptionalTablesAreNamedOnceAndNotTakenForACrash) {
  const Closure& c = *GetParam();
  MakeCompany(c);
  if (HasFatalFailure()) return;
  const std::string name = std::filesystem::path(folder).filename();
  testing_support::Peer other([&](testing_support::Peer& p) {
    testing_support::ScriptedHost answers;  // no windows in this process
    answers.AllowMessage(57732, core::kIdNo);
    model::AccList().dialogs.ledgerListChanged = nullptr;
    core::Global().networkFlag = 1;
    if (core::Company().Open(name) != 1) return 11;
    core::Sync().GoNetwork();
    p.Signal();
    p.Await();  // the closed open is made
    const int bank = model::AccList().FindByName("Union Bank", -1);
    const int party = model::AccList().FindByName("Anand Stores", -1);
    model::CVoucher v(core::MakeDate(core::Company().hdr.firstMonth + 3, 4));
    v.hdr.type = model::kVtReceipt;
    bookgen::VouGen::Line(v, bank, 99.50);
    bookgen::VouGen::Line(v, party, -99.50);
    if (bank < 0 || party < 0 || model::VouList().Add(v, {.skipAfterHook = true}) == 0) return 12;
    if (core::StartRead() != 1) return 13;
    const double balance = model::AccList().GetBal(bank, -1);
    core::EndRead();
    core::Company().Close(0);
    return balance == 600.50 + 99.50 ? 0 : 14;
  });
  ASSERT_TRUE(other.Ready()) << "the other computer's open";
  const std::string statn = ReadFileBytes(Path("statnopt"));
  ASSERT_EQ(ReadFileBytes(Path("statnopt.ctr")), Counter(1));
  WriteFileBytes(Path("statnopt"), statn.substr(0, statn.size() / 2));
  ASSERT_EQ(ReadFileBytes(Path("stdrem.ctr")), Counter(0));
  std::string garbage(3000, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 7919u + 13u) % 251u);
  WriteFileBytes(Path("stdrem"), garbage);
  const Files before = Taken(c.user);

  // The two tables named, and the date not moved to today (65124).
  const std::vector<std::string> told = OpenByKeys(c.readOnlyBox, c.password ? "Auditor" : nullptr, c.password, 3);
  ASSERT_TRUE(core::Company().isOpen);
  ASSERT_EQ(core::Company().curUser, c.user);
  for (const char* table : {"statnopt", "stdrem"})
    EXPECT_EQ(Count(told, core::FormatMsgId(core::kMsgDamagedLeftAlone, Path(table).c_str())), 1)
        << table << " not named once";
  EXPECT_EQ(Count(told, core::FormatMsgId(core::kMsgRepairNotReadOnly)), 0);
  EXPECT_EQ(Count(told, core::FormatMsgId(core::kMsgRepairForWriter)), 0);
  EXPECT_FALSE(core::Global().RebuildPending());
  EXPECT_TRUE(model::StdRem().Records().empty());
  EXPECT_EQ(model::StdRem().DroppedAtOpen(), 0) << "records read from the damaged file";
  CheckNoneReached("the open");
  for (const std::string& d : Differences(before, Taken(c.user), c.user)) ADD_FAILURE() << d;
  EXPECT_FALSE(plat::FileExists(Path("rebuild.log")));

  other.Go();
  EXPECT_EQ(other.Finish(), 0) << "11 not opened, 12 its voucher refused, 13 no read, 14 a wrong balance";
  QuitByKeys();
  CheckNoneReached("the close");
}

INSTANTIATE_TEST_SUITE_P(Closures, ClosedOpenDamagedKeysTest, ::testing::ValuesIn(kClosures),
                         [](const ::testing::TestParamInfo<const Closure*>& info) { return info.param->key; });

// ---- a user with Read Only Access ---------------------------------------------

// His open of a copy under another folder name, with damaged voucher print,
// report and letterhead formats, rewrote the header (its folder name) and
// set the formats aside before he had logged in. Now the header stays byte
// for byte and the formats where they are, each named once; an
// administrator's open of the same copy then has the header and the formats
// seen to once he has logged in.
TEST_F(ClosedOpenKeysTest, AReadOnlyAccessUsersOpenOfACopyWritesNothingBeforeOrAfterHisLogin) {
  MakeCompany(kReadOnlyAccessUser);
  if (HasFatalFailure()) return;
  const std::string copy = plat::JoinPath(std::filesystem::path(folder).parent_path(), "Copied.cmp");
  std::filesystem::rename(folder, copy);
  folder = copy;
  for (const char* table : {"vprn", "rptopt", "statnopt"}) WriteFileBytes(Path(table), "damaged");
  WriteFileBytes(Path("statnopt.ctr"), Counter(0));
  const std::string header = ReadFileBytes(Path("company"));
  const Files before = Taken(kAuditor);

  std::vector<std::string> told = OpenByKeys(false, "Auditor", "audit", 4);
  ASSERT_TRUE(core::Company().isOpen);
  ASSERT_EQ(core::Company().curUser, kAuditor);
  for (const char* table : {"vprn", "rptopt", "statnopt"})
    EXPECT_EQ(Count(told, core::FormatMsgId(core::kMsgDamagedLeftAlone, Path(table).c_str())), 1)
        << table << " not named once";
  EXPECT_EQ(ReadFileBytes(Path("company")), header) << "the header was written";
  CheckNoneReached("the open");
  QuitByKeys();
  CheckNoneReached("the close");
  EXPECT_EQ(ReadFileBytes(Path("company")), header) << "the header was written";
  for (const std::string& d : Differences(before, Taken(kAuditor), kAuditor)) ADD_FAILURE() << d;

  // The administrator may write: the formats are set aside and made again,
  // the header takes the folder's name.
  core::CompHdr stored;
  ASSERT_TRUE(shell::ReadCompanyHeader(core::Global().DataPath(), "Copied.cmp", stored));
  const std::string admin = stored.users[0].name;
  told = OpenByKeys(false, admin.c_str(), "", 4);
  ASSERT_TRUE(core::Company().isOpen);
  ASSERT_EQ(core::Company().curUser, 0);
  EXPECT_EQ(Count(told, core::FormatMsgId(vouprint::kMsgVprnDamaged, Path("vprn").c_str(), Path("vprn.bad").c_str())),
            1);
  for (const char* table : {"rptopt", "statnopt"})
    EXPECT_EQ(Count(told, core::FormatMsgId(printing::kMsgFormatsSetAside, Path(table), Path(table) + ".bad")), 1)
        << table;
  for (const char* table : {"vprn", "rptopt", "statnopt"})
    EXPECT_EQ(ReadFileBytes(Path(std::string(table) + ".bad")), "damaged") << table;
  ASSERT_TRUE(shell::ReadCompanyHeader(core::Global().DataPath(), "Copied.cmp", stored));
  EXPECT_EQ(stored.folder, "Copied.cmp");
  QuitByKeys();
}

// Options > Edit Options, Show Zero as Blank ticked by its key, OK: he was
// refused exclusive use (57727) and the option dropped. Now it holds, and
// at his next login; of the header only his own part changed.
TEST_F(ClosedOpenKeysTest, AReadOnlyAccessUserKeepsHisOwnViewOptions) {
  MakeCompany(kReadOnlyAccessUser);
  if (HasFatalFailure()) return;
  OpenByKeys(false, "Auditor", "audit", 1);
  ASSERT_TRUE(core::Company().isOpen);
  ASSERT_EQ(core::Company().curUser, kAuditor);
  ASSERT_EQ(core::Company().CurUser().hideZeros, 0);
  const std::string header = ReadFileBytes(Path("company"));
  const Files before = Taken(kAuditor);

  ModalScript script;
  script.Expect(dlgid::opt_sheet::kDialog, [](DialogDriver& d) {
    // Past OK and Cancel into the Browser / View page, its box ticked by
    // its key.
    for (int i = 0; i < 3; ++i) d.Key(ui::kVkTab);
    AltKey(d, 'Z');
    Ok(d);
  });
  ASSERT_TRUE(App().Commands().Run(MenuCommand({"Options", "Edit Options ..."})));
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_EQ(core::Company().CurUser().hideZeros, 1);
  CheckNoneReached("the options");

  const std::string saved = ReadFileBytes(Path("company"));
  ASSERT_EQ(saved.size(), header.size());
  core::CompHdr was, now;
  was.Decode(reinterpret_cast<const uint8_t*>(header.data()));
  now.Decode(reinterpret_cast<const uint8_t*>(saved.data()));
  EXPECT_EQ(was.users[kAuditor].hideZeros, 0);
  EXPECT_EQ(now.users[kAuditor].hideZeros, 1) << "not saved";
  // Every byte outside his options (324 to 1535 of his record) as it was.
  const size_t from = core::CompHdr::kUsersOffset + core::UserRec::kSize * kAuditor + 324;
  for (size_t i = 0; i < saved.size(); ++i)
    if (i < from || i >= from + 1212) {
      ASSERT_EQ(saved[i], header[i]) << "byte " << i << " of the header changed";
    }
  for (const std::string& d : Differences(before, Taken(kAuditor), kAuditor)) ADD_FAILURE() << d;

  QuitByKeys();
  OpenByKeys(false, "Auditor", "audit", 1);
  ASSERT_TRUE(core::Company().isOpen);
  EXPECT_EQ(core::Company().CurUser().hideZeros, 1) << "not kept for his next login";
  QuitByKeys();
  CheckNoneReached("the session");
}

}  // namespace closed_open_keys_test
