// CEdCusVouSund: one entry of a custom voucher type.
#include "masters/custom/edcusvousund.h"

#include "core/company_context.h"
#include "core/msgbox.h"
#include "dialogs/pickdlg.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/vouchers/voutype.h"

namespace masters {

namespace {
constexpr int kPrompt = 1326, kAcc = 1044, kEditAcc = 1288, kUnderGrp = 1289, kSelGrp = 1282, kRadBal = 1290,
              kRadGiven = 1291, kRadBased = 1292, kRadRound = 1293, kRadItems = 1294, kAmt = 1029, kBase = 1084,
              kMulLabel = 1760, kMul = 1030, kTax = 1018, kEditPerc = 1019, kFormulaLabel = 1753, kFormula = 1752,
              kFormulaHelp = 1754, kRoundLabel = 1761, kRoundType = 1244, kRoundTo = 1245, kEditAmt = 1017,
              kSignGroup = 1762, kAdd = 1013, kLess = 1521, kUser = 1124;
constexpr int kFormulaBase = 22;
const char* const kRoundCaptions[] = {"Round the Price to Nearest", "Round Up the Price to Nearest",
                                      "Round Down the Price to Nearest"};
const char* const kBaseCaptions[] = {
    "Based on Sale/Purchase Amount.", "Based on Qty.", "Based on Running Total", "Based on No. of Item Entries",
    "Based on Prev. Entry", "Based on Total of Prev. 2 Entries", "Based on Total of Prev. 3 Entries",
    "Based on Total of Prev. 4 Entries", "Based on Total of Prev. 5 Entries", "Based on Total of Prev. 6 Entries",
    "Based on Total of Prev. 7 Entries", "Based on Total of Prev. 8 Entries", "Based on Total of Prev. 9 Entries",
    "Based on 1st Sundry Entry", "Based on 2nd Sundry Entry", "Based on 3rd Sundry Entry",
    "Based on 4th Sundry Entry", "Based on 5th Sundry Entry", "Based on 6th Sundry Entry",
    "Based on 7th Sundry Entry", "Based on 8th Sundry Entry", "Based on 9th Sundry Entry", "Formula"};
constexpr const char* kFormulaHelpText =
    "Use following variables in formula\r\nspTotal : Sale / Purchase Amount\r\nqty : Quantity\r\nrTotal : Running "
    "Total\r\nnItems : No of item entries\r\n\r\nOperators : + - * /\n\nUse a1, a2.. to access amounts in first "
    "entry, second entry etc.";
}  // namespace

const char* const* CusVouBaseCaptions() { return kBaseCaptions; }
const char* const* CusVouRoundCaptions() { return kRoundCaptions; }

int AddSignOf(int vouType) {
  const model::VouType* t = model::GetVouType(vouType);
  return t && t->side == 1 ? 1 : 0;
}
int LessSignOf(int vouType) { return 1 - AddSignOf(vouType); }

int PickGroupSet(int vouType, int side, bool firstLine, model::GrpSet& set, bool clear) {
  model::CGrpList& groups = model::GrpList();
  if (firstLine) groups.FilterByVouMask(vouType, side);
  else groups.FilterByVouMask2(vouType, side);
  core::ListboxServer& names = groups.NameList();
  names.UncheckAll();
  for (int v = 0; v < names.VisibleCount(); ++v) {
    int32_t g = names.IdAt(v);
    if (g >= 0 && g < 32 * 32 && (set[size_t(g / 32)] >> (g % 32) & 1u)) names.SetCheck(v, true);
  }
  shell::CLstDlg dlg(&names, "Select Group", true, -1, false);
  if (dlg.DoModal() != ui::kIdOk) return 0;
  groups.GetSelSet(set.data(), clear ? 1 : 0);
  return 1;
}

CEdCusVouSund::CEdCusVouSund(model::CusVouEntry& entry, const std::string& caption, int vouType, bool firstLine,
                             bool amountPart, int mode, int32_t useCount, ui::WindowHandle parent)
    : CBaseDlg(218, parent, "DLG_ED_CUSVOUSUND.HTM"),
      m_copy(entry),
      m_entry(entry),
      m_caption(caption),
      m_type(model::IsVouType(vouType) ? vouType : 0),
      m_first(firstLine),
      m_amount(amountPart),
      m_mode(mode),
      m_uses(useCount) {}

bool CEdCusVouSund::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  if (!m_caption.empty()) SetWindowText(m_caption);
  SetLimit(kPrompt, int(model::kCusNameMax));
  SetText(kPrompt, m_copy.prompt);
  // The default account: the accounts the type allows on the entry's side.
  model::CAccList& accs = model::AccList();
  int side = m_copy.signType == 1 ? 1 : 0;
  if (m_first) accs.FilterByVouType(side, m_type, 1);
  else accs.FilterByVouType2(side, m_type, 1);
  m_acc.Attach(*this, kAcc);
  m_acc.Init(&accs.NameIndex(), m_copy.acc);
  m_acc.Fill();
  SetCheck(kEditAcc, (m_copy.flags & model::kCveEditAcc) ? 1 : 0);
  SetCheck(kUnderGrp, (m_copy.flags & model::kCveAccUnderGrp) ? 1 : 0);
  OnClick(kEditAcc, [this] { SyncAccount(); });
  OnClick(kUnderGrp, [this] { SyncAccount(); });
  OnClick(kSelGrp, [this] { PickGroups(); });
  // The amount part.
  const int dec = core::CompanyCtx().decimals;
  m_amt.Attach(*this, kAmt);
  m_amt.Setup(-1, dec);
  m_amt.SetAmount(m_copy.amt);
  m_mul.Attach(*this, kMul);
  m_mul.Setup(-1, 4);
  m_mul.SetAmount(m_copy.mulFactor);
  m_round.Attach(*this, kRoundTo);
  m_round.Setup(-1, dec);
  m_round.SetAmount(m_copy.roundTo);
  for (const char* c : kBaseCaptions) AddString(kBase, c);
  SetCurSel(kBase, m_copy.amtBasedOn >= 0 && m_copy.amtBasedOn <= kFormulaBase ? m_copy.amtBasedOn : 0);
  for (const char* c : kRoundCaptions) AddString(kRoundType, c);
  SetCurSel(kRoundType, m_copy.roundType >= 0 && m_copy.roundType <= 2 ? m_copy.roundType : 0);
  SetText(kFormulaHelp, kFormulaHelpText);
  SetLimit(kFormula, int(model::kCusNameMax));
  SetText(kFormula, m_copy.formula);
  SetCheck(kTax, m_copy.isItemTax ? 1 : 0);
  SetCheck(kEditPerc, m_copy.isEditPerc ? 1 : 0);
  SetCheck(kEditAmt, m_copy.isEditAmt ? 1 : 0);
  int type = m_copy.amtType >= 0 && m_copy.amtType <= 4 ? m_copy.amtType : 0;
  CheckRadio(kRadBal, kRadItems, kRadBal + type);
  for (int id = kRadBal; id <= kRadItems; ++id) OnClick(id, [this, id] {
      CheckRadio(kRadBal, kRadItems, id);
      SyncAmount();
    });
  On(kBase, ui::kSelChange, [this] { SyncAmount(); });
  OnClick(kTax, [this] { SyncAmount(); });
  // The sign: Add, Less or chosen by the user.
  SetSign(m_copy.signType == 2 ? kUser : m_copy.signType == AddSignOf(m_type) ? kAdd : kLess);
  for (int id : {kAdd, kLess, kUser}) OnClick(id, [this, id] { SetSign(id); });
  // The factor controls share their place with the formula's; the layout hides both.
  for (int id : {kMulLabel, kMul, kTax, kEditPerc}) Show(id, true);
  if (m_mode != kSundry) {
    for (int id : {kRadItems, kTax, kAdd, kLess, kUser, kSignGroup}) Show(id, false);
  }
  if (m_mode == kRestrict || !m_amount) {
    for (int id : {kRadBal, kRadGiven, kRadBased, kRadRound, kRadItems, kAmt, kBase, kMul, kMulLabel, kTax, kEditPerc,
                   kFormula, kFormulaLabel, kFormulaHelp, kRoundType, kRoundTo, kRoundLabel, kEditAmt})
      Enable(id, false);
    Enable(kPrompt, false);
  }
  SyncAccount();
  SyncAmount();
  SetFocus(m_mode == kRestrict ? kAcc : kPrompt);
  return false;
}

void CEdCusVouSund::SyncAccount() {
  bool edit = GetCheck(kEditAcc) != 0;
  if (!edit) SetCheck(kUnderGrp, 0);
  // Once vouchers exist an account choice cannot be narrowed to groups.
  bool locked = m_uses != 0 && !(m_copy.flags & model::kCveAccUnderGrp);
  Enable(kUnderGrp, edit && !locked);
  Enable(kSelGrp, edit && GetCheck(kUnderGrp) != 0);
}

void CEdCusVouSund::SyncAmount() {
  if (m_mode == kRestrict || !m_amount) return;
  int r = GetCheckedRadio(kRadBal, kRadItems);
  bool based = r == kRadBased;
  bool formula = GetCurSel(kBase) == kFormulaBase;
  Enable(kAmt, r == kRadGiven);
  Enable(kBase, based);
  for (int id : {kMul, kMulLabel, kEditPerc}) {
    Show(id, !formula);
    Enable(id, based);
  }
  if (based && GetCheck(kTax)) Enable(kMul, false);
  Show(kTax, !formula && m_mode == kSundry);
  Enable(kTax, based);
  for (int id : {kFormula, kFormulaLabel, kFormulaHelp}) {
    Show(id, formula);
    Enable(id, based);
  }
  Enable(kRoundType, r == kRadRound);
  Enable(kRoundTo, r == kRadRound);
  Enable(kRoundLabel, r == kRadRound);
  if (m_mode == kSundry) {
    bool rounding = r == kRadRound;
    for (int id : {kAdd, kLess, kUser}) Enable(id, !rounding);
    if (rounding) SetSign(0);
  }
}

// The three sign buttons' ids are not in one range: checked one by one.
void CEdCusVouSund::SetSign(int id) {
  for (int b : {kAdd, kLess, kUser}) SetCheck(b, b == id ? 1 : 0);
}

int CEdCusVouSund::Sign() const {
  for (int b : {kAdd, kLess, kUser})
    if (GetCheck(b)) return b;
  return 0;
}

void CEdCusVouSund::PickGroups() {
  int side = m_copy.signType == 1 ? 1 : 0;
  PickGroupSet(m_type, side, m_first, m_copy.grpList, m_uses == 0);
}

void CEdCusVouSund::OnOK() {
  model::CusVouEntry e = m_copy;
  e.prompt = GetText(kPrompt).substr(0, model::kCusNameMax);
  e.formula = GetText(kFormula).substr(0, model::kCusNameMax);
  e.acc = m_acc.GetSelId();
  e.flags = 0;
  if (GetCheck(kEditAcc)) e.flags |= model::kCveEditAcc;
  if (GetCheck(kUnderGrp)) e.flags |= model::kCveAccUnderGrp;
  if (m_amount && m_mode != kRestrict) {
    e.amt = m_amt.GetAmount();
    e.mulFactor = m_mul.GetAmount();
    e.roundTo = m_round.GetAmount();
    e.roundType = std::max(0, GetCurSel(kRoundType));
    int r = GetCheckedRadio(kRadBal, kRadItems);
    e.amtType = r ? r - kRadBal : 0;
    if (e.amtType == 2) e.amtBasedOn = std::max(0, GetCurSel(kBase));
    e.isItemTax = GetCheck(kTax) ? 1 : 0;
    e.isEditPerc = GetCheck(kEditPerc) ? 1 : 0;
    e.isEditAmt = GetCheck(kEditAmt) ? 1 : 0;
    if (e.amtType == 1 && e.amt == 0 && !e.isEditAmt) {
      core::MsgBoxId(57682, "Amount");
      SetFocus(kAmt);
      return;
    }
    if (e.amtType == 3 && e.roundTo == 0) {
      core::MsgBoxId(57682, "Round To");
      SetFocus(kRoundTo);
      return;
    }
  }
  if (m_mode == kSundry) {
    if (e.amtType == 3) {
      e.signType = e.roundType == 1 ? AddSignOf(m_type) : e.roundType == 2 ? LessSignOf(m_type) : 2;
    } else {
      int s = Sign();
      if (s == 0) {
        core::MsgBoxId(57731);
        SetFocus(kAdd);
        return;
      }
      e.signType = s == kAdd ? AddSignOf(m_type) : s == kLess ? LessSignOf(m_type) : 2;
    }
  }
  m_entry = e;
  EndDialog(ui::kIdOk);
}

}  // namespace masters
