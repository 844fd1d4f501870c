// books N: the voucher store on a generated company (1,000 accounts, 300
// items, one financial year). Adds N vouchers of a realistic mix in one batch
// with flushing and balance forwarding suspended, then a smaller number with
// one durable change section each, and times a full trial balance, the
// busiest account's ledger, the closing-stock valuation of the year by each
// method (with and without a stock account) and a full rebuild of the books.
// `books N --journal FILE` also writes the books as a plain-text journal.
// `books N --vs-ledger` measures the same books beside ledger-cli in the same
// run: the disk's fdatasync rate in the company's folder, `ledger bal` and
// `ledger reg` of the busiest account on the journal of the same vouchers
// (whose balances must agree with the books'), the import of the whole
// company from a text command file, and each figure against its goal.
#include <chrono>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "testdata/books_gen.h"
#include "bench/ledger_cli.h"
#include "core/host/host.h"
#include "core/store/section.h"
#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/store/journal.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "exchange/txtblocks.h"
#include "exchange/txtimport.h"
#include "model/stock/prlist.h"
#include "model/stock/valuation.h"
#include "platform/sys/fs.h"

namespace {

// This process's processor time (user and system), in seconds.
double ProcessorSecs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

using Clock = std::chrono::steady_clock;
double Secs(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Answers Yes to the exclusive-use question of the rebuild, No otherwise.
class BenchHost final : public core::Host {
 public:
  int Message(int id, const std::string& text, unsigned style) override {
    if (id == 1443) return core::kIdYes;
    std::fprintf(stderr, "message %d: %s\n", id, text.c_str());
    return (style & core::kMbButtonMask) == core::kMbOk ? core::kIdOk : core::kIdNo;
  }
  bool RetryLocking(const std::string&) override { return false; }
  bool Prompt(const std::string&, const std::string&, std::string&) override { return false; }
  [[noreturn]] void Fatal(const std::string& text) override {
    std::fprintf(stderr, "fatal: %s\n", text.c_str());
    std::exit(1);
  }
};

// What ledger-cli took on the journal of the same vouchers; bal < 0 when it
// could not be run.
struct LedgerTimes {
  double bal = -1, reg = -1;
  int regLines = 0;
};

// Writes the books as a journal in `root`, times `ledger bal` and `ledger
// reg` of `busiest` on it and checks that its balances are the books'.
LedgerTimes RunLedger(const std::string& root, const std::string& busiest, int32_t yearEnd) {
  LedgerTimes out;
  if (!ledgercli::LedgerPresent()) {
    std::printf("ledger-cli: not found (the Debian package \"ledger\", see tools/install-deps.sh); "
                "ratios skipped\n");
    return out;
  }
  const std::string journal = root + "/books.journal", scratch = root + "/ledger.out";
  std::printf("journal: %d transactions written\n", bookgen::WriteJournal(journal));
  ledgercli::SameBalances(ledgercli::LedgerBalances(journal, scratch), yearEnd);
  out.bal = ledgercli::TimeRun({"ledger", "-f", journal, "bal"}, "/dev/null");
  out.reg = ledgercli::TimeRun({"ledger", "-f", journal, "reg", "^" + busiest + "$"}, scratch);
  out.regLines = out.reg < 0 ? 0 : ledgercli::CountLines(scratch);
  if (out.bal < 0 || out.reg < 0) {
    std::printf("ledger-cli: failed on the journal; ratios skipped\n");
    out.bal = -1;
    return out;
  }
  std::printf("ledger bal: %.3f s; ledger reg %s: %d lines in %.3f s\n", out.bal, busiest.c_str(), out.regLines,
              out.reg);
  return out;
}

struct Measured {
  double batchRate, durableRate, syncRate, syncsPerVoucher, rebuild, trial, busiest, import;
};

// The table of figures: each with its goal and whether it is met.
void PrintFigures(const Measured& m, const LedgerTimes& cli) {
  using ledgercli::Figure, ledgercli::Format;
  std::printf("\nfigures beside ledger-cli, one run:\n");
  Figure("batch add+post", Format("%.0f vouchers/s", m.batchRate), ">= 100000/s", m.batchRate >= 100000);
  const double quarter = m.syncRate / 4;
  Figure("durable add+post (one per change section)",
         Format("%.0f vouchers/s (fdatasync %.0f/s)", m.durableRate, m.syncRate),
         Format(">= %.0f/s (1/4 of fdatasync)", quarter), m.syncRate > 0 && m.durableRate >= quarter);
  Figure("syncs of one durable voucher", Format("%.2f", m.syncsPerVoucher), "<= 4", m.syncsPerVoucher <= 4);
  Figure("full rebuild", Format("%.3f s", m.rebuild), "< 0.5 s", m.rebuild < 0.5);
  const bool withLedger = cli.bal > 0;
  auto ratio = [&](const char* what, double ours, double theirs, double goal, const char* goalText) {
    if (!withLedger) return ledgercli::Unjudged(what, Format("%.4f s", ours), goalText, "no ledger: not judged");
    Figure(what, Format("%.4f s = 1/%.0f of %.3f s", ours, theirs / ours, theirs), goalText, ours <= theirs * goal);
  };
  ratio("trial balance in process (vs ledger bal)", m.trial, cli.bal, 1.0 / 2000, "<= 1/2000 of ledger bal");
  ratio("busiest ledger (vs ledger reg)", m.busiest, cli.reg, 1.0 / 40, "<= 1/40 of ledger reg");
  const char* importing = "import from a text command file";
  if (m.import < 0)
    Figure(importing, "FAILED", "<= ledger bal", false);
  else if (!withLedger)
    ledgercli::Unjudged(importing, Format("%.3f s", m.import), "<= ledger bal", "no ledger: not judged");
  else
    Figure(importing, Format("%.3f s = %.2fx ledger bal", m.import, m.import / cli.bal), "<= ledger bal",
           m.import <= cli.bal);
}

// The generated books, their voucher maker and the buffer every step uses.
struct Run {
  bookgen::Books books;
  std::unique_ptr<bookgen::VouGen> gen;
  model::CVoucher v{0};
};

// Opening stock enough for the year's sales, so that the valuation works on
// real lots.
void SetOpeningStock(const Run& run, int n) {
  model::CAccList& acc = model::AccList();
  const double openingQty = n / 10.0 + 100;
  for (int item : run.books.items) {
    model::AccRec r;
    acc.GetAcc(item, r);
    r.opBal = openingQty;
    model::ItemInfo info = r.Item();
    info.opVal = openingQty * 25;
    r.SetItem(info);
    acc.ModifyAcc(item, r);
  }
}

// Adds `n` vouchers (the store's Add each); how many went in.
int AddVouchers(Run& run, int n, bool prune) {
  model::CVouList& store = model::VouList();
  int added = 0;
  for (int i = 0; i < n; ++i) {
    run.gen->Next(run.v);
    if (!store.Add(run.v, {.skipAfterHook = true})) continue;
    run.gen->Added(run.v, store.VouCount() - 1);
    if (prune && (i & 255) == 0) run.gen->Prune();
    ++added;
  }
  return added;
}

// 1. One batch: one change section, flushing and forwarding suspended; the
// rate in vouchers a second.
double BatchAdd(Run& run, int n) {
  const auto t = Clock::now();
  core::WriteSection section(core::SectionId::kBulkVouchers);
  core::BeginNoFlush();
  model::AccList().SuspendForwarding(1);
  const int added = AddVouchers(run, n, true);
  model::AccList().SuspendForwarding(0);
  core::EndNoFlush();
  section.End();
  const double batch = Secs(t);
  std::printf("batch add+post: %d vouchers in %.3f s = %.0f vouchers/s\n", added, batch, added / batch);
  return added / batch;
}

// 2. One durable change section per voucher: the rate, and the disk's syncs
// of one voucher.
void DurableAdd(Run& run, int n, Measured& m) {
  const int durableN = n / 50 > 2000 ? 2000 : (n / 50 > 100 ? n / 50 : 100);
  const auto t = Clock::now();
  const core::CJournal::Counts before = core::Journal().counts();
  const double cpuBefore = ProcessorSecs();
  const uint64_t syncsBefore = plat::DiskSyncCount();
  const int durable = AddVouchers(run, durableN, false);
  const double dur = Secs(t);
  const double cpu = ProcessorSecs() - cpuBefore;
  m.syncsPerVoucher = durable ? double(plat::DiskSyncCount() - syncsBefore) / durable : 0;
  m.durableRate = durable / dur;
  const core::CJournal::Counts& after = core::Journal().counts();
  std::printf("durable add+post: %d vouchers in %.3f s = %.0f vouchers/s, processor %.3f s (%llu commits by the "
              "journal, %llu syncing their files, %llu checkpoints)\n",
              durable, dur, durable / dur, cpu, (unsigned long long)(after.journaled - before.journaled),
              (unsigned long long)(after.direct - before.direct),
              (unsigned long long)(after.checkpoints - before.checkpoints));
  std::printf("syncs of the disk: %.2f per durable voucher\n", m.syncsPerVoucher);
}

// 3. Trial balance of the year: every account's balance at the year's end.
// Each report reads inside a read section, as the program's reports do.
double TrialBalance(int32_t yearEnd) {
  model::CAccList& acc = model::AccList();
  const auto t = Clock::now();
  core::StartRead();
  double total = 0;
  int rows = 0;
  for (int r = 0; r < acc.GetRecCount(); ++r) {
    if (!acc.IsLive(r) || acc.GetKind(r) != model::kKindAccount) continue;
    total += acc.GetBal(r, yearEnd);
    ++rows;
  }
  core::EndRead();
  const double trial = Secs(t);
  std::printf("trial balance: %d accounts in %.4f s (total %.2f)\n", rows, trial, total);
  return trial;
}

// The account with the most postings.
int BusiestAccount() {
  model::CAccList& acc = model::AccList();
  int busiest = -1;
  for (int r = 0; r < acc.GetRecCount(); ++r)
    if (acc.IsLive(r) && acc.GetKind(r) == model::kKindAccount &&
        (busiest < 0 || acc.GetPostingCount(r) > acc.GetPostingCount(busiest)))
      busiest = r;
  return busiest;
}

// 4. The busiest account's ledger: its postings in date order with a
// running balance; its seconds.
double BusiestLedger(Run& run, int busiest, int32_t yearEnd) {
  model::CAccList& acc = model::AccList();
  const auto t = Clock::now();
  core::StartRead();
  struct Row {
    int32_t date, id;
    double amt, balance;
  };
  std::vector<Row> ledger;
  const int32_t yearStart = core::MakeDate(run.books.firstMonth, 1);
  double bal = acc.GetBalAtStart(busiest, yearStart);
  model::VouIter it;
  model::CVoucher& v = run.v;
  model::VouList().IterStart(it, {yearStart, yearEnd}, -1, -1, model::kVpLines, 0);
  while (model::VouList().IterNext(it, v)) {
    if (!(model::kVouType[v.hdr.type].classBits & model::kVcPostAcc)) continue;
    for (int l = 0; l < v.hdr.cASplit; ++l)
      if (v.lines[l].acc == busiest) {
        bal += v.lines[l].amt;
        ledger.push_back({v.hdr.date, it.lastId, v.lines[l].amt, bal});
      }
  }
  core::EndRead();
  const double secs = Secs(t);
  std::printf("ledger of the busiest account (%s): %zu lines in %.4f s (closing %.2f, books say %.2f)\n",
              acc.GetAccName(busiest).c_str(), ledger.size(), secs, bal, acc.GetBal(busiest, yearEnd));
  return secs;
}

// 5. Closing stock of the year's end by each method, then with a stock
// account that gets every day's value over the year.
void StockValuations(Run& run, int32_t yearEnd) {
  model::CAccList& acc = model::AccList();
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.name = "Closing Stock";
  r.parent = model::kGrpStock;
  const int stockAcc = acc.AddAcc(r);
  for (int item : run.books.items) {
    model::PrList().SetPrice({.item = item, .side = model::kSalePrice}, run.gen->Quarter(40, 800));
    model::PrList().SetPrice({.item = item, .side = model::kPurchasePrice}, run.gen->Quarter(20, 600));
  }
  const core::DateRange year{core::MakeDate(run.books.firstMonth, 1), yearEnd};
  struct Method {
    const char* name;
    int choice;
  } const methods[] = {{"FIFO", 0}, {"LIFO", 2}, {"average", 4}, {"landed FIFO", 1},
                       {"sale price", 6}, {"purchase price", 7}};
  for (const Method& m : methods) {
    const model::StockChoice c = model::StockChoiceOf(m.choice);
    auto t = Clock::now();
    acc.ValueStock(c.method, yearEnd, c.landed, -1, nullptr);
    const double plain = Secs(t);
    double value = 0;
    for (int item : run.books.items)
      value += c.method >= 3
                   ? core::RoundDec(acc.GetAccum(item) * acc.GetBal(item, yearEnd), core::CompanyCtx().decimals)
                   : acc.GetAccum(item);
    t = Clock::now();
    acc.ValueStock(c.method, yearEnd, c.landed, stockAcc, &year);
    const double daily = Secs(t);
    std::printf("stock valuation %-15s %.3f s, with a stock account for the year %.3f s (closing %.2f, account %.2f)\n",
                m.name, plain, daily, value, acc.GetBal(stockAcc, yearEnd));
  }
}

// 7. The whole company written as a text command file and imported into a
// new company (closing rebuild included; a file that begins with a company
// block takes no safety copy); its seconds, -1
// when it failed.
double ImportWhole(const std::string& root) {
  const std::string cmdFile = root + "/company.txt";
  double importSecs = -1;
  if (exchange::ExportTxtCmdFile(exchange::kExpAll, 7, cmdFile)) {
    const auto t = Clock::now();
    const int ok = exchange::ImportTxtCmdFile(cmdFile, 0, [] { return true; });
    importSecs = ok ? Secs(t) : -1;
  }
  const int32_t count = model::VouList().VouCount();
  if (importSecs < 0)
    std::printf("import: FAILED\n");
  else
    std::printf("import of the whole company: %d vouchers in %.3f s = %.0f vouchers/s\n", count, importSecs,
                count / importSecs);
  return importSecs;
}

}  // namespace

int main(int argc, char** argv) {
  int n = 100000;
  const char* journal = nullptr;
  bool vsLedger = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--journal") == 0 && i + 1 < argc) journal = argv[++i];
    else if (std::strcmp(argv[i], "--vs-ledger") == 0) vsLedger = true;
    else n = std::atoi(argv[i]);
  }
  BenchHost host;
  core::SetHost(&host);
  char tmpl[] = "/tmp/books-bench-XXXXXX";
  const std::string root = mkdtemp(tmpl);
  core::Global().SetProgramPath(root);
  Run run;
  if (!bookgen::MakeCompany(root, 1000, 300, run.books, true)) {
    std::fprintf(stderr, "cannot create the company\n");
    return 1;
  }
  run.gen = std::make_unique<bookgen::VouGen>(run.books, 42);
  SetOpeningStock(run, n);
  Measured m{};
  m.batchRate = BatchAdd(run, n);
  // The disk's sync rate where the company lives, beside the durable figure:
  // probed just before and just after it, and judged on their mean (a shared
  // disk's rate moves from second to second).
  const double syncBefore = vsLedger ? ledgercli::FdatasyncRate(core::Company().FolderPath()) : 0;
  DurableAdd(run, n, m);
  const double syncAfter = vsLedger ? ledgercli::FdatasyncRate(core::Company().FolderPath()) : 0;
  m.syncRate = syncBefore > 0 && syncAfter > 0 ? (syncBefore + syncAfter) / 2 : 0;
  if (vsLedger)
    std::printf("disk: %.0f fdatasync/s in the company's folder (%.0f before the durable vouchers, %.0f after)\n",
                m.syncRate, syncBefore, syncAfter);
  const int32_t yearEnd = core::MakeDate(run.books.firstMonth + 11, 31);
  m.trial = TrialBalance(yearEnd);
  const int busiest = BusiestAccount();
  m.busiest = BusiestLedger(run, busiest, yearEnd);
  // The same vouchers by ledger-cli.
  LedgerTimes cli;
  if (vsLedger) cli = RunLedger(root, model::AccList().GetAccName(busiest), yearEnd);
  StockValuations(run, yearEnd);

  // 6. A full rebuild of the books.
  const auto t = Clock::now();
  const int rebuilt = core::Company().RebuildBooks();
  m.rebuild = Secs(t);
  std::printf("full rebuild: %s in %.3f s\n", rebuilt ? "done" : "refused", m.rebuild);
  if (vsLedger) {
    m.import = ImportWhole(root);
    PrintFigures(m, cli);
  }
  if (journal) std::printf("journal: %d transactions written to %s\n", bookgen::WriteJournal(journal), journal);
  core::Company().Close(0);
  plat::RemoveTree(root);
  return 0;
}
