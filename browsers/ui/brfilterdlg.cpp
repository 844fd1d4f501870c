// The Filters and Filter Condition dialogs of the browser window.
#include "browsers/ui/brfilterdlg.h"

#include <cstdlib>

#include "browsers/filter.h"
#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/textutil.h"
#include "core/values/listbox.h"
#include "model/groups/grp.h"

namespace browsers {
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
    case 4: case 7: case 8: case 11: case 13: case 17: return false;
    default: return true;
  }
}

bool SidedAmount(int type) { return type == 1 || type == 9 || type == 15 || type == 16; }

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
    : CBaseDlg(kTemplate, nullptr, "DLG_FILTER.HTM"), out_(cond), work_(cond), cols_(cols) {}

std::vector<const char*> CBrCondDlg::Operators(int type) {
  auto all = [](const auto& table) { return std::vector<const char*>(std::begin(table), std::end(table)); };
  switch (type) {
    case 0: case 14: return all(kTextOps);
    case 2: return all(kAccOps);
    case 3: return all(kGrpOps);
    case 1: case 5: case 9: case 10: case 15: case 16: return all(kAmtOps);
    case 6: return all(kIntOps);
    case 12: return all(kFlagOps);
    default: return {};
  }
}

int CBrCondDlg::ColumnType() const {
  const int sel = GetCurSel(kColumn);
  return sel < 0 ? -1 : cols_[size_t(GetItemData(kColumn, sel))].type;
}

bool CBrCondDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  model::GrpList().ShowAllNames();
  model::GrpList().FilterAccHolders();
  const core::ListboxServer& names = model::GrpList().NameList();
  for (int v = 0; v < names.VisibleCount(); ++v) SetItemData(kGroup, AddString(kGroup, names.NameAt(v)), names.IdAt(v));
  for (int i = 0; i < GetCount(kGroup); ++i)
    if (GetItemData(kGroup, i) == work_.group) SetCurSel(kGroup, i);
  for (size_t c = 0; c < cols_.size(); ++c) {
    if (!Filterable(cols_[c])) continue;
    const int item = AddString(kColumn, cols_[c].title);
    SetItemData(kColumn, item, int64_t(c));
    if (int(c) == work_.column) SetCurSel(kColumn, item);
  }
  if (GetCurSel(kColumn) < 0 && GetCount(kColumn)) SetCurSel(kColumn, 0);
  On(kColumn, ui::kSelChange, [this] { BuildOps(false); });
  On(kOps, ui::kSelChange, [this] { EnableByOp(); });
  BuildOps(true);
  return true;
}

void CBrCondDlg::BuildOps(bool keepOp) {
  for (int id : {kText, kTextLabel, kGroup, kGroupLabel, kNumber, kNumberLabel, kAmount, kAmountLabel, kZero, kCredit,
                 kDebit})
    Show(id, false);
  ResetContent(kOps);
  const int type = ColumnType();
  const std::vector<const char*> ops = Operators(type);
  if (ops.empty()) {
    EndDialog(ui::kIdCancel);
    return;
  }
  for (const char* op : ops) AddString(kOps, op);
  if (keepOp && work_.op >= 0 && work_.op < int(ops.size())) SetCurSel(kOps, work_.op);
  auto show = [this](std::initializer_list<int> ids) {
    for (int id : ids) Show(id, true);
  };
  switch (type) {
    case 0: case 14:
      show({kText, kTextLabel});
      SetText(kText, work_.text);
      break;
    case 2: case 3:
      show({kText, kTextLabel, kGroup, kGroupLabel});
      SetText(kText, work_.text);
      break;
    case 6:
      show({kNumber, kNumberLabel});
      SetText(kNumber, std::to_string(work_.number));
      break;
    case 12: break;
    default:
      show({kAmount, kAmountLabel, kZero});
      SetText(kAmount, core::Trim(core::AmtPlain(work_.amount, core::CompanyCtx().decimals)));
      SetCheck(kZero, !(work_.amtFlags & 4));
      if (SidedAmount(type)) {
        show({kCredit, kDebit});
        SetCheck(kCredit, !(work_.amtFlags & 1));
        SetCheck(kDebit, !(work_.amtFlags & 2));
      }
      break;
  }
  EnableByOp();
}

void CBrCondDlg::EnableByOp() {
  const int type = ColumnType(), op = GetCurSel(kOps);
  const bool textOp = op >= 0 && op <= 5;
  switch (type) {
    case 0: case 14:
      Enable(kText, textOp);
      Enable(kTextLabel, textOp);
      break;
    case 2: case 3:
      Enable(kText, textOp);
      Enable(kTextLabel, textOp);
      Enable(kGroup, op >= 6);
      Enable(kGroupLabel, op >= 6);
      break;
    case 6: case 12: break;
    default: Enable(kAmount, op != 0); break;
  }
}

void CBrCondDlg::OnOK() {
  const int op = GetCurSel(kOps), sel = GetCurSel(kColumn);
  if (op < 0 || sel < 0) return;
  FilterCond c = work_;
  c.amtFlags = 0;
  c.op = op;
  c.column = int32_t(GetItemData(kColumn, sel));
  const int type = cols_[size_t(c.column)].type;
  switch (type) {
    case 0: case 14: case 2: case 3:
      if (op <= 5) {
        c.text = core::Trim(GetText(kText)).substr(0, 99);
        if (c.text.empty()) return;
      } else if (type == 2 || type == 3) {
        const int g = GetCurSel(kGroup);
        if (g >= 0) c.group = int32_t(GetItemData(kGroup, g));
      } else {
        c.text.clear();
      }
      break;
    case 6: c.number = int32_t(std::strtol(GetText(kNumber).c_str(), nullptr, 10)); break;
    case 12: break;
    default:
      if (!core::TextToAmt(GetText(kAmount).c_str(), c.amount, core::CompanyCtx().decimals)) c.amount = 0;
      if (!GetCheck(kZero)) c.amtFlags |= 4;
      if (SidedAmount(type)) {
        if (!GetCheck(kCredit)) c.amtFlags |= 1;
        if (!GetCheck(kDebit)) c.amtFlags |= 2;
      }
      break;
  }
  out_ = c;
  EndDialog(ui::kIdOk);
}

// ---- Filters

CBrFilterDlg::CBrFilterDlg(FilterBlock& block, const std::vector<BrCol>& cols, uint32_t& vouSel, bool vouBrowser)
    : CBaseDlg(kTemplate, nullptr, "DLG_BRFILTER.HTM"), out_(block), work_(block), cols_(cols), vouSelOut_(vouSel),
      vou_(vouBrowser) {}

bool CBrFilterDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  CheckRadio(kAllSets, kAnySet, work_.anySet ? kAnySet : kAllSets);
  const uint32_t v = vouSelOut_;
  SetCheck(kPosted, !(v & 1));
  SetCheck(kUnposted, (v & 2) != 0);
  SetCheck(kCanceled, (v & 4) != 0);
  SetCheck(kAudited, !(v & 8));
  SetCheck(kUnaudited, !(v & 0x10));
  for (int id : {kVouGroup, kPosted, kUnposted, kCanceled, kAudited, kUnaudited}) Enable(id, vou_);
  for (int s = 0; s < 4; ++s)
    OnClick(kSet1 + s, [this, s] {
      Cur().anyCond = GetCheckedRadio(kAll, kAny) == kAny;
      set_ = s;
      Fill();
    });
  OnClick(kAdd, [this] {
    if (Cur().condCount >= 5) return;
    FilterCond c;
    c.column = -1;
    if (CBrCondDlg(c, cols_).DoModal() != ui::kIdOk) return;
    Cur().conds[size_t(Cur().condCount++)] = c;
    Fill();
  });
  auto edit = [this] {
    const int sel = GetCurSel(kList);
    if (sel < 0 || sel >= Cur().condCount) return;
    if (CBrCondDlg(Cur().conds[size_t(sel)], cols_).DoModal() == ui::kIdOk) Fill();
  };
  OnClick(kEdit, edit);
  On(kList, ui::kDblClick, edit);
  On(kList, ui::kSelChange, [this] { EnableButtons(); });
  OnClick(kDelete, [this] {
    const int sel = GetCurSel(kList);
    if (sel < 0 || sel >= Cur().condCount) return;
    for (int i = sel; i + 1 < Cur().condCount; ++i) Cur().conds[size_t(i)] = Cur().conds[size_t(i + 1)];
    --Cur().condCount;
    Fill();
  });
  OnClick(kClearSet, [this] {
    Cur().condCount = 0;
    Fill();
  });
  OnClick(kClearAll, [this] {
    for (FilterSet& s : work_.sets) s.condCount = 0;
    Fill();
  });
  Pair(kPosted, kUnposted);
  Pair(kUnposted, kPosted);
  Pair(kAudited, kUnaudited);
  Pair(kUnaudited, kAudited);
  Fill();
  if (Cur().condCount) SetCurSel(kList, 0);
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
  ResetContent(kList);
  for (int i = 0; i < Cur().condCount && i < 5; ++i) {
    const FilterCond& c = Cur().conds[size_t(i)];
    std::string text;
    const bool known = c.column >= 0 && size_t(c.column) < cols_.size();
    BrCondText(c, known ? cols_[size_t(c.column)].type : -1, text, known ? cols_[size_t(c.column)].title : "");
    AddString(kList, text);
  }
  CheckRadio(kAll, kAny, Cur().anyCond ? kAny : kAll);
  for (int s = 0; s < 4; ++s) SetText(kSet1 + s, (set_ == s ? "[" : "") + ("Set &" + std::to_string(s + 1)) + (set_ == s ? "]" : ""));
  EnableButtons();
}

void CBrFilterDlg::EnableButtons() {
  Enable(kAdd, Cur().condCount < 5);
  const bool sel = GetCurSel(kList) >= 0;
  Enable(kEdit, sel);
  Enable(kDelete, sel);
  Enable(kClearSet, Cur().condCount > 0);
  for (int s = 0; s < 4; ++s) Show(kPic1 + s, work_.sets[size_t(s)].condCount > 0);
  SetFocus(kList);
}

void CBrFilterDlg::OnOK() {
  Cur().anyCond = GetCheckedRadio(kAll, kAny) == kAny;
  work_.anySet = GetCheckedRadio(kAllSets, kAnySet) == kAnySet;
  CompactFilterSets(work_);
  uint32_t v = 0;
  if (!GetCheck(kPosted)) v |= 1;
  if (GetCheck(kUnposted)) v |= 2;
  if (GetCheck(kCanceled)) v |= 4;
  if (!GetCheck(kAudited)) v |= 8;
  if (!GetCheck(kUnaudited)) v |= 0x10;
  vouSelOut_ = v;
  out_ = work_;
  EndDialog(ui::kIdOk);
}

}  // namespace browsers
