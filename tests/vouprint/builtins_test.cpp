// The 30 built-in formats as the table gives them.
#include <gtest/gtest.h>

#include <map>

#include "vouprint/vouprn.h"

using vouprint::CVouPrn;
using vouprint::VPrnFmt;

namespace {

// The result points into `store`, so it may be used only while that store lives. An unknown name
// gives null, which is why the callers stop on ASSERT_NE before reading the format.
const VPrnFmt* Find(const CVouPrn& store, const std::string& name) {
  for (int i = 0; i < store.BuiltInCount(); ++i)
    if (store.BuiltIn(i).name == name) return &store.BuiltIn(i);
  return nullptr;
}

}  // namespace

TEST(BuiltInTest, ThirtyFormatsByVoucherType) {
  CVouPrn store;
  ASSERT_EQ(store.BuiltInCount(), 30);
  std::map<int, int> perType;
  for (int i = 0; i < 30; ++i) ++perType[store.BuiltIn(i).applId];
  EXPECT_EQ(perType[4], 2);
  EXPECT_EQ(perType[5], 3);
  // count() looks for type 17 without changing the map; perType[17] would insert a zero entry of
  // its own.
  EXPECT_EQ(perType.count(17), 0u);
  // The store hands out built-ins by index, so the names at both ends and at one place between pin
  // the order of the table, which the count alone would not notice.
  EXPECT_EQ(store.BuiltIn(0).name, "Contra Voucher");
  EXPECT_EQ(store.BuiltIn(19).name, "Purchase Return with Items");
  EXPECT_EQ(store.BuiltIn(29).name, "Asset Purchase (With Dr/Cr columns)");
  store.MakeBuiltIns();  // made again from scratch, not appended
  EXPECT_EQ(store.BuiltInCount(), 30);
}

TEST(BuiltInTest, CommonValues) {
  CVouPrn store;
  for (int i = 0; i < store.BuiltInCount(); ++i) {
    const VPrnFmt& f = store.BuiltIn(i);
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.inUse, 1);
    EXPECT_EQ(f.appliesType, 0);
    EXPECT_EQ(f.width, 79);
    EXPECT_EQ(f.format, 0);
    EXPECT_EQ(f.nCopies, 1);
    EXPECT_EQ(f.copyName[0], "Original");
    EXPECT_EQ(f.titleFont.face, "Arial");
    EXPECT_EQ(f.titleFont.size, 10);
    EXPECT_EQ(f.titleFont.flags, 0u);
    EXPECT_EQ(f.totalFont.bgColor, -1);
    // Whole sections are compared here: a built-in whose first-page header or last-page footer
    // differs in any compared field from the general one fails.
    EXPECT_EQ(f.headerFirst, f.header);
    EXPECT_EQ(f.footerLast, f.footer);
    for (const std::string& h : f.html) EXPECT_EQ(h, "");
    // This walks the texts of the body sections only. Texts of the header and footer are not
    // covered, and sizes are left out of the comparison.
    for (const vouprint::VPrnSection& s : f.surface)
      for (const vouprint::VPrnText& t : s.texts) {
        EXPECT_EQ(t.logoId, 255);
        EXPECT_EQ(t.height, 1);
        EXPECT_EQ(t.font.face, "Arial");
      }
  }
}

TEST(BuiltInTest, ReceiptFormatHasNoColumnsAndOneEmptyLine) {
  CVouPrn store;
  const VPrnFmt* f = Find(store, "Receipt Voucher (Receipt Format)");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->height, 36);
  EXPECT_EQ(f->isBorder, 0);
  EXPECT_EQ(f->isVertical, 0);
  EXPECT_EQ(f->isTotal, 0);
  EXPECT_EQ(f->tylHeight, 0);
  EXPECT_TRUE(f->column.empty());
  ASSERT_EQ(f->surface.size(), 1u);
  EXPECT_EQ(f->surface[0].height, 1);
  EXPECT_TRUE(f->surface[0].texts.empty());
  EXPECT_EQ(f->header.height, 10);
  ASSERT_EQ(f->header.texts.size(), 8u);
  EXPECT_EQ(f->header.texts[7].text, "Received with thanks {pAmt} only.");
  EXPECT_EQ(f->footer.height, 10);
  EXPECT_EQ(f->footer.texts[1].text, "Authorized Signatory");
  EXPECT_EQ(f->footer.texts[1].yPos, 5);
}

TEST(BuiltInTest, InvoiceWithItemsLayout) {
  CVouPrn store;
  const VPrnFmt* f = Find(store, "Invoice with Items");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->applId, 5);
  EXPECT_EQ(f->header.height, 9);
  ASSERT_EQ(f->header.texts.size(), 9u);
  EXPECT_EQ(f->header.texts[0].font.size, 14);
  EXPECT_EQ(f->header.texts[0].font.flags, vouprint::PrnFont::kAlignRight);
  EXPECT_EQ(f->header.texts[4].text, "{pName}");
  EXPECT_EQ(f->header.texts[8].text, "{paddr3} {paddr4}");
  EXPECT_EQ(f->footer.texts[0].text, "{fmt=w|pAmt} only.");
  // The widths add up to 4 + 30 + 10 + 8 + 10 + 10 = 72, which leaves 7 of the page width of 79
  // that CommonValues expects.
  const int widths[] = {4, 30, 10, 8, 10, 10};
  ASSERT_EQ(f->column.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f->column[size_t(i)].width, widths[i]);
  EXPECT_EQ(f->column[5].total, "{fmt=u|pAmt}");
  EXPECT_EQ(f->column[1].total, "Total");
  ASSERT_EQ(f->surface.size(), 2u);
  // The order of the two sections is part of the check: the item lines come before the
  // kLoopSundEnt lines.
  EXPECT_EQ(f->surface[0].loopType, vouprint::kLoopItemEmt);
  EXPECT_EQ(f->surface[1].loopType, vouprint::kLoopSundEnt);
  EXPECT_EQ(f->surface[1].texts[2].xPos, 68);
}

TEST(BuiltInTest, JobworkFormatsSplitInwardAndOutwardLines) {
  CVouPrn store;
  const VPrnFmt* f = Find(store, "Production cum DC Out after Jobwork");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->isTotal, 0);
  EXPECT_EQ(f->column[3].title, "Sent       (Produced)");
  ASSERT_EQ(f->surface.size(), 2u);
  EXPECT_EQ(f->surface[0].loopType, vouprint::kLoopItemsDr);
  EXPECT_EQ(f->surface[0].texts.back().text, "{fmt=dr|dig=u|qty}");
  EXPECT_EQ(f->surface[1].loopType, vouprint::kLoopItemsCr);
  EXPECT_EQ(f->surface[1].texts.back().xPos, 64);
}

TEST(BuiltInTest, AddColumnAndAddSectionStopAtTheirLimits) {
  VPrnFmt f;
  // Of 32 calls the first 30 add a column and the last two leave the format as it was.
  for (int i = 0; i < 32; ++i) CVouPrn::AddColumn(f, 3, "t", nullptr, nullptr, 1);
  EXPECT_EQ(f.column.size(), 30u);
  for (int i = 0; i < 12; ++i) CVouPrn::AddSection(f, 0, 1);
  EXPECT_EQ(f.surface.size(), 10u);
  // A full format gives null instead of a section, so code that fills in the returned section has
  // to check it first.
  EXPECT_EQ(CVouPrn::AddSection(f, 0, 1), nullptr);
}
