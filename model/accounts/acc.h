// CAccList: the one table of ledger accounts, items, cost centres and
// service heads of the open company ("accounts", at most 15,000 rows,
// deleted ones included), its name and code indexes, the per-row work
// registers, the member chains of the groups, and the monthly posting files
// "t%04d" with every balance query (accpost*.cpp).
//
// Invariants:
//  1. accGrp_[r] is the row's group for a live row and -1 for a deleted one.
//  2. Every live row is on exactly one member chain, that of its group;
//     next_/prev_ mirror the rows' stored next/prev fields.
//  3. byName_/byCode_ list the live rows per name key (NameKey: the name
//     kept in its field, folded) and per folded code, in row order;
//     the name and code ListboxServers are rebuilt from them on the next
//     access after a change (no re-sort per added row).
//  4. Posting file m holds row r at r * 792; a row past a file's end reads
//     as zero.
//  5. Inside a write section, posting rows and posting counts are read and
//     written through a write-back cache (accpostcache.cpp); every read sees
//     the cached writes. The cache is written back, in full, before the
//     outermost section's commit point and before any whole-file pass over
//     the posting files; outside write sections it is empty.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/values/date.h"
#include "core/store/durability.h"
#include "core/values/listbox.h"
#include "core/store/recfile.h"
#include "core/store/settle.h"
#include "model/accounts/accrec.h"
#include "model/accounts/postrow.h"
#include "model/groups/grp.h"
#include "model/lock_refusal.h"
#include "model/tracked_file.h"
#include "platform/sys/file.h"
#include "core/host/event.h"
#include "core/host/seam.h"

namespace core {
class WriteSection;
}  // namespace core

namespace model {

class CAccList final : private core::WriteBack, public GroupMembers {
 public:
  static constexpr int kMaxAccs = 15000;

  CAccList();
  ~CAccList();

  // Table and rows.
  int Create();
  int AddInternalAccs();
  int Open(int dataVersion);
  void Close();
  void LoadIndex();
  static void InitAccRec(AccRec& rec);
  int GetAcc(int index, AccRec& out) const;
  // Unit `unit` (0 primary, 1-3 extra) of item `index`, read without the
  // rest of its row; 0 when `index` is no item or `unit` no unit slot.
  int GetItemUnit(int index, int unit, ItemUnit& out) const;
  int PutAcc(int index, const AccRec& rec);
  // Adds a master, or changes one; -1 (AddAcc) or 0 (ModifyAcc) when
  // refused. While the data is locked a new master's opening must be zero
  // and a stored one stays as it is (OpeningRefusal); that refusal is told
  // once the section has ended, or put in `keep` for a caller that holds a
  // section of its own and tells it after.
  // A master with postings or an opening keeps its group while the data is
  // locked (GroupRefusal), asked before the question that confirms a move.
  // A write the disk refuses (a full disk, the file size limit) adds
  // nothing: the section is put back as it began and that is told (65129),
  // or, where it cannot be undone, the books are rebuilt at the next open
  // (65241); inside a script's own section its end tells it.
  // `refused` (optional) says what kind of refusal an AddAcc of -1 was, for
  // a door that offers the entry again only where editing it may mend it.
  enum class Refusal {
    kNone,
    kEntry,  // its name or code taken, its group gone or unfit, an opening the lock refuses,
             // or another computer holding the books when the person stopped waiting
    kElse,   // the disk, a full list, books closed to writing
  };
  int AddAcc(const AccRec& rec, MasterRefusal* keep = nullptr, Refusal* refused = nullptr);
  int ModifyAcc(int index, const AccRec& rec, MasterRefusal* keep = nullptr);
  // The lock where a master's group is: the group sums the master's figures
  // in the locked period, so while the data is locked a master with postings
  // or an opening keeps its group. Whether the lock holds live row `index`'s
  // group now (the header and the list as the write section took them up,
  // when one is held), and that as a refusal naming it (msg 0: it may move).
  bool GroupLocked(int index) const;
  MasterRefusal GroupRefusal(int index) const;
  int CanDelete(int index, int showMessage) const;
  int DeleteAcc(int index);
  void ToggleLock(int index);
  int IsLocked(int index) const;

  // The live master of `kind` (-1 any) whose stored name, kept as a typed
  // one is (cut to its field, without blanks at its end), is `name` kept so,
  // case ignored; -1 none.
  int FindByName(const std::string& name, int kind) const;
  int FindByCode(const std::string& code, int kind) const;
  static int FindInternalAcc(const std::string& name);
  static int IsInternalAcc(int index) { return index == 0 || index == 1; }
  // The accounts of a company folder that is not open, each row passing the
  // validator against that folder's own groups (whose table passed its check).
  static core::FileFault CheckFolder(const std::string& folder);
  // Per account of that folder's "accounts" (which passed CheckFolder): live.
  static std::vector<bool> LiveInFolder(const std::string& folder);
  // CheckAccRef against such a list.
  static int CheckAccRefIn(const std::vector<bool>& live, int index, const char* label);
  int CheckUnique(int kind, int selfIndex, const AccRec& rec) const;

  // Accessors.
  int GetGroup(int index) const;
  int GetKind(int index) const;
  // "account", "item", "cost center" or "service head", by kind (0, 1, 2, 4).
  static const char* KindWordOf(int kind);
  int GetTopGroup(int index) const;
  int IsUnder(int index, int group) const;
  int GetCusDataHandle(int index) const;
  // The member company a consolidated account came from (its position in
  // the member list), -1 for the company's own rows and deleted ones.
  int GetMember(int index) const override;
  int IsBillByBill(int index) const;
  int IsBatchItem(int index) const;
  void GetAccName(int index, std::string& out) const;
  std::string GetAccName(int index) const;
  // Which master holds live row `index` (AccRec::born); 0 when unknown.
  int32_t GetBorn(int index) const { return IsLive(index) ? meta_[size_t(index)].born : 0; }
  int GetCcCount() const { return ccCount_; }
  int GetItemCount() const { return itemCount_; }
  // Live rows that are neither items nor cost centres.
  int GetOtherCount() const { return otherCount_; }
  int GetLiveCount() const { return count_ - deletedCount_; }
  int GetRecCount() const override { return count_; }
  bool IsLive(int index) const { return index >= 0 && index < count_ && accGrp_[index] >= 0; }

  // Member chains.
  int GetNext(int index) const override;
  void SetNext(int index, int next);
  void SetPrev(int index, int prev);
  void Unlink(int index);
  void LinkAtEnd(int index);
  int CountChain(int first) const override;
  void RebuildChains();
  int VisitChain(int first, int group = -1) override;  // tree check: 0 on an account met twice
  int HasUnvisited() const override;   // a live row with iMem1 0

  // Work registers (scratch shared by reports, scripts and the tree check).
  void SetAccum(int i, double v);
  void AddAccum(int i, double v);
  double GetAccum(int i) const;
  void ClearAccum();
  void SetAccum2(int i, double v);
  void AddAccum2(int i, double v);
  double GetAccum2(int i) const;
  void ClearAccum2();
  void SetWork(int i, int v);
  void AddWork(int i, int v);
  int GetWork(int i) const;
  void ClearMarks() override;
  void ClearAccumChain(int first) override;
  double SumAccumChain(int first) const override;
  void ClearAccum2Chain(int first) override;
  double SumAccum2Chain(int first) const override;

  // Cost-centre splits.
  void GetCcSplit(int index, CcSplit& out) const;
  int IsCcSplitValid(const CcSplit& split) const;
  int IsPriceListUsed(int list) const;
  // Validators of other tables: 1 when `index` names a live row.
  int CheckAccRef(int index, const char* label) const;

  // Hints.
  void GetAccHint(int index, std::string& out) const;
  void GetAccHint(int index, std::string& out, size_t maximum) const;

  // The name index (every live row) and the code index (live rows with a
  // code), sorted by name without case; shared by the dialogs, each of
  // which sets its filter just before it fills a control.
  core::ListboxServer& NameIndex();
  core::ListboxServer& CodeIndex();
  // Lists.
  int SearchAcc(int index, int flags, const std::string& text, std::string& out) const;
  void SearchAll(int kind, int flags, const std::string& text);
  void FilterByKind(int kind);
  void FilterUnderGroup(UnderGroup how, int group);
  void FilterByVouType(int side, int vouType, int hideOthers);
  void FilterByVouType2(int side, int vouType, int hideOthers);
  void FilterByGrpSet(const uint32_t* bits);
  void FilterUnderGroupVou(int group, int vouType, int side, int firstPair);
  void HideUnderGroup(int group);
  void FilterPkgItems(int item);

  // Closing-stock valuation (model/stock/valuestock.cpp): method 0 FIFO,
  // 1 LIFO, 2 weighted average, 3 sale price, 4 purchase price of the
  // default list. Leaves each item's closing value (0-2; its closing
  // quantity in M2) or unit price (3, 4) in M1; with a stock account, the
  // stock value of every day of `range` as its forced balances. 1 ran; 0
  // when the change section was refused (M1 is then cleared).
  int ValueStock(int method, int32_t date, int landed, int stockAccount, const core::DateRange* range);

  // Commands. Their dialogs come through the seams in `dialogs`.
  int NewAccDlg(int kind);
  void StockCheck();
  void EditStock(int account);
  void ReplaceAccCmd();

  struct Dialogs {
    // The Edit Account dialog on a fresh row of `kind`; true on OK. For an
    // item it also gives the common sale and purchase prices.
    core::Seam<bool(AccRec& rec, int kind, double& salePrice, double& purcPrice)> editAccount{"AccList().editAccount"};
    // Stores an item's common prices (price list 0, primary unit).
    core::Seam<void(int item, double salePrice, double purcPrice)> setCommonPrices{"AccList().setCommonPrices"};
    // Asks a date; false when cancelled.
    core::Seam<bool(const std::string& caption, int32_t& date)> askDate{"AccList().askDate"};
    core::Seam<void(int32_t date)> stockCheck{"AccList().stockCheck"};  // the Stock Check dialog
    core::Seam<void(int account)> editStock{"AccList().editStock"};  // the Edit Stock dialog
    // The Replace Account dialog; true on OK with the two accounts.
    core::Seam<bool(int& from, int& to)> replaceAccount{"AccList().replaceAccount"};
    // Replaces an account by another in every voucher.
    core::Seam<void(int from, int to)> replaceInVouchers{"AccList().replaceInVouchers"};
    // The main window's ledger list after an account was added or deleted.
    core::Seam<void()> ledgerListChanged{"AccList().ledgerListChanged"};
  };
  Dialogs dialogs;

  // Seams filled by later subsystems.
  // The scripts' account-list filter handler (voucher type, side, flag).
  core::Seam<void(int vouType, int side, int flag)> onListFilter{"AccList().onListFilter"};
  // The scripts' item-list events (1 or 2), raised by the item-line dialog
  // after it sets up its item list for one side of the voucher types.
  core::Seam<void(int event)> onItemEvent{"AccList().onItemEvent"};
  // The pack items of the packaging definition whose loose item is `item`.
  core::Seam<std::vector<int>(int item)> packItemsOf{"AccList().packItemsOf"};
  // The custom fields (name, value) of a row, in field order.
  core::Seam<std::vector<std::pair<std::string, std::string>>(int row)> customFieldsOf{"AccList().customFieldsOf"};

  // ---- Posting files and balances (accpost.cpp, accbal.cpp) ----
  static std::string PostFileName(int month);
  plat::File* GetMonthFile(int month);
  void PostVoucher(int32_t date);
  int PostAmount(int32_t date, int account, double amount, int batch, double qty);
  int UnpostAmount(int32_t date, int account, double amount, int batch, double qty);
  void AdjPostingCount(int account, int up);
  int GetPostingCount(int account) const;
  // Lines of stored vouchers that name the row but post nothing on it (the
  // posting count leaves them out); a row with either count is not deleted.
  void AdjUseCount(int account, int up);
  int GetUseCount(int account) const;
  // Sets or clears the forced balance of `account` on `date`, each in a
  // write section of its own: 1 written, 0 not. A day inside the lock keeps
  // what it holds (ForcedBalRefusal, from the header the section took up):
  // the refusal is told once the section has ended, or put in `keep` for a
  // caller that holds a section of its own.
  int SetForcedBal(int account, int32_t date, double value, int forward, MasterRefusal* keep = nullptr);
  int ClearForcedBal(int account, int32_t date, MasterRefusal* keep = nullptr);
  // Clears the forced balances of `account` on every day of `range` in one
  // section, forwarding once after; the days inside the lock keep theirs.
  // The number of forced balances so kept.
  int ClearForcedBals(int account, const core::DateRange& range);
  int GetForcedBal(int account, int32_t date, double* out);
  // Carries the closing of `account`'s month `month` into every later
  // month's opening. While forwarding is suspended the account is noted
  // instead, and forwarded at the next release of the outermost section
  // (core/store/settle.h) or when forwarding resumes.
  void ForwardBalance(int account, int month);
  // 1 suspends forwarding (batch work); 0 resumes it and forwards every
  // account.
  void SuspendForwarding(int flag);
  double GetBal(int account, int32_t date);
  double GetBookBal(int account, int32_t date);
  double GetBalAtStart(int account, int32_t date) override;
  double GetMovement(int account, int32_t from, int32_t to);
  void GetDrCr(int account, int32_t& from, int32_t& to, double& dr, double& cr);
  double GetOpeningBal(int account, int32_t date, int32_t from);
  double GetPeriodBal(int account, int32_t to, int32_t from);
  double SumPeriodBal(int first, int32_t to, int32_t from) override;
  double SumOpeningBal(int first, int32_t date, int32_t from) override;
  double SumBalChain(int first, int32_t date) override;
  double SumBalAtStartChain(int first, int32_t date) override;
  double SumMovementChain(int first, int32_t from, int32_t to) override;
  void SumDrCrChain(int first, int32_t from, int32_t to, double& dr, double& cr) override;
  void ClearPostings();
  void CloseMonthFiles();

  // Consolidation (model/consol/): live rows with their monthly posting
  // rows to "expacc" in the member, and back in the consolidated company.
  // `range` is in absolute dates (core::DateToAbs).
  int ExportConsol(const std::string& path, core::DateRange range);
  int ImportConsol(const std::string& path, core::DateRange range, const std::string& shortName, int member);

  // Reads row `account` of month `month` (zeros past the file's end). 1/0.
  int ReadPostRow(int month, int account, PostRow& row);
  int WritePostRow(int month, int account, const PostRow& row);
  // Writes the cached posting rows and counts to their files and empties
  // the cache (a no-op when it is empty).
  void WriteBackNow() override;
  // Another program's commit wrote a posting file: the runs held take it in.
  void SeeOtherWrite(const std::string& path, int64_t at, const uint8_t* bytes, size_t n) override;
  // Posting rows and posting counts held by the cache (for tests).
  size_t CachedRowCount() const;
  // Turns the cache on (the default) or off; off, every row and count is
  // read and written in its file at once (tests compare the two).
  void UseWriteBackCache(bool on);

  // Called with the row when a deleted slot is taken by a new account, so
  // that tables keyed by account rows (price lists, watches) drop what the
  // deleted account left behind.
  using SlotReuseHook = std::function<void(int row)>;
  [[nodiscard]] core::Listening AddSlotReuseHook(SlotReuseHook hook) { return reuseHooks_.Add(std::move(hook)); }
  // The batch list's quantity update for postings with a batch.
  using BatchQtyHook = std::function<void(int batch, double qty)>;
  void SetBatchQtyHook(BatchQtyHook hook) { batchHook_ = std::move(hook); }
  // The checks of CanDelete that belong to other tables (custom voucher
  // types 61208, cash counters 61226, packaging 61228, production 61229):
  // each returns 0 when the row is free of it, else the message id with the
  // user's name in `name`. Each Add* holds its entry until its handle ends.
  using UseCheck = std::function<int(int row, std::string& name)>;
  [[nodiscard]] core::Listening AddUseCheck(UseCheck check) { return useChecks_.Add(std::move(check)); }
  // Drops every hook and seam above (their owners are going away).
  void ClearHooks();

 private:
  double BalAt(int account, int32_t date, bool withDay);
  int WriteForced(int account, int32_t date, bool on, double value, bool forward, MasterRefusal* keep);
  void PassMonths(int firstWritten, const std::function<void(int, int, uint8_t*)>& row,
                  const std::function<void(int)>& monthDone);
  struct Meta {
    std::string name;
    std::string code;
    int32_t born = 0;
  };
  int LiveKind(int index) const;
  // AddAcc; `remaking`: the consolidated books made again from their
  // members (every month rewritten whole), which no lock holds back.
  int AddMaster(const AccRec& rec, MasterRefusal* keep, bool remaking, Refusal* refused);
  // After the disk refused a write of the add's or change's section since
  // `before` (core::RefusedWriteCount): the section put back (the list read
  // again) or, where it cannot be, a rebuild asked for; the section ended
  // and the refusal told or kept. False when nothing was refused.
  bool DiskRefused(uint64_t before, core::WriteSection& section, MasterRefusal* keep);
  // ModifyAcc's steps. Before its section: `rec` put as it would be stored
  // and `old` read, the checks and the question of a move; false when
  // refused (told). In the section: the row as the section took it up
  // (into `old`), checked again against what this list showed (`listed`);
  // true when refused (the section ended, then told). Then the row written
  // and the list's own tables changed; false when the disk refused it.
  struct Listed {
    std::string name;
    const char* word;
  };
  bool ModifyAsked(int index, AccRec& rec, AccRec& old, MasterRefusal* keep);
  bool ModifyRefusedInSection(int index, const AccRec& rec, AccRec& old, const Listed& listed,
                              core::WriteSection& section, MasterRefusal* keep);
  bool WriteModified(int index, AccRec& rec, const AccRec& old);
  // The lock's refusal of changing live row `index` from `old` to `rec`: its
  // opening (OpeningRefusal), then its group (GroupRefusal); msg 0: none.
  MasterRefusal LockRefusal(int index, const AccRec& rec, const AccRec& old) const;
  // Why a live row may not be deleted: 0 when it may, else the message id
  // (for 61208 and 61226 with the name of the table that uses it in `user`).
  int DeleteRefusal(int index, std::string& user) const;
  void ShowDeleteRefusal(int index, int id, const std::string& user) const;
  // Why `rec` may not be stored at `selfIndex` (-1 a new row) for its name
  // or code: 0 when it may; ShowUniqueRefusal tells it.
  int UniqueRefusal(int kind, int selfIndex, const AccRec& rec) const;
  static void ShowUniqueRefusal(int why, const AccRec& rec);
  // "account", "item", "cost center" or "service head", by the row's kind.
  const char* KindWord(int index) const;
  // Whether live row `index` as `stored` now is the master this list shows
  // there (the same master, its name and group as listed).
  bool StoredAsListed(int index, const AccRec& stored) const;
  // Tells that the row listed as `name` was changed or deleted on another
  // computer since this one listed it, and refreshes the lists.
  void TellChangedElsewhere(const char* word, const std::string& name) const;
  void IndexAdd(int index);
  void IndexRemove(int index);
  void EnsureIndex() const;
  int WriteRow(int index, const AccRec& rec);
  // The highest AccRec::born of the rows as loaded or added here.
  int32_t maxBorn_ = 0;
  int WriteLink(int index, size_t offset, int32_t value);
  void ForwardFrom(int account, int month, double balance);
  void ForwardAll();
  void ForwardNow(int account, int month);
  // Forwards what was noted while suspended; false when the disk refused a
  // write of it.
  bool SettleForwarding();
  double WalkBal(const PostRow& row, int lastSlot, int bookSlot) const;
  int MoveRow(int m, int account, int d, double amount, int way);
  int MonthOf(int32_t date) const;
  TrackedFile* MonthFile(int month);
  void ResetMemory();

  // The write-back cache of posting rows (accpostcache.cpp).
  struct CachedRow {
    PostRow row;
    bool whole = false;    // the whole row is to be written
    bool opening = false;  // only its opening is to be written
  };
  static constexpr size_t kMaxCachedRows = 32768;
  static int64_t RowKey(int month, int account) { return int64_t(month) * kMaxAccs + account; }
  bool CacheOn() const;
  CachedRow* FindCached(int month, int account);
  CachedRow& HoldRow(int month, int account, const PostRow& row);
  void WriteBackRows();
  void ClearRows();
  void Enroll();
  void Withdraw();

  // Posting rows read inside a section (accpostcache.cpp): runs of rows read
  // from the month files, kept while the company's view lasts (no other
  // program committed) and nothing of this program wrote a posting file
  // other than through the write-back cache, whose writes keep them equal
  // to the files. Inside write sections only with the write-back cache on,
  // which is looked at first.
  // `fresh` (optional) is set when the run was read from the file now.
  bool ViewRow(int month, int account, TrackedFile& f, uint8_t* out, bool* fresh = nullptr);
  // In batch work, the other rows of the run just read for `account` join
  // the write-back cache (unwritten), so that a batch reads each run once.
  void HoldViewRun(int month, int account);
  static constexpr int32_t kRowsPerRun = 32;
  void PostFilesWritten() { ++postWrites_; }
  // The runs of a month, by (month, run) key, each a slot of the slab
  // (mapped once, on huge pages: fresh memory costs more to touch than the
  // reads it saves; given back with the list).
  static constexpr uint32_t kMaxViewRuns = 1024;
  static constexpr size_t kRunBytes = size_t(kRowsPerRun) * kPostRowSize;
  struct ViewRows {
    ViewRows() = default;
    ViewRows(const ViewRows&) = delete;
    ViewRows& operator=(const ViewRows&) = delete;
    ~ViewRows();
    uint64_t epoch = 0, writes = 0;
    int books = 0;
    std::unordered_map<int64_t, uint32_t> slots;
    uint8_t* slab = nullptr;
    uint32_t used = 0;
    uint8_t* Run(int month, int32_t block);  // null when not held
  };
  ViewRows viewRows_;
  // Row `account` of the month's file as the file holds it now, from a run
  // this view read (null when none is held).
  const uint8_t* HeldFileRow(int month, int account) const;
  // Keeps the held runs equal to the file after a write-back of `n` bytes at
  // `at` of the month's file.
  void PatchViewRuns(int month, int64_t at, const uint8_t* bytes, size_t n);
  uint64_t postWrites_ = 0;

  // The "accounts" record file and the index lists live behind this pointer
  // so that this header does not pull in the storage layer.
  struct Store;
  std::unique_ptr<Store> store_;

  int count_ = 0;
  int deletedCount_ = 0;
  int itemCount_ = 0;
  int ccCount_ = 0;
  int otherCount_ = 0;
  int suspendForward_ = 0;
  // While suspended: each account posted and the first month it was posted
  // in; every account once the postings were cleared whole.
  std::map<int, int> forwardDue_;
  bool forwardDueAll_ = false;
  core::Unsettled unsettled_{[this] { return SettleForwarding(); }};
  std::vector<double> mem1_, mem2_;
  std::vector<int32_t> iMem1_;
  std::vector<int16_t> accGrp_;
  std::vector<int32_t> isLocked_;
  std::vector<int32_t> next_, prev_;
  std::vector<Meta> meta_;
  std::unordered_map<std::string, std::vector<int>> byName_, byCode_;
  mutable bool indexStale_ = true;
  std::vector<double> opBal_;
  std::vector<int32_t> member_;
  core::ListboxServer names_, codes_;
  core::HookList<SlotReuseHook> reuseHooks_{"AccList().AddSlotReuseHook"};
  core::HookList<UseCheck> useChecks_{"AccList().AddUseCheck"};
  core::Seam<void(int batch, double qty)> batchHook_{"AccList().SetBatchQtyHook"};

  // Posting-file handles: the twelve months of the current year, and a few
  // more for months outside it (least recently used one closed first), so
  // that forwarding across years does not reopen a file per month.
  static constexpr size_t kExtraHandles = 36;
  std::array<TrackedFile, 12> yearFiles_;
  int yearStart_ = -1;
  struct ExtraHandle {
    int month = -1;
    uint64_t used = 0;
    std::unique_ptr<TrackedFile> file;
  };
  std::vector<ExtraHandle> extra_;
  uint64_t useClock_ = 0;
  // Rows held by the write-back cache: the index gives each key its place in
  // the slab. The slab's room for kMaxCachedRows is reserved at the first
  // row and kept, so a place never moves while rows are held and each
  // section reuses memory already touched.
  std::unordered_map<int64_t, uint32_t> rowIndex_;
  std::vector<CachedRow> rowSlab_;
  bool enrolled_ = false;
  bool useCache_ = true;
};

// The account list of the open company.
CAccList& AccList();

// The lock where the openings are: once the lock value is set the first day
// of the books is locked, and an opening moves every balance from that day
// on. The message refusing `rec` for its opening (a new master when `stored`
// is null, else the change of `stored`; `kind` the master's), 0 when it may
// be stored: while locked a new master's opening (an item's quantity and
// value) is zero and a stored one stays as it is, as the Edit Account
// dialog allows. Judged from the header
// the write section took up.
int OpeningRefusal(const AccRec& rec, const AccRec* stored, int kind);
// The lock where a forced balance is: a day inside the lock keeps its
// forced balance, set or cleared. The refusal of a write of `date`'s (msg 0:
// it may be written), judged from the header the write section took up.
MasterRefusal ForcedBalRefusal(int32_t date);

// The decimals quantities of `item` show with in its unit `unit` (0 the
// primary unit, 1-3 its extra units), 0 to 4; 0 when it is no item.
int ItemUnitDigits(int32_t item, int unit = 0);
// |qty| with those decimals and group separators, without blanks.
std::string ItemQtyText(double qty, int32_t item, int unit = 0);

}  // namespace model
