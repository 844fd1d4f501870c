// The amount and date formatters run for every cell of every report: a
// million amount texts, dates and parses. Prints the times.
#include <chrono>
#include <cstdio>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"

// Times five loops of value functions back to back, each between two clock readings, and adds
// something from each result to one sum, printed last so that the optimizer cannot drop the calls
// as unused.
int main() {
  using Clock = std::chrono::steady_clock;
  constexpr int kCount = 1000000;
  core::CompanyCtx().bookStart = 2024;
  core::CompanyCtx().firstMonth = 3;
  auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  size_t sink = 0;
  auto t0 = Clock::now();
  // The amounts run from -500,000,000 to about 734.6 million, so both signs are formatted.
  for (int i = 0; i < kCount; ++i) sink += core::AmtText(i * 1234.56 - 5e8, 2)[17];
  auto t1 = Clock::now();
  for (int i = 0; i < kCount; ++i) sink += core::AmtTextDrCr(i * -7.25, 2)[18];
  auto t2 = Clock::now();
  // The arguments repeat after 252 rounds, the least common multiple of 36 and 28; the second
  // stays within 1 to 28.
  for (int i = 0; i < kCount; ++i) sink += core::DateText(core::MakeDate(i % 36, 1 + i % 28))[0];
  auto t3 = Clock::now();
  for (int i = 0; i < kCount; ++i) sink += static_cast<size_t>(core::DaysBetween(core::MakeDate(0, 1), core::MakeDate(i % 36, 1 + i % 28)));
  auto t4 = Clock::now();
  // The pair differs by 0.0001, a hundredth of a unit in the second decimal.
  for (int i = 0; i < kCount; ++i) sink += static_cast<size_t>(core::AmtEq(i * 0.01, i * 0.01 + 0.0001, 2));
  auto t5 = Clock::now();
  printf("%d AmtText      %8.2f ms\n", kCount, ms(t0, t1));
  printf("%d AmtTextDrCr  %8.2f ms\n", kCount, ms(t1, t2));
  printf("%d DateText     %8.2f ms\n", kCount, ms(t2, t3));
  printf("%d DaysBetween  %8.2f ms\n", kCount, ms(t3, t4));
  printf("%d AmtEq        %8.2f ms\n", kCount, ms(t4, t5));
  printf("(%zu)\n", sink);
  return 0;
}
