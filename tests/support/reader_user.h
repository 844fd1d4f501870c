// A person who may read a company's folder but not write it, for tests that
// also run as root (as CI does), where file modes bind nobody: as root the
// person is a child process that drops to nobody (uid and gid 65534) before
// it opens anything; as any other user it is that user, kept out by modes
// alone. The folders locked out are owned by the test's user, modes 0555
// (files 0444), and get their modes back when this ends.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

class ReaderUser {
 public:
  static constexpr uid_t kNobody = 65534;

  // The reader's own folder (its TMPDIR and HOME) is made in `base`.
  explicit ReaderUser(const std::string& base);
  ~ReaderUser();
  ReaderUser(const ReaderUser&) = delete;
  ReaderUser& operator=(const ReaderUser&) = delete;

  // Whether the reader is another user (the test runs as root).
  static bool Dropped();

  // `folder` and every file in it, its sub-folders included, readable and
  // not writable by the reader; the test's temporary folders above it
  // searchable.
  void LockOut(const std::string& folder);
  // Their modes back to writable by their owner (0755, files 0644).
  void LetIn(const std::string& folder);

  // In the child: becomes the reader for good (as root: drops to nobody)
  // with TMPDIR and HOME its own folder. False when that failed.
  bool Become() const { return Become(home_); }
  // The same in a process started for the reader, given its folder.
  static bool Become(const std::string& home);
  const std::string& Home() const { return home_; }

 private:
  std::string home_;
  std::vector<std::string> lockedOut_;
};

}  // namespace testing_support
