// Fixture of the voucher printing tests: a generated company (accounts and
// items) opened, a store of formats with every output captured (text
// spools, HTML pages, bills), and helpers that build vouchers in memory.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testdata/books_gen.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/company/global.h"
#include "model/vouchers/buffer/voucher.h"
#include "model/vouchers/store/vouleave.h"
#include "model/vouchers/store/voulist.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"
#include "vouprint/vouout.h"
#include "vouprint/vouprn.h"

class PrintTest : public ::testing::Test {
 protected:
  // `v` as it leaves to be printed: through the view check, which the
  // administrator of the generated company passes (value() throws, failing
  // the test, should it not).
  static model::LeavingVou Leaving(const model::CVoucher& v) { return model::VouLeaving().Check(v).value(); }

  void SetUp() override {
    core::Global().SetProgramPath(program.path());
    core::Global().ClearRebuild();
    ASSERT_EQ(bookgen::MakeCompany(data.path(), 12, 6, b), 1);
    core::CompanyCtx().decimals = 2;
    store.Out().programFolder = program.path();
    store.Out().sendText = [this](const std::string& path) {
      spools.push_back(testing_support::ReadFileBytes(path));
      return 1;
    };
    store.Out().sendBill = store.Out().sendText;
    store.Out().showHtml = [this](const std::string& path) { pages.push_back(path); };
  }
  void TearDown() override {
    model::VouList().hooks = {};
    core::Company().Close(0);
    core::Company().ClearTables();
    core::Company().hdr = core::CompHdr{};
    core::Global().SetCompanyPath("");
    core::Global().ClearRebuild();
    for (const std::string& p : pages) std::remove(p.c_str());
  }

  // A sales voucher: `items` item lines of quantity -1 and rate n for line
  // n (from 1), the party debited, the sales line (built by the entry, so
  // computed) and a sundry tax line of `tax` credited.
  model::CVoucher Sales(int items, double tax) {
    model::CVoucher v(core::MakeDate(b.firstMonth, 5));
    v.hdr.type = 5;
    v.hdr.party = b.customers[0];
    v.hdr.vNum = "S-17";
    double total = 0;
    for (int i = 0; i < items; ++i) {
      model::ISplit& l = v.items[size_t(i)];
      l.item = b.items[size_t(i) % b.items.size()];
      l.qty = -1;
      l.secQty = -1;  // in the line's unit, as entry sets it
      l.rate = i + 1;
      l.amt = -(i + 1);
      l.acc = b.sales;
      total += i + 1;
    }
    v.hdr.cISplit = items;
    bookgen::VouGen::Line(v, b.customers[0], total + tax);
    bookgen::VouGen::Line(v, b.sales, -total);
    bookgen::VouGen::Line(v, b.tax, -tax);
    v.lines[1].isCoocked = 1;
    v.hdr.amtParty = total + tax;
    return v;
  }
  // A voucher of `n` account lines of 10, 20, ... alternately debit and credit.
  model::CVoucher Journal(int n) {
    model::CVoucher v(core::MakeDate(b.firstMonth, 6));
    v.hdr.type = 1;
    for (int i = 0; i < n; ++i) bookgen::VouGen::Line(v, b.banks[size_t(i) % b.banks.size()], (i % 2 ? -10.0 : 10.0) * (i + 1));
    return v;
  }
  // A built-in format by name copied into `slot`.
  vouprint::VPrnFmt& UseBuiltIn(const std::string& name, int slot) {
    for (int i = 0; i < store.BuiltInCount(); ++i)
      if (store.BuiltIn(i).name == name) vouprint::CVouPrn::CopyFormat(store.Slot(slot), store.BuiltIn(i), 0);
    EXPECT_EQ(store.Slot(slot).name, name);
    return store.Slot(slot);
  }

  testing_support::TempDir data, program;
  testing_support::ScriptedHost host;
  bookgen::Books b;
  vouprint::CVouPrn store;
  std::vector<std::string> spools;
  std::vector<std::string> pages;
};

// Reads a golden file of tests/vouprint/golden; with KORVO_UPDATE_GOLDEN set
// writes `actual` there first.
std::string Golden(const std::string& name, const std::string& actual);
