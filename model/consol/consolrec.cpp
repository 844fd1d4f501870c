// Field-by-field codecs of the consolidation rows; every text is cut to its
// field and terminated, whatever a damaged file holds.
#include "model/consol/consolrec.h"

#include "core/values/amount.h"
#include "platform/sys/codec.h"

namespace model {

// Converts group and account rows between their fields and fixed byte offsets, and judges an
// account row's figures. Load takes whatever numbers the bytes hold, so an account row has to pass
// FiguresSound before its amounts are used.
void ExpGrpRow::Load(const uint8_t* p) {
  name = plat::GetStr(p, kOffName, kNameWidth - 1);
  parent = plat::GetStr(p, kOffParent, kParentWidth - 1);
  parentPredef = plat::GetI32(p, kOffPredef);
  kind = plat::GetI32(p, kOffKind);
}

void ExpGrpRow::Store(uint8_t* p) const {
  plat::PutStr(p, kOffName, kNameWidth, name);
  plat::PutStr(p, kOffParent, kParentWidth, parent);
  plat::PutI32(p, kOffPredef, parentPredef);
  plat::PutI32(p, kOffKind, kind);
}

void ExpAccRow::Load(const uint8_t* p) {
  name = plat::GetStr(p, kOffName, kNameWidth - 1);
  code = plat::GetStr(p, kOffCode, kCodeWidth - 1);
  descr = plat::GetStr(p, kOffDescr, kDescrWidth - 1);
  group = plat::GetStr(p, kOffGroup, kGroupWidth - 1);
  groupPredef = plat::GetI32(p, kOffPredef);
  kind = plat::GetI32(p, kOffKind);
  opening = plat::GetF64(p, kOffOpening);
  // Month rows lie back to back at 792 bytes each, so month 3 starts at 296 + 3 * 792 = 2672.
  for (int m = 0; m < kMonths; ++m) rows[size_t(m)] = DecodePostRow(p + kOffRows + size_t(m) * kPostRowSize);
}

void ExpAccRow::Store(uint8_t* p) const {
  plat::PutStr(p, kOffName, kNameWidth, name);
  plat::PutStr(p, kOffCode, kCodeWidth, code);
  plat::PutStr(p, kOffDescr, kDescrWidth, descr);
  plat::PutStr(p, kOffGroup, kGroupWidth, group);
  plat::PutI32(p, kOffPredef, groupPredef);
  plat::PutI32(p, kOffKind, kind);
  // Fills the four bytes between kind and opening, so that no leftover of the caller's buffer
  // reaches the file there; Load skips them.
  plat::PutI32(p, kOffReserved, 0);
  plat::PutF64(p, kOffOpening, opening);
  for (int m = 0; m < kMonths; ++m) EncodePostRow(rows[size_t(m)], p + kOffRows + size_t(m) * kPostRowSize);
}

bool ExpAccRow::FiguresSound(int months) const {
  if (!core::IsAmtOk(opening)) return false;
  // Later months go unchecked: with `months` 3 only rows 0 to 2 are vouched for, and a count above
  // 12 stops at the array's end.
  for (int m = 0; m < months && m < kMonths; ++m) {
    const PostRow& r = rows[size_t(m)];
    if (!core::IsAmtOk(r.opening)) return false;
    for (int s = 0; s < kDaySlots; ++s) {
      if (!core::IsAmtOk(r.dr[size_t(s)]) || !core::IsAmtOk(r.cr[size_t(s)]) || !core::IsAmtOk(r.forced[size_t(s)]))
        return false;
      if (r.flag[size_t(s)] > 1) return false;
    }
  }
  return true;
}

}  // namespace model
