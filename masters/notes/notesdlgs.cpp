// Standard remarks, reminders and letters dialogs.
#include "masters/notes/notesdlgs.h"

#include <algorithm>

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "dialogs/acceptdlg.h"
#include "ids/dialogs/masters.h"
#include "masters/listenter.h"
#include "model/vouchers/buffer/voutype.h"

namespace masters {

namespace {
// Lets the user keep standard remarks, reminders and letters, each with a list dialog and a way to
// edit one entry. Remarks are changed in a copy of the caller's array, which replaces the original
// on OK. Reminders and letters work on stores that OnInitDialog opens and OnDestroy closes, with
// each button acting on the store at once. The model opens the edit dialogs itself, through the
// joins filled at the end, and those dialogs write to the caller's record only after their checks
// pass.
constexpr int kRemarkChars = 500;   // the remark field holds 500 characters
constexpr int kLetterVariables = 33;  // the Insert Variable set of letters

// A user number outside 0 to kMaxUsers - 1 gives an empty name instead of reading past the table.
std::string UserName(int32_t user) {
  const core::CCompany& c = core::Company();
  return user >= 0 && user < core::kMaxUsers ? c.hdr.users[size_t(user)].name : std::string();
}

}  // namespace

// ---- Standard Remarks ---------------------------------------------------------------

CLstStdRem::CLstStdRem(model::CStdRem::Array& remarks, ui::WindowHandle parent)
    : CBaseDlg(dlgid::lst_std_rem::kDialog, parent, "DLG_LST_STDREM.HTM", {.arrowList = &m_view}), m_copy(remarks),
      m_remarks(remarks) {}

// The voucher type is read from the item data, not from the position, so the order of the combo's
// entries does not matter. No selection counts as type 0.
int CLstStdRem::Type() const {
  int sel = GetCurSel(dlgid::lst_std_rem::Type);
  return sel < 0 ? 0 : int(GetItemData(dlgid::lst_std_rem::Type, sel));
}

bool CLstStdRem::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  for (int t = 0; t < model::kVouTypeCount; ++t)
    SetItemData(dlgid::lst_std_rem::Type, AddString(dlgid::lst_std_rem::Type, model::kVouType[t].name), t);
  for (int i = 0; i < GetCount(dlgid::lst_std_rem::Type); ++i)
    if (GetItemData(dlgid::lst_std_rem::Type, i) == 0) SetCurSel(dlgid::lst_std_rem::Type, i);
  // The right is read once, when the dialog opens, and captured by the handlers; double click and
  // Enter also reach them, so greying the buttons alone would not hold.
  bool may = core::Company().HasRight(core::kRightCompanyModify, 0, {.change = false}) != 0;
  for (int id : {dlgid::lst_std_rem::Add, dlgid::lst_std_rem::Edit, dlgid::lst_std_rem::Delete}) Enable(id, may);
  m_view.Attach(*this, dlgid::lst_std_rem::List);
  // The view has no list behind it: a row is the nth remark of the chosen type in m_copy, and the
  // number of rows comes from Refill.
  m_view.SetCellText([this](int row, int, int) { return model::CStdRem::GetNth(Type(), row, m_copy); });
  m_view.Init(nullptr, -1, {{"Remark", 100, false}});
  Refill(0);
  On(dlgid::lst_std_rem::Type, ui::kSelChange, [this] { Refill(0); });
  OnClick(dlgid::lst_std_rem::Add, [this, may] {
    if (may) EditRemark(true);
  });
  auto edit = [this, may] {
    if (may) EditRemark(false);
  };
  OnClick(dlgid::lst_std_rem::Edit, edit);
  On(dlgid::lst_std_rem::List, ui::kDblClick, edit);
  OnClick(dlgid::lst_std_rem::Delete, [this, may] {
    // A row counts within one type, while erase needs the place in the whole array. With types 2,
    // 0, 0 stored and type 0 shown, row 1 is array index 2.
    int index = model::CStdRem::IndexOf(Type(), m_view.GetSelRow(), m_copy);
    if (!may || index < 0) return;
    m_copy.erase(m_copy.begin() + index);
    Refill(m_view.GetSelRow());
  });
  // ListEnter sends the button commands, so their handlers still test the right.
  OnClick(dialogs::kNextFieldId, [this] {
    ListEnter(*this, m_view, dlgid::lst_std_rem::List, dlgid::lst_std_rem::Add, dlgid::lst_std_rem::Edit);
  });
  return true;
}

// The wanted row is clamped to what is left: after deleting row 2 of three, n is 2 and row 1 is
// selected. With n at 0 the clamp is skipped, as its upper bound would be -1.
void CLstStdRem::Refill(int row) {
  int n = model::CStdRem::CountOfType(Type(), m_copy);
  m_view.SetRowCount(n);
  if (n) m_view.SelectRow(std::clamp(row, 0, n - 1));
}

void CLstStdRem::EditRemark(bool isNew) {
  int type = Type();
  int index = isNew ? -1 : model::CStdRem::IndexOf(type, m_view.GetSelRow(), m_copy);
  if (!isNew && index < 0) return;
  std::string text = isNew ? std::string() : m_copy[size_t(index)].text;
  std::string caption = std::string("Standard Remark for ") + model::kVouType[type].name + " voucher";
  if (!dialogs::AskText(caption, text, kRemarkChars + 1)) return;
  if (isNew) {
    // An empty new remark is dropped, whereas an existing one may be emptied and is stored that
    // way.
    if (text.empty()) return;
    model::StdRemRec r;
    r.type = type;
    r.text = text;
    m_copy.push_back(r);
    // The new remark goes to the end of the array, so it is the last of its type: with three there
    // before, the count is 4 and its row is 3.
    Refill(model::CStdRem::CountOfType(type, m_copy) - 1);
  } else {
    m_copy[size_t(index)].text = text;
    Refill(m_view.GetSelRow());
  }
}

// The one place where changes reach the caller's array; leaving the dialog by Cancel drops m_copy
// and everything done to it.
void CLstStdRem::OnOK() {
  m_remarks = m_copy;
  EndDialog(ui::kIdOk);
}

// ---- Reminders ---------------------------------------------------------------------

CLstRm::CLstRm(int mode, ui::WindowHandle parent)
    : CBaseDlg(dlgid::lst_rm::kDialog, parent, "DLG_LST_RM.HTM", {.arrowList = &m_view}), m_mode(mode) {}

bool CLstRm::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  if (!model::Remind().Open()) {
    EndDialog(ui::kIdCancel);
    return false;
  }
  // Set only after Open succeeded, so that OnDestroy closes just what was opened here.
  m_opened = true;
  m_view.Attach(*this, dlgid::lst_rm::List);
  m_view.SetCellText([this](int row, int, int col) -> std::string {
    model::RemindRec r;
    // A row outside m_ids, or a reminder the store no longer returns, is drawn blank.
    if (row < 0 || row >= int(m_ids.size()) || !model::Remind().Get(m_ids[size_t(row)], r)) return "";
    bool done = r.state == model::RemindRec::kDone;
    switch (col) {
      case 0: return done ? "Done" : "";
      case 1: return core::DateText(r.startDate);
      case 2: return UserName(r.createdBy);
      case 3: return UserName(r.forUser);
      case 4: return done ? UserName(r.doneBy) : "";
      default: return r.subject;
    }
  });
  m_view.Init(nullptr, -1,
              {{"", 10, false}, {"Due Date", 15, false}, {"Created By", 15, false}, {"Created For", 15, false},
               {"Done By", 15, false}, {"Subject", 45, false}},
              dlgid::lst_rm::Add, dlgid::lst_rm::Edit, dlgid::lst_rm::Delete, -1, dlgid::lst_rm::Counter);
  SetCheck(dlgid::lst_rm::ShowAll, 0);
  Refill();
  // Mode 0 is the use for due reminders: with none due, the dialog ends itself before it takes any
  // input. The store is open by now and is closed in OnDestroy.
  if (m_mode == 0 && m_ids.empty()) {
    EndDialog(ui::kIdCancel);
    return false;
  }
  On(dlgid::lst_rm::List, ui::kSelChange, [this] { OnSel(); });
  OnClick(dlgid::lst_rm::ShowAll, [this] { Refill(); });
  // Adding needs no selected row, hence false; the id that Act passes on is ignored.
  OnClick(dlgid::lst_rm::Add, [this] { Act([](int) { model::Remind().Add(); }, false); });
  OnClick(dlgid::lst_rm::Edit, [this] { Act([](int id) { model::Remind().Edit(id); }, true); });
  On(dlgid::lst_rm::List, ui::kDblClick, [this] { SendCommand(dlgid::lst_rm::Edit); });
  // Delete, Done and Reopen are one call with different states (0, 2 and 1), so all three go
  // through the same tests and refill in Act.
  OnClick(dlgid::lst_rm::Delete, [this] { Act([](int id) { model::Remind().SetState(id, 0); }, true); });
  OnClick(dlgid::lst_rm::Done, [this] { Act([](int id) { model::Remind().SetState(id, 2); }, true); });
  OnClick(dlgid::lst_rm::Reopen, [this] { Act([](int id) { model::Remind().SetState(id, 1); }, true); });
  SetFocus(dlgid::lst_rm::List);
  return false;
}

int CLstRm::SelId() const {
  int row = m_view.GetSelRow();
  return row >= 0 && row < int(m_ids.size()) ? m_ids[size_t(row)] : -1;
}

// Every change is a write: refused in a read-only open or for a read-only user.
void CLstRm::Act(const std::function<void(int)>& action, bool needsRow) {
  // The row is tested before the right, so a click with nothing selected stays silent instead of
  // raising the refusal message.
  int id = SelId();
  if (needsRow && id < 0) return;
  if (!core::Company().HasRight(0, 0, {.change = true, .tell = true})) return;
  action(id);
  Refill();
}

void CLstRm::Refill() {
  // The row number is kept, not the id. If the reminder at row 1 leaves the list, the one after it
  // moves up and is selected; the -1 of the first fill becomes row 0.
  int row = m_view.GetSelRow();
  m_ids = model::Remind().GetDue(GetCheck(dlgid::lst_rm::ShowAll) ? 1 : 0);
  m_view.SetRowCount(int(m_ids.size()));
  SetText(dlgid::lst_rm::Counter, dialogs::ListCounterText(int(m_ids.size()), -1, nullptr));
  if (!m_ids.empty()) m_view.SelectRow(std::clamp(row, 0, int(m_ids.size()) - 1));
  // Called even for an empty list, where it greys the buttons that need a row.
  OnSel();
}

void CLstRm::OnSel() {
  model::RemindRec r;
  int id = SelId();
  // The record is compared only after Get has filled it. Just the creator may edit or delete a
  // reminder; others get View, Done and Reopen.
  bool mine = id >= 0 && model::Remind().Get(id, r) && r.createdBy == core::Company().curUser;
  SetText(dlgid::lst_rm::Edit, id >= 0 && !mine ? "View" : "&Edit");
  Enable(dlgid::lst_rm::Edit, id >= 0);
  Enable(dlgid::lst_rm::Delete, mine);
  Enable(dlgid::lst_rm::Done, id >= 0);
  Enable(dlgid::lst_rm::Reopen, id >= 0);
}

// Clearing m_opened keeps the store from being closed twice if this runs again.
void CLstRm::OnDestroy() {
  if (m_opened) model::Remind().Close();
  m_opened = false;
  CBaseDlg::OnDestroy();
}

CEdRm::CEdRm(model::RemindRec& rec, bool isNew, ui::WindowHandle parent)
    : CBaseDlg(dlgid::ed_rm::kDialog, parent, "DLG_ED_RM.HTM"), m_copy(rec), m_rec(rec), m_new(isNew) {}

bool CEdRm::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  const core::CCompany& c = core::Company();
  // Only users in use are offered; the user number goes into the item data because the gaps make
  // positions differ from numbers.
  for (int u = 0; u < core::kMaxUsers; ++u)
    if (c.hdr.users[size_t(u)].inUse)
      SetItemData(dlgid::ed_rm::ForUser, AddString(dlgid::ed_rm::ForUser, c.hdr.users[size_t(u)].name), u);
  // The current addressee is found by name, ignoring case, among the names just added.
  for (int i = 0; i < GetCount(dlgid::ed_rm::ForUser); ++i)
    if (core::EqualNoCase(GetItemText(dlgid::ed_rm::ForUser, i), UserName(m_copy.forUser)))
      SetCurSel(dlgid::ed_rm::ForUser, i);
  SetLimit(dlgid::ed_rm::Subject, 50);
  SetLimit(dlgid::ed_rm::Note, 400);
  SetText(dlgid::ed_rm::Subject, m_copy.subject);
  SetText(dlgid::ed_rm::Note, m_copy.note);
  SetText(dlgid::ed_rm::Start, core::DateText(m_copy.startDate));
  SetCheck(dlgid::ed_rm::Public, m_copy.isPublic ? 1 : 0);
  SetText(dlgid::ed_rm::Created, UserName(m_copy.createdBy));
  SetText(dlgid::ed_rm::DoneBy, m_copy.state == model::RemindRec::kDone ? UserName(m_copy.doneBy) : "");
  // A new reminder counts as one's own whatever createdBy holds.
  bool mine = m_new || m_copy.createdBy == c.curUser;
  Enable(dlgid::ed_rm::ForUser, mine);
  Enable(dlgid::ed_rm::Public, mine);
  SetReadOnly(dlgid::ed_rm::Subject, !mine);
  SetReadOnly(dlgid::ed_rm::Note, !mine);
  // For someone else's reminder the subject and note are read-only, so the focus goes to the start
  // date, which stays open to change.
  SetFocus(mine ? dlgid::ed_rm::Subject : dlgid::ed_rm::Start);
  return false;
}

// Collects the input in a local record and assigns m_rec last, so a refused date or subject leaves
// the caller's record as it was and the dialog open.
void CEdRm::OnOK() {
  model::RemindRec r = m_copy;
  r.subject = GetText(dlgid::ed_rm::Subject).substr(0, 50);
  r.note = GetText(dlgid::ed_rm::Note).substr(0, 400);
  core::PackedDate d = r.startDate;
  if (!core::ParseDate(GetText(dlgid::ed_rm::Start).c_str(), d, 1)) {
    SetFocus(dlgid::ed_rm::Start);
    return;
  }
  r.startDate = d;
  // Blanks alone count as no subject, but the text is stored untrimmed: "  " is refused, " Call"
  // is kept with its blank.
  if (core::Trim(r.subject).empty()) {
    core::MsgBoxId(57684, "Subject");
    SetFocus(dlgid::ed_rm::Subject);
    SetEditSel(dlgid::ed_rm::Subject, 0, -1);
    return;
  }
  // With nobody selected the reminder goes to user 0.
  int sel = GetCurSel(dlgid::ed_rm::ForUser);
  r.forUser = sel < 0 ? 0 : int32_t(GetItemData(dlgid::ed_rm::ForUser, sel));
  r.isPublic = GetCheck(dlgid::ed_rm::Public) ? 1 : 0;
  m_rec = r;
  EndDialog(ui::kIdOk);
}

// ---- Letters -----------------------------------------------------------------------

CLstLtr::CLstLtr(ui::WindowHandle parent)
    : CBaseDlg(dlgid::lst_ltr::kDialog, parent, "DLG_LST_LTR.HTM", {.arrowList = &m_view}) {}

bool CLstLtr::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  if (!model::Ltr().Open()) {
    EndDialog(ui::kIdCancel);
    return false;
  }
  m_opened = true;
  m_view.Attach(*this, dlgid::lst_ltr::List);
  m_view.SetCellText([this](int, int entry, int) { return m_list ? m_list->EntryName(entry) : std::string(); });
  // m_list holds the name list while the view gets a plain pointer to it, so m_list must stay set
  // for as long as the view shows it.
  m_list = model::Ltr().GetNameList();
  m_view.Init(m_list.get(), -1, {{"Name", 100, false}});
  m_view.Reload();
  m_view.SelectRow(0);
  OnClick(dlgid::lst_ltr::Add, [this] {
    model::Ltr().AddLetter();
    Refill();
  });
  // Refills even when nothing was selected or the edit was cancelled; Refill keeps the selection,
  // so that does no more than reread the names.
  auto edit = [this] {
    int id = m_view.GetSelId();
    if (id >= 0) model::Ltr().Edit(id);
    Refill();
  };
  OnClick(dlgid::lst_ltr::Edit, edit);
  On(dlgid::lst_ltr::List, ui::kDblClick, edit);
  OnClick(dlgid::lst_ltr::Delete, [this] {
    int id = m_view.GetSelId();
    if (id >= 0) model::Ltr().Delete(id);
    Refill();
  });
  OnClick(dialogs::kNextFieldId,
          [this] { ListEnter(*this, m_view, dlgid::lst_ltr::List, dlgid::lst_ltr::Add, dlgid::lst_ltr::Edit); });
  SetFocus(dlgid::lst_ltr::List);
  return false;
}

void CLstLtr::Refill() {
  // The selection is saved while the view still has its old list. Once m_list is replaced the
  // view's pointer is out of date, so SetList has to follow before anything reads or draws rows.
  m_view.SaveSel();
  m_list = model::Ltr().GetNameList();
  m_view.SetList(m_list.get());
  m_view.Reload();
  m_view.RestoreSel();
  if (m_view.GetSelRow() < 0 && m_view.GetRowCount() > 0) m_view.SelectRow(0);
}

void CLstLtr::OnOK() {
  int id = m_view.GetSelId();
  // OK with no letter selected does not close the dialog, so after OK m_chosen is a valid
  // selection.
  if (id < 0) return;
  m_chosen = id;
  EndDialog(ui::kIdOk);
}

void CLstLtr::OnDestroy() {
  if (m_opened) model::Ltr().Close();
  m_opened = false;
  CBaseDlg::OnDestroy();
}

CEdLtr::CEdLtr(model::LtrRec& rec, int id, std::function<bool(int, std::string&)> insertVariable,
               ui::WindowHandle parent)
    : CBaseDlg(dlgid::ed_ltr::kDialog, parent, "DLG_ED_LTR.HTM"),
      m_copy(rec),
      m_rec(rec),
      m_id(id),
      m_insertVariable(std::move(insertVariable)) {}

bool CEdLtr::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetLimit(dlgid::ed_ltr::Name, 50);
  SetLimit(dlgid::ed_ltr::Note, 4000);
  SetText(dlgid::ed_ltr::Name, m_copy.name);
  SetText(dlgid::ed_ltr::Note, m_copy.text);  // the multi-line text shows each line feed as a line break
  // The callback may be empty; the button is then greyed, and the handler tests it again before
  // the call.
  Enable(dlgid::ed_ltr::InsertVar, m_insertVariable != nullptr);
  OnClick(dlgid::ed_ltr::InsertVar, [this] {
    std::string field;
    if (m_insertVariable && m_insertVariable(kLetterVariables, field)) InsertAtCaret(field);
  });
  // Enter inside the text is the text's own line break; elsewhere, with the
  // Return option on, it also adds a line to the text.
  OnClick(dialogs::kNextFieldId, [this] {
    if (FocusId() == ui::kIdOk) OnOK();
    else InsertAtCaret("\n");
  });
  SetFocus(dlgid::ed_ltr::Name);
  return false;
}

// `text` replaces the text's selection (at the caret when nothing is
// selected), as far as the text's limit allows; the caret goes after it.
void CEdLtr::InsertAtCaret(const std::string& text) {
  constexpr size_t kLimit = 4000;
  std::string all = GetText(dlgid::ed_ltr::Note);
  int start = 0, end = 0;
  GetEditSel(dlgid::ed_ltr::Note, start, end);
  // The selection is forced into the text's range and `to` is never before `from`, so replace gets
  // a valid span whatever the edit control reports.
  const size_t from = std::min(size_t(std::max(start, 0)), all.size());
  const size_t to = std::min(std::max(size_t(std::max(end, 0)), from), all.size());
  // The selected text is about to go, so its length counts as free. With 3990 characters and 5
  // selected, 3985 remain and room is 15; a 20-character text is cut to 15. The inner min keeps
  // the unsigned subtraction from wrapping when the text is already over the limit.
  const size_t room = kLimit - std::min(kLimit, all.size() - (to - from));
  const std::string put = text.substr(0, room);
  all.replace(from, to - from, put);
  SetText(dlgid::ed_ltr::Note, all);
  // Setting the whole text replaces what was selected, so the caret is placed again, behind the
  // inserted part.
  SetFocus(dlgid::ed_ltr::Note);
  SetEditSel(dlgid::ed_ltr::Note, int(from + put.size()), int(from + put.size()));
}

void CEdLtr::OnOK() {
  // Cut to 50 before the check, so the name that is checked is the name that is stored.
  std::string name = GetText(dlgid::ed_ltr::Name).substr(0, 50);
  if (!model::Ltr().CheckName(m_id, name)) {
    SetFocus(dlgid::ed_ltr::Name);
    SetEditSel(dlgid::ed_ltr::Name, 0, -1);
    return;
  }
  m_copy.name = name;
  m_copy.text = model::CLtr::StoredText(GetText(dlgid::ed_ltr::Note));
  // Comes after the name check; a refused name leaves the caller's letter unchanged.
  m_rec = m_copy;
  EndDialog(ui::kIdOk);
}

void InstallNotesDialogs(std::function<bool(int, std::string&)> insertVariable, core::Joins& joins) {
  joins.Fill(model::StdRem().editDialog, [](model::CStdRem::Array& remarks) {
    CLstStdRem dlg(remarks);
    return dlg.DoModal() == ui::kIdOk;
  });
  joins.Fill(model::Remind().editDialog, [](model::RemindRec& rec, bool isNew) {
    CEdRm dlg(rec, isNew);
    return dlg.DoModal() == ui::kIdOk;
  });
  // The callback is captured by value, as the join outlives this call, and each dialog gets its
  // own copy.
  joins.Fill(model::Ltr().editDialog, [insertVariable](model::LtrRec& rec, int id) {
    CEdLtr dlg(rec, id, insertVariable);
    return dlg.DoModal() == ui::kIdOk;
  });
  joins.Fill(core::Company().hooks.showDueReminders, [] {
    CLstRm dlg(0);
    dlg.DoModal();
  });
}

}  // namespace masters
