// CTextStore: a heap file of variable-length texts in the company folder.
// Records of the fixed-size tables keep a text's byte offset in the heap
// (-1 = no text). The heap never shrinks: a text that grows is written anew
// at the end. Entry layout: docs/recfile.md.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/store/durability.h"
#include "platform/sys/file.h"

namespace core {

class CTextStore {
 public:
  static constexpr size_t kMaxName = 15;
  static constexpr int32_t kLongestText = 32767;  // the length field is an int16
  static constexpr size_t kLengthSize = 2;

  // maxLen -1: the store has no maximum of its own; calls then pass one.
  CTextStore(const std::string& name, int32_t maxLen);
  ~CTextStore();
  CTextStore(const CTextStore&) = delete;
  CTextStore& operator=(const CTextStore&) = delete;

  int Create();
  int Open();   // shared for reading and writing with every other user
  int Close();  // 1 when it was open
  bool IsOpen() const { return file_.IsOpen(); }

  // Reads the text at `offset` into `buffer` (room for max + 1 bytes) and
  // terminates it; max -1 = the store maximum. Offset -1 gives an empty text.
  // 0 when the entry cannot be read or is longer than max.
  int Read(int32_t offset, char* buffer, int32_t max = -1);
  // As Read, into a new buffer of `bufSize` bytes (-1 = the text's length + 1);
  // the old buffer is freed first. Offset -1 gives 1 and no buffer.
  int ReadAlloc(int32_t offset, std::unique_ptr<char[]>& text, int32_t max = -1, int32_t bufSize = -1);
  // Stores a text and gives the offset to keep in the record: over the old
  // entry at `offset` when that is at least as long, else at the end. -1
  // (nothing written) for no text, an empty text or one longer than max.
  int32_t Write(int32_t offset, const char* text, int32_t max = -1);

  const std::string& Name() const { return name_; }
  std::string Path() const;

 private:
  // The entry's length at `offset`; -1 when it cannot be read.
  int32_t ReadLength(int32_t offset, int32_t max);

  plat::File file_;
  std::string name_;
  int32_t maxLen_;
  WriteTracker mark_{&file_};
};

}  // namespace core
