// The readable listing of a compiled script file and the assembler that reads
// it back. Every field of every record is described once here; a record is
// listed as "<table> <index> field=value ..." with zero fields left out, so
// assembling a listing rebuilds the same bytes.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <span>

#include "script/format/builtin_table.h"
#include "script/format/ksb_file.h"
#include "script/format/stmt_kinds.h"

namespace script {
namespace {

// Lists a compiled script as text and rebuilds it from that text, both driven by the same field
// descriptions. Constant specs give the layout of the header and of each table; FieldsOf expands
// them once into flat lists, which ListFields walks to print and SetField searches by name to
// store. Zero fields are not printed, so Assemble must begin with zeroed bytes. The string pool
// has no fields and takes its own path in both directions. FieldCoverageOk checks that the
// descriptions leave no byte out.
enum class FK { kWord, kOp, kText, kRaw8 };
// A field after expansion: the name carries its numbers and prefix, and the offset counts from the
// start of the record.
struct FieldDesc {
  std::string name;
  int off;
  FK kind;
  int width;  // bytes
};
using Fields = std::vector<FieldDesc>;

// One field of a record as the tables below describe it: a single field, a
// numbered run of `count` fields `stride` bytes apart (name0, name1 ...), or,
// with `members`, a numbered run of entries listed as name0.member ...
struct FieldSpec {
  const char* name;
  int off;
  FK kind = FK::kWord;
  int width = 4;
  int count = 0;  // 0: one field, unnumbered
  int stride = 4;
  std::span<const FieldSpec> members = {};
};

constexpr FieldSpec Word(const char* name, int off) { return {name, off}; }
constexpr FieldSpec Op(const char* name, int off) { return {name, off, FK::kOp}; }
constexpr FieldSpec Text(const char* name, int off, int width) { return {name, off, FK::kText, width}; }
constexpr FieldSpec Words(const char* name, int off, int count) { return {name, off, FK::kWord, 4, count}; }
// The width stays 0 because Expand descends into the members and emits no field for the entry
// itself.
constexpr FieldSpec Entries(const char* name, int off, int count, int stride, std::span<const FieldSpec> members) {
  return {name, off, FK::kWord, 0, count, stride, members};
}

// The table counts, at offsets 192 to 243, have no field here: Serialize derives them from the
// tables, so listing them would only give a second source.
constexpr FieldSpec kHeaderSpec[] = {
    Word("version", hdr::kVersion),        Words("reserved", 4, 3),
    Word("moduleA", hdr::kModuleA),        Word("moduleB", hdr::kModuleB),
    Text("title", hdr::kTitle, hdr::kTitleSize), Text("note", hdr::kNote, hdr::kNoteSize),
    Word("moduleKey", hdr::kModuleKey),    Words("addr", hdr::kAddrs, kTableCount),
    Word("accFilter", hdr::kAccFilter),    Word("itemEvent1", hdr::kItemEvent1),
    Word("itemEvent2", hdr::kItemEvent2),  Word("firstRun", hdr::kFirstRun),
    Word("onLoad", hdr::kOnLoad),          Word("companyOpen", hdr::kCompanyOpen),
    Word("afterVouAdd", hdr::kAfterVouAdd), Word("beforeVouAdd", hdr::kBeforeVouAdd),
    Word("beforeVouDelete", hdr::kBeforeVouDelete), Word("beforeVouEdit", hdr::kBeforeVouEdit),
    Word("voucherVar", hdr::kVoucherVar),  Word("textHandler", hdr::kTextHandler),
    Words("textVar", hdr::kTextVars, 3),
};

// The parts must meet without gaps: the external word ends at 44, three reserved words reach 56,
// and the eight-byte value ends at 64, the record size.
constexpr FieldSpec kVarSpec[] = {
    Text("name", var::kName, var::kNameSize), Word("type", var::kType), Word("storage", var::kStorage),
    Word("external", var::kExternal),         Words("reserved", 44, 3),
    {"value", var::kValue, FK::kRaw8, 8},
};
constexpr FieldSpec kOperandSpec[] = {Op("word", 0)};
constexpr FieldSpec kPanelSpec[] = {
    Word("key", panel::kKey),           Word("show", panel::kShow),         Word("killFocus", panel::kKillFocus),
    Word("setFocus", panel::kSetFocus), Word("click", panel::kClick),       Word("validate", panel::kValidate),
    Word("failCtl", panel::kFailCtl),   Word("varCount", panel::kVarCount), Words("var", panel::kVars, panel::kMaxVars),
    Word("window", panel::kWindow),     Word("data", panel::kData),
};
// The seven operands start at 20 and take 4 bytes each, so they end at 48, the record size.
constexpr FieldSpec kStmtSpec[] = {
    Word("kind", stmt::kKind),    Word("next", stmt::kNext),    Word("ref", stmt::kRef),
    Word("runs", stmt::kRunCount), Word("ms", stmt::kDuration),
    Op("A", stmt::kA),      Op("B", stmt::kA + 4),  Op("C", stmt::kA + 8),  Op("D", stmt::kA + 12),
    Op("E", stmt::kA + 16), Op("F", stmt::kA + 20), Op("G", stmt::kA + 24),
};
constexpr FieldSpec kExprSpec[] = {Op("left", expr::kLeft), Op("right", expr::kRight), Word("op", expr::kOp)};
constexpr FieldSpec kReservedSpec[] = {Words("w", 0, 3)};
constexpr FieldSpec kCmdSpec[] = {Text("name", cmd::kName, cmd::kNameSize), Word("first", cmd::kFirst)};
constexpr FieldSpec kColumnSpec[] = {
    Text("title", brw::kColTitle, brw::kColTitleSize), Word("type", brw::kColType),
    Word("width", brw::kColWidth), Text("keywords", brw::kColKeywords, brw::kColKeywordsSize),
};
constexpr FieldSpec kOptionSpec[] = {Word("caption", 0), Word("default", 4)};
constexpr FieldSpec kBrowserSpec[] = {
    Text("name", brw::kName, brw::kNameSize), Text("mode", brw::kMode, brw::kModeSize),
    Word("param", brw::kParam),   Word("paramText", brw::kParamText), Word("columns", brw::kColumns),
    Word("perRun", brw::kPerRun), Word("setup", brw::kSetup),         Word("command", brw::kCommand),
    Word("attrib", brw::kAttrib), Word("rows", brw::kRows),           Word("group", brw::kGroup),
    Word("colCount", brw::kColCount),
    Entries("col", brw::kCols, brw::kMaxCols, brw::kColSize, kColumnSpec),
    Word("optCount", brw::kOptCount),
    Entries("opt", brw::kOpts, brw::kMaxOpts, brw::kOptSize, kOptionSpec),
    Word("id", brw::kId),         Word("version", brw::kVersion),
};
constexpr FieldSpec kButtonSpec[] = {
    Text("caption", dpanel::kBtnCaption, dpanel::kBtnCaptionSize), Word("click", dpanel::kBtnClick),
    Word("x", dpanel::kBtnX), Word("y", dpanel::kBtnY), Word("w", dpanel::kBtnW), Word("h", dpanel::kBtnH),
};
// Twenty buttons of 64 bytes from offset 36 end at 1316, while the close handler is at 1320; the
// reserved word describes the 4 bytes between, so that a listing preserves them.
constexpr FieldSpec kDrawPanelSpec[] = {
    Text("name", dpanel::kName, dpanel::kNameSize), Word("buttonCount", dpanel::kButtonCount),
    Entries("btn", dpanel::kButtons, dpanel::kMaxButtons, dpanel::kButtonSize, kButtonSpec),
    Word("reserved", dpanel::kClose - 4), Word("close", dpanel::kClose),     Word("paint", dpanel::kPaint),
    Word("width", dpanel::kWidth),        Word("height", dpanel::kHeight),   Word("background", dpanel::kBackground),
    Word("firstItem", dpanel::kFirstItem), Word("itemCount", dpanel::kItemCount),
    Word("closeFlag", dpanel::kCloseFlag),
};
constexpr FieldSpec kFormFieldSpec[] = {
    Word("var", form::kFldVar), Op("x", form::kFldX), Op("y", form::kFldY), Op("w", form::kFldW),
    Op("h", form::kFldH), Word("labelFlag", form::kFldLabelFlag), Word("label", form::kFldLabel),
};
// A hundred entries of 28 bytes from offset 36 end at 2836, and the reserved word fills the gap up
// to the width at 2840.
constexpr FieldSpec kFormSpec[] = {
    Text("name", form::kName, form::kNameSize), Word("fieldCount", form::kFieldCount),
    Entries("fld", form::kFields, form::kMaxFields, form::kFieldSize, kFormFieldSpec),
    Word("reserved", form::kWidth - 4), Op("width", form::kWidth), Op("height", form::kHeight),
    Word("title", form::kTitle),        Word("init", form::kInit), Word("ok", form::kOk),
    Word("list", form::kList),          Word("setFocus", form::kSetFocus), Word("killFocus", form::kKillFocus),
    Word("okFlag", form::kOkFlag),      Word("failing", form::kFailing),
};
constexpr FieldSpec kGroupSpec[] = {Text("name", group::kName, group::kNameSize), Word("default", group::kDefault)};
constexpr FieldSpec kDrawItemSpec[] = {
    Word("kind", ditem::kKind),   Word("x", ditem::kX),   Word("y", ditem::kY),           Word("w", ditem::kW),
    Word("h", ditem::kH),         Word("pen", ditem::kPen), Word("colour", ditem::kColour), Word("text", ditem::kText),
    Word("align", ditem::kAlign), Word("face", ditem::kFace), Word("fontHeight", ditem::kFontHeight),
};

// By table number; the string pool has no records.
constexpr std::span<const FieldSpec> kTableSpecs[kTableCount] = {
    kVarSpec, kOperandSpec, kPanelSpec, kStmtSpec, kExprSpec, kReservedSpec, {},
    kCmdSpec, kBrowserSpec, kDrawPanelSpec, kFormSpec, kGroupSpec, kDrawItemSpec,
};

// Spells the specs out, entries numbered, at `base` within the record.
void Expand(Fields& out, std::span<const FieldSpec> specs, int base, const std::string& prefix) {
  for (const FieldSpec& s : specs) {
    const bool numbered = s.count > 0;
    // An unnumbered field has count 0 but still needs one pass, with i at 0 so that the stride
    // adds nothing.
    for (int i = 0; i < std::max(s.count, 1); ++i) {
      const std::string name = prefix + s.name + (numbered ? std::to_string(i) : std::string());
      // For the browser field col2.width, the outer call gives 108 + 2 * 188 = 484 as the entry's
      // base, and the inner call adds 104, making 588.
      const int off = base + s.off + i * s.stride;
      if (!s.members.empty()) Expand(out, s.members, off, name + ".");
      else out.push_back({name, off, s.kind, s.width});
    }
  }
}

Fields FieldsFrom(std::span<const FieldSpec> specs) {
  Fields f;
  Expand(f, specs, 0, "");
  return f;
}

const char* const kTableNames[kTableCount] = {"var",  "operand", "panel",   "stmt",   "expr",
                                              "reserved", "pool", "cmd",   "browser", "dpanel",
                                              "form", "group",   "ditem"};

// A negative table number selects the header, whose list is stored behind those of the tables. The
// pool keeps an empty list so that the other indexes match their table numbers. The lists are
// built on the first call and live until the program ends, so the reference stays valid.
const Fields& FieldsOf(int t) {
  static const std::vector<Fields> all = [] {
    std::vector<Fields> v;
    for (int i = 0; i < kTableCount; ++i) v.push_back(FieldsFrom(kTableSpecs[i]));
    v.push_back(FieldsFrom(kHeaderSpec));
    return v;
  }();
  return all[t < 0 ? kTableCount : t];
}

// Bytes outside printable ASCII become a backslash, x and two hex digits, so a newline in the
// data, written \x0a, cannot break a record over two lines of the listing. Cursor::Quoted undoes
// this.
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
    // The test covers the field's whole width, so a text with an empty start but bytes behind its
    // terminator still counts as non-zero and is listed.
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
        // The low word comes first. Going through uint32_t stops a negative low word from
        // spreading its sign over the upper half.
        uint64_t v = uint32_t(GetWord(rec, d.off)) | (uint64_t(uint32_t(GetWord(rec, d.off + 4))) << 32);
        std::snprintf(tmp, sizeof tmp, "0x%016llx", (unsigned long long)v);
        os << tmp;
        break;
      }
      case FK::kText: {
        // The length stops at the field's width as well, since a text may fill its field and have
        // no terminator.
        size_t n = 0;
        while (n < size_t(d.width) && p[n]) ++n;
        // Bytes behind the terminator would be lost in a plain text. In a four-byte field holding
        // a, 0, b, 0 the result is raw"a\x00b\x00", which restores all four.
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
  // The note follows a semicolon, where the assembler stops reading the line, so its wording can
  // change without affecting what is read back.
  if (op == kNoOperand) return "absent";
  switch (OperandKind(op)) {
    case kOperandVar: return "var " + std::to_string(OperandVar(op));
    case kOperandCall: {
      int row = CallRow(op);
      std::string name = row < kBuiltinCount ? BuiltinAt(row).name : "?";
      return "call " + name + " args@" + std::to_string(CallFirstArg(op));
    }
    case kOperandText: return "text @" + std::to_string(PoolOffset(op));
    default: return "invalid";
  }
}

}  // namespace

// Tables come out in table order and records by rising index, the order in which Assemble appends
// them. The header line is written even if all its fields are zero.
std::string Disassemble(const KsbFile& f) {
  std::ostringstream os;
  os << "header";
  ListFields(os, FieldsOf(-1), f.header.data(), false);
  os << '\n';
  for (int t = 0; t < kTableCount; ++t) {
    if (t == kTabPool) {
      const std::vector<uint8_t>& pool = f.tables[t];
      size_t start = 0;
      // The pool is cut at its zero bytes, and an empty string still uses up its one zero. The
      // bytes a, b, 0, c give pool 0 "ab" and then pooltail 3 "c".
      while (start < pool.size()) {
        size_t end = start;
        while (end < pool.size() && pool[end]) ++end;
        // Without a closing zero the rest needs its own keyword, because Assemble adds a zero
        // after each pool line and the pool would grow by a byte.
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
        // The keyword is a reading aid; a kind outside the table gets none, and the number itself
        // is still listed as a field.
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

// Reads one line from left to right. The methods share the position i, and the view refers to the
// caller's text, which must outlive it. A semicolon ends the line where a new item could start,
// but inside quotes it is ordinary text because Quoted consumes it.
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
  // Stops in front of a blank, an equals sign or a quote without consuming it, so the caller can
  // check what follows. The result is empty when one of the latter two comes first.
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
      // After a backslash, x takes the next two characters as a hex byte; any other character
      // stands for itself, which covers the escaped quote and backslash.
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
    // The line ran out before the closing quote, so the text is refused.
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
  // strtoll reports overflow through errno and does not reset it on success, so an old value would
  // look like a failure.
  errno = 0;
  *v = std::strtoll(t.c_str(), &end, 0);
  if (*end == 0 && errno == 0) return true;
  // strtoull accepts a minus sign and wraps the value around, so signed text that failed above
  // must be refused before reaching it.
  if (t[0] == '-' || t[0] == '+') return false;
  // 0xffffffffffffffff gets here: it is too large for strtoll, but read as unsigned it keeps its
  // bits and comes back as -1.
  errno = 0;
  *v = (long long)std::strtoull(t.c_str(), &end, 0);
  return *end == 0 && errno == 0;
}

// Reads one name=value pair at the cursor and stores it at the field's offset in rec. On failure
// it gives the reason without a line number, which Assemble adds.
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
    // The raw mark is only stepped over: both forms are decoded alike, and a raw text simply
    // brings its zeros and later bytes along.
    bool raw = c.s.substr(c.i, 3) == "raw";
    if (raw) c.i += 3;
    std::string text;
    if (!c.Quoted(&text) || text.size() > size_t(d->width)) {
      *why = "bad text for '" + name + "'";
      return false;
    }
    // Clearing the field first gives a shorter text zeros up to the full width, as the plain form
    // in the listing implies.
    std::memset(rec + d->off, 0, size_t(d->width));
    std::memcpy(rec + d->off, text.data(), text.size());
    return true;
  }
  long long v;
  if (!ParseNumber(c.Token(), &v)) {
    *why = "bad number for '" + name + "'";
    return false;
  }
  // Keeping the low 32 bits lets signed and hex spellings meet: -1 and 0xffffffff both store four
  // bytes of ff.
  PutWord(rec, d->off, int32_t(uint32_t(uint64_t(v))));
  if (d->kind == FK::kRaw8) PutWord(rec, d->off + 4, int32_t(uint32_t(uint64_t(v) >> 32)));
  return true;
}

}  // namespace

// Rebuilds a file from its listing, line by line, appending each record to its table. On failure
// it returns 0 with the line number in the reason, and *f holds whatever was read up to that
// point.
int Assemble(std::string_view text, KsbFile* f, std::string* why) {
  *f = KsbFile();
  // The constructor has set a version and put -1 in the handler words. The listing leaves out zero
  // fields, so a handler of 0 would come back as -1 if the header were not cleared first.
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
    // The last line may lack its newline.
    if (nl == std::string_view::npos) nl = text.size();
    Cursor c{text.substr(pos, nl - pos)};
    pos = nl + 1;
    ++lineNo;
    // Blank lines and pure comment lines are skipped, but they have already been counted for
    // messages.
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
      // The stated offset must equal the bytes gathered so far, so a missing, repeated or resized
      // string is caught here and cannot shift the offsets of the strings behind it.
      if (size_t(off) != pool.size()) return fail("pool offset out of order");
      pool.insert(pool.end(), s.begin(), s.end());
      // Puts back the terminator that the listing leaves out; a pooltail line had none.
      if (table == "pool") pool.push_back(0);
      continue;
    }
    int t = -1;
    for (int i = 0; i < kTableCount; ++i)
      if (table == kTableNames[i]) t = i;
    if (t < 0 || t == kTabPool) return fail("unknown table '" + table + "'");
    long long index;
    // The index must be the next free one, starting at 0, because records refer to each other by
    // index and a gap would shift those behind it.
    if (!ParseNumber(c.Token(), &index) || index != f->Count(t)) return fail("record index out of order");
    int r = f->Add(t);
    c.Skip();
    // The name in brackets is passed over unread; the kind is taken from its field, so changing
    // the name alone changes nothing.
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
  // Starts at -1 to include the header. The pool is left out as it has no records to describe.
  for (int t = -1; t < kTableCount; ++t) {
    if (t == kTabPool) continue;
    int size = t < 0 ? kKsbHeaderSize : kRecordSize[t];
    std::vector<int> hits(size_t(size), 0);
    for (const FieldDesc& d : FieldsOf(t))
      for (int i = 0; i < d.width; ++i) hits[size_t(d.off + i)]++;
    // The 13 count words have no field, so their 52 bytes are marked by hand; otherwise the header
    // would fail the check.
    if (t < 0)
      for (int i = 0; i < 4 * kTableCount; ++i) hits[size_t(hdr::kCounts + i)]++;
    // A 0 marks a byte the listing would lose, and a 2 marks one that two fields would both write.
    for (int h : hits)
      if (h != 1) return 0;
  }
  return 1;
}

}  // namespace script
