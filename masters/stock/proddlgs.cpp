// The production procedure dialogs and the procedure lines of a jobwork production.
#include "masters/stock/proddlgs.h"

#include <algorithm>
#include <cmath>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "dialogs/acceptdlg.h"
#include "ids/dialogs/masters.h"
#include "masters/listenter.h"
#include "model/accounts/acc.h"
#include "model/bills/osdoc.h"
#include "model/stock/prod.h"

namespace masters {

namespace {
constexpr size_t kProdNameMax = 50;

}  // namespace

// ---- Production Procedures list ----------------------------------------------

CLstProd::CLstProd(ui::WindowHandle parent)
    : CBaseDlg(dlgid::lst_prod::kDialog, parent, "DLG_LST_PROD.HTM", {.arrowList = &m_view}) {}

// The view shows m_list, a list built from the procedure store, while the cell texts are read live
// from the store. Add and Edit therefore call Refill after each stored change.
bool CLstProd::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  m_view.Attach(*this, dlgid::lst_prod::List);
  m_view.SetCellText([this](int, int entry, int) -> std::string {
    const model::ProdDef* d = model::Prod().GetProc(m_list ? m_list->IdOfEntry(entry) : -1);
    return d ? d->name : "";
  });
  m_list = model::Prod().FillList();
  m_view.Init(m_list.get(), -1, {{"Name", 100, false}});
  m_view.Reload();
  m_view.SelectRow(0);
  OnClick(dlgid::lst_prod::Add, [this] {
    model::ProdDef def;
    model::CProd::InitDef(def);
    // Index -1 marks a new procedure, so in CEdProd::OnOK any existing procedure with the same
    // name counts as a duplicate.
    CEdProd dlg(def, -1);
    if (dlg.DoModal() == ui::kIdOk) {
      model::Prod().Add(def);
      Refill();
    }
    SetFocus(dlgid::lst_prod::List);
  });
  auto edit = [this] {
    int index = m_view.GetSelId();
    model::ProdDef def;
    // Get fills a local copy; the store sees the edit only through Modify after OK.
    if (index < 0 || !model::Prod().Get(index, def)) return;
    CEdProd dlg(def, index);
    if (dlg.DoModal() == ui::kIdOk) {
      model::Prod().Modify(index, def);
      Refill();
    }
    SetFocus(dlgid::lst_prod::List);
  };
  OnClick(dlgid::lst_prod::Edit, edit);
  On(dlgid::lst_prod::List, ui::kDblClick, edit);
  OnClick(dlgid::lst_prod::Delete, [this] {
    int index = m_view.GetSelId();
    const model::ProdDef* d = model::Prod().GetProc(index);
    if (!d) return;
    if (core::MsgBoxIdYesNo(61223, "production procedure", d->name)) {
      model::Prod().Delete(index);
      Refill();
    }
    SetFocus(dlgid::lst_prod::List);
  });
  OnClick(dialogs::kNextFieldId,
          [this] { ListEnter(*this, m_view, dlgid::lst_prod::List, dlgid::lst_prod::Add, dlgid::lst_prod::Edit); });
  SetFocus(dlgid::lst_prod::List);
  return false;
}

// The view must be given the new list right after the assignment, which frees the one it was
// using; saving and restoring the selection around the swap keeps the user's place.
void CLstProd::Refill() {
  m_view.SaveSel();
  m_list = model::Prod().FillList();
  m_view.SetList(m_list.get());
  m_view.Reload();
  m_view.RestoreSel();
}

// ---- Edit Production Procedure ------------------------------------------------

CEdProd::CEdProd(model::ProdDef& def, int index, ui::WindowHandle parent)
    : CBaseDlg(dlgid::ed_prod::kDialog, parent, "DLG_ED_PROD.HTM", {.arrowList = &m_view}), m_copy(def), m_def(def),
      m_index(index) {}

// All line edits are made in m_copy.items, whose indexes are the view's rows. Nothing reaches the
// caller before OnOK.
bool CEdProd::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetLimit(dlgid::ed_prod::Name, int(kProdNameMax));
  SetText(dlgid::ed_prod::Name, m_copy.name);
  m_view.Attach(*this, dlgid::ed_prod::List);
  m_view.SetCellText([this](int row, int, int col) -> std::string {
    if (row < 0 || row >= int(m_copy.items.size())) return "";
    const model::ProdItem& l = m_copy.items[size_t(row)];
    if (col == 0) return ItemName(l.item);
    // The sign of the quantity carries the direction: zero or more is produced, below zero
    // consumed. For -3, column 1 stays empty and column 2 shows the text.
    bool produce = l.qty >= 0;
    return (col == 1) == produce ? model::ItemQtyText(l.qty, l.item) : "";
  });
  m_view.Init(nullptr, -1, {{"Item", 50, false}, {"Produce", 25, true}, {"Consume", 25, true}});
  Refill(0);
  OnClick(dlgid::ed_prod::Add, [this] {
    while (true) {
      // Tested on every round, as the loop reopens the dialog after each OK; at kMaxLines the
      // message replaces the next dialog.
      if (int(m_copy.items.size()) >= model::CProd::kMaxLines) {
        core::MsgBoxId(57688);
        break;
      }
      model::ProdItem line;
      line.qty = -1.0;  // a new line consumes one unit until told otherwise
      CEdProdItem dlg(line, m_copy.items);
      if (dlg.DoModal() != ui::kIdOk) break;
      m_copy.items.push_back(line);
      Refill(int(m_copy.items.size()) - 1);
    }
  });
  auto edit = [this] {
    int row = m_view.GetSelRow();
    if (row < 0 || row >= int(m_copy.items.size())) return;
    // CEdProdItem may write to its line and then stay open when validation fails. Editing a copy
    // keeps such values out of the procedure if the user then cancels.
    model::ProdItem line = m_copy.items[size_t(row)];
    CEdProdItem dlg(line, m_copy.items);
    if (dlg.DoModal() == ui::kIdOk) {
      m_copy.items[size_t(row)] = line;
      Refill(row);
    }
  };
  OnClick(dlgid::ed_prod::Edit, edit);
  On(dlgid::ed_prod::List, ui::kDblClick, edit);
  OnClick(dlgid::ed_prod::Delete, [this] {
    int row = m_view.GetSelRow();
    if (row < 0 || row >= int(m_copy.items.size())) return;
    m_copy.items.erase(m_copy.items.begin() + row);
    Refill(row);
  });
  OnClick(dialogs::kNextFieldId,
          [this] { ListEnter(*this, m_view, dlgid::ed_prod::List, dlgid::ed_prod::Add, dlgid::ed_prod::Edit); });
  SetFocus(dlgid::ed_prod::Name);
  return false;
}

// Clamping selects the neighbour after a delete: removing row 4 of 5 leaves n = 4 and selects row
// 3. Without lines, clamp would get an upper bound below its lower one, so it is skipped.
void CEdProd::Refill(int row) {
  int n = int(m_copy.items.size());
  m_view.SetRowCount(n);
  if (n) m_view.SelectRow(std::clamp(row, 0, n - 1));
}

// Checks the name for blank and duplicate before writing anything back; the spaces are trimmed for
// the blank test only, not in the stored name.
void CEdProd::OnOK() {
  std::string name = GetText(dlgid::ed_prod::Name).substr(0, kProdNameMax);
  if (core::Trim(name).empty()) {
    core::MsgBoxId(57684, "Name");
    SetFocus(dlgid::ed_prod::Name);
    return;
  }
  int other = model::Prod().FindByName(name);
  // m_index lets a procedure keep its own name when it is edited.
  if (other >= 0 && other != m_index) {
    core::MsgBoxId(57695, "Production procedure", "name", name);
    SetFocus(dlgid::ed_prod::Name);
    SetEditSel(dlgid::ed_prod::Name, 0, -1);
    return;
  }
  m_copy.name = name;
  // itemCount is brought in line with the vector only here, so it may be out of step with
  // m_copy.items while the dialog is open.
  m_copy.itemCount = int32_t(m_copy.items.size());
  m_def = m_copy;
  EndDialog(ui::kIdOk);
}

// ---- Production Item -------------------------------------------------------------

CEdProdItem::CEdProdItem(model::ProdItem& line, const std::vector<model::ProdItem>& proc, ui::WindowHandle parent)
    : CBaseDlg(dlgid::ed_prod_item::kDialog, parent, "DLG_ED_PRODITEM.HTM", {.scriptPanel = true}),
      m_line(line), m_proc(proc) {}

bool CEdProdItem::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // The order matters: OnOK and the preselection rely on index 0 being Produce and 1 being
  // Consume.
  AddString(dlgid::ed_prod_item::Kind, "Produce");
  AddString(dlgid::ed_prod_item::Kind, "Consume");
  // A line without an item is new and starts as Consume; an existing one follows the sign of its
  // quantity.
  SetCurSel(dlgid::ed_prod_item::Kind, m_line.item < 0 || m_line.qty < 0 ? 1 : 0);
  // Hides items the procedure already uses, so each is offered once. When a line is edited its own
  // item is among them too, but ItemCombo keeps the current item visible.
  m_item.Attach(*this, dlgid::ed_prod_item::Item, m_line.item, [this](int item) {
    return std::any_of(m_proc.begin(), m_proc.end(), [item](const model::ProdItem& l) { return l.item == item; });
  });
  m_item.changed = [this] { ShowUnit(); };
  m_qty.Attach(*this, dlgid::ed_prod_item::Qty);
  m_qty.Setup(-1, model::ItemUnitDigits(m_line.item));
  // The box shows the size only; the direction is held by the Kind box and joined again in OnOK.
  m_qty.SetAmount(std::fabs(m_line.qty));
  ShowUnit();
  SetFocus(dlgid::ed_prod_item::Item);
  return false;
}

// Runs at opening and whenever the item changes, since the unit and the number of decimals in the
// quantity box both belong to the item.
void CEdProdItem::ShowUnit() {
  int32_t item = m_item.Item();
  SetText(dlgid::ed_prod_item::Unit, PrimaryUnit(item));
  m_qty.SetDecimals(model::ItemUnitDigits(item));
}

void CEdProdItem::OnOK() {
  int32_t item = m_item.Item();
  if (item < 0) {
    SetFocus(dlgid::ed_prod_item::Item);
    return;
  }
  double qty = m_qty.GetAmount();
  if (core::AmtEq(qty, 0, core::CompanyCtx().decimals)) {
    SetFocus(dlgid::ed_prod_item::Qty);
    SetEditSel(dlgid::ed_prod_item::Qty, 0, -1);
    return;
  }
  m_line.item = item;
  // The absolute value is taken first, so a minus typed in the box cannot reverse the chosen kind:
  // 5 or -5 with Consume gives -5, with Produce 5.
  m_line.qty = GetCurSel(dlgid::ed_prod_item::Kind) == 1 ? -std::fabs(qty) : std::fabs(qty);
  // The line already holds the new values when this runs. On false the dialog stays open, and the
  // callers use the line only after kIdOk.
  if (!ScriptValidate()) return;
  EndDialog(ui::kIdOk);
}

// ---- Production Procedure for a jobwork production ------------------------------------

CLstAuto::CLstAuto(int procIndex, int32_t party, int32_t typeMask, const model::CVoucher& voucher,
                   std::vector<AutoLine>& lines, ui::WindowHandle parent)
    : CBaseDlg(dlgid::lst_auto::kDialog, parent, "DLG_LSTAUTO.HTM", {.arrowList = &m_view}),
      m_proc(procIndex),
      m_party(party),
      m_mask(typeMask),
      m_voucher(voucher),
      m_lines(lines) {}

// Only consumed lines can be short. Consuming 5 (qty -5) with 3 available is short, with 5 it is
// not; absolute values are compared at 4 decimals, so the sign of the pending quantity plays no
// part.
bool CLstAuto::Short(const AutoLine& l) const {
  return l.qty < 0 && core::AmtLt(std::fabs(l.available), std::fabs(l.qty), 4);
}

// Rebuilds the caller's lines from the procedure and then edits them in place. There is no working
// copy, so the vector has changed even when the dialog is cancelled, and the caller has to go by
// the result.
bool CLstAuto::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  model::ProdDef def;
  model::Prod().Get(m_proc, def);
  m_lines.clear();
  for (const model::ProdItem& p : def.items) {
    AutoLine l{p.item, p.qty, 0};
    // The pending quantity is looked up for consumed lines only; produced ones keep 0 and show an
    // empty Available cell.
    if (p.qty < 0) l.available = model::OsDoc().PendingItemQty(m_party, m_mask, p.item, m_voucher);
    m_lines.push_back(l);
  }
  m_view.Attach(*this, dlgid::lst_auto::List);
  m_view.SetCellText([this](int row, int, int col) -> std::string {
    if (row < 0 || row >= int(m_lines.size())) return "";
    const AutoLine& l = m_lines[size_t(row)];
    switch (col) {
      // Worked out on each draw, so the mark follows every quantity change without being stored.
      case 0: return Short(l) ? "Short" : "";
      case 1: return ItemName(l.item);
      case 2: return l.qty >= 0 ? model::ItemQtyText(l.qty, l.item) : "";
      case 3: return l.qty < 0 ? model::ItemQtyText(l.qty, l.item) : "";
      default: return l.qty < 0 ? model::ItemQtyText(l.available, l.item) : "";
    }
  });
  m_view.Init(nullptr, -1, {{"", 10, false}, {"Item", 30, false}, {"Produce", 20, true}, {"Consume", 20, true},
                            {"Available", 20, true}});
  m_view.SetRowCount(int(m_lines.size()));
  if (!m_lines.empty()) m_view.SelectRow(0);
  OnClick(dlgid::lst_auto::Edit, [this] { EditLine(); });
  On(dlgid::lst_auto::List, ui::kDblClick, [this] { EditLine(); });
  SetFocus(dlgid::lst_auto::List);
  return false;
}

// Changes one quantity and, if the user agrees, scales all the other lines by the same factor. The
// available quantities are not touched.
void CLstAuto::EditLine() {
  int row = m_view.GetSelRow();
  if (row < 0 || row >= int(m_lines.size())) return;
  AutoLine& l = m_lines[size_t(row)];
  double amount = std::fabs(l.qty);
  const std::string prompt = "Edit quantity for '" + ItemName(l.item) + "'";
  if (!dialogs::AskAmount(prompt, amount, false, model::ItemUnitDigits(l.item), -1)) return;
  double old = l.qty;
  // The prompt works with the size alone, so the line keeps its old direction whatever sign is
  // typed.
  double now = old < 0 ? -std::fabs(amount) : std::fabs(amount);
  // The proportional change divides by the old quantity: a zero stays refused.
  if (core::AmtEq(now, 0, 4)) {
    core::MsgBoxId(57682, "Quantity");
    return;
  }
  l.qty = now;
  // The question is put only for a real change, and never when the old quantity is zero, as it is
  // the divisor below.
  if (!core::AmtEq(now, old, 4) && !core::AmtEq(old, 0, 4) && core::MsgBoxIdYesNo(1357)) {
    // Changing -4 to -6 gives 1.5, so a produced 10 becomes 15 and a consumed -2 becomes -3. Old
    // and new have the same sign, so the factor is positive and no line changes direction. The
    // edited row is left out because it already holds its new quantity.
    double factor = now / old;
    for (size_t i = 0; i < m_lines.size(); ++i)
      if (int(i) != row) m_lines[i].qty *= factor;
  }
  m_view.SetRowCount(int(m_lines.size()));
  m_view.SelectRow(row);
}

void CLstAuto::OnOK() {
  // A shortage does not block the production: the user is asked once for all lines, and a No
  // returns to the list.
  bool anyShort = std::any_of(m_lines.begin(), m_lines.end(), [this](const AutoLine& l) { return Short(l); });
  if (anyShort && !core::MsgBoxIdYesNo(1380)) return;
  EndDialog(ui::kIdOk);
}

}  // namespace masters
