// The Devanagari bill format dialogs: CDeoFmtDlg, "Deonagri Bill Format"
// (template 306), the whole bill of a format of output kind 4; and
// CDeoLinesDlg (template 308), its header or footer lines.
#pragma once

#include <array>

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "vouprint/vprnfmt.h"

namespace vouprint {

class CDeoLinesDlg : public shell::CBaseDlg {
 public:
  static constexpr int kTemplate = 308;
  static constexpr int kList = 1425, kAdd = 1841, kEdit = 1843, kDelete = 1842;
  using Lines = std::array<DeoLine, DeoPart::kMaxLines>;

  // Changes `lines` and `count` at once: OK and Cancel both keep the changes.
  CDeoLinesDlg(Lines& lines, int32_t& count, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;

 private:
  void Fill();
  void Add();
  void Edit();
  void Delete();

  Lines& lines_;
  int32_t& count_;
};

class CDeoFmtDlg : public shell::CBaseDlg {
 public:
  static constexpr int kTemplate = 306;
  struct ColumnIds {
    int check, title, width;
  };
  // In the order of the bill's columns: serial number, item, quantity, rate, amount.
  static constexpr ColumnIds kColumns[DeoPart::kColCount] = {
      {1848, 1849, 1850}, {1085, 1852, 1853}, {1088, 1855, 1856}, {1089, 1857, 1858}, {1029, 1859, 1860}};
  static constexpr int kPageWidth = 1113, kTotalTitle = 1861, kPrompt = 1326, kPromptLabel = 1327, kJit = 1544,
                       kAsk = 1517, kQtyTotal = 1851, kHeader = 1845, kFooter = 1846;

  // Works on copies of the lines; OK writes everything back into `fmt`.
  explicit CDeoFmtDlg(VPrnFmt& fmt, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ApplyEnabling();

  VPrnFmt& fmt_;
  DeoPart work_;
  shell::CAmtEdit widths_[DeoPart::kColCount];
  shell::CAmtEdit pageWidth_;
};

}  // namespace vouprint
