// The watch-set dialogs.
#include "masters/watch/watchdlgs.h"

#include "core/company/company.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "dialogs/acceptdlg.h"
#include "dialogs/daterangedlg.h"
#include "dialogs/pickdlg.h"
#include "ids/dialogs/masters.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"

namespace masters {

namespace {
// Radio ids by kind.
namespace edit_watch = dlgid::edit_watch;
// The position in this table is the watch kind: SetKind and CEditWatch::OnInitDialog index it with
// kind values, so its order must follow the kWatch constants.
constexpr int kKindRadio[model::kWatchKinds] = {edit_watch::NetProfit, edit_watch::AccBalance,  edit_watch::AccTrans, edit_watch::GrpBalance,
                                                edit_watch::GrpTrans,  edit_watch::ItemBalance, edit_watch::ItemTrans};
}  // namespace

// ---- Watch Sets ------------------------------------------------------------------

CWatchSetName::CWatchSetName(model::CWatch::Pages& pages, int& count, ui::WindowHandle parent)
    : CBaseDlg(dlgid::watch_set_name::kDialog, parent, "DLG_WATCHSETNAME.HTM"),
      m_copy(pages),
      m_count(std::clamp(count, 0, model::kMaxWatchPages)),
      m_pages(pages),
      m_countOut(count) {}

bool CWatchSetName::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  Refill(0);
  // Refilling with the row just chosen keeps the selection and brings the Edit and Delete buttons
  // into line with it.
  On(dlgid::watch_set_name::List, ui::kSelChange, [this] { Refill(GetCurSel(dlgid::watch_set_name::List)); });
  // The new set is edited in the slot just past the last one, and m_count grows only on OK. With 3
  // sets, slot 3 is edited; after a cancel it stays outside the list and is blanked again by the
  // next Add.
  OnClick(dlgid::watch_set_name::Add, [this] {
    if (m_count >= model::kMaxWatchPages) return;
    model::WatchPage& page = m_copy[size_t(m_count)];
    page = model::WatchPage{};
    CWatchSet dlg(page, m_count);
    if (dlg.DoModal() == ui::kIdOk) ++m_count;
    Refill(m_count - 1);
  });
  auto edit = [this] {
    int sel = GetCurSel(dlgid::watch_set_name::List);
    if (sel < 0 || sel >= m_count) return;
    CWatchSet dlg(m_copy[size_t(sel)], sel);
    // The result can be ignored: CWatchSet writes to the page in m_copy on its own OK, and a
    // cancel leaves it as it was.
    dlg.DoModal();
    Refill(sel);
  };
  OnClick(dlgid::watch_set_name::Edit, edit);
  On(dlgid::watch_set_name::List, ui::kDblClick, edit);
  OnClick(dlgid::watch_set_name::Delete, [this] {
    int sel = GetCurSel(dlgid::watch_set_name::List);
    if (sel < 0 || sel >= m_count) return;
    if (!core::MsgBoxIdYesNo(61223, "watch set", m_copy[size_t(sel)].name)) return;
    // Closes the gap, then blanks the slot that fell free. Deleting set 1 of 4 moves 2 to 1 and 3
    // to 2, clears slot 3 and leaves a count of 3; the selection lands on the set that followed.
    for (int i = sel; i + 1 < m_count; ++i) m_copy[size_t(i)] = m_copy[size_t(i + 1)];
    m_copy[size_t(--m_count)] = model::WatchPage{};
    Refill(sel);
  });
  return true;
}

// `sel` may lie outside the list, as after deleting the last set: it is clamped to the nearest
// row, and with no sets nothing is selected. Callers must update m_count first, since the rows and
// the Add limit come from it.
void CWatchSetName::Refill(int sel) {
  ResetContent(dlgid::watch_set_name::List);
  for (int i = 0; i < m_count; ++i) AddString(dlgid::watch_set_name::List, m_copy[size_t(i)].name);
  if (m_count) SetCurSel(dlgid::watch_set_name::List, std::clamp(sel, 0, m_count - 1));
  bool any = GetCurSel(dlgid::watch_set_name::List) >= 0;
  Enable(dlgid::watch_set_name::Add, m_count < model::kMaxWatchPages);
  Enable(dlgid::watch_set_name::Edit, any);
  Enable(dlgid::watch_set_name::Delete, any);
}

// The caller's pages and count change together here and nowhere else, so a cancel drops every add,
// edit and delete made in the dialog.
void CWatchSetName::OnOK() {
  m_pages = m_copy;
  m_countOut = m_count;
  EndDialog(ui::kIdOk);
}

// ---- Edit Watch Set --------------------------------------------------------------

CWatchSet::CWatchSet(model::WatchPage& page, int index, ui::WindowHandle parent)
    : CBaseDlg(dlgid::watch_set::kDialog, parent, "DLG_WATCHSET.HTM"), m_copy(page), m_page(page), m_index(index) {}

bool CWatchSet::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetLimit(dlgid::watch_set::Name, int(model::WatchPage::kMaxName));
  SetText(dlgid::watch_set::Name, m_copy.name);
  On(dlgid::watch_set::Name, ui::kEnChange, [this] { Enable(ui::kIdOk, !GetText(dlgid::watch_set::Name).empty()); });
  // Sets the starting state of OK from the stored name; from then on the change handler above
  // follows the typing.
  Enable(ui::kIdOk, !m_copy.name.empty());
  Refill(0);
  // Like adding a set: the item is edited in place at index `count` and becomes part of the page
  // only when `count` is raised on OK.
  OnClick(dlgid::watch_set::Add, [this] {
    if (m_copy.count >= model::WatchPage::kMaxItems) return;
    model::WatchItem& item = m_copy.items[size_t(m_copy.count)];
    item = model::CWatch::FreshItem();
    CEditWatch dlg(item);
    if (dlg.DoModal() == ui::kIdOk) ++m_copy.count;
    Refill(m_copy.count - 1);
  });
  OnClick(dlgid::watch_set::Delete, [this] {
    int sel = GetCurSel(dlgid::watch_set::List);
    if (sel < 0 || sel >= m_copy.count) return;
    m_copy.Remove(sel);
    Refill(sel);
  });
  SetFocus(dlgid::watch_set::Name);
  return false;
}

void CWatchSet::Refill(int sel) {
  ResetContent(dlgid::watch_set::List);
  // Clamped before the loop, because a count from the caller beyond kMaxItems would index past the
  // items. The corrected count is also what OnOK writes back.
  m_copy.count = std::clamp(m_copy.count, 0, model::WatchPage::kMaxItems);
  for (int i = 0; i < m_copy.count; ++i)
    AddString(dlgid::watch_set::List, model::CWatch::BuildCaption(m_copy.items[size_t(i)]));
  if (m_copy.count) SetCurSel(dlgid::watch_set::List, std::clamp(sel, 0, m_copy.count - 1));
  Enable(dlgid::watch_set::Add, m_copy.count < model::WatchPage::kMaxItems);
  Enable(dlgid::watch_set::Delete, m_copy.count > 0);
}

void CWatchSet::OnOK() {
  std::string name = GetText(dlgid::watch_set::Name).substr(0, model::WatchPage::kMaxName);
  // An empty name keeps the dialog open even if OK is reached while its button is disabled.
  if (name.empty()) return;
  m_copy.name = name;
  m_page = m_copy;
  EndDialog(ui::kIdOk);
}

// ---- Add Watch ------------------------------------------------------------------------

CEditWatch::CEditWatch(model::WatchItem& item, ui::WindowHandle parent)
    : CBaseDlg(dlgid::edit_watch::kDialog, parent, "DLG_EDITWATCH.HTM"), m_copy(item), m_item(item) {}

bool CEditWatch::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  bool inv = core::Company().hdr.isInv != 0;
  // Both item kinds can be picked only in a company with isInv set.
  Enable(kKindRadio[model::kWatchItemBal], inv);
  Enable(kKindRadio[model::kWatchItemTrans], inv);
  for (int k = 0; k < model::kWatchKinds; ++k) OnClick(kKindRadio[k], [this, k] { SetKind(k); });
  // A stored kind outside 0 to kWatchKinds - 1 falls back to 0.
  SetKind(m_copy.kind >= 0 && m_copy.kind < model::kWatchKinds ? m_copy.kind : 0);
  OnClick(dlgid::edit_watch::Date, [this] {
    // A balance is taken on one day, so just `to` is asked for and `from` keeps its value; the
    // other kinds ask for both ends.
    if (model::WatchItem::IsBalance(m_copy.kind)) {
      core::PackedDate d = m_copy.to;
      if (dialogs::AskDate("&Date", d)) m_copy.to = d;
    } else {
      core::DateRange r{m_copy.from, m_copy.to};
      dialogs::CDateRangeDlg dlg(&r);
      if (dlg.DoModal() == ui::kIdOk) {
        m_copy.from = r.from;
        m_copy.to = r.to;
      }
    }
  });
  return true;
}

// Checks one radio and clears the others by hand, and words the date button to match what its
// handler will ask for under this kind.
void CEditWatch::SetKind(int kind) {
  m_copy.kind = kind;
  for (int k = 0; k < model::kWatchKinds; ++k) SetCheck(kKindRadio[k], k == kind ? 1 : 0);
  SetText(dlgid::edit_watch::Date, model::WatchItem::IsBalance(kind) ? "&Date" : "&Date Range");
}

void CEditWatch::OnOK() {
  // The choice is built in a local copy, so leaving the picker without a result changes neither
  // m_copy nor the caller's item.
  model::WatchItem w = m_copy;
  if (w.kind != model::kWatchNetProfit) {
    core::ListboxServer* list = nullptr;
    const char* caption = "Select Account";
    if (model::WatchItem::IsGroup(w.kind)) {
      // The name lists are shared, so the filter has to be set before the picker opens on them.
      // For accounts, kind 1 lists the items and kind 0 is used for the account watches.
      model::GrpList().FilterByKind(0);
      list = &model::GrpList().NameList();
      caption = "Select Group";
    } else {
      bool item = w.kind == model::kWatchItemBal || w.kind == model::kWatchItemTrans;
      model::AccList().FilterByKind(item ? 1 : 0);
      list = &model::AccList().NameIndex();
      if (item) caption = "Select Item";
    }
    dialogs::CLstDlg pick(list, caption, {.curId = w.acc, .mustChoose = true});
    if (pick.DoModal() != ui::kIdOk || pick.ResultId() < 0) return;  // stays open with the kind chosen
    w.acc = pick.ResultId();
  } else {
    // Net profit belongs to no single account, so no picker opens and an id left from another kind
    // is dropped.
    w.acc = 0;
  }
  // Built last, since the caption is made from the finished watch, including the account or group
  // just chosen.
  w.caption = model::CWatch::BuildCaption(w).substr(0, model::WatchItem::kMaxCaption);
  m_item = w;
  EndDialog(ui::kIdOk);
}

// Gives the model its way to open these dialogs without depending on them. Each function returns
// true only on OK, which is also when the caller's data has been written.
void InstallWatchDialogs(core::Joins& joins) {
  joins.Fill(model::Watch().editSetsDialog, [](model::CWatch::Pages& pages, int& count) {
    CWatchSetName dlg(pages, count);
    return dlg.DoModal() == ui::kIdOk;
  });
  joins.Fill(model::Watch().editSetDialog, [](model::WatchPage& page) {
    CWatchSet dlg(page, 0);
    return dlg.DoModal() == ui::kIdOk;
  });
}

}  // namespace masters
