// korvo under a file size limit (ulimit -f): a write past the limit ended
// the program with SIGXFSZ in the middle of a change. Built as its main
// builds it in a child process that starts with the signal's default action,
// korvo refuses the voucher with its message as on a full disk, goes on,
// and loses nothing that was saved before.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "testdata/books_gen.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/company/password.h"
#include "core/store/section.h"
#include "model/accounts/acc.h"
#include "model/accounts/postrow.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/fs.h"
#include "platform/ui/app.h"
#include "shell/korvo_program.h"
#include "tests/support/peer.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

// Exit codes of the child, each a step that went wrong.
enum : int { kOk = 0, kNoCompany = 2, kNoFirstVoucher, kLimitNotTaken, kNotRefused, kNoMessage, kLost, kNoReopen };

model::CVoucher Journal(int32_t date, int dr, int cr, double amt) {
  model::CVoucher v(date);
  v.hdr.type = model::kVtJournal;
  bookgen::VouGen::Line(v, dr, amt);
  bookgen::VouGen::Line(v, cr, -amt);
  return v;
}

int AddAccount(const char* name, int group) {
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.name = name;
  r.parent = group;
  return model::AccList().AddAcc(r);
}

// The program's life in the child: a company with one voucher, then a second
// voucher added under a file size limit that its writes pass.
int AddVoucherUnderALimit(const std::string& programFolder) {
  signal(SIGXFSZ, SIG_DFL);  // as a process starts
  ui::EnsureApplication();
  core::SetPwHashCost(core::PwHashCost::kMinimum);
  core::Company().ClearTables();
  core::Company().hooks = core::CCompany::Hooks();
  shell::KorvoProgram program(programFolder, false);
  testing_support::ScriptedHost host;
  // The refusal (the voucher, the section's commit or its start), then the
  // rebuild it asks for at the next open.
  for (int id : {61253, 61254, 61255, 61601, 1426, 1288}) host.AllowMessage(id);
  host.AllowMessage(1443, core::kIdYes);
  host.AllowMessage(1186, core::kIdNo);

  core::CompHdr h;
  core::InitCompHdr(h, 2025, 3);
  h.name = "Limited Traders";
  core::ApplyPreset(h.users[0], core::kPresetAdmin);
  if (core::Company().Create(h) != 1 || core::Company().Open(h.folder) != 1) return kNoCompany;
  core::WriteSection section(core::SectionId::kAccount);
  if (!section.held()) return kNoCompany;
  const int rent = AddAccount("Rent", model::kGrpExpIndirect);
  const int bank = AddAccount("Union Bank", model::kGrpBank);
  section.End();
  const int32_t day = core::MakeDate(core::Company().hdr.firstMonth, 5);
  model::CVoucher first = Journal(day, rent, bank, 700);
  if (rent < 0 || bank < 0 || !model::VouList().Add(first, {.skipAfterHook = true})) return kNoFirstVoucher;
  const int32_t count = model::VouList().VouCount();

  // The voucher headers end at the limit: the new voucher's append passes it.
  rlimit saved{}, low{};
  getrlimit(RLIMIT_FSIZE, &saved);
  low = saved;
  low.rlim_cur = rlim_t(plat::FileSize(plat::JoinPath(core::Company().FolderPath(), "voulist")));
  if (setrlimit(RLIMIT_FSIZE, &low) != 0) return kLimitNotTaken;
  model::CVoucher second = Journal(day + 1, rent, bank, 300);
  const int added = model::VouList().Add(second, {.skipAfterHook = true});
  setrlimit(RLIMIT_FSIZE, &saved);
  if (added) return kNotRefused;
  const auto ids = host.MessageIds();
  bool told = false;
  for (int id : ids) told = told || id == 61253 || id == 61254 || id == 61255 || id == 61601;
  if (!told) return kNoMessage;

  // The program goes on: the company closes and opens again (rebuilding if
  // the refusal asked for it) with the first voucher whole.
  core::Company().Close(0);
  if (core::Company().Open(h.folder) != 1) return kNoReopen;
  model::CVoucher stored(0);
  if (model::VouList().VouCount() < count || !model::VouList().Read(count - 1, stored, model::kVpAll) ||
      stored.hdr.cASplit != 2 || stored.lines[0].acc != rent || stored.lines[0].amt != 700)
    return kLost;
  core::Company().Close(0);
  return kOk;
}

// Exit codes of the posting-row child, each a step that went wrong.
enum : int {
  kRowOk = 0,
  kRowNoCompany = 20,
  kRowNoVoucher,
  kRowNotPastTheEnd,
  kRowLimitNotTaken,
  kRowNotRefused,
  kRowNotTold,
  kRowToldTwice,
  kRowWritten,
  kRowStopped,
  kRowNoReopen,
  kRowLost,
  kRowWrongBalance
};

// The write-back of posting rows at a section's commit point stopped the
// program ("Cannot write transaction file. KORVO will now exit") when the
// disk refused a row. With the file size limit below an account's row, the
// voucher posting to it is refused with the full-disk message, once, and
// the program goes on: another voucher is saved, and after the rebuild the
// company opens with every saved voucher and balances that agree with them.
int PostPastTheLimit(const std::string& programFolder) {
  signal(SIGXFSZ, SIG_DFL);  // as a process starts
  ui::EnsureApplication();
  core::SetPwHashCost(core::PwHashCost::kMinimum);
  core::Company().ClearTables();
  core::Company().hooks = core::CCompany::Hooks();
  shell::KorvoProgram program(programFolder, false);
  testing_support::ScriptedHost host;
  host.AllowMessage(61601);
  host.AllowMessage(1426);  // the open explains the rebuild
  host.AllowMessage(1288);
  host.AllowMessage(1443, core::kIdYes);
  host.AllowMessage(1186, core::kIdNo);

  core::CompHdr h;
  core::InitCompHdr(h, 2025, 3);
  h.name = "Limited Traders";
  core::ApplyPreset(h.users[0], core::kPresetAdmin);
  if (core::Company().Create(h) != 1 || core::Company().Open(h.folder) != 1) return kRowNoCompany;
  const int rent = AddAccount("Rent", model::kGrpExpIndirect);
  const int bank = AddAccount("Union Bank", model::kGrpBank);
  const int32_t day = core::MakeDate(core::Company().hdr.firstMonth, 5);
  model::CVoucher first = Journal(day, rent, bank, 700);
  if (rent < 0 || bank < 0 || !model::VouList().Add(first, {.skipAfterHook = true})) return kRowNoVoucher;
  // An account far down the list: the month's posting file holds its row
  // (every account gets its opening there), at an offset past the limit
  // set below, while the voucher's own records lie well before it.
  core::WriteSection section(core::SectionId::kAccount);
  if (!section.held()) return kRowNoVoucher;
  for (int i = 0; i < 40; ++i) AddAccount(("Expense " + std::to_string(i)).c_str(), model::kGrpExpIndirect);
  section.End();
  const int late = AddAccount("Late Supplies", model::kGrpExpIndirect);
  const std::string rows = model::CAccList::PostFileName(day >> 8);
  const int64_t at = int64_t(late) * int64_t(model::kPostRowSize);
  const int64_t end = plat::FileSize(rows);
  if (late < 0 || end < at + int64_t(model::kPostRowSize)) return kRowNotPastTheEnd;
  const std::string before = testing_support::ReadFileBytes(rows);

  rlimit saved{}, low{};
  getrlimit(RLIMIT_FSIZE, &saved);
  low = saved;
  low.rlim_cur = rlim_t(at);
  if (setrlimit(RLIMIT_FSIZE, &low) != 0) return kRowLimitNotTaken;
  model::CVoucher refused = Journal(day + 1, late, bank, 300);
  const int added = model::VouList().Add(refused, {.skipAfterHook = true});
  setrlimit(RLIMIT_FSIZE, &saved);
  if (added) return kRowNotRefused;
  const auto ids = host.MessageIds();
  if (std::count(ids.begin(), ids.end(), 61601) == 0) return kRowNotTold;
  // The commit point does not tell the same refusal again, nor asks a rebuild.
  if (std::count(ids.begin(), ids.end(), 61601) > 1 || std::count(ids.begin(), ids.end(), 61254) > 0 ||
      std::count(ids.begin(), ids.end(), 61253) > 0)
    return kRowToldTwice;
  if (testing_support::ReadFileBytes(rows).substr(size_t(at)) != before.substr(size_t(at))) return kRowWritten;

  // The program goes on in the same session.
  model::CVoucher next = Journal(day + 2, rent, bank, 250);
  if (!model::VouList().Add(next, {.skipAfterHook = true})) return kRowStopped;

  // Every saved voucher is there after the next open, the refused one is
  // not, and the balances are what they post.
  core::Company().Close(0);
  if (core::Company().Open(h.folder) != 1) return kRowNoReopen;
  double rentSum = 0, bankSum = 0, lateSum = 0;
  bool sawFirst = false, sawNext = false;
  for (int32_t id = 0; id < model::VouList().VouCount(); ++id) {
    model::CVoucher v(0);
    if (!model::VouList().Read(id, v, model::kVpAll) || (v.hdr.flags & model::kVfDeleted)) continue;
    for (int n = 0; n < v.hdr.cASplit; ++n) {
      const double amt = v.lines[n].amt;
      if (v.lines[n].acc == rent) rentSum += amt;
      if (v.lines[n].acc == bank) bankSum += amt;
      if (v.lines[n].acc == late) lateSum += amt;
    }
    sawFirst = sawFirst || (v.hdr.cASplit == 2 && v.lines[0].acc == rent && v.lines[0].amt == 700);
    sawNext = sawNext || (v.hdr.cASplit == 2 && v.lines[0].acc == rent && v.lines[0].amt == 250);
  }
  if (!sawFirst || !sawNext || rentSum != 950 || lateSum != 0 || bankSum != -(rentSum + lateSum))
    return kRowLost;
  const int32_t last = day + 5;  // after every voucher, in their month
  model::CAccList& acc = model::AccList();
  if (acc.GetBal(rent, last) != rentSum || acc.GetBal(bank, last) != bankSum || acc.GetBal(late, last) != lateSum)
    return kRowWrongBalance;
  core::Company().Close(0);
  return kRowOk;
}

// A Modify or Delete of a voucher posting to an account whose row lies
// past the limit: the unposting's write-back is refused. Each is refused
// with the full-disk message, the program goes on, and after the rebuild
// every balance equals the sum of the vouchers that are there.
enum class Change { kModifyAmount, kModifyToTheLateAccount, kDelete };

int ChangePastTheLimit(const std::string& programFolder, Change change) {
  signal(SIGXFSZ, SIG_DFL);
  ui::EnsureApplication();
  core::SetPwHashCost(core::PwHashCost::kMinimum);
  core::Company().ClearTables();
  core::Company().hooks = core::CCompany::Hooks();
  shell::KorvoProgram program(programFolder, false);
  testing_support::ScriptedHost host;
  for (int id : {61601, 1426, 1288}) host.AllowMessage(id);
  host.AllowMessage(1443, core::kIdYes);
  host.AllowMessage(1186, core::kIdNo);

  core::CompHdr h;
  core::InitCompHdr(h, 2025, 3);
  h.name = "Limited Traders";
  core::ApplyPreset(h.users[0], core::kPresetAdmin);
  if (core::Company().Create(h) != 1 || core::Company().Open(h.folder) != 1) return kRowNoCompany;
  const int rent = AddAccount("Rent", model::kGrpExpIndirect);
  const int bank = AddAccount("Union Bank", model::kGrpBank);
  core::WriteSection section(core::SectionId::kAccount);
  if (!section.held()) return kRowNoVoucher;
  for (int i = 0; i < 40; ++i) AddAccount(("Expense " + std::to_string(i)).c_str(), model::kGrpExpIndirect);
  section.End();
  const int late = AddAccount("Late Supplies", model::kGrpExpIndirect);
  const int32_t day = core::MakeDate(core::Company().hdr.firstMonth, 5);
  // The voucher changed below posts to `late` (or, for the move, to `rent`).
  model::CVoucher first = Journal(day, change == Change::kModifyToTheLateAccount ? rent : late, bank, 700);
  model::CVoucher other = Journal(day + 1, rent, bank, 90);
  if (late < 0 || !model::VouList().Add(first, {.skipAfterHook = true}) || !model::VouList().Add(other, {.skipAfterHook = true})) return kRowNoVoucher;
  const int32_t id = model::VouList().VouCount() - 2;
  const std::string rows = model::CAccList::PostFileName(day >> 8);
  const int64_t at = int64_t(late) * int64_t(model::kPostRowSize);
  if (plat::FileSize(rows) < at + int64_t(model::kPostRowSize)) return kRowNotPastTheEnd;

  rlimit saved{}, low{};
  getrlimit(RLIMIT_FSIZE, &saved);
  low = saved;
  low.rlim_cur = rlim_t(at);
  if (setrlimit(RLIMIT_FSIZE, &low) != 0) return kRowLimitNotTaken;
  int done = 0;
  if (change == Change::kDelete) {
    done = model::VouList().Delete(id, {.tell = true});
  } else {
    model::CVoucher nv = Journal(day, late, bank,
                                 change == Change::kModifyAmount ? 450 : 700);
    done = model::VouList().Modify(id, nv);
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  if (done) return kRowNotRefused;
  const auto ids = host.MessageIds();
  if (std::count(ids.begin(), ids.end(), 61601) != 1) return kRowNotTold;

  model::CVoucher next = Journal(day + 2, rent, bank, 250);
  if (!model::VouList().Add(next, {.skipAfterHook = true})) return kRowStopped;

  core::Company().Close(0);
  if (core::Company().Open(h.folder) != 1) return kRowNoReopen;
  // The balances against the vouchers that are there, summed here.
  std::map<int, double> sums;
  bool sawOther = false, sawNext = false;
  for (int32_t v = 0; v < model::VouList().VouCount(); ++v) {
    model::CVoucher vou(0);
    if (!model::VouList().Read(v, vou, model::kVpAll) || (vou.hdr.flags & model::kVfDeleted)) continue;
    for (int n = 0; n < vou.hdr.cASplit; ++n) sums[vou.lines[n].acc] += vou.lines[n].amt;
    sawOther = sawOther || (vou.hdr.cASplit == 2 && vou.lines[0].acc == rent && vou.lines[0].amt == 90);
    sawNext = sawNext || (vou.hdr.cASplit == 2 && vou.lines[0].acc == rent && vou.lines[0].amt == 250);
  }
  if (!sawOther || !sawNext) return kRowLost;
  const int32_t last = day + 5;
  for (int acc : {rent, bank, late})
    if (model::AccList().GetBal(acc, last) != sums[acc]) return kRowWrongBalance;
  core::Company().Close(0);
  return kRowOk;
}

// Five journals in a row to an account whose posting row lies past the
// limit: the first was told as "may be saved only in part", the other four
// not at all, every one was counted, and the next open's rebuild put all
// five in the books. Each is now refused and told, none is there after the
// next open, and the voucher saved again with room back is there once.
int FiveJournalsPastTheLimit(const std::string& programFolder) {
  signal(SIGXFSZ, SIG_DFL);
  ui::EnsureApplication();
  core::SetPwHashCost(core::PwHashCost::kMinimum);
  core::Company().ClearTables();
  core::Company().hooks = core::CCompany::Hooks();
  shell::KorvoProgram program(programFolder, false);
  testing_support::ScriptedHost host;
  host.AllowMessage(61601);

  core::CompHdr h;
  core::InitCompHdr(h, 2025, 3);
  h.name = "Limited Traders";
  core::ApplyPreset(h.users[0], core::kPresetAdmin);
  if (core::Company().Create(h) != 1 || core::Company().Open(h.folder) != 1) return kRowNoCompany;
  const int bank = AddAccount("Union Bank", model::kGrpBank);
  core::WriteSection section(core::SectionId::kAccount);
  if (!section.held()) return kRowNoVoucher;
  for (int i = 0; i < 40; ++i) AddAccount(("Expense " + std::to_string(i)).c_str(), model::kGrpExpIndirect);
  section.End();
  const int late = AddAccount("Late Supplies", model::kGrpExpIndirect);
  const int32_t day = core::MakeDate(core::Company().hdr.firstMonth, 5);
  const std::string rows = model::CAccList::PostFileName(day >> 8);
  const int64_t at = int64_t(late) * int64_t(model::kPostRowSize);
  if (late < 0 || plat::FileSize(rows) < at + int64_t(model::kPostRowSize)) return kRowNotPastTheEnd;
  const int32_t count = model::VouList().VouCount();

  rlimit saved{}, low{};
  getrlimit(RLIMIT_FSIZE, &saved);
  low = saved;
  low.rlim_cur = rlim_t(at);
  if (setrlimit(RLIMIT_FSIZE, &low) != 0) return kRowLimitNotTaken;
  int added = 0;
  for (int i = 0; i < 5; ++i) {
    model::CVoucher v = Journal(day + i, late, bank, 100 + i);
    added += model::VouList().Add(v, {.skipAfterHook = true});
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  if (added) return kRowNotRefused;
  const auto ids = host.MessageIds();
  if (std::count(ids.begin(), ids.end(), 61601) != 5) return kRowNotTold;
  if (model::VouList().VouCount() != count) return kRowWritten;

  // Room again: the same voucher saved once more is stored once.
  model::CVoucher again = Journal(day, late, bank, 100);
  if (!model::VouList().Add(again, {.skipAfterHook = true})) return kRowStopped;
  core::Company().Close(0);
  if (core::Company().Open(h.folder) != 1) return kRowNoReopen;
  if (core::Global().RebuildPending() || model::VouList().VouCount() != count + 1) return kRowLost;
  if (model::AccList().GetBal(late, day + 10) != 100 || model::AccList().GetBal(bank, day + 10) != -100)
    return kRowWrongBalance;
  core::Company().Close(0);
  return kRowOk;
}

// Runs `body` in a korvo child process over a fresh program folder and
// checks that no file size signal ended it; its exit status.
int RunKorvoChild(const std::function<int(const std::string&)>& body) {
  testing_support::TempDir programDir;
  EXPECT_TRUE(testing_support::InstallBrowseScript(programDir.path()));
  testing_support::Peer korvo([&](testing_support::Peer&) { return body(programDir.path()); });
  EXPECT_TRUE(korvo.Started());
  const int status = korvo.Finish();
  EXPECT_NE(status, 128 + SIGXFSZ) << "ended by SIGXFSZ";
  return status;
}

TEST(FileSizeLimitTest, ModifyOrDeletePastTheLimitIsRefusedAndRebuilt) {
  const struct {
    const char* what;
    Change change;
  } cases[] = {{"modify the amount", Change::kModifyAmount},
               {"modify onto the late account", Change::kModifyToTheLateAccount},
               {"delete", Change::kDelete}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunKorvoChild([&](const std::string& dir) { return ChangePastTheLimit(dir, c.change); }), kRowOk);
  }
}

TEST(FileSizeLimitTest, FiveRefusedJournalsWereKeptByTheNextOpen) {
  EXPECT_EQ(RunKorvoChild(FiveJournalsPastTheLimit), kRowOk);
}

TEST(FileSizeLimitTest, PostingRowPastTheLimitStoppedKorvo) {
  EXPECT_EQ(RunKorvoChild(PostPastTheLimit), kRowOk);
}

TEST(FileSizeLimitTest, KorvoWasKilledByTheFileSizeLimitWhileAddingAVoucher) {
  EXPECT_EQ(RunKorvoChild(AddVoucherUnderALimit), kOk);
}

}  // namespace
