// A millisecond tick count for profiling figures: the coarse monotonic
// clock, read from the kernel's time page without touching the hardware
// clock, so taking it twice around every script statement stays cheap.
// It advances in steps of the kernel's tick (a few milliseconds) and wraps
// after about 49 days, as a 32-bit tick count does.
#pragma once

#include <time.h>

#include <cstdint>

namespace plat {

inline uint32_t TickMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

}  // namespace plat
