// Which formats print a voucher after saving and on demand, the question
// before printing, copies, the pick list of printing on demand.
#include "model/custom/cusvou.h"
#include "model/vouchers/store/voulist.h"
#include "tests/vouprint/print_fixture.h"
#include "model/vouchers/store/vouleave.h"

using vouprint::VPrnFmt;

namespace {

// An HTML format whose page names it and the copy.
void WebFormat(VPrnFmt& f, const std::string& name, int appliesType, int applId, int jit = 1) {
  // The slot is reset to a default format first, so nothing left from an earlier use of it can
  // affect which voucher it matches or how often it prints.
  f = VPrnFmt{};
  f.inUse = 1;
  f.name = name;
  f.format = vouprint::kFmtHtml;
  f.appliesType = appliesType;
  f.applId = applId;
  // With 1 the format is printed by PrintVou(..., 1), the call made after saving; with 0 that call
  // passes it over and it prints only on demand, through a mark.
  f.isJit = jit;
  // The first part opens the page with the format's name and the copy name, for example "Custom3
  // Original", which is the line Printed() reads back.
  f.html = {name + " {copyName}", "", "-", "-", ""};
  f.copyName[0] = "Original";
}

}  // namespace

// Tests compare the first line of each HTML page with the formats and copies they expect. The
// pages are read from disk on every call, so Printed() must run before TearDown removes the files;
// a test with several print runs clears `pages` between them.
class PrintVouTest : public PrintTest {
 protected:
  // The first line of every page shown, in order.
  std::vector<std::string> Printed() const {
    std::vector<std::string> out;
    for (const std::string& p : pages) {
      const std::string text = testing_support::ReadFileBytes(p);
      // For a page without a line break find gives npos, and substr then returns the whole text.
      out.push_back(text.substr(0, text.find('\n')));
    }
    return out;
  }
  // Two bank lines of 50 and -50, so the voucher balances whatever `type` the caller gives it.
  model::CVoucher Pair(int type) {
    model::CVoucher v(core::MakeDate(b.firstMonth, 7));
    v.hdr.type = type;
    bookgen::VouGen::Line(v, b.banks[0], 50);
    bookgen::VouGen::Line(v, b.banks[1], -50);
    return v;
  }
};

// The five formats differ in appliesType and applId: 0 goes by voucher type, 1 by custom voucher
// type, 2 by cash counter. Slots 1 and 3 share the id 3, so matching by id alone would print both.
TEST_F(PrintVouTest, CustomTypeVoucherPrintsOnlyWithItsTypesFormats) {
  WebFormat(store.Slot(0), "Sales", 0, 5);
  WebFormat(store.Slot(1), "Custom3", 1, 3);
  WebFormat(store.Slot(2), "Custom4", 1, 4);
  WebFormat(store.Slot(3), "Counter3", 2, 3);
  WebFormat(store.Slot(4), "NotOnSave", 1, 3, 0);
  model::CVoucher v = Sales(1, 0);
  v.hdr.flags |= model::kVfCusVou;
  // The voucher is still of type 5, yet the "Sales" format must stay silent while the custom flag
  // is set.
  v.hdr.cusVouId = 3;
  store.PrintVou(model::VouLeaving::JustSaved(v), 1);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Custom3 Original"}));
  pages.clear();
  // Only the flag goes; cusVouId stays 3. Without a flag the id is ignored and type 5 picks slot
  // 0.
  v.hdr.flags &= ~uint32_t(model::kVfCusVou);
  store.PrintVou(model::VouLeaving::JustSaved(v), 1);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Sales Original"}));
  pages.clear();
  // The same id 3 is now read as a cash counter, so slot 3 prints instead of slot 1.
  v.hdr.flags |= model::kVfCcVou;
  store.PrintVou(model::VouLeaving::JustSaved(v), 1);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Counter3 Original"}));
}

TEST_F(PrintVouTest, AskBeforePrintingWithTheStandardOrOwnQuestion) {
  WebFormat(store.Slot(0), "Bill", 0, 5);
  store.Slot(0).isAsk = 1;
  WebFormat(store.Slot(1), "Slip", 0, 5);
  store.Slot(1).isAsk = 1;
  store.Slot(1).prompt = "Print the slip";
  // The answers are queued in slot order: No for "Bill", Yes for "Slip". A refused format must not
  // stop the ones after it.
  host.ExpectMessage(vouprint::kMsgAskPrint, core::kIdNo);
  host.ExpectMessage(vouprint::kMsgAskPrint, core::kIdYes);
  store.PrintVou(model::VouLeaving::JustSaved(Sales(1, 0)), 1);
  ASSERT_EQ(host.seen().size(), 2u);
  EXPECT_EQ(host.seen()[0].text, "Do you wish to print 'Bill' ?");
  // An own prompt replaces the whole standard sentence, and " ?" is appended to it.
  EXPECT_EQ(host.seen()[1].text, "Print the slip ?");
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Slip Original"}));
}

TEST_F(PrintVouTest, CopiesOutOfRangePrintOneOriginal) {
  WebFormat(store.Slot(0), "Bill", 0, 5);
  // Zero copies still prints one page, and it is named "Original" rather than by copyName[0],
  // which is set to "Customer" to tell the two apart.
  store.Slot(0).nCopies = 0;
  store.Slot(0).copyName[0] = "Customer";
  store.PrintVou(model::VouLeaving::JustSaved(Sales(1, 0)), 1);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Bill Original"}));
  pages.clear();
  store.Slot(0).nCopies = 3;
  store.Slot(0).copyName = {"A", "B", "C"};
  store.PrintVou(model::VouLeaving::JustSaved(Sales(1, 0)), 1);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Bill A", "Bill B", "Bill C"}));
}

TEST_F(PrintVouTest, SavingPrintsThroughTheStoreSeamButAnImportPrintsNothing) {
  core::Joins joins;
  vouprint::JoinVouPrint(joins);
  vouprint::CVouPrn& global = vouprint::VouPrn();
  // Saving prints through the global store, not the fixture's, so the capturing outputs are copied
  // over for its pages to land in `pages`.
  global.Out() = store.Out();
  WebFormat(global.Slot(0), "Journal", 0, 1);
  model::CVoucher v = Pair(1);
  // skipAfterHook does not hold back the printing; only `importing`, in the second Add below,
  // does.
  ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Journal Original"}));
  pages.clear();
  model::CVoucher w = Pair(1);
  ASSERT_EQ(model::VouList().Add(w, {.skipAfterHook = true, .importing = true}), 1);
  EXPECT_TRUE(pages.empty());
  // On demand by id, with the marks of the chosen formats.
  global.ResetPrnMarks();
  global.MarkFormats(1, 0, 0);
  model::VouLeaving leaving;
  // The last id is that of `w`, which printed nothing when imported; on demand it prints through
  // the mark just set.
  EXPECT_EQ(vouprint::PrintById(model::VouList().VouCount() - 1, leaving), 1);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Journal Original"}));
  global.FreeAll();
  // The captured outputs hold a pointer to this fixture and the global store outlives it, so they
  // must be replaced before the test ends.
  global.Out() = vouprint::CVouPrn::Outputs{};
}

TEST_F(PrintVouTest, BrowserSelectionOffersTheUnionOnceEach) {
  WebFormat(store.Slot(0), "Sales B", 0, 5, 0);
  WebFormat(store.Slot(1), "Journal", 0, 1, 0);
  WebFormat(store.Slot(2), "Sales A", 0, 5, 0);
  WebFormat(store.Slot(3), "Payment", 0, 2, 0);
  const model::CVoucher sale = Sales(1, 0), journal = Journal(2), sale2 = Sales(2, 0);
  store.ResetPrnMarks();
  // Two sales and a journal mark slots 0, 1 and 2, the sales formats twice over; "Payment" stays
  // unmarked because no voucher has type 2.
  for (const model::CVoucher* v : {&sale, &journal, &sale2}) store.MarkFormats(v->hdr.type, v->hdr.flags, v->hdr.cusVouId);
  host.ExpectPick({2, 1});  // "Sales A" and "Journal"
  ASSERT_EQ(store.SelectFormats(), 1);
  ASSERT_EQ(host.picks.size(), 1u);
  const core::PickRequest& pick = host.picks[0];
  EXPECT_EQ(pick.caption, "Select Voucher Formats to Print");
  EXPECT_TRUE(pick.multiple);
  // Rows are sorted by name and carry the slot number, which is also what the pick returns: {2, 1}
  // means slots 2 and 1.
  EXPECT_EQ(pick.rows, (std::vector<std::pair<std::string, int32_t>>{{"Journal", 1}, {"Sales A", 2}, {"Sales B", 0}}));
  EXPECT_EQ(pick.chosen, (std::vector<int32_t>{1, 2, 0}));  // all ticked
  // "Sales B" was offered but not picked, so its mark is taken away again.
  EXPECT_EQ(store.Mark(0), 0);
  model::VouLeaving leaving;
  for (const model::CVoucher* v : {&sale, &journal}) {
    const auto out = leaving.Check(*v);
    ASSERT_TRUE(out);
    // With 0 the marks decide, not isJit, which is 0 in all four formats. Both picked formats stay
    // marked, yet each voucher prints only through the one that applies to it.
    store.PrintVou(*out, 0);
  }
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Sales A Original", "Journal Original"}));
}

TEST_F(PrintVouTest, SelectionWithoutFormatsOrCancelledMarksNothing) {
  WebFormat(store.Slot(0), "Sales", 0, 5, 0);
  store.ResetPrnMarks();
  // Type 2 has no format here, so SelectFormats reports that and returns before any pick list is
  // shown.
  store.MarkFormats(2, 0, 0);
  host.ExpectMessage(vouprint::kMsgNoFormats);
  EXPECT_EQ(store.SelectFormats(), 0);
  EXPECT_NE(host.seen()[0].text.find("for Payment type"), std::string::npos) << host.seen()[0].text;
  store.MarkFormats(5, 0, 0);
  // The pick is cancelled after slot 0 was marked; the mark must be cleared, or a later print on
  // demand would still use it.
  host.ExpectPick({}, false);
  EXPECT_EQ(store.SelectFormats(), 0);
  EXPECT_EQ(store.Mark(0), 0);
}

TEST_F(PrintVouTest, GraphicFormatWithoutPrinterReportsEachCopyAndGoesOn) {
  VPrnFmt& f = UseBuiltIn("Sales Voucher (With Dr/Cr columns)", 0);
  f.format = vouprint::kFmtGraphic;
  f.printer = "Office Laser";
  f.isJit = 1;
  f.nCopies = 2;
  WebFormat(store.Slot(1), "Web", 0, 5);
  // One message for each of the two copies: the first failure ends neither the second copy nor the
  // format in slot 1.
  host.ExpectMessage(vouprint::kMsgNoPrinter);
  host.ExpectMessage(vouprint::kMsgNoPrinter);
  store.PrintVou(model::VouLeaving::JustSaved(Sales(1, 0)), 1);
  EXPECT_NE(host.seen()[0].text.find("'Office Laser'"), std::string::npos);
  EXPECT_TRUE(spools.empty());
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Web Original"}));
}

// In the program the links are judged by the custom voucher types: a format
// of a type deleted since becomes one of voucher type 0 when formats are
// selected for printing, and the store is saved; one of a type still
// defined keeps its link.
TEST_F(PrintVouTest, DeletedCustomTypeLosesItsFormatsLinkWhenPrintingStarts) {
  core::Joins joins;
  vouprint::JoinVouPrint(joins);
  vouprint::CVouPrn& global = vouprint::VouPrn();
  ASSERT_EQ(global.Create(), 1);
  model::CusVouRec cv{};
  cv.name = "Counter Sale";
  cv.inUse = 1;
  cv.vouType = 5;
  cv.vNumSer = -1;
  ASSERT_EQ(model::CusVou().PutDef(3, cv), 1);
  // The record is reused, so types 3 and 4 differ only in name.
  cv.name = "Van Sale";
  ASSERT_EQ(model::CusVou().PutDef(4, cv), 1);
  WebFormat(global.Slot(0), "Kept", 1, 3);
  WebFormat(global.Slot(1), "Lost", 1, 4);
  ASSERT_EQ(global.Save(), 1);
  EXPECT_EQ(global.GetLinkName(1), "Van Sale");
  model::CusVou().Slot(4).inUse = 0;  // deleted, as the custom type list deletes
  ASSERT_EQ(model::CusVou().Save(), 1);
  // This call drops the dead link: slot 1 goes from type 1, id 4 to 0 and 0, while slot 0 keeps 1
  // and 3.
  global.ResetPrnMarks();
  EXPECT_EQ(global.Slot(0).appliesType, 1);
  EXPECT_EQ(global.Slot(0).applId, 3);
  EXPECT_EQ(global.Slot(1).appliesType, 0);
  EXPECT_EQ(global.Slot(1).applId, 0);
  EXPECT_EQ(global.GetLinkName(1), model::kVouType[0].name);
  // A second store loaded from disk shows that the change was saved, not just made in memory.
  vouprint::CVouPrn reread;
  ASSERT_EQ(reread.Load(), 1);
  EXPECT_EQ(reread.Slot(1).appliesType, 0);
  EXPECT_EQ(reread.Slot(0).appliesType, 1);
  global.FreeAll();
}

// Printing a cash counter's sale said "any voucher type" although a Sales
// format existed: a counter's sales print only through a format that applies
// to that counter. The refusal names the voucher's kind and the kind of
// format it needs.
TEST_F(PrintVouTest, ACounterSaleWithOnlyASalesFormatWasToldOfAnyVoucherType) {
  WebFormat(store.Slot(0), "Sales", 0, 5);
  // Only id 2 has a counter name and only id 4 a custom one, so a lookup with the wrong id or in
  // the wrong list would leave the name out of the message.
  store.links.ccName = [](int32_t id) { return id == 2 ? std::string("Front Desk") : std::string(); };
  store.links.cusVouName = [](int32_t id) { return id == 4 ? std::string("Cash Memo") : std::string(); };
  struct Case {
    int32_t type;
    uint32_t flags;
    int32_t id;
    int message;
    std::vector<std::string> named;
  };
  const Case cases[] = {
      {5, model::kVfCcVou, 2, vouprint::kMsgNoCounterFormat,
       {"cash counter 'Front Desk'", "\"Voucher Added from Cash Counter\" 'Front Desk'"}},
      {5, model::kVfCusVou, 4, vouprint::kMsgNoCustomFormat, {"custom voucher 'Cash Memo'", "\"Custom Voucher\" 'Cash Memo'"}},
      {3, 0, 0, vouprint::kMsgNoFormats, {"for Purchase type"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    store.ResetPrnMarks();
    store.MarkFormats(c.type, c.flags, c.id);
    host.ExpectMessage(c.message);
    EXPECT_EQ(store.SelectFormats(), 0);
    // Messages pile up over the cases, so the one belonging to this case is the last.
    ASSERT_FALSE(host.seen().empty());
    for (const std::string& part : c.named) EXPECT_NE(host.seen().back().text.find(part), std::string::npos) << host.seen().back().text;
  }
  store.links.ccName = nullptr;
  store.links.cusVouName = nullptr;
}
