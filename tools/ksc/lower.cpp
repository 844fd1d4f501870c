// The script compiler's expressions: parsing into a tree, typing, and lowering
// into one-operator expression records. A nested operation becomes a hidden
// temporary variable assigned by a statement emitted before its user; number
// literals become hidden constant variables.
#include <cstring>
#include <utility>

#include "tools/ksc/compiler_impl.h"

namespace ksc {

using namespace script;

// Precedence, lowest first: or, and, comparisons, + -, * /, unary - and not.
NodeP Compiler::Expr() {
  // Parentheses and call arguments come back through here, and unary operators add to the same
  // count, so it follows how deep the parser's own recursion is now. The matching decrement
  // matters: without it, expressions standing side by side would add up and be refused as if they
  // were nested.
  if (++exprNest_ > kMaxNesting)
    Fail("expression nested too deeply (more than " + std::to_string(kMaxNesting) + " levels)");
  NodeP e = OrExpr();
  --exprNest_;
  return e;
}

// A chain such as a + b + c needs no recursion to parse, so exprNest_ does not see it, yet its
// tree grows by one level per operator: a is 1, a + b is 2, the whole is 3. Typing and lowering
// recurse down that tree, so its height is limited here as well. The kids must be complete when
// this runs, since their depths are not looked at again.
NodeP Compiler::Deep(NodeP n) {
  for (const NodeP& k : n->kids) n->depth = std::max(n->depth, k->depth + 1);
  if (n->depth > kMaxNesting)
    FailAt(n->line, "expression nested too deeply (more than " + std::to_string(kMaxNesting) + " levels)");
  return n;
}

NodeP Compiler::Bin(const std::string& op, NodeP l, NodeP r, int line) {
  auto n = std::make_unique<Node>();
  n->kind = Node::kBinary;
  n->text = op;
  n->line = line;
  n->kids.push_back(std::move(l));
  n->kids.push_back(std::move(r));
  return Deep(std::move(n));
}

// Each pass of the loop makes the tree so far the left kid of a new node, so operators of one
// level group from the left. Both spellings are stored as "or", the one word that typing and
// lowering test for.
NodeP Compiler::OrExpr() {
  NodeP l = AndExpr();
  while (IsP("||") || IsN("or")) {
    int line = Next().line;
    l = Bin("or", std::move(l), AndExpr(), line);
  }
  return l;
}
NodeP Compiler::AndExpr() {
  NodeP l = CmpExpr();
  while (IsP("&&") || IsN("and")) {
    int line = Next().line;
    l = Bin("and", std::move(l), CmpExpr(), line);
  }
  return l;
}
bool Compiler::IsCompare(const std::string& op) {
  return op == "<" || op == ">" || op == "<=" || op == ">=" || op == "==" || op == "!=";
}
// Comparisons chain from the left like the other levels: a < b < c becomes (a < b) < c, which
// CondRecord then refuses, because its left side is a bool and a bool has no order.
NodeP Compiler::CmpExpr() {
  NodeP l = AddExpr();
  // The token kind is tested because a quoted text keeps its value in the same field: the text "<"
  // must not be taken for the operator.
  while (Peek().kind == Tok::kPunct && IsCompare(Peek().text)) {
    const Token& t = Next();
    std::string op = t.text;
    l = Bin(op, std::move(l), AddExpr(), t.line);
  }
  return l;
}
NodeP Compiler::AddExpr() {
  NodeP l = MulExpr();
  while (IsP("+") || IsP("-")) {
    const Token& t = Next();
    std::string op = t.text;
    // Grouping from the left matters for minus: a - b - c has to become (a - b) - c. The same
    // holds for division in MulExpr.
    l = Bin(op, std::move(l), MulExpr(), t.line);
  }
  return l;
}
NodeP Compiler::MulExpr() {
  NodeP l = Unary();
  while (IsP("*") || IsP("/")) {
    const Token& t = Next();
    std::string op = t.text;
    l = Bin(op, std::move(l), Unary(), t.line);
  }
  return l;
}
// A sign or "not" binds tighter than any two-sided operator, so "not a == b" reads as (not a) ==
// b. Two minus signs need a blank between them, since the lexer makes "--" one token.
NodeP Compiler::Unary() {
  if (IsP("-") || IsP("!") || IsN("not")) {
    const Token& t = Next();
    std::string op = t.text == "-" ? "neg" : "not";
    int line = t.line;
    // Unary calls itself without passing through Expr, so a long run of signs has to be counted
    // here to keep the recursion bounded.
    if (++exprNest_ > kMaxNesting)
      FailAt(line, "expression nested too deeply (more than " + std::to_string(kMaxNesting) + " levels)");
    NodeP x = Unary();
    --exprNest_;
    // A negated literal is folded into the number, so -5 stays a single value: it becomes a
    // constant and can stand where there is no block for a temporary. Parentheses leave no node,
    // so -(5) folds too.
    if (op == "neg" && x->kind == Node::kNum) {
      x->num = -x->num;
      return x;
    }
    auto n = std::make_unique<Node>();
    n->kind = Node::kUnary;
    n->text = op;
    n->line = line;
    n->kids.push_back(std::move(x));
    return Deep(std::move(n));
  }
  return Primary();
}

NodeP Compiler::Primary() {
  auto n = std::make_unique<Node>();
  const Token& t = Peek();
  n->line = t.line;
  if (AcceptP("(")) {
    // The inner tree is returned as it is. Grouping shows only in the shape of the tree, and the
    // node made above is dropped.
    NodeP e = Expr();
    ExpectP(")");
    return e;
  }
  if (t.kind == Tok::kNumber) {
    n->kind = Node::kNum;
    n->num = t.number;
    n->isFloat = t.isFloat;
    Next();
    return n;
  }
  if (t.kind == Tok::kString) {
    n->kind = Node::kStr;
    n->text = t.text;
    Next();
    return n;
  }
  if (t.kind != Tok::kName) Fail("expected a value, found '" + t.text + "'");
  std::string name = Next().text;
  if (name == "true" || name == "false") {
    n->kind = Node::kBool;
    n->num = name == "true";
    return n;
  }
  // The next token decides what a name is: before "(" or "#" it is looked up as a built-in,
  // otherwise as a variable.
  if (IsP("(") || IsP("#")) {
    int row = FindBuiltin(name);
    if (row < 0) FailAt(n->line, "unknown built-in function '" + name + "'");
    if (AcceptP("#")) {  // Name#row picks one of several rows of that name
      int32_t r = Int("row");
      // The range is tested before BuiltinAt reads the row, and the row must carry the very name
      // written, so a row number cannot quietly select another function.
      if (r < 0 || r >= kBuiltinCount || name != BuiltinAt(r).name)
        FailAt(n->line, "row " + std::to_string(r) + " is not " + name);
      row = r;
    }
    const BuiltinRow& br = BuiltinAt(row);
    n->kind = Node::kCall;
    n->row = row;
    n->text = name;
    ExpectP("(");
    if (!IsP(")")) do n->kids.push_back(Expr()); while (AcceptP(","));
    ExpectP(")");
    // CallOperand indexes the kids by the row's argument count without checking again, so the two
    // counts must agree from here on.
    if (int(n->kids.size()) != br.argc)
      FailAt(n->line, name + " takes " + std::to_string(br.argc) + " argument" + (br.argc == 1 ? "" : "s") +
                          (br.argc ? std::string(" (") + br.roles + ")" : std::string()) + ", not " +
                          std::to_string(n->kids.size()));
    return Deep(std::move(n));
  }
  // The node keeps the variable's index, so lowering needs no names. There is no fixup for
  // variables: one must be declared before its first use.
  auto it = vars_.find(name);
  if (it == vars_.end()) FailAt(n->line, "unknown variable '" + name + "'");
  n->kind = Node::kVar;
  n->var = it->second;
  return n;
}

// The type an expression gives; literals take the hint (amount or integer).
int Compiler::TypeOf(const Node& n, int hint) const {
  // With no hint (-1) 5 is an integer and 5.0 an amount. A literal with a fraction point stays an
  // amount whatever the hint, so 1.5 where an integer is wanted is reported as a type mismatch by
  // the caller.
  switch (n.kind) {
    case Node::kNum:
      if (hint == kTypeAmount || n.isFloat) return kTypeAmount;
      if (hint >= 0 && hint != kTypeString) return hint;
      return kTypeInt;
    case Node::kStr: return kTypeString;
    case Node::kBool: return kTypeBool;
    case Node::kVar: return GetWord(file.Rec(kTabVars, n.var), var::kType);
    case Node::kCall: return BuiltinAt(n.row).result;
    case Node::kUnary: return n.text == "not" ? kTypeBool : TypeOf(*n.kids[0], hint);
    case Node::kBinary: {
      if (IsCompare(n.text) || n.text == "and" || n.text == "or") return kTypeBool;
      const Node& l = *n.kids[0];
      const Node& r = *n.kids[1];
      // A literal on the left takes its type from the right side: in 2 * x with x an amount, 2
      // becomes an amount. The right side's own type is not compared here; that happens when
      // Operand lowers it.
      if (l.kind == Node::kNum && r.kind != Node::kNum) return TypeOf(l, TypeOf(r, hint));
      return TypeOf(l, hint);
    }
  }
  return -1;
}

// An operand of -1 means that side is absent. While checking, no record is added and the returned
// 0 must not be used as an index.
int Compiler::NewExpr(int32_t l, int32_t r, int32_t op) {
  if (checking_) return 0;
  int e = file.Add(kTabExprs);
  uint8_t* rec = file.Rec(kTabExprs, e);
  PutWord(rec, expr::kLeft, l);
  PutWord(rec, expr::kRight, r);
  PutWord(rec, expr::kOp, op);
  return e;
}

int Compiler::Constant(int type, double v, int line) {
  uint64_t bits = 0;
  if (type == kTypeAmount) {
    // An amount is stored as the bit pattern of its double, split over two words below: 1.5 gives
    // a low word of 0 and a high word of 0x3FF80000.
    std::memcpy(&bits, &v, 8);
  } else {
    if (v != double(int64_t(v))) FailAt(line, "a whole number is needed for a " + std::string(TypeName(type)));
    // The range covers signed and unsigned 32-bit values together, so 0xFFFFFFFF is accepted; it
    // gives the same bits as -1 and shares its constant.
    if (v < -2147483648.0 || v > 4294967295.0) FailAt(line, "number out of range");
    bits = uint32_t(int64_t(v));
  }
  if (checking_) return 0;
  // The type is part of the key, because 1 as an integer and 1 as a bool need variables of
  // different types.
  auto key = std::make_pair(type, bits);
  auto it = consts_.find(key);
  if (it != consts_.end()) return it->second;
  int r = file.Add(kTabVars);
  uint8_t* rec = file.Rec(kTabVars, r);
  // The lexer accepts no "$" in a name, and hidden variables are not entered in vars_, so a source
  // can neither name nor clash with them.
  PutText(rec, var::kName, var::kNameSize, "$c" + std::to_string(consts_.size()));
  PutWord(rec, var::kType, type);
  PutWord(rec, var::kValue, int32_t(uint32_t(bits)));
  PutWord(rec, var::kValue + 4, int32_t(uint32_t(bits >> 32)));
  consts_[key] = r;
  return r;
}

int Compiler::Temp(int type) {
  if (checking_) return 0;
  int r = file.Add(kTabVars);
  uint8_t* rec = file.Rec(kTabVars, r);
  PutText(rec, var::kName, var::kNameSize, "$t" + std::to_string(temps_++));
  PutWord(rec, var::kType, type);
  return r;
}

int32_t Compiler::PoolText(const std::string& s) {
  if (checking_) return 0;
  auto it = pool_.find(s);
  if (it != pool_.end()) return it->second;
  std::vector<uint8_t>& pool = file.tables[kTabPool];
  int32_t off = int32_t(pool.size());
  // The size is tested before anything is appended, counting the closing zero. With 10 bytes in
  // the pool, "abc" gets offset 10 and the next new text 14.
  if (pool.size() + s.size() + 1 > 0x3fffffff) Fail("the string pool is full");
  pool.insert(pool.end(), s.begin(), s.end());
  pool.push_back(0);
  pool_[s] = off;
  return off;
}

// Calls given straight as arguments nest in the operand list, as deep as the
// engine evaluates them; an argument worked out into a temporary starts anew.
int32_t Compiler::CallOperand(const Node& n, Block* b) {
  if (++callNest_ > kMaxCallNesting)
    FailAt(n.line, "calls nested too deeply (more than " + std::to_string(kMaxCallNesting) + ")");
  const BuiltinRow& br = BuiltinAt(n.row);
  // The words are gathered here first because lowering an argument may append the words of an
  // inner call. For f(g(a), b) on an empty list, g's word lands at 0 and f's two words follow at 1
  // and 2, unbroken.
  std::vector<int32_t> words;
  for (int i = 0; i < br.argc; ++i) {
    const Node& a = *n.kids[size_t(i)];
    int32_t at = br.args[i];
    int type = ArgType(at);
    if (ArgByRef(at)) {
      // Requiring a variable node also keeps literals out: their hidden constants are shared by
      // equal values, so writing to one would change its other uses.
      if (a.kind != Node::kVar)
        FailAt(a.line, n.text + " argument " + std::to_string(i + 1) + " is an output: pass a variable");
      int vt = GetWord(file.Rec(kTabVars, a.var), var::kType);
      if (vt != type)
        FailAt(a.line, n.text + " argument " + std::to_string(i + 1) + " needs a " + TypeName(type) +
                           " variable, not " + TypeName(vt));
      words.push_back(MakeVarOperand(a.var));
      continue;
    }
    if (type == kTypeCusData || type == kTypeVoucher || type >= kTypeFile) {
      // Objects and handles are passed as their variables.
      if (a.kind != Node::kVar || GetWord(file.Rec(kTabVars, a.var), var::kType) != type)
        FailAt(a.line, n.text + " argument " + std::to_string(i + 1) + " needs a " + TypeName(type) + " variable");
      words.push_back(MakeVarOperand(a.var));
      continue;
    }
    words.push_back(Operand(a, type, b));
  }
  --callNest_;
  if (checking_) return MakeCallOperand(n.row, 0);
  int32_t first = file.Count(kTabOperands);
  // The limit is on where the arguments begin, not where they end. A call without arguments uses 0
  // and is not affected.
  if (!words.empty() && first > 0xffff)
    FailAt(n.line, "too many call arguments: a call's arguments must begin within the first 65536 words of the operand list");
  for (int32_t w : words) PutWord(file.Rec(kTabOperands, file.Add(kTabOperands)), 0, w);
  return MakeCallOperand(n.row, words.empty() ? 0 : first);
}

// An operand word for a value of type `want` (-1: any type). Operations
// become temporaries, which need a block to be worked out in.
int32_t Compiler::Operand(const Node& n, int want, Block* b) {
  int type = TypeOf(n, want);
  if (want >= 0 && type != want)
    FailAt(n.line, std::string("a ") + TypeName(want) + " is needed here, not a " + TypeName(type));
  switch (n.kind) {
    case Node::kNum:
      if (type == kTypeString || type < 0) FailAt(n.line, "a number cannot stand for a text");
      // TypeOf gives a literal nearly any type it is hinted, so this list is what refuses a number
      // where, for instance, a voucher is wanted.
      if (type != kTypeAmount && type != kTypeInt && type != kTypeAccount && type != kTypeDate &&
          type != kTypeGroup && type != kTypeBool)
        FailAt(n.line, std::string("a number cannot stand for a ") + TypeName(type));
      return MakeVarOperand(Constant(type, n.num, n.line));
    case Node::kBool:
      return MakeVarOperand(Constant(kTypeBool, n.num, n.line));
    case Node::kStr:
      return MakeTextOperand(PoolText(n.text));
    case Node::kVar:
      return MakeVarOperand(n.var);
    case Node::kCall:
      return CallOperand(n, b);
    default:
      break;
  }
  if (!b) FailAt(n.line, "only a single value (variable, number, text or call) can stand here");
  int t = Temp(type);
  // The temporary is worked out in a statement of its own, so calls inside it do not nest in the
  // outer call's operand words. The count starts at 0 for it and is put back afterwards.
  int outerCalls = std::exchange(callNest_, 0);
  int32_t e = type == kTypeBool ? CondRecord(n, b) : ExprRecord(n, type, b);
  callNest_ = outerCalls;
  // This comes after the inner lowering, so statements for deeper temporaries already stand before
  // it. In a + (b + c * d) the product is set first, then the inner sum that uses it.
  Emit(*b, StmtKind::kSet, n.line, {t, kAsSet, e});
  return MakeVarOperand(t);
}

// One expression record giving a value of `want` (amount, integer, string).
int32_t Compiler::ExprRecord(const Node& n, int want, Block* b) {
  int type = TypeOf(n, want);
  if (type != want) FailAt(n.line, std::string("a ") + TypeName(want) + " is needed here, not a " + TypeName(type));
  if (n.kind == Node::kUnary && n.text == "neg") {
    if (want == kTypeString) FailAt(n.line, "a text cannot be negated");
    // Negation is a minus with no left side; its operand goes on the right, whereas "not" keeps
    // its operand on the left.
    return NewExpr(-1, Operand(*n.kids[0], want, b), kOpMinus);
  }
  if (n.kind == Node::kBinary) {
    static const std::pair<const char*, int32_t> kOps[] = {{"+", kOpPlus}, {"-", kOpMinus}, {"*", kOpTimes}, {"/", kOpDiv}};
    for (auto& o : kOps)
      if (n.text == o.first) {
        if (want == kTypeString && o.second != kOpPlus) FailAt(n.line, "texts join with '+' only");
        if (want != kTypeAmount && want != kTypeInt && want != kTypeString)
          FailAt(n.line, std::string("no arithmetic on a ") + TypeName(want));
        // The sides are lowered in separate statements, not inside the NewExpr call, because C++
        // leaves the order of arguments open. Temporaries and constants would otherwise be
        // numbered differently from one build to another, and the output bytes must be the same.
        int32_t l = Operand(*n.kids[0], want, b);
        int32_t r = Operand(*n.kids[1], want, b);
        return NewExpr(l, r, o.second);
      }
  }
  if (want != kTypeAmount && want != kTypeInt && want != kTypeString && n.kind != Node::kVar &&
      n.kind != Node::kCall && n.kind != Node::kNum)
    FailAt(n.line, std::string("no operation on a ") + TypeName(want));
  // A single value remains here, so the record holds just a left operand and no operator.
  return NewExpr(Operand(n, want, b), -1, kOpNone);
}

// One condition record (true or false).
int32_t Compiler::CondRecord(const Node& n, Block* b) {
  if (n.kind == Node::kBinary && IsCompare(n.text)) {
    const Node& l = *n.kids[0];
    const Node& r = *n.kids[1];
    // In 0 < total, with total an amount, the 0 must be typed as an amount, so a literal on the
    // left looks to the right side first.
    int lt = l.kind == Node::kNum ? TypeOf(l, TypeOf(r, -1)) : TypeOf(l, -1);
    static const std::pair<const char*, int32_t> kOps[] = {{"<", kOpLt}, {">", kOpGt}, {">=", kOpGe},
                                                           {"<=", kOpLe}, {"==", kOpEq}, {"!=", kOpNe}};
    // The table has to name every operator IsCompare accepts; one missing from it would leave op
    // at 0.
    int32_t op = 0;
    for (auto& o : kOps)
      if (n.text == o.first) op = o.second;
    bool eqOnly = op == kOpEq || op == kOpNe;
    switch (lt) {
      case kTypeAmount:
      case kTypeInt:
        break;
      case kTypeBool:
      case kTypeAccount:
      case kTypeString:
        if (!eqOnly) FailAt(n.line, std::string("a ") + TypeName(lt) + " compares with == and != only");
        break;
      default:
        FailAt(n.line, std::string("a ") + TypeName(lt) +
                           " cannot be compared (such a condition is always false); compare DateToInt or the index");
    }
    // The engine picks the comparison by the left operand's type, which a
    // text constant does not have: a constant goes to the right.
    const Node* left = &l;
    const Node* right = &r;
    // Swapping needs no change of operator, because texts get this far with == and != alone: "x"
    // == s becomes s == "x". If ordering of texts were ever allowed, < and > would have to be
    // mirrored here.
    if (lt == kTypeString && l.kind == Node::kStr) {
      if (r.kind == Node::kStr) FailAt(n.line, "comparing two text constants: one side must be a variable or a call");
      std::swap(left, right);
    }
    int32_t lo = Operand(*left, lt, b);
    int32_t ro = Operand(*right, lt, b);
    return NewExpr(lo, ro, op);
  }
  if (n.kind == Node::kBinary && (n.text == "and" || n.text == "or")) {
    // A side that is itself an operation is set into a temporary before this record is used, so in
    // a < b and c < d both comparisons are worked out, even when the first is false.
    int32_t lo = Operand(*n.kids[0], kTypeBool, b);
    int32_t ro = Operand(*n.kids[1], kTypeBool, b);
    return NewExpr(lo, ro, n.text == "and" ? kOpAnd : kOpOr);
  }
  if (n.kind == Node::kUnary && n.text == "not") return NewExpr(Operand(*n.kids[0], kTypeBool, b), -1, kOpNot);
  // The bool hint lets the literal 1 stand as a condition, while an integer variable keeps its own
  // type and is refused; it has to be written as n != 0.
  int t = TypeOf(n, kTypeBool);
  if (t != kTypeBool) FailAt(n.line, std::string("a condition is needed here, not a ") + TypeName(t));
  return NewExpr(Operand(n, kTypeBool, b), -1, kOpNone);
}

}  // namespace ksc
