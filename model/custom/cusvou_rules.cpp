// The field rules of custom voucher types (cusvou_rules.h).
#include "model/custom/cusvou_rules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/custom/cusformula.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/numbering/vnum.h"
#include "platform/sys/codec.h"

namespace model {

namespace {

constexpr int32_t kAmtTypes = 5;     // Balance, Fixed, BasedOn, Rounding, ItemBased
constexpr int32_t kBases = 23;       // sale ... sund9, formula
// Formula is the last of the 23 bases, so it passes the range check on the base and is then told
// apart from the plain ones.
constexpr int32_t kFormulaBase = 22;
constexpr int32_t kRoundTypes = 3;   // Nearest, Up, Down
constexpr int32_t kSigns = 3;        // debit, credit, auto
constexpr int32_t kAmtBasedOn = 2, kAmtRounding = 3;

CusEntryFault Fault(CusEntryField field, std::string text) { return {field, std::move(text)}; }

// The count is exclusive: a sign of 7 with a count of 3 gives "its sign is 7, none of 0 to 2".
std::string OutOf(const char* what, int32_t value, int32_t count) {
  return "its " + std::string(what) + " is " + std::to_string(value) + ", none of 0 to " + std::to_string(count - 1);
}

// "sundry entry 2 'VAT'": the entry as the definition dialog lists it.
std::string EntryWords(const CusVouRec& r, int n) {
  const std::string& prompt = r.Entry(n).prompt;
  return std::string(r.Family() == kCvfSales ? "sundry entry " : "entry ") + std::to_string(n + 1) +
         (prompt.empty() ? std::string() : " '" + prompt + "'");
}

}  // namespace

// Stops at the first broken rule, so an entry with several faults reports one at a time.
CusEntryFault EntryFault(const CusVouEntry& e, int place) {
  if (e.amtType < 0 || e.amtType >= kAmtTypes) return Fault(CusEntryField::kAmtType, OutOf("amount type", e.amtType, kAmtTypes));
  // Base, formula and factor are looked at only for this amount type; whatever they hold in an
  // entry of another type is no fault.
  if (e.amtType == kAmtBasedOn) {
    if (e.amtBasedOn < 0 || e.amtBasedOn >= kBases)
      return Fault(CusEntryField::kBasedOn, OutOf("base", e.amtBasedOn, kBases));
    if (e.amtBasedOn == kFormulaBase) {
      if (std::string why = FormulaFault(e.formula, std::clamp(place, 0, kFormulaEntries)); !why.empty())
        return Fault(CusEntryField::kFormula, "its formula cannot be worked out: " + why);
    } else if (!std::isfinite(e.mulFactor)) {
      return Fault(CusEntryField::kFactor, "its factor is not a number");
    }
  }
  if (e.roundType < 0 || e.roundType >= kRoundTypes)
    return Fault(CusEntryField::kRoundType, OutOf("rounding", e.roundType, kRoundTypes));
  // Tested before the comparison below, since a NaN is not less than 0 and would pass it.
  if (!std::isfinite(e.roundTo)) return Fault(CusEntryField::kRoundTo, "its rounding step is not a number");
  if (e.roundTo < 0) return Fault(CusEntryField::kRoundTo, "its rounding step is below 0");
  // Other amount types may keep a step of 0.
  if (e.amtType == kAmtRounding && e.roundTo == 0) return Fault(CusEntryField::kRoundTo, "its rounding step is 0");
  if (e.signType < 0 || e.signType >= kSigns) return Fault(CusEntryField::kSign, OutOf("sign", e.signType, kSigns));
  return {};
}

// The function returned captures nothing and asks VNum() at each call, so it answers for the
// series as they stand then, not as they stood when it was made.
SeriesTypeOf OpenCompanySeries() {
  return [](int32_t slot) -> int32_t {
    // Guards the Series lookup: a definition can store any number here.
    if (!CVNum::IsSlot(slot)) return -1;
    const VNumSer& s = VNum().Series(slot);
    return s.inUse ? s.type : -1;
  };
}

// An unknown base type counts as fitting, so false implies a valid type. CusVouFaults relies on
// this when it indexes kVouType. The function in series is called only for a known base type with
// a series other than -1, and must not be empty then.
bool SeriesFits(const CusVouRec& r, const SeriesTypeOf& series) {
  // -1 is the base type's standard series, as the 9.02 export reads it.
  return !IsVouType(r.vouType) || r.vNumSer == -1 || series(r.vNumSer) == r.vouType;
}

// Suppose 3 is a voucher type and a definition of that type stores series 0, whose type is 0: it
// does not fit, so 3 is returned. With an unknown base type the stored number comes back as it is,
// -1 included.
int32_t SeriesNumbering(const CusVouRec& r, const SeriesTypeOf& series) {
  if (r.vNumSer != -1 && SeriesFits(r, series)) return r.vNumSer;
  return IsVouType(r.vouType) ? r.vouType : -1;
}

std::string SeriesSlotFault(const CusVouRec& r) {
  // The base type is tested because the message indexes kVouType with it. A slot that exists but
  // belongs to another type passes here; SeriesFits catches that one.
  if (r.vNumSer == -1 || CVNum::IsSlot(r.vNumSer) || !IsVouType(r.vouType)) return {};
  return "its numbering series (" + std::to_string(r.vNumSer) + ") is no series of " + kVouType[r.vouType].name +
         " vouchers, nor any series at all; its vouchers take their standard series";
}

std::vector<std::string> CusVouFaults(const CusVouRec& r, const SeriesTypeOf& series) {
  std::vector<std::string> lines;
  // The index goes along as the place, so the formula of entry 0 can name no entry and that of
  // entry 2 only entries 0 and 1.
  for (int n = 0; n < r.EntryCount(); ++n)
    if (const CusEntryFault f = EntryFault(r.Entry(n), n)) lines.push_back(EntryWords(r, n) + ": " + f.text);
  // An empty function tests false, so the default argument leaves the series unchecked.
  if (series && !SeriesFits(r, series))
    lines.push_back("its numbering series (" + std::to_string(r.vNumSer) + ") is no series of " +
                    kVouType[r.vouType].name + " vouchers");
  return lines;
}

std::string CusVouFaultText(const CusVouRec& r, const SeriesTypeOf& series) {
  std::string text;
  for (const std::string& line : CusVouFaults(r, series)) text += "  " + line + "\n";
  return text;
}

// Reads the raw record, which must be CusVouRec::kSize bytes long. A text counts as unended when
// no zero byte lies within its field's width. Unlike CusVouFaults it also covers the party and
// sale entries.
std::vector<std::string> CusVouUnendedTexts(const uint8_t* rec) {
  std::vector<std::string> lines;
  const CusVouFamily family = FamilyOf(plat::GetI32(rec, CusVouRec::kVouTypeOff));
  auto check = [&](const uint8_t* e, const std::string& words) {
    if (!std::memchr(e + CusVouEntry::kPromptOff, 0, CusVouEntry::kPromptWidth))
      lines.push_back(words + " has a prompt without its end");
    if (!std::memchr(e + CusVouEntry::kFormulaOff, 0, CusVouEntry::kFormulaWidth))
      lines.push_back(words + " has a formula without its end");
  };
  auto list = [&](size_t countOff, size_t firstOff, const char* word) {
    // The count comes straight from the record, so it is bounded before it steers the reads: 500
    // checks 20 entries, -3 checks none.
    const int32_t n = std::clamp(plat::GetI32(rec, countOff), 0, kCusVouMaxEntries);
    for (int32_t e = 0; e < n; ++e)
      check(rec + firstOff + CusVouEntry::kSize * size_t(e), std::string(word) + std::to_string(e + 1));
  };
  if (family == kCvfSales) {
    check(rec + CusVouRec::kPartyOff, "the party entry");
    check(rec + CusVouRec::kSaleOff, "the sale entry");
    list(CusVouRec::kSundCountOff, CusVouRec::kSundriesOff, "sundry entry ");
  } else if (family == kCvfJournal) {
    list(CusVouRec::kEntryCountOff, CusVouRec::kEntriesOff, "entry ");
  }
  return lines;
}

}  // namespace model
