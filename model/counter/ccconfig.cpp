// CCcConfig: the files "ctrcnf" and "cccnt", the slot operations and lookups.
#include "model/counter/ccconfig.h"

#include <algorithm>
#include <vector>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "model/custom/countfile.h"
#include "model/custom/cusfiles.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "platform/sys/write_gate.h"

namespace model {

namespace {
constexpr const char* kTableName = "ctrcnf";
}

// The instance is built on the first call and lives until the program ends, so Open has to reset
// whatever an earlier company left in it.
CCcConfig& CcConfig() {
  static CCcConfig cfg;
  return cfg;
}

std::string CCcConfig::CountPath() const { return plat::JoinPath(core::Global().CompanyPath(), "cccnt"); }

// ---- Files ---------------------------------------------------------------------

int CCcConfig::CreateCnt() { return CreateCountFile(CountPath(), kCountFileSize); }

// Closing first lets a second Open start from nothing. The slots are cleared because Close leaves
// them in memory, and a short table would otherwise show another company's configurations in the
// slots it does not fill.
int CCcConfig::Open() {
  Close();
  recs_ = {};
  if (!OpenCountFile(cnt_, mark_, CountPath(), kCountFileSize, "cccnt")) {
    Close();
    return 0;
  }
  if (!ReadRecs()) {
    Close();
    return 0;
  }
  return 1;
}

int CCcConfig::ReadRecs() {
  core::CRecFile table(kTableName, int32_t(CcConfigRec::kSize));
  const std::string path = table.DataPath();
  // A company closed to writing makes none: no configurations.
  if (!plat::FileExists(path)) return plat::IsClosedToWriting(path) ? 1 : Save();
  if (!OpenOrCreate(table)) return 0;
  const int32_t count = table.GetCount();
  // The count must be exactly 30: a table of 29 or 31 records goes to KeepDamaged even when each
  // of them reads well.
  const bool whole = table.IsSizeWhole() && count == kCcSlots;
  std::vector<uint8_t> buf(CcConfigRec::kSize);
  // With 12 records, slots 0-11 are filled and 12-29 stay free as Open cleared them; with 40, the
  // first 30 are read.
  for (int32_t s = 0; s < std::min<int32_t>(count, kCcSlots); ++s) {
    if (!table.Get(buf.data(), s, 0)) break;
    recs_[size_t(s)].Load(buf.data());
  }
  // Closed before KeepDamaged, which copies the file and has Save rewrite it through a table
  // object of its own.
  table.Close();
  if (!whole) KeepDamaged(path);
  return 1;
}

// Copies the damaged table aside, notes it, tells the user, and writes the
// 30 slots (the whole records read, the rest free) in its place.
void CCcConfig::KeepDamaged(const std::string& path) {
  // A company closed to writing keeps nothing aside and mends nothing: the
  // whole records read stay for this run.
  if (plat::IsClosedToWriting(path)) {
    core::MsgBoxIdWarn(core::kMsgDamagedLeftAlone, path.c_str());
    return;
  }
  // Tries ".bad", then ".bad2", ".bad3" and so on up to ".bad999", taking the first name not in
  // use so that copies of earlier damage stay.
  std::string aside = path + ".bad";
  for (int n = 2; plat::FileExists(aside) && n < 1000; ++n) aside = path + ".bad" + std::to_string(n);
  const bool copied = plat::CopyWholeFile(path, aside, true);
  NoteInRebuildLog("The cash counter configurations (\"ctrcnf\") did not hold 30 whole records." +
                   (copied ? " A copy was kept as \"" + aside + "\"." : std::string(" No copy could be kept.")));
  core::MsgBoxIdWarn(kMsgCcDamaged, path.c_str(), copied ? aside.c_str() : "");
  // Has to come after the copy, since it overwrites the damaged file. In a read-only company the
  // records read serve from memory alone.
  if (!core::Company().readOnly) Save();
}

// The tracker points at cnt_, so it is synced and reset while the file is still open.
void CCcConfig::Close() {
  mark_.Sync();
  mark_.Forget();
  cnt_.Close();
}

int CCcConfig::Save() {
  core::CRecFile table(kTableName, int32_t(CcConfigRec::kSize));
  if (!plat::FileExists(table.DataPath()) && !table.Create()) return 0;
  std::vector<uint8_t> buf(CcConfigRec::kSize * kCcSlots);
  // Slot s starts at byte 96 * s, slot 2 at 192, the same order in which ReadRecs takes the
  // records back.
  for (size_t s = 0; s < recs_.size(); ++s) recs_[s].Store(buf.data() + CcConfigRec::kSize * s);
  core::BeginNoFlush();
  int ok = table.BeginRewrite();
  ok = ok && table.PutN(buf.data(), 0, kCcSlots, 0);
  // EndRewrite stands left of the && so that it runs after a failed PutN too; the other way round,
  // the short circuit would skip it.
  ok = table.EndRewrite() && ok;
  core::EndNoFlush();
  return ok ? 1 : 0;
}

// ---- Slots ------------------------------------------------------------------------

const CcConfigRec* CCcConfig::Get(int n) const {
  // The range test comes first, so that -1 or 30 never indexes the array. Lookups built on this
  // pass over freed slots, whose old fields are still there.
  return n >= 0 && n < kCcSlots && recs_[size_t(n)].inUse ? &recs_[size_t(n)] : nullptr;
}

std::string CCcConfig::GetName(int n) const {
  const CcConfigRec* r = Get(n);
  return r ? r->name : std::string();
}

int CCcConfig::Put(int n, const CcConfigRec& rec) {
  if (n < 0 || n >= kCcSlots) return 0;
  CcConfigRec& r = recs_[size_t(n)];
  r = rec;
  if (r.name.size() > kCcNameMax) r.name.resize(kCcNameMax);
  // Set here whatever the caller's record says: one from Fresh arrives with inUse 0.
  r.inUse = 1;
  // Making slot 5 the default takes the bit from slot 2, but clearing it in slot 5 gives it to no
  // other slot; GetDefault copes with having none.
  if (r.Has(kCcDefault))
    for (int s = 0; s < kCcSlots; ++s)
      if (s != n && recs_[size_t(s)].inUse) recs_[size_t(s)].Set(kCcDefault, false);
  return 1;
}

int CCcConfig::FirstFreeSlot() const {
  for (int s = 0; s < kCcSlots; ++s)
    if (!recs_[size_t(s)].inUse) return s;
  return -1;
}

int CCcConfig::Add() {
  const int n = FirstFreeSlot();
  if (n < 0) return 0;
  CcConfigRec rec = CcConfigRec::Fresh();
  // An unset editor counts as Cancel. The own slot -1 matches no slot, so IsNameFree called with
  // it compares against every slot in use.
  if (!seams.editConfig || seams.editConfig(rec, -1) != 1) return 0;
  Put(n, rec);
  return Save();
}

int CCcConfig::Edit(int n) {
  const CcConfigRec* cur = Get(n);
  if (!cur) return 0;
  // The editor gets a copy because cur points into the live slots: Cancel must leave them as they
  // were.
  CcConfigRec rec = *cur;
  if (!seams.editConfig || seams.editConfig(rec, n) != 1) return 0;
  Put(n, rec);
  return Save();
}

int CCcConfig::Delete(int n) {
  const CcConfigRec* r = Get(n);
  if (!r) return 0;
  if (GetUseCount(n) != 0) {
    core::MsgBoxIdWarn(kMsgCcUsed, r->name.c_str());
    return 0;
  }
  if (seams.usedByFormat && seams.usedByFormat(n)) {
    core::MsgBoxIdWarn(kMsgCcHasFormat, r->name.c_str());
    return 0;
  }
  if (!core::MsgBoxIdYesNo(kMsgCcDeleteAsk, "cash counter configuration", r->name.c_str())) return 0;
  // Slots never move, because posted vouchers and "cccnt" go by slot number. The freed one is
  // offered again by FirstFreeSlot.
  recs_[size_t(n)].inUse = 0;
  return Save();
}

void CCcConfig::ShowList() {
  if (!core::Sync().BeginExclusive()) return;
  if (seams.listDialog) seams.listDialog(*this);
  core::Sync().EndExclusive();
}

// ---- Lookups --------------------------------------------------------------------------

std::unique_ptr<core::ListboxServer> CCcConfig::GetUserList() const {
  auto list = std::make_unique<core::ListboxServer>();
  list->Alloc(kCcSlots);
  bool refusalShown = false;
  for (int s = 0; s < kCcSlots; ++s) {
    const CcConfigRec* r = Get(s);
    if (!r) continue;
    // If slots 3 and 7 are refused, slot 3 is asked with 1 and shows the message, slot 7 with 0
    // and stays silent.
    if (!core::Company().CanUseCounter(s, refusalShown ? 0 : 1)) {
      refusalShown = true;
      continue;
    }
    list->Add(r->name, s);
  }
  list->Sort();
  list->ShowAll();
  return list;
}

// With slots 2, 5 and 9 usable and the default on 5, the result is 5; if the user may not use 5,
// it is 2.
int CCcConfig::GetDefault() const {
  int first = -1, dflt = -1;
  for (int s = 0; s < kCcSlots; ++s) {
    const CcConfigRec* r = Get(s);
    if (!r || !core::Company().CanUseCounter(s, 0)) continue;
    if (first < 0) first = s;
    if (r->Has(kCcDefault)) dflt = s;
  }
  return dflt >= 0 ? dflt : first;
}

// Small letters are folded to capitals, 'k' (107) to 'K' (75). Zero is turned away because slots
// without a hot key hold 0 and would match it.
int CCcConfig::FindByHotKey(int letter) const {
  if (letter >= 'a' && letter <= 'z') letter -= 'a' - 'A';
  for (int s = 0; s < kCcSlots; ++s) {
    const CcConfigRec* r = Get(s);
    if (r && letter != 0 && r->hotKey == letter && core::Company().CanUseCounter(s, 0)) return s;
  }
  return -1;
}

int CCcConfig::FindByName(const std::string& name) const {
  for (int s = 0; s < kCcSlots; ++s) {
    const CcConfigRec* r = Get(s);
    if (r && core::EqualNoCase(r->name, name)) return s;
  }
  return -1;
}

// The slot being edited is passed over, so keeping its own name is no clash.
int CCcConfig::IsNameFree(const std::string& name, int ownSlot) const {
  if (name.empty()) return 0;
  for (int s = 0; s < kCcSlots; ++s) {
    const CcConfigRec* r = Get(s);
    if (r && s != ownSlot && core::EqualNoCase(r->name, name)) return 0;
  }
  return 1;
}

int CCcConfig::FindByVNum(int series) const {
  for (int s = 0; s < kCcSlots; ++s) {
    const CcConfigRec* r = Get(s);
    if (r && r->vNum == series) return s;
  }
  return -1;
}

// Expects a real account row: accDiscount holds -1 where there is no discount, so -1 would match
// such a slot.
int CCcConfig::FindByAcc(int account) const {
  for (int s = 0; s < kCcSlots; ++s) {
    const CcConfigRec* r = Get(s);
    if (r && (r->accSale == account || r->drAcc == account || r->accDiscount == account)) return s;
  }
  return -1;
}

// ---- Use counts ----------------------------------------------------------------------

int32_t CCcConfig::GetUseCount(int n) const {
  // Count n lies at byte 4 * n, so slot 7 is read from bytes 28-31.
  uint8_t b[4];
  if (n < 0 || n >= kCcSlots || !cnt_.IsOpen() || cnt_.ReadAt(b, 4, 4 * int64_t(n)) != 4) return 0;
  return plat::GetI32(b, 0);
}

void CCcConfig::ChangeUse(int n, int delta) {
  if (n < 0 || n >= kCcSlots || !cnt_.IsOpen()) return;
  uint8_t b[4];
  // The old count is read from the file each time, not from memory, as "cccnt" is open for shared
  // update.
  plat::PutI32(b, 0, GetUseCount(n) + delta);
  if (cnt_.WriteAt(b, 4, 4 * int64_t(n)) != 4) core::NoteRefusedWrite();
  mark_.Written();
  core::FlushStream(cnt_);
}

int CCcConfig::WriteZeroCounts() { return ZeroCountFile(cnt_, mark_, kCountFileSize); }

// Runs before the rebuild posts the vouchers again, as each posting then adds to its slot's count
// through IncUseCount.
int CCcConfig::ResetUseCounts() { return cnt_.IsOpen() ? WriteZeroCounts() : 0; }

}  // namespace model
