// The one rule that decides whether a voucher has a row in the bill list
// ("osblist") or the document list ("osDoclst"). Posting, unposting, bill
// adjustments, the base-item updates and the rebuild all ask it, so every
// sequence of changes leaves the lists as a rebuild would make them.
#pragma once

#include "model/vouchers/buffer/voucher.h"

namespace model {

// Neither canceled nor not-posted.
bool VouPosts(const VouHdr& h);
// A pending-document type (class bit 0x8).
bool IsDocType(int32_t type);
// May be named by a bill adjustment: posts and is not a document.
bool MayBeAdjusted(const VouHdr& h);
// Listed as a bill: may be adjusted, is a bill (CreateOsb) or was adjusted
// as one (osbAmt not zero), and its party amount plus osbAmt is not zero.
bool IsBillListed(const VouHdr& h);
// Every item line taken up (or flag 0x100), quantities within 4 decimals.
bool IsFullyAdjusted(const CVoucher& v);
// Listed as a pending document: posts, is a document, not fully adjusted.
bool IsDocListed(const CVoucher& v);

}  // namespace model
