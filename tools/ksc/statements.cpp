// The script compiler's statements: one function per statement kind, each
// emitting its record (and the hidden temporaries its operands need) into the
// block being built.
#include <algorithm>

#include "tools/ksc/compiler_impl.h"

namespace ksc {

using namespace script;

namespace {

// The value of an expression made only of number constants and + - * /;
// false when it reads anything else.
bool ConstantValue(const Node& n, double* out) {
  double a = 0, b = 0;
  switch (n.kind) {
    case Node::kNum: *out = n.num; return true;
    case Node::kUnary:
      if (n.kids.size() != 1 || !ConstantValue(*n.kids[0], &a)) return false;
      if (n.text != "neg") return false;
      *out = -a;
      return true;
    case Node::kBinary:
      if (n.kids.size() != 2 || !ConstantValue(*n.kids[0], &a) || !ConstantValue(*n.kids[1], &b)) return false;
      if (n.text == "+") *out = a + b;
      else if (n.text == "-") *out = a - b;
      else if (n.text == "*") *out = a * b;
      else return false;  // a division may be one the engine gives 0 for
      return true;
    default: return false;
  }
}

}  // namespace

int Compiler::Emit(Block& b, int kind, int line, std::vector<int32_t> fields) {
  int r = file.Add(kTabStmts);
  uint8_t* rec = file.Rec(kTabStmts, r);
  PutWord(rec, stmt::kKind, kind);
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

int Compiler::BlockBody() {
  ExpectP("{");
  Block b;
  while (!AcceptP("}")) {
    if (Peek().kind == Tok::kEnd) Fail("'}' missing at the end of the source");
    Statement(b);
  }
  return Close(b);
}

int Compiler::VarRef(int needType) {
  int line = Peek().line;
  std::string name = Name("a variable name");
  auto it = vars_.find(name);
  if (it == vars_.end()) FailAt(line, "unknown variable '" + name + "'");
  int type = GetWord(file.Rec(kTabVars, it->second), var::kType);
  if (needType >= 0 && type != needType)
    FailAt(line, "'" + name + "' is " + TypeName(type) + ", a " + TypeName(needType) + " variable is needed");
  return it->second;
}

void Compiler::Assignment(Block& b, int target, int line) {
  int type = GetWord(file.Rec(kTabVars, target), var::kType);
  std::string tn = TypeName(type);
  int32_t op;
  if (AcceptP("++")) op = kAsInc;
  else if (AcceptP("--")) op = kAsDec;
  else if (AcceptP("=")) op = kAsSet;
  else if (AcceptP("+=")) op = kAsAdd;
  else if (AcceptP("-=")) op = kAsSub;
  else if (AcceptP("*=")) op = kAsMul;
  else if (AcceptP("/=")) op = kAsDiv;
  else Fail("expected an assignment");
  bool numeric = type == kTypeAmount || type == kTypeInt;
  if (op != kAsSet && !numeric && !(type == kTypeString && op == kAsAdd))
    FailAt(line, "only '=' assigns a " + tn + (type == kTypeString ? " (and '+=' appends)" : ""));
  if (type == kTypeString && op == kAsAdd) op = 1;  // append
  if (op == kAsInc || op == kAsDec) {
    Emit(b, 0, line, {target, op, -1});
    return;
  }
  NodeP e = Expr();
  int32_t ex;
  switch (type) {
    case kTypeAmount:
    case kTypeInt:
    case kTypeString:
      ex = ExprRecord(*e, type, &b);
      break;
    case kTypeBool:
      ex = CondRecord(*e, &b);
      break;
    case kTypeAccount:
    case kTypeDate:
    case kTypeGroup:
      ex = NewExpr(Operand(*e, type, &b), -1, kOpNone);
      break;
    case kTypeMatrix:
      if (e->kind != Node::kVar || GetWord(file.Rec(kTabVars, e->var), var::kType) != kTypeMatrix)
        FailAt(line, "a matrix variable takes another matrix variable");
      ex = NewExpr(MakeVarOperand(e->var), -1, kOpNone);
      break;
    default:
      FailAt(line, "a " + tn + " variable cannot be assigned (use create, release or a built-in)");
  }
  Emit(b, 0, line, {target, op, ex});
}

void Compiler::Statement(Block& b) {
  if (++stmtNest_ > kMaxNesting)
    Fail("blocks nested too deeply (more than " + std::to_string(kMaxNesting) + " levels)");
  StatementBody(b);
  --stmtNest_;
}

void Compiler::StatementBody(Block& b) {
  int line = Peek().line;
  const Token& t = Peek();
  if (t.kind != Tok::kName) Fail("expected a statement, found '" + t.text + "'");
  std::string w = t.text;

  // A call used as a statement, or an assignment.
  if ((IsP("(", 1) || IsP("#", 1)) && FindBuiltin(w) >= 0) {
    NodeP call = Primary();
    int row = call->row;
    int rt = BuiltinAt(row).result;
    if (rt != kTypeAmount && rt != kTypeBool && rt != kTypeInt && rt != kTypeAccount && rt != kTypeDate &&
        rt != kTypeGroup)
      FailAt(line, std::string(BuiltinAt(row).name) + " gives a " + TypeName(rt) +
                       ": as a statement it would not run; assign its result");
    int32_t op = CallOperand(*call, &b);
    Emit(b, 0, line, {-1, kAsCall, op});
    ExpectP(";");
    return;
  }
  if (vars_.count(w) && !IsP("(", 1)) {
    Next();
    Assignment(b, vars_.at(w), line);
    ExpectP(";");
    return;
  }
  Next();
  auto cond = [&](Block& into) {
    ExpectP("(");
    NodeP e = Expr();
    ExpectP(")");
    return CondRecord(*e, &into);
  };
  auto elseBody = [&]() -> int {
    if (!AcceptN("else")) return -1;
    if (IsN("if")) {
      Block eb;
      Statement(eb);
      return Close(eb);
    }
    return BlockBody();
  };
  if (w == "if") {
    int32_t c = cond(b);
    int then = BlockBody();
    int els = elseBody();
    Emit(b, 1, line, {c, then, els});
  } else if (w == "while") {
    // A condition that needs temporaries is worked out into a boolean before
    // the loop and again at the end of every pass.
    ExpectP("(");
    NodeP e = Expr();
    ExpectP(")");
    Block pre;
    int32_t c = CondRecord(*e, &pre);
    if (!pre.empty()) {
      int tc = Temp(kTypeBool);
      Emit(pre, 0, line, {tc, kAsSet, c});
      c = NewExpr(MakeVarOperand(tc), -1, kOpNone);
    }
    for (int s : pre) b.push_back(s);
    Block body;
    ExpectP("{");
    while (!AcceptP("}")) Statement(body);
    for (int s : pre) body.push_back(Copy(s));
    Emit(b, 5, line, {c, Close(body)});
  } else if (w == "for") {
    int v = VarRef();
    int type = GetWord(file.Rec(kTabVars, v), var::kType);
    if (type != kTypeAmount && type != kTypeInt) FailAt(line, "a counted loop needs an amount or integer variable");
    ExpectP("=");
    NodeP from = Expr();
    ExpectN("to");
    NodeP to = Expr();
    NodeP step;
    if (AcceptN("step")) {
      step = Expr();
      double k;
      if (ConstantValue(*step, &k) && (type == kTypeInt ? int64_t(k) == 0 : k == 0))
        FailAt(step->line, "a counted loop with a step of 0 never ends");
    }
    int32_t e1 = ExprRecord(*from, type, &b);
    // Limit and step are evaluated in every pass: their temporaries too.
    Block pre;
    int32_t e2 = ExprRecord(*to, type, &pre);
    int32_t e3;
    if (step) {
      e3 = ExprRecord(*step, type, &pre);
    } else {
      Node one;
      one.kind = Node::kNum;
      one.line = line;
      one.num = 1;
      e3 = NewExpr(Operand(one, type, nullptr), -1, kOpNone);
    }
    for (int s : pre) b.push_back(s);
    Block body;
    ExpectP("{");
    while (!AcceptP("}")) Statement(body);
    for (int s : pre) body.push_back(Copy(s));
    Emit(b, 4, line, {v, e1, e2, e3, Close(body)});
  } else if (w == "create" || w == "release") {
    int v = VarRef();
    Emit(b, w == "create" ? 2 : 3, line, {v});
    ExpectP(";");
  } else if (w == "exclusive") {
    int a = BlockBody();
    Emit(b, 6, line, {a, elseBody()});
  } else if (w == "walk") {
    int32_t mode;
    Node k;
    k.kind = Node::kNum;
    k.line = line;
    if (AcceptN("days")) mode = (k.num = 0, Operand(k, kTypeInt, &b));
    else if (AcceptN("months")) mode = (k.num = 1, Operand(k, kTypeInt, &b));
    else if (AcceptN("quarters")) mode = (k.num = 2, Operand(k, kTypeInt, &b));
    else {
      ExpectP("(");
      NodeP m = Expr();
      ExpectP(")");
      mode = Operand(*m, kTypeInt, &b);
    }
    int a = VarRef(kTypeDate);
    ExpectP(",");
    int c = VarRef(kTypeDate);
    Emit(b, 7, line, {a, c, BlockBody(), mode});
  } else if (w == "onevent" || w == "onvalue") {
    int32_t k = Int("constant");
    int then = BlockBody();
    Emit(b, w == "onevent" ? 8 : 18, line, {k, then, w == "onvalue" ? elseBody() : 0});
  } else if (w == "ifarg2" || w == "ifarg3") {
    int then = BlockBody();
    Emit(b, w == "ifarg2" ? 9 : 10, line, {then, elseBody()});
  } else if (w == "nop" || w == "nop33") {
    Emit(b, w == "nop" ? 11 : 33, line, {});
    ExpectP(";");
  } else if (w == "run") {
    int l = Peek().line;
    int r = Emit(b, 12, line, {0, 0});
    auto set = [&](int32_t sel, int32_t arg) {
      PutWord(file.Rec(kTabStmts, r), stmt::kA, sel);
      PutWord(file.Rec(kTabStmts, r), stmt::kA + 4, arg);
    };
    if (AcceptN("command")) { set(0, 0); NamedRef(r, stmt::kA + 4, kTabCmds, Name("a command name"), l); }
    else if (AcceptN("browser")) { set(1, 0); NamedRef(r, stmt::kA + 4, kTabBrowsers, Name("a browser name"), l); }
    else if (AcceptN("drawpanel")) { set(2, 0); NamedRef(r, stmt::kA + 4, kTabDrawPanels, Name("a drawn panel name"), l); }
    else if (AcceptN("menu")) set(3, Int("menu command id"));
    else if (AcceptN("group")) { set(4, 0); NamedRef(r, stmt::kA + 4, kTabGroups, Str("group name", 35), l); }
    else if (AcceptN("opengroup")) set(6, PoolText(Str("group name", 35)));
    else {
      int32_t sel = Int("selector");
      ExpectP(",");
      set(sel, Int("argument"));
    }
    ExpectP(";");
  } else if (w == "showform") {
    int l = Peek().line;
    std::string name = Name("a form name");
    int ok = IsP("{") ? BlockBody() : -1;
    int cancel = elseBody();
    int r = Emit(b, 13, line, {0, ok, cancel});
    NamedRef(r, stmt::kA, kTabForms, name, l);
    AcceptP(";");
  } else if (w == "failform") {
    int v = VarRef();
    ExpectP(",");
    NodeP e = Expr();
    Emit(b, 14, line, {v, ExprRecord(*e, kTypeString, &b)});
    ExpectP(";");
  } else if (w == "foraccounts" || w == "foritems" || w == "forcostcentres") {
    int v = VarRef(kTypeAccount);
    Emit(b, w == "foraccounts" ? 15 : w == "foritems" ? 26 : 28, line, {v, BlockBody()});
  } else if (w == "forvouchers") {
    int a = VarRef(kTypeVoucher);
    ExpectP(",");
    int id = VarRef(kTypeInt);
    ExpectP(",");
    int d = VarRef(kTypeDate);
    ExpectP(",");
    int day = VarRef();
    ExpectN("type");
    NodeP ty = Expr();
    int32_t e = Operand(*ty, kTypeInt, &b);
    ExpectN("mode");
    int32_t mode = Int("read mode");
    Emit(b, 16, line, {a, id, d, day, e, mode, BlockBody()});
  } else if (w == "row") {
    ExpectP("(");
    std::vector<int32_t> vals;
    if (!IsP(")")) do {
        if (AcceptN("absent")) { vals.push_back(kNoOperand); continue; }
        NodeP e = Expr();
        vals.push_back(Operand(*e, -1, &b));
      } while (AcceptP(","));
    ExpectP(")");
    std::vector<int32_t> flags;
    int32_t orVar = -1, group = 0;
    while (!IsP(";")) {
      if (AcceptN("flags")) {
        ExpectP("(");
        do flags.push_back(Int("flag word")); while (AcceptP(","));
        ExpectP(")");
      } else if (AcceptN("or")) {
        orVar = VarRef();
      } else if (AcceptN("rowgroup")) {
        group = Int("row-group flag");
      } else {
        Fail("a row takes flags, or and rowgroup");
      }
    }
    ExpectP(";");
    flags.resize(vals.size(), 0);
    int32_t a = file.Count(kTabOperands);
    for (int32_t v : vals) PutWord(file.Rec(kTabOperands, file.Add(kTabOperands)), 0, v);
    int32_t fl = file.Count(kTabOperands);
    for (int32_t v : flags) PutWord(file.Rec(kTabOperands, file.Add(kTabOperands)), 0, v);
    Emit(b, 17, line, {a, fl, orVar, group});
  } else if (w == "fortree") {
    int a = VarRef(kTypeInt);
    ExpectN("in");
    NodeP g = Expr();
    int32_t op = Operand(*g, kTypeGroup, &b);
    Emit(b, 19, line, {a, op, BlockBody()});
  } else if (w == "balancesheet" || w == "tradingpl" || w == "tradingacc") {
    int a = VarRef(kTypeStmtTable);
    ExpectP(",");
    NodeP e = Expr();
    Emit(b, w == "balancesheet" ? 20 : w == "tradingpl" ? 21 : 22, line, {a, CondRecord(*e, &b)});
    ExpectP(";");
  } else if (w == "browsersmenu" || w == "mymenu") {
    Emit(b, w == "browsersmenu" ? 23 : 27, line, {BlockBody()});
  } else if (w == "submenu") {
    NodeP e = Expr();
    int32_t op = Operand(*e, kTypeString, &b);
    Emit(b, 24, line, {op, BlockBody()});
  } else if (w == "menuitem" || w == "separator") {
    std::vector<int32_t> f(6, 0);
    if (w == "separator") {
      f[0] = kNoOperand;  // no text
      f[2] = 5;
    } else {
      NodeP e = Expr();
      f[0] = Operand(*e, kTypeString, &b);
      while (!IsP(";")) {
        if (AcceptN("index")) f[1] = Int("index");
        else if (AcceptN("kind")) f[2] = Int("kind");
        else if (AcceptN("flags")) f[3] = Int("flags");
        else if (AcceptN("rights")) f[4] = Int("rights");
        else if (AcceptN("vtype")) f[5] = Int("voucher type");
        else Fail("a menu item takes index, kind, flags, rights and vtype");
      }
    }
    Emit(b, 25, line, f);
    ExpectP(";");
  } else if (w == "forcostshares") {
    int a = VarRef(kTypeAccount);
    ExpectP(",");
    int amt = VarRef(kTypeAmount);
    ExpectN("in");
    int v = VarRef(kTypeVoucher);
    ExpectN("centre");
    int cc = VarRef(kTypeAccount);
    Emit(b, 29, line, {a, amt, v, cc, BlockBody()});
  } else if (w == "result") {
    Emit(b, 30, line, {Int("result")});
    ExpectP(";");
  } else if (w == "setword") {
    int v = VarRef();
    Emit(b, 31, line, {v, Int("value")});
    ExpectP(";");
  } else if (w == "reportline") {
    int v = VarRef(kTypeLayout);
    ExpectP("(");
    std::vector<int32_t> vals;
    if (!IsP(")")) do {
        NodeP e = Expr();
        vals.push_back(Operand(*e, kTypeString, &b));
      } while (AcceptP(","));
    ExpectP(")");
    ExpectP(";");
    int32_t a = file.Count(kTabOperands);
    for (int32_t x : vals) PutWord(file.Rec(kTabOperands, file.Add(kTabOperands)), 0, x);
    Emit(b, 32, line, {v, a});
  } else if (w == "onfield") {
    int v = VarRef();
    int then = BlockBody();
    Emit(b, 34, line, {v, then, elseBody()});
  } else if (w == "odbc") {
    int c = VarRef(kTypeDbConn);
    ExpectP(",");
    NodeP e = Expr();
    int32_t sql = Operand(*e, kTypeString, &b);
    ExpectN("into");
    ExpectP("(");
    std::vector<int32_t> vs;
    do {
      int l = Peek().line;
      int v = VarRef();
      int ty = GetWord(file.Rec(kTabVars, v), var::kType);
      if (ty != kTypeAmount && ty != kTypeInt && ty != kTypeDate && ty != kTypeString)
        FailAt(l, "a query column goes into an amount, integer, date or string variable");
      vs.push_back(v);
    } while (AcceptP(","));
    ExpectP(")");
    int32_t a = file.Count(kTabOperands);
    for (int32_t x : vs) PutWord(file.Rec(kTabOperands, file.Add(kTabOperands)), 0, x);
    Emit(b, 35, line, {a, int32_t(vs.size()), c, sql, BlockBody()});
  } else if (w == "foradded") {
    int a = VarRef(kTypeVoucher);
    ExpectP(",");
    int id = VarRef(kTypeInt);
    Emit(b, 36, line, {a, id, BlockBody()});
  } else if (w == "foradjustments") {
    int bill = VarRef(kTypeInt);
    ExpectP(",");
    int v = VarRef(kTypeVoucher);
    ExpectP(",");
    int id = VarRef(kTypeInt);
    ExpectP(",");
    int ln = VarRef(kTypeInt);
    ExpectP(",");
    int amt = VarRef(kTypeAmount);
    Emit(b, 37, line, {bill, v, id, ln, amt, BlockBody()});
  } else if (w == "stmt") {
    // A raw statement record: kind and the seven operand fields as numbers.
    int32_t kind = Int("statement kind");
    std::vector<int32_t> f;
    ExpectP("(");
    for (int i = 0; i < 7; ++i) {
      if (i) ExpectP(",");
      f.push_back(Int("operand field"));
    }
    ExpectP(")");
    ExpectP(";");
    Emit(b, kind, line, f);
  } else if (FindBuiltin(w) >= 0) {
    FailAt(line, "'(' expected after " + w);
  } else {
    FailAt(line, "unknown statement or variable '" + w + "'");
  }
}

}  // namespace ksc
