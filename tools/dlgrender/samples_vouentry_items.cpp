// Samples of the item-line, sales/purchase, stock and jobwork entry dialogs
// over a small generated company with items in two units, a tax account, a
// pending challan and a sales voucher under way (made once in a temporary
// folder that goes when the renderer ends).
#include <cstdlib>
#include <filesystem>

#include "testdata/books_gen.h"
#include "masters/mastercmds.h"
#include "model/accounts/acc.h"
#include "model/stock/prlist.h"
#include "tools/dlgrender/samples.h"
#include "vouentry/ccaddr.h"
#include "vouentry/sales/vousp.h"
#include "vouentry/docs/lstosdoc.h"
#include "vouentry/jobwork/voujob.h"
#include "vouentry/stock/vouprodpack.h"
#include "vouentry/stock/vouserv.h"
#include "model/stock/pack.h"
#include "model/vouchers/buffer/cook.h"
#include "vouentry/items/vouspent.h"
#include "vouentry/items/vouprodpkg_items.h"
#include "vouentry/items/vouspsnd.h"

namespace dlgrender {
namespace {

// Holds the one company and sales voucher that the samples share. The constructor stops at the
// first step that fails, leaving later members at their defaults (tax stays -1), and the
// destructor closes the company and then deletes its folder.
struct EntryBooks {
  std::string root;
  bookgen::Books books;
  int tax = -1;
  model::CVoucher vou;
  int side[2] = {1, 1};
  EntryBooks() {
    // mkdtemp writes the real folder name over the trailing X characters, so this must be a
    // writable array and not a pointer to a literal.
    char pattern[] = "/tmp/korvo-entry-samples-XXXXXX";
    // On failure root stays empty, which tells the destructor that there is no folder to remove.
    if (!mkdtemp(pattern)) return;
    root = pattern;
    core::Global().SetProgramPath(root);
    if (!bookgen::MakeCompany(root, 20, 6, books, true)) return;
    // h is a reference, so these flags change the open company in place.
    core::CompHdr& h = core::Company().hdr;
    h.isInv = 1;
    h.askDiscount = 1;
    model::AccRec item;
    // The record is read, changed and written back with ModifyAcc, so the fields not set here keep
    // what the generator gave them.
    model::AccList().GetAcc(books.items[0], item);
    item.name = "Mineral Water 1 L";
    item.code = "MW1";
    model::ItemInfo info = item.Item();
    // A crate is 12 bottles. The voucher line below depends on this factor, as its 10 crates have
    // to equal 120 bottles.
    info.unit[0] = {"Bottle", 1, 0};
    info.unit[1] = {"Crate", 12, 0};
    info.secUnitCount = 1;
    item.SetItem(info);
    model::AccList().ModifyAcc(books.items[0], item);
    model::PrList().SetPrice({.item = books.items[0], .side = model::kSalePrice}, 18);
    model::AccRec t;
    model::CAccList::InitAccRec(t);
    t.name = "Output VAT 12.5%";
    t.parent = model::kGrpTaxes;
    model::TaxInfo ti;
    ti.percent = 12.5;
    // With rounding to 1, 12.5% of the 1900 on the item line is 237.5 and becomes 238, the amount
    // put on the tax line below.
    ti.roundType = 1;
    ti.roundTo = 1;
    t.SetTax(ti);
    // The index that AddAcc returns is kept, because the voucher's second account line refers to
    // the tax account by it.
    tax = model::AccList().AddAcc(t);
    model::CVouList::InitVoucher(vou);
    vou.hdr.type = model::kVtSales;
    vou.hdr.date = core::MakeDate(books.firstMonth, 12);
    vou.hdr.party = books.customers[0];
    model::ISplit& l = vou.items[0];
    l.item = books.items[0];
    l.secUnit = 1;
    // Goods going out are negative. Ten crates of 12 give the -120 in qty, and 10 x 200 is 2000,
    // so the amount of -1900 carries a discount of 100, or 5%.
    l.secQty = -10;
    l.qty = -120;
    l.rate = 200;
    l.amt = -1900;
    l.acc = books.sales;
    vou.itemDescr[0] = "Chilled, delivered to the counter";
    // The two counts say how many entries of items and lines are in use, so they must change
    // together with the entries filled here.
    vou.hdr.cISplit = 1;
    vou.hdr.cASplit = 2;
    vou.lines[0].acc = books.customers[0];
    vou.lines[1].acc = tax;
    vou.lines[1].amt = -238;
    // A pending Challan Out for the Based On pickers.
    model::CVoucher c(core::MakeDate(books.firstMonth, 3));
    // Dated the 3rd, before the sales voucher of the 12th, and for the same customer, so that the
    // invoice can be based on it.
    c.hdr.type = model::kVtChallanOut;
    c.hdr.vNum = "DC/0031";
    c.hdr.ref = "Van 2";
    c.hdr.party = books.customers[0];
    const double qty[] = {-24, -10};
    for (int i = 0; i < 2; ++i) {
      c.items[size_t(i)].item = books.items[size_t(i)];
      // Both quantities are the same because these lines are in the item's first unit, unlike the
      // crate line above.
      c.items[size_t(i)].qty = c.items[size_t(i)].secQty = qty[i];
      c.items[size_t(i)].rate = 18;
      c.items[size_t(i)].amt = qty[i] * 18;
      c.items[size_t(i)].acc = books.sales;
    }
    c.hdr.cISplit = 2;
    // The sum of the two lines without their sign: 24 x 18 = 432 and 10 x 18 = 180 make 612.
    c.hdr.amtParty = 612;
    c.remark = "Delivered before the invoice";
    // The account lines are made from the voucher, so this comes after the items, party and amount
    // are set and before the voucher is stored.
    model::MakeAccLines(c);
    model::VouList().Add(c, {.skipAfterHook = true});
    // The definition uses items 2, 3 and 4, the same three that the Package voucher in kDlg164
    // shows.
    model::PkgDef def;
    def.name = "Water";
    def.looseItem = books.items[2];
    model::Pack().Add(def, {{books.items[3], 1}, {books.items[4], 20}});
  }
  ~EntryBooks() {
    // The company is closed first so that its files are no longer in use when the folder goes. The
    // error_code form of remove_all reports a failure without throwing, since an exception leaving
    // a destructor would end the program.
    core::Company().Close(0);
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
};

// The company is built on the first call and torn down when the program exits. Every caller gets
// the same object, so a sample that wants to alter the voucher should work on a copy, as kDlg151
// does.
EntryBooks& Books() {
  static EntryBooks books;
  return books;
}

// 0 a line in crates with a discount, 1 a new line, 2 a line without item
// (inventory off), 3 read-only.
const Sample kDlg152{"", 152, [](int variant) -> std::unique_ptr<ui::Dialog> {
  EntryBooks& e = Books();
  if (variant == 2) core::Company().hdr.isInv = 0;
  // The shared voucher has one item line, so index 1 is one past it and opens a new line, while
  // index 0 is the filled crate line.
  int line = variant == 1 || variant == 2 ? 1 : 0;
  return std::make_unique<vouentry::CVouSPEnt>(e.vou, nullptr, line, e.side, e.books.customers[0], variant == 3 ? 1 : 0,
                                               0, nullptr, nullptr, -238);
}};

// 0 an existing tax line, 1 a new line.
const Sample kDlg153{"", 153, [](int variant) -> std::unique_ptr<ui::Dialog> {
  EntryBooks& e = Books();
  return std::make_unique<vouentry::CVouSPSnd>(e.side, e.vou, nullptr, variant == 1 ? 2 : 1, -1900, 0, variant == 1,
                                               nullptr, variant == 1 ? -2138 : -1900);
}};

// 0 every value, 1 a cheque sale (name, address, cheque number, bank, date).
const Sample kDlg289{"", 289, [](int variant) -> std::unique_ptr<ui::Dialog> {
  // Called only for its effect: the company has to be open before the dialog is made.
  Books();
  // Nine fields parted by tabs, the fifth left empty. The string is static so that it outlives
  // this call.
  static std::string text = "R. Narayan\t14 MG Road\tJayanagar\tBengaluru 560011\t\t080 2663 1200\t004512\tCanara Bank\t12/04/2025";
  // Bit n of the mask stands for field n counted from 0, so 0x40 is bit 6, the cheque number
  // 004512. In -1 every bit is set, which shows all the fields.
  return std::make_unique<vouentry::CCAddr>(variant == 1 ? (0x1 | 0x2 | 0x40 | 0x80 | 0x100) : -1, text, 0);
}};

// A packed item of an Un-Package voucher.
const Sample kDlg165{"", 165, [](int) -> std::unique_ptr<ui::Dialog> {
  EntryBooks& e = Books();
  static model::CVoucher v;
  // The static voucher keeps its contents between calls, so it is reset before it is filled again.
  model::CVouList::InitVoucher(v);
  v.hdr.type = model::kVtUnPackage;
  v.hdr.date = e.vou.hdr.date;
  v.items[0].item = e.books.items[0];
  v.items[1].item = e.books.items[1];
  v.items[1].qty = v.items[1].secQty = -4;
  v.itemDescr[1] = "Returned from the counter";
  v.hdr.cISplit = 2;
  return std::make_unique<vouentry::CVouPkgItem>(
      v, nullptr, nullptr, vouentry::PkgLineAsk{.line = 1, .unpack = true, .looseItem = e.books.items[0]});
}};

// 0 a consumed line, 1 a new produced line.
const Sample kDlg172{"", 172, [](int variant) -> std::unique_ptr<ui::Dialog> {
  EntryBooks& e = Books();
  static model::CVoucher v;
  model::CVouList::InitVoucher(v);
  v.hdr.type = model::kVtProduction;
  v.hdr.date = e.vou.hdr.date;
  v.items[0].item = e.books.items[2];
  v.items[0].qty = v.items[0].secQty = -20;
  v.itemDescr[0] = "Second shift";
  v.hdr.cISplit = 1;
  return std::make_unique<vouentry::CVouProdItem>(
      v, nullptr, nullptr, vouentry::ProdLineAsk{.consume = variant != 1, .line = variant == 1 ? 1 : 0});
}};

// A sales invoice with an item line in crates and a tax line.
const Sample kDlg151{"", 151, [](int) -> std::unique_ptr<ui::Dialog> {
  EntryBooks& e = Books();
  static model::CVoucher v;
  // A copy, so that the second item line and the numbers added here do not reach the voucher the
  // other samples use.
  v = e.vou;
  v.hdr.vNum = "INV/0412";
  v.hdr.ref = "PO 77";
  v.items[1] = v.items[0];
  v.items[1].item = e.books.items[1];
  v.items[1].secUnit = 0;
  v.items[1].qty = v.items[1].secQty = -6;
  v.items[1].rate = 45.5;
  v.items[1].amt = -273;
  v.hdr.cISplit = 2;
  vouentry::EntryArgs a;
  a.vou = &v;
  return std::make_unique<vouentry::CVouSP>(a);
}};

// Hands out the same static voucher each time, reset and given a type, date and number. A second
// call wipes what the first caller filled in, so only one dialog can use it at a time.
model::CVoucher& Buffer(int type) {
  static model::CVoucher v;
  model::CVouList::InitVoucher(v);
  v.hdr.type = type;
  v.hdr.date = Books().vou.hdr.date;
  v.hdr.vNum = "0412";
  return v;
}

// The arguments live only while make runs, but the voucher they point to must outlive the dialog,
// which is why callers pass the static one from Buffer.
std::unique_ptr<ui::Dialog> Entry(model::CVoucher& v, std::function<std::unique_ptr<ui::Dialog>(const vouentry::EntryArgs&)> make) {
  vouentry::EntryArgs a;
  a.vou = &v;
  return make(a);
}

const Sample kDlg164{"", 164, [](int) -> std::unique_ptr<ui::Dialog> {
  EntryBooks& e = Books();
  model::CVoucher& v = Buffer(model::kVtPackage);
  v.items[0].item = e.books.items[2];
  v.items[1].item = e.books.items[3];
  v.items[1].qty = v.items[1].secQty = 40;
  v.items[2].item = e.books.items[4];
  v.items[2].qty = v.items[2].secQty = 3;
  v.hdr.cISplit = 3;
  return Entry(v, [](const vouentry::EntryArgs& a) { return std::make_unique<vouentry::CVouPack>(a); });
}};

const Sample kDlg171{"", 171, [](int) -> std::unique_ptr<ui::Dialog> {
  EntryBooks& e = Books();
  model::CVoucher& v = Buffer(model::kVtProduction);
  // The sign tells the two sides apart: 10 of item 1 are produced from 20 of item 2 and 5 of item
  // 3.
  const double qty[] = {10, -20, -5};
  for (int i = 0; i < 3; ++i) {
    v.items[size_t(i)].item = e.books.items[size_t(i + 1)];
    v.items[size_t(i)].qty = v.items[size_t(i)].secQty = qty[i];
  }
  v.hdr.cISplit = 3;
  return Entry(v, [](const vouentry::EntryArgs& a) { return std::make_unique<vouentry::CVouProd>(a); });
}};

const Sample kDlg228{"", 228, [](int) -> std::unique_ptr<ui::Dialog> {
  EntryBooks& e = Books();
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.name = "Installation";
  r.parent = model::kGrpService;
  // The account has to exist before the voucher line can refer to it by index.
  const int head = model::AccList().AddAcc(r);
  model::CVoucher& v = Buffer(model::kVtService);
  v.hdr.cASplit = 2;
  v.lines[0].acc = head;
  v.lines[0].amt = 1500;
  v.lines[1].acc = e.books.customers[0];
  v.note = "Two water coolers installed at the branch office.";
  return Entry(v, [](const vouentry::EntryArgs& a) { return std::make_unique<vouentry::CVouServ>(a); });
}};

const Sample kDlg293{"", 293, [](int) -> std::unique_ptr<ui::Dialog> {
  EntryBooks& e = Books();
  model::CVoucher& v = Buffer(model::kVtJobberProd);
  v.hdr.party = e.books.customers[0];
  v.items[0].item = e.books.items[1];
  // Both directions are on one voucher: 48 of one item come in and 60 of another go out.
  v.items[0].qty = v.items[0].secQty = 48;
  v.items[1].item = e.books.items[2];
  v.items[1].qty = v.items[1].secQty = -60;
  v.items[1].basedOnVou = 0;
  v.hdr.cISplit = 2;
  return Entry(v, [](const vouentry::EntryArgs& a) { return std::make_unique<vouentry::CVouJob>(a); });
}};

const Sample kDlg158{"", 158, [](int) -> std::unique_ptr<ui::Dialog> {
  EntryBooks& e = Books();
  model::CVoucher& v = Buffer(model::kVtSales);
  // The customer is the one on the challan stored by EntryBooks, which gives the picker something
  // pending to list. The mask for the sales type comes from the voucher type table.
  return std::make_unique<vouentry::CLstOsDoc>(e.books.customers[0], model::kVtSales,
                                               model::kVouType[model::kVtSales].baseMask, v, nullptr);
}};

const Sample kDlg335{"", 335, [](int) -> std::unique_ptr<ui::Dialog> {
  EntryBooks& e = Books();
  model::CVoucher& v = Buffer(model::kVtSales);
  // Takes the same customer, type and mask as kDlg158, so both pickers draw on the same pending
  // challan.
  return std::make_unique<vouentry::CLstOsItem>(e.books.customers[0], model::kVtSales,
                                                model::kVouType[model::kVtSales].baseMask, v, nullptr);
}};

}  // namespace
}  // namespace dlgrender
