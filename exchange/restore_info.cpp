// What a restore shows of an archive, from its contents (restore_info.h).
#include "exchange/restore_info.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/company/comphdr.h"
#include "exchange/restore_words.h"
#include "exchange/zipfile.h"
#include "model/vouchers/buffer/vourec.h"
#include "platform/sys/codec.h"

namespace exchange {
namespace {

// What the archive holds that the list shows.
struct Contents {
  std::string header;        // a whole company header, or empty
  restore::LatestVoucher latest;
  int64_t madeAt = 0;        // the latest date of its entries (0: none)
  bool stopped = false;      // not read whole by the stop: nothing of it said
};

// The entry of `entries` whose plain name is `name` (not a folder); -1 when
// there is none.
int64_t EntryNamed(const std::vector<ZipReader::Entry>& entries, const std::string& name) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].folder && PlainEntryName(entries[i].name) == name) return int64_t(i);
  return -1;
}

// The header the archive holds: "company" when whole, else its copy
// "company.$$$", as the open takes them.
std::string HeaderOf(ZipReader& zip, const std::vector<ZipReader::Entry>& entries) {
  for (const char* name : {"company", "company.$$$"}) {
    const int64_t at = EntryNamed(entries, name);
    if (at < 0 || entries[size_t(at)].size != core::CompHdr::kSize) continue;
    std::string bytes;
    const bool whole = zip.Read(at, [&bytes](const char* p, size_t n) {
      bytes.append(p, n);
      return bytes.size() <= core::CompHdr::kSize;
    });
    if (whole && bytes.size() == core::CompHdr::kSize) return bytes;
  }
  return std::string();
}

// The vouchers' headers, streamed, within kMaxDatedVoucherBytes (Read stops
// an entry that inflates past its declared size).
void TakeVouchers(ZipReader& zip, const std::vector<ZipReader::Entry>& entries, restore::LatestVoucher& latest) {
  const int64_t at = EntryNamed(entries, "voulist");
  if (at < 0 || entries[size_t(at)].size > restore::kMaxDatedVoucherBytes) return;
  std::string carry;
  restore::LatestVoucher seen;
  const bool whole = zip.Read(at, [&](const char* p, size_t n) {
    carry.append(p, n);
    size_t used = 0;
    for (; used + model::kVouHdrSize <= carry.size(); used += model::kVouHdrSize) {
      model::VouHdr h;
      h.Load(reinterpret_cast<const uint8_t*>(carry.data()) + used);
      seen.Add(h);
    }
    carry.erase(0, used);
    return true;
  });
  // A list that does not read whole says nothing of when the data ends.
  if (whole) latest = seen;
}

Contents ReadContents(const std::string& path, const std::function<bool()>& stop) {
  Contents c;
  ZipReader zip;
  zip.StopWhen(stop);
  std::vector<ZipReader::Entry> entries;
  if (zip.Open(path) && zip.List(entries)) {
    for (const ZipReader::Entry& e : entries) c.madeAt = std::max(c.madeAt, e.modified);
    c.header = HeaderOf(zip, entries);
    TakeVouchers(zip, entries, c.latest);
  }
  c.stopped = zip.Stopped();
  return c;
}

}  // namespace

void InfoFromHeader(const uint8_t* hdr, BkuInfo& info) {
  info.name = plat::GetStr(hdr, 17, 50);
  info.baseYear = plat::GetI32(hdr, 300);
  info.lastMonth = plat::GetI32(hdr, 304);
  info.dateFormat = plat::GetI32(hdr, 83420);
  info.lastVouDate = plat::GetI32(hdr, 80336);
}

int ReadArchiveInfo(const std::string& path, BkuInfo& info, const std::function<bool()>& stop) {
  info = BkuInfo{};
  // The end of a zip at the end of the file: no trailer follows, whatever
  // its last four bytes read as (the companion's archives).
  BkuInfo trailer;
  const bool trailed = !EndsAtZipEnd(path) && ReadBkuInfo(path, trailer);
  const Contents c = ReadContents(path, stop);
  if (c.stopped) {
    if (trailed) info = trailer;
    info.name = ShownName(info.name);
    return -1;
  }
  if (!trailed && c.header.empty()) return 0;
  if (trailed) info = trailer;
  if (!c.header.empty()) InfoFromHeader(reinterpret_cast<const uint8_t*>(c.header.data()), info);
  // As the restore's question says it (DataEndDate).
  int32_t latest = 0;
  const bool any = c.latest.Get(latest);
  if (any) {
    info.lastVouDate = latest;
  } else if (!c.header.empty()) {
    const auto* hdr = reinterpret_cast<const uint8_t*>(c.header.data());
    const restore::HdrForm form{.baseYear = info.baseYear, .dateFormat = info.dateFormat,
                                .lastVouDate = info.lastVouDate, .firstMonth = plat::GetI32(hdr, 308)};
    info.lastVouDate = restore::DataEndDate(false, 0, form);
  }
  // Made when the trailer says; an archive without one when its files
  // were last written (a folder's entry is dated when it was added).
  if (info.backupTime == 0 && c.madeAt > 0 && c.madeAt <= int64_t(UINT32_MAX)) info.backupTime = uint32_t(c.madeAt);
  info.name = ShownName(info.name);
  return 1;
}

std::string ShownName(const std::string& name) {
  std::string shown;
  bool gap = false;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) {
      gap = true;
      continue;
    }
    if (gap && !shown.empty()) shown += ' ';
    gap = false;
    shown += ch;
  }
  return shown;
}

}  // namespace exchange
