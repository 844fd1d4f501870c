// Samples of the master dialogs over a small generated company (made once
// in a temporary folder that goes when the renderer ends).
#include <cstdlib>
#include <filesystem>

#include "testdata/books_gen.h"
#include "masters/auxinfo.h"
#include "masters/edlstcol.h"
#include "masters/pricesdlgs.h"
#include "masters/prlistdlgs.h"
#include "model/stock/prlist.h"
#include "masters/auxitemdlg.h"
#include "masters/itemsubdlgs.h"
#include "masters/defcsplit.h"
#include "masters/edaccdlg.h"
#include "masters/edstk.h"
#include "masters/servicedlg.h"
#include "masters/smalldlgs.h"
#include "masters/stockcheck.h"
#include "masters/findaccdlg.h"
#include "masters/edgrp.h"
#include "masters/edpartyaux.h"
#include "masters/lstacc.h"
#include "model/groups/grp.h"
#include "tools/dlgrender/samples.h"

namespace dlgrender {
namespace {

// The sample company: opened on first use, its folder removed at exit.
struct SampleBooks {
  // Stays empty when the temporary folder cannot be made; the destructor tests this before it
  // removes anything.
  std::string root;
  // Filled by MakeCompany with the indexes of the generated masters, such as customers, items and
  // tax, through which the samples reach their records.
  bookgen::Books books;
  // Index of the added "Head Office" record; it stays -1 when the constructor returns early.
  int costCentre = -1;
  int stock = -1;
  // The steps depend on each other: the folder comes first, then the program path that points to
  // it, then the company, and last the extra masters added to that company's lists. A failure in
  // either of the first two checks returns at once and leaves the later fields at their starting
  // values.
  SampleBooks() {
    char pattern[] = "/tmp/korvo-samples-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
    // array and not a pointer to a literal.
    if (!mkdtemp(pattern)) return;
    root = pattern;
    core::Global().SetProgramPath(root);
    if (!bookgen::MakeCompany(root, 30, 12, books, true)) return;
    // One record serves for all the accounts added here. Only name and parent change between the
    // calls to AddAcc, so a field set for one account would carry over into the next ones.
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = "Head Office";
    r.parent = model::kGrpCostCenter;
    costCentre = model::AccList().AddAcc(r);
    // This flips the lock rather than setting it, so a second call for the same customer would
    // undo it.
    model::AccList().ToggleLock(books.customers[1]);
    r.parent = model::kGrpStock;
    r.name = "Closing Stock";
    stock = model::AccList().AddAcc(r);
    int32_t first = core::Company().hdr.firstMonth;
    // The closing stock gets a balance on the first day of each of the twelve months, rising by
    // 1250.5 a month: 42500 in the first, 43750.5 in the second and 56255.5 in the last.
    for (int m = 0; m < 12; ++m)
      model::AccList().SetForcedBal(stock, core::MakeDate(first + m, 1), 42500 + 1250.5 * m, 1);
    r.parent = model::kGrpService;
    for (const char* name : {"Freight Charges", "Installation", "Annual Maintenance"}) {
      r.name = name;
      model::AccList().AddAcc(r);
    }
    model::PrListDef wholesale;
    wholesale.name = "Wholesale";
    wholesale.flags = model::kPrBasedOnPurc | model::kPrRoundUp | model::kPrSaleNoLearn;
    wholesale.percent = 12.5;
    wholesale.roundTo = 0.5;
    model::PrList().Add(wholesale);
    // Prices rise with the item's position, and the sale price stays above the purchase price:
    // item 0 has 40 against 32, item 2 has 55 against 44.5. The key names just the item and the
    // side; its other fields keep their defaults.
    for (size_t i = 0; i < books.items.size(); ++i) {
      model::PrList().SetPrice({.item = books.items[i], .side = model::kSalePrice}, 40 + 7.5 * double(i));
      model::PrList().SetPrice({.item = books.items[i], .side = model::kPurchasePrice}, 32 + 6.25 * double(i));
    }
    // The units are changed in copies: the record is read, its item part taken out, changed and
    // put back. Without ModifyAcc at the end the list would keep the old units.
    model::AccRec item;
    model::AccList().GetAcc(books.items[0], item);
    model::ItemInfo info = item.Item();
    // The second value is the number of base units: a Box is 12 Nos and a Carton 144, or twelve
    // boxes. secUnitCount is 2 because it leaves out the base unit in slot 0.
    info.unit[0] = {"Nos", 1, 0};
    info.unit[1] = {"Box", 12, 0};
    info.unit[2] = {"Carton", 144, 0};
    info.secUnitCount = 2;
    item.SetItem(info);
    model::AccList().ModifyAcc(books.items[0], item);
    model::AccList().SetForcedBal(books.items[1], core::MakeDate(first + 2, 15), 18, 1);
  }
  // The company is closed before its folder is deleted, since its files live there. The error_code
  // form of remove_all reports a failure without throwing, which matters in a destructor.
  ~SampleBooks() {
    core::Company().Close(0);
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
};

// The company is built on the first call and destroyed at normal program exit. Samples that ignore
// the result still call this, because their dialogs work on the open company.
SampleBooks& Books() {
  static SampleBooks books;
  return books;
}

// Returns a copy, so a sample can change the name or description for display without altering the
// account list.
model::AccRec Record(int index) {
  model::AccRec rec;
  model::AccList().GetAcc(index, rec);
  return rec;
}

const Sample kDlg133{"", 133, [](int variant) -> std::unique_ptr<ui::Dialog> {
  Books();
  // 0 Accounts, 1 Groups, 2 Items, 3 Item Groups, 4 Cost Centers, 5 Cost Center Groups.
  int v = variant >= 0 && variant < 6 ? variant : 0;
  // Halving gives the kind of master and the remainder tells groups from single masters: 3 becomes
  // 1 and true, Item Groups; 4 becomes 2 and false, Cost Centers.
  return std::make_unique<masters::CLstAcc>(v / 2, v % 2 == 1);
}};

const Sample kDlg138{"", 138, [](int variant) -> std::unique_ptr<ui::Dialog> {
  SampleBooks& s = Books();
  // The record and the prices are static, so they still exist when the lambda has returned and the
  // dialog is in use. Each case refills the record, so nothing of an earlier variant remains in
  // it.
  static model::AccRec rec;
  static masters::ItemPrices prices{125.5, 98.25};
  switch (variant) {
    case 1:  // an item
      rec = Record(s.books.items[0]);
      rec.code = "ITM-001";
      rec.descr = "Steel tumbler, 250 ml";
      return std::make_unique<masters::CEdAccDlg>(rec, s.books.items[0], masters::kItemKind, prices, false);
    case 2:  // a cost centre
      rec = Record(s.costCentre);
      return std::make_unique<masters::CEdAccDlg>(rec, s.costCentre, masters::kCostCentreKind, prices, false);
    case 4:  // a new item (Create Item)
      // A new master has no index yet, so kNewMaster is passed in its place. The record is reset
      // first and then given just its parent group.
      model::CAccList::InitAccRec(rec);
      rec.parent = model::kGrpItems;
      return std::make_unique<masters::CEdAccDlg>(rec, masters::kNewMaster, masters::kItemKind, prices, false);
    case 3:  // a new account while the data is locked
      // This writes to the header of the shared company, so the lock date, the first day of the
      // year's fourth month, stays in force for samples built later in the same run.
      core::Company().hdr.lockDate = core::MakeDate(core::Company().hdr.firstMonth + 3, 1);
      model::CAccList::InitAccRec(rec);
      rec.parent = model::kGrpDebtors;
      return std::make_unique<masters::CEdAccDlg>(rec, masters::kNewMaster, masters::kAccountKind, prices, false);
    default:  // an existing party account
      rec = Record(s.books.customers[0]);
      rec.descr = "Wholesale customer, Pune";
      return std::make_unique<masters::CEdAccDlg>(rec, s.books.customers[0], masters::kAccountKind, prices, false);
  }
}};

const Sample kDlg139{"", 139, [](int variant) -> std::unique_ptr<ui::Dialog> {
  Books();
  static model::GrpDef def;
  model::CGrpList::InitGrpDef(def);
  def.name = "Branch Debtors";
  // Variant 1 puts the new group under indirect expenses instead of debtors, so the dialog can be
  // seen with a parent of another nature.
  def.parent = variant == 1 ? model::kGrpExpIndirect : model::kGrpDebtors;
  return std::make_unique<masters::CEdGrp>(def, masters::kNewMaster, masters::kAccountKind);
}};

const Sample kDlg202{"", 202, [](int) -> std::unique_ptr<ui::Dialog> {
  Books();
  static model::PartyInfo party;
  party.Addr1 = "14, Laxmi Road";
  party.Addr2 = "Near Mandai";
  party.Addr3 = "Pune 411030";
  party.phoneO = "020-24471234";
  party.phoneM = "98220 12345";
  party.email = "accounts@rameshtraders.in";
  party.sst = "27AAAPR1234C1Z5";
  party.pan = "AAAPR1234C";
  party.billByBill = 1;
  party.crLimit = 30;
  return std::make_unique<masters::CEdPartyAux>(party, false);
}};

// Search Accounts after a search for "customer".
class FoundSample : public masters::CFindAccDlg {
 public:
  using CFindAccDlg::CFindAccDlg;

 protected:
  // The base class prepares the dialog first; then the search text is entered and command 1431 is
  // sent, so the search runs through the dialog's own handler and the picture shows its results.
  bool OnInitDialog() override {
    CFindAccDlg::OnInitDialog();
    SetText(1430, "customer 1");
    SendCommand(1431);
    return false;
  }
};

const Sample kDlg231{"", 231, [](int variant) -> std::unique_ptr<ui::Dialog> {
  Books();
  // Search Items, empty.
  if (variant == 1) return std::make_unique<masters::CFindAccDlg>(masters::FindAccAsk{.items = true, .pick = true});
  return std::make_unique<FoundSample>(masters::FindAccAsk{});
}};

const Sample kDlg229{"", 229, [](int) -> std::unique_ptr<ui::Dialog> {
  SampleBooks& s = Books();
  static model::CcSplit split;
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.name = "Branch Nashik";
  r.parent = model::kGrpCostCenter;
  int second = model::AccList().AddAcc(r);
  // The static split is cleared on each call before it is filled. count must match the number of
  // filled entries; the two shares, 6250 and 3750, add up to 10000.
  split = model::CcSplit{};
  split.dcssType = 2;
  split.count = 2;
  split.entries[0] = {s.costCentre, 6250};
  split.entries[1] = {second, 3750};
  return std::make_unique<masters::CDefCSplitDlg>(split);
}};

const Sample kDlg251{"", 251, [](int) -> std::unique_ptr<ui::Dialog> {
  static model::TaxInfo tax{12.5, 1, 0.05};
  return std::make_unique<masters::CAuxDutyDlg>(tax);
}};

const Sample kDlg290{"", 290, [](int) -> std::unique_ptr<ui::Dialog> {
  static model::DeprInfo depr{15, 7.5, 0, 1};
  return std::make_unique<masters::CAuxAssetDlg>(depr);
}};

const Sample kDlg185{"", 185, [](int variant) -> std::unique_ptr<ui::Dialog> {
  auto dlg = std::make_unique<masters::CEdStk>(Books().stock);
  (void)variant;
  return dlg;
}};

const Sample kDlg212{"", 212, [](int) -> std::unique_ptr<ui::Dialog> {
  Books();
  // This is the date on which SampleBooks forced a balance of 18 for the second item, so the check
  // has such an entry to meet. Change both dates together.
  return std::make_unique<masters::CStockCheck>(core::MakeDate(core::Company().hdr.firstMonth + 2, 15));
}};

const Sample kDlg227{"", 227, [](int) -> std::unique_ptr<ui::Dialog> {
  Books();
  return std::make_unique<masters::CServiceDlg>();
}};

const Sample kDlg253{"", 253, [](int) -> std::unique_ptr<ui::Dialog> {
  Books();
  core::CompHdr& h = core::Company().hdr;
  // The count must match the slabs filled in, and the limits run upwards. The header belongs to
  // the shared company, so the slabs remain set for later samples.
  h.osbSlabCount = 4;
  h.osbSlab[0] = 30, h.osbSlab[1] = 60, h.osbSlab[2] = 90, h.osbSlab[3] = 180;
  return std::make_unique<masters::COsbSlabs>();
}};

const Sample kDlg186{"", 186, [](int) -> std::unique_ptr<ui::Dialog> {
  Books();
  return std::make_unique<masters::CReplAccDlg>();
}};

const Sample kDlg159{"", 159, [](int) -> std::unique_ptr<ui::Dialog> {
  Books();
  static model::BatchRec batch;
  batch.name = "B-0412/26";
  batch.mfgDate = core::MakeDate(core::Company().hdr.firstMonth, 1);
  batch.nDays = 180;
  return std::make_unique<masters::CBatchDetails>(batch);
}};

// The same static item is refilled on each call and returned by reference, so changes made through
// an earlier dialog to these fields are overwritten. Reading the tax account through Books() also
// opens the company when no sample has done so yet.
model::ItemInfo& SampleItem() {
  static model::ItemInfo item;
  item.unit[0] = {"Nos", 1, 0};
  item.unit[1] = {"Box", 12, 0};
  item.unit[2] = {"Carton", 144, 2};
  item.secUnitCount = 2;
  item.minQty = 24;
  item.maxQty = 600;
  item.isBatch = 1;
  item.opVal = 15400;
  // Each count must match the entries filled in after it. The two sale taxes of 6 add up to the
  // single purchase tax of 12, which shows both a split and a plain list.
  item.taxSaleCount = 2;
  item.taxSale[0] = {Books().books.tax, 6};
  item.taxSale[1] = {Books().books.tax, 6};
  item.taxPurcCount = 1;
  item.taxPurc[0] = {Books().books.tax, 12};
  return item;
}

const Sample kDlg200{"", 200, [](int) -> std::unique_ptr<ui::Dialog> {
  static masters::ItemPrices prices{45, 38.5};
  return std::make_unique<masters::CAuxItemDlg>(SampleItem(), prices, false);
}};

const Sample kDlg203{"", 203, [](int) -> std::unique_ptr<ui::Dialog> {
  static model::ItemUnit unit{"Box", 12, 0};
  return std::make_unique<masters::CSecUnitDlg>(unit, "Nos", 0);
}};

const Sample kDlg221{"", 221, [](int) -> std::unique_ptr<ui::Dialog> {
  static model::ItemTax tax;
  tax.acc = Books().books.tax;
  return std::make_unique<masters::CEdItemTax>(tax);
}};

const Sample kDlg201{"", 201, [](int) -> std::unique_ptr<ui::Dialog> {
  Books();
  return std::make_unique<masters::CEdPrList>();
}};

const Sample kDlg205{"", 205, [](int) -> std::unique_ptr<ui::Dialog> {
  Books();
  static model::PrListDef def;
  // The list is found by the name SampleBooks gave it, so the two spellings must agree. The dialog
  // gets a copy of the definition together with the index of the list.
  model::PrList().GetDef(model::PrList().Find("Wholesale"), def);
  return std::make_unique<masters::CPrListProp>(def, model::PrList().Find("Wholesale"));
}};

const Sample kDlg288{"", 288, [](int variant) -> std::unique_ptr<ui::Dialog> {
  Books();
  return std::make_unique<masters::CEdPrices>(0, variant == 1 ? model::kPurchasePrice : model::kSalePrice);
}};

const Sample kDlg224{"", 224, [](int) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<masters::CEdItemPrices>(0, Books().books.items[0], model::kSalePrice, -1);
}};

const Sample kDlg337{"", 337, [](int) -> std::unique_ptr<ui::Dialog> {
  // Definitions and layout go together: the third value of a layout entry, 0 to 4, is the position
  // of its definition, and the widths agree. A column added to one needs its partner in the other.
  // The last layout entry also carries the name "Shelf" for "Custom Field 1".
  static std::vector<dialogs::ListColDef> defs = {{"Item", 30, false, false, false},
                                                {"Batch", 15, false, false, false},
                                                {"Quantity", 15, true, false, false},
                                                {"Expiry", 15, false, true, false},
                                                {"Custom Field 1", 25, false, false, true}};
  static std::vector<dialogs::ListColLayout> layout = {
      {30, 0, 0, ""}, {15, 0, 1, ""}, {15, 0, 2, ""}, {15, 1, 3, ""}, {25, 0, 4, "Shelf"}};
  return std::make_unique<masters::CEdLstCol>(defs, layout, 0x100000);
}};

const Sample kDlg338{"", 338, [](int) -> std::unique_ptr<ui::Dialog> {
  static std::string name = "Shelf";
  return std::make_unique<masters::CSetCusFld>(name, 0x100000);
}};

}  // namespace
}  // namespace dlgrender
