// COsDoc: pending documents: id lists, pending quantities, and the rows of a
// party's pending documents and lines as they stand with a voucher applied.
#include "model/bills/osdoc.h"

#include <algorithm>
#include <vector>

#include "core/values/amount.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/codec.h"

namespace model {
namespace {

// Compared to four decimals, so rounding left by adding doubles does not keep a document pending.
// A line adjusted beyond its quantity differs too and counts as pending.
bool QtyDiffers(const ISplit& l) { return !core::AmtEq(l.qty, l.adjQty, 4); }

void Flush(plat::File& file, std::vector<uint8_t>& out) {
  // Appends at the file's end and empties the buffer; an empty buffer writes nothing.
  if (!out.empty()) file.WriteAt(out.data(), out.size(), file.Size());
  out.clear();
}

// Applies the lines of `v` based on `docId` to `doc` with `sign`, marking them.
void ApplyLines(CVoucher& doc, int32_t docId, CVoucher& v, double sign) {
  const VouType* vt = GetVouType(v.hdr.type);
  if (!vt) return;
  // The mask belongs to the voucher's type and is indexed by the document's type: a set bit turns
  // the quantity's sign, so such a voucher lowers adjQty instead of raising it.
  const bool sub = (vt->adjSubMask >> doc.hdr.type) & 1;
  for (int a = 0; a < v.hdr.cISplit; ++a) {
    const ISplit& line = v.items[a];
    if (line.basedOnVou != docId) continue;
    // Marked before the line number is tested, so that Walk's second pass takes even a line with a
    // bad number as dealt with.
    v.marks[a] = 1;
    // A line naming no line of its document changes nothing.
    if (line.basedOnSplit < 0 || line.basedOnSplit >= doc.hdr.cISplit) continue;
    doc.items[line.basedOnSplit].adjQty += sign * (sub ? -line.qty : line.qty);
  }
}

}  // namespace

int32_t COsDoc::ListDocs(plat::File& file) {
  std::vector<uint8_t> out;
  const int32_t n = rows_.Count();
  for (int32_t i = 1; i < n; ++i) {
    OsListRec r;
    if (!rows_.Get(i, r) || r.party == -1) continue;
    uint8_t b[4];
    plat::PutI32(b, 0, r.vou);
    out.insert(out.end(), b, b + 4);
  }
  const int32_t count = int32_t(out.size() / 4);
  Flush(file, out);
  return count;
}

double COsDoc::PendingQty(int32_t type, int32_t party, int32_t item) {
  double sum = 0;
  const int32_t n = rows_.Count();
  CVoucher doc(0);
  for (int32_t i = 1; i < n; ++i) {
    OsListRec r;
    // Here `type` is one document type, not a mask as in the listings below.
    if (!rows_.Get(i, r) || r.party == -1 || r.kind != type) continue;
    if (party != -1 && r.party != party) continue;
    if (!VouList().Read(r.vou, doc, kVpItems)) continue;
    // Takes the adjustments as stored. Lines are summed without a test, so one adjusted beyond its
    // quantity lowers the total.
    for (int a = 0; a < doc.hdr.cISplit; ++a)
      if (doc.items[a].item == item) sum += doc.items[a].qty - doc.items[a].adjQty;
  }
  return sum;
}

int COsDoc::HasPending(const CVoucher& doc) {
  for (int a = 0; a < doc.hdr.cISplit; ++a)
    if (QtyDiffers(doc.items[a])) return 1;
  return 0;
}

// Swaps the stored version's share for the new one in memory only. A document line of 10 with
// adjQty 4, all from the stored version, and 6 now entered gives 4 + 6 - 4 = 6, leaving 4 pending.
// `doc` must be freshly read, since a second call would add the shares again.
void COsDoc::ApplyPending(CVoucher& doc, int32_t docId, CVoucher& voucher, CVoucher* stored) {
  ApplyLines(doc, docId, voucher, 1);
  if (stored) ApplyLines(doc, docId, *stored, -1);
}

// Calls `emit` for each document still pending once the voucher is applied. The first pass follows
// the list; the second finds documents through the vouchers' own lines, such as one the stored
// version had settled and so is no longer listed. The marks link the two: a marked line's document
// has been handled.
template <typename Emit>
void COsDoc::Walk(int32_t party, int32_t typeMask, CVoucher& voucher, CVoucher* stored, Emit emit) {
  // Marks left by an earlier walk would make the second pass skip documents.
  std::fill(voucher.marks.begin(), voucher.marks.end(), 0);
  if (stored) std::fill(stored->marks.begin(), stored->marks.end(), 0);
  CVoucher doc(0);
  const int32_t n = rows_.Count();
  for (int32_t i = 1; i < n; ++i) {
    OsListRec r;
    // The test for -1 is needed as well: a call with party -1 would otherwise match the unused
    // rows.
    if (!rows_.Get(i, r) || r.party != party || r.party == -1) continue;
    // A kind outside 0 to 31 has no bit in the mask, and shifting by it would be undefined.
    if (r.kind < 0 || r.kind > 31 || !((typeMask >> r.kind) & 1)) continue;
    if (!VouList().Read(r.vou, doc, kVpAll)) continue;
    // Marks the lines based on this document even when nothing is left pending, so the second pass
    // does not take it up again.
    ApplyPending(doc, r.vou, voucher, stored);
    if (HasPending(doc)) emit(doc, r.vou, r.kind);
  }
  // Documents the voucher or its stored version is based on, listed or not.
  for (CVoucher* v : {&voucher, stored}) {
    if (!v) continue;
    for (int a = 0; a < v->hdr.cISplit; ++a) {
      const int32_t docId = v->items[a].basedOnVou;
      if (v->marks[a] || docId == -1) continue;
      if (!VouList().Read(docId, doc, kVpAll)) {
        v->marks[a] = 1;
        continue;
      }
      ApplyPending(doc, docId, voucher, stored);
      // There is no list row to give the kind here, so the type comes from the document's header.
      if (HasPending(doc)) emit(doc, docId, doc.hdr.type);
    }
  }
}

int32_t COsDoc::ListForParty(plat::File& file, int32_t party, int32_t typeMask, CVoucher& voucher,
                             CVoucher* stored) {
  std::vector<uint8_t> out;
  int32_t rows = 0;
  Walk(party, typeMask, voucher, stored, [&](const CVoucher& doc, int32_t id, int32_t type) {
    uint8_t row[kOsDocRowSize] = {};
    plat::PutI32(row, 0, id);
    plat::PutI32(row, 4, doc.hdr.date);
    plat::PutStr(row, 8, 26, doc.hdr.vNum);
    plat::PutStr(row, 34, 25, doc.hdr.ref);
    plat::PutI32(row, 60, type);
    plat::PutF64(row, 64, doc.hdr.amtParty);
    plat::PutStr(row, 72, 501, doc.remark);
    out.insert(out.end(), row, row + kOsDocRowSize);
    ++rows;
  });
  Flush(file, out);
  return rows;
}

int32_t COsDoc::ListItems(plat::File& file, int32_t party, int32_t typeMask, CVoucher& voucher,
                          CVoucher* stored) {
  std::vector<uint8_t> out;
  int32_t rows = 0;
  Walk(party, typeMask, voucher, stored, [&](const CVoucher& doc, int32_t id, int32_t type) {
    for (int a = 0; a < doc.hdr.cISplit; ++a) {
      const ISplit& l = doc.items[a];
      // The same test as in HasPending, so a document that Walk emits gives at least one row.
      if (!QtyDiffers(l)) continue;
      std::vector<uint8_t> row(kOsItemRowSize, 0);
      plat::PutI32(row.data(), 0, id);
      // The line's index goes with the document id; together they name the line, as basedOnVou and
      // basedOnSplit do in a voucher.
      plat::PutI32(row.data(), 4, a);
      plat::PutI32(row.data(), 8, doc.hdr.date);
      plat::PutStr(row.data(), 12, 26, doc.hdr.vNum);
      plat::PutStr(row.data(), 38, 25, doc.hdr.ref);
      plat::PutI32(row.data(), 64, type);
      plat::PutI32(row.data(), 68, l.item);
      plat::PutF64(row.data(), 72, l.qty - l.adjQty);
      plat::PutF64(row.data(), 80, 0);
      plat::PutStr(row.data(), 589, 501, doc.remark);
      out.insert(out.end(), row.begin(), row.end());
      ++rows;
    }
  });
  Flush(file, out);
  return rows;
}

// Unlike Walk, this leaves the documents as stored and takes off the voucher's quantities at the
// end.
double COsDoc::PendingItemQty(int32_t party, int32_t typeMask, int32_t item, const CVoucher& voucher) {
  double sum = 0;
  CVoucher doc(0);
  const int32_t n = rows_.Count();
  for (int32_t i = 1; i < n; ++i) {
    OsListRec r;
    if (!rows_.Get(i, r) || r.party == -1 || r.party != party) continue;
    if (r.kind < 0 || r.kind > 31 || !((typeMask >> r.kind) & 1)) continue;
    if (!VouList().Read(r.vou, doc, kVpItems)) continue;
    for (int a = 0; a < doc.hdr.cISplit; ++a)
      if (doc.items[a].item == item) sum += doc.items[a].qty - doc.items[a].adjQty;
  }
  // Every line of the item counts, whether based on a document or not, so the result can go below
  // zero: 10 pending with lines of 4 and 7 gives -1.
  for (int a = 0; a < voucher.hdr.cISplit; ++a)
    if (voucher.items[a].item == item) sum -= voucher.items[a].qty;
  return sum;
}

COsDoc& OsDoc() {
  static COsDoc doc;
  return doc;
}

}  // namespace model
