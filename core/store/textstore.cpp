// CTextStore: reading and writing length-prefixed texts at byte offsets.
#include "core/store/textstore.h"

#include <cstring>
#include <vector>

#include "core/store/durability.h"
#include "core/store/context.h"
#include "core/store/recfile.h"
#include "core/store/recfile_commit.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"

namespace core {

// Keeps texts in one file as entries of a 2-byte length followed by the bytes, without a
// terminator, and uses byte offsets as their handles. Write returns the offset the caller must
// keep, since a longer text moves to the end; Read and ReadAlloc take it back and check the length
// through ReadLength before they fetch the text. Open comes before any file access, and Close
// syncs what Write noted in mark_.
CTextStore::CTextStore(const std::string& name, int32_t maxLen) : name_(name.substr(0, kMaxName)), maxLen_(maxLen) {}

CTextStore::~CTextStore() { Close(); }

std::string CTextStore::Path() const { return plat::JoinPath(StoreCtx().CompanyPath(), name_); }

int CTextStore::Create() {
  plat::File f = plat::OpenFile(Path(), plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::CreateAlways);
  if (!f.IsOpen()) return 0;
  f.Close();
  SyncFolder(CompanyFolder());
  return 1;
}

int CTextStore::Open() {
  Close();
  file_ = plat::OpenFile(Path(), plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  return file_.IsOpen() ? 1 : 0;
}

int CTextStore::Close() {
  if (!file_.IsOpen()) return 0;
  mark_.Sync();  // texts written since the last commit point become durable
  file_.Close();
  return 1;
}

int32_t CTextStore::ReadLength(int32_t offset, int32_t max) {
  uint8_t buf[kLengthSize];
  if (offset < 0 || file_.ReadAt(buf, sizeof buf, offset) != sizeof buf) return -1;
  int32_t len = plat::GetI16(buf, 0);
  // The field is signed, so a damaged one can be negative; with max as the upper bound, text and
  // terminator fit in max + 1 bytes.
  if (len < 0 || len > max) return -1;
  return len;
}

int CTextStore::Read(int32_t offset, char* buffer, int32_t max) {
  if (max == -1) max = maxLen_;
  if (offset == -1) {
    buffer[0] = '\0';
    return 1;
  }
  int32_t len = ReadLength(offset, max);
  if (len < 0) return 0;
  if (file_.ReadAt(buffer, size_t(len), int64_t(offset) + kLengthSize) != size_t(len)) return 0;
  buffer[len] = '\0';
  return 1;
}

int CTextStore::ReadAlloc(int32_t offset, std::unique_ptr<char[]>& text, int32_t max, int32_t bufSize) {
  text.reset();
  if (max == -1) max = maxLen_;
  if (offset == -1) return 1;
  int32_t len = ReadLength(offset, max);
  if (len < 0) return 0;
  // A buffer smaller than the text would overflow: take the text's size then.
  size_t size = bufSize == -1 || bufSize < len + 1 ? size_t(len) + 1 : size_t(bufSize);
  std::unique_ptr<char[]> buf(new (std::nothrow) char[size]);
  if (!buf) return 0;
  if (file_.ReadAt(buf.get(), size_t(len), int64_t(offset) + kLengthSize) != size_t(len)) return 0;
  buf[size_t(len)] = '\0';
  // Handed over only after a full read, so every failure leaves the caller with null.
  text = std::move(buf);
  return 1;
}

int32_t CTextStore::Write(int32_t offset, const char* text, int32_t max) {
  // If maxLen_ is -1 too, max stays -1 and every text is refused below.
  if (max == -1) max = maxLen_;
  if (!text || !file_.IsOpen()) return -1;
  size_t len = std::strlen(text);
  if (len == 0 || int64_t(len) > max || len > size_t(kLongestText)) return -1;
  int64_t at = -1;
  if (offset != -1) {
    uint8_t buf[kLengthSize];
    // The new length replaces the old, so room shrinks for good: a 10-byte entry rewritten with 4
    // bytes later takes at most 4, and a 6-byte text then goes to the end. An unreadable entry
    // also leads there.
    if (offset >= 0 && file_.ReadAt(buf, sizeof buf, offset) == sizeof buf && plat::GetI16(buf, 0) >= int16_t(len)) {
      at = offset;
    }
  }
  if (at < 0) at = file_.Size();
  if (at < 0 || at > INT32_MAX) return -1;
  std::vector<uint8_t> entry(kLengthSize + len);
  plat::PutI16(entry.data(), 0, int16_t(len));
  std::memcpy(entry.data() + kLengthSize, text, len);
  size_t wrote = file_.WriteAt(entry.data(), entry.size(), at);
  // Even a short write changed the file, so it is noted before the failure is returned.
  if (wrote) mark_.Written();
  if (wrote != entry.size()) {
    NoteRefusedWrite();
    return -1;
  }
  return int32_t(at);
}

}  // namespace core
