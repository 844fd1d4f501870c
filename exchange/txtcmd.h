// CTxtCmd: the reader and writer of text command files (keyword, type word,
// value per line), the typed list operations TxtCmdRead / TxtCmdWrite that
// every importer and exporter describes its block with, and CImpException.
// The file is streamed a line at a time; nothing holds it whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/txtcmd_keys.h"
#include "core/host/seam.h"

namespace exchange {

// The one exception of an import; only the import driver catches it.
struct CImpException {
  char message[500] = {};  // at most 499 characters
  int line = 0;            // the line read last when it was thrown
  CImpException(const std::string& text, int lineNo);
};

// Loop-type words, 0 to 6.
extern const char* const kTxtCmdLoopType[7];

// One entry of a read or write list: a keyword id and its typed destination.
// The keyword's kind decides how the value is stored or written; the
// destination's type must fit the kind (checked as the list is used).
struct TxtCmdEntry {
  enum class Dest { None, I32, U8, I16, F64, Str, Flag, U8Array, I32Array };
  int32_t id = 0;
  Dest dest = Dest::None;
  void* p = nullptr;
  size_t n = 0;        // Str: the longest text the field holds; arrays: element count
  uint32_t mask = 0;   // Flag

  TxtCmdEntry(int32_t keyword) : id(keyword) {}  // Beg, End, Cmd
  TxtCmdEntry(int32_t keyword, int32_t& v) : id(keyword), dest(Dest::I32), p(&v) {}
  TxtCmdEntry(int32_t keyword, uint8_t& v) : id(keyword), dest(Dest::U8), p(&v) {}
  TxtCmdEntry(int32_t keyword, int16_t& v) : id(keyword), dest(Dest::I16), p(&v) {}
  TxtCmdEntry(int32_t keyword, double& v) : id(keyword), dest(Dest::F64), p(&v) {}
  TxtCmdEntry(int32_t keyword, std::string& v, size_t max) : id(keyword), dest(Dest::Str), p(&v), n(max) {}
  TxtCmdEntry(int32_t keyword, uint32_t& word, uint32_t bit)
      : id(keyword), dest(Dest::Flag), p(&word), mask(bit) {}
  TxtCmdEntry(int32_t keyword, uint8_t* array, size_t count)
      : id(keyword), dest(Dest::U8Array), p(array), n(count) {}
  TxtCmdEntry(int32_t keyword, int32_t* array, size_t count)
      : id(keyword), dest(Dest::I32Array), p(array), n(count) {}
};

using TxtCmdList = std::initializer_list<TxtCmdEntry>;

class CTxtCmd {
 public:
  // The longest line read at once: room for the longest value written (a
  // 3,050-byte custom-values text) with its keyword; a longer line is read
  // on as the next line.
  static constexpr size_t kLineMax = 4095;
  // A para longer than any field stops the import before it fills memory.
  static constexpr size_t kParaMax = size_t(1) << 20;
  static constexpr int kMaxReadEntries = 50;

  CTxtCmd() = default;
  CTxtCmd(const CTxtCmd&) = delete;
  CTxtCmd& operator=(const CTxtCmd&) = delete;
  ~CTxtCmd();

  // ---- Reading ----
  // Opens `path`; unless silent, takes the company's safety copy first
  // (not for a file that begins with a company block).
  // 1, or 0 (file not opened or no safety copy).
  int OpenRead(const std::string& path, int silent);
  // Closes the file; unless silent puts the company back (failed) or drops
  // the safety copy. 1, or 0 when a failed import could not be put back.
  int CloseRead(int failed, int silent);
  int IsOpen() const { return fp_ != nullptr; }
  int ReadLine();
  int32_t GetKey() const { return key_; }
  int GetLineNo() const { return lineNo_; }
  // Whether a reading error stopped the file (the import then fails).
  int HadError() const { return hadError_; }
  // The text of the reading error shown last (61220).
  const std::string& ErrorText() const { return errorText_; }
  int IsStopped() const { return stop_; }
  // Whether the file is read without questions (an automatic import).
  int IsSilent() const { return silent_; }
  // Whether every block opened so far was closed (blocks and arrays count).
  bool AtTopLevel() const { return depth_ <= 0; }
  // The keyword of the line read last, as written (valid until the next line).
  std::string_view KeyText() const { return keyText_; }

  const std::string& GetStr();
  const std::string& GetPara();
  int32_t GetInt();
  double GetAmt();
  int32_t GetGrp();
  int32_t GetItemGrp();
  int32_t GetAcc();
  int32_t GetItem();
  int32_t GetDate();
  int32_t GetVType();
  int32_t GetLoopType();
  int32_t GetVNumSer();
  // A row value of any of the four row type words ("Acc", "Item", "Cost",
  // "ServAcc"), or a group of any of the four group type words; -1 with
  // error 2 for another type word.
  int32_t GetRow();
  int32_t GetAnyGrp();
  // Reads up to "GrplistEnd", setting bit g of `set` (32 words) per group named.
  void GetGrpList(uint32_t* set);

  // While set (>= 0), an "Acc" name that names no account is looked up among
  // the rows of this kind before it aborts (older split entries name their
  // cost centre with "Acc").
  int accFallbackKind = -1;
  // The lock value of an imported company block, set once the vouchers are in.
  int32_t pendingLock = 0;

  // Blocks of other subsystems, filled when those join: cash-counter
  // configurations ("CcBeg") and voucher printing formats ("VoufmtBeg").
  // Unset, their blocks are passed over and nothing is written.
  struct Seams {
    core::Seam<void(CTxtCmd& r)> importCashCounter{"TxtCmd().seams.importCashCounter"};
    core::Seam<void(CTxtCmd& w, FILE* f)> exportCashCounters{"TxtCmd().seams.exportCashCounters"};
    core::Seam<void(CTxtCmd& r)> importVouFormat{"TxtCmd().seams.importVouFormat"};
    core::Seam<void(CTxtCmd& w, FILE* f)> exportAllVouFormats{"TxtCmd().seams.exportAllVouFormats"};
    // Asks which formats to export.
    core::Seam<void(CTxtCmd& w, FILE* f)> exportPickedVouFormats{"TxtCmd().seams.exportPickedVouFormats"};
  };
  Seams seams;

  void Error(int kind);
  // Throws CImpException with `text`, naming the line read last.
  [[noreturn]] void Fail(const std::string& text) const;
  // The text checked against a field's width (stops the import naming the line).
  void CheckLen(const std::string& text, size_t max, std::string_view what) const;

  // ---- Writing ----
  void PutKey(FILE* f, int32_t id);
  void PutBeg(FILE* f, int32_t id);
  void PutEnd(FILE* f, int32_t id);
  void PutCmd(FILE* f, int32_t id);
  void PutStr(FILE* f, int32_t id, const std::string& text);
  void PutPara(FILE* f, int32_t id, const std::string& text);
  void PutInt(FILE* f, int32_t id, int32_t v);
  void PutAmt(FILE* f, int32_t id, double v);
  void PutDate(FILE* f, int32_t id, int32_t date);
  void PutGrp(FILE* f, int32_t id, int32_t grp);      // type word by the group's kind
  void PutAcc(FILE* f, int32_t id, int32_t row);      // type word by the row's kind
  void PutVType(FILE* f, int32_t id, int32_t type);
  void PutLoopType(FILE* f, int32_t id, int32_t type);
  void PutVNumSer(FILE* f, int32_t id, int32_t series);
  void PutGrpList(FILE* f, const uint32_t* set);
  void ResetIndent() { indent_ = 0; }
  int Indent() const { return indent_; }

 private:
  friend int32_t TxtCmdRead(CTxtCmd&, int32_t, int32_t, TxtCmdList);
  int ReadRaw(std::string& out);  // one raw line (at most kLineMax), 0 at the end
  // The next raw line as ReadRaw reads it, seen where it lies in the read
  // buffer when it ends there, else gathered in raw_ (valid until the
  // buffer is read on); `got` false at the end.
  std::string_view NextLine(bool& got);
  // Every text read from a file, whatever its field, holds only bytes
  // Windows-1252 defines; a line holding another stops the import there.
  void CheckCodePage(std::string_view line) const;
  int ParseLine(std::string_view line);
  // Steps of ParseLine: the key, type word and value into their buffers
  // (returns where the type word ends), the block depth, the typed value.
  size_t SplitLine(std::string_view line);
  void TrackDepth(int32_t kind);
  void ReadValue(int32_t kind, std::string_view line, size_t typeEnd);
  void ReadPara();
  void Clear();
  void Mismatch() { Error(2); }
  int32_t RowOf(int kind);
  int32_t GrpOf(int kind);
  void PutIndent(FILE* f);
  void StoreEntry(const TxtCmdEntry& e);
  // Whether the first line that is no blank or remark opens a company
  // block; the file is then read again from its start.
  int BeginsWithCompanyBlock();

  FILE* fp_ = nullptr;
  std::string path_;
  // The keyword and the type word of the line read last: views into the
  // line (a para's keyword is held in keyHeld_ before its lines are read
  // on); the value, trimmed, copied.
  std::string_view keyText_, typeText_;
  std::string keyHeld_;
  std::string value_;
  int32_t key_ = -1;
  int32_t valueKind_ = -1;
  int32_t row_ = -1, grp_ = -1, int_ = 0, date_ = -1, vtype_ = -1, loop_ = 0, vnumSer_ = -1;
  double amt_ = 0;
  std::string text_;
  std::string para_;
  int lineNo_ = 0;
  int depth_ = 0;
  int stop_ = 0;
  int hadError_ = 0;
  std::string errorText_;
  int silent_ = 1;
  int safetyCopy_ = 0;  // whether this read took the company's safety copy
  int indent_ = 0;
  std::string raw_;  // the line buffer
  // The file's bytes read ahead of ReadRaw: [inPos_, inLen_) of inBuf_.
  std::vector<char> inBuf_;
  size_t inPos_ = 0, inLen_ = 0;
};

// The program's one reader and writer.
CTxtCmd& TxtCmd();

// Reads lines, storing those whose keyword is in `entries`; returns the id
// of the first keyword read that is not in the list, or 0 when the reading
// has ended. `beg` and `end` keep the call in the writer's shape.
int32_t TxtCmdRead(CTxtCmd& r, int32_t beg, int32_t end, TxtCmdList entries);
// Opens block `beg`, writes the entries, and closes with `end` unless it is
// tk::ListEnd (the caller then writes nested blocks and closes itself).
void TxtCmdWrite(CTxtCmd& w, FILE* f, int32_t beg, int32_t end, TxtCmdList entries);

// A long text as the lines of a para: pieces of at most 50 characters, each
// starting with '>' (the first, and after a piece that ran to 50) or '|'
// (after a line break, which is not written); '\r' is dropped.
std::vector<std::string> ParaPieces(const std::string& text);
// Message 1399 with the line and the exception's text.
void ShowImportError(const char* text, int line);

}  // namespace exchange
