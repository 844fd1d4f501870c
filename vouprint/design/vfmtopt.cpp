// Options of a voucher printing format: the controls of the two printer
// kinds, their enabling rules, the size checks and the grid test page.
#include "vouprint/design/vfmtopt.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "ids/dialogs/vouprint.h"
#include "platform/sys/text.h"
#include "vouprint/design/gridprint.h"

namespace vouprint {

namespace ctl = dlgid::ed_v_fmt_opt;

namespace {

const char* const kMakes[] = {"Epson Compatible", "HP compatibal", "Plain Text"};
constexpr int kLegalRow = 2;

bool ReadInt(const std::string& text, size_t maxChars, int low, int high, int32_t& out) {
  const std::string t = text.substr(0, maxChars);
  char* end = nullptr;
  const long v = std::strtol(t.c_str(), &end, 10);
  if (end == t.c_str() || v < low || v > high) return false;
  out = int32_t(v);
  return true;
}

}  // namespace

void LandscapeSize(int32_t& width, int32_t& height) {
  const int32_t w = width;
  width = height * 10 / 6;
  height = w * 6 / 10;
}

CEdVFmtOpt::CEdVFmtOpt(VPrnFmt& format, const DesignHooks& hooks, ui::WindowHandle parent)
    : CBaseDlg(ctl::kDialog, parent, "DLG_EDVFMTOPT.HTM"), fmt_(format), work_(format), hooks_(hooks) {}

std::vector<std::string> CEdVFmtOpt::Printers() const {
  return hooks_.printerNames ? hooks_.printerNames() : print::PrinterNames();
}

bool CEdVFmtOpt::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  int chosen = -1;
  for (const std::string& p : Printers()) {
    const int i = AddString(ctl::Printer, p);
    if (chosen < 0 && plat::EqualNoCase(p.substr(0, work_.printer.size()), work_.printer)) chosen = i;
  }
  if (GetCount(ctl::Printer) > 0) SetCurSel(ctl::Printer, chosen < 0 ? 0 : chosen);
  const bool text = work_.format == kFmtText || work_.format == kFmtTextCompress;
  SetCheck(ctl::DotMatrix, text ? 1 : 0);
  SetCheck(ctl::Graphic, text ? 0 : 1);
  SetCheck(ctl::Compress, work_.format == kFmtTextCompress ? 1 : 0);
  for (int id : {ctl::TextWidth, ctl::CustomWidth}) SetText(id, std::to_string(work_.width));
  for (int id : {ctl::TextHeight, ctl::CustomHeight}) SetText(id, std::to_string(work_.height));
  for (const char* m : kMakes) AddString(ctl::Make, m);
  SetCurSel(ctl::Make, work_.txtPrnType >= 0 && work_.txtPrnType < 3 ? work_.txtPrnType : 0);
  SetCheck(ctl::Ascii, work_.isAscBorder ? 1 : 0);
  SetCheck(ctl::Jit, work_.isJit ? 1 : 0);
  SetCheck(ctl::Ask, work_.isAsk ? 1 : 0);
  SetCheck(ctl::BottomLoop, work_.isBottomLoop ? 1 : 0);
  SetCheck(ctl::Continuous, work_.height == -1 ? 1 : 0);
  SetLimit(ctl::Prompt, int(kPromptMax));
  SetText(ctl::Prompt, work_.prompt.substr(0, kPromptMax));
  for (int i = 0; i < print::kPaperSizeCount; ++i) AddString(ctl::Paper, print::kPaperSizes[i].name);
  const int row = print::PaperRowOf(work_.paperSize);
  SetCurSel(ctl::Paper, row < 0 ? kLegalRow : row);
  SetCheck(ctl::Landscape, work_.isLandscape ? 1 : 0);

  auto radio = [this](int id) {
    SetCheck(ctl::DotMatrix, id == ctl::DotMatrix ? 1 : 0);
    SetCheck(ctl::Graphic, id == ctl::Graphic ? 1 : 0);
    ApplyRules();
  };
  OnClick(ctl::DotMatrix, [radio] { radio(ctl::DotMatrix); });
  OnClick(ctl::Graphic, [radio] { radio(ctl::Graphic); });
  OnClick(ctl::Continuous, [this] {
    if (!GetCheck(ctl::Continuous)) SetText(ctl::TextHeight, "36");
    ApplyRules();
  });
  for (int id : {ctl::Jit, ctl::Ask}) OnClick(id, [this] { ApplyRules(); });
  On(ctl::Paper, ui::kSelChange, [this] {
    const int r = GetCurSel(ctl::Paper);
    if (r >= 0 && print::kPaperSizes[r].code == 0) {
      SetText(ctl::CustomWidth, std::to_string(work_.width));
      SetText(ctl::CustomHeight, std::to_string(work_.height));
    }
    ApplyRules();
  });
  On(ctl::CustomWidth, ui::kEnChange, [this] { ShowInches(ctl::CustomWidth, ctl::WidthInches, 10, 30, 2500); });
  On(ctl::CustomHeight, ui::kEnChange, [this] { ShowInches(ctl::CustomHeight, ctl::HeightInches, 6, 12, 150); });
  OnClick(ctl::Properties, [this] {
    const int sel = GetCurSel(ctl::Printer);
    if (sel < 0) return;
    work_.printer = GetItemText(ctl::Printer, sel).substr(0, VPrnFmt::kPrinterWidth - 1);
    print::ShowPageSetup(work_.printer);
  });
  OnClick(ctl::PrintGrid, [this] {
    if (ReadControls()) PrintGrid(work_, VouPrn().Out(), Printers(), nullptr);
  });
  ShowInches(ctl::CustomWidth, ctl::WidthInches, 10, 30, 2500);
  ShowInches(ctl::CustomHeight, ctl::HeightInches, 6, 12, 150);
  ApplyRules();
  return true;
}

void CEdVFmtOpt::ShowInches(int edit, int label, int divisor, int low, int high) {
  int32_t v = 0;
  char buf[32] = "Error";
  if (ReadInt(GetText(edit), 39, low, high, v)) std::snprintf(buf, sizeof buf, "%.1f Inches", double(v) / divisor);
  SetText(label, buf);
}

void CEdVFmtOpt::ApplyRules() {
  const bool graphic = GetCheck(ctl::Graphic) != 0;
  const int row = GetCurSel(ctl::Paper);
  const bool custom = row >= 0 && print::kPaperSizes[row].code == 0;
  for (int id : {ctl::Printer, ctl::Properties, ctl::Paper}) Enable(id, graphic);
  Enable(ctl::CustomWidth, graphic && custom);
  Enable(ctl::CustomHeight, graphic && custom);
  if (graphic && custom) SetCheck(ctl::Landscape, 0);
  Enable(ctl::Landscape, graphic && !custom);
  for (int id : {ctl::Compress, ctl::Make, ctl::MakeLabel, ctl::Ascii, ctl::Continuous, ctl::TextWidth, ctl::TextHeight,
                 ctl::TextWidthLabel, ctl::TextHeightLabel})
    Enable(id, !graphic);
  const bool continuous = GetCheck(ctl::Continuous) != 0;
  for (int id : {ctl::TextHeightLabel, ctl::TextHeight, ctl::TextHeightUnit}) Show(id, !continuous);
  const bool loopsAtEnd = !work_.surface.empty() && work_.surface.back().loopType == kLoopNone;
  const bool bottom = !continuous && loopsAtEnd;
  if (!bottom) SetCheck(ctl::BottomLoop, 0);
  Enable(ctl::BottomLoop, bottom);
  const bool jit = GetCheck(ctl::Jit) != 0;
  if (!jit) SetCheck(ctl::Ask, 0);
  Enable(ctl::Ask, jit);
  const bool prompt = jit && GetCheck(ctl::Ask) != 0;
  Enable(ctl::Prompt, prompt);
  Enable(ctl::PromptLabel, prompt);
}

int CEdVFmtOpt::ReadControls() {
  VPrnFmt f = work_;
  const bool graphic = GetCheck(ctl::Graphic) != 0;
  f.format = graphic ? kFmtGraphic : GetCheck(ctl::Compress) ? kFmtTextCompress : kFmtText;
  const int row = GetCurSel(ctl::Paper);
  f.paperSize = print::kPaperSizes[row >= 0 ? row : kLegalRow].code;
  f.isLandscape = GetCheck(ctl::Landscape) ? 1 : 0;
  if (graphic) {
    if (f.paperSize != 0) {
      f.width = print::kPaperSizes[row].widthTenthsInch;
      f.height = print::kPaperSizes[row].heightSixthsInch;
    } else if (!ReadInt(GetText(ctl::CustomWidth), 39, 30, 2500, f.width) ||
               !ReadInt(GetText(ctl::CustomHeight), 39, 12, 150, f.height)) {
      return 0;
    }
    if (f.isLandscape) LandscapeSize(f.width, f.height);
  } else {
    if (!ReadInt(GetText(ctl::TextWidth), 39, 30, 2500, f.width)) return 0;
    if (GetCheck(ctl::Continuous)) f.height = -1;
    else if (!ReadInt(GetText(ctl::TextHeight), 39, 0, 150, f.height)) return 0;
  }
  const int p = GetCurSel(ctl::Printer);
  if (p >= 0) f.printer = GetItemText(ctl::Printer, p).substr(0, VPrnFmt::kPrinterWidth - 1);
  f.isAscBorder = GetCheck(ctl::Ascii) ? 1 : 0;
  f.txtPrnType = std::max(0, GetCurSel(ctl::Make));
  f.isJit = GetCheck(ctl::Jit) ? 1 : 0;
  f.isAsk = GetCheck(ctl::Ask) ? 1 : 0;
  f.isBottomLoop = GetCheck(ctl::BottomLoop) ? 1 : 0;
  f.prompt = GetText(ctl::Prompt).substr(0, kPromptMax);
  work_ = std::move(f);
  return 1;
}

void CEdVFmtOpt::OnOK() {
  if (!ReadControls()) return;
  fmt_ = work_;
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint
