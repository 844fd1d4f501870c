// Per-user browser files: the layout and the custom-column files read back
// what was written, a file of another version or magic is not used (the
// letter browsers then get their default texts), and short or lying files
// are refused without reading past their end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "browsers/br_layout.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace browsers;

// The tests below compare against these values: a column that a load leaves alone still has its
// place equal to its index, the total bit and a pixel width of 70.
std::vector<BrCol> ThreeCols() {
  std::vector<BrCol> cols(3);
  for (int i = 0; i < 3; ++i) {
    cols[size_t(i)].pos = i;
    cols[size_t(i)].flags = kColTotal;
    cols[size_t(i)].pixelWidth = 70;
  }
  return cols;
}

// The number is padded to four digits. A second argument of -1 gives the "brc" form; a value of 0
// or more, here 4, is added after a "g" in three digits.
TEST(BrLayoutTest, NamesOfThePerUserFiles) {
  EXPECT_EQ(BrLayoutName(7), "br0007");
  EXPECT_EQ(BrCusColsName(12, -1), "brc0012");
  EXPECT_EQ(BrCusColsName(12, 4), "0012g004");
}

TEST(BrLayoutTest, LayoutReadsBackOnlyItsBitsAndTheColumnsOfTheSameCount) {
  testing_support::TempDir dir;
  const std::string path = (std::filesystem::path(dir.path()) / "U00br0007").string();
  BrDef def;
  def.headerText = "Dear {pName}";
  def.footerText = "";
  def.optValues[3] = 9;
  std::vector<BrCol> cols = ThreeCols();
  // The first and last columns swap places, so a place read from the file differs from the 0, 1, 2
  // of a fresh set.
  cols[0].pos = 2;
  cols[2].pos = 0;
  cols[1].flags |= kColHidden | kColDrCr | kColInternal;  // internal is not kept
  cols[1].pixelWidth = 123;
  cols[1].printWidth = 17;
  ASSERT_EQ(SaveBrLayout(path, 5, def, cols), 1);
  // The first 12 is the length of "Dear {pName}"; the empty footer adds no text bytes. The 80
  // bytes hold the twenty option values at four bytes each, and each column takes 16, which makes
  // 160 in all.
  EXPECT_EQ(std::filesystem::file_size(path), 4 + 4 + 4 + 12 + 4 + 80 + 4 + 16 * 3u);

  BrDef back;
  std::vector<BrCol> fresh = ThreeCols();
  ASSERT_EQ(LoadBrLayout(path, 5, "Ledger", back, fresh), 1);
  EXPECT_EQ(back.layoutIsDefault, 0);
  EXPECT_EQ(back.headerText, "Dear {pName}");
  EXPECT_EQ(back.optValues[3], 9);
  EXPECT_EQ(fresh[0].pos, 2);
  EXPECT_EQ(fresh[2].pos, 0);
  // The fresh columns already carry the total bit, so the hidden and Dr/Cr bits are the ones that
  // show the flags came from the file.
  EXPECT_EQ(fresh[1].flags, kColTotal | kColHidden | kColDrCr);
  EXPECT_EQ(fresh[1].pixelWidth, 123);
  EXPECT_EQ(fresh[1].printWidth, 17);

  // Another column count: the texts and options apply, the columns not.
  std::vector<BrCol> four = ThreeCols();
  // Four columns meet a file of three. The file holds place 2 for the first column and width 123
  // for the second, so the 0 and 70 expected below show that no column was touched, although the
  // load still returns 1.
  four.push_back(BrCol{});
  BrDef other;
  ASSERT_EQ(LoadBrLayout(path, 5, "Ledger", other, four), 1);
  EXPECT_EQ(other.headerText, "Dear {pName}");
  EXPECT_EQ(four[0].pos, 0);
  EXPECT_EQ(four[1].pixelWidth, 70);
}

TEST(BrLayoutTest, AnotherVersionGivesTheDefaultLayoutAndTheLetterTexts) {
  testing_support::TempDir dir;
  const std::string path = (std::filesystem::path(dir.path()) / "U00br0001").string();
  BrDef def;
  std::vector<BrCol> cols = ThreeCols();
  ASSERT_EQ(SaveBrLayout(path, 5, def, cols), 1);
  struct Case {
    const char* name;
    const char* subject;  // a line the default header holds, or null
  } cases[] = {{"OsBillsPartyMult", "Sub: Outstanding bills reminder"},
               {"LedConfirmation", "Sub: Ledger Confirmation"},
               {"TrialBal", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrDef d;
    // The file was saved as version 5 and is asked for as 6, so nothing in it is used and the
    // browser's name alone decides the texts.
    EXPECT_EQ(LoadBrLayout(path, 6, c.name, d, cols), 0);
    EXPECT_EQ(d.layoutIsDefault, 1);
    if (c.subject) {
      // With a start position of 0, rfind can match only at the very beginning, so this tests that
      // the header starts with these lines. The subject may stand anywhere after them.
      EXPECT_EQ(d.headerText.rfind("default header\nDate : {today}", 0), 0u);
      EXPECT_NE(d.headerText.find(c.subject), std::string::npos);
      EXPECT_FALSE(d.footerText.empty());
    } else {
      EXPECT_TRUE(d.headerText.empty());
    }
  }
}

TEST(BrLayoutTest, ShortAndLyingFilesAreRefused) {
  testing_support::TempDir dir;
  const std::string path = (std::filesystem::path(dir.path()) / "U00br0002").string();
  BrDef def;
  def.headerText = "abc";
  std::vector<BrCol> cols = ThreeCols();
  ASSERT_EQ(SaveBrLayout(path, 1, def, cols), 1);
  const auto full = std::filesystem::file_size(path);
  // Every cut of the file is refused or read within its bytes.
  for (uintmax_t size : {uintmax_t(3), uintmax_t(11), uintmax_t(14), full - 80 - 16 * 3, full - 1}) {
    std::filesystem::resize_file(path, size);
    BrDef d;
    std::vector<BrCol> c = ThreeCols();
    EXPECT_EQ(LoadBrLayout(path, 1, "x", d, c), 0) << size;
    EXPECT_EQ(d.layoutIsDefault, 1);
    EXPECT_EQ(c[0].pixelWidth, 70);
    // The sizes grow from one round to the next. Without a fresh save, resize_file would lengthen
    // the cut file with zero bytes instead of cutting a whole one.
    ASSERT_EQ(SaveBrLayout(path, 1, def, cols), 1);
  }
  // A header length far past the end.
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(8);
    // Read low byte first this is 0x7fffffff, the largest positive 32-bit length. Adding it to an
    // offset in 32 bits would overflow, so the bounds check has to hold without such a sum.
    const char huge[4] = {'\xff', '\xff', '\xff', '\x7f'};
    f.write(huge, 4);
  }
  BrDef d;
  EXPECT_EQ(LoadBrLayout(path, 1, "x", d, cols), 0);
}

TEST(BrLayoutTest, CustomColumnsClampTheirCountAndNeedTheSlots) {
  testing_support::TempDir dir;
  const std::string path = (std::filesystem::path(dir.path()) / "U00brc0003").string();
  BrDef def;
  def.cusCount = 2;
  def.cusCols[0] = CusCol{5, 1};
  def.cusCols[1] = CusCol{6, 2};
  ASSERT_EQ(SaveBrCusCols(path, 4, def), 1);
  // The slots are written in full whatever the count: 480 bytes are 60 slots of 8, behind a head
  // of 12, though just two are in use here.
  EXPECT_EQ(std::filesystem::file_size(path), 12 + 480u);
  BrDef back;
  ASSERT_EQ(LoadBrCusCols(path, 4, back), 1);
  EXPECT_EQ(back.cusCount, 2);
  EXPECT_EQ(back.cusCols[1].code, 6);
  EXPECT_EQ(back.cusCols[1].index, 2);
  EXPECT_EQ(LoadBrCusCols(path, 3, back), 0) << "another version";
  def.cusCount = 99;
  ASSERT_EQ(SaveBrCusCols(path, 4, def), 1);
  ASSERT_EQ(LoadBrCusCols(path, 4, back), 1);
  // A count of 99 comes back as 60, the number of slots, so a loop up to the count stays inside
  // the array.
  EXPECT_EQ(back.cusCount, 60);
  // One byte less than the full slots. The count at the front can still be read, but the load must
  // refuse the file and leave the count at 0.
  std::filesystem::resize_file(path, 12 + 479);
  BrDef cut;
  EXPECT_EQ(LoadBrCusCols(path, 4, cut), 0);
  EXPECT_EQ(cut.cusCount, 0);
}

}  // namespace
