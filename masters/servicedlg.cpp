// The Service Heads dialog.
#include "masters/servicedlg.h"

#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "dialogs/acceptdlg.h"
#include "ids/dialogs/masters.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "platform/ui/keys.h"

namespace masters {

namespace service = dlgid::service;

namespace {
// Used both to filter the list and to check names for duplicates, so the two always cover the same
// accounts.
constexpr int kServiceKind = 4;
}  // namespace

CServiceDlg::CServiceDlg(ui::WindowHandle parent)
    : CBaseDlg(service::kDialog, parent, "DLG_SERVICE.HTM", {.arrowList = &m_view}) {}

bool CServiceDlg::Allowed(uint32_t right) const { return core::Company().HasRight(right, 0, {.change = true}) != 0; }

bool CServiceDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // Disabling the buttons is not enough, because a double click or the next-field command reaches
  // the handlers directly. Each handler therefore asks for the right again.
  Enable(service::Add, Allowed(core::kRightAccCreate));
  Enable(service::Edit, Allowed(core::kRightAccEdit));
  Enable(service::Delete, Allowed(core::kRightAccDelete));
  m_view.Attach(*this, service::List);
  m_view.SetCellText([](int, int entry, int) {
    return model::AccList().NameIndex().EntryName(entry);
  });
  m_view.Init(&model::AccList().NameIndex(), -1, {{"Name", 100, false}});
  Refresh();
  OnClick(service::Add, [this] { OnAdd(); });
  OnClick(service::Edit, [this] { OnEdit(); });
  OnClick(service::Delete, [this] { OnDelete(); });
  On(service::List, ui::kDblClick, [this] { OnEdit(); });
  OnClick(dialogs::kNextFieldId, [this] {
    if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) {
      EndDialog(ui::kIdOk);
    } else if (FocusId() == service::List) {
      if (m_view.GetRowCount() > 0) {
        OnEdit();
      } else {
        // With an empty list there is nothing to edit, so the command adds a head and then moves
        // on.
        OnAdd();
        NextDlgCtrl();
      }
    } else {
      NextDlgCtrl();
    }
  });
  SetFocus(service::List);
  return false;
}

// The filter is applied again each time, since accounts may have been added, renamed or deleted,
// and the index is shared with other dialogs.
void CServiceDlg::Refresh() {
  m_view.SaveSel();
  model::AccList().FilterByKind(kServiceKind);
  m_view.Reload();
  m_view.RestoreSel();
  if (m_view.GetSelRow() < 0 && m_view.GetRowCount() > 0) m_view.SelectRow(0);
}

// A negative index creates a head, any other changes that account. False means the user cancelled,
// the name was not unique or the account could not be stored.
bool CServiceDlg::AskAndStore(int index) {
  model::CAccList& a = model::AccList();
  model::AccRec rec;
  if (index >= 0) a.GetAcc(index, rec);
  else model::CAccList::InitAccRec(rec);
  std::string name = rec.name;
  if (!dialogs::AskText("Name", name, 51)) return false;  // 50 characters and the terminator
  rec.name = name.substr(0, 50);
  // Set on edits as well, so a stored head always belongs to the service group.
  rec.parent = model::kGrpService;
  if (!a.CheckUnique(kServiceKind, index, rec)) return false;
  int stored = index >= 0 ? a.ModifyAcc(index, rec) : a.AddAcc(rec);
  // Makes the new head the current one before the caller's Refresh saves and restores the
  // selection.
  if (stored >= 0 && index < 0) m_view.SetCurId(stored);
  return stored >= 0;
}

void CServiceDlg::OnAdd() {
  if (!Allowed(core::kRightAccCreate)) return;
  // The result is not needed, as the list is refreshed in either case.
  AskAndStore(-1);
  Refresh();
  SetFocus(service::List);
}

void CServiceDlg::OnEdit() {
  int id = m_view.GetSelId();
  if (id < 0 || !Allowed(core::kRightAccEdit)) return;
  AskAndStore(id);
  Refresh();
  SetFocus(service::List);
}

void CServiceDlg::OnDelete() {
  int id = m_view.GetSelId();
  if (id < 0 || !Allowed(core::kRightAccDelete)) return;
  model::CAccList& a = model::AccList();
  // CanDelete comes first, so the user is asked only about a head that can really go.
  if (a.CanDelete(id, 1) && core::MsgBoxIdYesNo(61223, "service head", a.GetAccName(id).c_str())) a.DeleteAcc(id);
  Refresh();
}

}  // namespace masters
