// CVouPrn: the voucher printing formats of the open company (100 slots held
// from open to close, written whole to "vprn" after every change), the 30
// built-in formats new formats start from, the print marks of printing on
// demand, and printing a voucher with the formats that apply to it.
//
// Invariants:
//  1. A slot in use holds at most 10 body sections, 30 columns and 100
//     texts per section, names and copy names within their fields.
//  2. A "vprn" that exists but could not be read (held elsewhere, damaged)
//     is never written over: Save refuses until the next Load succeeds. A
//     damaged one is first kept aside under another name.
#pragma once

#include <array>
#include <optional>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/values/listbox.h"
#include "vouprint/vprnfmt.h"
#include "core/host/event.h"
#include "core/host/seam.h"

namespace model {
class CVoucher;
class LeavingVou;
class VouLeaving;
}

namespace vouprint {

// Messages of this store.
constexpr int kMsgVprnUnreadable = 61360;  // held elsewhere or unreadable: no formats this time
constexpr int kMsgVprnDamaged = 61361;     // kept aside as %s
constexpr int kMsgVprnImportFull = 61362;  // no free slot for an imported format
constexpr int kMsgNoSpoolFile = 61363;     // the spool folder takes no new file
constexpr int kMsgNotSaved = 61271;
constexpr int kMsgAskPrint = 61219;
constexpr int kMsgNoFormats = 59145;
// No format for a cash counter's sales (61521) or a custom voucher (61522):
// named, with the kind of format that prints them.
constexpr int kMsgNoCounterFormat = 61521;
constexpr int kMsgNoCustomFormat = 61522;
constexpr int kMsgNoPrinter = 1403;

class PrintedPages;

class CVouPrn {
 public:
  static constexpr int kSlots = 100;
  static constexpr int kMaxBuiltIns = 30;
  static constexpr int64_t kFixedBytes = int64_t(kSlots) * int64_t(VPrnFmt::kSize);  // 1,701,200
  static constexpr const char* kFileName = "vprn";

  CVouPrn();

  // ---- Store (vouprn.cpp, vprn_file.cpp) ----
  int Load();
  int Save();
  int Create();
  void FreeAll();
  void FreeFormat(int slot);
  static void CopyFormat(VPrnFmt& dst, const VPrnFmt& src, int forEditing);
  static void CopySection(VPrnSection& dst, const VPrnSection& src, int forEditing);
  void CheckLinks();
  // The name of what the format of `slot` applies to; empty for a free slot.
  std::string GetLinkName(int slot) const;
  // 1 when a format in use applies to the configuration or custom type; the
  // names the deletions of those ask by are the same functions.
  int IsCcLinked(int32_t configuration) const;
  int IsCusVouLinked(int32_t customType) const;
  int UsedByCounter(int32_t configuration) const { return IsCcLinked(configuration); }
  int UsesCusVou(int32_t customType) const { return IsCusVouLinked(customType); }
  std::unique_ptr<core::ListboxServer> MakeList() const;
  int IsNameFree(int slot, const std::string& name) const;
  void MakeUniqueName(int slot);
  // The lowest free slot, -1 when all are in use.
  int FreeSlot() const;

  VPrnFmt& Slot(int slot) { return slots_[size_t(slot)]; }
  const VPrnFmt& Slot(int slot) const { return slots_[size_t(slot)]; }
  // False while "vprn" may not be written (invariant 2).
  bool Writable() const { return writable_; }

  // The store as the file holds it, and reading it back (1, or 0 when
  // damaged: the slots are then left free). Used by Load and Save.
  std::vector<uint8_t> Serialize() const;
  int Parse(const std::vector<uint8_t>& bytes);

  // ---- Built-in formats (builtins.cpp) ----
  void MakeBuiltIns();
  int BuiltInCount() const { return int(builtIns_.size()); }
  const VPrnFmt& BuiltIn(int i) const { return builtIns_[size_t(i)]; }
  VPrnFmt& NewBuiltIn(const char* name, int type, int width, int height, int border, int vertical, int total,
                      int titleHeight);
  static void AddText(VPrnSection& section, int x, int y, int width, int height, const char* tmpl, int size,
                      uint32_t attribute);
  static void AddColumn(VPrnFmt& format, int width, const char* title, const char* total, const char* carry,
                        int32_t align);
  // A new body section; null when the format has 10.
  static VPrnSection* AddSection(VPrnFmt& format, int32_t loopType, int height);

  // ---- Printing (printvou.cpp) ----
  // 1 when the format of `slot` applies to a voucher of this type, header
  // flags and custom or cash-counter id.
  int Applies(int slot, int32_t type, uint32_t flags, int32_t customId) const;
  // Prints a voucher that passed the view check (the one just saved, with
  // `afterSave`, is the user's own): with the formats marked to print on
  // save, or with those the user chose.
  void PrintVou(const model::LeavingVou& v, int afterSave);
  void ResetPrnMarks();
  void MarkFormats(int32_t type, uint32_t flags, int32_t customId);
  int SelectFormats();
  int Mark(int slot) const { return marks_[size_t(slot)]; }
  // Prints one copy of the voucher with the format of `slot` through the
  // layout engine (vouprint/layout.cpp).
  void PrintCopy(const model::CVoucher& v, int slot, const std::string& copyName);

  // Seams of the neighbours that are not always part of the build; an
  // unset one judges no link lost.
  struct Links {
    core::Seam<bool(int32_t)> cusVouExists{"VouPrn().links.cusVouExists"};  // CCusVou::GetDef
    core::Seam<std::string(int32_t)> cusVouName{"VouPrn().links.cusVouName"};
    core::Seam<std::string(int32_t)> ccName{"VouPrn().links.ccName"};  // CCcConfig::GetNameSafe; empty = none
  };
  Links links;

  // Where the copies go. Set by the program (page printers, the text
  // printer's target) and by tests; see vouprint/vouout.h.
  struct Outputs;
  Outputs& Out() { return *out_; }

 private:
  std::array<VPrnFmt, kSlots> slots_{};
  std::array<int32_t, kSlots> marks_{};
  // The first voucher kind MarkFormats was asked for since ResetPrnMarks
  // (type, header flags, custom or counter id): the one a refusal names.
  struct AskedKind {
    int32_t type = -1;
    uint32_t flags = 0;
    int32_t customId = -1;
  };
  std::optional<AskedKind> asked_;
  std::vector<VPrnFmt> builtIns_;
  bool writable_ = true;
  std::shared_ptr<Outputs> out_;
  // Shared by copies of the store; the last one removes the pages.
  std::shared_ptr<PrintedPages> pages_;
};

// The program's one store.
CVouPrn& VouPrn();

// Reads "vprn" again inside a change section, runs `change` on the fresh
// store and saves when it returns 1. 0 when the file could not be read (the
// formats read before then stay in use), the change did nothing or the save
// failed (the store then holds the file's formats without the change).
int CommitChange(CVouPrn& store, const std::function<int(CVouPrn&)>& change);

// Printing on demand: reads voucher `id` through the view check and prints
// it with the chosen formats; 1 when printed, 0 when it is not stored or
// the user may not view it (counted in `leaving`).
int PrintById(int32_t id, model::VouLeaving& leaving);
// Joins the store to the company's lifecycle and the voucher store's
// printOnSave seam.
void JoinVouPrint(core::Joins& joins);

}  // namespace vouprint
