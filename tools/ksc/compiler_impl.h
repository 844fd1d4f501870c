// Internals of the script compiler, shared by its parsing and lowering files.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "script/format/builtin_table.h"
#include "script/format/ksb_file.h"
#include "script/format/stmt_kinds.h"
#include "tools/ksc/lexer.h"

namespace ksc {

// Expressions, parentheses and statement blocks nest at most this deep: the
// compiler works recursively and must refuse a source before its stack ends.
constexpr int kMaxNesting = 200;

struct CompileError : std::runtime_error {
  CompileError(int l, const std::string& m) : std::runtime_error(m), line(l) {}
  int line;
};

// An expression as parsed, before it is lowered into records.
struct Node {
  enum Kind { kNum, kStr, kBool, kVar, kCall, kUnary, kBinary } kind = kNum;
  int line = 0;
  double num = 0;
  bool isFloat = false;
  std::string text;  // string constant or operator
  int var = -1;
  int row = -1;
  int depth = 1;  // levels of nodes from this one down
  std::vector<std::unique_ptr<Node>> kids;
};
using NodeP = std::unique_ptr<Node>;

struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

// A statement list being built: indexes in order, linked when closed.
using Block = std::vector<int>;

class Compiler;
struct StmtNode;
using StmtList = std::vector<StmtNode>;

// The operand fields A to G of a statement record.
struct Fd {
  enum : int { A, B, C, D, E, F, G };
};

// One part of a parsed statement: what its lowering puts into one operand
// field. Parts are lowered in the order the parser added them, which is the
// order of the source.
struct StmtPart {
  enum Kind {
    kWord,      // `word` as it stands (a variable index, a constant)
    kOperand,   // `expr` as one operand word of `type` (-1: any type)
    kValue,     // `expr` as one expression record giving a value of `type`
    kSingle,    // `expr`, a single value of `type`, as an expression record with no operator
    kCond,      // `expr` as one condition record
    kBody,      // `body` as a statement list: its first statement, -1 none
    kOperands,  // `exprs` (null: absent) as operand words of `type`, appended to the operand list: the first
    kWords,     // `words` appended to the operand list: the first
    kPoolText,  // `text` in the string pool: its offset
    kName,      // the index of `text` in the table `table`, resolved when the source ends
  };
  Kind kind = kWord;
  int field = Fd::A;
  int32_t word = 0;
  int type = -1;
  NodeP expr;
  std::vector<NodeP> exprs;
  std::vector<int32_t> words;
  StmtList body;
  int table = 0;
  std::string text;
  int line = 0;
};

// A statement as parsed, before it is lowered into records.
struct StmtNode {
  using LowerFn = void (Compiler::*)(Block&, const StmtNode&);
  script::StmtKind kind = script::StmtKind::kNop;
  int line = 0;
  std::vector<StmtPart> parts;
  LowerFn lower = nullptr;

  StmtPart& Add(StmtPart::Kind k, int field) {
    parts.emplace_back();
    parts.back().kind = k;
    parts.back().field = field;
    return parts.back();
  }
  void Word(int field, int32_t w) { Add(StmtPart::kWord, field).word = w; }
  void Expr(StmtPart::Kind k, int field, NodeP e, int type = -1) {
    StmtPart& p = Add(k, field);
    p.expr = std::move(e);
    p.type = type;
  }
  void Body(int field, StmtList b) { Add(StmtPart::kBody, field).body = std::move(b); }
};


// A name used before its definition, resolved when the source ends.
struct Fixup {
  int table;  // kTabStmts (field), kTabGroups, kTabBrowsers ...
  int rec;
  int off;
  int what;   // kTabCmds, kTabBrowsers, kTabDrawPanels, kTabForms, kTabGroups
  std::string name;
  int line;
};

class Compiler {
 public:
  explicit Compiler(std::vector<Token> toks) : t_(std::move(toks)) {}
  void Run();
  script::KsbFile file;

 private:
  // Tokens.
  const Token& Peek(int k = 0) const { return t_[std::min(p_ + size_t(k), t_.size() - 1)]; }
  const Token& Next();
  bool IsP(const char* p, int k = 0) const;
  bool IsN(const char* n, int k = 0) const;
  bool AcceptP(const char* p);
  bool AcceptN(const char* n);
  void ExpectP(const char* p);
  void ExpectN(const char* n);
  std::string Name(const char* what);
  std::string Str(const char* what, size_t maxLen);
  int32_t Int(const char* what);
  [[noreturn]] void Fail(const std::string& m) const { throw CompileError(Peek().line, m); }
  [[noreturn]] void FailAt(int line, const std::string& m) const { throw CompileError(line, m); }

  // Declarations (compiler.cpp).
  void TopLevel();
  void VarDecl(int storage, int external);
  int TypeKeyword();
  void Module();
  void Browser();
  void Form();
  void Panel();
  void DrawPanel();
  void GroupDecl();
  int FindGroup(const std::string& name) const;
  void Resolve();
  int Handler();  // reads and lowers a { } block; its first statement (statements.cpp)

  // Statements: parsed into nodes (statements.cpp), then lowered into
  // records (stmt_lower.cpp).
  struct StmtSyntax;
  static const StmtSyntax* FindSyntax(const std::string& word);
  // Words that begin statements, and the other words of the statement
  // syntax, cannot name variables.
  static bool IsStatementWord(const std::string& w);
  StmtList ParseBlock(bool missingBraceMessage = true);
  StmtNode ParseStatement();
  StmtNode ParseStatementBody();
  StmtList ParseElse();
  int VarRef(int needType = -1);
  NodeP ParenExpr();
  void ParseCall(StmtNode& s);
  void ParseAssignment(StmtNode& s, int target);
  void ParseIf(StmtNode& s);
  void ParseWhile(StmtNode& s);
  void ParseFor(StmtNode& s);
  void ParseVar(StmtNode& s);
  void ParseBodyElse(StmtNode& s);
  void ParseWalk(StmtNode& s);
  void ParseOnEvent(StmtNode& s);
  void ParseOnValue(StmtNode& s);
  void ParseNop(StmtNode& s);
  void ParseRun(StmtNode& s);
  void ParseShowForm(StmtNode& s);
  void ParseFailForm(StmtNode& s);
  void ParseAccountLoop(StmtNode& s);
  void ParseForVouchers(StmtNode& s);
  void ParseRow(StmtNode& s);
  void ParseForTree(StmtNode& s);
  void ParseStatementTable(StmtNode& s);
  void ParseMenuBar(StmtNode& s);
  void ParseSubMenu(StmtNode& s);
  void ParseMenuItem(StmtNode& s);
  void ParseSeparator(StmtNode& s);
  void ParseForCostShares(StmtNode& s);
  void ParseResult(StmtNode& s);
  void ParseSetWord(StmtNode& s);
  void ParseReportLine(StmtNode& s);
  void ParseOnField(StmtNode& s);
  void ParseOdbc(StmtNode& s);
  void ParseForAdded(StmtNode& s);
  void ParseForAdjustments(StmtNode& s);
  void ParseRaw(StmtNode& s);

  // Lowers an expression part, or one operand, with nothing emitted (the
  // records are made when the statement is lowered), so that a fault in it
  // is reported at once, before anything after it in the source is read.
  void Check(const StmtPart& p);
  void CheckOperand(const Node& e, int type);
  // Adds an expression part to `s` and checks it.
  void AddExpr(StmtNode& s, StmtPart::Kind k, int field, NodeP e, int type = -1);
  void Lower(Block& b, const StmtNode& s) { (this->*s.lower)(b, s); }
  Block LowerStatements(const StmtList& list);
  int LowerList(const StmtList& list);
  void LowerFields(Block& b, const StmtNode& s);
  void LowerWhile(Block& b, const StmtNode& s);
  void LowerFor(Block& b, const StmtNode& s);
  int32_t LowerPart(Block& b, const StmtPart& p);
  int32_t AppendWords(const std::vector<int32_t>& words);
  int Emit(Block& b, script::StmtKind kind, int line, std::vector<int32_t> fields);
  int Close(Block& b);
  int Copy(int stmtIndex);  // a copy of a statement record, unlinked
  void NamedRef(int stmtRec, int field, int what, const std::string& name, int line);

  // Expressions (lower.cpp).
  NodeP Expr();
  NodeP OrExpr();
  NodeP AndExpr();
  NodeP CmpExpr();
  NodeP AddExpr();
  NodeP MulExpr();
  NodeP Unary();
  NodeP Primary();
  NodeP Bin(const std::string& op, NodeP l, NodeP r, int line);
  // Sets the node's depth from its kids; refuses one nested too deeply.
  NodeP Deep(NodeP n);
  int TypeOf(const Node& n, int hint) const;
  int32_t Operand(const Node& n, int want, Block* b);
  int32_t ExprRecord(const Node& n, int want, Block* b);
  int32_t CondRecord(const Node& n, Block* b);
  int NewExpr(int32_t l, int32_t r, int32_t op);
  int Constant(int type, double v, int line);
  int Temp(int type);
  int32_t PoolText(const std::string& s);
  int32_t CallOperand(const Node& n, Block* b);
  static bool IsCompare(const std::string& op);

  std::vector<Token> t_;
  size_t p_ = 0;
  std::map<std::string, int, CaseLess> vars_, cmds_, browsers_, forms_, dpanels_;
  std::map<std::pair<int, uint64_t>, int> consts_;
  std::map<std::string, int32_t> pool_;
  std::vector<Fixup> fixups_;
  int temps_ = 0;
  int exprNest_ = 0;   // Expr calls open now (parentheses, arguments)
  int stmtNest_ = 0;   // Statement calls open now (nested blocks)
  int callNest_ = 0;   // calls whose operand words nest in each other
  bool checking_ = false;  // lowering only to find faults: nothing is emitted
};

}  // namespace ksc
