// Print Barcode Stickers on a generated company: items added, changed and
// removed through the pick list and the count prompt, negative counts
// refused, printing from a later page, the list filled from vouchers, and
// the sticker format edited and saved (or left alone) from its file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "ids/dialogs/vouprint.h"
#include "model/accounts/acc.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/model/store_fixture.h"
#include "vouprint/barcode/stickerstore.h"
#include "vouprint/ui/lstbarcode.h"
#include "vouprint/ui/stickerfmtdlg.h"

namespace vouprint {
namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using L = CLstBarCode;

// Template and control ids of the pick list and the count prompt, the two dialogs that Add opens
// in turn.
constexpr int kPickTemplate = 135, kPickList = 1004, kAskTemplate = 132, kAskNumber = 1375;

// Runs the sticker list on a generated company from StoreTest, which supplies the items, vouchers,
// folder and message host. The counts are not held by the dialog: they are the work values of
// model::AccList, so tests set them before opening and read them after closing. Handlers script
// the list and the dialogs it opens, while print jobs are drawn into images whose number gives the
// pages. Format tests go through the "barcode" file in the company folder.
class LstBarCodeTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    // The base must build the company first; the marks cleared below belong to its account list.
    StoreTest::SetUp();
    ui::EnsureApplication();
    model::AccList().ClearMarks();
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    StoreTest::TearDown();
  }
  // The list with print jobs drawn into 100-dpi page images.
  int Run(const std::function<void(L&)>& setup = nullptr) {
    L dlg;
    // Set before the test's setup runs, so setup can still replace it or add other hooks.
    dlg.jobMaker = [](const print::PageSetup& s) { return print::PrintJob::ToImages(s, 100); };
    if (setup) setup(dlg);
    return dlg.DoModal();
  }
  // Picks item `item` in the pick list and answers the prompt with `count`.
  void ExpectAdd(int item, const std::string& count) {
    script.Expect(kPickTemplate, [item](DialogDriver& p) {
      // The row to select is the item's place in the name index, not the item number itself.
      const core::ListboxServer& names = model::AccList().NameIndex();
      p.Select(kPickList, names.VisibleIndexOf(item));
      p.Click(ui::kIdOk);
    });
    // The prompt opens after the pick list closes, so its handler is registered second; for an
    // added item it starts at "1".
    ExpectCount("1", count);
  }
  void ExpectCount(const std::string& shown, const std::string& answer) {
    // Both strings are captured by value because the handler runs long after this function has
    // returned.
    script.Expect(kAskTemplate, [shown, answer](DialogDriver& a) {
      EXPECT_EQ(a.Text(kAskNumber), shown);
      a.SetText(kAskNumber, answer);
      a.Click(ui::kIdOk);
    });
  }
  // Gives each row as "name=count", so one vector comparison checks names, counts and order
  // together.
  static std::vector<std::string> Rows(DialogDriver& d) {
    std::vector<std::string> rows;
    for (int r = 0; r < d.dialog().GetRowCount(dlgid::lst_bar_code::List); ++r)
      rows.push_back(d.dialog().GetCell(dlgid::lst_bar_code::List, r, 0) + "=" +
                     d.dialog().GetCell(dlgid::lst_bar_code::List, r, 1));
    return rows;
  }
  std::string Name(int item) const { return model::AccList().GetAccName(item); }
  ModalScript script;
};

TEST_F(LstBarCodeTest, SameItemAddedWithThreeAndTwoListsFive) {
  const int item = b.items[0], other = b.items[1];
  script.Expect(dlgid::lst_bar_code::kDialog, [&](DialogDriver& d) {
    EXPECT_TRUE(Rows(d).empty()) << "opened from the menu the list is empty";
    EXPECT_EQ(d.Text(dlgid::lst_bar_code::FirstPage), "1");
    ExpectAdd(item, "3");
    d.Click(dlgid::lst_bar_code::Add);
    // A second Add of the same item adds to its count, 3 + 2 = 5, and makes no second row.
    ExpectAdd(item, "2");
    d.Click(dlgid::lst_bar_code::Add);
    ExpectAdd(other, "4");
    d.Click(dlgid::lst_bar_code::Add);
    std::vector<std::string> expected = {Name(item) + "=5", Name(other) + "=4"};
    // The rows come in name order, and the generated names do not tell which of the two items is
    // first.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Rows(d), expected);
    d.Click(ui::kIdCancel);
  });
  Run();
  EXPECT_EQ(model::AccList().GetWork(item), 5) << "the counts stay after Close";
}

TEST_F(LstBarCodeTest, EditQuantityKeepsTheCountOnZeroAndRefusesNegatives) {
  const int item = b.items[2];
  // A work value set beforehand is enough to make the item a row when the list opens.
  model::AccList().SetWork(item, 7);
  // Only the answer -3 may raise this; the 0 before it is passed over silently.
  host.ExpectMessage(L::kMsgCountBelowZero);
  script.Expect(dlgid::lst_bar_code::kDialog, [&](DialogDriver& d) {
    ASSERT_EQ(Rows(d), std::vector<std::string>{Name(item) + "=7"});
    ExpectCount("7", "0");
    d.Click(dlgid::lst_bar_code::EditQty);
    EXPECT_EQ(model::AccList().GetWork(item), 7) << "0 leaves the count";
    ExpectCount("7", "-3");
    d.Click(dlgid::lst_bar_code::EditQty);
    EXPECT_EQ(model::AccList().GetWork(item), 7) << "a count below 0 is refused";
    ExpectCount("7", "12");
    d.Click(dlgid::lst_bar_code::EditQty);
    EXPECT_EQ(Rows(d), std::vector<std::string>{Name(item) + "=12"});
    // Removing the row also sets the work value to 0, as the count is what puts an item on the
    // list.
    d.Click(dlgid::lst_bar_code::Delete);
    EXPECT_TRUE(Rows(d).empty());
    EXPECT_EQ(model::AccList().GetWork(item), 0);
    d.Click(ui::kIdCancel);
  });
  Run();
}

TEST_F(LstBarCodeTest, PrintsFromTheChosenPageAndStaysOpen) {
  StickerFmt f;
  SetStickerDefaults(f);
  f.printer = "Label Printer";
  ASSERT_EQ(SaveStickerFmt(f), 1);
  const int item = b.items[0];
  model::AccList().SetWork(item, 100);
  // Filled again after the second print, because each OK has its own printer and job to look at.
  const CStickerPrinter* printer = nullptr;
  script.Expect(dlgid::lst_bar_code::kDialog, [&](DialogDriver& d) {
    L& dlg = static_cast<L&>(d.dialog());
    d.Click(ui::kIdOk);
    ASSERT_FALSE(d.Ended()) << "the list stays open after printing";
    ASSERT_NE(dlg.LastPrinter(), nullptr);
    const int perPage = dlg.LastPrinter()->Grid().columns * dlg.LastPrinter()->Grid().rows;
    ASSERT_GT(perPage, 0);
    const int all = int(dlg.LastPrinter()->Job()->Images().size());
    // Rounded up so that a part-filled page counts: with 30 stickers a page, (100 + 29) / 30 = 4
    // pages.
    EXPECT_EQ(all, (100 + perPage - 1) / perPage);
    d.SetText(dlgid::lst_bar_code::FirstPage, "3");
    d.Click(ui::kIdOk);
    printer = dlg.LastPrinter();
    ASSERT_NE(printer, nullptr);
    // Of 4 pages, starting at page 3 leaves 2. The maximum covers a grid so dense that fewer than
    // two pages exist.
    EXPECT_EQ(int(printer->Job()->Images().size()), std::max(0, all - 2)) << "pages 1 and 2 are skipped";
    d.SetText(dlgid::lst_bar_code::FirstPage, "x");  // no number: from page 1
    d.Click(ui::kIdOk);
    EXPECT_EQ(int(dlg.LastPrinter()->Job()->Images().size()), all);
    d.Click(ui::kIdCancel);
  });
  Run();
}

// OK on an empty list still makes a printer and a job; only the page images are absent.
TEST_F(LstBarCodeTest, EmptyListPrintsADocumentWithoutPages) {
  StickerFmt f;
  SetStickerDefaults(f);
  f.printer = "Label Printer";
  ASSERT_EQ(SaveStickerFmt(f), 1);
  script.Expect(dlgid::lst_bar_code::kDialog, [&](DialogDriver& d) {
    d.Click(ui::kIdOk);
    L& dlg = static_cast<L&>(d.dialog());
    ASSERT_NE(dlg.LastPrinter(), nullptr);
    ASSERT_NE(dlg.LastPrinter()->Job(), nullptr);
    EXPECT_TRUE(dlg.LastPrinter()->Job()->Images().empty());
    d.Click(ui::kIdCancel);
  });
  Run();
}

TEST_F(LstBarCodeTest, VoucherStickersListReceivedItemsOnly) {
  const int item = b.items[0], sold = b.items[1];
  // A received quantity of 12.7 gives 12 stickers: the fraction is dropped, where rounding would
  // give 13.
  store_test::CVoucher purchase = Trade(model::kVtPurchase, Day(0, 3), b.suppliers[0], item, 12.7, 10);
  const int32_t pid = Add(purchase);
  store_test::CVoucher sale = Trade(model::kVtSales, Day(0, 4), b.customers[0], sold, -5, 20);
  const int32_t sid = Add(sale);
  ASSERT_GE(pid, 0);
  ASSERT_GE(sid, 0);
  model::AccList().SetWork(b.items[3], 9);  // left over from an earlier list
  // Only the sale: nothing to print, no list.
  EXPECT_EQ(PrintVoucherStickers({sid}), 0);
  EXPECT_EQ(model::AccList().GetWork(b.items[3]), 0) << "the counts start from 0";
  script.Expect(dlgid::lst_bar_code::kDialog, [&](DialogDriver& d) {
    EXPECT_EQ(Rows(d), std::vector<std::string>{Name(item) + "=12"});
    d.Click(ui::kIdCancel);
  });
  // The result is the total number of stickers; the sale adds nothing to the purchase's 12. The
  // call opens the list itself, so Run is not used.
  EXPECT_EQ(PrintVoucherStickers({pid, sid}), 12);
}

}  // namespace
}  // namespace vouprint

namespace vouprint {
namespace {

TEST_F(LstBarCodeTest, StickerFormatButtonEditsAndSavesTheFormatUnderExclusiveUse) {
  // No "barcode" yet: the dialog opens on the defaults; OK writes the file.
  script.Expect(dlgid::lst_bar_code::kDialog, [&](DialogDriver& d) {
    script.Expect(dlgid::sticker_fmt::kDialog, [](DialogDriver& f) {
      EXPECT_EQ(f.Text(dlgid::sticker_fmt::Width), "3.00");
      f.SetText(dlgid::sticker_fmt::Width, "2.00");
      f.Click(ui::kIdOk);
    });
    d.Click(dlgid::lst_bar_code::Format);
    d.Click(ui::kIdCancel);
  });
  // The Format button acts through this hook, which the fixture's Run leaves unset otherwise.
  Run([](L& dlg) { dlg.editFormat = OnBarcodeFormat; });
  StickerFmt saved;
  ASSERT_EQ(LoadStickerFmt(saved), 1);
  EXPECT_EQ(saved.width, 200);
  // Only the width was typed, so the three default lines must have been written along with it.
  EXPECT_EQ(saved.lineCount, 3);
  // Cancel leaves the file byte for byte.
  const std::vector<uint8_t> before = FileBytes("barcode");
  script.Expect(dlgid::sticker_fmt::kDialog, [](DialogDriver& f) {
    f.SetText(dlgid::sticker_fmt::Width, "1.00");
    f.Click(ui::kIdCancel);
  });
  EXPECT_EQ(EditStickerFormat(), 0);
  // Comparing bytes, not loaded fields, also catches a rewrite that would load as the same format.
  EXPECT_EQ(FileBytes("barcode"), before);
}

TEST_F(LstBarCodeTest, FormatFileWithoutItsRecordOpensTheDefaultsWithAMessage) {
  StickerFmt f;
  SetStickerDefaults(f);
  // A width unlike the default 300 shows which source was used: "1.23" would come from the file,
  // "3.00" from the defaults.
  f.width = 123;
  ASSERT_EQ(SaveStickerFmt(f), 1);
  // Cut the file short: no whole record is left.
  const std::string path = plat::JoinPath(Folder(), "barcode");
  ASSERT_EQ(truncate(path.c_str(), 100), 0);
  host.ExpectMessage(kMsgStickerNoRecord);
  script.Expect(dlgid::sticker_fmt::kDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(dlgid::sticker_fmt::Width), "3.00");
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(EditStickerFormat(), 0);
}

TEST_F(LstBarCodeTest, FormatSaveTheDiskRefusedWentUnreported) {
  StickerFmt f;
  SetStickerDefaults(f);
  // Puts a whole format on disk first, so there is something that a failed save could damage.
  ASSERT_EQ(SaveStickerFmt(f), 1);
  script.Expect(dlgid::sticker_fmt::kDialog, [](DialogDriver& d) {
    d.SetText(dlgid::sticker_fmt::Width, "2.00");
    d.Click(ui::kIdOk);
  });
  host.ExpectMessage(61271);
  // Crossing the file size limit raises SIGXFSZ, whose default action ends the process. Ignoring
  // it before the limit is lowered makes the write fail with an error instead.
  const auto old = signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit lower = saved;
  // Only the soft limit is lowered, so it can be raised again without privileges.
  lower.rlim_cur = kStickerFmtSize / 2;  // writes past it come up short, as on a full disk
  setrlimit(RLIMIT_FSIZE, &lower);
  const int result = EditStickerFormat();
  // The limit holds for the whole process, so it is restored before anything else is checked, and
  // the signal handler only after it.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old);
  // A failed save returns 0, as Cancel does; the message is what tells the two apart.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(host.MessageIds(), std::vector<int>{61271});
  StickerFmt g;
  ASSERT_EQ(LoadStickerFmt(g), 1);
  // 300 is the default saved at the start. The typed 200 must not appear, and the earlier record
  // must still load whole.
  EXPECT_EQ(g.width, 300) << "the saved format stays";
}

}  // namespace
}  // namespace vouprint
