// The catalogue of print variables offered by the Insert Variable dialog.
#include "printing/ui/rvar_catalog.h"

namespace printing {
namespace {

// Holds the constant tables behind the catalogue and hands them out as one span. Each category has
// its own array of rows, and the category table at the end ties every array to a caption and to
// flags for the context it needs. The rows are filled by position, so the values must stay in the
// field order of RVarEntry: name, shown text, amount options, custom field mask, unit digits. The
// company rows are plain: no amount options, no custom fields, no unit digits.
constexpr RVarEntry kCompany[] = {
    {"cname", "Company Name", false, 0x0, false},
    {"caddr1", "Company Address Line 1", false, 0x0, false},
    {"caddr2", "Company Address Line 2", false, 0x0, false},
    {"caddr3", "Company Address Line 3", false, 0x0, false},
    {"caddr4", "Company Address Line 4", false, 0x0, false},
    {"currH", "Currency (Higher Denomination)", false, 0x0, false},
    {"currL", "Currency (Lower Denomination)", false, 0x0, false},
};
// Names are unique only within a category: eDescr, amt, eCus, aName and aDescr are listed again
// under the item entries, so a lookup by name needs the category too. The two eCus rows also
// differ in their mask, 0x200000 here and 0x100000 there.
constexpr RVarEntry kAccount[] = {
    {"aName", "Account Name", false, 0x0, false},
    {"aDescr", "Account Description", false, 0x0, false},
    {"eDescr", "Entry Description", false, 0x0, false},
    {"amt", "Entry Amount", true, 0x0, false},
    {"eCus", "Entry Custom Field", true, 0x200000, false},
    {"aCus", "Account Custom Field", true, 0x80000, false},
};
// Only qty and pqty set the last flag, so the unit's own digits are offered for these two
// quantities and nowhere else in the catalogue. The prefixes b, bb and bbb step up one parent
// voucher at a time, each with a number, a reference and a date; these nine rows take no amount
// options.
constexpr RVarEntry kItem[] = {
    {"iName", "Item Name", false, 0x0, false},
    {"iGName", "Item Group Name", false, 0x0, false},
    {"iDescr", "Item Description", false, 0x0, false},
    {"eDescr", "Entry Description", false, 0x0, false},
    {"amt", "Entry Amount", true, 0x0, false},
    {"eCus", "Entry Custom Field", true, 0x100000, false},
    {"qty", "Quantity", true, 0x0, true},
    {"pqty", "Quantity (In Primary Units)", true, 0x0, true},
    {"rate", "Rate", true, 0x0, false},
    {"rintoq", "Rate * Quantity", true, 0x0, false},
    {"unit", "Unit", false, 0x0, false},
    {"disc", "Discount", true, 0x0, false},
    {"pdisc", "Discount Percentage", true, 0x0, false},
    {"punit", "Primary Unit", false, 0x0, false},
    {"iCus", "Item Custom Field", true, 0x80000, false},
    {"aName", "Sale / Purchase Account Name", false, 0x0, false},
    {"aDescr", "Sale / Purchase Account Description", false, 0x0, false},
    {"bVnum", "Voucher Number (Parent Voucher)", false, 0x0, false},
    {"bbVnum", "Voucher Number (2nd Level Parent Voucher)", false, 0x0, false},
    {"bbbVnum", "Voucher Number (3rd Level Parent Voucher)", false, 0x0, false},
    {"bRef", "Reference (Parent Voucher)", false, 0x0, false},
    {"bbRef", "Reference (2nd Level Parent Voucher)", false, 0x0, false},
    {"bbbRef", "Reference (3rd Level Parent Voucher)", false, 0x0, false},
    {"bDate", "Date (Parent Voucher)", false, 0x0, false},
    {"bbDate", "Date (2nd Level Parent Voucher)", false, 0x0, false},
    {"bbbDate", "Date (3rd Level Parent Voucher)", false, 0x0, false},
    {"iCode", "Item Code", false, 0x0, false},
};
// The mask of vCusTot, 0x300000, is 0x100000 | 0x200000, the masks of the item and account eCus
// rows joined, so it covers both kinds of entry field; vCus has a bit of its own, 0x40000. The
// quantity rows rtQty and qTot take the amount options but not the unit digits, unlike qty among
// the item entries.
constexpr RVarEntry kVoucher[] = {
    {"date", "Voucher Date", false, 0x0, false},
    {"rem", "Remark", false, 0x0, false},
    {"note", "Voucher Note", false, 0x0, false},
    {"vNum", "Voucher Number", false, 0x0, false},
    {"vType", "Voucher Type", false, 0x0, false},
    {"ref", "Referance", false, 0x0, false},
    {"vCus", "Voucher Custom Field", true, 0x40000, false},
    {"srNum", "Serial Number", false, 0x0, false},
    {"rtQty", "Running Total - Quantity", true, 0x0, false},
    {"rtAmt", "Running Total - Amount", true, 0x0, false},
    {"rtDrAmt", "Running Total - Debit Amounts", true, 0x0, false},
    {"rtCrAmt", "Running Total - Credit Amounts", true, 0x0, false},
    {"iTot", "Item Amount Net Total", true, 0x0, false},
    {"iDrTot", "Item Amount Total - Debit Amounts", true, 0x0, false},
    {"iCrTot", "Item Amount Total - Credit Amounts", true, 0x0, false},
    {"aTot", "Accounting / Sundry Entries Net Total", true, 0x0, false},
    {"aDrTot", "Accounting / Sundry Entries Total - Debit Amounts", true, 0x0, false},
    {"aCrTot", "Accounting / Sundry Entries Total - Credit Amounts", true, 0x0, false},
    {"qTot", "Item Quantity Total", true, 0x0, false},
    {"pAmt", "Party Total", true, 0x0, false},
    {"vCusTot", "Voucher Custom Field Total", true, 0x300000, false},
};
// Values of the report and of the print run rather than of a voucher, which is why the category
// below sets none of its context flags. No row here takes options, the dates and the page number
// included.
constexpr RVarEntry kOther[] = {
    {"pgno", "Page Number", false, 0x0, false},
    {"rptName", "Report Title", false, 0x0, false},
    {"rptMode", "Report Sub-Title (Mode)", false, 0x0, false},
    {"today", "Date When Printed", false, 0x0, false},
    {"time", "Time When Printed", false, 0x0, false},
    {"dateRange", "Date Range of Report", false, 0x0, false},
    {"copyName", "Copy Name", false, 0x0, false},
};
// pCus is the one row of the catalogue that reads custom fields without offering the amount
// options. Its mask 0x80000 is the same as that of aCus and iCus. The credit limit is also listed
// without amount options.
constexpr RVarEntry kParty[] = {
    {"pName", "Party Name", false, 0x0, false},
    {"pDesc", "Party Description", false, 0x0, false},
    {"paddr1", "Party Address Line 1", false, 0x0, false},
    {"paddr2", "Party Address Line 2", false, 0x0, false},
    {"paddr3", "Party Address Line 3", false, 0x0, false},
    {"paddr4", "Party Address Line 4", false, 0x0, false},
    {"pcst", "Party Central Sales Tax Number", false, 0x0, false},
    {"ppan", "Party Permanent Account Number", false, 0x0, false},
    {"pmail", "Party Email ID", false, 0x0, false},
    {"psst", "Party State Sales Tax Number", false, 0x0, false},
    {"pfax", "Party Fax Number", false, 0x0, false},
    {"pphm", "Party Phone Number (M)", false, 0x0, false},
    {"ppho", "Party Phone Number (O)", false, 0x0, false},
    {"pphr", "Party Phone Number (R)", false, 0x0, false},
    {"pcrlimit", "Party Credit Limit", false, 0x0, false},
    {"pCus", "Party Custom Fields", false, 0x80000, false},
    {"nonPName", "Non Party Account Name", false, 0x0, false},
};
// One row for each letter, 26 in all, with the name in lower case and the shown text in upper
// case. All of them take the amount options, and none reads custom fields or uses unit digits.
constexpr RVarEntry kComputed[] = {
    {"a", "Computed Variable 'A'", true, 0x0, false},
    {"b", "Computed Variable 'B'", true, 0x0, false},
    {"c", "Computed Variable 'C'", true, 0x0, false},
    {"d", "Computed Variable 'D'", true, 0x0, false},
    {"e", "Computed Variable 'E'", true, 0x0, false},
    {"f", "Computed Variable 'F'", true, 0x0, false},
    {"g", "Computed Variable 'G'", true, 0x0, false},
    {"h", "Computed Variable 'H'", true, 0x0, false},
    {"i", "Computed Variable 'I'", true, 0x0, false},
    {"j", "Computed Variable 'J'", true, 0x0, false},
    {"k", "Computed Variable 'K'", true, 0x0, false},
    {"l", "Computed Variable 'L'", true, 0x0, false},
    {"m", "Computed Variable 'M'", true, 0x0, false},
    {"n", "Computed Variable 'N'", true, 0x0, false},
    {"o", "Computed Variable 'O'", true, 0x0, false},
    {"p", "Computed Variable 'P'", true, 0x0, false},
    {"q", "Computed Variable 'Q'", true, 0x0, false},
    {"r", "Computed Variable 'R'", true, 0x0, false},
    {"s", "Computed Variable 'S'", true, 0x0, false},
    {"t", "Computed Variable 'T'", true, 0x0, false},
    {"u", "Computed Variable 'U'", true, 0x0, false},
    {"v", "Computed Variable 'V'", true, 0x0, false},
    {"w", "Computed Variable 'W'", true, 0x0, false},
    {"x", "Computed Variable 'X'", true, 0x0, false},
    {"y", "Computed Variable 'Y'", true, 0x0, false},
    {"z", "Computed Variable 'Z'", true, 0x0, false},
};

// The flags stand in the order needsVoucher, accountEntry, itemEntry, party. Both entry categories
// set needsVoucher beside their own flag, while party information sets only party. Each span takes
// its length from its array, so a row added to a table above needs no count changed here. The
// order of the rows is the fixed order the header promises.
constexpr RVarCategory kCategories[] = {
    {"Company", false, false, false, false, kCompany},
    {"Account Entry", true, true, false, false, kAccount},
    {"Item Entry", true, false, true, false, kItem},
    {"Voucher", true, false, false, false, kVoucher},
    {"Other Variables", false, false, false, false, kOther},
    {"Party Information", false, false, false, true, kParty},
    {"Computed Variables", true, false, false, false, kComputed},
};

}  // namespace

// The span points at constants with static storage, so it and the entries reached through it stay
// valid for the whole run and nothing is copied.
std::span<const RVarCategory> RVarCategories() { return kCategories; }

}  // namespace printing
