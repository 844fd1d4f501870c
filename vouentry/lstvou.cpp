// CLstVou: the type buttons with their hints, the inventory and quotation
// options, and the commands that enter vouchers from the menu.
#include "vouentry/lstvou.h"

#include "core/company.h"
#include "core/global.h"
#include "ids/dialogs/vouentry.h"
#include "model/custom/cusvou.h"
#include "model/vouchers/voutype.h"
#include "vouentry/enternew.h"

namespace vouentry {

namespace ctl = dlgid::lst_vou;

namespace {
// Commands of the application the three buttons run.
constexpr int kCmdPaste = 32863, kCmdCashBank = 32912, kCmdMultiple = 32898;
constexpr int kInventoryButtons[] = {1171, 1173, 1172, 1177, 1179, 1178, 1110, 1182, 1183, 1176, 1770, 1181, 1771};
constexpr int kOrderButtons[] = {1173, 1172, 1179, 1178};
// The groups that hold only inventory buttons.
constexpr int kInventoryGroups[] = {1901, 1902, 1903};
}  // namespace

const std::array<TypeButton, 24>& TypeButtons() {
  static const std::array<TypeButton, 24> buttons{{
      {1168, 0, "{lb}Contra Voucher{}\nUse contra voucher to transfer money between cash and bank accounts."},
      {1167, 1, "{lb}Journal Voucher{}\nUse Journal voucher to enter any adjustment entries"},
      {1166, 2, "{lb}Payment Voucher{}\nUse Payment voucher to enter the money paid in cash or by cheque."},
      {1109, 3, "{lb}Purchase Voucher{}\nUse Purchase voucher to enter any purchase."},
      {1165, 4, "{lb}Receipt Voucher{}\nUse Receipt voucher to enter the money received in cash or by cheque."},
      {1169, 5, "{lb}Sales Voucher / Invoice{}\nUse Sales / Invoice voucher to enter any sales voucher."},
      {1177, 6, "{lb}Challan In{}\nUse Challan In to enter items received."},
      {1171, 7, "{lb}Challan Out{}\nUse Challan Out to enter items sent out."},
      {1183, 8,
       "{lb}Production Voucher{}\nUse Production voucher to record the production of defined production process."},
      {1173, 9, "{lb}Quotation Out{}\nUse Quotation Out to enter quotations given out to parties."},
      {1179, 10, "{lb}Quotation In{}\nUse Quotation In to enter quotations received from suppliers."},
      {1178, 11,
       "{lb}Purchase Order (Out){}\nUse Purchase Order (Out) to enter the putchase orders sent to the suppliers."},
      {1172, 12,
       "{lb}Purchase Order (In){}\nUse Purchase Order (In) to enter the sales orders received from the customers."},
      {1174, 13, "{lb}Sales Return{}\nUse Sales Return to enter the sales returned / rejected by customers."},
      {1180, 14,
       "{lb}Purchase Return{}\nUse this voucher to record the return of sale after the invoice for the same is "
       "raised."},
      {1110, 15, "{lb}Packaging Voucher{}\nUse packaging voucher to create packets from the loose items."},
      {1182, 16, "{lb}UnPackaging Voucher{}\nUse UnPackaging voucher to convert packaged items into the loose items."},
      {1628, 17,
       "{lb}Service Voucher{}\nUse the service voucher to record non-accountable services provided to customers like "
       "free training."},
      {1176, 18, "{lb}DC Out for Job Work{}\nUse this voucher to send the material to the jobworker."},
      {1770, 19,
       "{lb}Production cum DC In After Jobwork{}\nUse this voucher to enter the material received from the jobworker "
       "after processing. You can receive semi finished or finished goods from the jobworker and can also enter the "
       "goods consumed by the jobworker in this voucher."},
      {1181, 20,
       "{lb}DC In Received for the Job Work{}\nUse this voucher to enter the material received for processing from "
       "the Principal."},
      {1771, 21,
       "{lb}Production cum DC Out After Jobwork{}\nUse this voucher to send the processed material to the Principal. "
       "You can enter the material that is sent to the principal along with the material consumed that was received "
       "from the principal."},
      {1170, 22,
       "{lb}Credit Expense{}\nUse Credit Expense to enter an expense bought on credit from a party, to be paid "
       "later."},
      {1175, 23,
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

CLstVou::CLstVou(ui::WindowHandle parent) : CBaseDlg(ctl::kDialog, parent, "DLG_LST_VOU.HTM", 1, 0, 1) {}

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
    if (Services().runCommand) Services().runCommand(kCmdPaste);
  });
  OnClick(ctl::CashBank, [] {
    if (Services().runCommand) Services().runCommand(kCmdCashBank);
  });
  OnClick(ctl::Multiple, [] {
    if (Services().runCommand) Services().runCommand(kCmdMultiple);
  });
  core::DebugLog("CLstVou::OnInitDialog End");
  return true;
}

void CLstVou::OnTypeButton(const TypeButton& b) {
  SetFocus(b.id);
  EnterNewVou(b.type, PostItemsChoice(b.type), 1, -1, nullptr);
}

void RunCustomVouchers() {
  for (;;) {
    model::CusVouRec* rec = nullptr;
    int slot = -1;
    if (!model::CusVou().SelectForType(-1, rec, slot) || !rec) return;
    EnterNewVou(rec->vouType, 1, 0, slot, nullptr);
  }
}

void RunVouchersDialog() {
  CLstVou dlg;
  dlg.DoModal();
}

}  // namespace vouentry
