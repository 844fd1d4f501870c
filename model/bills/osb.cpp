// COsb: opening and closing bills, the bill-id lists of the outstanding-bills
// browsers and the open-bill rows of a party for the adjustment dialog.
#include "model/bills/osb.h"

#include <vector>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "model/accounts/acc.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/codec.h"

namespace model {
namespace {

// A bill while ListForParty works out its rows. `pending` is what is open apart from the line
// being edited, whose own adjustments gather in `adjustedHere`.
struct BillRow {
  int32_t bill = 0;
  int32_t date = 0;
  std::string vNum, ref, remark;
  double pending = 0;
  double adjustedHere = 0;
  double amount = 0;
};

// The row of `bill` in `rows`, added when missing; nullptr when the bill does
// not read or belongs to another party.
BillRow* FindOrAdd(std::vector<BillRow>& rows, int32_t bill, int32_t party) {
  for (BillRow& r : rows)
    if (r.bill == bill) return &r;
  CVoucher b(0);
  if (!VouList().Read(bill, b, kVpRemark) || b.hdr.party != party) return nullptr;
  // Growing moves the rows, so a pointer returned earlier does not outlive the next call that adds
  // one; callers use it at once.
  if (rows.size() == rows.capacity()) rows.reserve(rows.size() + 10);
  BillRow r;
  r.bill = bill;
  r.date = b.hdr.date;
  r.vNum = b.hdr.vNum;
  r.ref = b.hdr.ref;
  r.remark = b.remark;
  // Adjustments carry the opposite sign to the bill: 1000 with -400 adjusted leaves 600 pending.
  r.pending = b.hdr.amtParty + b.hdr.osbAmt;
  r.amount = b.hdr.amtParty;
  rows.push_back(std::move(r));
  return &rows.back();
}

}  // namespace

int32_t COsb::ListBills(plat::File& file, int32_t party, BillSides sides, int32_t group) {
  std::vector<uint8_t> out;
  const int32_t n = rows_.Count();
  for (int32_t i = 1; i < n; ++i) {
    OsListRec r;
    // Party -1 marks a row not in use. It is dropped before the filters, where -1 means any party.
    if (!rows_.Get(i, r) || r.party == -1) continue;
    if (party != -1 && r.party != party) continue;
    if (group != -1 && !AccList().IsUnder(r.party, group)) continue;
    // Kind 1 is a credit bill; every other kind counts as debit.
    if (!(r.kind == 1 ? sides.credit : sides.debit)) continue;
    uint8_t b[4];
    plat::PutI32(b, 0, r.vou);
    out.insert(out.end(), b, b + 4);
  }
  // The ids are gathered first and appended in one write; with none found the file is left alone.
  if (!out.empty()) file.WriteAt(out.data(), out.size(), file.Size());
  return int32_t(out.size() / 4);
}

std::vector<std::pair<int32_t, int32_t>> COsb::OpenBillsByParty(BillSides sides) {
  std::vector<std::pair<int32_t, int32_t>> bills;
  const int32_t n = rows_.Count();
  for (int32_t i = 1; i < n; ++i) {
    OsListRec r;
    if (!rows_.Get(i, r) || r.party == -1) continue;
    if (!(r.kind == 1 ? sides.credit : sides.debit)) continue;
    bills.emplace_back(r.party, r.vou);
  }
  return bills;
}

// Works in three passes whose results add up: the party's listed bills as stored, then the stored
// voucher's adjustments taken out, then those of the voucher being entered put in. The order of
// the rows is that in which the bills were first met.
int32_t COsb::ListForParty(plat::File& file, int32_t party, int wantDebit, double& adjustedHere,
                           const CVoucher& voucher, int lineIndex, const CVoucher* stored) {
  std::vector<BillRow> rows;
  rows.reserve(10);
  const int32_t n = rows_.Count();
  for (int32_t i = 1; i < n; ++i) {
    OsListRec r;
    if (rows_.Get(i, r) && r.party == party) FindOrAdd(rows, r.vou, party);
  }
  // Undo what the stored version adjusted; this brings back bills it settled.
  if (stored) {
    for (int l = 0; l < stored->hdr.cASplit; ++l) {
      if (stored->lines[l].acc != party) continue;
      // With 600 pending after a stored adjustment of -400, this gives 600 - (-400) = 1000, the
      // bill as if the voucher had never been entered.
      for (const OsbSplit& a : stored->osbSplits[l])
        if (BillRow* row = FindOrAdd(rows, a.bill, party)) row->pending -= a.amt;
    }
  }
  for (int l = 0; l < voucher.hdr.cASplit; ++l) {
    if (voucher.lines[l].acc != party) continue;
    for (const OsbSplit& a : voucher.osbSplits[l]) {
      BillRow* row = FindOrAdd(rows, a.bill, party);
      if (!row) continue;
      // The edited line is kept apart, so `pending` shows what it can still draw on; the voucher's
      // other lines have used up their share already.
      if (l == lineIndex)
        row->adjustedHere += a.amt;
      else
        row->pending += a.amt;
    }
  }
  const int dec = core::CompanyCtx().decimals;
  adjustedHere = 0;
  std::vector<uint8_t> out;
  int32_t written = 0;
  for (const BillRow& r : rows) {
    // A bill this line adjusts is shown whatever its side or remainder. Otherwise the sign
    // decides: -250 pending shows when wantDebit is 0, 250 when it is set, and a bill that is zero
    // at the company's decimals in neither case.
    const bool show = !core::AmtEq(r.adjustedHere, 0, dec) || (!wantDebit && core::AmtLt(r.pending, 0, dec)) ||
                      (wantDebit && core::AmtGt(r.pending, 0, dec));
    if (!show) continue;
    // Zeroed because bytes 59 to 63 and 589 to 591 belong to no field.
    uint8_t row[kOsbRowSize] = {};
    plat::PutI32(row, 0, r.bill);
    plat::PutI32(row, 4, r.date);
    plat::PutStr(row, 8, 26, r.vNum);
    plat::PutStr(row, 34, 25, r.ref);
    plat::PutF64(row, 64, r.pending);
    plat::PutF64(row, 72, r.adjustedHere);
    plat::PutF64(row, 80, r.amount);
    plat::PutStr(row, 88, 501, r.remark);
    out.insert(out.end(), row, row + kOsbRowSize);
    adjustedHere += r.adjustedHere;
    ++written;
  }
  if (!out.empty()) file.WriteAt(out.data(), out.size(), file.Size());
  return written;
}

COsb& Osb() {
  static COsb osb;
  return osb;
}

}  // namespace model
