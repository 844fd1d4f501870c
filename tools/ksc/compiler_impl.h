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
  int Handler();  // parses a { } block and returns its first statement

  // Statements (statements.cpp).
  int BlockBody();
  void Statement(Block& b);
  void StatementBody(Block& b);
  int Emit(Block& b, int kind, int line, std::vector<int32_t> fields);
  int Close(Block& b);
  int Copy(int stmtIndex);  // a copy of a statement record, unlinked
  int VarRef(int needType = -1);
  void Assignment(Block& b, int target, int line);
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
};

}  // namespace ksc
