// CLstVNum and CEdVNum: the numbering series and their formats.
#include "masters/numbering/vnumdlgs.h"

#include <cstdio>

#include "core/company.h"
#include "core/company_context.h"
#include "core/date.h"
#include "core/msgbox.h"
#include "core/textutil.h"
#include "dialogs/acceptdlg.h"
#include "model/vouchers/vnum.h"
#include "model/vouchers/voutype.h"

namespace masters {

namespace {
constexpr int kName = 1000, kType = 1150, kAuto = 1124, kManual = 1125, kRenumber = 1126, kEditable = 1149,
              kBlank = 1127, kResetGroup = 2041, kNever = 1128, kDaily = 1131, kStartLabel = 2042, kStart = 1132,
              kFormatLabel = 2043, kFormat = 1133, kSampleLabel = 2048, kSample = 1428;
// Token buttons and their tokens.
constexpr struct {
  int id;
  const char* token;
} kTokens[] = {{1134, "#0"}, {1135, "#4"}, {1136, "#5"}, {1137, "#6"}, {1138, "#7"}, {1139, "#8"},
               {1143, "$Y"}, {1144, "$X"}, {1140, "$Z"}, {1142, "$M"}, {1141, "$N"}, {1151, "$D"},
               {1152, "$A"}, {1145, "$F"}, {1146, "$G"}, {1147, "$H"}, {1148, "$I"}};
constexpr int kTokenGroups[] = {2044, 2045, 2046, 2047};
// The sample: number 318 on the first day of month index 4.
constexpr int32_t kSampleNumber = 318;
constexpr size_t kSampleLimit = 20;

constexpr int kList = 1004, kAdd = 1013, kEdit = 1005, kDelete = 1015, kNextNumber = 1999, kYearStart = 1888;
}  // namespace

CEdVNum::CEdVNum(model::VNumSer& series, ui::WindowHandle parent)
    : CBaseDlg(166, parent, "DLG_ED_VNUM.HTM"), m_copy(series), m_series(series) {}

bool CEdVNum::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  bool isNew = m_copy.type == -1;
  if (isNew) m_copy.type = 0;
  for (int t = 0; t < model::kVouTypeCount; ++t) AddString(kType, model::kVouType[t].name);
  SetCurSel(kType, model::IsVouType(m_copy.type) ? m_copy.type : 0);
  Enable(kType, isNew);
  SetLimit(kName, 51);
  SetText(kName, m_copy.name);
  SetLimit(kStart, 5);
  SetText(kStart, std::to_string(m_copy.start));
  SetLimit(kFormat, 25);
  SetText(kFormat, m_copy.format);
  SetCheck(kAuto, m_copy.isManual ? 0 : 1);
  SetCheck(kManual, m_copy.isManual ? 1 : 0);
  SetCheck(kRenumber, m_copy.isRenumber ? 1 : 0);
  SetCheck(kEditable, m_copy.isEditable ? 1 : 0);
  SetCheck(kBlank, m_copy.isBlank ? 1 : 0);
  CheckRadio(kNever, kDaily, kNever + (m_copy.reset >= 0 && m_copy.reset <= 3 ? m_copy.reset : 0));
  OnClick(kAuto, [this] {
    CheckRadio(kAuto, kManual, kAuto);
    SyncManual();
  });
  OnClick(kManual, [this] {
    CheckRadio(kAuto, kManual, kManual);
    SyncManual();
  });
  OnClick(kRenumber, [this] {
    if (GetCheck(kRenumber)) SetCheck(kEditable, 0);
  });
  OnClick(kEditable, [this] {
    if (GetCheck(kEditable)) SetCheck(kRenumber, 0);
  });
  for (const auto& t : kTokens) OnClick(t.id, [this, token = t.token] { InsertToken(token); });
  On(kFormat, ui::kEnChange, [this] { UpdateSample(); });
  SyncManual();
  UpdateSample();
  SetFocus(kName);
  return false;
}

// A manual series has no counter: every control of the automatic numbers goes grey.
void CEdVNum::SyncManual() {
  bool manual = GetCheck(kManual) != 0;
  Enable(kBlank, manual);
  Enable(kRenumber, !manual);
  Enable(kEditable, !manual);
  for (int id : {kResetGroup, kStartLabel, kStart, kFormatLabel, kFormat, kSampleLabel, kSample})
    Enable(id, !manual);
  for (int id = kNever; id <= kDaily; ++id) Enable(id, !manual);
  for (const auto& t : kTokens) Enable(t.id, !manual);
  for (int id : kTokenGroups) Enable(id, !manual);
}

void CEdVNum::InsertToken(const char* token) {
  std::string text = GetText(kFormat);
  int start = 0, end = 0;
  GetEditSel(kFormat, start, end);
  if (start < 0 || start > int(text.size())) start = int(text.size());
  if (end < start || end > int(text.size())) end = start;
  text.replace(size_t(start), size_t(end - start), token);
  SetText(kFormat, text.substr(0, 25));
  SetFocus(kFormat);
  int caret = std::min(int(text.size()), start + 2);
  SetEditSel(kFormat, caret, caret);
  UpdateSample();
}

void CEdVNum::UpdateSample() {
  std::string sample = model::FormatVNum(GetText(kFormat), kSampleNumber, core::MakeDate(4, 1),
                                         model::VNum().Calendar());
  SetText(kSample, sample);
  Enable(ui::kIdOk, sample.size() < kSampleLimit);
}

void CEdVNum::OnOK() {
  model::VNumSer s = m_copy;
  s.name = GetText(kName).substr(0, 51);
  s.type = std::max(0, GetCurSel(kType));
  s.isManual = GetCheck(kManual) ? 1 : 0;
  s.isRenumber = GetCheck(kRenumber) ? 1 : 0;
  s.isEditable = GetCheck(kEditable) ? 1 : 0;
  s.isBlank = GetCheck(kBlank) ? 1 : 0;
  int r = GetCheckedRadio(kNever, kDaily);
  s.reset = r ? r - kNever : 0;
  s.start = std::atoi(GetText(kStart).c_str());
  s.format = GetText(kFormat).substr(0, 25);
  if (s.start < 0) {
    core::MsgBoxId(1379, "Voucher number start");
    SetFocus(kStart);
    SetEditSel(kStart, 0, -1);
    return;
  }
  if (core::Trim(s.name).empty()) {
    core::MsgBoxId(57684, "Numbering scheme name");
    SetFocus(kName);
    return;
  }
  m_series = s;
  EndDialog(ui::kIdOk);
}

CLstVNum::CLstVNum(ui::WindowHandle parent) : CBaseDlg(241, parent, "DLG_LST_VNUM.HTM", 1, 0, 1, &m_view) {}

bool CLstVNum::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  for (int m = 0; m < 12; ++m) {
    // Month names of a year starting in January (month index 0 is January).
    std::string from = core::MonthName(m, 0), to = core::MonthName((m + 11) % 12, 0);
    AddString(kYearStart, from + " to " + to);
  }
  int32_t start = core::Company().hdr.vnumYearMonth;
  SetCurSel(kYearStart, start >= 0 && start < 12 ? start : 0);
  m_view.Attach(*this, kList);
  m_view.SetCellText([this](int, int entry, int col) -> std::string {
    int slot = m_list ? m_list->IdOfEntry(entry) : -1;
    if (!model::CVNum::IsSlot(slot)) return "";
    const model::VNumSer& s = model::VNum().Series(slot);
    if (col == 0) return s.inUse ? s.name : "<Deleted Voucher Numbering Scheme>";
    std::string name;
    const model::CVNum::Users& u = model::VNum().users;
    bool used = slot < model::kVouTypeCount || (u.cusVouUsing && u.cusVouUsing(slot, name)) ||
                (u.ccUsing && u.ccUsing(slot, name));
    return used ? "" : "Not Used";
  });
  m_view.Init(nullptr, -1, {{"Name", 80, false}, {"", 20, false}});
  Refill(0);
  OnClick(kAdd, [this] {
    int slot = model::VNum().AddSeries(-1);
    if (slot >= 0) Refill(slot);
    SetFocus(kList);
  });
  auto edit = [this] {
    int slot = m_view.GetSelId();
    if (slot >= 0 && model::VNum().EditSeries(slot)) Refill(slot);
    SetFocus(kList);
  };
  OnClick(kEdit, edit);
  On(kList, ui::kDblClick, edit);
  OnClick(kDelete, [this] {
    int slot = m_view.GetSelId();
    if (slot >= 0 && model::VNum().DeleteSeries(slot)) Refill(-1);
    SetFocus(kList);
  });
  OnClick(kNextNumber, [this] { NextNumber(); });
  OnClick(shell::kNextFieldId, [this, edit] {
    if (FocusId() == ui::kIdOk) OnOK();
    else if (FocusId() != kList) NextDlgCtrl();
    else if (m_view.GetRowCount() == 0) SendCommand(kAdd);
    else edit();
  });
  SetFocus(kList);
  return false;
}

void CLstVNum::Refill(int slot) {
  m_list.reset(model::VNum().FillList(-1));
  m_view.SetList(m_list.get());
  m_view.Reload();
  if (slot >= 0) m_view.SelectId(slot);
  else if (m_view.GetRowCount() > 0 && m_view.GetSelRow() < 0) m_view.SelectRow(0);
}

void CLstVNum::NextNumber() {
  int slot = m_view.GetSelId();
  if (!model::CVNum::IsSlot(slot)) return;
  core::PackedDate date = core::CompanyCtx().curDate;
  if (!shell::AskDate("Date", date)) return;
  int32_t next = model::VNum().GetCounter(slot, date);
  if (!shell::AskInt("Next Number", next)) return;
  model::VNum().SetCounter(slot, date, next);
}

void CLstVNum::OnOK() {
  core::CCompany& c = core::Company();
  int month = GetCurSel(kYearStart);
  if (month >= 0 && month != c.hdr.vnumYearMonth) {
    if (!core::MsgBoxIdYesNo(1368)) return;
    c.hdr.vnumYearMonth = month;
    c.SaveHdr();
  }
  EndDialog(ui::kIdOk);
}

void InstallNumberingDialogs() {
  model::VNum().editDialog = [](model::VNumSer& series) {
    CEdVNum dlg(series);
    return dlg.DoModal() == ui::kIdOk ? 1 : 0;
  };
}

}  // namespace masters
