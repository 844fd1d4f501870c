// Fixture of the voucher store tests: a generated company (ledger accounts,
// items, bills) created and opened through the company's lifecycle with the
// books and the voucher store joined, and helpers to build vouchers.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "testdata/books_gen.h"
#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/bills/batch.h"
#include "model/bills/osb.h"
#include "model/bills/osdoc.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/fs.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace store_test {

using model::CVoucher;
using model::VouList;

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Global().SetProgramPath(program.path());
    core::Global().ClearRebuild();
    core::Global().networkFlag = 0;
    ASSERT_EQ(bookgen::MakeCompany(data.path(), 40, 10, b), 1);
  }
  void TearDown() override {
    VouList().hooks = {};
    VouList().skipRights = 0;
    core::Company().Close(0);
    core::Company().ClearTables();
    core::Company().hdr = core::CompHdr{};
    core::Company().curUser = 0;
    core::Company().readOnly = false;
    core::CAudit::Reset();
    core::Global().SetCompanyPath("");
    core::Global().ClearRebuild();
    core::Global().importing = 0;
  }

  int32_t Day(int month, int day) const { return core::MakeDate(b.firstMonth + month, day); }

  // A two-line voucher of `type`: `dr` debited and `cr` credited with `amt`.
  CVoucher Pair(int type, int32_t date, int dr, int cr, double amt) {
    CVoucher v(date);
    v.hdr.type = type;
    bookgen::VouGen::Line(v, dr, amt);
    bookgen::VouGen::Line(v, cr, -amt);
    return v;
  }
  // A sales (qty < 0) or purchase-like voucher of one item line with its
  // party and trade account lines; based on document `base` line 0 when given.
  CVoucher Trade(int type, int32_t date, int party, int item, double qty, double rate, int32_t base = -1) {
    CVoucher v(date);
    v.hdr.type = type;
    v.hdr.party = party;
    v.hdr.flags = model::kVfPostItems;
    model::ISplit& l = v.items[0];
    l.item = item;
    l.qty = qty;
    l.rate = rate;
    l.amt = qty * rate;
    l.acc = qty < 0 ? b.sales : b.purchase;
    l.basedOnVou = base;
    l.basedOnSplit = base == -1 ? -1 : 0;
    v.hdr.cISplit = 1;
    const double amt = (qty < 0 ? -qty : qty) * rate;
    const bool out = qty < 0;
    bookgen::VouGen::Line(v, party, out ? amt : -amt);
    bookgen::VouGen::Line(v, out ? b.sales : b.purchase, out ? -amt : amt);
    v.hdr.amtParty = out ? amt : -amt;
    return v;
  }
  // Adds and gives the new id (-1 refused).
  int32_t Add(CVoucher& v) { return VouList().Add(v, {.skipAfterHook = true}) ? VouList().VouCount() - 1 : -1; }
  // `count` receipts of 100 into `bank` from `party`, one a day from the
  // first month's 5th.
  void AddReceipts(int count, int bank, int party) {
    for (int i = 0; i < count; ++i) {
      CVoucher v = Pair(model::kVtReceipt, Day(0, 5 + i), bank, party, 100);
      ASSERT_GE(Add(v), 0);
    }
  }

  std::string Folder() const { return data / b.folder; }
  // Runs `body` in shared use while another computer holds the company's
  // write lock: a change section is refused after one try (the body scripts
  // the retry question's answer).
  void WhileAnotherHoldsTheWriteLock(const std::function<void()>& body) {
    const int tries = core::CSync::RetryTries(), pause = core::CSync::RetryPauseMs();
    core::CSync::SetRetryPolicy(1, 0);
    core::Sync().GoNetwork();
    {
      plat::File held;
      EXPECT_TRUE(core::CSync::ShareOpen(held, plat::JoinPath(Folder(), "access"), 4, true));
      body();
    }
    core::CSync::SetRetryPolicy(tries, pause);
  }
  std::vector<uint8_t> FileBytes(const std::string& name) const {
    std::vector<uint8_t> out;
    const std::string path = plat::JoinPath(Folder(), name);
    const int64_t size = plat::FileSize(path);
    if (size <= 0) return out;
    plat::File f = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
    out.resize(size_t(size));
    out.resize(f.ReadAt(out.data(), out.size(), 0));
    return out;
  }

  // For the tests of refused writes: the company's folder kept as it
  // stands (closed first), with the sizes of its files, and made so again.
  void KeepPristine() {
    core::Company().Close(0);
    for (const std::string& name : plat::ListFolder(Folder(), "*")) {
      const std::vector<uint8_t> bytes = FileBytes(name);
      keptFiles_[name].assign(bytes.begin(), bytes.end());
      keptSizes_.insert(bytes.size());
    }
  }
  void PutPristineBack() {
    core::Company().Close(0);
    for (const std::string& name : plat::ListFolder(Folder(), "*")) plat::RemoveFile(plat::JoinPath(Folder(), name));
    for (const auto& [name, bytes] : keptFiles_) testing_support::WriteFileBytes(plat::JoinPath(Folder(), name), bytes);
  }
  // The company's files but those of the locks and the commit journal.
  std::map<std::string, std::vector<uint8_t>> FilesButLocks() const {
    static const std::set<std::string> locks = {"sync", "access", "commits", "exUser", "journal"};
    std::map<std::string, std::vector<uint8_t>> files;
    for (const std::string& name : plat::ListFolder(Folder(), "*"))
      if (!locks.count(name)) files[name] = FileBytes(name);
    return files;
  }
  // Every file of the company is as it was before (FilesButLocks then), and
  // none is new.
  void ExpectFilesAsBefore(const std::map<std::string, std::vector<uint8_t>>& before) const {
    ExpectSameFiles(before, FilesButLocks());
  }
  // Files by name: each of `before` is in `after` with the same bytes, and
  // `after` holds no other.
  static void ExpectSameFiles(const std::map<std::string, std::vector<uint8_t>>& before,
                              const std::map<std::string, std::vector<uint8_t>>& after) {
    for (const auto& [name, bytes] : before) {
      auto it = after.find(name);
      ASSERT_TRUE(it != after.end()) << name << " is gone";
      EXPECT_TRUE(bytes == it->second) << name << " differs: " << bytes.size() << " bytes before, "
                                       << it->second.size() << " after";
    }
    for (const auto& [name, bytes] : after) EXPECT_TRUE(before.count(name)) << name << " is new";
  }

  testing_support::TempDir data, program;
  testing_support::ScriptedHost host;
  bookgen::Books b;
  std::map<std::string, std::string> keptFiles_;  // KeepPristine's files by name
  std::set<size_t> keptSizes_;                       // and their sizes
};

// Adds a master (account, item, service head: by its group) named `name`;
// its row, or -1 refused.
inline int32_t AddAccount(const std::string& name, int group) {
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.name = name;
  r.parent = group;
  return model::AccList().AddAcc(r);
}

// Runs `work` in another process that opens the company at `folder` in
// shared use, as another computer would, and closes it. Answers the child's
// exit status: 0 when `work` returned true.
inline int InAnotherProcess(const std::string& folder, const std::function<bool()>& work) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int rc = 10;
    try {
      core::Company().Close(0);
      core::Global().networkFlag = 1;
      if (core::Company().Open(folder) != 1) _exit(11);
      rc = work() ? 0 : 12;
      core::Company().Close(0);
    } catch (const std::exception& e) {
      fprintf(stderr, "other process: %s\n", e.what());
      rc = 13;
    } catch (...) {
      rc = 14;
    }
    _exit(rc);
  }
  int status = -1;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace store_test
