// The export for version 9.02: nested "begin"/"end" blocks of named fields,
// each field a line of its name, a type word and the value. CExp902 owns the
// file, the indentation and the field writer every subsystem's block writer
// uses; the word tables (Exp902Enum) give enumerated values their words.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include "core/host/seam.h"
#include "platform/sys/error.h"

namespace exchange {

// Field codes: what a field's value is and how its line is written.
enum Exp902Type : int {
  kE902Begin = 0,       // "begin %s"; the indent grows
  kE902End = 1,         // the indent shrinks; "end %s"
  kE902Str = 2,         // "str", or "para" lines for a long text
  kE902Int = 3,         // "int %d"
  kE902Flag = 4,        // "flag Yes|No" of a word
  kE902IntArrLen = 6,   // "intarrlen %d" and its elements
  kE902Grp = 7,         // "grp <name>"
  kE902ItemGrp = 8,     // "itemgrp <name>"
  kE902CcGrp = 9,       // "ccgrp <name>"
  kE902ServGrp = 10,    // "servGrp <name>"
  kE902Enum = 11,       // "<table> <word>"
  kE902Amt = 12,        // "amt %.4f"
  kE902FlagMask = 13,   // "flag Yes|No" of a word's bits under a mask
  kE902FlagByte = 14,   // "flag Yes|No" of a byte
  kE902PrList = 15,     // "prList <name>"
  kE902Acc = 16,        // "acc <name>"
  kE902Item = 17,       // "item <name>"
  kE902Cs = 18,         // "cs <name>" (cost centre)
  kE902Serv = 19,       // "serv <name>" (service head)
  kE902Byte = 20,       // "byte %d", unsigned
  kE902Date = 21,       // "date dd/mm/yyyy"
  kE902VType = 22,      // "vtype <short code>"
  kE902IntArr = 23,     // "intarr" and its elements
  kE902DateArr = 24,    // "datearr" and its elements
  kE902NumSer = 25,     // "numSer <name>"
  kE902CharArr = 26,    // "chararr" and its elements (signed)
  kE902GrpList = 27,    // "grplist" and one "element grp" per group of the set
  kE902AddInfo = 29,    // "addInfo" and the party-information flag lines
  kE902CusVou = 30,     // "cusVou <name>"
  kE902CcConfig = 31,   // "ccConfig <name>"
  kE902StrPtr = 32,     // as kE902Str
};

// The word tables, by number.
enum Exp902Enum : int {
  kEnDcssType = 0, kEnRoundType = 1, kEnVNumReset = 2, kEnCvAmtType = 3, kEnCvAmtBasedOn = 4,
  kEnCvEntSign = 5, kEnCusFldDefType = 6, kEnCusFldType = 7, kEnVouPrnFmt = 8, kEnTextPrnType = 9,
  kEnHtmlLoopType = 10, kEnVfmtApplType = 11, kEnVfmtLoopType = 12, kEnExptType = 13,
};
inline constexpr int kExp902EnumCount = 14;
// A table's name ("dcssType") and the word of a value; nullptr when the
// table has no word for it (or there is no such table).
const char* Exp902EnumName(int table);
const char* Exp902EnumWord(int table, int32_t value);

// One field of PutFields: its name, its code and the value the code takes.
// An empty (or null) name writes nothing.
struct Exp902Field {
  const char* name;
  Exp902Type code;
  int32_t i = 0;           // integers, flags, rows, groups, dates, types; a byte
  int32_t extra = 0;       // table (11), mask (13), count (6, 23, 24, 26)
  double amt = 0;          // 12
  const std::string* text = nullptr;   // 2, 32
  const int32_t* ints = nullptr;       // 6, 23, 24
  const int8_t* chars = nullptr;       // 26
  const uint32_t* bits = nullptr;      // 27: 500 group bits

  Exp902Field(const char* n, Exp902Type c) : name(n), code(c) {}
  Exp902Field(const char* n, Exp902Type c, const std::string& t) : name(n), code(c), text(&t) {}
  Exp902Field(const char* n, Exp902Type c, int32_t v, int32_t x = 0) : name(n), code(c), i(v), extra(x) {}
  Exp902Field(const char* n, Exp902Type c, double v) : name(n), code(c), amt(v) {}
  Exp902Field(const char* n, Exp902Type c, const int32_t* a, int32_t count)
      : name(n), code(c), extra(count), ints(a) {}
  Exp902Field(const char* n, Exp902Type c, const int8_t* a, int32_t count)
      : name(n), code(c), extra(count), chars(a) {}
  Exp902Field(const char* n, Exp902Type c, const uint32_t* set) : name(n), code(c), bits(set) {}
};

class CExp902 {
 public:
  static constexpr int32_t kDataVersion = 901133;

  // Asks for the file (with the default name offered) and opens it, writing
  // the header. 1 open; 0 on Cancel or when the file may not or cannot be
  // created (the words name it: 65180, 65181 or 57756), nothing written.
  // `pick` is the save-file dialog.
  int Begin(const std::function<bool(const std::string& defaultName, std::string& path)>& pick);
  // Opens `path` directly and writes the header (the work of Begin); 0
  // when it is not opened, with why in `err`.
  int Open(const std::string& path, plat::SysError* err = nullptr);
  // Closes the file: 1 when every byte reached it. A file not written whole
  // is removed and reported (57756 with the reason); 0.
  int Close();
  bool IsOpen() const { return file_ != nullptr; }

  void PutFields(std::initializer_list<Exp902Field> fields);
  void PutField(const Exp902Field& f);
  int Indent() const { return indent_; }

  // Pieces of PutField.
  void PutIndent();
  void PutParaLines(const std::string& text);
  void PutEnum(const char* name, int table, int32_t value);
  void PutIntArr(const char* name, const char* word, const int32_t* a, int32_t n, bool withCount);
  void PutDateArr(const char* name, const int32_t* a, int32_t n);
  void PutCharArr(const char* name, const int8_t* a, int32_t n);
  void PutGrpListElems(const char* name, const uint32_t* bits);
  void PutAddInfoFlags(const char* name, int32_t flags);

  // Name lookups for cash counter configurations (their subsystem fills it).
  core::Seam<std::string(int32_t slot)> ccConfigName{"Exp902().ccConfigName"};

 private:
  void Line(const std::string& s);
  void Begin(const char* name);
  void End(const char* name);

  std::FILE* file_ = nullptr;
  std::string path_;
  int indent_ = 0;
  int32_t exportType_ = 1;
  bool failed_ = false;
};

// The program's one 9.02 writer.
CExp902& Exp902();

// The default file name: the company's name with \ / * " ? : < > | as "_", and ".txt".
std::string Exp902FileName(const std::string& companyName);
// The name of a numbering series in use, or "" (not in use, or no such series).
std::string VNumSerName(int32_t series);

}  // namespace exchange
