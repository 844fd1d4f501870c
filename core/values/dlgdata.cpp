// Dialog data exchange over control values.
#include "core/values/dlgdata.h"

#include <cstdio>
#include <cstdlib>

#include "core/values/company_context.h"
#include "core/values/textutil.h"

namespace core {

namespace {
// Members not set here keep the defaults of DlgField, and the exchange relies on them: a null str,
// for instance, sends the text kinds to buf.
DlgField Make(DlgKind kind, int id) {
  DlgField f;
  f.kind = kind;
  f.id = id;
  return f;
}
// A negative count takes the company's decimals, looked up when the field is filled and not when
// the record is made; 0 is a real count.
int Decimals(int d) { return d < 0 ? CompanyCtx().decimals : d; }
}  // namespace

// The record keeps the pointer and copies nothing, so the buffer must outlive the exchange. The
// size includes the terminator: 21 stands for 20 characters.
DlgField DlgText(int id, char* buf, int size) {
  DlgField f = Make(DlgKind::kText, id);
  f.buf = buf;
  f.size = size;
  return f;
}
// The size is counted as for a char buffer, one more than the characters exchanged, although a
// string needs no terminator.
DlgField DlgText(int id, std::string& text, int size) {
  DlgField f = Make(DlgKind::kText, id);
  f.str = &text;
  f.size = size;
  return f;
}
DlgField DlgInt(int id, int32_t& value, int size) {
  DlgField f = Make(DlgKind::kInt, id);
  f.i32 = &value;
  f.size = size;
  return f;
}
DlgField DlgComboIndex(int id, int32_t& index) {
  DlgField f = Make(DlgKind::kComboIndex, id);
  f.i32 = &index;
  return f;
}
// Only the fill uses drCrId and decimals; reading back asks for the amount by control id alone.
DlgField DlgAmountDrCr(int id, double& value, int drCrId, int decimals) {
  DlgField f = Make(DlgKind::kAmountDrCr, id);
  f.amt = &value;
  f.drCrId = drCrId;
  f.decimals = decimals;
  return f;
}
// The list is passed on when filling and is not used when reading back; the record does not own
// it.
DlgField DlgListId(int id, int32_t& value, ListboxServer* list) {
  DlgField f = Make(DlgKind::kListId, id);
  f.i32 = &value;
  f.list = list;
  return f;
}
DlgField DlgDate(int id, PackedDate& date) {
  DlgField f = Make(DlgKind::kDate, id);
  f.date = &date;
  return f;
}
DlgField DlgAmount(int id, double& value, int decimals) {
  DlgField f = Make(DlgKind::kAmount, id);
  f.amt = &value;
  f.decimals = decimals;
  return f;
}
DlgField DlgComboText(int id, std::string& text, int size) {
  DlgField f = Make(DlgKind::kComboText, id);
  f.str = &text;
  f.size = size;
  return f;
}
DlgField DlgNumber(int id, int32_t& value) {
  DlgField f = Make(DlgKind::kNumber, id);
  f.i32 = &value;
  return f;
}
DlgField DlgItemData(int id, int32_t& value) {
  DlgField f = Make(DlgKind::kItemData, id);
  f.i32 = &value;
  return f;
}
DlgField DlgBit(int id, uint32_t& mask, uint32_t bit) {
  DlgField f = Make(DlgKind::kBit, id);
  f.mask = &mask;
  f.bit = bit;
  return f;
}
// Either bit may be 0 to leave its word out: bitLow 0 with bitHigh 4 tests and changes mask[1]
// only.
DlgField DlgBit64(int id, uint32_t mask[2], uint32_t bitLow, uint32_t bitHigh) {
  DlgField f = Make(DlgKind::kBit64, id);
  f.mask = mask;
  f.bit = bitLow;
  f.bitHigh = bitHigh;
  return f;
}
DlgField DlgCheck(int id, int32_t& state) {
  DlgField f = Make(DlgKind::kCheck, id);
  f.i32 = &state;
  return f;
}

void SetDlgFields(DlgControls& dlg, std::initializer_list<DlgField> fields) {
  for (const DlgField& f : fields) {
    // A size of 0 or less gives limit 0, so a text field without a size is filled with an empty
    // text.
    int limit = f.size > 0 ? f.size - 1 : 0;
    switch (f.kind) {
      case DlgKind::kText:
      case DlgKind::kComboText: {
        // The string goes before the buffer when both are set; with neither the text is empty.
        std::string text = f.str ? *f.str : f.buf ? FixStr(f.buf, static_cast<size_t>(f.size)) : "";
        dlg.SetText(f.id, text.substr(0, static_cast<size_t>(limit)), limit);
        break;
      }
      case DlgKind::kInt:
        dlg.SetText(f.id, std::to_string(*f.i32), limit);
        break;
      case DlgKind::kComboIndex:
        dlg.SetComboIndex(f.id, *f.i32);
        break;
      case DlgKind::kAmountDrCr:
        dlg.SetAmount(f.id, *f.amt, f.drCrId, Decimals(f.decimals));
        break;
      case DlgKind::kListId:
        dlg.SetListId(f.id, f.list, *f.i32);
        break;
      case DlgKind::kDate:
        // Both this and the reading side leave forceDayFirst at 0, so the text is written and
        // parsed in the same day and month order. Ten characters hold a date such as 05/04/2025.
        dlg.SetText(f.id, *f.date < 0 ? std::string() : std::string(DateText(*f.date)), 10);
        break;
      case DlgKind::kAmount:
        dlg.SetAmount(f.id, *f.amt, -1, Decimals(f.decimals));
        break;
      case DlgKind::kNumber:
        dlg.SetNumber(f.id, *f.i32);
        break;
      case DlgKind::kItemData:
        dlg.SelectItemData(f.id, *f.i32);
        break;
      case DlgKind::kBit:
        // The test is reduced to 0 or 1, since a bit such as 0x8 is no check state.
        dlg.SetCheck(f.id, (*f.mask & f.bit) ? 1 : 0);
        break;
      case DlgKind::kBit64:
        dlg.SetCheck(f.id, ((f.mask[0] & f.bit) || (f.mask[1] & f.bitHigh)) ? 1 : 0);
        break;
      case DlgKind::kCheck:
        dlg.SetCheck(f.id, *f.i32 ? 1 : 0);
        break;
      default:
        break;
    }
  }
}

// Nothing is returned: a refused date shows only as kNoDate in its variable, and the fields after
// it are still read.
void GetDlgFields(DlgControls& dlg, std::initializer_list<DlgField> fields) {
  for (const DlgField& f : fields) {
    size_t limit = f.size > 0 ? static_cast<size_t>(f.size - 1) : 0;
    switch (f.kind) {
      case DlgKind::kText:
      case DlgKind::kComboText: {
        std::string text = dlg.GetText(f.id).substr(0, limit);
        if (f.str) *f.str = text;
        // The full size is passed because the text was already cut to one character less, leaving
        // room for the terminator.
        if (f.buf) StrNCopy(f.buf, text.c_str(), static_cast<size_t>(f.size));
        break;
      }
      // Reads leading digits only: "12abc" gives 12, and an empty or non-numeric text gives 0,
      // with no message.
      case DlgKind::kInt:
        *f.i32 = static_cast<int32_t>(std::atol(dlg.GetText(f.id).c_str()));
        break;
      case DlgKind::kComboIndex:
        *f.i32 = dlg.GetComboIndex(f.id);
        break;
      case DlgKind::kAmountDrCr:
      case DlgKind::kAmount:
        *f.amt = dlg.GetAmount(f.id);
        break;
      case DlgKind::kListId:
        *f.i32 = dlg.GetListId(f.id);
        break;
      case DlgKind::kDate: {
        // Missing parts come from the company's current date; an unreadable
        // date becomes "no date" after the parser's message.
        PackedDate d = CompanyCtx().curDate;
        // ParseDate leaves d alone when it refuses, so without the reset a bad text would be
        // stored as the current date. Empty text is refused too, because its day reads as 0.
        if (!ParseDate(dlg.GetText(f.id).c_str(), d, 1)) d = kNoDate;
        *f.date = d;
        break;
      }
      case DlgKind::kNumber:
        *f.i32 = dlg.GetNumber(f.id);
        break;
      case DlgKind::kItemData:
        *f.i32 = dlg.GetItemData(f.id);
        break;
      case DlgKind::kBit:
        // Only the record's own bit changes, so several records may share one word: 0x5 with bit
        // 0x2 checked becomes 0x7.
        if (dlg.GetCheck(f.id))
          *f.mask |= f.bit;
        else
          *f.mask &= ~f.bit;
        break;
      case DlgKind::kBit64:
        if (dlg.GetCheck(f.id)) {
          f.mask[0] |= f.bit;
          f.mask[1] |= f.bitHigh;
        } else {
          f.mask[0] &= ~f.bit;
          f.mask[1] &= ~f.bitHigh;
        }
        break;
      // Any non-zero state is shown as checked but comes back as 1, so a 5 does not survive the
      // round trip.
      case DlgKind::kCheck:
        *f.i32 = dlg.GetCheck(f.id) ? 1 : 0;
        break;
      default:
        break;
    }
  }
}

}  // namespace core
