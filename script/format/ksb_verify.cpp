// Checks every reference inside a compiled script so the engine never follows
// an index, offset or list past its table. The engine also bounds-checks at
// run time; this check refuses a damaged file up front with a reason.
#include <algorithm>
#include <functional>
#include <vector>

#include "script/format/builtin_table.h"
#include "script/format/ksb_file.h"
#include "script/format/stmt_kinds.h"

namespace script {
namespace {

// Walks the tables of a loaded script one after another and stops at the first reference that does
// not fit, keeping one line of text as the reason. The constructor takes the table sizes once, and
// the range tests compare against them. Small tests for indexes, pool offsets and operand words
// are combined by the method for a table; calls inside operand words are followed recursively, and
// their heights are remembered across tables. Chains must come after Stmts, because it uses
// statement links as array positions without testing them again. The object holds a reference to
// the file, which has to outlive it.
class Verifier {
 public:
  explicit Verifier(const KsbFile& f) : f_(f) {
    for (int t = 0; t < kTableCount; ++t) n_[t] = f.Count(t);
    // One slot per operand-list word, not per call, because a nested call is identified by the
    // position of the word that holds it.
    callHeight_.assign(size_t(n_[kTabOperands]), kUnseen);
  }

  int Run(std::string* why) {
    // The && chain ends at the first failure, so the reason is that of the earliest fault in this
    // order. Header goes first: its terminator test is what makes a mere start-offset test enough
    // in PoolOffset.
    bool ok = Header() && Vars() && Operands() && Panels() && Stmts() && Exprs() && Cmds() &&
              Browsers() && DrawPanels() && Forms() && Groups() && DrawItems() && Chains();
    if (!ok && why) *why = why_;
    return ok ? 1 : 0;
  }

 private:
  // The result is false on purpose, so a test can report and leave in one return; in CallHeight
  // the same false becomes 0, its fault value.
  bool Fail(const std::string& where, const std::string& what) {
    why_ = where + ": " + what;
    return false;
  }
  static std::string At(const char* table, int i) { return std::string(table) + " " + std::to_string(i); }

  bool Index(const std::string& where, const char* what, int32_t v, int table) {
    // -1 means no reference and passes for any table, even an empty one. With three entries, -1,
    // 0, 1 and 2 pass, while 3 and -2 are refused.
    if (v == -1 || (v >= 0 && v < n_[table])) return true;
    return Fail(where, std::string(what) + " index " + std::to_string(v) + " past its table");
  }
  // A pool offset must start inside the pool; the pool's last byte is a zero,
  // so every text that starts inside it ends inside it.
  bool PoolOffset(const std::string& where, int32_t off, bool allowNone) {
    if (allowNone && off == -1) return true;
    if (off >= 0 && off < n_[kTabPool]) return true;
    return Fail(where, "text offset " + std::to_string(off) + " outside the string pool");
  }
  bool Operand(const std::string& where, int32_t op) {
    // This test must precede the switch: -1 has both top bits set, so OperandKind gives 3 and the
    // word would be refused as invalid.
    if (op == kNoOperand) return true;
    switch (OperandKind(op)) {
      case kOperandVar: return Index(where, "variable", OperandVar(op), kTabVars);
      // An operand reached from here has no slot in callHeight_ that is known, hence -1, and it
      // counts as nesting level 1.
      case kOperandCall: return CallHeight(where, op, -1, 1) > 0;
      // The qualifier picks the free function that masks off the kind bits; the member of the same
      // name would hide it. For example, 0x80000005 is kind 2 with offset 5.
      case kOperandText: return PoolOffset(where, script::PoolOffset(op), false);
      default: return Fail(where, "invalid operand word");
    }
  }
  bool TooDeep(const std::string& where) {
    return Fail(where, "calls nested too deeply (more than " + std::to_string(kMaxCallNesting) + ")");
  }
  // A call's argument words are operands themselves; a call nested in its own
  // arguments would never end, so the nesting must be free of loops, and it
  // must stay within the depth the evaluator runs (which also bounds this
  // check's own recursion). The call sits `depth` levels deep; returns the
  // levels of calls from it down (1 without nested calls), 0 on a fault.
  // Heights are kept per argument word, so a word reached again from a
  // deeper place is measured by its real depth without a second walk.
  int CallHeight(const std::string& where, int32_t op, int atPos, int depth) {
    if (depth > kMaxCallNesting) return TooDeep(where);
    int row = CallRow(op);
    // CallRow masks to 14 bits, so the row cannot be negative and only the upper limit needs a
    // test. It must pass before BuiltinAt is asked for the row.
    if (row >= kBuiltinCount) return Fail(where, "built-in row " + std::to_string(row) + " unknown");
    int first = CallFirstArg(op), argc = BuiltinAt(row).argc;
    // A call without arguments may carry any first position, since no word is read through it.
    if (argc > 0 && first + argc > n_[kTabOperands])
      return Fail(where, "arguments of " + std::string(BuiltinAt(row).name) + " past the operand list");
    // Set before the arguments are visited, so a path that leads back to this word meets the mark
    // instead of recursing again.
    if (atPos >= 0) callHeight_[size_t(atPos)] = kOnWalk;
    int below = 0;
    for (int i = 0; i < argc; ++i) {
      int p = first + i;
      int32_t a = GetWord(f_.Rec(kTabOperands, p), 0);
      int32_t type = BuiltinAt(row).args[i];
      // The callee writes through such an argument, so a text, a call or an absent word cannot
      // serve. The variable's index is still range-checked by Operand below.
      if (ArgByRef(type) && (a == kNoOperand || OperandKind(a) != kOperandVar))
        return Fail(where, "output argument of " + std::string(BuiltinAt(row).name) + " is no variable");
      // Nested calls are handled here and not through Operand, which would restart the depth at 1
      // and lose the slot position.
      if (a != kNoOperand && OperandKind(a) == kOperandCall) {
        int h = callHeight_[size_t(p)];
        if (h == kOnWalk) return Fail(where, "a call nested in its own arguments");
        // Only an unseen word is walked. A result of 0 means the reason is already stored, so it
        // is passed up unchanged.
        if (h == kUnseen && !(h = CallHeight(where, a, p, depth + 1))) return 0;
        // The argument starts one level down, so its deepest call sits at depth + h. With a limit
        // of 64, a remembered height of 4 fits under a call at depth 60, but 5 would reach level
        // 65.
        if (depth + h > kMaxCallNesting) return TooDeep(where);
        below = std::max(below, h);
      } else if (!Operand(where, a)) {
        return 0;
      }
    }
    // Replaces the on-walk mark with the real height, so a second use of this word elsewhere is
    // not taken for a loop.
    if (atPos >= 0) callHeight_[size_t(atPos)] = below + 1;
    return below + 1;
  }
  bool Stmt(const std::string& w, int32_t v) { return Index(w, "statement", v, kTabStmts); }
  bool Var(const std::string& w, int32_t v) { return Index(w, "variable", v, kTabVars); }

  bool Header() {
    // An empty pool passes here; PoolOffset then refuses every offset except an allowed -1.
    if (n_[kTabPool] > 0 && f_.tables[kTabPool].back() != 0)
      return Fail("string pool", "last text has no terminator");
    for (int off = hdr::kAccFilter; off < kKsbHeaderSize; off += 4) {
      // The header words from kAccFilter on are statement links, apart from the one at kVoucherVar
      // and those from kTextVars to the end, which name variables.
      bool isVar = off == hdr::kVoucherVar || off >= hdr::kTextVars;
      if (!Index("header", isVar ? "variable" : "statement", f_.H(off), isVar ? kTabVars : kTabStmts))
        return false;
    }
    return true;
  }
  bool Vars() {
    for (int i = 0; i < n_[kTabVars]; ++i) {
      int32_t type = GetWord(f_.Rec(kTabVars, i), var::kType);
      if (type < 0 || type >= kTypeCount) return Fail(At("variable", i), "unknown type " + std::to_string(type));
    }
    return true;
  }
  // The operand-list table also holds constant words (row flags, variable
  // lists), so its words are checked where a statement or call uses them.
  bool Operands() { return true; }
  bool Panels() {
    for (int i = 0; i < n_[kTabPanels]; ++i) {
      const uint8_t* r = f_.Rec(kTabPanels, i);
      std::string w = At("dialog panel", i);
      // Relies on the panel's statement links lying in consecutive 4-byte words from kShow to
      // kValidate.
      for (int off = panel::kShow; off <= panel::kValidate; off += 4)
        if (!Stmt(w, GetWord(r, off))) return false;
      int32_t n = GetWord(r, panel::kVarCount);
      // The count is limited before the loop because the variable slots are a fixed array inside
      // the record. A negative count is refused with the same message.
      if (n < 0 || n > panel::kMaxVars) return Fail(w, "more than 20 bound variables");
      for (int k = 0; k < n; ++k)
        if (!Var(w, GetWord(r, panel::kVars + 4 * k))) return false;
    }
    return true;
  }
  bool List(const std::string& w, int32_t start) {
    // A start equal to the table size is accepted, as the position just behind the last word: with
    // 10 words, 10 passes and 11 does not.
    if (start == -1 || (start >= 0 && start <= n_[kTabOperands])) return true;
    return Fail(w, "list start " + std::to_string(start) + " past the operand list");
  }
  bool Stmts() {
    for (int i = 0; i < n_[kTabStmts]; ++i) {
      const uint8_t* r = f_.Rec(kTabStmts, i);
      std::string w = At("statement", i);
      int kind = GetWord(r, stmt::kKind);
      // The next link is tested before the kind, since a statement of unknown kind still leads on
      // to its successor.
      if (!Stmt(w, GetWord(r, stmt::kNext))) return false;
      if (kind < 0 || kind >= kStmtKindCount) continue;  // runs as no operation
      const StmtKindInfo& k = StmtKindAt(kind);
      for (int j = 0; j < 7; ++j) {
        int32_t v = GetWord(r, stmt::kA + 4 * j);
        bool ok = true;
        switch (k.fields[j]) {
          case Fld::kStmt: ok = Stmt(w, v); break;
          case Fld::kVar: ok = Var(w, v); break;
          case Fld::kVarConst: ok = Var(w, v); break;
          case Fld::kExpr:
            // Field C of a set statement depends on the operator in field B: with 8 it is an
            // operand word, otherwise an expression index. Testing a call word as an index would
            // refuse valid scripts.
            if (StmtKind(kind) == StmtKind::kSet && j == 2 && GetWord(r, stmt::kA + 4) == kAsCall) {
              ok = Operand(w, v);
              if (ok && v != kNoOperand && OperandKind(v) != kOperandCall) ok = Fail(w, "a call statement without a call");
            } else {
              ok = Index(w, "expression", v, kTabExprs);
            }
            break;
          case Fld::kOperand: ok = Operand(w, v); break;
          case Fld::kOpList:
          case Fld::kWordList: ok = List(w, v); break;
          case Fld::kVarList: {
            int32_t count = GetWord(r, stmt::kA + 4);
            // The sum is made in 64 bits so that a start near the top of the 32-bit range cannot
            // wrap to a small number. A zero count passes with any start, because no word is read.
            if (count < 0 || v < 0 || int64_t(v) + count > n_[kTabOperands]) {
              ok = count == 0 || Fail(w, "variable list past the operand list");
              break;
            }
            // These words are bare variable indexes, not operand words, so they go to Var, which
            // also lets -1 through.
            for (int m = 0; m < count && ok; ++m) ok = Var(w, GetWord(f_.Rec(kTabOperands, v + m), 0));
            break;
          }
          case Fld::kForm: ok = Index(w, "form", v, kTabForms); break;
          case Fld::kRunArg: {
            // The same number in B means different things under different selectors: B = 5 with
            // selector 2 needs at least six drawn panels, with selector 1 six browsers.
            int32_t sel = GetWord(r, stmt::kA);
            if (sel == kRunCommand) ok = Index(w, "command", v, kTabCmds);
            else if (sel == kRunBrowser) ok = Index(w, "browser", v, kTabBrowsers);
            else if (sel == kRunDrawPanel) ok = Index(w, "drawn panel", v, kTabDrawPanels);
            else if (sel == kRunGroup) ok = Index(w, "browser group", v, kTabGroups);
            break;
          }
          default: break;
        }
        if (!ok) return false;
      }
    }
    return true;
  }
  bool Exprs() {
    for (int i = 0; i < n_[kTabExprs]; ++i) {
      const uint8_t* r = f_.Rec(kTabExprs, i);
      std::string w = At("expression", i);
      // Each side is an operand word that may itself be a call, so this can start a full nesting
      // walk.
      if (!Operand(w, GetWord(r, expr::kLeft)) || !Operand(w, GetWord(r, expr::kRight))) return false;
    }
    return true;
  }
  bool Cmds() {
    for (int i = 0; i < n_[kTabCmds]; ++i)
      if (!Stmt(At("command", i), GetWord(f_.Rec(kTabCmds, i), cmd::kFirst))) return false;
    return true;
  }
  bool Browsers() {
    for (int i = 0; i < n_[kTabBrowsers]; ++i) {
      const uint8_t* r = f_.Rec(kTabBrowsers, i);
      std::string w = At("browser", i);
      for (int off : {brw::kParam, brw::kColumns, brw::kPerRun, brw::kSetup, brw::kCommand, brw::kAttrib, brw::kRows})
        if (!Stmt(w, GetWord(r, off))) return false;
      if (!PoolOffset(w, GetWord(r, brw::kParamText), true)) return false;
      if (!Index(w, "browser group", GetWord(r, brw::kGroup), kTabGroups)) return false;
      int32_t cols = GetWord(r, brw::kColCount), opts = GetWord(r, brw::kOptCount);
      // Both counts are limited before the loops below use them to step through fixed arrays in
      // the record.
      if (cols < 0 || cols > brw::kMaxCols) return Fail(w, "more than 30 static columns");
      if (opts < 0 || opts > brw::kMaxOpts) return Fail(w, "more than 20 options");
      for (int c = 0; c < cols; ++c) {
        int32_t type = GetWord(r, brw::kCols + c * brw::kColSize + brw::kColType);
        if (type < 0 || type > 17) return Fail(w, "column type " + std::to_string(type) + " unknown");
      }
      // Unlike the parameter text above, an option's text is required, so -1 is refused.
      for (int o = 0; o < opts; ++o)
        if (!PoolOffset(w, GetWord(r, brw::kOpts + o * brw::kOptSize), false)) return false;
    }
    return true;
  }
  bool DrawPanels() {
    for (int i = 0; i < n_[kTabDrawPanels]; ++i) {
      const uint8_t* r = f_.Rec(kTabDrawPanels, i);
      std::string w = At("drawn panel", i);
      int32_t n = GetWord(r, dpanel::kButtonCount);
      if (n < 0 || n > dpanel::kMaxButtons) return Fail(w, "more than 20 buttons");
      for (int b = 0; b < n; ++b)
        if (!Stmt(w, GetWord(r, dpanel::kButtons + b * dpanel::kButtonSize + dpanel::kBtnClick))) return false;
      if (!Stmt(w, GetWord(r, dpanel::kClose)) || !Stmt(w, GetWord(r, dpanel::kPaint))) return false;
      int32_t first = GetWord(r, dpanel::kFirstItem), count = GetWord(r, dpanel::kItemCount);
      // A panel without items may hold any first item. Otherwise the whole run must fit: first 8
      // with count 3 needs at least 11 items.
      if (count < 0 || (count > 0 && (first < 0 || int64_t(first) + count > n_[kTabDrawItems])))
        return Fail(w, "drawing items past their table");
    }
    return true;
  }
  bool Forms() {
    for (int i = 0; i < n_[kTabForms]; ++i) {
      const uint8_t* r = f_.Rec(kTabForms, i);
      std::string w = At("form", i);
      int32_t n = GetWord(r, form::kFieldCount);
      if (n < 0 || n > form::kMaxFields) return Fail(w, "more than 100 fields");
      for (int k = 0; k < n; ++k) {
        const uint8_t* fld = r + form::kFields + k * form::kFieldSize;
        if (!Var(w, GetWord(fld, form::kFldVar))) return false;
        // Position and size are operand words rather than plain numbers, so calls in them are
        // followed as well.
        for (int off = form::kFldX; off <= form::kFldH; off += 4)
          if (!Operand(w, GetWord(fld, off))) return false;
        // The label offset is looked at only when its flag is set; without the flag the word may
        // hold anything.
        if (GetWord(fld, form::kFldLabelFlag) && !PoolOffset(w, GetWord(fld, form::kFldLabel), true))
          return false;
      }
      if (!Operand(w, GetWord(r, form::kWidth)) || !Operand(w, GetWord(r, form::kHeight))) return false;
      if (!PoolOffset(w, GetWord(r, form::kTitle), true)) return false;
      for (int off = form::kInit; off <= form::kKillFocus; off += 4)
        if (!Stmt(w, GetWord(r, off))) return false;
    }
    return true;
  }
  bool Groups() {
    for (int i = 0; i < n_[kTabGroups]; ++i)
      if (!Index(At("browser group", i), "browser", GetWord(f_.Rec(kTabGroups, i), group::kDefault), kTabBrowsers))
        return false;
    return true;
  }
  bool DrawItems() {
    for (int i = 0; i < n_[kTabDrawItems]; ++i) {
      const uint8_t* r = f_.Rec(kTabDrawItems, i);
      std::string w = At("drawing item", i);
      int32_t kind = GetWord(r, ditem::kKind);
      // The word at kText changes meaning with the kind: an operand word for kind 4, a direct pool
      // offset that must be present for kind 5.
      if (kind == 4 && (!Operand(w, GetWord(r, ditem::kText)) || !PoolOffset(w, GetWord(r, ditem::kFace), true)))
        return false;
      if (kind == 5 && !PoolOffset(w, GetWord(r, ditem::kText), false)) return false;
    }
    return true;
  }
  // The statements a statement leads to: its next one and the first of each
  // list nested in it (branches, loop bodies).
  void Successors(int s, std::vector<int32_t>& out) const {
    out.clear();
    const uint8_t* r = f_.Rec(kTabStmts, s);
    // The next link must stay first, even when it is -1, because Chains recognises it by position
    // 0.
    out.push_back(GetWord(r, stmt::kNext));
    int kind = GetWord(r, stmt::kKind);
    if (kind < 0 || kind >= kStmtKindCount) return;
    for (int j = 0; j < 7; ++j)
      if (StmtKindAt(kind).fields[j] == Fld::kStmt) out.push_back(GetWord(r, stmt::kA + 4 * j));
  }
  // Every statement list must end and no statement may run itself again from
  // inside: the next links and the nested lists together form no loop.
  // Depth-first, with an explicit stack (a list may be long).
  bool Chains() {
    int n = n_[kTabStmts];
    std::vector<uint8_t> state(size_t(n), 0);  // 0 unseen, 1 on the current walk, 2 done
    struct Frame {
      int s;
      std::vector<int32_t> next;
      size_t at;
    };
    std::vector<Frame> walk;
    // Every statement serves as a root unless already done, so loops among statements that nothing
    // else leads to are found too.
    for (int root = 0; root < n; ++root) {
      if (state[size_t(root)] != 0) continue;
      walk.push_back(Frame{root, {}, 0});
      Successors(root, walk.back().next);
      state[size_t(root)] = 1;
      while (!walk.empty()) {
        Frame& top = walk.back();
        // All successors are finished, so no loop runs through this statement and later walks can
        // skip it.
        if (top.at == top.next.size()) {
          state[size_t(top.s)] = 2;
          walk.pop_back();
          continue;
        }
        int32_t t = top.next[top.at];
        bool viaNext = top.at == 0;
        // Advance before pushing: push_back may move the frames and leave top dangling, so top is
        // not used after it.
        ++top.at;
        // -1 has to be ruled out before it is used as a position. Skipping finished statements
        // means each one is expanded only once, even when several lists share it.
        if (t == -1 || state[size_t(t)] == 2) continue;
        // Reaching a statement that is still on the walk closes a loop, as when 3 leads to 5 and 5
        // back to 3. The wording follows the link that closed it.
        if (state[size_t(t)] == 1)
          return Fail(At("statement", t), viaNext ? "the list loops back on itself" : "the statement contains itself");
        state[size_t(t)] = 1;
        walk.push_back(Frame{t, {}, 0});
        Successors(t, walk.back().next);
      }
    }
    return true;
  }

  const KsbFile& f_;
  int n_[kTableCount];
  // Both marks are negative so they cannot be confused with a height, which is at least 1, or with
  // the fault value 0.
  static constexpr int kUnseen = -1, kOnWalk = -2;
  std::vector<int> callHeight_;
  std::string why_;
};

}  // namespace

// The temporary verifier lives until Run has returned, and the reason is copied out before that.
// The result is 1 for a good file and 0 for a refused one; why may be null and is left untouched
// on success.
int VerifyKsb(const KsbFile& f, std::string* why) { return Verifier(f).Run(why); }

}  // namespace script
