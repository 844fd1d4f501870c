// The list controls: type-ahead (shared rule, restart, idle reset), the
// combo and list box fills, and CSearchView's rows, counter, enabling and
// column layouts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/company/accver.h"
#include "core/values/listbox.h"
#include "platform/ui/app.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/harness.h"
#include "dialogs/basedlg.h"
#include "dialogs/listctl.h"
#include "dialogs/searchview.h"
#include "dialogs/typeahead.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

const char* kLayout = R"(dialog 9951 "Lists" 300 200
combo     101  10  10 120  80 "" droplist
list      102  10  30 120  80 ""
listview  103 140  10 150 120 ""
button    104  10 140  40  14 "&Add"
button    105  55 140  40  14 "&Edit"
button    106 100 140  40  14 "&Delete"
static    107 150 140 140   9 ""
static   1063  10 160 120   9 ""
picture  1062 140 160  10  10 "" hidden
button      1 190 180  50  14 "OK"
button      2 245 180  50  14 "Cancel"
)";

void Fill(core::ListboxServer& list, std::initializer_list<const char*> names) {
  list.Alloc(int(names.size()));
  int id = 10;
  for (const char* n : names) list.Add(n, id++);
  list.Sort();
  list.ShowAll();
}

class ListCtlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kLayout));
  }
  ModalScript script;
};

TEST(TypeAheadTest, APrefixThatMatchesNothingRestartsWithTheKeyAlone) {
  core::ListboxServer list;
  Fill(list, {"Abc", "A-1 Traders"});  // sorted: "A-1 Traders", "Abc"
  dialogs::TypeAhead t;
  int64_t now = 1000;
  t.clock = [&] { return now; };
  auto match = [&](int item, const std::string& p) { return list.MatchPrefix(list.VisibleEntry(item), p); };
  int sel = 1;  // Abc selected
  sel = t.Key('a', sel, 2, match);
  EXPECT_EQ(sel, 1);  // the start item first: Abc matches "a"
  sel = t.Key('1', sel, 2, match);
  EXPECT_EQ(list.NameAt(sel), "A-1 Traders");
  EXPECT_EQ(t.Prefix(), "a1");
  sel = t.Key('a', sel, 2, match);  // "a1a" matches nothing: "a" from the current row
  EXPECT_EQ(list.NameAt(sel), "A-1 Traders");
  EXPECT_EQ(t.Prefix(), "a");
  // A pause of 6 seconds forgets the prefix; 5 does not.
  now += 5;
  EXPECT_FALSE(t.Expire());
  EXPECT_EQ(t.Prefix(), "a");
  now += 1;
  EXPECT_TRUE(t.Expire());
  EXPECT_EQ(t.Prefix(), "");
  EXPECT_EQ(t.Key('x', 0, 2, match), -1);
  EXPECT_EQ(t.Prefix(), "x");
}

TEST(ListCounterTest, TextsByCountMaximumAndNoun) {
  struct Case {
    int count, maximum;
    const char* noun;
    const char* text;
  } cases[] = {
      {0, -1, "account", "No accounts"},       {1, -1, "account", "1 account"},
      {2, -1, "account", "2 accounts"},        {15000, 15000, "account", "15000 accounts (max. 15000)"},
      {0, 10, nullptr, ""},                    {7, -1, nullptr, "7"},
      {7, 10, nullptr, "7 (max. 10)"},         {1, 500, "group", "1 group (max. 500)"},
  };
  for (const Case& c : cases) EXPECT_EQ(dialogs::ListCounterText(c.count, c.maximum, c.noun), c.text) << c.count;
}

// Counters once read "1 entries" and "1 users".
TEST(ListCounterTest, CountTextTakesTheSingularForOneOnly) {
  struct Case {
    int count;
    const char* text;
  } cases[] = {{0, "0 entries"}, {1, "1 entry"}, {2, "2 entries"}, {-1, "-1 entries"}};
  for (const Case& c : cases) EXPECT_EQ(dialogs::CountText(c.count, "entry", "entries"), c.text) << c.count;
  EXPECT_EQ(dialogs::CountText(1, "user", "users"), "1 user");
}

TEST_F(ListCtlTest, ComboFillSelectsTheCurrentIdAndTypesAhead) {
  core::ListboxServer list;
  Fill(list, {"Cash", "Bank", "Capital", "Sales"});  // Bank, Capital, Cash, Sales
  dialogs::CListCombo combo;
  int ctrlN = 0;
  ui::Dialog dlg(9951);
  script.Expect(9951, [&](DialogDriver& d) {
    combo.Attach(d.dialog(), 101);
    d.dialog().OnClick(104, [&] { ++ctrlN; });
    combo.Init(&list, 10 /* Cash */, 104);
    combo.Fill();
    EXPECT_EQ(d.dialog().GetCount(101), 4);
    EXPECT_EQ(d.Text(101), "Cash");
    EXPECT_EQ(combo.GetSelId(), 10);
    d.Focus(101);
    d.Type("s");
    EXPECT_EQ(combo.GetSelId(), 13);  // Sales
    d.Type("x");  // "sx" names nothing: nothing is chosen
    EXPECT_EQ(combo.GetSelId(), -1);
    d.Type("a");  // nor by a later key of that name
    EXPECT_EQ(combo.GetSelId(), -1);
    d.Key('N', ui::KeyMods{true, false, false});
    EXPECT_EQ(ctrlN, 1);
    combo.SetCurId(99);  // not in the list: the first item
    combo.Fill();
    EXPECT_EQ(combo.GetSelId(), 11);
    EXPECT_EQ(combo.Prefix(), "");
    d.dialog().ShowDropDown(101, false);
    d.Click(2);
  });
  dlg.DoModal();
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

// A mistyped name chose nothing and kept choosing nothing: Backspace took no
// key back, so the name could not be mended short of closing the list. It
// takes back the last key typed and the shorter name chooses again.
TEST_F(ListCtlTest, BackspaceCouldNotMendAMistypedName) {
  struct Case {
    const char* typed;  // '<' is Backspace
    int32_t id;         // chosen after Enter, -1 none
  } cases[] = {
      {"cax<s", 12},   // Bank 10, Capital 11, Cash 12, Sales 13
      {"caxq<<s", 12}, // two wrong keys taken back
      {"cax<", 11},    // "ca": Capital, the first it names
      {"x<b", 10},     // back to nothing typed, then a new name
      {"s<<c", 11},    // more Backspaces than keys
      {"sx<<<", -1},   // nothing typed chooses nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    core::ListboxServer list;
    Fill(list, {"Bank", "Capital", "Cash", "Sales"});
    dialogs::CListCombo combo;
    ui::Dialog dlg(9951);
    script.Expect(9951, [&](DialogDriver& d) {
      combo.Attach(d.dialog(), 101);
      combo.Init(&list, 13);
      combo.Fill();
      d.Focus(101);
      for (const char* k = c.typed; *k; ++k) {
        if (*k == '<') d.Key(ui::kVkBack);
        else d.Type(std::string(1, *k));
      }
      d.Key(ui::kVkReturn);
      EXPECT_FALSE(d.Ended());
      EXPECT_EQ(combo.GetSelId(), c.id);
      d.Click(2);
    });
    dlg.DoModal();
  }
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

// Typing a name opens the list and moves its highlight to the typed row;
// Enter, Esc and Tab each commit that row and run the selection-change
// handling once, while the dialog keeps running.
TEST_F(ListCtlTest, TypedRowIsCommittedByEnterEscAndTabWithItsChangeHandling) {
  struct Case {
    const char* typed;
    int key;
    int32_t id;  // the row the typing reaches
  } cases[] = {
      {"sundryd", ui::kVkReturn, 14}, {"sug", ui::kVkReturn, 12},   {"sundryd", ui::kVkEscape, 14},
      {"sug", ui::kVkEscape, 12},     {"sundryd", ui::kVkTab, 14},  {"sug", ui::kVkTab, 12},
  };
  for (const Case& c : cases) {
    core::ListboxServer list;
    // Sorted: Rice 10, Salt 11, Sugar 12, Sundry Creditors 13, Sundry Debtors 14.
    Fill(list, {"Rice", "Salt", "Sugar", "Sundry Creditors", "Sundry Debtors"});
    dialogs::CListCombo combo;
    std::vector<int> changes;  // the selected id seen by each change handling
    bool ended = false;
    int focusAfter = -1;
    ui::Dialog dlg(9951);
    script.Expect(9951, [&](DialogDriver& d) {
      combo.Attach(d.dialog(), 101);
      d.dialog().On(101, ui::kSelChange, [&] { changes.push_back(combo.GetSelId()); });
      combo.Init(&list, 10);
      combo.Fill();
      d.Focus(101);
      d.Type(c.typed);
      d.Key(c.key);
      ended = d.Ended();
      focusAfter = d.FocusId();
      EXPECT_FALSE(d.dialog().IsDroppedDown(101)) << c.typed << " key " << c.key;
      EXPECT_EQ(combo.GetSelId(), c.id) << c.typed << " key " << c.key;
      d.Click(2);
    });
    dlg.DoModal();
    EXPECT_FALSE(ended) << "the key closes the list, not the dialog: " << c.typed << " key " << c.key;
    EXPECT_EQ(changes, std::vector<int>{c.id}) << c.typed << " key " << c.key;
    if (c.key == ui::kVkTab) {
      EXPECT_NE(focusAfter, 101) << c.typed;
    } else {
      EXPECT_EQ(focusAfter, 101) << c.typed << " key " << c.key;
    }
  }
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

// The row a box shows taken again (the master a refusal named, put back
// in its row by another computer) told its owner nothing: only a changed
// row did, so a field that records what the person chose never heard
// Enter or Tab on the name it showed. Every way of taking the row shown
// tells kCbnSelEndOk (after kSelChange when the row changed), before the
// key's own work (the default button); Esc, a Ctrl key, a box showing no
// row and an edit holding free text take nothing.
TEST_F(ListCtlTest, TheRowShownTakenAgainByEnterTabOrTheListIsTold) {
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate(R"(dialog 9953 "Taken Rows" 300 120
combo     101  10  10 120  80 "" droplist
combo     102  10  30 120  80 "" dropdown
combo     103  10  50 120  80 "" dropdown
button    104  10 100  40  14 "&Next" default
button      1 190 100  50  14 "OK"
button      2 245 100  50  14 "Cancel"
)"));
  using Keys = std::function<void(DialogDriver&)>;
  const ui::KeyMods ctrl{true, false, false}, shift{false, true, false}, alt{false, false, true};
  struct Case {
    const char* name;
    int box;
    Keys keys;
    std::vector<std::string> told;  // in order; "next" is the default button
  } cases[] = {
      {"Enter on the name shown", 101, [](DialogDriver& d) { d.Key(ui::kVkReturn); }, {"take 12", "next"}},
      {"Tab on the name shown", 101, [](DialogDriver& d) { d.Key(ui::kVkTab); }, {"take 12"}},
      {"Shift+Tab on the name shown", 101, [&](DialogDriver& d) { d.Key(ui::kVkTab, shift); }, {"take 12"}},
      {"Ctrl+Enter on the name shown", 101, [&](DialogDriver& d) { d.Key(ui::kVkReturn, ctrl); }, {"next"}},
      {"the list opened on it, Enter", 101,
       [&](DialogDriver& d) {
         d.Key(ui::kVkDown, alt);
         EXPECT_TRUE(d.dialog().IsDroppedDown(101));
         d.Key(ui::kVkReturn);
       },
       {"change 12", "take 12"}},
      {"the list opened on it, Tab", 101,
       [&](DialogDriver& d) {
         d.Key(ui::kVkDown, alt);
         d.Key(ui::kVkTab);
       },
       {"take 12"}},
      {"the list opened on it, Esc", 101,
       [&](DialogDriver& d) {
         d.Key(ui::kVkDown, alt);
         d.Key(ui::kVkEscape);
       },
       {}},
      {"another name typed, Enter", 101,
       [](DialogDriver& d) {
         d.Type("sa");
         d.Key(ui::kVkReturn);
       },
       {"change 13", "take 13"}},
      {"a name matching nothing typed, Enter", 101,
       [](DialogDriver& d) {
         d.Type("sx");
         d.Key(ui::kVkReturn);
       },
       {}},
      {"Enter on a box showing no row", 101,
       [](DialogDriver& d) {
         d.dialog().SetCurSel(101, -1);
         d.Key(ui::kVkReturn);
       },
       {"next"}},
      {"Enter on the name an edit box shows", 102, [](DialogDriver& d) { d.Key(ui::kVkReturn); }, {"take 12", "next"}},
      {"Tab on the name an edit box shows", 102, [](DialogDriver& d) { d.Key(ui::kVkTab); }, {"take 12"}},
      {"Enter on free text in an edit box", 103,
       [](DialogDriver& d) {
         d.dialog().SetText(103, "Zenith");
         d.Key(ui::kVkReturn);
       },
       {"next"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::ListboxServer list;
    Fill(list, {"Bank", "Capital", "Cash", "Sales"});  // Bank 10, Capital 11, Cash 12, Sales 13
    dialogs::CListCombo droplist, dropdown;
    std::vector<std::string> told;
    int focusAfter = -1;
    ui::Dialog dlg(9953);
    script.Expect(9953, [&](DialogDriver& d) {
      ui::Dialog& g = d.dialog();
      droplist.Attach(g, 101);
      dropdown.Attach(g, 102);
      for (dialogs::CListCombo* combo : {&droplist, &dropdown}) {
        combo->Init(&list, 12 /* Cash */);
        combo->Fill();
      }
      g.AddString(103, "Bank");
      g.AddString(103, "Cash");
      g.SetCurSel(103, 1);
      auto selected = [&](int box) {
        return box == 101 ? droplist.GetSelId() : box == 102 ? dropdown.GetSelId() : g.GetCurSel(103);
      };
      for (int box : {101, 102, 103}) {
        g.On(box, ui::kSelChange, [&, box] { told.push_back("change " + std::to_string(selected(box))); });
        g.On(box, ui::kCbnSelEndOk, [&, box] { told.push_back("take " + std::to_string(selected(box))); });
      }
      g.OnClick(104, [&] { told.push_back("next"); });
      d.Focus(c.box);
      c.keys(d);
      focusAfter = d.FocusId();
      EXPECT_FALSE(g.IsDroppedDown(c.box));
      EXPECT_FALSE(d.Ended());
      d.Click(2);
    });
    dlg.DoModal();
    EXPECT_EQ(told, c.told);
    if (std::string(c.name).find("Tab") != std::string::npos) { EXPECT_NE(focusAfter, c.box) << "Tab moves on"; }
  }
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

// A box filled before this program's account list changed may show a name
// its row no longer holds: taking it then chose a master the person never
// saw. Such a take gives no entry; a box that reloads itself shows the list
// as it is now, and the next take gives the entry.
TEST_F(ListCtlTest, ANameShownBeforeTheListChangedIsNoChoice) {
  for (const bool autoReload : {false, true}) {
    SCOPED_TRACE(autoReload ? "a box that reloads itself" : "a box filled once");
    core::ListboxServer list;
    Fill(list, {"Bank", "Capital", "Cash", "Sales"});  // Bank 10, Capital 11, Cash 12, Sales 13
    dialogs::CListCombo combo;
    std::vector<int> taken;
    int reloads = 0;
    ui::Dialog dlg(9951);
    script.Expect(9951, [&](DialogDriver& d) {
      combo.Attach(d.dialog(), 101);
      combo.Init(&list, 12, -1, -1, autoReload, [&] { ++reloads; });
      combo.Fill();
      d.dialog().On(101, ui::kCbnSelEndOk, [&] { taken.push_back(combo.TakenId()); });
      d.dialog().OnClick(104, [] {});
      d.dialog().SetDefId(104);
      d.Focus(101);
      d.Key(ui::kVkReturn);
      core::CAccVer::Bump();  // the account list changed here
      d.Key(ui::kVkReturn);
      d.Key(ui::kVkReturn);
      d.Click(2);
    });
    dlg.DoModal();
    EXPECT_EQ(taken, (autoReload ? std::vector<int>{12, -1, 12} : std::vector<int>{12, -1, -1}));
    EXPECT_EQ(reloads, autoReload ? 1 : 0);
  }
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

// Ctrl+V in an account box pasted free text into it ("Zenith Xp", naming
// no account, then shown in the box and sent on by Add); Ctrl+X and Ctrl+Z
// cut and undid. A Ctrl key that is not the box's own is taken and
// ignored: the text and the choice stay, and the list does not open. Its
// own two (Ctrl+N, Ctrl+F) still run their commands.
TEST_F(ListCtlTest, CtrlVPastedFreeTextIntoAnAccountBox) {
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate(R"(dialog 9952 "Account Box" 300 120
combo     101  10  10 120  80 "" dropdown
button    104  10 100  40  14 "&New"
button    105  55 100  40  14 "&Find"
button      1 190 100  50  14 "OK"
button      2 245 100  50  14 "Cancel"
)"));
  struct Case {
    char key;
    int added, found;  // the commands the key runs
  } cases[] = {{'V', 0, 0}, {'X', 0, 0}, {'Z', 0, 0}, {'G', 0, 0}, {'N', 1, 0}, {'F', 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("Ctrl+") + c.key);
    core::ListboxServer list;
    Fill(list, {"Bank", "Capital", "Cash", "Sales"});
    dialogs::CListCombo combo;
    int added = 0, found = 0;
    ui::Dialog dlg(9952);
    script.Expect(9952, [&](DialogDriver& d) {
      combo.Attach(d.dialog(), 101);
      d.dialog().OnClick(104, [&] { ++added; });
      d.dialog().OnClick(105, [&] { ++found; });
      combo.Init(&list, 12 /* Cash */, 104, 105);
      combo.Fill();
      d.Focus(101);
      ui::testing::SetClipboardUtf8("Zenith Xp");
      d.dialog().SetEditSel(101, 0, -1);  // the name shown, selected as Tab leaves it
      d.Key(c.key, ui::KeyMods{true, false, false});
      EXPECT_EQ(added, c.added);
      EXPECT_EQ(found, c.found);
      if (!c.added && !c.found) {
        EXPECT_EQ(d.Text(101), "Cash");
        EXPECT_EQ(combo.GetSelId(), 12);
        EXPECT_FALSE(d.dialog().IsDroppedDown(101));
      }
      d.dialog().ShowDropDown(101, false);
      d.Click(2);
    });
    dlg.DoModal();
  }
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

// A refill whose list lacks the current id selects the first entry only
// while the user can see and change it; a disabled combo is left empty.
TEST_F(ListCtlTest, DisabledComboRefillNeverTakesAnotherEntry) {
  core::ListboxServer list;
  Fill(list, {"Cash", "Bank"});
  dialogs::CListCombo combo;
  ui::Dialog dlg(9951);
  script.Expect(9951, [&](DialogDriver& d) {
    combo.Attach(d.dialog(), 101);
    combo.Init(&list, 99);
    d.dialog().Enable(101, false);
    combo.Fill();
    EXPECT_EQ(combo.GetSelId(), -1);
    combo.SetCurId(10);  // Cash is in the list: kept though disabled
    combo.Fill();
    EXPECT_EQ(combo.GetSelId(), 10);
    d.dialog().Enable(101, true);
    combo.SetCurId(99);
    combo.Fill();
    EXPECT_EQ(combo.GetSelId(), 11);  // Bank, the first
    d.Click(2);
  });
  dlg.DoModal();
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

TEST_F(ListCtlTest, ListBoxShowsThePrefixAndPunctuationChangesNothing) {
  core::ListboxServer list;
  Fill(list, {"A-1 Traders", "Abc", "Mysore Stores"});
  dialogs::CSearchListBox box;
  ui::Dialog dlg(9951);
  script.Expect(9951, [&](DialogDriver& d) {
    box.Attach(d.dialog(), 102);
    box.Init(&list, 12, false);
    box.Fill();
    EXPECT_EQ(box.GetSelId(), 12);
    d.Focus(102);
    d.Type("a1");
    EXPECT_EQ(box.GetSelId(), 10);
    EXPECT_EQ(d.Text(1063), "a1");
    EXPECT_TRUE(d.dialog().IsVisible(1062));
    d.Type(" -.");
    EXPECT_EQ(box.GetSelId(), 10);
    EXPECT_EQ(box.Prefix(), "a1");
    int64_t later = dialogs::TypeAhead::DefaultClock() + 6;
    box.TypeAheadState().clock = [later] { return later; };
    box.Tick();
    EXPECT_EQ(d.Text(1063), "");
    EXPECT_FALSE(d.dialog().IsVisible(1062));
    d.Click(2);
  });
  dlg.DoModal();
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

TEST_F(ListCtlTest, SearchViewCountsEnablesAndSelects) {
  core::ListboxServer list;
  dialogs::CSearchView view;
  ui::Dialog dlg(9951);
  script.Expect(9951, [&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    view.Attach(g, 103);
    view.SetCellText([&](int, int entry, int col) { return col == 0 ? list.EntryName(entry) : std::string("x"); });
    list.Alloc(1);
    list.ShowAll();
    view.Init(&list, -1, {{"Name", 70, false}, {"Balance", 1, true}}, 104, 105, 106, 15000, 107, "account");
    EXPECT_EQ(view.Columns()[1].width, 2);  // raised to 2
    view.SaveSel();
    view.Reload();
    view.RestoreSel();
    EXPECT_EQ(d.Text(107), "No accounts");
    EXPECT_FALSE(g.IsEnabled(105));
    EXPECT_FALSE(g.IsEnabled(106));
    EXPECT_TRUE(g.IsEnabled(104));
    EXPECT_EQ(view.GetSelId(), -1);

    Fill(list, {"Only"});
    view.Reload();
    view.RestoreSel();
    EXPECT_EQ(d.Text(107), "1 account (max. 15000)");
    EXPECT_TRUE(g.IsEnabled(105));
    EXPECT_EQ(view.GetSelId(), 10);

    list.Alloc(15000);
    for (int i = 0; i < 15000; ++i) list.Add("Party " + std::to_string(100000 + i), i);
    list.Sort();
    list.ShowAll();
    view.SetCurId(14999);
    view.Reload();
    EXPECT_EQ(view.GetSelId(), 14999);
    view.SaveSel();
    view.RestoreSel();
    EXPECT_EQ(d.Text(107), "15000 accounts (max. 15000)");
    EXPECT_FALSE(g.IsEnabled(104));
    EXPECT_EQ(g.GetRowCount(103), 15000);
    EXPECT_EQ(g.GetCell(103, 14999, 0), "Party 114999");
    view.SelectRow(20000);  // clamped to the last row
    EXPECT_EQ(view.GetSelRow(), 14999);
    d.Focus(103);
    d.Type("party1000");
    EXPECT_EQ(view.GetSelId(), 0);
    d.Click(2);
  });
  dlg.DoModal();
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

TEST(ListLayoutTest, RecordsRoundTripAt64BytesAndOrderColumns) {
  dialogs::ListColLayout rec{33, 1, -2, "Custom Field 1"};
  uint8_t bytes[dialogs::kListColLayoutSize];
  dialogs::EncodeListColLayout(rec, bytes);
  EXPECT_EQ(bytes[0], 33);
  EXPECT_EQ(bytes[4], 1);
  EXPECT_EQ(bytes[8], 0xFE);
  EXPECT_EQ(bytes[11], 0xFF);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 12)), "Custom Field 1");
  dialogs::ListColLayout back = dialogs::DecodeListColLayout(bytes);
  EXPECT_EQ(back.width, 33u);
  EXPECT_EQ(back.order, -2);
  EXPECT_EQ(back.title, "Custom Field 1");

  std::vector<dialogs::ListColDef> defs = {
      {"Name", 40, false, false, false}, {"Code", 10, false, true, false}, {"Balance", 20, true, false, false},
      {"Custom Field 1", 15, false, false, true}};
  std::vector<dialogs::ListColLayout> layout = {{40, 0, 2, ""}, {10, 1, 0, ""}, {25, 0, 1, ""}, {15, 0, 1, "Colour"}};
  std::vector<dialogs::ListCol> cols;
  dialogs::CSearchView::OrderColumns(defs, layout, cols);
  ASSERT_EQ(cols.size(), 3u);  // the hidden Code is left out
  EXPECT_EQ(cols[0].title, "Balance");  // order 1, lower index first
  EXPECT_EQ(cols[0].width, 25);
  EXPECT_TRUE(cols[0].right);
  EXPECT_EQ(cols[1].title, "Colour");  // title from the layout
  EXPECT_EQ(cols[2].title, "Name");
}

TEST(ListLayoutTest, ALayoutFileOfTheWrongSizeIsIgnored) {
  testing_support::TempDir dir;
  std::vector<dialogs::ListColDef> defs = {{"Name", 60, false, false, false}, {"Code", 20, false, true, false}};
  dialogs::CSearchView view;
  view.userFile = [&](const std::string& name) { return dir / name; };
  view.SetLayoutId(7);
  EXPECT_EQ(view.LayoutPath(), dir / "lb0007");
  std::vector<dialogs::ListColLayout> layout;
  std::vector<dialogs::ListCol> cols;
  view.LoadLayout(defs, layout, cols);  // no file: the defaults
  ASSERT_EQ(cols.size(), 1u);
  EXPECT_EQ(layout[1].hidden, 1u);

  // A saved layout comes back: Code shown first and wider.
  layout[1] = {30, 0, -1, ""};
  view.SaveLayout(defs, layout, cols);
  EXPECT_EQ(testing_support::ReadFileBytes(dir / "lb0007").size(), 128u);
  std::vector<dialogs::ListColLayout> again;
  view.LoadLayout(defs, again, cols);
  ASSERT_EQ(cols.size(), 2u);
  EXPECT_EQ(cols[0].title, "Code");
  EXPECT_EQ(cols[0].width, 30);

  // A list that lost a column definition falls back to its defaults.
  std::vector<dialogs::ListColDef> fewer = {defs[0]};
  fewer.push_back({"Balance", 20, true, false, false});
  fewer.push_back({"Town", 20, false, false, false});
  view.LoadLayout(fewer, again, cols);
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_EQ(cols[0].title, "Name");
  EXPECT_EQ(cols[1].width, 20);
}

// The layout file was written with a stream that followed a link planted in
// its place (writing another user's file) and waited for a reader on a pipe
// forever. Now read only as a plain file and replaced whole: the link's
// target keeps its bytes, a pipe holds nothing up, and the saved layout
// comes back.
TEST(ListLayoutTest, ALayoutFileWasWrittenThroughALinkOrWaitedOnAPipe) {
  std::vector<dialogs::ListColDef> defs = {{"Name", 60, false, false, false}, {"Code", 20, false, true, false}};
  for (const char* kind : {"link", "pipe"}) {
    SCOPED_TRACE(kind);
    testing_support::TempDir dir;
    const std::string path = dir / "lb0007", victim = dir / "victim";
    testing_support::WriteFileBytes(victim, std::string(128, 'v'));
    if (kind == std::string("link")) {
      ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
    } else {
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    }
    dialogs::CSearchView view;
    view.userFile = [&](const std::string& name) { return dir / name; };
    view.SetLayoutId(7);
    std::vector<dialogs::ListColLayout> layout;
    std::vector<dialogs::ListCol> cols;
    view.LoadLayout(defs, layout, cols);  // not a plain file: the defaults
    ASSERT_EQ(cols.size(), 1u);
    layout[1] = {30, 0, -1, ""};
    view.SaveLayout(defs, layout, cols);
    EXPECT_EQ(testing_support::ReadFileBytes(victim), std::string(128, 'v'));
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    std::vector<dialogs::ListColLayout> again;
    view.LoadLayout(defs, again, cols);
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(cols[0].title, "Code");
  }
}

}  // namespace
