// Deonagri Invoice and the shared controls of the bill format dialogs. The
// line's codes are the truth: the edits show them in Devanagari (or as they
// stand in Roman script) and are read back through the same assignment.
#include "vouprint/ui/deolinedlg.h"

#include <algorithm>

#include "ids/dialogs/vouprint.h"
#include "vouprint/ui/deotext.h"

namespace vouprint {

namespace deo_line = dlgid::deo_line;
// The bill controls the helpers below set on either dialog have one id in both layouts.
static_assert(dlgid::deo_fmt::DoubleHeight == deo_line::DoubleHeight && dlgid::deo_fmt::DoubleWidth == deo_line::DoubleWidth &&
              dlgid::deo_fmt::Density == deo_line::Density && dlgid::deo_fmt::Narrow == deo_line::Narrow &&
              dlgid::deo_fmt::Wide == deo_line::Wide);

namespace {

constexpr int kDensityOfPosition[8] = {3, 7, 2, 1, 6, 4, 5, 0};
constexpr int kEdits[3] = {deo_line::Left, deo_line::Centre, deo_line::Right};

// Byte offset of the `n`th character of UTF-8 text `s` (its size past the end).
size_t Utf8Offset(const std::string& s, int n) {
  size_t i = 0;
  for (int k = 0; k < n && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && (uint8_t(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

}  // namespace

int DeoDensityOf(int position) { return position >= 0 && position < 8 ? kDensityOfPosition[position] : 3; }

int DeoPositionOf(int m) {
  for (int p = 0; p < 8; ++p)
    if (kDensityOfPosition[p] == m) return p;
  return 0;
}

void ShowDeoMode(ui::Dialog& d, int mode) {
  d.SetCheck(deo_line::DoubleHeight, mode == 1 ? 1 : 0);
  d.SetCheck(deo_line::DoubleWidth, mode == 2 || mode == 3 ? 1 : 0);
  ApplyDoubleWidthRule(d);
}

int DeoModeOf(const ui::Dialog& d) {
  if (d.GetCheck(deo_line::DoubleWidth)) return 3;
  return d.GetCheck(deo_line::DoubleHeight) ? 1 : 0;
}

void ApplyDoubleWidthRule(ui::Dialog& d) {
  if (d.GetCheck(deo_line::DoubleWidth)) {
    d.SetCheck(deo_line::DoubleHeight, 1);
    d.Enable(deo_line::DoubleHeight, false);
  } else {
    d.Enable(deo_line::DoubleHeight, true);
  }
}

void ShowDeoText(ui::Dialog& d, int id, const std::string& codes, bool roman) {
  if (roman) {
    d.SetLimit(id, int(kDeoTextMax));
    d.SetText(id, codes);
    return;
  }
  // A conjunct is one code but up to three letters: the edit takes as many
  // letters as the stored text shows, so a text left alone is never cut.
  const std::string shown = DeoToUnicode(codes);
  int letters = 0;
  for (char c : shown) letters += (uint8_t(c) & 0xC0) != 0x80;
  d.SetLimit(id, std::max(int(kDeoTextMax), letters));
  d.SetTextUtf8(id, shown);
}

std::string TakeDeoText(const ui::Dialog& d, int id, bool roman, const std::string& shown) {
  if (roman) return d.GetText(id).substr(0, kDeoTextMax);
  const std::string text = d.GetTextUtf8(id);
  if (text == DeoToUnicode(shown)) return shown;
  return DeoFromUnicode(text).substr(0, kDeoTextMax);
}

ui::Font DeoFont() { return ui::Font(kDeoFontFace, 18); }

CDeoLineDlg::CDeoLineDlg(DeoLine& line, ui::WindowHandle parent)
    : CBaseDlg(deo_line::kDialog, parent, "DLG_ED_DEOLINE.HTM"), line_(line), work_(line) {}

bool CDeoLineDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  roman_ = work_.roman != 0;
  codes_[0] = work_.left, codes_[1] = work_.centre, codes_[2] = work_.right;
  for (int k = 0; k < 3; ++k) ShowDeoText(*this, kEdits[k], codes_[k], roman_);
  // "Date" and "Receipt No." in the assignment's codes.
  SetCtrlFont(deo_line::DateButton, DeoFont());
  SetCtrlFont(deo_line::NumberButton, DeoFont());
  SetTextUtf8(deo_line::DateButton, DeoToUnicode("idnaaMk"));
  SetTextUtf8(deo_line::NumberButton, DeoToUnicode("pavatI \xCB"
                                              "maaMk"));
  SetCheck(deo_line::Roman, roman_ ? 1 : 0);
  SetRange(deo_line::Density, 0, 7);
  SetPos(deo_line::Density, DeoPositionOf(work_.density));
  ShowDeoMode(*this, work_.mode);
  lastEdit_ = -1;
  for (int id : {deo_line::Left, deo_line::Centre, deo_line::Right}) On(id, ui::kEnSetFocus, [this, id] { lastEdit_ = id; });
  OnClick(deo_line::Roman, [this] { ApplyRomanRule(); });
  OnClick(deo_line::DoubleWidth, [this] { ApplyDoubleWidthRule(*this); });
  OnClick(deo_line::DateButton, [this] { Insert(kDateCode); });
  OnClick(deo_line::NumberButton, [this] { Insert(kNumberCode); });
  ApplyRomanRule();
  return true;
}

// Roman script: the edits show the codes as they stand in the dialog's font,
// and only the left text prints; the centred and right texts are kept.
void CDeoLineDlg::ApplyRomanRule() {
  const bool roman = GetCheck(deo_line::Roman) != 0;
  const ui::Font font = roman ? ui::Font::DialogFont() : DeoFont();
  for (int id : {deo_line::Left, deo_line::Centre, deo_line::Right}) SetCtrlFont(id, font);
  if (roman != roman_) {
    for (int k = 0; k < 3; ++k) {
      codes_[k] = TakeDeoText(*this, kEdits[k], roman_, codes_[k]);
      ShowDeoText(*this, kEdits[k], codes_[k], roman);
    }
    roman_ = roman;
  }
  for (int id : {deo_line::Density, deo_line::Narrow, deo_line::Wide, deo_line::DoubleHeight, deo_line::DoubleWidth, deo_line::Centre, deo_line::Right})
    Enable(id, !roman);
  if (!roman) ApplyDoubleWidthRule(*this);
}

// The field code replaces the selection of the edit that last had the focus.
void CDeoLineDlg::Insert(char code) {
  if (lastEdit_ < 0) return;
  int start = 0, end = 0;
  GetEditSel(lastEdit_, start, end);
  if (roman_) {
    std::string text = GetText(lastEdit_);
    const size_t a = std::min(size_t(start), text.size()), b = std::min(size_t(end), text.size());
    text.replace(a, b - a, 1, code);
    SetText(lastEdit_, text);
  } else {
    std::string text = GetTextUtf8(lastEdit_);
    const size_t a = Utf8Offset(text, start), b = Utf8Offset(text, end);
    text.replace(a, b - a, DeoToUnicode(std::string(1, code)));
    SetTextUtf8(lastEdit_, text);
  }
  SetEditSel(lastEdit_, start + 1, start + 1);
}

void CDeoLineDlg::OnOK() {
  work_.left = TakeDeoText(*this, deo_line::Left, roman_, codes_[0]);
  work_.centre = TakeDeoText(*this, deo_line::Centre, roman_, codes_[1]);
  work_.right = TakeDeoText(*this, deo_line::Right, roman_, codes_[2]);
  work_.roman = GetCheck(deo_line::Roman) ? 1 : 0;
  work_.density = DeoDensityOf(GetPos(deo_line::Density));
  work_.mode = DeoModeOf(*this);
  line_ = work_;
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint
