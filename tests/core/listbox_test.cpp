// ListboxServer: sorting, filters, checks, lookups and type-ahead.
#include <gtest/gtest.h>

#include "core/values/listbox.h"

using core::ListboxServer;

namespace {

// Sort fixes the entry order the tests count on, then ShowAll puts every entry in the visible
// list. The capacity leaves room for two more entries.
ListboxServer Filled(std::initializer_list<std::pair<const char*, int>> items) {
  ListboxServer l;
  l.Alloc(int(items.size()) + 2);
  for (auto& [name, id] : items) l.Add(name, id);
  l.Sort();
  l.ShowAll();
  return l;
}

std::vector<std::string> VisibleNames(const ListboxServer& l) {
  std::vector<std::string> v;
  for (int i = 0; i < l.VisibleCount(); ++i) v.push_back(l.NameAt(i));
  return v;
}

}  // namespace

TEST(ListboxServer, SortIsCaseBlindAndStable) {
  ListboxServer l = Filled({{"beta", 1}, {"Alpha", 2}, {"alpha", 3}, {"ALPHA", 4}, {"Gamma", 5}});
  EXPECT_EQ(VisibleNames(l), (std::vector<std::string>{"Alpha", "alpha", "ALPHA", "beta", "Gamma"}));
  // The ids tell the three spellings apart: 2, 3, 4 is the order they were added in, so equal
  // names keep it.
  EXPECT_EQ(l.IdAt(0), 2);
  EXPECT_EQ(l.IdAt(2), 4);
}

TEST(ListboxServer, NamesCutToFifty) {
  ListboxServer l;
  l.Alloc(1);
  l.Add(std::string(70, 'x'), 9, true);
  EXPECT_EQ(l.EntryName(0).size(), 50u);
  EXPECT_EQ(l.FlagsOf(0), ListboxServer::kMarked);
  // Alloc(1) left room for one entry, so this Add is dropped and Count stays 1.
  l.Add("beyond capacity", 10);
  EXPECT_EQ(l.Count(), 1);
}

TEST(ListboxServer, TypeAheadPrefix) {
  // Sorting weighs punctuation ("A." before "ab", "ab-" before "Aba"), so entries 0 to 3 hold ids
  // 1 to 4. Matching skips it in the names: "ABCT" runs through "A.B.C. T".
  ListboxServer l = Filled({{"A.B.C. Traders", 1}, {"ab-c", 2}, {"Abacus", 3}, {"xyz", 4}});
  struct Case {
    const char* typed;
    std::vector<int> matches;  // ids whose entries match
    int firstVisible;
  } cases[] = {
      {"abc", {1, 2}, 0},
      {"ABCT", {1}, 0},
      {"aba", {3}, 2},
      {"a.b", {}, -1},   // typed punctuation never matches
      {"abcd", {}, -1},
      {"abc-traders", {}, -1},
      {"xyz1", {}, -1},  // the name ends first
      {"X", {4}, 3},
  };
  for (const Case& c : cases) {
    std::vector<int> got;
    for (int e = 0; e < l.Count(); ++e)
      if (l.MatchPrefix(e, c.typed)) got.push_back(l.IdOfEntry(e));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.matches) << c.typed;
    EXPECT_EQ(l.FindPrefix(c.typed), c.firstVisible) << c.typed;
  }
  l.Hide(1);
  l.Hide(2);
  l.ApplyFilter();
  EXPECT_EQ(l.FindPrefix("abc"), -1);  // only visible entries count
}

TEST(ListboxServer, FilterChecksAndLookups) {
  // Sorted, entries 0 to 3 are a, b, c, d. Hide takes an id, but SetCheck and ToggleCheck take
  // visible positions: with b hidden, position 1 is c, which is entry 2.
  ListboxServer l = Filled({{"d", 40}, {"a", 10}, {"c", 30}, {"b", 20}});
  l.Hide(20);
  l.ApplyFilter();
  EXPECT_EQ(VisibleNames(l), (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(l.VisibleIndexOf(30), 1);
  EXPECT_EQ(l.VisibleIndexOf(20), 0);  // hidden: 0, the same as the first entry
  EXPECT_FALSE(l.IsVisible(20));
  EXPECT_EQ(l.FirstId(), 10);
  l.SetCheck(1, false);  // uncheck "c"
  l.ToggleCheck(0);      // uncheck "a"
  std::vector<int32_t> ids;
  // Only d qualifies: a and c are unchecked, and b is checked but hidden.
  l.GetCheckedIds(ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{40}));
  // Goes by the check alone, so the hidden b comes back while a and c go.
  l.ShowChecked();
  EXPECT_EQ(VisibleNames(l), (std::vector<std::string>{"b", "d"}));
  EXPECT_EQ(l.FlagsOf(0), ListboxServer::kHidden | ListboxServer::kUnchecked);
  l.ShowAll();  // every entry visible, the unchecked bits kept
  EXPECT_EQ(l.VisibleCount(), 4);
  EXPECT_FALSE(l.IsChecked(0));
  EXPECT_TRUE(l.IsChecked(1));
  EXPECT_EQ(l.FlagsOf(0), ListboxServer::kUnchecked);
  l.UncheckAll();
  l.SetCheckEntry(3, true);
  // The vector still holds 40 from the first call; a single 40 afterwards shows that its content
  // is replaced, not added to.
  l.GetCheckedIds(ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{40}));
  l.HideAll();
  l.ApplyFilter();
  EXPECT_EQ(l.VisibleCount(), 0);
  l.ClearFlags();
  l.ApplyFilter();
  EXPECT_EQ(l.VisibleCount(), 4);
}

TEST(ListboxServer, NamesFindAndRemove) {
  ListboxServer l = Filled({{"Cash", 0}, {"Bank", 7}, {"cash", 9}});
  EXPECT_EQ(l.NameOf(7), "Bank");
  EXPECT_EQ(l.NameOf(99), "");
  std::string name = "junk";
  l.GetName(99, name);
  EXPECT_EQ(name, "");
  int pos = -1;
  // The search starts after pos: from -1 it finds entry 1, then entry 2, then nothing. Id 0 is a
  // real id, so only -1 means not found.
  EXPECT_EQ(l.FindName("CASH", &pos), 0);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(l.FindName("CASH", &pos), 9);
  EXPECT_EQ(l.FindName("CASH", &pos), -1);
  EXPECT_EQ(l.FindNameWhere("cash", [](int32_t id) { return id > 5; }), 9);
  l.SetName(7, "Bank of Baroda");
  EXPECT_EQ(l.NameOf(7), "Bank of Baroda");
  l.Hide(9);
  l.ApplyFilter();
  // Remove takes an id: "Cash" with id 0 goes, not entry 0. The hidden id 9 is visible again
  // afterwards with no further call.
  l.Remove(0);
  EXPECT_EQ(l.Count(), 2);
  EXPECT_EQ(VisibleNames(l), (std::vector<std::string>{"Bank of Baroda", "cash"}));
  EXPECT_EQ(l.IdOfEntry(1), 9);
}
