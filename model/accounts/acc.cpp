// CAccList: the table of accounts, its rows, uniqueness, add/modify/delete,
// locks and lookups.
#include "model/accounts/acc.h"
#include "model/mastername.h"

#include "core/values/amount.h"
#include "core/values/textutil.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/company/company.h"
#include "core/store/durability.h"
#include "core/store/recfile.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "platform/sys/fs.h"
#include <algorithm>
#include <cstdio>
#include "model/accounts/accstore.h"
#include "model/accounts/amat.h"
#include "model/accounts/masterpick.h"
#include "model/books_env.h"
#include "model/groups/grp.h"
#include "model/text.h"

namespace model {

namespace {

// A master changed or deleted on another computer since this one listed it.
constexpr int kAccChangedMsg = 61262;
// A master whose group is not in the company or holds only groups.
constexpr int kNoHolderGroupMsg = 65240;
// A change of the masters the disk refused: undone whole (the words a
// script's own section says too), or standing in part until a rebuild.
constexpr int kUndoneMsg = 65129;
constexpr int kNotUndoneMsg = 65241;
constexpr const char* kAccRefusedDetail = "the disk refused a write to the accounts";

}  // namespace

CAccList& AccList() {
  static CAccList list;
  return list;
}

int ItemUnitDigits(int32_t item, int unit) {
  ItemUnit u;
  if (item < 0 || !AccList().GetItemUnit(item, unit, u)) return 0;
  return std::clamp(int(u.digits), 0, 4);
}

std::string ItemQtyText(double qty, int32_t item, int unit) {
  return core::Trim(std::string(core::AmtText(qty, ItemUnitDigits(item, unit))));
}

CAccList::CAccList()
    : store_(std::make_unique<Store>()),
      mem1_(kMaxAccs),
      mem2_(kMaxAccs),
      iMem1_(kMaxAccs),
      accGrp_(kMaxAccs, -1),
      isLocked_(kMaxAccs),
      next_(kMaxAccs, -1),
      prev_(kMaxAccs, -1),
      meta_(kMaxAccs),
      opBal_(kMaxAccs),
      member_(kMaxAccs, -1) {
  GrpList().SetMembers(this);
}

// The group list was made first (above), so it is still there.
CAccList::~CAccList() {
  GrpList().SetMembers(nullptr);
  Withdraw();
}

void CAccList::ClearHooks() {
  reuseHooks_.Clear();
  useChecks_.Clear();
  batchHook_ = nullptr;
  onListFilter = nullptr;
  onItemEvent = nullptr;
  dialogs = Dialogs();
  packItemsOf = nullptr;
  customFieldsOf = nullptr;
}

void CAccList::InitAccRec(AccRec& rec) { rec = AccRec(); }

int CAccList::Create() {
  CloseMonthFiles();
  store_->WriteBackCounts();
  if (!store_->Create()) return 0;
  ResetMemory();
  if (!store_->Open(*this)) return 0;
  Enroll();
  return 1;
}

int CAccList::AddInternalAccs() {
  struct Internal {
    const char* name;
    int group;
  } const internals[] = {{"Cash", kGrpCash}, {"Profit and Loss Account", kGrpProfitLoss}};
  for (int i = 0; i < 2; ++i) {
    if (i < count_) continue;  // already there
    AccRec rec;
    InitAccRec(rec);
    rec.name = internals[i].name;
    rec.parent = internals[i].group;
    if (AddAcc(rec) != i) return 0;
  }
  return 1;
}

void CAccList::ResetMemory() {
  count_ = deletedCount_ = itemCount_ = ccCount_ = otherCount_ = 0;
  maxBorn_ = 0;
  std::fill(accGrp_.begin(), accGrp_.end(), int16_t(-1));
  std::fill(isLocked_.begin(), isLocked_.end(), 0);
  std::fill(next_.begin(), next_.end(), -1);
  std::fill(prev_.begin(), prev_.end(), -1);
  std::fill(opBal_.begin(), opBal_.end(), 0.0);
  std::fill(member_.begin(), member_.end(), -1);
  for (Meta& m : meta_) m = Meta();
  byName_.clear();
  byCode_.clear();
  indexStale_ = true;
}

int CAccList::Open(int dataVersion) {
  Close();
  if (!store_->Open(*this)) return 0;
  Enroll();
  if (dataVersion < 901041) store_->UpgradeDeletedRows(*this);
  LoadIndex();
  CloseMonthFiles();
  int books = env::BooksCount();
  for (int m = 0; m < books; ++m) {
    std::string path = PostFileName(m);
    if (plat::FileExists(path)) {
      // A file shorter than its rows would read as zeros and the next
      // posting would forward a wrong balance into every later month.
      if (plat::FileSize(path) < int64_t(count_) * int64_t(kPostRowSize) && !core::Global().RebuildPending()) {
        char name[16];
        std::snprintf(name, sizeof name, "t%04d", m);
        core::Global().SetRebuild(core::CGlobal::kRebuildCounterMismatch, name);
      }
      continue;
    }
    plat::File f = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone,
                                  plat::Disposition::CreateAlways);
    if (!f.IsOpen()) env::Fatal("Cannot open transaction file.", path.c_str());
    core::Global().SetRebuild(core::CGlobal::kRebuildMissingPostings);
  }
  return 1;
}

void CAccList::Close() {
  ForgetOwnRenames();
  CloseMonthFiles();
  store_->Close();
  Withdraw();
  ResetMemory();
}

void CAccList::LoadIndex() {
  ResetMemory();
  store_->ReadAll([&](int index, const AccRec& rec) {
    count_ = index + 1;
    maxBorn_ = std::max(maxBorn_, rec.born);
    next_[size_t(index)] = rec.next;
    prev_[size_t(index)] = rec.prev;
    if (rec.IsDeleted()) {
      accGrp_[size_t(index)] = -1;
      ++deletedCount_;
      return;
    }
    accGrp_[size_t(index)] = int16_t(rec.parent);
    isLocked_[size_t(index)] = int32_t(rec.flags);
    opBal_[size_t(index)] = rec.opBal;
    member_[size_t(index)] = rec.member;
    meta_[size_t(index)] = Meta{rec.name, rec.code, rec.born};
    IndexAdd(index);
    if (GrpList().IsUnder(rec.parent, kGrpItems)) ++itemCount_;
    else if (GrpList().IsUnder(rec.parent, kGrpCostCenter)) ++ccCount_;
    else ++otherCount_;
  });
  indexStale_ = true;
}

int CAccList::GetAcc(int index, AccRec& out) const {
  // A row read fills every field: a fresh row only where none is read.
  if (index >= 0 && index < count_ && store_->Read(index, out)) return 1;
  InitAccRec(out);
  return 0;
}

int CAccList::GetItemUnit(int index, int unit, ItemUnit& out) const {
  uint8_t row[kAccRecSize];
  if (unit < 0 || unit > 3 || GetKind(index) != 1 || !store_->ReadBytes(index, row)) return 0;
  out = DecodeItemUnit(row, size_t(unit));
  return 1;
}

int CAccList::PutAcc(int index, const AccRec& rec) {
  if (index < 0 || index >= count_) return 0;
  return WriteRow(index, rec);
}

int CAccList::WriteRow(int index, const AccRec& rec) { return store_->Write(index, rec); }

// ---- Index ----

void CAccList::IndexAdd(int index) {
  const Meta& m = meta_[size_t(index)];
  auto insertSorted = [index](std::vector<int>& rows) {
    rows.insert(std::upper_bound(rows.begin(), rows.end(), index), index);
  };
  insertSorted(byName_[NameKey(m.name, kAccNameWidth)]);
  if (!m.code.empty()) insertSorted(byCode_[FoldCase(m.code)]);
  indexStale_ = true;
}

void CAccList::IndexRemove(int index) {
  const Meta& m = meta_[size_t(index)];
  auto drop = [index](std::unordered_map<std::string, std::vector<int>>& map, const std::string& key) {
    auto it = map.find(key);
    if (it == map.end()) return;
    std::erase(it->second, index);
    if (it->second.empty()) map.erase(it);
  };
  drop(byName_, NameKey(m.name, kAccNameWidth));
  if (!m.code.empty()) drop(byCode_, FoldCase(m.code));
  indexStale_ = true;
}

int CAccList::LiveKind(int index) const { return GrpList().GetKind(accGrp_[size_t(index)]); }

int CAccList::FindByName(const std::string& name, int kind) const {
  // The index is keyed by the stored names under the same rule, so "Rent "
  // finds "Rent" and "Rent" finds a "Rent " an earlier build stored. The
  // key's buffer is kept for the next call (the import looks up a name on
  // most lines it reads).
  thread_local std::string key;
  NameKeyInto(name, kAccNameWidth, key);
  auto it = byName_.find(key);
  if (it == byName_.end()) return -1;
  for (int r : it->second)
    if (kind == -1 || LiveKind(r) == kind) return r;
  return -1;
}

int CAccList::FindByCode(const std::string& code, int kind) const {
  if (code.empty()) return -1;
  auto it = byCode_.find(FoldCase(code));
  if (it == byCode_.end()) return -1;
  for (int r : it->second)
    if (kind == -1 || LiveKind(r) == kind) return r;
  return -1;
}

int CAccList::FindInternalAcc(const std::string& name) {
  if (EqualNoCase(name, "Cash")) return 0;
  if (EqualNoCase(name, "Profit and Loss Account")) return 1;
  return -1;
}

int CAccList::UniqueRefusal(int kind, int selfIndex, const AccRec& rec) const {
  if (IsBlankName(rec.name)) return 57684;
  auto clash = [&](const std::unordered_map<std::string, std::vector<int>>& map, const std::string& key) {
    auto it = map.find(key);
    if (it == map.end()) return false;
    for (int r : it->second)
      if (r != selfIndex && LiveKind(r) == kind) return true;
    return false;
  };
  if (clash(byName_, NameKey(rec.name, kAccNameWidth))) return 61207;
  if (!rec.code.empty() && clash(byCode_, FoldCase(rec.code))) return -61207;
  return 0;
}

void CAccList::ShowUniqueRefusal(int why, const AccRec& rec) {
  if (why == 57684) env::Msg(57684, core::kMsgWarning, "Account name");
  else if (why == 61207) env::Msg(61207, core::kMsgWarning, "Account", rec.name.c_str());
  else if (why == -61207) env::Msg(61207, core::kMsgWarning, "Item with code", rec.code.c_str());
}

int CAccList::CheckUnique(int kind, int selfIndex, const AccRec& rec) const {
  const int why = UniqueRefusal(kind, selfIndex, rec);
  if (why) ShowUniqueRefusal(why, rec);
  return why ? 0 : 1;
}

const char* CAccList::KindWord(int index) const { return KindWordOf(LiveKind(index)); }

const char* CAccList::KindWordOf(int kind) {
  switch (kind) {
    case kKindItem: return "item";
    case kKindCostCenter: return "cost center";
    case kKindService: return "service head";
    default: return "account";
  }
}

bool CAccList::StoredAsListed(int index, const AccRec& stored) const {
  const Meta& m = meta_[size_t(index)];
  return !stored.IsDeleted() && stored.born == m.born && stored.name == m.name && stored.parent == accGrp_[size_t(index)];
}

void CAccList::TellChangedElsewhere(const char* word, const std::string& name) const {
  env::Msg(kAccChangedMsg, core::kMsgWarning, word, name.c_str());
  if (dialogs.ledgerListChanged) dialogs.ledgerListChanged();
}

// ---- Add, modify, delete ----

namespace {

// Root, Ledger Groups and the reserved slots 5-10 hold groups only: an
// account under 5-10 fails the tree check at every open. Item Groups, Cost
// Center and Service take their members directly.
bool IsAccParent(int group) {
  if (group == kGrpRoot || group == kGrpLedger || (group >= kGrpFirstReserved && group <= kGrpLastReserved))
    return false;
  return GrpList().IsInUse(group) != 0;
}

// Why a master cannot stand under its group, said rather than refused
// silently: a door that skipped its own check loses nothing unexplained.
MasterRefusal ParentRefusal(int group) {
  if (group < 0) return {57684, {"Group"}};
  if (!IsAccParent(group)) return {kNoHolderGroupMsg, {}};
  return {};
}

void CutToFields(AccRec& rec) {
  // The name as every door keeps it: cut to its field, without blanks at
  // its end (which no list shows, so "Rent " would pass for "Rent").
  rec.name = std::string(KeptInField(rec.name, kAccNameWidth));
  rec.code = rec.code.substr(0, kAccCodeWidth - 1);
}

}  // namespace

bool CAccList::DiskRefused(uint64_t before, core::WriteSection& section, MasterRefusal* keep) {
  MasterRefusal told;
  switch (core::UndoRefusedWrites(before)) {
    case core::RefusedWrites::kNone: return false;
    // Every file the section wrote is as it was: the list, read again at
    // the roll-back (the version file went back too), holds nothing of it.
    case core::RefusedWrites::kRolledBack: told = {kUndoneMsg, {}}; break;
    // A script's own section: its end rolls all of it back and tells it.
    case core::RefusedWrites::kWholeSection: break;
    case core::RefusedWrites::kNotUndone:
      // Inside another section its holder judges the refused write (a text
      // import fails and puts its safety copy back, Reconsolidate its kept
      // books); alone, part of the change may stand until a rebuild.
      if (core::Sync().WriteDepth() > 1) break;
      core::Global().SetRebuild(core::CGlobal::kRebuildErrorReport, kAccRefusedDetail);
      core::Company().NoteRebuildRequest();
      told = {kNotUndoneMsg, {}};
      break;
  }
  section.End();
  if (told.msg) told.Tell(keep);
  return true;
}

int CAccList::AddAcc(const AccRec& rec, MasterRefusal* keep, Refusal* refused) {
  return AddMaster(rec, keep, false, refused);
}

int CAccList::AddMaster(const AccRec& recIn, MasterRefusal* keep, bool remaking, Refusal* refusedOut) {
  Refusal unused = Refusal::kNone;
  Refusal& refused = refusedOut ? *refusedOut : unused;
  refused = Refusal::kEntry;
  AccRec rec = recIn;
  if (rec.parent == kGrpRevenue) rec.parent = kGrpOtherRevenues;
  // The validator would stop the program on a group that is not in use.
  if (const MasterRefusal why = ParentRefusal(rec.parent); why.msg) {
    why.Tell(keep);
    return -1;
  }
  // Cut to the field first: the stored name is the one that must be unique.
  CutToFields(rec);
  if (!CheckUnique(GrpList().GetKind(rec.parent), -1, rec)) return -1;
  // Refusals are told after the section: no other computer waits on a
  // message box.
  refused = Refusal::kElse;
  core::WriteSection section(core::SectionId::kAccount);
  if (!section) {
    // Another computer held the books and the person stopped waiting: the
    // entry is offered again, to be saved once it lets go. Books closed to
    // writing stay closed whatever is typed.
    if (!section.refusal()) refused = Refusal::kEntry;
    return -1;
  }
  const uint64_t refusedBefore = core::RefusedWriteCount();
  // Again on the list as stored (the section reloads a list another
  // computer changed): its name may have been taken meanwhile.
  refused = Refusal::kEntry;
  if (const int why = UniqueRefusal(GrpList().GetKind(rec.parent), -1, rec)) {
    section.End();
    ShowUniqueRefusal(why, rec);
    return -1;
  }
  // The lock as this section took it up.
  if (const int why = remaking ? 0 : OpeningRefusal(rec, nullptr, GrpList().GetKind(rec.parent))) {
    section.End();
    MasterRefusal{why, {}}.Tell(keep);
    return -1;
  }
  refused = Refusal::kElse;
  int slot = count_;
  if (deletedCount_ > 0) {
    for (int r = 0; r < count_; ++r) {
      if (accGrp_[size_t(r)] == -1) {
        slot = r;
        break;
      }
    }
  }
  if (slot >= kMaxAccs) {
    section.End();
    env::Msg(57704, core::kMsgWarning, kMaxAccs);
    return -1;
  }
  bool reused = slot < count_;
  rec.flags &= ~kAccDeleted;
  rec.postCount = 0;
  rec.useCount = 0;
  rec.next = -1;
  rec.prev = -1;
  // A new master: the version this change makes tells it from every master
  // the row held before (above every stamp the rows hold, should the
  // version file have started again).
  env::BumpAccVer();
  rec.born = std::max(env::AccVer(), maxBorn_ + 1);
  maxBorn_ = rec.born;
  if (!WriteRow(slot, rec)) {
    DiskRefused(refusedBefore, section, keep);
    return -1;
  }
  if (!reused) count_ = slot + 1;
  else --deletedCount_;
  accGrp_[size_t(slot)] = int16_t(rec.parent);
  isLocked_[size_t(slot)] = int32_t(rec.flags);
  opBal_[size_t(slot)] = rec.opBal;
  member_[size_t(slot)] = rec.member;
  next_[size_t(slot)] = prev_[size_t(slot)] = -1;
  meta_[size_t(slot)] = Meta{rec.name, rec.code, rec.born};
  IndexAdd(slot);
  // A reused slot starts clean: nothing of the deleted account may show
  // through in tables keyed by the row.
  if (reused) {
    CAccMatrix::ClearAccountInAll(slot);
    for (const SlotReuseHook& h : reuseHooks_.Entries()) h(slot);
  }
  PostRow row;
  row.opening = rec.opBal;
  for (int m = 0; m < env::BooksCount(); ++m) WritePostRow(m, slot, row);
  LinkAtEnd(slot);
  // Every write of the add landed, the rows the posting cache holds too.
  if (core::Sync().WriteDepth() == 1) core::WriteBackAll();
  if (DiskRefused(refusedBefore, section, keep)) return -1;
  section.End();
  refused = Refusal::kNone;
  int kind = GrpList().GetKind(rec.parent);
  if (kind == kKindItem) ++itemCount_;
  else if (kind == kKindCostCenter) ++ccCount_;
  else ++otherCount_;
  if (dialogs.ledgerListChanged) dialogs.ledgerListChanged();
  return slot;
}

bool CAccList::ModifyAsked(int index, AccRec& rec, AccRec& old, MasterRefusal* keep) {
  if (rec.parent == kGrpRevenue) rec.parent = kGrpOtherRevenues;
  if (!IsLive(index)) return false;
  if (!store_->Read(index, old)) return false;
  // Another computer deleted the master, gave its row to another or
  // changed it since this list read it: told before any question here,
  // which would be about what that computer wrote (its group, its name).
  if (!StoredAsListed(index, old)) {
    TellChangedElsewhere(KindWord(index), meta_[size_t(index)].name);
    return false;
  }
  // The name as it would be stored is the one compared and kept.
  CutToFields(rec);
  if (IsInternalAcc(index)) {
    if (rec.parent != old.parent) {
      env::Msg(57722, core::kMsgWarning, old.name.c_str(), "Cannot change group.");
      return false;
    }
    if (!EqualNoCase(rec.name, old.name)) {
      env::Msg(57722, core::kMsgWarning, old.name.c_str(), "Cannot change name.");
      return false;
    }
  }
  if (const MasterRefusal why = ParentRefusal(rec.parent); why.msg) {
    why.Tell(keep);
    return false;
  }
  if (!CheckUnique(GrpList().GetKind(rec.parent), index, rec)) return false;
  const bool moved = rec.parent != old.parent;
  // A master the lock holds keeps its group: said before the question.
  if (const MasterRefusal held = moved ? GroupRefusal(index) : MasterRefusal{}; held.msg) {
    held.Tell(keep);
    return false;
  }
  return !moved || env::Msg(57661, core::kMsgQuestion) == 1;
}

bool CAccList::ModifyRefusedInSection(int index, const AccRec& rec, AccRec& old, const Listed& listed,
                                      core::WriteSection& section, MasterRefusal* keep) {
  const AccRec read = old;
  if (!IsLive(index) || meta_[size_t(index)].name != listed.name || !store_->Read(index, old) ||
      old.name != read.name || old.parent != read.parent) {
    section.End();
    TellChangedElsewhere(listed.word, listed.name);
    return true;
  }
  if (const int why = UniqueRefusal(GrpList().GetKind(rec.parent), index, rec)) {
    section.End();
    ShowUniqueRefusal(why, rec);
    return true;
  }
  // The lock as this section took it up: the opening stays as stored (to
  // the last digit, when what came back differs only below its decimals),
  // and a master with figures keeps its group.
  if (const MasterRefusal why = LockRefusal(index, rec, old); why.msg) {
    section.End();
    why.Tell(keep);
    return true;
  }
  return false;
}

bool CAccList::WriteModified(int index, AccRec& rec, const AccRec& old) {
  const bool moved = rec.parent != old.parent;
  if (env::DataLocked()) rec.opBal = old.opBal;
  // The list owns the chain links, the counts and the flags.
  rec.next = old.next;
  rec.prev = old.prev;
  rec.postCount = old.postCount;
  rec.useCount = old.useCount;
  rec.flags = old.flags;
  rec.born = old.born;
  if (moved) {
    Unlink(index);
    rec.next = next_[size_t(index)];
    rec.prev = prev_[size_t(index)];
  }
  if (!WriteRow(index, rec)) return false;
  IndexRemove(index);
  const int oldKind = LiveKind(index);
  accGrp_[size_t(index)] = int16_t(rec.parent);
  opBal_[size_t(index)] = rec.opBal;
  member_[size_t(index)] = rec.member;
  meta_[size_t(index)] = Meta{rec.name, rec.code, rec.born};
  IndexAdd(index);
  if (moved) {
    LinkAtEnd(index);
    const int kind = LiveKind(index);
    if (kind != oldKind) {
      (oldKind == kKindItem ? itemCount_ : oldKind == kKindCostCenter ? ccCount_ : otherCount_)--;
      (kind == kKindItem ? itemCount_ : kind == kKindCostCenter ? ccCount_ : otherCount_)++;
    }
  }
  if (env::BooksCount() > 0) {
    PostRow row;
    if (ReadPostRow(0, index, row)) {
      row.opening = rec.opBal;
      WritePostRow(0, index, row);
      ForwardBalance(index, 0);
    }
  }
  return true;
}

int CAccList::ModifyAcc(int index, const AccRec& recIn, MasterRefusal* keep) {
  AccRec rec = recIn, old;
  if (!ModifyAsked(index, rec, old, keep)) return 0;
  // The row is written in one section as stored then: another computer may
  // have posted on it (its counts), deleted it and given the row to a new
  // master, or changed it, since this one read it (the section reloads a
  // list that moved on).
  const Listed listed{meta_[size_t(index)].name, KindWord(index)};
  const std::string readName = old.name;
  core::WriteSection section(core::SectionId::kAccount);
  if (!section) return 0;
  if (ModifyRefusedInSection(index, rec, old, listed, section, keep)) return 0;
  if (!WriteModified(index, rec, old)) return 0;
  // Every other computer shows the change at its next section.
  env::BumpAccVer();
  // A rename is this program's own only once its section committed.
  if (section.End()) NoteOwnRename(index, rec.born, readName, rec.name);
  return 1;
}

int CAccList::DeleteRefusal(int index, std::string& user) const {
  if (IsInternalAcc(index)) return 57721;
  // A row any stored voucher names stays: reading that voucher, or a new
  // row taking the slot, would otherwise go wrong.
  if (GetPostingCount(index) != 0 || GetUseCount(index) != 0) return 61205;
  if (!env::AmtEq(opBal_[size_t(index)], 0)) return 61206;
  for (const UseCheck& check : useChecks_.Entries())
    if (int id = check(index, user)) return id;
  return 0;
}

void CAccList::ShowDeleteRefusal(int index, int id, const std::string& user) const {
  const std::string& name = meta_[size_t(index)].name;
  if (id == 57721) {
    env::Msg(id, core::kMsgWarning, name.c_str());
    return;
  }
  const char* word = KindWord(index);
  // 61208 and 61226 name the custom voucher type or the cash counter.
  if (id == 61208 || id == 61226) env::Msg(id, core::kMsgWarning, word, name.c_str(), user.c_str(), word, word);
  else env::Msg(id, core::kMsgWarning, word, name.c_str(), word, word);
}

int CAccList::CanDelete(int index, int showMessage) const {
  if (!IsLive(index)) return 0;
  std::string user;
  const int id = DeleteRefusal(index, user);
  if (id && showMessage) ShowDeleteRefusal(index, id, user);
  return id ? 0 : 1;
}

int CAccList::DeleteAcc(int index) {
  // The check and the write run in one section, on the list as stored:
  // another computer may have deleted the row, or saved a voucher naming
  // it, since this one listed it (the section reloads a list that moved on).
  const std::string listed = IsLive(index) ? meta_[size_t(index)].name : std::string();
  if (listed.empty()) return 0;
  const char* word = KindWord(index);
  core::WriteSection section(core::SectionId::kAccount);
  if (!section) return 0;
  if (!IsLive(index) || meta_[size_t(index)].name != listed) {
    section.End();
    TellChangedElsewhere(word, listed);
    return 0;
  }
  std::string user;
  if (const int id = DeleteRefusal(index, user)) {
    // Told after the section: no other computer waits on a message box.
    section.End();
    ShowDeleteRefusal(index, id, user);
    return 0;
  }
  Unlink(index);
  AccRec rec;
  InitAccRec(rec);
  rec.name = kDeletedAccName;
  rec.flags = kAccDeleted;
  rec.born = meta_[size_t(index)].born;  // no later master of the row takes it again
  rec.parent = 0;
  rec.next = -1;
  rec.prev = -1;
  if (!WriteRow(index, rec)) return 0;
  int kind = LiveKind(index);
  IndexRemove(index);
  accGrp_[size_t(index)] = -1;
  isLocked_[size_t(index)] = int32_t(kAccDeleted);
  opBal_[size_t(index)] = 0;
  meta_[size_t(index)] = Meta();
  ++deletedCount_;
  (kind == kKindItem ? itemCount_ : kind == kKindCostCenter ? ccCount_ : otherCount_)--;
  // Every other computer reloads its list at its next section.
  env::BumpAccVer();
  section.End();
  if (dialogs.ledgerListChanged) dialogs.ledgerListChanged();
  return 1;
}

void CAccList::ToggleLock(int index) {
  if (!IsLive(index)) return;
  core::WriteSection section(core::SectionId::kAccountLock);
  if (!section) return;
  isLocked_[size_t(index)] ^= int32_t(kAccLocked);
  store_->WriteFlags(index, uint32_t(isLocked_[size_t(index)]));
  env::BumpAccVer();
}

int CAccList::IsLocked(int index) const {
  return IsLive(index) && (isLocked_[size_t(index)] & int32_t(kAccLocked)) ? 1 : 0;
}

// ---- Accessors ----

int CAccList::GetGroup(int index) const {
  return index >= 0 && index < count_ ? accGrp_[size_t(index)] : -1;
}
int CAccList::GetMember(int index) const { return IsLive(index) ? member_[size_t(index)] : -1; }
int CAccList::GetKind(int index) const { return IsLive(index) ? LiveKind(index) : -1; }
int CAccList::GetTopGroup(int index) const {
  return IsLive(index) ? GrpList().GetTopGroup(accGrp_[size_t(index)]) : -1;
}
int CAccList::IsUnder(int index, int group) const {
  return IsLive(index) ? GrpList().IsUnder(accGrp_[size_t(index)], group) : 0;
}
int CAccList::GetCusDataHandle(int index) const {
  AccRec r;
  return GetAcc(index, r) ? r.cusData : -1;
}
int CAccList::IsBillByBill(int index) const {
  AccRec r;
  return GetAcc(index, r) ? r.Party().billByBill : 0;
}
int CAccList::IsBatchItem(int index) const {
  AccRec r;
  return GetAcc(index, r) ? r.Item().isBatch : 0;
}
void CAccList::GetAccName(int index, std::string& out) const {
  out = IsLive(index) ? meta_[size_t(index)].name : std::string();
}
std::string CAccList::GetAccName(int index) const {
  std::string s;
  GetAccName(index, s);
  return s;
}

// ---- Work registers ----

static bool RegOk(int i) { return i >= 0 && i < CAccList::kMaxAccs; }
void CAccList::SetAccum(int i, double v) { if (RegOk(i)) mem1_[size_t(i)] = v; }
void CAccList::AddAccum(int i, double v) { if (RegOk(i)) mem1_[size_t(i)] += v; }
double CAccList::GetAccum(int i) const { return RegOk(i) ? mem1_[size_t(i)] : 0.0; }
void CAccList::ClearAccum() { std::fill(mem1_.begin(), mem1_.end(), 0.0); }
void CAccList::SetAccum2(int i, double v) { if (RegOk(i)) mem2_[size_t(i)] = v; }
void CAccList::AddAccum2(int i, double v) { if (RegOk(i)) mem2_[size_t(i)] += v; }
double CAccList::GetAccum2(int i) const { return RegOk(i) ? mem2_[size_t(i)] : 0.0; }
void CAccList::ClearAccum2() { std::fill(mem2_.begin(), mem2_.end(), 0.0); }
void CAccList::SetWork(int i, int v) { if (RegOk(i)) iMem1_[size_t(i)] = v; }
void CAccList::AddWork(int i, int v) { if (RegOk(i)) iMem1_[size_t(i)] += v; }
int CAccList::GetWork(int i) const { return RegOk(i) ? iMem1_[size_t(i)] : 0; }
void CAccList::ClearMarks() { std::fill(iMem1_.begin(), iMem1_.end(), 0); }

// ---- Cost-centre splits, references ----

void CAccList::GetCcSplit(int index, CcSplit& out) const {
  AccRec r;
  if (GetAcc(index, r) && r.dcss.dcssType != 0) {
    out = r.dcss;
    return;
  }
  GrpList().GetCcSplit(GetGroup(index), out);
}

int CAccList::IsCcSplitValid(const CcSplit& split) const {
  for (int i = 0; i < split.count && i < CcSplit::kMaxEntries; ++i)
    if (GetKind(split.entries[size_t(i)].costCenter) != kKindCostCenter) return 0;
  return 1;
}

int CAccList::IsPriceListUsed(int list) const {
  for (int r = 0; r < count_; ++r) {
    if (!IsLive(r) || !(IsUnder(r, kGrpDebtors) || IsUnder(r, kGrpCreditors))) continue;
    AccRec rec;
    if (GetAcc(r, rec) && rec.Party().prList == list) return 1;
  }
  return 0;
}

namespace {
int AccRefFault(bool inRange, bool live, int index, const char* label) {
  if (!inRange) return env::ValidateFail("%s OOR (%d).", label, index);
  if (!live) return env::ValidateFail("%s Deleted (%d).", label, index);
  return 1;
}
}  // namespace

int CAccList::CheckAccRef(int index, const char* label) const {
  return AccRefFault(index >= 0 && index < count_, IsLive(index), index, label);
}

int CAccList::CheckAccRefIn(const std::vector<bool>& live, int index, const char* label) {
  const bool inRange = index >= 0 && size_t(index) < live.size();
  return AccRefFault(inRange, inRange && live[size_t(index)], index, label);
}

void CAccList::GetAccHint(int index, std::string& out) const {
  out.clear();
  if (!IsLive(index)) return;
  int grp = accGrp_[size_t(index)];
  out = "'" + meta_[size_t(index)].name + "' Under : '" + GrpList().GetName(grp) + "'";
  int top = GrpList().GetTopGroup(grp);
  if (top != grp && top >= 0) out += " (" + GrpList().GetName(top) + ")";
  int n = GetPostingCount(index);
  if (n == 0) {
    out += ", No Vouchers";
  } else {
    char buf[40];
    std::snprintf(buf, sizeof buf, ", %d voucher%c", n, n == 1 ? ' ' : 's');
    out += buf;
  }
}

void CAccList::GetAccHint(int index, std::string& out, size_t maximum) const {
  GetAccHint(index, out);
  if (maximum > 0 && out.size() >= maximum) out.resize(maximum - 1);
}

}  // namespace model
