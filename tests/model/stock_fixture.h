// Fixture of the stock tests: a generated company with the price lists,
// packaging definitions and production procedures joined, a stock account,
// and helpers that add stock vouchers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/stock/pack.h"
#include "model/stock/prlist.h"
#include "model/stock/prod.h"
#include "tests/model/store_fixture.h"

namespace stock_test {

using model::AccList;
using model::CVoucher;
using model::VouList;

class StockTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    core::Global().SetProgramPath(program.path());
    core::Global().ClearRebuild();
    core::Global().networkFlag = 0;
    ASSERT_EQ(bookgen::MakeCompany(data.path(), 40, 10, b, true), 1);
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = "Closing Stock";
    r.parent = model::kGrpStock;
    stockAcc = AccList().AddAcc(r);
    ASSERT_GE(stockAcc, 0);
  }
  void TearDown() override {
    store_test::StoreTest::TearDown();
    AccList().ClearHooks();
  }

  // Sets an item's opening quantity and value.
  void SetOpening(int item, double qty, double value) {
    model::AccRec r;
    ASSERT_EQ(AccList().GetAcc(item, r), 1);
    r.opBal = qty;
    model::ItemInfo info = r.Item();
    info.opVal = value;
    r.SetItem(info);
    ASSERT_EQ(AccList().ModifyAcc(item, r), 1);
  }

  // A Package voucher on `loose` (its first item line) turning `qty` of it
  // into `packQty` of `packItem`.
  CVoucher Package(int32_t date, int loose, double qty, int packItem, double packQty) {
    CVoucher v(date);
    v.hdr.type = model::kVtPackage;
    v.items[0].item = loose;
    v.items[0].qty = -qty;
    v.items[1].item = packItem;
    v.items[1].qty = packQty;
    v.hdr.cISplit = 2;
    return v;
  }

  int stockAcc = -1;
};

}  // namespace stock_test
