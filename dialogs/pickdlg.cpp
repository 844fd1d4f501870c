// CLstDlg and CRadioListDlg.
#include "dialogs/pickdlg.h"

#include <algorithm>

#include "dialogs/cmdrunner.h"
#include "ids/commands.h"
#include "ids/dialogs/dialogs.h"

namespace dialogs {

namespace lst = dlgid::lst;
namespace radio_list = dlgid::radio_list;

// ---- CLstDlg

CLstDlg::CLstDlg(core::ListboxServer* list, const std::string& caption, PickAsk ask, ui::WindowHandle parent)
    : CBaseDlg(lst::kDialog, parent, "DLG_LSTDLG.HTM"),
      m_multi(ask.multiSelect),
      m_list(list),
      m_mustChoose(ask.mustChoose),
      m_caption(caption),
      m_curId(ask.curId),
      m_listId(ask.multiSelect ? lst::MultiList : lst::SingleList) {}

bool CLstDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  if (m_multi) {
    Show(lst::SingleList, false);
    Show(lst::MultiList, true);
  } else {
    // Both lists share one place; the layout hides them and the mode shows its own.
    Show(lst::SingleList, true);
    Show(lst::MultiList, false);
    Show(lst::SingleList, true);
    Show(lst::SelectAll, false);
    Show(lst::ClearAll, false);
  }
  // m_listId already names the control of the chosen mode, and the rows must be filled before the
  // loop below can count and select them.
  m_listBox.Attach(*this, m_listId);
  m_listBox.Init(m_list, m_curId, m_multi);
  m_listBox.Fill();
  SetWindowText(m_caption);
  if (m_multi && m_list) {
    for (int row = m_listBox.Count() - 1; row >= 0; --row)
      if (m_list->IsChecked(row)) SetItemSelected(m_listId, row, true);
  }
  OnClick(lst::SelectAll, [this] { SelectAll(true); });
  OnClick(lst::ClearAll, [this] { SelectAll(false); });
  // A double click takes the same path as OK, so with m_mustChoose set it cannot close the dialog
  // without a selection.
  if (!m_multi) On(lst::SingleList, ui::kDblClick, [this] { OnOK(); });
  SetFocus(m_listId);
  return false;
}

void CLstDlg::SelectAll(bool select) {
  // Both button handlers are registered in either mode, so single mode is turned away here.
  if (!m_multi) return;
  for (int row = 0; row < m_listBox.Count(); ++row) SetItemSelected(m_listId, row, select);
}

void CLstDlg::OnOK() {
  if (m_multi) {
    if (m_list) {
      // Clearing the whole list first drops the checks of entries that have no row; the loop then
      // checks by entry, since a row number need not equal its entry's index.
      m_list->UncheckAll();
      for (int row = 0; row < m_listBox.Count(); ++row)
        if (IsItemSelected(m_listId, row)) m_list->SetCheckEntry(m_listBox.EntryOf(row), true);
    }
    EndDialog(ui::kIdOk);
    return;
  }
  m_resultId = m_listBox.GetSelId();
  // With nothing selected the dialog stays open; without m_mustChoose it closes and ResultId gives
  // -1.
  if (m_mustChoose && m_resultId == -1) return;
  EndDialog(ui::kIdOk);
}

// ---- CRadioListDlg

CRadioListDlg::CRadioListDlg(const std::string& caption, bool showFormatButton, ui::WindowHandle parent)
    : CBaseDlg(radio_list::kDialog, parent, "DLG_RADLST.HTM"), m_caption(caption), m_showFormat(showFormatButton) {}

// Choices must be added before the dialog opens, because OnInitDialog reads them once. Choice i
// gets radio FirstRadio + i; an eleventh is dropped silently.
void CRadioListDlg::AddChoice(const std::string& text, int value) {
  if (int(m_choices.size()) < kMaxChoices) m_choices.push_back(Choice{text, value});
}

bool CRadioListDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  for (int i = 0; i <= radio_list::LastRadio - radio_list::FirstRadio; ++i) {
    if (i < int(m_choices.size()))
      SetText(radio_list::FirstRadio + i, m_choices[size_t(i)].text);
    else
      Show(radio_list::FirstRadio + i, false);
  }
  if (!m_choices.empty()) CheckRadio(radio_list::FirstRadio, radio_list::LastRadio, radio_list::FirstRadio + m_default);
  FitToChoices();
  SetWindowText(m_caption);
  // "&Vou.Prn.Fmt" opens the voucher printing formats through the command
  // runner (which checks the user may) and leaves the choice open.
  if (m_showFormat && HasMenuCommandRunner()) {
    Show(radio_list::Format, true);
    Enable(radio_list::Format, true);
  }
  OnClick(radio_list::Format, [] { RunMenuCommand(cmdid::VouPrintFormats); });
  if (!m_choices.empty()) SetFocus(radio_list::FirstRadio + m_default);
  return false;
}

void CRadioListDlg::FitToChoices() {
  // The group ends below the last option shown; the dialog keeps room for
  // its buttons and the corner emblem.
  int count = std::max(int(m_choices.size()), 1);
  if (count >= kMaxChoices) return;
  ui::Rect first = CtrlRect(radio_list::FirstRadio), last = CtrlRect(radio_list::FirstRadio + count - 1),
           group = CtrlRect(radio_list::Group);
  // The gap above the first option is repeated below the last: group top 10, first top 25 and last
  // bottom 85 give 85 + 15 = 100.
  int groupBottom = last.bottom + (first.top - group.top);
  MoveCtrl(radio_list::Group, ui::Rect{group.left, group.top, group.right, groupBottom});
  ui::Rect client = ClientRect();
  int buttonsBottom = CtrlRect(radio_list::Format).bottom;
  // Keeps the old margin under the group, but leaves room for the buttons: client bottom 260,
  // group bottom 210 and a new bottom of 100 give 150, while buttons ending at 80 need 128, so 150
  // wins.
  int clientHeight = std::max(groupBottom + (client.bottom - group.bottom), buttonsBottom + 48);
  if (clientHeight >= client.Height()) return;
  ui::Rect window = WindowRect();
  window.bottom -= client.Height() - clientHeight;
  MoveWindow(window);
  CenterOnParent();
}

void CRadioListDlg::OnOK() {
  int checked = GetCheckedRadio(radio_list::FirstRadio, radio_list::LastRadio);
  // A result of 0 means no button is checked; it becomes -1 so that the range test below yields 0,
  // the same result as Cancel.
  int index = checked ? checked - radio_list::FirstRadio : -1;
  EndDialog(index >= 0 && index < int(m_choices.size()) ? m_choices[size_t(index)].value : 0);
}

void CRadioListDlg::OnCancel() { EndDialog(0); }

}  // namespace dialogs
