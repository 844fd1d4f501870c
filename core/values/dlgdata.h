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

// One record of a field list: kind, control id and the kind's variable.
struct DlgField {
  int kind = 0;
  int id = 0;
  char* buf = nullptr;         // kinds 1, 8 (char buffers)
  std::string* str = nullptr;  // kinds 1, 8 (strings)
  int32_t* i32 = nullptr;      // kinds 2, 3, 5, 9, 10, 13
  uint32_t* mask = nullptr;    // kinds 11, 12 (two words for 12)
  double* amt = nullptr;       // kinds 4, 7
  PackedDate* date = nullptr;  // kind 6
  ListboxServer* list = nullptr;
  int size = 0;                // N of kinds 1, 2, 8
  int drCrId = -1;             // kind 4
  int decimals = -1;           // kinds 4, 7 (-1 = the company's)
  uint32_t bit = 0, bitHigh = 0;  // kinds 11, 12
};

DlgField DlgText(int id, char* buf, int size);                      // 1
DlgField DlgText(int id, std::string& text, int size);              // 1
DlgField DlgInt(int id, int32_t& value, int size);                  // 2
DlgField DlgComboIndex(int id, int32_t& index);                     // 3
DlgField DlgAmountDrCr(int id, double& value, int drCrId, int decimals);  // 4
DlgField DlgListId(int id, int32_t& value, ListboxServer* list);    // 5
DlgField DlgDate(int id, PackedDate& date);                         // 6
DlgField DlgAmount(int id, double& value, int decimals);            // 7
DlgField DlgComboText(int id, std::string& text, int size);         // 8
DlgField DlgNumber(int id, int32_t& value);                         // 9
DlgField DlgItemData(int id, int32_t& value);                       // 10
DlgField DlgBit(int id, uint32_t& mask, uint32_t bit);              // 11
DlgField DlgBit64(int id, uint32_t mask[2], uint32_t bitLow, uint32_t bitHigh);  // 12
DlgField DlgCheck(int id, int32_t& state);                          // 13

// Fill the controls from the variables / read the controls back, in order.
void SetDlgFields(DlgControls& dlg, std::initializer_list<DlgField> fields);
void GetDlgFields(DlgControls& dlg, std::initializer_list<DlgField> fields);

}  // namespace core
