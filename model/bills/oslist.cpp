// The free-list table under "osblist" and "osDoclst": header row 0, used and
// free rows, reuse of the free head before appending.
#include "core/global.h"
#include "model/bills/osb.h"
#include "platform/sys/codec.h"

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

void OsListFile::Close() { file_.Close(); }

void OsListFile::Reset() {
  file_.Close();
  if (!file_.Create()) core::Global().Fatal("Cannot create file", fatalName_);
  if (!file_.Open()) core::Global().Fatal("Cannot open file", fatalName_);
  Put(0, OsListRec{});
}

int OsListFile::Get(int32_t index, OsListRec& out) { return core::GetRecord<kOsbListRecSize>(file_, index, out); }

int OsListFile::Put(int32_t index, const OsListRec& rec) { return core::PutRecord<kOsbListRecSize>(file_, index, rec); }

int32_t OsListFile::Add(int32_t vou, int32_t party, int32_t kind) {
  OsListRec head;
  if (!Get(0, head)) head = OsListRec{};
  int32_t index = head.nextFree;
  OsListRec freed;
  // Only a free row is reused: a damaged head naming a row in use (or one
  // outside the file) makes the entry go to the end instead.
  if (index > 0 && index < file_.GetCount() && Get(index, freed) && freed.party == -1) {
    head.nextFree = freed.nextFree;
    Put(0, head);
  } else {
    index = file_.GetCount();
  }
  Put(index, OsListRec{vou, party, kind, -1});
  return index;
}

void OsListFile::Remove(int32_t index) {
  if (index <= 0 || index >= file_.GetCount()) return;
  OsListRec head;
  if (!Get(0, head)) head = OsListRec{};
  Put(index, OsListRec{0, -1, 0, head.nextFree});
  head.nextFree = index;
  Put(0, head);
}

}  // namespace model
