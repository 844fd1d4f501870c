// The definition dialogs of custom voucher types: the shared name, numbering
// and custom-field parts, and the entry lists of the two families that have them.
#include "masters/custom/edcusvoudef.h"

#include <algorithm>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/masters.h"
#include "masters/custom/cuslst.h"
#include "masters/custom/edcusvousund.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusvou.h"
#include "model/custom/cusvou_rules.h"
#include "model/groups/grp.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/buffer/voutype.h"

namespace masters {

namespace {
// The definition's entries or series outside their rules, a line each.
constexpr int kMsgOutsideRules = 61707;
// The controls of CusVouDefDlg have one id in its three layouts.
namespace ed_cus_vou_def = dlgid::ed_cus_vou_def;
namespace ed_cus_vou_def_fa = dlgid::ed_cus_vou_def_fa;
namespace ed_cus_vou_oth = dlgid::ed_cus_vou_oth;
// The base class uses the ed_cus_vou_def ids for whichever of the three templates is open. If one
// layout numbered a shared control differently, the build stops here instead of the base class
// addressing the wrong control at run time.
static_assert(ed_cus_vou_def::Name == ed_cus_vou_def_fa::Name && ed_cus_vou_def::Name == ed_cus_vou_oth::Name && ed_cus_vou_def::Series == ed_cus_vou_def_fa::Series &&
              ed_cus_vou_def::Series == ed_cus_vou_oth::Series && ed_cus_vou_def::NewSeries == ed_cus_vou_def_fa::NewSeries && ed_cus_vou_def::NewSeries == ed_cus_vou_oth::NewSeries &&
              ed_cus_vou_def::EditSeries == ed_cus_vou_def_fa::EditSeries && ed_cus_vou_def::EditSeries == ed_cus_vou_oth::EditSeries && ed_cus_vou_def::Fields == ed_cus_vou_def_fa::Fields &&
              ed_cus_vou_def::Fields == ed_cus_vou_oth::Fields);
// The order is part of the meaning: CEdCusVouDefFa::OnInitDialog works out side, line and group
// set from the index, so a reordering here must be matched in its kSet.
constexpr int kGrpButtons[] = {ed_cus_vou_def_fa::FirstDebit, ed_cus_vou_def_fa::RestDebit, ed_cus_vou_def_fa::FirstCredit, ed_cus_vou_def_fa::RestCredit};

std::string Num(double x) { return core::Trim(std::string(core::AmtTextRaw(x, core::CompanyCtx().decimals))); }

// An unknown voucher type has no record to name it, so the title then ends in empty brackets.
std::string Caption(const model::CusVouRec& r) {
  const model::VouType* t = model::GetVouType(r.vouType);
  return std::string("Custom Voucher Definition (") + (t ? t->name : "") + ")";
}
}  // namespace

// The user-selectable flag is tested first, so a default account stored beside it does not show in
// the list. A negative acc means no account and gives an empty cell.
std::string CusVouEntryAccount(const model::CusVouEntry& e) {
  if (e.flags & model::kCveEditAcc) return "User Selectable Account";
  return e.acc >= 0 ? model::AccList().NameIndex().NameOf(e.acc) : std::string();
}

// amtType picks the wording, and its values follow the radio buttons of CEdCusVouSund, counted
// from RadBal. An unknown type gives an empty cell.
std::string CusVouEntryAmount(const model::CusVouEntry& e) {
  switch (e.amtType) {
    case 0: return "Voucher Balancing Entry";
    case 1: return "Fixed Amount (" + Num(e.amt) + ")";
    case 2: {
      // The caption table has 23 texts, 0 to 22, and no length of its own, so the index is checked
      // before use. The tax test comes before the formula test: an entry with isItemTax set shows
      // the tax wording even when its base is 22.
      std::string s = e.amtBasedOn >= 0 && e.amtBasedOn <= 22 ? CusVouBaseCaptions()[e.amtBasedOn] : "";
      if (e.isItemTax) return s + " (As Per Tax Percentage in the Account)";
      if (e.amtBasedOn == 22) return s + " (" + e.formula + " )";
      return s + " (Multiply by " + Num(e.mulFactor) + ")";
    }
    // With roundType 1 and roundTo 5 the text is "Round Up the Price to Nearest" followed by the 5
    // as Num formats it. A roundType outside 0 to 2 leaves just the number.
    case 3:
      return std::string(e.roundType >= 0 && e.roundType <= 2 ? CusVouRoundCaptions()[e.roundType] : "") + " " +
             Num(e.roundTo);
    case 4: return "Based on Total of Item Amount";
    default: return "";
  }
}

// rec is held by reference for the write-back in OnOK, so it must outlive the dialog. The use
// count is read once here, and the locks in the derived dialogs rest on that value.
CusVouDefDlg::CusVouDefDlg(int templateId, const char* help, model::CusVouRec& rec, CusVouSlot at,
                           ui::WindowHandle parent)
    : CBaseDlg(templateId, parent, help),
      m_copy(rec),
      m_rec(rec),
      m_slot(at.slot),
      m_new(at.isNew),
      m_uses(model::CusVou().GetUseCount(at.slot)) {}

// m_series owns the list and the combo is handed a plain pointer to it, so the list is a member
// that lives as long as the dialog. Each call builds a fresh list, which is how a series just
// added or edited comes to show.
void CusVouDefDlg::FillSeries(int32_t select) {
  m_series.reset(model::VNum().FillList(m_copy.vouType));
  m_seriesCombo.Init(m_series.get(), select);
  m_seriesCombo.Fill();
}

// Derived dialogs call this first and then fill their own controls. The combo must be attached
// before FillSeries, and m_shownSeries must hold what was preselected, because OnOK compares the
// choice with it.
bool CusVouDefDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetWindowText(Caption(m_copy));
  SetLimit(ed_cus_vou_def::Name, int(model::kCusNameMax));
  SetText(ed_cus_vou_def::Name, m_copy.name);
  m_seriesCombo.Attach(*this, ed_cus_vou_def::Series);
  const model::SeriesTypeOf series = model::OpenCompanySeries();
  // Only an existing type can hold a stored series that does not fit. A new one has nothing to
  // tell the user about.
  m_seriesToTell = !m_new && !model::SeriesFits(m_copy, series);
  m_shownSeries = model::SeriesNumbering(m_copy, series);
  FillSeries(m_shownSeries);
  RegisterCombo(&m_seriesCombo, ed_cus_vou_def::Series);
  // Adding and editing go through the shared numbering list and not through m_copy. A negative
  // slot leaves the combo as it was; otherwise the list is rebuilt with that series selected.
  OnClick(ed_cus_vou_def::NewSeries, [this] {
    int slot = model::VNum().AddSeries(m_copy.vouType);
    if (slot >= 0) FillSeries(slot);
  });
  OnClick(ed_cus_vou_def::EditSeries, [this] {
    int slot = m_seriesCombo.GetSelId();
    if (slot >= 0 && model::VNum().EditSeries(slot)) FillSeries(slot);
  });
  OnClick(ed_cus_vou_def::Fields, [this] {
    static constexpr int kPlaces[] = {model::kCusPlaceVou, model::kCusPlaceADr, model::kCusPlaceACr,
                                      model::kCusPlaceIDr, model::kCusPlaceICr};
    // The place list opens again after each choice, so several places can be set in one go. Any
    // result outside the ForVouchers to OutLines range ends the loop.
    for (;;) {
      CLstVCus places(m_copy.vouType);
      int r = places.DoModal();
      if (r < dlgid::lst_v_cus::ForVouchers || r > dlgid::lst_v_cus::OutLines) break;
      // The offset serves both kPlaces and masks, so the button ids, kPlaces and the masks must
      // keep one order. The second button gives place 1, hence kCusPlaceADr + vouType with
      // masks[1]. The masks belong to m_copy and reach the caller's record only on OK.
      const int place = r - dlgid::lst_v_cus::ForVouchers;
      model::CusData().SelectShown(kPlaces[place] + m_copy.vouType, m_copy.masks[size_t(place)].data());
    }
  });
  SetFocus(ed_cus_vou_def::Name);
  return false;
}

// Nothing reaches m_rec until the name and the rules have both passed. Each early return keeps the
// dialog open with m_copy holding what was taken so far.
void CusVouDefDlg::OnOK() {
  std::string name = GetText(ed_cus_vou_def::Name).substr(0, model::kCusNameMax);
  // The type's own slot is passed so that its present name can be kept; a new type has no slot yet
  // and passes -1.
  if (!model::CusVou().CheckName(name, m_new ? -1 : m_slot)) {
    SetFocus(ed_cus_vou_def::Name);
    SetEditSel(ed_cus_vou_def::Name, 0, -1);
    return;
  }
  m_copy.name = name;
  // A series the box put in place of the stored one is named at the first
  // OK (below) rather than saved unseen; a series the person chose is taken.
  const int series = m_seriesCombo.GetSelId();
  // On the first OK with the substituted series untouched, vNumSer keeps its stored value, so the
  // rule check below still sees the series that does not fit. The flag is then cleared, and a
  // second OK takes the series shown in the box.
  const bool tell = m_seriesToTell && series == m_shownSeries;
  m_seriesToTell = false;
  if (series >= 0 && !tell) m_copy.vNumSer = series;
  // This must come before the rule check, which has to see the family's final values, such as
  // isFixed for a journal type.
  StoreFamily();
  // An entry whose amount cannot be worked out, or a series not of the
  // type, would keep the type from entering vouchers: told, and kept open.
  if (const std::string faults = model::CusVouFaultText(m_copy, model::OpenCompanySeries()); !faults.empty()) {
    core::MsgBoxIdWarn(kMsgOutsideRules, faults);
    return;
  }
  m_rec = m_copy;
  EndDialog(ui::kIdOk);
}

// ---- Sales/purchase ----------------------------------------------------------

CEdCusVouDef::CEdCusVouDef(model::CusVouRec& rec, CusVouSlot at, ui::WindowHandle parent)
    : CusVouDefDlg(dlgid::ed_cus_vou_def::kDialog, "DLG_ED_CUSVOUDEF.HTM", rec, at, parent) {}

// Sets up the list on top of the shared part. The cell callback reads m_copy each time it is
// asked, so after a change Refill only has to correct the row count and the selection.
bool CEdCusVouDef::OnInitDialog() {
  CusVouDefDlg::OnInitDialog();
  // An invalid type falls back to entry 0 of the table, which keeps the index in range.
  const model::VouType& t = model::kVouType[model::IsVouType(m_copy.vouType) ? m_copy.vouType : 0];
  if (t.side == 0) SetText(dlgid::ed_cus_vou_def::Sale, "&Purchase Account Restrictions");
  m_view.Attach(*this, dlgid::ed_cus_vou_def::List);
  m_view.SetCellText([this](int row, int, int col) -> std::string {
    if (row < 0 || row >= m_copy.sundCount) return "";
    const model::CusVouEntry& e = m_copy.sundries[size_t(row)];
    // Add and Less depend on the side of the type. On a type of side 1, signType 1 reads "Add" and
    // 0 reads "Less"; on side 0 it is the reverse. The value 2, chosen by the user, leaves the
    // cell blank.
    if (col == 0)
      return e.signType == 2 ? "" : e.signType == AddSignOf(m_copy.vouType) ? "Add" : "Less";
    return col == 1 ? CusVouEntryAccount(e) : CusVouEntryAmount(e);
  });
  m_view.Init(nullptr, -1, {{"", 8, false}, {"Account", 20, false}, {"Amount", 72, false}});
  Refill(0);
  // Once the type is in use its number of sundries is frozen, though single entries can still be
  // edited. The handlers check m_uses again themselves.
  if (m_uses != 0) {
    Enable(dlgid::ed_cus_vou_def::Add, false);
    Enable(dlgid::ed_cus_vou_def::Delete, false);
  }
  if (!t.hasSundry)
    for (int id : {dlgid::ed_cus_vou_def::SundLabel, dlgid::ed_cus_vou_def::List, dlgid::ed_cus_vou_def::Add,
                   dlgid::ed_cus_vou_def::Edit, dlgid::ed_cus_vou_def::Delete})
      Enable(id, false);
  OnClick(dlgid::ed_cus_vou_def::Party, [this] { Restriction(true); });
  OnClick(dlgid::ed_cus_vou_def::Sale, [this] { Restriction(false); });
  OnClick(dlgid::ed_cus_vou_def::Add, [this] { EditSundry(-1, true); });
  OnClick(dlgid::ed_cus_vou_def::Edit, [this] { EditSundry(m_view.GetSelRow(), false); });
  On(dlgid::ed_cus_vou_def::List, ui::kDblClick, [this] { EditSundry(m_view.GetSelRow(), false); });
  OnClick(dlgid::ed_cus_vou_def::Delete, [this] {
    int row = m_view.GetSelRow();
    if (row < 0 || row >= m_copy.sundCount || m_uses != 0) return;
    // Later entries move up one place and the freed last slot is reset. Deleting row 0 of three
    // moves 1 to 0 and 2 to 1, clears slot 2 and leaves a count of 2.
    for (int i = row; i + 1 < m_copy.sundCount; ++i) m_copy.sundries[size_t(i)] = m_copy.sundries[size_t(i + 1)];
    m_copy.sundries[size_t(--m_copy.sundCount)] = model::CusVouEntry{};
    Refill(row);
  });
  return false;
}

// The count is forced into 0 to kCusVouMaxEntries first, since the rows and the array indexes rest
// on it. The wanted row is clamped too: after deleting row 4 of five, Refill(4) selects row 3.
void CEdCusVouDef::Refill(int row) {
  m_copy.sundCount = std::clamp(m_copy.sundCount, 0, model::kCusVouMaxEntries);
  m_view.SetRowCount(m_copy.sundCount);
  if (m_copy.sundCount) m_view.SelectRow(std::clamp(row, 0, m_copy.sundCount - 1));
}

// Party and goods account always stand on opposite sides: on a type of side 1 the party gets
// signType 0 and the sale account 1, otherwise the reverse. These fixed values go into m_copy
// before the dialog opens, so they stay there even if it is cancelled.
void CEdCusVouDef::Restriction(bool party) {
  const int outward = model::kVouType[model::IsVouType(m_copy.vouType) ? m_copy.vouType : 0].side == 1;
  model::CusVouEntry& e = party ? m_copy.party : m_copy.sale;
  e.signType = party ? (outward ? 0 : 1) : (outward ? 1 : 0);
  e.isEditAmt = 1;
  e.amtType = 1;
  std::string caption = party ? "Party Restrictions" : outward ? "Sale Account Restrictions"
                                                               : "Purchase Account Restrictions";
  CEdCusVouSund dlg(e, caption, m_copy.vouType, {.firstLine = true, .amountPart = false}, CEdCusVouSund::kRestrict, m_uses);
  dlg.DoModal();
}

// A new entry is built in a local variable and appended only after OK, so cancelling leaves the
// list and its count alone. An existing entry is passed by reference, and CEdCusVouSund writes to
// it only on its own OK.
void CEdCusVouDef::EditSundry(int row, bool isNew) {
  if (isNew) {
    if (m_uses != 0) return;
    if (m_copy.sundCount >= model::kCusVouMaxEntries) {
      core::MsgBoxId(32802, model::kCusVouMaxEntries, "sundry entries");
      return;
    }
    model::CusVouEntry e;
    model::CCusVou::InitEntry(e);
    e.signType = 2;
    // A new sundry starts with every group visible under the type's filter allowed. The filter and
    // the ticks live in the shared group list, so they are set afresh before the selection is read
    // into grpList.
    model::GrpList().FilterByVouMask2(m_copy.vouType, 0);
    model::GrpList().NameList().UncheckAll();
    for (int v = 0; v < model::GrpList().NameList().VisibleCount(); ++v) model::GrpList().NameList().SetCheck(v, true);
    model::GrpList().GetSelSet(e.grpList.data(), 1);
    // The place passed is the index the entry will get when appended, so its amount rule is
    // checked for the right position.
    CEdCusVouSund dlg(e, "", m_copy.vouType, {.firstLine = false, .amountPart = true, .place = m_copy.sundCount},
                      CEdCusVouSund::kSundry, m_uses);
    if (dlg.DoModal() != ui::kIdOk) return;
    m_copy.sundries[size_t(m_copy.sundCount++)] = e;
    Refill(m_copy.sundCount - 1);
    return;
  }
  if (row < 0 || row >= m_copy.sundCount) return;
  CEdCusVouSund dlg(m_copy.sundries[size_t(row)], "", m_copy.vouType,
                    {.firstLine = false, .amountPart = true, .place = row}, CEdCusVouSund::kSundry, m_uses);
  if (dlg.DoModal() == ui::kIdOk) Refill(row);
}

// ---- Journal -------------------------------------------------------------------

CEdCusVouDefFa::CEdCusVouDefFa(model::CusVouRec& rec, CusVouSlot at, ui::WindowHandle parent)
    : CusVouDefDlg(dlgid::ed_cus_vou_def_fa::kDialog, "DLG_ED_CUSVOUDEFFA.HTM", rec, at, parent) {}

bool CEdCusVouDefFa::OnInitDialog() {
  CusVouDefDlg::OnInitDialog();
  m_view.Attach(*this, dlgid::ed_cus_vou_def_fa::List);
  m_view.SetCellText([this](int row, int, int col) -> std::string {
    if (row < 0 || row >= m_copy.entryCount) return "";
    const model::CusVouEntry& e = m_copy.entries[size_t(row)];
    if (col == 0) return e.signType == 1 ? "Cr" : "Dr";
    return col == 1 ? CusVouEntryAccount(e) : CusVouEntryAmount(e);
  });
  m_view.Init(nullptr, -1, {{"", 8, false}, {"Account", 20, false}, {"Amount", 72, false}});
  OnClick(ed_cus_vou_def_fa::Restrict, [this] { SetMode(false); });
  OnClick(dlgid::ed_cus_vou_def_fa::Fixed, [this] { SetMode(true); });
  // An index below 2 is debit and the others credit; an even index is the first line and an odd
  // one the rest. Button 2 therefore means side 1, first line, kCrFirst.
  for (int i = 0; i < 4; ++i)
    OnClick(kGrpButtons[i], [this, i] {
      // Order of the buttons: first debit, rest debit, first credit, rest credit.
      static constexpr int kSet[] = {model::CusVouRec::kDrFirst, model::CusVouRec::kDrRest,
                                     model::CusVouRec::kCrFirst, model::CusVouRec::kCrRest};
      PickGroupSet(m_copy.vouType, i >= 2 ? 1 : 0, i % 2 == 0, m_copy.grpLists[size_t(kSet[i])], m_uses == 0);
    });
  OnClick(dlgid::ed_cus_vou_def_fa::Add, [this] { AddEntry(0); });
  OnClick(dlgid::ed_cus_vou_def_fa::AddCr, [this] { AddEntry(1); });
  // The Edit button and a double click share this handler. Journal mode has no sign buttons, so an
  // entry keeps the side it was added with.
  auto edit = [this] {
    int row = m_view.GetSelRow();
    if (row < 0 || row >= m_copy.entryCount) return;
    model::CusVouEntry& e = m_copy.entries[size_t(row)];
    CEdCusVouSund dlg(e, e.signType == 1 ? "Edit Cr Entry" : "Edit Dr Entry", m_copy.vouType,
                      {.firstLine = false, .amountPart = true, .place = row}, CEdCusVouSund::kJournal, m_uses);
    if (dlg.DoModal() == ui::kIdOk) Refill(row);
  };
  OnClick(dlgid::ed_cus_vou_def_fa::Edit, edit);
  On(dlgid::ed_cus_vou_def_fa::List, ui::kDblClick, edit);
  OnClick(dlgid::ed_cus_vou_def_fa::Delete, [this] {
    int row = m_view.GetSelRow();
    // Rows 0 and 1 cannot be removed, so deleting never disturbs the debit and credit pair the
    // entry order starts with.
    if (row < 2 || row >= m_copy.entryCount) return;  // the first two stay
    for (int i = row; i + 1 < m_copy.entryCount; ++i) m_copy.entries[size_t(i)] = m_copy.entries[size_t(i + 1)];
    m_copy.entries[size_t(--m_copy.entryCount)] = model::CusVouEntry{};
    Refill(row);
  });
  // This comes last because it needs the attached list and sets the enabled state of the controls
  // from the stored mode.
  SetMode(m_copy.isFixed != 0);
  return false;
}

// The two check boxes act as a pair and are set before Refill, which reads Fixed to decide on the
// Add buttons. Switching to group restrictions only disables the list; its entries stay in m_copy.
void CEdCusVouDefFa::SetMode(bool fixed) {
  SetCheck(ed_cus_vou_def_fa::Restrict, fixed ? 0 : 1);
  SetCheck(dlgid::ed_cus_vou_def_fa::Fixed, fixed ? 1 : 0);
  for (int id : kGrpButtons) Enable(id, !fixed);
  for (int id : {dlgid::ed_cus_vou_def_fa::List, dlgid::ed_cus_vou_def_fa::Edit, dlgid::ed_cus_vou_def_fa::Delete})
    Enable(id, fixed);
  Refill(m_view.GetSelRow());
}

void CEdCusVouDefFa::Refill(int row) {
  m_copy.entryCount = std::clamp(m_copy.entryCount, 0, model::kCusVouMaxEntries);
  m_view.SetRowCount(m_copy.entryCount);
  if (m_copy.entryCount) m_view.SelectRow(std::clamp(row, 0, m_copy.entryCount - 1));
  bool fixed = GetCheck(dlgid::ed_cus_vou_def_fa::Fixed) != 0;
  // The first entry is a credit for Contra and Payment, a debit otherwise;
  // the second is the other side; from the third either.
  bool crFirst = m_copy.vouType == model::kVtContra || m_copy.vouType == model::kVtPayment;
  int n = m_copy.entryCount;
  // For a Payment type crFirst is true: with no entries only the credit button is enabled, with
  // one entry only the debit button, and from two on both. For other types than Contra and Payment
  // the first two steps swap.
  bool dr = n >= 2 || (n == 0 ? !crFirst : crFirst);
  bool cr = n >= 2 || (n == 0 ? crFirst : !crFirst);
  Enable(dlgid::ed_cus_vou_def_fa::Add, fixed && dr);
  Enable(dlgid::ed_cus_vou_def_fa::AddCr, fixed && cr);
}

// The sign is 0 for a debit and 1 for a credit and is fixed before the dialog opens, as it also
// decides which accounts are offered there. The count grows only after OK.
void CEdCusVouDefFa::AddEntry(int sign) {
  if (m_copy.entryCount >= model::kCusVouMaxEntries) {
    core::MsgBoxId(32802, model::kCusVouMaxEntries, "voucher entries");
    return;
  }
  model::CusVouEntry e;
  model::CCusVou::InitEntry(e);
  e.signType = sign;
  CEdCusVouSund dlg(e, sign ? "Add Cr Entry" : "Add Dr Entry", m_copy.vouType,
                    {.firstLine = false, .amountPart = true, .place = m_copy.entryCount}, CEdCusVouSund::kJournal, m_uses);
  if (dlg.DoModal() != ui::kIdOk) return;
  m_copy.entries[size_t(m_copy.entryCount++)] = e;
  Refill(m_copy.entryCount - 1);
}

// The mode lives only in the check box until OnOK of the base class calls this.
void CEdCusVouDefFa::StoreFamily() { m_copy.isFixed = GetCheck(dlgid::ed_cus_vou_def_fa::Fixed) ? 1 : 0; }

// ---- Other ---------------------------------------------------------------------

CEdCusVouOth::CEdCusVouOth(model::CusVouRec& rec, CusVouSlot at, ui::WindowHandle parent)
    : CusVouDefDlg(dlgid::ed_cus_vou_oth::kDialog, "DLG_ED_CUSVOUOTH.HTM", rec, at, parent) {}

}  // namespace masters
