// A second mount of a folder (a bind mount), as a second network mount of
// the same share gives: for tests of guards that must know a folder by what
// it is, not by the text of its path. It is made in a mount namespace of
// the calling thread's own, so that no other process sees it and it never
// outlives the test program, and it is taken down at the end.
#pragma once

#include <string>

namespace testing_support {

class SecondMount {
 public:
  // Mounts `folder` again at `at` (a folder made when missing).
  SecondMount(const std::string& folder, const std::string& at);
  ~SecondMount();
  SecondMount(const SecondMount&) = delete;
  SecondMount& operator=(const SecondMount&) = delete;

  bool made() const { return made_; }
  // Why it was not made (mounting is not permitted here), for a skip.
  const std::string& why() const { return why_; }

 private:
  std::string at_;
  bool made_ = false;
  std::string why_;
};

}  // namespace testing_support
