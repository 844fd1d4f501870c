// Building the restore list and formatting its rows.
#include "exchange/restore_list.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "exchange/bkup.h"
#include "exchange/restore_info.h"
#include "exchange/restore_words.h"
#include "platform/sys/fs.h"

namespace exchange {

void RestoreList::Begin(const std::string& source) {
  source_ = source;
  names_ = plat::ListFolder(source, "*.bku");
  next_ = 0;
  slots_.clear();
  infos_.clear();
  unread_.clear();
  list_.Free();
  list_.Alloc(std::max(1, std::min(int(names_.size()), kMaxArchives)));
  list_.ShowAll();
}

void RestoreList::AddRow(const std::string& name, const BkuInfo& info, bool unread) {
  slots_.push_back(name);
  infos_.push_back(info);
  unread_.push_back(unread);
  list_.Add(info.name, int32_t(slots_.size() - 1));
  list_.Sort();
  list_.ShowAll();
}

int RestoreList::ReadNextUntil(const std::chrono::steady_clock::time_point* until, bool listUnread) {
  const std::string& name = names_[next_];
  // Its contents are inflated to be shown; one given up at `until` and left
  // waiting is read again from its start by the next slice.
  BkuInfo info;
  const int read =
      until ? ReadArchiveInfo(plat::JoinPath(source_, name), info,
                              [until] { return std::chrono::steady_clock::now() >= *until; })
            : ReadArchiveInfo(plat::JoinPath(source_, name), info);
  if (read < 0 && !listUnread) return -1;
  ++next_;
  ++ArchivesRead();
  if (read < 0) {
    if (info.name.empty()) info.name = ShownName(name.substr(0, name.rfind('.')));
    AddRow(name, info, true);
  } else if (read > 0) {
    AddRow(name, info, false);
  }
  return 1;
}

bool RestoreList::ReadNext() { return !Done() && ReadNextUntil(nullptr, true) > 0; }

int RestoreList::ReadFor(std::chrono::steady_clock::duration budget, int most) {
  const auto end = std::chrono::steady_clock::now() + budget;
  int read = 0;
  while (!Done() && read < most) {
    // The first archive had the whole budget: one it cannot read whole in
    // that time is listed without its details. A later one waits for the
    // next call.
    if (ReadNextUntil(&end, read == 0) < 0) break;
    ++read;
    if (std::chrono::steady_clock::now() >= end) break;
  }
  return read;
}

int RestoreList::Fill(const std::string& source) {
  Begin(source);
  while (ReadNext()) {
  }
  return list_.VisibleCount();
}

int64_t& RestoreList::ArchivesRead() {
  static int64_t read = 0;
  return read;
}

std::string RestoreList::ArchiveOf(int32_t slot) const {
  return slot >= 0 && size_t(slot) < slots_.size() ? slots_[size_t(slot)] : std::string();
}

BkuInfo RestoreList::InfoOf(int32_t slot) const {
  return slot >= 0 && size_t(slot) < infos_.size() ? infos_[size_t(slot)] : BkuInfo{};
}

bool RestoreList::Unread(int32_t slot) const {
  return slot >= 0 && size_t(slot) < unread_.size() && unread_[size_t(slot)];
}

namespace {

// The backup time as a local date; empty for none.
std::string BackupDateWords(const BkuInfo& info) {
  if (info.backupTime == 0) return "";
  const std::time_t when = std::time_t(info.backupTime);
  struct tm tm {};
  localtime_r(&when, &tm);
  return FormatDmy(tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, info.dateFormat);
}

}  // namespace

std::array<std::string, 5> RestoreList::RowTexts(int32_t slot) const {
  const BkuInfo info = InfoOf(slot);
  std::array<std::string, 5> t = RestoreRowTexts(ArchiveOf(slot), info);
  // Not read: what its trailer says (none: no base year, no backup time);
  // the data's last date comes from its vouchers, read when it is chosen.
  if (Unread(slot)) t = {t[0], info.baseYear != 0 ? t[1] : "", kReadWhenChosen, t[3], BackupDateWords(info)};
  return t;
}

std::string YearsWords(int32_t baseYear, int32_t lastMonth) {
  // A damaged header's words may be anything: the sum is taken wide, and a
  // year no date can show is said in words, not as a number.
  const int64_t last = int64_t(baseYear) + lastMonth / 12;
  const auto shown = [](int64_t year) { return year >= 1 && year <= 9999; };
  if (!shown(baseYear) || !shown(last)) return "(years out of range)";
  char years[24];
  std::snprintf(years, sizeof years, "%d-%d", int(baseYear), int(last));
  return years;
}

std::array<std::string, 5> RestoreRowTexts(const std::string& archive, const BkuInfo& info) {
  std::array<std::string, 5> t;
  t[0] = info.name;
  t[1] = YearsWords(info.baseYear, info.lastMonth);
  // As the restore's questions write the backup's last voucher date.
  t[2] = restore::DateWords(info.lastVouDate, {.baseYear = info.baseYear, .dateFormat = info.dateFormat});
  t[3] = CBkup::RestoreFolderOf(archive);
  t[4] = info.backupTime == 0 ? t[2] : BackupDateWords(info);
  return t;
}

}  // namespace exchange
