// "reclist": read, move the closing company to the front, write anew.
#include "core/store/reclist.h"

#include <cstring>

#include "core/values/textutil.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace core {
namespace {


// Writes a text into a field as the C library's strcpy does: the terminator
// after the text, the bytes after it left as they were.
void CopyText(uint8_t* p, size_t off, size_t width, const std::string& s) {
  size_t n = s.size() < width ? s.size() : width - 1;
  std::memcpy(p + off, s.data(), n);
  p[off + n] = 0;
}

}  // namespace

void RecentCompany::Decode(const uint8_t* p) {
  plat::GetBytes(p, 0, raw.data(), kSize);
  name = plat::GetStr(p, 0, 50);
  address = plat::GetStr(p, 50, 202);
  accounts = plat::GetI32(p, 252);
  items = plat::GetI32(p, 256);
  vouchers = plat::GetI32(p, 260);
  folder = plat::GetStr(p, 264, 13);
  plat::GetBytes(p, 277, res277.data(), 3);
}

void RecentCompany::Encode(uint8_t* p) const {
  plat::PutBytes(p, 0, raw.data(), kSize);
  CopyText(p, 0, 50, name);
  CopyText(p, 50, 202, address);
  plat::PutI32(p, 252, accounts);
  plat::PutI32(p, 256, items);
  plat::PutI32(p, 260, vouchers);
  CopyText(p, 264, 13, folder);
  plat::PutBytes(p, 277, res277.data(), 3);
}

int RecentList::UsedCount() const {
  int n = 0;
  while (n < kEntries && !entries[size_t(n)].folder.empty()) ++n;
  return n;
}

bool RecentList::Read(const std::string& path) {
  entries = {};
  plat::File f = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  if (!f.IsOpen()) return false;
  uint8_t buf[kSize] = {};
  size_t got = f.ReadAt(buf, kSize, 0);
  if (got < 4 || plat::GetU32(buf, 0) != kMagic) return false;
  for (int i = 0; i < kEntries; ++i) entries[size_t(i)].Decode(buf + 4 + RecentCompany::kSize * size_t(i));
  return true;
}

bool RecentList::Write(const std::string& path) const {
  uint8_t buf[kSize] = {};
  plat::PutU32(buf, 0, kMagic);
  for (int i = 0; i < kEntries; ++i) entries[size_t(i)].Encode(buf + 4 + RecentCompany::kSize * size_t(i));
  plat::File f = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::CreateAlways);
  return f.IsOpen() && f.WriteAt(buf, kSize, 0) == kSize;
}

void UpdateRecentCompanies(const std::string& programFolder, const RecentInfo& info) {
  std::string path = plat::JoinPath(programFolder, "reclist");
  RecentList list;
  list.Read(path);
  int used = list.UsedCount();
  int k = -1;
  for (int i = 0; i < used; ++i)
    if (core::EqualNoCase(list.entries[size_t(i)].folder, info.folder)) k = i;
  // Found at k: entries 0..k-1 move down over it. Not found: every used
  // entry moves down, the fifth dropping out.
  int last = k >= 0 ? k : (used < RecentList::kEntries ? used : RecentList::kEntries - 1);
  for (int i = last; i > 0; --i) list.entries[size_t(i)] = list.entries[size_t(i) - 1];
  RecentCompany& e = list.entries[0];
  e.name = info.name;
  e.address = info.addr1 + " " + info.addr2 + " " + info.addr3 + " " + info.addr4;
  e.accounts = info.accounts;
  e.items = info.items;
  e.vouchers = info.vouchers;
  e.folder = info.folder;
  list.Write(path);
}

}  // namespace core
