// Edit Text and Details: each works on a copy and writes back only on OK.
#include "vouprint/design/sectiondlgs.h"

#include <cstdlib>

#include "ids/dialogs/vouprint.h"
#include "printing/ui/lstrvar.h"

namespace vouprint {

namespace ed_v_fmt_text = dlgid::ed_v_fmt_text;
namespace ed_surf = dlgid::ed_surf;

namespace {

// Holds the two small editors and the helpers for inserting a variable. Edit Text changes a copy
// of the placed text, font included, and assigns it back on OK; Details reads its controls on OK
// and writes the section only once the height is accepted. The names below are in loopType order,
// because the combo's row number is stored as the loop type.
const char* const kLoopNames[] = {"None", "Acc", "Item", "Sundry", "AccButFirst", "ItemDr", "ItemCr"};

}  // namespace

void InsertIntoEdit(ui::Dialog& dlg, int id, const std::string& variable) {
  int start = 0, end = 0;
  dlg.GetEditSel(id, start, end);
  std::string text = dlg.GetText(id);
  // A negative end means the end of the text, and an end beyond the text is cut back to it. With
  // the caret at 3 and a variable of 4 characters, the text goes in at 3 and the caret lands at 7.
  const size_t at = std::min(text.size(), size_t(end < 0 ? int(text.size()) : end));
  text.insert(at, variable);
  dlg.SetText(id, text);
  const int caret = start + int(variable.size());
  dlg.SetFocus(id);
  dlg.SetEditSel(id, caret, caret);
}

bool PickVariable(const DesignHooks& hooks, int flags, std::string& variable) {
  if (hooks.insertVariable) return hooks.insertVariable(flags, variable);
  return printing::InsertVariable(flags, variable);
}

CEdVFmtText::CEdVFmtText(VPrnText& text, int varFlags, bool logosAllowed, const DesignHooks& hooks,
                         ui::WindowHandle parent)
    : CBaseDlg(ed_v_fmt_text::kDialog, parent, "DLG_ED_VFMTTEXT.HTM"),
      text_(text), copy_(text), flags_(varFlags), logos_(logosAllowed), hooks_(hooks) {}

bool CEdVFmtText::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // Only the low byte tells which logo it is: 0 to 2 check Logo1 to Logo3, and any other value
  // means plain text.
  const int logo = copy_.logoId & 0xFF;
  CheckRadio(ed_v_fmt_text::Text, ed_v_fmt_text::Logo3, logo <= 2 ? ed_v_fmt_text::Logo1 + logo : ed_v_fmt_text::Text);
  SetLimit(ed_v_fmt_text::Edit, int(kTextMax));
  SetText(ed_v_fmt_text::Edit, copy_.text.substr(0, kTextMax));
  for (int id = ed_v_fmt_text::Logo1; id <= ed_v_fmt_text::Logo3; ++id) Enable(id, logos_);
  for (int id = ed_v_fmt_text::Text; id <= ed_v_fmt_text::Logo3; ++id) OnClick(id, [this] { EnableEdit(); });
  // The font goes into the copy, so Cancel drops it along with the other changes.
  OnClick(ed_v_fmt_text::Font, [this] {
    if (hooks_.pickFont) hooks_.pickFont(copy_.font);
  });
  OnClick(ed_v_fmt_text::InsertVar, [this] {
    std::string v;
    if (PickVariable(hooks_, flags_, v)) InsertIntoEdit(*this, ed_v_fmt_text::Edit, v);
  });
  EnableEdit();
  return true;
}

// The text is stored even when a logo is checked, so it is still there if the user later switches
// back to text.
void CEdVFmtText::OnOK() {
  const int r = GetCheckedRadio(ed_v_fmt_text::Text, ed_v_fmt_text::Logo3);
  copy_.logoId = r >= ed_v_fmt_text::Logo1 && r <= ed_v_fmt_text::Logo3 ? r - ed_v_fmt_text::Logo1 : kLogoText;
  copy_.text = GetText(ed_v_fmt_text::Edit).substr(0, kTextMax);
  text_ = copy_;
  EndDialog(ui::kIdOk);
}

CEdSurf::CEdSurf(VPrnSection& section, bool loopLocked, ui::WindowHandle parent)
    : CBaseDlg(ed_surf::kDialog, parent, "DLG_EDSURF.HTM"), section_(section), locked_(loopLocked) {}

bool CEdSurf::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetText(ed_surf::Height, std::to_string(section_.height));
  for (const char* n : kLoopNames) AddString(ed_surf::Loop, n);
  // A loop type outside the table is shown as None.
  SetCurSel(ed_surf::Loop, section_.loopType >= 0 && section_.loopType <= kLoopItemsCr ? section_.loopType : 0);
  Enable(ed_surf::Loop, !locked_);
  return true;
}

void CEdSurf::OnOK() {
  // Nine characters keep the number within a 32-bit long.
  const std::string typed = GetText(ed_surf::Height).substr(0, 9);
  char* end = nullptr;
  const long h = std::strtol(typed.c_str(), &end, 10);
  // The dialog stays open when there is no leading number or it lies outside 1 to 30. Digits
  // followed by other characters pass, so "12x" gives 12.
  if (end == typed.c_str() || h < kMinHeight || h > kMaxHeight) return;
  section_.height = int32_t(h);
  // No selection comes back negative and is stored as 0, None.
  section_.loopType = std::max(0, GetCurSel(ed_surf::Loop));
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint
