// The readable listing of a compiled script file and the assembler that reads
// it back. Every field of every record is described once here; a record is
// listed as "<table> <index> field=value ..." with zero fields left out, so
// assembling a listing rebuilds the same bytes.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "script/format/builtin_table.h"
#include "script/format/ksb_file.h"
#include "script/format/stmt_kinds.h"

namespace script {
namespace {

enum class FK { kWord, kOp, kText, kRaw8 };
struct FieldDesc {
  std::string name;
  int off;
  FK kind;
  int width;  // bytes
};
using Fields = std::vector<FieldDesc>;

void Word(Fields& f, const std::string& name, int off) { f.push_back({name, off, FK::kWord, 4}); }
void Op(Fields& f, const std::string& name, int off) { f.push_back({name, off, FK::kOp, 4}); }
void Text(Fields& f, const std::string& name, int off, int w) { f.push_back({name, off, FK::kText, w}); }

Fields HeaderFields() {
  Fields f;
  Word(f, "version", hdr::kVersion);
  for (int i = 0; i < 3; ++i) Word(f, "reserved" + std::to_string(i), 4 + 4 * i);
  Word(f, "moduleA", hdr::kModuleA);
  Word(f, "moduleB", hdr::kModuleB);
  Text(f, "title", hdr::kTitle, hdr::kTitleSize);
  Text(f, "note", hdr::kNote, hdr::kNoteSize);
  Word(f, "moduleKey", hdr::kModuleKey);
  for (int i = 0; i < kTableCount; ++i) Word(f, "addr" + std::to_string(i), hdr::kAddrs + 4 * i);
  const char* names[] = {"accFilter",    "itemEvent1",   "itemEvent2",      "firstRun",
                         "onLoad",       "companyOpen",  "afterVouAdd",     "beforeVouAdd",
                         "beforeVouDelete", "beforeVouEdit", "voucherVar", "textHandler",
                         "textVar0",     "textVar1",     "textVar2"};
  for (int i = 0; i < 15; ++i) Word(f, names[i], hdr::kAccFilter + 4 * i);
  return f;
}

Fields TableFields(int t) {
  Fields f;
  switch (t) {
    case kTabVars:
      Text(f, "name", var::kName, var::kNameSize);
      Word(f, "type", var::kType);
      Word(f, "storage", var::kStorage);
      Word(f, "external", var::kExternal);
      for (int i = 0; i < 3; ++i) Word(f, "reserved" + std::to_string(i), 44 + 4 * i);
      f.push_back({"value", var::kValue, FK::kRaw8, 8});
      break;
    case kTabOperands:
      Op(f, "word", 0);
      break;
    case kTabPanels:
      Word(f, "key", panel::kKey);
      Word(f, "show", panel::kShow);
      Word(f, "killFocus", panel::kKillFocus);
      Word(f, "setFocus", panel::kSetFocus);
      Word(f, "click", panel::kClick);
      Word(f, "validate", panel::kValidate);
      Word(f, "failCtl", panel::kFailCtl);
      Word(f, "varCount", panel::kVarCount);
      for (int i = 0; i < panel::kMaxVars; ++i) Word(f, "var" + std::to_string(i), panel::kVars + 4 * i);
      Word(f, "window", panel::kWindow);
      Word(f, "data", panel::kData);
      break;
    case kTabStmts:
      Word(f, "kind", stmt::kKind);
      Word(f, "next", stmt::kNext);
      Word(f, "ref", stmt::kRef);
      Word(f, "runs", stmt::kRunCount);
      Word(f, "ms", stmt::kDuration);
      for (int i = 0; i < 7; ++i) Op(f, std::string(1, char('A' + i)), stmt::kA + 4 * i);
      break;
    case kTabExprs:
      Op(f, "left", expr::kLeft);
      Op(f, "right", expr::kRight);
      Word(f, "op", expr::kOp);
      break;
    case kTabReserved:
      for (int i = 0; i < 3; ++i) Word(f, "w" + std::to_string(i), 4 * i);
      break;
    case kTabCmds:
      Text(f, "name", cmd::kName, cmd::kNameSize);
      Word(f, "first", cmd::kFirst);
      break;
    case kTabBrowsers: {
      Text(f, "name", brw::kName, brw::kNameSize);
      Text(f, "mode", brw::kMode, brw::kModeSize);
      const char* h[] = {"param", "paramText", "columns", "perRun", "setup", "command", "attrib",
                         "rows", "group", "colCount"};
      for (int i = 0; i < 10; ++i) Word(f, h[i], brw::kParam + 4 * i);
      for (int c = 0; c < brw::kMaxCols; ++c) {
        int base = brw::kCols + c * brw::kColSize;
        std::string p = "col" + std::to_string(c) + ".";
        Text(f, p + "title", base + brw::kColTitle, brw::kColTitleSize);
        Word(f, p + "type", base + brw::kColType);
        Word(f, p + "width", base + brw::kColWidth);
        Text(f, p + "keywords", base + brw::kColKeywords, brw::kColKeywordsSize);
      }
      Word(f, "optCount", brw::kOptCount);
      for (int o = 0; o < brw::kMaxOpts; ++o) {
        int base = brw::kOpts + o * brw::kOptSize;
        Word(f, "opt" + std::to_string(o) + ".caption", base);
        Word(f, "opt" + std::to_string(o) + ".default", base + 4);
      }
      Word(f, "id", brw::kId);
      Word(f, "version", brw::kVersion);
      break;
    }
    case kTabDrawPanels:
      Text(f, "name", dpanel::kName, dpanel::kNameSize);
      Word(f, "buttonCount", dpanel::kButtonCount);
      for (int b = 0; b < dpanel::kMaxButtons; ++b) {
        int base = dpanel::kButtons + b * dpanel::kButtonSize;
        std::string p = "btn" + std::to_string(b) + ".";
        Text(f, p + "caption", base + dpanel::kBtnCaption, dpanel::kBtnCaptionSize);
        Word(f, p + "click", base + dpanel::kBtnClick);
        Word(f, p + "x", base + dpanel::kBtnX);
        Word(f, p + "y", base + dpanel::kBtnY);
        Word(f, p + "w", base + dpanel::kBtnW);
        Word(f, p + "h", base + dpanel::kBtnH);
      }
      Word(f, "reserved", dpanel::kClose - 4);
      Word(f, "close", dpanel::kClose);
      Word(f, "paint", dpanel::kPaint);
      Word(f, "width", dpanel::kWidth);
      Word(f, "height", dpanel::kHeight);
      Word(f, "background", dpanel::kBackground);
      Word(f, "firstItem", dpanel::kFirstItem);
      Word(f, "itemCount", dpanel::kItemCount);
      Word(f, "closeFlag", dpanel::kCloseFlag);
      break;
    case kTabForms:
      Text(f, "name", form::kName, form::kNameSize);
      Word(f, "fieldCount", form::kFieldCount);
      for (int i = 0; i < form::kMaxFields; ++i) {
        int base = form::kFields + i * form::kFieldSize;
        std::string p = "fld" + std::to_string(i) + ".";
        Word(f, p + "var", base + form::kFldVar);
        Op(f, p + "x", base + form::kFldX);
        Op(f, p + "y", base + form::kFldY);
        Op(f, p + "w", base + form::kFldW);
        Op(f, p + "h", base + form::kFldH);
        Word(f, p + "labelFlag", base + form::kFldLabelFlag);
        Word(f, p + "label", base + form::kFldLabel);
      }
      Word(f, "reserved", form::kWidth - 4);
      Op(f, "width", form::kWidth);
      Op(f, "height", form::kHeight);
      Word(f, "title", form::kTitle);
      Word(f, "init", form::kInit);
      Word(f, "ok", form::kOk);
      Word(f, "list", form::kList);
      Word(f, "setFocus", form::kSetFocus);
      Word(f, "killFocus", form::kKillFocus);
      Word(f, "okFlag", form::kOkFlag);
      Word(f, "failing", form::kFailing);
      break;
    case kTabGroups:
      Text(f, "name", group::kName, group::kNameSize);
      Word(f, "default", group::kDefault);
      break;
    case kTabDrawItems: {
      const char* n[] = {"kind", "x", "y", "w", "h", "pen", "colour", "text", "align", "face", "fontHeight"};
      for (int i = 0; i < 11; ++i) Word(f, n[i], 4 * i);
      break;
    }
    default:
      break;
  }
  return f;
}

const char* const kTableNames[kTableCount] = {"var",  "operand", "panel",   "stmt",   "expr",
                                              "reserved", "pool", "cmd",   "browser", "dpanel",
                                              "form", "group",   "ditem"};

const Fields& FieldsOf(int t) {
  static const std::vector<Fields> all = [] {
    std::vector<Fields> v;
    for (int i = 0; i < kTableCount; ++i) v.push_back(TableFields(i));
    v.push_back(HeaderFields());
    return v;
  }();
  return all[t < 0 ? kTableCount : t];
}

std::string Quote(const uint8_t* b, size_t n) {
  std::string out = "\"";
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = b[i];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c >= 32 && c < 127) {
      out += char(c);
    } else {
      char tmp[8];
      std::snprintf(tmp, sizeof tmp, "\\x%02x", c);
      out += tmp;
    }
  }
  return out + "\"";
}

// Lists the non-zero fields of one record.
void ListFields(std::ostringstream& os, const Fields& fields, const uint8_t* rec, bool all) {
  for (const FieldDesc& d : fields) {
    const uint8_t* p = rec + d.off;
    bool zero = true;
    for (int i = 0; i < d.width; ++i) zero = zero && p[i] == 0;
    if (zero && !all) continue;
    os << ' ' << d.name << '=';
    switch (d.kind) {
      case FK::kWord:
        os << GetWord(rec, d.off);
        break;
      case FK::kOp: {
        char tmp[16];
        std::snprintf(tmp, sizeof tmp, "0x%08x", uint32_t(GetWord(rec, d.off)));
        os << tmp;
        break;
      }
      case FK::kRaw8: {
        char tmp[24];
        uint64_t v = uint32_t(GetWord(rec, d.off)) | (uint64_t(uint32_t(GetWord(rec, d.off + 4))) << 32);
        std::snprintf(tmp, sizeof tmp, "0x%016llx", (unsigned long long)v);
        os << tmp;
        break;
      }
      case FK::kText: {
        size_t n = 0;
        while (n < size_t(d.width) && p[n]) ++n;
        bool tailZero = true;
        for (size_t i = n; i < size_t(d.width); ++i) tailZero = tailZero && p[i] == 0;
        // A text with bytes after its terminator is listed whole.
        os << (tailZero ? Quote(p, n) : "raw" + Quote(p, size_t(d.width)));
        break;
      }
    }
  }
}

// Explains an operand word in a trailing comment.
std::string OperandNote(int32_t op) {
  if (op == kNoOperand) return "absent";
  switch (OperandKind(op)) {
    case 0: return "var " + std::to_string(OperandVar(op));
    case 1: {
      int row = CallRow(op);
      std::string name = row < kBuiltinCount ? BuiltinAt(row).name : "?";
      return "call " + name + " args@" + std::to_string(CallFirstArg(op));
    }
    case 2: return "text @" + std::to_string(PoolOffset(op));
    default: return "invalid";
  }
}

}  // namespace

std::string Disassemble(const KsbFile& f) {
  std::ostringstream os;
  os << "header";
  ListFields(os, FieldsOf(-1), f.header.data(), false);
  os << '\n';
  for (int t = 0; t < kTableCount; ++t) {
    if (t == kTabPool) {
      const std::vector<uint8_t>& pool = f.tables[t];
      size_t start = 0;
      while (start < pool.size()) {
        size_t end = start;
        while (end < pool.size() && pool[end]) ++end;
        if (end == pool.size()) {
          os << "pooltail " << start << ' ' << Quote(pool.data() + start, end - start) << '\n';
          break;
        }
        os << "pool " << start << ' ' << Quote(pool.data() + start, end - start) << '\n';
        start = end + 1;
      }
      continue;
    }
    for (int i = 0; i < f.Count(t); ++i) {
      const uint8_t* rec = f.Rec(t, i);
      os << kTableNames[t] << ' ' << i;
      if (t == kTabStmts) {
        int kind = GetWord(rec, stmt::kKind);
        if (kind >= 0 && kind < kStmtKindCount) os << " (" << StmtKindAt(kind).keyword << ')';
      }
      ListFields(os, FieldsOf(t), rec, false);
      if (t == kTabOperands) os << "  ; " << OperandNote(GetWord(rec, 0));
      if (t == kTabExprs)
        os << "  ; " << OperandNote(GetWord(rec, expr::kLeft)) << ", "
           << OperandNote(GetWord(rec, expr::kRight));
      os << '\n';
    }
  }
  return os.str();
}

namespace {

struct Cursor {
  std::string_view s;
  size_t i = 0;
  void Skip() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  }
  bool End() {
    Skip();
    return i >= s.size() || s[i] == ';';
  }
  std::string Token() {
    Skip();
    size_t b = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '=' && s[i] != '"') ++i;
    return std::string(s.substr(b, i - b));
  }
  bool Quoted(std::string* out) {
    Skip();
    if (i >= s.size() || s[i] != '"') return false;
    ++i;
    out->clear();
    while (i < s.size() && s[i] != '"') {
      char c = s[i++];
      if (c == '\\' && i < s.size()) {
        char e = s[i++];
        if (e == 'x' && i + 2 <= s.size()) {
          *out += char(std::strtol(std::string(s.substr(i, 2)).c_str(), nullptr, 16));
          i += 2;
        } else {
          *out += e;
        }
      } else {
        *out += c;
      }
    }
    if (i >= s.size()) return false;
    ++i;
    return true;
  }
};

// Words are listed signed, eight-byte values as unsigned hex: a number that
// does not fit a signed 64-bit value is read as its unsigned bit pattern
// (strtoll alone would saturate it); one past 64 bits is refused.
bool ParseNumber(const std::string& t, long long* v) {
  if (t.empty()) return false;
  char* end = nullptr;
  errno = 0;
  *v = std::strtoll(t.c_str(), &end, 0);
  if (*end == 0 && errno == 0) return true;
  if (t[0] == '-' || t[0] == '+') return false;
  errno = 0;
  *v = (long long)std::strtoull(t.c_str(), &end, 0);
  return *end == 0 && errno == 0;
}

bool SetField(const Fields& fields, uint8_t* rec, Cursor& c, std::string* why) {
  std::string name = c.Token();
  if (c.i >= c.s.size() || c.s[c.i] != '=') {
    *why = "expected field=value after '" + name + "'";
    return false;
  }
  ++c.i;
  const FieldDesc* d = nullptr;
  for (const FieldDesc& x : fields)
    if (x.name == name) d = &x;
  if (!d) {
    *why = "unknown field '" + name + "'";
    return false;
  }
  if (d->kind == FK::kText) {
    bool raw = c.s.substr(c.i, 3) == "raw";
    if (raw) c.i += 3;
    std::string text;
    if (!c.Quoted(&text) || text.size() > size_t(d->width)) {
      *why = "bad text for '" + name + "'";
      return false;
    }
    std::memset(rec + d->off, 0, size_t(d->width));
    std::memcpy(rec + d->off, text.data(), text.size());
    return true;
  }
  long long v;
  if (!ParseNumber(c.Token(), &v)) {
    *why = "bad number for '" + name + "'";
    return false;
  }
  PutWord(rec, d->off, int32_t(uint32_t(uint64_t(v))));
  if (d->kind == FK::kRaw8) PutWord(rec, d->off + 4, int32_t(uint32_t(uint64_t(v) >> 32)));
  return true;
}

}  // namespace

int Assemble(std::string_view text, KsbFile* f, std::string* why) {
  *f = KsbFile();
  std::memset(f->header.data(), 0, f->header.size());
  int lineNo = 0;
  size_t pos = 0;
  std::string err;
  auto fail = [&](const std::string& m) {
    if (why) *why = "line " + std::to_string(lineNo) + ": " + m;
    return 0;
  };
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    Cursor c{text.substr(pos, nl - pos)};
    pos = nl + 1;
    ++lineNo;
    if (c.End()) continue;
    std::string table = c.Token();
    if (table == "header") {
      while (!c.End())
        if (!SetField(FieldsOf(-1), f->header.data(), c, &err)) return fail(err);
      continue;
    }
    if (table == "pool" || table == "pooltail") {
      long long off;
      std::string s;
      if (!ParseNumber(c.Token(), &off) || !c.Quoted(&s)) return fail("bad pool line");
      std::vector<uint8_t>& pool = f->tables[kTabPool];
      if (size_t(off) != pool.size()) return fail("pool offset out of order");
      pool.insert(pool.end(), s.begin(), s.end());
      if (table == "pool") pool.push_back(0);
      continue;
    }
    int t = -1;
    for (int i = 0; i < kTableCount; ++i)
      if (table == kTableNames[i]) t = i;
    if (t < 0 || t == kTabPool) return fail("unknown table '" + table + "'");
    long long index;
    if (!ParseNumber(c.Token(), &index) || index != f->Count(t)) return fail("record index out of order");
    int r = f->Add(t);
    c.Skip();
    if (c.i < c.s.size() && c.s[c.i] == '(') {  // the statement kind's name
      while (c.i < c.s.size() && c.s[c.i] != ')') ++c.i;
      ++c.i;
    }
    while (!c.End())
      if (!SetField(FieldsOf(t), f->Rec(t, r), c, &err)) return fail(err);
  }
  return 1;
}

// The field lists cover every byte of their records exactly once.
int FieldCoverageOk() {
  for (int t = -1; t < kTableCount; ++t) {
    if (t == kTabPool) continue;
    int size = t < 0 ? kKsbHeaderSize : kRecordSize[t];
    std::vector<int> hits(size_t(size), 0);
    for (const FieldDesc& d : FieldsOf(t))
      for (int i = 0; i < d.width; ++i) hits[size_t(d.off + i)]++;
    if (t < 0)
      for (int i = 0; i < 4 * kTableCount; ++i) hits[size_t(hdr::kCounts + i)]++;
    for (int h : hits)
      if (h != 1) return 0;
  }
  return 1;
}

}  // namespace script
