// The script compiler's declarations: module fields, variables, handlers,
// commands, browser groups, browsers, forms, dialog panels and drawn panels.
#include "tools/ksc/compiler.h"

#include <algorithm>
#include <cstring>

#include "tools/ksc/compiler_impl.h"
#include "platform/sys/text.h"

namespace ksc {

using namespace script;

// An ordering only, with no test for equality: two names are the same when neither sorts before
// the other, which is how FindGroup uses it.
bool CaseLess::operator()(const std::string& a, const std::string& b) const {
  return plat::LessNoCase(a, b);
}

// Never steps past the last token, so at the end of the source it returns that token again and
// again, and parsing loops meet an unexpected token instead of running off the list.
const Token& Compiler::Next() {
  const Token& t = Peek();
  if (p_ + 1 < t_.size()) ++p_;
  return t;
}
// The kind is compared as well as the text, so a quoted ";" is not taken for punctuation.
bool Compiler::IsP(const char* p, int k) const { return Peek(k).kind == Tok::kPunct && Peek(k).text == p; }
bool Compiler::IsN(const char* n, int k) const { return Peek(k).kind == Tok::kName && Peek(k).text == n; }
// Consumes the token only on a match. That lets the parsers try one word after another in an
// else-if chain without having to step back.
bool Compiler::AcceptP(const char* p) {
  if (!IsP(p)) return false;
  Next();
  return true;
}
bool Compiler::AcceptN(const char* n) {
  if (!IsN(n)) return false;
  Next();
  return true;
}
void Compiler::ExpectP(const char* p) {
  // At the end of the source the next token has no text, so the "before" part of the message is
  // left out.
  if (!AcceptP(p)) Fail(std::string("expected '") + p + "'" + (Peek().text.empty() ? "" : " before '" + Peek().text + "'"));
}
void Compiler::ExpectN(const char* n) {
  if (!AcceptN(n)) Fail(std::string("expected '") + n + "'");
}
std::string Compiler::Name(const char* what) {
  if (Peek().kind != Tok::kName) Fail(std::string("expected ") + what);
  return Next().text;
}
// The length is counted in bytes. Callers that fill a fixed field pass its size less one, and
// those that use the text pool pass 1 << 20, or 1048576.
std::string Compiler::Str(const char* what, size_t maxLen) {
  if (Peek().kind != Tok::kString) Fail(std::string("expected ") + what + " in quotes");
  if (Peek().text.size() > maxLen)
    Fail(std::string(what) + " longer than " + std::to_string(maxLen) + " characters");
  return Next().text;
}
// The minus sign is a token of its own. The range covers signed and unsigned 32-bit numbers, so a
// value can be written either way: 4294967295 and -1 give the same word.
int32_t Compiler::Int(const char* what) {
  bool neg = AcceptP("-");
  if (Peek().kind != Tok::kNumber || Peek().isFloat) Fail(std::string("expected ") + what + " (a whole number)");
  double v = Next().number;
  if (neg) v = -v;
  if (v < -2147483648.0 || v > 4294967295.0) Fail(std::string(what) + " out of range");
  // Goes through int64_t because converting a double outside the target's range is undefined.
  // 4294967295.0 becomes 0xFFFFFFFF and then -1.
  return int32_t(uint32_t(int64_t(v)));
}

// Compiles in one pass: each declaration adds its record to file at once, and a name that may be
// declared later is left in fixups_. Errors are thrown as CompileError and caught in Compile.
void Compiler::Run() {
  file = KsbFile();
  while (Peek().kind != Tok::kEnd) TopLevel();
  // Has to come after the last declaration, when all the name maps are complete.
  Resolve();
}

namespace {
// Pairs an event word with the offset of its handler word in the file header.
struct HandlerName {
  const char* name;
  int off;
};
const HandlerName kHeaderHandlers[] = {
    {"accfilter", hdr::kAccFilter},         {"itemevent1", hdr::kItemEvent1},
    {"itemevent2", hdr::kItemEvent2},       {"firstrun", hdr::kFirstRun},
    {"load", hdr::kOnLoad},                 {"companyopen", hdr::kCompanyOpen},
    {"aftervouadd", hdr::kAfterVouAdd},     {"beforevouadd", hdr::kBeforeVouAdd},
    {"beforevoudelete", hdr::kBeforeVouDelete}, {"beforevouedit", hdr::kBeforeVouEdit},
    {"texthandler", hdr::kTextHandler},
};
// The position in this list is the type number that TypeKeyword returns and VarDecl stores, so the
// order must match the kType constants.
const char* const kTypeWords[kTypeCount] = {"amount", "boolean", "integer", "account", "cusdata",
                                            "voucher", "date", "string", "group", "file",
                                            "stmttable", "excel", "matrix", "layout", "database"};
}  // namespace

// Compiles one declaration. Each branch reads up to its own end, either a semicolon or the close
// of a block or handler, so the next call starts on a fresh word.
void Compiler::TopLevel() {
  // Taken before any word is consumed, so an error points to where the declaration begins.
  int line = Peek().line;
  if (AcceptN("version")) {
    int32_t v = Int("version");
    if (v != kVersionA && v != kVersionB) FailAt(line, "version must be 100000 or 100001");
    file.SetH(hdr::kVersion, v);
    ExpectP(";");
  } else if (AcceptN("module")) {
    Module();
  } else if (AcceptN("persistent")) {
    ExpectN("var");
    VarDecl(var::kPersistent, 0);
  } else if (AcceptN("external")) {
    ExpectN("var");
    VarDecl(0, 1);
  } else if (AcceptN("var")) {
    VarDecl(0, 0);
  } else if (AcceptN("on")) {
    std::string ev = Name("an event name");
    for (const HandlerName& h : kHeaderHandlers)
      if (ev == h.name) {
        // -1 marks an event without a handler, so any other value means that the event was already
        // defined.
        if (file.H(h.off) != -1) FailAt(line, "handler '" + ev + "' defined twice");
        file.SetH(h.off, Handler());
        // Leaves on a match, so the failure after the loop is reached only for an unknown event.
        return;
      }
    FailAt(line, "unknown event '" + ev + "'");
  } else if (AcceptN("eventvoucher")) {
    file.SetH(hdr::kVoucherVar, VarRef(kTypeVoucher));
    ExpectP(";");
  } else if (AcceptN("eventtexts")) {
    for (int i = 0; i < 3; ++i) {
      if (i) ExpectP(",");
      // The three variables lie in consecutive 4-byte words, at offsets 0, 4 and 8 from kTextVars.
      file.SetH(hdr::kTextVars + 4 * i, VarRef(kTypeString));
    }
    ExpectP(";");
  } else if (AcceptN("command")) {
    std::string name = Name("a command name");
    if (name.size() > 31) FailAt(line, "command name longer than 31 characters");
    if (cmds_.count(name)) FailAt(line, "command '" + name + "' defined twice");
    int r = file.Add(kTabCmds);
    cmds_[name] = r;
    PutText(file.Rec(kTabCmds, r), cmd::kName, cmd::kNameSize, name);
    // The handler is compiled before the record is fetched for writing, as compiling it can add to
    // the file and a pointer taken earlier might no longer hold.
    int first = Handler();
    PutWord(file.Rec(kTabCmds, r), cmd::kFirst, first);
  } else if (AcceptN("group")) {
    GroupDecl();
  } else if (AcceptN("browser")) {
    Browser();
  } else if (AcceptN("form")) {
    Form();
  } else if (AcceptN("panel")) {
    Panel();
  } else if (AcceptN("drawpanel")) {
    DrawPanel();
  } else {
    Fail("unexpected '" + Peek().text + "' at the top level");
  }
}

// Returns the index of the matching word. Fail throws, so there is no value to return after it.
int Compiler::TypeKeyword() {
  for (int i = 0; i < kTypeCount; ++i)
    if (AcceptN(kTypeWords[i])) return i;
  Fail("expected a type (amount, boolean, integer, account, cusdata, voucher, date, string, group, "
       "file, stmttable, excel, matrix, layout, database)");
}

// One type, storage and external flag apply to every name in a comma-separated list, while each
// name has its own optional start value.
void Compiler::VarDecl(int storage, int external) {
  int type = TypeKeyword();
  do {
    int line = Peek().line;
    std::string name = Name("a variable name");
    if (name.size() > 31) FailAt(line, "variable name longer than 31 characters");
    if (vars_.count(name)) FailAt(line, "variable '" + name + "' declared twice");
    // Variables share their spelling with built-in functions and statement words, so those names
    // are refused here to keep later parsing unambiguous.
    if (FindBuiltin(name) >= 0) FailAt(line, "'" + name + "' is the name of a built-in function");
    if (IsStatementWord(name)) FailAt(line, "'" + name + "' is a statement word");
    int r = file.Add(kTabVars);
    uint8_t* rec = file.Rec(kTabVars, r);
    PutText(rec, var::kName, var::kNameSize, name);
    PutWord(rec, var::kType, type);
    PutWord(rec, var::kStorage, storage);
    PutWord(rec, var::kExternal, external);
    vars_[name] = r;
    if (AcceptP("=")) {
      bool neg = AcceptP("-");
      int l2 = Peek().line;
      if (AcceptN("true") || AcceptN("false")) {
        if (type != kTypeBool) FailAt(l2, "true and false are boolean values");
        // AcceptN has already moved on, so the word that matched is the token before p_. true is
        // stored as 1 and false as 0.
        PutWord(rec, var::kValue, t_[p_ - 1].text == "true");
      } else {
        if (Peek().kind != Tok::kNumber) FailAt(l2, "a variable starts with a number only (texts and objects start empty)");
        const Token& t = Next();
        double v = neg ? -t.number : t.number;
        if (type == kTypeAmount) {
          // An amount is stored as the 8 bytes of a double, low word first. For 1.0 the bits are
          // 0x3FF0000000000000, so the first word is 0 and the second 0x3FF00000.
          uint64_t bits;
          std::memcpy(&bits, &v, 8);
          PutWord(rec, var::kValue, int32_t(uint32_t(bits)));
          PutWord(rec, var::kValue + 4, int32_t(uint32_t(bits >> 32)));
        } else if (type == kTypeInt || type == kTypeBool || type == kTypeAccount || type == kTypeDate ||
                   type == kTypeGroup) {
          // Checks how the number was written, so a value with a fraction is refused for these
          // types instead of being cut short.
          if (t.isFloat) FailAt(l2, "a whole number is needed for a " + std::string(TypeName(type)));
          PutWord(rec, var::kValue, int32_t(int64_t(v)));
        } else {
          FailAt(l2, std::string(TypeName(type)) + " variables start empty");
        }
      }
    } else if (type == kTypeAccount || type == kTypeDate || type == kTypeGroup) {
      PutWord(rec, var::kValue, -1);  // none / the bad date
    }
  } while (AcceptP(","));
  ExpectP(";");
}

// The settings follow one another without separators and in any order until the semicolon. If one
// is given twice, the later value replaces the earlier.
void Compiler::Module() {
  int line = Peek().line;
  while (!AcceptP(";")) {
    if (AcceptN("key")) file.SetH(hdr::kModuleKey, Int("module key"));
    else if (AcceptN("title")) PutText(file.header.data(), hdr::kTitle, hdr::kTitleSize, Str("module title", hdr::kTitleSize - 1));
    else if (AcceptN("note")) PutText(file.header.data(), hdr::kNote, hdr::kNoteSize, Str("module note", hdr::kNoteSize - 1));
    else if (AcceptN("words")) {
      // This setting takes two whole numbers in a row.
      file.SetH(hdr::kModuleA, Int("module word"));
      file.SetH(hdr::kModuleB, Int("module word"));
    } else {
      FailAt(line, "module takes key, title, note and words");
    }
  }
}

// Searches the group table itself, ignoring case, and returns the record index or -1. There is no
// separate map of groups, so the duplicate check, the browsers and Resolve all come here.
int Compiler::FindGroup(const std::string& name) const {
  for (int i = 0; i < file.Count(kTabGroups); ++i)
    if (!CaseLess()(name, GetText(file.Rec(kTabGroups, i), group::kName, group::kNameSize)) &&
        !CaseLess()(GetText(file.Rec(kTabGroups, i), group::kName, group::kNameSize), name))
      return i;
  return -1;
}

// Groups and browsers can refer to each other. A browser needs its group to be defined already, so
// the group's reference to its default browser is the one that is put off until Resolve.
void Compiler::GroupDecl() {
  int line = Peek().line;
  std::string name = Str("group name", group::kNameSize - 1);
  if (FindGroup(name) >= 0) FailAt(line, "browser group '" + name + "' defined twice");
  int r = file.Add(kTabGroups);
  PutText(file.Rec(kTabGroups, r), group::kName, group::kNameSize, name);
  // -1 stands for no default browser and remains if the clause is left out.
  PutWord(file.Rec(kTabGroups, r), group::kDefault, -1);
  if (AcceptN("default")) {
    int l2 = Peek().line;
    fixups_.push_back({kTabGroups, r, group::kDefault, kTabBrowsers, Name("a browser name"), l2});
  }
  ExpectP(";");
}

// The name is registered before the body is read. Columns and options are kept in fixed slots
// inside the record, with their counts beside them.
void Compiler::Browser() {
  int line = Peek().line;
  std::string name = Name("a browser name");
  if (name.size() > size_t(brw::kNameSize - 1)) FailAt(line, "browser name longer than 30 characters");
  if (browsers_.count(name)) FailAt(line, "browser '" + name + "' defined twice");
  int r = file.Add(kTabBrowsers);
  browsers_[name] = r;
  // Fetches the record afresh at each use, so no pointer is kept across calls that add to the
  // file. The other block parsers do the same.
  auto rec = [&] { return file.Rec(kTabBrowsers, r); };
  PutText(rec(), brw::kName, brw::kNameSize, name);
  // Sets each 4-byte word from kParam through kGroup to -1, for no handler and no group. It relies
  // on these fields lying next to each other in the record.
  for (int off = brw::kParam; off <= brw::kGroup; off += 4) PutWord(rec(), off, -1);
  ExpectP("{");
  while (!AcceptP("}")) {
    int l = Peek().line;
    if (AcceptN("mode")) {
      PutText(rec(), brw::kMode, brw::kModeSize, Str("mode name", brw::kModeSize - 1));
    } else if (AcceptN("group")) {
      std::string g = Str("group name", group::kNameSize - 1);
      int gi = FindGroup(g);
      if (gi < 0) FailAt(l, "browser group '" + g + "' is not defined (define groups before their browsers)");
      PutWord(rec(), brw::kGroup, gi);
    } else if (AcceptN("id")) {
      PutWord(rec(), brw::kId, Int("browser id"));
    } else if (AcceptN("version")) {
      PutWord(rec(), brw::kVersion, Int("browser version"));
    } else if (AcceptN("paramtext")) {
      // The text is pooled into a local first, so that the record is fetched only after the pool
      // has grown.
      int32_t off = PoolText(Str("parameter text", 1u << 20));
      PutWord(rec(), brw::kParamText, off);
    } else if (AcceptN("column")) {
      int n = GetWord(rec(), brw::kColCount);
      if (n >= brw::kMaxCols) FailAt(l, "a browser has at most 30 static columns");
      // The count is also the index of the next free slot: with two columns present, the third
      // starts at kCols + 2 * kColSize.
      int base = brw::kCols + n * brw::kColSize;
      PutText(rec(), base + brw::kColTitle, brw::kColTitleSize, Str("column title", brw::kColTitleSize - 1));
      int32_t type = Int("column type");
      if (type < 0 || type > 17) FailAt(l, "column type must be 0 to 17");
      PutWord(rec(), base + brw::kColType, type);
      while (!AcceptP(";")) {
        if (AcceptN("width")) PutWord(rec(), base + brw::kColWidth, Int("width"));
        else if (AcceptN("keywords"))
          PutText(rec(), base + brw::kColKeywords, brw::kColKeywordsSize, Str("keywords", brw::kColKeywordsSize - 1));
        else Fail("a column takes width and keywords");
      }
      // Raised only after the whole column has been read. The loop above has already taken the
      // semicolon, so the branch must skip the check at the end of the outer loop.
      PutWord(rec(), brw::kColCount, n + 1);
      continue;
    } else if (AcceptN("option")) {
      int n = GetWord(rec(), brw::kOptCount);
      if (n >= brw::kMaxOpts) FailAt(l, "a browser has at most 20 options");
      int32_t cap = PoolText(Str("option caption", 1u << 20));
      // An option without a default clause starts at 0.
      int32_t def = 0;
      if (AcceptN("default")) def = Int("default value");
      PutWord(rec(), brw::kOpts + n * brw::kOptSize, cap);
      PutWord(rec(), brw::kOpts + n * brw::kOptSize + 4, def);
      PutWord(rec(), brw::kOptCount, n + 1);
    } else if (AcceptN("on")) {
      static const std::pair<const char*, int> kEv[] = {
          {"param", brw::kParam},   {"columns", brw::kColumns}, {"perrun", brw::kPerRun},
          {"setup", brw::kSetup},   {"command", brw::kCommand}, {"attrib", brw::kAttrib},
          {"rows", brw::kRows}};
      std::string ev = Name("a browser event");
      int off = -1;
      for (auto& e : kEv)
        if (ev == e.first) off = e.second;
      if (off < 0) FailAt(l, "unknown browser event '" + ev + "'");
      int first = Handler();
      PutWord(rec(), off, first);
      // A handler ends by itself and no semicolon follows it, so the check below is skipped.
      continue;
    } else {
      Fail("unexpected '" + Peek().text + "' in a browser");
    }
    ExpectP(";");
  }
}

void Compiler::Form() {
  int line = Peek().line;
  std::string name = Name("a form name");
  if (name.size() > 31) FailAt(line, "form name longer than 31 characters");
  if (forms_.count(name)) FailAt(line, "form '" + name + "' defined twice");
  int r = file.Add(kTabForms);
  forms_[name] = r;
  auto rec = [&] { return file.Rec(kTabForms, r); };
  PutText(rec(), form::kName, form::kNameSize, name);
  PutWord(rec(), form::kWidth, -1);
  PutWord(rec(), form::kHeight, -1);
  PutWord(rec(), form::kTitle, -1);
  // The event words from kInit through kKillFocus are contiguous, and -1 in them means no handler.
  for (int off = form::kInit; off <= form::kKillFocus; off += 4) PutWord(rec(), off, -1);
  ExpectP("{");
  while (!AcceptP("}")) {
    int l = Peek().line;
    if (AcceptN("title")) {
      PutWord(rec(), form::kTitle, PoolText(Str("form title", 1u << 20)));
    } else if (AcceptN("width") || AcceptN("height")) {
      // Either word may have matched, so the consumed token is looked at again to tell which field
      // to fill.
      bool w = t_[p_ - 1].text == "width";
      NodeP e = Expr();
      // Sizes and positions in a form are integer expressions turned into operands, whereas a
      // drawn panel takes plain numbers only.
      PutWord(rec(), w ? form::kWidth : form::kHeight, Operand(*e, kTypeInt, nullptr));
    } else if (AcceptN("field")) {
      int n = GetWord(rec(), form::kFieldCount);
      if (n >= form::kMaxFields) FailAt(l, "a form has at most 100 fields");
      // Slot n of the fixed field array. The clauses after it must come in the order variable, at
      // x, y, size w, h, with the label last and optional.
      int base = form::kFields + n * form::kFieldSize;
      PutWord(rec(), base + form::kFldVar, VarRef());
      ExpectN("at");
      NodeP x = Expr();
      PutWord(rec(), base + form::kFldX, Operand(*x, kTypeInt, nullptr));
      ExpectP(",");
      NodeP y = Expr();
      PutWord(rec(), base + form::kFldY, Operand(*y, kTypeInt, nullptr));
      ExpectN("size");
      NodeP w = Expr();
      PutWord(rec(), base + form::kFldW, Operand(*w, kTypeInt, nullptr));
      ExpectP(",");
      NodeP h = Expr();
      PutWord(rec(), base + form::kFldH, Operand(*h, kTypeInt, nullptr));
      // Without a label the text offset stays -1 and the flag is not set.
      PutWord(rec(), base + form::kFldLabel, -1);
      if (AcceptN("label")) {
        PutWord(rec(), base + form::kFldLabelFlag, 1);
        PutWord(rec(), base + form::kFldLabel, PoolText(Str("label", 1u << 20)));
      }
      PutWord(rec(), form::kFieldCount, n + 1);
    } else if (AcceptN("on")) {
      static const std::pair<const char*, int> kEv[] = {{"init", form::kInit}, {"ok", form::kOk},
          {"list", form::kList}, {"setfocus", form::kSetFocus}, {"killfocus", form::kKillFocus}};
      std::string ev = Name("a form event");
      int off = -1;
      for (auto& e : kEv)
        if (ev == e.first) off = e.second;
      if (off < 0) FailAt(l, "unknown form event '" + ev + "'");
      int first = Handler();
      PutWord(rec(), off, first);
      continue;
    } else {
      Fail("unexpected '" + Peek().text + "' in a form");
    }
    ExpectP(";");
  }
}

// A dialog panel is known by its template number, not by a name. Both kinds of entry end
// themselves, the bind list with its own semicolon, so this loop has no common check at its end.
void Compiler::Panel() {
  int32_t key = Int("dialog template id");
  int r = file.Add(kTabPanels);
  auto rec = [&] { return file.Rec(kTabPanels, r); };
  PutWord(rec(), panel::kKey, key);
  for (int off = panel::kShow; off <= panel::kValidate; off += 4) PutWord(rec(), off, -1);
  PutWord(rec(), panel::kFailCtl, -1);
  ExpectP("{");
  while (!AcceptP("}")) {
    int l = Peek().line;
    if (AcceptN("bind")) {
      do {
        // The count lives in the record, so several bind lists in one panel add up toward the
        // limit of 20. The third variable goes to kVars + 8.
        int n = GetWord(rec(), panel::kVarCount);
        if (n >= panel::kMaxVars) FailAt(l, "a dialog panel binds at most 20 variables");
        PutWord(rec(), panel::kVars + 4 * n, VarRef());
        PutWord(rec(), panel::kVarCount, n + 1);
      } while (AcceptP(","));
      ExpectP(";");
    } else if (AcceptN("on")) {
      static const std::pair<const char*, int> kEv[] = {{"show", panel::kShow},
          {"killfocus", panel::kKillFocus}, {"setfocus", panel::kSetFocus}, {"click", panel::kClick},
          {"validate", panel::kValidate}};
      std::string ev = Name("a panel event");
      int off = -1;
      for (auto& e : kEv)
        if (ev == e.first) off = e.second;
      if (off < 0) FailAt(l, "unknown panel event '" + ev + "'");
      int first = Handler();
      PutWord(rec(), off, first);
    } else {
      Fail("unexpected '" + Peek().text + "' in a dialog panel");
    }
  }
}

// Buttons are kept inside the panel's record, but drawing items go to a table shared by all drawn
// panels. The panel holds only the index of its first item and their number.
void Compiler::DrawPanel() {
  int line = Peek().line;
  std::string name = Name("a drawn panel name");
  if (name.size() > 31) FailAt(line, "drawn panel name longer than 31 characters");
  if (dpanels_.count(name)) FailAt(line, "drawn panel '" + name + "' defined twice");
  int r = file.Add(kTabDrawPanels);
  dpanels_[name] = r;
  auto rec = [&] { return file.Rec(kTabDrawPanels, r); };
  PutText(rec(), dpanel::kName, dpanel::kNameSize, name);
  PutWord(rec(), dpanel::kClose, -1);
  PutWord(rec(), dpanel::kPaint, -1);
  // The next item added will get this index: with 7 items already in the table, this panel's items
  // start at 7.
  PutWord(rec(), dpanel::kFirstItem, file.Count(kTabDrawItems));
  ExpectP("{");
  while (!AcceptP("}")) {
    int l = Peek().line;
    if (AcceptN("size")) {
      PutWord(rec(), dpanel::kWidth, Int("width"));
      ExpectP(",");
      PutWord(rec(), dpanel::kHeight, Int("height"));
    } else if (AcceptN("background")) {
      PutWord(rec(), dpanel::kBackground, Int("colour"));
    } else if (AcceptN("button")) {
      int n = GetWord(rec(), dpanel::kButtonCount);
      if (n >= dpanel::kMaxButtons) FailAt(l, "a drawn panel has at most 20 buttons");
      int base = dpanel::kButtons + n * dpanel::kButtonSize;
      PutText(rec(), base + dpanel::kBtnCaption, dpanel::kBtnCaptionSize, Str("caption", dpanel::kBtnCaptionSize - 1));
      ExpectN("at");
      PutWord(rec(), base + dpanel::kBtnX, Int("x"));
      ExpectP(",");
      PutWord(rec(), base + dpanel::kBtnY, Int("y"));
      ExpectN("size");
      PutWord(rec(), base + dpanel::kBtnW, Int("width"));
      ExpectP(",");
      PutWord(rec(), base + dpanel::kBtnH, Int("height"));
      PutWord(rec(), dpanel::kButtonCount, n + 1);
      // The click handler follows straight after the button's size, so a button has no semicolon
      // of its own.
      int first = Handler();
      PutWord(rec(), base + dpanel::kBtnClick, first);
      continue;
    } else if (AcceptN("on")) {
      std::string ev = Name("a drawn panel event");
      if (ev != "close" && ev != "paint") FailAt(l, "unknown drawn panel event '" + ev + "'");
      int first = Handler();
      PutWord(rec(), ev == "close" ? dpanel::kClose : dpanel::kPaint, first);
      continue;
    } else if (IsN("rect") || IsN("line") || IsN("frame") || IsN("text") || IsN("bitmap") || IsN("item")) {
      // The condition only looked at the word, so it is consumed here and kept to choose the kind.
      std::string k = Next().text;
      // First index plus count must be the end of the table, or the new item would fall outside
      // the panel's range. With a first index of 7 and 2 items, the table must hold 9.
      if (GetWord(rec(), dpanel::kFirstItem) + GetWord(rec(), dpanel::kItemCount) != file.Count(kTabDrawItems))
        FailAt(l, "drawing items of a panel must follow each other");
      int it = file.Add(kTabDrawItems);
      uint8_t* d = file.Rec(kTabDrawItems, it);
      if (k == "item") {
        // The raw form gives the 11 words of the item directly, stored in order 4 bytes apart.
        for (int i = 0; i < 11; ++i) {
          if (i) ExpectP(",");
          PutWord(d, 4 * i, Int("item word"));
        }
      } else {
        // The numbering matters below: kinds 4 and 5, text and bitmap, carry a text word and use
        // the "at ... size" form.
        int kind = k == "rect" ? 1 : k == "line" ? 2 : k == "frame" ? 3 : k == "text" ? 4 : 5;
        PutWord(d, ditem::kKind, kind);
        PutWord(d, ditem::kFace, -1);
        if (kind == 4) {
          NodeP e = Expr();
          int32_t op = Operand(*e, kTypeString, nullptr);
          // The record is fetched again because compiling the expression can add to the file and
          // leave d out of date. The bitmap and face texts need the same after PoolText.
          d = file.Rec(kTabDrawItems, it);
          PutWord(d, ditem::kText, op);
          ExpectN("at");
        } else if (kind == 5) {
          int32_t off = PoolText(Str("bitmap file name", 1u << 20));
          d = file.Rec(kTabDrawItems, it);
          PutWord(d, ditem::kText, off);
          ExpectN("at");
        }
        for (int i = 0; i < 4; ++i) {
          // Gives two spellings of the same four words: "rect 10, 20, 100, 16" uses commas
          // throughout, while a text is written "at 10, 20 size 100, 16". Before the first number
          // nothing is expected here.
          if (i == 2 && kind >= 4) ExpectN("size");
          else if (i) ExpectP(",");
          PutWord(d, ditem::kX + 4 * i, Int("coordinate"));
        }
        // Only looks at the semicolon and leaves it for the check at the end of the outer loop.
        while (!IsP(";")) {
          if (AcceptN("pen")) PutWord(d, ditem::kPen, Int("pen width"));
          else if (AcceptN("colour")) PutWord(d, ditem::kColour, Int("colour"));
          else if (AcceptN("align")) PutWord(d, ditem::kAlign, Int("alignment"));
          else if (AcceptN("height")) PutWord(d, ditem::kFontHeight, Int("font height"));
          else if (AcceptN("face")) {
            int32_t off = PoolText(Str("font face", 1u << 20));
            d = file.Rec(kTabDrawItems, it);
            PutWord(d, ditem::kFace, off);
          } else Fail("a drawing item takes pen, colour, align, face and height");
        }
      }
      uint8_t* pr = file.Rec(kTabDrawPanels, r);
      // Counted once the item is complete, which keeps first index plus count equal to the table's
      // size for the next item.
      PutWord(pr, dpanel::kItemCount, GetWord(pr, dpanel::kItemCount) + 1);
    } else {
      Fail("unexpected '" + Peek().text + "' in a drawn panel");
    }
    ExpectP(";");
  }
}

// Fills in the references that were left open during parsing. Each fixup says which table the name
// belongs to and which word of which record receives the index found.
void Compiler::Resolve() {
  for (const Fixup& x : fixups_) {
    // Stays -1 if the name is not found, and the check after the switch then reports it with the
    // line where the name was used.
    int v = -1;
    const char* what = "";
    switch (x.what) {
      case kTabCmds: what = "command"; if (cmds_.count(x.name)) v = cmds_.at(x.name); break;
      case kTabBrowsers: what = "browser"; if (browsers_.count(x.name)) v = browsers_.at(x.name); break;
      case kTabDrawPanels: what = "drawn panel"; if (dpanels_.count(x.name)) v = dpanels_.at(x.name); break;
      case kTabForms: what = "form"; if (forms_.count(x.name)) v = forms_.at(x.name); break;
      case kTabGroups: what = "browser group"; v = FindGroup(x.name); break;
      default: break;
    }
    if (v < 0) FailAt(x.line, std::string("unknown ") + what + " '" + x.name + "'");
    PutWord(file.Rec(x.table, x.rec), x.off, v);
  }
}

// Returns true and sets *out only if reading the tokens, compiling and the final check all
// succeed. Otherwise it returns false with the reason in *error, and *out is left as it was.
bool Compile(std::string_view source, const std::string& name, KsbFile* out, std::string* error) {
  std::vector<Token> toks;
  std::string lexError;
  if (!Tokenize(source, &toks, &lexError)) {
    *error = name + ":" + lexError.substr(5);  // "line N: ..." -> "name:N: ..."
    return false;
  }
  Compiler c(std::move(toks));
  try {
    c.Run();
  } catch (const CompileError& e) {
    *error = name + ":" + std::to_string(e.line) + ": " + e.what();
    return false;
  }
  std::string why;
  // Checks the finished tables as a whole. A failure here has no source line to report, so the
  // message carries the name only.
  if (!VerifyKsb(c.file, &why)) {
    *error = name + ": compiled file fails its check: " + why;
    return false;
  }
  *out = std::move(c.file);
  return true;
}

}  // namespace ksc
