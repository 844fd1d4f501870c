// The watches file and the panel's paging: load, save, texts, scrolling.
#include "model/watch/watch.h"

#include <vector>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace model {

namespace {

// Keeps the watch pages in memory in step with one fixed-size file per user: a four-byte page
// count, then a slot for each possible page. Load notes the user and folder and decides through
// savable_ whether Save may write at all. The paging methods move cur_ and top_ within limits that
// Bound restores after a load or an edit.
std::string WatchPath(int user) { return core::Company().UserFileName("watchif", user); }

}  // namespace

void CWatch::Clear() {
  pages_ = {};
  count_ = cur_ = top_ = 0;
  savable_ = false;
  folder_.clear();
}

// The empty test matters after Clear: with no company open, two empty paths would otherwise
// compare equal.
bool CWatch::IsCurrent() const { return !folder_.empty() && folder_ == core::Company().FolderPath(); }

// The order counts: cur_ is cut to the corrected count_, and GetItemCount then reads page cur_ to
// check top_. With 3 pages, a cur_ of 5 becomes 2.
void CWatch::Bound() {
  if (count_ < 0) count_ = 0;
  if (count_ > kMaxWatchPages) count_ = kMaxWatchPages;
  if (cur_ >= count_) cur_ = count_ ? count_ - 1 : 0;
  if (cur_ < 0) cur_ = 0;
  if (top_ < 0 || top_ >= GetItemCount()) top_ = 0;
}

int CWatch::Load(int user) {
  Clear();
  user_ = user;
  folder_ = core::Company().FolderPath();
  if (folder_.empty()) return 0;
  const std::string path = WatchPath(user);
  if (!plat::FileExists(path)) {
    // Set before Save, which refuses otherwise. Load gives 1 here even if that first write fails.
    savable_ = true;
    Save();
    return 1;
  }
  plat::File file;
  if (!core::CSync::ShareOpen(file, path, core::CSync::kShareUpdate, true)) return 0;
  std::vector<uint8_t> bytes(kWatchFileSize);
  const size_t got = file.ReadAt(bytes.data(), bytes.size(), 0);
  file.Close();
  if (got < 4) return 0;
  // Whole pages only; a short file is read as far as it goes but never
  // written over.
  int32_t stored = plat::GetI32(bytes.data(), 0);
  if (stored < 0) stored = 0;
  if (stored > kMaxWatchPages) stored = kMaxWatchPages;
  // count_ grows only after a page is loaded: with 3 pages stored but bytes for two and a half, it
  // ends at 2.
  for (int32_t i = 0; i < stored && 4 + size_t(i + 1) * WatchPage::kSize <= got; ++i) {
    pages_[size_t(i)].Load(bytes.data() + 4 + size_t(i) * WatchPage::kSize);
    count_ = i + 1;
  }
  savable_ = got == kWatchFileSize;
  Bound();
  ShiftDates();
  return savable_ ? 1 : 0;
}

int CWatch::Save() {
  if (!savable_ || !IsCurrent()) return 0;
  RefreshCaptions();
  std::vector<uint8_t> bytes(kWatchFileSize, 0);
  plat::PutI32(bytes.data(), 0, count_);
  // Unused slots are written too, because Load accepts only a full-size file as savable.
  for (int i = 0; i < kMaxWatchPages; ++i) pages_[size_t(i)].Store(bytes.data() + 4 + size_t(i) * WatchPage::kSize);
  // Written beside and renamed over, so a failed write never leaves a torn
  // file that would cost the user every watch.
  const std::string path = WatchPath(user_);
  const std::string temp = path + ".$$$";
  plat::File file;
  if (!core::CSync::ShareOpen(file, temp, core::CSync::kExclusiveCreate, true)) return 0;
  bool ok = file.WriteAt(bytes.data(), bytes.size(), 0) == bytes.size() && file.Sync();
  file.Close();
  if (!ok || !plat::RenameFile(temp, path)) {
    plat::RemoveFile(temp);
    return 0;
  }
  plat::SyncFolder(core::Company().FolderPath());
  return 1;
}

void CWatch::GetPageName(std::string& out) const { out = count_ ? pages_[size_t(cur_)].name : std::string(); }

// With `pages` given, count_ does not apply, so only the array limit is checked. Without the
// right, the caption is still filled and the result is 1.
int CWatch::GetItemText(int item, std::string& caption, std::string& valueText, int page,
                        const Pages* pages) const {
  const Pages& from = pages ? *pages : pages_;
  if (page < 0) page = cur_;
  if (page >= kMaxWatchPages || (!pages && page >= count_)) return 0;
  const WatchPage& p = from[size_t(page)];
  if (item < 0 || item >= p.count || p.count > WatchPage::kMaxItems) return 0;
  const WatchItem& w = p.items[size_t(item)];
  caption = w.caption;
  const uint32_t right = w.kind == kWatchNetProfit ? core::kRightFinancialResults : core::kRightTrialBalance;
  if (!core::Company().HasRight(right, 0, {.change = false})) {
    valueText = "No Permission";
    return 1;
  }
  valueText = core::Trim(core::AmtTextDrCr(w.value, core::CompanyCtx().decimals));
  return 1;
}

int CWatch::ScrollUp() {
  if (top_ <= 0) return 0;
  --top_;
  return 1;
}

int CWatch::ScrollDown() {
  const int n = GetItemCount();
  // With 8 items and 5 rows, top_ stops at 3, where the last item is in view.
  if (n <= 0 || rowsShown_ < 1 || top_ + rowsShown_ >= n) return 0;
  ++top_;
  return 1;
}

int CWatch::PrevPage() {
  if (cur_ <= 0) return 0;
  --cur_;
  top_ = 0;
  // RefreshValues computes the current page only, so the page just reached may hold old figures.
  RefreshValues();
  return 1;
}

int CWatch::NextPage() {
  if (cur_ + 1 >= count_) return 0;
  ++cur_;
  top_ = 0;
  RefreshValues();
  return 1;
}

CWatch& Watch() {
  static CWatch object;
  return object;
}

}  // namespace model
