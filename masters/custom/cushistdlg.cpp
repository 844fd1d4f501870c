// CEdCusHist and CSelCusFldHist: a field's value history, kept and picked.
#include "masters/custom/cushistdlg.h"

#include "core/msgbox.h"
#include "dialogs/acceptdlg.h"
#include "model/custom/cusdata.h"

namespace masters {

namespace {
constexpr int kList = 1004, kAdd = 1013, kEdit = 1005, kDelete = 1015, kClear = 1019, kOthers = 2053,
              kUpdate = 2054, kPick = 1065, kLabel = 1000;
}  // namespace

CEdCusHist::CEdCusHist(int32_t histId, uint32_t& flags, const std::string& fieldName, ui::WindowHandle parent)
    : CBaseDlg(354, parent, nullptr), m_histId(histId), m_flags(flags), m_name(fieldName) {}

bool CEdCusHist::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetWindowText("History for custom field '" + m_name + "'");
  model::CusData().ReadHist(m_histId, m_hist);
  for (int i = 0; i < m_hist.count && i < model::kCusHistValues; ++i) AddString(kList, m_hist.values[size_t(i)]);
  if (GetCount(kList) > 0) SetCurSel(kList, 0);
  SetCheck(kOthers, (m_flags & model::kCffList) ? 0 : 1);
  SetCheck(kUpdate, (m_flags & model::kCffNoUpdate) ? 0 : 1);
  SyncChecks();
  OnClick(kOthers, [this] { SyncChecks(); });
  OnClick(kAdd, [this] {
    if (GetCount(kList) >= model::kCusHistValues) return;
    std::string text;
    if (!shell::AskText("Custom Field History", text, int(model::kCusValueMax) + 1)) return;
    SetCurSel(kList, AddString(kList, text));
  });
  OnClick(kEdit, [this] {
    int sel = GetCurSel(kList);
    if (sel < 0) return;
    std::string text = GetItemText(kList, sel);
    if (!shell::AskText("Custom Field History", text, int(model::kCusValueMax) + 1)) return;
    DeleteString(kList, sel);
    SetCurSel(kList, AddString(kList, text));
  });
  On(kList, ui::kDblClick, [this] { SendCommand(kEdit); });
  OnClick(kDelete, [this] {
    int sel = GetCurSel(kList);
    if (sel < 0) return;
    DeleteString(kList, sel);
    int n = GetCount(kList);
    if (n > 0) SetCurSel(kList, sel < n ? sel : n - 1);
  });
  OnClick(kClear, [this] {
    if (GetCount(kList) == 0) return;
    if (core::MsgBoxIdYesNo(1420, m_name)) ResetContent(kList);
  });
  return true;
}

// "Other values allowed" unticked makes the automatic update meaningless.
void CEdCusHist::SyncChecks() {
  bool others = GetCheck(kOthers) != 0;
  if (!others) SetCheck(kUpdate, 0);
  Enable(kUpdate, others);
}

void CEdCusHist::OnOK() {
  int n = GetCount(kList);
  model::CusHist rec;
  rec.count = n;
  rec.next = n >= model::kCusHistValues ? 0 : n;
  for (int i = 0; i < n && i < model::kCusHistValues; ++i) rec.values[size_t(i)] = GetItemText(kList, i);
  uint32_t flags = m_flags & ~uint32_t(model::kCffList | model::kCffNoUpdate);
  if (!GetCheck(kUpdate)) flags |= model::kCffNoUpdate;
  if (!GetCheck(kOthers)) flags |= model::kCffList;
  m_flags = flags;
  model::CusData().PutHist(rec, m_histId);
  EndDialog(ui::kIdOk);
}

CSelCusFldHist::CSelCusFldHist(int place, const std::string& fieldName, ui::WindowHandle parent)
    : CBaseDlg(341, parent, nullptr), m_place(place), m_name(fieldName) {}

bool CSelCusFldHist::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  if (!model::CusData().FindField(m_place, m_name, m_field)) {
    EndDialog(ui::kIdCancel);
    return false;
  }
  SetWindowText("Select " + m_name);
  SetText(kLabel, m_name + " :");
  std::vector<std::string> values;
  model::CusData().FillHistCombo(m_place, m_field, values);
  for (const std::string& v : values) AddString(kPick, v);
  if (GetCount(kPick) > 0) SetCurSel(kPick, 0);
  SetFocus(kPick);
  return false;
}

void CSelCusFldHist::OnOK() {
  int sel = GetCurSel(kPick);
  m_chosen = sel < 0 ? std::string() : GetItemText(kPick, sel);
  EndDialog(ui::kIdOk);
}

}  // namespace masters
