// The compiled script file ".ksb": a 356-byte header followed by thirteen
// packed tables of fixed-size records (layouts in docs/ksb-format.md).
// A KsbFile keeps every record as its exact bytes; fields are read and written
// at their offsets through the accessors below, so a file read and written
// again is byte for byte the same.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/codec.h"

namespace script {

constexpr int kKsbHeaderSize = 356;
constexpr int kTableCount = 13;

enum Table : int {
  kTabVars = 0,
  kTabOperands = 1,
  kTabPanels = 2,
  kTabStmts = 3,
  kTabExprs = 4,
  kTabReserved = 5,
  kTabPool = 6,
  kTabCmds = 7,
  kTabBrowsers = 8,
  kTabDrawPanels = 9,
  kTabForms = 10,
  kTabGroups = 11,
  kTabDrawItems = 12,
};

// Record size of each table, in table order.
constexpr std::array<int, kTableCount> kRecordSize = {64, 4, 120, 48, 12, 12, 1,
                                                      36, 5920, 1352, 2880, 40, 44};

// Header offsets.
namespace hdr {
constexpr int kVersion = 0;
constexpr int kModuleA = 16;
constexpr int kModuleB = 20;
constexpr int kTitle = 24;  // 81 bytes
constexpr int kTitleSize = 81;
constexpr int kNote = 105;  // 83 bytes; start-up's module list shows this text
constexpr int kNoteSize = 83;
constexpr int kModuleKey = 188;
constexpr int kCounts = 192;
constexpr int kAddrs = 244;
constexpr int kAccFilter = 296;
constexpr int kItemEvent1 = 300;
constexpr int kItemEvent2 = 304;
constexpr int kFirstRun = 308;
constexpr int kOnLoad = 312;
constexpr int kCompanyOpen = 316;
constexpr int kAfterVouAdd = 320;
constexpr int kBeforeVouAdd = 324;
constexpr int kBeforeVouDelete = 328;
constexpr int kBeforeVouEdit = 332;
constexpr int kVoucherVar = 336;
constexpr int kTextHandler = 340;
constexpr int kTextVars = 344;  // three words
}  // namespace hdr

constexpr int32_t kVersionA = 100000;
constexpr int32_t kVersionB = 100001;

// Offsets inside records.
namespace var {
constexpr int kName = 0, kNameSize = 32, kType = 32, kStorage = 36, kExternal = 40, kValue = 56;
constexpr int32_t kPersistent = 2;
}  // namespace var
namespace stmt {
constexpr int kKind = 0, kNext = 4, kRef = 8, kRunCount = 12, kDuration = 16, kA = 20;
}  // namespace stmt
namespace expr {
constexpr int kLeft = 0, kRight = 4, kOp = 8;
}  // namespace expr
namespace cmd {
constexpr int kName = 0, kNameSize = 32, kFirst = 32;
}  // namespace cmd
namespace panel {
constexpr int kKey = 0, kShow = 4, kKillFocus = 8, kSetFocus = 12, kClick = 16, kValidate = 20,
              kFailCtl = 24, kVarCount = 28, kVars = 32, kMaxVars = 20, kWindow = 112, kData = 116;
}  // namespace panel
namespace brw {
constexpr int kName = 0, kNameSize = 31, kMode = 31, kModeSize = 37, kParam = 68, kParamText = 72,
              kColumns = 76, kPerRun = 80, kSetup = 84, kCommand = 88, kAttrib = 92, kRows = 96,
              kGroup = 100, kColCount = 104, kCols = 108, kMaxCols = 30, kColSize = 188,
              kOptCount = 5748, kOpts = 5752, kMaxOpts = 20, kOptSize = 8, kId = 5912,
              kVersion = 5916;
// Inside a static column entry.
constexpr int kColTitle = 0, kColTitleSize = 100, kColType = 100, kColWidth = 104,
              kColKeywords = 108, kColKeywordsSize = 80;
}  // namespace brw
namespace dpanel {
constexpr int kName = 0, kNameSize = 32, kButtonCount = 32, kButtons = 36, kMaxButtons = 20,
              kButtonSize = 64, kClose = 1320, kPaint = 1324, kWidth = 1328, kHeight = 1332,
              kBackground = 1336, kFirstItem = 1340, kItemCount = 1344, kCloseFlag = 1348;
// Inside a button: caption (44 bytes), click handler, x, y, width, height.
constexpr int kBtnCaption = 0, kBtnCaptionSize = 44, kBtnClick = 44, kBtnX = 48, kBtnY = 52,
              kBtnW = 56, kBtnH = 60;
}  // namespace dpanel
namespace form {
constexpr int kName = 0, kNameSize = 32, kFieldCount = 32, kFields = 36, kMaxFields = 100,
              kFieldSize = 28, kWidth = 2840, kHeight = 2844, kTitle = 2848, kInit = 2852,
              kOk = 2856, kList = 2860, kSetFocus = 2864, kKillFocus = 2868, kOkFlag = 2872,
              kFailing = 2876;
// Inside a field: variable, x, y, width and height operands, label flag, label text.
constexpr int kFldVar = 0, kFldX = 4, kFldY = 8, kFldW = 12, kFldH = 16, kFldLabelFlag = 20,
              kFldLabel = 24;
}  // namespace form
namespace group {
constexpr int kName = 0, kNameSize = 36, kDefault = 36;
}  // namespace group
namespace ditem {
constexpr int kKind = 0, kX = 4, kY = 8, kW = 12, kH = 16, kPen = 20, kColour = 24, kText = 28,
              kAlign = 32, kFace = 36, kFontHeight = 40;
}  // namespace ditem

class KsbFile {
 public:
  KsbFile();

  std::array<uint8_t, kKsbHeaderSize> header{};
  std::array<std::vector<uint8_t>, kTableCount> tables;

  int Count(int table) const { return int(tables[table].size() / size_t(kRecordSize[table])); }
  uint8_t* Rec(int table, int index) { return tables[table].data() + size_t(index) * kRecordSize[table]; }
  const uint8_t* Rec(int table, int index) const {
    return tables[table].data() + size_t(index) * kRecordSize[table];
  }
  // Appends a zeroed record and returns its index.
  int Add(int table);

  int32_t H(int off) const;
  void SetH(int off, int32_t v);

  // The whole file; the header counts are set from the tables.
  std::vector<uint8_t> Serialize() const;
  // Reads a whole file. Checks the version and that every table the header
  // declares is present; on failure returns 0 and says why in *why.
  int Parse(const uint8_t* data, size_t size, std::string* why);
};

// The header fields start-up reads from the command modules "mods\*.ksb":
// the module key (0: not a command module) and the text at offset 105 that
// its module list shows. 1 when the file holds a whole header of a known
// version; 0 otherwise.
struct ModuleHeader {
  int32_t key = 0;
  int32_t wordA = 0, wordB = 0;
  std::string title;  // offset 24
  std::string note;   // offset 105
};
int ReadModuleHeader(const std::string& path, ModuleHeader* out);

// Reads a field of `width` bytes as text (up to the first zero).
std::string GetText(const uint8_t* rec, int off, int width);
void PutText(uint8_t* rec, int off, int width, std::string_view text);
// The interpreter reads its operands through these on every statement: kept
// inline so each is a single load or store.
inline int32_t GetWord(const uint8_t* rec, int off) { return plat::GetI32(rec, size_t(off)); }
inline void PutWord(uint8_t* rec, int off, int32_t v) { plat::PutI32(rec, size_t(off), v); }

// Checks every reference inside a parsed file: statement, variable,
// expression, operand-list, form, browser and item indexes, string-pool
// offsets and their terminators, built-in rows and argument lists, limits of
// the fixed arrays, and that no statement chain or call nesting loops.
// Returns 1 when sound, else 0 with the first fault in *why.
int VerifyKsb(const KsbFile& f, std::string* why);

// The readable listing of every record (one line per record, fields that are
// zero left out) and its reverse. Assemble(Disassemble(f)) == f.
std::string Disassemble(const KsbFile& f);
int Assemble(std::string_view text, KsbFile* f, std::string* why);
// 1 when the listing's field descriptions cover every byte of every record once.
int FieldCoverageOk();

}  // namespace script
