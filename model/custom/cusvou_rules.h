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
// to 4; a base of 0 to 22 and, for a formula, one FormulaFault passes
// naming only the entries before `place` (the entry's index; the default,
// past the last entry, holds the formula to its language alone), else a
// factor that is a number; a rounding of 0 to 2 with a step that is a
// number not below 0 (above 0 on a rounding entry); a sign of 0 to 2.
CusEntryFault EntryFault(const CusVouEntry& e, int place = kCusVouMaxEntries);

// The base type of numbering series `slot` when it is in use, -1 when it
// is not (or no series has that slot).
using SeriesTypeOf = std::function<int32_t(int32_t slot)>;
// The series of the open company.
SeriesTypeOf OpenCompanySeries();

// Whether the numbering series of `r` is one of its base type's in use,
// or -1 (its standard series).
bool SeriesFits(const CusVouRec& r, const SeriesTypeOf& series);
// The series the vouchers of `r` are numbered by: its own when it fits,
// else its base type's standard series (slot = the base type), as -1 is
// read; so a series of another type, a free slot, or none that older
// imports stored (0, Contra's) never numbers them from another counter.
int32_t SeriesNumbering(const CusVouRec& r, const SeriesTypeOf& series);
// A series value that names no slot at all (neither -1 nor 0 to 103),
// which no build of the program writes, as a line ("" when it names one).
std::string SeriesSlotFault(const CusVouRec& r);

// What of definition `r` breaks its rules, a line each ("sundry entry 2
// 'VAT': its amount type is 77, none of 0 to 4"): the amount part of each
// entry that computes an amount (the sundries of a sales or purchase type,
// the entries of a journal type) and, given `series`, a numbering series
// that fits (SeriesFits). Empty when nothing does. Voucher entry asks the
// entries alone: a series that does not fit numbers as SeriesNumbering says.
std::vector<std::string> CusVouFaults(const CusVouRec& r, const SeriesTypeOf& series = nullptr);
// The same lines as one text for a message, each indented by two blanks
// (its wrapped tail hangs under it) and ending in a line break.
std::string CusVouFaultText(const CusVouRec& r, const SeriesTypeOf& series = nullptr);

// The texts of a stored "cusvou" record that hold no end within their
// fields (the name is its record check's): each entry's prompt and
// formula. A line each; empty when all end.
std::vector<std::string> CusVouUnendedTexts(const uint8_t* rec);

}  // namespace model
