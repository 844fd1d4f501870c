// CASplit: side, account and amount of one account line, its guidance and
// closing texts, then the line's cost-centre split and bill adjustments.
#include "vouentry/asplit.h"

#include <cmath>

#include "core/amount.h"
#include "core/company_context.h"
#include "core/date.h"
#include "core/msgbox.h"
#include "core/textutil.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/groups/grprec.h"
#include "model/vouchers/voulist.h"
#include "model/vouchers/voutype.h"
#include "vouentry/ccsplit.h"
#include "vouentry/lstosb.h"
#include "vouentry/vouedit.h"

namespace vouentry {

namespace {
int Dec() { return core::CompanyCtx().decimals; }
}  // namespace

CASplit::CASplit(model::CVoucher& v, const model::CVoucher* orig, int line, bool readOnly, bool newLine,
                 const model::CusVouRec* cus, ui::WindowHandle parent)
    : CBaseDlg(143, parent, "DLG_ASPLIT.HTM", 1, 1, 1),
      v_(v),
      orig_(orig),
      line_(line),
      readOnly_(readOnly),
      newLine_(newLine),
      cus_(cus),
      saved_(v, line) {}

const char* CASplit::Guidance(int type, int line) {
  static const char* const kTexts[][2] = {
      {"Select the account from where the money is take out (reduced).",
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
  SetDefId(shell::ReturnForNextField() ? shell::kNextFieldId : int(ui::kIdOk));
  model::ASplit& l = v_.lines[size_t(line_)];
  scriptAcc_ = l.acc;
  scriptAmt_ = l.amt;
  scriptData_.Add(scriptAcc_);
  scriptData_.Add(scriptAmt_);
  scriptData_.Add(v_.lineCusData[size_t(line_)], model::kMaxCusValues);
  SetScriptData(&scriptData_);
  SetLimit(kDescr, model::kMaxDescr);
  SetText(kDescr, v_.lineDescr[size_t(line_)]);
  acc_.Attach(*this, kAcc);
  amount_.Attach(*this, kAmount);
  amount_.Setup(-1, Dec());
  amount_.SetAmount(std::fabs(l.amt));
  const int type = v_.hdr.type;
  int side;
  if (core::AmtEq(l.amt, 0, Dec())) side = (line_ == 0) == IsCreditFirst(type) ? 1 : 0;
  else side = core::AmtLt(l.amt, 0, Dec()) ? 1 : 0;
  ResetContent(kSide);
  AddString(kSide, "Debit");
  AddString(kSide, "Credit");
  SetCurSel(kSide, side);
  Enable(kSide, line_ > 1);
  acc_.Init(&model::AccList().NameIndex(), l.acc, kNewAcc, kFindAcc);
  FilterAccounts(side, true);
  ReadAccount();
  Show(kLock, readOnly_);
  if (readOnly_)
    for (int id : {int(kSide), int(kAcc), int(kAmount), int(kDescrLbl), int(kDescr), int(ui::kIdOk)}) Enable(id, false);

  On(kSide, ui::kSelChange, [this] {
    FilterAccounts(GetCurSel(kSide), true);
    ReadAccount();
  });
  On(kAcc, ui::kSelChange, [this] { ReadAccount(); });
  On(kAcc, ui::kCbnSetFocus, [this] { SetText(kGuide, Guidance(v_.hdr.type, line_)); });
  On(kAmount, ui::kEnSetFocus, [this] {
    SetText(kClosing, model::CVouList::PartyClosingText(v_.lines[size_t(line_)].acc, v_, orig_));
  });
  On(kAmount, ui::kEnKillFocus, [this] { OnAmountKillFocus(); });
  OnClick(kNewAcc, [this] { OnNewAccount(); });
  OnClick(kFindAcc, [this] { OnFindAccount(); });
  OnClick(kCusData, [this] { OnCustomData(); });
  OnClick(kEditDescr, [this] { OnEditDescr(); });
  OnClick(shell::kNextFieldId, [this] { OnReturn(); });
  SetFocus(kAcc);
  SetText(kGuide, Guidance(type, line_));
  return false;
}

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
  if (acc == -1) Enable(kCusData, false);
}

void CASplit::OnAmountKillFocus() {
  const int acc = v_.lines[size_t(line_)].acc;
  if (GetCurSel(kSide) != 1 || acc < 0 || !model::AccList().IsUnder(acc, model::kGrpCash)) return;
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
  v_.lines[size_t(line_)].acc = acc;
  FilterAccounts(GetCurSel(kSide), true);
  ReadAccount();
}

void CASplit::OnFindAccount() {
  int acc = -1;
  if (!Services().findAccount || !Services().findAccount(0, acc)) return;
  FilterAccounts(GetCurSel(kSide), false);
  if (!model::AccList().NameIndex().IsVisible(acc)) return;
  acc_.SetCurId(acc);
  acc_.Fill();
  ReadAccount();
}

void CASplit::OnCustomData() {
  const int side = GetCurSel(kSide);
  const int place = (side == 0 ? model::kCusPlaceADr : model::kCusPlaceACr) + v_.hdr.type;
  const uint8_t* mask =
      cus_ ? cus_->masks[size_t(side == 0 ? model::CusVouRec::kMaskADr : model::CusVouRec::kMaskACr)].data() : nullptr;
  model::CusData().EditValues(place, v_.lineCusData[size_t(line_)], mask, -1, line_, -1, readOnly_);
  NextDlgCtrl();
}

void CASplit::OnEditDescr() {
  if (!Services().editRemark) return;
  std::string text = GetText(kDescr).substr(0, model::kMaxDescr);
  if (Services().editRemark(text, readOnly_)) SetText(kDescr, text.substr(0, model::kMaxDescr));
}

void CASplit::OnReturn() {
  if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) {
    OnOK();
    return;
  }
  NextDlgCtrl();
}

void CASplit::OnOK() {
  if (readOnly_) return;
  model::ASplit& l = v_.lines[size_t(line_)];
  const std::string descr = GetText(kDescr).substr(0, model::kMaxDescr);
  const int side = GetCurSel(kSide);
  ReadAccount();
  double amt = std::fabs(amount_.GetAmount());
  if (l.acc < 0) {
    core::MsgBoxIdWarn(57743);
    SetFocus(kAcc);
    return;
  }
  if (line_ != 0 && core::AmtEq(amt, 0, Dec())) {
    core::MsgBoxIdWarn(1672);
    SetFocus(kAmount);
    SetEditSel(kAmount, 0, -1);
    return;
  }
  if (side == 1) amt = -amt;
  l.amt = amt;
  scriptAmt_ = amt;
  v_.lineDescr[size_t(line_)] = core::Trim(descr);
  {
    CCSplit cost(v_, line_, newLine_, readOnly_, Handle());
    cost.DoModal();
  }
  {
    CLstOsb bills(v_, line_, orig_, readOnly_, Handle());
    bills.DoModal();
  }
  // Adjustments made for another party do not follow a changed account.
  std::vector<model::OsbSplit>& adj = v_.osbSplits[size_t(line_)];
  if (!adj.empty() && model::VouList().GetParty(adj.front().bill) != l.acc) adj.clear();
  if (!ScriptValidate()) return;
  accepted_ = true;
  EndDialog(ui::kIdOk);
}

void CASplit::OnCancel() { EndDialog(ui::kIdCancel); }

void CASplit::OnDestroy() {
  if (!accepted_) saved_.Restore(v_);
  CBaseDlg::OnDestroy();
}

}  // namespace vouentry
