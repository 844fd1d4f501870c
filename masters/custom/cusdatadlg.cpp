// CCusDataDlg: pages of 24 custom-field values, stored back by field type.
#include "masters/custom/cusdatadlg.h"

#include <algorithm>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/values/textutil.h"
#include "masters/custom/cusfield_row.h"
#include "ids/dialogs/masters.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusvalue.h"

namespace masters {

namespace cus_data = dlgid::cus_data;
// The slots' controls run in steps from their first ids to the last ones of the layout.
static_assert(cus_data::FirstLabel + 2 * (CCusDataDlg::kSlots - 1) == cus_data::LastLabel &&
              cus_data::FirstCombo + 2 * (CCusDataDlg::kSlots - 1) == cus_data::LastCombo &&
              cus_data::FirstNumber + CCusDataDlg::kSlots - 1 == cus_data::LastNumber &&
              cus_data::FirstDrop + CCusDataDlg::kSlots - 1 == cus_data::LastDrop);

namespace {
// Shows a record's custom-field values a page at a time and turns them back into one tab-separated
// block. The constructor copies the values out by field index and builds the display list in
// m_shown. ShowPage maps slots to fields through m_first and m_shown, and StorePage reads the
// controls back into m_values by the same mapping. Turn and OnOK both go through StorePage before
// they do anything else with the page. The caller's block is written only in OnOK, after the
// script check.
constexpr int kColumnPitch = 170;  // dialog units between the columns of slots

using core::Trim;

}  // namespace

// Keeps references to `defs` and `block`, so both must outlive the dialog.
CCusDataDlg::CCusDataDlg(int place, const model::CusPlace& defs, std::string& block, const model::CusValuesAsk& ask,
                         ui::WindowHandle parent)
    : CBaseDlg(cus_data::kDialog, parent, "DLG_CUSDATA.HTM", {.scriptPanel = true}),
      m_place(place),
      m_defs(defs),
      m_block(block),
      m_mask(ask.hiddenMask),
      m_record(ask.record),
      m_index(ask.index),
      m_row(ask.row),
      m_readOnly(ask.readOnly) {
  int count = std::clamp(defs.count, 0, model::kCusMaxFields);
  for (int i = 0; i < count; ++i) {
    // A mask, when given, replaces the definition's own flag: a field marked kCffHidden is shown
    // if its mask byte is 0.
    bool hidden = m_mask ? m_mask[i] != 0 : (defs.defs[size_t(i)].flags & model::kCffHidden) != 0;
    if (!hidden) m_shown.push_back(i);
  }
  // Stable, so fields with equal orders stay in index order: orders 1, 0, 1 give fields 1, 0, 2.
  std::stable_sort(m_shown.begin(), m_shown.end(), [&defs](int a, int b) {
    return defs.defs[size_t(a)].order < defs.defs[size_t(b)].order;
  });
  // Hidden fields are loaded too, because OnOK rebuilds the block from m_values and would
  // otherwise drop their values.
  for (int i = 0; i < model::kCusMaxFields; ++i)
    m_values[size_t(i)] = model::CCusData::ValueOf(block, i).substr(0, model::kCusValueMax);
}

// The slots in use on the current page: with 30 shown fields, 24 at m_first 0 and 6 at m_first 24.
int CCusDataDlg::PageCount() const { return std::min(kSlots, int(m_shown.size()) - m_first); }

bool CCusDataDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  if (m_shown.empty()) {
    EndDialog(ui::kIdCancel);
    return false;
  }
  // The script panel reads the record, its index and the row it belongs to.
  m_scriptData = dialogs::ScriptDataTable();
  m_scriptData.Add(m_record);
  m_scriptData.Add(m_index);
  m_scriptData.Add(m_row);
  SetScriptData(&m_scriptData);
  // ShowPage sets up the number edits through m_nums, so the slots are attached before the first
  // page is drawn.
  for (int s = 0; s < kSlots; ++s) {
    m_combos[size_t(s)].Attach(*this, ComboId(s));
    m_nums[size_t(s)].Attach(*this, NumberId(s));
    SetLimit(ComboId(s), int(model::kCusValueMax));
  }
  Narrow();
  Show(cus_data::Emblem, m_readOnly);
  if (m_readOnly) Enable(ui::kIdOk, false);
  OnClick(cus_data::Next, [this] { Turn(+1); });
  OnClick(cus_data::Prev, [this] { Turn(-1); });
  OnClick(dialogs::kNextFieldId, [this] {
    int focus = FocusId();
    int last = PageCount() - 1;
    // From the last used slot the key turns the page instead of moving on among the controls; with
    // Next disabled it falls back to plain navigation.
    bool onLast = last >= 0 && (focus == ComboId(last) || focus == DropId(last) || focus == NumberId(last));
    if (onLast && IsEnabled(cus_data::Next)) Turn(+1);
    else NextDlgCtrl();
  });
  ShowPage();
  SetFocus(SlotCtl(0));
  return false;
}

// Fewer than 9 fields take one column, 9 to 16 two: the right edge and the
// buttons move in by the unused columns.
void CCusDataDlg::Narrow() {
  int n = int(m_shown.size());
  int unused = n < 9 ? 2 : n < 17 ? 1 : 0;
  if (!unused) return;
  // With 5 fields two columns are unused and 340 dialog units are taken off, with 12 fields 170.
  // The shift is relative to the current positions, so this must run only once per dialog.
  int dx = DialogUnitsToPixels(ui::Rect{0, 0, kColumnPitch * unused, 0}).right;
  for (int id : {int(ui::kIdOk), int(ui::kIdCancel), cus_data::Next, cus_data::Prev, cus_data::Emblem}) {
    ui::Rect r = CtrlRect(id);
    MoveCtrl(id, ui::Rect{r.left - dx, r.top, r.right - dx, r.bottom});
  }
  ui::Rect g = CtrlRect(cus_data::Group);
  MoveCtrl(cus_data::Group, ui::Rect{g.left, g.top, g.right - dx, g.bottom});
  ui::Rect w = WindowRect();
  MoveWindow(ui::Rect{w.left, w.top, w.right - dx, w.bottom});
}

// Relies on m_ctl as ShowPage left it; a slot without a field answers with its label.
int CCusDataDlg::SlotCtl(int s) const {
  switch (m_ctl[size_t(s)]) {
    case kCombo: return ComboId(s);
    case kDropList: return DropId(s);
    case kNumber: return NumberId(s);
    default: return LabelId(s);
  }
}

void CCusDataDlg::ShowPage() {
  int count = PageCount();
  for (int s = 0; s < kSlots; ++s) {
    // The same slot may need another control on the next page, so all three are hidden before one
    // is chosen.
    for (int id : {ComboId(s), DropId(s), NumberId(s)}) Show(id, false);
    m_ctl[size_t(s)] = kNone;
    if (s >= count) {
      Show(LabelId(s), false);
      continue;
    }
    int field = m_shown[size_t(m_first + s)];
    const model::CusFldDef& def = m_defs.defs[size_t(field)];
    const std::string& value = m_values[size_t(field)];
    SetText(LabelId(s), def.name + " :");
    Show(LabelId(s), true);
    const masters::CusRowFill fill =
        masters::FillCusFieldRow(*this, m_nums[size_t(s)], {ComboId(s), DropId(s), NumberId(s)}, m_place, field, def,
                               value, {/*sortedLists=*/true, /*listFieldPicks=*/true});
    const int id = fill.id;
    m_ctl[size_t(s)] = fill.ctl == masters::CusRowCtl::kCombo      ? kCombo
                       : fill.ctl == masters::CusRowCtl::kDropList ? kDropList
                                                                 : kNumber;
    Show(id, true);
    Enable(id, !m_readOnly);
    Enable(LabelId(s), !m_readOnly);
  }
  // With 24 shown fields Next stays disabled (0 + 24 < 24 is false); a 25th enables it.
  Enable(cus_data::Next, m_first + kSlots < int(m_shown.size()));
  Enable(cus_data::Prev, m_first > 0);
}

// Stops at the first value that is refused; slots before it have already been stored in m_values.
bool CCusDataDlg::StorePage() {
  for (int s = 0; s < PageCount(); ++s) {
    int field = m_shown[size_t(m_first + s)];
    const model::CusFldDef& def = m_defs.defs[size_t(field)];
    int id = SlotCtl(s);
    // Text of the types other than string is cut to 29 characters before it is parsed.
    std::string text = GetText(id).substr(0, def.type == model::kCftString ? model::kCusValueMax : 29);
    std::string& out = m_values[size_t(field)];
    if (!model::CusValueFromTyped(def, text, out)) {
      SetFocus(id);
      return false;
    }
  }
  return true;
}

void CCusDataDlg::Turn(int delta) {
  // Storing comes before m_first changes, since StorePage uses m_first to find the field of each
  // slot.
  if (!StorePage()) return;
  int first = m_first + delta * kSlots;
  if (first < 0 || first >= int(m_shown.size())) return;
  m_first = first;
  ShowPage();
  // Going forward lands on the first slot and going back on the last, so the focus runs on across
  // pages.
  SetFocus(SlotCtl(delta > 0 ? 0 : PageCount() - 1));
}

void CCusDataDlg::OnOK() {
  if (m_readOnly || !StorePage()) return;
  int count = std::clamp(m_defs.count, 0, model::kCusMaxFields);
  std::string block;
  // Empty values keep their tab so that later ones stay at their index: "a", "", "c" gives "a",
  // two tabs, "c". Only the tabs at the end are dropped.
  for (int i = 0; i < count; ++i) {
    if (i) block += '\t';
    block += m_values[size_t(i)];
  }
  while (!block.empty() && block.back() == '\t') block.pop_back();
  // A refusal leaves the dialog open and the caller's block unchanged.
  if (!ScriptValidate()) return;
  m_block = block;
  EndDialog(ui::kIdOk);
}

}  // namespace masters
