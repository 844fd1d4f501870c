// Dialog data exchange by kind codes: one list of field records fills a
// dialog's controls from variables (SetDlgFields) and reads them back
// (GetDlgFields). The controls are reached through DlgControls, which the
// dialog base class implements over real controls and tests over a map.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/values/date.h"

namespace core {

class ListboxServer;

// What the exchange needs of a dialog's controls, by control id.
class DlgControls {
 public:
  virtual ~DlgControls() = default;
  // Edit (or a combo's edit) text, limited to `limit` characters.
  virtual void SetText(int id, const std::string& text, int limit) = 0;
  virtual std::string GetText(int id) = 0;
  // Combo selection by index (-1 none) or by item data (item 0 when no item has it).
  virtual void SetComboIndex(int id, int index) = 0;
  virtual int GetComboIndex(int id) = 0;
  virtual void SelectItemData(int id, int32_t data) = 0;
  virtual int32_t GetItemData(int id) = 0;
  // Check box state, 0 or 1.
  virtual void SetCheck(int id, int state) = 0;
  virtual int GetCheck(int id) = 0;
  // The amount edit bound to a control: decimals, and the id of its Dr/Cr
  // combo (-1 none). Reading gives the signed value.
  virtual void SetAmount(int id, double value, int drCrId, int decimals) = 0;
  virtual double GetAmount(int id) = 0;
  // The type-ahead combo filled from a list, selecting an id.
  virtual void SetListId(int id, ListboxServer* list, int32_t value) = 0;
  virtual int32_t GetListId(int id) = 0;
  // The number edit.
  virtual void SetNumber(int id, int32_t value) = 0;
  virtual int32_t GetNumber(int id) = 0;
};

// What a field record exchanges: the kind picks the control call and the
// variable member used.
enum class DlgKind : int {
  kNone = 0,
  kText = 1,         // edit text, char buffer or string
  kInt = 2,          // edit text as a whole number
  kComboIndex = 3,   // combo selection by index
  kAmountDrCr = 4,   // amount edit with its Dr/Cr combo
  kListId = 5,       // type-ahead combo over a list, by id
  kDate = 6,         // date edit
  kAmount = 7,       // amount edit, signed
  kComboText = 8,    // a combo's edit text
  kNumber = 9,       // number edit
  kItemData = 10,    // combo selection by item data
  kBit = 11,         // check box over one bit of a word
  kBit64 = 12,       // check box over a bit of either of two words
  kCheck = 13,       // check box over a 0/1 word
};

// One record of a field list: kind, control id and the kind's variable.
struct DlgField {
  DlgKind kind = DlgKind::kNone;
  int id = 0;
  char* buf = nullptr;         // kText, kComboText (char buffers)
  std::string* str = nullptr;  // kText, kComboText (strings)
  int32_t* i32 = nullptr;      // kInt, kComboIndex, kListId, kNumber, kItemData, kCheck
  uint32_t* mask = nullptr;    // kBit, kBit64 (two words)
  double* amt = nullptr;       // kAmountDrCr, kAmount
  PackedDate* date = nullptr;  // kDate
  ListboxServer* list = nullptr;
  int size = 0;                // N of kText, kInt, kComboText
  int drCrId = -1;             // kAmountDrCr
  int decimals = -1;           // kAmountDrCr, kAmount (-1 = the company's)
  uint32_t bit = 0, bitHigh = 0;  // kBit, kBit64
};

DlgField DlgText(int id, char* buf, int size);
DlgField DlgText(int id, std::string& text, int size);
DlgField DlgInt(int id, int32_t& value, int size);
DlgField DlgComboIndex(int id, int32_t& index);
DlgField DlgAmountDrCr(int id, double& value, int drCrId, int decimals);
DlgField DlgListId(int id, int32_t& value, ListboxServer* list);
DlgField DlgDate(int id, PackedDate& date);
DlgField DlgAmount(int id, double& value, int decimals);
DlgField DlgComboText(int id, std::string& text, int size);
DlgField DlgNumber(int id, int32_t& value);
DlgField DlgItemData(int id, int32_t& value);
DlgField DlgBit(int id, uint32_t& mask, uint32_t bit);
DlgField DlgBit64(int id, uint32_t mask[2], uint32_t bitLow, uint32_t bitHigh);
DlgField DlgCheck(int id, int32_t& state);

// Fill the controls from the variables / read the controls back, in order.
void SetDlgFields(DlgControls& dlg, std::initializer_list<DlgField> fields);
void GetDlgFields(DlgControls& dlg, std::initializer_list<DlgField> fields);

}  // namespace core
