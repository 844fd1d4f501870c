// CEdCusFld and CEdCusFldDef: the fields of a place and one field's name and type.
#include "masters/custom/edcusfld.h"

#include <algorithm>

#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/masters.h"
#include "masters/custom/cushistdlg.h"
#include "model/custom/cusdata.h"

namespace masters {

namespace {
// Edits the custom fields of one place on a working copy. CEdCusFld keeps the copy in m_copy and
// the display order in m_order, which maps list rows to field indexes; its commands go from the
// selected row through that map to a definition. CEdCusFldDef edits a single definition and stores
// it into a slot of the copy once the name passes its checks. Moving a field changes its `order`
// and not its index. The caller's place is replaced as a whole in CEdCusFld::OnOK.
constexpr const char* kTypeCaptions[] = {"String",
                                         "Amount",
                                         "Number",
                                         "Flag (Yes / No)",
                                         "Date",
                                         "Amount - 0 digits After Decimal Point",
                                         "Amount - 1 digits After Decimal Point",
                                         "Amount - 2 digits After Decimal Point",
                                         "Amount - 3 digits After Decimal Point",
                                         "Amount - 4 digits After Decimal Point"};
constexpr int kTypeCount = int(sizeof kTypeCaptions / sizeof kTypeCaptions[0]);
}  // namespace


CEdCusFld::CEdCusFld(model::CusPlace& place, const std::string& caption, ui::WindowHandle parent)
    : CBaseDlg(dlgid::ed_cus_fld::kDialog, parent, "DLG_EDCUSFLD.HTM", {.arrowList = &m_view}),
      m_copy(place), m_place(place),
      m_caption(caption) {
  // Keeps the loops over the fields within the `defs` array, whatever count was passed in.
  m_copy.count = std::clamp(m_copy.count, 0, model::kCusMaxFields);
}

bool CEdCusFld::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetWindowText(m_caption);
  m_view.Attach(*this, dlgid::ed_cus_fld::List);
  m_view.SetCellText([this](int row, int, int col) -> std::string {
    if (row < 0 || row >= int(m_order.size())) return "";
    const model::CusFldDef& d = m_copy.defs[size_t(m_order[size_t(row)])];
    if (col == 0) return (d.flags & model::kCffHidden) ? "Hidden" : "";
    if (col == 1) return d.name;
    // A type outside the caption table shows as an empty cell.
    return d.type >= 0 && d.type < kTypeCount ? kTypeCaptions[d.type] : "";
  });
  m_view.Init(nullptr, -1, {{"", 15, false}, {"name", 55, false}, {"type", 30, false}});
  RebuildOrder();
  Redraw(0);
  On(dlgid::ed_cus_fld::List, ui::kSelChange, [this] { OnSelChange(); });
  On(dlgid::ed_cus_fld::List, ui::kDblClick, [this] { Edit(); });
  OnClick(dlgid::ed_cus_fld::Add, [this] { Add(); });
  OnClick(dlgid::ed_cus_fld::Edit, [this] { Edit(); });
  OnClick(dlgid::ed_cus_fld::Hide, [this] {
    int f = SelField();
    if (f < 0) return;
    // XOR makes the one button both hide and unhide; Redraw then sets its caption through
    // OnSelChange.
    m_copy.defs[size_t(f)].flags ^= model::kCffHidden;
    m_changed = true;
    Redraw(m_view.GetSelRow());
  });
  OnClick(dlgid::ed_cus_fld::Up, [this] { Move(-1); });
  OnClick(dlgid::ed_cus_fld::Down, [this] { Move(+1); });
  OnClick(dlgid::ed_cus_fld::History, [this] {
    int f = SelField();
    if (f < 0 || m_copy.defs[size_t(f)].histId <= 0) return;
    model::CusFldDef& d = m_copy.defs[size_t(f)];
    // The flags are passed by reference into m_copy, so OK in the history dialog changes the
    // working copy directly.
    CEdCusHist dlg(d.histId, d.flags, d.name);
    if (dlg.DoModal() == ui::kIdOk) m_changed = true;
  });
  OnClick(dialogs::kNextFieldId, [this] {
    // Off the OK button, the key edits the selected field, or starts adding when there are none.
    if (FocusId() == ui::kIdOk) OnOK();  // Ctrl+Enter accepts in the base
    else if (m_copy.count > 0) Edit();
    else Add();
  });
  SetFocus(dlgid::ed_cus_fld::List);
  return false;
}

// Fields by `order`, the lower index first among equals; the positions
// become the new orders.
void CEdCusFld::RebuildOrder() {
  m_order.clear();
  for (int i = 0; i < m_copy.count; ++i) m_order.push_back(i);
  std::stable_sort(m_order.begin(), m_order.end(),
                   [this](int a, int b) { return m_copy.defs[size_t(a)].order < m_copy.defs[size_t(b)].order; });
  // Orders 5, 2, 5 give the rows 1, 0, 2, and the fields then hold orders 1, 0, 2. Distinct orders
  // are what lets Move work by swapping two of them.
  for (size_t r = 0; r < m_order.size(); ++r) m_copy.defs[size_t(m_order[r])].order = int32_t(r);
}

void CEdCusFld::Redraw(int row) {
  m_view.SetRowCount(int(m_order.size()));
  if (!m_order.empty()) m_view.SelectRow(std::clamp(row, 0, int(m_order.size()) - 1));
  // Called directly so that the buttons are also brought up to date for an empty list, where no
  // row is selected.
  OnSelChange();
}

int CEdCusFld::SelField() const {
  int row = m_view.GetSelRow();
  return row >= 0 && row < int(m_order.size()) ? m_order[size_t(row)] : -1;
}

// Works out the button states afresh from the selection. The `any &&` tests come first because f
// is -1 without a selection and must not index `defs`.
void CEdCusFld::OnSelChange() {
  int f = SelField();
  bool any = f >= 0;
  Enable(dlgid::ed_cus_fld::Edit, any);
  Enable(dlgid::ed_cus_fld::Hide, any);
  Enable(dlgid::ed_cus_fld::Up, any && m_view.GetSelRow() > 0);
  Enable(dlgid::ed_cus_fld::Down, any && m_view.GetSelRow() + 1 < int(m_order.size()));
  Enable(dlgid::ed_cus_fld::History, any && m_copy.defs[size_t(f)].histId > 0);
  SetText(dlgid::ed_cus_fld::Hide, any && (m_copy.defs[size_t(f)].flags & model::kCffHidden) ? "&Unhide" : "&Hide");
  Enable(dlgid::ed_cus_fld::Add, m_copy.count < model::kCusMaxFields);
}

// Offers one new field after another until the dialog is cancelled or the place is full.
void CEdCusFld::Add() {
  while (m_copy.count < model::kCusMaxFields) {
    int slot = m_copy.count;
    // The slot just past the last field is prepared before the dialog reads it. It becomes part of
    // the place only when count goes up after OK, so a cancelled entry stays outside.
    model::CCusData::InitField(m_copy.defs[size_t(slot)], slot);
    CEdCusFldDef dlg(m_copy, -1);
    if (dlg.DoModal() != ui::kIdOk) break;
    ++m_copy.count;
    m_changed = true;
    RebuildOrder();
    Redraw(int(m_order.size()) - 1);
  }
  SetFocus(dlgid::ed_cus_fld::List);
}

void CEdCusFld::Edit() {
  int f = SelField();
  if (f < 0) return;
  CEdCusFldDef dlg(m_copy, f);
  if (dlg.DoModal() == ui::kIdOk) m_changed = true;
  Redraw(m_view.GetSelRow());
}

void CEdCusFld::Move(int delta) {
  int row = m_view.GetSelRow();
  int other = row + delta;
  if (row < 0 || other < 0 || other >= int(m_order.size())) return;
  // The orders and the rows are swapped together, so m_order still matches what RebuildOrder would
  // produce, without a new sort.
  std::swap(m_copy.defs[size_t(m_order[size_t(row)])].order, m_copy.defs[size_t(m_order[size_t(other)])].order);
  std::swap(m_order[size_t(row)], m_order[size_t(other)]);
  Redraw(other);
}

void CEdCusFld::OnOK() {
  m_place = m_copy;
  EndDialog(ui::kIdOk);
}

void CEdCusFld::OnCancel() {
  // Answering no keeps the dialog open; otherwise the copy is dropped and the caller's place stays
  // as it was.
  if (m_changed && !core::MsgBoxIdYesNo(1381)) return;
  EndDialog(ui::kIdCancel);
}

// A negative `field` means a new one, read from the slot at `count` that Add has just initialised;
// the clamp keeps that index inside the array. Edits go to m_def, a copy, until OK.
CEdCusFldDef::CEdCusFldDef(model::CusPlace& place, int field, ui::WindowHandle parent)
    : CBaseDlg(dlgid::ed_cus_fld_def::kDialog, parent, "DLG_EDCFLF.HTM"),
      m_place(place),
      m_field(field),
      m_def(place.defs[size_t(field < 0 ? std::clamp(place.count, 0, model::kCusMaxFields - 1) : field)]) {}

bool CEdCusFldDef::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetLimit(dlgid::ed_cus_fld_def::Name, int(model::kCusNameMax));
  SetText(dlgid::ed_cus_fld_def::Name, m_def.name);
  // The captions go in by array order, because OnOK stores the selected index as the type number.
  for (const char* c : kTypeCaptions) AddString(dlgid::ed_cus_fld_def::Type, c);
  SetCurSel(dlgid::ed_cus_fld_def::Type, m_def.type >= 0 && m_def.type < kTypeCount ? m_def.type : 0);
  SetFocus(dlgid::ed_cus_fld_def::Name);
  return false;
}

void CEdCusFldDef::OnOK() {
  std::string name = GetText(dlgid::ed_cus_fld_def::Name).substr(0, model::kCusNameMax);
  if (core::Trim(name).empty()) {
    core::MsgBoxId(57684, "Custom field name");
    SetFocus(dlgid::ed_cus_fld_def::Name);
    return;
  }
  int count = std::clamp(m_place.count, 0, model::kCusMaxFields);
  for (int i = 0; i < count; ++i) {
    // Skips the field being edited, so it can keep its name or change only its case. A new field
    // has index -1 and is compared with all the existing ones; "Date" clashes with "date".
    if (i == m_field || !core::EqualNoCase(m_place.defs[size_t(i)].name, name)) continue;
    core::MsgBoxId(61207, "Custom field", name);
    SetFocus(dlgid::ed_cus_fld_def::Name);
    SetEditSel(dlgid::ed_cus_fld_def::Name, 0, -1);
    return;
  }
  m_def.name = name;
  // No selection gives -1, which becomes type 0.
  m_def.type = std::max(0, GetCurSel(dlgid::ed_cus_fld_def::Type));
  // Picks the same slot as the constructor did. The count is left for Add to raise.
  int slot = m_field < 0 ? std::clamp(m_place.count, 0, model::kCusMaxFields - 1) : m_field;
  m_place.defs[size_t(slot)] = m_def;
  EndDialog(ui::kIdOk);
}

}  // namespace masters
