// Samples of the definition dialogs of masters/: custom fields, custom
// vouchers, numbering, packaging, production, watches, members, remarks,
// reminders and letters, over a small company of sample definitions.
#include "tools/dlgrender/samples.h"

#include <cstdlib>

#include "testdata/books_gen.h"

#include "core/company/global.h"
#include "masters/consol/membersdlg.h"
#include "masters/consol/recondlg.h"
#include "masters/custom/cusdatadlg.h"
#include "masters/custom/cushistdlg.h"
#include "masters/custom/cuslst.h"
#include "masters/custom/edcusfld.h"
#include "masters/custom/edcusvoudef.h"
#include "masters/custom/edcusvousund.h"
#include "masters/custom/lstcusvou.h"
#include "masters/notes/notesdlgs.h"
#include "masters/numbering/vnumdlgs.h"
#include "model/notes/ltr.h"
#include "model/notes/remind.h"
#include "model/notes/stdrem.h"
#include "masters/stock/pkgdlgs.h"
#include "masters/stock/proddlgs.h"
#include "masters/watch/watchdlgs.h"
#include "model/groups/grprec.h"
#include "model/watch/watch.h"
#include "model/accounts/acc.h"
#include "model/stock/pack.h"
#include "model/stock/prod.h"
#include "model/custom/cusvou.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/custom/cusdata.h"
#include "model/vouchers/buffer/voutype.h"

namespace dlgrender {
namespace {

// A generated company with items, opened once: the samples' accounts,
// items, custom fields, packaging and production live in it.
bookgen::Books* SampleBooks() {
  static bookgen::Books books;
  // -1 means not tried yet, 0 failed and 1 made. A failure is remembered too, so the work is tried
  // once and later calls return a null pointer straight away.
  static int made = -1;
  if (made == -1) {
    static char root[] = "/tmp/dlgrender-def-XXXXXX";
    // The && stops at the first failure, so MakeCompany isn't run without a folder.
    made = mkdtemp(root) && bookgen::MakeCompany(root, 30, 12, books, true) ? 1 : 0;
  }
  return made ? &books : nullptr;
}

// Items renamed as a grocer's, with units.
int SampleItem(int n) {
  // Gives the account number of the n-th generated item, or -1 when there is no company or n is
  // past the end. Only the upper end is checked, so n must not be negative.
  bookgen::Books* b = SampleBooks();
  return b && n < int(b->items.size()) ? b->items[size_t(n)] : -1;
}

// Runs once. The flag is set only after the company is known to exist, so a call without one
// changes nothing.
void NameSampleItems() {
  static bool done = false;
  if (done || !SampleBooks()) return;
  done = true;
  // The two tables run side by side, and the samples below pick items by position: 0 is loose
  // rice, 1 and 2 its bag and pack, 3 flour, 6 the loaf, 10 the flour bag. Reordering the names
  // changes what those samples show.
  const char* names[] = {"Basmati Rice", "Rice Bag 25 kg", "Rice Pack 5 kg", "Wheat Flour", "Sugar", "Yeast",
                         "Bread Loaf", "Salt", "Butter", "Milk", "Flour Bag 10 kg", "Cooking Oil"};
  const char* units[] = {"kg", "bag", "pack", "kg", "kg", "g", "loaf", "kg", "kg", "l", "bag", "l"};
  for (int i = 0; i < 12; ++i) {
    model::AccRec r;
    int item = SampleItem(i);
    // A company with fewer than twelve items just leaves the rest of the names unused.
    if (item < 0 || !model::AccList().GetAcc(item, r)) continue;
    r.name = names[i];
    // The item details are taken out of the record, changed and put back with SetItem. Without
    // that call the new unit would not reach ModifyAcc.
    model::ItemInfo info = r.Item();
    info.unit[0].name = units[i];
    info.unit[0].digits = 3;
    r.SetItem(info);
    model::AccList().ModifyAcc(item, r);
  }
}

// Custom fields in a fresh folder: a place of 25 fields for Sales vouchers
// (strings with histories, a flag, dates, amounts) and their values.
struct CustomSamples {
  // place is a copy of the stored definition and block the values as one tab-separated string.
  // Both stay at their defaults when the sample company could not be made.
  model::CusPlace place;
  std::string block;
  CustomSamples() {
    if (!SampleBooks()) return;
    model::CCusData& cus = model::CusData();
    const char* names[] = {"Approved By", "Delivery Date", "Vehicle No.", "Paid", "Discount %", "Transporter",
                           "LR Number", "LR Date", "Cartons", "Weight (kg)", "Freight", "Insurance",
                           "Salesman", "Route", "Order No.", "Order Date", "Payment Terms", "Due Date",
                           "Remarks", "Checked By", "Packed By", "Godown", "E-Way Bill", "Challan No.",
                           "Dispatch Mode"};
    // The types match the names by position: 0 is text such as "Approved By", 4 a date such as "LR
    // Date", 3 the flag "Paid", and 1 an amount such as "Freight". A field added to one table
    // needs its type in the other.
    const int32_t types[] = {0, 4, 0, 3, 7, 0, 0, 4, 2, 8, 1, 1, 0, 0, 0, 4, 0, 4, 0, 0, 0, 0, 0, 0, 0};
    const int where = model::kCusPlaceVou + model::kVtSales;
    for (int i = 0; i < 25; ++i) cus.AddField(where, names[i], types[i]);
    const char* values[] = {"R. Sharma", "15/06/2025", "KA-09-M-4521", "Yes", "2.500", "Speed Cargo", "88231",
                            "14/06/2025", "12", "240.500", "1250.00", "85.00", "Suresh", "Mysore - Mandya"};
    // A tab goes before each value but the first, so a value's position in the string is its field
    // number. Only 14 values are given for the 25 fields, and the last 11 have none.
    for (int i = 0; i < 14; ++i) block += std::string(i ? "\t" : "") + values[i];
    cus.AddHistory(where, block);
    model::CusHist h;
    // Three more names are added to the history of "Approved By", after those already there. If it
    // held one value, count goes from 1 to 4 and next becomes 4. The changed history has to be
    // stored with PutHist, as h is only a local record.
    const model::CusFldDef* d = cus.GetField(where, 0);
    if (d && cus.ReadHist(d->histId, h)) {
      const char* more[] = {"A. Kulkarni", "M. Iyer", "S. Rao"};
      for (const char* m : more) h.values[size_t(h.count++)] = m;
      h.next = h.count;
      cus.PutHist(h, d->histId);
    }
    // The copy is taken last, when the 25 fields are in place. Dialogs that change it leave the
    // stored definition alone.
    place = *cus.GetPlace(model::kCusPlaceVou + model::kVtSales);
  }
};

// The fields are added when this is first called, and later calls return the same object. Calling
// it for its effect alone is enough to make the fields exist.
CustomSamples& Custom() {
  static CustomSamples s;
  return s;
}

const Sample kDlg150{"", 150, [](int variant) -> std::unique_ptr<ui::Dialog> {
  CustomSamples& s = Custom();
  static model::CusPlace small;
  if (variant == 1 || variant == 2) {  // a place of 6 fields: one column; 2 read-only
    // Only the count is cut down. The definitions past the sixth and the values in the block stay,
    // so the block then holds more values than the place has fields.
    small = s.place;
    small.count = 6;
  }
  const model::CusPlace& p = variant == 1 || variant == 2 ? small : s.place;
  return std::make_unique<masters::CCusDataDlg>(model::kCusPlaceVou + model::kVtSales, p, s.block,
                                                model::CusValuesAsk{.record = 0, .index = 0, .row = 0,
                                                                    .readOnly = variant == 2});
}};

const Sample kDlg147{"", 147, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  // A static copy, refreshed on each call: the dialog may change it without touching the shared
  // sample, and it outlives this function.
  static model::CusPlace copy;
  copy = Custom().place;
  // Index 3 is "Paid", so the list has one hidden field to show.
  copy.defs[3].flags |= model::kCffHidden;
  return std::make_unique<masters::CEdCusFld>(copy, "Custom fields for Voucher Type 'Sales'");
}};

const Sample kDlg149{"", 149, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  static model::CusPlace copy;
  copy = Custom().place;
  // Index 1 is "Delivery Date", a date field.
  return std::make_unique<masters::CEdCusFldDef>(copy, 1);
}};

const Sample kDlg354{"", 354, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  static uint32_t flags = 0;
  // With no fields there is no definition to point to, and history number 0 is passed instead.
  const model::CusFldDef* d = Custom().place.count ? &Custom().place.defs[0] : nullptr;
  return std::make_unique<masters::CEdCusHist>(d ? d->histId : 0, flags, "Approved By");
}};

const Sample kDlg341{"", 341, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  // Called only so that the fields and their histories exist before the dialog looks them up by
  // place and name.
  Custom();
  return std::make_unique<masters::CSelCusFldHist>(model::kCusPlaceVou + model::kVtSales, "Approved By");
}};

const Sample kDlg157{"", 157, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<masters::CCusLst>();
}};

const Sample kDlg310{"", 310, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<masters::CLstVCus>(variant == 1 ? model::kVtJournal : model::kVtSales);
}};

// Custom voucher types: "Counter Sale" (Sales with a discount, a tax and a
// rounding entry) and "Petty Cash" (Payment with fixed entries).
// An entry's amount rule and sign, as the definition stores them.
struct EntryKind {
  // Both are plain integers, so the calls below name them in the initialiser, which keeps the two
  // from being swapped.
  int amtType = 0;
  int signType = 0;
};

model::CusVouEntry SampleEntry(const char* prompt, EntryKind kind) {
  model::CusVouEntry e;
  // The defaults go in first, since InitEntry would otherwise overwrite the values set below it.
  model::CCusVou::InitEntry(e);
  e.prompt = prompt;
  e.amtType = kind.amtType;
  e.signType = kind.signType;
  return e;
}

// Fills slots 0 to 2 of the program's own store on the first call and returns that store. The
// dialogs below rely on these slot numbers.
model::CCusVou& SampleTypes() {
  model::CCusVou& t = model::CusVou();
  static bool made = false;
  if (made) return t;
  made = true;
  model::CusVouRec& s = t.Slot(0);
  s = model::CusVouRec{};
  s.name = "Counter Sale";
  s.inUse = 1;
  s.vouType = model::kVtSales;
  model::CCusVou::InitEntry(s.party);
  model::CCusVou::InitEntry(s.sale);
  // The amount rule decides which extra field matters: rule 2 goes with a factor such as 2.5, rule
  // 1 with a fixed amount such as the 150 for freight, and rule 3 with a rounding unit.
  s.sundries[0] = SampleEntry("Discount", {.amtType = 2, .signType = 0});
  s.sundries[0].mulFactor = 2.5;
  s.sundries[1] = SampleEntry("Sales Tax", {.amtType = 2, .signType = 1});
  s.sundries[1].isItemTax = 1;
  s.sundries[2] = SampleEntry("Freight", {.amtType = 1, .signType = 1});
  s.sundries[2].amt = 150;
  s.sundries[3] = SampleEntry("Round Off", {.amtType = 3, .signType = 2});
  s.sundries[3].roundTo = 1;
  // The count must equal the number of sundry entries filled above, here indexes 0 to 3.
  s.sundCount = 4;
  model::CusVouRec& p = t.Slot(1);
  p = model::CusVouRec{};
  p.name = "Petty Cash";
  p.inUse = 1;
  p.vouType = model::kVtPayment;
  p.isFixed = 1;
  p.entries[0] = SampleEntry("Paid From", {.amtType = 0, .signType = 1});
  // This entry has no amount of its own and lets the user edit it, while the next one carries a
  // fixed 40.
  p.entries[1] = SampleEntry("Expense", {.amtType = 1, .signType = 0});
  p.entries[1].isEditAmt = 1;
  p.entries[2] = SampleEntry("Tea and Snacks", {.amtType = 1, .signType = 0});
  p.entries[2].amt = 40;
  p.entryCount = 3;
  // The third type has no entries set, only a name and a voucher type.
  model::CusVouRec& o = t.Slot(2);
  o = model::CusVouRec{};
  o.name = "Goods Received";
  o.inUse = 1;
  o.vouType = model::kVtChallanIn;
  return t;
}

const Sample kDlg215{"", 215, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  // This passes the store itself, not a copy, with no hooks set.
  return std::make_unique<masters::CLstCusVou>(SampleTypes(), masters::CLstCusVou::Hooks{});
}};

const Sample kDlg216{"", 216, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  static model::CusVouRec rec;
  // The record is copied afresh on each call, so what is edited in the dialog doesn't reach slot
  // 0.
  rec = SampleTypes().Slot(0);
  return std::make_unique<masters::CEdCusVouDef>(rec, masters::CusVouSlot{.slot = 0, .isNew = false});
}};

const Sample kDlg217{"", 217, [](int variant) -> std::unique_ptr<ui::Dialog> {
  static model::CusVouRec rec;
  rec = SampleTypes().Slot(1);
  // This changes the copy only. Slot 1 keeps its fixed entries, and the next call copies them
  // again.
  if (variant == 1) rec.isFixed = 0;  // restricted accounts
  return std::make_unique<masters::CEdCusVouDefFa>(rec, masters::CusVouSlot{.slot = 1, .isNew = false});
}};

const Sample kDlg309{"", 309, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  static model::CusVouRec rec;
  rec = SampleTypes().Slot(2);
  return std::make_unique<masters::CEdCusVouOth>(rec, masters::CusVouSlot{.slot = 2, .isNew = false});
}};

// 0 a sundry entry based on the amount, 1 a formula, 2 a rounding entry,
// 3 a journal entry, 4 party restrictions.
const Sample kDlg218{"", 218, [](int variant) -> std::unique_ptr<ui::Dialog> {
  // Each variant assigns the whole entry first, so nothing is left over from an earlier one. It is
  // a copy, and the sample types stay as they are.
  static model::CusVouEntry e;
  model::CusVouRec& s = SampleTypes().Slot(0);
  int mode = masters::CEdCusVouSund::kSundry;
  std::string caption;
  switch (variant) {
    case 1:
      // Starts from the sales tax entry but clears its item tax mark, then gives it a formula in
      // place of the plain factor.
      e = s.sundries[1];
      e.isItemTax = 0;
      e.amtBasedOn = 22;
      e.formula = "spTotal * 0.05";
      break;
    case 2: e = s.sundries[3]; break;
    case 3:
      e = SampleTypes().Slot(1).entries[2];
      mode = masters::CEdCusVouSund::kJournal;
      caption = "Edit Dr Entry";
      break;
    case 4:
      e = s.party;
      mode = masters::CEdCusVouSund::kRestrict;
      caption = "Party Restrictions";
      break;
    default: e = s.sundries[0]; break;
  }
  // The type must suit the entry: variant 3 comes from "Petty Cash", which is a Payment, and the
  // others from the Sales type.
  int type = variant == 3 ? model::kVtPayment : model::kVtSales;
  // The two parts exclude each other here: party restrictions show the first line without the
  // amount part, and the other variants the amount part alone.
  return std::make_unique<masters::CEdCusVouSund>(
      e, caption, type, masters::SundParts{.firstLine = variant == 4, .amountPart = variant != 4}, mode, 0);
}};

// Numbering: the standard series and a yearly invoice series; variant 1 of
// the edit dialog is a manual series.
const Sample kDlg241{"", 241, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  // The standard series are set up just before the list is built, so it has rows to show.
  model::VNum().InitStandard();
  return std::make_unique<masters::CLstVNum>();
}};

const Sample kDlg166{"", 166, [](int variant) -> std::unique_ptr<ui::Dialog> {
  static model::VNumSer s;
  // The standard Sales series supplies the fields not named here. The whole record is assigned on
  // each call, so one variant's manual mark doesn't stay for the next.
  s = model::StandardSeries(model::kVtSales);
  s.name = "Counter Invoices";
  s.format = "CI/$X-$G/#5";
  s.start = 1;
  s.reset = model::kResetYearly;
  s.isManual = variant == 1;
  return std::make_unique<masters::CEdVNum>(s);
}};

// Packaging: rice in bags and packs, flour in bags; production: bread.
void MakeStockSamples() {
  // Runs once, since a second run would add the same groups and products again. The items are
  // named first, so the definitions refer to items already renamed.
  static bool done = false;
  if (done) return;
  done = true;
  NameSampleItems();
  model::PkgDef rice = model::CPack::InitDef();
  rice.name = "Basmati Rice";
  rice.looseItem = SampleItem(0);
  // Each pair is a packed item and how much loose stock it holds: a bag takes 25 kg of rice and a
  // pack 5 kg.
  model::Pack().Add(rice, {{SampleItem(1), 25}, {SampleItem(2), 5}});
  model::PkgDef flour = model::CPack::InitDef();
  flour.name = "Wheat Flour";
  flour.looseItem = SampleItem(3);
  model::Pack().Add(flour, {{SampleItem(10), 10}});
  model::ProdDef bread;
  bread.name = "Bread";
  // A positive quantity is made and a negative one used up: 40 loaves take 20 kg of flour and 1.5
  // kg of butter, along with yeast and salt.
  bread.items = {{SampleItem(6), 40}, {SampleItem(3), -20}, {SampleItem(5), -0.25}, {SampleItem(7), -0.4},
                 {SampleItem(8), -1.5}};
  // The count is kept apart from the list and must follow it, here 5.
  bread.itemCount = int32_t(bread.items.size());
  model::Prod().Add(bread);
  // A copy of the bread with only the name changed, so the list has a second product.
  model::ProdDef buns = bread;
  buns.name = "Butter Buns";
  model::Prod().Add(buns);
}

const Sample kDlg161{"", 161, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  MakeStockSamples();
  return std::make_unique<masters::CLstPkgGrp>();
}};

const Sample kDlg162{"", 162, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  MakeStockSamples();
  static model::PkgDef def;
  static std::vector<model::PkgItem> items;
  // Definition and items are read into statics of this sample, so editing them leaves the stored
  // group 0 alone.
  def = *model::Pack().GetPkgGrp(0);
  model::Pack().GetItems(0, items);
  return std::make_unique<masters::CEdPkgGrp>(def, items);
}};

const Sample kDlg163{"", 163, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  MakeStockSamples();
  static model::PkgItem item;
  // The same pair as the first line of the rice group: a bag of 25 kg.
  item = {SampleItem(1), 25};
  return std::make_unique<masters::CEdPkg>(SampleItem(0), item);
}};

const Sample kDlg167{"", 167, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  MakeStockSamples();
  return std::make_unique<masters::CLstProd>();
}};

const Sample kDlg168{"", 168, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  MakeStockSamples();
  static model::ProdDef def;
  model::Prod().Get(0, def);
  return std::make_unique<masters::CEdProd>(def, 0);
}};

const Sample kDlg169{"", 169, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  MakeStockSamples();
  static model::ProdDef def;
  model::Prod().Get(0, def);
  static model::ProdItem line;
  line = def.items[1];
  return std::make_unique<masters::CEdProdItem>(line, def.items);
}};

const Sample kDlg297{"", 297, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  MakeStockSamples();
  // The voucher is built on the first call, after the company has been set up, so the context
  // already has its current date. The lines start empty.
  static model::CVoucher v(core::CompanyCtx().curDate);
  v.hdr.type = model::kVtJobberProd;
  static std::vector<masters::AutoLine> lines;
  return std::make_unique<masters::CLstAuto>(0, SampleBooks()->customers[0], 0, v, lines);
}};

// Watches: two pages, "Daily Position" with profit, cash, sales, debtors.
model::CWatch::Pages& SampleWatchPages(int& count) {
  // The pages are shared by two samples and filled again on each call. The count is set before the
  // check for the company, so without one the caller still gets two named, empty pages.
  static model::CWatch::Pages pages{};
  bookgen::Books* b = SampleBooks();
  count = 2;
  // Starting from a blank page puts its item count back to 0. Otherwise each call would add
  // another five items to this page.
  pages[0] = model::WatchPage{};
  pages[0].name = "Daily Position";
  pages[1] = model::WatchPage{};
  pages[1].name = "Parties";
  if (!b) return pages;
  auto add = [](model::WatchPage& p, int kind, int acc) {
    model::WatchItem w = model::CWatch::FreshItem();
    w.kind = kind;
    w.acc = acc;
    // The caption is built from the finished item, so kind and account have to be set first.
    w.caption = model::CWatch::BuildCaption(w);
    p.items[size_t(p.count++)] = w;
  };
  // The last argument depends on the kind: nothing for the net profit, an account for the account
  // kinds, a group number for the group kinds.
  add(pages[0], model::kWatchNetProfit, 0);
  add(pages[0], model::kWatchAccBal, b->cash);
  add(pages[0], model::kWatchAccTrans, b->sales);
  add(pages[0], model::kWatchGrpBal, model::kGrpDebtors);
  add(pages[0], model::kWatchGrpTrans, model::kGrpCreditors);
  // At most four customers are added, fewer if the company has fewer.
  for (size_t i = 0; i < 4 && i < b->customers.size(); ++i) add(pages[1], model::kWatchAccBal, b->customers[i]);
  return pages;
}

const Sample kDlg246{"", 246, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  static int count = 0;
  model::CWatch::Pages& pages = SampleWatchPages(count);
  return std::make_unique<masters::CWatchSetName>(pages, count);
}};

const Sample kDlg247{"", 247, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  static int count = 0;
  model::CWatch::Pages& pages = SampleWatchPages(count);
  return std::make_unique<masters::CWatchSet>(pages[0], 0);
}};

const Sample kDlg287{"", 287, [](int variant) -> std::unique_ptr<ui::Dialog> {
  static model::WatchItem item;
  SampleBooks();
  // The static item is reset on each call, so the kind set by variant 1 doesn't carry over.
  item = model::CWatch::FreshItem();
  if (variant == 1) item.kind = model::kWatchAccBal;
  return std::make_unique<masters::CEditWatch>(item);
}};

// Remarks, reminders and letters: remarks of Sales, reminders of two users
// (one done), two letters.
void MakeNotesSamples() {
  // Runs once, and only with a sample company. The flag is set after that check, so a failed call
  // leaves it clear.
  static bool done = false;
  if (done || !SampleBooks()) return;
  done = true;
  core::CCompany& c = core::Company();
  c.hdr.users[0].name = "ADMIN";
  c.hdr.users[0].inUse = 1;
  c.hdr.users[1].name = "MEERA";
  c.hdr.users[1].inUse = 1;
  model::CRemind& rm = model::Remind();
  rm.Create();
  rm.Open();
  struct R {
    int user;
    const char* subject;
    const char* note;
  } rems[] = {{0, "Renew the godown insurance", "Policy ends this month; ask for the no-claim bonus."},
              {1, "Call Sharma Traders about the cheque", "Cheque 004512 returned unpaid."},
              {1, "Stock count of the Mandya godown", ""}};
  for (const R& r : rems) {
    // The current user is switched before each reminder is added, so the first belongs to user 0
    // and the other two to user 1.
    c.curUser = r.user;
    // Add takes no arguments, so the text reaches it through this callback, which stands in for
    // the edit dialog: it fills the record and returns true. It holds a reference to r and must
    // not be called once the loop is over.
    rm.editDialog = [&r](model::RemindRec& rec, bool) {
      rec.subject = r.subject;
      rec.note = r.note;
      rec.isPublic = 1;
      return true;
    };
    rm.Add();
  }
  std::vector<int> due = rm.GetDue(1);
  // The size is checked first, as index 1 exists only when at least two reminders are due.
  if (due.size() > 1) rm.SetState(due[1], 2);
  // The callback is dropped before the function ends, because it refers to a local table.
  rm.editDialog = nullptr;
  rm.Close();
  // The loop leaves user 1 logged in. User 0 is restored here, and the sample of another user's
  // reminder depends on it.
  c.curUser = 0;
  model::CLtr& lt = model::Ltr();
  lt.Create();
  lt.Open();
  const char* letters[][2] = {{"Payment Reminder", "Dear Sir,\nYour account shows an amount due.\nPlease pay."},
                              {"Thanks for the Order", "Dear Sir,\nThank you for your order."}};
  for (auto& l : letters) {
    // Works like the reminders: AddLetter gets name and text through the callback, which is
    // cleared again afterwards.
    lt.editDialog = [&l](model::LtrRec& rec, int) {
      rec.name = l[0];
      rec.text = l[1];
      return true;
    };
    lt.AddLetter();
  }
  lt.editDialog = nullptr;
  lt.Close();
}

const Sample kDlg187{"", 187, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  MakeNotesSamples();
  static model::CStdRem::Array remarks;
  // The list is static, so it is emptied first. Without this a second call would show eight
  // remarks instead of four.
  remarks.clear();
  const char* texts[] = {"Goods once sold will not be taken back.", "Delivery at the customer's risk.",
                         "Subject to Mysore jurisdiction.", "Payment within 30 days."};
  for (const char* t : texts) {
    model::StdRemRec r;
    r.type = 0;
    r.text = t;
    remarks.push_back(r);
  }
  return std::make_unique<masters::CLstStdRem>(remarks);
}};

const Sample kDlg317{"", 317, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  MakeNotesSamples();
  return std::make_unique<masters::CLstRm>(1);
}};

// 0 a new reminder; 1 another user's reminder, seen.
const Sample kDlg318{"", 318, [](int variant) -> std::unique_ptr<ui::Dialog> {
  MakeNotesSamples();
  static model::RemindRec rec;
  // A fresh record clears what variant 1 filled in. That variant sets user 1 as the creator while
  // user 0 is logged in, which makes it someone else's reminder.
  rec = model::CRemind::Fresh();
  if (variant == 1) {
    rec.createdBy = 1;
    rec.subject = "Call Sharma Traders about the cheque";
    rec.note = "Cheque 004512 returned unpaid.";
    rec.isPublic = 1;
  }
  return std::make_unique<masters::CEdRm>(rec, variant == 0);
}};

const Sample kDlg319{"", 319, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  MakeNotesSamples();
  return std::make_unique<masters::CLstLtr>();
}};

const Sample kDlg320{"", 320, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  MakeNotesSamples();
  static model::LtrRec rec;
  rec.name = "Payment Reminder";
  rec.text = "Dear Sir,\n\nYour account with us shows an amount due.\nPlease arrange the payment at the "
             "earliest.\n\nThanking you,\nfor Shree Ganesh Enterprises";
  // MakeNotesSamples closes the letters when it is done, so they are opened again before this
  // dialog is built.
  model::Ltr().Open();
  return std::make_unique<masters::CEdLtr>(rec, 0, [](int, std::string&) { return false; });
}};

// Members: the sample company twice under two short names, and a folder
// that holds no company (its name stays empty).
const Sample kDlg199{"", 199, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  static core::MemberCoList list;
  // The company must be set up before its folder is read in the next line. The list is static
  // because the dialog may use it after this function returns.
  SampleBooks();
  const std::string folder = core::Company().hdr.folder;
  // The count must match the members filled below, indexes 0 to 2.
  list.count = 3;
  list.members[0] = {"MYS", folder};
  list.members[1] = {"MNDYA", folder};
  list.members[2] = {"HASAN", "HASSAN01"};
  return std::make_unique<masters::CLstMembers>(list, [](std::string&) { return false; });
}};

// Reconsolidate: the log of a run that stopped on a member without data for
// the range, the next member's name in the status line.
class SampleRecon : public masters::CDoRecon {
 protected:
  // The base class goes first, so the log lines and the status text are put on top of its own
  // setup. No consolidation is started here: the messages are fixed samples.
  bool OnInitDialog() override {
    CDoRecon::OnInitDialog();
    AddString(1004, "Cannot open company 'HASSAN01'");
    AddString(1004, "Company 'Mandya Traders' does not have data for the selected date range");
    SetText(1556, "Shree Ganesh Enterprises, Mysore");
    return false;
  }
};
const Sample kDlg254{"", 254, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  // Called only so that a company exists when the dialog is built.
  SampleBooks();
  return std::make_unique<SampleRecon>();
}};

}  // namespace
}  // namespace dlgrender
