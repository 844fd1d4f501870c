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

namespace cond = dlgid::br_cond;
namespace flt = dlgid::br_filter;

namespace {

const char* const kTextOps[] = {"Has", "Does not Have", "Begins With", "Does not Begin With",
                                "Ends With", "Does not End With", "Is Empty", "Is not Empty"};
const char* const kAccOps[] = {"Account Name Has", "Account Name Does not Have", "Account Name Begins With",
                               "Account Name Does not Begin With", "Account Name Ends With",
                               "Account Name Does not End With", "Account is Under", "Account is Immediately Under",
                               "Account is not Under", "Account is not Immediately Under"};
const char* const kGrpOps[] = {"Group Name Has", "Group Name Does not Have", "Group Name Begins With",
                               "Group Name Does not Begin With", "Group Name Ends With",
                               "Group Name Does not End With", "Group is Under", "Group is Immediately Under"};
const char* const kAmtOps[] = {"Select All Amounts", "Amounts Equal To", "Amounts Not Equal To",
                               "Amounts Greater or Equal", "Amounts Less or Equal"};
const char* const kIntOps[] = {"Equal To", "Not Equal To", "Greater or Equal", "Less or Equal"};
const char* const kFlagOps[] = {"Flag is OFF (No)", "Flag is ON (Yes)"};

bool Filterable(const BrCol& c) {
  if (c.flags & kColInternal) return false;
  switch (c.type) {
    case kColTypeDate: case kColTypeVoucher: case kColTypeLabel: case kColTypeEmpty: case kColTypeNumber2:
    case kColTypeStatus: return false;
    default: return true;
  }
}

}  // namespace

void CompactFilterSets(FilterBlock& block) {
  int n = 0;
  for (int s = 0; s < 4; ++s) {
    if (block.sets[size_t(s)].condCount <= 0) continue;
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
    : CBaseDlg(cond::kDialog, nullptr, "DLG_FILTER.HTM"), out_(cond), work_(cond), cols_(cols) {}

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

int CBrCondDlg::ColumnType() const {
  const int sel = GetCurSel(cond::Column);
  return sel < 0 ? -1 : cols_[size_t(GetItemData(cond::Column, sel))].type;
}

bool CBrCondDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  model::GrpList().ShowAllNames();
  model::GrpList().FilterAccHolders();
  const core::ListboxServer& names = model::GrpList().NameList();
  for (int v = 0; v < names.VisibleCount(); ++v) SetItemData(cond::Group, AddString(cond::Group, names.NameAt(v)), names.IdAt(v));
  for (int i = 0; i < GetCount(cond::Group); ++i)
    if (GetItemData(cond::Group, i) == work_.group) SetCurSel(cond::Group, i);
  for (size_t c = 0; c < cols_.size(); ++c) {
    if (!Filterable(cols_[c])) continue;
    const int item = AddString(cond::Column, cols_[c].title);
    SetItemData(cond::Column, item, int64_t(c));
    if (int(c) == work_.column) SetCurSel(cond::Column, item);
  }
  if (GetCurSel(cond::Column) < 0 && GetCount(cond::Column)) SetCurSel(cond::Column, 0);
  On(cond::Column, ui::kSelChange, [this] { BuildOps(false); });
  On(cond::Ops, ui::kSelChange, [this] { EnableByOp(); });
  BuildOps(true);
  return true;
}

void CBrCondDlg::BuildOps(bool keepOp) {
  for (int id : {cond::Text, cond::TextLabel, cond::Group, cond::GroupLabel, cond::Number, cond::NumberLabel,
                 cond::Amount, cond::AmountLabel, cond::Zero, cond::Credit, cond::Debit})
    Show(id, false);
  ResetContent(cond::Ops);
  const int type = ColumnType();
  const std::vector<const char*> ops = Operators(type);
  if (ops.empty()) {
    EndDialog(ui::kIdCancel);
    return;
  }
  for (const char* op : ops) AddString(cond::Ops, op);
  if (keepOp && work_.op >= 0 && work_.op < int(ops.size())) SetCurSel(cond::Ops, work_.op);
  auto show = [this](std::initializer_list<int> ids) {
    for (int id : ids) Show(id, true);
  };
  switch (type) {
    case kColTypeText: case kColTypeRemark:
      show({cond::Text, cond::TextLabel});
      SetText(cond::Text, work_.text);
      break;
    case kColTypeAccount: case kColTypeGroup:
      show({cond::Text, cond::TextLabel, cond::Group, cond::GroupLabel});
      SetText(cond::Text, work_.text);
      break;
    case kColTypeInt:
      show({cond::Number, cond::NumberLabel});
      SetText(cond::Number, std::to_string(work_.number));
      break;
    case kColTypeYesNo: break;
    default:
      show({cond::Amount, cond::AmountLabel, cond::Zero});
      SetText(cond::Amount, core::Trim(core::AmtPlain(work_.amount, core::CompanyCtx().decimals)));
      SetCheck(cond::Zero, !(work_.amtFlags & 4));
      if (IsSidedAmountType(type)) {
        show({cond::Credit, cond::Debit});
        SetCheck(cond::Credit, !(work_.amtFlags & 1));
        SetCheck(cond::Debit, !(work_.amtFlags & 2));
      }
      break;
  }
  EnableByOp();
}

void CBrCondDlg::EnableByOp() {
  const int type = ColumnType(), op = GetCurSel(cond::Ops);
  const bool textOp = op >= 0 && op <= 5;
  switch (type) {
    case kColTypeText: case kColTypeRemark:
      Enable(cond::Text, textOp);
      Enable(cond::TextLabel, textOp);
      break;
    case kColTypeAccount: case kColTypeGroup:
      Enable(cond::Text, textOp);
      Enable(cond::TextLabel, textOp);
      Enable(cond::Group, op >= 6);
      Enable(cond::GroupLabel, op >= 6);
      break;
    case kColTypeInt: case kColTypeYesNo: break;
    default: Enable(cond::Amount, op != 0); break;
  }
}

void CBrCondDlg::OnOK() {
  const int op = GetCurSel(cond::Ops), sel = GetCurSel(cond::Column);
  if (op < 0 || sel < 0) return;
  FilterCond c = work_;
  c.amtFlags = 0;
  c.op = op;
  c.column = int32_t(GetItemData(cond::Column, sel));
  const int type = cols_[size_t(c.column)].type;
  switch (type) {
    case kColTypeText: case kColTypeRemark: case kColTypeAccount: case kColTypeGroup:
      if (op <= 5) {
        c.text = core::Trim(GetText(cond::Text)).substr(0, 99);
        if (c.text.empty()) return;
      } else if (type == kColTypeAccount || type == kColTypeGroup) {
        const int g = GetCurSel(cond::Group);
        if (g >= 0) c.group = int32_t(GetItemData(cond::Group, g));
      } else {
        c.text.clear();
      }
      break;
    case kColTypeInt: c.number = int32_t(std::strtol(GetText(cond::Number).c_str(), nullptr, 10)); break;
    case kColTypeYesNo: break;
    default:
      if (!core::TextToAmt(GetText(cond::Amount).c_str(), c.amount, core::CompanyCtx().decimals)) c.amount = 0;
      if (!GetCheck(cond::Zero)) c.amtFlags |= 4;
      if (IsSidedAmountType(type)) {
        if (!GetCheck(cond::Credit)) c.amtFlags |= 1;
        if (!GetCheck(cond::Debit)) c.amtFlags |= 2;
      }
      break;
  }
  out_ = c;
  EndDialog(ui::kIdOk);
}

// ---- Filters

CBrFilterDlg::CBrFilterDlg(FilterBlock& block, const std::vector<BrCol>& cols, uint32_t& vouSel, bool vouBrowser)
    : CBaseDlg(flt::kDialog, nullptr, "DLG_BRFILTER.HTM"), out_(block), work_(block), cols_(cols), vouSelOut_(vouSel),
      vou_(vouBrowser) {}

bool CBrFilterDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  CheckRadio(flt::AllSets, flt::AnySet, work_.anySet ? flt::AnySet : flt::AllSets);
  const uint32_t v = vouSelOut_;
  SetCheck(flt::Posted, !(v & 1));
  SetCheck(flt::Unposted, (v & 2) != 0);
  SetCheck(flt::Canceled, (v & 4) != 0);
  SetCheck(flt::Audited, !(v & 8));
  SetCheck(flt::Unaudited, !(v & 0x10));
  for (int id : {flt::VouGroup, flt::Posted, flt::Unposted, flt::Canceled, flt::Audited, flt::Unaudited}) Enable(id, vou_);
  for (int s = 0; s < 4; ++s)
    OnClick(flt::Set1 + s, [this, s] {
      Cur().anyCond = GetCheckedRadio(flt::All, flt::Any) == flt::Any;
      set_ = s;
      Fill();
    });
  OnClick(flt::Add, [this] {
    if (Cur().condCount >= 5) return;
    FilterCond c;
    c.column = -1;
    if (CBrCondDlg(c, cols_).DoModal() != ui::kIdOk) return;
    Cur().conds[size_t(Cur().condCount++)] = c;
    Fill();
  });
  auto edit = [this] {
    const int sel = GetCurSel(flt::List);
    if (sel < 0 || sel >= Cur().condCount) return;
    if (CBrCondDlg(Cur().conds[size_t(sel)], cols_).DoModal() == ui::kIdOk) Fill();
  };
  OnClick(flt::Edit, edit);
  On(flt::List, ui::kDblClick, edit);
  On(flt::List, ui::kSelChange, [this] { EnableButtons(); });
  OnClick(flt::Delete, [this] {
    const int sel = GetCurSel(flt::List);
    if (sel < 0 || sel >= Cur().condCount) return;
    for (int i = sel; i + 1 < Cur().condCount; ++i) Cur().conds[size_t(i)] = Cur().conds[size_t(i + 1)];
    --Cur().condCount;
    Fill();
  });
  OnClick(flt::ClearSet, [this] {
    Cur().condCount = 0;
    Fill();
  });
  OnClick(flt::ClearAll, [this] {
    for (FilterSet& s : work_.sets) s.condCount = 0;
    Fill();
  });
  Pair(flt::Posted, flt::Unposted);
  Pair(flt::Unposted, flt::Posted);
  Pair(flt::Audited, flt::Unaudited);
  Pair(flt::Unaudited, flt::Audited);
  Fill();
  if (Cur().condCount) SetCurSel(flt::List, 0);
  EnableButtons();
  return true;
}

// Unchecking one box of a pair checks the other: one stays checked.
void CBrFilterDlg::Pair(int box, int other) {
  OnClick(box, [this, box, other] {
    if (!GetCheck(box) && !GetCheck(other)) SetCheck(other, 1);
  });
}

void CBrFilterDlg::Fill() {
  ResetContent(flt::List);
  for (int i = 0; i < Cur().condCount && i < 5; ++i) {
    const FilterCond& c = Cur().conds[size_t(i)];
    std::string text;
    const bool known = c.column >= 0 && size_t(c.column) < cols_.size();
    BrCondText(c, known ? cols_[size_t(c.column)].type : -1, text, known ? cols_[size_t(c.column)].title : "");
    AddString(flt::List, text);
  }
  CheckRadio(flt::All, flt::Any, Cur().anyCond ? flt::Any : flt::All);
  for (int s = 0; s < 4; ++s) SetText(flt::Set1 + s, (set_ == s ? "[" : "") + ("Set &" + std::to_string(s + 1)) + (set_ == s ? "]" : ""));
  EnableButtons();
}

void CBrFilterDlg::EnableButtons() {
  Enable(flt::Add, Cur().condCount < 5);
  const bool sel = GetCurSel(flt::List) >= 0;
  Enable(flt::Edit, sel);
  Enable(flt::Delete, sel);
  Enable(flt::ClearSet, Cur().condCount > 0);
  for (int s = 0; s < 4; ++s) Show(flt::Pic1 + s, work_.sets[size_t(s)].condCount > 0);
  SetFocus(flt::List);
}

void CBrFilterDlg::OnOK() {
  Cur().anyCond = GetCheckedRadio(flt::All, flt::Any) == flt::Any;
  work_.anySet = GetCheckedRadio(flt::AllSets, flt::AnySet) == flt::AnySet;
  CompactFilterSets(work_);
  uint32_t v = 0;
  if (!GetCheck(flt::Posted)) v |= 1;
  if (GetCheck(flt::Unposted)) v |= 2;
  if (GetCheck(flt::Canceled)) v |= 4;
  if (!GetCheck(flt::Audited)) v |= 8;
  if (!GetCheck(flt::Unaudited)) v |= 0x10;
  vouSelOut_ = v;
  out_ = work_;
  EndDialog(ui::kIdOk);
}

}  // namespace browsers
