// The 9.02 field writer: lines by field code, the word tables, the file's
// header, and the default file name.
#include "exchange/exp902.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "core/company/company.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "core/host/named_file_words.h"
#include "exchange/txtcmd.h"
#include "model/accounts/acc.h"
#include "model/custom/cusvou.h"
#include "model/groups/grp.h"
#include "model/stock/prlist.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/named_file.h"

namespace exchange {

namespace {

// The value is stored next to its word, so a list may start above 0: the first word of exptType is
// 1, not 0.
struct EnumWord {
  const char* word;
  int32_t value;
};
// An enumeration as the file writes it: the table's name goes out between the field's name and the
// word.
struct EnumTable {
  const char* name;
  std::initializer_list<EnumWord> words;
};

// A table's position is its id: PutField passes a field's extra as the index, so this order must
// agree with the table constants such as kEnExptType. The words go into the file exactly as
// spelled here; respelling one changes the exported text.
const EnumTable kTables[kExp902EnumCount] = {
    {"dcssType", {{"Inherit", 0}, {"Ask", 1}, {"NoAsk", 2}}},
    {"roundType", {{"Nearest", 0}, {"Up", 1}, {"Down", 2}}},
    {"vNumReset", {{"Neaver", 0}, {"Yearly", 1}, {"Monthly", 2}, {"Daily", 3}}},
    {"cvAmtType", {{"Balance", 0}, {"Fixed", 1}, {"BasedOn", 2}, {"Rounding", 3}, {"ItemBased", 4}}},
    {"cvAmtBasedOn", {{"sale", 0},   {"qty", 1},    {"rTotal", 2}, {"nEntries", 3}, {"prev", 4},   {"prev2", 5},
                      {"prev3", 6},  {"prev4", 7},  {"prev5", 8},  {"prev6", 9},    {"prev7", 10}, {"prev8", 11},
                      {"prev9", 12}, {"sund1", 13}, {"sund2", 14}, {"sund3", 15},   {"sund4", 16}, {"sund5", 17},
                      {"sund6", 18}, {"sund7", 19}, {"sund8", 20}, {"sund9", 21},   {"formula", 22}}},
    {"cvEntSign", {{"debit", 0}, {"credit", 1}, {"auto", 2}}},
    {"cusFldDefType",
     {{"Account", 0}, {"Voucher", 1}, {"AccEntDr", 2}, {"AccEntCr", 3}, {"ItemEntDr", 4}, {"ItemEntCr", 5}, {"Item", 6}}},
    {"cusFldType",
     {{"string", 0}, {"amtUns", 1}, {"number", 2}, {"flag", 3}, {"date", 4}, {"amtDig0", 5}, {"amtDig1", 6},
      {"amtDig2", 7}, {"amtDig3", 8}, {"amtDig4", 9}}},
    {"vouPrnFmt", {{"Text", 0}, {"Graphic", 1}, {"TextCompress", 2}, {"Html", 3}}},
    {"textPrnType", {{"Epson", 0}, {"HP", 1}, {"Text", 2}}},
    {"htmlLoopType", {{"acc", 0}, {"item", 1}, {"sund", 2}}},
    {"vfmtApplType", {{"internal", 0}, {"custom", 1}, {"cc", 2}}},
    {"vfmtLoopType",
     {{"None", 0}, {"AccEnt", 1}, {"ItemEmt", 2}, {"SundEnt", 3}, {"AccButFirst", 4}, {"ItemsDr", 5}, {"ItemsCr", 6}}},
    {"exptType", {{"Company", 1}, {"NewNextYear", 2}}},
};

// Party-information flags of an "addInfo" field, by bit.
constexpr const char* kAddInfoFlags[12] = {"name", "addr1", "addr2", "addr3",   "addr4",   "phone",
                                           "chkno", "bank", "chkdate", "cardno", "cardexp", "ref"};

const char* YesNo(bool on) { return on ? "Yes" : "No"; }

// The range test comes first so that IsInUse sees only real slots. An unused or out-of-range group
// gives an empty name, and the field's line is still written with its type word alone.
std::string GrpName(int32_t g) {
  model::CGrpList& list = model::GrpList();
  return g >= 0 && g < model::kGrpSlots && list.IsInUse(g) ? list.GetName(g) : "";
}

std::string RowName(int32_t row) {
  model::CAccList& acc = model::AccList();
  return row >= 0 && acc.IsLive(row) ? acc.GetAccName(row) : "";
}

// A negative date stands for none and gives an empty text.
std::string DateStr(int32_t d) { return d < 0 ? "" : core::DateText(d, 1); }

}  // namespace

const char* Exp902EnumName(int table) { return table >= 0 && table < kExp902EnumCount ? kTables[table].name : nullptr; }

// Null for a bad table as well as for a value that has no word, as with 3 in roundType; PutEnum
// relies on this to drop the field.
const char* Exp902EnumWord(int table, int32_t value) {
  if (table < 0 || table >= kExp902EnumCount) return nullptr;
  for (const EnumWord& w : kTables[table].words)
    if (w.value == value) return w.word;
  return nullptr;
}

CExp902& Exp902() {
  static CExp902 writer;
  return writer;
}

// Replaces characters that file names cannot hold on some systems: "A/B: Co" becomes "A_B_
// Co.txt".
std::string Exp902FileName(const std::string& companyName) {
  std::string name = companyName;
  for (char& c : name)
    if (std::strchr("\\/*\"?:<>|", c) && c) c = '_';
  return name + ".txt";
}

std::string VNumSerName(int32_t series) {
  if (!model::CVNum::IsSlot(series)) return "";
  const model::VNumSer& s = model::VNum().Series(series);
  return s.inUse ? s.name : "";
}

// Returns 0 without a message when there is no picker or it declines; only a file that cannot be
// opened is reported.
int CExp902::Begin(const std::function<bool(const std::string&, std::string&)>& pick) {
  std::string path;
  if (!pick || !pick(Exp902FileName(core::Company().hdr.name), path)) return 0;
  plat::SysError err;
  if (!Open(path, &err)) {
    core::TellNamedFileNotMade(path, err, "Cannot export for version 9.02");
    return 0;
  }
  return 1;
}

// Closes a file left open by an earlier run before taking the new one. The path is stored only
// after success, because Close removes whatever path_ names when writing failed.
int CExp902::Open(const std::string& path, plat::SysError* err) {
  if (file_) std::fclose(file_);
  file_ = plat::OpenNamedToWrite(path, "w", err);
  if (!file_) return 0;
  path_ = path;
  indent_ = 0;
  exportType_ = 1;
  failed_ = false;
  // Written after the state above is reset, so the header starts at column 0. With exportType_ 1
  // the second line reads "expType exptType Company", one level in.
  PutFields({{"header", kE902Begin},
             {"expType", kE902Enum, exportType_, kEnExptType},
             {"KvVer", kE902Int, kDataVersion},
             {"header", kE902End}});
  return 1;
}

// Tells whether the whole export reached the disk file. Write errors are only recorded along the
// way, so a caller learns of them here.
int CExp902::Close() {
  if (!file_) return 0;
  // EIO stands in when errno is zero, so a recorded failure still counts as an error.
  int err = failed_ ? (errno ? errno : EIO) : 0;
  // Buffered text may fail only when it is flushed or closed. fclose stands left of the && so that
  // it runs even after an earlier error.
  if (std::fflush(file_) != 0 && !err) err = errno;
  if (std::fclose(file_) != 0 && !err) err = errno;
  file_ = nullptr;
  if (err) {
    // A partly written file is removed so that it cannot be taken for a full export.
    std::remove(path_.c_str());
    core::MsgBoxId(57756, path_, std::string("Cannot export for version 9.02: ") + std::strerror(err));
    return 0;
  }
  return 1;
}

// A failure is remembered in failed_ and the export runs on; without an open file nothing is
// written.
void CExp902::Line(const std::string& s) {
  if (!file_) return;
  if (std::fwrite(s.data(), 1, s.size(), file_) != s.size() || std::fputc('\n', file_) == EOF) failed_ = true;
}

void CExp902::PutIndent() {
  if (!file_) return;
  for (int i = 0; i < indent_; ++i)
    if (std::fputs("    ", file_) == EOF) failed_ = true;
}

void CExp902::Begin(const char* name) {
  PutIndent();
  Line(std::string("begin ") + name);
  ++indent_;
}

// The level drops before the line is written, as Begin raises it after its own, so both lines
// stand in the same column. The names are not matched against each other.
void CExp902::End(const char* name) {
  if (indent_ > 0) --indent_;
  PutIndent();
  Line(std::string("end ") + name);
}

void CExp902::PutFields(std::initializer_list<Exp902Field> fields) {
  for (const Exp902Field& f : fields) PutField(f);
}

// Writes only the pieces, one level deeper; PutField writes the opening and the "end" line around
// them.
void CExp902::PutParaLines(const std::string& text) {
  ++indent_;
  for (const std::string& piece : ParaPieces(text)) {
    PutIndent();
    Line(piece);
  }
  --indent_;
}

// The word is looked up before the indent goes out, so a dropped field leaves no stray blanks. A
// word found also proves the table index good for Exp902EnumName.
void CExp902::PutEnum(const char* name, int table, int32_t value) {
  const char* word = Exp902EnumWord(table, value);
  if (!word) return;  // a value without a word is left out
  PutIndent();
  Line(std::string(name) + " " + Exp902EnumName(table) + " " + word);
}

// With a count, the values 5 and 7 give "intarrlen 2", two "element int" lines and the closing
// "end" line. A null array gives no elements.
void CExp902::PutIntArr(const char* name, const char* word, const int32_t* a, int32_t n, bool withCount) {
  PutIndent();
  Line(std::string(name) + " " + word + (withCount ? " " + std::to_string(n) : std::string()));
  ++indent_;
  for (int32_t i = 0; a && i < n; ++i) {
    PutIndent();
    Line("element int " + std::to_string(a[i]));
  }
  --indent_;
  PutIndent();
  Line(std::string("end ") + name);
}

// A negative date still gets its element line, with no date after it, so later elements keep their
// positions.
void CExp902::PutDateArr(const char* name, const int32_t* a, int32_t n) {
  PutIndent();
  Line(std::string(name) + " datearr");
  ++indent_;
  for (int32_t i = 0; a && i < n; ++i) {
    PutIndent();
    Line("element date " + DateStr(a[i]));
  }
  --indent_;
  PutIndent();
  Line(std::string("end ") + name);
}

// Elements are written as signed numbers, not as letters: -1 goes out as "-1".
void CExp902::PutCharArr(const char* name, const int8_t* a, int32_t n) {
  PutIndent();
  Line(std::string(name) + " chararr");
  ++indent_;
  for (int32_t i = 0; a && i < n; ++i) {
    PutIndent();
    Line("element char " + std::to_string(int(a[i])));
  }
  --indent_;
  PutIndent();
  Line(std::string("end ") + name);
}

// The bits lie 32 to a word, lowest first: group 37 is bit 5 of word 1. The array must therefore
// cover all kGrpSlots bits. Set bits of groups not in use are passed over.
void CExp902::PutGrpListElems(const char* name, const uint32_t* bits) {
  PutIndent();
  Line(std::string(name) + " grplist");
  ++indent_;
  model::CGrpList& g = model::GrpList();
  for (int i = 0; bits && i < model::kGrpSlots; ++i) {
    if (!(bits[i / 32] >> (i % 32) & 1u) || !g.IsInUse(i)) continue;
    PutIndent();
    Line("element grp " + g.GetName(i));
  }
  --indent_;
  PutIndent();
  Line(std::string("end ") + name);
}

// Only set flags get a line: 0x41, bits 0 and 6, writes "name" and "chkno". Bits above 11 are
// ignored.
void CExp902::PutAddInfoFlags(const char* name, int32_t flags) {
  PutIndent();
  Line(std::string(name) + " addInfo");
  for (int b = 0; b < 12; ++b)
    if (flags & (1 << b)) Line(std::string(kAddInfoFlags[b]) + " flag Yes");  // at column 0
  PutIndent();
  Line(std::string("end ") + name);
}

// The code decides which member of the field is read. The extra member serves as a mask, a table
// index or an element count, depending on the code. A field without a name writes nothing, and so
// does a code that has no case here.
void CExp902::PutField(const Exp902Field& f) {
  if (!f.name || !*f.name) return;
  const std::string n = f.name;
  auto put = [&](const std::string& typeAndValue) {
    PutIndent();
    Line(n + " " + typeAndValue);
  };
  switch (f.code) {
    case kE902Begin: Begin(f.name); break;
    case kE902End: End(f.name); break;
    case kE902Str:
    case kE902StrPtr: {
      const std::string& t = f.text ? *f.text : std::string();
      // A line break inside a "str" value would split the field over two lines, so such text goes
      // out as a paragraph, as does any text over 100 bytes.
      if (t.size() > 100 || t.find('\n') != std::string::npos) {
        put("para");
        PutParaLines(t);
        PutIndent();
        Line("end " + n);
      } else {
        put("str " + t);
      }
      break;
    }
    case kE902Int: put("int " + std::to_string(f.i)); break;
    case kE902Flag: put(std::string("flag ") + YesNo(f.i != 0)); break;
    // Yes when any bit of the mask is set: 6 with mask 4 gives Yes, with mask 8 No.
    case kE902FlagMask: put(std::string("flag ") + YesNo((uint32_t(f.i) & uint32_t(f.extra)) != 0)); break;
    // Only the low byte counts: 256 gives No here but Yes under kE902Flag.
    case kE902FlagByte: put(std::string("flag ") + YesNo((f.i & 0xFF) != 0)); break;
    // Written as 0 to 255, so -1 becomes 255.
    case kE902Byte: put("byte " + std::to_string(f.i & 0xFF)); break;
    case kE902Amt: {
      char buf[64];
      // Four decimals whatever the amount: 1234.5 gives "amt 1234.5000".
      std::snprintf(buf, sizeof buf, "amt %.4f", f.amt);
      put(buf);
      break;
    }
    case kE902Date: put("date " + DateStr(f.i)); break;
    case kE902Grp: put("grp " + GrpName(f.i)); break;
    case kE902ItemGrp: put("itemgrp " + GrpName(f.i)); break;
    case kE902CcGrp: put("ccgrp " + GrpName(f.i)); break;
    case kE902ServGrp: put("servGrp " + GrpName(f.i)); break;
    case kE902Acc: put("acc " + RowName(f.i)); break;
    case kE902Item: put("item " + RowName(f.i)); break;
    case kE902Cs: put("cs " + RowName(f.i)); break;
    case kE902Serv: put("serv " + RowName(f.i)); break;
    case kE902PrList: {
      std::string name;
      // A list not in use leaves the name empty, and the line is still written.
      if (model::PrList().InUse(f.i)) model::PrList().GetName(f.i, name);
      put("prList " + name);
      break;
    }
    case kE902VType: put(std::string("vtype ") + (model::IsVouType(f.i) ? model::kVouType[f.i].code : "")); break;
    case kE902NumSer: put("numSer " + VNumSerName(f.i)); break;
    case kE902CusVou: put("cusVou " + (f.i >= 0 && f.i < model::kCusVouSlots ? model::CusVou().GetName(f.i) : "")); break;
    // The name comes from a callback; while none is set the value stays empty.
    case kE902CcConfig: put("ccConfig " + (ccConfigName ? ccConfigName(f.i) : std::string())); break;
    case kE902Enum: PutEnum(f.name, f.extra, f.i); break;
    case kE902IntArrLen: PutIntArr(f.name, "intarrlen", f.ints, f.extra, true); break;
    case kE902IntArr: PutIntArr(f.name, "intarr", f.ints, f.extra, false); break;
    case kE902DateArr: PutDateArr(f.name, f.ints, f.extra); break;
    case kE902CharArr: PutCharArr(f.name, f.chars, f.extra); break;
    case kE902GrpList: PutGrpListElems(f.name, f.bits); break;
    case kE902AddInfo: PutAddInfoFlags(f.name, f.i); break;
  }
}

}  // namespace exchange
