// The undo of a change section: while the outermost write section runs,
// every write to a file of the company folder first keeps the bytes it is
// about to replace (those the file held when the section first wrote it)
// and the file's length as the section first met it. A section whose write
// the disk refused (a full disk, the file size limit) puts them back, in
// the reverse order, and cuts each file back to its length, so that the
// files are as they were before the section began; its commit then records
// that content like any other (core/store/journal.h).
//
// Not kept, so that such a section cannot be undone (the caller falls back
// to a rebuild): a section that cuts, removes or renames a company file,
// holds batch work or imports. An ordinary section keeps at most kMaxBytes,
// in memory; a whole one (a script's own section, which the person may stop
// after any length of work) keeps the rest in a scratch file on the
// company's disk, gone with the program: a program killed inside the
// section leaves its flag set, and the next open rebuilds as after any
// stopped writer. A write of a whole section whose bytes cannot be kept
// (the disk refuses the scratch file, memory runs out) is refused as the
// disk refuses a write: all the section wrote before it stays undoable.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/sys/file.h"

namespace core {

class CSectionUndo {
 public:
  static constexpr size_t kMaxBytes = 8u << 20;
  static constexpr size_t kKeptRoom = 1u << 20;
  // What a section keeps in memory at most: kMaxBytes (tests lower it to
  // make a small batch pass it).
  size_t memoryBytes = kMaxBytes;

  // The outermost write section of the company in `folder` begins; the
  // observers are installed at the first call. A `whole` section keeps on
  // disk what passes memoryBytes.
  void Begin(const std::string& folder, bool whole = false);
  // Its commit point: nothing to keep any longer.
  void End();
  // True while every write since Begin can be undone.
  bool Undoable() const { return active_ && !lost_; }
  // Puts every file back as it was at Begin. True when all of it went back;
  // the section may go on writing afterwards (kept again from there).
  bool RollBack();

 private:
  struct Piece {
    uint32_t file;  // index into paths_
    int64_t offset;
    size_t at;      // bytes_[at, at + n), or the scratch file's when spilled
    size_t n;
    bool spilled;
  };
  void AddPiece(const Piece& p);
  // The bytes `len` at `at` of `file` go to the end of the scratch file.
  bool Spill(const plat::File& file, uint32_t f, int64_t at, size_t len);
  // Writes back what piece `p` kept where it differs from the file now.
  bool PutBack(const Piece& p, plat::File& file);
  // False refuses the write: a whole section could not keep what it replaces.
  static bool OnBeforeWrite(const plat::File& file, int64_t offset, size_t n);
  // Keeps what the write of [offset, offset + n) replaces; false when it
  // could not (the disk refused the scratch file, memory ran out).
  bool KeepBefore(const plat::File& file, std::map<std::string, uint32_t>::iterator it, int64_t offset, size_t n);
  static void OnCut(const std::string& path);
  // Keeps the bytes of [offset, end) of file `f` not kept yet.
  bool Keep(const plat::File& file, uint32_t f, int64_t offset, int64_t end);
  bool Kept(const std::string& path) const;
  void Forget();

  std::string folder_;  // with a trailing '/'
  bool active_ = false;
  bool lost_ = false;
  bool busy_ = false;
  bool whole_ = false;
  plat::File spill_;
  uint64_t spilled_ = 0;  // the scratch file's length
  std::vector<std::string> paths_;
  // Per path: the length the section first met; kUnmeasured while every
  // write to it lay inside its write map (its length has not moved).
  static constexpr int64_t kUnmeasured = -1;
  std::vector<int64_t> lengths_;
  // Per path: the ranges already kept (start -> end, apart and not touching).
  // A range the section writes again keeps nothing more: its first bytes are
  // what goes back, and the write costs no read.
  std::vector<std::map<int64_t, int64_t>> kept_;
  std::map<std::string, uint32_t> index_;
  std::vector<Piece> pieces_;
  std::vector<uint8_t> bytes_;
  std::vector<uint8_t> chunk_;  // the room a spill or a put-back works in
};

CSectionUndo& SectionUndo();

}  // namespace core
