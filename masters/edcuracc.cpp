// The browser's Edit Account: rights by the entry's kind, then the dialog.
#include "masters/edcuracc.h"

#include "core/company/comphdr.h"
#include "core/company/company.h"
#include "masters/edaccdlg.h"
#include "model/accounts/acc.h"
#include "model/stock/prlist.h"

namespace masters {

int EditCurAcc(int account, ui::WindowHandle parent) {
  model::CAccList& a = model::AccList();
  model::AccRec rec;
  if (!a.IsLive(account) || !a.GetAcc(account, rec)) return 0;
  const MasterKind kind = MasterKindOf(a.GetKind(account));
  // Cost centres go by the account right; only items have their own.
  const uint32_t right = kind == kItemKind ? core::kRightItemEdit : core::kRightAccEdit;
  if (!core::Company().HasRight(right, 0, {.change = true, .tell = true})) return 0;
  // Both prices are read beforehand because the dialog edits them in place and changes them only
  // on OK.
  ItemPrices prices{model::PrList().GetPrice({.item = account, .side = model::kSalePrice}),
                    model::PrList().GetPrice({.item = account, .side = model::kPurchasePrice})};
  CEdAccDlg dlg(rec, account, kind, prices, model::CAccList::IsInternalAcc(account) != 0, parent);
  // The record goes first: if ModifyAcc does not accept it, the prices are left alone too, so the
  // two never part.
  if (dlg.DoModal() != ui::kIdOk || a.ModifyAcc(account, rec) != 1) return 0;
  model::PrList().SetPrice({.item = account, .side = model::kSalePrice}, prices.sale);
  model::PrList().SetPrice({.item = account, .side = model::kPurchasePrice}, prices.purchase);
  return 1;
}

}  // namespace masters
