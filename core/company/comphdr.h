// CompHdr: the record of one company (file "company", 83,488 bytes) with its
// 50 users (UserRec, 1,600 bytes each) and their rights per voucher type
// (TypeRights, 10 bytes). Decoded field by field from the stored bytes;
// reserved areas are kept as bytes so that they round-trip unchanged.
// Layouts: docs/company-files.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace core {

constexpr int32_t kDataVersion = 901133;
constexpr int kMaxUsers = 50;
constexpr int kVouTypes = 24;

// Rights mask A.
enum RightA : uint32_t {
  kRightAdmin = 0x1,
  kRightReadOnly = 0x2,
  kRightCompanyModify = 0x4,
  kRightAccCreate = 0x8,
  kRightAccEdit = 0x10,
  kRightAccDelete = 0x20,
  kRightItemCreate = 0x40,
  kRightItemEdit = 0x80,
  kRightItemDelete = 0x100,
  kRightStockCheck = 0x200,
  kRightPriceList = 0x400,
  kRightPackaging = 0x800,
  kRightProduction = 0x1000,
  kRightCustomVoucher = 0x2000,
  kRightBackup = 0x4000,
  kRightTrialBalance = 0x8000,
  kRightBrowsers = 0x10000,
  kRightFinancialResults = 0x20000,
  kRightLedgers = 0x40000,
  kRightChangeDate = 0x80000,
  kRightDateAlwaysToday = 0x100000,
  kRightDaybook = 0x200000,
  kRightVouPrintFormat = 0x400000,
  kRightExport = 0x800000,
  kRightImport = 0x1000000,
  kRightCashCounterConfig = 0x2000000,
  kRightLockDate = 0x4000000,
  kRightUnlockDate = 0x8000000,
  kRightLockAccounts = 0x10000000,
  kRightUnlockAccounts = 0x20000000,
  kRightLockVouchers = 0x40000000,
  kRightUnlockVouchers = 0x80000000,
};
// Rights mask B.
enum RightB : uint32_t { kRightChangeYear = 0x1 };

// Flags of TypeRights.
enum TypeRight : uint16_t {
  kVouAdd = 0x1,
  kVouDelete = 0x2,
  kVouEdit = 0x4,
  kVouView = 0x8,
  kVouBrowse = 0x10,
  kVouAddRecent = 0x20,
  kVouDeleteRecent = 0x40,
  kVouEditRecent = 0x80,
  kVouViewRecent = 0x100,
};

// Permission presets of the User Information dialog.
enum UserPreset : int32_t { kPresetAdmin = 0, kPresetReadOnly = 1, kPresetOperator = 2, kPresetCustom = 3 };

struct TypeRights {
  static constexpr size_t kSize = 10;
  uint16_t flags = 0;
  int16_t addDays = 0, deleteDays = 0, editDays = 0, viewDays = 0;

  void Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
};

struct UserRec {
  static constexpr size_t kSize = 1600;
  static constexpr size_t kPermOffset = 32;   // the permissions block copied whole
  static constexpr size_t kPermSize = 288;
  static constexpr size_t kShortcutSetSize = 116;
  static constexpr size_t kShortcutSetsOffset = 372;

  std::string name;                  // 0, 24 bytes, up to 20 characters
  int32_t pwHash = 0;                // 24: 0 = no password (see core/company/password.h)
  std::array<uint8_t, 4> res28{};
  uint32_t maskA = 0;                // 32
  uint32_t maskB = 0;                // 36
  std::array<TypeRights, kVouTypes> types{};  // 40
  int32_t preset = 0;                // 280
  int32_t ccAccess = 0;              // 284: 1 all, 2 none, 4 (other) the mask below
  uint32_t ccMask = 0;               // 288
  std::array<uint8_t, 4> res292{};
  double maxDiscount = 0;            // 296
  std::array<uint8_t, 16> res304{};
  int32_t inUse = 0;                 // 320
  int32_t amtInMillions = 0;         // 324
  int32_t skin = 0;                  // 328
  int32_t hideZeros = 0;             // 332
  int32_t monthlySummary = 0;        // 336
  int32_t editDate = 0;              // 340
  int32_t returnForNext = 0;         // 344
  int32_t confirmAccept = 0;         // 348
  int32_t confirmDiscard = 0;        // 352
  int32_t askPartyInfo = 0;          // 356
  int32_t dateToday = 0;             // 360: set the current date to today at open
  int32_t shortcutPanel = 0;         // 364
  int32_t shortcutSet = 0;           // 368
  std::array<std::array<uint8_t, kShortcutSetSize>, 10> shortcutSets{};  // 372
  int32_t browserUpdateMode = 0;     // 1532
  std::array<uint8_t, 64> res1536{};  // 1536: holds the salted password hash

  void Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
};

struct CompHdr {
  static constexpr size_t kSize = 83488;
  static constexpr size_t kUsersOffset = 320;
  static constexpr size_t kLastVouDateOffset = 80336;
  static constexpr size_t kBooksCountOffset = 304;
  // The folder the company was last opened in (an open writes its own).
  static constexpr size_t kFolderOffset = 4, kFolderWidth = 13;
  static constexpr int kMaxSlabs = 12;
  static constexpr size_t kNoteSize = 2001;

  int32_t version = 0;               // 0
  std::string folder;                // 4, 13 bytes
  std::string name;                  // 17, 50 bytes
  std::string addr1, addr2, addr3, addr4;  // 67, 117, 167, 217
  std::string currHigh, currLow;     // 267, 283 (16 bytes each)
  uint8_t res299 = 0;
  int32_t bookStart = 0;             // 300
  int32_t booksCount = 0;            // 304
  int32_t firstMonth = 0;            // 308: F
  int32_t curDate = 0;               // 312
  int32_t digits = 0;                // 316
  std::array<UserRec, kMaxUsers> users{};  // 320
  int32_t isInv = 0;                 // 80320
  int32_t isCost = 0;                // 80324
  int32_t useBills = 0;              // 80328
  int32_t isBatch = 0;               // 80332
  int32_t lastVouDate = 0;           // 80336
  int32_t isConsol = 0;              // 80340
  int32_t useOrders = 0;             // 80344
  uint32_t postItemsBits = 0;        // 80348
  int32_t accSearchMask = 0;         // 80352
  int32_t itemSearchMask = 0;        // 80356
  int32_t lastUser = 0;              // 80360
  std::array<std::array<int32_t, 10>, kVouTypes> firstAccs{};  // 80364
  std::string note;                  // 81324, 2,001 bytes
  std::array<uint8_t, 3> res83325{};
  int32_t showNote = 0;              // 83328
  int32_t askDiscount = 0;           // 83332
  int32_t discountPercent = 0;       // 83336
  std::array<int32_t, kMaxSlabs> osbSlab{};  // 83340
  int32_t osbSlabCount = 0;          // 83388
  int32_t reconFrom = 0;             // 83392
  int32_t reconTo = 0;               // 83396
  int32_t lockDate = 0;              // 83400: locked-upto date + 1; 0 = none
  int32_t itemAccSide1 = 0;          // 83404
  int32_t itemAccSide0 = 0;          // 83408
  int32_t compType = 0;              // 83412
  int32_t multiUser = 0;             // 83416
  int32_t dateFormat = 0;            // 83420
  int32_t vnumYearMonth = 0;         // 83424
  int32_t devItems = 0;              // 83428
  int32_t cashInJournal = 0;         // 83432
  uint32_t osItemViewBits = 0;       // 83436
  std::array<uint8_t, 4> res83440{};
  int32_t qtyDigits = 0;             // 83444
  uint32_t optionBits = 0;           // 83448
  int32_t devAccounts = 0;           // 83452
  std::array<uint8_t, 32> res83456{};

  void Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
};

// Defaults of a user's personal options.
void InitUserDefaults(UserRec& user);
// A new company's header; `today` is the day of creation (year, month 1-12).
// `tutorial` = the keyboard tutorial runs.
void InitCompHdr(CompHdr& hdr, int todayYear, int todayMonth, bool tutorial = false);
// The same with the computer's date.
void InitCompHdr(CompHdr& hdr);
// Writes the permissions of a preset into a user (Admin, Read Only, Operator;
// Custom starts from the Operator values).
void ApplyPreset(UserRec& user, int preset);

// The rows of the "Other Permissions" list: text and bits (0/0 = heading).
struct PermissionRow {
  const char* text;
  uint32_t maskA;
  uint32_t maskB;
};
extern const std::array<PermissionRow, 36> kPermissionRows;

}  // namespace core
