// Figures of the browsers over generated books: the trial balance, the
// busiest account's ledger generated, sorted and filtered, and a smaller
// ledger; then the windows of the browse script as the program opens them
// (the company's open with the trial balance, the same with the busiest
// ledger, the day book) and the day book's Excel and HTML exports, each
// printed beside its target; then every standard browser of the browse
// script beside twice the day book window's time: three rounds, each the day
// book window opened and then the browser, the figure the median of the
// rounds' ratios of the browser to the day book before it.
// Run: build/bench/browsers [vouchers] [group,group...] [times]  (100,000 by
// default; the groups named, when given, are the only standard browsers
// opened, each `times` over in each round when given, for a profiler).
// KORVO_BENCH_ROWS=<folder> writes each standard browser's rows there.
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/store/section.h"
#include "testdata/books_gen.h"
#include "bench/ledger_cli.h"
#include "browsers/br_builtins.h"
#include "browsers/excel_export.h"
#include "browsers/html_export.h"
#include "browsers/procs.h"
#include "browsers/runner.h"
#include "browsers/sort.h"
#include "core/values/company_context.h"
#include "core/host/host.h"
#include "core/store/sync.h"
#include "platform/excel/xlsx.h"
#include "model/groups/grprec.h"
#include "script/format/ksb_file.h"
#include "script/script.h"

namespace {

using Clock = std::chrono::steady_clock;

double Secs(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The process's CPU seconds: beside the wall clock, what a window cost
// without the time the busy machine's other work took from it.
double CpuSecs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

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

// Closes at once, counting the rows; `shown` (when set) gets the table the
// window would show, with the columns' decimals set as the window sets them.
class ClosingView : public browsers::BrowserView {
 public:
  void Setup(script::BrowseContext&) override {}
  int Show(script::BrowseContext& ctx) override {
    rows = ctx.run.table.RowCount();
    if (shown) {
      browsers::SetColDecimals(ctx.run.cols);
      shown(ctx.run);
    }
    return browsers::kEndClose;
  }
  int32_t DrillValue() const override { return 0; }
  int rows = 0;
  std::function<void(const browsers::BrRun&)> shown;
};

// Writes every row of the table a window shows to `path` (replaced), for
// comparing two builds' windows byte for byte over the same books.
void WriteRows(const browsers::BrRun& run, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const size_t size = run.row.size();
  for (int32_t r = 0; r < run.table.RowCount(); ++r)
    if (const uint8_t* row = run.table.RowAt(r)) out.write(reinterpret_cast<const char*>(row), std::streamsize(size));
}

// Display order as the window makes it from the columns' places.
std::vector<int> DisplayOrder(const browsers::BrRun& run) {
  std::vector<int> order(run.cols.size(), -1);
  for (size_t c = 0; c < run.cols.size(); ++c) {
    const int p = run.cols[c].pos;
    if (p < 0 || size_t(p) >= order.size() || order[size_t(p)] != -1) {
      for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
      break;
    }
    order[size_t(p)] = int(c);
  }
  return order;
}

// The machine's load average over the last minute, -1 when unknown: the
// figures of a busy machine are read beside it.
double Load() {
  double l[1];
  return getloadavg(l, 1) == 1 ? l[0] : -1;
}

void Report(const char* what, double secs, double target, int rows) {
  std::printf("%-52s %8.4f s  (target < %.2f s) %s  %d rows\n", what, secs, target, secs < target ? "ok" : "SLOW", rows);
}

// A figure with no target of its own.
void ReportUntargeted(const char* what, double secs, int rows, const std::string& note = "no target set") {
  std::printf("%-52s %8.4f s  (%s)  %d rows\n", what, secs, note.c_str(), rows);
}

// What the steps share: the books, their year and the accounts chosen.
struct Bench {
  std::string root;
  bookgen::Books books;
  int32_t from = 0, to = 0;
  int busiest = -1, smaller = -1;
};

// Adds `n` generated vouchers in one batch.
void GenerateVouchers(bookgen::Books& books, int n) {
  model::CVouList& store = model::VouList();
  model::CAccList& acc = model::AccList();
  bookgen::VouGen gen(books, 42);
  model::CVoucher v(0);
  const auto t = Clock::now();
  core::WriteSection section(core::SectionId::kBulkVouchers);
  core::BeginNoFlush();
  acc.SuspendForwarding(1);
  for (int i = 0; i < n; ++i) {
    gen.Next(v);
    if (!store.Add(v, {.skipAfterHook = true})) continue;
    gen.Added(v, store.VouCount() - 1);
    if ((i & 255) == 0) gen.Prune();
  }
  acc.SuspendForwarding(0);
  core::EndNoFlush();
  section.End();
  std::printf("books: %d vouchers generated in %.1f s (load %.1f)\n", store.VouCount(), Secs(t), Load());
}

// The busiest account, and the one whose ledger is nearest 6,000 lines.
void ChooseAccounts(Bench& b) {
  model::CAccList& acc = model::AccList();
  for (int r = 0; r < acc.GetRecCount(); ++r) {
    if (!acc.IsLive(r) || acc.GetKind(r) != 0) continue;
    const int c = acc.GetPostingCount(r);
    if (b.busiest < 0 || c > acc.GetPostingCount(b.busiest)) b.busiest = r;
    if (b.smaller < 0 || std::abs(c - 6000) < std::abs(acc.GetPostingCount(b.smaller) - 6000)) b.smaller = r;
  }
}

// Loads compiled script `file` from `dir` as `name`; false said on the output.
bool LoadScript(const std::string& dir, const char* name, const char* file, const char* builtWith,
                script::CScript& out) {
  std::ifstream in(dir + "/" + file, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty() || !out.LoadBytes(name, file, bytes.data(), bytes.size())) {
    std::fprintf(stderr, "cannot load %s/%s (built with %s)\n", dir.c_str(), file, builtWith);
    return false;
  }
  return true;
}

// The busiest ledger written as a script (bench/ledger.kvs, compiled with
// the build); false when it cannot be loaded.
bool ScriptLedger(const Bench& b) {
  script::CScript ledger;
  if (!LoadScript(KORVO_BENCH_DIR, "ledger", "ledger.ksb", "the benchmarks", ledger)) return false;
  browsers::InstallBrowserSeams();
  script::SetScriptHostSeam(&browsers::PlainBrowserHost());
  ClosingView view;
  browsers::Runner().SetView(&view);
  script::CScript::ProgramPeriod() = script::Period{b.from, b.from, b.to, b.busiest};
  const auto t = Clock::now();
  browsers::Runner().OpenBrowser(ledger, "L", 0);
  Report("the same ledger by a script loop (kinds 16, 17)", Secs(t), 1.0, view.rows);
  browsers::Runner().SetView(nullptr);
  script::SetScriptHostSeam(nullptr);
  browsers::RemoveBrowserSeams();
  return true;
}

// 1, 2. The trial balance, generated and sorted on closing; the busiest
// account's ledger generated, sorted and filtered, and a smaller ledger.
bool InternalReports(const Bench& b) {
  browsers::BrRun run;
  run.range[0] = b.from;
  run.range[1] = b.to;
  auto start = [&](const std::vector<int>& types) {
    run.cols = Layout(types);
    if (!browsers::BrStartPass(run)) std::exit(1);
  };
  auto t = Clock::now();
  start({8, 3, 5, 5, 5, 5});
  browsers::InternalBr(run, 0);
  browsers::BrEndRows(run);
  run.def.sortKeys[0] = {5, 0};
  browsers::SortTable(run, {});
  Report("trial balance (selector 0) generated and sorted", Secs(t), 0.05, run.table.RowCount());
  run.def.sortKeys[0] = {};

  const std::vector<int> ledger = {7, 17, 4, 4, 0, 0, 2, 5, 5};
  auto ledgerOf = [&](int account) {
    run.chosen = account;
    start(ledger);
    browsers::InternalBr(run, 22);
    browsers::BrEndRows(run);
  };
  t = Clock::now();
  ledgerOf(b.busiest);
  Report("busiest account's ledger (selector 22)", Secs(t), 0.25, run.table.RowCount());
  if (!ScriptLedger(b)) return false;

  run.def.sortKeys[0] = {7, 0};
  run.def.sortKeys[1] = {2, 1};
  t = Clock::now();
  browsers::SortTable(run, {});
  Report("that ledger sorted: amount descending, then date", Secs(t), 0.3, run.table.RowCount());
  ledgerOf(b.busiest);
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
  ledgerOf(b.busiest);
  Report("regenerated with an amount filter (>= 100)", Secs(t), 0.3, run.table.RowCount());
  run.def.filter = {};

  t = Clock::now();
  ledgerOf(b.smaller);
  Report("a smaller account's ledger", Secs(t), 0.1, run.table.RowCount());
  run.table.Delete();
  return true;
}

// The company's open from closed, then the window of `group` for `account`;
// its seconds.
double OpenWith(const Bench& b, script::CScript& browse, const char* group, int32_t account) {
  core::Company().Close(0);
  script::CScript::ProgramPeriod() = script::Period{b.from, b.from, b.to, account};
  const auto t0 = Clock::now();
  if (!core::Company().Open(b.books.folder)) {
    std::fprintf(stderr, "cannot open the company again\n");
    std::exit(1);
  }
  browsers::Runner().OpenBrowser(browse, group, 0);
  return Secs(t0);
}

// 3a. The trial balance and the busiest ledger windows with the company's
// open, the ledger beside ledger-cli's register of the same account.
void OpenedWindows(const Bench& b, script::CScript& browse, ClosingView& window) {
  double reg = -1;
  if (ledgercli::LedgerPresent()) {
    const std::string journal = b.root + "/books.journal";
    bookgen::WriteJournal(journal);
    reg = ledgercli::TimeRun({"ledger", "-f", journal, "reg", "^" + model::AccList().GetAccName(b.busiest) + "$"},
                             "/dev/null");
  }
  double secs = OpenWith(b, browse, "tb", -1);
  ReportUntargeted("open + trial balance window", secs, window.rows);
  secs = OpenWith(b, browse, "accLed", b.busiest);
  if (reg > 0)
    std::printf("%-52s %8.4f s  (target <= 1/20 of ledger reg %.3f s: 1/%.1f) %s  %d rows\n",
                "open + busiest ledger window", secs, reg, reg / secs, secs * 20 <= reg ? "ok" : "SLOW", window.rows);
  else
    ReportUntargeted("open + busiest ledger window", secs, window.rows,
                     "target 1/20 of ledger reg: no ledger-cli, not judged");
}

// What the day book's exports took; -1 when one failed.
struct ExportTimes {
  double excel = -1, html = -1;
  int excelRows = 0, htmlRows = 0;
};

// Exports the table a window shows to Excel (`xlsx`) and HTML (`page`).
void ExportShown(const browsers::BrRun& shown, const std::string& xlsx, const std::string& page, ExportTimes& e) {
  const std::vector<int> order = DisplayOrder(shown);
  auto t0 = Clock::now();
  browsers::XlExport x;
  x.run = &shown;
  x.order = order;
  x.pct = browsers::PctOf(shown.def);
  x.companyDecimals = core::CompanyCtx().decimals;
  x.companyName = core::Company().hdr.name;
  xl::Workbook book = xl::Workbook::New();
  browsers::BuildBrowserWorkbook(x, book);
  std::string why;
  if (xl::SaveXlsx(book, xlsx, &why)) {
    e.excel = Secs(t0);
    e.excelRows = shown.table.RowCount();
  } else {
    std::fprintf(stderr, "Excel export failed: %s\n", why.c_str());
  }
  t0 = Clock::now();
  browsers::HtmlExport h;
  h.run = &shown;
  h.order = order;
  h.pct = browsers::PctOf(shown.def);
  h.companyDecimals = core::CompanyCtx().decimals;
  exchange::CHtmlExp exp([&](exchange::HtmlParam& p) {
    p.path = page;
    return true;
  });
  if (browsers::WriteBrowserHtml(h, exp) == 1) {
    e.html = Secs(t0);
    e.htmlRows = shown.table.RowCount();
  } else {
    std::fprintf(stderr, "HTML export failed\n");
  }
}

// 3b. The day book window, then its exports.
void DayBookWithExports(const Bench& b, script::CScript& browse, ClosingView& window) {
  script::CScript::ProgramPeriod() = script::Period{b.from, b.from, b.to, -1};
  ExportTimes e;
  const std::string xlsx = b.root + "/daybook.xlsx", page = b.root + "/daybook.htm";
  window.shown = [&](const browsers::BrRun& shown) { ExportShown(shown, xlsx, page, e); };
  // The window's time without the exports the view makes after it.
  const auto t = Clock::now();
  browsers::Runner().OpenBrowser(browse, "daybook", 0);
  const double exportSecs = (e.excel > 0 ? e.excel : 0) + (e.html > 0 ? e.html : 0);
  const double daybook = Secs(t) - exportSecs;
  Report("day book window", daybook, 0.5, window.rows);
  if (e.excel >= 0) Report("day book exported to Excel (built and saved)", e.excel, 2.0, e.excelRows);
  if (e.html >= 0) ReportUntargeted("day book exported to HTML", e.html, e.htmlRows);
  window.shown = nullptr;
}

constexpr int kRounds = 3;
using RoundFigures = std::array<double, kRounds>;

double Median(RoundFigures x) {
  std::sort(x.begin(), x.end());
  return x[kRounds / 2];
}

// One standard browser `name` (its parameter `param`), each round beside a
// day book opened just before it, `times` over in each round.
void TimeBeside(const Bench& b, script::CScript& browse, ClosingView& window, const std::string& name, int32_t param,
                int times) {
  RoundFigures win{}, day{}, ratio{}, cpuRatio{};
  for (int k = 0; k < kRounds; ++k) {
    script::CScript::ProgramPeriod() = script::Period{b.from, b.from, b.to, -1};
    auto t = Clock::now();
    double cpu = CpuSecs();
    browsers::Runner().OpenBrowser(browse, "daybook", 0);
    day[size_t(k)] = Secs(t);
    const double dayCpu = CpuSecs() - cpu;
    script::CScript::ProgramPeriod() = script::Period{b.from, b.from, b.to, param};
    window.rows = 0;
    t = Clock::now();
    cpu = CpuSecs();
    for (int i = 0; i < times; ++i) browsers::Runner().OpenBrowser(browse, name.c_str(), 0);
    win[size_t(k)] = Secs(t) / times;
    const double winCpu = (CpuSecs() - cpu) / times;
    ratio[size_t(k)] = win[size_t(k)] / day[size_t(k)];
    cpuRatio[size_t(k)] = dayCpu > 0 ? winCpu / dayCpu : 0.0;
  }
  const double r = Median(ratio);
  std::printf("%-52s %8.4f s  (target < 2 x day book %.4f s: %.2fx) %s  %d rows  load %.1f  cpu %.2fx\n",
              ("  " + name).c_str(), Median(win), Median(day), r, r < 2 ? "ok" : "SLOW", window.rows, Load(),
              Median(cpuRatio));
}

// 4. Every standard browser of the browse script (those in `only` when it
// is given), each within twice the day book window's time. Ledgers of an
// account get the busiest one, group reports the customers' group, the item
// ledger an item, the cost centre ledger a centre (the books post to none:
// the window walks every voucher for its one opening row), the bills
// statement every party marked.
void EveryBrowser(const Bench& b, script::CScript& browse, ClosingView& window, const std::string& only, int times) {
  model::CAccList& acc = model::AccList();
  const int32_t centre = [&] {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = "Bench Centre";
    r.parent = model::kGrpCostCenter;
    return acc.AddAcc(r);
  }();
  for (int a : b.books.customers) acc.SetWork(a, 1);
  for (int a : b.books.suppliers) acc.SetWork(a, 1);
  const script::KsbFile& file = browse.File();
  // Each window beside a day book opened just before it, in the same list
  // (the first day book above pays for a cold cache and would set a loose
  // goal), three rounds of the two: one round slowed by the machine's other
  // work moves the median little.
  std::printf("every standard browser, %d rounds of {the day book window, then the window} in the same list;\n"
              "figures are medians of the rounds: the window's time, the day book's, and the ratio of each round's\n"
              "window to its day book (target: that median under 2x; cpu: the same median of CPU-time ratios):\n",
              kRounds);
  // KORVO_BENCH_ROWS=<folder>: each window's rows, from one more opening
  // after the timed ones, written to <folder>/<group>.rows.
  const char* rowsDir = std::getenv("KORVO_BENCH_ROWS");
  for (int g = 0; g < file.Count(script::kTabGroups); ++g) {
    const std::string name = script::GetText(file.Rec(script::kTabGroups, g), script::group::kName,
                                             script::group::kNameSize);
    if (!only.empty() && only.find("," + name + ",") == std::string::npos) continue;
    int32_t param = b.busiest;
    if (name == "grpLed" || name == "grpdet" || name == "GrpBal") param = model::kGrpDebtors;
    else if (name == "itemLed") param = b.books.items[0];
    else if (name == "CCAccLed") param = centre;
    else if (name == "BankReco" || name == "CashBook") param = b.books.banks[0];
    TimeBeside(b, browse, window, name, param, times);
    if (rowsDir) {
      const std::string path = std::string(rowsDir) + "/" + name + ".rows";
      window.shown = [&](const browsers::BrRun& shown) { WriteRows(shown, path); };
      browsers::Runner().OpenBrowser(browse, name.c_str(), 0);
      window.shown = nullptr;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const std::string only = argc > 2 ? "," + std::string(argv[2]) + "," : std::string();
  const int times = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
  BenchHost host;
  core::SetHost(&host);
  char tmpl[] = "/tmp/browsers-bench-XXXXXX";
  Bench b;
  b.root = mkdtemp(tmpl);
  core::Global().SetProgramPath(b.root);
  if (!bookgen::MakeCompany(b.root, 1000, 300, b.books)) {
    std::fprintf(stderr, "cannot create the company\n");
    return 1;
  }
  GenerateVouchers(b.books, n);
  b.from = core::MakeDate(b.books.firstMonth, 1);
  b.to = core::MakeDate(b.books.firstMonth + 11, 31);
  ChooseAccounts(b);
  if (!InternalReports(b)) return 1;

  // 3. The windows of the browse script, opened by group name as the main
  // frame opens them; "open" is the company's open from closed.
  script::CScript browse;
  if (!LoadScript(KORVO_BENCH_BIN_DIR, "browse", "browse.ksb", "the program", browse)) return 1;
  browsers::InstallBrowserSeams();
  script::SetScriptHostSeam(&browsers::PlainBrowserHost());
  ClosingView window;
  browsers::Runner().SetView(&window);
  OpenedWindows(b, browse, window);
  DayBookWithExports(b, browse, window);
  EveryBrowser(b, browse, window, only, times);
  browsers::Runner().SetView(nullptr);
  script::SetScriptHostSeam(nullptr);
  browsers::RemoveBrowserSeams();
  core::Company().Close(0);
  std::error_code ec;
  std::filesystem::remove_all(b.root, ec);
  return 0;
}
