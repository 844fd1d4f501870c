// The filter row test, the condition texts and the filter block's layout.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "browsers/filter.h"
#include "platform/sys/codec.h"
#include "tests/browsers/br_fixture.h"

namespace {

using namespace browsers;

// Each case writes one packed row, puts its conditions in a FilterBlock and expects 1 when
// BrFilterRow keeps the row or 0 when it drops it. The row buffer is shared within a test, so Row
// must come before Test.
class FilterTest : public br_test::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    run.cols = br_test::Cols({{0, 20}, {5}, {6}, {4}, {12}});
    // The returned size is dropped; the call is here for the columns, whose cellOffset Row relies
    // on when it places the values.
    BrRowSize(run.cols);
    row.assign(200, 0);
  }
  // Each value sits 4 bytes into its cell, and column 0's cell starts the row. The memset clears
  // the previous case and leaves a zero byte after the text, which is copied without one and must
  // stay shorter than its cell.
  void Row(const std::string& text, double amt, int32_t n, int32_t date = 5, uint8_t yes = 0) {
    std::memset(row.data(), 0, row.size());
    std::memcpy(row.data() + 4, text.data(), text.size());
    plat::PutF64(row.data(), size_t(run.cols[1].cellOffset) + 4, amt);
    plat::PutI32(row.data(), size_t(run.cols[2].cellOffset) + 4, n);
    plat::PutI32(row.data(), size_t(run.cols[3].cellOffset) + 4, date);
    row[size_t(run.cols[4].cellOffset) + 4] = yes;
  }
  int Test(const FilterBlock& f) { return BrFilterRow(row.data(), run.cols, f); }
  static FilterBlock One(const FilterCond& c, int any = 0) {
    FilterBlock f;
    f.sets[0].conds[0] = c;
    f.sets[0].condCount = 1;
    f.sets[0].anyCond = any;
    f.setCount = 1;
    return f;
  }
  std::vector<uint8_t> row;
};

// Ops come in pairs, the odd one negating the even: 0 contains, 2 begins with, 4 ends with, 6 is
// empty. Case is ignored, blanks alone count as empty, and an empty search text matches under 0, 2
// and 4. "abab" with "bab" needs a match that starts past the first letter.
TEST(TextOpTest, Operators) {
  struct Case {
    const char* text;
    int op;
    const char* what;
    bool want;
  } cases[] = {
      {"aab", 0, "AB", true},  {"aab", 1, "AB", false},  {"Cash", 2, "ca", true},  {"Cash", 3, "ca", false},
      {"Cash", 4, "SH", true}, {"Cash", 5, "SH", false}, {"Cash", 0, "", true},    {"Cash", 2, "", true},
      {"Cash", 4, "", true},   {"   ", 6, "", true},      {" x ", 6, "", false},   {" x ", 7, "", true},
      {"ab", 2, "abc", false}, {"ab", 4, "zab", false},   {"abab", 0, "bab", true}, {"ab", 0, "c", false},
  };
  for (const Case& c : cases) {
    FilterCond cond;
    cond.op = c.op;
    cond.text = c.what;
    EXPECT_EQ(BrTextOp(c.text, cond), c.want) << c.text << " op " << c.op << " " << c.what;
  }
}

// The side comes from the flags and the size is compared without sign: under flag 2 with op 3 and
// 100, -150 passes and 150 fails. Comparisons allow a small tolerance, so 99.9995 reaches 100 but
// 99.99 does not, and under flag 4 0.0005 still counts as zero.
TEST_F(FilterTest, AmountConditions) {
  struct Case {
    int op;
    uint32_t amtFlags;
    double amount, value;
    int want;
  } cases[] = {
      {3, 2, 100, 150, 0}, {3, 2, 100, -150, 1}, {3, 0, 100, 99.99, 0}, {3, 0, 100, 99.9995, 1},
      {1, 0, 100, -100, 1}, {2, 0, 100, 100, 0}, {4, 0, 100, -100.0005, 1}, {4, 0, 100, 101, 0},
      {0, 1, 0, -0.5, 0},   {0, 1, 0, 0.5, 1},   {0, 4, 0, 0.0005, 0},      {0, 4, 0, 0.01, 1},
  };
  for (const Case& c : cases) {
    FilterCond cond;
    cond.column = 1;
    cond.op = c.op;
    cond.amtFlags = c.amtFlags;
    cond.amount = c.amount;
    Row("x", c.value, 0);
    EXPECT_EQ(Test(One(cond)), c.want) << "op " << c.op << " flags " << c.amtFlags << " v " << c.value;
  }
}

// A condition that cannot be applied lets the row through: the unknown op 9, the date column, and
// columns 17 and -1, outside the five defined. For the yes/no column op 0 asks for off and op 1
// for on, so the stored 1 fails the first.
TEST_F(FilterTest, IntegerYesNoDateAndMissingColumns) {
  Row("x", 0, 7, 5, 1);
  struct Case {
    int column, op, number, want;
  } cases[] = {
      {2, 0, 7, 1}, {2, 1, 7, 0}, {2, 2, 8, 0}, {2, 3, 7, 1}, {2, 9, 0, 1},
      {4, 0, 0, 0}, {4, 1, 0, 1}, {3, 0, 0, 1}, {17, 0, 0, 1}, {-1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    FilterCond cond;
    cond.column = c.column;
    cond.op = c.op;
    cond.number = c.number;
    EXPECT_EQ(Test(One(cond)), c.want) << "column " << c.column << " op " << c.op;
  }
}

TEST_F(FilterTest, SetsJoinedByAllOrAny) {
  Row("abc", 50, 1);
  FilterCond yes, no;
  yes.column = no.column = 0;
  yes.text = "b";
  no.text = "z";
  FilterBlock f;
  EXPECT_EQ(Test(f), 1) << "empty block";
  f.setCount = 1;
  f.sets[0].anyCond = 1;
  f.sets[0].condCount = 2;
  f.sets[0].conds[0] = no;
  f.sets[0].conds[1] = no;
  EXPECT_EQ(Test(f), 0) << "ANY set with no holding condition";
  f.sets[0].conds[1] = yes;
  EXPECT_EQ(Test(f), 1);
  f.sets[0].anyCond = 0;
  EXPECT_EQ(Test(f), 0) << "ALL set with a failing condition";
  // Two sets, ALL between sets: first passes, second fails.
  f.sets[0].conds[0] = yes;
  // The second set keeps the default ALL join, and its one condition fails.
  f.sets[1].condCount = 1;
  f.sets[1].conds[0] = no;
  f.setCount = 2;
  EXPECT_EQ(Test(f), 0);
  f.anySet = 1;
  EXPECT_EQ(Test(f), 1);
  // The first set still holds `yes` in its second slot, but it joins by ALL, so now both sets fail
  // and even ANY between them drops the row.
  f.sets[0].conds[0] = no;
  EXPECT_EQ(Test(f), 0);
}

TEST_F(FilterTest, CountsFromFileClampedToBlock) {
  Row("abc", 50, 1);
  FilterCond no;
  no.text = "z";
  FilterBlock f;
  f.setCount = 1000;
  f.sets[0].condCount = 1000;
  // Every slot is filled with a failing condition, so the result stays 0 wherever the count of
  // 1000 is cut off. A negative set count acts as an empty block, which keeps the row.
  for (auto& c : f.sets[0].conds) c = no;
  EXPECT_EQ(Test(f), 0);
  f.setCount = -3;
  EXPECT_EQ(Test(f), 1);
}

TEST(FilterBlockTest, StoredAtItsOffsets) {
  FilterBlock f;
  f.setCount = 2;
  f.anySet = 1;
  f.sets[1].condCount = 3;
  f.sets[1].anyCond = 1;
  FilterCond& c = f.sets[1].conds[2];
  c.column = 4;
  c.op = 3;
  c.amtFlags = 2;
  c.text = "Bank";
  c.amount = 100.5;
  c.group = 23;
  c.number = -9;
  // The 0xEE fill makes a field that Store leaves unwritten show up, including the zero byte that
  // must end the text.
  std::vector<uint8_t> bytes(FilterBlock::kSize, 0xEE);
  f.Store(bytes.data());
  // A set takes 648 bytes: five conditions of 128, then its count at 640 and its join at 644. Set
  // 1, condition 2 is thus at 648 + 256 = 904, and the block's own two fields follow four sets, at
  // 2592.
  const size_t at = 648 + 2 * 128;
  EXPECT_EQ(plat::GetI32(bytes.data(), at), 4);
  EXPECT_EQ(plat::GetI32(bytes.data(), at + 4), 3);
  EXPECT_EQ(plat::GetU32(bytes.data(), at + 8), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + at + 12)), "Bank");
  EXPECT_DOUBLE_EQ(plat::GetF64(bytes.data(), at + 112), 100.5);
  EXPECT_EQ(plat::GetI32(bytes.data(), at + 120), 23);
  EXPECT_EQ(plat::GetI32(bytes.data(), at + 124), -9);
  EXPECT_EQ(plat::GetI32(bytes.data(), 648 + 640), 3);
  EXPECT_EQ(plat::GetI32(bytes.data(), 648 + 644), 1);
  EXPECT_EQ(plat::GetI32(bytes.data(), 2592), 2);
  EXPECT_EQ(plat::GetI32(bytes.data(), 2596), 1);
  FilterBlock back;
  back.Load(bytes.data());
  EXPECT_EQ(back.sets[1].conds[2].text, "Bank");
  EXPECT_EQ(back.sets[1].conds[2].group, 23);
  EXPECT_EQ(back.setCount, 2);
}

TEST(CondTextTest, Texts) {
  // The company context is shared by the whole process, so it is copied here and put back at the
  // end; the checks in between are EXPECTs, which do not leave the test early.
  core::CompanyContext saved = core::CompanyCtx();
  core::CompanyCtx().decimals = 2;
  // An op's wording depends on the column type: ">=" is op 2 for the integer type 6 but op 3 for
  // the amount type 5. Flags 7 set all three bits and so add all three suffixes.
  struct Case {
    int type, op;
    uint32_t amtFlags;
    const char* text;
    double amount;
    int number;
    const char* want;
  } cases[] = {
      {0, 0, 0, "ab", 0, 0, "Name has 'ab'"},
      {0, 5, 0, "ab", 0, 0, "Name does not end in 'ab'"},
      {14, 6, 0, "", 0, 0, "Name is empty"},
      {6, 2, 0, "", 0, 12, "Name >= 12"},
      {12, 0, 0, "", 0, 0, "Name is Off"},
      {12, 1, 0, "", 0, 0, "Name is On"},
      {5, 3, 7, "", -1234.5, 0, "Name >= -1,234.50 (Nonzero) (Dr) (Cr)"},
      {4, 0, 0, "", 0, 0, "Name"},
  };
  for (const Case& c : cases) {
    FilterCond cond;
    cond.op = c.op;
    cond.amtFlags = c.amtFlags;
    cond.text = c.text;
    cond.amount = c.amount;
    cond.number = c.number;
    std::string out;
    EXPECT_EQ(BrCondText(cond, c.type, out, "Name"), 1);
    EXPECT_EQ(out, c.want);
  }
  core::CompanyCtx() = saved;
}

}  // namespace
