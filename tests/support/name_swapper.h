// A thread that swaps what a name is, over and over, while a test uses the
// name: for guards that judge a file and then change it, which must judge
// what they change, not what the name was a moment before. And a bounded
// loop of tries of the guarded change while it swaps.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace testing_support {

class NameSwapper {
 public:
  // Runs `swap` (one round of changes of the name) until destroyed.
  explicit NameSwapper(std::function<void()> swap)
      : thread_([this, swap = std::move(swap)] {
          while (!stop_) swap();
        }) {}
  ~NameSwapper() {
    stop_ = true;
    thread_.join();
  }
  NameSwapper(const NameSwapper&) = delete;
  NameSwapper& operator=(const NameSwapper&) = delete;

  // `link` is a second name of `file` one moment and no name the next.
  static std::function<void()> SecondName(const std::string& file, const std::string& link) {
    return [=] {
      ::link(file.c_str(), link.c_str());
      ::unlink(link.c_str());
    };
  }
  // `folder` is a plain folder one moment and a link to `to` the next.
  static std::function<void()> FolderOrLink(const std::string& folder, const std::string& to) {
    const std::string aside = folder + ".aside";
    return [=] {
      ::rename(folder.c_str(), aside.c_str());
      ::symlink(to.c_str(), folder.c_str());
      ::unlink(folder.c_str());
      ::rename(aside.c_str(), folder.c_str());
    };
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Calls `attempt` until it returns false (the guard was got around) or
// `tries` tries or `seconds` have passed; the tries made when it returned
// false, else 0. Several thousand tries reach a window between a check and
// a change that a few would miss.
inline int TriesUntilThrough(const std::function<bool()>& attempt, int tries = 4000, double seconds = 1.5) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (int i = 1; i <= tries && std::chrono::steady_clock::now() < end; ++i)
    if (!attempt()) return i;
  return 0;
}

}  // namespace testing_support
