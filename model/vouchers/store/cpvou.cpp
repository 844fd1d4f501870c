// CCpVou: the copied-vouchers list: reading, whole-file saves, purging of
// deleted vouchers, copying with its name questions, renaming and deleting.
#include "model/vouchers/store/cpvou.h"

#include <algorithm>

#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/recfile.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "model/text.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"

namespace model {
namespace {

// A record holds a 4-byte voucher id and this name field: 4 + 52 = 56, which is kCpVouRecSize.
// Changing one means changing the other.
constexpr size_t kNameWidth = 52;


// The range test comes first, so GetHdr is only asked for ids within the voucher file. A voucher
// marked deleted counts as unreadable.
bool Reads(int32_t id) {
  VouHdr h;
  return id >= 0 && id < VouList().VouCount() && VouList().GetHdr(id, h) && !(h.flags & kVfDeleted);
}

// Holds exclusive use of the company for the life of the object, for a
// change of the list: none while the books are closed to writing.
struct Exclusive {
  bool ok = core::Sync().BeginExclusive() != 0;
  ~Exclusive() {
    // Only a granted hold is released; a refused BeginExclusive has nothing to end.
    if (ok) core::Sync().EndExclusive();
  }
};

}  // namespace

void CpVouRec::Store(uint8_t* p) const {
  plat::PutI32(p, 0, vou);
  plat::PutStr(p, 4, kNameWidth, name);
}

void CpVouRec::Load(const uint8_t* p) {
  vou = plat::GetI32(p, 0);
  name = plat::GetStr(p, 4, kNameWidth);
}

int CCpVou::Open() {
  list_.clear();
  core::CRecFile f("cpvou", int32_t(kCpVouRecSize));
  if (!f.Open()) return 1;
  // At most kMax records are taken, and the first one that fails to read ends the loop, keeping
  // those before it.
  const int32_t n = std::min<int32_t>(f.GetCount(), kMax);
  uint8_t rec[kCpVouRecSize];
  for (int32_t i = 0; i < n; ++i) {
    if (!f.Get(rec, i, 0)) break;
    CpVouRec r;
    r.Load(rec);
    list_.push_back(r);
  }
  f.Close();
  return 1;
}

int CCpVou::Save() {
  core::CRecFile f("cpvou", int32_t(kCpVouRecSize));
  if (!plat::FileExists(f.DataPath()) && !f.Create()) return 0;
  // Room for at least one record, so an empty list still gives PutN a real buffer.
  std::vector<uint8_t> buf(kCpVouRecSize * std::max<size_t>(list_.size(), 1));
  for (size_t i = 0; i < list_.size(); ++i) list_[i].Store(buf.data() + i * kCpVouRecSize);
  if (!f.BeginRewrite()) return 0;
  const int ok = f.PutN(buf.data(), 0, int32_t(list_.size()), 0);
  // Runs even when PutN failed, so a rewrite that was begun is also ended; success needs both
  // results.
  const int done = f.EndRewrite();
  return ok && done;
}

void CCpVou::Purge() {
  // The file is rewritten only when an entry was dropped.
  if (std::erase_if(list_, [](const CpVouRec& r) { return !Reads(r.vou); })) Save();
}

int CCpVou::Find(int32_t id) const {
  for (size_t i = 0; i < list_.size(); ++i)
    if (list_[i].vou == id) return int(i);
  return -1;
}

int CCpVou::FindName(const std::string& name) const {
  for (size_t i = 0; i < list_.size(); ++i)
    if (EqualNoCase(list_[i].name, name)) return int(i);
  return -1;
}

template <typename Accept>
bool CCpVou::AskName(const char* label, std::string value, Accept accept) {
  for (;;) {
    if (!core::GetHost().Prompt(label, label, value)) return false;
    // Cut before `accept` sees it, so the duplicate check compares the name as it will be stored:
    // 60 characters typed become 51.
    if (value.size() > kNameWidth - 1) value.resize(kNameWidth - 1);
    if (value.empty()) {
      core::MsgBoxId(57684, "Name");
      continue;
    }
    if (accept(value)) return true;
  }
}

int CCpVou::CopyVoucher(int32_t id) {
  Exclusive ex;
  if (!ex.ok) return 0;
  Purge();
  // Looked up after Purge, which can shift positions in the list.
  const int at = Find(id);
  if (at >= 0) {
    if (!core::MsgBoxIdYesNo(57662, list_[size_t(at)].name)) return 1;
    AskName("Enter new name", list_[size_t(at)].name, [&](const std::string& name) {
      const int other = FindName(name);
      // An entry may keep its own name or change only its case; a name held by another entry asks
      // again.
      if (other >= 0 && other != at) {
        core::MsgBoxId(57746, name);
        return false;
      }
      list_[size_t(at)].name = name;
      Save();
      return true;
    });
    return 1;
  }
  // Tested only for a voucher not yet listed, so renaming still works with 100 entries. A full
  // list returns 1 without asking.
  if (int(list_.size()) >= kMax) return 1;
  AskName("Enter Name", "", [&](const std::string& name) {
    const int other = FindName(name);
    if (other >= 0) {
      if (!core::MsgBoxIdYesNo(57663, name)) return false;
      // The entry is pointed at the new voucher and keeps its stored spelling: typing "rent" over
      // "Rent" leaves "Rent". Declining returns to the prompt with the typed name.
      list_[size_t(other)].vou = id;
    } else {
      list_.push_back(CpVouRec{id, name});
    }
    Save();
    return true;
  });
  return 1;
}

int CCpVou::FillList(core::ListboxServer& list) {
  int n = 0;
  list.Alloc(int(list_.size()) + 1);
  for (const CpVouRec& r : list_) {
    // Unreadable entries are skipped but stay in the list, since no exclusive use is held here;
    // the result can be below Count().
    if (!Reads(r.vou)) continue;
    list.Add(r.name, r.vou);
    ++n;
  }
  list.Sort();
  list.ShowAll();
  return n;
}

int CCpVou::Delete(int32_t id, int ask) {
  Exclusive ex;
  if (!ex.ok) return 0;
  Purge();
  const int at = Find(id);
  if (at < 0) return 0;
  // With `ask` 0 the entry goes without a question; declining returns 0 and keeps it.
  if (ask && !core::MsgBoxIdYesNo(61223, "copied voucher", list_[size_t(at)].name)) return 0;
  list_.erase(list_.begin() + at);
  Save();
  return 1;
}

int CCpVou::Rename(int32_t id) {
  Exclusive ex;
  if (!ex.ok) return 0;
  Purge();
  const int at = Find(id);
  if (at < 0) return 0;
  std::string name = list_[size_t(at)].name;
  if (!core::GetHost().Prompt("Enter new name", "Enter new name", name)) return 0;
  if (name.size() > kNameWidth - 1) name.resize(kNameWidth - 1);
  list_[size_t(at)].name = name;
  Save();
  return 1;
}

int32_t CCpVou::GetVouType(int32_t id) {
  if (Find(id) < 0) return -1;
  VouHdr h;
  // GetHdr fills `h` here because Reads loads a header of its own.
  if (!Reads(id) || !VouList().GetHdr(id, h)) return -1;
  return h.type;
}

std::string CCpVou::GetName(int32_t id) const {
  const int at = Find(id);
  return at >= 0 ? list_[size_t(at)].name : std::string();
}

CCpVou& CpVou() {
  static CCpVou cp;
  return cp;
}

VouAdded& VouAddedList() {
  static VouAdded added;
  return added;
}

}  // namespace model
