// The restore reads a heap text as the program reads it: a NUL a damaged
// file holds ends it, so leftover bytes after it are no work.
#include <gtest/gtest.h>

#include <string>

#include "exchange/restore_words.h"

namespace restore_heap_text_test {

// A heap of entries: a little-endian 16-bit length, then the bytes.
std::string Entry(const std::string& bytes) {
  std::string e(2, '\0');
  e[0] = char(bytes.size() & 0xFF);
  e[1] = char(bytes.size() >> 8);
  return e + bytes;
}

TEST(RestoreHeapText, ReadsUpToTheFirstNul) {
  const std::string heap = Entry("CHQ-1111") + Entry(std::string("ab\0yz", 5)) + Entry(std::string("ab\0qq", 5));
  struct Case {
    int32_t offset;
    const char* text;
  } cases[] = {{-1, ""}, {0, "CHQ-1111"}, {10, "ab"}, {17, "ab"}, {int32_t(heap.size()) - 1, ""}, {1000, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(exchange::restore::VoucherFiles::Text(heap, c.offset), c.text) << "offset " << c.offset;
}

}  // namespace restore_heap_text_test
