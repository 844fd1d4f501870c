// Building the restore list and formatting its rows.
#include "exchange/restore_list.h"

#include <cstdio>
#include <ctime>

#include "exchange/restore_info.h"
#include "exchange/restore_words.h"
#include "platform/sys/fs.h"

namespace exchange {

int RestoreList::Fill(const std::string& source) {
  source_ = source;
  slots_.clear();
  infos_.clear();
  list_.Free();
  // Each archive read once: its contents are inflated to be shown.
  for (const std::string& name : plat::ListFolder(source, "*.bku")) {
    if (int(slots_.size()) >= kMaxArchives) break;
    BkuInfo info;
    if (!ReadArchiveInfo(plat::JoinPath(source, name), info)) continue;
    slots_.push_back(name);
    infos_.push_back(info);
  }
  list_.Alloc(int(slots_.size()) > 0 ? int(slots_.size()) : 1);
  for (size_t slot = 0; slot < slots_.size(); ++slot) list_.Add(infos_[slot].name, int32_t(slot));
  list_.Sort();
  list_.ShowAll();
  return list_.VisibleCount();
}

std::string RestoreList::ArchiveOf(int32_t slot) const {
  return slot >= 0 && size_t(slot) < slots_.size() ? slots_[size_t(slot)] : std::string();
}

BkuInfo RestoreList::InfoOf(int32_t slot) const {
  return slot >= 0 && size_t(slot) < infos_.size() ? infos_[size_t(slot)] : BkuInfo{};
}

std::array<std::string, 5> RestoreRowTexts(const std::string& archive, const BkuInfo& info) {
  std::array<std::string, 5> t;
  t[0] = info.name;
  char years[40];
  std::snprintf(years, sizeof years, "%d-%d", info.baseYear, info.baseYear + info.lastMonth / 12);
  t[1] = years;
  // As the restore's questions write the backup's last voucher date.
  t[2] = restore::DateWords(info.lastVouDate, {.baseYear = info.baseYear, .dateFormat = info.dateFormat});
  t[3] = archive.substr(0, archive.rfind('.')).substr(0, 8) + ".cmp";
  if (info.backupTime == 0) {
    t[4] = t[2];
    return t;
  }
  const std::time_t when = std::time_t(info.backupTime);
  struct tm tm {};
  localtime_r(&when, &tm);
  t[4] = FormatDmy(tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, info.dateFormat);
  return t;
}

}  // namespace exchange
