// Options of a voucher printing format: the controls of the two printer
// kinds, their enabling rules, the size checks and the grid test page.
#include "vouprint/design/vfmtopt.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/sys/text.h"
#include "vouprint/design/gridprint.h"

namespace vouprint {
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
    : CBaseDlg(kTemplate, parent, "DLG_EDVFMTOPT.HTM"), fmt_(format), work_(format), hooks_(hooks) {}

std::vector<std::string> CEdVFmtOpt::Printers() const {
  return hooks_.printerNames ? hooks_.printerNames() : print::PrinterNames();
}

bool CEdVFmtOpt::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  int chosen = -1;
  for (const std::string& p : Printers()) {
    const int i = AddString(kPrinter, p);
    if (chosen < 0 && plat::EqualNoCase(p.substr(0, work_.printer.size()), work_.printer)) chosen = i;
  }
  if (GetCount(kPrinter) > 0) SetCurSel(kPrinter, chosen < 0 ? 0 : chosen);
  const bool text = work_.format == kFmtText || work_.format == kFmtTextCompress;
  SetCheck(kDotMatrix, text ? 1 : 0);
  SetCheck(kGraphic, text ? 0 : 1);
  SetCheck(kCompress, work_.format == kFmtTextCompress ? 1 : 0);
  for (int id : {kTextWidth, kCustomWidth}) SetText(id, std::to_string(work_.width));
  for (int id : {kTextHeight, kCustomHeight}) SetText(id, std::to_string(work_.height));
  for (const char* m : kMakes) AddString(kMake, m);
  SetCurSel(kMake, work_.txtPrnType >= 0 && work_.txtPrnType < 3 ? work_.txtPrnType : 0);
  SetCheck(kAscii, work_.isAscBorder ? 1 : 0);
  SetCheck(kJit, work_.isJit ? 1 : 0);
  SetCheck(kAsk, work_.isAsk ? 1 : 0);
  SetCheck(kBottomLoop, work_.isBottomLoop ? 1 : 0);
  SetCheck(kContinuous, work_.height == -1 ? 1 : 0);
  SetLimit(kPrompt, int(kPromptMax));
  SetText(kPrompt, work_.prompt.substr(0, kPromptMax));
  for (int i = 0; i < print::kPaperSizeCount; ++i) AddString(kPaper, print::kPaperSizes[i].name);
  const int row = print::PaperRowOf(work_.paperSize);
  SetCurSel(kPaper, row < 0 ? kLegalRow : row);
  SetCheck(kLandscape, work_.isLandscape ? 1 : 0);

  auto radio = [this](int id) {
    SetCheck(kDotMatrix, id == kDotMatrix ? 1 : 0);
    SetCheck(kGraphic, id == kGraphic ? 1 : 0);
    ApplyRules();
  };
  OnClick(kDotMatrix, [radio] { radio(kDotMatrix); });
  OnClick(kGraphic, [radio] { radio(kGraphic); });
  OnClick(kContinuous, [this] {
    if (!GetCheck(kContinuous)) SetText(kTextHeight, "36");
    ApplyRules();
  });
  for (int id : {kJit, kAsk}) OnClick(id, [this] { ApplyRules(); });
  On(kPaper, ui::kSelChange, [this] {
    const int r = GetCurSel(kPaper);
    if (r >= 0 && print::kPaperSizes[r].code == 0) {
      SetText(kCustomWidth, std::to_string(work_.width));
      SetText(kCustomHeight, std::to_string(work_.height));
    }
    ApplyRules();
  });
  On(kCustomWidth, ui::kEnChange, [this] { ShowInches(kCustomWidth, kWidthInches, 10, 30, 2500); });
  On(kCustomHeight, ui::kEnChange, [this] { ShowInches(kCustomHeight, kHeightInches, 6, 12, 150); });
  OnClick(kProperties, [this] {
    const int sel = GetCurSel(kPrinter);
    if (sel < 0) return;
    work_.printer = GetItemText(kPrinter, sel).substr(0, VPrnFmt::kPrinterWidth - 1);
    print::ShowPageSetup(work_.printer);
  });
  OnClick(kPrintGrid, [this] {
    if (ReadControls()) PrintGrid(work_, VouPrn().Out(), Printers(), nullptr);
  });
  ShowInches(kCustomWidth, kWidthInches, 10, 30, 2500);
  ShowInches(kCustomHeight, kHeightInches, 6, 12, 150);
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
  const bool graphic = GetCheck(kGraphic) != 0;
  const int row = GetCurSel(kPaper);
  const bool custom = row >= 0 && print::kPaperSizes[row].code == 0;
  for (int id : {kPrinter, kProperties, kPaper}) Enable(id, graphic);
  Enable(kCustomWidth, graphic && custom);
  Enable(kCustomHeight, graphic && custom);
  if (graphic && custom) SetCheck(kLandscape, 0);
  Enable(kLandscape, graphic && !custom);
  for (int id : {kCompress, kMake, kMakeLabel, kAscii, kContinuous, kTextWidth, kTextHeight, kTextWidthLabel,
                 kTextHeightLabel})
    Enable(id, !graphic);
  const bool continuous = GetCheck(kContinuous) != 0;
  for (int id : {kTextHeightLabel, kTextHeight, kTextHeightUnit}) Show(id, !continuous);
  const bool loopsAtEnd = !work_.surface.empty() && work_.surface.back().loopType == kLoopNone;
  const bool bottom = !continuous && loopsAtEnd;
  if (!bottom) SetCheck(kBottomLoop, 0);
  Enable(kBottomLoop, bottom);
  const bool jit = GetCheck(kJit) != 0;
  if (!jit) SetCheck(kAsk, 0);
  Enable(kAsk, jit);
  const bool prompt = jit && GetCheck(kAsk) != 0;
  Enable(kPrompt, prompt);
  Enable(kPromptLabel, prompt);
}

int CEdVFmtOpt::ReadControls() {
  VPrnFmt f = work_;
  const bool graphic = GetCheck(kGraphic) != 0;
  f.format = graphic ? kFmtGraphic : GetCheck(kCompress) ? kFmtTextCompress : kFmtText;
  const int row = GetCurSel(kPaper);
  f.paperSize = print::kPaperSizes[row >= 0 ? row : kLegalRow].code;
  f.isLandscape = GetCheck(kLandscape) ? 1 : 0;
  if (graphic) {
    if (f.paperSize != 0) {
      f.width = print::kPaperSizes[row].widthTenthsInch;
      f.height = print::kPaperSizes[row].heightSixthsInch;
    } else if (!ReadInt(GetText(kCustomWidth), 39, 30, 2500, f.width) ||
               !ReadInt(GetText(kCustomHeight), 39, 12, 150, f.height)) {
      return 0;
    }
    if (f.isLandscape) LandscapeSize(f.width, f.height);
  } else {
    if (!ReadInt(GetText(kTextWidth), 39, 30, 2500, f.width)) return 0;
    if (GetCheck(kContinuous)) f.height = -1;
    else if (!ReadInt(GetText(kTextHeight), 39, 0, 150, f.height)) return 0;
  }
  const int p = GetCurSel(kPrinter);
  if (p >= 0) f.printer = GetItemText(kPrinter, p).substr(0, VPrnFmt::kPrinterWidth - 1);
  f.isAscBorder = GetCheck(kAscii) ? 1 : 0;
  f.txtPrnType = std::max(0, GetCurSel(kMake));
  f.isJit = GetCheck(kJit) ? 1 : 0;
  f.isAsk = GetCheck(kAsk) ? 1 : 0;
  f.isBottomLoop = GetCheck(kBottomLoop) ? 1 : 0;
  f.prompt = GetText(kPrompt).substr(0, kPromptMax);
  work_ = std::move(f);
  return 1;
}

void CEdVFmtOpt::OnOK() {
  if (!ReadControls()) return;
  fmt_ = work_;
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint
