// Posting files "t%04d": handles, extending the books, posting and
// unposting single amounts, forced balances, forwarding and the rebuild of
// the postings.
//
// Order of writes when an amount is posted: the month's row (debit or
// credit, count), the account's posting count, then the opening of the
// same row in each later month in month order. A crash between them leaves
// openings that the rebuild (ClearPostings + reposting) recomputes.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "model/accounts/acc.h"
#include "model/books_env.h"
#include "model/groups/grp.h"
#include "core/company/global.h"
#include "core/store/recfile.h"
#include "core/store/section.h"
#include "model/accounts/accstore.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "platform/sys/write_gate.h"

namespace model {

namespace {
// The day slot as the date holds it.
int DaySlot(int32_t date) { return date & 0xFF; }
}  // namespace

std::string CAccList::PostFileName(int month) {
  char name[16];
  std::snprintf(name, sizeof name, "t%04d", month);
  return plat::JoinPath(core::Global().CompanyPath(), name);
}

void CAccList::CloseMonthFiles() {
  WriteBackRows();
  PostFilesWritten();
  for (TrackedFile& f : yearFiles_) f.Close();
  yearStart_ = -1;
  extra_.clear();
}

plat::File* CAccList::GetMonthFile(int month) {
  // The caller reads and writes the file itself.
  WriteBackRows();
  PostFilesWritten();
  TrackedFile* f = MonthFile(month);
  return f ? &f->file : nullptr;
}

TrackedFile* CAccList::MonthFile(int month) {
  if (month < 0 || month >= env::BooksCount()) return nullptr;
  auto open = [&](TrackedFile& f) -> TrackedFile* {
    f.Adopt(plat::OpenFile(PostFileName(month), plat::Access::ReadWrite, plat::Share::DenyNone,
                           plat::Disposition::OpenExisting));
    return f.IsOpen() ? &f : nullptr;
  };
  // The twelve months of the current year stay open; a change of year
  // reopens them.
  int start = env::CurYearStart();
  if (start != yearStart_) {
    for (TrackedFile& f : yearFiles_) f.Close();
    yearStart_ = start;
  }
  if (month >= start && month < start + 12) {
    TrackedFile& f = yearFiles_[size_t(month - start)];
    return f.IsOpen() ? &f : open(f);
  }
  for (ExtraHandle& h : extra_) {
    if (h.month == month && h.file->IsOpen()) {
      h.used = ++useClock_;
      return h.file.get();
    }
  }
  if (extra_.size() >= kExtraHandles) {
    auto oldest = std::min_element(extra_.begin(), extra_.end(),
                                   [](const ExtraHandle& a, const ExtraHandle& b) { return a.used < b.used; });
    extra_.erase(oldest);
  }
  ExtraHandle h;
  h.month = month;
  h.used = ++useClock_;
  h.file = std::make_unique<TrackedFile>();
  if (!open(*h.file)) return nullptr;
  extra_.push_back(std::move(h));
  return extra_.back().file.get();
}

int CAccList::ReadPostRow(int month, int account, PostRow& row) {
  row = PostRow();
  if (account < 0 || account >= kMaxAccs) return 0;
  if (CachedRow* c = FindCached(month, account)) {
    if (month >= env::BooksCount()) return 0;
    row = c->row;
    return 1;
  }
  TrackedFile* f = MonthFile(month);
  if (!f) return 0;
  uint8_t b[kPostRowSize] = {};
  // A row past the file's end (an account added after a failed write)
  // reads as zero.
  bool freshRun = false;
  if (!ViewRow(month, account, *f, b, &freshRun))
    f->file.ReadAt(b, sizeof b, int64_t(account) * int64_t(kPostRowSize));
  row = DecodePostRow(b);
  if (CacheOn()) {
    if (freshRun) HoldViewRun(month, account);
    HoldRow(month, account, row);
  }
  return 1;
}

int CAccList::WritePostRow(int month, int account, const PostRow& row) {
  if (account < 0 || account >= kMaxAccs) return 0;
  if (CachedRow* c = FindCached(month, account)) {
    if (month >= env::BooksCount()) return 0;
    c->row = row;
    c->whole = true;
    return 1;
  }
  TrackedFile* f = MonthFile(month);
  if (!f) return 0;
  if (CacheOn()) {
    HoldRow(month, account, row).whole = true;
    return 1;
  }
  uint8_t b[kPostRowSize];
  EncodePostRow(row, b);
  PostFilesWritten();
  bool ok = f->file.WriteAt(b, sizeof b, int64_t(account) * int64_t(kPostRowSize)) == sizeof b;
  f->mark.Written();
  if (!ok) core::NoteRefusedWrite();
  return ok ? 1 : 0;
}

// Posts (way 1) or unposts (way -1) `amount` in slot `d` of a row. A row the
// write-back cache holds changes in place; any other is read and written.
int CAccList::MoveRow(int m, int account, int d, double amount, int way) {
  auto move = [&](PostRow& row) {
    const bool credit = env::AmtLt(amount, 0);
    double& slot = credit ? row.cr[size_t(d)] : row.dr[size_t(d)];
    const double part = credit ? -amount : amount;
    if (way > 0) slot += part;
    else slot -= part;
    row.count += way;
  };
  PostRow row;
  CachedRow* c = FindCached(m, account);
  if (!c) {
    if (!ReadPostRow(m, account, row)) return 0;
    c = FindCached(m, account);  // the read took it in
  }
  if (!c) {
    move(row);
    return WritePostRow(m, account, row);
  }
  if (m >= env::BooksCount()) return 0;
  move(c->row);
  c->whole = true;
  return 1;
}

int CAccList::MonthOf(int32_t date) const { return date < 0 ? -1 : int(date >> 8); }

void CAccList::PostVoucher(int32_t date) {
  if (date < 0) return;
  int m = MonthOf(date);
  int books = env::BooksCount();
  if (m < books) return;
  // Another computer may have grown the books since this program read the
  // count: its months, which may hold its postings, are never made again.
  env::TakeUpBooksCount();
  books = env::BooksCount();
  if (m < books) return;
  // A company closed to writing grows no books (the file layer would refuse
  // the months, and a month that cannot be made stops the program): months
  // past them read as months with nothing posted.
  if (plat::AnyClosedToWriting() && plat::IsClosedToWriting(PostFileName(books))) return;
  for (int r = 0; r < count_; ++r) mem1_[size_t(r)] = IsLive(r) ? GetBal(r, -1) : 0.0;
  std::vector<uint8_t> buf(size_t(count_) * kPostRowSize);
  PostFilesWritten();
  for (int month = books; month <= m; ++month) {
    for (int r = 0; r < count_; ++r) {
      PostRow row;
      row.opening = mem1_[size_t(r)];
      EncodePostRow(row, buf.data() + size_t(r) * kPostRowSize);
    }
    std::string path = PostFileName(month);
    plat::File f = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone,
                                  plat::Disposition::CreateAlways);
    if (!f.IsOpen() || f.WriteAt(buf.data(), buf.size(), 0) != buf.size()) {
      env::DebugLog("CAccList::PostVoucher \n");
      env::Fatal("Cannot open transaction file.", path.c_str());
    }
    // A new month is durable before the books count names it.
    f.Sync();
  }
  env::SetBooksEnd(m + 1);
}

// Checks shared by post and unpost: a live account and a date whose month
// has books and whose day field is a day slot.
static bool PostArgsOk(const CAccList& acc, int account, int32_t date) {
  return acc.IsLive(account) && date >= 0 && (date & 0xFF) < kDaySlots &&
         (date >> 8) < env::BooksCount();
}

int CAccList::PostAmount(int32_t date, int account, double amount, int batch, double qty) {
  if (!PostArgsOk(*this, account, date)) return 0;
  int m = MonthOf(date), d = DaySlot(date);
  if (!MoveRow(m, account, d, amount, 1)) return 0;
  AdjPostingCount(account, 1);
  ForwardBalance(account, m);
  if (batch != -1 && batchHook_) batchHook_(batch, qty);
  return 1;
}

int CAccList::UnpostAmount(int32_t date, int account, double amount, int batch, double qty) {
  if (!PostArgsOk(*this, account, date)) return 0;
  int m = MonthOf(date), d = DaySlot(date);
  if (!MoveRow(m, account, d, amount, -1)) return 0;
  AdjPostingCount(account, 0);
  ForwardBalance(account, m);
  if (batch != -1 && batchHook_) batchHook_(batch, -qty);
  return 1;
}

// The balance at the end of slot `lastSlot` of a row; slot `bookSlot`
// adds its movement even when forced (-1: none).
double CAccList::WalkBal(const PostRow& row, int lastSlot, int bookSlot) const {
  double bal = row.opening;
  for (int s = 0; s <= lastSlot && s < kDaySlots; ++s) {
    if (row.flag[size_t(s)] != 0 && s != bookSlot) bal = row.forced[size_t(s)];
    else bal += row.dr[size_t(s)] - row.cr[size_t(s)];
  }
  return bal;
}

void CAccList::ForwardBalance(int account, int month) {
  if (account < 0 || account >= count_ || month < 0) return;
  if (!suspendForward_) return ForwardNow(account, month);
  auto [due, added] = forwardDue_.emplace(account, month);
  if (!added) due->second = std::min(due->second, month);
}

void CAccList::ForwardNow(int account, int month) {
  int books = env::BooksCount();
  if (month + 1 >= books) return;
  PostRow row;
  if (!ReadPostRow(month, account, row)) return;
  ForwardFrom(account, month + 1, WalkBal(row, kLastSlot, -1));
}

bool CAccList::SettleForwarding() {
  if (!suspendForward_ || (forwardDue_.empty() && !forwardDueAll_)) return true;
  const uint64_t refusedBefore = core::RefusedWriteCount();
  if (forwardDueAll_) {
    ForwardAll();
  } else {
    for (const auto& [account, month] : forwardDue_)
      if (account < count_) ForwardNow(account, month);
  }
  forwardDue_.clear();
  forwardDueAll_ = false;
  return core::RefusedWriteCount() == refusedBefore;
}

// Writes `balance` as the opening of month `month` and carries each month's
// closing into the next: one read and one 8-byte write per later month.
void CAccList::ForwardFrom(int account, int month, double balance) {
  int books = env::BooksCount();
  uint8_t b[8];
  for (int m = month; m < books; ++m) {
    PostRow row;
    if (!ReadPostRow(m, account, row)) return;
    row.opening = balance;
    if (CachedRow* c = FindCached(m, account)) {
      c->row.opening = balance;
      c->opening = true;
      balance = WalkBal(row, kLastSlot, -1);
      continue;
    }
    TrackedFile* f = MonthFile(m);
    plat::PutF64(b, 0, balance);
    if (!f) return;
    PostFilesWritten();
    bool ok = f->file.WriteAt(b, 8, int64_t(account) * int64_t(kPostRowSize) + kPostOpeningOffset) == 8;
    f->mark.Written();
    if (!ok) core::NoteRefusedWrite();
    if (!ok) return;
    balance = WalkBal(row, kLastSlot, -1);
  }
}

void CAccList::SuspendForwarding(int flag) {
  if (flag) {
    suspendForward_ = 1;
    return;
  }
  suspendForward_ = 0;
  forwardDue_.clear();
  forwardDueAll_ = false;
  ForwardAll();
}

// One pass over the posting files, a whole month file at a time: `row`
// may change each record in place; months from `firstWritten` on are
// written back; `monthDone` runs after each month.
void CAccList::PassMonths(int firstWritten, const std::function<void(int, int, uint8_t*)>& row,
                          const std::function<void(int)>& monthDone) {
  int books = env::BooksCount();
  std::vector<uint8_t> buf(size_t(count_) * kPostRowSize);
  for (int m = 0; m < books; ++m) {
    TrackedFile* f = MonthFile(m);
    if (!f) break;
    std::fill(buf.begin(), buf.end(), uint8_t(0));
    f->file.ReadAt(buf.data(), buf.size(), 0);
    for (int r = 0; r < count_; ++r) row(m, r, buf.data() + size_t(r) * kPostRowSize);
    if (m >= firstWritten) {
      PostFilesWritten();
      f->file.WriteAt(buf.data(), buf.size(), 0);
      f->mark.Written();
    }
    monthDone(m);
  }
}

// Forwards every live account from month 0, a whole month file at a time.
void CAccList::ForwardAll() {
  int books = env::BooksCount();
  if (books <= 1 || count_ == 0) return;
  // The pass reads the files whole.
  WriteBackRows();
  // The bar counts rows; a month pass moves every row one month on.
  env::ProgressPush("Forwarding Balances", count_);
  std::vector<double> closing(size_t(count_), 0.0);
  PassMonths(
      1,
      [&](int m, int r, uint8_t* p) {
        PostRow row = DecodePostRow(p);
        if (m > 0 && IsLive(r)) {
          row.opening = closing[size_t(r)];
          plat::PutF64(p, kPostOpeningOffset, row.opening);
        }
        closing[size_t(r)] = WalkBal(row, kLastSlot, -1);
      },
      [&](int m) { env::ProgressStep(int(int64_t(count_) * (m + 1) / books)); });
  env::ProgressPop();
}

void CAccList::AdjPostingCount(int account, int up) {
  if (account == -1 || !IsLive(account)) return;
  store_->AddPostCount(account, up ? 1 : -1);
}

int CAccList::GetPostingCount(int account) const {
  if (account < 0 || account >= count_) return 0;
  return store_->PostCount(account);
}

void CAccList::AdjUseCount(int account, int up) {
  if (account == -1 || !IsLive(account)) return;
  store_->AddCount(account, Store::kUse, up ? 1 : -1);
}

int CAccList::GetUseCount(int account) const {
  if (account < 0 || account >= count_) return 0;
  return store_->GetCount(account, Store::kUse);
}

int CAccList::SetForcedBal(int account, int32_t date, double value, int forward, MasterRefusal* keep) {
  return WriteForced(account, date, true, value, forward != 0, keep);
}

int CAccList::ClearForcedBal(int account, int32_t date, MasterRefusal* keep) {
  return WriteForced(account, date, false, 0, true, keep);
}

// A day's forced balance set (`on`) or cleared in its own section, refused
// on a day inside the lock.
int CAccList::WriteForced(int account, int32_t date, bool on, double value, bool forward, MasterRefusal* keep) {
  if (account < 0 || account >= count_ || date < 0 || DaySlot(date) >= kDaySlots) return 0;
  core::WriteSection section(core::SectionId::kStockValue);
  if (!section) return 0;
  if (const MasterRefusal why = ForcedBalRefusal(date); why.msg) {
    section.End();
    why.Tell(keep);
    return 0;
  }
  if (on) PostVoucher(date);
  int m = MonthOf(date), d = DaySlot(date);
  PostRow row;
  if (!ReadPostRow(m, account, row)) return 0;
  row.flag[size_t(d)] = on ? 1 : 0;
  row.forced[size_t(d)] = on ? value : 0;
  if (!WritePostRow(m, account, row)) return 0;
  if (forward) ForwardBalance(account, m);
  return 1;
}

int CAccList::ClearForcedBals(int account, const core::DateRange& range) {
  core::WriteSection section(core::SectionId::kStockValue);
  if (!section) return 0;
  int kept = 0;
  SuspendForwarding(1);
  for (int32_t d = range.from; d <= range.to; d = core::AddDays(d, 1)) {
    MasterRefusal locked;
    if (!ClearForcedBal(account, d, &locked) && locked.msg && GetForcedBal(account, d, nullptr)) ++kept;
  }
  SuspendForwarding(0);
  return kept;
}

int CAccList::GetForcedBal(int account, int32_t date, double* out) {
  if (out) *out = 0;
  if (account < 0 || account >= count_ || date < 0 || DaySlot(date) >= kDaySlots) return 0;
  int m = MonthOf(date), d = DaySlot(date);
  if (m >= env::BooksCount()) return 0;
  PostRow row;
  if (!ReadPostRow(m, account, row)) return 0;
  if (out) *out = row.forced[size_t(d)];
  return row.flag[size_t(d)];
}

void CAccList::ClearPostings() {
  if (suspendForward_) forwardDueAll_ = true;
  int books = env::BooksCount();
  // The pass reads the files whole; the counts are reset after it.
  WriteBackNow();
  env::ProgressPush("Rebuilding Accounts", books);
  // mem1 carries each row's running balance from month to month: the
  // opening balance, then the last forced value met.
  for (int r = 0; r < count_; ++r) mem1_[size_t(r)] = IsLive(r) ? opBal_[size_t(r)] : 0.0;
  PassMonths(
      0,
      [&](int, int r, uint8_t* p) {
        PostRow row = DecodePostRow(p);
        bool keepForced = IsLive(r) && (GetKind(r) == kKindItem || IsUnder(r, kGrpStock));
        row.dr.fill(0);
        row.cr.fill(0);
        // The month's count is rebuilt by the reposting as well.
        row.count = 0;
        for (int s = 0; s < kDaySlots; ++s) {
          uint8_t& fl = row.flag[size_t(s)];
          double& v = row.forced[size_t(s)];
          if (!keepForced || (fl != 0 && fl != 1) || !env::IsAmtOk(v)) {
            fl = 0;
            v = 0;
          }
        }
        row.opening = mem1_[size_t(r)];
        for (int s = 0; s < kDaySlots; ++s)
          if (row.flag[size_t(s)]) mem1_[size_t(r)] = row.forced[size_t(s)];
        EncodePostRow(row, p);
      },
      [](int m) { env::ProgressStep(m + 1); });
  CloseMonthFiles();
  store_->ResetRowsAfterRebuild(*this);
  env::ProgressPop();
}

}  // namespace model
