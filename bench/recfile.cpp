// Record-file speed: appends, random reads and rewrites of a 968-byte table
// of 15,000 rows through CRecFile, beside the same work done with plain
// pwrite/pread on one file. Flushing is suspended and no change section is
// open, as in batch work. Each figure is the best of several rounds, the two
// sides taking turns. Prints records per second and the ratio.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/company/global.h"
#include "core/store/recfile.h"
#include "platform/sys/codec.h"

namespace {

// Races the table class against bare system calls on the same records, positions and counts. Race
// takes a prepare and a work function for each side and keeps the lowest time of each. The three
// races depend on their order: the appends fill both files, and the reads and rewrites then use
// the rows left by the last append round. All of them share one record buffer and one checksum.
constexpr int32_t kRecSize = 968;
constexpr int32_t kRows = 15000;
constexpr int kReads = 100000;
constexpr int kRewrites = 50000;
constexpr int kRounds = 7;

// The clock starts after prepare returns, so creating or truncating a file is not counted.
double Time(const std::function<void()>& prepare, const std::function<void()>& work) {
  prepare();
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Best seconds of each side over the rounds.
std::pair<double, double> Race(const std::function<void()>& prepareEngine, const std::function<void()>& engine,
                               const std::function<void()>& preparePlain, const std::function<void()>& plain) {
  // Start values far above any real round, so the first round replaces them.
  double e = 1e9, p = 1e9;
  for (int r = 0; r < kRounds; ++r) {
    e = std::min(e, Time(prepareEngine, engine));
    p = std::min(p, Time(preparePlain, plain));
  }
  return {e, p};
}

// The ratio divides times, not rates: 0.2 s against 0.1 s prints 2.00x, so a figure above 1 means
// CRecFile took longer.
void Row(const char* what, int n, std::pair<double, double> t) {
  std::printf("%-14s %12.0f rec/s %12.0f rec/s %8.2fx\n", what, n / t.first, n / t.second, t.first / t.second);
}

// Also called inside the timed loops, on both sides alike, so its small cost falls on each.
void Must(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "bench failed: %s\n", what);
    std::exit(1);
  }
}

}  // namespace

int main() {
  const char* tmp = getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp replaces the X letters in place, so folder holds the
  // real path afterwards.
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/korvo-bench-XXXXXX";
  Must(mkdtemp(folder.data()) != nullptr, "mkdtemp");
  core::Global().SetCompanyPath(folder);

  std::vector<uint8_t> rec(kRecSize);
  for (int32_t i = 0; i < kRecSize; ++i) rec[size_t(i)] = uint8_t(i * 13);
  std::mt19937 rng(7);
  // Both bounds are included, hence kRows - 1. Positions are drawn before any timing and from a
  // fixed seed, so both sides visit the same rows in the same order.
  std::uniform_int_distribution<int32_t> pick(0, kRows - 1);
  std::vector<int32_t> readAt(kReads), writeAt(kRewrites);
  for (auto& i : readAt) i = pick(rng);
  for (auto& i : writeAt) i = pick(rng);

  core::CRecFile table("accounts", kRecSize);
  int fd = open((folder + "/plain").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  Must(fd >= 0, "open plain file");
  // Stays in force over all three races and is ended before the table is closed.
  core::BeginNoFlush();
  long sum = 0;

  auto appends = Race([&] { Must(table.Create() && table.Open(), "create table"); },
                      [&] {
                        for (int32_t i = 0; i < kRows; ++i) {
                          // Puts the row number in the first bytes, so that the records differ.
                          plat::PutI32(rec.data(), 0, i);
                          Must(table.Put(rec.data(), i, 0), "append");
                        }
                      },
                      [&] { Must(ftruncate(fd, 0) == 0, "truncate plain file"); },
                      [&] {
                        for (int32_t i = 0; i < kRows; ++i) {
                          plat::PutI32(rec.data(), 0, i);
                          Must(pwrite(fd, rec.data(), kRecSize, off_t(i) * kRecSize) == kRecSize, "pwrite");
                        }
                      });
  // Reads and rewrites need the rows already there, so nothing is prepared between rounds.
  auto none = [] {};
  auto reads = Race(none,
                    [&] {
                      for (int32_t i : readAt) {
                        Must(table.Get(rec.data(), i, 0), "read");
                        // Uses a byte of each record, so the reads have a result that is printed
                        // at the end.
                        sum += rec[0];
                      }
                    },
                    none,
                    [&] {
                      for (int32_t i : readAt) {
                        Must(pread(fd, rec.data(), kRecSize, off_t(i) * kRecSize) == kRecSize, "pread");
                        sum += rec[0];
                      }
                    });
  auto rewrites = Race(none,
                       [&] {
                         // Writes whatever the last read left in rec, so afterwards the rewritten
                         // rows no longer hold their own row numbers. A check on row contents
                         // would have to come before this race.
                         for (int32_t i : writeAt) Must(table.Put(rec.data(), i, 0), "rewrite");
                       },
                       none,
                       [&] {
                         for (int32_t i : writeAt)
                           Must(pwrite(fd, rec.data(), kRecSize, off_t(i) * kRecSize) == kRecSize, "pwrite");
                       });
  core::EndNoFlush();
  table.Close();
  close(fd);
  std::filesystem::remove_all(folder);

  std::printf("968-byte records, %d rows, best of %d rounds (checksum %ld)\n", kRows, kRounds, sum);
  std::printf("%-14s %18s %18s %9s\n", "", "CRecFile", "pwrite/pread", "ratio");
  Row("appends", kRows, appends);
  Row("random reads", kReads, reads);
  Row("rewrites", kRewrites, rewrites);
  return 0;
}
