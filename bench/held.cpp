// held [rounds]: what a person or a script holds on this computer, 2 s each
// time, with the company in shared use: a bulk save's before-add handler,
// the text import's voucher run handler (each a company script's pick list),
// the open's rebuild reason 1426, Reconsolidate's failure box, a long
// report's stop question and the notice that it stopped. Meanwhile another process, which opened the same
// company, adds one voucher (in the consolidated company an account); for
// each hold the median and the longest time its Add took over the rounds (5
// by default) are printed beside the goal. Were a write section (or the
// report's read section) held under the box, the Add would take the 2 s.
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "browsers/runner.h"
#include "browsers/script_set.h"
#include "core/host/host.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "exchange/txtimport.h"
#include "model/groups/grprec.h"
#include "platform/sys/fs.h"
#include "script/run_watch.h"
#include "script/script.h"
#include "testdata/books_gen.h"
#include "testdata/two_desks.h"
#include "vouentry/bulk/bulksave.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kHold = std::chrono::seconds(2);

// This computer's person: the box or pick list a round is about stays on
// the screen 2 s (the first of the round only), and while it does the other
// computer is told to add; any other question is answered No, a message OK.
class HoldingHost final : public core::Host {
 public:
  std::function<bool(int id, const std::string& text)> holds;  // a pick list has id -1
  std::function<void()> whileHeld;
  int answer = core::kIdOk;  // to the box held
  int yesTo = 0;             // a question answered Yes at once (else No)
  int held = 0;              // in this round

  int Message(int id, const std::string& text, unsigned style) override {
    if (Hold(id, text)) return answer;
    if (id == yesTo && yesTo != 0) return core::kIdYes;
    return (style & core::kMbButtonMask) == core::kMbOk ? core::kIdOk : core::kIdNo;
  }
  bool PickFromList(core::PickRequest& request) override {
    Hold(-1, request.caption);
    return false;
  }
  bool RetryLocking(const std::string&) override { return true; }
  bool Prompt(const std::string&, const std::string&, std::string&) override { return false; }
  [[noreturn]] void Fatal(const std::string& text) override {
    std::fprintf(stderr, "held %d: fatal: %s\n", int(getpid()), text.c_str());
    _exit(1);
  }

 private:
  bool Hold(int id, const std::string& text) {
    if (!holds || !holds(id, text) || held++ > 0) return false;
    const auto until = Clock::now() + kHold;
    if (whileHeld) whileHeld();
    std::this_thread::sleep_until(until);
    return true;
  }
};

// The other computer's person, who is never asked anything but "Data
// Locking" (retry).
class OtherHost final : public core::Host {
 public:
  int Message(int id, const std::string& text, unsigned style) override {
    std::fprintf(stderr, "other computer: message %d: %s\n", id, text.c_str());
    return (style & core::kMbButtonMask) == core::kMbOk ? core::kIdOk : core::kIdNo;
  }
  bool RetryLocking(const std::string&) override { return true; }
  bool Prompt(const std::string&, const std::string&, std::string&) override { return false; }
  [[noreturn]] void Fatal(const std::string& text) override {
    std::fprintf(stderr, "other computer: fatal: %s\n", text.c_str());
    _exit(1);
  }
};

// The other computer: a process that opens company `folder` and, each time
// it is told, adds once (a payment for account `account`, or an account)
// and sends back how long its Add took (ms; -1 when it was refused). Its
// first word says whether the company opened.
class OtherComputer {
 public:
  OtherComputer(const std::string& folder, int account) {
    if (pipe(to_) != 0 || pipe(from_) != 0) return;
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      close(to_[1]);
      close(from_[0]);
      Run(folder, account, to_[0], from_[1]);
    }
    close(to_[0]);
    close(from_[1]);
  }
  ~OtherComputer() {
    close(to_[1]);  // the end of its requests: it closes the company
    close(from_[0]);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool Opened() { return pid_ > 0 && Read() == 1; }
  void Add() { (void)!write(to_[1], "a", 1); }
  // The time its Add took, ms; -1 when refused, -2 when it ended.
  double Added() { return Read(); }

 private:
  double Read() {
    double v = -2;
    return read(from_[0], &v, sizeof v) == ssize_t(sizeof v) ? v : -2;
  }
  [[noreturn]] static void Run(std::string folder, int account, int in, int out) {
    OtherHost host;
    core::SetHost(&host);
    core::Company().Close(0);
    core::Global().networkFlag = 1;
    double opened = core::Company().Open(folder) == 1 ? 1 : 0;
    (void)!write(out, &opened, sizeof opened);
    if (!opened) _exit(1);
    model::VouList().hooks.beforeAdd = nullptr;  // no person at this desk
    char c;
    for (int n = 0; read(in, &c, 1) == 1; ++n) {
      const auto start = Clock::now();
      bool ok = false;
      if (core::Company().hdr.isConsol) {
        ok = bookgen::AddLedgerAccount("Desk two " + std::to_string(n), model::kGrpExpIndirect) >= 0;
      } else {
        model::CVoucher v(0);
        bookgen::Payment(v, account, core::Company().hdr.curDate);
        ok = model::VouList().Add(v, {.skipAfterHook = true}) == 1;
      }
      const double ms = ok ? std::chrono::duration<double, std::milli>(Clock::now() - start).count() : -1;
      (void)!write(out, &ms, sizeof ms);
    }
    core::Company().Close(0);
    _exit(0);
  }
  int to_[2] = {-1, -1}, from_[2] = {-1, -1};
  pid_t pid_ = -1;
};

void Goal(const char* what, const std::string& figure, const char* goal, const char* verdict) {
  std::printf("    %-44s %-32s goal %-10s %s\n", what, figure.c_str(), goal, verdict);
}

// One hold: the box or pick list (`at`), the answer to it, and a round of
// the operation that shows it (false when it went otherwise than it should).
struct Held {
  const char* what;
  std::function<bool(int id, const std::string& text)> at;
  int answer;
  std::function<bool()> round;
  int yesTo = 0;  // a question before it, answered Yes
};

// Runs `rounds` rounds of `h` on the open company with the other computer
// adding during each hold, and prints the waits of its Add.
bool Measure(const Held& h, int rounds, int account, HoldingHost& host) {
  OtherComputer other(core::Company().hdr.folder, account);
  if (!other.Opened()) {
    std::printf("    %s: the other computer did not open the company\n", h.what);
    return false;
  }
  std::vector<double> waits;
  bool asExpected = true;
  host.holds = h.at;
  host.answer = h.answer;
  host.yesTo = h.yesTo;
  host.whileHeld = [&] { other.Add(); };
  for (int r = 0; r < rounds; ++r) {
    host.held = 0;
    asExpected = h.round() && asExpected;
    if (host.held == 0) break;
    const double ms = other.Added();
    if (ms < 0) break;
    waits.push_back(ms);
  }
  host.holds = nullptr;
  host.whileHeld = nullptr;
  host.yesTo = 0;
  if (int(waits.size()) < rounds) {
    std::printf("    %s: %s\n", h.what,
                host.held == 0 ? "never shown" : "the other computer's Add was refused");
    return false;
  }
  std::sort(waits.begin(), waits.end());
  const size_t mid = waits.size() / 2;
  const double median = waits.size() % 2 ? waits[mid] : (waits[mid - 1] + waits[mid]) / 2;
  char figure[64];
  std::snprintf(figure, sizeof figure, "median %.0f ms, longest %.0f ms", median, waits.back());
  Goal(h.what, figure, "< 100 ms", waits.back() < 100 ? "met" : "NOT MET");
  if (!asExpected) std::printf("    (%s: the operation did not end as it should)\n", h.what);
  return true;
}

// Script `source` compiled by the build's script compiler into `bytes`,
// its files in `folder` named `name`; false when it did not compile (the
// compiler said why).
bool Compile(const std::string& folder, const std::string& name, const std::string& source,
             std::vector<uint8_t>& bytes) {
  const std::string src = plat::JoinPath(folder, name + ".kvs"), out = plat::JoinPath(folder, name + ".ksb");
  if (!bookgen::WriteBytes(src, std::vector<uint8_t>(source.begin(), source.end()))) return false;
  const std::string ksc = std::string(KORVO_BENCH_BIN_DIR) + "/ksc";
  std::vector<std::string> args = {ksc, src, "-o", out};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int status = 0;
  if (posix_spawn(&pid, ksc.c_str(), nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return false;
  std::ifstream in(out, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return !bytes.empty();
}

// The pick list of the company script's before-add handler.
bool Caption(int id, const std::string& text) { return id == -1 && text == bookgen::kScriptAsks; }

// What the rounds work on: a temporary program folder holding a company in
// shared use, the report that runs long as the program's browse script, the
// company script whose before-add handler asks, and a text command file of
// one payment.
struct Bench {
  std::string root;
  std::string company;     // its folder
  int expense = -1;        // the account the payments name
  std::string importFile;  // the payment to import
  std::vector<uint8_t> report;
  core::Joins scripts;
};

// Makes the bench in a new temporary folder, with this process's host
// `host`; false (said why) when any of it could not be made.
bool MakeBench(Bench& b, HoldingHost& host) {
  char tmpl[] = "/tmp/held-bench-XXXXXX";
  b.root = mkdtemp(tmpl);
  core::SetHost(&host);
  core::Global().SetProgramPath(b.root);
  core::Global().serverComputer = 1;  // the one that rebuilds at open
  bookgen::Books books;
  if (!bookgen::MakeCompany(b.root, 40, 10, books)) {
    std::fprintf(stderr, "cannot create the company\n");
    return false;
  }
  // The company's scripts: the report as the program's browse script, and
  // the company script whose before-add handler asks.
  browsers::JoinScripts(b.scripts);
  // Compiled below the program folder: every script in it is loaded.
  const std::string sources = plat::JoinPath(b.root, "sources");
  std::vector<uint8_t> asks;
  if (!plat::MakePath(sources) ||
      !Compile(sources, "browse", bookgen::SpinReport("while (spin >= 0) { spin++; }"), b.report) ||
      !Compile(sources, "company", bookgen::ScriptThatAsks(), asks) ||
      !bookgen::WriteBytes(plat::JoinPath(b.root, "browse.ksb"), b.report)) {
    std::fprintf(stderr, "cannot compile the scripts\n");
    return false;
  }
  if (const std::string error = bookgen::LoadCompanyScript(asks); !error.empty()) {
    std::fprintf(stderr, "cannot load the scripts: %s\n", error.c_str());
    return false;
  }
  bookgen::ShareCompany();
  b.company = books.folder;
  b.expense = books.expenses[0];
  b.importFile = plat::JoinPath(b.root, "payment.txt");
  const std::string text =
      bookgen::PaymentCommands(model::AccList().GetAccName(b.expense), core::Company().hdr.curDate);
  if (!bookgen::WriteBytes(b.importFile, std::vector<uint8_t>(text.begin(), text.end()))) {
    std::fprintf(stderr, "cannot write the file to import\n");
    return false;
  }
  return true;
}

// The holds of the company in shared use, each round's operation working
// on `b` (and on `spin`, the long report).
std::vector<Held> SharedHolds(const Bench& b, script::CScript& spin) {
  return {
      {"a bulk save's before-add handler", Caption, core::kIdOk,
       [&b] {
         vouentry::BulkSaver saver(1, [&b](int, model::CVoucher& v) {
           bookgen::Payment(v, b.expense, core::Company().hdr.curDate);
         });
         std::vector<char> saved;
         return saver.Trial() == 0 && saver.Save(core::SectionId::kBulkVouchers, saved) == 1;
       }},
      {"the text import's voucher run handler", Caption, core::kIdOk,
       [&b] { return exchange::ImportTxtCmdFile(b.importFile, 0, [] { return true; }, false) == 1; }},
      {"a long report's stop question", [](int id, const std::string&) { return id == script::kMsgAskStopScript; },
       core::kIdYes,
       [&spin] {
         browsers::Runner().OpenBrowser(spin, "Spin", 0);
         return spin.RunStopped();
       }},
      {"the notice that a long report stopped", [](int id, const std::string&) { return id == script::kMsgScriptStopped; },
       core::kIdOk,
       [&] {
         browsers::Runner().OpenBrowser(spin, "Spin", 0);
         return spin.RunStopped();
       },
       script::kMsgAskStopScript},
      {"the open's rebuild reason 1426", [](int id, const std::string&) { return id == 1426; }, core::kIdOk,
       [&b] {
         // The rebuild needs the company to itself: the other computer has it.
         core::Company().Close(0);
         return bookgen::LeaveRebuildPending(b.company) && core::Company().Open(b.company) == 0;
       }},
  };
}

// The consolidated company made from the bench's, in shared use: the other
// computer adds an account while Reconsolidate's failure is on the screen.
bool MeasureConsolidated(const Bench& b, int rounds, HoldingHost& host) {
  core::Company().Close(0);
  plat::RemoveFile(plat::JoinPath(plat::JoinPath(core::Global().DataPath(), b.company), core::CCompany::kRebuildMarker));
  if (bookgen::OpenConsolidated().empty()) {
    std::printf("the consolidated company cannot be made\n");
    return false;
  }
  bookgen::ShareCompany();
  const Held recon = {"Reconsolidate's failure (an account added)",
                      [](int id, const std::string& text) {
                        return id == 0 && text.rfind("Import of company 'Branch' failed.", 0) == 0;
                      },
                      core::kIdOk, [] {
                        bool torn = false;
                        return bookgen::ReconsolidateTorn(torn) == 0 && torn;
                      }};
  return Measure(recon, rounds, -1, host);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  if (rounds <= 0) {
    std::fprintf(stderr, "usage: held [rounds]\n");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  HoldingHost host;
  Bench bench;
  if (!MakeBench(bench, host)) return 1;
  script::CScript spin;
  spin.LoadBytes("browse", "browse.ksb", bench.report.data(), bench.report.size());
  spin.SetStepLimit(400'000'000);
  core::Global().scriptRunMs = 300;  // the question comes soon, to be held

  std::printf("held %lld s in this process, the company in shared use; another process's Add meanwhile, "
              "%d rounds each\n",
              (long long)kHold.count(), rounds);
  for (const Held& h : SharedHolds(bench, spin)) {
    if (!core::Company().isOpen && core::Company().Open(bench.company) != 1) {
      std::printf("the company does not open\n");
      return 1;
    }
    if (!Measure(h, rounds, bench.expense, host)) return 1;
  }
  const bool done = MeasureConsolidated(bench, rounds, host);
  core::Company().Close(0);
  bench.scripts.Reset();
  core::SetHost(nullptr);
  plat::RemoveTree(bench.root);
  return done ? 0 : 1;
}
