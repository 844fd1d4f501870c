// The keyboard tutorial player: "tute%02d.dat" (length-prefixed scrambled
// lines), the key grammar of '=' lines, window waits on the active window's
// title, and one step per tick of timer 101. Keys go to the application
// through its own key filter (the `sendKey` seam), never system-wide.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/sys/file.h"

namespace shell {

struct TutorKey {
  uint8_t vk = 0;
  uint8_t mods = 0;  // 0x1 Alt, 0x2 Shift, 0x4 Ctrl, 0x8 pause
  bool operator==(const TutorKey&) const = default;
};
enum : uint8_t { kTutorAlt = 0x1, kTutorShift = 0x2, kTutorCtrl = 0x4, kTutorPause = 0x8 };

// The queue entries of a '=' line (without the '='); at most kMaxKeys.
std::vector<TutorKey> ParseTutorKeys(const std::string& line);

struct TutorPage {
  std::string placement, title, bitmap, text;
};

class CTutorial {
 public:
  static constexpr int kMaxKeys = 100;
  static constexpr int kMaxWaitTicks = 800;
  static constexpr int32_t kMaxRecord = 4096;  // longer records end the tutorial
  static constexpr size_t kMaxPageText = 2999, kMaxTitle = 199;

  // Seams: the active window's title, one key to the application, a page
  // (false = the user stopped the tutorial), exclusive use of the company.
  std::function<std::string()> activeTitle;
  std::function<void(const TutorKey&)> sendKey;
  std::function<bool(const TutorPage&)> showPage;
  std::function<bool()> goExclusive;

  // Starts tutorial `number` from the program folder on the next step.
  void Start(const std::string& programFolder, int number);
  // One tick; false once the tutorial has ended (the timer stops).
  bool Step();
  bool Running() const { return running_; }
  // Reads the next record as a plain line; false at the end or a bad record.
  bool ReadLine(std::string& line);

 private:
  void Stop();
  bool Act(const std::string& line);

  bool running_ = false;
  bool started_ = false;
  std::string path_;
  plat::File file_;
  int64_t pos_ = 0;
  std::vector<TutorKey> keys_;
  size_t next_ = 0;
  std::string waitTitle_;
  int waitTicks_ = 0;
};

}  // namespace shell
