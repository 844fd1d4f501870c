// The list operations over typed entries: TxtCmdRead stores the lines of
// its keywords and returns the first other keyword; TxtCmdWrite writes a
// block. Every value that would not fit its destination stops the import.
#include <cassert>
#include <cstring>

#include "exchange/txtcmd.h"

namespace exchange {

namespace {

// Moves values between text lines and the caller's variables through entries that tie a keyword to
// an untyped pointer. Reading finds the entry for each line's keyword and stores through the
// reader's getters; writing walks its list in order and calls the matching Put method. The
// keyword's kind alone decides how the pointer is cast, so debug builds first compare it here with
// the declared destination type.
[[maybe_unused]] bool FitsKind(const TxtCmdEntry& e) {
  using D = TxtCmdEntry::Dest;
  switch (TxtKind(e.id)) {
    case kTkBeg: case kTkEnd: case kTkCmd: return e.dest == D::None;
    case kTkByte: return e.dest == D::U8;
    case kTkShort: return e.dest == D::I16;
    case kTkAmt: return e.dest == D::F64;
    case kTkStr: case kTkPara: return e.dest == D::Str;
    case kTkFlag: return e.dest == D::Flag;
    case kTkByteArray: return e.dest == D::U8Array;
    case kTkIntArray: case kTkDateArray: return e.dest == D::I32Array;
    default: return e.dest == D::I32;
  }
}

}  // namespace

void CTxtCmd::StoreEntry(const TxtCmdEntry& e) {
  switch (TxtKind(e.id)) {
    case kTkBeg: case kTkEnd: case kTkCmd: return;
    case kTkInt: *static_cast<int32_t*>(e.p) = GetInt(); return;
    case kTkByte: *static_cast<uint8_t*>(e.p) = uint8_t(GetInt() & 0xFF); return;
    case kTkShort: *static_cast<int16_t*>(e.p) = int16_t(GetInt() & 0xFFFF); return;
    case kTkAmt: *static_cast<double*>(e.p) = GetAmt(); return;
    case kTkStr: case kTkPara: {
      // The line's own type word picks the getter, so a text keyword takes a Str or a Para value
      // whichever kind it is listed as. A text of exactly e.n characters passes; a longer one
      // throws before the destination is touched.
      const std::string& s = valueKind_ == kTkPara ? GetPara() : GetStr();
      CheckLen(s, e.n, keyText_);
      *static_cast<std::string*>(e.p) = s;
      return;
    }
    // The keyword's presence is the value. Bits are added and not cleared, so an absent flag reads
    // as off only if the caller zeroed the word first.
    case kTkFlag: *static_cast<uint32_t*>(e.p) |= e.mask; return;
    case kTkAcc: case kTkItem: case kTkCost: case kTkServAcc: *static_cast<int32_t*>(e.p) = GetRow(); return;
    case kTkGrp: case kTkItemGrp: case kTkCostGrp: case kTkServGrp:
      *static_cast<int32_t*>(e.p) = GetAnyGrp();
      return;
    case kTkDate: *static_cast<int32_t*>(e.p) = GetDate(); return;
    case kTkVType: *static_cast<int32_t*>(e.p) = GetVType(); return;
    case kTkLoopType: *static_cast<int32_t*>(e.p) = GetLoopType(); return;
    case kTkVNumSer: *static_cast<int32_t*>(e.p) = GetVNumSer(); return;
    case kTkByteArray: case kTkIntArray: case kTkDateArray: {
      const int32_t kind = TxtKind(e.id);
      size_t i = 0;
      // The array's opening line has already been read. The end keyword is tested before the
      // limit, so with e.n = 3 three values and EndArray pass, while a fourth value fails. A
      // shorter array leaves the remaining elements untouched.
      while (ReadLine()) {
        if (key_ == tk::EndArray) return;
        if (i >= e.n) Fail(std::string(TxtCmdKeyName(e.id)) + " holds more than " + std::to_string(e.n) + " values");
        if (kind == kTkDateArray) static_cast<int32_t*>(e.p)[i] = GetDate();
        else if (kind == kTkIntArray) static_cast<int32_t*>(e.p)[i] = GetInt();
        else static_cast<uint8_t*>(e.p)[i] = uint8_t(GetInt() & 0xFF);
        ++i;
      }
      return;
    }
    default: return;
  }
}

int32_t TxtCmdRead(CTxtCmd& r, int32_t beg, int32_t end, TxtCmdList entries) {
  (void)beg, (void)end;
  assert(entries.size() <= size_t(CTxtCmd::kMaxReadEntries));
  while (r.ReadLine()) {
    const TxtCmdEntry* hit = nullptr;
    for (const TxtCmdEntry& e : entries)
      if (e.id == r.key_) {
        hit = &e;
        break;
      }
    // The unlisted keyword's value is still in the reader, so the caller can use the getters on
    // it. A block's end keyword comes back this way too, unless it is listed.
    if (!hit) return r.key_;
    assert(FitsKind(*hit));
    r.StoreEntry(*hit);
  }
  return 0;
}

void TxtCmdWrite(CTxtCmd& w, FILE* f, int32_t beg, int32_t end, TxtCmdList entries) {
  w.PutBeg(f, beg);
  for (const TxtCmdEntry& e : entries) {
    assert(FitsKind(e));
    switch (TxtKind(e.id)) {
      case kTkBeg: w.PutBeg(f, e.id); break;
      case kTkEnd: w.PutEnd(f, e.id); break;
      case kTkCmd: w.PutCmd(f, e.id); break;
      case kTkInt: w.PutInt(f, e.id, *static_cast<const int32_t*>(e.p)); break;
      case kTkByte: w.PutInt(f, e.id, *static_cast<const uint8_t*>(e.p)); break;
      case kTkShort: w.PutInt(f, e.id, *static_cast<const int16_t*>(e.p)); break;
      case kTkAmt: w.PutAmt(f, e.id, *static_cast<const double*>(e.p)); break;
      case kTkStr: w.PutStr(f, e.id, *static_cast<const std::string*>(e.p)); break;
      case kTkPara: w.PutPara(f, e.id, *static_cast<const std::string*>(e.p)); break;
      case kTkFlag:
        if (*static_cast<const uint32_t*>(e.p) & e.mask) w.PutCmd(f, e.id);
        break;
      case kTkAcc: case kTkItem: case kTkCost: case kTkServAcc:
        w.PutAcc(f, e.id, *static_cast<const int32_t*>(e.p));
        break;
      case kTkGrp: case kTkItemGrp: case kTkCostGrp: case kTkServGrp:
        w.PutGrp(f, e.id, *static_cast<const int32_t*>(e.p));
        break;
      case kTkDate: w.PutDate(f, e.id, *static_cast<const int32_t*>(e.p)); break;
      case kTkVType: w.PutVType(f, e.id, *static_cast<const int32_t*>(e.p)); break;
      case kTkLoopType: w.PutLoopType(f, e.id, *static_cast<const int32_t*>(e.p)); break;
      case kTkVNumSer: w.PutVNumSer(f, e.id, *static_cast<const int32_t*>(e.p)); break;
      case kTkByteArray: case kTkIntArray: case kTkDateArray: {
        w.PutBeg(f, e.id);
        for (size_t i = 0; i < e.n; ++i) {
          // Each element repeats the array's keyword. Bytes go out signed: 255 is written as -1,
          // and the mask with 0xFF on reading gives 255 again.
          if (TxtKind(e.id) == kTkDateArray) w.PutDate(f, e.id, static_cast<const int32_t*>(e.p)[i]);
          else if (TxtKind(e.id) == kTkIntArray) w.PutInt(f, e.id, static_cast<const int32_t*>(e.p)[i]);
          else w.PutInt(f, e.id, int8_t(static_cast<const uint8_t*>(e.p)[i]));
        }
        w.PutEnd(f, tk::EndArray);
        break;
      }
      default: break;
    }
  }
  // With tk::ListEnd the block stays open and the indent raised, so the caller must close it with
  // PutEnd.
  if (end != tk::ListEnd) w.PutEnd(f, end);
}

}  // namespace exchange
