// CVouServ: the service voucher.
#include "vouentry/stock/vouserv.h"

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "masters/findaccdlg.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouentry/enternew.h"
#include "vouentry/stock/vouprodpack.h"

namespace vouentry {

namespace vou_serv = dlgid::vou_serv;

namespace {
// The company keeps recent accounts by voucher type; here slot 0 serves the head and slot 1 the
// party. An account that is no longer live gives -1, which the fills treat as no choice.
int RecentAcc(int type, int n) {
  const int acc = core::Company().hdr.firstAccs[size_t(type)][size_t(n)];
  return model::AccList().IsLive(acc) ? acc : -1;
}
}  // namespace

CVouServ::CVouServ(const EntryArgs& args) : CVouDlg(vou_serv::kDialog, "DLG_VOUSERV.HTM", args) {}

bool CVouServ::OnInitDialog() {
  CVouDlg::OnInitDialog();
  model::CVoucher& v = *vouBuf;
  amount_.Attach(*this, vou_serv::Amt);
  amount_.Setup(-1, core::Company().hdr.digits);
  amount_.SetAmount(v.lines[0].amt);
  if (isNew && v.hdr.cASplit == 0) {
    v.lines[0].acc = RecentAcc(v.hdr.type, 0);
    v.lines[1].acc = RecentAcc(v.hdr.type, 1);
    v.hdr.cASplit = 2;
  }
  head_.Attach(*this, vou_serv::Head);
  headId_ = v.lines[0].acc;
  partyId_ = v.hdr.cASplit > 1 ? v.lines[1].acc : -1;
  head_.Init(&model::AccList().NameIndex(), headId_, vou_serv::NewHead);
  FillHeads();
  party_.Attach(*this, vou_serv::Party);
  party_.Init(&model::AccList().NameIndex(), partyId_, vou_serv::NewParty, vou_serv::FindParty);
  FillParties();
  // One account line is how ReadHeader stores a voucher without a party. The count is tested and
  // not partyId_, which is also -1 when no live recent party was found.
  const bool none = v.hdr.cASplit == 1;
  SetCheck(vou_serv::NoParty, none ? 1 : 0);
  SetLimit(vou_serv::Note, model::kMaxNote);
  SetText(vou_serv::Note, v.note);
  On(vou_serv::Head, ui::kCbnSelEndOk, [this] { Chose(head_.TakenId()); });
  On(vou_serv::Party, ui::kCbnSelEndOk, [this] { Chose(party_.TakenId()); });
  OnClick(vou_serv::NoParty, [this] { Enable(vou_serv::Party, !GetCheck(vou_serv::NoParty) && !(locked || audited)); });
  OnClick(vou_serv::NewHead, [this] { OnNewHead(); });
  OnClick(vou_serv::NewParty, [this] { OnNewParty(); });
  OnClick(vou_serv::FindParty, [this] { OnFindParty(); });
  // Puts the caret at the start with nothing selected, so typing does not replace a note already
  // there.
  On(vou_serv::Note, ui::kEnSetFocus, [this] { SetEditSel(vou_serv::Note, 0, 0); });
  OnClick(dialogs::kNextFieldId, [this] {
    int focused = -1;
    if (!OnEnterKey(focused)) NextDlgCtrl();
  });
  // Comes after the NoParty box is set, because EnableControls reads that box.
  UpdateAll();
  return false;
}

// Both combos fill from the one name index of the account list, so each sets its filter right
// before its Fill. A filter left over from FillParties would list parties here.
void CVouServ::FillHeads() {
  model::AccList().FilterByKind(model::kKindService);
  head_.SetCurId(headId_);
  head_.Fill();
  // No head chosen yet (or a recent account that is no head): no selection.
  if (headId_ < 0 || !model::AccList().NameIndex().IsVisible(headId_)) SetCurSel(vou_serv::Head, -1);
}

void CVouServ::FillParties() {
  model::CAccList& acc = model::AccList();
  // The order matters: kOnly starts the set with the creditors and kAlso widens it with the
  // debtors.
  acc.FilterUnderGroup(model::UnderGroup::kOnly, model::kGrpCreditors);
  acc.FilterUnderGroup(model::UnderGroup::kAlso, model::kGrpDebtors);
  party_.SetCurId(partyId_);
  party_.Fill();
  if (partyId_ < 0 || !acc.NameIndex().IsVisible(partyId_)) SetCurSel(vou_serv::Party, -1);
}

void CVouServ::EnableControls() {
  const bool frozen = locked || audited;
  for (int id : {vou_serv::PartyLbl, vou_serv::NoParty, vou_serv::HeadLbl, vou_serv::Head, vou_serv::NewHead, vou_serv::NewParty, vou_serv::FindParty,
                 vou_serv::AmtLbl, vou_serv::Amt, vou_serv::Note})
    Enable(id, !frozen);
  // The box decides: it is what the user sees.
  Enable(vou_serv::Party, !frozen && !GetCheck(vou_serv::NoParty));
}

void CVouServ::OnNewHead() {
  // Saved first because FillParties at the end selects from partyId_; a choice made in the combo
  // since the last fill would otherwise be lost.
  partyId_ = party_.GetSelId();
  if (!core::Company().HasRight(core::kRightAccCreate, 0, {.change = true})) return;
  std::string name;
  if (core::GetHost().Prompt("Service Head", "Name", name)) {
    name = core::Trim(name).substr(0, 51);
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = name;
    r.parent = model::kGrpService;
    // A name that trims to nothing makes no account, and headId_ then keeps its value.
    const int made = name.empty() ? -1 : model::AccList().AddAcc(r);
    if (made >= 0) headId_ = made;
    FillHeads();
    Chose(made);
  }
  FillParties();
}

void CVouServ::OnNewParty() {
  // The counterpart of OnNewHead: here the head is saved, and FillHeads restores it whether or not
  // an account was made.
  headId_ = head_.GetSelId();
  const int made = model::AccList().NewAccDlg(model::kKindAccount);
  if (made >= 0) {
    partyId_ = made;
    FillParties();
    Chose(made);
  }
  FillHeads();
}

void CVouServ::OnFindParty() {
  masters::CFindAccDlg dlg({.pick = true}, Handle());
  if (dlg.DoModal() != ui::kIdOk || dlg.ResultId() < 0) return;
  // A found account that is no party leaves the choice as it was.
  partyId_ = party_.GetSelId();
  // The test below asks the shared index, which may still be filtered for heads, so the party
  // filter has to be in force first. The second fill then selects the account found.
  FillParties();
  if (model::AccList().NameIndex().IsVisible(dlg.ResultId())) {
    partyId_ = dlg.ResultId();
    FillParties();
    Chose(partyId_);
  }
}

int CVouServ::ReadHeader(bool silent) {
  model::CVoucher& v = *vouBuf;
  GetHeaderFields();
  // Read ahead of the checks, so a refused date or number still leaves the typed amount in the
  // voucher.
  v.lines[0].amt = amount_.GetAmount();
  if (!ReadItemVoucherHeader(*this, v, silent)) return 0;
  ReadStatusBoxes();
  v.lines[0].acc = head_.GetSelId();
  // A head is required; a silent read stops here too, but without the message.
  if (v.lines[0].acc < 0) {
    if (!silent) core::MsgBoxIdWarn(57729);
    return 0;
  }
  if (!silent) {
    if (!core::Company().CanAddVou(v.hdr.type, v.hdr.date, 1)) return 0;
    int32_t acc = -1;
    if (model::VouChecks::FindLockedAcc(v, acc)) {
      core::MsgBoxIdWarn(1377, model::AccList().GetAccName(acc), "accept", v.hdr.vNum);
      return 0;
    }
    const int party = GetCheck(vou_serv::NoParty) ? -1 : party_.GetSelId();
    if (party < 0) {
      v.hdr.cASplit = 1;
    } else {
      v.hdr.cASplit = 2;
      v.lines[1].acc = party;
      v.lines[1].amt = 0;
    }
    v.hdr.party = party;
  }
  v.note = GetText(vou_serv::Note).substr(0, size_t(model::kMaxNote));
  return 1;
}

void CVouServ::OnOK() {
  if (!StartOk()) return;
  if (!ReadHeader(false)) return;
  AcceptOk();
}

void CVouServ::OnCancel() {
  ReadHeader(true);
  CancelVoucher();
}

}  // namespace vouentry
