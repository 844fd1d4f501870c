// The company header on disk, and the small files around it.
//
// The header save ("company" through "company.$$$"):
//  1. It runs under the company's write lock (a write section) when a
//     company is open, so no other computer reads a half-written header.
//  2. The whole new header is written into "company.$$$" and synced before
//     "company" is touched.
//  3. "company.$$$" is then renamed over "company" and the folder synced:
//     the name "company" refers to the whole old or the whole new header at
//     every moment, also across a power failure. (Copying over "company" in
//     place could leave it torn at its full size, which no check at open
//     could tell from a whole header.)
//  4. At open, a "company" of the wrong size is restored from a whole
//     "company.$$$" (CheckHdrFile); a whole "company" makes "company.$$$"
//     the leftover of a save that never reached step 3, and it is deleted
//     unless held: the save keeps it open (denying all) until renamed.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/company/company.h"
#include "core/values/date.h"
#include "core/store/durability.h"
#include "core/company/global.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace core {
namespace {

constexpr int kSaveHdrSection = 28;  // SyncRec id of a header save outside any other section
// Posting files are named "t%04d": no books run past month 9999.
constexpr int32_t kMaxBookMonths = 10000;

}  // namespace

void MemberCoList::Decode(const uint8_t* p) {
  count = plat::GetI32(p, 0);
  for (int i = 0; i < kMax; ++i) {
    members[size_t(i)].shortName = plat::GetStr(p, 4 + 19 * size_t(i), 6);
    members[size_t(i)].folder = plat::GetStr(p, 4 + 19 * size_t(i) + 6, 13);
  }
}

void MemberCoList::Encode(uint8_t* p) const {
  plat::PutI32(p, 0, count);
  for (int i = 0; i < kMax; ++i) {
    plat::PutStr(p, 4 + 19 * size_t(i), 6, members[size_t(i)].shortName);
    plat::PutStr(p, 4 + 19 * size_t(i) + 6, 13, members[size_t(i)].folder);
  }
  plat::PutU16(p, 954, 0);
}

std::string CCompany::FolderPath() const {
  if (hdr.folder.empty()) return std::string();
  return plat::JoinPath(Global().DataPath(), hdr.folder);
}

int CCompany::SaveHdr() {
  std::string folder = FolderPath();
  if (folder.empty()) return 0;
  std::string path = plat::JoinPath(folder, "company");
  std::string temp = plat::JoinPath(folder, "company.$$$");
  UpdateContext();  // the words that amounts and dates read may have changed
  // A read-only open keeps its changes in memory and never writes the header.
  if (readOnly) return 0;
  // Refused section, no save: written without the lock, another computer
  // could read the header half-made.
  const bool locked = Sync().IsOpen();
  if (locked && !StartCritical(kSaveHdrSection)) return 0;
  std::vector<uint8_t> buf(CompHdr::kSize, 0);
  {
    // Another computer may have added a later voucher since we read the header.
    plat::File f = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
    if (f.IsOpen() && f.ReadAt(buf.data(), buf.size(), 0) == buf.size()) {
      int32_t theirs = plat::GetI32(buf.data(), CompHdr::kLastVouDateOffset);
      if (theirs > hdr.lastVouDate) hdr.lastVouDate = theirs;
      // Nor are books another computer created given up.
      TakeUpBooksCount(plat::GetI32(buf.data(), CompHdr::kBooksCountOffset));
    }
  }
  hdr.Encode(buf.data());
  int ok = 0;
  {
    // Held until renamed, so that the check at another computer's open never
    // takes it for a leftover and deletes it under this save.
    plat::File t = plat::OpenFile(temp, plat::Access::ReadWrite, plat::Share::DenyAll, plat::Disposition::CreateAlways);
    ok = t.IsOpen() && t.WriteAt(buf.data(), buf.size(), 0) == buf.size() && SyncFile(t);
    if (ok) ok = plat::RenameFile(temp, path);
    if (!ok && t.IsOpen()) plat::RemoveFile(temp);
  }
  if (ok) ok = SyncFolder(folder);
  if (locked) EndCritical();
  return ok ? 1 : 0;
}

void CCompany::TakeUpBooksCount(int32_t theirs) {
  if (theirs <= hdr.booksCount || theirs > kMaxBookMonths) return;
  hdr.booksCount = theirs;
  UpdateContext();
}

void CCompany::TakeUpBooksOnDisk() {
  const std::string folder = FolderPath();
  if (folder.empty()) return;
  plat::File f = plat::OpenFile(plat::JoinPath(folder, "company"), plat::Access::Read, plat::Share::DenyNone,
                                plat::Disposition::OpenExisting);
  uint8_t word[4];
  if (f.IsOpen() && f.ReadAt(word, sizeof word, CompHdr::kBooksCountOffset) == sizeof word)
    TakeUpBooksCount(plat::GetI32(word, 0));
}

int CCompany::CheckHdrFile(const std::string& root, const std::string& folder) {
  std::string dir = plat::JoinPath(root, folder);
  std::string path = plat::JoinPath(dir, "company");
  std::string temp = plat::JoinPath(dir, "company.$$$");
  bool whole = plat::FileSize(path) == int64_t(CompHdr::kSize);
  if (!whole && plat::FileSize(temp) == int64_t(CompHdr::kSize)) {
    whole = CopyFileBin(temp, path) && plat::FileSize(path) == int64_t(CompHdr::kSize);
  }
  // A copy that a save in progress holds (another computer) is not a leftover.
  if (whole && plat::FileExists(temp) && plat::DeleteIfUnheld(temp)) SyncFolder(dir);
  return whole ? 1 : 0;
}

// A new company has no books yet (count 0) and its year starts within the
// first twelve months; later the year lies within the books.
bool CCompany::YearsInRange(const CompHdr& h) {
  return h.booksCount >= 0 && h.booksCount <= kMaxBookMonths && h.firstMonth >= 0 &&
         h.firstMonth < std::max(h.booksCount, 12);
}

bool CCompany::HdrOpens(const std::string& folderPath) {
  plat::File f = plat::OpenFile(plat::JoinPath(folderPath, "company"), plat::Access::Read, plat::Share::DenyNone,
                                plat::Disposition::OpenExisting);
  std::vector<uint8_t> buf(CompHdr::kSize, 0);
  if (!f.IsOpen() || f.Size() != int64_t(buf.size()) || f.ReadAt(buf.data(), buf.size(), 0) != buf.size())
    return false;
  const int32_t version = plat::GetI32(buf.data(), 0);
  if (version > kDataVersion || version / 1000 != kDataVersion / 1000) return false;
  CompHdr h;
  h.Decode(buf.data());
  return YearsInRange(h);
}

void CCompany::RepairCurDate() {
  const int32_t m = MonthOf(hdr.curDate);
  const int32_t end = std::max(hdr.booksCount, hdr.firstMonth + 12);
  // The year holding the date must start within the books too.
  const int32_t first = hdr.firstMonth % 12;
  if (hdr.curDate >= 0 && m >= first && m < end && DayOf(hdr.curDate) <= DaysInMonth(m)) return;
  hdr.curDate = MakeDate(hdr.firstMonth, 1);
  UpdateContext();
}

void CCompany::LoadMembers() {
  members = MemberCoList{};
  plat::File f = plat::OpenFile(plat::JoinPath(FolderPath(), "conscomp"), plat::Access::Read, plat::Share::DenyNone,
                                plat::Disposition::OpenExisting);
  uint8_t buf[MemberCoList::kSize] = {};
  if (!f.IsOpen() || f.ReadAt(buf, sizeof buf, 0) != sizeof buf) return;
  members.Decode(buf);
  if (members.count < 0 || members.count > MemberCoList::kMax) members.count = 0;
}

int CCompany::SaveMembers() {
  uint8_t buf[MemberCoList::kSize] = {};
  members.Encode(buf);
  plat::File f = plat::OpenFile(plat::JoinPath(FolderPath(), "conscomp"), plat::Access::ReadWrite,
                                plat::Share::DenyNone, plat::Disposition::CreateAlways);
  return (f.IsOpen() && f.WriteAt(buf, sizeof buf, 0) == sizeof buf && SyncFile(f)) ? 1 : 0;
}

int CCompany::ClaimSession() {
  ReleaseSession();
  for (int n = 0; n <= 999; ++n) {
    char name[24];
    snprintf(name, sizeof name, "compopen.%03d", n);
    if (CSync::ShareOpen(session_, plat::JoinPath(FolderPath(), name), CSync::kExclusiveCreate, true)) {
      sessionNo_ = n;
      return 1;
    }
  }
  return 0;
}

int CCompany::ReleaseSession() {
  if (!session_.IsOpen()) return 0;
  std::string path = session_.Path();
  // Deleted while still held: once closed, the name could already be another
  // program's new marker.
  plat::RemoveFile(path);
  session_.Close();
  sessionNo_ = -1;
  return 1;
}

std::string CCompany::UserFileName(const std::string& name, int user) const {
  char prefix[8];
  snprintf(prefix, sizeof prefix, "U%02d", user < 0 ? curUser : user);
  return plat::JoinPath(FolderPath(), prefix + name);
}

void CCompany::LoadLogos() {
  if (hooks.freeLogos) hooks.freeLogos();
  for (int i = 1; i <= 3; ++i) {
    std::string path = plat::JoinPath(FolderPath(), "LOGO" + std::to_string(i) + ".BMP");
    if (plat::FileExists(path) && hooks.loadLogo) hooks.loadLogo(i, path);
  }
}

void CCompany::AutoImport() {
  // Only for a user allowed to import data, and not again from the reopen
  // of an import's own safety copy.
  if (autoImporting_ || !HasRight(kRightImport, 0, 1, 0)) return;
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
  } running(autoImporting_);
  std::string dir = plat::JoinPath(FolderPath(), "autoimp");
  for (const std::string& name : plat::ListFolder(dir, "*.imp")) {
    std::string path = plat::JoinPath(dir, name);
    if (!hooks.importTxtCmdFile) continue;  // nothing can import it yet: leave it waiting
    // Another computer opening the company at the same moment sees the same
    // files: the one holding the file imports it, held until it is removed
    // or renamed, so no file goes in twice.
    plat::File claim = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyAll,
                                      plat::Disposition::OpenExisting);
    if (!claim.IsOpen() || !plat::FileExists(path)) continue;
    int ok = hooks.importTxtCmdFile(path);
    if (ok) {
      plat::RemoveFile(path);
    } else {
      std::string err = path.substr(0, path.size() - 4) + ".err";
      plat::RenameFile(path, err);
    }
  }
}

void CCompany::NoteRebuildRequest() { NoteRebuildRequestIn(FolderPath()); }

void CCompany::NoteRebuildRequestIn(const std::string& folder) {
  if (folder.empty() || !Global().RebuildPending()) return;
  std::string path = plat::JoinPath(folder, kRebuildMarker);
  plat::File f = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::CreateAlways);
  if (!f.IsOpen()) return;
  std::string text = std::to_string(Global().RebuildReasonCode()) + "\n" + Global().RebuildDetail();
  f.WriteAt(text.data(), text.size(), 0);
  SyncFile(f);
  SyncFolder(folder);
}

}  // namespace core
