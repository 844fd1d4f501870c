// CLstVNum and CEdVNum: the numbering series and their formats.
#include "masters/numbering/vnumdlgs.h"

#include <cstdio>

#include "core/company/company.h"
#include "core/company/hdrrules.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "dialogs/acceptdlg.h"
#include "ids/dialogs/masters.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/buffer/voutype.h"

namespace masters {

namespace {
namespace ed_v_num = dlgid::ed_v_num;
// Token buttons and their tokens.
constexpr struct {
  int id;
  // Each token is exactly two characters long, and InsertToken counts on that when it moves the
  // caret by 2.
  const char* token;
} kTokens[] = {{ed_v_num::TokNumber, "#0"},       {ed_v_num::TokDigits4, "#4"},      {ed_v_num::TokDigits5, "#5"},
               {ed_v_num::TokDigits6, "#6"},      {ed_v_num::TokDigits7, "#7"},      {ed_v_num::TokDigits8, "#8"},
               {ed_v_num::TokYear4, "$Y"},        {ed_v_num::TokYear2, "$X"},        {ed_v_num::TokMonthPadded, "$Z"},
               {ed_v_num::TokMonthNumber, "$M"},  {ed_v_num::TokMonthName, "$N"},    {ed_v_num::TokDayPadded, "$D"},
               {ed_v_num::TokDayName, "$A"},      {ed_v_num::TokFinYear1Long, "$F"}, {ed_v_num::TokFinYear1Short, "$G"},
               {ed_v_num::TokFinYear2Long, "$H"}, {ed_v_num::TokFinYear2Short, "$I"}};
// The captions around the token buttons, which SyncManual greys together with the buttons
// themselves.
constexpr int kTokenGroups[] = {ed_v_num::NumberGroup, ed_v_num::YearGroup, ed_v_num::MonthGroup, ed_v_num::DayGroup};
// The sample: number 318 on the first day of month index 4.
constexpr int32_t kSampleNumber = 318;
// A sample of 19 characters still lets the series be stored, one of 20 disables OK.
constexpr size_t kSampleLimit = 20;

}  // namespace

// All editing happens in m_copy or in a local of OnOK. The caller's series is held by reference,
// must outlive the dialog and stays untouched on Cancel.
CEdVNum::CEdVNum(model::VNumSer& series, ui::WindowHandle parent)
    : CBaseDlg(dlgid::ed_v_num::kDialog, parent, "DLG_ED_VNUM.HTM"), m_copy(series), m_series(series) {}

bool CEdVNum::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // Type -1 marks a new series. The flag has to be read before the type is replaced by 0, since it
  // decides below whether the type can still be chosen.
  bool isNew = m_copy.type == -1;
  if (isNew) m_copy.type = 0;
  for (int t = 0; t < model::kVouTypeCount; ++t) AddString(dlgid::ed_v_num::Type, model::kVouType[t].name);
  // The names were added in type order, so the combo index is the voucher type, and OnOK reads it
  // back the same way.
  SetCurSel(dlgid::ed_v_num::Type, model::IsVouType(m_copy.type) ? m_copy.type : 0);
  Enable(dlgid::ed_v_num::Type, isNew);
  SetLimit(dlgid::ed_v_num::Name, 51);
  SetText(dlgid::ed_v_num::Name, m_copy.name);
  SetLimit(dlgid::ed_v_num::Start, 5);
  SetText(dlgid::ed_v_num::Start, std::to_string(m_copy.start));
  SetLimit(dlgid::ed_v_num::Format, 25);
  SetText(dlgid::ed_v_num::Format, m_copy.format);
  SetCheck(dlgid::ed_v_num::Auto, m_copy.isManual ? 0 : 1);
  SetCheck(dlgid::ed_v_num::Manual, m_copy.isManual ? 1 : 0);
  SetCheck(dlgid::ed_v_num::Renumber, m_copy.isRenumber ? 1 : 0);
  SetCheck(dlgid::ed_v_num::Editable, m_copy.isEditable ? 1 : 0);
  SetCheck(dlgid::ed_v_num::Blank, m_copy.isBlank ? 1 : 0);
  // The reset value is the offset from the first radio button: 2 checks Never + 2. A value outside
  // 0 to 3 falls back to Never.
  CheckRadio(dlgid::ed_v_num::Never, dlgid::ed_v_num::Daily,
             dlgid::ed_v_num::Never + (m_copy.reset >= 0 && m_copy.reset <= 3 ? m_copy.reset : 0));
  // The radio pair is set before SyncManual, because SyncManual reads the state of Manual to
  // decide what is enabled.
  OnClick(dlgid::ed_v_num::Auto, [this] {
    CheckRadio(dlgid::ed_v_num::Auto, dlgid::ed_v_num::Manual, dlgid::ed_v_num::Auto);
    SyncManual();
  });
  OnClick(dlgid::ed_v_num::Manual, [this] {
    CheckRadio(dlgid::ed_v_num::Auto, dlgid::ed_v_num::Manual, dlgid::ed_v_num::Manual);
    SyncManual();
  });
  // Renumber and Editable exclude each other: ticking one clears the other, while both may stay
  // clear.
  OnClick(dlgid::ed_v_num::Renumber, [this] {
    if (GetCheck(dlgid::ed_v_num::Renumber)) SetCheck(dlgid::ed_v_num::Editable, 0);
  });
  OnClick(dlgid::ed_v_num::Editable, [this] {
    if (GetCheck(dlgid::ed_v_num::Editable)) SetCheck(dlgid::ed_v_num::Renumber, 0);
  });
  // The token pointer is captured by value, because the loop variable is gone when the button is
  // clicked; the string literal it points to lives on.
  for (const auto& t : kTokens) OnClick(t.id, [this, token = t.token] { InsertToken(token); });
  On(dlgid::ed_v_num::Format, ui::kEnChange, [this] { UpdateSample(); });
  // Both run once by hand so that the greyed controls, the sample and the OK button fit the loaded
  // series before the first click.
  SyncManual();
  UpdateSample();
  SetFocus(dlgid::ed_v_num::Name);
  return false;
}

// A manual series has no counter: every control of the automatic numbers goes grey.
void CEdVNum::SyncManual() {
  bool manual = GetCheck(dlgid::ed_v_num::Manual) != 0;
  // Blank works the other way round from the rest: it is offered only for a manual series.
  Enable(dlgid::ed_v_num::Blank, manual);
  Enable(dlgid::ed_v_num::Renumber, !manual);
  Enable(dlgid::ed_v_num::Editable, !manual);
  for (int id :
       {dlgid::ed_v_num::ResetGroup, dlgid::ed_v_num::StartLabel, dlgid::ed_v_num::Start, dlgid::ed_v_num::FormatLabel,
        dlgid::ed_v_num::Format, dlgid::ed_v_num::SampleLabel, dlgid::ed_v_num::Sample})
    Enable(id, !manual);
  // This loop needs the radio ids from Never to Daily to be consecutive, as does the offset used
  // for the reset value.
  for (int id = dlgid::ed_v_num::Never; id <= dlgid::ed_v_num::Daily; ++id) Enable(id, !manual);
  for (const auto& t : kTokens) Enable(t.id, !manual);
  for (int id : kTokenGroups) Enable(id, !manual);
}

// Replaces the selected part of the format with the token, or inserts it when nothing is selected.
// With "No-" and the caret at 3, "#4" gives "No-#4" and the caret lands at 5.
void CEdVNum::InsertToken(const char* token) {
  std::string text = GetText(dlgid::ed_v_num::Format);
  int start = 0, end = 0;
  GetEditSel(dlgid::ed_v_num::Format, start, end);
  // A start outside the text becomes its end, and a bad end becomes the start. Without this,
  // replace would throw for a position beyond the text.
  if (start < 0 || start > int(text.size())) start = int(text.size());
  if (end < start || end > int(text.size())) end = start;
  text.replace(size_t(start), size_t(end - start), token);
  SetText(dlgid::ed_v_num::Format, text.substr(0, 25));
  SetFocus(dlgid::ed_v_num::Format);
  int caret = std::min(int(text.size()), start + 2);
  SetEditSel(dlgid::ed_v_num::Format, caret, caret);
  UpdateSample();
}

// Runs the format through FormatVNum with a fixed number and date, so the user sees a result
// without a voucher. It also decides whether OK is enabled.
void CEdVNum::UpdateSample() {
  std::string sample = model::FormatVNum(GetText(dlgid::ed_v_num::Format), kSampleNumber, core::MakeDate(4, 1),
                                         model::VNum().Calendar());
  SetText(dlgid::ed_v_num::Sample, sample);
  // OnOK does not check the length again, so each change of the format has to come through here.
  Enable(ui::kIdOk, sample.size() < kSampleLimit);
}

// Collects the fields into a local series that starts from m_copy, so members without a control
// keep their values. A failed check returns with the dialog open and the caller's series
// unchanged.
void CEdVNum::OnOK() {
  model::VNumSer s = m_copy;
  s.name = GetText(dlgid::ed_v_num::Name).substr(0, 51);
  // A negative index, meaning no selection, is stored as type 0.
  s.type = std::max(0, GetCurSel(dlgid::ed_v_num::Type));
  s.isManual = GetCheck(dlgid::ed_v_num::Manual) ? 1 : 0;
  s.isRenumber = GetCheck(dlgid::ed_v_num::Renumber) ? 1 : 0;
  s.isEditable = GetCheck(dlgid::ed_v_num::Editable) ? 1 : 0;
  s.isBlank = GetCheck(dlgid::ed_v_num::Blank) ? 1 : 0;
  // Reverses the offset used when loading: no checked button gives 0, the same as Never.
  int r = GetCheckedRadio(dlgid::ed_v_num::Never, dlgid::ed_v_num::Daily);
  s.reset = r ? r - dlgid::ed_v_num::Never : 0;
  // Empty text or text without a leading number gives 0, which passes the check below; only an
  // entry such as "-5" is refused.
  s.start = std::atoi(GetText(dlgid::ed_v_num::Start).c_str());
  s.format = GetText(dlgid::ed_v_num::Format).substr(0, 25);
  if (s.start < 0) {
    core::MsgBoxId(1379, "Voucher number start");
    SetFocus(dlgid::ed_v_num::Start);
    SetEditSel(dlgid::ed_v_num::Start, 0, -1);
    return;
  }
  // Trimming serves only this test: a name of blanks is refused, but an accepted name is stored
  // with its outer blanks.
  if (core::Trim(s.name).empty()) {
    core::MsgBoxId(57684, "Numbering scheme name");
    SetFocus(dlgid::ed_v_num::Name);
    return;
  }
  m_series = s;
  EndDialog(ui::kIdOk);
}

CLstVNum::CLstVNum(ui::WindowHandle parent)
    : CBaseDlg(dlgid::lst_v_num::kDialog, parent, "DLG_LST_VNUM.HTM", {.arrowList = &m_view}) {}

bool CLstVNum::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // The entry index is the first month of the numbering year, and (m + 11) % 12 is the month
  // before it: m = 0 gives January to December, m = 3 gives April to March.
  for (int m = 0; m < 12; ++m) {
    // Month names of a year starting in January (month index 0 is January).
    std::string from = core::MonthName(m, 0), to = core::MonthName((m + 11) % 12, 0);
    AddString(dlgid::lst_v_num::YearStart, from + " to " + to);
  }
  int32_t start = core::Company().hdr.vnumYearMonth;
  // A stored month outside 0 to 11 is shown as the January entry.
  SetCurSel(dlgid::lst_v_num::YearStart, start >= 0 && start < 12 ? start : 0);
  m_view.Attach(*this, dlgid::lst_v_num::List);
  // The callback goes through m_list on each call, so it follows the list that Refill puts there.
  // The null test covers calls before the first Refill, as Init runs earlier.
  m_view.SetCellText([this](int, int entry, int col) -> std::string {
    int slot = m_list ? m_list->IdOfEntry(entry) : -1;
    if (!model::CVNum::IsSlot(slot)) return "";
    const model::VNumSer& s = model::VNum().Series(slot);
    if (col == 0) return s.inUse ? s.name : "<Deleted Voucher Numbering Scheme>";
    std::string name;
    const model::CVNum::Users& u = model::VNum().users;
    // The slots below kVouTypeCount count as used without a lookup. For the others the two
    // callbacks are asked if they are set; the name they take is not shown.
    bool used = slot < model::kVouTypeCount || (u.cusVouUsing && u.cusVouUsing(slot, name)) ||
                (u.ccUsing && u.ccUsing(slot, name));
    return used ? "" : "Not Used";
  });
  m_view.Init(nullptr, -1, {{"Name", 80, false}, {"", 20, false}});
  Refill(0);
  OnClick(dlgid::lst_v_num::Add, [this] {
    int slot = model::VNum().AddSeries(-1);
    if (slot >= 0) Refill(slot);
    SetFocus(dlgid::lst_v_num::List);
  });
  // One action for the Edit button, the double click and the next-field command. The list is
  // refilled only if EditSeries reports a change.
  auto edit = [this] {
    int slot = m_view.GetSelId();
    if (slot >= 0 && model::VNum().EditSeries(slot)) Refill(slot);
    SetFocus(dlgid::lst_v_num::List);
  };
  OnClick(dlgid::lst_v_num::Edit, edit);
  On(dlgid::lst_v_num::List, ui::kDblClick, edit);
  OnClick(dlgid::lst_v_num::Delete, [this] {
    int slot = m_view.GetSelId();
    // After a deletion there is no slot to select, so -1 leaves the choice of row to Refill.
    if (slot >= 0 && model::VNum().DeleteSeries(slot)) Refill(-1);
    SetFocus(dlgid::lst_v_num::List);
  });
  OnClick(dlgid::lst_v_num::NextNumber, [this] { NextNumber(); });
  // On the list this command edits the selected series, or adds one when the list is empty. On OK
  // it confirms, and elsewhere it moves to the next control.
  OnClick(dialogs::kNextFieldId, [this, edit] {
    if (FocusId() == ui::kIdOk) OnOK();
    else if (FocusId() != dlgid::lst_v_num::List) NextDlgCtrl();
    else if (m_view.GetRowCount() == 0) SendCommand(dlgid::lst_v_num::Add);
    else edit();
  });
  SetFocus(dlgid::lst_v_num::List);
  return false;
}

// FillList returns a list that m_list owns from here on, while the view gets only a plain pointer.
// SetList therefore has to follow each reset. A negative slot selects the first row only if no row
// is selected.
void CLstVNum::Refill(int slot) {
  m_list.reset(model::VNum().FillList(-1));
  m_view.SetList(m_list.get());
  m_view.Reload();
  if (slot >= 0) m_view.SelectId(slot);
  else if (m_view.GetRowCount() > 0 && m_view.GetSelRow() < 0) m_view.SelectRow(0);
}

// The counter is looked up by slot and date, so the date is asked first. Cancelling either
// question leaves the counter as it was.
void CLstVNum::NextNumber() {
  int slot = m_view.GetSelId();
  if (!model::CVNum::IsSlot(slot)) return;
  core::PackedDate date = core::CompanyCtx().curDate;
  if (!dialogs::AskDate("Date", date)) return;
  int32_t next = model::VNum().GetCounter(slot, date);
  if (!dialogs::AskInt("Next Number", next)) return;
  model::VNum().SetCounter(slot, date, next);
}

// Only the year start waits for OK; series and counters are changed in the model as the user
// works. A new month needs a Yes, and No keeps the dialog open.
void CLstVNum::OnOK() {
  core::CCompany& c = core::Company();
  int month = GetCurSel(dlgid::lst_v_num::YearStart);
  if (core::IsNumberingMonth(month) && month != c.hdr.vnumYearMonth) {
    if (!core::MsgBoxIdYesNo(1368)) return;
    c.hdr.vnumYearMonth = month;
    c.SaveHdr();
  }
  EndDialog(ui::kIdOk);
}

// Connects the model's edit hook to CEdVNum and turns the dialog result into 1 for OK and 0 for
// anything else.
void InstallNumberingDialogs(core::Joins& joins) {
  joins.Fill(model::VNum().editDialog, [](model::VNumSer& series) {
    CEdVNum dlg(series);
    return dlg.DoModal() == ui::kIdOk ? 1 : 0;
  });
}

}  // namespace masters
