// The custom-field dialogs driven as a user would: pages of values, the
// stored forms of flags and dates, the history ring, the field list.
#include <gtest/gtest.h>

#include "core/company_context.h"
#include "core/date.h"
#include "dialogs/basedlg.h"
#include "masters/custom/cusdatadlg.h"
#include "masters/custom/cushistdlg.h"
#include "masters/custom/cuslst.h"
#include "masters/custom/edcusfld.h"
#include "model/custom/cusdata.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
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
    shell::SetReturnForNextField(false);
    core::CompanyContext& c = core::CompanyCtx();
    c.dateFormat = 0;
    c.curDate = core::MakeDate(c.firstMonth + 3, 10);
    masters::InstallCustomFieldDialogs();
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    model::CusData().dialogs = {};
    StoreTest::TearDown();
  }
  static model::CCusData& cd() { return model::CusData(); }
  ModalScript script;
};

TEST_F(CusDlgTest, TwentyFiveFieldsShowTwentyFourThenOne) {
  model::CusPlace p;
  for (int i = 0; i < 25; ++i) {
    model::CCusData::InitField(p.defs[size_t(i)], i);
    p.defs[size_t(i)].name = "F" + std::to_string(i);
  }
  p.count = 25;
  std::string block;
  masters::CCusDataDlg dlg(60, p, block, nullptr, 0, 0, 0, false);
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
  masters::CCusDataDlg dlg(60, p, block, nullptr, 0, 0, 0, false);
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);  // no answer announced: it never shows
  EXPECT_EQ(block, "x\ty");
  // A mask that hides everything does the same, whatever the fields' own bits.
  model::CusPlace q = PlaceOf({{"A", model::kCftString}});
  uint8_t mask[50] = {1};
  masters::CCusDataDlg dlg2(60, q, block, mask, 0, 0, 0, false);
  EXPECT_EQ(dlg2.DoModal(), ui::kIdCancel);
}

TEST_F(CusDlgTest, StoredFormsByType) {
  model::CusPlace p = PlaceOf({{"Paid", model::kCftFlag},
                               {"Due", model::kCftDate},
                               {"Rate", model::kCftAmtDig0 + 3},
                               {"Boxes", model::kCftNumber},
                               {"Note", model::kCftString}});
  std::string block;  // every value empty
  masters::CCusDataDlg dlg(60, p, block, nullptr, 0, 0, 0, false);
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
  masters::CCusDataDlg dlg(60, p, block, nullptr, 0, 0, 0, false);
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
  EXPECT_EQ(cd().EditValues(2, block, nullptr, 0, 0, 0, 0), 1);
  EXPECT_EQ(block, "Red");
}

}  // namespace
