// Reading and writing the compiled script file as header and table bytes.
#include "script/format/ksb_file.h"

#include <fstream>

#include "platform/sys/codec.h"

namespace script {

// Converts a compiled script between its file bytes and a header with one byte vector for each
// table. A table's count follows from its vector's size, so Serialize writes counts taken from the
// vectors, and Parse uses the stored counts to cut the file into tables.
KsbFile::KsbFile() {
  header.fill(0);
  PutWord(header.data(), hdr::kVersion, kVersionB);
  // Every handler and handler variable starts as none.
  for (int off = hdr::kAccFilter; off < kKsbHeaderSize; off += 4) PutWord(header.data(), off, -1);
}

int KsbFile::Add(int table) {
  int index = Count(table);
  // Growing the vector may move it, so pointers got from Rec for this table must be fetched again
  // after Add.
  tables[table].resize(tables[table].size() + size_t(kRecordSize[table]), 0);
  return index;
}

int32_t KsbFile::H(int off) const { return GetWord(header.data(), off); }
void KsbFile::SetH(int off, int32_t v) { PutWord(header.data(), off, v); }

std::vector<uint8_t> KsbFile::Serialize() const {
  std::vector<uint8_t> out(header.begin(), header.end());
  // The counts go into the output copy; the object's own header keeps its old ones.
  for (int t = 0; t < kTableCount; ++t) PutWord(out.data(), hdr::kCounts + 4 * t, Count(t));
  for (int t = 0; t < kTableCount; ++t) out.insert(out.end(), tables[t].begin(), tables[t].end());
  return out;
}

int KsbFile::Parse(const uint8_t* data, size_t size, std::string* why) {
  auto fail = [&](const std::string& m) {
    if (why) *why = m;
    return 0;
  };
  if (size < size_t(kKsbHeaderSize)) return fail("file shorter than its header");
  int32_t version = GetWord(data, hdr::kVersion);
  if (version / 1000 != 100 || version % 1000 < 0 || version % 1000 > 1)
    return fail("unknown version " + std::to_string(version));
  size_t pos = kKsbHeaderSize;
  std::array<size_t, kTableCount> bytes{};
  for (int t = 0; t < kTableCount; ++t) {
    int32_t n = GetWord(data, hdr::kCounts + 4 * t);
    if (n < 0) return fail("table " + std::to_string(t + 1) + " has a negative count");
    bytes[t] = size_t(n) * size_t(kRecordSize[t]);
    // Comparing with the bytes left, not with a sum, keeps pos within size, so the subtraction
    // cannot wrap.
    if (bytes[t] > size - pos)
      return fail("table " + std::to_string(t + 1) + " runs past the end of the file");
    pos += bytes[t];
  }
  // Copying starts after every table has passed, so a failed Parse leaves the object as it was.
  std::copy(data, data + kKsbHeaderSize, header.begin());
  pos = kKsbHeaderSize;
  for (int t = 0; t < kTableCount; ++t) {
    tables[t].assign(data + pos, data + pos + bytes[t]);
    pos += bytes[t];
  }
  return 1;
}

int ReadModuleHeader(const std::string& path, ModuleHeader* out) {
  std::ifstream in(path, std::ios::binary);
  uint8_t h[kKsbHeaderSize];
  if (!in.read(reinterpret_cast<char*>(h), kKsbHeaderSize)) return 0;
  int32_t version = GetWord(h, hdr::kVersion);
  // Both failure returns come before the first assignment, so *out is then untouched.
  if (version != kVersionA && version != kVersionB) return 0;
  out->key = GetWord(h, hdr::kModuleKey);
  out->wordA = GetWord(h, hdr::kModuleA);
  out->wordB = GetWord(h, hdr::kModuleB);
  out->title = GetText(h, hdr::kTitle, hdr::kTitleSize);
  out->note = GetText(h, hdr::kNote, hdr::kNoteSize);
  return 1;
}

std::string GetText(const uint8_t* rec, int off, int width) {
  return plat::GetStr(rec, size_t(off), size_t(width));
}
void PutText(uint8_t* rec, int off, int width, std::string_view text) {
  plat::PutStr(rec, size_t(off), size_t(width), text);
}
}  // namespace script
