// CEdCusHist and CSelCusFldHist: a field's value history, kept and picked.
#include "masters/custom/cushistdlg.h"

#include "core/host/msgbox.h"
#include "dialogs/acceptdlg.h"
#include "ids/dialogs/masters.h"
#include "model/custom/cusdata.h"

namespace masters {

// Two dialogs work on the stored value history of a custom field. CEdCusHist reads the history
// record into a list box, makes its changes only there, and on OK rebuilds the record from the box
// and updates two bits in the caller's flags word, which it holds by reference. CSelCusFldHist
// finds its field by name within a place, lists the history and leaves the picked text for
// Chosen() to return.
CEdCusHist::CEdCusHist(int32_t histId, uint32_t& flags, const std::string& fieldName, ui::WindowHandle parent)
    : CBaseDlg(dlgid::ed_cus_hist::kDialog, parent, nullptr), m_histId(histId), m_flags(flags), m_name(fieldName) {}

bool CEdCusHist::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetWindowText("History for custom field '" + m_name + "'");
  model::CusData().ReadHist(m_histId, m_hist);
  // Bounded by the array size as well, so a larger stored count does not read past the values.
  for (int i = 0; i < m_hist.count && i < model::kCusHistValues; ++i)
    AddString(dlgid::ed_cus_hist::List, m_hist.values[size_t(i)]);
  if (GetCount(dlgid::ed_cus_hist::List) > 0) SetCurSel(dlgid::ed_cus_hist::List, 0);
  // Both boxes show the opposite of their flag: kCffList set means "others" is unticked,
  // kCffNoUpdate set means "update" is unticked.
  SetCheck(dlgid::ed_cus_hist::Others, (m_flags & model::kCffList) ? 0 : 1);
  SetCheck(dlgid::ed_cus_hist::Update, (m_flags & model::kCffNoUpdate) ? 0 : 1);
  SyncChecks();
  OnClick(dlgid::ed_cus_hist::Others, [this] { SyncChecks(); });
  OnClick(dlgid::ed_cus_hist::Add, [this] {
    // The record has room for kCusHistValues entries; a full list ignores the button.
    if (GetCount(dlgid::ed_cus_hist::List) >= model::kCusHistValues) return;
    std::string text;
    if (!dialogs::AskText("Custom Field History", text, int(model::kCusValueMax) + 1)) return;
    SetCurSel(dlgid::ed_cus_hist::List, AddString(dlgid::ed_cus_hist::List, text));
  });
  OnClick(dlgid::ed_cus_hist::Edit, [this] {
    int sel = GetCurSel(dlgid::ed_cus_hist::List);
    if (sel < 0) return;
    std::string text = GetItemText(dlgid::ed_cus_hist::List, sel);
    if (!dialogs::AskText("Custom Field History", text, int(model::kCusValueMax) + 1)) return;
    // An edit is a delete followed by an add, so the changed entry goes where AddString puts it,
    // and the returned index is used to select it.
    DeleteString(dlgid::ed_cus_hist::List, sel);
    SetCurSel(dlgid::ed_cus_hist::List, AddString(dlgid::ed_cus_hist::List, text));
  });
  On(dlgid::ed_cus_hist::List, ui::kDblClick, [this] { SendCommand(dlgid::ed_cus_hist::Edit); });
  OnClick(dlgid::ed_cus_hist::Delete, [this] {
    int sel = GetCurSel(dlgid::ed_cus_hist::List);
    if (sel < 0) return;
    DeleteString(dlgid::ed_cus_hist::List, sel);
    int n = GetCount(dlgid::ed_cus_hist::List);
    // Selects the entry that moved into the gap; after deleting the last of three (sel 2, n 2) it
    // selects row 1.
    if (n > 0) SetCurSel(dlgid::ed_cus_hist::List, sel < n ? sel : n - 1);
  });
  OnClick(dlgid::ed_cus_hist::Clear, [this] {
    if (GetCount(dlgid::ed_cus_hist::List) == 0) return;
    if (core::MsgBoxIdYesNo(1420, m_name)) ResetContent(dlgid::ed_cus_hist::List);
  });
  return true;
}

// "Other values allowed" unticked makes the automatic update meaningless.
void CEdCusHist::SyncChecks() {
  bool others = GetCheck(dlgid::ed_cus_hist::Others) != 0;
  if (!others) SetCheck(dlgid::ed_cus_hist::Update, 0);
  Enable(dlgid::ed_cus_hist::Update, others);
}

void CEdCusHist::OnOK() {
  int n = GetCount(dlgid::ed_cus_hist::List);
  model::CusHist rec;
  rec.count = n;
  // With a full list n would be one past the last index, so `next` goes back to 0; with 3 values
  // it is 3.
  rec.next = n >= model::kCusHistValues ? 0 : n;
  for (int i = 0; i < n && i < model::kCusHistValues; ++i)
    rec.values[size_t(i)] = GetItemText(dlgid::ed_cus_hist::List, i);
  // Only the two switch bits are cleared and set again; the other flags, such as the hidden one,
  // pass through unchanged.
  uint32_t flags = m_flags & ~uint32_t(model::kCffList | model::kCffNoUpdate);
  if (!GetCheck(dlgid::ed_cus_hist::Update)) flags |= model::kCffNoUpdate;
  if (!GetCheck(dlgid::ed_cus_hist::Others)) flags |= model::kCffList;
  m_flags = flags;
  // The history is handed to the model here, whereas the flags go to the caller's word, which
  // CEdCusFld keeps in its working copy until its own OK.
  model::CusData().PutHist(rec, m_histId);
  EndDialog(ui::kIdOk);
}

CSelCusFldHist::CSelCusFldHist(int place, const std::string& fieldName, ui::WindowHandle parent)
    : CBaseDlg(dlgid::sel_cus_fld_hist::kDialog, parent, nullptr), m_place(place), m_name(fieldName) {}

bool CSelCusFldHist::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // A name not found in the place closes the dialog as cancelled, with m_chosen still empty.
  if (!model::CusData().FindField(m_place, m_name, m_field)) {
    EndDialog(ui::kIdCancel);
    return false;
  }
  SetWindowText("Select " + m_name);
  SetText(dlgid::sel_cus_fld_hist::Label, m_name + " :");
  std::vector<std::string> values;
  model::CusData().FillHistCombo(m_place, m_field, values);
  for (const std::string& v : values) AddString(dlgid::sel_cus_fld_hist::Pick, v);
  if (GetCount(dlgid::sel_cus_fld_hist::Pick) > 0) SetCurSel(dlgid::sel_cus_fld_hist::Pick, 0);
  SetFocus(dlgid::sel_cus_fld_hist::Pick);
  return false;
}

void CSelCusFldHist::OnOK() {
  int sel = GetCurSel(dlgid::sel_cus_fld_hist::Pick);
  // With nothing selected, as with an empty history, OK still succeeds and the chosen text is
  // empty.
  m_chosen = sel < 0 ? std::string() : GetItemText(dlgid::sel_cus_fld_hist::Pick, sel);
  EndDialog(ui::kIdOk);
}

}  // namespace masters
