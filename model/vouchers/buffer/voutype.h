// VouType: the fixed table of the 24 built-in voucher types. A voucher stores
// its type as a row number of this table; the order of the rows is part of
// the stored data and of the text command files and never changes.
#pragma once

#include <cstdint>

namespace core {
class ListboxServer;
}

namespace model {

constexpr int kVouTypeCount = 24;

// Voucher type numbers.
enum VouTypeId : int32_t {
  kVtContra = 0, kVtJournal = 1, kVtPayment = 2, kVtPurchase = 3, kVtReceipt = 4,
  kVtSales = 5, kVtChallanIn = 6, kVtChallanOut = 7, kVtProduction = 8,
  kVtQuotationOut = 9, kVtQuotationIn = 10, kVtPOOut = 11, kVtPOIn = 12,
  kVtSalesReturn = 13, kVtPurchaseReturn = 14, kVtPackage = 15, kVtUnPackage = 16,
  kVtService = 17, kVtJobOut = 18, kVtJobberProd = 19, kVtProcessIn = 20,
  kVtPrincipalProd = 21, kVtCreditExpense = 22, kVtAssetPurchase = 23,
};

// Production, packaging and job-work types: their item lines carry no sale or
// purchase account (the line's account word is -1). The one list of them.
inline bool IsJobType(int32_t type) {
  switch (type) {
    case kVtProduction: case kVtPackage: case kVtUnPackage: case kVtJobOut:
    case kVtJobberProd: case kVtProcessIn: case kVtPrincipalProd:
      return true;
    default:
      return false;
  }
}

// Posting class bits (VouType::classBits).
enum VouClassBits : int32_t {
  kVcPostAcc = 0x1,      // account lines post; at least two account lines
  kVcStock = 0x2,        // item lines always post to stock; at least one item line
  kVcStockIfFlag = 0x4,  // item lines post to stock only with the PostItems flag
  kVcPending = 0x8,      // pending document tracked in "osDoclst"
  kVcPackage = 0x10,     // posting counts a use of the packaging definition
  kVcJobWork = 0x20,     // based lines keep their adjusted quantity in the rebuild
};

// Entry dialog families (VouType::uiMode).
enum VouUiMode : int32_t {
  kUiJournal = 0, kUiSalesPurc = 1, kUiPackage = 2, kUiProduction = 4,
  kUiService = 5, kUiJobWork = 6,
};

struct VouType {
  int32_t classBits;
  int32_t uiMode;
  int32_t side;         // 0 inward (items come in), 1 outward
  int32_t baseMask;     // bit n: open documents of type n may be base documents
  int32_t revCopyMask;  // bit n: lines copied from type n take the negated pending quantity
  int32_t adjSubMask;   // bit n: posting subtracts from the adjusted quantities of type n
  const char* name;     // at most 50 characters
  const char* code;     // at most 8 characters
  const char* regBr;
  const char* regBalBr;
  int32_t accGroup;     // 38 Purchase Account, 39 Sales Account, -1 no account on item lines
  int32_t hasSundry;
  int32_t invOnly;
  int32_t stockBySign;
  int32_t stockNeg;
  int32_t stockPos;
  const char* capDr;    // nullptr = no such line list
  const char* capCr;
  const char* capIn;
  const char* capOut;
};

// The 24 rows, indexed by type number. Numbers from stored data must be checked
// with IsVouType before indexing.
extern const VouType kVouType[kVouTypeCount];

inline bool IsVouType(int32_t type) { return type >= 0 && type < kVouTypeCount; }

// The row of a type, nullptr outside 0 to 23.
inline const VouType* GetVouType(int32_t type) {
  return IsVouType(type) ? &kVouType[type] : nullptr;
}

// The 24 type names sorted without case (entry id = type number), behind every
// "Select Voucher Type" picker. Built on first use; read only.
const core::ListboxServer& VouTypeList();

}  // namespace model
