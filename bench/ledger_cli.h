// The books beside ledger-cli for bench/books --vs-ledger: running `ledger`
// on the journal the books wrote (timed, its output kept or dropped), its
// balances read back and compared with the books', the disk's fdatasync rate
// in a folder, and one printed line per figure with its goal.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/accounts/acc.h"

extern char** environ;

namespace ledgercli {

using Clock = std::chrono::steady_clock;
inline double Secs(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Runs `argv` (looked up in PATH, no shell) with its standard output in
// `out` (a file path; "/dev/null" drops it) and its errors dropped; the
// seconds it took, or -1 when it could not start or did not end with 0.
inline double TimeRun(const std::vector<std::string>& argv, const std::string& out) {
  std::vector<char*> ptrs;
  for (const std::string& a : argv) ptrs.push_back(const_cast<char*>(a.c_str()));
  ptrs.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto t = Clock::now();
  pid_t pid = 0;
  const bool started = posix_spawnp(&pid, ptrs[0], &actions, nullptr, ptrs.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  const double secs = Secs(t);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? secs : -1;
}

// Whether `ledger` can be run at all.
inline bool LedgerPresent() { return TimeRun({"ledger", "--version"}, "/dev/null") >= 0; }

// Lines of a text file.
inline int CountLines(const std::string& path) {
  std::ifstream in(path);
  int n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

// The closing balance of every account of `journal` by ledger, one per
// account name; empty when ledger failed.
inline std::map<std::string, double> LedgerBalances(const std::string& journal, const std::string& scratch) {
  std::map<std::string, double> bal;
  if (TimeRun({"ledger", "-f", journal, "bal", "--flat", "--no-total", "--empty", "--format",
               "%(account)\t%(quantity(display_total))\n"},
              scratch) < 0)
    return bal;
  std::ifstream in(scratch);
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    bal[line.substr(0, tab)] = std::strtod(line.c_str() + tab + 1, nullptr);
  }
  return bal;
}

// Compares ledger's balances with the books' closing balance of every
// account (kind account) at `yearEnd`; prints that they agree or the first
// difference. Accounts with no postings may be missing on ledger's side.
inline bool SameBalances(const std::map<std::string, double>& ledger, int32_t yearEnd) {
  model::CAccList& acc = model::AccList();
  int compared = 0;
  for (int r = 0; r < acc.GetRecCount(); ++r) {
    if (!acc.IsLive(r) || acc.GetKind(r) != model::kKindAccount) continue;
    const std::string name = acc.GetAccName(r);
    const auto it = ledger.find(name);
    const double books = acc.GetBal(r, yearEnd), theirs = it == ledger.end() ? 0 : it->second;
    if (std::fabs(books - theirs) > 0.004) {
      std::printf("balances DIFFER: first at %s: books %.2f, ledger %.2f\n", name.c_str(), books, theirs);
      return false;
    }
    ++compared;
  }
  std::printf("balances agree: %d accounts of the books, %zu in ledger's balance report\n", compared, ledger.size());
  return true;
}

// fdatasync calls per second in `folder`: a 512-byte rewrite of one block
// then fdatasync, repeated for about `seconds`; -1 when the file cannot be made.
inline double FdatasyncRate(const std::string& folder, double seconds = 1.0) {
  const std::string path = folder + "/fdatasync.probe";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  char block[512] = {};
  int n = 0;
  bool ok = pwrite(fd, block, sizeof block, 0) == ssize_t(sizeof block) && fsync(fd) == 0;
  const auto t = Clock::now();
  while (ok && Secs(t) < seconds) {
    block[0] = char(n);
    ok = pwrite(fd, block, sizeof block, 0) == ssize_t(sizeof block) && fdatasync(fd) == 0;
    ++n;
  }
  const double rate = n / Secs(t);
  close(fd);
  unlink(path.c_str());
  return ok ? rate : -1;
}

// One figure of the table: what, the figure as printed, the goal, and whether it is met.
inline void Figure(const char* what, const std::string& figure, const std::string& goal, bool met) {
  std::printf("%-42s %-44s goal %-30s %s\n", what, figure.c_str(), goal.c_str(), met ? "met" : "NOT MET");
}
// A figure that cannot be judged (ledger missing).
inline void Unjudged(const char* what, const std::string& figure, const std::string& goal, const char* why) {
  std::printf("%-42s %-44s goal %-30s %s\n", what, figure.c_str(), goal.c_str(), why);
}

inline std::string Format(const char* fmt, double a, double b = 0, double c = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

}  // namespace ledgercli
