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

namespace ctl = dlgid::lst_vou;

namespace {
constexpr int kInventoryButtons[] = {
    ctl::ChallanOut,        ctl::QuotationOut,   ctl::PurchaseOrderIn,   ctl::ChallanIn,  ctl::QuotationIn,
    ctl::PurchaseOrderOut,  ctl::Packaging,      ctl::Unpackaging,       ctl::Production, ctl::DcOutForJobWork,
    ctl::ProductionCumDcIn, ctl::DcInForJobWork, ctl::ProductionCumDcOut};
constexpr int kOrderButtons[] = {ctl::QuotationOut, ctl::PurchaseOrderIn, ctl::QuotationIn, ctl::PurchaseOrderOut};
// The groups that hold only inventory buttons.
constexpr int kInventoryGroups[] = {ctl::ProductionGroup, ctl::JobworkGivenGroup, ctl::JobworkReceivedGroup};
}  // namespace

const std::array<TypeButton, 24>& TypeButtons() {
  static const std::array<TypeButton, 24> buttons{{
      {ctl::Contra, 0, "{lb}Contra Voucher{}\nUse contra voucher to transfer money between cash and bank accounts."},
      {ctl::Journal, 1, "{lb}Journal Voucher{}\nUse Journal voucher to enter any adjustment entries"},
      {ctl::Payment, 2, "{lb}Payment Voucher{}\nUse Payment voucher to enter the money paid in cash or by cheque."},
      {ctl::Purchase, 3, "{lb}Purchase Voucher{}\nUse Purchase voucher to enter any purchase."},
      {ctl::Receipt, 4, "{lb}Receipt Voucher{}\nUse Receipt voucher to enter the money received in cash or by cheque."},
      {ctl::Sales, 5, "{lb}Sales Voucher / Invoice{}\nUse Sales / Invoice voucher to enter any sales voucher."},
      {ctl::ChallanIn, 6, "{lb}Challan In{}\nUse Challan In to enter items received."},
      {ctl::ChallanOut, 7, "{lb}Challan Out{}\nUse Challan Out to enter items sent out."},
      {ctl::Production, 8,
       "{lb}Production Voucher{}\nUse Production voucher to record the production of defined production process."},
      {ctl::QuotationOut, 9, "{lb}Quotation Out{}\nUse Quotation Out to enter quotations given out to parties."},
      {ctl::QuotationIn, 10, "{lb}Quotation In{}\nUse Quotation In to enter quotations received from suppliers."},
      {ctl::PurchaseOrderOut, 11,
       "{lb}Purchase Order (Out){}\nUse Purchase Order (Out) to enter the putchase orders sent to the suppliers."},
      {ctl::PurchaseOrderIn, 12,
       "{lb}Purchase Order (In){}\nUse Purchase Order (In) to enter the sales orders received from the customers."},
      {ctl::SalesReturn, 13,
       "{lb}Sales Return{}\nUse Sales Return to enter the sales returned / rejected by customers."},
      {ctl::PurchaseReturn, 14,
       "{lb}Purchase Return{}\nUse this voucher to record the return of sale after the invoice for the same is "
       "raised."},
      {ctl::Packaging, 15, "{lb}Packaging Voucher{}\nUse packaging voucher to create packets from the loose items."},
      {ctl::Unpackaging, 16,
       "{lb}UnPackaging Voucher{}\nUse UnPackaging voucher to convert packaged items into the loose items."},
      {ctl::Service, 17,
       "{lb}Service Voucher{}\nUse the service voucher to record non-accountable services provided to customers like "
       "free training."},
      {ctl::DcOutForJobWork, 18, "{lb}DC Out for Job Work{}\nUse this voucher to send the material to the jobworker."},
      {ctl::ProductionCumDcIn, 19,
       "{lb}Production cum DC In After Jobwork{}\nUse this voucher to enter the material received from the jobworker "
       "after processing. You can receive semi finished or finished goods from the jobworker and can also enter the "
       "goods consumed by the jobworker in this voucher."},
      {ctl::DcInForJobWork, 20,
       "{lb}DC In Received for the Job Work{}\nUse this voucher to enter the material received for processing from "
       "the Principal."},
      {ctl::ProductionCumDcOut, 21,
       "{lb}Production cum DC Out After Jobwork{}\nUse this voucher to send the processed material to the Principal. "
       "You can enter the material that is sent to the principal along with the material consumed that was received "
       "from the principal."},
      {ctl::CreditExpense, 22,
       "{lb}Credit Expense{}\nUse Credit Expense to enter an expense bought on credit from a party, to be paid "
       "later."},
      {ctl::CreditAssetPurchase, 23,
       "{lb}Credit Asset Purchase{}\nUse Credit Asset Purchase to enter an asset bought on credit from a party, to "
       "be paid later."},
  }};
  return buttons;
}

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

CLstVou::CLstVou(ui::WindowHandle parent) : CBaseDlg(ctl::kDialog, parent, "DLG_LST_VOU.HTM") {}

void CLstVou::HideInventoryRows() {
  for (int id : kInventoryButtons) {
    Show(id, false);
    Enable(id, false);
  }
  // Their groups go too; the hint moves up into their row and the window
  // loses the row's height.
  for (int id : kInventoryGroups) Show(id, false);
  ui::Rect hint = CtrlRect(ctl::HintPanel);
  const int shift = hint.top - CtrlRect(kInventoryGroups[0]).top;
  hint.top -= shift;
  hint.bottom -= shift;
  MoveCtrl(ctl::HintPanel, hint);
  ui::Rect w = WindowRect();
  w.bottom -= shift;
  MoveWindow(w);
}

bool CLstVou::OnInitDialog() {
  core::DebugLog("CLstVou::OnInitDialog Begin");
  CBaseDlg::OnInitDialog();
  hints_[0].Attach(*this, ui::kIdOk, ctl::HintPanel, "");
  for (size_t i = 0; i < TypeButtons().size(); ++i) {
    const TypeButton& b = TypeButtons()[i];
    hints_[i + 1].Attach(*this, b.id, ctl::HintPanel, b.hint);
    OnClick(b.id, [this, &b] { OnTypeButton(b); });
  }
  const core::CompHdr& h = core::Company().hdr;
  if (!h.isInv) HideInventoryRows();
  if (!h.useOrders)
    for (int id : kOrderButtons) Enable(id, false);
  OnClick(ctl::Custom, [] { RunCustomVouchers(); });
  OnClick(ctl::Paste, [] {
    if (Services().runCommand) Services().runCommand(cmdid::PasteVoucher);
  });
  OnClick(ctl::CashBank, [] {
    if (Services().runCommand) Services().runCommand(cmdid::CashBankVouchers);
  });
  OnClick(ctl::Multiple, [] {
    if (Services().runCommand) Services().runCommand(cmdid::MultipleVouchers);
  });
  core::DebugLog("CLstVou::OnInitDialog End");
  return true;
}

void CLstVou::OnTypeButton(const TypeButton& b) {
  SetFocus(b.id);
  EnterNewVou(b.type, {.postItems = PostItemsChoice(b.type), .askCustom = true});
}

void RunCustomVouchers() {
  for (;;) {
    model::CusVouRec* rec = nullptr;
    int slot = -1;
    if (!model::CusVou().SelectForType(-1, rec, slot) || !rec) return;
    EnterNewVou(rec->vouType, {.postItems = 1, .customId = slot});
  }
}

void RunVouchersDialog() {
  CLstVou dlg;
  dlg.DoModal();
}

}  // namespace vouentry
