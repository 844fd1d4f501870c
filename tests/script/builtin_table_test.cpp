// The built-in table: its shape is part of the compiled-file format.
#include <gtest/gtest.h>

#include <map>

#include "script/format/builtin_table.h"

namespace {

using namespace script;

// Checks the built-in table by row number, since the position of a row is part of the compiled
// format. The tests go from the whole to the particular: totals by result type, limits on the
// arguments, chosen rows in full, and pairs of rows that must agree. The expected totals add up to
// 420, rows 0 to 419, so adding, dropping or retyping a row fails here.
TEST(BuiltinTable, ResultTypeCounts) {
  std::map<int, int> count;
  for (int i = 0; i < kBuiltinCount; ++i) {
    EXPECT_EQ(BuiltinAt(i).row, i);
    count[BuiltinAt(i).result]++;
  }
  std::map<int, int> expect = {{kTypeAmount, 41}, {kTypeBool, 230}, {kTypeInt, 56}, {kTypeAccount, 19},
                               {kTypeDate, 14},   {kTypeString, 48}, {kTypeGroup, 12}};
  EXPECT_EQ(count, expect);
}

TEST(BuiltinTable, ArgumentsWithinLimits) {
  int widest = 0;
  for (int i = 0; i < kBuiltinCount; ++i) {
    const BuiltinRow& r = BuiltinAt(i);
    ASSERT_GE(r.argc, 0);
    ASSERT_LE(r.argc, kMaxBuiltinArgs);
    widest = std::max(widest, r.argc);
    // An argument may carry kByRef on top of its type, so the range check goes through ArgType.
    for (int a = 0; a < r.argc; ++a) EXPECT_LT(ArgType(r.args[a]), kTypeCount) << r.name;
    // Slots past argc must be 0.
    for (int a = r.argc; a < kMaxBuiltinArgs; ++a) EXPECT_EQ(r.args[a], 0) << r.name;
  }
  EXPECT_EQ(widest, 7);
}

// Rows are looked up by number because names repeat: 338 and 340 are both "None" with different
// arguments. Spellings are compared exactly, "VouGetReferecne" included.
TEST(BuiltinTable, RowsAndSignatures) {
  struct Case {
    int row;
    const char* name;
    int result;
    std::vector<int32_t> args;
  } cases[] = {
      {0, "Keys", kTypeBool, {kTypeString}},
      {3, "(reserved)", kTypeBool, {}},
      {8, "SelectFile", kTypeBool, {kTypeString, kByRef | kTypeString}},
      {128, "RoundTo", kTypeAmount, {kTypeAmount, kTypeAmount}},
      {285, "VouGetReferecne", kTypeString, {kTypeVoucher}},
      {338, "None", kTypeBool, {kByRef | kTypeAccount}},
      {340, "None", kTypeBool, {kTypeInt}},
      {353, "VouIsOnaccRcpt", kTypeBool, {kTypeVoucher, kTypeAccount, kByRef | kTypeAmount, kByRef | kTypeAmount, kByRef | kTypeAmount}},
      {362, "GetToken", kTypeString, {kTypeString, kTypeInt, kTypeString}},
      {363, "SubStr", kTypeString, {kTypeString, kTypeInt, kTypeInt}},
      {411, "SetCusFldSrc", kTypeBool, {kTypeInt, kTypeInt}},
      {419, "GetCusfldHist", kTypeBool, {kTypeInt, kTypeString, kByRef | kTypeString}},
  };
  for (const Case& c : cases) {
    const BuiltinRow& r = BuiltinAt(c.row);
    EXPECT_STREQ(r.name, c.name);
    EXPECT_EQ(r.result, c.result) << c.name;
    EXPECT_EQ(std::vector<int32_t>(r.args, r.args + r.argc), c.args) << c.name;
  }
}

TEST(BuiltinTable, RowsSharingOneBehaviourShareTheirSignature) {
  const std::pair<int, int> pairs[] = {{153, 232}, {152, 241}, {83, 92}, {81, 90}, {82, 91}, {85, 93},
                                       {166, 172}, {243, 250}, {244, 251}, {258, 261}};
  for (auto [a, b] : pairs) {
    EXPECT_EQ(BuiltinAt(a).argc, BuiltinAt(b).argc) << a;
    EXPECT_EQ(BuiltinAt(a).family, BuiltinAt(b).family) << a;
  }
  // Row 232 bears this name too; the search gives the lower row, 153. An unknown name gives -1.
  EXPECT_EQ(FindBuiltin("GetFaGroupId"), 153);
  EXPECT_EQ(FindBuiltin("GetItemGroupId"), 152);
  EXPECT_EQ(FindBuiltin("nosuch"), -1);
}

}  // namespace
