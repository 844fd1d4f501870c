// The Devanagari bill format dialogs: CDeoFmtDlg, "Deonagri Bill Format"
// (template 306), the whole bill of a format of output kind 4; and
// CDeoLinesDlg (template 308), its header or footer lines.
#pragma once

#include <array>

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "ids/dialogs/vouprint.h"
#include "vouprint/vprnfmt.h"

namespace vouprint {

class CDeoLinesDlg : public dialogs::CBaseDlg {
 public:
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

class CDeoFmtDlg : public dialogs::CBaseDlg {
 public:
  struct ColumnIds {
    int check, title, width;
  };
  // In the order of the bill's columns: serial number, item, quantity, rate, amount.
  static constexpr ColumnIds kColumns[DeoPart::kColCount] = {
      {dlgid::deo_fmt::Serial, dlgid::deo_fmt::SerialTitle, dlgid::deo_fmt::SerialWidth},
      {dlgid::deo_fmt::Item, dlgid::deo_fmt::ItemTitle, dlgid::deo_fmt::ItemWidth},
      {dlgid::deo_fmt::Qty, dlgid::deo_fmt::QtyTitle, dlgid::deo_fmt::QtyWidth},
      {dlgid::deo_fmt::Rate, dlgid::deo_fmt::RateTitle, dlgid::deo_fmt::RateWidth},
      {dlgid::deo_fmt::Amount, dlgid::deo_fmt::AmountTitle, dlgid::deo_fmt::AmountWidth}};

  // Works on copies of the lines; OK writes everything back into `fmt`.
  explicit CDeoFmtDlg(VPrnFmt& fmt, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ApplyEnabling();

  VPrnFmt& fmt_;
  DeoPart work_;
  dialogs::CAmtEdit widths_[DeoPart::kColCount];
  dialogs::CAmtEdit pageWidth_;
};

}  // namespace vouprint
