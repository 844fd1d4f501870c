// The rows of the voucher types table.
#include "model/vouchers/buffer/voutype.h"

#include "core/values/listbox.h"

namespace model {
namespace {

// Gives the mask with only bit n set, where n is a row number of the table below. In the Purchase
// row, B(6) | B(10) | B(11) is 64 + 1024 + 2048 = 3136, so Challan In, Quotation In and Purchase
// Order Out may be its base documents. Readers test a type with (mask >> type) & 1. Because the
// masks hold row numbers, a row that changed place would silently change what they allow. Row
// numbers end at 23, well inside the 31 value bits of int32_t. Being constexpr, it lets the table
// be filled at compile time, before any code that runs at start-up can read it.
constexpr int32_t B(int n) { return int32_t(1) << n; }

// The two captions change sides with the direction of the document: the inward rows that use them
// (Purchase, Quotation In, Purchase Order Out) put this one on the debit list and the LESS one on
// the credit list, while the outward rows (Sales, Quotation Out, Purchase Order In) have them the
// other way round. A new row with sundry entries must pick its order by its side.
constexpr const char* kSundryAdd = "ADD type sundry entries (like Taxes)";
constexpr const char* kSundryLess = "LESS type sundry entries (like Discount)";

}  // namespace

// Columns: classBits, uiMode, side, baseMask, revCopyMask, adjSubMask, name, code,
// regBr, regBalBr, accGroup, hasSundry, invOnly, stockBySign, stockNeg, stockPos,
// capDr, capCr, capIn, capOut.
const VouType kVouType[kVouTypeCount] = {
    {0x1, 0, 0, 0, 0, 0, "Contra", "Ctra", "regCtra", "regBalCtra", -1, 0, 0, 0, 0, 0,
     "For Debit Entries (Account where the money is deposited)",
     "For Credit Entries (Account from where the money is withdrawn)", nullptr, nullptr},
    {0x1, 0, 0, 0, 0, 0, "Journal", "Jrnl", "regJrnl", "regBalJrnl", -1, 0, 0, 0, 0, 0,
     "For Debit Entries", "For Credit Entries", nullptr, nullptr},
    {0x1, 0, 0, 0, 0, 0, "Payment", "Pymt", "regPymt", "regBalPymt", -1, 0, 0, 0, 0, 0,
     "For Debit Entries (Normally party or Expense Account)",
     "For Credit Entries (Normally Bank or Cash Account)", nullptr, nullptr},
    {0x5, 1, 0, B(6) | B(10) | B(11), 0, 0, "Purchase", "Purc", "regPurc", "regBalPurc", 38, 1, 0,
     0, 0, 0, kSundryAdd, kSundryLess, "For Items Purchased", "For Items Returned"},
    {0x1, 0, 0, 0, 0, 0, "Receipt", "Rcpt", "regRcpt", "regBalRcpt", -1, 0, 0, 0, 0, 0,
     "For Debit Entries (Normally Bank or Cash Account)",
     "For Credit Entries (Normally the customer)", nullptr, nullptr},
    {0x5, 1, 1, B(7) | B(9) | B(12) | B(21), B(21), B(21), "Sales", "Sale", "regSale",
     "regBalSale", 39, 1, 0, 0, 0, 0, kSundryLess, kSundryAdd, "For Items Returned",
     "For Items Sold"},
    {0xa, 1, 0, B(10) | B(11), 0, 0, "Challan In", "DcIn", "regChIn", "regChIn", 38, 0, 1, 0, 0,
     0, nullptr, nullptr, "For Items Received", nullptr},
    {0xa, 1, 1, B(9) | B(12), 0, 0, "Challan Out", "DcOut", "regChOut", "regChOut", 39, 0, 1, 0,
     0, 0, nullptr, nullptr, nullptr, "For Items Sent Out"},
    {0x2, 4, 0, 0, 0, 0, "Production", "Prod", "regProd", "regProd", -1, 0, 1, 0, 0, 0, nullptr,
     nullptr, "For Items Produced", "For Items Consumed"},
    {0x8, 1, 1, 0, 0, 0, "Quotation Out", "QtOut", "regQOut", "regQOut", 39, 1, 1, 0, 0, 0,
     kSundryLess, kSundryAdd, "For Items Returned", "For Items Sold"},
    {0x8, 1, 0, 0, 0, 0, "Quotation In", "QtIn", "regQIn", "regQIn", 38, 1, 1, 0, 0, 0,
     kSundryAdd, kSundryLess, "For Items Purchased", "For Items Returned"},
    {0x8, 1, 0, B(10), 0, 0, "Purchase Order Out", "POOut", "regPOOut", "regPOOut", 38, 1, 1, 0,
     0, 0, kSundryAdd, kSundryLess, "For Items Purchased", "For Items Returned"},
    {0x8, 1, 1, B(9), 0, 0, "Purchase Order In", "POIn", "regPOIn", "regPOIn", 39, 1, 1, 0, 0, 0,
     kSundryLess, kSundryAdd, "For Items Returned", "For Items Sold"},
    {0x7, 1, 0, B(5), 0, 0, "Sales Return", "SlRet", "regSRet", "regBalSRet", 39, 1, 0, 0, 0, 0,
     nullptr, nullptr, nullptr, nullptr},
    {0x7, 1, 1, B(3), 0, 0, "Purchase Return", "PuRet", "regPRet", "regBalPRet", 38, 1, 0, 0, 0,
     0, nullptr, nullptr, nullptr, nullptr},
    {0x12, 2, 0, 0, 0, 0, "Package", "Pack", "regPack", "regPack", -1, 0, 1, 0, 0, 0, nullptr,
     nullptr, "Packed Items", nullptr},
    {0x12, 2, 0, 0, 0, 0, "Un-Package", "Upack", "regUnPack", "regUnPack", -1, 0, 1, 0, 0, 0,
     nullptr, nullptr, nullptr, "Packed Items"},
    {0x0, 5, 0, 0, 0, 0, "Service", "Serv", "regServ", "regServ", -1, 0, 0, 0, 0, 0, nullptr,
     nullptr, nullptr, nullptr},
    {0xa, 1, 1, 0, 0, 0, "Challan Out for Jobwork", "JOut", "regJOut", "regJOut", -1, 0, 1, 0, 0,
     0, nullptr, nullptr, nullptr, "For Items Sent Out"},
    {0x2a, 6, 0, B(18), 0, 0, "Jobber Production", "JProd", "regJProd", "regJProd", -1, 0, 1, 1,
     0, 1, nullptr, nullptr, "For Items Produced", "For Items Consumed"},
    {0xa, 1, 0, B(12), B(12), B(12), "Challan In for Processing", "PIn", "regPJIn", "regPJIn", -1,
     0, 1, 0, 0, 0, nullptr, nullptr, "For Items Received", nullptr},
    {0x2a, 6, 1, B(20), B(20), B(20), "Production for Principal", "PJProd", "regPJProd",
     "regPJProd", -1, 0, 1, 1, 1, 0, nullptr, nullptr, "For Items Produced",
     "For Items Consumed"},
    {0x1, 1, 0, B(19), 0, 0, "Credit Expense", "CrExp", "regCrExp", "regBalCrExp", 38, 1, 0, 0, 0,
     0, nullptr, nullptr, nullptr, nullptr},
    {0x1, 0, 0, 0, 0, 0, "Asset Purchase", "APur", "regAsPurc", "regBalAsPurc", -1, 0, 0, 1, 1, 0,
     nullptr, nullptr, nullptr, nullptr},
};

// Callers all get a reference to the same list, which lives until the program ends, so they need
// not copy or free it.
const core::ListboxServer& VouTypeList() {
  // The lambda fills a local list and hands it over complete, which lets the shared one be const.
  // The language runs this initializer once, even when several threads make the first call
  // together.
  static const core::ListboxServer list = [] {
    core::ListboxServer l;
    l.Alloc(kVouTypeCount);
    // The row number goes in as the entry's id because sorting breaks the match between position
    // and type: "Asset Purchase" is added last, with id 23, yet sorts first. Code that takes a
    // choice from the list must therefore use the id, not the position.
    for (int t = 0; t < kVouTypeCount; ++t) l.Add(kVouType[t].name, t);
    // Sorting waits until the loop has added every name, so the order covers the whole table.
    l.Sort();
    l.ShowAll();
    return l;
  }();
  return list;
}

}  // namespace model
