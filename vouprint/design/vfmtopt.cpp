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

namespace ed_v_fmt_opt = dlgid::ed_v_fmt_opt;

namespace {

// The dialog edits work_, a copy of the caller's format, and writes the caller's format only in
// OnOK. OnInitDialog fills the controls and attaches handlers, most of which end in ApplyRules to
// bring the dependent controls into line. ReadControls goes the other way, from the controls to
// work_, and serves both OK and the grid page. A make is stored in txtPrnType as its row in this
// list, so the order of the rows matters.
const char* const kMakes[] = {"Epson Compatible", "HP compatibal", "Plain Text"};
// Row of kPaperSizes used when the stored paper code is not in the table or no row is selected.
constexpr int kLegalRow = 2;

// Reads a leading whole number and ignores what follows it, so "80 cm" gives 80. Text without a
// number or a value outside low to high returns false and leaves out unchanged.
bool ReadInt(const std::string& text, size_t maxChars, int low, int high, int32_t& out) {
  const std::string t = text.substr(0, maxChars);
  char* end = nullptr;
  const long v = std::strtol(t.c_str(), &end, 10);
  if (end == t.c_str() || v < low || v > high) return false;
  out = int32_t(v);
  return true;
}

}  // namespace

// Widths count tenths of an inch and heights sixths, so swapping the sides also converts them.
// Division rounds down: turning 115 x 49 back gives 81 x 69, not 82 x 69, so start from the
// portrait size each time.
void LandscapeSize(int32_t& width, int32_t& height) {
  const int32_t w = width;
  width = height * 10 / 6;
  height = w * 6 / 10;
}

// The format and the hooks are kept by reference and must outlive the dialog.
CEdVFmtOpt::CEdVFmtOpt(VPrnFmt& format, const DesignHooks& hooks, ui::WindowHandle parent)
    : CBaseDlg(ed_v_fmt_opt::kDialog, parent, "DLG_EDVFMTOPT.HTM"), fmt_(format), work_(format), hooks_(hooks) {}

std::vector<std::string> CEdVFmtOpt::Printers() const {
  return hooks_.printerNames ? hooks_.printerNames() : print::PrinterNames();
}

bool CEdVFmtOpt::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  int chosen = -1;
  for (const std::string& p : Printers()) {
    const int i = AddString(ed_v_fmt_opt::Printer, p);
    // ReadControls may have cut the stored name to the field's width, so only that many characters
    // are compared, ignoring case. The first match wins, and without one the first printer is
    // selected.
    if (chosen < 0 && plat::EqualNoCase(p.substr(0, work_.printer.size()), work_.printer)) chosen = i;
  }
  if (GetCount(ed_v_fmt_opt::Printer) > 0) SetCurSel(ed_v_fmt_opt::Printer, chosen < 0 ? 0 : chosen);
  const bool text = work_.format == kFmtText || work_.format == kFmtTextCompress;
  SetCheck(ed_v_fmt_opt::DotMatrix, text ? 1 : 0);
  SetCheck(ed_v_fmt_opt::Graphic, text ? 0 : 1);
  SetCheck(ed_v_fmt_opt::Compress, work_.format == kFmtTextCompress ? 1 : 0);
  for (int id : {ed_v_fmt_opt::TextWidth, ed_v_fmt_opt::CustomWidth}) SetText(id, std::to_string(work_.width));
  for (int id : {ed_v_fmt_opt::TextHeight, ed_v_fmt_opt::CustomHeight}) SetText(id, std::to_string(work_.height));
  for (const char* m : kMakes) AddString(ed_v_fmt_opt::Make, m);
  SetCurSel(ed_v_fmt_opt::Make, work_.txtPrnType >= 0 && work_.txtPrnType < 3 ? work_.txtPrnType : 0);
  SetCheck(ed_v_fmt_opt::Ascii, work_.isAscBorder ? 1 : 0);
  SetCheck(ed_v_fmt_opt::Jit, work_.isJit ? 1 : 0);
  SetCheck(ed_v_fmt_opt::Ask, work_.isAsk ? 1 : 0);
  SetCheck(ed_v_fmt_opt::BottomLoop, work_.isBottomLoop ? 1 : 0);
  // A height of -1 marks continuous paper.
  SetCheck(ed_v_fmt_opt::Continuous, work_.height == -1 ? 1 : 0);
  SetLimit(ed_v_fmt_opt::Prompt, int(kPromptMax));
  SetText(ed_v_fmt_opt::Prompt, work_.prompt.substr(0, kPromptMax));
  for (int i = 0; i < print::kPaperSizeCount; ++i) AddString(ed_v_fmt_opt::Paper, print::kPaperSizes[i].name);
  const int row = print::PaperRowOf(work_.paperSize);
  SetCurSel(ed_v_fmt_opt::Paper, row < 0 ? kLegalRow : row);
  SetCheck(ed_v_fmt_opt::Landscape, work_.isLandscape ? 1 : 0);

  // Sets both buttons of the pair itself, then updates what depends on the printer kind.
  auto radio = [this](int id) {
    SetCheck(ed_v_fmt_opt::DotMatrix, id == ed_v_fmt_opt::DotMatrix ? 1 : 0);
    SetCheck(ed_v_fmt_opt::Graphic, id == ed_v_fmt_opt::Graphic ? 1 : 0);
    ApplyRules();
  };
  OnClick(ed_v_fmt_opt::DotMatrix, [radio] { radio(ed_v_fmt_opt::DotMatrix); });
  OnClick(ed_v_fmt_opt::Graphic, [radio] { radio(ed_v_fmt_opt::Graphic); });
  OnClick(ed_v_fmt_opt::Continuous, [this] {
    // For a continuous format the height box was filled with -1, which ReadControls would refuse,
    // so it gets a usable height when it reappears.
    if (!GetCheck(ed_v_fmt_opt::Continuous)) SetText(ed_v_fmt_opt::TextHeight, "36");
    ApplyRules();
  });
  for (int id : {ed_v_fmt_opt::Jit, ed_v_fmt_opt::Ask}) OnClick(id, [this] { ApplyRules(); });
  On(ed_v_fmt_opt::Paper, ui::kSelChange, [this] {
    const int r = GetCurSel(ed_v_fmt_opt::Paper);
    // Code 0 is the custom size. Its boxes start from the size in work_, which a mere change of
    // paper row does not alter.
    if (r >= 0 && print::kPaperSizes[r].code == 0) {
      SetText(ed_v_fmt_opt::CustomWidth, std::to_string(work_.width));
      SetText(ed_v_fmt_opt::CustomHeight, std::to_string(work_.height));
    }
    ApplyRules();
  });
  // The divisor is units an inch: a width of 85 shows 8.5 Inches, and a height of 66 shows 11.0
  // Inches.
  On(ed_v_fmt_opt::CustomWidth, ui::kEnChange, [this] { ShowInches(ed_v_fmt_opt::CustomWidth, ed_v_fmt_opt::WidthInches, 10, 30, 2500); });
  On(ed_v_fmt_opt::CustomHeight, ui::kEnChange, [this] { ShowInches(ed_v_fmt_opt::CustomHeight, ed_v_fmt_opt::HeightInches, 6, 12, 150); });
  OnClick(ed_v_fmt_opt::Properties, [this] {
    const int sel = GetCurSel(ed_v_fmt_opt::Printer);
    if (sel < 0) return;
    // Goes into work_ at once, without ReadControls, but reaches the caller's format only on OK.
    work_.printer = GetItemText(ed_v_fmt_opt::Printer, sel).substr(0, VPrnFmt::kPrinterWidth - 1);
    print::ShowPageSetup(work_.printer);
  });
  OnClick(ed_v_fmt_opt::PrintGrid, [this] {
    // Prints with the options now on screen. A refused size prints nothing.
    if (ReadControls()) PrintGrid(work_, VouPrn().Out(), Printers(), nullptr);
  });
  // The boxes were filled before their change handlers were attached, so the labels need this
  // first update.
  ShowInches(ed_v_fmt_opt::CustomWidth, ed_v_fmt_opt::WidthInches, 10, 30, 2500);
  ShowInches(ed_v_fmt_opt::CustomHeight, ed_v_fmt_opt::HeightInches, 6, 12, 150);
  ApplyRules();
  return true;
}

void CEdVFmtOpt::ShowInches(int edit, int label, int divisor, int low, int high) {
  int32_t v = 0;
  // This text stays when the number cannot be read or is out of range.
  char buf[32] = "Error";
  if (ReadInt(GetText(edit), 39, low, high, v)) std::snprintf(buf, sizeof buf, "%.1f Inches", double(v) / divisor);
  SetText(label, buf);
}

// Works everything out from the present state of the controls, so it can run after any change.
void CEdVFmtOpt::ApplyRules() {
  const bool graphic = GetCheck(ed_v_fmt_opt::Graphic) != 0;
  const int row = GetCurSel(ed_v_fmt_opt::Paper);
  const bool custom = row >= 0 && print::kPaperSizes[row].code == 0;
  for (int id : {ed_v_fmt_opt::Printer, ed_v_fmt_opt::Properties, ed_v_fmt_opt::Paper}) Enable(id, graphic);
  Enable(ed_v_fmt_opt::CustomWidth, graphic && custom);
  Enable(ed_v_fmt_opt::CustomHeight, graphic && custom);
  // A custom size is taken as typed and is never turned.
  if (graphic && custom) SetCheck(ed_v_fmt_opt::Landscape, 0);
  Enable(ed_v_fmt_opt::Landscape, graphic && !custom);
  for (int id : {ed_v_fmt_opt::Compress, ed_v_fmt_opt::Make, ed_v_fmt_opt::MakeLabel, ed_v_fmt_opt::Ascii, ed_v_fmt_opt::Continuous, ed_v_fmt_opt::TextWidth, ed_v_fmt_opt::TextHeight,
                 ed_v_fmt_opt::TextWidthLabel, ed_v_fmt_opt::TextHeightLabel})
    Enable(id, !graphic);
  const bool continuous = GetCheck(ed_v_fmt_opt::Continuous) != 0;
  for (int id : {ed_v_fmt_opt::TextHeightLabel, ed_v_fmt_opt::TextHeight, ed_v_fmt_opt::TextHeightUnit}) Show(id, !continuous);
  // The bottom option needs a last body section of type kLoopNone and a page with a fixed height.
  const bool loopsAtEnd = !work_.surface.empty() && work_.surface.back().loopType == kLoopNone;
  const bool bottom = !continuous && loopsAtEnd;
  // Disabling is not enough: ReadControls reads the check whether or not the box is enabled.
  if (!bottom) SetCheck(ed_v_fmt_opt::BottomLoop, 0);
  Enable(ed_v_fmt_opt::BottomLoop, bottom);
  const bool jit = GetCheck(ed_v_fmt_opt::Jit) != 0;
  // Ask must be cleared before it is read below, or the prompt would stay enabled without Jit.
  if (!jit) SetCheck(ed_v_fmt_opt::Ask, 0);
  Enable(ed_v_fmt_opt::Ask, jit);
  const bool prompt = jit && GetCheck(ed_v_fmt_opt::Ask) != 0;
  Enable(ed_v_fmt_opt::Prompt, prompt);
  Enable(ed_v_fmt_opt::PromptLabel, prompt);
}

int CEdVFmtOpt::ReadControls() {
  // Values are gathered in a second copy, so a refused size leaves work_ as it was, with no
  // half-read options.
  VPrnFmt f = work_;
  const bool graphic = GetCheck(ed_v_fmt_opt::Graphic) != 0;
  f.format = graphic ? kFmtGraphic : GetCheck(ed_v_fmt_opt::Compress) ? kFmtTextCompress : kFmtText;
  const int row = GetCurSel(ed_v_fmt_opt::Paper);
  f.paperSize = print::kPaperSizes[row >= 0 ? row : kLegalRow].code;
  f.isLandscape = GetCheck(ed_v_fmt_opt::Landscape) ? 1 : 0;
  if (graphic) {
    if (f.paperSize != 0) {
      f.width = print::kPaperSizes[row].widthTenthsInch;
      f.height = print::kPaperSizes[row].heightSixthsInch;
    } else if (!ReadInt(GetText(ed_v_fmt_opt::CustomWidth), 39, 30, 2500, f.width) ||
               !ReadInt(GetText(ed_v_fmt_opt::CustomHeight), 39, 12, 150, f.height)) {
      return 0;
    }
    // Only a listed paper can get here with Landscape checked, since ApplyRules clears the check
    // for a custom size.
    if (f.isLandscape) LandscapeSize(f.width, f.height);
  } else {
    if (!ReadInt(GetText(ed_v_fmt_opt::TextWidth), 39, 30, 2500, f.width)) return 0;
    if (GetCheck(ed_v_fmt_opt::Continuous)) f.height = -1;
    else if (!ReadInt(GetText(ed_v_fmt_opt::TextHeight), 39, 0, 150, f.height)) return 0;
  }
  const int p = GetCurSel(ed_v_fmt_opt::Printer);
  // With no printer selected the name already in work_ is kept.
  if (p >= 0) f.printer = GetItemText(ed_v_fmt_opt::Printer, p).substr(0, VPrnFmt::kPrinterWidth - 1);
  f.isAscBorder = GetCheck(ed_v_fmt_opt::Ascii) ? 1 : 0;
  f.txtPrnType = std::max(0, GetCurSel(ed_v_fmt_opt::Make));
  f.isJit = GetCheck(ed_v_fmt_opt::Jit) ? 1 : 0;
  f.isAsk = GetCheck(ed_v_fmt_opt::Ask) ? 1 : 0;
  f.isBottomLoop = GetCheck(ed_v_fmt_opt::BottomLoop) ? 1 : 0;
  f.prompt = GetText(ed_v_fmt_opt::Prompt).substr(0, kPromptMax);
  work_ = std::move(f);
  return 1;
}

void CEdVFmtOpt::OnOK() {
  // A refused size keeps the dialog open and the caller's format untouched.
  if (!ReadControls()) return;
  fmt_ = work_;
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint
