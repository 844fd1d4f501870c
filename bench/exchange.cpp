// exchange N: the text command files on a generated company (1,000
// accounts, 300 items) with N vouchers: the complete export, its import into
// a new company (closing rebuild included), and a second
// export, which must equal the first; and the export for version 9.02. Prints vouchers/s both ways, the
// rebuild on its own, the file size and whether both files are equal, and
// the import beside `ledger bal` on a journal of the same vouchers, timed in
// the same run (goal: the import at or under it), with the load average:
// three imports interleaved with three `ledger bal` runs, each from the
// exporting company into a new one, judged on the median of each three, so
// that one burst of the machine's load decides nothing alone.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdlib.h>
#include <sys/resource.h>
#include <string>
#include <vector>

#include "bench/ledger_cli.h"
#include "testdata/books_gen.h"
#include "core/host/host.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "exchange/bkup.h"
#include "exchange/exp902_blocks.h"
#include "exchange/txtblocks.h"
#include "exchange/txtimport.h"
#include "platform/sys/fs.h"

namespace {

using Clock = std::chrono::steady_clock;
double Secs(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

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

// The machine's load average over the last minute, -1 when unknown.
double Load() {
  double l[1];
  return getloadavg(l, 1) == 1 ? l[0] : -1;
}

// The middle one of three or more figures.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The processor time of this process so far (all its threads, user and
// system): beside the wall time, what a busy machine does not add to.
double CpuSecs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool SameFiles(const std::string& a, const std::string& b) {
  FILE* fa = fopen(a.c_str(), "rb");
  FILE* fb = fopen(b.c_str(), "rb");
  bool same = fa && fb;
  char ba[65536], bb[65536];
  while (same) {
    const size_t na = fread(ba, 1, sizeof ba, fa), nb = fread(bb, 1, sizeof bb, fb);
    same = na == nb && std::equal(ba, ba + na, bb);
    if (na == 0) break;
  }
  if (fa) fclose(fa);
  if (fb) fclose(fb);
  return same;
}

// The two exports of the company's `count` vouchers to `first` timed, and
// the safety copy alone; its seconds, or -1 when an export failed.
double TimeExports(const std::string& root, int32_t count, const std::string& first) {
  auto t = Clock::now();
  if (!exchange::ExportTxtCmdFile(exchange::kExpAll, 7, first)) return -1;
  const double exp = Secs(t);
  std::printf("export: %.3f s = %.0f vouchers/s, %.1f MB\n", exp, count / exp, plat::FileSize(first) / 1e6);

  const std::string v902 = root + "/v902.txt";
  t = Clock::now();
  if (!exchange::Export902ToFile(v902)) return -1;
  const double e902 = Secs(t);
  std::printf("export for version 9.02: %.3f s = %.0f vouchers/s, %.1f MB (target under 5 s at 100,000)\n", e902,
              count / e902, plat::FileSize(v902) / 1e6);

  // The safety copy of the exporting company, timed on its own: an import
  // into the open company takes it; this one, whose file begins with a
  // company block, does not.
  t = Clock::now();
  exchange::Bkup().SafetyBackup();
  exchange::Bkup().SafetyDelete();
  const double safety = Secs(t);
  std::printf("safety copy alone: %.3f s\n", safety);
  return safety;
}

// The times of the interleaved rounds: `ledger bal` (when it ran) and the import.
struct Rounds {
  std::vector<double> bals, imps;
  bool ok = true;
};

// One round: `ledger bal` (when `journal` is given), then the import of
// `first` from the exporting company into a new one; the first round's
// import also gives the closing rebuild alone.
void RunRound(int round, const std::string& journal, const std::string& first, int32_t count, Rounds& r) {
  double bal = -1, balLoad = -1;
  if (!journal.empty()) {
    balLoad = Load();
    bal = ledgercli::TimeRun({"ledger", "-f", journal, "bal"}, "/dev/null");
    if (bal > 0) r.bals.push_back(bal);
  }
  const double impLoad = Load(), cpu = CpuSecs();
  auto t = Clock::now();
  r.ok = exchange::ImportTxtCmdFile(first, 0, [] { return true; }) != 0;
  const double imp = Secs(t);
  r.imps.push_back(imp);
  std::printf("round %d: ledger bal %.3f s (load %.1f), import %s in %.3f s (processor %.3f s, load %.1f) = %.0f "
              "vouchers/s\n",
              round + 1, bal, balLoad, r.ok ? "ok" : "FAILED", imp, CpuSecs() - cpu, impLoad, count / imp);
  if (round == 0 && r.ok) {
    t = Clock::now();
    core::Company().RebuildBooks();
    const double rebuild = Secs(t);
    const double reading = imp - rebuild;
    std::printf("closing rebuild alone: %.3f s; import without it: %.3f s = %.0f vouchers/s\n", rebuild, reading,
                count / (reading > 0 ? reading : imp));
  }
}

constexpr int kRounds = 3;

void PrintRounds(const Rounds& r) {
  if (!r.ok)
    std::printf("import beside ledger bal: FAILED\n");
  else if (r.bals.size() == size_t(kRounds))
    std::printf("import beside ledger bal, median of %d interleaved runs each: %.3f s against %.3f s = %.2fx  "
                "(goal <= 1x) %s\n",
                kRounds, Median(r.imps), Median(r.bals), Median(r.imps) / Median(r.bals),
                Median(r.imps) <= Median(r.bals) ? "ok" : "SLOW");
  else
    std::printf("import, median of %d runs: %.3f s, ledger not run: not judged\n", kRounds, Median(r.imps));
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  BenchHost host;
  core::SetHost(&host);
  char tmpl[] = "/tmp/exchange-bench-XXXXXX";
  const std::string root = mkdtemp(tmpl);
  core::Global().SetProgramPath(root);
  bookgen::Books books;
  if (!bookgen::MakeBooksWithVouchers(root, n, books)) {
    std::fprintf(stderr, "cannot create the company\n");
    return 1;
  }
  const int32_t count = model::VouList().VouCount();
  std::printf("company: %d vouchers\n", count);

  // ledger-cli's balance report of the same vouchers, the import's measure,
  // run before each import.
  std::string journal = root + "/books.journal";
  if (ledgercli::LedgerPresent()) {
    bookgen::WriteJournal(journal);
  } else {
    journal.clear();
    std::printf("ledger-cli: not found (the Debian package \"ledger\"): the import is not judged\n");
  }
  const std::string source = core::Company().hdr.folder;
  const std::string first = root + "/first.txt", second = root + "/second.txt";
  const double safety = TimeExports(root, count, first);
  if (safety < 0) return 1;

  Rounds rounds;
  for (int round = 0; round < kRounds && rounds.ok; ++round) {
    if (round > 0) {
      core::Company().Close(0);
      if (!core::Company().Open(source, {})) {
        std::fprintf(stderr, "cannot open the exporting company again\n");
        return 1;
      }
    }
    RunRound(round, journal, first, count, rounds);
  }
  PrintRounds(rounds);
  if (!rounds.ok) return 1;
  const auto t = Clock::now();
  if (!exchange::ExportTxtCmdFile(exchange::kExpAll, 7, second)) return 1;
  std::printf("second export: %.3f s\n", Secs(t));
  std::printf("files equal: %s\n", SameFiles(first, second) ? "yes" : "NO");
  core::Company().Close(0);
  plat::RemoveTree(root);  // the books, the files and every imported company
  return 0;
}
