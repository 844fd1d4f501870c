// Codecs and the record check of the custom-field and custom-voucher records.
#include "model/custom/cusrec.h"

#include <algorithm>
#include <cstring>

#include "core/values/amount.h"
#include "model/accounts/acc.h"
#include "model/accounts/accrec.h"
#include "model/books_env.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"

namespace model {

using namespace plat;

namespace {

// A text field cut to the characters the system allows in it.
std::string GetText(const uint8_t* p, size_t off, size_t width, size_t max) {
  std::string s = GetStr(p, off, width);
  // The stored field can be wider than the text allowed: a name field has 52 bytes but holds 50
  // characters, so an overlong stored name is cut here.
  if (s.size() > max) s.resize(max);
  return s;
}

// The 32 words take 128 bytes, the spacing the group lists of a voucher type are stored at.
void PutGrpSet(uint8_t* p, size_t off, const GrpSet& set) {
  for (size_t w = 0; w < set.size(); ++w) PutU32(p, off + 4 * w, set[w]);
}
void GetGrpSet(const uint8_t* p, size_t off, GrpSet& set) {
  for (size_t w = 0; w < set.size(); ++w) set[w] = GetU32(p, off + 4 * w);
}

}  // namespace

// These checks tie the offsets, written by hand, to the file layout, so a changed width or limit
// stops the build instead of shifting stored data. For example, a place is 4 + 50 * 68 = 3404
// bytes, and 180 places make 612720.
static_assert(CusFldDef::kTypeOff + 4 == CusFldDef::kSize);
static_assert(CusPlace::kSize == 3404);
static_assert(kCusDefFileSize == 612720);
static_assert(CusHist::kSize == 2448);
static_assert(CusVouEntry::kFormulaOff + CusVouEntry::kFormulaWidth + 33 == CusVouEntry::kSize);
static_assert(CusVouEntry::kGrpOff + 128 == CusVouEntry::kSelAccOff);
static_assert(CusVouRec::kMaskOff + 5 * CusVouRec::kMaskWidth + 2 == CusVouRec::kFamilyOff);
static_assert(CusVouRec::kGrpListsOff + 4 * 128 == CusVouRec::kEntryCountOff);
// Both family layouts must end where vNumSer starts: 832 + 20 * 360 + 208 = 8240 for journal
// entries, and 1040 + 20 * 360 = 8240 for sundries.
static_assert(CusVouRec::kEntriesOff + kCusVouMaxEntries * CusVouEntry::kSize + 208 == CusVouRec::kVNumSerOff);
static_assert(CusVouRec::kSaleOff + CusVouEntry::kSize + 0 == CusVouRec::kSundCountOff);
static_assert(CusVouRec::kSundriesOff + kCusVouMaxEntries * CusVouEntry::kSize == CusVouRec::kVNumSerOff);
static_assert(CusVouRec::kVNumSerOff + 4 + 68 == CusVouRec::kSize);

// ---- CusFldDef, CusPlace, CusHist ------------------------------------------

void CusFldDef::Store(uint8_t* p) const {
  // Clearing first leaves no stray memory in the unused bytes, so equal definitions store as equal
  // bytes.
  std::memset(p, 0, kSize);
  PutStr(p, kNameOff, kCusNameMax + 1, name.substr(0, kCusNameMax));
  PutI32(p, kOrderOff, std::clamp(order, 0, kCusMaxOrder));
  PutU32(p, kFlagsOff, flags);
  PutI32(p, kHistOff, histId);
  PutI32(p, kTypeOff, type);
}

void CusFldDef::Load(const uint8_t* p) {
  name = GetText(p, kNameOff, kNameWidth, kCusNameMax);
  order = GetI32(p, kOrderOff);
  flags = GetU32(p, kFlagsOff);
  histId = GetI32(p, kHistOff);
  type = GetI32(p, kTypeOff);
}

void CusPlace::Store(uint8_t* p) const {
  // The clamped count is both stored and used as the loop limit, so the two agree; definitions
  // past it are left as zeros even if the object still holds some.
  const int n = std::clamp(count, 0, kCusMaxFields);
  std::memset(p, 0, kSize);
  PutI32(p, 0, n);
  for (int i = 0; i < n; ++i) defs[size_t(i)].Store(p + 4 + CusFldDef::kSize * size_t(i));
}

void CusPlace::Load(const uint8_t* p) {
  // Clamped before it is used as a limit, so a damaged count cannot lead past the 50 definitions.
  // Slots beyond it are reset, or an object loaded twice would keep fields of the earlier place
  // and compare unequal.
  count = std::clamp(GetI32(p, 0), 0, kCusMaxFields);
  for (int i = 0; i < kCusMaxFields; ++i) {
    if (i < count)
      defs[size_t(i)].Load(p + 4 + CusFldDef::kSize * size_t(i));
    else
      defs[size_t(i)] = CusFldDef{};
  }
}

void CusHist::Store(uint8_t* p) const {
  std::memset(p, 0, kSize);
  PutI32(p, 0, std::clamp(count, 0, kCusHistValues));
  PutI32(p, 4, std::clamp(next, 0, kCusHistValues - 1));
  for (int k = 0; k < kCusHistValues; ++k)
    PutStr(p, 8 + kValueWidth * size_t(k), kValueWidth, values[size_t(k)].substr(0, kCusValueMax));
}

void CusHist::Load(const uint8_t* p) {
  count = std::clamp(GetI32(p, 0), 0, kCusHistValues);
  next = GetI32(p, 4);
  // A slot outside the ring is replaced by the one after the stored values: 12 values resume at
  // slot 12, and a full ring of 40 wraps to slot 0.
  if (next < 0 || next >= kCusHistValues) next = count % kCusHistValues;
  for (int k = 0; k < kCusHistValues; ++k)
    values[size_t(k)] = GetText(p, 8 + kValueWidth * size_t(k), kValueWidth, kCusValueMax);
}

// Judges the raw bytes, because CusHist::Load would quietly clamp the same counts and hide the
// damage.
int CheckCusHist(const uint8_t* p, int32_t, int32_t, int) {
  const int32_t count = GetI32(p, 0), next = GetI32(p, 4);
  if (count < 0 || count > kCusHistValues) return env::ValidateFail("count OOR (%d).", count);
  if (next < 0 || next >= kCusHistValues) return env::ValidateFail("next OOR (%d).", next);
  // All 40 slots are checked, not just the first `count`, since Load reads every one of them.
  for (int k = 0; k < kCusHistValues; ++k)
    if (!std::memchr(p + 8 + CusHist::kValueWidth * size_t(k), 0, CusHist::kValueWidth))
      return env::ValidateFail("Value %d unterminated.", k);
  return 1;
}

// ---- CusVouEntry -------------------------------------------------------------

void CusVouEntry::Store(uint8_t* p) const {
  // The layout has gaps, such as bytes 60 to 63 before the amount at 64, which no Put below
  // reaches; they stay 0.
  std::memset(p, 0, kSize);
  PutStr(p, kPromptOff, kCusNameMax + 1, prompt.substr(0, kCusNameMax));
  PutI32(p, kAmtTypeOff, amtType);
  PutI32(p, kBasedOnOff, amtBasedOn);
  PutF64(p, kAmtOff, amt);
  PutI32(p, kItemTaxOff, isItemTax);
  PutI32(p, kEditPercOff, isEditPerc);
  PutF64(p, kMulOff, mulFactor);
  PutI32(p, kRoundTypeOff, roundType);
  PutF64(p, kRoundToOff, roundTo);
  PutI32(p, kEditAmtOff, isEditAmt);
  PutU32(p, kFlagsOff, flags);
  PutI32(p, kAccOff, acc);
  PutGrpSet(p, kGrpOff, grpList);
  PutI32(p, kSelAccOff, selAcc);
  PutF64(p, kSelAmtOff, selAmt);
  PutF64(p, kSelPercOff, selPerc);
  PutF64(p, kRunTotalOff, runTotal);
  PutI32(p, kSignOff, signType);
  PutStr(p, kFormulaOff, kFormulaWidth, formula.substr(0, kCusNameMax));
}

// Only the texts are cut to their limit. The numbers come back exactly as stored, so an account or
// type read here still has to be checked before it serves as an index.
void CusVouEntry::Load(const uint8_t* p) {
  prompt = GetText(p, kPromptOff, kPromptWidth, kCusNameMax);
  amtType = GetI32(p, kAmtTypeOff);
  amtBasedOn = GetI32(p, kBasedOnOff);
  amt = GetF64(p, kAmtOff);
  isItemTax = GetI32(p, kItemTaxOff);
  isEditPerc = GetI32(p, kEditPercOff);
  mulFactor = GetF64(p, kMulOff);
  roundType = GetI32(p, kRoundTypeOff);
  roundTo = GetF64(p, kRoundToOff);
  isEditAmt = GetI32(p, kEditAmtOff);
  flags = GetU32(p, kFlagsOff);
  acc = GetI32(p, kAccOff);
  GetGrpSet(p, kGrpOff, grpList);
  selAcc = GetI32(p, kSelAccOff);
  selAmt = GetF64(p, kSelAmtOff);
  selPerc = GetF64(p, kSelPercOff);
  runTotal = GetF64(p, kRunTotalOff);
  signType = GetI32(p, kSignOff);
  formula = GetText(p, kFormulaOff, kFormulaWidth, kCusNameMax);
}

// ---- CusVouRec ---------------------------------------------------------------

CusVouFamily FamilyOf(int32_t vouType) {
  // An unknown base type has no entry and falls into kCvfOther, whose entry count is 0, so callers
  // need no check of their own before asking for the family.
  const VouType* t = GetVouType(vouType);
  if (!t) return kCvfOther;
  if (t->uiMode == kUiJournal) return kCvfJournal;
  if (t->uiMode == kUiSalesPurc) return kCvfSales;
  return kCvfOther;
}

int CusVouRec::EntryCount() const {
  // The family chooses which count applies, and the clamp makes it usable as a loop limit: a
  // stored 25 gives 20, and -1 gives 0.
  switch (Family()) {
    case kCvfJournal: return std::clamp(entryCount, 0, kCusVouMaxEntries);
    case kCvfSales: return std::clamp(sundCount, 0, kCusVouMaxEntries);
    default: return 0;
  }
}

// `n` is not checked here; callers must keep it from 0 to below EntryCount().
const CusVouEntry& CusVouRec::Entry(int n) const {
  return Family() == kCvfSales ? sundries[size_t(n)] : entries[size_t(n)];
}
CusVouEntry& CusVouRec::Entry(int n) { return Family() == kCvfSales ? sundries[size_t(n)] : entries[size_t(n)]; }

void CusVouRec::Store(uint8_t* p) const {
  std::memset(p, 0, kSize);
  PutStr(p, kNameOff, kCusNameMax + 1, name.substr(0, kCusNameMax));
  PutI32(p, kInUseOff, inUse);
  PutI32(p, kVouTypeOff, vouType);
  // Masks are raw bytes rather than text, copied whole at the same offsets for every family.
  for (size_t m = 0; m < masks.size(); ++m) std::memcpy(p + kMaskOff + kMaskWidth * m, masks[m].data(), kMaskWidth);
  // The layouts overlap from byte 312 on, where a journal type keeps isFixed and a sales type its
  // party entry. Writing more than one family's fields would overwrite the other's. Load picks the
  // layout from the stored vouType, so changing the base type changes how these bytes are read.
  switch (Family()) {
    case kCvfJournal: {
      PutI32(p, kFixedOff, isFixed);
      for (size_t g = 0; g < grpLists.size(); ++g) PutGrpSet(p, kGrpListsOff + 128 * g, grpLists[g]);
      // Entries beyond the count are not written and are lost on the next load, so the count must
      // be set before storing.
      const int n = std::clamp(entryCount, 0, kCusVouMaxEntries);
      PutI32(p, kEntryCountOff, n);
      for (int e = 0; e < n; ++e) entries[size_t(e)].Store(p + kEntriesOff + CusVouEntry::kSize * size_t(e));
      break;
    }
    case kCvfSales: {
      party.Store(p + kPartyOff);
      sale.Store(p + kSaleOff);
      const int n = std::clamp(sundCount, 0, kCusVouMaxEntries);
      PutI32(p, kSundCountOff, n);
      for (int e = 0; e < n; ++e) sundries[size_t(e)].Store(p + kSundriesOff + CusVouEntry::kSize * size_t(e));
      break;
    }
    case kCvfOther:
      PutI32(p, kFixedOff, isFixed);
      break;
  }
  // Written for every family, as it lies behind both layouts.
  PutI32(p, kVNumSerOff, vNumSer);
}

void CusVouRec::Load(const uint8_t* p) {
  *this = CusVouRec{};
  name = GetText(p, kNameOff, kNameWidth, kCusNameMax);
  inUse = GetI32(p, kInUseOff);
  // Must be read before the switch: Family() works from vouType, and the wrong family would read
  // one layout's bytes as the other's.
  vouType = GetI32(p, kVouTypeOff);
  for (size_t m = 0; m < masks.size(); ++m) std::memcpy(masks[m].data(), p + kMaskOff + kMaskWidth * m, kMaskWidth);
  switch (Family()) {
    case kCvfJournal:
      isFixed = GetI32(p, kFixedOff);
      for (size_t g = 0; g < grpLists.size(); ++g) GetGrpSet(p, kGrpListsOff + 128 * g, grpLists[g]);
      // The stored count is kept as it is, while the loop below runs to the clamped EntryCount().
      // A stored 25 loads 20 entries, and the next Store writes 20.
      entryCount = GetI32(p, kEntryCountOff);
      for (int e = 0; e < EntryCount(); ++e) entries[size_t(e)].Load(p + kEntriesOff + CusVouEntry::kSize * size_t(e));
      break;
    case kCvfSales:
      party.Load(p + kPartyOff);
      sale.Load(p + kSaleOff);
      sundCount = GetI32(p, kSundCountOff);
      for (int e = 0; e < EntryCount(); ++e)
        sundries[size_t(e)].Load(p + kSundriesOff + CusVouEntry::kSize * size_t(e));
      break;
    case kCvfOther:
      isFixed = GetI32(p, kFixedOff);
      break;
  }
  vNumSer = GetI32(p, kVNumSerOff);
}

// ---- The record check ----------------------------------------------------------

namespace {

// One entry's account and amount: -1 is "chosen at entry"; any other number
// must lie inside the account table. An account deleted since is not judged
// here: the owner reads it as no account (CCusVou::Open).
int CheckEntry(const uint8_t* e, int64_t accounts, const char* accLabel, const char* amtLabel) {
  const int32_t acc = GetI32(e, CusVouEntry::kAccOff);
  // With 10 accounts, -1 and 0 to 9 pass and 10 is refused.
  if (acc != -1 && (acc < 0 || acc >= accounts))
    return env::ValidateFail("%s OOR (%d).", accLabel, acc);
  return core::CheckAmt(GetF64(e, CusVouEntry::kAmtOff), amtLabel);
}

}  // namespace

// Works on the stored bytes, in an order that matters: each value is checked before a later step
// relies on it. The first fault ends the check with 0.
int CheckCusVou(const uint8_t* rec, int64_t accounts) {
  // A free slot passes whatever its other bytes hold.
  if (GetI32(rec, CusVouRec::kInUseOff) == 0) return 1;
  // The terminator must lie within the first 51 bytes, so a name of more than 50 characters fails
  // here rather than being cut as Load would do.
  const void* end = std::memchr(rec + CusVouRec::kNameOff, 0, kCusNameMax + 1);
  if (!end || rec[CusVouRec::kNameOff] == 0)
    return env::ValidateFail("Bad name (%s).", GetStr(rec, CusVouRec::kNameOff, CusVouRec::kNameWidth).c_str());
  const int32_t type = GetI32(rec, CusVouRec::kVouTypeOff);
  // Must come before FamilyOf, which would take an unknown type for kCvfOther without complaint.
  if (!IsVouType(type)) return env::ValidateFail("vouType OOR (%d).", type);
  if (FamilyOf(type) == kCvfSales) {
    const int32_t n = GetI32(rec, CusVouRec::kSundCountOff);
    // Bounded before the loop, since `n` sets how far into the record the entries are read; 20 of
    // them end exactly at byte 8240.
    if (n < 0 || n > kCusVouMaxEntries) return env::ValidateFail("sale.cSund OOR (%d).", n);
    if (!CheckEntry(rec + CusVouRec::kPartyOff, accounts, "party acc", "party amt")) return 0;
    if (!CheckEntry(rec + CusVouRec::kSaleOff, accounts, "sale acc", "sale amt")) return 0;
    for (int32_t e = 0; e < n; ++e)
      if (!CheckEntry(rec + CusVouRec::kSundriesOff + CusVouEntry::kSize * size_t(e), accounts, "sund acc", "sund amt"))
        return 0;
    return 1;
  }
  // Types of kCvfOther come this way too. Store leaves their count word 0, so the loop has nothing
  // to check for them.
  const int32_t n = GetI32(rec, CusVouRec::kEntryCountOff);
  if (n < 0 || n > kCusVouMaxEntries) return env::ValidateFail("fa.cEntry OOR (%d).", n);
  for (int32_t e = 0; e < n; ++e)
    if (!CheckEntry(rec + CusVouRec::kEntriesOff + CusVouEntry::kSize * size_t(e), accounts, "entry acc", "entry amt"))
      return 0;
  return 1;
}

// Counts the accounts in the open company's list, so that list must be open and complete when this
// runs; a folder that is not open goes through CheckCusVouFolder.
int ValidateCusVou(const uint8_t* rec, int32_t, int32_t, int) { return CheckCusVou(rec, AccList().GetRecCount()); }

// Takes the number of accounts from the file size, where the whole-number division ignores a
// partial last record, and then applies the same CheckCusVou as the open company's check.
core::FileFault CheckCusVouFolder(const std::string& folder) {
  // The folder's own account table, not the open company's (a restore
  // checks with another company open, or none).
  const int64_t accounts = plat::FileSize(plat::JoinPath(folder, "accounts")) / int64_t(kAccRecSize);
  // The count is captured by value, so every record is judged against the same number of accounts.
  return core::CheckRecordFile(folder, "cusvou", int32_t(CusVouRec::kSize), 0,
                               [accounts](const uint8_t* rec, int32_t) { return CheckCusVou(rec, accounts) != 0; });
}

}  // namespace model
