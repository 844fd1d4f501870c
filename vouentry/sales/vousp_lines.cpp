// CVouSP: the commands on the item and sundry lines, the formula sundries,
// cost centres, party information, and the party's new/search buttons.
#include <array>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "ids/dialogs/vouentry.h"
#include "masters/findaccdlg.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/ui/keys.h"
#include "vouentry/ccaddr.h"
#include "vouentry/ccsplit.h"
#include "vouentry/edvousund.h"
#include "vouentry/items/vouspent.h"
#include "vouentry/items/vouspsnd.h"
#include "vouentry/sales/vousp.h"

namespace vouentry {

namespace vou_sp = dlgid::vou_sp;

namespace {
// The store refuses a voucher at kMaxASplit account lines, so entry stops
// one short of it (item lines: NewItemLine).
constexpr int kLineLimit = model::kMaxASplit - 1;
}  // namespace

// The dialog edits the slot past the last item line in place, and only OK counts it. Cancel leaves
// cISplit unchanged and sets stopAdding_, which ends the loop in OnReturnKey.
void CVouSP::OnItemAdd(int isReturn) {
  model::CVoucher& v = *vouBuf;
  const int n = NewItemLine();
  if (n < 0) {
    stopAdding_ = 1;
    return;
  }
  if (UsesItemAccount()) v.items[size_t(n)].acc = lineAcc_;
  // The party is noted before the dialog opens, because the line dialogs share the name index
  // behind the party list, which is refilled with this party afterwards.
  lastParty_ = partyCombo_.GetSelId();
  CVouSPEnt dlg(v, origVou, n, side_, lastParty_, Frozen(), isReturn, cusVou, icusUsed_.data(),
                itemTotal_ + sundryTotal_, Handle());
  if (dlg.DoModal() == ui::kIdOk) {
    sundriesChanged_ = 1;
    // An account learnt in the dialog becomes the starting account of the next new line.
    if (dlg.LearntAccount() >= 0) lineAcc_ = dlg.LearntAccount();
    ++v.hdr.cISplit;
    RefreshItems();
    itemList_.SelectRow(v.hdr.cISplit - 1);
  } else {
    stopAdding_ = 1;
  }
  RefillParties(lastParty_);
}

// With no item lines at all this turns into an add; with lines but no valid selection it does
// nothing.
void CVouSP::OnItemModify() {
  model::CVoucher& v = *vouBuf;
  const int row = itemList_.GetSelRow();
  if (row < 0 || row >= v.hdr.cISplit) {
    if (v.hdr.cISplit == 0) OnItemAdd(0);
    return;
  }
  // The dialog gets the voucher's total without the line being edited. With items of 100, 250 and
  // 50 and sundries of 20, editing the 250 line passes 170. OnItemAdd can pass the full totals
  // because its line is not counted yet.
  double others = sundryTotal_;
  for (int i = 0; i < v.hdr.cISplit; ++i)
    if (i != row) others += v.items[size_t(i)].amt;
  lastParty_ = partyCombo_.GetSelId();
  CVouSPEnt dlg(v, origVou, row, side_, lastParty_, Frozen(), IsReturnLine(row) ? 1 : 0, cusVou,
                icusUsed_.data(), others, Handle());
  if (dlg.DoModal() == ui::kIdOk) {
    sundriesChanged_ = 1;
    if (dlg.LearntAccount() >= 0) lineAcc_ = dlg.LearntAccount();
  }
  RefreshItems();
  RefillParties(lastParty_);
}

void CVouSP::OnItemDelete() {
  const int row = itemList_.GetSelRow();
  if (row < 0 || row >= vouBuf->hdr.cISplit) return;
  model::CVouList::RemoveISplit(*vouBuf, row);
  sundriesChanged_ = 1;
  RefreshItems();
}

// A custom type has no single sundry lines to add: the formula dialog handles them all at once,
// and stopAdding_ keeps OnReturnKey from opening it again.
void CVouSP::OnSundryAdd() {
  if (cusVou) {
    RunFormulaSundries();
    stopAdding_ = 1;
    return;
  }
  model::CVoucher& v = *vouBuf;
  const int n = v.hdr.cASplit;
  if (n >= kLineLimit) {
    core::MsgBoxIdWarn(57687);
    stopAdding_ = 1;
    return;
  }
  // Descriptions, splits and custom data lie in arrays parallel to the lines, so each is emptied
  // for this index or the new line could take over leftovers.
  model::CVouList::InitASplit(v.lines[size_t(n)]);
  v.costSplits[size_t(n)].clear();
  v.osbSplits[size_t(n)].clear();
  v.lineDescr[size_t(n)].clear();
  v.lineCusData[size_t(n)].clear();
  CVouSPSnd dlg(side_, v, origVou, n, itemTotal_, Frozen(), 1, cusVou, itemTotal_ + sundryTotal_, Handle());
  if (dlg.DoModal() == ui::kIdOk) {
    ++v.hdr.cASplit;
    RefreshSundries();
  } else {
    stopAdding_ = 1;
  }
}

void CVouSP::OnSundryModify() {
  if (cusVou) {
    RunFormulaSundries();
    stopAdding_ = 1;
    return;
  }
  model::CVoucher& v = *vouBuf;
  const int row = sundryList_.GetSelRow();
  const int line = genFirst_ + genCount_ + row;
  if (row < 0 || line >= v.hdr.cASplit) return;
  const double others = itemTotal_ + sundryTotal_ - v.lines[size_t(line)].amt;
  CVouSPSnd dlg(side_, v, origVou, line, itemTotal_, Frozen(), 0, cusVou, others, Handle());
  dlg.DoModal();
  RefreshSundries();
}

void CVouSP::OnSundryDelete() {
  if (cusVou) {
    RunFormulaSundries();
    stopAdding_ = 1;
    return;
  }
  const int row = sundryList_.GetSelRow();
  const int line = genFirst_ + genCount_ + row;
  if (row < 0 || line >= vouBuf->hdr.cASplit) return;
  model::CVouList::RemoveASplit(*vouBuf, line);
  RefreshSundries();
}

// Replaces all sundry lines with one line per entry of the custom type, but only after OK and the
// limit check; until then the voucher's lines stay as they were.
void CVouSP::RunFormulaSundries() {
  model::CVoucher& v = *vouBuf;
  if (!cusVou || cusVou->sundCount <= 0) return;
  const int count = cusVou->EntryCount();
  const int first = genFirst_ + genCount_;
  // With no sundry lines yet, the dialog is told to take the defaults instead of amounts already
  // entered.
  const bool none = v.hdr.cASplit <= first;
  // The dialog works on a copy of the entries: the definition is never written.
  std::array<model::CusVouEntry, model::kCusVouMaxEntries> work{};
  for (int i = 0; i < count; ++i) {
    work[size_t(i)] = cusVou->Entry(i);
    if (!none && first + i < v.hdr.cASplit) {
      work[size_t(i)].selAcc = v.lines[size_t(first + i)].acc;
      work[size_t(i)].selAmt = v.lines[size_t(first + i)].amt;
    } else {
      work[size_t(i)].selAcc = work[size_t(i)].acc;
      work[size_t(i)].selAmt = work[size_t(i)].amt;
    }
  }
  CEdVouSund dlg(work.data(), count, v, {.prefilled = 0, .journal = false, .takeDefaults = none}, Handle());
  if (dlg.DoModal() != ui::kIdOk) return;
  if (first + count > kLineLimit) {
    core::MsgBoxIdWarn(57687);
    return;
  }
  // Cuts off the old sundries, so any beyond the new count are dropped; the party and generated
  // lines before first are kept.
  v.hdr.cASplit = first;
  for (int i = 0; i < count; ++i) {
    const size_t at = size_t(first + i);
    model::CVouList::InitASplit(v.lines[at]);
    v.costSplits[at].clear();
    v.osbSplits[at].clear();
    v.lineCusData[at].clear();
    v.lineDescr[at].clear();
    v.lines[at].acc = work[size_t(i)].selAcc;
    v.lines[at].amt = work[size_t(i)].selAmt;
    dlg.Chosen().HandTo(v.picks, {v.lines[at].acc});
  }
  v.hdr.cASplit = first + count;
  // The sundries now reflect the current item lines; the next item change sets the flag again.
  sundriesChanged_ = 0;
  RefreshSundries();
}

void CVouSP::OnCostCenters() {
  // Must come first: it can change genCount_ and the generated lines, and the dialog is given that
  // range.
  UpdateGenerated(false);
  CLstCSplit dlg(*vouBuf, genFirst_, genCount_, {.newLine = isNew != 0, .readOnly = Frozen()}, Handle());
  dlg.DoModal();
  RefreshSundries();
}

void CVouSP::OnPartyInfo() {
  CCAddr dlg(-1, vouBuf->addInfo, Frozen(), Handle());
  dlg.DoModal();
  NextDlgCtrl();
}

void CVouSP::OnNewAccount() {
  const int made = model::AccList().NewAccDlg(model::kKindAccount);
  if (made < 0) return;
  // The new account has to be selected in the refilled list before OnPartyChange runs.
  RefillParties(made);
  OnPartyChange();
  Chose(made);
}

void CVouSP::OnFindAccount() {
  masters::CFindAccDlg dlg({.pick = true}, Handle());
  if (dlg.DoModal() != ui::kIdOk || dlg.ResultId() < 0) return;
  // The party filter is put back before the test, so an account found by the search but not
  // allowed as a party is ignored.
  FilterParties();
  if (!model::AccList().NameIndex().IsVisible(dlg.ResultId())) return;
  RefillParties(dlg.ResultId());
  OnPartyChange();
  Chose(dlg.ResultId());
}

// On a list that has lines, Return edits the selected one and keeps the focus there. On an empty
// list it adds lines until one is cancelled or refused, then moves to the next control.
void CVouSP::OnReturnKey() {
  int focused = -1;
  if (OnEnterKey(focused)) return;
  if (focused == vou_sp::Items) {
    if (vouBuf->hdr.cISplit > 0) {
      OnItemModify();
      return;
    }
    // Earlier commands may have left the flag at 1, and the loop would then not run even once.
    stopAdding_ = 0;
    while (!stopAdding_) OnItemAdd(0);
  } else if (focused == vou_sp::Sundries) {
    if (vouBuf->hdr.cASplit - genFirst_ - genCount_ > 0) {
      OnSundryModify();
      return;
    }
    stopAdding_ = 0;
    while (!stopAdding_) OnSundryAdd();
  }
  NextDlgCtrl();
}

}  // namespace vouentry
