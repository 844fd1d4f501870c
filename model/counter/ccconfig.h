// CCcConfig: the 30 cash counter configurations of the open company. The
// slots of "ctrcnf" are held in memory from open to close and written whole
// after every change; "cccnt" (30 int32) counts the posted counter-sale
// vouchers of each slot and stays open with the company.
// Layouts: docs/counter-files.md.
//
// Invariants:
//  1. At most one slot in use carries kCcDefault after Add or Edit.
//  2. Names of slots in use are unique ignoring case (the dialog's check).
//  3. Use count n equals the posted vouchers flagged as counter sales of
//     slot n; posting and unposting keep it, the rebuild recounts it.
//  4. A damaged "ctrcnf" loses nothing that can be read: its whole records
//     are kept, the file is copied aside and the user is told.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/store/durability.h"
#include "core/values/listbox.h"
#include "model/counter/ccrec.h"
#include "platform/sys/file.h"
#include "core/host/seam.h"

namespace model {

// Messages of the configurations.
constexpr int kMsgCcUsed = 57747;          // vouchers carry it
constexpr int kMsgCcHasFormat = 57748;     // a voucher printing format applies to it
constexpr int kMsgCcDeleteAsk = 61223;     // "Are you sure you want to delete %s '%s' ?"
constexpr int kMsgCcAccUsed = 61226;       // an account a configuration names
constexpr int kMsgCcDamaged = 61380;       // "ctrcnf" damaged, kept aside

class CCcConfig {
 public:
  static constexpr size_t kCountFileSize = 4 * kCcSlots;  // "cccnt"

  // Company life cycle. CreateCnt: "cccnt" of 30 zero counts. Open: "cccnt"
  // for shared update (missing or short: made again and a rebuild
  // requested), then the slots of "ctrcnf" (created when missing). 1/0.
  int CreateCnt();
  int Open();
  void Close();
  // Rewrites "ctrcnf" whole with the 30 slots. 1/0.
  int Save();

  // Slot n whatever its state; n must be 0-29.
  CcConfigRec& Slot(int n) { return recs_[size_t(n)]; }
  const CcConfigRec& Slot(int n) const { return recs_[size_t(n)]; }
  // Slot n when it is 0-29 and in use, else nullptr.
  const CcConfigRec* Get(int n) const;
  // The name of slot n when it is 0-29 and in use, else empty.
  std::string GetName(int n) const;
  std::string GetNameSafe(int n) const { return GetName(n); }

  // Stores `rec` in slot n in use; with kCcDefault set the bit is cleared in
  // every other slot. Not saved. 0 for n outside 0-29.
  int Put(int n, const CcConfigRec& rec);
  int FirstFreeSlot() const;

  // The configuration editor on a copy: 1 with the slot changed and saved,
  // 0 on Cancel, a free or out-of-range slot, or all 30 slots in use (Add).
  int Add();
  int Edit(int n);
  // Refuses with 57747 (use count) or 57748 (printing format), asks 61223;
  // Yes frees the slot (the rest of the record stays) and saves. 1 deleted.
  int Delete(int n);
  // The list dialog inside exclusive use; nothing when that is refused.
  void ShowList();

  // The slots in use the current user may use, sorted by name, id = slot.
  // A refusal of CanUseCounter is shown once at most.
  std::unique_ptr<core::ListboxServer> GetUserList() const;
  // Over the slots the user may use: the last with kCcDefault, else the
  // first; -1 when none.
  int GetDefault() const;
  int FindByHotKey(int letter) const;
  int FindByName(const std::string& name) const;
  // 0 when the name is empty or another slot in use has it (no case).
  int IsNameFree(const std::string& name, int ownSlot) const;
  int FindByVNum(int series) const;
  int FindByAcc(int account) const;

  // Use counts (0 for a slot outside 0-29).
  int32_t GetUseCount(int n) const;
  void IncUseCount(int n) { ChangeUse(n, 1); }
  void DecUseCount(int n) { ChangeUse(n, -1); }
  // The rebuild's step: every count 0. 1/0.
  int ResetUseCounts();

  // Dialogs and the voucher-printing check, filled by the subsystems that
  // own them. Unset dialogs cancel; an unset format check finds none.
  struct Seams {
    core::Seam<int(CcConfigRec& rec, int ownSlot)> editConfig{"CcConfig().seams.editConfig"};  // CEdCcnf: 1 on OK
    core::Seam<void(CCcConfig& cfg)> listDialog{"CcConfig().seams.listDialog"};  // CLstCcnf
    core::Seam<int(int slot)> usedByFormat{"CcConfig().seams.usedByFormat"};  // CVouPrn::UsedByCounter
  };
  Seams seams;

 private:
  std::string CountPath() const;
  void ChangeUse(int n, int delta);
  int WriteZeroCounts();
  // Reads the slots; a table not of 30 whole records is repaired keeping
  // its whole records (invariant 4). 0 when it exists but does not open.
  int ReadRecs();
  void KeepDamaged(const std::string& path);

  std::array<CcConfigRec, kCcSlots> recs_{};
  mutable plat::File cnt_;
  core::WriteTracker mark_{&cnt_};
};

// The cash counter configurations of the open company.
CCcConfig& CcConfig();

}  // namespace model
