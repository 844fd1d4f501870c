// CLstDlg and CRadioListDlg.
#include "dialogs/pickdlg.h"

#include <algorithm>

#include "dialogs/cmdrunner.h"
#include "ids/commands.h"

namespace shell {

namespace {
constexpr int kSingleList = 1004, kMultiList = 1005, kSelectAll = 1558, kClearAll = 1559;
constexpr int kFirstRadio = 1671, kLastRadio = 1680, kFormatButton = 2012, kGroup = 1193;
}  // namespace

// ---- CLstDlg

CLstDlg::CLstDlg(core::ListboxServer* list, const std::string& caption, bool multiSelect, int32_t curId,
                 bool mustChoose, ui::WindowHandle parent)
    : CBaseDlg(135, parent, "DLG_LSTDLG.HTM"),
      m_multi(multiSelect),
      m_list(list),
      m_mustChoose(mustChoose),
      m_caption(caption),
      m_curId(curId),
      m_listId(multiSelect ? kMultiList : kSingleList) {}

bool CLstDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  if (m_multi) {
    Show(kSingleList, false);
    Show(kMultiList, true);
  } else {
    // Both lists share one place; the layout hides them and the mode shows its own.
    Show(kSingleList, true);
    Show(kMultiList, false);
    Show(kSingleList, true);
    Show(kSelectAll, false);
    Show(kClearAll, false);
  }
  m_listBox.Attach(*this, m_listId);
  m_listBox.Init(m_list, m_curId, m_multi);
  m_listBox.Fill();
  SetWindowText(m_caption);
  if (m_multi && m_list) {
    for (int row = m_listBox.Count() - 1; row >= 0; --row)
      if (m_list->IsChecked(row)) SetItemSelected(m_listId, row, true);
  }
  OnClick(kSelectAll, [this] { SelectAll(true); });
  OnClick(kClearAll, [this] { SelectAll(false); });
  if (!m_multi) On(kSingleList, ui::kDblClick, [this] { OnOK(); });
  SetFocus(m_listId);
  return false;
}

void CLstDlg::SelectAll(bool select) {
  if (!m_multi) return;
  for (int row = 0; row < m_listBox.Count(); ++row) SetItemSelected(m_listId, row, select);
}

void CLstDlg::OnOK() {
  if (m_multi) {
    if (m_list) {
      m_list->UncheckAll();
      for (int row = 0; row < m_listBox.Count(); ++row)
        if (IsItemSelected(m_listId, row)) m_list->SetCheckEntry(m_listBox.EntryOf(row), true);
    }
    EndDialog(ui::kIdOk);
    return;
  }
  m_resultId = m_listBox.GetSelId();
  if (m_mustChoose && m_resultId == -1) return;
  EndDialog(ui::kIdOk);
}

// ---- CRadioListDlg

CRadioListDlg::CRadioListDlg(const std::string& caption, bool showFormatButton, ui::WindowHandle parent)
    : CBaseDlg(273, parent, "DLG_RADLST.HTM"), m_caption(caption), m_showFormat(showFormatButton) {}

void CRadioListDlg::AddChoice(const std::string& text, int value) {
  if (int(m_choices.size()) < kMaxChoices) m_choices.push_back(Choice{text, value});
}

bool CRadioListDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  for (int i = 0; i <= kLastRadio - kFirstRadio; ++i) {
    if (i < int(m_choices.size())) SetText(kFirstRadio + i, m_choices[size_t(i)].text);
    else Show(kFirstRadio + i, false);
  }
  if (!m_choices.empty()) CheckRadio(kFirstRadio, kLastRadio, kFirstRadio + m_default);
  FitToChoices();
  SetWindowText(m_caption);
  // "&Vou.Prn.Fmt" opens the voucher printing formats through the command
  // runner (which checks the user may) and leaves the choice open.
  if (m_showFormat && HasMenuCommandRunner()) {
    Show(kFormatButton, true);
    Enable(kFormatButton, true);
  }
  OnClick(kFormatButton, [] { RunMenuCommand(cmdid::VouPrintFormats); });
  if (!m_choices.empty()) SetFocus(kFirstRadio + m_default);
  return false;
}

void CRadioListDlg::FitToChoices() {
  // The group ends below the last option shown; the dialog keeps room for
  // its buttons and the corner emblem.
  int count = std::max(int(m_choices.size()), 1);
  if (count >= kMaxChoices) return;
  ui::Rect first = CtrlRect(kFirstRadio), last = CtrlRect(kFirstRadio + count - 1), group = CtrlRect(kGroup);
  int groupBottom = last.bottom + (first.top - group.top);
  MoveCtrl(kGroup, ui::Rect{group.left, group.top, group.right, groupBottom});
  ui::Rect client = ClientRect();
  int buttonsBottom = CtrlRect(kFormatButton).bottom;
  int clientHeight = std::max(groupBottom + (client.bottom - group.bottom), buttonsBottom + 48);
  if (clientHeight >= client.Height()) return;
  ui::Rect window = WindowRect();
  window.bottom -= client.Height() - clientHeight;
  MoveWindow(window);
  CenterOnParent();
}

void CRadioListDlg::OnOK() {
  int checked = GetCheckedRadio(kFirstRadio, kLastRadio);
  int index = checked ? checked - kFirstRadio : -1;
  EndDialog(index >= 0 && index < int(m_choices.size()) ? m_choices[size_t(index)].value : 0);
}

void CRadioListDlg::OnCancel() { EndDialog(0); }

}  // namespace shell
