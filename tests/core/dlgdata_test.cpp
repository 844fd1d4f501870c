// Dialog data exchange over a map of control values.
#include <gtest/gtest.h>

#include <map>

#include "core/values/company_context.h"
#include "core/values/dlgdata.h"
#include "tests/support/scripted_host.h"

namespace {

// Tests the dialog field lists without real windows. FakeControls keeps what would be on screen in
// maps keyed by control id, so a test can inspect what SetDlgFields wrote, change it as a user
// would, and let GetDlgFields carry it back into the bound variables. It stores values as given
// and enforces no text limit, which leaves any cutting to the exchange code. The fixture supplies
// the company context that dates and default decimals depend on.
struct FakeControls : core::DlgControls {
  std::map<int, std::string> text;
  std::map<int, int> limit, index, check;
  std::map<int, int32_t> data, number, listId;
  std::map<int, double> amount;
  std::map<int, int> drCr, decimals;
  void SetText(int id, const std::string& t, int l) override {
    text[id] = t;
    limit[id] = l;
  }
  std::string GetText(int id) override { return text[id]; }
  void SetComboIndex(int id, int i) override { index[id] = i; }
  int GetComboIndex(int id) override { return index[id]; }
  void SelectItemData(int id, int32_t d) override { data[id] = d; }
  int32_t GetItemData(int id) override { return data[id]; }
  void SetCheck(int id, int s) override { check[id] = s; }
  int GetCheck(int id) override { return check[id]; }
  void SetAmount(int id, double v, int dc, int d) override {
    amount[id] = v;
    drCr[id] = dc;
    decimals[id] = d;
  }
  double GetAmount(int id) override { return amount[id]; }
  void SetListId(int id, core::ListboxServer*, int32_t v) override { listId[id] = v; }
  int32_t GetListId(int id) override { return listId[id]; }
  void SetNumber(int id, int32_t v) override { number[id] = v; }
  int32_t GetNumber(int id) override { return number[id]; }
};

class DlgDataTest : public ::testing::Test {
 protected:
  // The context is shared global state, so it is set afresh before a test and reset in TearDown.
  // Month 3 with books from 2024 is April 2024, and the current date is 10 June 2024.
  void SetUp() override {
    core::CompanyContext ctx;
    ctx.bookStart = 2024;
    ctx.firstMonth = 3;
    ctx.curDate = core::MakeDate(5, 10);
    core::CompanyCtx() = ctx;
  }
  void TearDown() override { core::CompanyCtx() = core::CompanyContext{}; }
};

TEST_F(DlgDataTest, OneListServesBothDirections) {
  std::string name = "Cash Sales Account";
  char ref[8] = "REF/123";
  int32_t qty = 42, pick = 2, itemData = 7, number = 9, check = 1, acc = 120;
  double amt = -150.5, plain = 12.25;
  core::PackedDate date = core::MakeDate(14, 5);
  uint32_t mask = 0x13;
  uint32_t mask64[2] = {0, 0x4};
  FakeControls dlg;
  // The size given for a text counts the terminator: 11 allows 10 characters. The fields refer to
  // the variables themselves, so these must outlive the call.
  core::SetDlgFields(dlg, {core::DlgText(1000, name, 11), core::DlgText(1011, ref, 8), core::DlgInt(1029, qty, 6),
                           core::DlgComboIndex(1044, pick), core::DlgAmountDrCr(1005, amt, 1032, -1),
                           core::DlgListId(1085, acc, nullptr), core::DlgDate(1030, date), core::DlgAmount(1118, plain, 4),
                           core::DlgNumber(1281, number), core::DlgItemData(1009, itemData), core::DlgBit(1160, mask, 0x10),
                           core::DlgBit64(1161, mask64, 0x1, 0x4), core::DlgCheck(1163, check)});
  EXPECT_EQ(dlg.text[1000], "Cash Sales");  // limited to N - 1
  EXPECT_EQ(dlg.limit[1000], 10);
  EXPECT_EQ(dlg.text[1011], "REF/123");
  EXPECT_EQ(dlg.text[1029], "42");
  EXPECT_EQ(dlg.limit[1029], 5);
  EXPECT_EQ(dlg.index[1044], 2);
  EXPECT_EQ(dlg.amount[1005], -150.5);
  EXPECT_EQ(dlg.drCr[1005], 1032);
  // The -1 passed as decimals asks for the company's setting, while the plain amount below passes
  // 4 and gets 4.
  EXPECT_EQ(dlg.decimals[1005], 2);  // the company's
  EXPECT_EQ(dlg.listId[1085], 120);
  EXPECT_EQ(dlg.text[1030], "05/03/2025");
  EXPECT_EQ(dlg.limit[1030], 10);
  EXPECT_EQ(dlg.decimals[1118], 4);
  EXPECT_EQ(dlg.drCr[1118], -1);
  EXPECT_EQ(dlg.number[1281], 9);
  EXPECT_EQ(dlg.data[1009], 7);
  EXPECT_EQ(dlg.check[1160], 1);
  // Word 0 has no bit set, but word 1 holds 0x4, and a match in either word is enough to tick the
  // box.
  EXPECT_EQ(dlg.check[1161], 1);
  EXPECT_EQ(dlg.check[1163], 1);

  // The user changes the controls; reading back updates the variables.
  dlg.text[1000] = "Counter Sales Long Name";
  // Ten characters against an 8-byte array: reading back must keep 7 and the terminator, or it
  // would write past the end of ref.
  dlg.text[1011] = "X-99999999";
  dlg.text[1029] = "17";
  dlg.index[1044] = -1;
  dlg.amount[1005] = 99.0;
  dlg.text[1030] = "7/4";
  dlg.check[1160] = 0;
  dlg.check[1161] = 0;
  dlg.check[1163] = 0;
  // List id, plain amount, number and item data are left out, so their variables are not read back
  // here.
  core::GetDlgFields(dlg, {core::DlgText(1000, name, 11), core::DlgText(1011, ref, 8), core::DlgInt(1029, qty, 6),
                           core::DlgComboIndex(1044, pick), core::DlgAmountDrCr(1005, amt, 1032, -1),
                           core::DlgDate(1030, date), core::DlgBit(1160, mask, 0x10),
                           core::DlgBit64(1161, mask64, 0x1, 0x4), core::DlgCheck(1163, check)});
  EXPECT_EQ(name, "Counter Sa");
  EXPECT_STREQ(ref, "X-99999");
  EXPECT_EQ(qty, 17);
  EXPECT_EQ(pick, -1);
  EXPECT_EQ(amt, 99.0);
  EXPECT_EQ(date, core::MakeDate(3, 7));  // the year from the company's current date
  EXPECT_EQ(mask, 0x03u);                 // only bit 0x10 changed
  // Unticking clears the bits in both words, so 0x4 in word 1 goes as well.
  EXPECT_EQ(mask64[0], 0u);
  EXPECT_EQ(mask64[1], 0u);
  EXPECT_EQ(check, 0);
}

TEST_F(DlgDataTest, NoDateShowsEmptyAndAnUnreadableDateBecomesNoDate) {
  FakeControls dlg;
  core::PackedDate date = -1;
  core::SetDlgFields(dlg, {core::DlgDate(1030, date)});
  EXPECT_EQ(dlg.text[1030], "");
  dlg.text[1030] = "31/2";
  // Starts from a valid date, so the -1 expected below can only come from the read. ParseDate
  // leaves its date alone on a refusal; the dialog field turns it into no date.
  date = core::MakeDate(3, 1);
  testing_support::ScriptedHost host;
  host.ExpectMessage(130);
  core::GetDlgFields(dlg, {core::DlgDate(1030, date)});
  EXPECT_EQ(date, -1);
}

TEST_F(DlgDataTest, CheckBoxOnBit0x10) {
  // Covers the bit clear and set, both with all other low bits clear and with them set. For 0xEF
  // the box starts unticked, and ticking it must give 0xFF with no neighbouring bit lost.
  for (uint32_t start : {0x0u, 0x10u, 0xEFu, 0xFFu}) {
    uint32_t mask = start;
    FakeControls dlg;
    core::SetDlgFields(dlg, {core::DlgBit(1160, mask, 0x10)});
    EXPECT_EQ(dlg.check[1160], (start & 0x10) ? 1 : 0);
    dlg.check[1160] = !dlg.check[1160];
    core::GetDlgFields(dlg, {core::DlgBit(1160, mask, 0x10)});
    EXPECT_EQ(mask, start ^ 0x10u);
  }
}

}  // namespace
