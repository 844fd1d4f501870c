// writers [seconds]: several writer processes on one shared company. Rounds
// of 1, 4 and 8 processes (20 s each by default) add generated vouchers, one
// change section each, as fast as they can; prints the total rate, each
// writer's count, the fewest/most ratio, the longest wait between two adds
// of one writer and how often the "Data Locking" question would have come
// up (counted where the store asks the host, answered "retry"), each beside
// its goal, and the processor time the writers took. At the end the company must hold every voucher a writer added.
#include <signal.h>
#include <sys/resource.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "testdata/books_gen.h"
#include "core/host/host.h"
#include "core/store/sync_queue.h"
#include "platform/sys/fs.h"

namespace {

using Clock = std::chrono::steady_clock;
double Secs(Clock::time_point from, Clock::time_point to = Clock::now()) {
  return std::chrono::duration<double>(to - from).count();
}

// Counts the "Data Locking" questions and answers each with "retry"; any
// other question is printed and answered No.
class WriterHost final : public core::Host {
 public:
  int Message(int id, const std::string& text, unsigned style) override {
    std::fprintf(stderr, "writer %d: message %d: %s\n", int(getpid()), id, text.c_str());
    return (style & core::kMbButtonMask) == core::kMbOk ? core::kIdOk : core::kIdNo;
  }
  bool RetryLocking(const std::string&) override {
    ++lockQuestions;
    return true;
  }
  bool Prompt(const std::string&, const std::string&, std::string&) override { return false; }
  [[noreturn]] void Fatal(const std::string& text) override {
    std::fprintf(stderr, "writer %d: fatal: %s\n", int(getpid()), text.c_str());
    _exit(1);
  }
  int lockQuestions = 0;
};

// What one writer sends back after its round.
struct Outcome {
  int32_t added = 0, refused = 0, lockQuestions = 0;
  double longestWait = 0;  // seconds, the start and the round's end counted as adds
  int32_t ok = 0;
};

// The writer: opens the company, says it is ready, waits for the start (the
// end of `go`), adds vouchers for `seconds` and reports on `report`.
[[noreturn]] void Write(const std::string& folder, bookgen::Books books, uint32_t seed, double seconds, int ready,
                        int go, int report) {
  WriterHost host;
  core::SetHost(&host);
  Outcome out;
  if (!core::Company().Open(folder)) {
    (void)!write(report, &out, sizeof out);
    _exit(2);
  }
  char c = 1;
  (void)!write(ready, &c, 1);
  (void)!read(go, &c, 1);  // returns at the end of the pipe: all start together
  bookgen::VouGen gen(books, seed);
  model::CVoucher v(0);
  const auto start = Clock::now();
  auto last = start;
  for (;;) {
    const auto now = Clock::now();
    if (Secs(start, now) >= seconds) {
      out.longestWait = std::max(out.longestWait, Secs(last, now));
      break;
    }
    // Bills are not followed: another writer's voucher may take any id.
    gen.Next(v);
    if (model::VouList().Add(v, {.skipAfterHook = true})) {
      ++out.added;
      const auto done = Clock::now();
      out.longestWait = std::max(out.longestWait, Secs(last, done));
      last = done;
    } else {
      ++out.refused;
    }
  }
  core::Company().Close(0);
  out.lockQuestions = host.lockQuestions;
  out.ok = 1;
  (void)!write(report, &out, sizeof out);
  _exit(0);
}

void Goal(const char* what, const std::string& figure, const char* goal, const char* verdict) {
  std::printf("    %-34s %-22s goal %-28s %s\n", what, figure.c_str(), goal, verdict);
}
void Goal(const char* what, const std::string& figure, const char* goal, bool met) {
  Goal(what, figure, goal, met ? "met" : "NOT MET");
}
std::string Fmt(const char* fmt, double a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, a);
  return buf;
}

// Processor seconds (user and system) of the children reaped so far.
double ChildrenCpu() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The turn queue alone, without the disk: `takers` processes take write
// turns on one queue file, each held `hold` (asleep, as a writer waiting
// for its syncs), for `seconds`. Returns the turns taken in all.
long TurnsTaken(const std::string& qfile, int takers, std::chrono::microseconds hold, double seconds) {
  int ready[2], go[2], report[2];
  if (pipe(ready) != 0 || pipe(go) != 0 || pipe(report) != 0) return -1;
  std::vector<pid_t> pids;
  for (int t = 0; t < takers; ++t) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
      WriterHost host;
      core::SetHost(&host);
      core::CTurnQueue q;
      long turns = 0;
      char c = 1;
      if (q.Open(qfile)) {
        (void)!write(ready[1], &c, 1);
        close(go[1]);
        (void)!read(go[0], &c, 1);
        const auto start = Clock::now();
        while (Secs(start) < seconds && q.Enter(core::CTurnQueue::kWrite, qfile)) {
          std::this_thread::sleep_for(hold);
          q.Leave();
          ++turns;
        }
      }
      (void)!write(report[1], &turns, sizeof turns);
      _exit(0);
    }
    pids.push_back(pid);
  }
  close(ready[1]);
  close(go[0]);
  close(report[1]);
  char c;
  for (int t = 0; t < takers && read(ready[0], &c, 1) == 1; ++t) {
  }
  close(go[1]);
  long all = 0, turns = 0;
  while (read(report[0], &turns, sizeof turns) == sizeof turns) all += turns;
  for (pid_t pid : pids) waitpid(pid, nullptr, 0);
  close(ready[0]);
  close(report[0]);
  return all;
}

// How long the turn lies free between two writers: one taker against
// eight, each turn held 2 ms.
void HandOver(const std::string& root, double seconds) {
  const auto hold = std::chrono::microseconds(2000);
  const std::string qfile = root + "/qlock-alone";
  const double cpuBefore = ChildrenCpu();
  const long one = TurnsTaken(qfile, 1, hold, seconds);
  const long eight = TurnsTaken(qfile, 8, hold, seconds);
  if (one <= 0 || eight <= 0) {
    std::printf("turn queue alone: the takers did not run\n");
    return;
  }
  // One taker's turns are a turn's whole cost (the sleep's own slack
  // included); what eight take longer per turn is the hand-over.
  const double perTurn1 = seconds / double(one), perTurn8 = seconds / double(eight);
  std::printf("turn queue alone, turns held %.1f ms: 1 taker %ld turns, 8 takers %ld turns; hand-over %.0f us per turn; "
              "processor %.2f s per s\n",
              hold.count() / 1000.0, one, eight, 1e6 * (perTurn8 - perTurn1),
              (ChildrenCpu() - cpuBefore) / (2 * seconds));
}

// One round of `writers` processes adding vouchers for `seconds`; false
// when one did not open the company or report (said on the output).
bool RunWriters(const bookgen::Books& books, int writers, double seconds, std::vector<Outcome>& outs) {
  int ready[2], go[2], report[2];
  if (pipe(ready) != 0 || pipe(go) != 0 || pipe(report) != 0) return false;
  std::vector<pid_t> pids;
  for (int w = 0; w < writers; ++w) {
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      close(ready[0]);
      close(go[1]);
      close(report[0]);
      Write(books.folder, books, uint32_t(100 * writers + w), seconds, ready[1], go[0], report[1]);
    }
    pids.push_back(pid);
  }
  close(ready[1]);
  close(go[0]);
  close(report[1]);
  char c;
  int opened = 0;
  while (opened < writers && read(ready[0], &c, 1) == 1) ++opened;
  close(go[1]);  // the start
  Outcome o;
  while (read(report[0], &o, sizeof o) == sizeof o) outs.push_back(o);
  for (pid_t pid : pids) waitpid(pid, nullptr, 0);
  close(ready[0]);
  close(report[0]);
  if (opened < writers || int(outs.size()) < writers ||
      std::any_of(outs.begin(), outs.end(), [](const Outcome& x) { return !x.ok; })) {
    std::printf("%d writers: only %d opened the company and %zu reported\n", writers, opened, outs.size());
    return false;
  }
  return true;
}

// Prints a round's figures against their goals (`oneWriter`, the rate of the
// round of one, is set by that round); the vouchers it added.
long PrintRound(int writers, const std::vector<Outcome>& outs, double seconds, double cpuBefore, double& oneWriter) {
  long total = 0, refused = 0;
  int fewest = outs[0].added, most = outs[0].added, questions = 0;
  double longest = 0;
  std::string each;
  for (const Outcome& x : outs) {
    total += x.added;
    refused += x.refused;
    fewest = std::min(fewest, int(x.added));
    most = std::max(most, int(x.added));
    longest = std::max(longest, x.longestWait);
    questions += x.lockQuestions;
    each += (each.empty() ? "" : " ") + std::to_string(x.added);
  }
  const double rate = total / seconds;
  if (writers == 1) oneWriter = rate;
  const double ratio = most > 0 ? double(fewest) / most : 0;
  std::printf("%d writer%s: %ld vouchers = %.1f vouchers/s in all; per writer %s; refused adds %ld\n", writers,
              writers == 1 ? "" : "s", total, rate, each.c_str(), refused);
  if (writers == 1)
    Goal("total rate", Fmt("%.1f vouchers/s", rate), "(the measure of the others)", "-");
  else
    Goal("total rate", Fmt("%.0f%% of one writer's", oneWriter > 0 ? 100 * rate / oneWriter : 0),
         ">= 90% of one writer's", rate >= 0.9 * oneWriter);
  Goal("fewest/most per writer", Fmt("%.2f", ratio), ">= 0.5", ratio >= 0.5);
  // The round's start and end count as adds: a writer that never got its
  // turn waited the whole round.
  Goal("longest wait between two adds", Fmt("%.2f s", longest), "< 2 s", longest < 2);
  Goal("\"Data Locking\" questions", Fmt("%.0f", questions), "0", questions == 0);
  // Waiters that poll take the processor from the holder.
  Goal("processor time of the writers", Fmt("%.2f s per s", (ChildrenCpu() - cpuBefore) / seconds), "(lower is better)",
       "-");
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 20;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: writers [seconds per round]\n");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  char tmpl[] = "/tmp/writers-bench-XXXXXX";
  const std::string root = mkdtemp(tmpl);
  core::Global().SetProgramPath(root);
  bookgen::Books books;
  if (!bookgen::MakeCompany(root, 1000, 300, books)) {
    std::fprintf(stderr, "cannot create the company\n");
    return 1;
  }
  // Shared: every writer takes the network locks.
  core::Company().hdr.multiUser = 1;
  core::Company().SaveHdr();
  core::Company().Close(0);
  HandOver(root, std::min(seconds, 5.0));
  std::printf("writers on one shared company, %.0f s per round\n", seconds);

  double oneWriter = 0;
  long addedAll = 0;
  for (int writers : {1, 4, 8}) {
    const double cpuBefore = ChildrenCpu();
    std::vector<Outcome> outs;
    if (!RunWriters(books, writers, seconds, outs)) return 1;
    addedAll += PrintRound(writers, outs, seconds, cpuBefore, oneWriter);
  }

  WriterHost host;
  core::SetHost(&host);
  if (!core::Company().Open(books.folder)) {
    std::printf("the company does not open after the rounds\n");
    return 1;
  }
  const int32_t stored = model::VouList().VouCount();
  std::printf("vouchers in the company: %d; adds reported by the writers: %ld (%s)\n", stored, addedAll,
              stored == addedAll ? "all there" : "DIFFERENT");
  core::Company().Close(0);
  core::SetHost(nullptr);
  plat::RemoveTree(root);
  return 0;
}
