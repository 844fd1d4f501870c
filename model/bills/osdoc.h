// COsDoc: the list of pending documents ("osDoclst"): quotations, orders and
// challans (class bit 0x8) that later vouchers have not fully taken up yet.
// The adjusted quantity of each document line lives in the line (adjQty);
// posting opens and closes entries (model/vouchers/posting/vouposting.cpp). Also the pending
// rows of a party for the entry dialogs and the pending-quantity sums.
// Layouts: docs/bills-and-documents.md.
//
// Invariants: those of the rows (model/vouchers/posting/oslist.h), the third word being the
// document's voucher type; a document's header names its row (billRec) and
// carries flag 0x10 exactly while it is not listed.
#pragma once

#include <cstdint>

#include "model/bills/osb.h"

namespace model {

constexpr size_t kOsDocRowSize = 576;
constexpr size_t kOsItemRowSize = 1096;

class COsDoc : public COsList {
 public:
  COsDoc() : COsList(DocRows()) {}


  // The ids of every pending document, as int32 at the file's end; the count.
  int32_t ListDocs(plat::File& file);
  // Σ (qty − adjQty) over the item's lines of the pending documents of
  // exactly `type` whose party is `party` (-1 any).
  double PendingQty(int32_t type, int32_t party, int32_t item);
  // 1 when a line's qty differs from its adjQty (4 decimals).
  static int HasPending(const CVoucher& doc);
  // The document as it would stand once `voucher` replaced `stored`
  // (nullptr: a new voucher); marks the lines applied in both buffers.
  static void ApplyPending(CVoucher& doc, int32_t docId, CVoucher& voucher, CVoucher* stored);
  // One 576-byte row per document of the party of a type in `typeMask` that
  // is still pending with the voucher applied; the number of rows.
  int32_t ListForParty(plat::File& file, int32_t party, int32_t typeMask, CVoucher& voucher, CVoucher* stored);
  // One 1096-byte row per pending line of those documents; the number of rows.
  int32_t ListItems(plat::File& file, int32_t party, int32_t typeMask, CVoucher& voucher, CVoucher* stored);
  // Pending quantity of the item over the party's documents of the types in
  // typeMask, less what `voucher`'s lines with the item take.
  double PendingItemQty(int32_t party, int32_t typeMask, int32_t item, const CVoucher& voucher);

 private:
  // The walk shared by ListForParty and ListItems: `emit` gets each pending
  // document (after ApplyPending) with its id and the type to show.
  template <typename Emit>
  void Walk(int32_t party, int32_t typeMask, CVoucher& voucher, CVoucher* stored, Emit emit);
};

// The document list of the open company.
COsDoc& OsDoc();

}  // namespace model
