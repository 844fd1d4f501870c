// Field-by-field codecs and defaults of CompHdr, UserRec and TypeRights.
#include "core/company/comphdr.h"

#include <ctime>

#include "platform/sys/codec.h"

namespace core {

using namespace plat;

namespace {

// The template takes N from the array itself, so the number of bytes copied follows the array size
// declared in the header. Resizing a reserved array there changes what is read here, and the
// PutRaw twin below changes with it.
template <size_t N>
void GetRaw(const uint8_t* p, size_t off, std::array<uint8_t, N>& a) {
  GetBytes(p, off, a.data(), N);
}
template <size_t N>
void PutRaw(uint8_t* p, size_t off, const std::array<uint8_t, N>& a) {
  PutBytes(p, off, a.data(), N);
}

}  // namespace

// Unpacks one 10-byte entry: the flags word, then four signed 16-bit day counts. The order is add,
// delete, edit, view, and Encode must keep the same order. p must point at kSize readable bytes.
void TypeRights::Decode(const uint8_t* p) {
  flags = GetU16(p, 0);
  addDays = GetI16(p, 2);
  deleteDays = GetI16(p, 4);
  editDays = GetI16(p, 6);
  viewDays = GetI16(p, 8);
}

void TypeRights::Encode(uint8_t* p) const {
  PutU16(p, 0, flags);
  PutI16(p, 2, addDays);
  PutI16(p, 4, deleteDays);
  PutI16(p, 6, editDays);
  PutI16(p, 8, viewDays);
}

// The offsets are relative to the user's own record, so p is the start of that user's 1,600 bytes,
// not of the company record. The fields join without gaps up to 1600, so a widened field would
// overlap its neighbour.
void UserRec::Decode(const uint8_t* p) {
  name = GetStr(p, 0, 24);
  pwHash = GetI32(p, 24);
  GetRaw(p, 28, res28);
  maskA = GetU32(p, 32);
  maskB = GetU32(p, 36);
  // With 24 types of 10 bytes the table fills 40 to 279, which is why preset follows at 280. A
  // change of kVouTypes or TypeRights::kSize would shift the table's end against the fixed offsets
  // after it.
  for (int t = 0; t < kVouTypes; ++t) types[t].Decode(p + 40 + TypeRights::kSize * t);
  preset = GetI32(p, 280);
  ccAccess = GetI32(p, 284);
  ccMask = GetU32(p, 288);
  GetRaw(p, 292, res292);
  // Offset 296 lies inside the permissions block (kPermOffset 32, kPermSize 288, so 32 to 319). A
  // copy of that whole block therefore carries the discount limit along with the rights, while
  // inUse at 320 and the personal options stay out of it.
  maxDiscount = GetF64(p, 296);
  GetRaw(p, 304, res304);
  inUse = GetI32(p, 320);
  amtInMillions = GetI32(p, 324);
  skin = GetI32(p, 328);
  hideZeros = GetI32(p, 332);
  monthlySummary = GetI32(p, 336);
  editDate = GetI32(p, 340);
  returnForNext = GetI32(p, 344);
  confirmAccept = GetI32(p, 348);
  confirmDiscard = GetI32(p, 352);
  askPartyInfo = GetI32(p, 356);
  dateToday = GetI32(p, 360);
  shortcutPanel = GetI32(p, 364);
  shortcutSet = GetI32(p, 368);
  // Ten sets of 116 bytes run from 372 to 1531 and end where browserUpdateMode begins. The sets
  // are kept as plain bytes, with no decoding of their content.
  for (int i = 0; i < 10; ++i) GetRaw(p, kShortcutSetsOffset + kShortcutSetSize * i, shortcutSets[i]);
  browserUpdateMode = GetI32(p, 1532);
  GetRaw(p, 1536, res1536);
}

// Mirror of Decode, with the same offsets and types. A field added to one must be added to the
// other, or its value is lost on a read and write back.
void UserRec::Encode(uint8_t* p) const {
  PutStr(p, 0, 24, name);
  PutI32(p, 24, pwHash);
  PutRaw(p, 28, res28);
  PutU32(p, 32, maskA);
  PutU32(p, 36, maskB);
  for (int t = 0; t < kVouTypes; ++t) types[t].Encode(p + 40 + TypeRights::kSize * t);
  PutI32(p, 280, preset);
  PutI32(p, 284, ccAccess);
  PutU32(p, 288, ccMask);
  PutRaw(p, 292, res292);
  PutF64(p, 296, maxDiscount);
  PutRaw(p, 304, res304);
  PutI32(p, 320, inUse);
  PutI32(p, 324, amtInMillions);
  PutI32(p, 328, skin);
  PutI32(p, 332, hideZeros);
  PutI32(p, 336, monthlySummary);
  PutI32(p, 340, editDate);
  PutI32(p, 344, returnForNext);
  PutI32(p, 348, confirmAccept);
  PutI32(p, 352, confirmDiscard);
  PutI32(p, 356, askPartyInfo);
  PutI32(p, 360, dateToday);
  PutI32(p, 364, shortcutPanel);
  PutI32(p, 368, shortcutSet);
  for (int i = 0; i < 10; ++i) PutRaw(p, kShortcutSetsOffset + kShortcutSetSize * i, shortcutSets[i]);
  PutI32(p, 1532, browserUpdateMode);
  // These 64 bytes complete the record to 1,600. They carry the salted password hash, so leaving
  // them out would drop it whenever a header is read and written again.
  PutRaw(p, 1536, res1536);
}

// Reads the whole record from p, which must hold kSize (83,488) bytes; no length is passed or
// checked here. The text fields before 300 are packed without alignment, for example name at 17,
// so the values are fetched by byte offset instead of laying a struct over the buffer.
void CompHdr::Decode(const uint8_t* p) {
  version = GetI32(p, 0);
  folder = GetStr(p, kFolderOffset, kFolderWidth);
  name = GetStr(p, 17, 50);
  addr1 = GetStr(p, 67, 50);
  addr2 = GetStr(p, 117, 50);
  addr3 = GetStr(p, 167, 50);
  addr4 = GetStr(p, 217, 50);
  currHigh = GetStr(p, 267, 16);
  currLow = GetStr(p, 283, 16);
  res299 = GetU8(p, 299);
  bookStart = GetI32(p, 300);
  booksCount = GetI32(p, 304);
  firstMonth = GetI32(p, 308);
  curDate = GetI32(p, 312);
  digits = GetI32(p, 316);
  // User u starts at 320 + 1600 * u: user 1 at 1920, user 49 at 78720. The fiftieth record ends at
  // 80320, exactly where isInv is stored.
  for (int u = 0; u < kMaxUsers; ++u) users[u].Decode(p + kUsersOffset + UserRec::kSize * u);
  isInv = GetI32(p, 80320);
  isCost = GetI32(p, 80324);
  useBills = GetI32(p, 80328);
  isBatch = GetI32(p, 80332);
  lastVouDate = GetI32(p, 80336);
  isConsol = GetI32(p, 80340);
  useOrders = GetI32(p, 80344);
  postItemsBits = GetU32(p, 80348);
  accSearchMask = GetI32(p, 80352);
  itemSearchMask = GetI32(p, 80356);
  lastUser = GetI32(p, 80360);
  // Each voucher type owns a row of ten 4-byte values, hence 40 bytes per type. For example
  // firstAccs[2][3] is read at 80364 + 80 + 12 = 80456, and the last row ends at 81324, where the
  // note begins.
  for (int t = 0; t < kVouTypes; ++t)
    for (int i = 0; i < 10; ++i) firstAccs[t][i] = GetI32(p, 80364 + 40 * t + 4 * i);
  note = GetStr(p, 81324, kNoteSize);
  // The note takes 2,001 bytes and ends at 83325; these three bytes fill the space up to showNote
  // at 83328.
  GetRaw(p, 83325, res83325);
  showNote = GetI32(p, 83328);
  askDiscount = GetI32(p, 83332);
  discountPercent = GetI32(p, 83336);
  for (int i = 0; i < kMaxSlabs; ++i) osbSlab[i] = GetI32(p, 83340 + 4 * i);
  osbSlabCount = GetI32(p, 83388);
  reconFrom = GetI32(p, 83392);
  reconTo = GetI32(p, 83396);
  lockDate = GetI32(p, 83400);
  itemAccSide1 = GetI32(p, 83404);
  itemAccSide0 = GetI32(p, 83408);
  compType = GetI32(p, 83412);
  multiUser = GetI32(p, 83416);
  dateFormat = GetI32(p, 83420);
  vnumYearMonth = GetI32(p, 83424);
  devItems = GetI32(p, 83428);
  cashInJournal = GetI32(p, 83432);
  osItemViewBits = GetU32(p, 83436);
  GetRaw(p, 83440, res83440);
  qtyDigits = GetI32(p, 83444);
  optionBits = GetU32(p, 83448);
  devAccounts = GetI32(p, 83452);
  GetRaw(p, 83456, res83456);
}

// Writes kSize bytes in the layout Decode reads, delegating each user slot to UserRec::Encode. All
// 50 slots are written whether or not inUse is set, so the record size never depends on the number
// of users.
void CompHdr::Encode(uint8_t* p) const {
  PutI32(p, 0, version);
  PutStr(p, kFolderOffset, kFolderWidth, folder);
  PutStr(p, 17, 50, name);
  PutStr(p, 67, 50, addr1);
  PutStr(p, 117, 50, addr2);
  PutStr(p, 167, 50, addr3);
  PutStr(p, 217, 50, addr4);
  PutStr(p, 267, 16, currHigh);
  PutStr(p, 283, 16, currLow);
  PutU8(p, 299, res299);
  PutI32(p, 300, bookStart);
  PutI32(p, 304, booksCount);
  PutI32(p, 308, firstMonth);
  PutI32(p, 312, curDate);
  PutI32(p, 316, digits);
  for (int u = 0; u < kMaxUsers; ++u) users[u].Encode(p + kUsersOffset + UserRec::kSize * u);
  PutI32(p, 80320, isInv);
  PutI32(p, 80324, isCost);
  PutI32(p, 80328, useBills);
  PutI32(p, 80332, isBatch);
  PutI32(p, 80336, lastVouDate);
  PutI32(p, 80340, isConsol);
  PutI32(p, 80344, useOrders);
  PutU32(p, 80348, postItemsBits);
  PutI32(p, 80352, accSearchMask);
  PutI32(p, 80356, itemSearchMask);
  PutI32(p, 80360, lastUser);
  for (int t = 0; t < kVouTypes; ++t)
    for (int i = 0; i < 10; ++i) PutI32(p, 80364 + 40 * t + 4 * i, firstAccs[t][i]);
  PutStr(p, 81324, kNoteSize, note);
  PutRaw(p, 83325, res83325);
  PutI32(p, 83328, showNote);
  PutI32(p, 83332, askDiscount);
  PutI32(p, 83336, discountPercent);
  // All 12 slabs are stored, not just the first osbSlabCount; the count itself follows at 83340 +
  // 48 = 83388.
  for (int i = 0; i < kMaxSlabs; ++i) PutI32(p, 83340 + 4 * i, osbSlab[i]);
  PutI32(p, 83388, osbSlabCount);
  PutI32(p, 83392, reconFrom);
  PutI32(p, 83396, reconTo);
  PutI32(p, 83400, lockDate);
  PutI32(p, 83404, itemAccSide1);
  PutI32(p, 83408, itemAccSide0);
  PutI32(p, 83412, compType);
  PutI32(p, 83416, multiUser);
  PutI32(p, 83420, dateFormat);
  PutI32(p, 83424, vnumYearMonth);
  PutI32(p, 83428, devItems);
  PutI32(p, 83432, cashInJournal);
  PutU32(p, 83436, osItemViewBits);
  PutRaw(p, 83440, res83440);
  PutI32(p, 83444, qtyDigits);
  PutU32(p, 83448, optionBits);
  PutI32(p, 83452, devAccounts);
  PutRaw(p, 83456, res83456);
}

// Touches only the options named here. Name, password, rights, inUse, dateToday and the shortcut
// sets keep what the record held, so a caller wanting a blank user must clear it first.
void InitUserDefaults(UserRec& u) {
  u.amtInMillions = 0;
  u.skin = 0;
  u.hideZeros = 0;
  u.monthlySummary = 1;
  u.editDate = 0;
  u.returnForNext = 1;
  u.confirmAccept = 1;
  u.confirmDiscard = 1;
  u.askPartyInfo = 0;
  u.maxDiscount = 100.0;
}

// The header is cleared first, so every field not set below is 0 or empty, and users 1 to 49 stay
// unused.
void InitCompHdr(CompHdr& h, int todayYear, int todayMonth, bool tutorial) {
  h = CompHdr{};
  h.version = kDataVersion;
  h.digits = 2;
  h.qtyDigits = 2;
  // The financial year runs from April: January to March belong to the
  // year that began last April.
  h.bookStart = todayMonth < 4 ? todayYear - 1 : todayYear;
  // Month indexes count from 0 for January of bookStart, so 3 is April. A company created in March
  // 2026 gets bookStart 2025 and its books begin in 04/2025; one created in April 2026 begins in
  // 04/2026.
  h.firstMonth = 3;
  UserRec& admin = h.users[0];
  admin.inUse = 1;
  admin.name = "Admin";
  admin.pwHash = 0;
  InitUserDefaults(admin);
  // Rights stay 0 here: the Edit Company dialog makes the first user the
  // administrator with the typed password.
  h.currHigh = "Rs.";
  h.currLow = "Paise";
  // -1 sets all 32 bits of the mask, where the cleared header would leave none.
  h.accSearchMask = -1;
  h.itemSearchMask = -1;
  h.askDiscount = 0;
  h.discountPercent = 0;
  h.isInv = 1;
  h.osbSlab[0] = 30;
  h.osbSlab[1] = 60;
  h.osbSlab[2] = 90;
  h.osbSlab[3] = 120;
  // Must match the number of slabs filled above; the other eight entries stay 0.
  h.osbSlabCount = 4;
  h.reconFrom = -1;
  h.reconTo = -1;
  // Has to come after InitUserDefaults, which sets editDate to 0 and would undo the tutorial's
  // value.
  if (tutorial) {
    h.isInv = 0;
    admin.editDate = 1;
  }
}

void InitCompHdr(CompHdr& h) {
  time_t now = time(nullptr);
  struct tm tm;
  localtime_r(&now, &tm);
  // tm_year counts from 1900 and tm_mon from 0, so both are shifted to the calendar year and month
  // 1 to 12. The tutorial argument is left at its default, false.
  InitCompHdr(h, tm.tm_year + 1900, tm.tm_mon + 1);
}

// Overwrites maskA and maskB completely, so rights granted one by one before are lost. Only the
// default branch rewrites the rights per voucher type; the other two leave types and ccMask as
// they were. maxDiscount is not changed by any preset.
void ApplyPreset(UserRec& u, int preset) {
  u.preset = preset;
  u.maskB = 0;
  switch (preset) {
    case kPresetAdmin:
      u.maskA = kRightAdmin;
      u.ccAccess = 1;
      break;
    case kPresetReadOnly:
      u.maskA = kRightReadOnly;
      break;
    // Any value other than 0 and 1 lands here. u.preset keeps the number passed in, so Custom is
    // stored as 3 although its rights start equal to Operator's.
    default:  // Operator, and Custom starts from it
      u.maskA = kRightAccCreate | kRightItemCreate | kRightBackup;
      u.ccAccess = 2;
      u.ccMask = 0;
      for (TypeRights& t : u.types) {
        // 0xF8 is kVouView, kVouBrowse and the recent forms of add, delete and edit (0x8 + 0x10 +
        // 0x20 + 0x40 + 0x80). The unrestricted add, delete and edit bits (0x7) stay off.
        t.flags = 0xF8;
        t.addDays = t.deleteDays = t.editDays = t.viewDays = 30;
      }
      break;
  }
}

// Labels repeat ("Create" stands under both accounts and items, "Browsers" is a heading and a
// row), so a row is told apart by its bits or position, not its text. kRightAdmin,
// kRightChangeDate and kRightDateAlwaysToday have no row. The size 36 is also fixed in the header
// and must be changed with the list.
const std::array<PermissionRow, 36> kPermissionRows = {{
    {"General Options", 0, 0},
    {"Company Modifications", kRightCompanyModify, 0},
    {"Change Current Year", 0, kRightChangeYear},
    {"Read Only Access", kRightReadOnly, 0},
    {"Account and Groups", 0, 0},
    {"Create", kRightAccCreate, 0},
    {"Edit", kRightAccEdit, 0},
    {"Delete", kRightAccDelete, 0},
    {"Items and Item Groups", 0, 0},
    {"Create", kRightItemCreate, 0},
    {"Edit", kRightItemEdit, 0},
    {"Delete", kRightItemDelete, 0},
    {"Other Options", 0, 0},
    {"Stock Check", kRightStockCheck, 0},
    {"Price List", kRightPriceList, 0},
    {"Packaging Definition", kRightPackaging, 0},
    {"Production Definition", kRightProduction, 0},
    {"Custom Voucher Definition", kRightCustomVoucher, 0},
    {"Voucher Printing Format Definition", kRightVouPrintFormat, 0},
    {"Export Data", kRightExport, 0},
    {"Import Data", kRightImport, 0},
    {"Cash Counter Configuration", kRightCashCounterConfig, 0},
    {"Backup", kRightBackup, 0},
    {"Browsers", 0, 0},
    {"Browsers", kRightBrowsers, 0},
    {"Trial Balance", kRightTrialBalance, 0},
    {"Financial Results", kRightFinancialResults, 0},
    {"Ledgers", kRightLedgers, 0},
    {"Daybook", kRightDaybook, 0},
    {"Data Locking", 0, 0},
    {"Lock Data Up To Date", kRightLockDate, 0},
    {"Unlock Data Up To Date", kRightUnlockDate, 0},
    {"Lock Accounts", kRightLockAccounts, 0},
    {"Unlock Accounts", kRightUnlockAccounts, 0},
    {"Lock Vouchers", kRightLockVouchers, 0},
    {"Unlock Vouchers", kRightUnlockVouchers, 0},
}};

}  // namespace core
