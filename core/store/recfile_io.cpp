// CRecFile record access: the size checks, validation and the reads and
// writes of records. Every checked access is held against the file's length
// at that moment: other processes append to the same tables, so a length or
// a record read before is only trusted under the company's current view
// (recfile_cache.cpp).
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "core/store/recfile.h"
#include "core/store/section.h"
#include "platform/sys/write_gate.h"

namespace core {
namespace {

const char kCheckSizeText[] = "CheckSize failed.\nindex=%d, count=%d. LastRec=%lld (%lld b)\nFile Size: %lld Rec%s (%lld b)";
const char kCheckSizePText[] =
    "CheckSizeP failed.\nindex=%d, count=%d, recOff=%d. LastRec=%lld (%lld b)\nFile Size: %lld Rec%s (%lld b)";

// " + %d bytes" when the size is not a whole number of records.
std::string PartRemark(int64_t size, int32_t recSize) {
  if (recSize <= 0 || size < 0 || size % recSize == 0) return "";
  return " + " + std::to_string(size % recSize) + " bytes";
}

}  // namespace

// A record write into a company closed to writing, made outside any section
// that the store refuses first (a door that writes records directly): it is
// refused here with the closure's words, before the counter or the file is
// touched, as the file layer would refuse it without a word.
bool CRecFile::WriteClosed() {
  if (!plat::AnyClosedToWriting() || !plat::IsClosedToWriting(DataPath())) return false;
  TellBooksClosed();
  NoteRefusedWrite();
  rewriteRefused_ = true;
  return true;
}

int64_t CRecFile::CheckSize(int32_t index, int32_t count, int32_t extendTo, const char* op, const SrcLoc& loc) {
  const int64_t size = Length();
  const int64_t rs = recSize_ > 0 ? recSize_ : 1;
  const int64_t need = (int64_t(index) + count) * rs;
  // Checked before the counter is raised, so a refused write leaves it alone.
  if (recSize_ <= 0 || count < 0 || size < need) {
    RecFileError(*this, loc, index, op, kCheckSizeText, index, count, (long long)index + count, (long long)need,
                 (long long)(size / rs), PartRemark(size, recSize_).c_str(), (long long)size);
  }
  if (extendTo != 0 && size / rs < extendTo) RaiseCount(extendTo);
  const int64_t at = int64_t(index) * rs;
  if (at < 0) RecFileError(*this, loc, index, op, "fseek failed.");
  return at;
}

// For access inside one record: never touches the counter. The bytes must
// lie inside the record, so a part write can never spill into the next one.
int64_t CRecFile::CheckSizeP(int32_t index, int32_t count, int32_t offset, int32_t length, const char* op,
                             const SrcLoc& loc) {
  const int64_t size = Length();
  const int64_t rs = recSize_ > 0 ? recSize_ : 1;
  const int64_t need = (int64_t(index) + count) * rs;
  if (recSize_ <= 0 || size < need || offset < 0 || length < 0 || int64_t(offset) + length > recSize_) {
    RecFileError(*this, loc, index, op, kCheckSizePText, index, count, offset, (long long)index + count, (long long)need,
                 (long long)(size / rs), PartRemark(size, recSize_).c_str(), (long long)size);
  }
  const int64_t at = int64_t(index) * rs + offset;
  if (at < 0) {
    RecFileError(*this, loc, index, op,
                 "CheckSizeP failed\nfseek failed.\nSeeking to %lld. Filesize=%lld. index=%d, recSize=%d, recOff=%d",
                 (long long)at, (long long)size, index, recSize_, offset);
  }
  return at;
}

void CRecFile::Validate(const uint8_t* rec, int32_t index, int32_t value, int mode, const char* op,
                        const SrcLoc& loc) {
  if (validator_ && !validator_(rec, index, value, mode)) RecFileError(*this, loc, index, op, "Validation Failed.");
}

// Get and GetN read first: a full read at index × size proves the file holds
// the records, which is all CheckSize asks of a read, so the file is only
// measured when the read comes up short (to report or to return 0).
int CRecFile::Get(uint8_t* buf, int32_t index, int32_t value, SrcLoc loc) {
  if (recSize_ <= 0 || index < 0 || ReadData(buf, size_t(recSize_), int64_t(index) * recSize_) != size_t(recSize_)) {
    int64_t at = CheckSize(index, 1, 0, "Get", loc);
    if (ReadData(buf, size_t(recSize_), at) != size_t(recSize_)) return 0;
  }
  Validate(buf, index, value, IsStrictRead() ? 1 : 0, "Get", loc);
  return 1;
}

int CRecFile::GetN(uint8_t* buf, int32_t index, int32_t count, int32_t value, SrcLoc loc) {
  const size_t bytes = count > 0 && recSize_ > 0 ? size_t(count) * size_t(recSize_) : 0;
  if (bytes == 0 || index < 0 || ReadData(buf, bytes, int64_t(index) * recSize_) != bytes) {
    int64_t at = CheckSize(index, count, 0, "GetN", loc);
    if (ReadData(buf, bytes, at) != bytes) return 0;
  }
  if (validator_) {
    int mode = IsStrictRead() ? 1 : 0;
    for (int32_t i = 0; i < count; ++i) Validate(buf + size_t(i) * size_t(recSize_), index + i, value, mode, "GetN", loc);
  }
  return 1;
}

int CRecFile::GetPBeg(uint8_t* buf, int32_t index, int32_t value, int32_t length, SrcLoc loc) {
  int64_t at = CheckSize(index, 1, 0, "GetPBeg", loc);
  if (length < 0 || length > recSize_) CheckSizeP(index, 1, 0, length, "GetPBeg", loc);
  if (ReadData(buf, size_t(length), at) != size_t(length)) return 0;
  Validate(buf, index, value, IsStrictRead() ? 1 : 0, "GetPBeg", loc);
  return 1;
}

int CRecFile::GetP(uint8_t* buf, int32_t index, int32_t value, int32_t length, int32_t offset, SrcLoc loc) {
  int64_t at = CheckSizeP(index, 1, offset, length, "GetP", loc);
  if (ReadData(buf, size_t(length), at) != size_t(length)) return 0;
  Validate(buf, index, value, IsStrictRead() ? 1 : 0, "GetP", loc);
  return 1;
}

int CRecFile::Put(const uint8_t* buf, int32_t index, int32_t value, SrcLoc loc) {
  if (WriteClosed()) return 0;
  int64_t at = CheckSize(index, 0, index + 1, "Put", loc);
  Validate(buf, index, value, 1, "Put", loc);
  if (!WriteData(buf, size_t(recSize_), at)) return 0;
  Written();
  return 1;
}

int CRecFile::PutN(const uint8_t* buf, int32_t index, int32_t count, int32_t value, SrcLoc loc) {
  // A count of 0 writes nothing: a rewrite of a table that lost its last
  // record leaves it empty.
  if (count == 0) return 1;
  if (WriteClosed()) return 0;
  int64_t at = CheckSize(index, count < 0 ? count : 0, index + count, "PutN", loc);
  if (validator_) {
    for (int32_t i = 0; i < count; ++i) Validate(buf + size_t(i) * size_t(recSize_), index + i, value, 1, "PutN", loc);
  }
  size_t bytes = size_t(count) * size_t(recSize_);
  if (!WriteData(buf, bytes, at)) return 0;
  Written();
  return 1;
}

int CRecFile::PutPBeg(const uint8_t* buf, int32_t index, int32_t value, int32_t length, SrcLoc loc) {
  if (WriteClosed()) return 0;
  if (length < 0 || length > recSize_) CheckSizeP(index, 0, 0, length, "PutPBeg", loc);
  int64_t at = CheckSize(index, 0, index + 1, "PutPBeg", loc);
  Validate(buf, index, value, 1, "PutPBeg", loc);
  if (!WriteData(buf, size_t(length), at)) return 0;
  Written();
  return 1;
}

int CRecFile::PutP(const uint8_t* buf, int32_t index, int32_t value, int32_t length, int32_t offset, SrcLoc loc) {
  if (WriteClosed()) return 0;
  int64_t at = CheckSizeP(index, 0, offset, length, "PutP", loc);
  Validate(buf, index, value, 1, "PutP", loc);
  if (!WriteData(buf, size_t(length), at)) return 0;
  Written();
  return 1;
}

int CRecFile::InitData(const uint8_t* rec, int32_t index, int32_t count, SrcLoc loc) {
  if (count == 0) return 1;
  if (WriteClosed()) return 0;
  int64_t at = CheckSize(index, count < 0 ? count : 0, index + count, "InitData", loc);
  // Copies of the template, written a block at a time.
  const size_t rs = size_t(recSize_);
  const size_t perBlock = std::max<size_t>(1, std::min<size_t>(size_t(count), (64 * 1024) / rs));
  std::vector<uint8_t> block(perBlock * rs);
  for (size_t i = 0; i < perBlock; ++i) std::copy(rec, rec + rs, block.begin() + ptrdiff_t(i * rs));
  for (int32_t done = 0; done < count;) {
    size_t n = std::min<size_t>(perBlock, size_t(count - done));
    const bool ok = WriteData(block.data(), n * rs, at + int64_t(done) * int64_t(rs));
    Written();  // a short write may still have written some of it
    if (!ok) return 0;
    done += int32_t(n);
  }
  return 1;
}

int CRecFile::GetRaw(uint8_t* buf, int32_t index) {
  return ReadData(buf, size_t(recSize_), int64_t(index) * recSize_) == size_t(recSize_) ? 1 : 0;
}

int CRecFile::GetNRaw(uint8_t* buf, int32_t index, int32_t count) {
  if (count < 0) return 0;
  size_t bytes = size_t(count) * size_t(recSize_);
  return ReadData(buf, bytes, int64_t(index) * recSize_) == bytes ? 1 : 0;
}

int CRecFile::PutRaw(const uint8_t* buf, int32_t index) {
  if (WriteClosed()) return 0;
  if (!WriteData(buf, size_t(recSize_), int64_t(index) * recSize_)) return 0;
  Written();  // not flushed, but still made durable at the next commit point
  return 1;
}

}  // namespace core
