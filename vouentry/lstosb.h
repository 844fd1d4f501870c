// CLstOsb (template 146, "Outstanding Bills"): the open bills of a line's
// party as they stand with the voucher being entered, kept in a temporary
// file of 592-byte rows (COsb::ListForParty) sorted by the chosen column;
// the amounts typed against the bills become the line's adjustments on OK.
#pragma once

#include <cstdint>
#include <string>

#include "model/vouchers/buffer/voucher.h"
#include "vouentry/rowpick.h"

namespace vouentry {

// One row of the list file.
struct OsbRow {
  int32_t bill = -1;
  int32_t date = 0;
  std::string number, ref, remark;
  double outstanding = 0;
  double adjust = 0;
  double billAmount = 0;
};

class CLstOsb : public CRowPickDlg {
 public:
  enum Column : int { kColDate, kColNumber, kColBill, kColOutstanding, kColAdjust, kColRef, kColRemark };

  CLstOsb(model::CVoucher& v, int line, const model::CVoucher* orig, bool readOnly, ui::WindowHandle parent = nullptr);

  double Adjusted() const { return adjusted_; }
  OsbRow Row(int n) const;
  // Edits the selected row's adjustment; `firstKey` is a digit typed on the
  // list (0 none).
  void OnEdit(int firstKey = 0);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void Resort() override;
  bool OnListChar(int ch) override;

 private:
  void PutRow(int n, const OsbRow& r);
  void ShowOnAccount();
  std::string CellText(int row, int col) const;

  model::CVoucher& v_;
  int line_;
  const model::CVoucher* orig_;
  bool readOnly_;
  double lineAmt_;
  bool credit_;
  int account_;
  double adjusted_ = 0;
};

}  // namespace vouentry
