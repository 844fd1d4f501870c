// CLstVou: the type buttons with their hints, the inventory and quotation
// options, and the commands that enter vouchers from the menu.
#include "vouentry/lstvou.h"

#include "core/company/company.h"
#include "core/company/global.h"
#include "ids/commands.h"
#include "ids/dialogs/vouentry.h"
#include "model/custom/cusvou.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouentry/enternew.h"

namespace vouentry {

namespace lst_vou = dlgid::lst_vou;

namespace {
// Offers a button per voucher type and starts a new voucher of the type pressed. One table ties
// button, type number and hint together; opening the dialog walks it to attach the hints and click
// handlers, then hides or disables what the company's inventory and order settings rule out. A
// press passes the type to EnterNewVou with the Post Items choice read from the company header.
// The remaining buttons start the custom voucher loop or hand a command to the host.
constexpr int kInventoryButtons[] = {
    lst_vou::ChallanOut,        lst_vou::QuotationOut,   lst_vou::PurchaseOrderIn,   lst_vou::ChallanIn,  lst_vou::QuotationIn,
    lst_vou::PurchaseOrderOut,  lst_vou::Packaging,      lst_vou::Unpackaging,       lst_vou::Production, lst_vou::DcOutForJobWork,
    lst_vou::ProductionCumDcIn, lst_vou::DcInForJobWork, lst_vou::ProductionCumDcOut};
// These are also in the inventory list. With inventory on but orders off they stay visible and are
// only disabled.
constexpr int kOrderButtons[] = {lst_vou::QuotationOut, lst_vou::PurchaseOrderIn, lst_vou::QuotationIn, lst_vou::PurchaseOrderOut};
// The groups that hold only inventory buttons.
constexpr int kInventoryGroups[] = {lst_vou::ProductionGroup, lst_vou::JobworkGivenGroup, lst_vou::JobworkReceivedGroup};
}  // namespace

// An entry's position equals its type number. A new entry also needs the array sizes here and in
// the header raised, and one more slot in the dialog's hints_.
const std::array<TypeButton, 24>& TypeButtons() {
  // Being static, the table outlives every dialog, which lets the click handlers keep references
  // to its entries.
  static const std::array<TypeButton, 24> buttons{{
      {lst_vou::Contra, 0, "{lb}Contra Voucher{}\nUse contra voucher to transfer money between cash and bank accounts."},
      {lst_vou::Journal, 1, "{lb}Journal Voucher{}\nUse Journal voucher to enter any adjustment entries"},
      {lst_vou::Payment, 2, "{lb}Payment Voucher{}\nUse Payment voucher to enter the money paid in cash or by cheque."},
      {lst_vou::Purchase, 3, "{lb}Purchase Voucher{}\nUse Purchase voucher to enter any purchase."},
      {lst_vou::Receipt, 4, "{lb}Receipt Voucher{}\nUse Receipt voucher to enter the money received in cash or by cheque."},
      {lst_vou::Sales, 5, "{lb}Sales Voucher / Invoice{}\nUse Sales / Invoice voucher to enter any sales voucher."},
      {lst_vou::ChallanIn, 6, "{lb}Challan In{}\nUse Challan In to enter items received."},
      {lst_vou::ChallanOut, 7, "{lb}Challan Out{}\nUse Challan Out to enter items sent out."},
      {lst_vou::Production, 8,
       "{lb}Production Voucher{}\nUse Production voucher to record the production of defined production process."},
      {lst_vou::QuotationOut, 9, "{lb}Quotation Out{}\nUse Quotation Out to enter quotations given out to parties."},
      {lst_vou::QuotationIn, 10, "{lb}Quotation In{}\nUse Quotation In to enter quotations received from suppliers."},
      {lst_vou::PurchaseOrderOut, 11,
       "{lb}Purchase Order (Out){}\nUse Purchase Order (Out) to enter the putchase orders sent to the suppliers."},
      {lst_vou::PurchaseOrderIn, 12,
       "{lb}Purchase Order (In){}\nUse Purchase Order (In) to enter the sales orders received from the customers."},
      {lst_vou::SalesReturn, 13,
       "{lb}Sales Return{}\nUse Sales Return to enter the sales returned / rejected by customers."},
      {lst_vou::PurchaseReturn, 14,
       "{lb}Purchase Return{}\nUse this voucher to record the return of sale after the invoice for the same is "
       "raised."},
      {lst_vou::Packaging, 15, "{lb}Packaging Voucher{}\nUse packaging voucher to create packets from the loose items."},
      {lst_vou::Unpackaging, 16,
       "{lb}UnPackaging Voucher{}\nUse UnPackaging voucher to convert packaged items into the loose items."},
      {lst_vou::Service, 17,
       "{lb}Service Voucher{}\nUse the service voucher to record non-accountable services provided to customers like "
       "free training."},
      {lst_vou::DcOutForJobWork, 18, "{lb}DC Out for Job Work{}\nUse this voucher to send the material to the jobworker."},
      {lst_vou::ProductionCumDcIn, 19,
       "{lb}Production cum DC In After Jobwork{}\nUse this voucher to enter the material received from the jobworker "
       "after processing. You can receive semi finished or finished goods from the jobworker and can also enter the "
       "goods consumed by the jobworker in this voucher."},
      {lst_vou::DcInForJobWork, 20,
       "{lb}DC In Received for the Job Work{}\nUse this voucher to enter the material received for processing from "
       "the Principal."},
      {lst_vou::ProductionCumDcOut, 21,
       "{lb}Production cum DC Out After Jobwork{}\nUse this voucher to send the processed material to the Principal. "
       "You can enter the material that is sent to the principal along with the material consumed that was received "
       "from the principal."},
      {lst_vou::CreditExpense, 22,
       "{lb}Credit Expense{}\nUse Credit Expense to enter an expense bought on credit from a party, to be paid "
       "later."},
      {lst_vou::CreditAssetPurchase, 23,
       "{lb}Credit Asset Purchase{}\nUse Credit Asset Purchase to enter an asset bought on credit from a party, to "
       "be paid later."},
  }};
  return buttons;
}

// Each of the four types has its own bit in the company header. A value of 5 (0x1 and 0x4) gives 1
// for Sales and Sales Return and 0 for Purchase and Purchase Return.
int PostItemsChoice(int type) {
  const uint32_t bits = core::Company().hdr.postItemsBits;
  switch (type) {
    case model::kVtSales: return (bits & 0x1) ? 1 : 0;
    case model::kVtPurchase: return (bits & 0x2) ? 1 : 0;
    case model::kVtSalesReturn: return (bits & 0x4) ? 1 : 0;
    case model::kVtPurchaseReturn: return (bits & 0x8) ? 1 : 0;
    default: return 1;
  }
}

CLstVou::CLstVou(ui::WindowHandle parent) : CBaseDlg(lst_vou::kDialog, parent, "DLG_LST_VOU.HTM") {}

// The buttons are disabled as well as hidden, since a control that is merely hidden can still be
// reached by its access key on Windows.
void CLstVou::HideInventoryRows() {
  for (int id : kInventoryButtons) {
    Show(id, false);
    Enable(id, false);
  }
  // Their groups go too; the hint moves up into their row and the window
  // loses the row's height.
  for (int id : kInventoryGroups) Show(id, false);
  ui::Rect hint = CtrlRect(lst_vou::HintPanel);
  // The distance is measured from the first group down to the hint panel, before anything moves.
  // With the group at 300 and the panel at 420 the shift is 120: the panel goes up to 300 and the
  // window ends 120 higher.
  const int shift = hint.top - CtrlRect(kInventoryGroups[0]).top;
  hint.top -= shift;
  hint.bottom -= shift;
  MoveCtrl(lst_vou::HintPanel, hint);
  // Only the bottom edge changes, so the window keeps its place and width.
  ui::Rect w = WindowRect();
  w.bottom -= shift;
  MoveWindow(w);
}

bool CLstVou::OnInitDialog() {
  core::DebugLog("CLstVou::OnInitDialog Begin");
  CBaseDlg::OnInitDialog();
  // Slot 0 belongs to OK and has an empty hint. Type button i therefore uses slot i + 1, and the
  // 24 buttons fill the array of 25 exactly.
  hints_[0].Attach(*this, ui::kIdOk, lst_vou::HintPanel, "");
  for (size_t i = 0; i < TypeButtons().size(); ++i) {
    const TypeButton& b = TypeButtons()[i];
    hints_[i + 1].Attach(*this, b.id, lst_vou::HintPanel, b.hint);
    // The handler captures the table entry by reference, not a local copy, so it stays valid after
    // the loop has ended.
    OnClick(b.id, [this, &b] { OnTypeButton(b); });
  }
  const core::CompHdr& h = core::Company().hdr;
  // This follows the loop so that it has the last word on which of the buttons just wired can be
  // used.
  if (!h.isInv) HideInventoryRows();
  if (!h.useOrders)
    for (int id : kOrderButtons) Enable(id, false);
  OnClick(lst_vou::Custom, [] { RunCustomVouchers(); });
  // The host's command runner may be unset, in which case this button and the two after it do
  // nothing.
  OnClick(lst_vou::Paste, [] {
    if (Services().runCommand) Services().runCommand(cmdid::PasteVoucher);
  });
  OnClick(lst_vou::CashBank, [] {
    if (Services().runCommand) Services().runCommand(cmdid::CashBankVouchers);
  });
  OnClick(lst_vou::Multiple, [] {
    if (Services().runCommand) Services().runCommand(cmdid::MultipleVouchers);
  });
  core::DebugLog("CLstVou::OnInitDialog End");
  return true;
}

// The Post Items choice is read at each press and not when the dialog opens, so a choice stored in
// the meantime counts for the next voucher.
void CLstVou::OnTypeButton(const TypeButton& b) {
  SetFocus(b.id);
  EnterNewVou(b.type, {.postItems = PostItemsChoice(b.type), .askCustom = true});
}

void RunCustomVouchers() {
  for (;;) {
    // Both results start afresh on each round, so a cancelled chooser cannot hand on the previous
    // type. A missing record ends the loop just as a cancel does.
    model::CusVouRec* rec = nullptr;
    int slot = -1;
    if (!model::CusVou().SelectForType(-1, rec, slot) || !rec) return;
    // A custom voucher starts with Post Items set to 1, whatever the company header holds for its
    // base type.
    EnterNewVou(rec->vouType, {.postItems = 1, .customId = slot});
  }
}

// The dialog's result is not needed, because its buttons start their vouchers while it is still
// open.
void RunVouchersDialog() {
  CLstVou dlg;
  dlg.DoModal();
}

}  // namespace vouentry
