// The custom-field dialogs driven as a user would: pages of values, the
// stored forms of flags and dates, the history ring, the field list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/values/company_context.h"
#include "core/values/date.h"
#include "dialogs/basedlg.h"
#include "masters/custom/cusdatadlg.h"
#include "masters/custom/cushistdlg.h"
#include "masters/custom/cuslst.h"
#include "masters/custom/edcusfld.h"
#include "model/custom/cusdata.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "platform/ui/sys.h"
#include "tests/model/store_fixture.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

model::CusPlace PlaceOf(std::initializer_list<std::pair<const char*, int32_t>> fields) {
  model::CusPlace p;
  for (auto [name, type] : fields) {
    model::CusFldDef& d = p.defs[size_t(p.count)];
    model::CCusData::InitField(d, p.count);
    d.name = name;
    d.type = type;
    ++p.count;
  }
  return p;
}

class CusDlgTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ui::EnsureApplication();
    dialogs::SetReturnForNextField(false);
    core::CompanyContext& c = core::CompanyCtx();
    c.dateFormat = 0;
    c.curDate = core::MakeDate(c.firstMonth + 3, 10);
    masters::InstallCustomFieldDialogs(joins);
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    model::CusData().dialogs = {};
    StoreTest::TearDown();
  }
  static model::CCusData& cd() { return model::CusData(); }
  ModalScript script;
  core::Joins joins;
};

TEST_F(CusDlgTest, TwentyFiveFieldsShowTwentyFourThenOne) {
  model::CusPlace p;
  for (int i = 0; i < 25; ++i) {
    model::CCusData::InitField(p.defs[size_t(i)], i);
    p.defs[size_t(i)].name = "F" + std::to_string(i);
  }
  p.count = 25;
  std::string block;
  masters::CCusDataDlg dlg(60, p, block, {.record = 0, .index = 0, .row = 0});
  script.Expect(150, [](DialogDriver& d) {
    ui::Dialog& w = d.dialog();
    EXPECT_TRUE(w.IsVisible(2087 + 2 * 23));  // slot 23 holds field 23
    EXPECT_EQ(w.GetText(2086 + 2 * 23), "F23 :");
    EXPECT_TRUE(w.IsEnabled(1335));
    EXPECT_FALSE(w.IsEnabled(1336));
    d.Click(1335);
    EXPECT_EQ(w.GetText(2086), "F24 :");
    EXPECT_TRUE(w.IsVisible(2087));
    EXPECT_FALSE(w.IsVisible(2086 + 2));  // the second slot is empty
    EXPECT_FALSE(w.IsEnabled(1335));
    EXPECT_TRUE(w.IsEnabled(1336));
    d.SetText(2087, "last");
    d.Click(1);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(model::CCusData::ValueOf(block, 24), "last");
}

TEST_F(CusDlgTest, AllHiddenGivesCancelAtOnce) {
  model::CusPlace p = PlaceOf({{"A", model::kCftString}, {"B", model::kCftString}});
  for (int i = 0; i < 2; ++i) p.defs[size_t(i)].flags |= model::kCffHidden;
  std::string block = "x\ty";
  masters::CCusDataDlg dlg(60, p, block, {.record = 0, .index = 0, .row = 0});
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);  // no answer announced: it never shows
  EXPECT_EQ(block, "x\ty");
  // A mask that hides everything does the same, whatever the fields' own bits.
  model::CusPlace q = PlaceOf({{"A", model::kCftString}});
  uint8_t mask[50] = {1};
  masters::CCusDataDlg dlg2(60, q, block, {.hiddenMask = mask, .record = 0, .index = 0, .row = 0});
  EXPECT_EQ(dlg2.DoModal(), ui::kIdCancel);
}

TEST_F(CusDlgTest, StoredFormsByType) {
  model::CusPlace p = PlaceOf({{"Paid", model::kCftFlag},
                               {"Due", model::kCftDate},
                               {"Rate", model::kCftAmtDig0 + 3},
                               {"Boxes", model::kCftNumber},
                               {"Note", model::kCftString}});
  std::string block;  // every value empty
  masters::CCusDataDlg dlg(60, p, block, {.record = 0, .index = 0, .row = 0});
  const int32_t cur = core::CompanyCtx().curDate;
  script.Expect(150, [](DialogDriver& d) {
    // Flag: an empty value shows "No", the first of the sorted entries.
    EXPECT_TRUE(d.dialog().IsVisible(2158));
    EXPECT_EQ(d.dialog().GetItemText(2158, d.dialog().GetCurSel(2158)), "No");
    EXPECT_TRUE(d.dialog().IsVisible(2134 + 1));  // the date uses the number edit
    d.SetText(2134 + 1, "5");                     // a day alone
    d.SetText(2134 + 2, "12.5");
    d.SetText(2134 + 3, "42");
    d.SetText(2087 + 8, "tea");
    d.Click(1);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  core::PackedDate expect = core::MakeDate(core::MonthOf(cur), 5);
  EXPECT_EQ(model::CCusData::ValueOf(block, 0), "No");
  EXPECT_EQ(model::CCusData::ValueOf(block, 1), std::string(core::DateText(expect, 1)));
  EXPECT_EQ(model::CCusData::ValueOf(block, 2), "12.500");
  EXPECT_EQ(model::CCusData::ValueOf(block, 3), "42");
  EXPECT_EQ(model::CCusData::ValueOf(block, 4), "tea");
}

TEST_F(CusDlgTest, DateThatDoesNotParseIsRefused) {
  model::CusPlace p = PlaceOf({{"Due", model::kCftDate}});
  std::string block = "01/02/2025";
  masters::CCusDataDlg dlg(60, p, block, {.record = 0, .index = 0, .row = 0});
  host.ExpectMessage(130);  // the parser says why
  script.Expect(150, [](DialogDriver& d) {
    d.SetText(2134, "abc");
    d.Click(1);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), 2134);
    d.Click(2);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_EQ(block, "01/02/2025");
}

TEST_F(CusDlgTest, HistoryHoldsFortyAndTheRingRestartsAtTheFirst) {
  ASSERT_EQ(cd().AddField(60, "Approved By", model::kCftString), 1);
  const model::CusFldDef* def = cd().GetField(60, 0);
  ASSERT_NE(def, nullptr);
  ASSERT_GT(def->histId, 0);
  int32_t hist = def->histId;
  uint32_t flags = 0;
  masters::CEdCusHist dlg(hist, flags, "Approved By");
  script.Expect(354, [this](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "History for custom field 'Approved By'");
    for (int i = 0; i < 40; ++i) {
      std::string value = "V" + std::string(i < 10 ? "0" : "") + std::to_string(i);
      script.Expect(132, [value](DialogDriver& p) {
        EXPECT_EQ(p.dialog().GetWindowText(), "Custom Field History");
        p.SetText(1005, value);
        p.Click(1);
      });
      d.Click(1013);
    }
    EXPECT_EQ(d.dialog().GetCount(1004), 40);
    d.Click(1013);  // the 41st: nothing asked, nothing added
    EXPECT_EQ(d.dialog().GetCount(1004), 40);
    d.Click(2053);  // only listed values
    EXPECT_FALSE(d.dialog().IsEnabled(2054));
    d.Click(1);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(flags & (model::kCffList | model::kCffNoUpdate), uint32_t(model::kCffList | model::kCffNoUpdate));
  model::CusHist rec;
  ASSERT_EQ(cd().ReadHist(hist, rec), 1);
  EXPECT_EQ(rec.count, 40);
  EXPECT_EQ(rec.next, 0);
  // The next new value overwrites the first of the sorted list.
  cd().AddHistory(60, "NEW");
  ASSERT_EQ(cd().ReadHist(hist, rec), 1);
  EXPECT_EQ(rec.values[0], "NEW");
  EXPECT_EQ(rec.values[1], "V01");
}

// A history value is typed into the "Custom Field History" prompt as any
// custom text is: a character the code page lacks is refused as it is typed
// (61421 names it) and only what the code page holds is kept.
TEST_F(CusDlgTest, HistoryPromptRefusesCharactersTheCodePageLacks) {
  ASSERT_EQ(cd().AddField(60, "Approved By", model::kCftString), 1);
  int32_t hist = cd().GetField(60, 0)->histId;
  uint32_t flags = 0;
  masters::CEdCusHist dlg(hist, flags, "Approved By");
  host.AllowMessage(61421);
  script.Expect(354, [this](DialogDriver& d) {
    script.Expect(132, [](DialogDriver& p) {
      p.Focus(1005);
      p.TypeUtf8("\u00e9\u20b9a\u0928");  // the rupee sign and a Devanagari letter refused
      EXPECT_EQ(p.dialog().GetText(1005), "\xe9" "a");
      p.Key(ui::kVkReturn);
    });
    d.Click(1013);
    ASSERT_EQ(d.dialog().GetCount(1004), 1);
    script.Expect(132, [](DialogDriver& p) {
      p.Focus(1005);
      p.Key(ui::kVkEnd);
      p.TypeUtf8("\u0915");
      EXPECT_EQ(p.dialog().GetText(1005), "\xe9" "a");
      p.Key(ui::kVkReturn);
    });
    d.Click(1005);
    d.Click(1);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  const std::vector<int> shown = host.MessageIds();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 61421), 3) << "each refused entry is named";
  model::CusHist rec;
  ASSERT_EQ(cd().ReadHist(hist, rec), 1);
  ASSERT_EQ(rec.count, 1);
  EXPECT_EQ(rec.values[0], "\xe9" "a");
}

TEST_F(CusDlgTest, FieldListRefusesBlankAndDuplicateNamesAndHides) {
  model::CusPlace p = PlaceOf({{"Timing", model::kCftString}});
  masters::CEdCusFld dlg(p, "Custom fields for Items");
  host.ExpectMessage(57684);
  host.ExpectMessage(61207);
  script.Expect(147, [this](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Custom fields for Items");
    script.Expect(149, [](DialogDriver& e) {
      e.Click(1);  // blank
      EXPECT_FALSE(e.Ended());
      e.SetText(1000, "TIMING");
      e.Click(1);  // duplicate without regard to case
      EXPECT_FALSE(e.Ended());
      e.SetText(1000, "Due");
      e.Select(1337, 4);
      e.Click(1);
    });
    script.Expect(149, [](DialogDriver& e) { e.Click(2); });  // Add offers the next one
    d.Click(1013);
    EXPECT_EQ(d.dialog().GetRowCount(1004), 2);
    EXPECT_EQ(d.dialog().GetCell(1004, 1, 2), "Date");
    d.Select(1004, 0);
    d.Click(1259);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 0), "Hidden");
    EXPECT_EQ(d.dialog().GetText(1259), "&Unhide");
    d.Click(1);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  ASSERT_EQ(p.count, 2);
  EXPECT_EQ(p.defs[1].name, "Due");
  EXPECT_EQ(p.defs[1].type, model::kCftDate);
  EXPECT_TRUE(p.defs[0].flags & model::kCffHidden);
}

TEST_F(CusDlgTest, MovingThenCancelAsksNothing) {
  model::CusPlace p = PlaceOf({{"A", model::kCftString}, {"B", model::kCftString}});
  masters::CEdCusFld dlg(p, "x");
  script.Expect(147, [](DialogDriver& d) {
    d.Select(1004, 1);
    d.Click(1369);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 1), "B");
    d.Click(2);  // no 1381: moving is not a change
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_EQ(p.defs[0].order, 0);
}

TEST_F(CusDlgTest, EditValuesThroughTheModelSeam) {
  ASSERT_EQ(cd().AddField(2, "Colour", model::kCftString), 1);
  std::string block;
  script.Expect(150, [](DialogDriver& d) {
    d.SetText(2087, "Red");
    d.Click(1);
  });
  EXPECT_EQ(cd().EditValues(2, block, {.record = 0, .index = 0, .row = 0}), 1);
  EXPECT_EQ(block, "Red");
}

// A Number typed as 99999999999999 was stored as -2147483648 without a word
// and entered the history; an Amount pasted as "12abc" was stored as 12.00;
// texts outside the company's code page were stored as other bytes. Each
// field type is given here what a person types (keys, or a paste of what
// the keys would not let through) and Enter: what is stored, or the message
// that refuses it, the dialog left open (Esc then) and nothing stored. A
// character the code page lacks is refused as it is typed (the field keeps
// the rest), so Enter then stores what is left.
TEST_F(CusDlgTest, TypedValuesAreStoredAsTypedOrRefusedWithAMessage) {
  constexpr int kPlace = 2;
  ASSERT_EQ(cd().AddField(kPlace, "Boxes", model::kCftNumber), 1);
  ASSERT_EQ(cd().AddField(kPlace, "Rate", model::kCftAmount), 1);
  ASSERT_EQ(cd().AddField(kPlace, "Due", model::kCftDate), 1);
  ASSERT_EQ(cd().AddField(kPlace, "Note", model::kCftString), 1);
  const int controls[] = {2134, 2134 + 1, 2134 + 2, 2087 + 2 * 3};  // by field index
  std::string sixty;
  for (int i = 0; i < 60; ++i) sixty += "\u00e9";
  struct Case {
    const char* what;
    int field;
    std::string typed;  // UTF-8, as the keyboard gives it
    bool paste;
    std::string stored;  // Windows-1252
    int message;
    bool whileTyping = false;  // refused key by key; Enter then stores
  } const cases[] = {
      {"a number", 0, "42", false, "42", 0},
      {"the largest number", 0, "2147483647", false, "2147483647", 0},
      {"the smallest number, pasted", 0, "-2147483648", true, "-2147483648", 0},
      {"a number past 32 bits", 0, "99999999999999", false, "", 61452},
      {"a number one past the largest", 0, "2147483648", false, "", 61452},
      {"a number with letters, pasted", 0, "12abc", true, "", 61451},
      {"an amount", 1, "1234.5", false, "1234.50", 0},
      {"an amount with letters typed: the keys let only the digits in", 1, "12abc", false, "12.00", 0},
      {"an amount with letters, pasted", 1, "12abc", true, "", 61451},
      {"an amount with a grouping comma, pasted", 1, "1,234", true, "", 61451},
      {"an amount past the record limit", 1, "999999999999.5", false, "", 61452},
      // "1000000000000.00" would not read back: the thirteenth digit is refused.
      {"an amount of thirteen digits", 1, "1000000000000.50", false, "100000000000.50", 61422, true},
      {"a date", 2, "15/05/2025", false, "15/05/2025", 0},
      {"a date that is no date", 2, "abc", false, "", 130},
      // First for this field, which then opens empty.
      {"a text with the rupee sign and Devanagari", 3, "\u00e9\u20b9\u0928\u092ea", false, "\xe9" "a", 61421, true},
      {"a text in the code page", 3, "Caf\u00e9 \u20ac5", false, "Caf\xe9 \x80" "5", 0},
      {"sixty accented letters", 3, sixty, false, std::string(60, '\xe9'), 0},
      // The tab separates the values of a block: kept inside one, it would
      // move every later field along by one.
      {"a text with a tab, pasted", 3, "left\tright", true, "", 61455},
      // U+0081 would come back from the edit as the byte 0x81, which the code
      // page leaves undefined and no other door lets in: the paste is refused
      // as it is made, the field stays empty.
      {"a text with the control character U+0081, pasted", 3, "a\u0081b", true, "", 61421, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string& typed = c.typed;
    const std::string& stored = c.stored;
    std::vector<std::string> before;
    cd().FillHistCombo(kPlace, c.field, before);
    if (c.whileTyping) host.AllowMessage(c.message);
    else if (c.message) host.ExpectMessage(c.message);
    const int ctl = controls[c.field];
    script.Expect(150, [&](DialogDriver& d) {
      d.Focus(ctl);
      if (c.paste) {
        ui::SetClipboardText(typed);
        d.Key('V', ui::KeyMods{true, false, false});
      } else {
        d.TypeUtf8(typed);
      }
      if (c.whileTyping) {
        EXPECT_EQ(d.dialog().GetText(ctl), stored);
      }
      d.Key(ui::kVkReturn);
      if (!c.message || c.whileTyping) return;
      EXPECT_FALSE(d.Ended()) << "refused: the dialog stays open";
      EXPECT_EQ(d.FocusId(), ctl);
      d.Key(ui::kVkEscape);
    });
    std::string block;
    const bool refused = c.message && !c.whileTyping;
    EXPECT_EQ(cd().EditValues(kPlace, block, {.record = 0, .index = 0, .row = 0}), refused ? 0 : 1);
    EXPECT_EQ(model::CCusData::ValueOf(block, c.field), stored);
    std::vector<std::string> after;
    cd().FillHistCombo(kPlace, c.field, after);
    if (c.whileTyping) {
      const std::vector<int> shown = host.MessageIds();
      EXPECT_NE(std::find(shown.begin(), shown.end(), c.message), shown.end()) << "the refused key is named";
    }
    if (refused) {
      EXPECT_EQ(after, before) << "nothing refused enters the history";
    } else if (!stored.empty()) {
      EXPECT_NE(std::find(after.begin(), after.end(), stored), after.end());
    }
  }
}

}  // namespace
