// CASplit: side, account and amount of one account line, its guidance and
// closing texts, then the line's cost-centre split and bill adjustments.
#include "vouentry/asplit.h"

#include <cmath>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouentry/ccsplit.h"
#include "vouentry/lstosb.h"
#include "vouentry/vouedit.h"

namespace vouentry {

namespace asplit = dlgid::asplit;

namespace {
// Edits one account line directly in the voucher buffer. Each pick goes through ReadAccount into
// the line, while the amount and description wait for OnOK, which then runs the cost-centre and
// bill dialogs on the stored line. The side box decides both the accounts offered and the sign
// stored, credit being negative. OnDestroy undoes the edits unless OnOK reached its end, so
// accepted_ may be set only after the last check. The account filter is held by the shared
// AccList, not by the dialog.
constexpr int kMsgSideFixed = 61492;
int Dec() { return core::CompanyCtx().decimals; }
}  // namespace

// saved_ copies the line here, before OnInitDialog or a pick can change it; that copy is what a
// cancelled dialog puts back.
CASplit::CASplit(model::CVoucher& v, const model::CVoucher* orig, int line, LineAsk ask, const model::CusVouRec* cus,
                 ui::WindowHandle parent)
    : CBaseDlg(asplit::kDialog, parent, "DLG_ASPLIT.HTM", {.scriptPanel = true}),
      v_(v),
      orig_(orig),
      line_(line),
      readOnly_(ask.readOnly),
      newLine_(ask.newLine),
      cus_(cus),
      saved_(v, line) {}

const char* CASplit::Guidance(int type, int line) {
  static const char* const kTexts[][2] = {
      {"Select the account from where the money is taken out (reduced).",
       "Select the account where the money is put in (added)."},
      {"Normally here you select the bank or cash account from where the payment is made.",
       "Normally here you select the party or expense account to which the payment is made."},
      {"Normally here you select the bank or cash account where the money is deposited.",
       "Normally here you select the party which paid the money."},
      {"Select the party account from whom the asset is bought", "Select the asset account"},
  };
  if (line < 0 || line > 1) return "";
  switch (type) {
    case model::kVtContra: return kTexts[0][line];
    case model::kVtPayment: return kTexts[1][line];
    case model::kVtReceipt: return kTexts[2][line];
    case model::kVtAssetPurchase: return kTexts[3][line];
    default: return "";
  }
}

bool CASplit::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetDefId(dialogs::ReturnForNextField() ? dialogs::kNextFieldId : int(ui::kIdOk));
  model::ASplit& l = v_.lines[size_t(line_)];
  scriptAcc_ = l.acc;
  scriptAmt_ = l.amt;
  // The order of these values is what a script sees: account, amount, then the custom values.
  // ReadAccount and OnOK write scriptAcc_ and scriptAmt_ again as the line changes.
  scriptData_.Add(scriptAcc_);
  scriptData_.Add(scriptAmt_);
  scriptData_.Add(v_.lineCusData[size_t(line_)], model::kMaxCusValues);
  SetScriptData(&scriptData_);
  SetLimit(asplit::Descr, model::kMaxDescr);
  SetText(asplit::Descr, v_.lineDescr[size_t(line_)]);
  acc_.Attach(*this, asplit::Acc);
  amount_.Attach(*this, asplit::Amount);
  amount_.Setup(-1, Dec());
  // The box shows the size only; the sign goes into the Side box below and comes back in OnOK.
  amount_.SetAmount(std::fabs(l.amt));
  // A pasted amount with its side ("1,720.25 Cr") chooses Debit or Credit;
  // the first two lines keep the side of their place in the voucher.
  amount_.SetSideChooser([this](bool cr, const std::string& text) {
    const int want = cr ? 1 : 0;
    if (GetCurSel(asplit::Side) == want) return true;
    // Returning false refuses the pasted side; true means that the box already has it or has just
    // been switched.
    if (!IsEnabled(asplit::Side)) {
      core::MsgBoxIdWarn(kMsgSideFixed, text.substr(0, 40), cr ? "credit" : "debit", cr ? "debit" : "credit");
      return false;
    }
    SetCurSel(asplit::Side, want);
    FilterAccounts(want, true);
    Picked(false);
    return true;
  });
  const int type = v_.hdr.type;
  int side;
  if (core::AmtEq(l.amt, 0, Dec())) side = (line_ == 0) == IsCreditFirst(type) ? 1 : 0;
  else side = core::AmtLt(l.amt, 0, Dec()) ? 1 : 0;
  ResetContent(asplit::Side);
  AddString(asplit::Side, "Debit");
  AddString(asplit::Side, "Credit");
  SetCurSel(asplit::Side, side);
  Enable(asplit::Side, line_ > 1);
  acc_.Init(&model::AccList().NameIndex(), l.acc, asplit::NewAcc, asplit::FindAcc);
  FilterAccounts(side, true);
  ReadAccount();
  Show(asplit::Lock, readOnly_);
  if (readOnly_)
    for (int id :
         {int(asplit::Side), int(asplit::Acc), int(asplit::Amount), int(asplit::DescrLbl), int(asplit::Descr), int(ui::kIdOk)})
      Enable(id, false);

  On(asplit::Side, ui::kSelChange, [this] {
    FilterAccounts(GetCurSel(asplit::Side), true);
    Picked(false);
  });
  On(asplit::Acc, ui::kCbnSelEndOk, [this] { Picked(acc_.TakenId() >= 0); });
  On(asplit::Acc, ui::kCbnSetFocus, [this] { SetText(asplit::Guide, Guidance(v_.hdr.type, line_)); });
  On(asplit::Amount, ui::kEnSetFocus, [this] { ShowClosing(); });
  On(asplit::Amount, ui::kEnKillFocus, [this] { OnAmountKillFocus(); });
  HiddenAccountTeller::OnLeave(*this, acc_, [this] {
    if (!readOnly_) hidden_.Tell(acc_, v_.hdr.type, false);
  });
  OnClick(asplit::NewAcc, [this] { OnNewAccount(); });
  OnClick(asplit::FindAcc, [this] { OnFindAccount(); });
  OnClick(asplit::CusData, [this] { OnCustomData(); });
  OnClick(asplit::EditDescr, [this] { OnEditDescr(); });
  OnClick(dialogs::kNextFieldId, [this] { OnReturn(); });
  SetFocus(asplit::Acc);
  SetText(asplit::Guide, Guidance(type, line_));
  return false;
}

// The voucher type filters first, with a different rule for the first two lines than for the rest.
// A custom type that is not fixed then narrows by one of its four group lists, chosen by side and
// by first or later line. With refill the box is set to the line's account and filled again.
void CASplit::FilterAccounts(int side, bool refill) {
  model::CAccList& a = model::AccList();
  const int type = v_.hdr.type;
  auto byType = [&] {
    if (line_ < 2) a.FilterByVouType(side, type, 1);
    else a.FilterByVouType2(side, type, 1);
  };
  byType();
  if (cus_ && !cus_->isFixed) {
    const bool first = line_ < 2;
    const int list = side == 0 ? (first ? model::CusVouRec::kDrFirst : model::CusVouRec::kDrRest)
                               : (first ? model::CusVouRec::kCrFirst : model::CusVouRec::kCrRest);
    a.FilterByGrpSet(cus_->grpLists[size_t(list)].data());
  }
  const int acc = v_.lines[size_t(line_)].acc;
  // An existing line whose account the group list hides gets the wider type filter back, so that
  // opening it for change does not lose the account. A new line has no such exception.
  if (!newLine_ && acc >= 0 && !a.NameIndex().IsVisible(acc)) byType();
  if (refill) {
    acc_.SetCurId(acc);
    acc_.Fill();
  }
}

void CASplit::ReadAccount() {
  const int acc = acc_.GetSelId();
  v_.lines[size_t(line_)].acc = acc;
  scriptAcc_ = acc;
  if (acc == -1) Enable(asplit::CusData, false);
}

// The account is read before and after, because ReadAccount overwrites the line.
void CASplit::Picked(bool always) {
  const int32_t before = v_.lines[size_t(line_)].acc;
  ReadAccount();
  const int32_t acc = v_.lines[size_t(line_)].acc;
  if (always || acc != before) model::Repick(v_.picks, acc);
  // The balance shown is of the account the line now names.
  if (acc != before) ShowClosing();
}

void CASplit::ShowClosing() {
  SetText(asplit::Closing, model::CVouList::PartyClosingText(v_.lines[size_t(line_)].acc, v_, orig_));
}

// Warns when a credit would take a cash account below zero; it does not block the entry. A closing
// balance of 500 with 700 typed gives -200 and the message, while 500 typed gives 0 and none.
void CASplit::OnAmountKillFocus() {
  const int acc = v_.lines[size_t(line_)].acc;
  if (GetCurSel(asplit::Side) != 1 || acc < 0 || !model::AccList().IsUnder(acc, model::kGrpCash)) return;
  double at = 0;
  model::CVouList::PartyClosingText(acc, v_, orig_, nullptr, &at);
  const double balance = at - std::fabs(amount_.GetAmount());
  if (core::AmtLt(balance, 0, Dec()))
    core::RtfMsgId(57754, model::AccList().GetAccName(acc), core::Trim(core::AmtTextDrCr(balance, Dec())),
                   core::DateText(v_.hdr.date));
}

void CASplit::OnNewAccount() {
  const int acc = model::AccList().NewAccDlg(0);
  if (acc < 0) return;
  // The line gets the account first because FilterAccounts selects from the line. Picked then sees
  // no change of account, hence the forced true.
  v_.lines[size_t(line_)].acc = acc;
  FilterAccounts(GetCurSel(asplit::Side), true);
  Picked(true);
}

void CASplit::OnFindAccount() {
  int acc = -1;
  if (!Services().findAccount || !Services().findAccount(0, acc)) return;
  // The filter is set again without a refill, so the test below is against this line's own list. A
  // found account that the list does not offer is dropped, and the line keeps its old one.
  FilterAccounts(GetCurSel(asplit::Side), false);
  if (!model::AccList().NameIndex().IsVisible(acc)) return;
  acc_.SetCurId(acc);
  acc_.Fill();
  Picked(true);
}

void CASplit::OnCustomData() {
  const int side = GetCurSel(asplit::Side);
  // The custom fields are kept per side and voucher type, so the place is a base for the side plus
  // the type. Without a custom type the mask is null.
  const int place = (side == 0 ? model::kCusPlaceADr : model::kCusPlaceACr) + v_.hdr.type;
  const uint8_t* mask =
      cus_ ? cus_->masks[size_t(side == 0 ? model::CusVouRec::kMaskADr : model::CusVouRec::kMaskACr)].data() : nullptr;
  model::CusData().EditValues(place, v_.lineCusData[size_t(line_)],
                              {.hiddenMask = mask, .index = line_, .readOnly = readOnly_});
  NextDlgCtrl();
}

void CASplit::OnEditDescr() {
  if (!Services().editRemark) return;
  std::string text = GetText(asplit::Descr).substr(0, model::kMaxDescr);
  if (Services().editRemark(text, readOnly_)) SetText(asplit::Descr, text.substr(0, model::kMaxDescr));
}

void CASplit::OnReturn() {
  // Ctrl+Enter accepts from any field, plain Enter only from the OK button.
  if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) {
    OnOK();
    return;
  }
  NextDlgCtrl();
}

void CASplit::OnOK() {
  // OnReturn calls this directly, so disabling the OK button alone would not stop a read-only
  // line.
  if (readOnly_) return;
  model::ASplit& l = v_.lines[size_t(line_)];
  const std::string descr = GetText(asplit::Descr).substr(0, model::kMaxDescr);
  const int side = GetCurSel(asplit::Side);
  ReadAccount();
  double amt = std::fabs(amount_.GetAmount());
  if (l.acc < 0) {
    if (!hidden_.Tell(acc_, v_.hdr.type, true)) core::MsgBoxIdWarn(57743);
    SetFocus(asplit::Acc);
    return;
  }
  if (line_ != 0 && core::AmtEq(amt, 0, Dec())) {
    core::MsgBoxIdWarn(1672);
    SetFocus(asplit::Amount);
    SetEditSel(asplit::Amount, 0, -1);
    return;
  }
  if (side == 1) amt = -amt;
  // The signed amount must be in the line before the two dialogs below open, since they are given
  // the voucher and line number, not the amount.
  l.amt = amt;
  scriptAmt_ = amt;
  v_.lineDescr[size_t(line_)] = core::Trim(descr);
  {
    CCSplit cost(v_, line_, {.newLine = newLine_, .readOnly = readOnly_}, Handle());
    cost.DoModal();
  }
  {
    CLstOsb bills(v_, line_, orig_, readOnly_, Handle());
    bills.DoModal();
  }
  // Adjustments made for another party do not follow a changed account.
  std::vector<model::OsbSplit>& adj = v_.osbSplits[size_t(line_)];
  if (!adj.empty() && model::VouList().GetParty(adj.front().bill) != l.acc) adj.clear();
  // A refusal by the script leaves the dialog open with the line already changed; cancelling after
  // that still restores the saved copy.
  if (!ScriptValidate()) return;
  accepted_ = true;
  EndDialog(ui::kIdOk);
}

void CASplit::OnCancel() { EndDialog(ui::kIdCancel); }

void CASplit::OnDestroy() {
  // Done here rather than in OnCancel, so any way of closing without acceptance restores the line.
  if (!accepted_) saved_.Restore(v_);
  CBaseDlg::OnDestroy();
}

}  // namespace vouentry
