// The script compiler's statements as parsed: one parse function per form of
// statement, each reading the source into a node whose parts say what goes
// into each operand field. The lowering (stmt_lower.cpp) turns nodes into
// records.
#include <algorithm>

#include "tools/ksc/compiler_impl.h"

namespace ksc {

using namespace script;

namespace {

using K = StmtKind;
using P = StmtPart;

// The value of an expression made only of number constants and + - * /;
// false when it reads anything else.
bool ConstantValue(const Node& n, double* out) {
  // Works from the leaves up. *out is written only when true is returned, so a caller must not
  // read it after false. For 2 - 2 the two calls below put 2 in a and 2 in b and *out becomes 0,
  // which is how ParseFor catches a zero step that isn't written as a plain 0.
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

// Makes the node for a value the source gives as a word or leaves out, such as the mode of a walk
// or the step of a counted loop. The caller can then pass it on exactly like an expression that
// was read.
NodeP Number(double v, int line) {
  auto n = std::make_unique<Node>();
  n->kind = Node::kNum;
  n->line = line;
  n->num = v;
  return n;
}

}  // namespace

// The statements that begin with a word: the word, the kind of the record,
// how it is read and how it is lowered.
struct Compiler::StmtSyntax {
  const char* word;
  StmtKind kind;
  // Called with the word already consumed and with kind and lower already set in the node. It adds
  // the parts, and may replace the kind, as ParseRaw does.
  void (Compiler::*parse)(StmtNode&);
  // LowerFields takes each part by the field stored in it. LowerWhile and LowerFor take parts by
  // position, so their parse functions must add them in a fixed order.
  StmtNode::LowerFn lower;
};

// Compares the word with each row in turn and gives null when none matches. The table is static,
// so the pointer stays valid for the whole run.
const Compiler::StmtSyntax* Compiler::FindSyntax(const std::string& w) {
  using C = Compiler;
  constexpr StmtNode::LowerFn kFields = &C::LowerFields;
  // clang-format off
  static const StmtSyntax kSyntax[] = {
      {"if",             K::kIf,             &C::ParseIf,             kFields},
      {"while",          K::kWhile,          &C::ParseWhile,          &C::LowerWhile},
      {"for",            K::kFor,            &C::ParseFor,            &C::LowerFor},
      {"create",         K::kCreate,         &C::ParseVar,            kFields},
      {"release",        K::kRelease,        &C::ParseVar,            kFields},
      {"exclusive",      K::kExclusive,      &C::ParseBodyElse,       kFields},
      {"walk",           K::kWalk,           &C::ParseWalk,           kFields},
      {"onevent",        K::kOnEvent,        &C::ParseOnEvent,        kFields},
      {"onvalue",        K::kOnValue,        &C::ParseOnValue,        kFields},
      {"ifarg2",         K::kIfArg2,         &C::ParseBodyElse,       kFields},
      {"ifarg3",         K::kIfArg3,         &C::ParseBodyElse,       kFields},
      {"nop",            K::kNop,            &C::ParseNop,            kFields},
      {"nop33",          K::kNop33,          &C::ParseNop,            kFields},
      {"run",            K::kRun,            &C::ParseRun,            kFields},
      {"showform",       K::kForm,           &C::ParseShowForm,       kFields},
      {"failform",       K::kFailForm,       &C::ParseFailForm,       kFields},
      {"foraccounts",    K::kForAccounts,    &C::ParseAccountLoop,    kFields},
      {"foritems",       K::kForItems,       &C::ParseAccountLoop,    kFields},
      {"forcostcentres", K::kForCostCentres, &C::ParseAccountLoop,    kFields},
      {"forvouchers",    K::kForVouchers,    &C::ParseForVouchers,    kFields},
      {"row",            K::kRow,            &C::ParseRow,            kFields},
      {"fortree",        K::kForTree,        &C::ParseForTree,        kFields},
      {"balancesheet",   K::kBalanceSheet,   &C::ParseStatementTable, kFields},
      {"tradingpl",      K::kTradingPL,      &C::ParseStatementTable, kFields},
      {"tradingacc",     K::kTradingAcc,     &C::ParseStatementTable, kFields},
      {"browsersmenu",   K::kBrowsersMenu,   &C::ParseMenuBar,        kFields},
      {"mymenu",         K::kMyMenu,         &C::ParseMenuBar,        kFields},
      {"submenu",        K::kSubMenu,        &C::ParseSubMenu,        kFields},
      {"menuitem",       K::kMenuItem,       &C::ParseMenuItem,       kFields},
      {"separator",      K::kMenuItem,       &C::ParseSeparator,      kFields},
      {"forcostshares",  K::kForCostShares,  &C::ParseForCostShares,  kFields},
      {"result",         K::kResult,         &C::ParseResult,         kFields},
      {"setword",        K::kSetWord,        &C::ParseSetWord,        kFields},
      {"reportline",     K::kReportLine,     &C::ParseReportLine,     kFields},
      {"onfield",        K::kOnField,        &C::ParseOnField,        kFields},
      {"odbc",           K::kOdbc,           &C::ParseOdbc,           kFields},
      {"foradded",       K::kForAdded,       &C::ParseForAdded,       kFields},
      {"foradjustments", K::kForAdjustments, &C::ParseForAdjustments, kFields},
      {"stmt",           K::kNop,            &C::ParseRaw,            kFields},  // the kind is read
  };
  // clang-format on
  for (const StmtSyntax& s : kSyntax)
    if (w == s.word) return &s;
  return nullptr;
}

// Adds the words that have a meaning inside statements and expressions but begin no statement,
// which FindSyntax therefore can't find.
bool Compiler::IsStatementWord(const std::string& w) {
  static const char* const kOtherWords[] = {"else", "true", "false", "and", "or", "not", "absent"};
  return FindSyntax(w) || std::find(std::begin(kOtherWords), std::end(kOtherWords), w) != std::end(kOtherWords);
}

// Reads one body in braces and returns the index of its first record, or -1 for an empty body.
// Close links the records at the end, because one statement can put several into the block: its
// hidden temporaries first, then its own.
int Compiler::Handler() {
  // Each statement is lowered as soon as it is read: a fault found only in
  // lowering (a full operand list or string pool) is reported before the
  // statements after it are read.
  ExpectP("{");
  Block b;
  while (!AcceptP("}")) {
    if (Peek().kind == Tok::kEnd) Fail("'}' missing at the end of the source");
    // Only the outermost statements are lowered here. A nested body stays in its node as a list,
    // and is lowered together with the statement that holds it.
    Lower(b, ParseStatement());
  }
  return Close(b);
}

StmtList Compiler::ParseBlock(bool missingBraceMessage) {
  ExpectP("{");
  StmtList list;
  while (!AcceptP("}")) {
    // Without this test, ParseStatementBody would stop at the end of the source too, but with
    // "expected a statement". While and for pass false and so get that message instead.
    if (missingBraceMessage && Peek().kind == Tok::kEnd) Fail("'}' missing at the end of the source");
    list.push_back(ParseStatement());
  }
  return list;
}

// An else part: a block, another if, or nothing (an empty list).
StmtList Compiler::ParseElse() {
  StmtList list;
  if (!AcceptN("else")) return list;
  // Only "else" has been consumed at this point, so ParseStatement finds the "if" and reads it as
  // the single statement of the else list. Each "else if" is thus nested in the one before and
  // counts as one more level towards kMaxNesting.
  if (!IsN("if")) return ParseBlock();
  list.push_back(ParseStatement());
  return list;
}

StmtNode Compiler::ParseStatement() {
  // Counts the statements being read at this moment, not those read so far: in if (c) { x = 1; }
  // the count is one higher during the assignment than during the if. The limit bounds the
  // recursion here and also that of the lowering, which follows the same nesting.
  if (++stmtNest_ > kMaxNesting)
    Fail("blocks nested too deeply (more than " + std::to_string(kMaxNesting) + " levels)");
  StmtNode s = ParseStatementBody();
  --stmtNest_;
  return s;
}

StmtNode Compiler::ParseStatementBody() {
  StmtNode s;
  // Taken before anything is consumed, so the record and the messages carry the line where the
  // statement begins, even if it runs over several.
  s.line = Peek().line;
  const Token& t = Peek();
  if (t.kind != Tok::kName) Fail("expected a statement, found '" + t.text + "'");
  const std::string w = t.text;
  // Calls and assignments have no row in the syntax table, so they keep this default.
  s.lower = &Compiler::LowerFields;
  // The order of these tests decides what a word means. A built-in followed by ( or # comes first,
  // and its name is left unread because Primary reads it. A variable not followed by ( comes next,
  // ahead of the statement words, so a name that is both is taken as the start of an assignment.
  if ((IsP("(", 1) || IsP("#", 1)) && FindBuiltin(w) >= 0) {
    ParseCall(s);
  } else if (vars_.count(w) && !IsP("(", 1)) {
    Next();
    ParseAssignment(s, vars_.at(w));
  } else if (const StmtSyntax* syntax = FindSyntax(w)) {
    Next();
    s.kind = syntax->kind;
    s.lower = syntax->lower;
    (this->*syntax->parse)(s);
  } else if (FindBuiltin(w) >= 0) {
    // Reached by a built-in's name with neither ( nor # after it. The separate message keeps it
    // from being reported as an unknown word.
    FailAt(s.line, "'(' expected after " + w);
  } else {
    FailAt(s.line, "unknown statement or variable '" + w + "'");
  }
  return s;
}

// Returns the variable's index in kTabVars, which is what operand fields store. A negative
// needType accepts a variable of any type; otherwise the type in its record must be equal to
// needType, with no conversion between types.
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

NodeP Compiler::ParenExpr() {
  ExpectP("(");
  NodeP e = Expr();
  ExpectP(")");
  return e;
}

// A built-in called for its effect.
void Compiler::ParseCall(StmtNode& s) {
  NodeP call = Primary();
  const BuiltinRow& row = BuiltinAt(call->row);
  int rt = row.result;
  if (rt != kTypeAmount && rt != kTypeBool && rt != kTypeInt && rt != kTypeAccount && rt != kTypeDate &&
      rt != kTypeGroup)
    FailAt(s.line, std::string(row.name) + " gives a " + TypeName(rt) +
                       ": as a statement it would not run; assign its result");
  // The record has the same kind as an assignment but no variable to store into: A is -1 and B
  // holds kAsCall. The call goes into C as a bare operand, where an assignment has the index of an
  // expression record.
  s.kind = K::kSet;
  s.Word(Fd::A, -1);
  s.Word(Fd::B, kAsCall);
  AddExpr(s, P::kOperand, Fd::C, std::move(call));
  ExpectP(";");
}

void Compiler::ParseAssignment(StmtNode& s, int target) {
  int type = GetWord(file.Rec(kTabVars, target), var::kType);
  std::string tn = TypeName(type);
  // Left without a value on purpose: the chain below either sets it or ends in Fail, which must
  // not return.
  int32_t op;
  if (AcceptP("++")) op = kAsInc;
  else if (AcceptP("--")) op = kAsDec;
  else if (AcceptP("=")) op = kAsSet;
  else if (AcceptP("+=")) op = kAsAdd;  // for a string: append
  else if (AcceptP("-=")) op = kAsSub;
  else if (AcceptP("*=")) op = kAsMul;
  else if (AcceptP("/=")) op = kAsDiv;
  else Fail("expected an assignment");
  bool numeric = type == kTypeAmount || type == kTypeInt;
  // For a string, s = and s += pass while s -= and s++ fail. For a boolean, a date or an account
  // only = passes. The types that can't be assigned even with = are refused in the switch below.
  if (op != kAsSet && !numeric && !(type == kTypeString && op == kAsAdd))
    FailAt(s.line, "only '=' assigns a " + tn + (type == kTypeString ? " (and '+=' appends)" : ""));
  s.kind = K::kSet;
  s.Word(Fd::A, target);
  s.Word(Fd::B, op);
  if (op == kAsInc || op == kAsDec) {
    // There is no right-hand side, so C gets -1 in place of an expression record.
    s.Word(Fd::C, -1);
    ExpectP(";");
    return;
  }
  NodeP e = Expr();
  // The type of the target decides how the right side is lowered. Amounts, integers and strings
  // take a full expression record and booleans a condition record. The others take one operand
  // wrapped in a record of its own. AddExpr tries the lowering at once, so a fault in the value is
  // reported before the closing semicolon is looked for.
  switch (type) {
    case kTypeAmount:
    case kTypeInt:
    case kTypeString:
      AddExpr(s, P::kValue, Fd::C, std::move(e), type);
      break;
    case kTypeBool:
      AddExpr(s, P::kCond, Fd::C, std::move(e));
      break;
    case kTypeAccount:
    case kTypeDate:
    case kTypeGroup:
      AddExpr(s, P::kSingle, Fd::C, std::move(e), type);
      break;
    case kTypeMatrix:
      // The kind is tested first because var means something only in a variable node. Both tests
      // must come before AddExpr, which takes the node away.
      if (e->kind != Node::kVar || GetWord(file.Rec(kTabVars, e->var), var::kType) != kTypeMatrix)
        FailAt(s.line, "a matrix variable takes another matrix variable");
      AddExpr(s, P::kSingle, Fd::C, std::move(e), type);
      break;
    default:
      FailAt(s.line, "a " + tn + " variable cannot be assigned (use create, release or a built-in)");
  }
  ExpectP(";");
}

// if (condition) { ... } else ...
void Compiler::ParseIf(StmtNode& s) {
  AddExpr(s, P::kCond, Fd::A, ParenExpr());
  s.Body(Fd::B, ParseBlock());
  // Without an else the list is empty, and lowering puts -1 into C.
  s.Body(Fd::C, ParseElse());
}

// while (condition) { ... }: the condition in A, the body in B.
void Compiler::ParseWhile(StmtNode& s) {
  // LowerWhile expects the condition as the first part and the body as the second.
  AddExpr(s, P::kCond, Fd::A, ParenExpr());
  s.Body(Fd::B, ParseBlock(false));
}

// for v = start to limit [step s] { ... }
void Compiler::ParseFor(StmtNode& s) {
  int v = VarRef();
  int type = GetWord(file.Rec(kTabVars, v), var::kType);
  if (type != kTypeAmount && type != kTypeInt) FailAt(s.line, "a counted loop needs an amount or integer variable");
  ExpectP("=");
  NodeP from = Expr();
  ExpectN("to");
  NodeP to = Expr();
  NodeP step;
  if (AcceptN("step")) {
    step = Expr();
    double k;
    // The step is judged as the loop variable will hold it. A step of 0.5 is fine for an amount
    // but is cut to 0 for an integer and refused. k has a value only if ConstantValue succeeded,
    // so that call must stay first; a step that names a variable isn't judged here.
    if (ConstantValue(*step, &k) && (type == kTypeInt ? int64_t(k) == 0 : k == 0))
      FailAt(step->line, "a counted loop with a step of 0 never ends");
  } else {
    step = Number(1, s.line);
  }
  // LowerFor reads these parts by position: variable, start, limit, step, body. The three
  // expressions wait in locals until the whole header is read, so a zero step is reported before a
  // wrong type in the start or limit.
  s.Word(Fd::A, v);
  AddExpr(s, P::kValue, Fd::B, std::move(from), type);
  AddExpr(s, P::kValue, Fd::C, std::move(to), type);
  AddExpr(s, P::kValue, Fd::D, std::move(step), type);
  s.Body(Fd::E, ParseBlock(false));
}

// create v; release v;
void Compiler::ParseVar(StmtNode& s) {
  s.Word(Fd::A, VarRef());
  ExpectP(";");
}

// exclusive, ifarg2, ifarg3: { ... } else ...
void Compiler::ParseBodyElse(StmtNode& s) {
  // The same function serves three words, since the kind set from the table already tells their
  // records apart.
  s.Body(Fd::A, ParseBlock());
  s.Body(Fd::B, ParseElse());
}

// walk days|months|quarters|(mode) from, to { ... }
void Compiler::ParseWalk(StmtNode& s) {
  NodeP mode;
  if (AcceptN("days")) mode = Number(kWalkDays, s.line);
  else if (AcceptN("months")) mode = Number(kWalkMonths, s.line);
  else if (AcceptN("quarters")) mode = Number(kWalkQuarters, s.line);
  else mode = ParenExpr();
  // The mode is written first but belongs in D. Parts are added in source order and each carries
  // its own field, so any temporaries the mode needs are emitted in the order of the source.
  AddExpr(s, P::kOperand, Fd::D, std::move(mode), kTypeInt);
  s.Word(Fd::A, VarRef(kTypeDate));
  ExpectP(",");
  s.Word(Fd::B, VarRef(kTypeDate));
  s.Body(Fd::C, ParseBlock());
}

void Compiler::ParseOnEvent(StmtNode& s) {
  s.Word(Fd::A, Int("constant"));
  s.Body(Fd::B, ParseBlock());
}

void Compiler::ParseOnValue(StmtNode& s) {
  s.Word(Fd::A, Int("constant"));
  s.Body(Fd::B, ParseBlock());
  s.Body(Fd::C, ParseElse());
}

void Compiler::ParseNop(StmtNode&) { ExpectP(";"); }

// run command|browser|drawpanel NAME; run menu ID; run group|opengroup "NAME"; run SEL, ARG;
void Compiler::ParseRun(StmtNode& s) {
  // Kept for the message about an unknown name, which can only be given once the source has ended.
  // Until then the field holds 0 and a fixup remembers the name and its table, so the thing named
  // may be defined further down.
  int l = Peek().line;
  auto name = [&](int32_t selector, int table, std::string text) {
    s.Word(Fd::A, selector);
    StmtPart& p = s.Add(P::kName, Fd::B);
    p.table = table;
    p.text = std::move(text);
    p.line = l;
  };
  if (AcceptN("command")) {
    name(kRunCommand, kTabCmds, Name("a command name"));
  } else if (AcceptN("browser")) {
    name(kRunBrowser, kTabBrowsers, Name("a browser name"));
  } else if (AcceptN("drawpanel")) {
    name(kRunDrawPanel, kTabDrawPanels, Name("a drawn panel name"));
  } else if (AcceptN("menu")) {
    s.Word(Fd::A, kRunMenuCommand);
    s.Word(Fd::B, Int("menu command id"));
  } else if (AcceptN("group")) {
    name(kRunGroup, kTabGroups, Str("group name", 35));
  } else if (AcceptN("opengroup")) {
    // Unlike group, this name isn't looked up in kTabGroups: the text itself goes into the string
    // pool and B refers to it there.
    s.Word(Fd::A, kRunOpenGroup);
    s.Add(P::kPoolText, Fd::B).text = Str("group name", 35);
  } else {
    s.Word(Fd::A, Int("selector"));
    ExpectP(",");
    s.Word(Fd::B, Int("argument"));
  }
  ExpectP(";");
}

// showform NAME [{ after OK }] [else { after Cancel }]
void Compiler::ParseShowForm(StmtNode& s) {
  // Every use of this reference comes before s.Body adds further parts, which may move the
  // existing ones in memory.
  StmtPart& form = s.Add(P::kName, Fd::A);
  form.table = kTabForms;
  form.line = Peek().line;
  form.text = Name("a form name");
  // Both blocks may be left out: showform NAME; gives two empty lists, so B and C become -1. The
  // semicolon at the end is accepted but not required, as a block may come last.
  s.Body(Fd::B, IsP("{") ? ParseBlock() : StmtList());
  s.Body(Fd::C, ParseElse());
  AcceptP(";");
}

// failform v, text;
void Compiler::ParseFailForm(StmtNode& s) {
  s.Word(Fd::A, VarRef());
  ExpectP(",");
  AddExpr(s, P::kValue, Fd::B, Expr(), kTypeString);
  ExpectP(";");
}

// foraccounts, foritems, forcostcentres: v { ... }
void Compiler::ParseAccountLoop(StmtNode& s) {
  // The statement's word survives only in s.kind, so the three loops differ in their records by
  // kind alone.
  s.Word(Fd::A, VarRef(kTypeAccount));
  s.Body(Fd::B, ParseBlock());
}

// forvouchers v, id, date, day type T mode M { ... }
void Compiler::ParseForVouchers(StmtNode& s) {
  s.Word(Fd::A, VarRef(kTypeVoucher));
  ExpectP(",");
  s.Word(Fd::B, VarRef(kTypeInt));
  ExpectP(",");
  s.Word(Fd::C, VarRef(kTypeDate));
  ExpectP(",");
  s.Word(Fd::D, VarRef());
  ExpectN("type");
  AddExpr(s, P::kOperand, Fd::E, Expr(), kTypeInt);
  ExpectN("mode");
  s.Word(Fd::F, Int("read mode"));
  s.Body(Fd::G, ParseBlock());
}

// row(values...) [flags(words...)] [or v] [rowgroup N];
void Compiler::ParseRow(StmtNode& s) {
  StmtPart& vals = s.Add(P::kOperands, Fd::A);
  ExpectP("(");
  if (!IsP(")")) do {
      if (AcceptN("absent")) {
        // A null entry keeps the place of the missing value, and lowering turns it into
        // kNoOperand. The continue jumps to the loop's condition, not to its top, so the comma
        // after absent is still consumed.
        vals.exprs.push_back(nullptr);
        continue;
      }
      vals.exprs.push_back(Expr());
      // Parts filled by hand don't pass through AddExpr, so each value is checked here, before the
      // next one is read.
      CheckOperand(*vals.exprs.back(), vals.type);
    } while (AcceptP(","));
  ExpectP(")");
  std::vector<int32_t> flags;
  int32_t orVar = -1, group = 0;
  // The clauses may come in any order. A second flags adds its words to the first, while a second
  // or or rowgroup replaces the earlier value.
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
  // Gives B exactly one word for each value in A. For row(a, b, c) flags(4) the words become 4, 0,
  // 0; words beyond the number of values are cut off.
  flags.resize(vals.exprs.size(), 0);
  s.Add(P::kWords, Fd::B).words = std::move(flags);
  s.Word(Fd::C, orVar);
  s.Word(Fd::D, group);
}

// fortree i in group { ... }
void Compiler::ParseForTree(StmtNode& s) {
  s.Word(Fd::A, VarRef(kTypeInt));
  ExpectN("in");
  AddExpr(s, P::kOperand, Fd::B, Expr(), kTypeGroup);
  s.Body(Fd::C, ParseBlock());
}

// balancesheet, tradingpl, tradingacc: table, flag;
void Compiler::ParseStatementTable(StmtNode& s) {
  s.Word(Fd::A, VarRef(kTypeStmtTable));
  ExpectP(",");
  AddExpr(s, P::kCond, Fd::B, Expr());
  ExpectP(";");
}

// browsersmenu, mymenu: { ... }
void Compiler::ParseMenuBar(StmtNode& s) { s.Body(Fd::A, ParseBlock()); }

// submenu text { ... }
void Compiler::ParseSubMenu(StmtNode& s) {
  AddExpr(s, P::kOperand, Fd::A, Expr(), kTypeString);
  s.Body(Fd::B, ParseBlock());
}

// menuitem text [index N] [kind N] [flags N] [rights N] [vtype N];
void Compiler::ParseMenuItem(StmtNode& s) {
  AddExpr(s, P::kOperand, Fd::A, Expr(), kTypeString);
  // Clauses may come in any order, and one that is left out stays 0. With index 3 and rights 2 the
  // array is 3, 0, 0, 2, 0, so B gets 3 and E gets 2. The loop that stores them needs the fields B
  // to F to be consecutive.
  int32_t f[5] = {};  // B to F
  while (!IsP(";")) {
    if (AcceptN("index")) f[0] = Int("index");
    else if (AcceptN("kind")) f[1] = Int("kind");
    else if (AcceptN("flags")) f[2] = Int("flags");
    else if (AcceptN("rights")) f[3] = Int("rights");
    else if (AcceptN("vtype")) f[4] = Int("voucher type");
    else Fail("a menu item takes index, kind, flags, rights and vtype");
  }
  ExpectP(";");
  for (int i = 0; i < 5; ++i) s.Word(Fd::B + i, f[i]);
}

// separator;: a menu item of kind 5 with no text.
void Compiler::ParseSeparator(StmtNode& s) {
  s.Word(Fd::A, kNoOperand);
  // C is the field that menuitem fills from its kind clause. The fields not set here stay 0, as
  // LowerFields starts with all of them at 0.
  s.Word(Fd::C, kMenuSeparator);
  ExpectP(";");
}

// forcostshares account, amount in voucher centre account { ... }
void Compiler::ParseForCostShares(StmtNode& s) {
  s.Word(Fd::A, VarRef(kTypeAccount));
  ExpectP(",");
  s.Word(Fd::B, VarRef(kTypeAmount));
  ExpectN("in");
  s.Word(Fd::C, VarRef(kTypeVoucher));
  ExpectN("centre");
  s.Word(Fd::D, VarRef(kTypeAccount));
  s.Body(Fd::E, ParseBlock());
}

void Compiler::ParseResult(StmtNode& s) {
  s.Word(Fd::A, Int("result"));
  ExpectP(";");
}

void Compiler::ParseSetWord(StmtNode& s) {
  s.Word(Fd::A, VarRef());
  s.Word(Fd::B, Int("value"));
  ExpectP(";");
}

// reportline layout(texts...);
void Compiler::ParseReportLine(StmtNode& s) {
  s.Word(Fd::A, VarRef(kTypeLayout));
  StmtPart& texts = s.Add(P::kOperands, Fd::B);
  // Must be set before the loop: the check of each text and the later lowering both read the type
  // from the part.
  texts.type = kTypeString;
  ExpectP("(");
  if (!IsP(")")) do {
      texts.exprs.push_back(Expr());
      CheckOperand(*texts.exprs.back(), texts.type);
    } while (AcceptP(","));
  ExpectP(")");
  ExpectP(";");
}

// onfield v { ... } else ...
void Compiler::ParseOnField(StmtNode& s) {
  s.Word(Fd::A, VarRef());
  s.Body(Fd::B, ParseBlock());
  s.Body(Fd::C, ParseElse());
}

// odbc connection, sql into (variables...) { ... }
void Compiler::ParseOdbc(StmtNode& s) {
  int c = VarRef(kTypeDbConn);
  ExpectP(",");
  AddExpr(s, P::kOperand, Fd::D, Expr(), kTypeString);
  ExpectN("into");
  ExpectP("(");
  std::vector<int32_t> vs;
  // At least one variable is required, so an empty pair of parentheses fails in VarRef.
  do {
    // Each variable has its own line, since the list may run over several and the fault should
    // point at the right one.
    int l = Peek().line;
    int v = VarRef();
    int ty = GetWord(file.Rec(kTabVars, v), var::kType);
    if (ty != kTypeAmount && ty != kTypeInt && ty != kTypeDate && ty != kTypeString)
      FailAt(l, "a query column goes into an amount, integer, date or string variable");
    vs.push_back(v);
  } while (AcceptP(","));
  ExpectP(")");
  // The count must be taken before the next line moves the vector away.
  s.Word(Fd::B, int32_t(vs.size()));
  s.Add(P::kWords, Fd::A).words = std::move(vs);
  s.Word(Fd::C, c);
  s.Body(Fd::E, ParseBlock());
}

// foradded voucher, id { ... }
void Compiler::ParseForAdded(StmtNode& s) {
  s.Word(Fd::A, VarRef(kTypeVoucher));
  ExpectP(",");
  s.Word(Fd::B, VarRef(kTypeInt));
  s.Body(Fd::C, ParseBlock());
}

// foradjustments bill, voucher, id, line, amount { ... }
void Compiler::ParseForAdjustments(StmtNode& s) {
  // One type for each of the fields A to E, in source order: the fourth variable, at i = 3, must
  // be an integer and goes into D.
  const int types[] = {kTypeInt, kTypeVoucher, kTypeInt, kTypeInt, kTypeAmount};
  for (int i = 0; i < 5; ++i) {
    if (i) ExpectP(",");
    s.Word(Fd::A + i, VarRef(types[i]));
  }
  s.Body(Fd::F, ParseBlock());
}

// stmt KIND (A, B, C, D, E, F, G);: a raw statement record.
void Compiler::ParseRaw(StmtNode& s) {
  // Replaces the kNop that the table gave this word. The lowering stays LowerFields even if the
  // number is the kind of a while or for, so the seven values reach the record unchanged and no
  // temporaries are made.
  s.kind = StmtKind(Int("statement kind"));
  ExpectP("(");
  for (int i = 0; i < 7; ++i) {
    if (i) ExpectP(",");
    s.Word(Fd::A + i, Int("operand field"));
  }
  ExpectP(")");
  ExpectP(";");
}

}  // namespace ksc
