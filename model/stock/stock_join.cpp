// The stock tables in the company's lifecycle: created after the account
// list, opened after the account index (the price lists must hold the
// default list or the open fails), the packaging use counts reset by the
// rebuild before the vouchers are posted again. Also the account list's
// seams: item prices of the Edit Account dialog, a reused row's prices,
// the delete checks of packaging (61228) and production (61229), and the
// pack items of a loose item; and the voucher store's packaging use count.
#include "model/stock/stock_join.h"

#include "core/company/company.h"
#include "model/accounts/acc.h"
#include "model/stock/pack.h"
#include "model/stock/prlist.h"
#include "model/stock/prod.h"
#include "model/stock/stockrecs.h"
#include "model/vouchers/store/voulist.h"

namespace model {

void JoinStock(core::Joins& joins) {
  core::CCompany& co = core::Company();
  co.Join(core::CCompany::kPriceLists, {
      .create = [] { return PrList().Create(); },
      .open = [] { return PrList().Open(); },
      .close = [] { PrList().Close(); },
      .rebuild = nullptr,
  }, joins);
  co.Join(core::CCompany::kPackaging, {
      .create = [] { return Pack().Create(); },
      .open = [] { return Pack().Open(); },
      .close = [] { Pack().Close(); },
      .rebuild = [] { return Pack().ResetUse(); },
  }, joins);
  co.Join(core::CCompany::kProduction, {
      .create = [] { return Prod().Create(); },
      .open = [] { return Prod().Open(); },
      .close = [] { Prod().Close(); },
      .rebuild = nullptr,
  }, joins);
  co.NameFiles(core::CCompany::kPriceLists, {"prNames", "prlist"});
  co.NameFiles(core::CCompany::kPackaging, {"pkggrp", "pkgitem"});
  co.NameFiles(core::CCompany::kProduction, {"prodHdr", "prodItem"});
  co.NameRecordFiles(core::CCompany::kPriceLists,
                     {{"prNames", int32_t(kPrListDefSize)}, {"prlist", int32_t(kPrRecSize)}});
  co.JoinCheck(core::CCompany::kPriceLists, [](const std::string& folder) { return CPrList::CheckFolder(folder); });
  co.NameRecordFiles(core::CCompany::kPackaging, {{"pkggrp", int32_t(kPkgDefSize)}, {"pkgitem", int32_t(kPkgItemSize)}});
  co.NameRecordFiles(core::CCompany::kProduction,
                     {{"prodHdr", int32_t(kProdDefSize)}, {"prodItem", int32_t(kProdItemSize)}});
  CAccList& acc = AccList();
  joins.Fill(acc.dialogs.setCommonPrices, [](int item, double sale, double purc) {
    PrList().SetPrice({.item = item, .side = kSalePrice}, sale);
    PrList().SetPrice({.item = item, .side = kPurchasePrice}, purc);
  });
  joins.Hold(acc.AddSlotReuseHook([](int row) { PrList().ClearItem(row); }));
  joins.Hold(acc.AddUseCheck([](int row, std::string&) { return Pack().FindItem(row) >= 0 ? 61228 : 0; }));
  joins.Hold(acc.AddUseCheck([](int row, std::string&) { return Prod().FindItem(row) >= 0 ? 61229 : 0; }));
  joins.Fill(acc.packItemsOf, [](int item) {
    std::vector<int> out;
    std::vector<PkgItem> items;
    if (Pack().GetItems(Pack().FindByLooseItem(item), items))
      for (const PkgItem& p : items) out.push_back(p.item);
    return out;
  });
  joins.Fill(VouList().hooks.packUse, [](int32_t item, int up) {
    if (up) Pack().AddUse(item);
    else Pack().RemoveUse(item);
  });
}

}  // namespace model
