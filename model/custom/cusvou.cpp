// CCusVou: the files "cusvou" and "cuscnt", the lookups over the definitions
// and the use counts.
#include "model/custom/cusvou.h"

#include <algorithm>
#include <vector>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "model/accounts/acc.h"
#include "model/custom/countfile.h"
#include "model/custom/cusvou_rules.h"
#include "model/custom/cusfiles.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"

namespace model {

CCusVou& CusVou() {
  static CCusVou types;
  return types;
}

std::string CCusVou::CountPath() const { return plat::JoinPath(core::Global().CompanyPath(), "cuscnt"); }

// ---- Files ---------------------------------------------------------------------

int CCusVou::Create() { return CreateCountFile(CountPath(), kCountFileSize); }

int CCusVou::Open() {
  Close();
  recs_ = {};
  if (!OpenCountFile(cnt_, mark_, CountPath(), kCountFileSize, "cuscnt")) {
    Close();
    return 0;
  }

  if (!plat::FileExists(core::CRecFile("cusvou", int32_t(CusVouRec::kSize)).DataPath())) {
    // A company closed to writing makes none: no custom voucher types.
    if (core::Company().ClosedToWriting()) return 1;
    if (!Save()) {
      Close();
      return 0;
    }
  }
  if (!ReadRecs()) {
    Close();
    return 0;
  }
  if (DropDeletedAccounts() && !core::Company().ClosedToWriting()) Save();
  return 1;
}

int CCusVou::ReadRecs() {
  core::CRecFile table("cusvou", int32_t(CusVouRec::kSize), ValidateCusVou);
  if (!OpenOrCreate(table)) return 0;
  recs_ = {};
  const int32_t n = std::min<int32_t>(table.GetCount(), kCusVouSlots);
  std::vector<uint8_t> buf(CusVouRec::kSize);
  for (int32_t s = 0; s < n; ++s) {
    if (!table.Get(buf.data(), s, 0)) break;
    recs_[size_t(s)].Load(buf.data());
  }
  table.Close();
  return 1;
}

void CCusVou::Close() {
  mark_.Sync();
  mark_.Forget();
  cnt_.Close();
}

int CCusVou::Save() {
  core::CRecFile table("cusvou", int32_t(CusVouRec::kSize), ValidateCusVou);
  if (!plat::FileExists(table.DataPath()) && !table.Create()) return 0;
  std::vector<uint8_t> buf(CusVouRec::kSize * kCusVouSlots);
  for (size_t s = 0; s < recs_.size(); ++s) recs_[s].Store(buf.data() + CusVouRec::kSize * s);
  if (!table.BeginRewrite()) return 0;
  const int ok = table.PutN(buf.data(), 0, kCusVouSlots, 0);
  const int done = table.EndRewrite();
  return ok && done;
}

bool CCusVou::DropDeletedAccounts() {
  bool changed = false;
  for (CusVouRec& r : recs_) {
    if (!r.inUse) continue;
    r.ForEachAccEntry([&](CusVouEntry& e) {
      if (e.acc == -1 || AccList().IsLive(e.acc)) return;
      NoteInRebuildLog("Custom voucher '" + r.name + "' named the deleted account " + std::to_string(e.acc) +
                       ".\nThe entry now has no account.");
      e.acc = -1;
      changed = true;
    });
  }
  return changed;
}

// ---- Definitions ------------------------------------------------------------------

CusVouRec* CCusVou::GetDef(int n) {
  return n >= 0 && n < kCusVouSlots && recs_[size_t(n)].inUse ? &recs_[size_t(n)] : nullptr;
}
const CusVouRec* CCusVou::GetDef(int n) const {
  return n >= 0 && n < kCusVouSlots && recs_[size_t(n)].inUse ? &recs_[size_t(n)] : nullptr;
}

std::string CCusVou::GetName(int n) const {
  const CusVouRec* r = GetDef(n);
  return r ? r->name : std::string();
}

int CCusVou::PutDef(int n, const CusVouRec& rec) {
  if (n < 0 || n >= kCusVouSlots) return 0;
  CusVouRec r = rec;
  if (r.name.size() > kCusNameMax) r.name.resize(kCusNameMax);
  r.entryCount = std::clamp(r.entryCount, 0, kCusVouMaxEntries);
  r.sundCount = std::clamp(r.sundCount, 0, kCusVouMaxEntries);
  // A definition the record check refuses would end the program at the next
  // save, one naming a deleted account would silently name whatever account
  // takes the freed row, and a name another definition has (once cut) makes
  // lookups by name ambiguous; an entry whose amount breaks its rules
  // would take no voucher, and a series of another type would not number
  // its vouchers (cusvou_rules.h): none is stored.
  if (r.inUse) {
    if (!CusVouFaults(r, OpenCompanySeries()).empty()) return 0;
    std::vector<uint8_t> buf(CusVouRec::kSize);
    r.Store(buf.data());
    if (!ValidateCusVou(buf.data(), n, 0, 1)) return 0;
    const int other = Find(r.name, -1);  // the name as cut: unique among those in use
    if (other != -1 && other != n) return 0;
    bool dead = false;
    r.ForEachAccEntry([&](const CusVouEntry& e) { dead = dead || (e.acc != -1 && !AccList().IsLive(e.acc)); });
    if (dead) return 0;
  }
  recs_[size_t(n)] = r;
  return 1;
}

int CCusVou::FirstFreeSlot() const {
  for (int s = 0; s < kCusVouSlots; ++s)
    if (!recs_[size_t(s)].inUse) return s;
  return -1;
}

int CCusVou::Find(const std::string& name, int vouType) const {
  for (int s = 0; s < kCusVouSlots; ++s) {
    const CusVouRec& r = recs_[size_t(s)];
    if (r.inUse && (vouType == -1 || r.vouType == vouType) && core::EqualNoCase(r.name, name)) return s;
  }
  return -1;
}

int CCusVou::FindBySeries(int series) const {
  for (int s = 0; s < kCusVouSlots; ++s)
    if (recs_[size_t(s)].inUse && recs_[size_t(s)].vNumSer == series) return s;
  return -1;
}

int CCusVou::FindAccUse(int account) const {
  if (account < 0) return -1;
  for (int s = 0; s < kCusVouSlots; ++s) {
    const CusVouRec& r = recs_[size_t(s)];
    if (!r.inUse) continue;
    bool uses = false;
    r.ForEachAccEntry([&](const CusVouEntry& e) { uses = uses || e.acc == account; });
    if (uses) return s;
  }
  return -1;
}

std::unique_ptr<core::ListboxServer> CCusVou::FillList() const {
  auto list = std::make_unique<core::ListboxServer>();
  list->Alloc(kCusVouSlots);
  for (int s = 0; s < kCusVouSlots; ++s)
    if (recs_[size_t(s)].inUse) list->Add(recs_[size_t(s)].name, s);
  list->Sort();
  list->ShowAll();
  return list;
}

int CCusVou::CheckName(const std::string& name, int ownSlot) const {
  if (core::Trim(name).empty()) {
    core::MsgBoxIdWarn(57684, "Name");
    return 0;
  }
  // Compared as it is stored: cut to 50 characters.
  const int other = Find(name.substr(0, kCusNameMax), -1);
  if (other != -1 && other != ownSlot) {
    core::MsgBoxIdWarn(61207, "Custom voucher", name);
    return 0;
  }
  return 1;
}

void CCusVou::InitEntry(CusVouEntry& e) {
  e = CusVouEntry{};
  e.acc = -1;
  e.flags = kCveEditAcc;
  e.amtType = 1;
}

void CCusVou::OnCustomVouchers() {
  if (dialogs.customVouchers) dialogs.customVouchers(*this);
  if (Save()) return;
  // Not stored: say so, and go on with what "cusvou" holds rather than with
  // definitions that would be gone at the next open.
  core::MsgBoxIdWarn(kMsgNotSaved, "cusvou");
  if (ReadRecs()) DropDeletedAccounts();
}

// ---- Use counts ----------------------------------------------------------------------

int32_t CCusVou::GetUseCount(int n) {
  uint8_t b[4];
  if (n < 0 || n >= kCusVouSlots || !cnt_.IsOpen() || cnt_.ReadAt(b, 4, 4 * int64_t(n)) != 4) return 0;
  return plat::GetI32(b, 0);
}

void CCusVou::ChangeUse(int n, int delta) {
  if (n < 0 || n >= kCusVouSlots || !cnt_.IsOpen()) return;
  uint8_t b[4];
  plat::PutI32(b, 0, GetUseCount(n) + delta);
  if (cnt_.WriteAt(b, 4, 4 * int64_t(n)) != 4) core::NoteRefusedWrite();
  mark_.Written();
  core::FlushStream(cnt_);
}

int CCusVou::WriteZeroCounts() { return ZeroCountFile(cnt_, mark_, kCountFileSize); }

int CCusVou::ResetUseCounts() { return cnt_.IsOpen() ? WriteZeroCounts() : 0; }

}  // namespace model
