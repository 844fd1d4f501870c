// The free-list table under "osblist" and "osDoclst": header row 0, used and
// free rows, reuse of the free head before appending. While held (Hold,
// Release) the rows live in memory and reach the file in one write.
#include "model/vouchers/posting/oslist.h"

#include "core/company/global.h"
#include "model/accounts/accrec.h"
#include "model/vouchers/buffer/vourec.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"

namespace model {

void OsListRec::Store(uint8_t* p) const {
  plat::PutI32(p, 0, vou);
  plat::PutI32(p, 4, party);
  plat::PutI32(p, 8, kind);
  plat::PutI32(p, 12, nextFree);
}

void OsListRec::Load(const uint8_t* p) {
  vou = plat::GetI32(p, 0);
  party = plat::GetI32(p, 4);
  kind = plat::GetI32(p, 8);
  nextFree = plat::GetI32(p, 12);
}

OsListFile::OsListFile(const char* name, const char* fatalName)
    : file_(name, int32_t(kOsbListRecSize)), fatalName_(fatalName) {}

int OsListFile::Create() {
  if (!file_.Create() || !file_.Open()) return 0;
  const int ok = Put(0, OsListRec{});
  file_.Close();
  return ok;
}

int OsListFile::Open() { return file_.Open(); }

void OsListFile::Close() {
  Release();
  file_.Close();
}

void OsListFile::Reset() {
  held_ = false;
  heldBytes_.clear();
  file_.Close();
  if (!file_.Create()) core::Global().Fatal("Cannot create file", fatalName_);
  if (!file_.Open()) core::Global().Fatal("Cannot open file", fatalName_);
  Put(0, OsListRec{});
}

int OsListFile::Get(int32_t index, OsListRec& out) {
  if (!held_) return core::GetRecord<kOsbListRecSize>(file_, index, out);
  if (index < 0 || index >= Count()) return 0;
  out.Load(heldBytes_.data() + kOsbListRecSize * size_t(index));
  return 1;
}

int OsListFile::Put(int32_t index, const OsListRec& rec) {
  // A row past the end (refused by the file's own check) goes to the file.
  if (held_ && (index < 0 || index > Count())) Release();
  if (!held_) return core::PutRecord<kOsbListRecSize>(file_, index, rec);
  if (index == Count()) heldBytes_.resize(heldBytes_.size() + kOsbListRecSize);
  rec.Store(heldBytes_.data() + kOsbListRecSize * size_t(index));
  return 1;
}

int OsListFile::Hold() {
  Release();
  const int32_t count = file_.GetCount();
  heldBytes_.assign(kOsbListRecSize * size_t(count), 0);
  if (count > 0 && !file_.GetN(heldBytes_.data(), 0, count, 0)) {
    heldBytes_.clear();
    return 0;
  }
  held_ = true;
  return 1;
}

int OsListFile::Release() {
  if (!held_) return 1;
  held_ = false;
  const int32_t count = int32_t(heldBytes_.size() / kOsbListRecSize);
  const int ok = count == 0 || file_.PutN(heldBytes_.data(), 0, count, 0);
  heldBytes_.clear();
  return ok;
}

int32_t OsListFile::Add(int32_t vou, int32_t party, int32_t kind) {
  OsListRec head;
  if (!Get(0, head)) head = OsListRec{};
  int32_t index = head.nextFree;
  OsListRec freed;
  // Only a free row is reused: a damaged head naming a row in use (or one
  // outside the file) makes the entry go to the end instead.
  if (index > 0 && index < Count() && Get(index, freed) && freed.party == -1) {
    head.nextFree = freed.nextFree;
    Put(0, head);
  } else {
    index = Count();
  }
  Put(index, OsListRec{vou, party, kind, -1});
  return index;
}

void OsListFile::Remove(int32_t index) {
  if (index <= 0 || index >= Count()) return;
  OsListRec head;
  if (!Get(0, head)) head = OsListRec{};
  Put(index, OsListRec{0, -1, 0, head.nextFree});
  head.nextFree = index;
  Put(0, head);
}

core::FileFault CheckOsRows(const std::string& folder, const std::string& name) {
  const int64_t rows = plat::FileSize(plat::JoinPath(folder, name)) / int64_t(kOsbListRecSize);
  const int64_t vouchers = plat::FileSize(plat::JoinPath(folder, "voulist")) / int64_t(kVouHdrSize);
  const int64_t accounts = plat::FileSize(plat::JoinPath(folder, "accounts")) / int64_t(kAccRecSize);
  return core::CheckRecordFile(folder, name, int32_t(kOsbListRecSize), 1, [&](const uint8_t* rec, int32_t i) {
    OsListRec r;
    r.Load(rec);
    // The header and free rows: no account, the next free row or none.
    if (r.party == -1 || i == 0) return r.party == -1 && (r.nextFree == -1 || (r.nextFree > 0 && r.nextFree < rows));
    return r.vou >= 0 && r.vou < vouchers && r.party >= 0 && r.party < accounts && r.nextFree == -1;
  });
}

OsListFile& BillRows() {
  static OsListFile rows("osblist", "OSB");
  return rows;
}

OsListFile& DocRows() {
  static OsListFile rows("osDoclst", "OSDOC");
  return rows;
}

}  // namespace model
