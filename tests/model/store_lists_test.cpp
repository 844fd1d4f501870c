// The small lists beside the voucher store: batches and their open list, the
// bill and document free lists and the rows they build for the entry
// dialogs, the copied vouchers, and the rebuild's check of damaged vouchers
// with its log texts.
#include <cmath>
#include <cstring>

#include "core/store/section.h"
#include "core/values/date.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/vouchers/store/cpvou.h"
#include "platform/sys/codec.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace {

using namespace model;

// Row 0 of the open list holds the head of the free chain, so the first batch to open gets row 1,
// and a closed batch has openSlot -1. Two batches take turns at row 1: open, close, open again
// must leave the row count at 2 (head plus one row), which shows the row was reused and not a new
// one appended.
TEST_F(StoreTest, BatchesOpenAndCloseTheirRowsThroughTheFreeChain) {
  CBatchList& bl = BatchList();
  BatchRec r = FreshBatchRec(Day(0, 1));
  r.item = b.items[0];
  const int32_t first = bl.Append(r), second = bl.Append(r);
  ASSERT_EQ(bl.AddQty(first, b.items[0], 5), 1);
  BatchRec got;
  ASSERT_EQ(bl.GetBatch(first, got), 1);
  EXPECT_EQ(got.openSlot, 1);
  ASSERT_EQ(bl.AddQty(first, b.items[0], -5), 1);
  ASSERT_EQ(bl.GetBatch(first, got), 1);
  EXPECT_EQ(got.openSlot, -1);
  BatchOsRec head;
  ASSERT_EQ(bl.GetOsRec(0, head), 1);
  EXPECT_EQ(head.nextFree, 1) << "the freed row heads the free chain";
  ASSERT_EQ(bl.AddQty(second, b.items[0], 0.000001), 1);
  ASSERT_EQ(bl.GetBatch(second, got), 1);
  EXPECT_EQ(got.openSlot, 1) << "the next batch to open reuses the row";
  EXPECT_EQ(bl.GetOsCount(), 2);
  ASSERT_EQ(bl.GetOsRec(0, head), 1);
  // Taking row 1 emptied the chain. With -1 in the head the next batch to open has to append.
  EXPECT_EQ(head.nextFree, -1);

  // A damaged head naming the open row of `second` must not hand it out again.
  const int32_t third = bl.Append(r);
  // The head is read back first and just nextFree is changed, so that the damage is a wrong link
  // and nothing else in row 0.
  ASSERT_EQ(bl.GetOsRec(0, head), 1);
  head.nextFree = 1;
  uint8_t raw[kBatchOsRecSize];
  head.Store(raw);
  // Pins the count before the damage: with rows 0 and 1 in the file, an appended row must be row
  // 2, the slot expected for `third` below.
  ASSERT_EQ(bl.GetOsCount(), 2);
  {
    // The damaged head goes straight into the file at offset 0, past the list's own methods.
    // Sharing is DenyNone because the list has not been closed here.
    plat::File f = plat::OpenFile(plat::JoinPath(Folder(), "batchOs"), plat::Access::ReadWrite,
                                  plat::Share::DenyNone, plat::Disposition::OpenExisting);
    ASSERT_EQ(f.WriteAt(raw, sizeof raw, 0), sizeof raw);
  }
  ASSERT_EQ(bl.AddQty(third, b.items[0], 3), 1);
  ASSERT_EQ(bl.GetBatch(third, got), 1);
  EXPECT_EQ(got.openSlot, 2);
  BatchOsRec o;
  ASSERT_EQ(bl.GetOsRec(1, o), 1);
  EXPECT_EQ(o.batch, second) << "the open row of the other batch is kept";
}

// The balance is compared with exact 0, not with a tolerance, so the store itself must turn the
// rounding rest into zero. The cut-off has to lie between 5.6e-17, which closes the batch, and
// 0.000001, which must keep it open.
TEST_F(StoreTest, ABatchBalanceBackToZeroClosesWhateverTheOrderOfTheQuantities) {
  CBatchList& bl = BatchList();
  BatchRec r = FreshBatchRec(Day(0, 1));
  r.item = b.items[0];
  const int32_t id = bl.Append(r);
  // 0.1 + 0.2 - 0.1 - 0.2 leaves 5.6e-17 in binary floating point.
  for (double q : {0.1, 0.2, -0.1, -0.2}) ASSERT_EQ(bl.AddQty(id, b.items[0], q), 1);
  BatchRec got;
  ASSERT_EQ(bl.GetBatch(id, got), 1);
  EXPECT_EQ(got.balance, 0);
  EXPECT_EQ(got.openSlot, -1) << "an emptied batch leaves the open list";
  ASSERT_EQ(bl.AddQty(id, b.items[0], 0.000001), 1);
  ASSERT_EQ(bl.GetBatch(id, got), 1);
  EXPECT_NE(got.openSlot, -1) << "a millionth still keeps a batch open";
}

// AddBill returns the row number. Row 0 is the head, so three bills get rows 1 to 3. A record
// reads voucher, party, side value, next free row, and party -1 marks a free row.
TEST_F(StoreTest, BillListReusesFreedRowsAndIgnoresADamagedHead) {
  COsb& osb = Osb();
  const int32_t r1 = osb.AddBill(11, 5, 0), r2 = osb.AddBill(12, 5, 1), r3 = osb.AddBill(13, 6, 0);
  EXPECT_EQ((std::vector<int32_t>{r1, r2, r3}), (std::vector<int32_t>{1, 2, 3}));
  osb.RemoveBill(r2);
  OsListRec rec;
  ASSERT_EQ(osb.GetRec(0, rec), 1);
  EXPECT_EQ(rec.nextFree, 2);
  ASSERT_EQ(osb.GetRec(2, rec), 1);
  // Row 2 was the sole free row, so its own link is -1: it is both the start and the end of the
  // chain.
  EXPECT_EQ(rec, (OsListRec{0, -1, 0, -1}));
  EXPECT_EQ(osb.AddBill(14, 7, 1), 2);

  // A free head pointing past the file makes the next bill append.
  osb.RemoveBill(3);
  uint8_t raw[kOsbListRecSize];
  // Row 3 has just been freed, but the overwritten head no longer leads to it. The file has rows 0
  // to 3, so link 99 is past its end and bill 15 must get the new row 4.
  OsListRec{0, -1, 0, 99}.Store(raw);
  ASSERT_EQ(plat::FileExists(plat::JoinPath(Folder(), "osblist")), true);
  // The list is closed before the write and opened after it, so that it takes the damaged head
  // from the file.
  osb.Close();
  {
    plat::File f = plat::OpenFile(plat::JoinPath(Folder(), "osblist"), plat::Access::ReadWrite,
                                  plat::Share::DenyNone, plat::Disposition::OpenExisting);
    ASSERT_EQ(f.WriteAt(raw, sizeof raw, 0), sizeof raw);
  }
  ASSERT_EQ(osb.Open(), 1);
  EXPECT_EQ(osb.AddBill(15, 7, 0), 4);

  // A free head naming a row in use (bill 11's) appends too: reusing it
  // would make two bills share one row.
  osb.Close();
  // Rows 0 to 4 exist now. Row 1 still has party 5, which shows it is in use, so the expected
  // result is row 5 with row 1 left as it was.
  OsListRec{0, -1, 0, 1}.Store(raw);
  {
    plat::File f = plat::OpenFile(plat::JoinPath(Folder(), "osblist"), plat::Access::ReadWrite,
                                  plat::Share::DenyNone, plat::Disposition::OpenExisting);
    ASSERT_EQ(f.WriteAt(raw, sizeof raw, 0), sizeof raw);
  }
  ASSERT_EQ(osb.Open(), 1);
  EXPECT_EQ(osb.AddBill(16, 8, 0), 5);
  ASSERT_EQ(osb.GetRec(1, rec), 1);
  EXPECT_EQ(rec, (OsListRec{11, 5, 0, -1}));
}

// The rebuild's posting pass holds the bill list in memory: the same adds
// and removes, held or not, give the same rows and leave the same bytes,
// a damaged free head included.
TEST_F(StoreTest, AHeldBillListGivesTheRowsAndBytesOfOneWrittenRowByRow) {
  COsb& osb = Osb();
  // Plays one fixed sequence of adds and removes on an empty list and returns the bytes of the
  // file. `rows` collects the row given by each add and the row count after each step, so a
  // difference halfway shows even if the final files agree.
  auto run = [&](bool held, std::vector<int32_t>& rows) {
    osb.Reset();
    // A free head naming a row past the file: the first add appends.
    uint8_t raw[kOsbListRecSize];
    osb.Close();
    OsListRec{0, -1, 0, 40}.Store(raw);
    {
      plat::File f = plat::OpenFile(plat::JoinPath(Folder(), "osblist"), plat::Access::ReadWrite,
                                    plat::Share::DenyNone, plat::Disposition::OpenExisting);
      EXPECT_EQ(f.WriteAt(raw, sizeof raw, 0), sizeof raw);
    }
    core::ForgetKnownLengths();
    EXPECT_EQ(osb.Open(), 1);
    // Hold comes after Open, so the damaged head is already what the list starts from in both
    // runs.
    if (held) {
      EXPECT_EQ(osb.Hold(), 1);
    }
    // A fixed seed gives both runs the same steps. The unsigned product wraps at 32 bits, which is
    // well defined: the first step turns 7 into 3429651764, so bill 0 is added for party 2 (the
    // remainder by 9) with side value 1.
    uint32_t seed = 7;
    std::vector<int32_t> live;
    for (int step = 0; step < 300; ++step) {
      seed = seed * 1103515245u + 12345u;
      // About two steps in three add and the rest remove, so some 100 rows stay in use after 300
      // steps. With no live bill the step has to add, since there is nothing to remove.
      if (live.empty() || (seed >> 16) % 3 != 0) {
        live.push_back(osb.AddBill(step, int32_t(seed % 9), int32_t((seed >> 8) & 1)));
        rows.push_back(live.back());
      } else {
        // The bill to remove is picked from anywhere in the live ones, so rows are freed out of
        // order and the free chain runs back and forth through the file.
        const size_t k = (seed >> 4) % live.size();
        osb.RemoveBill(live[k]);
        live.erase(live.begin() + std::ptrdiff_t(k));
      }
      rows.push_back(osb.RecCount());
    }
    // Release must come before the bytes are read: until then the held rows may be in memory and
    // not in the file.
    if (held) {
      EXPECT_EQ(osb.Release(), 1);
    }
    return FileBytes("osblist");
  };
  std::vector<int32_t> plainRows, heldRows;
  const std::vector<uint8_t> plain = run(false, plainRows);
  const std::vector<uint8_t> held = run(true, heldRows);
  EXPECT_EQ(plainRows, heldRows);
  // EXPECT_TRUE on the comparison prints two sizes on failure instead of two long byte dumps.
  EXPECT_TRUE(plain == held) << plain.size() << " bytes row by row, " << held.size() << " held";
  // Keeps the comparison from passing on two nearly empty files.
  EXPECT_GT(plain.size(), 100 * kOsbListRecSize);
}

// The sale of 4 at 250 makes a bill of 1000, and the receipt settles it in full, so it is no
// longer pending. While that receipt is edited the bill must still be offered, because the stored
// receipt's own 1000 is first given back.
TEST_F(StoreTest, EditingAReceiptListsTheBillItSettledWithItsOwnAdjustment) {
  const int party = b.customers[2];
  CVoucher sale = Trade(kVtSales, Day(1, 1), party, b.items[3], -4, 250);
  sale.hdr.flags |= kVfCreateOsb;
  const int32_t bill = Add(sale);
  CVoucher receipt = Pair(kVtReceipt, Day(1, 9), b.banks[1], party, 1000);
  OsbSplit a;
  a.amt = -1000;
  a.bill = bill;
  receipt.osbSplits[1].push_back(a);
  const int32_t rid = Add(receipt);
  ASSERT_GE(rid, 0);

  // Two separate copies are needed: `stored` tells what the receipt has already adjusted, `work`
  // is the version being edited.
  CVoucher stored(0), work(0);
  ASSERT_EQ(VouList().Read(rid, stored, kVpAll), 1);
  ASSERT_EQ(VouList().Read(rid, work, kVpAll), 1);
  plat::File f = plat::OpenTempFile();
  double here = 0;
  // The line on the credit side asks for debit bills.
  ASSERT_EQ(Osb().ListForParty(f, party, 1, here, work, 1, &stored), 1);
  // The row is read by fixed byte offsets: the bill's voucher id at 0, the pending amount at 64,
  // this receipt's adjustment at 72. A changed row layout breaks these reads.
  uint8_t row[kOsbRowSize];
  ASSERT_EQ(f.ReadAt(row, sizeof row, 0), sizeof row);
  EXPECT_EQ(plat::GetI32(row, 0), bill);
  EXPECT_DOUBLE_EQ(plat::GetF64(row, 64), 1000) << "pending without this receipt";
  EXPECT_DOUBLE_EQ(plat::GetF64(row, 72), -1000) << "adjusted here";
  EXPECT_DOUBLE_EQ(plat::GetF64(row, 80), 1000);
  EXPECT_DOUBLE_EQ(here, -1000);
  // Without the stored version the settled bill is not offered.
  plat::File g = plat::OpenTempFile();
  CVoucher fresh = Pair(kVtReceipt, Day(1, 9), b.banks[1], party, 5);
  EXPECT_EQ(Osb().ListForParty(g, party, 1, here, fresh, 1, nullptr), 0);
}

TEST_F(StoreTest, PendingOrderLinesAsTheyStandWithTheVoucherBeingEntered) {
  const int party = b.suppliers[1], item = b.items[4];
  CVoucher order = Trade(kVtPOOut, Day(2, 1), party, item, 10, 3);
  const int32_t po = Add(order);
  CVoucher p1 = Trade(kVtPurchase, Day(2, 2), party, item, 6, 3, po);
  const int32_t first = Add(p1);
  ASSERT_GE(first, 0);
  // Gives the pending quantity of the single row expected, 0 when no row is listed, and -1 for any
  // other count, a value no check below expects. The document types are passed as a bit mask,
  // hence the shift.
  auto pending = [&](CVoucher& v, CVoucher* stored) {
    plat::File f = plat::OpenTempFile();
    const int32_t rows = OsDoc().ListItems(f, party, 1 << kVtPOOut, v, stored);
    if (rows != 1) return rows == 0 ? 0.0 : -1.0;
    uint8_t row[kOsItemRowSize];
    f.ReadAt(row, sizeof row, 0);
    return plat::GetF64(row, 72);
  };
  // A voucher without item lines takes up nothing, so the stored state shows through: 10 ordered
  // less 6 purchased leaves 4.
  CVoucher blank(Day(2, 3));
  blank.hdr.type = kVtPurchase;
  EXPECT_DOUBLE_EQ(pending(blank, nullptr), 4);
  CVoucher second = Trade(kVtPurchase, Day(2, 3), party, item, 4, 3, po);
  EXPECT_DOUBLE_EQ(pending(second, nullptr), 0) << "the unsaved purchase takes up the rest";
  CVoucher stored(0), edit(0);
  ASSERT_EQ(VouList().Read(first, stored, kVpAll), 1);
  ASSERT_EQ(VouList().Read(first, edit, kVpAll), 1);
  // Editing the first purchase gives back its stored 6 and takes the edited 5: 4 + 6 - 5 = 5.
  // Without the stored version the 6 would be counted on top of the 5.
  edit.items[0].qty = 5;
  EXPECT_DOUBLE_EQ(pending(edit, &stored), 5);
  EXPECT_DOUBLE_EQ(OsDoc().PendingItemQty(party, 1 << kVtPOOut, item, blank), 4);
}

TEST_F(StoreTest, CopiedVouchersAskForNamesPurgeAndStayWithinAHundred) {
  CCpVou& cp = CpVou();
  std::vector<int32_t> ids;
  for (int i = 0; i < 3; ++i) {
    CVoucher v = Pair(kVtContra, Day(0, 5), b.banks[0], b.cash, 1 + i);
    ids.push_back(Add(v));
  }
  // Answers are queued in the order they are asked for. The blank name brings a message and a
  // second prompt, and "Rent" then ends the first copy.
  host.ExpectPrompt("");
  host.ExpectMessage(57684);  // a blank name
  host.ExpectPrompt("Rent");
  EXPECT_EQ(cp.CopyVoucher(ids[0]), 1);
  // "rent" differs from "Rent" in case alone and still counts as taken. Answering No leads to
  // another prompt, not to the end of the copy.
  host.ExpectPrompt("rent");
  host.ExpectMessage(57663, core::kIdNo);  // the name is taken: not replaced
  host.ExpectPrompt("Salary");
  EXPECT_EQ(cp.CopyVoucher(ids[1]), 1);
  host.ExpectMessage(57662, core::kIdNo);  // already copied: not renamed
  EXPECT_EQ(cp.CopyVoucher(ids[0]), 1);
  EXPECT_EQ(cp.GetName(ids[0]), "Rent");
  host.ExpectPrompt("Salary");
  // Both copies are now called "Salary", so names in this list cannot serve as keys; the voucher
  // id identifies an entry.
  EXPECT_EQ(cp.Rename(ids[0]), 1) << "renaming does not test for duplicates";
  EXPECT_EQ(cp.GetVouType(ids[1]), kVtContra);

  // Reopened from the file, then two neighbours deleted from the books go in one purge.
  cp.Close();
  ASSERT_EQ(cp.Open(), 1);
  ASSERT_EQ(cp.Count(), 2);
  // The two entries lie side by side. A purge that steps on after removing one would pass over the
  // neighbour that moved into its place.
  ASSERT_EQ(VouList().Delete(ids[0]), 1);
  ASSERT_EQ(VouList().Delete(ids[1]), 1);
  cp.Purge();
  EXPECT_EQ(cp.Count(), 0);

  // A full list takes nothing more until one of its vouchers is deleted.
  std::vector<int32_t> more;
  // One write section spans the kMax + 1 adds, one voucher more than the list takes. It ends
  // before the copying starts, which asks for names.
  core::WriteSection section(core::SectionId::kBulkVouchers);
  ASSERT_TRUE(section.held());
  for (int i = 0; i <= CCpVou::kMax; ++i) {
    CVoucher v = Pair(kVtContra, Day(0, 6), b.banks[0], b.cash, 1);
    more.push_back(Add(v));
  }
  section.End();
  for (int i = 0; i < CCpVou::kMax; ++i) {
    host.ExpectPrompt("V" + std::to_string(i));
    ASSERT_EQ(cp.CopyVoucher(more[size_t(i)]), 1);
  }
  // A full list still returns 1, so the return value does not tell whether the voucher was copied;
  // IsCopied does.
  EXPECT_EQ(cp.CopyVoucher(more.back()), 1);
  EXPECT_FALSE(cp.IsCopied(more.back())) << "nothing is asked and nothing added";
  // Deleting a copied voucher makes room without a call to Purge here. One entry goes and one
  // comes, so the count ends at kMax again.
  ASSERT_EQ(VouList().Delete(more[7]), 1);
  host.ExpectPrompt("Last");
  ASSERT_EQ(cp.CopyVoucher(more.back()), 1);
  EXPECT_EQ(cp.GetName(more.back()), "Last");
  EXPECT_EQ(cp.Count(), CCpVou::kMax);
}

TEST_F(StoreTest, TheRebuildLogsEveryRepairAndRemoval) {
  CVoucher j = Pair(kVtJournal, Day(4, 2), b.expenses[0], b.capital, 8);
  const int32_t fewer = Add(j), dated = Add(j), adjusted = Add(j);
  CVoucher prod(Day(4, 3));
  prod.hdr.type = kVtProduction;
  prod.items[0].item = b.items[5];
  prod.items[0].qty = 2;
  prod.hdr.cISplit = 1;
  const int32_t production = Add(prod);
  ASSERT_GE(production, 0);
  // Writes a changed header back as a raw record. The postings made by Add stay as they were, so
  // the header and the books disagree as they would after damage.
  auto damage = [&](int32_t id, auto change) {
    VouHdr h;
    ASSERT_EQ(VouList().GetHdr(id, h), 1);
    change(h);
    uint8_t rec[kVouHdrSize];
    h.Store(rec);
    ASSERT_EQ(VouList().VouFile().PutRaw(rec, id), 1);
  };
  // A Journal needs two account lines. Cut down to one it cannot be mended, so the rebuild deletes
  // it.
  damage(fewer, [](VouHdr& h) { h.cASplit = 1; });
  damage(dated, [](VouHdr& h) { h.date = core::MakeDate(900, 3); });
  // A Production may have no account lines. The false run of two is dropped, and the voucher stays
  // with its item line.
  damage(production, [&](VouHdr& h) {
    h.cASplit = 2;
    h.firstASplit = 0;
  });
  {  // an adjustment naming a voucher that does not exist
    VouHdr h;
    ASSERT_EQ(VouList().GetHdr(adjusted, h), 1);
    OsbSplit a;
    a.amt = 8;
    a.bill = 99999;
    a.vou = adjusted;
    uint8_t rec[kOsbSplitSize];
    a.Store(rec);
    // The count is the number of the next record, so writing there appends the adjustment. The
    // line is then patched to own a run of one that starts at it.
    const int32_t at = VouList().OsbFile().GetCount();
    ASSERT_EQ(VouList().OsbFile().PutRaw(rec, at), 1);
    uint8_t line[kASplitSize];
    ASSERT_EQ(VouList().ASplitFile().GetRaw(line, h.firstASplit), 1);
    plat::PutI32(line, ASplit::kNOsbSplitOff, 1);
    plat::PutI32(line, ASplit::kFirstOsbOff, at);
    ASSERT_EQ(VouList().ASplitFile().PutRaw(line, h.firstASplit), 1);
  }
  host.ExpectNotes(true);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  const std::vector<uint8_t> bytes = FileBytes("rebuild.log");
  const std::string log(bytes.begin(), bytes.end());
  // Months are numbered from 0, so the last month is booksCount - 1. The voucher dated in month
  // 900 must land on the last day of that month.
  const int32_t last = core::Company().hdr.booksCount - 1;
  const std::string shifted = core::DateText(core::MakeDate(last, core::DaysInMonth(last)));
  for (const std::string& text : {
           std::string("Invalid number of entries.\nVoucher Deleted.\nType:Journal  Date:"),
           "Bad Voucher Date.\nVoucher shifted to date " + shifted + ".\nType:Journal  Date:" + shifted,
           std::string("Unexpected entries.\nEntries removed.\nType:Production  "),
           std::string("Bad Adjusted Bill Number 99999 for Voucher entry 0 in Voucher.\nAdjustment deleted.\n"),
           "Internal Id:" + std::to_string(fewer) + "  ",
           // The day of the voucher dated past the books held it in its chain.
           "The vouchers of " + std::string(core::DateText(Day(4, 2))) + " were linked wrongly.",
       })
    EXPECT_NE(log.find(text), std::string::npos) << text << "\n---\n" << log;
  // Five problems for six texts: one voucher deleted, one shifted, entries removed, an adjustment
  // deleted and a day linked again. The "Internal Id" text belongs to the deleted voucher's entry.
  EXPECT_EQ(core::Company().RebuildProblems(), 5);
  CVoucher v(0);
  EXPECT_EQ(VouList().Read(fewer, v, kVpAll), 0);
  ASSERT_EQ(VouList().Read(dated, v, kVpAll), 1);
  EXPECT_EQ(core::MonthOf(v.hdr.date), last);
  ASSERT_EQ(VouList().Read(adjusted, v, kVpAll), 1);
  EXPECT_EQ(v.OsbCount(0), 0);
  EXPECT_EQ(v.lines[0].firstOsb, -1) << "no adjustment run is kept";
  ASSERT_EQ(VouList().Read(production, v, kVpAll), 1);
  EXPECT_EQ(v.hdr.cASplit, 0);
  EXPECT_EQ(v.hdr.cISplit, 1);
  EXPECT_DOUBLE_EQ(AccList().GetBal(b.items[5], -1), 2);
}

TEST_F(StoreTest, TheRebuildRepairsEveryAmountTheRecordChecksRefuse) {
  // Amounts that the record validators refuse would end the program at the
  // first checked read of the scan; the check must catch each of them first.
  const int party = b.customers[0];
  CVoucher sale = Trade(kVtSales, Day(4, 5), party, b.items[1], -2, 10);
  sale.hdr.flags |= kVfCreateOsb;
  const int32_t badOsb = Add(sale), badParty = Add(sale), badRate = Add(sale), badQty = Add(sale);
  CVoucher j = Pair(kVtJournal, Day(4, 6), b.expenses[0], b.capital, 8);
  const int32_t good = Add(j);
  ASSERT_GE(good, 0);
  // Each comparison with a NaN except "not equal" is false, so a plain range test can let it
  // through.
  const double nan = std::nan("");
  // The field is patched in the raw bytes at its offset, so the NaN reaches the file without
  // passing through a header object.
  auto damageHdr = [&](int32_t id, size_t off) {
    uint8_t rec[kVouHdrSize];
    ASSERT_EQ(VouList().VouFile().GetRaw(rec, id), 1);
    plat::PutF64(rec, off, nan);
    ASSERT_EQ(VouList().VouFile().PutRaw(rec, id), 1);
  };
  auto damageItem = [&](int32_t id, auto change) {
    VouHdr h;
    ASSERT_EQ(VouList().GetHdr(id, h), 1);
    uint8_t rec[kISplitSize];
    ASSERT_EQ(VouList().ISplitFile().GetRaw(rec, h.firstISplit), 1);
    change(rec);
    ASSERT_EQ(VouList().ISplitFile().PutRaw(rec, h.firstISplit), 1);
  };
  // The sum of adjustments can be worked out again from the adjustments, so this voucher survives.
  // The party amount, the rate and the quantity damaged below cost their vouchers their place in
  // the books.
  damageHdr(badOsb, VouHdr::kOsbAmtOff);
  damageHdr(badParty, VouHdr::kAmtPartyOff);
  damageItem(badRate, [&](uint8_t* rec) { plat::PutF64(rec, ISplit::kRateOff, nan); });
  damageItem(badQty, [&](uint8_t* rec) {  // a line without an item
    plat::PutI32(rec, ISplit::kItemOff, -1);
    plat::PutF64(rec, ISplit::kQtyOff, nan);
  });
  host.ExpectNotes(true);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  CVoucher v(0);
  ASSERT_EQ(VouList().Read(badOsb, v, kVpAll), 1) << "the derived sum is reset, the bill kept";
  EXPECT_EQ(v.hdr.osbAmt, 0);
  EXPECT_NE(v.hdr.billRec, -1);
  EXPECT_EQ(VouList().Read(badParty, v, kVpAll), 0);
  EXPECT_EQ(VouList().Read(badRate, v, kVpAll), 0);
  EXPECT_EQ(VouList().Read(badQty, v, kVpAll), 0);
  ASSERT_EQ(VouList().Read(good, v, kVpAll), 1);
  EXPECT_DOUBLE_EQ(AccList().GetBal(b.expenses[0], -1), 8);
  // Four sales of 2 at 10 put 80 on the party. With three of them deleted, 20 is left.
  EXPECT_DOUBLE_EQ(AccList().GetBal(party, -1), 20) << "only the repaired sale stays on the party";
  const std::vector<uint8_t> bytes = FileBytes("rebuild.log");
  const std::string log(bytes.begin(), bytes.end());
  for (int32_t id : {badOsb, badParty, badRate, badQty})
    EXPECT_NE(log.find("Internal Id:" + std::to_string(id) + "  "), std::string::npos) << id << "\n" << log;
  EXPECT_EQ(core::Company().RebuildProblems(), 4);
}

TEST_F(StoreTest, AVoucherTheRebuildDeletesLeavesNoRowInTheBillList) {
  // A payment adjusts a credit note entered after it; the credit note then
  // loses its item lines, which a Sales Return needs: the scan keeps it, the
  // posting pass deletes it after the payment has already listed it again.
  const int party = b.customers[0];
  CVoucher pay = Pair(kVtPayment, Day(5, 1), party, b.cash, 5);
  const int32_t payment = Add(pay);
  CVoucher note = Trade(kVtSalesReturn, Day(5, 2), party, b.items[2], 2, 10);
  note.hdr.flags |= kVfCreateOsb;
  const int32_t credit = Add(note);
  ASSERT_GE(payment, 0);
  ASSERT_GE(credit, 0);
  CVoucher edit(0);
  // The payment is the older voucher, so its adjustment can be added just by an edit, once the
  // credit note has an id.
  ASSERT_EQ(VouList().Read(payment, edit, kVpAll), 1);
  OsbSplit a;
  a.amt = 5;
  a.bill = credit;
  edit.osbSplits[0].push_back(a);
  ASSERT_EQ(VouList().Modify(payment, edit), 1);
  VouHdr h;
  ASSERT_EQ(VouList().GetHdr(credit, h), 1);
  // The payment covers 5 of the note's 20, so the note is still pending and has a row in the bill
  // list.
  ASSERT_NE(h.billRec, -1);

  uint8_t rec[kVouHdrSize];
  ASSERT_EQ(VouList().VouFile().GetRaw(rec, credit), 1);
  // Count and first record are changed together, so the header describes a voucher with no item
  // lines and not a run with a bad start.
  plat::PutI32(rec, VouHdr::kCISplitOff, 0);
  plat::PutI32(rec, VouHdr::kFirstISplitOff, -1);
  ASSERT_EQ(VouList().VouFile().PutRaw(rec, credit), 1);
  host.ExpectNotes(true);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  CVoucher v(0);
  ASSERT_EQ(VouList().Read(credit, v, kVpHeader), 0) << "the credit note is deleted";
  // Row 0 is the head and is left out; rows with party -1 are free. What remains must name a
  // voucher that can still be read.
  for (int32_t i = 1; i < Osb().RecCount(); ++i) {
    OsListRec r;
    ASSERT_EQ(Osb().GetRec(i, r), 1);
    if (r.party != -1) {
      EXPECT_EQ(VouList().Read(r.vou, v, kVpHeader), 1) << "row " << i << " names voucher " << r.vou;
    }
  }
}

}  // namespace
}  // namespace store_test
