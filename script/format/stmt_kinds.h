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

struct StmtKindInfo {
  const char* keyword;  // the statement's name in the readable listing
  Fld fields[7];
};

constexpr int kStmtKindCount = 38;
const StmtKindInfo& StmtKindAt(int kind);  // 0 to 37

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

// Operand words: bits 31-30 choose variable (0), call (1), text constant (2).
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
  return int32_t(0x40000000u | (uint32_t(row & 0x3fff) << 16) | uint32_t(firstArg & 0xffff));
}
inline int32_t MakeTextOperand(int32_t offset) { return int32_t(0x80000000u | uint32_t(offset & 0x3fffffff)); }

}  // namespace script
