// The statement kinds of compiled scripts and what each of the operand fields
// A to G names. Shared by the compiler, the verifier and the disassembler.
#pragma once

#include <cstdint>

namespace script {

// What a statement operand field holds.
enum class Fld : uint8_t {
  kNone,      // unused (written as 0)
  kStmt,      // statement index, -1 none
  kVar,       // variable index, -1 none
  kExpr,      // expression index, -1 none
  kOperand,   // operand word, -1 absent
  kConst,     // a plain number
  kVarConst,  // a plain number naming a variable (compared with the form field key)
  kOpList,    // start of a list of operand words in the operand-list table
  kWordList,  // start of a list of constant words in the operand-list table
  kVarList,   // start of a list of variable indexes (count in field B)
  kForm,      // form index
  kRunArg,    // by the selector in field A: command, browser, panel, menu id, group, pool offset
};

// Statement kinds. The numbers are stored in compiled scripts; a kind past
// the last runs as no operation.
enum class StmtKind : int32_t {
  kSet = 0,              // assignment, or a call run for its effect
  kIf = 1,
  kCreate = 2,
  kRelease = 3,
  kFor = 4,              // counted loop
  kWhile = 5,
  kExclusive = 6,
  kWalk = 7,             // the period by days, months or quarters
  kOnEvent = 8,          // on the first event argument
  kIfArg2 = 9,
  kIfArg3 = 10,
  kNop = 11,
  kRun = 12,             // a command, browser, drawn panel, menu command or group
  kForm = 13,
  kFailForm = 14,
  kForAccounts = 15,
  kForVouchers = 16,
  kRow = 17,             // a browser row
  kOnValue = 18,         // on the event value
  kForTree = 19,
  kBalanceSheet = 20,
  kTradingPL = 21,
  kTradingAcc = 22,
  kBrowsersMenu = 23,
  kSubMenu = 24,
  kMenuItem = 25,
  kForItems = 26,
  kMyMenu = 27,
  kForCostCentres = 28,
  kForCostShares = 29,
  kResult = 30,
  kSetWord = 31,
  kReportLine = 32,
  kNop33 = 33,
  kOnField = 34,         // on the form field key
  kOdbc = 35,            // query rows
  kForAdded = 36,
  kForAdjustments = 37,
};
constexpr int kStmtKindCount = 38;

struct StmtKindInfo {
  StmtKind kind;
  const char* keyword;  // the statement's name in the readable listing
  Fld fields[7];
};

const StmtKindInfo& StmtKindAt(int kind);  // 0 to kStmtKindCount - 1
inline const StmtKindInfo& StmtKindAt(StmtKind kind) { return StmtKindAt(int(kind)); }

// Selectors of a run statement (field A): what field B names.
enum RunSelector : int32_t {
  kRunCommand = 0,      // a command index
  kRunBrowser = 1,      // a browser index
  kRunDrawPanel = 2,    // a drawn panel index
  kRunMenuCommand = 3,  // a menu command id, sent to the main window
  kRunGroup = 4,        // a browser group index
  kRunOpenGroup = 6,    // a string-pool offset: the group's name in the browse script
};

// A menu item statement's kind (field C) is the run selector of what it
// opens (kRunCommand, kRunBrowser or kRunGroup); this kind is a separator.
constexpr int32_t kMenuSeparator = 5;

// Read modes of a forvouchers statement (field F): the parts of each
// voucher read; the whole voucher and the lines with their splits come in a
// fresh buffer each time.
enum VouReadMode : int32_t {
  kReadWhole = 0,
  kReadLines = 1,
  kReadItems = 2,
  kReadItemsLines = 3,
  kReadLinesSplits = 4,
};

// Modes of a walk statement (its operand D).
enum WalkMode : int32_t { kWalkDays = 0, kWalkMonths = 1, kWalkQuarters = 2 };

// Expression operators.
enum ExprOp : int32_t {
  kOpPlus = 0, kOpMinus = 1, kOpTimes = 2, kOpDiv = 3, kOpLt = 4, kOpGt = 5, kOpGe = 6,
  kOpLe = 7, kOpEq = 8, kOpNe = 9, kOpNot = 10, kOpOr = 11, kOpAnd = 12, kOpNone = 13,
};

// Assignment operators of statement kind 0 (8: field C is a call run for effect).
enum AssignOp : int32_t {
  kAsSet = 0, kAsAdd = 1, kAsSub = 2, kAsInc = 3, kAsDec = 4, kAsMul = 6, kAsDiv = 7,
  kAsCall = 8,
};

// Operand words: bits 31-30 choose what the word names (OperandKind).
enum OperandKindOf : int { kOperandVar = 0, kOperandCall = 1, kOperandText = 2 };
constexpr int32_t kNoOperand = -1;
// Calls nest in each other's arguments at most this deep: the file check
// refuses deeper nesting and the evaluator stops there.
constexpr int kMaxCallNesting = 64;
constexpr uint32_t kOperandKindShift = 30;
inline int OperandKind(int32_t op) { return int(uint32_t(op) >> kOperandKindShift); }
inline int32_t OperandVar(int32_t op) { return op & 0x3fffffff; }
inline int32_t CallRow(int32_t op) { return (op >> 16) & 0x3fff; }
inline int32_t CallFirstArg(int32_t op) { return op & 0xffff; }
inline int32_t PoolOffset(int32_t op) { return op & 0x3fffffff; }
inline int32_t MakeVarOperand(int32_t index) { return index & 0x3fffffff; }
inline int32_t MakeCallOperand(int32_t row, int32_t firstArg) {
  return int32_t(uint32_t(kOperandCall) << kOperandKindShift | (uint32_t(row & 0x3fff) << 16) | uint32_t(firstArg & 0xffff));
}
inline int32_t MakeTextOperand(int32_t offset) { return int32_t(uint32_t(kOperandText) << kOperandKindShift | uint32_t(offset & 0x3fffffff)); }

}  // namespace script
