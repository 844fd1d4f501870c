// CCompany: the table registry, creation, opening and closing.
#include "core/company/company.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/company/accver.h"
#include "core/company/audit.h"
#include "core/values/date.h"
#include "core/store/durability.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/recfile.h"
#include "core/store/reclist.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"

namespace core {
namespace {

// Fixed orders of the registry. The company's own files ("sync", "accver")
// take their places in them through the pseudo entries below.
constexpr int kSyncEntry = -1;
constexpr int kAccVerEntry = -2;

constexpr int kCreateOrder[] = {
    CCompany::kLetters, CCompany::kReminders, kSyncEntry, CCompany::kGroups, CCompany::kReportFormats,
    CCompany::kStationery, kAccVerEntry, CCompany::kAccounts, CCompany::kPriceLists, CCompany::kVouchers,
    CCompany::kNumbering, CCompany::kCustomFields, CCompany::kBatches, CCompany::kStdRemarks,
    CCompany::kPackaging, CCompany::kProduction, CCompany::kOsBills, CCompany::kOsDocs,
    CCompany::kCusVouTypes, CCompany::kCashCounters, CCompany::kVouPrint};

struct OpenStep {
  int table;
  bool mustSucceed;
};
constexpr OpenStep kOpenOrder[] = {
    {CCompany::kGroups, true},        {kAccVerEntry, true},           {CCompany::kAccounts, true},
    {CCompany::kVouchers, true},      {CCompany::kCopiedVouchers, false}, {CCompany::kHotKeys, false},
    {CCompany::kVouPrint, false},     {CCompany::kCashCounters, true}, {CCompany::kCusVouTypes, true},
    {CCompany::kReportFormats, true}, {CCompany::kStationery, true},  {CCompany::kAccountsAgain, true},
    {CCompany::kPriceLists, true},    {CCompany::kCustomFields, true}, {CCompany::kNumbering, true},
    {CCompany::kBatches, true},       {CCompany::kStdRemarks, true},  {CCompany::kPackaging, true},
    {CCompany::kProduction, true},    {CCompany::kOsBills, true},     {CCompany::kOsDocs, true}};

constexpr int kCloseOrder[] = {
    CCompany::kPriceLists, CCompany::kAccounts, kAccVerEntry, CCompany::kVouchers, CCompany::kBatches,
    CCompany::kStdRemarks, CCompany::kCustomFields, CCompany::kOsBills, CCompany::kOsDocs,
    CCompany::kPackaging, CCompany::kProduction, CCompany::kNumbering, kSyncEntry, CCompany::kHotKeys,
    CCompany::kCusVouTypes, CCompany::kCashCounters, CCompany::kVouPrint};

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// The files of the company folder that the open and the session handle
// themselves, beside the tables: anything but a plain file at one of them
// (a link would be written through, a pipe would hold the open, a folder
// fails every write) refuses the open.
std::string CCompany::NonPlainOwnFile(const std::string& folderPath) {
  static const char* const kOwnFiles[] = {"company", "company.$$$", "sync",     "commits",     "access",
                                          "exUser",  "qlock",       "audInfo",  "accver",      "conscomp",
                                          "rebuild.log", kRebuildMarker, kImportMarker};
  for (const char* name : kOwnFiles)
    if (plat::IsNonPlainFile(plat::JoinPath(folderPath, name))) return name;
  return std::string();
}

namespace {

// Creates one folder; false when it exists already or cannot be made. The
// folder name decides the company, so an existing folder is never reused.
bool CreateNewFolder(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

}  // namespace

CCompany& Company() {
  static CCompany company;
  return company;
}

void CCompany::Join(Table table, TableOps ops) {
  if (table >= 0 && table < kTableCount) tables_[size_t(table)] = std::move(ops);
}

void CCompany::Join(Table table, TableOps ops, Joins& joins) {
  Join(table, std::move(ops));
  joins.Hold(Listening([this, table] { Unjoin(table); }));
}

void CCompany::Unjoin(Table table) {
  if (table < 0 || table >= kTableCount) return;
  tables_[size_t(table)] = {};
  tableFiles_[size_t(table)] = {};
  tableChecks_[size_t(table)] = {};
  recordFiles_[size_t(table)] = {};
}

bool CCompany::IsJoined(Table table) const {
  if (table < 0 || table >= kTableCount) return false;
  const TableOps& ops = tables_[size_t(table)];
  return ops.create || ops.open || ops.close || ops.rebuild;
}

void CCompany::NameFiles(Table table, std::vector<std::string> files) {
  if (table >= 0 && table < kTableCount) tableFiles_[size_t(table)] = std::move(files);
}

void CCompany::NameRecordFiles(Table table, std::vector<RecordFile> files) {
  if (table >= 0 && table < kTableCount) recordFiles_[size_t(table)] = std::move(files);
}

const std::vector<std::string>& CCompany::NamedFiles(Table table) const {
  static const std::vector<std::string> none;
  return table >= 0 && table < kTableCount ? tableFiles_[size_t(table)] : none;
}

const std::vector<CCompany::RecordFile>& CCompany::RecordFiles(Table table) const {
  static const std::vector<RecordFile> none;
  return table >= 0 && table < kTableCount ? recordFiles_[size_t(table)] : none;
}

bool CCompany::HasCheck(Table table) const {
  return table >= 0 && table < kTableCount && static_cast<bool>(tableChecks_[size_t(table)]);
}

void CCompany::JoinCheck(Table table, TableCheck check) {
  if (table >= 0 && table < kTableCount) tableChecks_[size_t(table)] = std::move(check);
}

void CCompany::ClearTables() {
  tables_ = {};
  tableFiles_ = {};
  tableChecks_ = {};
  recordFiles_ = {};
  hooks = Hooks{};
}

void CCompany::UpdateContext() {
  CompanyContext& ctx = CompanyCtx();
  ctx.decimals = hdr.digits;
  ctx.bookStart = hdr.bookStart;
  ctx.booksCount = hdr.booksCount;
  ctx.firstMonth = hdr.firstMonth;
  ctx.curDate = hdr.curDate;
  ctx.dateFormat = hdr.dateFormat;
  ctx.lockDate = hdr.lockDate;
  ctx.amtInMillions = CurUser().amtInMillions != 0;
  ctx.currHigh = hdr.currHigh;
  ctx.currLow = hdr.currLow;
  ctx.mayChangeCurYear = [this](bool show) { return HasRight(0, kRightChangeYear, {.change = false, .tell = show != 0}) != 0; };
  ctx.createBooks = [this](int32_t lastMonth) { return CreateBooksTo(lastMonth) != 0; };
  ctx.takeUpBooks = [this] { TakeUpBooksOnDisk(); };
  ctx.takeUpGuards = [this] { WriteSectionStarted(); };
  GateWrites();
}

void CCompany::SectionEnded() {
  // Another computer moved the current year: the year's counts and lists
  // follow once the section is over.
  if (yearMovedHere_ && isOpen) {
    yearMovedHere_ = false;
    if (hooks.countYearVouchers) hooks.countYearVouchers();
    if (hooks.refreshUi) hooks.refreshUi();
  }
  if (hooks.sectionEnded) hooks.sectionEnded();
}

void CCompany::SectionRolledBack() {
  if (!isOpen) return;
  if (hooks.sectionRolledBack) hooks.sectionRolledBack();
  UpdateStatusPanes();
}

bool CCompany::IsServer() {
  return Global().serverComputer != 0;
}

int CCompany::RunTableCreates() {
  for (int t : kCreateOrder) {
    int ok = 1;
    if (t == kSyncEntry)
      ok = Sync().Create();
    else if (t == kAccVerEntry)
      ok = CAccVer::Create();
    else if (tables_[size_t(t)].create)
      ok = tables_[size_t(t)].create();
    if (!ok) return 0;
  }
  return 1;
}

int CCompany::OpenTables() {
  for (const OpenStep& s : kOpenOrder) {
    int ok = 1;
    if (s.table == kAccVerEntry)
      ok = CAccVer::Open();
    else if (tables_[size_t(s.table)].open)
      ok = tables_[size_t(s.table)].open();
    if (!ok && s.mustSucceed) {
      ReportTableFailure(s.table == kAccVerEntry ? std::vector<std::string>{"accver"} : tableFiles_[size_t(s.table)]);
      return 0;
    }
  }
  if (hooks.validateHotKeys) hooks.validateHotKeys();
  return 1;
}

// The open never fails without a word: the first missing file of the table
// is named (61272), else as one that does not open (61270) the first that
// is not a plain file (a link, a folder), else the first. A table that
// names no files reports its own failures.
void CCompany::ReportTableFailure(const std::vector<std::string>& files) {
  for (const std::string& name : files)
    if (!plat::FileExists(plat::JoinPath(FolderPath(), name))) {
      MsgBoxId(kMsgFileMissing, name);
      return;
    }
  // One this person may not write, where the open writes its files.
  if (!Global().FilesReadOnly())
    for (const std::string& name : files)
      if (const int why = plat::WriteDenied(plat::JoinPath(FolderPath(), name))) {
        MsgBoxId(why == EROFS ? kMsgReadOnlyDisk : kMsgNoWritePermission, plat::JoinPath(FolderPath(), name));
        return;
      }
  for (const std::string& name : files)
    if (plat::IsNonPlainFile(plat::JoinPath(FolderPath(), name))) {
      MsgBoxId(kMsgFileWontOpen, name);
      return;
    }
  if (!files.empty()) MsgBoxId(kMsgFileWontOpen, files.front());
}

FileFault CCompany::CheckFolder(const std::string& folderPath, bool countersToOpen) const {
  if (const std::string odd = NonPlainOwnFile(folderPath); !odd.empty()) return {FileFault::kNotPlain, odd};
  if (FileFault f = CheckPlainFile(folderPath, "company")) return f;
  if (!HdrOpens(folderPath)) return {FileFault::kDamaged, "company"};
  // The open's order first, then the tables it leaves to their dialogs.
  std::vector<int> order;
  std::array<bool, kTableCount> listed{};
  for (const OpenStep& s : kOpenOrder)
    if (s.table >= 0) {
      order.push_back(s.table);
      listed[size_t(s.table)] = true;
    }
  for (int t = 0; t < kTableCount; ++t)
    if (!listed[size_t(t)]) order.push_back(t);
  for (int t : order) {
    for (const std::string& name : tableFiles_[size_t(t)])
      if (FileFault f = CheckPlainFile(folderPath, name)) return f;
    for (const RecordFile& r : recordFiles_[size_t(t)]) {
      const std::string data = plat::JoinPath(folderPath, r.name);
      if (r.optional && !plat::FileExists(data) && !plat::IsNonPlainFile(data) && !plat::FileExists(data + ".$$_"))
        continue;
      const RecValidator validate = r.validator;
      std::function<bool(const uint8_t*, int32_t)> accept;
      if (validate) accept = [validate](const uint8_t* rec, int32_t i) { return validate(rec, i, 0, 0) != 0; };
      if (FileFault f = CheckRecordFile(folderPath, r.name, r.recSize, 0, accept, countersToOpen)) return f;
    }
    if (const TableCheck& check = tableChecks_[size_t(t)])
      if (FileFault f = check(folderPath)) return f;
  }
  return {};
}

void CCompany::CloseTables(bool keepSync) {
  for (int t : kCloseOrder) {
    if (t == kSyncEntry) {
      if (!keepSync) Sync().CloseSync();
    } else if (t == kAccVerEntry) {
      CAccVer::Close();
    } else if (tables_[size_t(t)].close) {
      tables_[size_t(t)].close();
    }
  }
}

int CCompany::Create(CompHdr& h, const std::string& dataPath) {
  Close(1);
  if (!dataPath.empty()) Global().SetDataPath(dataPath);
  const std::string& root = Global().DataPath();
  if (h.folder.empty()) {
    std::string stem;
    for (char c : h.name)
      if (stem.size() < 5 && IsLetter(static_cast<unsigned char>(c))) stem += c;
    stem.resize(5, '_');
    std::string folder = stem + ".cmp";
    if (!CreateNewFolder(plat::JoinPath(root, folder))) {
      folder.clear();
      for (int n = 0; n <= 999; ++n) {
        char name[16];
        snprintf(name, sizeof name, "%s%03d.cmp", stem.c_str(), n);
        if (CreateNewFolder(plat::JoinPath(root, name))) {
          folder = name;
          break;
        }
      }
      if (folder.empty()) return 0;
    }
    h.folder = folder;
  } else if (!plat::MakePath(plat::JoinPath(root, h.folder))) {
    return 0;
  }
  h.vnumYearMonth = FloorMod(h.firstMonth, 12);
  hdr = h;
  curUser = 0;
  hdr.curDate = MakeDate(hdr.firstMonth, 1);
  Global().SetCompanyPath(FolderPath());
  UpdateContext();
  int ok = SaveHdr();
  if (ok) ok = plat::MakePath(plat::JoinPath(FolderPath(), "autoimp"));
  if (ok) ok = RunTableCreates();
  SyncFolder(FolderPath());
  SyncFolder(root);
  h = hdr;
  // Not open yet: the caller opens it.
  hdr.folder.clear();
  Global().SetCompanyPath("");
  return ok ? 1 : 0;
}

int CCompany::Modify(const CompHdr& edited) {
  std::string folder = hdr.folder;
  hdr = edited;
  hdr.folder = folder;
  UpdateContext();
  return SaveHdr();
}

void CCompany::ClearReadOnly(const std::string& path) {
  // Links are not followed: what they point at is not the company's.
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return;
  if (!(st.st_mode & S_IWUSR)) ::chmod(path.c_str(), st.st_mode | S_IWUSR);
  if (!S_ISDIR(st.st_mode)) return;
  for (const std::string& f : plat::ListFolder(path, "*")) ClearReadOnly(plat::JoinPath(path, f));
  for (const std::string& d : plat::ListFolder(path, "*", true)) ClearReadOnly(plat::JoinPath(path, d));
}

// Undoes a failed open after the header was taken over.
void CCompany::Abandon(bool tablesOpen, SectionSlot* section) {
  if (section) section->reset();
  if (tablesOpen) CloseTables();
  Sync().CloseSync();
  CAccVer::Close();
  isOpen = false;
  openingReadOnly_ = false;
  readOnlyUser_ = false;
  hdr.folder.clear();
  hdrBase_.clear();
  hdrDiskRaw_.clear();
  GateWrites();
  Global().SetCompanyPath("");
  Global().networkFlag = 0;
}

namespace {

std::string ReadSmallFile(const std::string& path) {
  plat::File f = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  if (!f.IsOpen()) return std::string();
  int64_t n = f.Size();
  if (n <= 0 || n > 4096) return std::string();
  std::string s(size_t(n), '\0');
  s.resize(f.ReadAt(s.data(), s.size(), 0));
  return s;
}

}  // namespace

int CCompany::Open(const std::string& folder, const OpenAsk& ask) {
  consolRecovered_ = ConsolRecovered::kNotYet;
  recoveryTells_.clear();
  const int opened = OpenSteps(folder, ask);
  // Also when the open stopped further on: the books were recovered all the same.
  TellRecovery();
  return opened;
}

// The open in its steps (numbered as the open's order); each step that
// fails has said why and undone what it took.
int CCompany::OpenSteps(const std::string& folder, const OpenAsk& ask) {
  const std::string& dataPath = ask.dataPath;
  // 1. A request made for the company open until now stays in its folder;
  // here it is void.
  if (isOpen) NoteRebuildRequest();
  Global().ClearRebuild();
  if (isOpen && core::EqualNoCase(hdr.folder, folder) && (dataPath.empty() || dataPath == Global().DataPath())) return 1;
  std::string root = dataPath.empty() ? Global().DataPath() : dataPath;
  std::string dir = plat::JoinPath(root, folder);

  bool onlyRead = false;
  if (!CheckFolderForOpen(root, folder, dir, ask.readOnly, onlyRead)) return 0;
  std::vector<uint8_t> buf(CompHdr::kSize, 0);
  if (!ReadHdrForOpen(dir, dataPath, ask.backupClosed ? 1 : 0, buf)) return 0;
  const int32_t version = plat::GetI32(buf.data(), 0);
  // A read-only open is closed to writing from here, before its locks and
  // tables are opened.
  openingReadOnly_ = ask.readOnly;
  if (!TakeHdrOver(folder, dir, buf, version)) {
    openingReadOnly_ = false;
    return 0;
  }
  Global().SetFilesReadOnly(onlyRead);

  // 8. Locks.
  if (!Sync().OpenLoop()) {
    Abandon(false);
    return 0;
  }
  if (!RefuseUnfinishedImport(dir)) return 0;
  // 9.
  if (version < kDataVersion) Global().SetRebuild(CGlobal::kRebuildOldVersion);
  // Refused before the open marks anything: a stopped writer's mark stays
  // in "sync" for the open that can write.
  if (RefusedUnrepaired(false, false, nullptr)) return 0;
  // Noted before the open's section writes its own mark over a stopped
  // writer's in "sync"; an older version's request is read again from the
  // header by every open, and is noted once the user is known (step 15).
  if (Global().RebuildReasonCode() != CGlobal::kRebuildOldVersion) NoteRebuildRequest();
  // 10. The open runs in a write section.
  SectionSlot section;
  if (!EnterOpenSection(section, SectionId::kOpen)) {
    Abandon(false);
    return 0;
  }
  // 17, before the tables: the open knows who works here before it
  // repairs or makes anything (a user with Read Only Access closes the
  // company to writing). The login needs only the header.
  if (!ChooseUser(section, ask.askLogin ? 1 : 0, ask.user)) return 0;
  if (RefusedUnrepaired(false, false, &section)) return 0;
  if (!OpenTablesAndRebuild(section)) return 0;
  if (!SettleUser(section, dir, ask.readOnly ? 1 : 0)) return 0;
  if (!FinishOpen(section, ask.addInternal ? 1 : 0)) return 0;
  TellRecovery();
  // 26-28.
  ShowCompanyNote();
  if (hooks.showDueReminders) hooks.showDueReminders();
  if (hdr.multiUser == 0) Sync().GoExclusive();
  return 1;
}

int CCompany::OpenForCheck(const std::string& folder, const std::string& dataPath) {
  Global().ClearRebuild();
  const std::string dir = plat::JoinPath(dataPath, folder);
  bool onlyRead = false;
  if (!CheckFolderForOpen(dataPath, folder, dir, false, onlyRead)) return 0;
  std::vector<uint8_t> buf(CompHdr::kSize, 0);
  if (!ReadHdrForOpen(dir, dataPath, 0, buf)) return 0;
  const int32_t version = plat::GetI32(buf.data(), 0);
  if (!TakeHdrOver(folder, dir, buf, version)) return 0;
  if (!Sync().OpenLoop()) {
    Abandon(false);
    return 0;
  }
  SectionSlot section;
  if (!EnterOpenSection(section, SectionId::kOpen)) {
    Abandon(false);
    return 0;
  }
  // A consolidated company's books are recovered as its open recovers
  // them, before any table reads them; the check tells nothing of it.
  consolRecovered_ = ConsolRecovered::kNotYet;
  const bool recovered = !hdr.isConsol || !Global().RebuildPending() || RecoverConsolidated(section);
  recoveryTells_.clear();
  if (!recovered) return 0;
  if (!OpenTables()) {
    Abandon(true, &section);
    return 0;
  }
  if (hdr.isConsol) LoadMembers();
  const bool repair = hooks.checkGroupTree && !hooks.checkGroupTree();
  SetYearFromDate();
  section.reset();
  isOpen = true;
  checkOnly_ = true;
  if (repair) return -2;
  return Global().RebuildPending() ? -1 : 1;
}

// 2-4. The folder is a folder, the open's own files plain files, writable
// (or, opened read-only, only read), no error report of this build, a
// whole header.
int CCompany::CheckFolderForOpen(const std::string& root, const std::string& folder, const std::string& dir,
                                 bool readOnly, bool& onlyRead) {
  // A company folder is a folder of the data root itself: one that is a link
  // leads to files that are not this company's (damage, never followed).
  struct stat st;
  if (::lstat(dir.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    MsgBoxId(1412);
    return 0;
  }
  // Nor is a file that the open itself reads or writes anything but a plain
  // file. Checked before anything in the folder is touched. (Table files are
  // opened without following links; one that is not a plain file fails its
  // table's open, which names it.)
  if (const std::string odd = NonPlainOwnFile(dir); !odd.empty()) {
    MsgBoxId(kMsgNotPlainFile, odd);
    return 0;
  }
  // A read-only open changes nothing there, not even a file's mode: where
  // this person may not write, its files are only read. Any other open
  // needs to write them, and says why it cannot: never a lock held
  // elsewhere, which is not the cause.
  if (!readOnly) ClearReadOnly(dir);
  int why = 0;
  const std::string unwritable = FirstUnwritable(dir, readOnly, &why);
  if (!unwritable.empty() && !readOnly) {
    MsgBoxId(why == EROFS ? kMsgReadOnlyDisk : kMsgNoWritePermission, unwritable);
    return 0;
  }
  onlyRead = !unwritable.empty();
  // An error report asks for a rebuild, which a read-only open never makes:
  // the report stays, unasked about, for the open that can write.
  // So does a header save cut short ("company" torn, its whole copy
  // beside it), which only an open that writes finishes.
  const bool hdrCutShort = plat::FileSize(plat::JoinPath(dir, "company")) != int64_t(CompHdr::kSize) &&
                           plat::FileSize(plat::JoinPath(dir, "company.$$$")) == int64_t(CompHdr::kSize);
  if (readOnly && (ErrorReportWaits(dir) || hdrCutShort)) {
    MsgBoxId(onlyRead ? kMsgRepairBeforeReading : kMsgRepairNotReadOnly);
    return 0;
  }
  // The rebuild a report asks for is noted in the folder before the report
  // goes: it must outlive a power failure and an open that fails further on
  // (the company held elsewhere, a version refused).
  if (!CheckPostInfo(dir, [&] { NoteRebuildRequestIn(dir); })) {
    MsgBoxId(1412);
    return 0;
  }
  return CheckHdrFile(root, folder, !readOnly) ? 1 : 0;
}

// 5. Reads the header; the previous company closes first.
int CCompany::ReadHdrForOpen(const std::string& dir, const std::string& dataPath, int backup,
                             std::vector<uint8_t>& buf) {
  plat::File f = plat::OpenFile(plat::JoinPath(dir, "company"), plat::Access::Read, plat::Share::DenyNone,
                                plat::Disposition::OpenExisting);
  if (!f.IsOpen()) return 0;
  // A request found for this company (its error report) is held aside
  // while the previous company closes: it belongs to this folder only.
  const bool pending = Global().RebuildPending();
  const int reason = Global().RebuildReasonCode();
  const std::string detail = Global().RebuildDetail();
  Global().ClearRebuild();
  Close(backup);
  if (pending) Global().SetRebuild(reason, detail);
  if (!dataPath.empty()) Global().SetDataPath(dataPath);
  return f.ReadAt(buf.data(), buf.size(), 0) == buf.size() ? 1 : 0;
}

// 6-7. The version gate, then the header taken over with the rebuild a
// marker of an earlier run still requests.
int CCompany::TakeHdrOver(const std::string& folder, const std::string& dir, const std::vector<uint8_t>& buf,
                          int32_t version) {
  if (version >= kDataVersion + 1) {
    MsgBoxId(1383, version / 100000, (version / 1000) % 100, version % 1000);
    return 0;
  }
  if (version / 1000 != kDataVersion / 1000) {
    MsgBoxId(1384, version / 100000, (version / 1000) % 100, version % 1000);
    return 0;
  }
  hdr.Decode(buf.data());
  // What was read, as this program encodes it: the base of later saves.
  hdrBase_.assign(CompHdr::kSize, 0);
  hdr.Encode(hdrBase_.data());
  hdrDiskRaw_ = buf;
  hdr.folder = folder;
  curUser = 0;
  if (!HdrYearsInRange()) {
    hdr = CompHdr{};
    hdrBase_.clear();
    hdrDiskRaw_.clear();
    MsgBoxId(1412);
    return 0;
  }
  Global().SetCompanyPath(dir);
  Global().networkFlag = 1;
  UpdateContext();
  RepairCurDate();
  // A rebuild requested in an earlier run and never finished. The marker's
  // presence is the request; one found empty (its rewrite cut short) has
  // lost only its reason.
  if (plat::FileExists(plat::JoinPath(dir, kRebuildMarker))) {
    std::string marker = ReadSmallFile(plat::JoinPath(dir, kRebuildMarker));
    size_t nl = marker.find('\n');
    int reason = std::atoi(marker.substr(0, nl).c_str());
    Global().SetRebuild(reason > 0 ? reason : CGlobal::kRebuildErrorReport,
                        nl == std::string::npos ? std::string() : marker.substr(nl + 1));
  }
  return 1;
}

// The open's write sections: a stopped writer's flag is known (reason 3)
// and must not stop the program here.
int CCompany::EnterOpenSection(SectionSlot& section, SectionId id) {
  Global().rebuildRunning = true;
  try {
    section.emplace(id);
  } catch (...) {
    Global().rebuildRunning = false;
    throw;
  }
  Global().rebuildRunning = false;
  if (!*section) section.reset();
  return section ? 1 : 0;
}

// 11-15. Every subsystem's files, rebuilt first while a rebuild is pending.
int CCompany::OpenTablesAndRebuild(SectionSlot& section) {
  // Until the rebuild holds the company alone, a counter unlike its data
  // is only recorded: another computer may be at work in it. (A
  // consolidated company's books are recovered their own way.)
  struct CountsWait {
    explicit CountsWait(bool on) { Global().countsWait = on; }
    ~CountsWait() {
      Global().countsWait = false;
      CRecFile::ForgetWaitingCounts();
    }
  } countsWait(!hdr.isConsol);
  for (;;) {
    // A consolidated company's books are recovered before any table reads
    // them: they are never derived from vouchers (company_recover.cpp). A
    // company closed to writing is refused first, as any is.
    if (hdr.isConsol && Global().RebuildPending() &&
        (RefusedUnrepaired(false, false, &section) || !RecoverConsolidated(section)))
      return 0;
    // 11. Every subsystem's files.
    if (!OpenTables()) {
      Abandon(true, &section);
      return 0;
    }
    // 12.
    if (hdr.isConsol)
      LoadMembers();
    else if (!Global().reconsolidating)
      members.count = 0;
    // 13. A company closed to writing is refused, never repaired.
    const bool treeBroken = hooks.checkGroupTree && !hooks.checkGroupTree();
    if (RefusedUnrepaired(true, treeBroken, &section)) return 0;
    if (treeBroken) RepairGroups();
    // 14.
    SetYearFromDate();
    // 15. A pending rebuild runs on the server computer only.
    if (!Global().RebuildPending()) return 1;
    // What a table's open found unfinished in a consolidated company: its
    // books are recovered again with the tables closed, once; then taken as
    // they are.
    if (HowBooksRecover() != Recovery::kRebuild) {
      if (consolRecovered_ == ConsolRecovered::kLeft) {
        Global().ClearRebuild();
        return 1;
      }
      CloseTables(true);
      continue;
    }
    NoteRebuildRequest();
    if (!IsServer()) {
      DebugLog("CCompany::Open 3\n");
      Global().Fatal("The company data needs rebuilding. Please open the company from the server");
    }
    // The reason is told with no section held: no other computer's write
    // waits on the box.
    section.reset();
    Global().ShowRebuildReason();
    // The books a stopped writer left are derived again from the vouchers
    // before anything is read.
    if (!RebuildBooks()) {
      Abandon(true);
      return 0;
    }
    Global().ClearRebuild();
    // The subsystems open their rebuilt files afresh.
    CloseTables(true);
    if (!EnterOpenSection(section, SectionId::kOpenRepair)) {
      Abandon(true);
      return 0;
    }
  }
}

// A company closed to writing (a read-only open) is refused, never
// repaired: where its books need a repair - a rebuild asked for (a stopped
// writer's mark, a count unlike its data, "rebuild.pending", an error
// report, an older version) or, with its tables open, a broken group tree -
// nothing is cut, rebuilt, noted or asked, and the open says that one that
// can write must repair them first; another computer working in the company
// goes on. True when refused (the open undone).
bool CCompany::RefusedUnrepaired(bool tablesOpen, bool treeBroken, SectionSlot* section) {
  if (!ClosedToWriting() || (!treeBroken && !Global().RebuildPending())) return false;
  const int words = RepairRefusal(!treeBroken && Global().RebuildReasonCode() == CGlobal::kRebuildOldVersion);
  Abandon(tablesOpen, section);
  Global().ClearRebuild();
  MsgBoxId(words);
  return true;
}

// The words of a refused repair name what the person can do: open it
// where its folder can be written, without Read Only Mode, or as a user
// who may write (the cause as it is: books left unfinished, or data of an
// older version).
int CCompany::RepairRefusal(bool olderVersion) const {
  if (Global().FilesReadOnly()) return olderVersion ? kMsgOlderBeforeReading : kMsgRepairBeforeReading;
  if (readOnlyUser_) return olderVersion ? kMsgOlderForWriter : kMsgRepairForWriter;
  return olderVersion ? kMsgOlderNotReadOnly : kMsgRepairNotReadOnly;
}

// 17. The user: the one given, or the login's. Made before the tables are
// opened, so that nothing is repaired or made before the open knows whether
// he may write.
// His usage-audit period begins once the tables are open (SettleUser): an
// open that fails before leaves the audit as it was.
int CCompany::ChooseUser(SectionSlot& section, int askLogin, int user) {
  if (!askLogin) {
    curUser = (user >= 0 && user < kMaxUsers) ? user : 0;
    readOnlyUser_ = (CurUser().maskA & kRightReadOnly) != 0;
    UpdateContext();
    return 1;
  }
  choosingUser_ = true;
  const int chosen = Login(section);
  choosingUser_ = false;
  if (!chosen) Abandon(false, &section);
  return chosen;
}

// 16, 17's usage audit, 18-19. Markers of stopped programs go, then the
// user's audit period begins, his watches and the working date.
int CCompany::SettleUser(SectionSlot& section, const std::string& dir, int readOnlyArg) {
  for (const std::string& name : plat::ListFolder(dir, "compopen.*")) plat::DeleteIfUnheld(plat::JoinPath(dir, name));
  CAudit::Begin(CurUser().name);
  readOnly = readOnlyArg != 0;
  openingReadOnly_ = false;
  UpdateContext();
  if (hooks.loadWatches) hooks.loadWatches(curUser);
  if (!SettleWorkingDate(section)) {
    Abandon(true, &section);
    CAudit::Reset();
    return 0;
  }
  return 1;
}

// 20-25. The books to the end of the current year, the company's lists,
// the header's version, the end of the open's section, then the scripts
// (their load and company-open handlers may wait on the person: no other
// computer's write waits on them). 0 when the scripts do not load.
int CCompany::FinishOpen(SectionSlot& section, int refresh) {
  // Nothing is made in a company closed to writing (ExtendBooks).
  ExtendBooks(hdr.firstMonth + 11);
  if (hooks.countYearVouchers) hooks.countYearVouchers();
  if (hooks.refreshMasks) hooks.refreshMasks();
  isOpen = true;
  if (hooks.clearAddedVouchers) hooks.clearAddedVouchers();
  if (hooks.refreshUi) hooks.refreshUi();
  if (refresh && hooks.addInternalAccs) hooks.addInternalAccs();
  if (hooks.resetScriptContext) hooks.resetScriptContext();
  // 22-23 (the files of "autoimp" are imported once the open has finished).
  if (hooks.loadSkin && !hooks.loadSkin(curUser)) hooks.loadSkin(curUser);
  LoadLogos();
  if (hdr.version < kDataVersion) {
    hdr.version = kDataVersion;
    SaveHdr();
  }
  section.reset();
  if (hooks.loadScripts && !hooks.loadScripts(hdr.compType)) {
    Abandon(true);
    return 0;
  }
  if (hooks.onCompanyOpen) hooks.onCompanyOpen();
  ClaimSession();
  if (!readOnly) AutoImport();  // a read-only open writes nothing
  return 1;
}

// 26. The company note, offered for editing when it is to be shown (to be
// read only, in a read-only open and for a user with Read Only Access).
void CCompany::ShowCompanyNote() {
  if (!hdr.showNote || hdr.note.empty()) return;
  std::string note = hdr.note;
  const bool mayWrite = BooksWriteRefusal() == 0;
  if (!GetHost().ShowNotes("Company Note", note, mayWrite) || !mayWrite) return;
  size_t b = note.find_first_not_of(" \t\r\n"), e = note.find_last_not_of(" \t\r\n");
  hdr.note = b == std::string::npos ? std::string() : note.substr(b, e - b + 1);
  if (hdr.note.size() >= CompHdr::kNoteSize) hdr.note.resize(CompHdr::kNoteSize - 1);
  SaveHdr();
}

void CCompany::Close(int backup) {
  if (!isOpen) {
    // No folder stays closed at the file layer past its company (a header
    // emptied in place leaves no company to close).
    GateWrites();
    // An open cut short (the fatal stop refused by a test host) leaves its
    // files and read sections behind (its write section ended as the stop
    // unwound it).
    if (!hdr.folder.empty() && Sync().IsOpen()) {
      while (Sync().ReadDepth() > 0) EndRead();
      Abandon(true);
    }
    return;
  }
  // 2.
  NoteRebuildRequest();
  SaveHdr();
  isOpen = false;
  {
    RecentInfo info;
    info.name = hdr.name;
    info.addr1 = hdr.addr1;
    info.addr2 = hdr.addr2;
    info.addr3 = hdr.addr3;
    info.addr4 = hdr.addr4;
    info.folder = hdr.folder;
    if (hooks.recentCounts) hooks.recentCounts(info.accounts, info.items, info.vouchers);
    std::string prog = Global().ProgramPath().empty() ? plat::ProgramFolder() : Global().ProgramPath();
    UpdateRecentCompanies(prog, info);
  }
  // 3-4.
  CloseTables();
  ReleaseSession();
  if (hooks.freeScripts) hooks.freeScripts();
  // 5. The backup request for the companion, never seen half-made.
  if (backup) {
    std::string stem = hdr.folder;
    if (stem.size() > 4 && core::EqualNoCase(stem.substr(stem.size() - 4), ".cmp")) stem.resize(stem.size() - 4);
    std::string bk = plat::JoinPath(Global().DataPath(), stem + ".bk");
    {
      plat::File f = plat::OpenFile(bk, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::CreateAlways);
    }
    plat::RenameFile(bk, plat::JoinPath(Global().DataPath(), stem + ".bkr"));
    CAudit::End();
  }
  // 6.
  hdr.folder.clear();
  hdrBase_.clear();
  hdrDiskRaw_.clear();
  yearMovedHere_ = false;
  readOnly = false;
  checkOnly_ = false;
  readOnlyUser_ = false;
  GateWrites();
  Global().SetCompanyPath("");
  Global().networkFlag = 0;
}

}  // namespace core
