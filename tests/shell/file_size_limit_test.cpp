// korvo under a file size limit (ulimit -f): a write past the limit ended
// the program with SIGXFSZ in the middle of a change. Built as its main
// builds it in a child process that starts with the signal's default action,
// korvo refuses the voucher with its message as on a full disk, goes on,
// and loses nothing that was saved before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>

#include "testdata/books_gen.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/company/password.h"
#include "model/accounts/acc.h"
#include "model/vouchers/voulist.h"
#include "model/vouchers/voutype.h"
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
  for (int id : {61253, 61254, 61255, 1426, 1288}) host.AllowMessage(id);
  host.AllowMessage(1443, core::kIdYes);
  host.AllowMessage(1186, core::kIdNo);

  core::CompHdr h;
  core::InitCompHdr(h, 2025, 3);
  h.name = "Limited Traders";
  core::ApplyPreset(h.users[0], core::kPresetAdmin);
  if (core::Company().Create(h) != 1 || core::Company().Open(h.folder, "", 0, 0, 0, 0, 0) != 1) return kNoCompany;
  if (!core::StartCritical(1)) return kNoCompany;
  const int rent = AddAccount("Rent", model::kGrpExpIndirect);
  const int bank = AddAccount("Union Bank", model::kGrpBank);
  core::EndCritical();
  const int32_t day = core::MakeDate(core::Company().hdr.firstMonth, 5);
  model::CVoucher first = Journal(day, rent, bank, 700);
  if (rent < 0 || bank < 0 || !model::VouList().Add(first, 1, 0)) return kNoFirstVoucher;
  const int32_t count = model::VouList().VouCount();

  // The voucher headers end at the limit: the new voucher's append passes it.
  rlimit saved{}, low{};
  getrlimit(RLIMIT_FSIZE, &saved);
  low = saved;
  low.rlim_cur = rlim_t(plat::FileSize(plat::JoinPath(core::Company().FolderPath(), "voulist")));
  if (setrlimit(RLIMIT_FSIZE, &low) != 0) return kLimitNotTaken;
  model::CVoucher second = Journal(day + 1, rent, bank, 300);
  const int added = model::VouList().Add(second, 1, 0);
  setrlimit(RLIMIT_FSIZE, &saved);
  if (added) return kNotRefused;
  const auto ids = host.MessageIds();
  bool told = false;
  for (int id : ids) told = told || id == 61253 || id == 61254 || id == 61255;
  if (!told) return kNoMessage;

  // The program goes on: the company closes and opens again (rebuilding if
  // the refusal asked for it) with the first voucher whole.
  core::Company().Close(0);
  if (core::Company().Open(h.folder, "", 0, 0, 0, 0, 0) != 1) return kNoReopen;
  model::CVoucher stored(0);
  if (model::VouList().VouCount() < count || !model::VouList().Read(count - 1, stored, model::kVpAll) ||
      stored.hdr.cASplit != 2 || stored.lines[0].acc != rent || stored.lines[0].amt != 700)
    return kLost;
  core::Company().Close(0);
  return kOk;
}

TEST(FileSizeLimitTest, KorvoWasKilledByTheFileSizeLimitWhileAddingAVoucher) {
  testing_support::TempDir programDir;
  ASSERT_TRUE(testing_support::InstallBrowseScript(programDir.path()));
  testing_support::Peer korvo([&](testing_support::Peer&) { return AddVoucherUnderALimit(programDir.path()); });
  ASSERT_TRUE(korvo.Started());
  const int status = korvo.Finish();
  EXPECT_NE(status, 128 + SIGXFSZ) << "ended by SIGXFSZ";
  EXPECT_EQ(status, kOk);
}

}  // namespace
