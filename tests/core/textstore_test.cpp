// Text heap: length-prefixed texts at byte offsets, rewritten in place when
// they fit, appended otherwise.
#include <gtest/gtest.h>

#include "core/store/durability.h"
#include "core/store/textstore.h"
#include "platform/sys/fs.h"
#include "tests/core/company_dir.h"

using namespace testing_support;

namespace {

class TextStore : public CompanyDirTest {
 protected:
  // Measures the file itself, not the store's view of it, so it shows what the writes really left
  // there.
  int64_t HeapSize() { return plat::FileSize(Path("remark")); }
};

TEST_F(TextStore, InPlaceWhenItFitsElseAppended) {
  core::CTextStore s("remark", -1);
  ASSERT_EQ(s.Create(), 1);
  ASSERT_EQ(s.Open(), 1);
  // An offset of -1 means there is no old entry, so the text is appended. The result is the
  // entry's offset, here 0.
  EXPECT_EQ(s.Write(-1, "abc", 2000), 0);
  EXPECT_EQ(HeapSize(), 5);
  // Two length bytes, low byte first, then the text without a terminator. The literal is split so
  // that the "a" isn't read as part of the hex escape, and the size 5 is given because of the zero
  // byte.
  EXPECT_EQ(ReadFileBytes(Path("remark")), std::string("\x03\x00" "abc", 5));

  EXPECT_EQ(s.Write(0, "xy", 2000), 0);  // shorter: over the old entry
  // Only the length and two characters were rewritten; the old "c" stays behind as slack and the
  // file doesn't shrink.
  EXPECT_EQ(ReadFileBytes(Path("remark")), std::string("\x02\x00" "xyc", 5));
  EXPECT_EQ(s.Write(0, "pq", 2000), 0);  // equal length: in place too
  EXPECT_EQ(HeapSize(), 5);

  // The caller must keep the returned offset. The heap grows by 2 + 4 bytes, from 5 to 11, and the
  // old entry at 0 stays readable.
  EXPECT_EQ(s.Write(0, "four", 2000), 5);  // longer: at the end
  EXPECT_EQ(HeapSize(), 11);
  char buf[2001];
  ASSERT_EQ(s.Read(5, buf, 2000), 1);
  EXPECT_STREQ(buf, "four");
  ASSERT_EQ(s.Read(0, buf, 2000), 1);
  EXPECT_STREQ(buf, "pq");
}

TEST_F(TextStore, Refusals) {
  // A call that passes -1 as its maximum falls back on this limit of 10.
  core::CTextStore s("remark", 10);
  ASSERT_EQ(s.Create(), 1);
  ASSERT_EQ(s.Open(), 1);
  struct Case {
    const char* what;
    const char* text;
    int32_t max;
  } writes[] = {
      {"no text", nullptr, -1},
      {"empty text", "", -1},
      {"store maximum + 1", "12345678901", -1},
      {"call maximum + 1", "1234", 3},
  };
  for (const auto& c : writes) EXPECT_EQ(s.Write(-1, c.text, c.max), -1) << c.what;
  // Refused texts leave nothing behind, not even a length field.
  EXPECT_EQ(HeapSize(), 0);

  // The limit is inclusive: exactly 10 characters pass. The entry takes 12 bytes, so offset 12
  // below is the end of the file.
  EXPECT_EQ(s.Write(-1, "1234567890", -1), 0);
  char buf[64] = "untouched";
  EXPECT_EQ(s.Read(0, buf, 9), 0);   // longer than the caller's maximum
  EXPECT_EQ(s.Read(12, buf, -1), 0);  // past the end
  // No entry reads as an empty text and counts as success.
  EXPECT_EQ(s.Read(-1, buf, -1), 1);
  EXPECT_STREQ(buf, "");

  // A damaged length (negative) is refused, never read.
  {
    plat::File f = plat::OpenFile(Path("remark"), plat::Access::ReadWrite, plat::Share::DenyNone,
                                  plat::Disposition::OpenExisting);
    // As an int16 these bytes are -1.
    const uint8_t bad[2] = {0xFF, 0xFF};
    ASSERT_EQ(f.WriteAt(bad, 2, 0), 2u);
  }
  EXPECT_EQ(s.Read(0, buf, 1000), 0);
  // ...and a new text is not written over it.
  EXPECT_EQ(s.Write(0, "abc", -1), 12);
}

TEST_F(TextStore, NoMaximumOfItsOwnRefusesEveryTextWithoutOne) {
  core::CTextStore s("remark", -1);
  ASSERT_EQ(s.Create(), 1);
  ASSERT_EQ(s.Open(), 1);
  // With -1 both here and in the store there is no limit to apply, so the text is refused; the
  // read below fails likewise.
  EXPECT_EQ(s.Write(-1, "a", -1), -1);
  EXPECT_EQ(s.Write(-1, "a", 800), 0);
  char buf[8];
  EXPECT_EQ(s.Read(0, buf, -1), 0);
  EXPECT_EQ(s.Read(0, buf, 800), 1);
}

TEST_F(TextStore, LongestTextRoundTrips) {
  // The store's limit lies above 32767, so the refusal further down comes from the length field
  // alone.
  core::CTextStore s("remark", 40000);
  ASSERT_EQ(s.Create(), 1);
  ASSERT_EQ(s.Open(), 1);
  std::string longest(32767, 'k');
  longest[0] = 'A';
  longest.back() = 'Z';
  EXPECT_EQ(s.Write(-1, longest.c_str(), -1), 0);
  EXPECT_EQ(HeapSize(), 32769);
  std::string tooLong(32768, 'k');
  EXPECT_EQ(s.Write(-1, tooLong.c_str(), -1), -1);  // the length field is an int16

  std::unique_ptr<char[]> text(new char[4]);
  ASSERT_EQ(s.ReadAlloc(0, text, -1, -1), 1);
  EXPECT_EQ(std::string(text.get()), longest);
  ASSERT_EQ(s.ReadAlloc(-1, text, -1, -1), 1);
  // Success with a null pointer: callers must test the pointer as well as the result.
  EXPECT_EQ(text, nullptr);
  ASSERT_EQ(s.ReadAlloc(0, text, 100, -1), 0);  // longer than max
  EXPECT_EQ(text, nullptr);
}

TEST_F(TextStore, ReadAllocGivesTheCallersBufferSize) {
  core::CTextStore s("addInfo", 600);
  ASSERT_EQ(s.Create(), 1);
  ASSERT_EQ(s.Open(), 1);
  ASSERT_EQ(s.Write(-1, "hello", -1), 0);
  std::unique_ptr<char[]> text;
  // 601 is the store's 600 characters plus the terminator.
  ASSERT_EQ(s.ReadAlloc(0, text, -1, 601), 1);
  EXPECT_STREQ(text.get(), "hello");
  text[599] = 'x';  // the whole buffer is the caller's to edit
}

TEST_F(TextStore, WritesWaitForTheCommitPointAndCloseSyncs) {
  // The count covers files written by earlier tests too, so it is brought to 0 first.
  core::SyncWrittenFiles();
  core::CTextStore s("remark", 100);
  ASSERT_EQ(s.Create(), 1);
  ASSERT_EQ(s.Open(), 1);
  ASSERT_EQ(s.Write(-1, "abc", -1), 0);
  EXPECT_EQ(core::WrittenFileCount(), 1);
  EXPECT_EQ(s.Close(), 1);
  EXPECT_EQ(core::WrittenFileCount(), 0);
  EXPECT_EQ(s.Close(), 0);
  EXPECT_EQ(s.Write(-1, "abc", -1), -1);  // closed
}

}  // namespace
