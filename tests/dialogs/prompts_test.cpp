// The prompts and pickers: one-value prompts, pick lists, radio choices and
// the date range, answered as a user would.
#include <gtest/gtest.h>

#include <functional>

#include <ctime>

#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/values/listbox.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "dialogs/acceptdlg.h"
#include "dialogs/basedlg.h"
#include "dialogs/daterangedlg.h"
#include "dialogs/pickdlg.h"
#include "tests/support/scripted_host.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

class PromptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    core::CompanyContext& c = core::CompanyCtx();
    saved = c;
    c.decimals = 2;
    c.bookStart = 2025;
    c.booksCount = 24;
    c.firstMonth = 3;  // April 2025
    c.curDate = core::MakeDate(3, 1);
    c.dateFormat = 0;
    dialogs::SetReturnForNextField(false);
  }
  void TearDown() override {
    core::CompanyCtx() = saved;
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
  }
  core::CompanyContext saved;
  ModalScript script;
  testing_support::ScriptedHost host;
};

TEST_F(PromptsTest, AmountOpenedByADigitStartsFromThatDigit) {
  double amount = 5000;
  script.Expect(132, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1005), "7");
    int start = 0, end = 0;
    d.dialog().GetEditSel(1005, start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 1);
    EXPECT_TRUE(d.dialog().IsVisible(1032));
    d.Click(1);
  });
  EXPECT_EQ(dialogs::AskAmount("Closing Balance", amount, true, -1, '7'), 1);
  EXPECT_DOUBLE_EQ(amount, 7);

  amount = -120.5;
  script.Expect(132, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Closing Balance");
    EXPECT_EQ(d.Text(1005), "120.50");
    EXPECT_EQ(d.Text(1032), "Cr");
    d.Focus(1032);
    d.Type("d");
    d.Click(1);
  });
  EXPECT_EQ(dialogs::AskAmount("Closing Balance", amount, true, -1, -1), 1);
  EXPECT_DOUBLE_EQ(amount, 120.5);

  script.Expect(132, [](DialogDriver& d) { d.Click(2); });
  EXPECT_EQ(dialogs::AskAmount("Closing Balance", amount, false, 2, -1), 0);
  EXPECT_DOUBLE_EQ(amount, 120.5);
}

TEST_F(PromptsTest, IntegersTakeDigitsOnly) {
  struct Case {
    const char* typed;
    int32_t value;
  } cases[] = {{"12ab", 12}, {"", 0}, {"-5", 5}, {"1234567890123", 123456789}};
  for (const Case& c : cases) {
    int32_t value = 99;
    script.Expect(132, [&](DialogDriver& d) {
      EXPECT_FALSE(d.dialog().IsVisible(1005));
      EXPECT_TRUE(d.dialog().IsVisible(1375));
      EXPECT_EQ(d.Text(1375), "99");
      d.dialog().SetText(1375, "");
      d.Focus(1375);
      d.Type(c.typed);
      d.Click(1);
    });
    EXPECT_EQ(dialogs::AskInt("Copies", value), 1);
    EXPECT_EQ(value, c.value) << c.typed;
  }
}

TEST_F(PromptsTest, TextNeverOverrunsItsField) {
  std::string text = "Paid in cash";
  script.Expect(132, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1005), "Paid in ");  // cut to the field
    d.dialog().SetText(1005, "");
    d.Focus(1005);
    d.Type("Received with thanks");
    d.Click(1);
  });
  EXPECT_EQ(dialogs::AskText("Enter new name", text, 9), 1);
  EXPECT_EQ(text, "Received");  // 8 characters and the terminator

  // A caller asking for more than the field holds still gets at most 499.
  std::string longText(700, 'x');
  script.Expect(132, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1005).size(), 499u);
    d.Click(1);
  });
  EXPECT_EQ(dialogs::AskText("Standard Remark", longText, 501), 1);
  EXPECT_EQ(longText.size(), 499u);
}

TEST_F(PromptsTest, DatesParseOrKeepThePromptOpen) {
  core::PackedDate date = core::MakeDate(3, 10);
  host.ExpectMessage(130);
  script.Expect(132, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1005), "10/04/2025");
    d.dialog().SetText(1005, "45/04/2025");
    d.Click(1);
    EXPECT_FALSE(d.Ended());
    d.dialog().SetText(1005, "5/5/2025");
    d.Click(1);
  });
  EXPECT_EQ(dialogs::AskDate("Lock Data", date), 1);
  EXPECT_EQ(date, core::MakeDate(4, 5));
}

// With Enter set to move to the next field, Enter in a one-value prompt
// moved the focus to OK and took nothing: the date typed into Lock Data
// needed a second Enter. The one field has no next field: Enter is OK.
// The amount with a Dr/Cr side has two and Enter moves on to the side.
TEST_F(PromptsTest, EnterInAOneValuePromptOnlyMovedToOk) {
  dialogs::SetReturnForNextField(true);
  std::string text = "Old";
  double amount = 0, sided = 0;
  core::PackedDate date = core::MakeDate(3, 10);
  int32_t copies = 1;
  struct Case {
    const char* what;
    int field;
    const char* typed;
    std::function<int()> ask;
  } cases[] = {
      {"text", 1005, "Sagar", [&] { return dialogs::AskText("Name", text, 40); }},
      {"amount", 1005, "250", [&] { return dialogs::AskAmount("Amount", amount, false, 2, -1); }},
      {"date", 1005, "5/5/2025", [&] { return dialogs::AskDate("Lock Data", date); }},
      {"integer", 1375, "3", [&] { return dialogs::AskInt("Copies", copies); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool ended = false;
    script.Expect(132, [&](DialogDriver& d) {
      EXPECT_EQ(d.FocusId(), c.field);
      d.Type(c.typed);  // over the value shown, selected
      d.Key(ui::kVkReturn);
      ended = d.Ended();
      if (!ended) d.Click(2);
    });
    EXPECT_EQ(c.ask(), 1);
    EXPECT_TRUE(ended) << "Enter pressed OK";
  }
  EXPECT_EQ(text, "Sagar");
  EXPECT_DOUBLE_EQ(amount, 250);
  EXPECT_EQ(date, core::MakeDate(4, 5));
  EXPECT_EQ(copies, 3);

  script.Expect(132, [](DialogDriver& d) {
    d.Type("40");
    d.Key(ui::kVkReturn);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), 1032);  // on to the Dr/Cr side
    d.Click(1);
  });
  EXPECT_EQ(dialogs::AskAmount("Closing Balance", sided, true, 2, -1), 1);
  EXPECT_DOUBLE_EQ(sided, 40);
}

TEST_F(PromptsTest, PickListSingleMustChooseAndMulti) {
  core::ListboxServer list;
  list.Alloc(4);
  for (auto [name, id] : {std::pair{"Sales", 1}, {"Purchase", 2}, {"Payment", 3}, {"Receipt", 4}}) list.Add(name, id);
  list.Sort();  // Payment, Purchase, Receipt, Sales
  list.ShowAll();

  dialogs::CLstDlg single(&list, "Select Voucher Type", {.curId = 4, .mustChoose = true});
  script.Expect(135, [](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsVisible(1005));
    EXPECT_FALSE(d.dialog().IsVisible(1558));
    EXPECT_EQ(d.dialog().GetCurSel(1004), 2);  // Receipt
    d.Type("pu");
    d.DoubleClick(1004, d.dialog().GetCurSel(1004));
  });
  EXPECT_EQ(single.DoModal(), ui::kIdOk);
  EXPECT_EQ(single.ResultId(), 2);

  core::ListboxServer empty;
  empty.Alloc(1);
  empty.ShowAll();
  dialogs::CLstDlg must(&empty, "Select Group", {.mustChoose = true});
  script.Expect(135, [](DialogDriver& d) {
    d.Click(1);
    EXPECT_FALSE(d.Ended());  // nothing chosen: only Cancel leaves
    d.Click(2);
  });
  EXPECT_EQ(must.DoModal(), ui::kIdCancel);

  // Multi mode: checked entries start selected; hidden entries end unchecked.
  list.UncheckAll();
  list.SetCheckEntry(0, true);  // Payment
  list.SetCheckEntry(3, true);  // Sales, about to be hidden
  list.Hide(1);
  list.ApplyFilter();
  dialogs::CLstDlg multi(&list, "Select Cash Configurations", {.multiSelect = true});
  script.Expect(135, [](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    EXPECT_FALSE(g.IsVisible(1004));
    EXPECT_EQ(g.GetCount(1005), 3);
    EXPECT_TRUE(g.IsItemSelected(1005, 0));
    EXPECT_FALSE(g.IsItemSelected(1005, 1));
    d.Click(1559);
    d.Click(1558);
    g.SetItemSelected(1005, 2, false);  // Receipt off
    d.Click(1);
  });
  EXPECT_EQ(multi.DoModal(), ui::kIdOk);
  list.ShowAll();
  EXPECT_TRUE(list.IsChecked(0));   // Payment
  EXPECT_TRUE(list.IsChecked(1));   // Purchase
  EXPECT_FALSE(list.IsChecked(2));  // Receipt
  EXPECT_FALSE(list.IsChecked(3));  // Sales was hidden
}

TEST_F(PromptsTest, RadioChoiceReturnsTheCheckedValue) {
  dialogs::CRadioListDlg dlg("Export", false);
  dlg.AddChoice("&Excel", 1);
  dlg.AddChoice("&HTML", 2);
  dlg.AddChoice("&Text", 3);
  script.Expect(273, [](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    EXPECT_TRUE(g.IsVisible(1673));
    EXPECT_FALSE(g.IsVisible(1674));
    EXPECT_FALSE(g.IsVisible(2012));
    EXPECT_EQ(g.GetCheckedRadio(1671, 1680), 1671);
    d.Key(ui::kVkEscape);
  });
  EXPECT_EQ(dlg.DoModal(), 0);
  script.Expect(273, [](DialogDriver& d) {
    d.Click(1672);
    d.Click(1);
  });
  EXPECT_EQ(dlg.DoModal(), 2);
}

// Today's month index for the base year 2025, computed from the clock.
int TodayMonthIndex() {
  std::time_t now = std::time(nullptr);
  std::tm tm = *std::localtime(&now);
  return (tm.tm_year + 1900 - 2025) * 12 + tm.tm_mon;
}

TEST_F(PromptsTest, DateRangeQuickButtonsMonthsAndChecks) {
  core::DateRange range{core::MakeDate(3, 1), core::MakeDate(3, 1)};
  dialogs::CDateRangeDlg dlg(&range);
  script.Expect(286, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetCount(1004), 12);
    EXPECT_EQ(d.dialog().GetItemText(1004, 0), "April 2025");
    EXPECT_EQ(d.dialog().GetItemText(1004, 11), "March 2026");
    d.Click(1088);  // 2nd Quarter closes the dialog
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(range.from, core::MakeDate(6, 1));   // 1 July 2025
  EXPECT_EQ(range.to, core::MakeDate(8, 30));    // 30 September 2025

  script.Expect(286, [](DialogDriver& d) {
    d.Select(1004, 10);  // February 2026: shown, not closed
    EXPECT_EQ(d.Text(1073), "01/02/2026");
    EXPECT_EQ(d.Text(1074), "28/02/2026");
    EXPECT_FALSE(d.Ended());
    d.Click(1);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(range.to, core::MakeDate(13, 28));

  // To before From: message 57697, the range untouched; From = To passes.
  host.ExpectMessage(57697);
  script.Expect(286, [](DialogDriver& d) {
    d.SetText(1073, "10/04/2025");
    d.SetText(1074, "09/04/2025");
    d.Click(1);
    EXPECT_FALSE(d.Ended());
    d.SetText(1074, "10/04/2025");
    d.Click(1);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(range.from, core::MakeDate(3, 10));
  EXPECT_EQ(range.to, core::MakeDate(3, 10));

  // A day number alone is completed from the previous From when the field is left.
  script.Expect(286, [](DialogDriver& d) {
    d.SetText(1073, "5");
    d.Focus(1074);
    EXPECT_EQ(d.Text(1073), "05/04/2025");
    d.Click(2);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_EQ(range.from, core::MakeDate(3, 10));  // Cancel changes nothing

  // Today lies outside April 2025 - March 2026 unless the clock says so.
  bool todayInYear = TodayMonthIndex() >= 3 && TodayMonthIndex() < 15;
  script.Expect(286, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().IsEnabled(1002), todayInYear);
    if (!todayInYear) {
      EXPECT_EQ(d.Text(1002), "Toda&y");
    }
    d.Click(2);
  });
  dlg.DoModal();
}

TEST_F(PromptsTest, TodayButtonWhenTodayIsInTheYear) {
  int today = TodayMonthIndex();
  core::CompanyCtx().firstMonth = today - (today % 12 + 12 - 3) % 12;  // the April year holding today
  core::CompanyCtx().booksCount = today + 24;
  core::DateRange range;
  dialogs::CDateRangeDlg dlg(&range);
  script.Expect(286, [](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsEnabled(1002));
    EXPECT_EQ(d.Text(1002), std::string("Toda&y ( ") + core::DateText(core::TodayDate()) + " )");
    d.Click(1002);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(range.from, core::TodayDate());
  EXPECT_EQ(range.to, core::TodayDate());
}

}  // namespace
