// ListboxServer: filling and sorting a list of the account table's size,
// and type-ahead and id lookups over it. Prints the times.
#include <chrono>
#include <cstdio>
#include <string>

#include "core/values/listbox.h"

// Runs four steps on one list, each between two clock readings that the next step shares. The
// order matters: the finds and id lookups work on the list as Sort and ShowAll left it.
int main() {
  using Clock = std::chrono::steady_clock;
  constexpr int kEntries = 15000;
  core::ListboxServer list;
  auto t0 = Clock::now();
  list.Alloc(kEntries);
  unsigned seed = 12345;
  for (int i = 0; i < kEntries; ++i) {
    // Unsigned arithmetic wraps on overflow, and the fixed seed gives the same names on each run.
    seed = seed * 1103515245u + 12345u;
    std::string name = "Account " + std::to_string(seed % 100000) + (i % 3 ? " Traders" : " & Sons");
    list.Add(name, i);
  }
  auto t1 = Clock::now();
  list.Sort();
  list.ShowAll();
  auto t2 = Clock::now();
  int hits = 0;
  for (int i = 0; i < 1000; ++i) hits += list.FindPrefix("account" + std::to_string(i % 10)) >= 0;
  auto t3 = Clock::now();
  long sum = 0;
  // Asks for ids 0, 15, 30 up to 14985, each one added above; printing the sum keeps the results
  // in use.
  for (int i = 0; i < 1000; ++i) sum += list.VisibleIndexOf(i * 15);
  auto t4 = Clock::now();
  auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  printf("fill %d entries      %8.2f ms\n", kEntries, ms(t0, t1));
  printf("sort                  %8.2f ms\n", ms(t1, t2));
  printf("1000 type-ahead finds %8.2f ms (%d hits)\n", ms(t2, t3), hits);
  printf("1000 id lookups       %8.2f ms (%ld)\n", ms(t3, t4), sum);
  return 0;
}
