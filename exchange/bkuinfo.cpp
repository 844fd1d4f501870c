// Reading and writing the trailer of backup archives, field by field.
#include "exchange/bkuinfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/sys/codec.h"
#include "platform/sys/file.h"

namespace exchange {

static_assert(BkuInfo::kSize == 84);

void BkuInfo::Decode(const uint8_t* p) {
  name = plat::GetStr(p, 0, kNameSize);
  version = plat::GetI32(p, 52);
  reserved = plat::GetI32(p, 56);
  backupTime = plat::GetU32(p, 60);
  baseYear = plat::GetI32(p, 64);
  lastMonth = plat::GetI32(p, 68);
  dateFormat = plat::GetI32(p, 72);
  lastVouDate = plat::GetI32(p, 76);
  magic = plat::GetI32(p, 80);
}

void BkuInfo::Encode(uint8_t* p) const {
  plat::PutStr(p, 0, kNameSize, name);
  plat::PutI32(p, 52, version);
  plat::PutI32(p, 56, reserved);
  plat::PutU32(p, 60, backupTime);
  plat::PutI32(p, 64, baseYear);
  plat::PutI32(p, 68, lastMonth);
  plat::PutI32(p, 72, dateFormat);
  plat::PutI32(p, 76, lastVouDate);
  plat::PutI32(p, 80, magic);
}

bool TrailerLengthFits(uint32_t n) {
  // The name whole, then whole 4-byte fields.
  return n >= BkuInfo::kNameSize && n <= BkuInfo::kSize && n % 4 == 0;
}

int ReadBkuInfo(const std::string& path, BkuInfo& info) {
  info = BkuInfo{};
  // Read-only: archives are listed from CDs and read-only mounts too. A link
  // is not followed and a pipe does not hold the listing (only plain files read).
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return 0;
  struct stat st;
  const int64_t size = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? int64_t(st.st_size) : -1;
  uint8_t len[4];
  uint32_t n = 0;
  uint8_t buf[BkuInfo::kSize] = {};
  bool ok = size >= 4 && pread(fd, len, 4, size - 4) == 4;
  if (ok) n = plat::GetU32(len, 0);
  ok = ok && TrailerLengthFits(n) && int64_t(n) + 4 <= size && pread(fd, buf, n, size - 4 - int64_t(n)) == ssize_t(n);
  close(fd);
  if (!ok) return 0;
  info.Decode(buf);
  // A whole trailer carries its magic: other bytes there are no trailer
  // (fields read one byte off would show dates of another century).
  if (n == BkuInfo::kSize && info.magic != BkuInfo::kMagic) {
    info = BkuInfo{};
    return 0;
  }
  return 1;
}

int AppendBkuInfo(const std::string& path, const BkuInfo& info) {
  plat::File f = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  if (!f.IsOpen()) return 0;
  const int64_t end = f.Size();
  if (end < 0) return 0;
  uint8_t buf[BkuInfo::kSize + 4];
  info.Encode(buf);
  plat::PutU32(buf, BkuInfo::kSize, uint32_t(BkuInfo::kSize));
  if (f.WriteAt(buf, BkuInfo::kSize, end) != BkuInfo::kSize) return 0;
  if (f.WriteAt(buf + BkuInfo::kSize, 4, end + int64_t(BkuInfo::kSize)) != 4) return 0;
  return f.Sync() ? 1 : 0;
}

std::string FormatDmy(int day, int month, int year, int32_t dateFormat) {
  char s[40];
  // Month first only for the word that says so: the program shows a word
  // outside the rules day first, as the restore's question about it says.
  if (dateFormat == 1)
    std::snprintf(s, sizeof s, "%02d/%02d/%04d", month, day, year);
  else
    std::snprintf(s, sizeof s, "%02d/%02d/%04d", day, month, year);
  return s;
}

}  // namespace exchange
