// CCusVou: the custom voucher types of the open company. The 50 definitions
// of "cusvou" are held in memory from open to close and written whole after a
// change; "cuscnt" (50 int32) counts the posted vouchers entered through
// each type and stays open with the company. Layouts: docs/custom-files.md.
//
// Invariants:
//  1. Every account an in-use definition names (party, sale and sundry
//     entries; every journal entry, fixed or not) is a live account or -1
//     ("chosen at entry"). Deleting a named account is refused (61208); a
//     definition from older data naming a deleted account is read as naming
//     none, with a line in "rebuild.log".
//  2. Entry and sundry counts stay within 0-20 and names within 50
//     characters in memory and on disk.
//  3. Use count n equals the posted vouchers whose header names custom type
//     n; posting and unposting keep it, the rebuild recounts it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/store/durability.h"
#include "core/values/listbox.h"
#include "model/custom/cusrec.h"
#include "platform/sys/file.h"
#include "core/host/seam.h"

namespace model {

class CCusVou {
 public:
  static constexpr size_t kCountFileSize = 4 * kCusVouSlots;  // "cuscnt"

  // Company life cycle. Create: "cuscnt" of 50 zero counts. Open: "cuscnt"
  // (missing or short: recreated and a rebuild requested), then "cusvou"
  // (created only when missing). Both 0 on failure.
  int Create();
  int Open();
  void Close();
  // Rewrites "cusvou" whole with the 50 slots. 1/0.
  int Save();

  // The definition of slot n when n is 0-49 and in use, else nullptr. Voucher
  // entry writes its working values into it.
  CusVouRec* GetDef(int n);
  const CusVouRec* GetDef(int n) const;
  std::string GetName(int n) const;
  // Slot n whatever its state (the definition dialogs); n must be 0-49.
  CusVouRec& Slot(int n) { return recs_[size_t(n)]; }
  // Stores a definition into slot n (the dialogs' OK, the import), holding
  // the bounds of invariant 2; 0 (slot unchanged) for a slot outside 0-49 or
  // an in-use definition the record check refuses, that names a deleted
  // account, whose name (cut) another in-use slot has, with an entry whose
  // amount part breaks its rules or a numbering series that is not one of
  // its base type's (cusvou_rules.h). Not saved.
  int PutDef(int n, const CusVouRec& rec);
  // The first free slot, -1 when all 50 are in use.
  int FirstFreeSlot() const;

  int Find(const std::string& name, int vouType) const;
  int FindBySeries(int series) const;
  int FindAccUse(int account) const;
  // A new list of the in-use names sorted without case, id = slot.
  std::unique_ptr<core::ListboxServer> FillList() const;
  // 1 when the name may be used by `ownSlot` (-1 new): 57684 for a blank
  // name, 61207 for one another definition has.
  int CheckName(const std::string& name, int ownSlot) const;
  static void InitEntry(CusVouEntry& e);

  // The type chooser when a voucher of base type `vouType` (-1 any) is
  // added: 1 with rec null for an ordinary voucher (nothing to choose or
  // "(Standard)" chosen), 1 with rec and slot for a custom type, 0 when
  // cancelled. The choice is remembered per base type (in "korvo.cnf").
  int SelectForType(int vouType, CusVouRec*& rec, int& slot);
  // "Select Custom Type" over every definition; 1 with the slot.
  int Select(int& slot);
  // The "Custom Vouchers" dialog on the slots, then Save; a save the disk
  // refuses is reported (61271) and the slots are read back from "cusvou".
  // The caller holds the company in exclusive use.
  void OnCustomVouchers();

  // Use counts (0 for a slot outside 0-49).
  int32_t GetUseCount(int n);
  void AddUse(int n) { ChangeUse(n, 1); }
  void RemoveUse(int n) { ChangeUse(n, -1); }
  // The rebuild's step: every count 0. 1/0.
  int ResetUseCounts();

  struct Dialogs {
    core::Seam<void(CCusVou& types)> customVouchers{"CusVou().dialogs.customVouchers"};  // CLstCusVou
  };
  Dialogs dialogs;

 private:
  std::string CountPath() const;
  void ChangeUse(int n, int delta);
  int WriteZeroCounts();
  // Invariant 1 for definitions read from disk; true when one changed.
  bool DropDeletedAccounts();
  // Reads the 50 slots from "cusvou" (created when missing). 0, the slots
  // unchanged, when it exists but does not open (reported, 61270).
  int ReadRecs();

  std::array<CusVouRec, kCusVouSlots> recs_{};
  plat::File cnt_;
  core::WriteTracker mark_{&cnt_};
  int32_t lastAnyChoice_ = 0;  // the chooser over every type keeps its own
};

// The custom voucher types of the open company.
CCusVou& CusVou();

}  // namespace model
