// CVouSPSnd: the sundry line of a sales or purchase voucher.
#include "vouentry/items/vouspsnd.h"

#include <cmath>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "masters/findaccdlg.h"
#include "masters/masterutil.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouentry/items/linefollow.h"
#include "vouentry/voudlg.h"

namespace vouentry {

namespace vou_sp_snd = dlgid::vou_sp_snd;

// Takes the size of the items total, because the percent is worked out on a positive total and the
// sign is added later from Add or Less. The custom values and the account are copied out of the
// line here, so edits to them stay in the dialog until OnOK. The voucher is held by reference and
// lineIndex is used unchecked, so both must stay valid while the dialog is open.
CVouSPSnd::CVouSPSnd(const int* side, model::CVoucher& vou, const model::CVoucher* orig, int lineIndex,
                     double itemsTotal, int readOnly, int newLine, const model::CusVouRec* cusVou, double billWithout,
                     ui::WindowHandle parent)
    : CBaseDlg(vou_sp_snd::kDialog, parent, "DLG_VOUSPSND.HTM"),
      m_side(side),
      m_vou(vou),
      m_orig(orig),
      m_line(lineIndex),
      m_itemsTotal(std::fabs(itemsTotal)),
      m_readOnly(readOnly),
      m_newLine(newLine),
      m_cusVou(cusVou),
      m_billWithout(billWithout),
      m_cusText(vou.lineCusData[size_t(lineIndex)]),
      m_acc(vou.lines[size_t(lineIndex)].acc) {}

int CVouSPSnd::Decimals() const { return core::Company().hdr.digits; }

// Any selection other than row 1 counts as Add, including no selection, and a null side counts as
// 0. On side 1, Add gives a credit and Less a debit; on side 0 it is the other way round.
bool CVouSPSnd::IsCredit() const { return SundryIsCredit(GetCurSel(vou_sp_snd::Kind) == 1 ? 1 : 0, m_side ? *m_side : 0); }

bool CVouSPSnd::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  const model::ASplit& l = m_vou.lines[size_t(m_line)];
  SetLimit(vou_sp_snd::Descr, model::kMaxDescr);
  SetText(vou_sp_snd::Descr, m_vou.lineDescr[size_t(m_line)]);
  m_accCombo.Attach(*this, vou_sp_snd::Acc);
  m_accCombo.Init(&model::AccList().NameIndex(), l.acc, vou_sp_snd::NewAcc, vou_sp_snd::FindAcc, true, [this] { OnKindChange(); });
  m_amtEdit.Attach(*this, vou_sp_snd::Amt);
  m_amtEdit.Setup(-1, Decimals());
  // The field holds the size only; the stored sign is turned into the Add or Less choice below.
  m_amtEdit.SetAmount(std::fabs(l.amt));
  m_pctEdit.Attach(*this, vou_sp_snd::Pct);
  m_pctEdit.Setup(-1, 4);
  // The percent is not stored with the line, so it starts at zero, which OnPercentLeft reads as
  // "leave the amount alone".
  m_pctEdit.SetAmount(0);
  SetStrings(vou_sp_snd::Kind, {"Add", "Less"});
  // The choice that with the side gives the stored sign (zero counts as positive).
  const int side = m_side ? *m_side : 0;
  const bool credit = core::AmtLt(l.amt, 0, Decimals());
  // A new line starts as Add. For a stored amount of -50 on side 1, Add would be a credit too, so
  // row 0 is chosen; on side 0 Add would be a debit, so the same amount shows as Less.
  SetCurSel(vou_sp_snd::Kind, m_newLine ? 0 : (credit == SundryIsCredit(0, side) ? 0 : 1));
  // Has to follow the choice of Add or Less, since the account filter reads the side from that
  // control.
  OnKindChange();
  SetFocus(vou_sp_snd::Acc);
  // With OK disabled nothing reaches the voucher. The custom values and the description editor are
  // not disabled here, because their handlers pass the read-only state on. The focus moves to
  // Cancel since the account field can no longer take it.
  if (m_readOnly) {
    Show(vou_sp_snd::Lock, true);
    for (int id : {vou_sp_snd::Kind, vou_sp_snd::Acc, vou_sp_snd::Pct, vou_sp_snd::Amt, int(ui::kIdOk)}) Enable(id, false);
    SetFocus(ui::kIdCancel);
  }
  SetText(vou_sp_snd::Bill, core::Trim(std::string(core::AmtText(l.amt + m_billWithout, Decimals()))));

  On(vou_sp_snd::Kind, ui::kSelChange, [this] { OnKindChange(); });
  On(vou_sp_snd::Acc, ui::kCbnSelEndOk, [this] { m_chosen.Chose(m_accCombo.TakenId()); });
  On(vou_sp_snd::Amt, ui::kEnKillFocus, [this] { ShowBillAmount(); });
  On(vou_sp_snd::Acc, ui::kCbnKillFocus, [this] { OnAccountLeft(); });
  On(vou_sp_snd::Pct, ui::kEnKillFocus, [this] { OnPercentLeft(); });
  // Sets m_acc and calls Refilter directly: OnKindChange would first overwrite m_acc with the
  // combo's old selection.
  OnClick(vou_sp_snd::NewAcc, [this] {
    const int made = model::AccList().NewAccDlg(model::kKindAccount);
    if (made < 0) return;
    m_acc = made;
    Refilter();
    m_chosen.Chose(made);
  });
  OnClick(vou_sp_snd::FindAcc, [this] {
    masters::CFindAccDlg dlg({.pick = true}, Handle());
    if (dlg.DoModal() != ui::kIdOk || dlg.ResultId() < 0) return;
    // Puts this line's own filter back on the shared account list, so that the visibility test
    // below answers for the side of this line. An account not allowed there is ignored and the
    // earlier one stays.
    OnKindChange();
    if (model::AccList().NameIndex().IsVisible(dlg.ResultId())) {
      m_acc = dlg.ResultId();
      Refilter();
      m_chosen.Chose(m_acc);
    }
  });
  OnClick(vou_sp_snd::Custom, [this] {
    OnCustomData();
    NextDlgCtrl();
  });
  OnClick(vou_sp_snd::EditDescr, [this] {
    std::string text = GetText(vou_sp_snd::Descr);
    // The editor is an optional service; without it the button does nothing. Its result is cut to
    // the same length the field accepts.
    if (Services().editRemark && Services().editRemark(text, m_readOnly != 0)) {
      if (text.size() > size_t(model::kMaxDescr)) text.resize(size_t(model::kMaxDescr));
      SetText(vou_sp_snd::Descr, text);
    }
  });
  OnClick(dialogs::kNextFieldId, [this] {
    if (masters::NextFieldMeansOk(*this)) OnOK();
  });
  return false;
}

void CVouSPSnd::OnKindChange() {
  // An empty combo has no selection to read, so m_acc keeps its value.
  if (m_accCombo.Count() > 0) m_acc = m_accCombo.GetSelId();
  Refilter();
}

// Works on the application's shared account list, so the filter must be set again whenever the
// side may have changed or another dialog has used the list.
void CVouSPSnd::Refilter() {
  // The side of the line: 0 debit, 1 credit; sundries use the masks of further lines.
  model::AccList().FilterByVouType2(IsCredit() ? 1 : 0, m_vou.hdr.type, 1);
  m_accCombo.SetCurId(m_acc);
  m_accCombo.Fill();
  // An account the other side does not allow is not kept.
  if (m_acc < 0 || !model::AccList().NameIndex().IsVisible(m_acc)) SetCurSel(vou_sp_snd::Acc, -1);
  ShowBillAmount();
}

// The bill is the total without this line plus the signed line: with 1000 before it, an amount of
// 50 shows 950 as a credit and 1050 as a debit.
void CVouSPSnd::ShowBillAmount() {
  double amt = m_amtEdit.GetAmount();
  if (IsCredit()) amt = -amt;
  SetText(vou_sp_snd::Bill, core::Trim(std::string(core::AmtText(amt + m_billWithout, Decimals()))));
}

// For an account under the taxes group, fills in the percent from its record. The amount is
// untouched here; it follows when the percent field is left.
void CVouSPSnd::OnAccountLeft() {
  const int acc = m_accCombo.GetSelId();
  if (acc < 0) return;
  model::CAccList& list = model::AccList();
  if (!list.IsUnder(acc, model::kGrpTaxes)) return;
  model::AccRec rec;
  if (list.GetAcc(acc, rec)) m_pctEdit.SetAmount(rec.Tax().percent);
}

void CVouSPSnd::OnPercentLeft() {
  const double pct = m_pctEdit.GetAmount();
  // A zero percent keeps an amount typed by hand. Otherwise the amount is replaced: 18 percent of
  // 2000 gives 360, still without a sign.
  if (!core::AmtEq(pct, 0, 4)) {
    // The percent of the total as the exact product: a binary one of a
    // large total reads as a tie it is not.
    double amt = core::ExactProduct(core::ExactProduct(pct, 0.01), m_itemsTotal);
    const int acc = m_accCombo.GetSelId();
    model::AccRec rec;
    // Only tax accounts carry their own rounding rule; other amounts are rounded just by the
    // company's decimals when shown.
    if (acc >= 0 && model::AccList().IsUnder(acc, model::kGrpTaxes) && model::AccList().GetAcc(acc, rec)) {
      const model::TaxInfo tax = rec.Tax();
      amt = core::RoundAmt(tax.roundType, amt, tax.roundTo);
    }
    SetText(vou_sp_snd::Amt, core::AmtPlain(amt, Decimals()));
  }
  ShowBillAmount();
}

// Edits the working copy m_cusText, which OnOK writes to the line. Place and mask both follow the
// current side: type 3 uses place 111 as a credit and 87 as a debit.
void CVouSPSnd::OnCustomData() {
  // Debit lines have place 84 + type, credit lines 108 + type.
  const bool credit = IsCredit();
  const uint8_t* mask = nullptr;
  if (m_cusVou) mask = m_cusVou->masks[credit ? model::CusVouRec::kMaskACr : model::CusVouRec::kMaskADr].data();
  model::CusData().EditValues((credit ? 108 : 84) + m_vou.hdr.type, m_cusText,
                              {.hiddenMask = mask, .index = m_line, .readOnly = m_readOnly != 0});
}

// Both checks come before the first write, so a refused OK leaves the voucher as it was. The
// amount is tested for zero at the company's decimals.
void CVouSPSnd::OnOK() {
  const int acc = m_accCombo.GetSelId();
  double amt = m_amtEdit.GetAmount();
  if (core::AmtEq(amt, 0, Decimals())) {
    SetFocus(vou_sp_snd::Amt);
    SetEditSel(vou_sp_snd::Amt, 0, -1);
    return;
  }
  if (acc < 0) {  // a sundry line without an account would only be refused by the store
    core::MsgBoxIdWarn(57743);
    SetFocus(vou_sp_snd::Acc);
    return;
  }
  if (IsCredit()) amt = -amt;
  model::ASplit& l = m_vou.lines[size_t(m_line)];
  l.acc = acc;
  l.amt = amt;
  std::string descr = core::Trim(GetText(vou_sp_snd::Descr));
  if (descr.size() > size_t(model::kMaxDescr)) descr.resize(size_t(model::kMaxDescr));
  m_vou.lineDescr[size_t(m_line)] = descr;
  m_vou.lineCusData[size_t(m_line)] = m_cusText;
  m_chosen.HandTo(m_vou.picks, {acc});
  const model::VouType* vt = model::GetVouType(m_vou.hdr.type);
  // The cost split and the bill adjustment are given the voucher and a line number, so the line's
  // account and signed amount must be stored before they run. The split is for types that post to
  // accounts.
  if (vt && (vt->classBits & model::kVcPostAcc)) RunCostSplit(m_vou, m_line, m_newLine, m_readOnly, Handle());
  RunBillAdjust(m_vou, m_orig, m_line, m_readOnly, Handle());
  EndDialog(ui::kIdOk);
}

}  // namespace vouentry
