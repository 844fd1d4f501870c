// The lossless round trip: a company using the tables and blocks of a text
// command file, exported, imported into a new company and exported again,
// gives an equal file, equal balances (summed independently from the
// vouchers), equal stock, equal voucher ids, types, dates and numbers.
#include <algorithm>
#include <cmath>
#include <map>

#include "core/store/section.h"
#include "exchange/txt_ccconfig.h"
#include "exchange/txtblocks.h"
#include "exchange/txtimport.h"
#include "model/books_env.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusvou.h"
#include "model/accounts/amat.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusvou.h"
#include "model/bills/batch.h"
#include "model/counter/ccconfig.h"
#include "model/groups/grp.h"
#include "model/vouchers/numbering/vnumrec.h"
#include "model/vouchers/checks/linerules.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/notes/notes_join.h"
#include "model/notes/stdrem.h"
#include "model/stock/pack.h"
#include "model/stock/prlist.h"
#include "model/stock/prod.h"
#include "tests/exchange/txtcmd_fixture.h"

namespace txt_test {
namespace {

using model::AccList;
using model::CVoucher;
using model::VouList;

// What a voucher must keep through the trip, whatever its lines hold. A default key stands for an
// id that could not be read, so a deleted voucher equals only another unreadable one at the same
// place.
struct VouKey {
  int32_t type = -1, date = -1;
  std::string vnum;
  bool deleted = true;
  bool operator==(const VouKey&) const = default;
};

// Builds one company with known figures, keeps the rows and ids the checks need, and reads the
// open books back by name or by id. The readers work on whichever company is open, so the same
// calls serve before and after the import.
class RoundTripTest : public TxtCmdTest {
 protected:
  RoundTripTest() { withStock = true; }
  void SetUp() override {
    TxtCmdTest::SetUp();
    // Standard remarks live with the notes' tables; the next company opens them.
    model::JoinNotes(joins);
    ASSERT_EQ(model::StdRem().Open(), 1);
    exchange::JoinCounterExchange(joins);
  }
  // The seams are emptied before the base teardown so that nothing this test hooked into the text
  // command object stays there for the next one.
  void TearDown() override {
    exchange::TxtCmd().seams = {};
    TxtCmdTest::TearDown();
  }
  // Makes an account, item, cost centre or service alike: the caller says which by the parent
  // group. `fill` runs last, over a record already initialised, named and placed, so it need set
  // only what differs. A refused row is reported but does not stop the caller, which then goes on
  // with a negative number.
  int AddRow(const std::string& name, int group, const std::function<void(model::AccRec&)>& fill = {}) {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = name;
    r.parent = group;
    if (fill) fill(r);
    const int row = AccList().AddAcc(r);
    EXPECT_GE(row, 0) << name;
    return row;
  }
  // Without `split` the group keeps what InitGrpDef gave it; a split passed in replaces that
  // whole.
  int AddGroup(const std::string& name, int parent, const model::CcSplit* split = nullptr) {
    model::GrpDef d;
    model::CGrpList::InitGrpDef(d);
    d.name = name;
    d.parent = parent;
    if (split) d.split = *split;
    const int g = model::GrpList().AddGrp(d, 0);
    EXPECT_GE(g, 0) << name;
    return g;
  }
  // The id is the voucher count before the add, as vouchers are numbered from 0 in the order they
  // are added and deleted ones keep their number.
  int32_t Add(CVoucher& v) {
    const int32_t id = VouList().VouCount();
    EXPECT_EQ(VouList().Add(v, {.skipAfterHook = true}), 1);
    return id;
  }

  // Closing balance of every ledger account, summed from the opening
  // balances and the posted account lines of the vouchers.
  std::map<std::string, double> SummedBalances() {
    // Keyed by name, not by row, so the sums of two companies can be compared even if their rows
    // are numbered differently. Rent, for example, gets its opening of 1,250.25 and the 500 of the
    // rent journal, 1,750.25 from those two.
    std::map<std::string, double> out;
    model::CAccList& acc = AccList();
    for (int i = 0; i < acc.GetRecCount(); ++i) {
      model::AccRec r;
      if (acc.IsLive(i) && acc.GetKind(i) == 0 && acc.GetAcc(i, r)) out[r.name] += r.opBal;
    }
    CVoucher v(0);
    for (int32_t id = 0; id < VouList().VouCount(); ++id) {
      if (!VouList().Read(id, v, model::kVpLines)) continue;
      // Vouchers that do not post or are cancelled have lines but move no balance, and the type
      // check below leaves out the types that never post to accounts. Without both, the sum would
      // differ from the books' own balance.
      if (v.hdr.flags & (model::kVfNoPost | model::kVfCanceled)) continue;
      const model::VouType* t = model::GetVouType(v.hdr.type);
      if (!t || !(t->classBits & model::kVcPostAcc)) continue;
      // A line may name a row that is no ledger account, as the service voucher's line on Fitting
      // does; such lines are passed over.
      for (int l = 0; l < v.hdr.cASplit; ++l)
        if (acc.IsLive(v.lines[size_t(l)].acc) && acc.GetKind(v.lines[size_t(l)].acc) == 0)
          out[acc.GetAccName(v.lines[size_t(l)].acc)] += v.lines[size_t(l)].amt;
    }
    return out;
  }
  // The books' own closing balance of every ledger account.
  std::map<std::string, double> BookBalances() {
    std::map<std::string, double> out;
    model::CAccList& acc = AccList();
    for (int i = 0; i < acc.GetRecCount(); ++i)
      if (acc.IsLive(i) && acc.GetKind(i) == 0) out[acc.GetAccName(i)] = acc.GetBal(i, -1);
    return out;
  }
  // Closing quantity and FIFO value of every item.
  std::map<std::string, std::pair<double, double>> Stock() {
    // ValueStock leaves its results in the rows' accumulators, so it has to run before the loop
    // reads them: GetAccum2 gives the quantity and GetAccum the value.
    std::map<std::string, std::pair<double, double>> out;
    model::CAccList& acc = AccList();
    const int32_t end = core::MakeDate(core::Company().hdr.booksCount - 1, 28);
    EXPECT_EQ(acc.ValueStock(0, end, 0, -1, nullptr), 1);
    for (int i = 0; i < acc.GetRecCount(); ++i)
      if (acc.IsLive(i) && acc.GetKind(i) == 1) out[acc.GetAccName(i)] = {acc.GetAccum2(i), acc.GetAccum(i)};
    return out;
  }
  // The place in the vector is the voucher's id, so comparing two of these lists compares the ids
  // too. A voucher that cannot be read still takes its place, with the default key; leaving it out
  // would shift all that follow.
  std::vector<VouKey> Vouchers() {
    std::vector<VouKey> out;
    CVoucher v(0);
    for (int32_t id = 0; id < VouList().VouCount(); ++id) {
      VouKey k;
      if (VouList().Read(id, v, model::kVpHeader)) k = {v.hdr.type, v.hdr.date, v.hdr.vNum, false};
      out.push_back(k);
    }
    return out;
  }

  // Fills the generated company with one of each kind of data.
  void BuildCompany() {
    // Held while the first groups and rows are added. It is ended by hand further down because the
    // object itself lives until the function returns.
    core::WriteSection section(core::SectionId::kMasterTables);
    ASSERT_TRUE(section.held());
    const int regions = AddGroup("Regions", model::kGrpCostCenter);
    const int east = AddRow("East", regions), west = AddRow("West", regions);
    const int repairs = AddGroup("Repairs", model::kGrpService);
    fitting = AddRow("Fitting", repairs);
    // Shares are in hundredths of a percent: 6050 is written to the file as 60.5000, and 6050 +
    // 3950 make the full 10000. The same split goes to the Branch Debtors group and to the Rent
    // account.
    model::CcSplit split;
    split.dcssType = 2;
    split.count = 2;
    split.entries[0] = {east, 6050};
    split.entries[1] = {west, 3950};
    const int branch = AddGroup("Branch Debtors", model::kGrpDebtors, &split);
    AddGroup("North", branch);
    const int grains = AddGroup("Grains", model::kGrpItems);
    rent = AddRow("Rent", model::kGrpExpIndirect, [&](model::AccRec& r) {
      r.descr = "Office rent";
      r.opBal = 1250.25;
      r.dcss = split;
    });
    AddRow("Vat 5", model::kGrpTaxes, [](model::AccRec& r) { r.SetTax({5.0, 1, 0.5}); });
    AddRow("Lathe", model::kGrpFixedAssets, [](model::AccRec& r) { r.SetDepr({15, 7.5, 2, 1}); });
    AddRow("Rao & Sons", branch, [](model::AccRec& r) {
      model::PartyInfo p;
      p.Addr1 = "12 Hill Road";
      p.email = "rao@example.com";
      p.billByBill = 1;
      p.crLimit = 45;
      r.SetParty(p);
      r.opBal = -300;
    });
    // Each ratio is the number of primary units in one of the unit: a Bag is 25 Kg, a Gram 0.001
    // Kg. secUnitCount leaves out the primary unit, so four units give a count of 3. The five sale
    // taxes share one account and differ in percent (1 to 5), so a lost or swapped entry shows.
    rice = AddRow("Rice", grains, [&](model::AccRec& r) {
      r.code = "R-01";
      r.opBal = 40;
      model::ItemInfo it;
      it.opVal = 1600;
      it.unit[0] = {"Kg", 1, 2};
      it.unit[1] = {"Bag", 25, 0};
      it.unit[2] = {"Quintal", 100, 1};
      it.unit[3] = {"Gram", 0.001, 0};
      it.secUnitCount = 3;
      it.taxSaleCount = 5;
      for (int t = 0; t < 5; ++t) it.taxSale[size_t(t)] = {b.tax, 1.0 + t};
      it.taxPurcCount = 1;
      it.taxPurc[0] = {b.tax, 2.5};
      r.SetItem(it);
    });
    section.End();
    model::PrListDef wholesale;
    wholesale.name = "Wholesale";
    wholesale.percent = 12.5;
    wholesale.flags = 1 | 16;
    wholesale.roundTo = 0.5;
    ASSERT_EQ(model::PrList().Add(wholesale), 1);
    const int list = model::PrList().Find("Wholesale");
    model::PrRec prices;
    // One price for each unit, in the order of the item's units: 44 a Kg, 44 x 25 = 1,100 a Bag,
    // 44 x 100 = 4,400 a Quintal, and none for the Gram.
    prices.salePr = {44, 1100, 4400, 0};
    prices.purcPr = {40, 1000, 4000, 0};
    ASSERT_EQ(model::PrList().PutRec(list, rice, prices), 1);
    model::PkgDef pkg = model::CPack::InitDef();
    pkg.name = "Rice packs";
    pkg.looseItem = rice;
    ASSERT_EQ(model::Pack().Add(pkg, {model::PkgItem{b.items[0], 5}, model::PkgItem{b.items[1], 10}}), 1);
    model::ProdDef proc;
    model::CProd::InitDef(proc);
    proc.name = "Milling";
    // One quantity of each sign, so a minus lost on the way would show in the second file.
    proc.items = {model::ProdItem{rice, -10}, model::ProdItem{b.items[2], 9.5}};
    ASSERT_EQ(model::Prod().Add(proc), 1);
    ASSERT_EQ(model::StdRem().Append(model::kVtSales, "Thank you"), 1);
    ASSERT_EQ(model::CusData().AddField(2, "Grade", 0), 1);
    // Three custom type families: sales, journal and other.
    {
      // The sale, party and single sundry entries here and the two entries of the journal type
      // below make the five entry blocks looked for in the file; the third type has none.
      model::CusVouRec sale;
      sale.name = "Cash Sale";
      sale.vouType = model::kVtSales;
      sale.vNumSer = -1;
      model::CCusVou::InitEntry(sale.sale);
      model::CCusVou::InitEntry(sale.party);
      sale.party.prompt = "Customer";
      sale.party.grpList[0] = 1u << 28;
      sale.sundCount = 1;
      model::CCusVou::InitEntry(sale.sundries[0]);
      sale.sundries[0].prompt = "Tax";
      sale.sundries[0].acc = b.tax;
      sale.sundries[0].amt = 5;
      sale.inUse = 1;
      ASSERT_EQ(model::CusVou().PutDef(2, sale), 1);
      model::CusVouRec fa;
      fa.name = "Rent Journal";
      fa.vouType = model::kVtJournal;
      fa.vNumSer = -1;
      fa.grpLists[0][1] = 1u << 4;
      fa.entryCount = 2;
      model::CCusVou::InitEntry(fa.entries[0]);
      model::CCusVou::InitEntry(fa.entries[1]);
      fa.entries[0].prompt = "Rent";
      fa.entries[0].acc = rent;
      fa.entries[1].prompt = "Paid from";
      fa.entries[1].signType = 1;
      fa.masks[1][3] = 1;
      fa.inUse = 1;
      ASSERT_EQ(model::CusVou().PutDef(5, fa), 1);
      model::CusVouRec other;
      other.name = "Mill Run";
      other.vouType = model::kVtProduction;
      other.vNumSer = -1;
      other.isFixed = 1;
      other.inUse = 1;
      ASSERT_EQ(model::CusVou().PutDef(7, other), 1);
      ASSERT_EQ(model::CusVou().Save(), 1);
    }
    ASSERT_EQ(model::CusData().AddField(model::kCusPlaceVou + model::kVtSales, "Vehicle", 0), 1);
    {
      // The row is read first and written back whole, so its units, taxes and opening stay as they
      // were. PutValues keeps the text and returns the number the row carries to find it. The
      // field Grade has to exist by now.
      model::AccRec r;
      AccList().GetAcc(rice, r);
      r.cusData = model::CusData().PutValues(-1, "A1");
      ASSERT_GE(r.cusData, 0);
      ASSERT_EQ(AccList().ModifyAcc(rice, r), 1);
    }
    {
      // The two pairs hang on one customer and have opposite signs. They become the two value
      // blocks counted in the file.
      model::CAccMatrix mat;
      ASSERT_EQ(mat.Open(3), 1);
      mat.SetTotal(b.customers[0], 7);
      mat.SetPair(b.customers[0], rice, 2.5);
      mat.SetPair(b.customers[0], b.cash, -1.25);
      mat.SetTotal(rice, 5);
      mat.Close();
    }
    AccList().SetForcedBal(rice, core::MakeDate(b.firstMonth + 2, 10), 37.5, 1);
    // A group whose split is taken from its parent, and Windows-1252 names
    // of the full 50 characters with blanks inside.
    model::CcSplit inherit;
    // Type 0 means the group has no split of its own and takes its parent's, here the one of
    // Branch Debtors. The import must bring back the 0, not a copy of the parent's shares.
    inherit.dcssType = 0;
    inheritGrp = AddGroup("Caf\xe9s \x80 M\xfcller", branch, &inherit);
    core::WriteSection accounts(core::SectionId::kAccount);
    ASSERT_TRUE(accounts.held());
    // The literal is broken after \xdf because the next letter, e, is also a hex digit and would
    // be read as part of the escape. The length is 7 + 41 + 2 = 50.
    longName = "Stra\xdf" "e " + std::string(41, 'x') + " \xe9";
    ASSERT_EQ(longName.size(), 50u);
    longAcc = AddRow(longName, inheritGrp, [](model::AccRec& r) {
      r.descr = "  Zahlung \x84gr\xfc\xdf" "e\x93  ";
      r.opBal = 0;
    });
    // Opening of -2.5 at a value of -75, which is 30 a Tin, the rate of the later purchase of 12.
    // The closing quantity is therefore -2.5 + 12 = 9.5.
    oil = AddRow("Oil \xbd litre", grains, [](model::AccRec& r) {
      r.opBal = -2.5;  // a negative opening stock
      model::ItemInfo it;
      it.opVal = -75;
      it.isBatch = 1;
      it.unit[0] = {"Tin", 1, 1};
      r.SetItem(it);
    });
    accounts.End();
    // The batch belongs to an item, so the oil row has to be there first. No balance is set here:
    // the 12 checked after the import come from the purchase that names this batch.
    model::BatchRec batch;
    model::CBatchList::InitBatchRec(batch, core::MakeDate(b.firstMonth + 1, 3));
    batch.item = oil;
    batch.name = "Lot \xa7 7";
    batch.nDays = 180;
    batchId = model::BatchList().Append(batch);
    ASSERT_GE(batchId, 0);
    // A custom field offered from its list of values and not learning new ones.
    {
      ASSERT_EQ(model::CusData().AddField(2, "Origin", 0), 1);
      // A copy of the whole place is changed and put back. The field's index is looked up by name
      // because Grade already has an entry in the same place.
      model::CusPlace place = *model::CusData().GetPlace(2);
      int index = -1;
      ASSERT_EQ(model::CusData().FindField(2, "Origin", index), 1);
      place.defs[size_t(index)].flags |= 2 | 4;
      ASSERT_EQ(model::CusData().PutPlace(2, place), 1);
    }
    {
      model::CcConfigRec cc = model::CcConfigRec::Fresh();
      cc.name = "Front Till";
      cc.flags = model::kCcDefault;
      cc.accSale = b.sales;
      cc.drAcc = b.cash;
      cc.accDiscount = -1;
      cc.vNum = model::kVtSales;
      ASSERT_EQ(model::CcConfig().Put(3, cc), 1);
      ASSERT_EQ(model::CcConfig().Save(), 1);
    }

    bookgen::VouGen gen(b, 7);
    CVoucher v(0);
    // A voucher the list refuses is dropped, so there may be fewer than 120. The generator is told
    // only of those taken, with the id each one got.
    for (int i = 0; i < 120; ++i) {
      gen.Next(v);
      if (VouList().Add(v, {.skipAfterHook = true})) gen.Added(v, VouList().VouCount() - 1);
    }
    // A journal with a cost split, texts and 3,050 bytes of custom values.
    CVoucher j(core::MakeDate(b.firstMonth + 4, 9));
    j.hdr.type = model::kVtJournal;
    bookgen::VouGen::Line(j, rent, 500);
    bookgen::VouGen::Line(j, b.cash, -500);
    // Indexed by line: this is the split of the 500 on Rent. It is 300 and 200 on purpose unlike
    // the account's default shares, which would give 302.50 and 197.50, so an import that worked
    // the split out afresh would be noticed.
    j.costSplits[0] = {model::CSplit{300, east}, model::CSplit{200, west}};
    j.lineDescr[0] = "rent for May";
    j.remark = "Monthly rent";
    // The file is made of lines, so the line break inside the note, and the tab in the custom
    // value below, must come back as they were.
    j.note = std::string(70, 'n') + "\nsecond line";
    j.cusData = std::string(3050, 'c');
    j.lineCusData[1] = "a\tb";
    Add(j);
    // An order and a purchase based on it.
    CVoucher order(core::MakeDate(b.firstMonth + 5, 2));
    order.hdr.type = model::kVtPOOut;
    order.hdr.party = b.suppliers[0];
    order.items[0].item = rice;
    order.items[0].qty = 10;
    order.items[0].rate = 40;
    // 10 x 40. The item count is set by hand since the items are filled in directly, while the
    // account lines go in through VouGen::Line.
    order.items[0].amt = 400;
    order.items[0].acc = b.purchase;
    order.hdr.cISplit = 1;
    bookgen::VouGen::Line(order, b.suppliers[0], -400);
    bookgen::VouGen::Line(order, b.purchase, 400);
    order.hdr.amtParty = -400;
    orderId = Add(order);
    CVoucher purc(core::MakeDate(b.firstMonth + 5, 4));
    purc.hdr.type = model::kVtPurchase;
    purc.hdr.party = b.suppliers[0];
    purc.hdr.flags = model::kVfCreateOsb | model::kVfPostItems;
    // Copies the order's line, then points back to it by voucher id and line index. The link is
    // written to the file as that id, so the import must give each voucher its old id or the
    // purchase would refer to another one.
    purc.items[0] = order.items[0];
    purc.items[0].basedOnVou = orderId;
    purc.items[0].basedOnSplit = 0;
    purc.items[0].secUnit = 1;
    // In Bags of 25 Kg: 0.4 x 25 is the 10 of the quantity.
    purc.items[0].secQty = 0.4;
    purc.hdr.cISplit = 1;
    bookgen::VouGen::Line(purc, b.suppliers[0], -400);
    bookgen::VouGen::Line(purc, b.purchase, 400);
    purc.hdr.amtParty = -400;
    purcId = Add(purc);
    // A service voucher (its service head, then its party), and deleted vouchers.
    CVoucher s(core::MakeDate(b.firstMonth + 6, 1));
    s.hdr.type = model::kVtService;
    s.hdr.party = b.customers[0];
    bookgen::VouGen::Line(s, fitting, 100);
    bookgen::VouGen::Line(s, b.customers[0], 0);
    Add(s);
    // A closed order with a free line, a purchase of a batch item, a journal
    // with a zero line and a negative amount, 3,000 bytes of custom values
    // with blanks at both ends and Windows-1252 texts.
    CVoucher closed(core::MakeDate(b.firstMonth + 6, 3));
    closed.hdr.type = model::kVtPOOut;
    closed.hdr.party = b.suppliers[0];
    closed.hdr.flags = model::kVfNeverPending;
    closed.items[0] = order.items[0];
    // Same item and account as the first line but 2 more at no charge, so the party still owes for
    // the first line alone, 400.
    closed.items[1] = order.items[0];
    closed.items[1].qty = 2;
    closed.items[1].rate = 0;
    closed.items[1].amt = 0;
    closed.hdr.cISplit = 2;
    bookgen::VouGen::Line(closed, b.suppliers[0], -400);
    bookgen::VouGen::Line(closed, b.purchase, 400);
    closed.hdr.amtParty = -400;
    closedId = Add(closed);
    CVoucher lot(core::MakeDate(b.firstMonth + 6, 5));
    lot.hdr.type = model::kVtPurchase;
    lot.hdr.party = b.suppliers[0];
    lot.hdr.flags = model::kVfPostItems;
    lot.items[0].item = oil;
    lot.items[0].qty = 12;
    lot.items[0].secQty = 12;
    lot.items[0].rate = 30;
    lot.items[0].amt = 360;
    lot.items[0].acc = b.purchase;
    lot.items[0].batchId = batchId;
    lot.hdr.cISplit = 1;
    lot.itemDescr[0] = "\xab" "cold pressed\xbb";
    bookgen::VouGen::Line(lot, b.suppliers[0], -360);
    bookgen::VouGen::Line(lot, b.purchase, 360);
    lot.hdr.amtParty = -360;
    Add(lot);
    CVoucher z(core::MakeDate(b.firstMonth + 6, 9));
    // The three lines add up to zero with the middle one at 0. That line carries its own custom
    // value, so dropping it as empty would lose data and move the index of the Cash line.
    z.hdr.type = model::kVtJournal;
    bookgen::VouGen::Line(z, longAcc, -250.75);
    bookgen::VouGen::Line(z, b.expenses[0], 0);
    bookgen::VouGen::Line(z, b.cash, 250.75);
    z.remark = "  r\xe9sum\xe9 \x80 ";
    z.cusData = "  " + std::string(2996, 'v') + "  ";
    z.lineCusData[1] = " zero ";
    Add(z);
    // One voucher of every other type, each by its type's line rule: trade
    // types with a party, an account and an item line; production,
    // packaging and job work with item lines (and an account line where
    // the type needs one); the asset purchase with two account lines.
    for (int32_t type : {model::kVtChallanIn, model::kVtChallanOut, model::kVtProduction, model::kVtQuotationOut,
                         model::kVtQuotationIn, model::kVtPOIn, model::kVtSalesReturn, model::kVtPurchaseReturn,
                         model::kVtPackage, model::kVtUnPackage, model::kVtJobOut, model::kVtJobberProd,
                         model::kVtProcessIn, model::kVtPrincipalProd, model::kVtCreditExpense,
                         model::kVtAssetPurchase}) {
      SCOPED_TRACE(type);
      // The least number of account lines decides the shape. Two or more give a balanced pair of
      // 120, exactly one gives a party line of 0 that needs no counterpart, and none leaves only
      // items.
      const model::LineRule rule = model::LineRuleOf(type);
      // Decides the party, the accounts and the signs together. A challan out has a customer at
      // 120, sales at -120 and -3 Rice at 40; a challan in has a supplier at -120, purchase at 120
      // and 3 Rice.
      const bool outward = type == model::kVtChallanOut || type == model::kVtQuotationOut ||
                           type == model::kVtPOIn || type == model::kVtPurchaseReturn;
      const int party = outward ? b.customers[1] : b.suppliers[1];
      CVoucher x(core::MakeDate(b.firstMonth + 7, 1 + type));
      x.hdr.type = type;
      if (rule.minAcc >= 2) {
        const int other = type == model::kVtAssetPurchase ? AccList().FindByName("Lathe", 0)
                          : outward                        ? b.sales
                                                           : b.purchase;
        x.hdr.party = party;
        bookgen::VouGen::Line(x, party, outward ? 120 : -120);
        bookgen::VouGen::Line(x, other, outward ? -120 : 120);
        x.hdr.amtParty = outward ? 120 : -120;
      } else if (rule.minAcc == 1) {
        x.hdr.party = party;
        bookgen::VouGen::Line(x, party, 0);
      }
      if (rule.itemsAllowed) {
        // A type that allows items without requiring any still gets one line.
        const int lines = std::max(rule.minItem, 1);
        for (int i = 0; i < lines; ++i) {
          model::ISplit& it = x.items[size_t(i)];
          it.item = i == 0 ? rice : b.items[3];
          // The first line follows the direction of the voucher and any further line has the
          // opposite sign: an inward type gets 3 Rice and then -3 of the other item. The secondary
          // quantity below is kept positive in both cases.
          it.qty = (i == 0) == outward ? -3 : 3;
          it.secQty = it.qty < 0 ? -it.qty : it.qty;
          it.rate = rule.minAcc >= 2 ? 40 : 0;
          it.amt = rule.minAcc >= 2 ? 120 : 0;
          // Job types, and types with fewer than two account lines, have no sales or purchase
          // account to name, so their item lines carry -1.
          it.acc = model::IsJobType(type) || rule.minAcc < 2 ? -1 : (outward ? b.sales : b.purchase);
        }
        x.hdr.cISplit = lines;
      }
      Add(x);
    }
    // A deleted voucher leaves its id in use: the count does not go down, and reading the id fails
    // from now on. The file carries a block for each of the two, which keeps the later ids where
    // they were.
    ASSERT_EQ(VouList().Delete(3), 1);
    ASSERT_EQ(VouList().Delete(40), 1);
    // Two more years.
    host.AllowMessage(57741, core::kIdYes);
    // The year has to be opened before a voucher can be dated in it: the contras fall 13 and 25
    // months after the first month, with 1,000 and 2,000.
    for (int y = 1; y <= 2; ++y) {
      core::Company().NextYear();
      CVoucher c(core::MakeDate(b.firstMonth + 12 * y + 1, 15));
      c.hdr.type = model::kVtContra;
      bookgen::VouGen::Line(c, b.banks[0], 1000.0 * y);
      bookgen::VouGen::Line(c, b.cash, -1000.0 * y);
      Add(c);
    }
  }

  // The first file, `a`, against what the books held when it was written:
  // `vouchers` (two deleted since) and `osbCount` bill adjustments.
  void CheckFirstFileCarriesEveryKind(const std::string& a, size_t vouchers, int osbCount) {
    // Counts plain text, so the callers fix the ends themselves. A leading line break keeps
    // "VouBeg Cmd" from being found inside "DelVouBeg Cmd", and a trailing one keeps a name or
    // number from matching the start of a longer one.
    auto count = [&](const std::string& what) {
      size_t n = 0;
      for (size_t p = a.find(what); p != std::string::npos; p = a.find(what, p + 1)) ++n;
      return n;
    };
    // The first file carries every kind of data put in.
    EXPECT_EQ(count("\nVouBeg Cmd"), vouchers - 2);
    EXPECT_EQ(count("\nDelVouBeg Cmd"), 2u);
    // Bag, Quintal and Gram; the primary unit Kg has no such block.
    EXPECT_EQ(count("SecUnitBeg Cmd"), 3u);
    EXPECT_EQ(count("SaleTaxBeg Cmd"), 5u);
    EXPECT_EQ(count("\nFBalBeg Cmd"), 1u);
    EXPECT_EQ(count("Serv ServAcc Fitting"), 1u);
    EXPECT_EQ(count("  CusData Str " + std::string(3050, 'c') + "\n"), 1u);
    EXPECT_EQ(count("Vnum Int " + std::to_string(orderId) + "\n"), 1u);
    EXPECT_EQ(count("Acc Cost East\n"), 2u) << "the group's and the account's split; subgroups keep their own";
    EXPECT_EQ(count("Percent Amt 60.5000\n"), 2u);
    // The groups North and the one with the Windows-1252 name, and the account Rao & Sons.
    EXPECT_EQ(count("ParentGrp Grp Branch Debtors\n"), 3u);
    EXPECT_EQ(count("ParentGrp Grp Branch Debtors\n  DefCssBeg Cmd\n    Type Int 0\n  DefCssEnd"), 2u)
        << "North and the group of Windows-1252 name take their parent's split";
    EXPECT_EQ(count("ParentGrp ServGrp Service\n") + count("ParentServGrp ServGrp Repairs"), 2u);
    EXPECT_EQ(count("OsbBeg Cmd"), size_t(osbCount));
    EXPECT_EQ(count("PrnameBeg Cmd"), 2u) << "the default list and Wholesale";
    EXPECT_EQ(count("PrSale Amt 1100.0000"), 1u);
    EXPECT_EQ(count("PackItemBeg Cmd"), 2u);
    EXPECT_EQ(count("Qty Amt 9.5000"), 1u);
    EXPECT_EQ(count("Name Str Thank you\n"), 1u);
    EXPECT_EQ(count("\nAccmatBeg Cmd"), 1u);
    // Grade and Origin, and Vehicle of the sales voucher.
    EXPECT_EQ(count("CusFldBeg Cmd"), 3u);
    EXPECT_EQ(count("\nCusvousaleBeg Cmd") + count("\nCusvoufaBeg Cmd") + count("\nCusvouothBeg Cmd"), 3u);
    EXPECT_EQ(count("CusvouentryBeg Cmd"), 5u);
    EXPECT_EQ(count("  CusData Str A1\n"), 1u);
    EXPECT_EQ(count("AccmatvalBeg Cmd"), 2u);
    EXPECT_EQ(count("VnumintBeg Cmd"), size_t(model::kVouTypeCount)) << "the standard series";
    EXPECT_GT(count("VnumMonctrBeg Cmd"), 3u) << "the counters of the numbered types";
    for (int32_t t = 0; t < model::kVouTypeCount; ++t)
      EXPECT_GE(count(std::string("  Voutype vtype ") + model::kVouType[t].name + "\n"), 1u) << "type " << t;
    EXPECT_EQ(count("\nBatchBeg Cmd"), 1u);
    EXPECT_EQ(count("BatchId Int " + std::to_string(batchId) + "\n"), 1u);
    EXPECT_EQ(count("\nCcBeg Cmd"), 1u);
    EXPECT_EQ(count("Name Str " + longName + "\n"), 1u);
    EXPECT_EQ(count("Name Str Caf\xe9s \x80 M\xfcller\n"), 1u);
    EXPECT_EQ(count("Description Str   Zahlung \x84gr\xfc\xdf" "e\x93  \n"), 1u);
    EXPECT_EQ(count("  CusData Str   " + std::string(2996, 'v') + "  \n"), 1u);
    // Spans several lines of the file to tie the zero amount to its custom value, blanks at both
    // ends included.
    EXPECT_EQ(count("  Amt Amt 0.0000\n    FCooked Int 0\n    CspCount Int 0\n    OsbCount Int 0\n    CusData Str  zero \n"), 1u)
        << "the zero journal line";
    EXPECT_EQ(count("OpBal Amt -2.5000\n"), 1u);
  }
  // Fields the format carries without their own line, read back.
  void CheckFieldsWithoutTheirOwnLine() {
    // Looked up by name in the company the import made; the row numbers kept from the first
    // company are not used here.
    const int g = model::GrpList().FindByName("Caf\xe9s \x80 M\xfcller", 0);
    ASSERT_GE(g, 0);
    model::GrpDef def;
    ASSERT_EQ(model::GrpList().GetGrpDef(g, def), 1);
    EXPECT_EQ(def.split.dcssType, 0) << "the split is still taken from the parent group";
    model::AccRec r;
    ASSERT_TRUE(AccList().GetAcc(AccList().FindByName("Rice", 1), r));
    EXPECT_EQ(r.Item().unit[0].ratio, 1.0) << "the primary unit is one of itself";
    ASSERT_TRUE(AccList().GetAcc(AccList().FindByName(longName, 0), r));
    EXPECT_EQ(r.descr, "  Zahlung \x84gr\xfc\xdf" "e\x93  ");
  }

  int rent = -1, rice = -1, fitting = -1, oil = -1, inheritGrp = -1, longAcc = -1;
  int32_t orderId = -1, purcId = -1, closedId = -1, batchId = -1;
  std::string longName;
  core::Joins joins;
};

TEST_F(RoundTripTest, ExportImportExportGivesEqualFilesBalancesIdsAndNumbers) {
  BuildCompany();
  // A failed ASSERT in BuildCompany returns only from that method, so the test has to stop here
  // itself.
  ASSERT_FALSE(HasFatalFailure());
  const std::string first = scratch / "first.txt", second = scratch / "second.txt";
  ASSERT_EQ(exchange::ExportTxtCmdFile(exchange::kExpAll, 7, first), 1);
  EXPECT_NE(std::find(host.progress.begin(), host.progress.end(), "Exporting company data ..."), host.progress.end());
  // The import opens another company, so all that is to be compared from the first must be taken
  // before it.
  const auto summedA = SummedBalances();
  const auto bookA = BookBalances();
  const auto vouA = Vouchers();
  const auto stockA = Stock();
  ASSERT_NEAR(stockA.at("Oil \xbd litre").first, 9.5, 1e-9);
  model::BatchRec batchA;
  ASSERT_EQ(model::BatchList().GetBatch(batchId, batchA), 1);
  int osbCount = 0;
  {
    CVoucher v(0);
    for (int32_t id = 0; id < VouList().VouCount(); ++id)
      if (VouList().Read(id, v, model::kVpLines | model::kVpSplits))
        for (int l = 0; l < v.hdr.cASplit; ++l) osbCount += v.OsbCount(l);
  }
  // Without bill adjustments in the books, the later count of their blocks would prove nothing.
  ASSERT_GT(osbCount, 5);
  const std::string folderA = core::Company().hdr.folder;
  // The two ways of getting a balance must agree in the first company, before either is used to
  // judge the second.
  for (const auto& [name, bal] : summedA) EXPECT_NEAR(bookA.at(name), bal, 1e-6) << name;

  ASSERT_EQ(exchange::ImportTxtCmdFile(first, 0, [] { return true; }), 1);
  EXPECT_NE(core::Company().hdr.folder, folderA) << "the company block made a new company";
  ASSERT_EQ(exchange::ExportTxtCmdFile(exchange::kExpAll, 7, second), 1);
  const std::string a = Read(first), bText = Read(second);
  CheckFirstFileCarriesEveryKind(a, vouA.size(), osbCount);
  // Compared as a bool so that a failure does not print both files whole. Below, 400 bytes of each
  // are shown from 200 before the first difference: one at 1000 shows bytes 800 to 1199.
  EXPECT_TRUE(a == bText) << "the files differ";
  if (a != bText) {
    size_t i = 0;
    while (i < a.size() && i < bText.size() && a[i] == bText[i]) ++i;
    ADD_FAILURE() << "first difference at " << i << ":\n" << a.substr(i > 200 ? i - 200 : 0, 400) << "\n----\n"
                  << bText.substr(i > 200 ? i - 200 : 0, 400);
  }
  EXPECT_EQ(Vouchers(), vouA);
  const auto stockB = Stock();
  // With equal sizes and every name of the first found in the second, neither company has an item
  // the other lacks.
  ASSERT_EQ(stockB.size(), stockA.size());
  for (const auto& [name, qv] : stockA) {
    ASSERT_TRUE(stockB.count(name)) << name;
    EXPECT_NEAR(stockB.at(name).first, qv.first, 1e-6) << name;
    EXPECT_NEAR(stockB.at(name).second, qv.second, 1e-6) << name;
  }
  model::BatchRec batchB;
  ASSERT_EQ(model::BatchList().GetBatch(batchId, batchB), 1);
  EXPECT_EQ(batchB.name, batchA.name);
  // Only the 12 bought under the batch; the opening of -2.5 belongs to the item and not to a
  // batch.
  EXPECT_EQ(batchB.balance, 12.0);
  EXPECT_EQ(AccList().GetAccName(batchB.item), "Oil \xbd litre");
  EXPECT_EQ(batchB.mfgDate, batchA.mfgDate);
  EXPECT_EQ(batchB.nDays, 180);
  // Fields the format carries without their own line.
  ASSERT_NO_FATAL_FAILURE(CheckFieldsWithoutTheirOwnLine());
  const auto summedB = SummedBalances();
  const auto bookB = BookBalances();
  EXPECT_EQ(summedB.size(), summedA.size());
  // Both the fresh sum and the new books' own balance are held against the sum from the first
  // company, so an error shared by the two in the second would still show.
  for (const auto& [name, bal] : summedA) {
    ASSERT_TRUE(summedB.count(name)) << name;
    EXPECT_NEAR(summedB.at(name), bal, 1e-6) << name;
    EXPECT_NEAR(bookB.at(name), bal, 1e-6) << name;
  }
}

}  // namespace
}  // namespace txt_test
