// The script data table: typed entries in order, texts cut to their buffer,
// wrong types and extra entries refused.
#include <gtest/gtest.h>

#include "dialogs/scriptdata.h"

TEST(ScriptDataTableTest, EntriesAreTypedReferencesInOrder) {
  int32_t count = 3;
  double amount = 12.5;
  std::string name = "Cash";
  core::PackedDate date = core::MakeDate(4, 10);
  dialogs::ScriptDataTable table;
  ASSERT_TRUE(table.Add(count));
  ASSERT_TRUE(table.Add(amount));
  ASSERT_TRUE(table.Add(name, 6));
  ASSERT_TRUE(table.AddDate(date));
  EXPECT_EQ(table.Size(), 4u);

  int32_t i = 0;
  double d = 0;
  std::string s;
  EXPECT_TRUE(table.Get(0, i));
  EXPECT_EQ(i, 3);
  EXPECT_FALSE(table.Get(0, d));  // not a double
  EXPECT_TRUE(table.Set(1, 99.25));
  EXPECT_DOUBLE_EQ(amount, 99.25);
  EXPECT_TRUE(table.Set(2, std::string("Bank of Baroda")));
  EXPECT_EQ(name, "Bank ");  // five characters and the terminator
  EXPECT_TRUE(table.Get(2, s));
  EXPECT_EQ(s, "Bank ");
  EXPECT_TRUE(table.Set(3, int32_t(core::MakeDate(5, 1))));
  EXPECT_EQ(date, core::MakeDate(5, 1));
  EXPECT_FALSE(table.Set(4, int32_t(1)));  // no such entry
  EXPECT_FALSE(table.Set(0, std::string("x")));

  dialogs::ScriptDataTable full;
  int32_t values[21] = {};
  for (int n = 0; n < 20; ++n) EXPECT_TRUE(full.Add(values[n]));
  EXPECT_FALSE(full.Add(values[20]));
  EXPECT_EQ(full.Size(), 20u);
}
