// The row sort against a reference stable sort, the key rotation of header
// clicks and the progress the sort shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "browsers/sort.h"
#include "core/company/global.h"
#include "core/values/textutil.h"
#include "tests/browsers/br_fixture.h"

namespace {

using namespace browsers;

// Columns: 0 row id (type 7), 1 text, 2 signed amount (5), 3 absolute
// amount (1), 4 integer (6), 5 date (4), 6 label (8, no order).
struct RefRow {
  int32_t id = 0;
  std::string text;
  double amt = 0, abs = 0;
  int32_t n = 0, date = 0, label = 0;
  // True for a row that belongs to the head row above it. A group moves as one block and is
  // ordered by its head row alone.
  bool cont = false;
};

// Gives -1, 0 or 1 for an ascending order on one column. It is written apart from the sort under
// test, so the two can disagree. Each amount is rounded to hundredths before the comparison, not
// after, so ties stay transitive.
int RefCompare(const RefRow& a, const RefRow& b, int col) {
  auto sign = [](double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; };
  switch (col) {
    case 1: {
      // Folding makes "Beta" and "beta" a tie, which then leaves the order to the next key or to
      // the file order.
      const std::string x = core::FoldCase(a.text), y = core::FoldCase(b.text);
      return x < y ? -1 : x > y ? 1 : 0;
    }
    // 10.001 and 10 both become 1000 hundredths and tie, while 10 and 20 differ by 1000.
    case 2: return sign(std::round(a.amt * 100) - std::round(b.amt * 100));
    case 3: return sign(std::round(std::fabs(a.abs) * 100) - std::round(std::fabs(b.abs) * 100));
    case 4: return sign(a.n - b.n);
    case 5: return sign(a.date - b.date);
    // Row ids and labels have no order: a key on them decides nothing.
    default: return 0;
  }
}

class SortTest : public br_test::RunTest {
 protected:
  // Fills the table row by row: the cells are set first, and BrAddRow then adds them as a head row
  // (1) or a continuation (0). With `opening` set, the first row is the opening row, which the
  // sort leaves at the top. A failed ASSERT returns from Build only, so the test body would go on.
  void Build(const std::vector<RefRow>& rows, bool opening) {
    Start({{7}, {0, 8}, {5}, {1}, {6}, {4}, {8}}, kBrDateRange | (opening ? uint32_t(kBrOp) : 0u));
    for (const RefRow& r : rows) {
      SetCellInt(run, 0, 0, r.id);
      SetCellText(run, 1, 0, r.text);
      SetCellAmt(run, 2, 0, r.amt);
      SetCellAmt(run, 3, 0, r.abs);
      SetCellInt(run, 4, 0, r.n);
      SetCellInt(run, 5, 0, r.date);
      SetCellInt(run, 6, 0, r.label);
      BrAddRow(r.cont ? 0 : 1, run);
    }
    BrEndRows(run);
    ASSERT_EQ(run.table.RowCount(), int32_t(rows.size()));
  }
  // Column 0 holds the id each row was built with, so reading it from top to bottom gives the
  // order the sort produced.
  std::vector<int32_t> Ids() {
    std::vector<int32_t> out;
    for (int32_t r = 0; r < run.table.RowCount(); ++r) out.push_back(GetCellInt(run, r, 0));
    return out;
  }
};

TEST_F(SortTest, RandomTablesEqualReferenceStableSortWithTinyRuns) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 rng(20);
  const char* texts[] = {"alpha", "Beta", "beta", "gamma", "ALPHA", "delta"};
  for (int round = 0; round < 60; ++round) {
    const bool opening = round % 3 == 0;
    const int groups = 1 + int(rng() % 40);
    std::vector<RefRow> rows;
    int32_t id = 0;
    // Its text and its 99s would send this row to the end of an ascending sort, so finding it
    // first shows that it took no part.
    if (opening) rows.push_back({id++, "zzz opening", -5, 5, 99, 99, 0, false});
    for (int g = 0; g < groups; ++g) {
      // Groups have one to three rows. Continuation rows get random values of their own, which
      // must not influence where the group goes.
      const int size = 1 + int(rng() % 3);
      for (int k = 0; k < size; ++k) {
        RefRow r;
        r.id = id++;
        r.text = texts[rng() % 6];
        // Values on a coarse grid plus sub-tolerance noise: ties are frequent.
        r.amt = double(int(rng() % 7) - 3) * 10 + (rng() % 2 ? 0.001 : 0);
        // Both signs occur, so ties across the sign are tested too: -10.002 and 10 both come to
        // 1000 hundredths once the sign is dropped.
        r.abs = double(int(rng() % 7) - 3) * 10 - (rng() % 2 ? 0.002 : 0);
        r.n = int32_t(rng() % 4);
        r.date = int32_t(rng() % 5);
        r.label = int32_t(rng() % 1000);
        r.cont = k > 0;
        rows.push_back(r);
      }
    }
    Build(rows, opening);
    const int nKeys = 1 + int(rng() % 3);
    std::vector<std::pair<int, int>> keys;
    // The same column may be drawn twice. The repeat changes nothing, since it is reached only
    // when that column has already tied.
    for (int k = 0; k < nKeys; ++k) keys.push_back({1 + int(rng() % 6), int(rng() % 2)});
    // Slots past the drawn keys get the default key, so none is left over from the round before.
    for (int k = 0; k < 3; ++k) run.def.sortKeys[size_t(k)] = k < nKeys ? SortKey{keys[size_t(k)].first, keys[size_t(k)].second} : SortKey{};

    // Reference: groups (heads with their continuation rows) stably sorted.
    std::vector<std::vector<RefRow>> refGroups;
    // The row after the opening row is the head of the first group, so back() has a group to add
    // to from the first step.
    for (size_t i = opening ? 1 : 0; i < rows.size(); ++i) {
      if (!rows[i].cont) refGroups.emplace_back();
      refGroups.back().push_back(rows[i]);
    }
    // Keys are tried in order and the first that differs decides. A descending key negates the
    // result instead of reversing the list, so rows equal on every key keep their file order in
    // both directions.
    std::stable_sort(refGroups.begin(), refGroups.end(), [&](const auto& a, const auto& b) {
      for (const auto& k : keys) {
        const int r = RefCompare(a[0], b[0], k.first);
        if (r) return (k.second ? r : -r) < 0;
      }
      return false;
    });
    std::vector<int32_t> want;
    if (opening) want.push_back(0);
    for (const auto& g : refGroups)
      for (const RefRow& r : g) want.push_back(r.id);

    // A limit of 1 to 5 against up to 120 sortable rows cuts larger tables into many runs. The
    // expected order does not depend on it.
    const int32_t maxRun = 1 + int32_t(rng() % 5);
    const int rc = SortTable(run, {}, maxRun);
    const size_t sortable = rows.size() - (opening ? 1 : 0);
    // The count is of rows, not groups: a single group of two rows still returns 1, and only a
    // lone row gives -1.
    EXPECT_EQ(rc, sortable < 2 ? -1 : 1);
    ASSERT_EQ(Ids(), want) << "round " << round << " keys " << nKeys << " run " << maxRun;
    // Continuation flags still mark the same rows.
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      const bool cont = (GetRowFlags(run, r) & kCellCont) != 0;
      // Ids were given out from 0 in file order, so an id is also the index of its row in `rows`.
      EXPECT_EQ(cont, rows[size_t(want[size_t(r)])].cont);
    }
  }
}

TEST_F(SortTest, TypesWithoutOrderCompareEqualAndKeepFileOrder) {
  std::vector<RefRow> rows;
  // Labels fall from 100 to 95, so an ascending sort that did order them would turn the rows
  // round. The descending key on the row ids below would do the same.
  for (int i = 0; i < 6; ++i) rows.push_back({i, "t", 0, 0, 0, 0, 100 - i, false});
  Build(rows, false);
  run.def.sortKeys[0] = {6, 1};
  EXPECT_EQ(SortTable(run, {}), 1);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  run.def.sortKeys[0] = {0, 0};
  EXPECT_EQ(SortTable(run, {}), 1);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
}

// One NaN, an infinity or an amount past the 64-bit range of the rounded
// value once scrambled the ordinary values around it.
TEST_F(SortTest, NonFiniteAndHugeAmountsKeepOrdinaryValuesInOrder) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  // 9.3e16 in hundredths is 9.3e18, just over the 64-bit signed limit of about 9.22e18. The
  // special values stand between ordinary ones, so a comparison that broke on them would disturb
  // their neighbours.
  const std::vector<double> values = {2, nan, -3, 9.3e16, -2, 0, -inf, 1, 4, 1e300, 5, inf, 7, -9.3e16};
  struct Case {
    int col;  // 2 signed amounts, 3 absolute amounts
    int ascending;
    std::vector<double> want;
  };
  const Case cases[] = {
      {2, 1, {-inf, -9.3e16, -3, -2, 0, 1, 2, 4, 5, 7, 9.3e16, 1e300, inf, nan}},
      // NaN stays last in a descending sort too, under the ordinary values.
      {2, 0, {inf, 1e300, 9.3e16, 7, 5, 4, 2, 1, 0, -2, -3, -9.3e16, -inf, nan}},
      {3, 1, {0, 1, 2, -2, -3, 4, 5, 7, 9.3e16, -9.3e16, 1e300, -inf, inf, nan}},
      {3, 0, {inf, -inf, 1e300, -9.3e16, 9.3e16, 7, 5, 4, -3, 2, -2, 1, 0, nan}},
  };
  for (const Case& c : cases) {
    std::vector<RefRow> rows;
    // The id is the index into `values`, so the order can be read back through the ids without
    // relying on how the table returns such amounts.
    for (size_t i = 0; i < values.size(); ++i) rows.push_back({int32_t(i), "t", values[i], values[i], 0, 0, 0, false});
    Build(rows, false);
    run.def.sortKeys[0] = {c.col, c.ascending};
    ASSERT_EQ(SortTable(run, {}), 1);
    std::vector<double> got;
    for (int32_t id : Ids()) got.push_back(values[size_t(id)]);
    ASSERT_EQ(got.size(), c.want.size());
    // NaN is unequal even to itself, so its place is checked with isnan.
    for (size_t i = 0; i < got.size(); ++i) {
      // Equal absolute values (2 and -2) may come in either order.
      const bool same = std::isnan(c.want[i]) ? std::isnan(got[i])
                        : c.col == 3          ? std::fabs(got[i]) == std::fabs(c.want[i])
                                              : got[i] == c.want[i];
      EXPECT_TRUE(same) << "column " << c.col << " ascending " << c.ascending << " place " << i << ": " << got[i]
                        << " where " << c.want[i] << " belongs";
    }
  }
}

TEST_F(SortTest, DisplayOrderMapsKeysToColumns) {
  std::vector<RefRow> rows;
  for (int i = 0; i < 4; ++i) rows.push_back({i, "t", 0, 0, 3 - i, 0, 0, false});
  Build(rows, false);
  run.def.sortKeys[0] = {0, 1};  // display position 0 shows column 4
  // The list gives the column shown at each display position. Taken as a plain column number, key
  // 0 would mean the row id and leave the file order, whereas column 4 holds 3, 2, 1, 0 and
  // reverses it.
  EXPECT_EQ(SortTable(run, {4, 0, 1, 2, 3, 5, 6}), 1);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{3, 2, 1, 0}));
}

TEST_F(SortTest, SmallTablesAndMissingFirstKeyUntouched) {
  // "b" stands before "a" in both tables, so a sort that ran by mistake would swap them.
  Build({{0, "b", 0, 0, 0, 0, 0, false}, {1, "a", 0, 0, 0, 0, 0, false}}, true);
  run.def.sortKeys[0] = {1, 1};
  EXPECT_EQ(SortTable(run, {}), -1) << "one sortable row behind the opening row";
  Build({{0, "b", 0, 0, 0, 0, 0, false}, {1, "a", 0, 0, 0, 0, 0, false}}, false);
  run.def.sortKeys[0] = {};
  EXPECT_EQ(SortTable(run, {}), -1) << "no first key";
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 1}));
}

TEST_F(SortTest, SortWithoutTemporaryFileLeavesTableAndSaysSo) {
  std::vector<RefRow> rows;
  // Column 4 falls from 5 to 1, so a sort that succeeded would reverse the rows.
  for (int i = 0; i < 5; ++i) rows.push_back({i, "t", 0, 0, 5 - i, 0, 0, false});
  Build(rows, false);
  run.def.sortKeys[0] = {4, 1};
  const char* old = getenv("TMPDIR");
  // The value is copied because setenv may invalidate the pointer from getenv. After that, `old`
  // is only tested for null.
  const std::string saved = old ? old : "";
  setenv("TMPDIR", "/nonexistent/korvo-no-such-folder", 1);
  host.ExpectMessage(kMsgSortFailed);
  const int rc = SortTable(run, {});
  // The variable belongs to the whole process, so it is put back before the checks, for the tests
  // that follow.
  if (old) setenv("TMPDIR", saved.c_str(), 1);
  else unsetenv("TMPDIR");
  // 0 means the sort failed, as against -1 for nothing to sort and 1 for sorted.
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 1, 2, 3, 4})) << "the table as it was";
  EXPECT_EQ(core::Global().progress.Depth(), 0) << "the progress message ended";
}

// A click puts its column first and moves the others down. The keys go from C, B, A to the same
// with C flipped, then B, C, A, and at last A alone. A plain click starts ascending although
// `ascending` is passed as false: that field counts only with `explicitKey`.
TEST(SortKeyTest, HeaderClicksRotateKeys) {
  BrDef d;
  const int A = 1, B = 2, C = 3;
  SetSortKey(d, A, {.ascending = false, .explicitKey = false});
  SetSortKey(d, B, {.ascending = false, .explicitKey = false});
  SetSortKey(d, C, {.ascending = false, .explicitKey = false});
  EXPECT_EQ(d.sortKeys[0].column, C);
  EXPECT_EQ(d.sortKeys[1].column, B);
  EXPECT_EQ(d.sortKeys[2].column, A);
  SetSortKey(d, C, {.ascending = false, .explicitKey = false});
  EXPECT_EQ(d.sortKeys[0].column, C);
  EXPECT_EQ(d.sortKeys[0].ascending, 0) << "a second click flips the direction";
  // B comes forward from second place without leaving a copy behind: C moves down one and A stays
  // third.
  SetSortKey(d, B, {.ascending = false, .explicitKey = false});
  EXPECT_EQ(d.sortKeys[0].column, B);
  EXPECT_EQ(d.sortKeys[0].ascending, 1);
  EXPECT_EQ(d.sortKeys[1].column, C);
  EXPECT_EQ(d.sortKeys[2].column, A);
  SetSortKey(d, A, {.ascending = false, .explicitKey = true});  // Sort Descending
  EXPECT_EQ(d.sortKeys[0].column, A);
  EXPECT_EQ(d.sortKeys[0].ascending, 0);
  // An explicit key drops the other keys, and -1 marks an empty slot.
  EXPECT_EQ(d.sortKeys[1].column, -1);
  EXPECT_EQ(d.sortKeys[2].column, -1);
}

// Keeps each position and total reported, so a test can check how the progress moved.
class ProgressHost : public testing_support::ScriptedHost {
 public:
  void ProgressStep(int pos, int total) override { steps.push_back({pos, total}); }
  std::vector<std::pair<int, int>> steps;
};

TEST_F(SortTest, ShowsSortingMessageWithMovingPosition) {
  std::vector<RefRow> rows;
  for (int i = 0; i < 40; ++i) rows.push_back({i, "t", 0, 0, 40 - i, 0, 0, false});
  Build(rows, false);
  // The messages reach this host although it is not passed to SortTable.
  ProgressHost progressHost;
  run.def.sortKeys[0] = {4, 1};
  EXPECT_EQ(SortTable(run, {}, 10), 1);
  ASSERT_FALSE(progressHost.progress.empty());
  EXPECT_EQ(progressHost.progress.front(), "Sorting browser data ...");
  std::vector<int> positions;
  for (const auto& s : progressHost.steps) {
    EXPECT_EQ(s.second, 40);
    positions.push_back(s.first);
  }
  // 40 rows in runs of 10 report the start and then the end of each run.
  EXPECT_EQ(positions, (std::vector<int>{0, 10, 20, 30, 40}));
}

}  // namespace
