// Per-user browser layout and custom-column files, read bounded by their size.
#include "browsers/br_layout.h"

#include <algorithm>
#include <cstdio>

#include "browsers/br_bytes.h"
#include "core/values/textutil.h"

namespace browsers {
namespace {

// The letter texts of the two letter browsers while they have no layout.
struct LetterTexts {
  const char* name;
  const char* header;
  const char* footer;
};
// LoadBrLayout matches the names exactly, case included, and copies the texts with placeholders
// such as {pName} unexpanded.
const LetterTexts kLetters[] = {
    {"OsBillsPartyMult",
     "default header\nDate : {today}\n\n\nTO,\n\n{pName}\n{paddr1} {paddr2}\n{paddr3} {paddr4}\n\n\n"
     "Sub: Outstanding bills reminder\n\nFollowing are the details of outstanding bill which are payable "
     "according to our books of accounts.\n\n",
     "\nWe request you to take immediate steps towards the payment of the above listed bills.\nThanking You"},
    {"LedConfirmation",
     "default header\nDate : {today}\n\n\nTO,\n\n{pName}\n{paddr1} {paddr2}\n{paddr3} {paddr4}\n\n\n"
     "Sub: Ledger Confirmation\n\nFollowing are the detials of your account as in our books.\n\n",
     "\nPlease return three copies of this letter accepting the above details. Also please quote your PAN "
     "number on the copies returned.\n\nThanking You\n\n\nAuthorized Signatory\n\n\nWe confirm that the above "
     "details are correct.\n\n"},
};

}  // namespace

// Four digits is a minimum, not a limit: 7 gives "br0007" and 12345 gives "br12345".
std::string BrLayoutName(int32_t browserId) {
  char name[32];
  std::snprintf(name, sizeof name, "br%04d", int(browserId));
  return name;
}

// Browser 12 gives "brc0012" for any negative topGroup and "0012g005" for group 5.
std::string BrCusColsName(int32_t browserId, int topGroup) {
  char name[32];
  if (topGroup < 0) std::snprintf(name, sizeof name, "brc%04d", int(browserId));
  else std::snprintf(name, sizeof name, "%04dg%03d", int(browserId), topGroup);
  return name;
}

// The fixed part is read into locals first, so a file refused halfway leaves the texts and options
// in `def` as they were. Saved column settings are matched by place in `cols`, which the caller
// must have built beforehand.
int LoadBrLayout(const std::string& path, int32_t version, const std::string& browserName, BrDef& def,
                 std::vector<BrCol>& cols) {
  def.layoutIsDefault = 0;
  std::vector<uint8_t> data;
  if (ReadWhole(path, data)) {
    Cursor c{data};
    int32_t magic = 0, ver = 0;
    std::string header, footer;
    int32_t opts[kMaxOptValues] = {};
    int32_t n = 0;
    // The && chain stops at the first failed read, so nothing after a wrong magic or version is
    // interpreted.
    bool ok = c.I32(magic) && magic == kBrFileMagic && c.I32(ver) && ver == version && c.Text(header) &&
              c.Text(footer);
    for (int i = 0; ok && i < kMaxOptValues; ++i) ok = c.I32(opts[i]);
    // Each column takes 16 bytes (four int32 values), so 40 bytes left allow at most 2 columns.
    // Dividing the remainder rather than multiplying n keeps a huge count from overflowing.
    ok = ok && c.I32(n) && n >= 0 && size_t(n) <= (data.size() - c.at) / 16;
    if (ok) {
      def.headerText = header;
      def.footerText = footer;
      std::copy(opts, opts + kMaxOptValues, def.optValues.begin());
      // With a different column count the stored settings cannot be matched to columns, so `cols`
      // stays as built; the texts and options still apply and the result is still 1.
      if (size_t(n) == cols.size()) {
        for (BrCol& col : cols) {
          int32_t flags = 0, pos = 0, px = 0, print = 0;
          // These results need no test, since the count check above has proved that the bytes are
          // there.
          c.I32(flags);
          c.I32(pos);
          c.I32(px);
          c.I32(print);
          // Only the stored bits come from the file; the others keep what the column's definition
          // gave.
          col.flags = (col.flags & ~kColStoredBits) | (uint32_t(flags) & kColStoredBits);
          col.pos = pos;
          col.pixelWidth = px;
          col.printWidth = print;
        }
      }
      return 1;
    }
  }
  def.layoutIsDefault = 1;
  for (const LetterTexts& l : kLetters)
    if (browserName == l.name) {
      def.headerText = l.header;
      def.footerText = l.footer;
    }
  return 0;
}

// The order of writes must match the reads in LoadBrLayout; a changed order or field needs another
// version, or old files would be misread.
int SaveBrLayout(const std::string& path, int32_t version, const BrDef& def, const std::vector<BrCol>& cols) {
  std::vector<uint8_t> out;
  PutI32(out, kBrFileMagic);
  PutI32(out, version);
  for (const std::string* t : {&def.headerText, &def.footerText}) {
    PutI32(out, int32_t(t->size()));
    out.insert(out.end(), t->begin(), t->end());
  }
  // All kMaxOptValues values are written without a count, so that constant is part of the file
  // format.
  for (int32_t v : def.optValues) PutI32(out, v);
  PutI32(out, int32_t(cols.size()));
  for (const BrCol& c : cols) {
    PutI32(out, int32_t(c.flags & kColStoredBits));
    PutI32(out, c.pos);
    PutI32(out, c.pixelWidth);
    PutI32(out, c.printWidth);
  }
  return WriteWhole(path, out) ? 1 : 0;
}

int LoadBrCusCols(const std::string& path, int32_t version, BrDef& def) {
  std::vector<uint8_t> data;
  if (!ReadWhole(path, data)) return 0;
  Cursor c{data};
  int32_t magic = 0, ver = 0, count = 0;
  if (!c.I32(magic) || magic != kBrFileMagic || !c.I32(ver) || ver != version || !c.I32(count)) return 0;
  // All 60 slots are stored whatever the count says, so 480 bytes must follow it. Testing this
  // before the loop keeps `def` untouched when the file is too short.
  if (data.size() - c.at < size_t(kMaxCusCols) * 8) return 0;
  for (CusCol& slot : def.cusCols) {
    c.I32(slot.code);
    c.I32(slot.index);
  }
  def.cusCount = std::clamp<int32_t>(count, 0, kMaxCusCols);
  return 1;
}

// Unused slots are written too, because LoadBrCusCols refuses a file without the full slot array.
int SaveBrCusCols(const std::string& path, int32_t version, const BrDef& def) {
  std::vector<uint8_t> out;
  PutI32(out, kBrFileMagic);
  PutI32(out, version);
  PutI32(out, def.cusCount);
  for (const CusCol& slot : def.cusCols) {
    PutI32(out, slot.code);
    PutI32(out, slot.index);
  }
  return WriteWhole(path, out) ? 1 : 0;
}

}  // namespace browsers
