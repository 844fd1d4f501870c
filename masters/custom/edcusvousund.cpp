// CEdCusVouSund: one entry of a custom voucher type.
#include "masters/custom/edcusvousund.h"

#include "core/values/company_context.h"
#include "core/host/msgbox.h"
#include "dialogs/pickdlg.h"
#include "ids/dialogs/masters.h"
#include "model/accounts/acc.h"
#include "model/custom/cusvou_rules.h"
#include "model/groups/grp.h"
#include "model/vouchers/buffer/voutype.h"

namespace masters {

namespace ed_cus_vou_sund = dlgid::ed_cus_vou_sund;

namespace {
// Index of the last text in kBaseCaptions. It switches the factor fields for the formula fields,
// and CusVouEntryAmount tests the same number as a literal, so the two must move together.
constexpr int kFormulaBase = 22;
constexpr int kMsgFormula = 61708;  // why the formula cannot be worked out
// The index is the stored roundType: 0 nearest, 1 up, 2 down. OnOK derives a sundry's sign from
// these values.
const char* const kRoundCaptions[] = {"Round the Price to Nearest", "Round Up the Price to Nearest",
                                      "Round Down the Price to Nearest"};
// The index is stored as amtBasedOn, so the order must not change: 0 to 3 are the totals and
// counts, 4 to 12 the previous one to nine entries, 13 to 21 the first to ninth sundry, and 22 the
// formula.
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

// The bare pointer carries no length, so a caller must keep its index within 0 to 22 here and 0 to
// 2 for the rounding texts.
const char* const* CusVouBaseCaptions() { return kBaseCaptions; }
const char* const* CusVouRoundCaptions() { return kRoundCaptions; }

// Gives the signType that raises the voucher total: 1 on a type of side 1, otherwise 0. An unknown
// type also gives 0.
int AddSignOf(int vouType) {
  const model::VouType* t = model::GetVouType(vouType);
  return t && t->side == 1 ? 1 : 0;
}
int LessSignOf(int vouType) { return 1 - AddSignOf(vouType); }

// Ticks the groups already in the set, lets the user change them and reads the ticks back. Returns
// 1 on OK; on cancel it returns 0 and the set is unchanged. The list is shared, so its filter and
// ticks are replaced on each call.
int PickGroupSet(int vouType, int side, bool firstLine, model::GrpSet& set, bool clear) {
  model::CGrpList& groups = model::GrpList();
  if (firstLine) groups.FilterByVouMask(vouType, side);
  else groups.FilterByVouMask2(vouType, side);
  core::ListboxServer& names = groups.NameList();
  names.UncheckAll();
  for (int v = 0; v < names.VisibleCount(); ++v) {
    int32_t g = names.IdAt(v);
    // The set is a bit array of 32-bit words: group 37 is bit 5 of word 1. The range check keeps
    // ids outside 0 to 1023 from indexing past the words.
    if (g >= 0 && g < 32 * 32 && (set[size_t(g / 32)] >> (g % 32) & 1u)) names.SetCheck(v, true);
  }
  dialogs::CLstDlg dlg(&names, "Select Group", {.multiSelect = true});
  if (dlg.DoModal() != ui::kIdOk) return 0;
  groups.GetSelSet(set.data(), clear ? 1 : 0);
  return 1;
}

// The entry is held by reference for the write-back in OnOK and must outlive the dialog; the
// controls are filled from m_copy. An invalid type becomes 0.
CEdCusVouSund::CEdCusVouSund(model::CusVouEntry& entry, const std::string& caption, int vouType, SundParts parts,
                             int mode, int32_t useCount, ui::WindowHandle parent)
    : CBaseDlg(ed_cus_vou_sund::kDialog, parent, "DLG_ED_CUSVOUSUND.HTM"),
      m_copy(entry),
      m_entry(entry),
      m_caption(caption),
      m_type(model::IsVouType(vouType) ? vouType : 0),
      m_first(parts.firstLine),
      m_amount(parts.amountPart),
      m_place(parts.place),
      m_mode(mode),
      m_uses(useCount) {}

// Controls are filled first, then hidden or disabled by mode, and the two Sync methods run last
// because they work from the state of the check boxes and radio buttons.
bool CEdCusVouSund::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  if (!m_caption.empty()) SetWindowText(m_caption);
  SetLimit(ed_cus_vou_sund::Prompt, int(model::kCusNameMax));
  SetText(ed_cus_vou_sund::Prompt, m_copy.prompt);
  // The default account: the accounts the type allows on the entry's side.
  model::CAccList& accs = model::AccList();
  // A sign left to the user, signType 2, counts as side 0 here and in PickGroups. The filter is
  // set on the shared account list before the combo is filled from it.
  int side = m_copy.signType == 1 ? 1 : 0;
  if (m_first) accs.FilterByVouType(side, m_type, 1);
  else accs.FilterByVouType2(side, m_type, 1);
  m_acc.Attach(*this, ed_cus_vou_sund::Acc);
  m_acc.Init(&accs.NameIndex(), m_copy.acc);
  m_acc.Fill();
  SetCheck(ed_cus_vou_sund::EditAcc, (m_copy.flags & model::kCveEditAcc) ? 1 : 0);
  SetCheck(ed_cus_vou_sund::UnderGrp, (m_copy.flags & model::kCveAccUnderGrp) ? 1 : 0);
  OnClick(ed_cus_vou_sund::EditAcc, [this] { SyncAccount(); });
  OnClick(ed_cus_vou_sund::UnderGrp, [this] { SyncAccount(); });
  OnClick(ed_cus_vou_sund::SelGrp, [this] { PickGroups(); });
  // The amount part.
  const int dec = core::CompanyCtx().decimals;
  m_amt.Attach(*this, ed_cus_vou_sund::Amt);
  m_amt.Setup(-1, dec);
  m_amt.SetAmount(m_copy.amt);
  m_mul.Attach(*this, ed_cus_vou_sund::Mul);
  // The factor takes four decimals whatever the company uses for amounts.
  m_mul.Setup(-1, 4);
  m_mul.SetAmount(m_copy.mulFactor);
  m_round.Attach(*this, ed_cus_vou_sund::RoundTo);
  m_round.Setup(-1, dec);
  m_round.SetAmount(m_copy.roundTo);
  for (const char* c : kBaseCaptions) AddString(ed_cus_vou_sund::Base, c);
  // A stored value outside the list falls back to the first choice, as it does for the rounding
  // type below.
  SetCurSel(ed_cus_vou_sund::Base, m_copy.amtBasedOn >= 0 && m_copy.amtBasedOn <= kFormulaBase ? m_copy.amtBasedOn : 0);
  for (const char* c : kRoundCaptions) AddString(ed_cus_vou_sund::RoundType, c);
  SetCurSel(ed_cus_vou_sund::RoundType, m_copy.roundType >= 0 && m_copy.roundType <= 2 ? m_copy.roundType : 0);
  SetText(ed_cus_vou_sund::FormulaHelp, kFormulaHelpText);
  SetLimit(ed_cus_vou_sund::Formula, int(model::kCusNameMax));
  SetText(ed_cus_vou_sund::Formula, m_copy.formula);
  SetCheck(ed_cus_vou_sund::Tax, m_copy.isItemTax ? 1 : 0);
  SetCheck(ed_cus_vou_sund::EditPerc, m_copy.isEditPerc ? 1 : 0);
  SetCheck(ed_cus_vou_sund::EditAmt, m_copy.isEditAmt ? 1 : 0);
  // amtType is the offset from RadBal, so 2 selects RadBal + 2, and OnOK subtracts RadBal again.
  // The radio ids must therefore stay in the order of the stored values.
  int type = m_copy.amtType >= 0 && m_copy.amtType <= 4 ? m_copy.amtType : 0;
  CheckRadio(ed_cus_vou_sund::RadBal, ed_cus_vou_sund::RadItems, ed_cus_vou_sund::RadBal + type);
  for (int id = ed_cus_vou_sund::RadBal; id <= ed_cus_vou_sund::RadItems; ++id) OnClick(id, [this, id] {
      CheckRadio(ed_cus_vou_sund::RadBal, ed_cus_vou_sund::RadItems, id);
      SyncAmount();
    });
  On(ed_cus_vou_sund::Base, ui::kSelChange, [this] { SyncAmount(); });
  OnClick(ed_cus_vou_sund::Tax, [this] { SyncAmount(); });
  // The sign: Add, Less or chosen by the user.
  SetSign(m_copy.signType == 2 ? ed_cus_vou_sund::User : m_copy.signType == AddSignOf(m_type) ? ed_cus_vou_sund::Add : ed_cus_vou_sund::Less);
  for (int id : {ed_cus_vou_sund::Add, ed_cus_vou_sund::Less, ed_cus_vou_sund::User}) OnClick(id, [this, id] { SetSign(id); });
  // The factor controls share their place with the formula's; the layout hides both.
  for (int id : {ed_cus_vou_sund::MulLabel, ed_cus_vou_sund::Mul, ed_cus_vou_sund::Tax, ed_cus_vou_sund::EditPerc}) Show(id, true);
  // Item totals, item tax and the sign choice belong to sundries only. SyncAmount repeats the mode
  // test for Tax, or it would show that box again.
  if (m_mode != kSundry) {
    for (int id : {ed_cus_vou_sund::RadItems, ed_cus_vou_sund::Tax, ed_cus_vou_sund::Add, ed_cus_vou_sund::Less, ed_cus_vou_sund::User, ed_cus_vou_sund::SignGroup}) Show(id, false);
  }
  // A restriction only limits accounts, so the amount part and the prompt are switched off.
  // SyncAmount returns early under the same condition and so does not enable them again.
  if (m_mode == kRestrict || !m_amount) {
    for (int id : {ed_cus_vou_sund::RadBal, ed_cus_vou_sund::RadGiven, ed_cus_vou_sund::RadBased, ed_cus_vou_sund::RadRound, ed_cus_vou_sund::RadItems, ed_cus_vou_sund::Amt, ed_cus_vou_sund::Base,
                   ed_cus_vou_sund::Mul, ed_cus_vou_sund::MulLabel, ed_cus_vou_sund::Tax, ed_cus_vou_sund::EditPerc, ed_cus_vou_sund::Formula, ed_cus_vou_sund::FormulaLabel, ed_cus_vou_sund::FormulaHelp,
                   ed_cus_vou_sund::RoundType, ed_cus_vou_sund::RoundTo, ed_cus_vou_sund::RoundLabel, ed_cus_vou_sund::EditAmt})
      Enable(id, false);
    Enable(ed_cus_vou_sund::Prompt, false);
  }
  SyncAccount();
  SyncAmount();
  SetFocus(m_mode == kRestrict ? ed_cus_vou_sund::Acc : ed_cus_vou_sund::Prompt);
  return false;
}

// Clearing UnderGrp along with EditAcc means OnOK cannot store the group flag without the
// user-selectable flag.
void CEdCusVouSund::SyncAccount() {
  bool edit = GetCheck(ed_cus_vou_sund::EditAcc) != 0;
  if (!edit) SetCheck(ed_cus_vou_sund::UnderGrp, 0);
  // Once vouchers exist an account choice cannot be narrowed to groups.
  bool locked = m_uses != 0 && !(m_copy.flags & model::kCveAccUnderGrp);
  Enable(ed_cus_vou_sund::UnderGrp, edit && !locked);
  Enable(ed_cus_vou_sund::SelGrp, edit && GetCheck(ed_cus_vou_sund::UnderGrp) != 0);
}

// Visibility follows the selected base and enabling follows the radio button. With the formula
// base selected under another amount type, the formula fields therefore show but are disabled.
void CEdCusVouSund::SyncAmount() {
  if (m_mode == kRestrict || !m_amount) return;
  int r = GetCheckedRadio(ed_cus_vou_sund::RadBal, ed_cus_vou_sund::RadItems);
  bool based = r == ed_cus_vou_sund::RadBased;
  bool formula = GetCurSel(ed_cus_vou_sund::Base) == kFormulaBase;
  Enable(ed_cus_vou_sund::Amt, r == ed_cus_vou_sund::RadGiven);
  Enable(ed_cus_vou_sund::Base, based);
  for (int id : {ed_cus_vou_sund::Mul, ed_cus_vou_sund::MulLabel, ed_cus_vou_sund::EditPerc}) {
    Show(id, !formula);
    Enable(id, based);
  }
  // The percentage then comes from the account, so the factor is not typed. This must follow the
  // loop above, which enables the factor for every based amount.
  if (based && GetCheck(ed_cus_vou_sund::Tax)) Enable(ed_cus_vou_sund::Mul, false);
  Show(ed_cus_vou_sund::Tax, !formula && m_mode == kSundry);
  Enable(ed_cus_vou_sund::Tax, based);
  for (int id : {ed_cus_vou_sund::Formula, ed_cus_vou_sund::FormulaLabel, ed_cus_vou_sund::FormulaHelp}) {
    Show(id, formula);
    Enable(id, based);
  }
  Enable(ed_cus_vou_sund::RoundType, r == ed_cus_vou_sund::RadRound);
  Enable(ed_cus_vou_sund::RoundTo, r == ed_cus_vou_sund::RadRound);
  Enable(ed_cus_vou_sund::RoundLabel, r == ed_cus_vou_sund::RadRound);
  // A rounding entry gets its sign from the rounding type in OnOK, so the buttons are disabled and
  // cleared. After going back to another amount type none is checked, and OnOK asks for a sign.
  if (m_mode == kSundry) {
    bool rounding = r == ed_cus_vou_sund::RadRound;
    for (int id : {ed_cus_vou_sund::Add, ed_cus_vou_sund::Less, ed_cus_vou_sund::User}) Enable(id, !rounding);
    if (rounding) SetSign(0);
  }
}

// The three sign buttons' ids are not in one range: checked one by one.
void CEdCusVouSund::SetSign(int id) {
  // An id that matches no button, such as 0, clears all three.
  for (int b : {ed_cus_vou_sund::Add, ed_cus_vou_sund::Less, ed_cus_vou_sund::User}) SetCheck(b, b == id ? 1 : 0);
}

// Returns the id of the checked button, or 0 when there is none.
int CEdCusVouSund::Sign() const {
  for (int b : {ed_cus_vou_sund::Add, ed_cus_vou_sund::Less, ed_cus_vou_sund::User})
    if (GetCheck(b)) return b;
  return 0;
}

// The choice goes into m_copy, where OnOK starts from, so it reaches the caller's entry on OK and
// is dropped on cancel.
void CEdCusVouSund::PickGroups() {
  int side = m_copy.signType == 1 ? 1 : 0;
  PickGroupSet(m_type, side, m_first, m_copy.grpList, m_uses == 0);
}

// The amount part against the rules the store and voucher entry hold it to
// (cusvou_rules.h), told by the field it is typed in. The sign is the sign
// buttons' own (set below), and the other fields come from lists that
// hold nothing else.
bool CEdCusVouSund::AmountKeepsRules(const model::CusVouEntry& e) {
  const model::CusEntryFault fault = model::EntryFault(e, m_place);
  switch (fault.field) {
    case model::CusEntryField::kFormula:
      core::MsgBoxId(kMsgFormula, fault.text);
      SetFocus(ed_cus_vou_sund::Formula);
      return false;
    case model::CusEntryField::kRoundTo:
      // A zero rounding unit gets the message also used for a missing fixed amount; any other bad
      // value gets the one shared with the factor.
      core::MsgBoxId(e.roundTo == 0 ? 57682 : 57689, "Round To");
      SetFocus(ed_cus_vou_sund::RoundTo);
      return false;
    case model::CusEntryField::kFactor:
      core::MsgBoxId(57689, "Factor");
      SetFocus(ed_cus_vou_sund::Mul);
      return false;
    default: return true;
  }
}

// Everything is collected in a local entry and assigned to the caller's at the very end. A failed
// check leaves the caller's entry as it was and the dialog open, with the focus on the field
// concerned.
void CEdCusVouSund::OnOK() {
  model::CusVouEntry e = m_copy;
  e.prompt = GetText(ed_cus_vou_sund::Prompt).substr(0, model::kCusNameMax);
  e.formula = GetText(ed_cus_vou_sund::Formula).substr(0, model::kCusNameMax);
  e.acc = m_acc.GetSelId();
  e.flags = 0;
  if (GetCheck(ed_cus_vou_sund::EditAcc)) e.flags |= model::kCveEditAcc;
  if (GetCheck(ed_cus_vou_sund::UnderGrp)) e.flags |= model::kCveAccUnderGrp;
  // A restriction keeps the amount fields it came with, such as the amtType and isEditAmt set by
  // CEdCusVouDef::Restriction.
  if (m_amount && m_mode != kRestrict) {
    e.amt = m_amt.GetAmount();
    e.mulFactor = m_mul.GetAmount();
    e.roundTo = m_round.GetAmount();
    // A list without a selection gives a negative index, which is stored as 0.
    e.roundType = std::max(0, GetCurSel(ed_cus_vou_sund::RoundType));
    int r = GetCheckedRadio(ed_cus_vou_sund::RadBal, ed_cus_vou_sund::RadItems);
    e.amtType = r ? r - ed_cus_vou_sund::RadBal : 0;
    // For the other amount types amtBasedOn keeps its earlier value.
    if (e.amtType == 2) e.amtBasedOn = std::max(0, GetCurSel(ed_cus_vou_sund::Base));
    e.isItemTax = GetCheck(ed_cus_vou_sund::Tax) ? 1 : 0;
    e.isEditPerc = GetCheck(ed_cus_vou_sund::EditPerc) ? 1 : 0;
    e.isEditAmt = GetCheck(ed_cus_vou_sund::EditAmt) ? 1 : 0;
    // A fixed amount of zero is accepted only when the amount can be changed during voucher entry.
    if (e.amtType == 1 && e.amt == 0 && !e.isEditAmt) {
      core::MsgBoxId(57682, "Amount");
      SetFocus(ed_cus_vou_sund::Amt);
      return;
    }
    if (!AmountKeepsRules(e)) return;
  }
  if (m_mode == kSundry) {
    if (e.amtType == 3) {
      // Rounding up adds, rounding down lessens, and rounding to nearest may go either way, hence
      // 2. On a type of side 1, up gives 1 and down gives 0; on side 0 the two swap.
      e.signType = e.roundType == 1 ? AddSignOf(m_type) : e.roundType == 2 ? LessSignOf(m_type) : 2;
    } else {
      int s = Sign();
      if (s == 0) {
        core::MsgBoxId(57731);
        SetFocus(ed_cus_vou_sund::Add);
        return;
      }
      // Add and Less are turned into the stored side of the type; the remaining button, User, is
      // stored as 2. OnInitDialog makes the reverse conversion.
      e.signType = s == ed_cus_vou_sund::Add ? AddSignOf(m_type) : s == ed_cus_vou_sund::Less ? LessSignOf(m_type) : 2;
    }
  }
  m_entry = e;
  EndDialog(ui::kIdOk);
}

}  // namespace masters
