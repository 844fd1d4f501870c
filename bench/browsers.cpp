// Figures of the browsers over generated books: the trial balance, the
// busiest account's ledger generated, sorted and filtered, and a smaller
// ledger, each printed beside its target.
// Run: build/bench/browsers [vouchers]  (100,000 by default)
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/books_gen.h"
#include "browsers/br_builtins.h"
#include "browsers/procs.h"
#include "browsers/runner.h"
#include "browsers/sort.h"
#include "core/host.h"
#include "core/sync.h"
#include "script/script.h"
#include "tools/ksc/compiler.h"

namespace {

using Clock = std::chrono::steady_clock;

double Secs(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

class BenchHost : public core::Host {
 public:
  int Message(int id, const std::string& text, unsigned style) override {
    std::fprintf(stderr, "message %d: %s\n", id, text.c_str());
    return (style & core::kMbButtonMask) == core::kMbOk ? core::kIdOk : core::kIdNo;
  }
  bool RetryLocking(const std::string&) override { return false; }
  bool Prompt(const std::string&, const std::string&, std::string&) override { return false; }
  bool Login(const std::vector<std::string>&, int, std::string&, std::string&) override { return false; }
  [[noreturn]] void Fatal(const std::string& text) override {
    std::fprintf(stderr, "fatal: %s\n", text.c_str());
    std::exit(1);
  }
};

std::vector<browsers::BrCol> Layout(const std::vector<int>& types) {
  std::vector<browsers::BrCol> cols;
  for (size_t i = 0; i < types.size(); ++i) {
    browsers::BrCol c;
    c.pos = int32_t(i);
    c.type = types[i];
    c.width = types[i] == 0 ? 26 : 0;
    if (browsers::IsAmountType(types[i])) c.flags = browsers::kColTotal;
    cols.push_back(c);
  }
  return cols;
}

// The ledger written as a script: a voucher loop (kind 16) and a row
// statement (kind 17) per voucher of the account.
constexpr const char* kLedgerScript = R"(
var boolean ok, found, several;
var voucher v;
var integer id, day, others, descr;
var date d;
var account acc, contra;
var amount amt, bal;
group "L" default L;
browser L {
  mode "L"; group "L"; id 1; version 1;
  column "Vou" 7; column "Date" 4; column "Amount" 5; column "Balance" 5;
  on attrib { ok = brSetAttrib(""); }
  on rows {
    acc = GetParamAccount();
    bal = IntToAmt(0);
    day = 0;
    forvouchers v, id, d, day type -1 mode 1 {
      found = VouCheckForAccLed(v, acc, several, contra, amt, others, descr);
      if (found) { bal += amt; d = VouGetDate(v); row (id, d, amt, bal) rowgroup 1; }
    }
  }
}
)";

class ClosingView : public browsers::BrowserView {
 public:
  void Setup(script::BrowseContext&) override {}
  int Show(script::BrowseContext& ctx) override {
    rows = ctx.run.table.RowCount();
    return browsers::kEndClose;
  }
  int32_t DrillValue() const override { return 0; }
  int rows = 0;
};

void Report(const char* what, double secs, double target, int rows) {
  std::printf("%-52s %8.4f s  (target < %.2f s) %s  %d rows\n", what, secs, target, secs < target ? "ok" : "SLOW", rows);
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  BenchHost host;
  core::SetHost(&host);
  char tmpl[] = "/tmp/browsers-bench-XXXXXX";
  const std::string root = mkdtemp(tmpl);
  core::Global().SetProgramPath(root);
  bookgen::Books books;
  if (!bookgen::MakeCompany(root, 1000, 300, books)) {
    std::fprintf(stderr, "cannot create the company\n");
    return 1;
  }
  model::CVouList& store = model::VouList();
  model::CAccList& acc = model::AccList();
  bookgen::VouGen gen(books, 42);
  model::CVoucher v(0);
  auto t = Clock::now();
  core::StartCritical(1);
  core::BeginNoFlush();
  acc.SuspendForwarding(1);
  for (int i = 0; i < n; ++i) {
    gen.Next(v);
    if (!store.Add(v, 1, 0)) continue;
    gen.Added(v, store.VouCount() - 1);
    if ((i & 255) == 0) gen.Prune();
  }
  acc.SuspendForwarding(0);
  core::EndNoFlush();
  core::EndCritical();
  std::printf("books: %d vouchers generated in %.1f s\n", store.VouCount(), Secs(t));

  const int32_t from = core::MakeDate(books.firstMonth, 1), to = core::MakeDate(books.firstMonth + 11, 31);
  browsers::BrRun run;
  run.range[0] = from;
  run.range[1] = to;
  auto start = [&](const std::vector<int>& types) {
    run.cols = Layout(types);
    if (!browsers::BrStartPass(run)) std::exit(1);
  };

  // 1. The trial balance, generated and sorted on closing.
  t = Clock::now();
  start({8, 3, 5, 5, 5, 5});
  browsers::InternalBr(run, 0);
  browsers::BrEndRows(run);
  run.def.sortKeys[0] = {5, 0};
  browsers::SortTable(run, {});
  Report("trial balance (selector 0) generated and sorted", Secs(t), 0.05, run.table.RowCount());
  run.def.sortKeys[0] = {};

  // 2. The busiest account's ledger and a ledger of about 6,000 lines.
  int busiest = -1, smaller = -1;
  for (int r = 0; r < acc.GetRecCount(); ++r) {
    if (!acc.IsLive(r) || acc.GetKind(r) != 0) continue;
    const int c = acc.GetPostingCount(r);
    if (busiest < 0 || c > acc.GetPostingCount(busiest)) busiest = r;
    if (smaller < 0 || std::abs(c - 6000) < std::abs(acc.GetPostingCount(smaller) - 6000)) smaller = r;
  }
  const std::vector<int> ledger = {7, 17, 4, 4, 0, 0, 2, 5, 5};
  run.chosen = busiest;
  t = Clock::now();
  start(ledger);
  browsers::InternalBr(run, 22);
  browsers::BrEndRows(run);
  Report("busiest account's ledger (selector 22)", Secs(t), 0.25, run.table.RowCount());
  {
    script::KsbFile f;
    std::string error;
    if (!ksc::Compile(kLedgerScript, "ledger", &f, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    const std::vector<uint8_t> bytes = f.Serialize();
    script::CScript ledger;
    if (!ledger.LoadBytes("ledger", "ledger.ksb", bytes.data(), bytes.size())) return 1;
    browsers::InstallBrowserSeams();
    ClosingView view;
    browsers::Runner().SetView(&view);
    script::CScript::ProgramPeriod() = script::Period{from, from, to, busiest};
    t = Clock::now();
    browsers::Runner().OpenBrowser(ledger, "L", 0);
    Report("the same ledger by a script loop (kinds 16, 17)", Secs(t), 1.0, view.rows);
    browsers::Runner().SetView(nullptr);
    browsers::RemoveBrowserSeams();
  }

  run.def.sortKeys[0] = {7, 0};
  run.def.sortKeys[1] = {2, 1};
  t = Clock::now();
  browsers::SortTable(run, {});
  Report("that ledger sorted: amount descending, then date", Secs(t), 0.3, run.table.RowCount());
  start(ledger);
  browsers::InternalBr(run, 22);
  browsers::BrEndRows(run);
  t = Clock::now();
  browsers::SortTable(run, {}, 4096);
  Report("the same sort with runs of 4,096 rows", Secs(t), 1.0, run.table.RowCount());
  run.def.sortKeys = {};

  browsers::FilterSet& s = run.def.filter.sets[0];
  s.conds[0].column = 7;
  s.conds[0].op = 3;
  s.conds[0].amount = 100;
  s.condCount = 1;
  run.def.filter.setCount = 1;
  t = Clock::now();
  start(ledger);
  browsers::InternalBr(run, 22);
  browsers::BrEndRows(run);
  Report("regenerated with an amount filter (>= 100)", Secs(t), 0.3, run.table.RowCount());
  run.def.filter = {};

  run.chosen = smaller;
  t = Clock::now();
  start(ledger);
  browsers::InternalBr(run, 22);
  browsers::BrEndRows(run);
  Report("a smaller account's ledger", Secs(t), 0.1, run.table.RowCount());
  run.table.Delete();
  core::Company().Close(0);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return 0;
}
