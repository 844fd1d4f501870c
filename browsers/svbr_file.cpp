// Saved-browser files. Writing: 1. "<path>.$$$" is created and written whole,
// 2. synced, 3. renamed over the path, 4. the folder synced. A crash leaves
// the old file or the new one, or only the temporary, which reading accepts.
#include "browsers/svbr_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "browsers/br_bytes.h"
#include "core/values/date.h"
#include "core/values/textutil.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace browsers {

int32_t SvBrFile::Int(size_t off) const { return plat::GetI32(rec.data(), off); }
void SvBrFile::SetInt(size_t off, int32_t v) { plat::PutI32(rec.data(), off, v); }

// The copy spans the whole field and c_str() then ends it at the first zero byte, so a field
// without one gives `size` bytes and no more.
std::string SvBrFile::Text(size_t off, size_t size) const {
  std::string s(reinterpret_cast<const char*>(rec.data() + off), size);
  return s.c_str();
}

// Clearing first leaves no tail of a longer old text. The last byte stays zero: a 51-byte name
// holds at most 50 bytes.
void SvBrFile::SetText(size_t off, size_t size, const std::string& v) {
  std::fill(rec.begin() + long(off), rec.begin() + long(off + size), 0);
  std::memcpy(rec.data() + off, v.data(), std::min(v.size(), size - 1));
}

std::string SvBrPath(const std::string& folder, int n) {
  char name[16];
  std::snprintf(name, sizeof name, "svbr%04d", n);
  return plat::JoinPath(folder, name);
}

// The layout is three 4-byte words, the record, two texts each after its length, then 16 bytes per
// column. The column count is set in the output at 12 + 88 = 100, not in f.
int SvBrWrite(const std::string& path, const SvBrFile& f) {
  std::vector<uint8_t> out;
  PutI32(out, int32_t(kSvBrMagic));
  PutI32(out, kSvBrVersion);
  PutI32(out, int32_t(kSvBrRecSize));
  out.insert(out.end(), f.rec.begin(), f.rec.end());
  for (const std::string* t : {&f.header, &f.footer}) {
    PutI32(out, int32_t(t->size()));
    out.insert(out.end(), t->begin(), t->end());
  }
  // The record's column count is the number of entries that follow.
  plat::PutI32(out.data(), 12 + kSvColCount, int32_t(f.cols.size()));
  for (const SvBrColEntry& c : f.cols) {
    PutI32(out, c.flags);
    PutI32(out, c.pos);
    PutI32(out, c.pixelWidth);
    PutI32(out, c.printWidth);
  }
  const std::string temp = path + ".$$$";
  {
    plat::File file =
        plat::OpenFile(temp, plat::Access::ReadWrite, plat::Share::DenyAll, plat::Disposition::CreateAlways);
    if (!file.IsOpen()) return 0;
    // A temporary left behind here could be read as the saved browser, and SvBrClaim would count
    // its number as taken.
    if (file.WriteAt(out.data(), out.size(), 0) != out.size() || !file.Sync()) {
      file.Close();
      plat::RemoveFile(temp);
      return 0;
    }
  }
  if (!plat::RenameFile(temp, path)) return 0;
  const size_t slash = path.find_last_of('/');
  plat::SyncFolder(slash == std::string::npos ? std::string(".") : path.substr(0, slash));
  return 1;
}

int SvBrRead(const std::string& path, SvBrFile& f) {
  f = SvBrFile{};
  // Set before reading, so a stored record too short to reach offsets 2700, 2708 and 2716 keeps -1
  // there.
  for (int k = 0; k < 3; ++k) f.SetInt(kSvSortKeys + 8 * size_t(k), -1);
  std::vector<uint8_t> data;
  if (!ReadWhole(path, data) && !ReadWhole(path + ".$$$", data)) return 0;
  Cursor c{data};
  int32_t magic = 0, version = 0, size = 0;
  if (!c.I32(magic) || uint32_t(magic) != kSvBrMagic || !c.I32(version) || version != kSvBrVersion) return 0;
  if (!c.I32(size) || size < 0 || size_t(size) > kSvBrRecSize || !c.Take(f.rec.data(), size_t(size))) return 0;
  if (!c.Text(f.header) || !c.Text(f.footer)) return 0;
  const int32_t n = size_t(size) >= kSvColCount + 4 ? f.Int(kSvColCount) : 0;
  // Each entry takes 16 bytes, so 50 bytes left allow 3 entries. Checking before resize keeps a
  // damaged count from asking for a huge vector.
  if (n < 0 || size_t(n) > (data.size() - c.at) / 16) return 0;
  f.cols.resize(size_t(n));
  for (SvBrColEntry& e : f.cols)
    if (!c.I32(e.flags) || !c.I32(e.pos) || !c.I32(e.pixelWidth) || !c.I32(e.printWidth)) return 0;
  return 1;
}

int SvBrClaim(const std::string& folder) {
  for (int n = 0; n <= kSvBrMaxNumber; ++n) {
    const std::string path = SvBrPath(folder, n);
    // A number is also taken when only its temporary exists. If another saver creates the file
    // after this test, CreateNewFile fails and the loop goes on.
    if (plat::FileSize(path) >= 0 || plat::FileSize(path + ".$$$") >= 0) continue;
    if (plat::CreateNewFile(path)) return n;
  }
  return -1;
}

int SvBrFindByName(const std::string& folder, const std::string& name) {
  int found = -1;
  for (const std::string& file : plat::ListFolder(folder, "svbr????")) {
    const int n = std::atoi(file.c_str() + 4);
    SvBrFile f;
    if (SvBrRead(plat::JoinPath(folder, file), f) && core::EqualNoCase(f.Name(), name)) found = n;
  }
  return found;
}

void SvBrMovePeriod(const SvBrFile& f, int32_t workDate, int32_t curFirstMonth, int32_t& from, int32_t& to) {
  from = f.Int(kSvFrom);
  to = f.Int(kSvTo);
  if (f.Int(kSvAsOn)) {
    from = to = workDate;
    return;
  }
  const int32_t year = core::YearStartMonthOf(from);
  // A period that spans two financial years is returned as saved.
  if (year != core::YearStartMonthOf(to)) return;
  // The month keeps its distance from the year's start: with the saved year starting at month 1200
  // and the current one at 1212, month 1202 becomes 1214. A 29 February becomes the 28th in a
  // 28-day February.
  auto move = [&](int32_t d) {
    const int32_t m = core::MonthOf(d) - year + curFirstMonth;
    return core::MakeDate(m, std::min(core::DayOf(d), core::DaysInMonth(m)));
  };
  from = move(from);
  to = move(to);
}

}  // namespace browsers
