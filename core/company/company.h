// CCompany: the one open company. Creates a company folder with its files,
// opens a company (checks and repair, locks, every subsystem's files through
// the table registry, rebuild, login, working date), saves its header
// safely, closes it with the backup request, moves between financial years,
// locks its data and orchestrates the rebuild of its books. Also the rights
// of the current user (core/company/rights.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/company/comphdr.h"
#include "core/store/recfile.h"
#include "core/store/section.h"
#include "platform/sys/file.h"
#include "core/host/event.h"

namespace core {

// The files of a consolidated company's books, which a reconsolidation
// writes and every committed change keeps (core/store/kept_books.h): the
// group and account tables with their counters, the account list's version
// and the month postings "t%04d". Nothing else of the company (its header,
// members, vouchers, scripts' values, users' files, the usage audit) is
// kept or put back.
bool IsConsolBooks(const std::string& name);

// File "conscomp", 956 bytes: the members of a consolidated company.
struct MemberCoList {
  static constexpr size_t kSize = 956;
  static constexpr int kMax = 50;
  struct Member {
    std::string shortName;  // 6 bytes, up to 5 characters
    std::string folder;     // 13 bytes
  };
  int32_t count = 0;
  std::array<Member, kMax> members{};

  void Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
};

// Messages: a file of the company that is missing, and one that exists but
// does not open (held elsewhere, damaged); both name the file.
constexpr int kMsgFileMissing = 61272;
constexpr int kMsgFileWontOpen = 61270;
// A file of the company that is a link, a folder or a pipe.
constexpr int kMsgNotPlainFile = 61310;
// The company's folder or a file of it that this person may not write (no
// permission; a read-only disk), named by its path: only a read-only open
// can have such a company.
constexpr int kMsgNoWritePermission = 65114;
constexpr int kMsgReadOnlyDisk = 65115;
// The open put back the books a reconsolidation stopped on a computer
// (named) had kept before it emptied them.
constexpr int kMsgReconPutBack = 65113;
// A consolidated company's books to be put back, a file of which cannot be
// written: after a reconsolidation stopped on a computer (named; what the
// file holds, why), or for another cause (what the file holds, why). The
// open is refused; the keep waits.
constexpr int kMsgBooksWaitPutBack = 65132;
constexpr int kMsgConsolPutBackBlocked = 65142;
// A consolidated company's books put back as its last finished
// reconsolidation left them, for a cause other than a stopped
// reconsolidation (its details).
constexpr int kMsgConsolPutBack = 65140;
// A consolidated company's books that needed recovering left as they are
// (the company, why no copy served, the details): reconsolidate it.
constexpr int kMsgConsolLeftAsTheyAre = 65141;
// A damaged file of a company closed to writing: read as its defaults and
// left as it is (nothing set aside, nothing made again); names the file.
constexpr int kMsgDamagedLeftAlone = 65125;
// Today's month has no books and the company is closed to writing: the
// current date is not moved to today and no books are offered (57732).
constexpr int kMsgNoBooksMadeClosed = 65124;
// Books that need repairing (left unfinished, or of an older version) in a
// company closed to writing: an open that can write must repair them first.
// The words say what the person can do: open it where the folder can be
// written (its files only read here), without Read Only Mode, or as a user
// who may write.
constexpr int kMsgRepairBeforeReading = 65126;
constexpr int kMsgRepairNotReadOnly = 65161;
constexpr int kMsgRepairForWriter = 65162;
constexpr int kMsgOlderBeforeReading = 65163;
constexpr int kMsgOlderNotReadOnly = 65164;
constexpr int kMsgOlderForWriter = 65165;
// A company an import left unfinished (its mark still in the folder),
// named: removed by the import that stopped, or offered for removal by an open.
constexpr int kMsgImportRemoved = 65127;
constexpr int kMsgImportUnfinished = 65128;

// How a company is opened: from the data folder `dataPath` ("" the
// program's); the company open now closed with its backup; the user
// logging in, else `user` taken as is; read-only; the internal accounts
// added (a company just made).
struct OpenAsk {
  std::string dataPath{};
  bool backupClosed = false;
  bool askLogin = false;
  bool readOnly = false;
  bool addInternal = false;
  int user = 0;
};

// What a rights check asks: whether the user may change the company (a
// read-only open or user is refused), and whether a refusal is told.
struct RightAsk {
  bool change = false;
  bool tell = false;
};

class CCompany {
 public:
  // ---- The registry of subsystem tables -------------------------------
  // Each subsystem joins its slot with the operations it has; the company
  // calls them in the fixed orders of creation, opening, closing and
  // rebuilding. A slot nobody joined has nothing to do (its subsystem is
  // not part of this build yet).
  enum Table {
    kLetters, kReminders, kGroups, kReportFormats, kStationery, kAccounts, kAccountsAgain,
    kPriceLists, kVouchers, kNumbering, kCustomFields, kBatches, kStdRemarks, kPackaging,
    kProduction, kOsBills, kOsDocs, kCusVouTypes, kCashCounters, kVouPrint, kCopiedVouchers,
    kHotKeys, kTableCount
  };
  struct TableOps {
    std::function<int()> create;   // company creation: nonzero on success
    std::function<int()> open;     // company open: nonzero on success
    std::function<void()> close;   // company close
    std::function<int()> rebuild;  // one step of the rebuild of the books
  };
  void Join(Table table, TableOps ops);
  // Joins a table for as long as `joins` holds it: their end unjoins it.
  void Join(Table table, TableOps ops, Joins& joins);
  // Takes a table out of the registry: its operations, named files and check.
  void Unjoin(Table table);
  // Whether a subsystem has joined the table (any of its operations).
  bool IsJoined(Table table) const;
  // Whether a table's files in a company folder that is not open read as
  // files of their kind (beyond its named files being there and plain); only
  // reads. A restore asks (CheckFolder) before it replaces a company.
  using TableCheck = std::function<FileFault(const std::string& folderPath)>;
  void JoinCheck(Table table, TableCheck check);
  // The files of a table (in the company folder) that its open needs: when
  // the open fails, the first missing one, else the first, is named. A table
  // that names none reports its own failures.
  void NameFiles(Table table, std::vector<std::string> files);
  // The record files of a table (name, record size, the validator its reads
  // pass records through): a restore checks each one as the open will open
  // it (CheckRecordFile), every record through its validator.
  struct RecordFile {
    std::string name;
    int32_t recSize = 0;
    RecValidator validator = nullptr;
    // Made on first use: a company may lack it (the open then makes it).
    bool optional = false;
  };
  void NameRecordFiles(Table table, std::vector<RecordFile> files);
  // What a table's subsystem gave beside its operations (the join test
  // holds every table to the files and checks it must have).
  const std::vector<std::string>& NamedFiles(Table table) const;
  const std::vector<RecordFile>& RecordFiles(Table table) const;
  bool HasCheck(Table table) const;
  void ClearTables();

  // Seams of later subsystems (one filler each) and events (any number of
  // listeners: opened, extended, refreshed, a change section ended),
  // called at fixed points of the lifecycle. Unset ones do nothing (or
  // succeed).
  struct Hooks {
    core::Seam<int()> checkGroupTree{"Company().hooks.checkGroupTree"};  // CGrpList::CheckTree: nonzero = sound
    core::Seam<void()> repairGroupLinks{"Company().hooks.repairGroupLinks"};  // rebuild the group tree's links
    core::Seam<void()> repairAccountChains{"Company().hooks.repairAccountChains"};  // then the account chains
    core::Seam<int()> validateHotKeys{"Company().hooks.validateHotKeys"};  // CHotKeys::Validate
    core::Seam<int(int32_t compType)> loadScripts{"Company().hooks.loadScripts"};  // company scripts of the type
    core::Seam<void()> freeScripts{"Company().hooks.freeScripts"};  // company and module script
    // Posting files, voucher statistics, numbering counters up to the month.
    core::Event<void(int32_t lastMonth)> extendPostings{"Company().hooks.extendPostings"};
    core::Event<void(int32_t lastMonth)> extendVoucherStats{"Company().hooks.extendVoucherStats"};
    core::Event<void(int32_t lastMonth)> extendNumbering{"Company().hooks.extendNumbering"};
    core::Seam<void()> countYearVouchers{"Company().hooks.countYearVouchers"};
    core::Seam<void()> refreshMasks{"Company().hooks.refreshMasks"};  // predefined groups' masks
    core::Seam<void()> addInternalAccs{"Company().hooks.addInternalAccs"};
    core::Seam<void(int user)> loadWatches{"Company().hooks.loadWatches"};
    core::Event<void()> refreshWatches{"Company().hooks.refreshWatches"};
    core::Seam<void()> clearAddedVouchers{"Company().hooks.clearAddedVouchers"};  // vouchers added in this run
    core::Event<void()> refreshUi{"Company().hooks.refreshUi"};  // lists, status bar, main window
    core::Seam<void()> resetScriptContext{"Company().hooks.resetScriptContext"};  // CScript::ResetContext
    core::Event<void()> onCompanyOpen{"Company().hooks.onCompanyOpen"};  // the scripts' company-open hook
    core::Seam<int(const std::string& path)> importTxtCmdFile{"Company().hooks.importTxtCmdFile"};  // silent import
    core::Seam<void()> showDueReminders{"Company().hooks.showDueReminders"};
    core::Seam<bool(int user)> loadSkin{"Company().hooks.loadSkin"};  // true when the skin loaded
    core::Seam<void()> rebuildEpilogue{"Company().hooks.rebuildEpilogue"};  // accounts' epilogue, vouchers' second pass
    core::Seam<void()> finishAccRebuild{"Company().hooks.finishAccRebuild"};
    core::Event<void()> sectionEnded{"Company().hooks.sectionEnded"};  // watches panel and main frame
    core::Event<void()> sectionRolledBack{"Company().hooks.sectionRolledBack"};  // counts taken again
    core::Seam<bool(CompHdr& hdr)> editUsers{"Company().hooks.editUsers"};  // Edit Users dialog on the header
    core::Seam<bool(std::string& password)> askNewPassword{"Company().hooks.askNewPassword"};  // change-password dialog
    // Counts for the recent-companies list.
    core::Seam<void(int32_t& accounts, int32_t& items, int32_t& vouchers)> recentCounts{"Company().hooks.recentCounts"};
    // Loads one logo bitmap file; true when it loaded.
    core::Seam<bool(int index, const std::string& path)> loadLogo{"Company().hooks.loadLogo"};
    core::Seam<void()> freeLogos{"Company().hooks.freeLogos"};
  };
  Hooks hooks;

  // ---- Lifecycle ---------------------------------------------------------
  int Create(CompHdr& hdr, const std::string& dataPath = "");
  int Modify(const CompHdr& edited);
  int Open(const std::string& folder, const OpenAsk& ask = {});
  void Close(int backup);
  // The open's steps that read the company's files (the folder, the header,
  // the locks, every table as the open opens it) for a check of a company
  // copy, with no user, session or window: 1 when every table opened with
  // nothing to settle; 0 when one would not open (the open's message was
  // given); -1 when the open would rebuild the books (the request is left
  // for the caller to read); -2 when it would repair the group tree. A
  // consolidated company's books are recovered first, as its open recovers
  // them (put back, or left as they are), and told nothing of. The company
  // is then open for the rebuild's checks; a process runs this once and
  // ends.
  int OpenForCheck(const std::string& folder, const std::string& dataPath);
  // Writes what this program changed in the header since it last read or
  // wrote it over the header as it is on disk (under the write lock): every
  // field it left alone keeps what other computers wrote; the last voucher
  // date and the books count keep the larger. The header in memory then is
  // the one written.
  int SaveHdr();
  // The start of every outermost write section: the words that guard writes
  // (lock date, users and their rights, the current year, the books count)
  // are taken up from the header on disk, unless changed here and not yet
  // saved, so that a change made on one computer binds every computer.
  void WriteSectionStarted();
  // The same take-up in any mode: before a rights check made outside a
  // section.
  void TakeUpGuards();
  // The fields of the header as the save merges them: the byte spans set
  // together (a password's two words, a user's permissions block, ...).
  struct HdrField {
    uint32_t off = 0, len = 0;    // first span
    uint32_t off2 = 0, len2 = 0;  // second span, none when 0
    bool guard = false;           // taken up at each write section's start
  };
  static const std::vector<HdrField>& HdrFields();
  // The header written by a save: each field from `mine` where it differs
  // from `base` (what this program last read or wrote), else from `disk`;
  // the last voucher date and the books count the larger of the two.
  static void MergeHdr(const uint8_t* base, const uint8_t* mine, const uint8_t* disk, uint8_t* out);
  // `mayRepair` false (a read-only open): the header is only looked at, a
  // save's leftover copy neither taken nor removed.
  static int CheckHdrFile(const std::string& root, const std::string& folder, bool mayRepair = true);
  // The header's books count and first month as a save leaves them (damage
  // otherwise: the open refuses it); a current date outside the books is
  // moved to the first day of the current year.
  bool HdrYearsInRange() const { return YearsInRange(hdr); }
  static bool YearsInRange(const CompHdr& h);
  // Whether the folder's "company" would pass the open's first checks: a
  // whole header of a version this program opens, its years in range. Only
  // reads; a restore checks a company with it before it replaces another.
  static bool HdrOpens(const std::string& folderPath);
  // The first of the files the open and the session handle themselves
  // ("company", "sync", "access", "audInfo", ...) that is there but is not a
  // plain file; empty when none. The open refuses such a folder.
  static std::string NonPlainOwnFile(const std::string& folderPath);
  // The company folder, or the first of the files an open writes there
  // (the header, the lock files; with `anyFile` every plain file of the
  // folder), that this program may not write, with why
  // (plat::WriteDenied); empty when it may write them all.
  static std::string FirstUnwritable(const std::string& folderPath, bool anyFile, int* why);
  // Whether the company in `folderPath` (any folder, not the open company)
  // would open as it is: its own files plain, a header the open accepts,
  // every file the open of a table needs there and a plain file, every
  // record file of every table as the open will open it (no rewrite to
  // settle, no counter to cut, raise or remake, every record through its
  // validator), each table's check passed. Tables in the open's order,
  // then those opened later. Only reads; the first fault found, or none.
  // With `countersToOpen` the counters the open would settle are left to it
  // (a company that asked for its own rebuild).
  FileFault CheckFolder(const std::string& folderPath, bool countersToOpen = false) const;
  void RepairCurDate();

  // Years.
  void SetBooksEnd(int32_t count);
  // Creates the books up to month `lastMonth` (the end of a financial year)
  // after the user agreed to: posting files, voucher statistics, numbering
  // and the books count, in one write section that first takes up months
  // another computer created. 1 when the books reach that month, else 0.
  int CreateBooksTo(int32_t lastMonth);
  // Takes up the books count another computer wrote to the header when it
  // is larger: growth starts after its months, which may hold its postings.
  void TakeUpBooksOnDisk();
  void ClampCurrentDate();
  void SetYearFromDate();
  void NextYear();
  void PrevYear();
  // Lock date (menus "Lock Data", "Unlock Data").
  void LockData();
  void UnlockData();
  // Users (dialogs of the windowing layer through the hooks).
  void EditUsers();
  void ChangePassword();

  // Rebuild.
  int RebuildBooks();
  void RepairGroups();
  void OpenRebuildLog();
  void RebuildLog(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void ShowRebuildLog();
  int RebuildProblems() const { return logProblems_; }

  // Members of a consolidated company, logos, auto-import, per-user files.
  void LoadMembers();
  int SaveMembers();
  int IsVouDateOk(int32_t from, int32_t to) const;
  // The files waiting in "autoimp", for a user with the import right; one
  // that does not import is set aside under SetAsideName.
  void AutoImport();
  // The name a waiting file "x.imp" that did not import is set aside under
  // beside it: "x.err", or when a file of that name is there already (an
  // earlier one set aside, kept) the first free of "x-2.err", "x-3.err"...
  static std::string SetAsideName(const std::string& waitingPath);
  void LoadLogos();
  std::string UserFileName(const std::string& name, int user = -1) const;
  int ClaimSession();
  int ReleaseSession();
  int SessionNumber() const { return sessionNo_; }

  // ---- Users and rights (core/company/rights.cpp) ---------------------------------
  int HasRight(uint32_t maskA, uint32_t maskB, RightAsk ask);
  // Whether the books may be written now (core::WritesBooks): 0, or 57726
  // in a read-only open, 57727 for a user with Read Only Access. The open's
  // own work, before it has finished, is not refused, nor a check of a
  // company copy (OpenForCheck), which has no user.
  int BooksWriteRefusal() const;
  // Whether this company is, or is being, opened with "Open in Read Only
  // Mode": the open's joins then work from defaults in memory where a file
  // of theirs is missing or damaged, and write nothing.
  bool OpensReadOnly() const { return readOnly || openingReadOnly_; }
  // Whether the company is closed to writing: a read-only open (from the
  // start of its open), or a user with Read Only Access once logged in.
  // Its folder is then closed at the file layer but for MayWriteClosed.
  bool ClosedToWriting() const;
  // Whether an optional table missing or damaged at the open (voucher print
  // formats, report formats, stationery, standard remarks) may be made, or
  // set aside and made again: not in a company closed to writing (the open
  // knows the user before it opens the tables).
  bool MayMakeTables() const;
  // The one list of files a company closed to writing may still write
  // (`name` below its folder); core/company/company_closed.cpp.
  bool MayWriteClosed(const std::string& name) const;
  // Whether `name` in the company folder `folder` (this company's or
  // another's) is one of a company's own files, which a file a person or a
  // script names never writes (core/company/company_own_files.cpp).
  bool IsOwnFile(const std::string& folder, const std::string& name) const;
  // The judge the file layer asks of a file a person names
  // (platform/sys/named_file.h, given by the global object): whether `name`
  // is an own file of a company folder `folder` (the folder in use, any
  // folder of the data root, or one holding a company header).
  static bool JudgeOwnFile(const std::string& folder, bool inUse, const std::string& name);
  int CanAddVou(int type, int32_t date, int show);
  int CanEditVou(int type, int32_t date, int show, std::string* reason = nullptr);
  int CanDeleteVou(int type, int32_t date, int show);
  int CanViewVou(int type, int32_t date, int show);
  int CanBrowseRegister(int type, int show);
  int CanUseCounter(int config, int show);
  int IsDateUnlocked(int32_t date) const { return date >= hdr.lockDate; }
  // The login of an open: 1 logged in, 0 refused (Cancel; in a
  // reconsolidation also a wrong password), which sets loginRefused. Made
  // inside the caller's write section `section`: left for the dialog and
  // entered again (as the login's) on every way out.
  int Login(SectionSlot& section);
  int IsUserNameUsed(const std::string& name, int own) const;
  int UseReturnForNext() const;
  int GetHideZeros() const;
  void ToggleHideZeros();
  int IsOsItemView(int type) const;
  void SetOsItemView(int type, int on);
  UserRec& CurUser() { return hdr.users[size_t(curUser)]; }
  const UserRec& CurUser() const { return hdr.users[size_t(curUser)]; }
  std::string CurrentUserName() const;

  // ---- State ------------------------------------------------------------
  int curUser = 0;
  bool isOpen = false;
  bool readOnly = false;
  // Set when the last login was refused (the open failed for it).
  bool loginRefused = false;
  CompHdr hdr;
  MemberCoList members;

  // The open company's folder (empty when none).
  std::string FolderPath() const;
  // Called by the end of every outermost write section.
  void SectionEnded();
  // At the commit point of an outermost write section (`section`), before
  // its mark is cleared: a consolidated company whose books are sound keeps
  // them as the section left them, in place of what its keep held.
  void KeepCommittedBooks(int section);
  // A write section was rolled back (core::CSync::RollBackSection): the
  // counts kept in memory are taken again from the files, and the status
  // panes show them.
  void SectionRolledBack();
  // Fills the global company context (decimals, years, date format) from the header.
  void UpdateContext();

  // The "rebuild pending" marker of the company folder: a requested rebuild
  // stays requested until a rebuild finished.
  static constexpr const char* kRebuildMarker = "rebuild.pending";
  void NoteRebuildRequest();
  // The same for the company in `folder` (open or not).
  static void NoteRebuildRequestIn(const std::string& folder);

  // The mark of a company an import is still making: set (synced) once the
  // import's new company is open, before anything of the file goes in;
  // cleared when the file went in whole. A kill meanwhile leaves it, and an
  // open of the folder then refuses the half-made company and offers to
  // delete it, rather than rebuilding what part of the file went in.
  static constexpr const char* kImportMarker = "import.unfinished";
  static bool MarkImportUnfinished(const std::string& folderPath, bool on);
  // Closes the open company and deletes its folder: the new company of an
  // import that stopped. False when the folder could not be deleted whole.
  bool RemoveUnfinishedImport();

 private:
  bool autoImporting_ = false;  // AutoImport is running
  bool openingReadOnly_ = false;  // the open's ask, until SettleUser sets readOnly
  bool checkOnly_ = false;      // opened by OpenForCheck: no user, nothing closed to writing
  // The user the open settled (logged in, or given) has Read Only Access:
  // his rights as he logged in, so an edit of them in memory does not close
  // the company under the header save that is to write it.
  bool readOnlyUser_ = false;
  bool savingOwn_ = false;      // SaveOwnSettings writes the header
  std::string gatedFolder_;     // the folder closed at the file layer, or none
  // Closes the folder at the file layer while the company is closed to
  // writing, and opens it again once it is not (called wherever the state
  // it depends on changes: UpdateContext, the close).
  void GateWrites();
  // The header save of a user with Read Only Access: his own options and
  // password over the header as it is on disk, nothing else; nothing is
  // written when none of them changed. 1 saved (or nothing to save).
  int SaveOwnSettings();
  // The header (encoded) as this program last read it from disk or wrote it;
  // empty when there is none (no company, one being created).
  std::vector<uint8_t> hdrBase_;
  // The current year moved by another computer's change: the year's lists
  // refresh at the end of the section.
  bool yearMovedHere_ = false;
  // The header file as last read or written by this program (its bytes).
  std::vector<uint8_t> hdrDiskRaw_;
  // The header file read whole and passed through the codec, so that it
  // compares field by field with what this program encodes. With `raw`:
  // false when the file holds those bytes still, else they become the file's.
  bool ReadHdrOnDisk(std::vector<uint8_t>& out, std::vector<uint8_t>* raw = nullptr) const;
  // Takes `merged` as the header in memory and as what was last read.
  void AdoptHdr(const std::vector<uint8_t>& merged);
  int OpenTables();
  void ReportTableFailure(const std::vector<std::string>& files);
  int RunTableCreates();
  // Closes every table in the closing order; `keepSync` keeps "sync" held.
  void CloseTables(bool keepSync = false);
  void ExtendBooks(int32_t lastMonth);
  // Books are never given up: a larger count another computer wrote to the
  // header becomes this program's.
  void TakeUpBooksCount(int32_t theirs);
  bool IsServer();
  // Step 19 of the open, in its section: its question (57732) is asked with
  // the section ended, which is entered again after. 0 = the open fails.
  int SettleWorkingDate(SectionSlot& section);
  void ClearReadOnly(const std::string& path);
  // Undoes a failed open; the open's section, when given, ends first.
  void Abandon(bool tablesOpen, SectionSlot* section = nullptr);
  // After the open took the locks: 0 when `dir` holds a company an import
  // left unfinished (the person asked whether to delete it; the open undone).
  int RefuseUnfinishedImport(const std::string& dir);
  // The steps of Open.
  int OpenSteps(const std::string& folder, const OpenAsk& ask);
  // `readOnly`: the open's ask; `onlyRead` is set when the company's files
  // can then only be read (StoreContext::FilesReadOnly).
  int CheckFolderForOpen(const std::string& root, const std::string& folder, const std::string& dir,
                         bool readOnly, bool& onlyRead);
  int ReadHdrForOpen(const std::string& dir, const std::string& dataPath, int backup, std::vector<uint8_t>& buf);
  int TakeHdrOver(const std::string& folder, const std::string& dir, const std::vector<uint8_t>& buf,
                  int32_t version);
  int EnterOpenSection(SectionSlot& section, SectionId id);
  int OpenTablesAndRebuild(SectionSlot& section);
  // How books found unfinished are recovered (core/company/company_recover.cpp).
  enum class Recovery {
    kRebuild,  // derived again from the vouchers
    kPutBack,  // put back as the last finished reconsolidation left them
    kLeave,    // left as they are, the person told to reconsolidate
  };
  Recovery HowBooksRecover() const;
  // At the open of a consolidated company whose books are to be recovered,
  // one that may write them, in the open's section, with no table open:
  // recovered as HowBooksRecover says, the request served. 0 when the open
  // was refused (said why, undone).
  int RecoverConsolidated(SectionSlot& section);
  // The request the recovery served goes, on disk too.
  void ServeRecoveryRequest();
  // What the recovery has to tell, told once no section is held.
  void TellRecovery();
  enum class ConsolRecovered { kNotYet, kPutBack, kLeft };
  ConsolRecovered consolRecovered_ = ConsolRecovered::kNotYet;  // by this open
  std::vector<std::function<void()>> recoveryTells_;
  // The closed company's refusal of books that need a repair (company.cpp).
  bool RefusedUnrepaired(bool tablesOpen, bool treeBroken, SectionSlot* section);
  int ChooseUser(SectionSlot& section, int askLogin, int user);
  bool choosingUser_ = false;  // the open's login: its audit period begins later
  int SettleUser(SectionSlot& section, const std::string& dir, int readOnlyArg);
  int RepairRefusal(bool olderVersion) const;
  int FinishOpen(SectionSlot& section, int refresh);
  void ShowCompanyNote();

  std::array<TableOps, kTableCount> tables_{};
  std::array<std::vector<std::string>, kTableCount> tableFiles_{};
  std::array<TableCheck, kTableCount> tableChecks_{};
  std::array<std::vector<RecordFile>, kTableCount> recordFiles_{};
  plat::File log_;
  int logProblems_ = 0;
  int sessionNo_ = -1;
  plat::File session_;
};

// The process's company.
CCompany& Company();

}  // namespace core
