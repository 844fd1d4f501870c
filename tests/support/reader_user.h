// A person who may read a company's folder but not write it, for tests that
// also run as root (as CI does), where file modes bind nobody. Two ways:
//  - by modes: the folder 0555, its files 0444, owned by the test's user; as
//    root the person is a child process that drops to nobody (uid and gid
//    65534) before it opens anything, as any other user it is that user;
//  - on a read-only disk: the child, root, sees the folder through a
//    read-only bind mount of it in a mount namespace of its own, while the
//    test's process still writes it (needs a system that lets root make
//    one: elsewhere the child says so and the test skips).
// The folders locked out get their modes back when this ends.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

class ReaderUser {
 public:
  static constexpr uid_t kNobody = 65534;
  enum class Way { kModes, kReadOnlyDisk };
  // The child's exit code when a read-only disk cannot be had here.
  static constexpr int kNoReadOnlyDisk = 77;

  // The reader's own folder (its TMPDIR and HOME) is made in `base`.
  explicit ReaderUser(const std::string& base, Way way = Way::kModes);
  ~ReaderUser();
  ReaderUser(const ReaderUser&) = delete;
  ReaderUser& operator=(const ReaderUser&) = delete;

  // Whether the reader by modes is another user (the test runs as root).
  static bool Dropped();

  // `folder` and everything in it readable and not writable by the reader;
  // the test's temporary folders above it searchable.
  void LockOut(const std::string& folder);
  // Their modes back to writable by their owner (0755, files 0644).
  void LetIn(const std::string& folder);

  // In the child: becomes the reader for good (drops to nobody, or mounts
  // the folders locked out read-only), with TMPDIR and HOME its own folder.
  // 0, else the exit code the child should end with.
  int Become() const;
  // By modes, in a process started for the reader, given its folder.
  static bool Become(const std::string& home);
  const std::string& Home() const { return home_; }

 private:
  std::string home_;
  Way way_;
  std::vector<std::string> lockedOut_;
};

}  // namespace testing_support
