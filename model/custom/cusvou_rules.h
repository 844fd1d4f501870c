// The rules of a custom voucher type's fields beyond its record check
// (ValidateCusVou): what each entry's amount is worked out by, and the
// numbering series of its vouchers. One set shared by the definition
// dialogs, the store of definitions (CCusVou::PutDef), voucher entry and a
// restore's check of the company in a backup.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/custom/cusrec.h"

namespace model {

// The field of an entry a rule is about.
enum class CusEntryField { kNone, kAmtType, kBasedOn, kFormula, kFactor, kRoundType, kRoundTo, kSign };

struct CusEntryFault {
  CusEntryField field = CusEntryField::kNone;
  std::string text;  // "its amount type is 77, none of 0 to 4"
  explicit operator bool() const { return field != CusEntryField::kNone; }
};

// The first rule the amount part of entry `e` breaks: an amount type of 0
// to 4; a base of 0 to 22 and, for a formula, one FormulaFault passes, else
// a factor that is a number; a rounding of 0 to 2 with a step that is a
// number not below 0 (above 0 on a rounding entry); a sign of 0 to 2.
CusEntryFault EntryFault(const CusVouEntry& e);

// The base type of numbering series `slot` when it is in use, -1 when it
// is not (or no series has that slot).
using SeriesTypeOf = std::function<int32_t(int32_t slot)>;
// The series of the open company.
SeriesTypeOf OpenCompanySeries();

// What of definition `r` breaks its rules, a line each ("sundry entry 2
// 'VAT': its amount type is 77, none of 0 to 4"): the amount part of each
// entry that computes an amount (the sundries of a sales or purchase type,
// the entries of a journal type) and, given `series`, a numbering series
// of the type's own base type (or -1, its standard series). Empty when
// nothing does.
std::vector<std::string> CusVouFaults(const CusVouRec& r, const SeriesTypeOf& series = nullptr);
// The same lines as one text, each ending in a line break.
std::string CusVouFaultText(const CusVouRec& r, const SeriesTypeOf& series = nullptr);

// The texts of a stored "cusvou" record that hold no end within their
// fields (the name is its record check's): each entry's prompt and
// formula. A line each; empty when all end.
std::vector<std::string> CusVouUnendedTexts(const uint8_t* rec);

}  // namespace model
