// A generated company and a realistic stream of vouchers for the store's
// benchmark and tests: ledger accounts, items and a tax account; sales and
// purchases with 1-5 item lines and a tax line, receipts and payments that
// adjust open bills, journals and contras. Amounts are quarters of a rupee
// so that every sum is exact in binary and any difference between two ways
// of computing the books is a real fault. The same books can be written as
// a plain-text journal for other accounting tools (WriteJournal).
#pragma once

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/company/comphdr.h"
#include "core/company/company.h"
#include "core/store/section.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/accounts/books_join.h"
#include "model/groups/grprec.h"
#include "model/stock/pack.h"
#include "model/stock/prlist.h"
#include "model/stock/prod.h"
#include "model/stock/stock_join.h"
#include "model/join/store_join.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"

namespace bookgen {

struct Books {
  std::string folder;
  std::vector<int> customers, suppliers, banks, expenses, items;
  int cash = 0, sales = -1, purchase = -1, tax = -1, capital = -1;
  int32_t firstMonth = 0;
};

// Creates and opens a company in `root` with about `accounts` ledger
// accounts and `items` items; 1 on success. With `withStock` the price
// lists, packaging definitions and production procedures join too.
// Adds a ledger account `name` under `group` to the open company; its index,
// or -1 when it is refused.
inline int AddLedgerAccount(const std::string& name, int group) {
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.name = name;
  r.parent = group;
  return model::AccList().AddAcc(r);
}

// What MakeCompany joined: undone at the next MakeCompany. Never destroyed,
// as the program-wide objects it joins outlive every static.
inline core::Joins& GeneratedJoins() {
  static core::Joins* joins = new core::Joins;
  return *joins;
}

inline int MakeCompany(const std::string& root, int accounts, int items, Books& b, bool withStock = false) {
  core::Global().SetDataPath(root);
  core::Joins& joins = GeneratedJoins();
  joins.Reset();
  core::Company().ClearTables();
  model::JoinBooks(joins);
  model::JoinVoucherStore(joins);
  if (withStock) model::JoinStock(joins);
  core::CompHdr h;
  core::InitCompHdr(h, 2025, 6);
  h.name = "Generated Books";
  h.useBills = 1;
  core::ApplyPreset(h.users[0], core::kPresetAdmin);
  if (!core::Company().Create(h)) return 0;
  b.folder = h.folder;
  // The program opens only a company that holds every table: those of the
  // stock are made empty even when they do not join here.
  if (!withStock) {
    core::Global().SetCompanyPath(core::Global().DataPath() + "/" + h.folder);
    const int made = model::PrList().Create() && model::Pack().Create() && model::Prod().Create();
    model::PrList().Close();
    model::Pack().Close();
    model::Prod().Close();
    core::Global().SetCompanyPath("");
    if (!made) return 0;
  }
  if (!core::Company().Open(h.folder)) return 0;
  b.firstMonth = core::Company().hdr.firstMonth;
  auto add = AddLedgerAccount;
  // One change section for the whole chart: one commit instead of one per account.
  {
  core::WriteSection section(core::SectionId::kAccount);
  if (!section) return 0;
  b.sales = add("Sales Account", model::kGrpSales);
  b.purchase = add("Purchase Account", model::kGrpPurchase);
  b.tax = add("Output Tax", model::kGrpTaxes);
  b.capital = add("Capital", model::kGrpCapital);
  for (int i = 0; i < 4; ++i) b.banks.push_back(add("Bank " + std::to_string(i + 1), model::kGrpBank));
  const int rest = accounts > 12 ? accounts - 8 : 4;
  for (int i = 0; i < rest; ++i) {
    if (i % 4 == 3)
      b.expenses.push_back(add("Expense " + std::to_string(i + 1), model::kGrpExpIndirect));
    else if (i % 4 == 2)
      b.suppliers.push_back(add("Supplier " + std::to_string(i + 1), model::kGrpCreditors));
    else
      b.customers.push_back(add("Customer " + std::to_string(i + 1), model::kGrpDebtors));
  }
  for (int i = 0; i < items; ++i) b.items.push_back(add("Item " + std::to_string(i + 1), model::kGrpItems));
  }
  for (int a : b.customers) if (a < 0) return 0;
  for (int a : b.items) if (a < 0) return 0;
  return 1;
}

// The voucher stream. Bills it created are remembered (with what is left
// to adjust) so that receipts and payments settle real bills.
class VouGen {
 public:
  VouGen(Books& b, uint32_t seed) : b_(b), rng_(seed) {}

  int Pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng_)); }
  template <typename T>
  T Pick(const std::vector<T>& v) { return v[size_t(Pick(int(v.size())))]; }
  double Quarter(int lo, int hi) { return (lo + Pick(hi - lo + 1)) * 0.25; }
  int32_t Date() { return core::MakeDate(b_.firstMonth + Pick(12), 1 + Pick(28)); }

  // Fills `v` with the next voucher of the mix.
  void Next(model::CVoucher& v) {
    const int r = Pick(100);
    if (r < 30) Trade(v, model::kVtSales);
    else if (r < 50) Trade(v, model::kVtPurchase);
    else if (r < 65) Settle(v, model::kVtReceipt);
    else if (r < 75) Settle(v, model::kVtPayment);
    else if (r < 90) Journal(v);
    else Contra(v);
  }

  // Starts a fresh voucher in `v`, clearing only what a generated voucher
  // can have used (a full InitVoucher clears 500 item lines).
  void Begin(model::CVoucher& v, int type) {
    if (v.hdr.cISplit > 8 || v.hdr.cASplit > 8 || !inited_) {
      model::CVouList::InitVoucher(v);
      inited_ = true;
    } else {
      for (int i = 0; i < 8; ++i) {
        model::CVouList::InitISplit(v.items[size_t(i)]);
        model::CVouList::InitASplit(v.lines[size_t(i)]);
        v.costSplits[size_t(i)].clear();
        v.osbSplits[size_t(i)].clear();
      }
      v.hdr = model::VouHdr{};
      v.remark.clear();
    }
    v.hdr.type = type;
    v.hdr.date = Date();
    v.hdr.next = -1;
  }
  static void Line(model::CVoucher& v, int acc, double amt) {
    model::ASplit& l = v.lines[v.hdr.cASplit++];
    model::CVouList::InitASplit(l);
    l.acc = acc;
    l.amt = amt;
    v.costSplits[size_t(v.hdr.cASplit - 1)].clear();
    v.osbSplits[size_t(v.hdr.cASplit - 1)].clear();
  }

  // Sales (outward, party debit) or purchase (inward, party credit).
  void Trade(model::CVoucher& v, int type) {
    Begin(v, type);
    const bool sale = type == model::kVtSales;
    v.hdr.flags = model::kVfCreateOsb | model::kVfPostItems;
    v.hdr.party = sale ? Pick(b_.customers) : Pick(b_.suppliers);
    const int n = 1 + Pick(5);
    double total = 0;
    for (int i = 0; i < n; ++i) {
      model::ISplit& l = v.items[size_t(i)];
      model::CVouList::InitISplit(l);
      l.item = Pick(b_.items);
      const double q = 1 + Pick(20);
      l.qty = sale ? -q : q;
      l.rate = Quarter(4, 400);
      l.amt = l.qty * l.rate;
      l.acc = sale ? b_.sales : b_.purchase;
      total += q * l.rate;
    }
    v.hdr.cISplit = n;
    const double tax = double(int64_t(total * 0.4)) * 0.25;  // a tenth, in quarters
    const double s = sale ? 1 : -1;
    Line(v, v.hdr.party, s * (total + tax));
    Line(v, sale ? b_.sales : b_.purchase, -s * total);
    Line(v, b_.tax, -s * tax);
    v.hdr.amtParty = s * (total + tax);
  }

  // Receipt (party credit) or payment (party debit), adjusting an open bill
  // of the party when there is one.
  void Settle(model::CVoucher& v, int type) {
    Begin(v, type);
    const bool receipt = type == model::kVtReceipt;
    std::vector<Bill>& open = receipt ? sales_ : purchases_;
    double amt = Quarter(40, 4000);
    int party = receipt ? Pick(b_.customers) : Pick(b_.suppliers);
    Bill* bill = nullptr;
    if (!open.empty()) {
      bill = &open[size_t(Pick(int(open.size())))];
      party = bill->party;
      if (amt > bill->left || Pick(3) == 0) amt = bill->left;
    }
    v.hdr.party = party;
    const double s = receipt ? -1 : 1;
    Line(v, party, s * amt);
    Line(v, Pick(b_.banks), -s * amt);
    if (bill && amt > 0) {
      model::OsbSplit a;
      a.amt = s * amt;
      a.bill = bill->id;
      v.osbSplits[0].push_back(a);
      v.lines[0].nOsbSplit = 1;
      bill->left -= amt;
    }
  }

  void Journal(model::CVoucher& v) {
    Begin(v, model::kVtJournal);
    const double amt = Quarter(4, 2000);
    Line(v, Pick(b_.expenses), amt);
    Line(v, Pick(3) == 0 ? b_.capital : Pick(b_.suppliers), -amt);
  }

  void Contra(model::CVoucher& v) {
    Begin(v, model::kVtContra);
    const double amt = Quarter(4, 8000);
    Line(v, Pick(b_.banks), amt);
    Line(v, b_.cash, -amt);
  }

  // Tells the generator that `v` was stored as `id`.
  void Added(const model::CVoucher& v, int32_t id) {
    if (!(v.hdr.flags & model::kVfCreateOsb)) return;
    const bool sale = v.hdr.type == model::kVtSales;
    (sale ? sales_ : purchases_).push_back(Bill{id, v.hdr.party, sale ? v.hdr.amtParty : -v.hdr.amtParty});
  }
  // Drops settled bills from the choice.
  void Prune() {
    std::erase_if(sales_, [](const Bill& b) { return b.left <= 0; });
    std::erase_if(purchases_, [](const Bill& b) { return b.left <= 0; });
  }


 private:
  struct Bill {
    int32_t id;
    int32_t party;
    double left;
  };
  Books& b_;
  std::mt19937 rng_;
  std::vector<Bill> sales_, purchases_;
  bool inited_ = false;
};

// Creates the company in `root` (1,000 accounts, 300 items) and posts `n`
// generated vouchers in one change section; 1 on success.
inline int MakeBooksWithVouchers(const std::string& root, int n, Books& books) {
  if (!MakeCompany(root, 1000, 300, books)) return 0;
  model::CVouList& store = model::VouList();
  VouGen gen(books, 42);
  model::CVoucher v(0);
  core::WriteSection section(core::SectionId::kBulkVouchers);
  core::BeginNoFlush();
  model::AccList().SuspendForwarding(1);
  for (int i = 0; i < n; ++i) {
    gen.Next(v);
    if (!store.Add(v, {.skipAfterHook = true})) continue;
    gen.Added(v, store.VouCount() - 1);
    if ((i & 255) == 0) gen.Prune();
  }
  model::AccList().SuspendForwarding(0);
  core::EndNoFlush();
  section.End();
  return 1;
}

// Writes every posting voucher of the books as a plain-text journal (the
// format of ledger and hledger); the number of transactions written.
inline int WriteJournal(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return -1;
  model::CVouList& store = model::VouList();
  model::CAccList& acc = model::AccList();
  model::VouIter it;
  core::DateRange all{0, core::MakeDate(core::Company().hdr.booksCount - 1, 31)};
  store.IterStart(it, all, -1, -1, model::kVpLines, 0);
  model::CVoucher v(0);
  int n = 0;
  while (store.IterNext(it, v)) {
    if (!(model::kVouType[v.hdr.type].classBits & model::kVcPostAcc)) continue;
    const int32_t m = core::MonthOf(v.hdr.date);
    std::fprintf(f, "%04d-%02d-%02d * %s %s\n", core::CalendarYear(m), core::CalendarMonth(m),
                 core::DayOf(v.hdr.date), model::kVouType[v.hdr.type].name, v.hdr.vNum.c_str());
    for (int l = 0; l < v.hdr.cASplit; ++l)
      std::fprintf(f, "    %-40s  %.2f\n", acc.GetAccName(v.lines[l].acc).c_str(), v.lines[l].amt);
    std::fputc('\n', f);
    ++n;
  }
  std::fclose(f);
  return n;
}

}  // namespace bookgen
