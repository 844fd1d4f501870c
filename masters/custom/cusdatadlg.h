// CCusDataDlg (template 150, "Custom Data"): the values of one record's
// custom fields, 24 a page, each in the control its type wants; OK hands
// back a new value block.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/scriptdata.h"
#include "ids/dialogs/masters.h"
#include "model/custom/cusrec.h"

namespace masters {

class CCusDataDlg : public dialogs::CBaseDlg {
 public:
  static constexpr int kSlots = 24;
  // `block` is replaced only on OK; `ask` as CCusData::EditValues has it.
  CCusDataDlg(int place, const model::CusPlace& defs, std::string& block, const model::CusValuesAsk& ask,
              ui::WindowHandle parent = nullptr);

  // The visible fields in display order (valid after construction).
  const std::vector<int>& Shown() const { return m_shown; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  enum SlotControl { kNone, kCombo, kDropList, kNumber };
  static int LabelId(int s) { return dlgid::cus_data::FirstLabel + 2 * s; }
  static int ComboId(int s) { return dlgid::cus_data::FirstCombo + 2 * s; }
  static int DropId(int s) { return dlgid::cus_data::FirstDrop + s; }
  static int NumberId(int s) { return dlgid::cus_data::FirstNumber + s; }

  void Narrow();
  void ShowPage();
  // Stores the page's values; false (focus on the field) when a date does not parse.
  bool StorePage();
  void Turn(int delta);
  int SlotCtl(int s) const;
  int PageCount() const;

  int m_place;
  const model::CusPlace& m_defs;
  std::string& m_block;
  const uint8_t* m_mask;
  int32_t m_record, m_index, m_row;
  bool m_readOnly;
  dialogs::ScriptDataTable m_scriptData;  // what the script panel reads
  std::array<std::string, model::kCusMaxFields> m_values;
  std::vector<int> m_shown;
  int m_first = 0;
  std::array<SlotControl, kSlots> m_ctl{};
  std::array<dialogs::CAutoCombo, kSlots> m_combos;
  std::array<dialogs::CNumEdit, kSlots> m_nums;
};

}  // namespace masters
