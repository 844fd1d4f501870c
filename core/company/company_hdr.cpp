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
#include <cstring>
#include <vector>

#include "core/store/section.h"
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

namespace {

using Field = CCompany::HdrField;

void AddField(std::vector<Field>& f, uint32_t off, uint32_t len, bool guard = false) {
  f.push_back(Field{off, len, 0, 0, guard});
}
// Consecutive int32 words, each a field of its own.
void AddWords(std::vector<Field>& f, uint32_t from, uint32_t to, bool guard = false) {
  for (uint32_t o = from; o < to; o += 4) AddField(f, o, 4, guard);
}

std::vector<Field> BuildFields() {
  std::vector<Field> f;
  AddField(f, 0, 4);  // data version
  AddField(f, 4, 13);
  for (uint32_t o = 17; o < 267; o += 50) AddField(f, o, 50);  // name, four address lines
  AddField(f, 267, 16);
  AddField(f, 283, 16);
  AddField(f, 299, 1);
  AddField(f, 300, 4);  // base year
  AddField(f, 304, 4);  // books count: the larger is kept, never given up
  AddField(f, 308, 4, true);  // first month of the current year
  AddField(f, 312, 4);        // current date: kept within that year (KeepDateInYear)
  AddField(f, 316, 4);
  for (int u = 0; u < kMaxUsers; ++u) {
    const uint32_t b = uint32_t(CompHdr::kUsersOffset + UserRec::kSize * size_t(u));
    AddField(f, b + 0, 24, true);                      // name
    f.push_back(Field{b + 24, 4, b + 1536, 64, true});  // password: the word and the salted hash
    AddField(f, b + 28, 4, true);
    AddField(f, b + 32, uint32_t(UserRec::kPermSize), true);  // the permissions, set as one block
    AddField(f, b + 320, 4, true);                     // in use
    AddWords(f, b + 324, b + 372, true);           // personal options
    for (uint32_t s = 0; s < 10; ++s) AddField(f, b + 372 + uint32_t(UserRec::kShortcutSetSize) * s,
                                           uint32_t(UserRec::kShortcutSetSize), true);
    AddField(f, b + 1532, 4, true);
  }
  AddWords(f, 80320, 80364);
  for (uint32_t t = 0; t < uint32_t(kVouTypes); ++t) AddField(f, 80364 + 40 * t, 40);
  AddField(f, 81324, uint32_t(CompHdr::kNoteSize));
  AddField(f, 83325, 3);
  AddWords(f, 83328, 83340);
  AddField(f, 83340, 52);  // the slabs with their count
  AddField(f, 83392, 8);   // the last reconsolidation's dates
  AddField(f, 83400, 4, true);  // lock value
  AddWords(f, 83404, 83456);
  AddField(f, 83456, 32);
  return f;
}

bool SameSpans(const Field& f, const uint8_t* a, const uint8_t* b) {
  return std::memcmp(a + f.off, b + f.off, f.len) == 0 &&
         (f.len2 == 0 || std::memcmp(a + f.off2, b + f.off2, f.len2) == 0);
}

void CopySpans(const Field& f, const uint8_t* from, uint8_t* to) {
  std::memcpy(to + f.off, from + f.off, f.len);
  if (f.len2) std::memcpy(to + f.off2, from + f.off2, f.len2);
}

int32_t Larger(const uint8_t* a, const uint8_t* b, size_t off) {
  return std::max(plat::GetI32(a, off), plat::GetI32(b, off));
}

constexpr size_t kFirstMonthOffset = 308;
constexpr size_t kCurDateOffset = 312;

// The open derives the current year from the current date: a date outside
// the year that `out` holds (the year moved on another computer, the date
// here) would undo the move. The other header's date is taken when it lies
// in the year, else the year's first day.
void KeepDateInYear(uint8_t* out, const uint8_t* other) {
  const int32_t first = plat::GetI32(out, kFirstMonthOffset);
  auto inYear = [first](int32_t d) { return d >= 0 && MonthOf(d) >= first && MonthOf(d) < first + 12; };
  if (inYear(plat::GetI32(out, kCurDateOffset))) return;
  const int32_t alt = plat::GetI32(other, kCurDateOffset);
  plat::PutI32(out, kCurDateOffset, inYear(alt) ? alt : MakeDate(first, 1));
}

std::vector<uint8_t> Encoded(const CompHdr& h) {
  std::vector<uint8_t> buf(CompHdr::kSize, 0);
  h.Encode(buf.data());
  return buf;
}

}  // namespace

const std::vector<CCompany::HdrField>& CCompany::HdrFields() {
  static const std::vector<HdrField> fields = BuildFields();
  return fields;
}

void CCompany::MergeHdr(const uint8_t* base, const uint8_t* mine, const uint8_t* disk, uint8_t* out) {
  for (const HdrField& f : HdrFields()) CopySpans(f, SameSpans(f, mine, base) ? disk : mine, out);
  // Another computer may have added a later voucher, or grown the books
  // (months that may hold its postings are never given up).
  plat::PutI32(out, CompHdr::kLastVouDateOffset, Larger(mine, disk, CompHdr::kLastVouDateOffset));
  const int32_t theirs = plat::GetI32(disk, CompHdr::kBooksCountOffset);
  const int32_t ours = plat::GetI32(mine, CompHdr::kBooksCountOffset);
  plat::PutI32(out, CompHdr::kBooksCountOffset, theirs > ours && theirs <= kMaxBookMonths ? theirs : ours);
  const bool dateOurs = plat::GetI32(out, kCurDateOffset) == plat::GetI32(mine, kCurDateOffset);
  KeepDateInYear(out, dateOurs ? disk : mine);
}

bool CCompany::ReadHdrOnDisk(std::vector<uint8_t>& out, std::vector<uint8_t>* rawOut) const {
  const std::string folder = FolderPath();
  if (folder.empty()) return false;
  plat::File f = plat::OpenFile(plat::JoinPath(folder, "company"), plat::Access::Read, plat::Share::DenyNone,
                                plat::Disposition::OpenExisting);
  std::vector<uint8_t> raw(CompHdr::kSize, 0);
  if (!f.IsOpen() || f.ReadAt(raw.data(), raw.size(), 0) != raw.size()) return false;
  // Unchanged since this program last read or wrote it: nothing to decode.
  if (rawOut) {
    if (raw == *rawOut) return false;
    *rawOut = raw;
  }
  // A header the open would refuse (another version, years outside the
  // books) is damage: nothing of it is taken up, and a save writes this
  // program's header whole, as over a short file.
  const int32_t version = plat::GetI32(raw.data(), 0);
  if (version > kDataVersion || version / 1000 != kDataVersion / 1000) return false;
  CompHdr h;
  h.Decode(raw.data());
  if (!YearsInRange(h)) return false;
  out = Encoded(h);
  return true;
}

void CCompany::AdoptHdr(const std::vector<uint8_t>& merged) {
  const std::string folder = hdr.folder;
  const int32_t firstMonth = hdr.firstMonth;
  hdr.Decode(merged.data());
  hdr.folder = folder;
  hdrBase_ = merged;
  hdrDiskRaw_ = merged;
  if (hdr.firstMonth != firstMonth) yearMovedHere_ = true;
  UpdateContext();
}

int CCompany::SaveHdr() {
  std::string folder = FolderPath();
  if (folder.empty()) return 0;
  std::string path = plat::JoinPath(folder, "company");
  std::string temp = plat::JoinPath(folder, "company.$$$");
  UpdateContext();  // the words that amounts and dates read may have changed
  // A read-only open keeps its changes in memory and never writes the
  // header; a user with Read Only Access writes his own options only.
  if (OpensReadOnly()) return 0;
  if (ClosedToWriting()) return SaveOwnSettings();
  // Refused section, no save: written without the lock, another computer
  // could read the header half-made.
  const bool locked = Sync().IsOpen();
  SectionSlot section;  // a header save outside any other section
  if (locked && !section.emplace(SectionId::kSaveHeader)) return 0;
  const std::vector<uint8_t> mine = Encoded(hdr);
  std::vector<uint8_t> buf = mine;
  {
    // What other computers wrote since this program read the header stays,
    // except where this program changed a field itself.
    std::vector<uint8_t> disk;
    if (ReadHdrOnDisk(disk)) {
      if (hdrBase_.size() == CompHdr::kSize)
        MergeHdr(hdrBase_.data(), mine.data(), disk.data(), buf.data());
      else
        MergeHdr(disk.data(), mine.data(), disk.data(), buf.data());  // no base: all of ours
    }
  }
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
  if (ok) AdoptHdr(buf);
  return ok ? 1 : 0;
}

void CCompany::WriteSectionStarted() {
  // In exclusive use no other computer changes the header.
  if (Global().networkFlag) TakeUpGuards();
}

void CCompany::TakeUpGuards() {
  // Nothing to take up before the header was read.
  if (hdrBase_.size() != CompHdr::kSize) return;
  std::vector<uint8_t> disk;
  if (!ReadHdrOnDisk(disk, &hdrDiskRaw_)) return;
  std::vector<uint8_t> mine;
  std::vector<uint8_t> base = hdrBase_;
  for (const HdrField& f : HdrFields()) {
    if (!f.guard || SameSpans(f, disk.data(), base.data())) continue;
    if (mine.empty()) mine = Encoded(hdr);
    // A change made here and not yet saved stays this program's.
    if (SameSpans(f, mine.data(), base.data())) CopySpans(f, disk.data(), mine.data());
    CopySpans(f, disk.data(), base.data());
  }
  if (!mine.empty()) {
    KeepDateInYear(mine.data(), disk.data());
    const std::string folder = hdr.folder;
    const int32_t firstMonth = hdr.firstMonth;
    hdr.Decode(mine.data());
    hdr.folder = folder;
    hdrBase_ = std::move(base);
    if (hdr.firstMonth != firstMonth) yearMovedHere_ = true;
    UpdateContext();
  }
  TakeUpBooksCount(plat::GetI32(disk.data(), CompHdr::kBooksCountOffset));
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

int CCompany::CheckHdrFile(const std::string& root, const std::string& folder, bool mayRepair) {
  std::string dir = plat::JoinPath(root, folder);
  std::string path = plat::JoinPath(dir, "company");
  std::string temp = plat::JoinPath(dir, "company.$$$");
  bool whole = plat::FileSize(path) == int64_t(CompHdr::kSize);
  // An open that writes nothing reads the header as it is.
  if (!mayRepair) return whole ? 1 : 0;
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
  if (RefuseIfBooksClosed()) return 0;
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
  if (autoImporting_ || !HasRight(kRightImport, 0, {.change = true})) return;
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
      plat::RenameFile(path, SetAsideName(path));
    }
  }
}

std::string CCompany::SetAsideName(const std::string& waitingPath) {
  const std::string stem = waitingPath.substr(0, waitingPath.size() - 4);
  std::string name = stem + ".err";
  for (int n = 2; plat::FileExists(name) || plat::IsNonPlainFile(name); ++n)
    name = stem + "-" + std::to_string(n) + ".err";
  return name;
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
