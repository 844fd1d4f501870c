// Fixture of the entry dialog tests: a generated company with the stock
// tables joined, a scripted host for messages, a modal script for the
// dialogs, and helpers that make items and store vouchers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "testdata/books_gen.h"
#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "dialogs/basedlg.h"
#include "dialogs/keyroute.h"
#include "masters/mastercmds.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "tests/support/scripted_host.h"
#include "tests/support/dialog_company.h"
#include "tests/support/temp_dir.h"

namespace vouentry_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

class EntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(testing_support::OpenDialogCompany(program.path(), data.path(), 12, b), 1);
    masters::InstallMasterDialogs(joins);
    core::Company().hdr.isInv = 1;
    core::Company().hdr.digits = 2;
    core::Company().hdr.askDiscount = 1;
    core::Global().cnf.SetSuppressBits(0);
  }
  void TearDown() override {
    testing_support::CloseDialogCompany(script);
    core::Global().cnf.SetSuppressBits(0);
  }

  // Adds an item; `unit2`/`ratio2` give it a second unit when not empty.
  int AddItem(const std::string& name, const std::string& unit2 = "", double ratio2 = 0, double minQty = 0,
              double maxQty = 0, bool batches = false) {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = name;
    r.parent = model::kGrpItems;
    model::ItemInfo info = r.Item();
    info.unit[0].name = "Nos";
    info.unit[0].ratio = 1;
    if (!unit2.empty()) {
      info.unit[1].name = unit2;
      info.unit[1].ratio = ratio2;
      info.secUnitCount = 1;
    }
    info.minQty = minQty;
    info.maxQty = maxQty;
    info.isBatch = batches ? 1 : 0;
    r.SetItem(info);
    return model::AccList().AddAcc(r);
  }

  // A fresh voucher of `type` dated the first day of the books.
  model::CVoucher& Fresh(int type) {
    model::CVouList::InitVoucher(vou);
    vou.hdr.type = type;
    vou.hdr.date = core::MakeDate(b.firstMonth, 1);
    return vou;
  }

  // Stores a purchase of `qty` of `item` at `rate` (new batch `batch` when
  // not empty). 1 when stored.
  int StorePurchase(int item, double qty, double rate, const std::string& batch = "") {
    model::CVoucher v;
    model::CVouList::InitVoucher(v);
    v.hdr.type = model::kVtPurchase;
    v.hdr.date = core::MakeDate(b.firstMonth, 1);
    v.hdr.party = b.suppliers[0];
    v.hdr.flags = model::kVfPostItems;
    model::ISplit& l = v.items[0];
    model::CVouList::InitISplit(l);
    l.item = item;
    l.qty = l.secQty = qty;
    l.rate = rate;
    l.amt = qty * rate;
    l.acc = b.purchase;
    if (!batch.empty()) {
      l.batchId = -2;
      v.newBatch[0] = 1;
      v.batches[0].name = batch;
      v.batches[0].item = item;
      v.batches[0].mfgDate = v.hdr.date;
    }
    v.hdr.cISplit = 1;
    bookgen::VouGen::Line(v, b.suppliers[0], -qty * rate);
    bookgen::VouGen::Line(v, b.purchase, qty * rate);
    v.hdr.amtParty = -qty * rate;
    return model::VouList().Add(v, {.skipAfterHook = true});
  }

  static std::string ComboText(DialogDriver& d, int id) {
    int sel = d.dialog().GetCurSel(id);
    return sel < 0 ? std::string() : d.dialog().GetItemText(id, sel);
  }
  static void SelectText(DialogDriver& d, int id, const std::string& text) {
    ui::Dialog& g = d.dialog();
    for (int i = 0; i < g.GetCount(id); ++i)
      if (g.GetItemText(id, i) == text) {
        d.Select(id, i);
        return;
      }
    ADD_FAILURE() << "no item '" << text << "' in control " << id;
  }

  testing_support::TempDir program, data;
  testing_support::ScriptedHost host;
  bookgen::Books b;
  ModalScript script;
  model::CVoucher vou;
  core::Joins joins;
};

}  // namespace vouentry_test
