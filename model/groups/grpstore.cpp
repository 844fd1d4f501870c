// "groups": reading and saving the whole group table, and single-slot
// writes of the member-chain ends.
//
// Save replaces the whole table through the record file's rewrite (the
// temporaries are complete before the flag turns 0xFF), so other
// workstations read either the old or the new table. A member-chain end
// changes one slot: it is written in place like any single record.
#include <vector>

#include "model/groups/grp.h"
#include "platform/sys/fs.h"

namespace model {

int CGrpList::Read() {
  if (!file_.IsOpen() && !file_.Open()) return 0;
  int32_t count = file_.GetCount();
  if (count > kGrpSlots) count = kGrpSlots;
  std::vector<uint8_t> buf(size_t(kGrpSlots) * kGrpRecSize);
  if (count > 0 && !file_.GetN(buf.data(), 0, count, 0)) return 0;
  for (int i = 0; i < kGrpSlots; ++i)
    slots_[size_t(i)] = i < count ? DecodeGrpRec(buf.data() + size_t(i) * kGrpRecSize) : GrpRec();
  NameListClear();
  for (int i = 0; i < kGrpSlots; ++i)
    if (slots_[size_t(i)].status & kGrpInUse) names_.Add(slots_[size_t(i)].name, i);
  names_.Sort();
  names_.ShowAll();
  return count == kGrpSlots ? 1 : 0;
}

core::FileFault CGrpList::CheckFolder(const std::string& folder, std::vector<bool>* inUse) {
  if (inUse) inUse->assign(size_t(kGrpSlots), false);
  return core::CheckRecordFile(folder, "groups", int32_t(kGrpRecSize), kGrpSlots, [&](const uint8_t* rec, int32_t i) {
    if (inUse && i < kGrpSlots) (*inUse)[size_t(i)] = (DecodeGrpRec(rec).status & kGrpInUse) != 0;
    return ValidateRec(rec, i, 0, 0) != 0;
  });
}

int CGrpList::Save() {
  if (!plat::FileExists(file_.DataPath()) && !file_.Create()) return 0;
  std::vector<uint8_t> buf(size_t(kGrpSlots) * kGrpRecSize);
  for (int i = 0; i < kGrpSlots; ++i) EncodeGrpRec(slots_[size_t(i)], buf.data() + size_t(i) * kGrpRecSize);
  core::BeginNoFlush();
  int ok = file_.BeginRewrite() && file_.PutN(buf.data(), 0, kGrpSlots, 0) && file_.EndRewrite();
  core::EndNoFlush();
  return ok ? 1 : 0;
}

int CGrpList::WriteSlot(int index) {
  if (index < 0 || index >= kGrpSlots) return 0;
  if (!file_.IsOpen() && !file_.Open()) return 0;
  if (index >= file_.GetCount()) return 0;
  uint8_t b[kGrpRecSize];
  EncodeGrpRec(slots_[size_t(index)], b);
  return file_.Put(b, index, 0);
}

void CGrpList::Close() { file_.Close(); }

}  // namespace model
