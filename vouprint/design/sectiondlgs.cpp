// Edit Text and Details: each works on a copy and writes back only on OK.
#include "vouprint/design/sectiondlgs.h"

#include <cstdlib>

#include "ids/dialogs/vouprint.h"
#include "printing/ui/lstrvar.h"

namespace vouprint {

namespace txt = dlgid::ed_v_fmt_text;
namespace surf = dlgid::ed_surf;

namespace {

const char* const kLoopNames[] = {"None", "Acc", "Item", "Sundry", "AccButFirst", "ItemDr", "ItemCr"};

}  // namespace

void InsertIntoEdit(ui::Dialog& dlg, int id, const std::string& variable) {
  int start = 0, end = 0;
  dlg.GetEditSel(id, start, end);
  std::string text = dlg.GetText(id);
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
    : CBaseDlg(txt::kDialog, parent, "DLG_ED_VFMTTEXT.HTM"),
      text_(text), copy_(text), flags_(varFlags), logos_(logosAllowed), hooks_(hooks) {}

bool CEdVFmtText::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  const int logo = copy_.logoId & 0xFF;
  CheckRadio(txt::Text, txt::Logo3, logo <= 2 ? txt::Logo1 + logo : txt::Text);
  SetLimit(txt::Edit, int(kTextMax));
  SetText(txt::Edit, copy_.text.substr(0, kTextMax));
  for (int id = txt::Logo1; id <= txt::Logo3; ++id) Enable(id, logos_);
  for (int id = txt::Text; id <= txt::Logo3; ++id) OnClick(id, [this] { EnableEdit(); });
  OnClick(txt::Font, [this] {
    if (hooks_.pickFont) hooks_.pickFont(copy_.font);
  });
  OnClick(txt::InsertVar, [this] {
    std::string v;
    if (PickVariable(hooks_, flags_, v)) InsertIntoEdit(*this, txt::Edit, v);
  });
  EnableEdit();
  return true;
}

void CEdVFmtText::OnOK() {
  const int r = GetCheckedRadio(txt::Text, txt::Logo3);
  copy_.logoId = r >= txt::Logo1 && r <= txt::Logo3 ? r - txt::Logo1 : kLogoText;
  copy_.text = GetText(txt::Edit).substr(0, kTextMax);
  text_ = copy_;
  EndDialog(ui::kIdOk);
}

CEdSurf::CEdSurf(VPrnSection& section, bool loopLocked, ui::WindowHandle parent)
    : CBaseDlg(surf::kDialog, parent, "DLG_EDSURF.HTM"), section_(section), locked_(loopLocked) {}

bool CEdSurf::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetText(surf::Height, std::to_string(section_.height));
  for (const char* n : kLoopNames) AddString(surf::Loop, n);
  SetCurSel(surf::Loop, section_.loopType >= 0 && section_.loopType <= kLoopItemsCr ? section_.loopType : 0);
  Enable(surf::Loop, !locked_);
  return true;
}

void CEdSurf::OnOK() {
  const std::string typed = GetText(surf::Height).substr(0, 9);
  char* end = nullptr;
  const long h = std::strtol(typed.c_str(), &end, 10);
  if (end == typed.c_str() || h < kMinHeight || h > kMaxHeight) return;
  section_.height = int32_t(h);
  section_.loopType = std::max(0, GetCurSel(surf::Loop));
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint
