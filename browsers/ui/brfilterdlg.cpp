// The Filters and Filter Condition dialogs of the browser window.
#include "browsers/ui/brfilterdlg.h"

#include <cstdlib>

#include "browsers/filter.h"
#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/textutil.h"
#include "core/values/listbox.h"
#include "ids/dialogs/browsers.h"
#include "model/groups/grp.h"

namespace browsers {

namespace br_cond = dlgid::br_cond;
namespace br_filter = dlgid::br_filter;

namespace {

// A condition stores its operator as the position in these tables, so reordering one changes what
// existing conditions mean. In the text, account and group tables, positions 0 to 5 compare with a
// typed text; EnableByOp and OnOK test for that range.
const char* const kTextOps[] = {"Has", "Does not Have", "Begins With", "Does not Begin With",
                                "Ends With", "Does not End With", "Is Empty", "Is not Empty"};
const char* const kAccOps[] = {"Account Name Has", "Account Name Does not Have", "Account Name Begins With",
                               "Account Name Does not Begin With", "Account Name Ends With",
                               "Account Name Does not End With", "Account is Under", "Account is Immediately Under",
                               "Account is not Under", "Account is not Immediately Under"};
const char* const kGrpOps[] = {"Group Name Has", "Group Name Does not Have", "Group Name Begins With",
                               "Group Name Does not Begin With", "Group Name Ends With",
                               "Group Name Does not End With", "Group is Under", "Group is Immediately Under"};
// Position 0 needs no amount, and EnableByOp turns the amount box off for it.
const char* const kAmtOps[] = {"Select All Amounts", "Amounts Equal To", "Amounts Not Equal To",
                               "Amounts Greater or Equal", "Amounts Less or Equal"};
const char* const kIntOps[] = {"Equal To", "Not Equal To", "Greater or Equal", "Less or Equal"};
const char* const kFlagOps[] = {"Flag is OFF (No)", "Flag is ON (Yes)"};

// A type let through here also needs a list in Operators; without one, BuildOps cancels the dialog
// when such a column is selected.
bool Filterable(const BrCol& c) {
  if (c.flags & kColInternal) return false;
  switch (c.type) {
    case kColTypeDate: case kColTypeVoucher: case kColTypeLabel: case kColTypeEmpty: case kColTypeNumber2:
    case kColTypeStatus: return false;
    default: return true;
  }
}

}  // namespace

// With condition counts 0, 2, 0, 1 the second set moves to place 0 and the fourth to place 1,
// giving counts 2, 1, 0, 0 and setCount 2.
void CompactFilterSets(FilterBlock& block) {
  int n = 0;
  for (int s = 0; s < 4; ++s) {
    if (block.sets[size_t(s)].condCount <= 0) continue;
    // A set already in its place is skipped, since emptying the old place would empty the set
    // itself.
    if (s != n) {
      block.sets[size_t(n)] = block.sets[size_t(s)];
      block.sets[size_t(s)].condCount = 0;
    }
    ++n;
  }
  block.setCount = n;
}

// ---- Filter Condition

CBrCondDlg::CBrCondDlg(FilterCond& cond, const std::vector<BrCol>& cols)
    : CBaseDlg(br_cond::kDialog, nullptr, "DLG_FILTER.HTM"), out_(cond), work_(cond), cols_(cols) {}

std::vector<const char*> CBrCondDlg::Operators(int type) {
  auto all = [](const auto& table) { return std::vector<const char*>(std::begin(table), std::end(table)); };
  switch (type) {
    case kColTypeText: case kColTypeRemark: return all(kTextOps);
    case kColTypeAccount: return all(kAccOps);
    case kColTypeGroup: return all(kGrpOps);
    case kColTypeInt: return all(kIntOps);
    case kColTypeYesNo: return all(kFlagOps);
    default: return IsMoneyType(type) ? all(kAmtOps) : std::vector<const char*>{};
  }
}

// The list leaves out columns that cannot be filtered, so a list position is not a column index;
// the item data holds the index into cols_. The result is -1 when no column is selected.
int CBrCondDlg::ColumnType() const {
  const int sel = GetCurSel(br_cond::Column);
  return sel < 0 ? -1 : cols_[size_t(GetItemData(br_cond::Column, sel))].type;
}

bool CBrCondDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // The loop below reads names by visible position, so the list's view must be set up before it.
  model::GrpList().ShowAllNames();
  model::GrpList().FilterAccHolders();
  const core::ListboxServer& names = model::GrpList().NameList();
  for (int v = 0; v < names.VisibleCount(); ++v) SetItemData(br_cond::Group, AddString(br_cond::Group, names.NameAt(v)), names.IdAt(v));
  // The group is found by its id in the item data. If none matches, nothing is selected here, and
  // OnOK keeps the old group when that is still so.
  for (int i = 0; i < GetCount(br_cond::Group); ++i)
    if (GetItemData(br_cond::Group, i) == work_.group) SetCurSel(br_cond::Group, i);
  for (size_t c = 0; c < cols_.size(); ++c) {
    if (!Filterable(cols_[c])) continue;
    const int item = AddString(br_cond::Column, cols_[c].title);
    SetItemData(br_cond::Column, item, int64_t(c));
    if (int(c) == work_.column) SetCurSel(br_cond::Column, item);
  }
  // A new condition comes in with column -1 and so starts on the first column that can be
  // filtered.
  if (GetCurSel(br_cond::Column) < 0 && GetCount(br_cond::Column)) SetCurSel(br_cond::Column, 0);
  // After a change of column the old operator is not kept, because the same position can mean
  // something else for another type.
  On(br_cond::Column, ui::kSelChange, [this] { BuildOps(false); });
  On(br_cond::Ops, ui::kSelChange, [this] { EnableByOp(); });
  BuildOps(true);
  return true;
}

// Hides every value control, then shows and loads those of the column's type. Values come from
// work_, which typing does not change, so an entry typed for one column is not carried over to the
// next.
void CBrCondDlg::BuildOps(bool keepOp) {
  for (int id : {br_cond::Text, br_cond::TextLabel, br_cond::Group, br_cond::GroupLabel, br_cond::Number, br_cond::NumberLabel,
                 br_cond::Amount, br_cond::AmountLabel, br_cond::Zero, br_cond::Credit, br_cond::Debit})
    Show(id, false);
  ResetContent(br_cond::Ops);
  const int type = ColumnType();
  const std::vector<const char*> ops = Operators(type);
  if (ops.empty()) {
    EndDialog(ui::kIdCancel);
    return;
  }
  for (const char* op : ops) AddString(br_cond::Ops, op);
  // The stored operator is selected only if it lies inside this type's list. Otherwise this method
  // selects none, and OnOK does not close the dialog until there is one.
  if (keepOp && work_.op >= 0 && work_.op < int(ops.size())) SetCurSel(br_cond::Ops, work_.op);
  auto show = [this](std::initializer_list<int> ids) {
    for (int id : ids) Show(id, true);
  };
  switch (type) {
    case kColTypeText: case kColTypeRemark:
      show({br_cond::Text, br_cond::TextLabel});
      SetText(br_cond::Text, work_.text);
      break;
    case kColTypeAccount: case kColTypeGroup:
      show({br_cond::Text, br_cond::TextLabel, br_cond::Group, br_cond::GroupLabel});
      SetText(br_cond::Text, work_.text);
      break;
    case kColTypeInt:
      show({br_cond::Number, br_cond::NumberLabel});
      SetText(br_cond::Number, std::to_string(work_.number));
      break;
    case kColTypeYesNo: break;
    default:
      show({br_cond::Amount, br_cond::AmountLabel, br_cond::Zero});
      SetText(br_cond::Amount, core::Trim(core::AmtPlain(work_.amount, core::CompanyCtx().decimals)));
      // The amount flags are stored inverted: a set bit means an unchecked box, so 0 shows zero,
      // credit and debit amounts all checked.
      SetCheck(br_cond::Zero, !(work_.amtFlags & 4));
      if (IsSidedAmountType(type)) {
        show({br_cond::Credit, br_cond::Debit});
        SetCheck(br_cond::Credit, !(work_.amtFlags & 1));
        SetCheck(br_cond::Debit, !(work_.amtFlags & 2));
      }
      break;
  }
  // Comes last because it reads the operator selected above.
  EnableByOp();
}

void CBrCondDlg::EnableByOp() {
  const int type = ColumnType(), op = GetCurSel(br_cond::Ops);
  // With no operator selected, op is -1: textOp is false and op >= 6 fails too, so both the text
  // and the group are off.
  const bool textOp = op >= 0 && op <= 5;
  switch (type) {
    case kColTypeText: case kColTypeRemark:
      Enable(br_cond::Text, textOp);
      Enable(br_cond::TextLabel, textOp);
      break;
    case kColTypeAccount: case kColTypeGroup:
      Enable(br_cond::Text, textOp);
      Enable(br_cond::TextLabel, textOp);
      Enable(br_cond::Group, op >= 6);
      Enable(br_cond::GroupLabel, op >= 6);
      break;
    case kColTypeInt: case kColTypeYesNo: break;
    default: Enable(br_cond::Amount, op != 0); break;
  }
}

// The result is built in a copy. Each early return leaves the dialog open and the caller's
// condition untouched.
void CBrCondDlg::OnOK() {
  const int op = GetCurSel(br_cond::Ops), sel = GetCurSel(br_cond::Column);
  if (op < 0 || sel < 0) return;
  FilterCond c = work_;
  // Other fields start from work_, but the amount flags are cleared so that a column without
  // amounts carries none.
  c.amtFlags = 0;
  c.op = op;
  c.column = int32_t(GetItemData(br_cond::Column, sel));
  const int type = cols_[size_t(c.column)].type;
  switch (type) {
    case kColTypeText: case kColTypeRemark: case kColTypeAccount: case kColTypeGroup:
      if (op <= 5) {
        // Trimmed first, then cut to 99 bytes. A text operator without a text is not accepted.
        c.text = core::Trim(GetText(br_cond::Text)).substr(0, 99);
        if (c.text.empty()) return;
      } else if (type == kColTypeAccount || type == kColTypeGroup) {
        const int g = GetCurSel(br_cond::Group);
        if (g >= 0) c.group = int32_t(GetItemData(br_cond::Group, g));
      } else {
        // Only the two "Empty" operators of text and remark columns get here; they use no text, so
        // an old one is dropped.
        c.text.clear();
      }
      break;
    // A text that does not start with a number gives 0.
    case kColTypeInt: c.number = int32_t(std::strtol(GetText(br_cond::Number).c_str(), nullptr, 10)); break;
    case kColTypeYesNo: break;
    default:
      if (!core::TextToAmt(GetText(br_cond::Amount).c_str(), c.amount, core::CompanyCtx().decimals)) c.amount = 0;
      // With Zero and Debit unchecked and Credit checked the flags become 4 | 2 = 6. Columns
      // without sides never set bits 1 and 2.
      if (!GetCheck(br_cond::Zero)) c.amtFlags |= 4;
      if (IsSidedAmountType(type)) {
        if (!GetCheck(br_cond::Credit)) c.amtFlags |= 1;
        if (!GetCheck(br_cond::Debit)) c.amtFlags |= 2;
      }
      break;
  }
  out_ = c;
  EndDialog(ui::kIdOk);
}

// ---- Filters

CBrFilterDlg::CBrFilterDlg(FilterBlock& block, const std::vector<BrCol>& cols, uint32_t& vouSel, bool vouBrowser)
    : CBaseDlg(br_filter::kDialog, nullptr, "DLG_BRFILTER.HTM"), out_(block), work_(block), cols_(cols), vouSelOut_(vouSel),
      vou_(vouBrowser) {}

bool CBrFilterDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  CheckRadio(br_filter::AllSets, br_filter::AnySet, work_.anySet ? br_filter::AnySet : br_filter::AllSets);
  // Bits 1, 8 and 0x10 switch a box off, while 2 and 4 switch one on. A value of 0 therefore shows
  // Posted, Audited and Unaudited checked, and Unposted and Canceled unchecked.
  const uint32_t v = vouSelOut_;
  SetCheck(br_filter::Posted, !(v & 1));
  SetCheck(br_filter::Unposted, (v & 2) != 0);
  SetCheck(br_filter::Canceled, (v & 4) != 0);
  SetCheck(br_filter::Audited, !(v & 8));
  SetCheck(br_filter::Unaudited, !(v & 0x10));
  for (int id : {br_filter::VouGroup, br_filter::Posted, br_filter::Unposted, br_filter::Canceled, br_filter::Audited, br_filter::Unaudited}) Enable(id, vou_);
  for (int s = 0; s < 4; ++s)
    OnClick(br_filter::Set1 + s, [this, s] {
      // The all/any choice belongs to the set being left, so it is read before set_ changes;
      // afterwards it would land in the new set.
      Cur().anyCond = GetCheckedRadio(br_filter::All, br_filter::Any) == br_filter::Any;
      set_ = s;
      Fill();
    });
  OnClick(br_filter::Add, [this] {
    if (Cur().condCount >= 5) return;
    // The new condition stays in a local until OK, so Cancel adds nothing to the set.
    FilterCond c;
    c.column = -1;
    if (CBrCondDlg(c, cols_).DoModal() != ui::kIdOk) return;
    Cur().conds[size_t(Cur().condCount++)] = c;
    Fill();
  });
  // Shared by the Edit button and a double click. The condition dialog works on its own copy and
  // writes into the set's condition only on OK.
  auto edit = [this] {
    const int sel = GetCurSel(br_filter::List);
    if (sel < 0 || sel >= Cur().condCount) return;
    if (CBrCondDlg(Cur().conds[size_t(sel)], cols_).DoModal() == ui::kIdOk) Fill();
  };
  OnClick(br_filter::Edit, edit);
  On(br_filter::List, ui::kDblClick, edit);
  On(br_filter::List, ui::kSelChange, [this] { EnableButtons(); });
  OnClick(br_filter::Delete, [this] {
    const int sel = GetCurSel(br_filter::List);
    if (sel < 0 || sel >= Cur().condCount) return;
    // Later conditions move down one place and keep their order: deleting place 1 of 4 moves 2 to
    // 1 and 3 to 2.
    for (int i = sel; i + 1 < Cur().condCount; ++i) Cur().conds[size_t(i)] = Cur().conds[size_t(i + 1)];
    --Cur().condCount;
    Fill();
  });
  OnClick(br_filter::ClearSet, [this] {
    // Setting the count to 0 is enough, since the conditions are read only up to condCount.
    Cur().condCount = 0;
    Fill();
  });
  OnClick(br_filter::ClearAll, [this] {
    for (FilterSet& s : work_.sets) s.condCount = 0;
    Fill();
  });
  // Each pair is tied in both directions. Canceled has no partner and may be unchecked freely.
  Pair(br_filter::Posted, br_filter::Unposted);
  Pair(br_filter::Unposted, br_filter::Posted);
  Pair(br_filter::Audited, br_filter::Unaudited);
  Pair(br_filter::Unaudited, br_filter::Audited);
  Fill();
  if (Cur().condCount) SetCurSel(br_filter::List, 0);
  // Fill set the buttons before a row was selected; this second call turns Edit and Delete on for
  // the first row.
  EnableButtons();
  return true;
}

// Unchecking one box of a pair checks the other: one stays checked.
void CBrFilterDlg::Pair(int box, int other) {
  OnClick(box, [this, box, other] {
    if (!GetCheck(box) && !GetCheck(other)) SetCheck(other, 1);
  });
}

// Rebuilds the list, the all/any choice and the set captions from work_. Row i is condition i,
// which Edit and Delete rely on.
void CBrFilterDlg::Fill() {
  ResetContent(br_filter::List);
  // The limit of 5 holds even if the block came in with a larger count.
  for (int i = 0; i < Cur().condCount && i < 5; ++i) {
    const FilterCond& c = Cur().conds[size_t(i)];
    std::string text;
    // A condition may name a column this browser does not have; it is then listed with type -1 and
    // no title.
    const bool known = c.column >= 0 && size_t(c.column) < cols_.size();
    BrCondText(c, known ? cols_[size_t(c.column)].type : -1, text, known ? cols_[size_t(c.column)].title : "");
    AddString(br_filter::List, text);
  }
  CheckRadio(br_filter::All, br_filter::Any, Cur().anyCond ? br_filter::Any : br_filter::All);
  // The current set is shown in brackets, so with set_ 0 the first caption is "[Set &1]".
  for (int s = 0; s < 4; ++s) SetText(br_filter::Set1 + s, (set_ == s ? "[" : "") + ("Set &" + std::to_string(s + 1)) + (set_ == s ? "]" : ""));
  EnableButtons();
}

void CBrFilterDlg::EnableButtons() {
  Enable(br_filter::Add, Cur().condCount < 5);
  const bool sel = GetCurSel(br_filter::List) >= 0;
  Enable(br_filter::Edit, sel);
  Enable(br_filter::Delete, sel);
  Enable(br_filter::ClearSet, Cur().condCount > 0);
  for (int s = 0; s < 4; ++s) Show(br_filter::Pic1 + s, work_.sets[size_t(s)].condCount > 0);
  // Focus goes back to the list each time, also when the button just pressed has been disabled.
  SetFocus(br_filter::List);
}

void CBrFilterDlg::OnOK() {
  // Must come before CompactFilterSets, which can move the sets while set_ still holds the old
  // place.
  Cur().anyCond = GetCheckedRadio(br_filter::All, br_filter::Any) == br_filter::Any;
  work_.anySet = GetCheckedRadio(br_filter::AllSets, br_filter::AnySet) == br_filter::AnySet;
  CompactFilterSets(work_);
  // The reverse of the loading in OnInitDialog: with only Posted and Audited checked the value is
  // 0x10.
  uint32_t v = 0;
  if (!GetCheck(br_filter::Posted)) v |= 1;
  if (GetCheck(br_filter::Unposted)) v |= 2;
  if (GetCheck(br_filter::Canceled)) v |= 4;
  if (!GetCheck(br_filter::Audited)) v |= 8;
  if (!GetCheck(br_filter::Unaudited)) v |= 0x10;
  vouSelOut_ = v;
  out_ = work_;
  EndDialog(ui::kIdOk);
}

}  // namespace browsers
