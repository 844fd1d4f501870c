// The Search Accounts and Items dialog.
#include "masters/findaccdlg.h"

#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "core/store/sync.h"
#include "dialogs/dlglayout.h"
#include "ids/dialogs/masters.h"
#include "masters/edaccdlg.h"
#include "masters/masterutil.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/stock/prlist.h"
#include "platform/ui/keys.h"

namespace masters {

namespace find_acc = dlgid::find_acc;

namespace {
// The "Search In" boxes by mask bit.
constexpr int kBoxes[7] = {find_acc::InName,         find_acc::InDescription, find_acc::ItemCode,     find_acc::PartyInformation,
                           find_acc::InCustomFields, find_acc::ItemUnits,     find_acc::InParentGroup};
constexpr int kMaxText = 50;
}  // namespace

CFindAccDlg::CFindAccDlg(FindAccAsk ask, ui::WindowHandle parent)
    : CBaseDlg(find_acc::kDialog, parent, "DLG_FINDACC.HTM", {.arrowList = &m_view}), m_items(ask.items ? 1 : 0),
      m_pick(ask.pick ? 1 : 0) {}

// Returns a reference into the company header, so the assignment in OnGo changes the kept choice
// itself. Items and accounts have separate masks.
int32_t& CFindAccDlg::KeptMask() const {
  core::CompHdr& h = core::Company().hdr;
  return m_items ? h.itemSearchMask : h.accSearchMask;
}

// Asked when the Edit button is enabled and again in OnEdit, because a double-click or the
// next-field command reaches OnEdit without the button.
bool CFindAccDlg::MayEdit() const {
  return core::Company().HasRight(m_items ? core::kRightItemEdit : core::kRightAccEdit, 0, {.change = true}) != 0;
}

bool CFindAccDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  const int buttons[] = {ui::kIdOk, ui::kIdCancel, find_acc::Edit};
  if (dialogs::FitDlgToView(*this, 5, 160, buttons, 3, nullptr)) {
    dialogs::StretchCtrlRight(*this, find_acc::List, find_acc::GroupBox, true);
    // The order matters: the found line and Go are moved to the group box first, then the list and
    // the text field are stretched up to their new positions.
    dialogs::MoveCtrlBottom(*this, find_acc::Found, find_acc::GroupBox, true);
    dialogs::MoveCtrlRight(*this, find_acc::Found, find_acc::GroupBox, true);
    dialogs::StretchCtrlBottom(*this, find_acc::List, find_acc::Found, false);
    dialogs::MoveCtrlRight(*this, find_acc::Go, find_acc::GroupBox, true);
    dialogs::StretchCtrlRight(*this, find_acc::Text, find_acc::Go, false);
  }
  m_view.Attach(*this, find_acc::List);
  m_view.SetCellText([this](int, int entry, int col) { return CellText(entry, col); });
  std::vector<dialogs::ListCol> cols;
  if (m_items) cols = {{"Name", 20, false}, {"Code", 20, false}, {"Group", 20, false}, {"Details", 40, false}};
  else cols = {{"Name", 20, false}, {"Group", 20, false}, {"Details", 60, false}};
  model::CAccList& a = model::AccList();
  // The view shows the account list's own name index, so hiding and filtering entries there
  // decides which rows appear here.
  m_view.Init(&a.NameIndex(), -1, cols);
  int kept = KeptMask();
  // Bit n belongs to kBoxes[n]. A mask of 5 (bits 0 and 2) ticks the name and item code boxes.
  for (int bit = 0; bit < 7; ++bit) SetCheck(kBoxes[bit], (kept >> bit) & 1);
  // Indexed by m_items: the first pair does not apply to accounts, the second not to items, where
  // the single box is repeated to fill the pair. This follows the loop above so that a kept tick
  // on such a box is cleared again.
  const int disabled[2][2] = {{find_acc::ItemCode, find_acc::ItemUnits}, {find_acc::PartyInformation, find_acc::PartyInformation}};
  for (int id : disabled[m_items]) {
    SetCheck(id, 0);
    Enable(id, false);
  }
  // Hides all entries so that the list starts empty until the first search.
  a.NameIndex().HideAll();
  a.NameIndex().ApplyFilter();
  Refresh();
  if (m_items) SetWindowText("Search Items");
  SetLimit(find_acc::Text, kMaxText);
  OnClick(find_acc::Go, [this] { OnGo(); });
  OnClick(find_acc::Edit, [this] { OnEdit(); });
  OnClick(dialogs::kNextFieldId, [this] { OnNextField(); });
  // Makes Go the default button again on return to the text; after a successful search OnGo gives
  // that role to OK or Edit.
  On(find_acc::Text, ui::kEnSetFocus, [this] { SetDefId(find_acc::Go); });
  On(find_acc::List, ui::kSelChange, [this] { UpdateEdit(); });
  On(find_acc::List, ui::kDblClick, [this] {
    if (m_pick) OnOK();
    else OnEdit();
  });
  SetFocus(find_acc::Text);
  return false;
}

std::string CFindAccDlg::CellText(int entry, int col) const {
  model::CAccList& a = model::AccList();
  int id = a.NameIndex().IdOfEntry(entry);
  if (id < 0) return {};
  if (col == 0) return a.GetAccName(id);
  // Only items have the Code column. The post-decrement shifts the later item columns onto the
  // account numbering: Group goes from 2 to 1 and Details from 3 to 2. For accounts the test stops
  // at m_items and col is unchanged.
  if (m_items && col-- == 1) {
    model::AccRec rec;
    return a.GetAcc(id, rec) ? rec.code : std::string();
  }
  if (col == 1) return model::GrpList().GetName(a.GetGroup(id));
  std::string details;
  // Searches this one entry again for its details, using the text and mask of the last search and
  // not what the controls hold now.
  a.SearchAcc(id, m_mask, m_text, details);
  return details;
}

// The reverse of the loop in OnInitDialog: name and parent group ticked give 1 + 64 = 65.
int CFindAccDlg::ReadMask() const {
  int mask = 0;
  for (int bit = 0; bit < 7; ++bit)
    if (GetCheck(kBoxes[bit])) mask |= 1 << bit;
  return mask;
}

void CFindAccDlg::Refresh() {
  m_view.SaveSel();
  m_view.Reload();
  m_view.RestoreSel();
  if (m_view.GetSelRow() < 0 && m_view.GetRowCount() > 0) m_view.SelectRow(0);
  UpdateEdit();
}

void CFindAccDlg::UpdateEdit() { Enable(find_acc::Edit, m_view.GetSelRow() >= 0 && MayEdit()); }

void CFindAccDlg::OnGo() {
  int mask = ReadMask();
  // Stored before the test for an empty text, so the ticks are kept even when no search runs.
  KeptMask() = mask;
  std::string text = GetText(find_acc::Text).substr(0, kMaxText);
  if (text.empty()) return;
  // Both must be set before Refresh, because CellText uses them to build the Details column.
  m_mask = mask;
  m_text = text;
  model::CAccList& a = model::AccList();
  // Hides the hits of the previous search first, so that they do not remain among the new ones.
  a.NameIndex().HideAll();
  a.NameIndex().ApplyFilter();
  a.SearchAll(m_items, mask, text);
  Refresh();
  // Counted from the view, which is right only after Refresh has reloaded it.
  int n = m_view.GetRowCount();
  if (n > 0) {
    SetText(find_acc::Found, std::to_string(n) + (n == 1 ? " Account found" : " Accounts found"));
    SetFocus(find_acc::List);
    SetDefId(m_pick ? ui::kIdOk : find_acc::Edit);
  } else {
    core::MsgBoxIdWarn(1376);
    SetText(find_acc::Found, "No Accounts Found");
    SetFocus(find_acc::Text);
  }
}

void CFindAccDlg::OnEdit() {
  int id = m_view.GetSelId();
  if (id < 0 || !MayEdit()) return;
  model::CAccList& a = model::AccList();
  // A locked account cannot be edited here either, as in the master list.
  if (!m_items && a.IsLocked(id)) {
    core::MsgBoxIdWarn(1283);
    return;
  }
  // Exclusive use is held while the dialog is open, so the record cannot go stale between GetAcc
  // and ModifyAcc. Any return added below must still reach EndExclusive.
  if (!core::Sync().BeginExclusive()) return;
  model::AccRec rec;
  if (a.GetAcc(id, rec)) {
    // Prices live in the price list, not in the account record, so they are read separately. They
    // are written back only after OK and once ModifyAcc has returned 1.
    ItemPrices prices{model::PrList().GetPrice({.item = id, .side = model::kSalePrice}),
                      model::PrList().GetPrice({.item = id, .side = model::kPurchasePrice})};
    CEdAccDlg dlg(rec, id, m_items ? kItemKind : kAccountKind, prices, model::CAccList::IsInternalAcc(id) != 0,
                  Handle());
    if (dlg.DoModal() == ui::kIdOk && a.ModifyAcc(id, rec) == 1) {
      model::PrList().SetPrice({.item = id, .side = model::kSalePrice}, prices.sale);
      model::PrList().SetPrice({.item = id, .side = model::kPurchasePrice}, prices.purchase);
    }
  }
  core::Sync().EndExclusive();
  Refresh();
}

// Ctrl or the focus on OK comes first and ends the dialog from anywhere. In the list the command
// accepts the entry in pick mode and edits it otherwise.
void CFindAccDlg::OnNextField() {
  int focus = FocusId();
  if (ui::CurrentKeyMods().ctrl || focus == ui::kIdOk) OnOK();
  else if (focus == find_acc::Text) OnGo();
  else if (focus == find_acc::List && !m_pick) OnEdit();
  else if (focus == find_acc::List) OnOK();
  else NextDlgCtrl();
}

void CFindAccDlg::OnOK() {
  int id = m_view.GetSelId();
  // Without a selection the dialog stays open. m_resultId is set only here, so it is still -1
  // after Cancel.
  if (id < 0) return;
  m_resultId = id;
  EndDialog(ui::kIdOk);
}

}  // namespace masters
