// The script compiler's statements as lowered: parsed nodes into statement
// records, with the hidden temporaries their operands need emitted before
// them into the same list. Most kinds are their parts put into their fields;
// the two loops work out some of their operands again in every pass.
#include <algorithm>

#include "tools/ksc/compiler_impl.h"

namespace ksc {

using namespace script;

namespace {

// Sets the compiler's checking flag for the life of the object.
class CheckingOnly {
 public:
  explicit CheckingOnly(bool& flag) : flag_(flag) { flag_ = true; }
  ~CheckingOnly() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

int Compiler::Emit(Block& b, StmtKind kind, int line, std::vector<int32_t> fields) {
  if (checking_) return 0;
  int r = file.Add(kTabStmts);
  uint8_t* rec = file.Rec(kTabStmts, r);
  PutWord(rec, stmt::kKind, int32_t(kind));
  PutWord(rec, stmt::kNext, -1);
  PutWord(rec, stmt::kRef, line);
  fields.resize(7, 0);
  for (int i = 0; i < 7; ++i) PutWord(rec, stmt::kA + 4 * i, fields[size_t(i)]);
  b.push_back(r);
  return r;
}

int Compiler::Copy(int s) {
  int r = file.Add(kTabStmts);
  std::copy(file.Rec(kTabStmts, s), file.Rec(kTabStmts, s) + kRecordSize[kTabStmts], file.Rec(kTabStmts, r));
  PutWord(file.Rec(kTabStmts, r), stmt::kNext, -1);
  return r;
}

int Compiler::Close(Block& b) {
  for (size_t i = 0; i + 1 < b.size(); ++i) PutWord(file.Rec(kTabStmts, b[i]), stmt::kNext, b[i + 1]);
  return b.empty() ? -1 : b.front();
}

void Compiler::NamedRef(int stmtRec, int field, int what, const std::string& name, int line) {
  fixups_.push_back({kTabStmts, stmtRec, field, what, name, line});
}

Block Compiler::LowerStatements(const StmtList& list) {
  Block b;
  for (const StmtNode& s : list) Lower(b, s);
  return b;
}

int Compiler::LowerList(const StmtList& list) {
  Block b = LowerStatements(list);
  return Close(b);
}

int32_t Compiler::AppendWords(const std::vector<int32_t>& words) {
  int32_t first = file.Count(kTabOperands);
  for (int32_t w : words) PutWord(file.Rec(kTabOperands, file.Add(kTabOperands)), 0, w);
  return first;
}

int32_t Compiler::LowerPart(Block& b, const StmtPart& p) {
  switch (p.kind) {
    case StmtPart::kWord: return p.word;
    case StmtPart::kOperand: return Operand(*p.expr, p.type, &b);
    case StmtPart::kValue: return ExprRecord(*p.expr, p.type, &b);
    case StmtPart::kSingle: return NewExpr(Operand(*p.expr, p.type, &b), -1, kOpNone);
    case StmtPart::kCond: return CondRecord(*p.expr, &b);
    case StmtPart::kBody: return LowerList(p.body);
    case StmtPart::kOperands: {
      std::vector<int32_t> ops;
      for (const NodeP& e : p.exprs) ops.push_back(e ? Operand(*e, p.type, &b) : kNoOperand);
      return AppendWords(ops);
    }
    case StmtPart::kWords: return AppendWords(p.words);
    case StmtPart::kPoolText: return PoolText(p.text);
    case StmtPart::kName: return 0;  // resolved when the source ends
  }
  return 0;
}

// Lowers an expression part with nothing emitted (the records are made when
// the statement is lowered), so that a fault in it is reported at once, before
// anything after it in the source is read.
void Compiler::Check(const StmtPart& p) {
  CheckingOnly only(checking_);
  Block none;
  LowerPart(none, p);
}

void Compiler::CheckOperand(const Node& e, int type) {
  CheckingOnly only(checking_);
  Block none;
  Operand(e, type, &none);
}

void Compiler::AddExpr(StmtNode& s, StmtPart::Kind k, int field, NodeP e, int type) {
  s.Expr(k, field, std::move(e), type);
  Check(s.parts.back());
}

// The parts in source order, each into its field; named references are
// resolved once every name is known.
void Compiler::LowerFields(Block& b, const StmtNode& s) {
  std::vector<int32_t> fields(7, 0);
  for (const StmtPart& p : s.parts) fields[size_t(p.field)] = LowerPart(b, p);
  int r = Emit(b, s.kind, s.line, std::move(fields));
  for (const StmtPart& p : s.parts)
    if (p.kind == StmtPart::kName) NamedRef(r, stmt::kA + 4 * p.field, p.table, p.text, p.line);
}

// Condition A, body B. A condition that needs temporaries is worked out into
// a boolean before the loop and again at the end of every pass.
void Compiler::LowerWhile(Block& b, const StmtNode& s) {
  Block again;
  int32_t c = CondRecord(*s.parts[0].expr, &again);
  if (!again.empty()) {
    int tc = Temp(kTypeBool);
    Emit(again, StmtKind::kSet, s.line, {tc, kAsSet, c});
    c = NewExpr(MakeVarOperand(tc), -1, kOpNone);
  }
  b.insert(b.end(), again.begin(), again.end());
  Block body = LowerStatements(s.parts[1].body);
  for (int st : again) body.push_back(Copy(st));
  Emit(b, s.kind, s.line, {c, Close(body)});
}

// Variable A, start B, limit C, step D, body E. Limit and step are evaluated
// in every pass: their temporaries too.
void Compiler::LowerFor(Block& b, const StmtNode& s) {
  int32_t from = LowerPart(b, s.parts[1]);
  Block again;
  int32_t to = LowerPart(again, s.parts[2]);
  int32_t step = LowerPart(again, s.parts[3]);
  b.insert(b.end(), again.begin(), again.end());
  Block body = LowerStatements(s.parts[4].body);
  for (int st : again) body.push_back(Copy(st));
  Emit(b, s.kind, s.line, {s.parts[0].word, from, to, step, Close(body)});
}

}  // namespace ksc
