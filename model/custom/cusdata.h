// CCusData: the custom fields of the open company. It keeps the field
// definitions of the 180 places ("cusdef", read whole at open, rewritten
// whole after a change), the value history of every field ("cushist", a
// ring of 40 values per field) and reads and writes the value blocks of
// records in the text heap "cusdata" (model/vouchers/records/cusheap.h). A record
// holds only the handle of its block; a block is the record's values in
// field order joined by TABs. Layouts: docs/custom-files.md.
//
// Invariants:
//  1. Every place holds 0 to 50 fields; names have at most 50 characters,
//     orders lie in 0-4999 (every writer, the import and scripts included).
//  2. After AssignHistIds every field has a history id >= 1, the ids are
//     distinct and below nextHistId_, and "cushist" has a record for each.
//  3. History records change only inside a change section (id 15), so users
//     of a shared company never lose each other's values.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/store/recfile.h"
#include "model/custom/cusrec.h"
#include "core/host/seam.h"

namespace model {

class CCusHeap;
class CVoucher;

// Place numbers of the line and header field sets of voucher type t.
constexpr int kCusPlaceVou = 60, kCusPlaceADr = 84, kCusPlaceACr = 108, kCusPlaceIDr = 132, kCusPlaceICr = 156;
// Kind bits of SelectFields and SelectField.
enum CusKindBits : uint32_t {
  kCkMasters = 0x80000, kCkHeaders = 0x40000, kCkAccLines = 0x200000, kCkItemLines = 0x100000,
};

class CCusData {
 public:
  static constexpr int32_t kMaxBlock = 3050;

  CCusData();

  // Company life cycle. Create: an empty "cusdata" and a "cushist" holding
  // record 0. Open: "cusdata", "cushist" (created only when missing), then
  // "cusdef" (missing or short: the rest empty; existing but not opening:
  // reported, 61270). Both 0 on failure.
  int Create();
  int Open();
  void Close();

  // ---- Definitions --------------------------------------------------------
  static bool IsPlace(int place) { return place >= 0 && place < kCusPlaces; }
  int GetFieldCount(int place) const;
  std::string GetFieldName(int place, int i) const;
  // The definition of field i of a place; nullptr outside the place's fields.
  const CusFldDef* GetField(int place, int i) const;
  const CusPlace* GetPlace(int place) const { return IsPlace(place) ? &places_[size_t(place)] : nullptr; }
  int IsHidden(int place, int i) const;
  int CountVisible(int place) const;
  // 1 with the index of the field named `name` (case ignored); 0 and -1.
  int FindField(int place, const std::string& name, int& index) const;
  static int FindFieldIn(const CusPlace& place, const std::string& name, int& index);
  // The caption of a place (a group name, a type name, or "<type> - Dr
  // Account" and the like) in a buffer valid until the next call.
  const char* GetPlaceName(int place);
  static void InitField(CusFldDef& def, int32_t order);
  // Appends a field (cleared, order = its slot) to the definitions "cusdef"
  // holds now (others may have added fields) and saves, inside change
  // section 15. 1 added; 0 for a place outside 0-179, a full place (50
  // fields), an empty name or a name the place has already; a name is cut
  // to 50 characters.
  int AddField(int place, const std::string& name, int32_t type);
  // Replaces a place's definitions (the definition dialog's OK, the import)
  // and saves; the bounds of invariant 1 are applied. 1/0.
  int PutPlace(int place, const CusPlace& defs);
  // Assigns missing history ids and rewrites "cusdef" whole. 1/0.
  int SaveDefs();
  void AssignHistIds();
  int32_t NextHistId() const { return nextHistId_; }

  // ---- Values --------------------------------------------------------------
  // The block at `handle` ("" for -1); 0 when its stored length is negative
  // or above 3,050 (out is then empty).
  int GetValues(int32_t handle, std::string& out);
  // Stores a block over the old one when that is at least as long, else at
  // the end; -1 (nothing stored) for an empty block or one above 3,050 bytes.
  int32_t PutValues(int32_t handle, const std::string& block);
  // Field i of the block at `handle`. GetStr: at most 60 characters, in a
  // buffer valid until the next call. GetDate: -1 when it does not parse
  // (day first). GetBool: 1 only for exactly "Yes".
  const char* GetStr(int32_t handle, int i);
  int32_t GetInt(int32_t handle, int i);
  double GetAmt(int32_t handle, int i);
  int32_t GetDate(int32_t handle, int i);
  int GetBool(int32_t handle, int i);
  // Value i of a block in memory ("" when the block has fewer pieces).
  static std::string ValueOf(const std::string& block, int i);

  // ---- Places of records and lines, lookups for print variables -------------
  static int PlaceOfVoucher(const CVoucher& v);
  static int PlaceOfASplit(const CVoucher& v, int line);
  static int PlaceOfISplit(const CVoucher& v, int line);
  int PlaceOfAccount(int account) const;
  // The field index (-1 none) and its type through `type`.
  int FindMasterField(int account, const std::string& name, int32_t& type) const;
  int FindVouField(const CVoucher& v, const std::string& name, int32_t& type) const;
  int FindASplitField(const CVoucher& v, int line, const std::string& name, int32_t& type) const;
  int FindISplitField(const CVoucher& v, int line, const std::string& name, int32_t& type) const;
  // The named field summed over the voucher's debit (amount >= 0) or credit
  // account lines, or its debit or credit item lines; each line looks the
  // name up in its own place and its value is read with the company's decimals.
  double SumASplitDr(const CVoucher& v, const std::string& name) const;
  double SumASplitCr(const CVoucher& v, const std::string& name) const;
  double SumISplitDr(const CVoucher& v, const std::string& name) const;
  double SumISplitCr(const CVoucher& v, const std::string& name) const;
  // (name, value) of every field of an account's place, in field order.
  std::vector<std::pair<std::string, std::string>> FieldsOfAccount(int account);

  // ---- History ---------------------------------------------------------------
  int ReadHist(int32_t n, CusHist& out);
  int PutHist(const CusHist& rec, int32_t n);
  int IsInHistory(int place, int field, const std::string& text);
  // The history values of a field in slot order (the dialogs fill their
  // combo boxes from it).
  void FillHistCombo(int place, int field, std::vector<std::string>& out);
  // Records the block's values in the histories of the place's fields.
  void AddHistory(int place, const std::string& block);

  // ---- Choices through the host's pick list and the dialogs -------------------
  // Multiple choice "Select Custom Fields" over a place's fields in display
  // order; ticked where mask[i] is 0; OK writes 1 (hidden) or 0 (shown). 1 on OK.
  int SelectShown(int place, uint8_t* mask);
  // Multiple choice over the fields of the places of `kinds`; in/out the
  // chosen (place, field) pairs. More than `maximum` ticked: message 32822
  // and the list again. 1 on OK, 0 on Cancel.
  int SelectFields(std::vector<std::pair<int, int>>& pairs, uint32_t kinds, int maximum);
  // Single choice "Select Custom Field"; 1 with the field's name.
  int SelectField(uint32_t kinds, std::string& name);
  // The definition dialog on a copy of the place; OK saves. 1 when saved;
  // a save the disk refuses is reported (61271) and changes nothing.
  int EditDefs(int place, const std::string& caption);
  // The value dialog on a block; OK replaces the block and records the
  // values in the histories. 1 on OK. Ends at once for a place without fields.
  int EditValues(int place, std::string& block, const CusValuesAsk& ask = {});
  // "Select Custom Field History" on the field named `name`: 1 with the value.
  int PickHistory(int place, const std::string& name, std::string& out);

  struct Dialogs {
    // The field list dialog on a copy of a place; true on OK.
    core::Seam<bool(int place, const std::string& caption, CusPlace& copy)> editDefs{"CusData().dialogs.editDefs"};
    // The "Custom Data" dialog: true on OK with the new block.
    core::Seam<bool(int place, std::string& block, const CusValuesAsk& ask)> editValues{"CusData().dialogs.editValues"};
    // The history picker of field `field`: true with the chosen value.
    core::Seam<bool(int place, int field, std::string& value)> pickHistory{"CusData().dialogs.pickHistory"};
  };
  Dialogs dialogs;
  // Runs between the read and the write of a history record (tests widen
  // the window in which two writers would lose a value without the section).
  std::function<void()> onHistoryRead;

 private:
  int ReadDefs();
  int AppendField(int place, const std::string& name, int32_t type);
  const CusFldDef* FieldNamed(int place, const std::string& name, int& index) const;
  // Which lines SumLines adds up: item lines or account lines, on the
  // credit side or the debit side.
  struct LineSum {
    bool items = false;
    bool credit = false;
  };
  double SumLines(const CVoucher& v, const std::string& name, LineSum which) const;
  // Rows of the places of `kinds`: "<field> (<place>)", id = place * 64 + field.
  std::vector<std::pair<std::string, int32_t>> FieldRows(uint32_t kinds);
  int ExtendHist();

  std::array<CusPlace, kCusPlaces> places_{};
  core::CRecFile hist_;
  int32_t nextHistId_ = 1;
  std::string placeName_;
  std::string str_;
};

// The custom fields of the open company.
CCusData& CusData();

}  // namespace model
