// A company closed to writing: a read-only open, or a user with Read Only
// Access once logged in. Its folder is closed at the file layer
// (platform/sys/write_gate.h) with the one list below of what may still be
// written there; everything else is refused where the file would be made,
// written, cut, renamed or removed, whatever door the write came through.
// The store refuses first with the closure's words (core/store/section.cpp);
// the file layer is what holds when a door forgets.
//
// Also here: the header save of a Read Only Access user, which writes his
// own options and nothing else.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "core/store/durability.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "platform/sys/write_gate.h"

namespace core {
namespace {

bool Digits(const std::string& s, size_t from, size_t n) {
  if (s.size() < from + n) return false;
  for (size_t i = from; i < from + n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// The spans of a user's record that are his own settings: his options
// (offsets 324 to 1535: amounts in millions, skin, zero as blank, monthly
// summary, the date and Return options, confirmations, today's date at
// open, the shortcut sets, the browser update mode) and his password (the
// word and its salted hash).
struct Span {
  size_t off, len;
};
constexpr Span kOwnSpans[] = {{24, 4}, {324, 1212}, {1536, 64}};

// A field of the header that lies in the own spans of the user record at `user`.
bool IsOwnField(const CCompany::HdrField& f, size_t user) {
  for (const Span& s : kOwnSpans)
    if (f.off >= user + s.off && f.off + f.len <= user + s.off + s.len) return true;
  return false;
}

bool SameField(const CCompany::HdrField& f, const uint8_t* a, const uint8_t* b) {
  return std::memcmp(a + f.off, b + f.off, f.len) == 0 &&
         (f.len2 == 0 || std::memcmp(a + f.off2, b + f.off2, f.len2) == 0);
}

}  // namespace

// What a company closed to writing may still write in its folder, and
// nothing else (the program's own writes: a file a person or a script names
// is never let through by this list, company_own_files.cpp):
//  - the files of the locking protocol: "sync", "access", "commits",
//    "qlock", "exUser", the commit journal ("journal") and the open-company
//    markers ("compopen.%03d"). Every open takes them and every section
//    marks them; they hold nothing of the books.
//  - the usage audit ("audInfo"), which records every period of work.
//  - the person's own settings: the files named after the current user
//    ("U%02d" and a name: browser settings, watches), the saved browsers
//    ("svbr%04d" and its temporary; the store lets a user change only his
//    own), and, for a user with Read Only Access, the header while it saves
//    his own options and password and nothing else (SaveOwnSettings; a
//    read-only open never saves it).
//  - what a session that finds the books damaged leaves for the next open
//    that can write: the rebuild asked for ("rebuild.pending") and the error
//    report that asks it ("postInfo", "postBld"). They change nothing of
//    the books.
// The books themselves are never repaired here: an open that finds them in
// need of a repair refuses (CCompany::RefusedUnrepaired). What
// plat::WriteGatePass lets through is the end of a commit, not a repair:
// the commit journal written again and a record file's committed rewrite
// finished, which bring the files to what was committed.
bool CCompany::MayWriteClosed(const std::string& name) const {
  static const char* const kLockFiles[] = {"sync", "access", "commits", "qlock", "exUser", "journal"};
  for (const char* lock : kLockFiles)
    if (name == lock) return true;
  if (name.size() == 12 && name.compare(0, 9, "compopen.") == 0 && Digits(name, 9, 3)) return true;
  if (name == "audInfo") return true;
  char own[4];
  std::snprintf(own, sizeof own, "U%02d", curUser);
  if (name.size() > 3 && name.compare(0, 3, own) == 0 && name.find('/') == std::string::npos) return true;
  if (name.compare(0, 4, "svbr") == 0 && Digits(name, 4, 4) && (name.size() == 8 || name.substr(8) == ".$$$"))
    return true;
  if (savingOwn_ && (name == "company" || name == "company.$$$")) return true;
  return name == kRebuildMarker || name == "postInfo" || name == "postBld";
}

bool CCompany::ClosedToWriting() const {
  if (hdr.folder.empty() || checkOnly_) return false;
  return OpensReadOnly() || readOnlyUser_;
}

bool CCompany::MayMakeTables() const { return !ClosedToWriting(); }

void CCompany::GateWrites() {
  const std::string folder = ClosedToWriting() ? FolderPath() : std::string();
  if (folder == gatedFolder_) return;
  gatedFolder_ = folder;
  if (folder.empty())
    plat::OpenToWriting();
  else
    plat::CloseToWriting(folder, [this](const std::string& name) { return MayWriteClosed(name); });
}

int CCompany::SaveOwnSettings() {
  const std::string folder = FolderPath();
  // Under the write lock, as every header save: no other computer reads it
  // half-made.
  SectionSlot section;
  if (Sync().IsOpen() && !section.emplace(SectionId::kSaveHeader)) return 0;
  // The header as it is on disk now; a damaged one is not written over.
  std::vector<uint8_t> disk;
  if (!ReadHdrOnDisk(disk) || hdrBase_.size() != CompHdr::kSize) return 0;
  std::vector<uint8_t> mine(CompHdr::kSize, 0);
  hdr.Encode(mine.data());
  // His own fields changed here go over the disk's, as a save merges them;
  // the rest is the disk's.
  std::vector<uint8_t> out = disk;
  const size_t user = CompHdr::kUsersOffset + UserRec::kSize * size_t(curUser);
  for (const HdrField& f : HdrFields())
    if (IsOwnField(f, user) && !SameField(f, mine.data(), hdrBase_.data())) {
      std::memcpy(out.data() + f.off, mine.data() + f.off, f.len);
      if (f.len2) std::memcpy(out.data() + f.off2, mine.data() + f.off2, f.len2);
    }
  // Nothing of his own changed: nothing is written.
  if (out == disk) return 1;
  struct Saving {
    bool& flag;
    explicit Saving(bool& f) : flag(f) { flag = true; }
    ~Saving() { flag = false; }
  } saving(savingOwn_);
  const std::string path = plat::JoinPath(folder, "company");
  const std::string temp = plat::JoinPath(folder, "company.$$$");
  int ok = 0;
  {
    plat::File t = plat::OpenFile(temp, plat::Access::ReadWrite, plat::Share::DenyAll, plat::Disposition::CreateAlways);
    ok = t.IsOpen() && t.WriteAt(out.data(), out.size(), 0) == out.size() && SyncFile(t);
    if (ok) ok = plat::RenameFile(temp, path);
    if (!ok && t.IsOpen()) plat::RemoveFile(temp);
  }
  if (ok) ok = SyncFolder(folder);
  if (!ok) return 0;
  // What was written is the base of his own fields from now on; every other
  // word changed here stays this program's, in memory.
  for (const Span& s : kOwnSpans)
    std::memcpy(hdrBase_.data() + user + s.off, out.data() + user + s.off, s.len);
  hdrDiskRaw_ = out;
  return 1;
}

std::string CCompany::FirstUnwritable(const std::string& folderPath, bool anyFile, int* why) {
  static const char* const kWrittenFiles[] = {"company", "sync", "access", "commits", "qlock", "journal", "accver"};
  std::vector<std::string> paths{folderPath};
  if (anyFile) {
    for (const std::string& name : plat::ListFolder(folderPath, "*")) paths.push_back(plat::JoinPath(folderPath, name));
  } else {
    for (const char* name : kWrittenFiles) paths.push_back(plat::JoinPath(folderPath, name));
  }
  for (const std::string& path : paths)
    if (const int denied = plat::WriteDenied(path)) {
      if (why) *why = denied;
      return path;
    }
  return std::string();
}

}  // namespace core
