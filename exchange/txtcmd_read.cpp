// Reading text command files: lines split into keyword, type word and value,
// values converted by their type word, paras, the getters and the errors.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "exchange/bkup.h"
#include "exchange/txtcmd.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/text.h"

namespace exchange {

const char* const kTxtCmdLoopType[7] = {"None", "Acc", "Item", "Sundry", "AccButFirst", "ItemDr", "ItemCr"};

CImpException::CImpException(const std::string& text, int lineNo) : line(lineNo) {
  const size_t n = text.size() < sizeof(message) - 1 ? text.size() : sizeof(message) - 1;
  memcpy(message, text.data(), n);
  message[n] = 0;
}

CTxtCmd& TxtCmd() {
  static CTxtCmd reader;
  return reader;
}

CTxtCmd::~CTxtCmd() {
  if (fp_) fclose(fp_);
}

namespace {

// The type words and the value kinds they give.
struct TypeWord {
  std::string_view word;
  int32_t kind;
};
constexpr TypeWord kTypeWords[] = {
    {"Cmd", kTkCmd},         {"Str", kTkStr},         {"Para", kTkPara},       {"Int", kTkInt},
    {"Amt", kTkAmt},         {"Grp", kTkGrp},         {"ItemGrp", kTkItemGrp}, {"CostGrp", kTkCostGrp},
    {"ServGrp", kTkServGrp}, {"Acc", kTkAcc},         {"Item", kTkItem},       {"Cost", kTkCost},
    {"ServAcc", kTkServAcc}, {"Date", kTkDate},       {"VType", kTkVType},     {"loopType", kTkLoopType},
    {"vNumSer", kTkVNumSer},
};

// The value kind of a type word (the words differ without case too), or -1.
// The word as the writer spells it is found first.
int32_t KindOfTypeWord(std::string_view word) {
  for (const TypeWord& w : kTypeWords)
    if (word == w.word) return w.kind;
  for (const TypeWord& w : kTypeWords)
    if (word.size() == w.word.size() && core::EqualNoCase(word, w.word)) return w.kind;
  return -1;
}

// The voucher type or the series in use named `name`, or -1.
int32_t FindVouType(const std::string& name) {
  for (int i = 0; i < model::kVouTypeCount; ++i)
    if (core::EqualNoCase(name, model::kVouType[i].name)) return i;
  return -1;
}
int32_t FindSeries(const std::string& name) {
  for (int i = 0; i < model::kVNumSeries; ++i) {
    const model::VNumSer& s = model::VNum().Series(i);
    if (s.inUse && core::EqualNoCase(name, s.name)) return i;
  }
  return -1;
}

const char* const kErrorText[] = {
    "Unknown command '%s' on line %d",
    "Command '%s' is not acceptable on line %d",
    "Type mismatch on line %d",
    "Unknown command type '%s' on line %d",
    "Cost center count overflow on line %d",
    "Bill adjustment (osb) count overflow on line %d",
    "Lines in a para must start with | or > on line %d",
};

// A whole number as the writer writes it: an optional sign and decimal
// digits, nothing else. 0 when the text is not one or leaves int32.
int ReadWhole(const std::string& s, int32_t& out) {
  const char* p = s.c_str();
  bool neg = false;
  if (*p == '+' || *p == '-') neg = *p++ == '-';
  if (*p < '0' || *p > '9') return 0;
  int64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    if (v > int64_t(INT32_MAX) + 1) return 0;
  }
  if (*p) return 0;
  if (neg) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return 0;
  out = int32_t(v);
  return 1;
}

// An amount as the writer writes it ("%.4f") or as a plain decimal: an
// optional sign, digits with at most one decimal point, at least one
// digit. Group separators, blanks, exponents, hexadecimal and the names of
// infinities and not-a-numbers are refused, and so is a magnitude no
// record accepts. 0 when the text is not one.
int ReadAmount(const std::string& s, double& out) {
  const char* p = s.c_str();
  if (*p == '+' || *p == '-') ++p;
  int digits = 0, points = 0;
  for (; *p; ++p) {
    if (*p >= '0' && *p <= '9') ++digits;
    else if (*p == '.' && !points) ++points;
    else return 0;
  }
  if (!digits) return 0;
  // Read whatever the program's locale says of decimal points.
  const char* from = s.c_str() + (s[0] == '+' ? 1 : 0);
  double v = 0;
  if (std::from_chars(from, s.c_str() + s.size(), v).ec != std::errc()) return 0;
  if (!std::isfinite(v) || std::fabs(v) > core::kAmtRecordLimit) return 0;
  out = v;  // "-0.0000" (a stored negative zero) keeps its sign for the round trip
  return 1;
}

}  // namespace

int CTxtCmd::OpenRead(const std::string& path, int silent) {
  if (fp_) fclose(fp_), fp_ = nullptr;
  stop_ = 0;
  hadError_ = 0;
  errorText_.clear();
  lineNo_ = 0;
  depth_ = 0;
  para_.clear();
  para_.shrink_to_fit();
  key_ = -1;
  silent_ = silent;
  fp_ = fopen(path.c_str(), "rb");
  inPos_ = inLen_ = 0;
  if (!fp_) {
    core::Global().importing = 0;
    return 0;
  }
  path_ = path;
  // A file that begins with a company block writes nothing into the open
  // company: the block makes and opens a new one before anything else is
  // read. Its safety copy would put back what cannot change.
  // Marked only once whole: a backup that failed or threw leaves nothing
  // for a failure to put back.
  safetyCopy_ = 0;
  if (!silent && core::Company().isOpen && !BeginsWithCompanyBlock()) {
    if (!Bkup().SafetyBackup()) {
      fclose(fp_);
      fp_ = nullptr;
      core::Global().importing = 0;
      return 0;
    }
    safetyCopy_ = 1;
  }
  core::Global().importing = 1;
  return 1;
}

int CTxtCmd::CloseRead(int failed, int silent) {
  if (fp_) fclose(fp_), fp_ = nullptr;
  para_.clear();
  para_.shrink_to_fit();
  core::Global().importing = 0;
  const int copied = safetyCopy_;
  safetyCopy_ = 0;
  if (silent || !copied || !core::Company().isOpen) return 1;
  return failed ? Bkup().SafetyRestore() : (Bkup().SafetyDelete(), 1);
}

int CTxtCmd::BeginsWithCompanyBlock() {
  int company = 0;
  while (ReadRaw(raw_)) {
    const size_t p = raw_.find_first_not_of(' ');
    if (p == std::string::npos || raw_[p] == ';') continue;
    const size_t e = raw_.find(' ', p);
    company = FindTxtCmdKey(std::string_view(raw_).substr(p, e == std::string::npos ? e : e - p)) == tk::CompBeg;
    break;
  }
  // Read again from the start, as if never looked at.
  rewind(fp_);
  inPos_ = inLen_ = 0;
  raw_.clear();
  return company;
}

int CTxtCmd::ReadRaw(std::string& out) {
  out.clear();
  if (!fp_) return 0;
  for (;;) {
    if (inPos_ == inLen_) {
      if (inBuf_.empty()) inBuf_.resize(size_t(64) * 1024);
      inPos_ = 0;
      inLen_ = fread(inBuf_.data(), 1, inBuf_.size(), fp_);
      if (inLen_ == 0) break;
    }
    const char* from = inBuf_.data() + inPos_;
    const size_t scan = std::min(inLen_ - inPos_, kLineMax - out.size());
    if (const void* nl = std::memchr(from, '\n', scan)) {
      const size_t n = size_t(static_cast<const char*>(nl) - from);
      out.append(from, n);
      inPos_ += n + 1;
      if (!out.empty() && out.back() == '\r') out.pop_back();
      return 1;
    }
    out.append(from, scan);
    inPos_ += scan;
    if (out.size() == kLineMax) return 1;  // the rest is read as the next line
  }
  if (!out.empty() && out.back() == '\r') out.pop_back();
  return out.empty() ? 0 : 1;
}

void CTxtCmd::Clear() {
  row_ = grp_ = -1;
  int_ = 0;
  amt_ = 0;
  text_.clear();
  date_ = -1;
  vtype_ = -1;
  loop_ = 0;
  vnumSer_ = -1;
  valueKind_ = -1;
}

std::string_view CTxtCmd::NextLine(bool& got) {
  // Nearly every line ends inside the buffer: it is looked at there.
  if (fp_ && inPos_ < inLen_) {
    const char* from = inBuf_.data() + inPos_;
    const size_t scan = std::min(inLen_ - inPos_, kLineMax);
    if (const void* nl = std::memchr(from, '\n', scan)) {
      std::string_view line(from, size_t(static_cast<const char*>(nl) - from));
      inPos_ += line.size() + 1;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      got = true;
      return line;
    }
  }
  got = ReadRaw(raw_) != 0;
  return raw_;
}

int CTxtCmd::ReadLine() {
  while (!stop_) {
    bool got = false;
    const std::string_view line = NextLine(got);
    if (!got) return 0;
    ++lineNo_;
    size_t p = line.find_first_not_of(' ');
    if (p == std::string_view::npos) continue;
    if (line[p] == ';') continue;
    if (ParseLine(line.substr(p))) return 1;
  }
  return 0;
}

int CTxtCmd::ParseLine(std::string_view line) {
  Clear();
  key_ = -1;
  CheckCodePage(line);
  const size_t typeEnd = SplitLine(line);
  if (keyText_.empty()) return 0;
  key_ = FindTxtCmdKey(keyText_);
  if (!key_) {
    key_ = -1;
    Error(0);
    return 0;
  }
  const int32_t kind = KindOfTypeWord(typeText_);
  if (kind < 0) {
    Error(3);
    return 0;
  }
  valueKind_ = kind;
  TrackDepth(kind);
  ReadValue(kind, line, typeEnd);
  return stop_ ? 0 : 1;  // a para that ended in an error is not delivered
}

size_t CTxtCmd::SplitLine(std::string_view line) {
  constexpr size_t npos = std::string_view::npos;
  // The keyword and type word are looked at where they lie in the line; the
  // value is copied into a buffer kept from line to line: no line allocates.
  const size_t e = line.find(' ');
  keyText_ = line.substr(0, e);
  const size_t t = e == npos ? e : line.find_first_not_of(' ', e);
  const size_t te = t == npos ? t : line.find(' ', t);
  if (t == npos) typeText_ = {};
  else typeText_ = line.substr(t, te == npos ? te : te - t);
  const size_t v = te == npos ? te : line.find_first_not_of(' ', te);
  std::string_view value = v == npos ? std::string_view() : line.substr(v);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  value_.assign(value);
  return te;
}

void CTxtCmd::TrackDepth(int32_t kind) {
  switch (key_ == tk::CusDefSecEnd ? kTkEnd : TxtKind(key_)) {  // that word closes a block
    case kTkBeg: ++depth_; break;
    case kTkEnd: if (depth_ > 0) --depth_; break;
    case kTkByteArray: case kTkIntArray: case kTkDateArray:
      if (kind == kTkCmd) ++depth_;
      break;
    default: break;
  }
}

void CTxtCmd::ReadValue(int32_t kind, std::string_view line, size_t typeEnd) {
  model::CAccList& acc = model::AccList();
  model::CGrpList& grp = model::GrpList();
  switch (kind) {
    case kTkStr:
      // The writer puts exactly one blank after the type word: whatever
      // follows it is the text, blanks at either end included.
      if (typeEnd == std::string_view::npos) text_.clear();
      else text_.assign(line.substr(typeEnd + 1));
      break;
    case kTkPara:
      // The para's lines read the buffer on, under the keyword's view.
      keyHeld_.assign(keyText_);
      keyText_ = keyHeld_;
      typeText_ = {};
      ReadPara();
      break;
    case kTkInt:
      if (!ReadWhole(value_, int_)) Fail("Invalid number '" + value_.substr(0, 60) + "'");
      break;
    case kTkAmt:
      if (!ReadAmount(value_, amt_)) Fail("Invalid amount '" + value_.substr(0, 60) + "'");
      break;
    case kTkGrp: grp_ = grp.FindByName(value_, 0); break;
    case kTkItemGrp:
      grp_ = core::EqualNoCase(value_, "Stock Item") ? model::kGrpItems : grp.FindByName(value_, 1);
      break;
    case kTkCostGrp: grp_ = grp.FindByName(value_, 2); break;
    case kTkServGrp: grp_ = grp.FindByName(value_, 4); break;
    case kTkAcc:
      if (value_.empty()) break;
      row_ = acc.FindByName(value_, 0);
      if (row_ < 0 && accFallbackKind >= 0) row_ = acc.FindByName(value_, accFallbackKind);
      if (row_ < 0) Fail("Invalid Account name '" + value_.substr(0, 151) + "'");
      break;
    case kTkItem: row_ = value_.empty() ? -1 : acc.FindByName(value_, 1); break;
    case kTkCost: row_ = value_.empty() ? -1 : acc.FindByName(value_, 2); break;
    case kTkServAcc: row_ = value_.empty() ? -1 : acc.FindByName(value_, 4); break;
    case kTkDate: {
      if (value_.empty()) break;  // no date, and nothing to complain about
      core::PackedDate d = -1;
      // Refused here, so the error names the line that holds the date.
      if (!core::ParseDate(value_.c_str(), d, 0, 1)) Fail("Invalid date '" + value_.substr(0, 60) + "'");
      date_ = d;
      break;
    }
    case kTkVType: vtype_ = FindVouType(value_); break;
    case kTkLoopType:
      for (int i = 0; i < 7; ++i)
        if (core::EqualNoCase(value_, kTxtCmdLoopType[i])) loop_ = i;
      break;
    case kTkVNumSer: vnumSer_ = FindSeries(value_); break;
    default: break;
  }
}

void CTxtCmd::ReadPara() {
  para_.clear();
  std::string line;
  while (!stop_ && ReadRaw(line)) {
    ++lineNo_;
    const size_t m = line.find_first_of("|>");
    if (m == std::string::npos) {
      size_t s = line.find_first_not_of(' ');
      if (s == std::string::npos || line.size() - s < 7 || !core::EqualNoCase(line.substr(s, 7), "endpara"))
        Error(6);
      return;
    }
    CheckCodePage(line);
    if (line[m] == '|') para_.push_back('\n');
    para_.append(line, m + 1, std::string::npos);
    if (para_.size() > kParaMax) Fail("Text longer than " + std::to_string(kParaMax) + " characters");
  }
}

void CTxtCmd::Error(int kind) {
  char text[200];
  switch (kind) {
    case 0: case 1: case 3: {
      const std::string word(kind == 3 ? typeText_.substr(0, 120) : keyText_.substr(0, 120));
      snprintf(text, sizeof text, kErrorText[kind], word.c_str(), lineNo_);
      break;
    }
    default: snprintf(text, sizeof text, kErrorText[kind], lineNo_); break;
  }
  core::MsgBoxId(61220, text);
  errorText_ = core::FormatMsgId(61220, text);
  stop_ = 1;
  hadError_ = 1;
}

void CTxtCmd::Fail(const std::string& text) const { throw CImpException(text, lineNo_); }

void CTxtCmd::CheckCodePage(std::string_view line) const {
  const size_t bad = plat::FindUndefinedCp1252(line);
  if (bad != std::string_view::npos) Fail(core::FormatMsgId(61421, core::CharName((unsigned char)line[bad])));
}

void CTxtCmd::CheckLen(const std::string& text, size_t max, std::string_view what) const {
  if (text.size() > max)
    Fail(std::string(what) + " longer than " + std::to_string(max) + " characters");
}

const std::string& CTxtCmd::GetStr() {
  if (valueKind_ != kTkStr) Mismatch();
  return text_;
}
const std::string& CTxtCmd::GetPara() {
  if (valueKind_ != kTkPara) Mismatch();
  return valueKind_ == kTkPara ? para_ : text_;
}
int32_t CTxtCmd::GetInt() {
  if (valueKind_ != kTkInt) return Mismatch(), 0;
  return int_;
}
double CTxtCmd::GetAmt() {
  if (valueKind_ != kTkAmt) return Mismatch(), 0;
  return amt_;
}
int32_t CTxtCmd::GrpOf(int kind) {
  if (valueKind_ != kind) return Mismatch(), -1;
  return grp_;
}
int32_t CTxtCmd::RowOf(int kind) {
  if (valueKind_ != kind) return Mismatch(), -1;
  return row_;
}
int32_t CTxtCmd::GetGrp() { return GrpOf(kTkGrp); }
int32_t CTxtCmd::GetItemGrp() { return GrpOf(kTkItemGrp); }
int32_t CTxtCmd::GetAcc() { return RowOf(kTkAcc); }
int32_t CTxtCmd::GetItem() { return RowOf(kTkItem); }
int32_t CTxtCmd::GetRow() {
  if (valueKind_ == kTkAcc || valueKind_ == kTkItem || valueKind_ == kTkCost || valueKind_ == kTkServAcc)
    return row_;
  return Mismatch(), -1;
}
int32_t CTxtCmd::GetAnyGrp() {
  if (valueKind_ == kTkGrp || valueKind_ == kTkItemGrp || valueKind_ == kTkCostGrp || valueKind_ == kTkServGrp)
    return grp_;
  return Mismatch(), -1;
}
int32_t CTxtCmd::GetDate() {
  if (valueKind_ != kTkDate) return Mismatch(), -1;
  return date_;
}
int32_t CTxtCmd::GetVType() {
  if (valueKind_ != kTkVType) return Mismatch(), -1;
  return vtype_;
}
int32_t CTxtCmd::GetLoopType() {
  if (valueKind_ != kTkLoopType) return Mismatch(), 0;
  return loop_;
}
int32_t CTxtCmd::GetVNumSer() {
  if (valueKind_ != kTkVNumSer) return Mismatch(), -1;
  return vnumSer_;
}

void CTxtCmd::GetGrpList(uint32_t* set) {
  memset(set, 0, 32 * sizeof(uint32_t));
  for (;;) {
    const int32_t k = TxtCmdRead(*this, tk::ListEnd, tk::ListEnd, {});
    if (k == 0 || k == tk::GrplistEnd) return;
    if (k == tk::Group) {
      const int32_t g = GetAnyGrp();
      if (g >= 0 && g < 1024) set[g / 32] |= 1u << (g % 32);
    }
  }
}

void ShowImportError(const char* text, int line) { core::MsgBoxId(1399, line, text); }

}  // namespace exchange
