// The voucher buffer without files: a new voucher, a shrunk one grown back,
// removing lines with their parts, the blank test and the status bits.
#include "model/vouchers/buffer/voubuf.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/values/company_context.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/buffer/batchrec.h"

namespace model {
namespace {

// Exercises the voucher buffer in memory: a header with line counts, and parallel arrays in which
// one index joins a line to its batch, splits, texts and custom data. Tests fill a buffer, run one
// operation and compare the result with a fresh buffer or an earlier copy. Init, reset and regrow
// must leave unused lines exactly as in a new voucher, and removal must move the parts together
// with their line. The last tests cover the decisions made on a buffer: whether it is blank,
// whether two are the same, and which status its flags give.
const int32_t kDate = (5 << 8) | 9;

TEST(VoucherBuffer, NewVoucherHasNoPartsAndEmptyHandles) {
  CVoucher v(kDate);
  EXPECT_EQ(v.hdr.date, kDate);
  EXPECT_EQ(v.hdr.next, 0);
  EXPECT_EQ(v.hdr.party, -1);
  EXPECT_EQ(v.hdr.reConDate, -1);
  EXPECT_EQ(v.hdr.firstISplit, -1);
  EXPECT_EQ(v.hdr.firstASplit, -1);
  EXPECT_EQ(v.hdr.rem, -1);
  EXPECT_EQ(v.hdr.note, -1);
  EXPECT_EQ(v.hdr.lfaCusData, -1);
  EXPECT_EQ(v.hdr.addInfo, -1);
  EXPECT_EQ(v.hdr.billRec, -1);
  EXPECT_EQ(v.hdr.adjHead, -1);
  EXPECT_EQ(v.hdr.todel2, -1);
  EXPECT_EQ(v.hdr.osbAmt, 0);
  // Fatal checks, because the indexing below would read outside the arrays if they were shorter.
  ASSERT_EQ(v.items.size(), size_t(kMaxISplit));
  ASSERT_EQ(v.lines.size(), size_t(kMaxASplit));
  const ISplit& i = v.items[499];
  EXPECT_EQ(i.item, -1);
  EXPECT_EQ(i.basedOnVou, -1);
  EXPECT_EQ(i.basedOnSplit, -1);
  EXPECT_EQ(i.acc, -1);
  EXPECT_EQ(i.batchId, -1);
  EXPECT_EQ(i.cusData, -1);
  EXPECT_EQ(i.descr, -1);
  EXPECT_EQ(i.mark88, -1);
  const ASplit& a = v.lines[99];
  EXPECT_EQ(a.acc, -1);
  EXPECT_EQ(a.firstCSplit, -1);
  EXPECT_EQ(a.cusData, -1);
  EXPECT_EQ(a.descr, -1);
  EXPECT_EQ(a.firstOsb, 0);
  EXPECT_EQ(v.batches[0].item, -1);
  EXPECT_EQ(v.batches[0].mfgDate, kDate);
}

// InitVoucher must also empty the parts kept outside the records, such as texts, cost splits and
// new-batch marks; otherwise they would turn up in the next voucher that uses the buffer.
TEST(VoucherBuffer, InitClearsAUsedBuffer) {
  CVoucher v(kDate);
  v.hdr.cISplit = 2;
  v.items[1].item = 8;
  v.itemDescr[1] = "x";
  v.costSplits[0].push_back(CSplit{1, 2});
  v.remark = "r";
  v.newBatch[1] = 1;
  InitVoucher(v, 0);
  EXPECT_EQ(v.hdr.cISplit, 0);
  EXPECT_EQ(v.items[1].item, -1);
  EXPECT_TRUE(v.itemDescr[1].empty());
  EXPECT_EQ(v.CostCount(0), 0);
  EXPECT_TRUE(v.remark.empty());
  EXPECT_EQ(v.newBatch[1], 0);
}

// Every byte and part of two buffers, line by line.
template <class R>
std::vector<uint8_t> Bytes(const R& r, size_t size) {
  // Store gets only a pointer, so size must be the stored size of R. The vector starts zeroed,
  // which keeps bytes that Store might not write equal on both sides.
  std::vector<uint8_t> out(size);
  r.Store(out.data());
  return out;
}

// Both buffers must have their full length, since the loops run to the maximum counts and not to
// the used lines. Records are compared in stored form, isCoocked by itself, and cost splits and
// adjustments by their number only. The ASSERTs in the loops end the helper at the first differing
// line, so one fault does not repeat for hundreds of lines.
void ExpectSameBuffer(const CVoucher& a, const CVoucher& b) {
  EXPECT_EQ(Bytes(a.hdr, kVouHdrSize), Bytes(b.hdr, kVouHdrSize));
  EXPECT_EQ(a.remark, b.remark);
  EXPECT_EQ(a.note, b.note);
  EXPECT_EQ(a.cusData, b.cusData);
  EXPECT_EQ(a.addInfo, b.addInfo);
  EXPECT_EQ(a.marks, b.marks);
  EXPECT_EQ(a.newBatch, b.newBatch);
  EXPECT_EQ(a.itemCusData, b.itemCusData);
  EXPECT_EQ(a.itemDescr, b.itemDescr);
  EXPECT_EQ(a.lineCusData, b.lineCusData);
  EXPECT_EQ(a.lineDescr, b.lineDescr);
  for (size_t n = 0; n < size_t(kMaxISplit); ++n) {
    ASSERT_EQ(Bytes(a.items[n], kISplitSize), Bytes(b.items[n], kISplitSize)) << "item line " << n;
    ASSERT_EQ(Bytes(a.batches[n], kBatchRecSize), Bytes(b.batches[n], kBatchRecSize)) << "batch " << n;
  }
  for (size_t n = 0; n < size_t(kMaxASplit); ++n) {
    ASSERT_EQ(Bytes(a.lines[n], kASplitSize), Bytes(b.lines[n], kASplitSize)) << "account line " << n;
    ASSERT_EQ(a.lines[n].isCoocked, b.lines[n].isCoocked) << "account line " << n;
    ASSERT_EQ(a.CostCount(int(n)), b.CostCount(int(n))) << "account line " << n;
    ASSERT_EQ(a.OsbCount(int(n)), b.OsbCount(int(n))) << "account line " << n;
  }
}

// Fills the first `items` item lines and `lines` account lines with every
// part a read or a script can put there, and the voucher's own fields.
void UseBuffer(CVoucher& v, int items, int lines) {
  // The counts must match the lines filled below, because ShrinkVoucher cuts the arrays to them.
  v.hdr.cISplit = items;
  v.hdr.cASplit = lines;
  v.hdr.party = 7;
  v.hdr.ref = "ref";
  // Differs from the date the reset test builds with, so a reset that left the old date in place
  // would show.
  v.hdr.date = kDate + 1;
  v.remark = "remark";
  v.note = "note";
  v.cusData = "cus";
  v.addInfo = "info";
  for (int n = 0; n < items; ++n) {
    v.items[size_t(n)].item = 3;
    v.items[size_t(n)].qty = 2.5;
    v.items[size_t(n)].batchId = 4;
    v.batches[size_t(n)].name = "lot";
    // Neither date of the tests, so a batch whose mfgDate is not put back to the voucher's date
    // shows up.
    v.batches[size_t(n)].mfgDate = 99;
    v.marks[size_t(n)] = 1;
    v.newBatch[size_t(n)] = 1;
    v.itemCusData[size_t(n)] = "ic";
    v.itemDescr[size_t(n)] = "id";
  }
  for (int n = 0; n < lines; ++n) {
    v.lines[size_t(n)].acc = 5;
    v.lines[size_t(n)].amt = -12.25;
    v.lines[size_t(n)].isCoocked = 1;
    v.costSplits[size_t(n)].push_back(CSplit{1, 2});
    v.osbSplits[size_t(n)].push_back(OsbSplit{});
    v.lineCusData[size_t(n)] = "lc";
    v.lineDescr[size_t(n)] = "ld";
  }
}

TEST(VoucherBuffer, ResetOfTheUsedLinesLeavesANewVoucher) {
  // A walk resets its buffer between vouchers by the lines it used: the
  // result must be the buffer InitVoucher gives, down to the last line.
  struct Case {
    int items, lines;
  };
  // The cases run from no used lines to all of them, with items alone and account lines alone
  // between, so that neither count can stand in for the other.
  const Case cases[] = {{0, 0}, {1, 0}, {0, 1}, {3, 2}, {kMaxISplit, kMaxASplit}};
  const CVoucher fresh(kDate);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.items << " item lines, " << c.lines << " account lines");
    CVoucher v(kDate);
    UseBuffer(v, c.items, c.lines);
    // The caller names the used lines, and only those need clearing. The header and the voucher's
    // own texts are reset even with counts of 0 and 0.
    ResetVoucher(v, kDate, c.items, c.lines);
    ExpectSameBuffer(v, fresh);
  }
  // Counts out of range clear what exists and no more.
  CVoucher v(kDate);
  UseBuffer(v, kMaxISplit, kMaxASplit);
  // The limits are exceeded by a little and by a lot: 1 << 30 lines would run far outside the
  // arrays if the count were not held to their length.
  ResetVoucher(v, kDate, kMaxISplit + 7, 1 << 30);
  ExpectSameBuffer(v, fresh);
  // Negative counts must act as no lines at all; the buffer is already new here and has to stay
  // so.
  ResetVoucher(v, kDate, -1, -5);
  ExpectSameBuffer(v, fresh);
}

TEST(VoucherBuffer, AShrunkVoucherGrowsBackToTheSameBuffer) {
  // A batch keeps hundreds of vouchers shrunk to their used lines; each is
  // grown back before it is stored, and must be the buffer it was.
  struct Case {
    int items, lines;
  };
  const Case cases[] = {{0, 0}, {1, 0}, {0, 1}, {3, 2}, {kMaxISplit, kMaxASplit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.items << " item lines, " << c.lines << " account lines");
    // Untouched batches carry the constructor's date as mfgDate. With kDate they would disagree
    // with the header date that UseBuffer sets, and the regrown tail could not match the original.
    CVoucher v(kDate + 1);  // the date UseBuffer gives it
    UseBuffer(v, c.items, c.lines);
    // A full copy taken before shrinking; the vectors copy their contents, so the cuts below do
    // not reach it.
    const CVoucher whole = v;
    ShrinkVoucher(v);
    // Item parts are cut to cISplit and account parts to cASplit, down to empty arrays when a
    // count is 0.
    EXPECT_EQ(v.items.size(), size_t(c.items));
    EXPECT_EQ(v.batches.size(), size_t(c.items));
    EXPECT_EQ(v.itemDescr.size(), size_t(c.items));
    EXPECT_EQ(v.lines.size(), size_t(c.lines));
    EXPECT_EQ(v.osbSplits.size(), size_t(c.lines));
    EXPECT_EQ(v.lineDescr.size(), size_t(c.lines));
    // The header's counts and date are all that is left to tell how the missing lines looked, so
    // they must survive the shrinking unchanged.
    RegrowVoucher(v);
    ExpectSameBuffer(v, whole);
  }
}

TEST(VoucherBuffer, RemoveItemLineMovesLaterLinesWithTheirParts) {
  CVoucher v(kDate);
  v.hdr.cISplit = 3;
  // Each part carries the number of its line, so after the move a part left behind or shifted
  // twice can be told from the right one.
  for (int n = 0; n < 3; ++n) {
    v.items[n].item = 10 + n;
    v.itemDescr[n] = "d" + std::to_string(n);
    v.itemCusData[n] = "c" + std::to_string(n);
    v.newBatch[n] = uint8_t(n);
    v.batches[n].name = "b" + std::to_string(n);
  }
  // Valid indexes run from 0 to cISplit - 1. With three lines, 3 and -1 are both refused with 0,
  // and the buffer must stay as it is for the removal that follows.
  EXPECT_EQ(RemoveISplit(v, 3), 0);
  EXPECT_EQ(RemoveISplit(v, -1), 0);
  ASSERT_EQ(RemoveISplit(v, 0), 1);
  EXPECT_EQ(v.hdr.cISplit, 2);
  EXPECT_EQ(v.items[0].item, 11);
  EXPECT_EQ(v.itemDescr[0], "d1");
  EXPECT_EQ(v.itemCusData[1], "c2");
  EXPECT_EQ(v.newBatch[1], 2);
  EXPECT_EQ(v.batches[1].name, "b2");
  // The vacated last line holds nothing.
  EXPECT_EQ(v.items[2].item, -1);
  // The freed line must be emptied as well as dropped from the count, or a line added there later
  // would start with the old texts.
  EXPECT_TRUE(v.itemDescr[2].empty());
  EXPECT_TRUE(v.itemCusData[2].empty());
  EXPECT_EQ(v.newBatch[2], 0);
}

TEST(VoucherBuffer, RemoveAccountLineMovesSplitsAndAdjustments) {
  CVoucher v(kDate);
  v.hdr.cASplit = 2;
  v.lines[0].acc = 5;
  v.lines[1].acc = 6;
  // Only the second line has splits, with amounts 10 and -10 for cost centres 3 and 4. Once the
  // first line is gone they must be found under index 0, in the same order.
  v.costSplits[1] = {CSplit{10, 3}, CSplit{-10, 4}};
  v.osbSplits[1] = {OsbSplit{7, 2, 0, 1, -1}};
  v.lineDescr[1] = "second";
  v.lineCusData[1] = "v";
  ASSERT_EQ(RemoveASplit(v, 0), 1);
  EXPECT_EQ(v.hdr.cASplit, 1);
  EXPECT_EQ(v.lines[0].acc, 6);
  EXPECT_EQ(v.CostCount(0), 2);
  EXPECT_EQ(v.costSplits[0][1].cost, 4);
  EXPECT_EQ(v.OsbCount(0), 1);
  EXPECT_EQ(v.lineDescr[0], "second");
  EXPECT_EQ(v.lineCusData[0], "v");
  EXPECT_EQ(v.CostCount(1), 0);
  EXPECT_EQ(v.OsbCount(1), 0);
  EXPECT_TRUE(v.lineDescr[1].empty());
  // One line is left, so index 1 is now outside the count and is refused, though the array itself
  // still has room there.
  EXPECT_EQ(RemoveASplit(v, 1), 0);
}

TEST(VoucherBuffer, BlankTest) {
  struct C {
    int32_t type, items, lines;
    const char* ref;
    const char* remark;
    int blank;
  };
  // Only the counts are set and the lines stay empty, so the counts decide. Sales may have one
  // account line and packaging one item line and still be blank; a second line, or one of the
  // other kind, ends that. A journal has no such allowance.
  const C cases[] = {
      {kVtJournal, 0, 0, "", "", 1},
      {kVtJournal, 0, 0, "R1", "", 0},
      {kVtJournal, 0, 0, "", "text", 0},
      {kVtJournal, 0, 1, "", "", 0},
      {kVtSales, 0, 1, "", "", 1},      // the default line of the sales dialog
      {kVtSales, 0, 2, "", "", 0},
      {kVtSales, 1, 0, "", "", 0},
      {kVtPackage, 1, 0, "", "", 1},    // the default line of the packaging dialog
      {kVtPackage, 2, 0, "", "", 0},
      {kVtPackage, 0, 1, "", "", 0},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.items << " " << c.lines);
    CVoucher v(kDate);
    v.hdr.type = c.type;
    v.hdr.cISplit = c.items;
    v.hdr.cASplit = c.lines;
    v.hdr.ref = c.ref;
    v.remark = c.remark;
    EXPECT_EQ(IsBlank(v), c.blank);
  }
  // The type is left as the constructor set it: a note alone is enough to make a voucher not
  // blank.
  CVoucher n(kDate);
  n.note = "n";
  EXPECT_EQ(IsBlank(n), 0);
}

// A voucher with two account lines, one item line and its parts.
void FillSample(CVoucher& v) {
  // The parts are spread over the lines, cost splits on the first and the adjustment on the
  // second, so a comparison that stops after one line misses changes. The amounts agree with each
  // other: 60 + 40 = 100 on the first line, and -100 on the second matches its adjustment.
  v.hdr.type = kVtSales;
  v.hdr.ref = "Ref-1";
  v.hdr.vNum = "Sale0001";
  v.hdr.cASplit = 2;
  v.hdr.cISplit = 1;
  v.remark = "Remark";
  v.note = "Note";
  v.cusData = "a\tb";
  v.lines[0] = ASplit{};
  v.lines[0].acc = 10;
  v.lines[0].amt = 100;
  v.lines[1].acc = 11;
  v.lines[1].amt = -100;
  v.costSplits[0] = {CSplit{60, 3}, CSplit{40, 4}};
  v.osbSplits[1] = {OsbSplit{-100, 7, 0, 1, -1}};
  v.lineDescr[0] = "first";
  v.items[0].item = 20;
  v.items[0].qty = -2;
  v.items[0].rate = 50;
  v.items[0].amt = -100;
  v.items[0].acc = 39;
  v.itemDescr[0] = "goods";
}

TEST(VoucherBuffer, SameComparesWhatTheUserCanChange) {
  // Line amounts are compared to the company's decimals, so the setting has to be fixed here. With
  // 2 decimals 100.0004 equals 100 and 100.01 does not.
  core::CompanyCtx().decimals = 2;
  struct C {
    const char* what;
    std::function<void(CVoucher&)> change;
    int same;
  };
  // Not every field follows the same rule. Case is ignored in ref and remark but counts in a line
  // description, where "First" differs from "first". Cost split amounts are compared exactly, so
  // 60.001 differs from 60 although a line amount would be rounded. Party, amtParty and the
  // additional information do not count.
  const C cases[] = {
      {"nothing", [](CVoucher&) {}, 1},
      {"ref case", [](CVoucher& v) { v.hdr.ref = "REF-1"; }, 1},
      {"remark case", [](CVoucher& v) { v.remark = "REMARK"; }, 1},
      {"party", [](CVoucher& v) { v.hdr.party = 5; }, 1},
      {"amtParty", [](CVoucher& v) { v.hdr.amtParty = 5; }, 1},
      {"additional information", [](CVoucher& v) { v.addInfo = "x"; }, 1},
      {"amount within the decimals", [](CVoucher& v) { v.lines[0].amt = 100.0004; }, 1},
      {"amount beyond the decimals", [](CVoucher& v) { v.lines[0].amt = 100.01; }, 0},
      {"ref", [](CVoucher& v) { v.hdr.ref = "Ref-2"; }, 0},
      {"vNum", [](CVoucher& v) { v.hdr.vNum = "Sale0002"; }, 0},
      {"flags", [](CVoucher& v) { v.hdr.flags |= kVfNoPost; }, 0},
      {"date", [](CVoucher& v) { v.hdr.date += 1; }, 0},
      {"reconciliation", [](CVoucher& v) { v.hdr.reConDate = 0; }, 0},
      {"note", [](CVoucher& v) { v.note = "Other"; }, 0},
      {"custom values", [](CVoucher& v) { v.cusData = "a"; }, 0},
      {"account", [](CVoucher& v) { v.lines[1].acc = 12; }, 0},
      {"cost split amount, exactly", [](CVoucher& v) { v.costSplits[0][0].amt = 60.001; }, 0},
      {"cost centre", [](CVoucher& v) { v.costSplits[0][1].cost = 5; }, 0},
      {"split count", [](CVoucher& v) { v.costSplits[0].pop_back(); }, 0},
      {"adjusted bill", [](CVoucher& v) { v.osbSplits[1][0].bill = 8; }, 0},
      {"line description", [](CVoucher& v) { v.lineDescr[0] = "First"; }, 0},
      {"item quantity", [](CVoucher& v) { v.items[0].qty = -3; }, 0},
      {"item unit", [](CVoucher& v) { v.items[0].secUnit = 1; }, 0},
      {"item base", [](CVoucher& v) { v.items[0].basedOnVou = 3; }, 0},
      {"item description", [](CVoucher& v) { v.itemDescr[0] = ""; }, 0},
      {"new batch", [](CVoucher& v) { v.newBatch[0] = 1; }, 0},
      {"line count", [](CVoucher& v) { v.hdr.cASplit = 1; }, 0},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.what);
    CVoucher a(kDate), b(kDate);
    FillSample(a);
    FillSample(b);
    // Only the second buffer is changed; both begin as the same sample, so the result depends on
    // that single change.
    c.change(b);
    EXPECT_EQ(IsSame(a, b), c.same);
  }
}

TEST(VoucherBuffer, StatusBits) {
  VouHdr h;
  EXPECT_EQ(GetStatus(h), 0);
  // Five flags are set but the status is 7, just three bits, so the status is a selection of the
  // flags and not a copy of them.
  h.flags = kVfAudited | kVfCanceled | kVfNoPost | kVfPostItems | kVfDeleted;
  EXPECT_EQ(GetStatus(h), 7);
  h.flags = kVfNoPost;
  EXPECT_EQ(GetStatus(h), kVsNoPost);
}

}  // namespace
}  // namespace model
