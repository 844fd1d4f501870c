// The lossless round trip: a company using the tables and blocks of a text
// command file, exported, imported into a new company and exported again,
// gives an equal file, equal balances (summed independently from the
// vouchers), equal voucher ids, types, dates and numbers.
#include <algorithm>
#include <cmath>
#include <map>

#include "exchange/txtblocks.h"
#include "exchange/txtimport.h"
#include "model/accounts/books_env.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusvou.h"
#include "model/accounts/amat.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusvou.h"
#include "model/groups/grp.h"
#include "model/vouchers/vnumrec.h"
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

struct VouKey {
  int32_t type = -1, date = -1;
  std::string vnum;
  bool deleted = true;
  bool operator==(const VouKey&) const = default;
};

class RoundTripTest : public TxtCmdTest {
 protected:
  RoundTripTest() { withStock = true; }
  void SetUp() override {
    TxtCmdTest::SetUp();
    // Standard remarks live with the notes' tables; the next company opens them.
    model::JoinNotes();
    ASSERT_EQ(model::StdRem().Open(), 1);
  }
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
  int32_t Add(CVoucher& v) {
    const int32_t id = VouList().VouCount();
    EXPECT_EQ(VouList().Add(v, 1, 0), 1);
    return id;
  }

  // Closing balance of every ledger account, summed from the opening
  // balances and the posted account lines of the vouchers.
  std::map<std::string, double> SummedBalances() {
    std::map<std::string, double> out;
    model::CAccList& acc = AccList();
    for (int i = 0; i < acc.GetRecCount(); ++i) {
      model::AccRec r;
      if (acc.IsLive(i) && acc.GetKind(i) == 0 && acc.GetAcc(i, r)) out[r.name] += r.opBal;
    }
    CVoucher v(0);
    for (int32_t id = 0; id < VouList().VouCount(); ++id) {
      if (!VouList().Read(id, v, model::kVpLines)) continue;
      if (v.hdr.flags & (model::kVfNoPost | model::kVfCanceled)) continue;
      const model::VouType* t = model::GetVouType(v.hdr.type);
      if (!t || !(t->classBits & model::kVcPostAcc)) continue;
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
    ASSERT_TRUE(core::StartCritical(1));
    const int regions = AddGroup("Regions", model::kGrpCostCenter);
    const int east = AddRow("East", regions), west = AddRow("West", regions);
    const int repairs = AddGroup("Repairs", model::kGrpService);
    fitting = AddRow("Fitting", repairs);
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
    core::EndCritical();
    model::PrListDef wholesale;
    wholesale.name = "Wholesale";
    wholesale.percent = 12.5;
    wholesale.flags = 1 | 16;
    wholesale.roundTo = 0.5;
    ASSERT_EQ(model::PrList().Add(wholesale), 1);
    const int list = model::PrList().Find("Wholesale");
    model::PrRec prices;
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
    proc.items = {model::ProdItem{rice, -10}, model::ProdItem{b.items[2], 9.5}};
    ASSERT_EQ(model::Prod().Add(proc), 1);
    ASSERT_EQ(model::StdRem().Append(model::kVtSales, "Thank you"), 1);
    ASSERT_EQ(model::CusData().AddField(2, "Grade", 0), 1);
    // Three custom type families: sales, journal and other.
    {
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
      model::AccRec r;
      AccList().GetAcc(rice, r);
      r.cusData = model::CusData().PutValues(-1, "A1");
      ASSERT_GE(r.cusData, 0);
      ASSERT_EQ(AccList().ModifyAcc(rice, r), 1);
    }
    {
      model::CAccMatrix mat;
      ASSERT_EQ(mat.Open(3), 1);
      mat.SetTotal(b.customers[0], 7);
      mat.SetPair(b.customers[0], rice, 2.5);
      mat.SetPair(b.customers[0], b.cash, -1.25);
      mat.SetTotal(rice, 5);
      mat.Close();
    }
    AccList().SetForcedBal(rice, core::MakeDate(b.firstMonth + 2, 10), 37.5, 1);

    bookgen::VouGen gen(b, 7);
    CVoucher v(0);
    for (int i = 0; i < 120; ++i) {
      gen.Next(v);
      if (VouList().Add(v, 1, 0)) gen.Added(v, VouList().VouCount() - 1);
    }
    // A journal with a cost split, texts and 3,050 bytes of custom values.
    CVoucher j(core::MakeDate(b.firstMonth + 4, 9));
    j.hdr.type = model::kVtJournal;
    bookgen::VouGen::Line(j, rent, 500);
    bookgen::VouGen::Line(j, b.cash, -500);
    j.costSplits[0] = {model::CSplit{300, east}, model::CSplit{200, west}};
    j.lineDescr[0] = "rent for May";
    j.remark = "Monthly rent";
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
    purc.items[0] = order.items[0];
    purc.items[0].basedOnVou = orderId;
    purc.items[0].basedOnSplit = 0;
    purc.items[0].secUnit = 1;
    purc.items[0].secQty = 0.4;
    purc.hdr.cISplit = 1;
    bookgen::VouGen::Line(purc, b.suppliers[0], -400);
    bookgen::VouGen::Line(purc, b.purchase, 400);
    purc.hdr.amtParty = -400;
    purcId = Add(purc);
    // A service voucher with a service head, and deleted vouchers.
    CVoucher s(core::MakeDate(b.firstMonth + 6, 1));
    s.hdr.type = model::kVtService;
    s.hdr.party = b.customers[0];
    bookgen::VouGen::Line(s, b.customers[0], 100);
    bookgen::VouGen::Line(s, fitting, -100);
    Add(s);
    ASSERT_EQ(VouList().Delete(3, 0), 1);
    ASSERT_EQ(VouList().Delete(40, 0), 1);
    // Two more years.
    host.AllowMessage(57741, core::kIdYes);
    for (int y = 1; y <= 2; ++y) {
      core::Company().NextYear();
      CVoucher c(core::MakeDate(b.firstMonth + 12 * y + 1, 15));
      c.hdr.type = model::kVtContra;
      bookgen::VouGen::Line(c, b.banks[0], 1000.0 * y);
      bookgen::VouGen::Line(c, b.cash, -1000.0 * y);
      Add(c);
    }
  }

  int rent = -1, rice = -1, fitting = -1;
  int32_t orderId = -1, purcId = -1;
};

TEST_F(RoundTripTest, ExportImportExportGivesEqualFilesBalancesIdsAndNumbers) {
  BuildCompany();
  ASSERT_FALSE(HasFatalFailure());
  const std::string first = scratch / "first.txt", second = scratch / "second.txt";
  ASSERT_EQ(exchange::ExportTxtCmdFile(exchange::kExpAll, 7, first), 1);
  EXPECT_NE(std::find(host.progress.begin(), host.progress.end(), "Exporting company data ..."), host.progress.end());
  const auto summedA = SummedBalances();
  const auto bookA = BookBalances();
  const auto vouA = Vouchers();
  int osbCount = 0;
  {
    CVoucher v(0);
    for (int32_t id = 0; id < VouList().VouCount(); ++id)
      if (VouList().Read(id, v, model::kVpLines | model::kVpSplits))
        for (int l = 0; l < v.hdr.cASplit; ++l) osbCount += v.OsbCount(l);
  }
  ASSERT_GT(osbCount, 5);
  const std::string folderA = core::Company().hdr.folder;
  for (const auto& [name, bal] : summedA) EXPECT_NEAR(bookA.at(name), bal, 1e-6) << name;

  ASSERT_EQ(exchange::ImportTxtCmdFile(first, 0, [] { return true; }), 1);
  EXPECT_NE(core::Company().hdr.folder, folderA) << "the company block made a new company";
  ASSERT_EQ(exchange::ExportTxtCmdFile(exchange::kExpAll, 7, second), 1);
  const std::string a = Read(first), bText = Read(second);
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t p = a.find(what); p != std::string::npos; p = a.find(what, p + 1)) ++n;
    return n;
  };
  // The first file carries every kind of data put in.
  EXPECT_EQ(count("\nVouBeg Cmd"), vouA.size() - 2);
  EXPECT_EQ(count("\nDelVouBeg Cmd"), 2u);
  EXPECT_EQ(count("SecUnitBeg Cmd"), 3u);
  EXPECT_EQ(count("SaleTaxBeg Cmd"), 5u);
  EXPECT_EQ(count("\nFBalBeg Cmd"), 1u);
  EXPECT_EQ(count("Serv ServAcc Fitting"), 1u);
  EXPECT_EQ(count("  CusData Str " + std::string(3050, 'c') + "\n"), 1u);
  EXPECT_EQ(count("Vnum Int " + std::to_string(orderId) + "\n"), 1u);
  EXPECT_EQ(count("Acc Cost East\n"), 3u) << "two groups' and the account's split";
  EXPECT_EQ(count("Percent Amt 60.5000\n"), 3u);
  EXPECT_EQ(count("ParentGrp Grp Branch Debtors\n"), 2u);
  EXPECT_EQ(count("ParentGrp ServGrp Service\n") + count("ParentServGrp ServGrp Repairs"), 2u);
  EXPECT_EQ(count("OsbBeg Cmd"), size_t(osbCount));
  EXPECT_EQ(count("PrnameBeg Cmd"), 2u) << "the default list and Wholesale";
  EXPECT_EQ(count("PrSale Amt 1100.0000"), 1u);
  EXPECT_EQ(count("PackItemBeg Cmd"), 2u);
  EXPECT_EQ(count("Qty Amt 9.5000"), 1u);
  EXPECT_EQ(count("Name Str Thank you\n"), 1u);
  EXPECT_EQ(count("\nAccmatBeg Cmd"), 1u);
  EXPECT_EQ(count("CusFldBeg Cmd"), 2u);
  EXPECT_EQ(count("\nCusvousaleBeg Cmd") + count("\nCusvoufaBeg Cmd") + count("\nCusvouothBeg Cmd"), 3u);
  EXPECT_EQ(count("CusvouentryBeg Cmd"), 5u);
  EXPECT_EQ(count("  CusData Str A1\n"), 1u);
  EXPECT_EQ(count("AccmatvalBeg Cmd"), 2u);
  EXPECT_EQ(count("VnumintBeg Cmd"), size_t(model::kVouTypeCount)) << "the standard series";
  EXPECT_GT(count("VnumMonctrBeg Cmd"), 3u) << "the counters of the numbered types";
  EXPECT_TRUE(a == bText) << "the files differ";
  if (a != bText) {
    size_t i = 0;
    while (i < a.size() && i < bText.size() && a[i] == bText[i]) ++i;
    ADD_FAILURE() << "first difference at " << i << ":\n" << a.substr(i > 200 ? i - 200 : 0, 400) << "\n----\n"
                  << bText.substr(i > 200 ? i - 200 : 0, 400);
  }
  EXPECT_EQ(Vouchers(), vouA);
  const auto summedB = SummedBalances();
  const auto bookB = BookBalances();
  EXPECT_EQ(summedB.size(), summedA.size());
  for (const auto& [name, bal] : summedA) {
    ASSERT_TRUE(summedB.count(name)) << name;
    EXPECT_NEAR(summedB.at(name), bal, 1e-6) << name;
    EXPECT_NEAR(bookB.at(name), bal, 1e-6) << name;
  }
}

}  // namespace
}  // namespace txt_test
