// CAudit: the usage audit "audInfo" of the company folder, a ring of the
// last 500 periods of work (login to next login or close) with their user,
// computer, start, duration and voucher counts. The counts of the running
// period are CGlobal's vouDeleted, vouEdited and vouAdded.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace core {

struct AudSlot {
  static constexpr size_t kSize = 64;
  int32_t duration = 0;    // 0, seconds
  int32_t deleted = 0;     // 4
  int32_t edited = 0;      // 8
  int32_t added = 0;       // 12
  std::string user;        // 16, 21 bytes
  std::string computer;    // 37, 21 bytes (at most 20 characters)
  int32_t start = 0;       // 60, time_t (32-bit)

  void Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
};

class CAudit {
 public:
  static constexpr int kSlots = 500;
  static constexpr size_t kFileSize = 8 + kSlots * AudSlot::kSize;  // 32,008

  // A new usage period for `user` (ends the running one first).
  static void Begin(const std::string& user);
  static void End();
  // Writes the running period's duration and counters into its slot.
  static void Update();
  // Reads the recorded periods, oldest first (inside a read section).
  static std::vector<AudSlot> ReadPeriods();
  // Menu "View Us&age ...": Update, read, and hand the periods to the viewer
  // (the "Company Usage" dialog of the windowing layer).
  static void Show();
  static void SetViewer(std::function<void(const std::vector<AudSlot>&)> viewer);
  // The running period's slot, -1 when none.
  static int CurrentSlot();
  // Forgets the running period without writing (company folder gone).
  static void Reset();

  // The clock (tests set it).
  static void SetClock(std::function<time_t()> now);
};

}  // namespace core
