// The 30 built-in voucher formats new formats start from, made once when
// the store is built, and the small operations they are made of.
#include "vouprint/vouprn.h"

namespace vouprint {
namespace {

// Fills builtIns_ with one voucher format for each row of kRows. MakeBuiltIns takes a row, lets
// NewBuiltIn set the common fields, then calls the header, footer, column and body helpers the row
// names. These helpers only append through AddText, AddColumn and AddSection, so the order of
// calls is the order of the stored parts. Column widths in Columns and x positions in AddBody
// describe the same table and have to be changed together.
constexpr uint32_t L = PrnFont::kAlignLeft, C = PrnFont::kAlignCenter, R = PrnFont::kAlignRight;

// The alignment travels in the font's flags, which is why callers pass L, C or R as the attribute.
VPrnFont Arial(int size, uint32_t attribute) {
  VPrnFont f;
  f.face = "Arial";
  f.size = size;
  f.flags = attribute;
  f.bgColor = -1;
  f.foreColor = 0;
  return f;
}

// Headers A, P and R; footers A, W and R.
void HeaderA(VPrnSection& s, int texts = 6) {
  // `texts` keeps only the first rows of the table below, and must not exceed its six entries.
  s.height = 8;
  const struct { int x, y, w, size; uint32_t a; const char* t; } rows[] = {
      {0, 1, 79, 14, R, "{cname}"}, {0, 2, 79, 10, R, "{caddr1} {caddr2}"}, {0, 3, 79, 10, R, "{caddr3} {caddr4}"},
      {0, 4, 79, 10, C, "{vType}"}, {0, 5, 20, 10, L, "{date}"}, {60, 6, 19, 10, R, "{vnum}"}};
  for (int i = 0; i < texts; ++i) CVouPrn::AddText(s, rows[i].x, rows[i].y, rows[i].w, 1, rows[i].t, rows[i].size, rows[i].a);
}

// Takes the first four texts of HeaderA (company name, two address lines, voucher type) and leaves
// out its date and number, whose places on rows 5 and 6 are filled differently here. `texts`
// counts both parts, so it ranges from 4 to 9.
void HeaderP(VPrnSection& s, int texts = 9) {
  HeaderA(s, 4);
  // Has to follow the HeaderA call, which sets the height to 8.
  s.height = 9;
  const struct { int x, y, w; uint32_t a; const char* t; } rows[] = {
      {0, 5, 20, L, "{pName}"}, {60, 5, 19, R, "{date}"}, {60, 6, 19, R, "{vnum}"},
      {0, 6, 40, L, "{paddr1} {paddr2}"}, {0, 7, 40, L, "{paddr3} {paddr4}"}};
  // The default 9 adds all five rows. HeaderR passes 7 and gets the first three: party name, date
  // and voucher number, without the party's address. Reordering the rows would change the receipt.
  for (int i = 0; i < texts - 4; ++i) CVouPrn::AddText(s, rows[i].x, rows[i].y, rows[i].w, 1, rows[i].t, 10, rows[i].a);
}

// Row 8 is free for the receipt sentence, and the height grows to 10 to make room for it.
void HeaderR(VPrnSection& s) {
  HeaderP(s, 7);
  s.height = 10;
  CVouPrn::AddText(s, 0, 8, 79, 1, "Received with thanks {pAmt} only.", 10, L);
}

void FooterA(VPrnSection& s) {
  s.height = 4;
  CVouPrn::AddText(s, 0, 1, 79, 1, "{rem}", 14, L);
  CVouPrn::AddText(s, 0, 2, 79, 1, "{pgno}", 14, R);
}

// Same layout as FooterA, with the voucher amount in place of the remark.
void FooterW(VPrnSection& s) {
  s.height = 4;
  CVouPrn::AddText(s, 0, 1, 79, 1, "{fmt=w|pAmt} only.", 14, L);
  CVouPrn::AddText(s, 0, 2, 79, 1, "{pgno}", 14, R);
}

// The signature line sits at row 5, four rows below the remark, which leaves space to sign. There
// is no page number here.
void FooterR(VPrnSection& s) {
  s.height = 10;
  CVouPrn::AddText(s, 0, 1, 79, 1, "{rem}", 14, L);
  CVouPrn::AddText(s, 0, 5, 79, 1, "Authorized Signatory", 14, L);
}

enum Cols { kDrCr, kItems, kProf, kProd, kJobIn, kJobOut, kNoCols };

// One position is left before, between and after the columns. For kDrCr that is 4 + 40 + 15 + 15 =
// 74 plus 5, the full 79 of the format's width; for kItems it is 72 plus 7.
void Columns(VPrnFmt& f, Cols set) {
  switch (set) {
    case kDrCr:
      CVouPrn::AddColumn(f, 4, "Srno", "", "", R);
      CVouPrn::AddColumn(f, 40, "Account", "Total", "", L);
      CVouPrn::AddColumn(f, 15, "Debit", "{fmt=u|rtDrAmt}", "", R);
      CVouPrn::AddColumn(f, 15, "Credit", "{fmt=u|rtCrAmt}", "", R);
      break;
    case kItems:
      CVouPrn::AddColumn(f, 4, "Srno", "", "", R);
      CVouPrn::AddColumn(f, 30, "Item", "Total", "", L);
      CVouPrn::AddColumn(f, 10, "Quantity", "", "", R);
      CVouPrn::AddColumn(f, 8, "Unit", "", "", L);
      CVouPrn::AddColumn(f, 10, "Rate", "", "", R);
      CVouPrn::AddColumn(f, 10, "Amount", "{fmt=u|pAmt}", "", R);
      break;
    case kProf:
      CVouPrn::AddColumn(f, 4, "Srno", "", "", R);
      CVouPrn::AddColumn(f, 55, "Details", "Total", "", L);
      CVouPrn::AddColumn(f, 15, "Amount", "{fmt=u|pAmt}", "", R);
      break;
    // The three quantity tables share their widths and differ only in the titles of the last two
    // columns. Their totals are empty, matching the noTotal flag of the rows that use them.
    case kProd:
    case kJobIn:
    case kJobOut:
      CVouPrn::AddColumn(f, 4, "Srno", "", "", R);
      CVouPrn::AddColumn(f, 35, "Item", "", "", L);
      CVouPrn::AddColumn(f, 8, "Unit", "", "", L);
      // The blanks inside the two job work titles make "(Produced)" start at the same offset, 11,
      // in both.
      CVouPrn::AddColumn(f, 12, set == kProd ? "Produce" : set == kJobIn ? "Received   (Produced)" : "Sent       (Produced)",
                         "", "", R);
      CVouPrn::AddColumn(f, 12, set == kProd ? "Consume" : "Consumed", "", "", R);
      break;
    case kNoCols:
      break;
  }
}

enum Body { kSDrCr, kSItems, kSSund, kSProf, kSBlank, kSQty, kSQtyDr, kSQtyCr };

// Adds one section whose texts stand under the columns chosen for the same row. A text's x is the
// previous x plus the previous width plus one: for kSDrCr 1, 6, 47 and 63, from widths 4, 40 and
// 15. When the format has no room for a section, AddSection gives null and nothing is added.
void AddBody(VPrnFmt& f, Body b) {
  switch (b) {
    case kSDrCr: {
      VPrnSection* sp = CVouPrn::AddSection(f, kLoopAccEnt, 1);
      if (!sp) return;
      VPrnSection& s = *sp;
      CVouPrn::AddText(s, 1, 0, 4, 1, "{srNum}", 10, R);
      CVouPrn::AddText(s, 6, 0, 40, 1, "{aName}", 10, L);
      CVouPrn::AddText(s, 47, 0, 15, 1, "{fmt=dr|amt}", 10, R);
      CVouPrn::AddText(s, 63, 0, 15, 1, "{fmt=cr|amt}", 10, R);
      break;
    }
    case kSItems: {
      VPrnSection* sp = CVouPrn::AddSection(f, kLoopItemEmt, 1);
      if (!sp) return;
      VPrnSection& s = *sp;
      CVouPrn::AddText(s, 1, 0, 4, 1, "{srNum}", 10, R);
      CVouPrn::AddText(s, 6, 0, 30, 1, "{iName}", 10, L);
      CVouPrn::AddText(s, 37, 0, 10, 1, "{fmt=u|dig=u|qty}", 10, R);
      CVouPrn::AddText(s, 48, 0, 8, 1, "{unit}", 10, L);
      CVouPrn::AddText(s, 57, 0, 10, 1, "{fmt=u|rate}", 10, R);
      CVouPrn::AddText(s, 68, 0, 10, 1, "{fmt=u|amt}", 10, R);
      break;
    }
    // Printed under the kItems columns as a second section, so the amount keeps x 68 and the
    // quantity, unit and rate columns stay empty.
    case kSSund: {
      VPrnSection* sp = CVouPrn::AddSection(f, kLoopSundEnt, 1);
      if (!sp) return;
      VPrnSection& s = *sp;
      CVouPrn::AddText(s, 1, 0, 4, 1, "{srNum}", 10, R);
      CVouPrn::AddText(s, 6, 0, 30, 1, "{aName}", 10, L);
      CVouPrn::AddText(s, 68, 0, 10, 1, "{fmt=u|amt}", 10, R);
      break;
    }
    // Not a loop: one section of height 5 with its texts on the first row.
    case kSProf: {
      VPrnSection* sp = CVouPrn::AddSection(f, kLoopNone, 5);
      if (!sp) return;
      VPrnSection& s = *sp;
      CVouPrn::AddText(s, 1, 0, 4, 1, "{srNum}", 10, R);
      CVouPrn::AddText(s, 6, 0, 55, 1, "{rem}", 10, L);
      CVouPrn::AddText(s, 62, 0, 15, 1, "{fmt=u|pAmt}", 10, R);
      break;
    }
    // A section without texts, for the receipt, whose wording is all in its header and footer.
    case kSBlank:
      CVouPrn::AddSection(f, kLoopNone, 1);
      break;
    case kSQty:
    case kSQtyDr:
    case kSQtyCr: {
      // kSQty makes one pass over the items and offers each quantity to both columns. The job work
      // formats use two sections instead, one per side, so all items of the first side come before
      // those of the second.
      VPrnSection* sp = CVouPrn::AddSection(f, b == kSQty ? kLoopItemEmt : b == kSQtyDr ? kLoopItemsDr : kLoopItemsCr, 1);
      if (!sp) return;
      VPrnSection& s = *sp;
      CVouPrn::AddText(s, 1, 0, 4, 1, "{srNum}", 10, R);
      CVouPrn::AddText(s, 6, 0, 35, 1, "{iName}", 10, L);
      CVouPrn::AddText(s, 42, 0, 8, 1, "{unit}", 10, L);
      // Each one-sided body leaves out the other side's column. Both x values stay fixed, so the
      // two sections line up under the same titles.
      if (b != kSQtyCr) CVouPrn::AddText(s, 51, 0, 12, 1, "{fmt=dr|dig=u|qty}", 10, R);
      if (b != kSQtyDr) CVouPrn::AddText(s, 64, 0, 12, 1, "{fmt=cr|dig=u|qty}", 10, R);
      break;
    }
  }
}

enum Hdr { kHA, kHP, kHR };
enum Ftr { kFA, kFW, kFR };

// One line of the recipe table. `body2` is read only when `bodies` is 2; the other rows repeat
// `body1` there as a filler.
struct Row {
  const char* name;
  int type;
  Hdr hdr;
  Ftr ftr;
  Cols cols;
  Body body1;
  int bodies;  // 1 or 2
  Body body2;
  int noTotal;
};

// The type goes into applId and may occur more than once: 5 has a Dr/Cr form, a form for
// professionals and one with items.
constexpr Row kRows[] = {
    {"Contra Voucher", 0, kHA, kFA, kDrCr, kSDrCr, 1, kSDrCr, 0},
    {"Journal Voucher", 1, kHA, kFA, kDrCr, kSDrCr, 1, kSDrCr, 0},
    {"Payment Voucher", 2, kHA, kFA, kDrCr, kSDrCr, 1, kSDrCr, 0},
    {"Receipt Voucher (With Dr/Cr columns)", 4, kHA, kFA, kDrCr, kSDrCr, 1, kSDrCr, 0},
    {"Receipt Voucher (Receipt Format)", 4, kHR, kFR, kNoCols, kSBlank, 1, kSBlank, 0},
    {"Purchase Voucher (With Dr/Cr columns)", 3, kHA, kFA, kDrCr, kSDrCr, 1, kSDrCr, 0},
    {"Purchase with Items", 3, kHP, kFW, kItems, kSItems, 2, kSSund, 0},
    {"Sales Voucher (With Dr/Cr columns)", 5, kHA, kFA, kDrCr, kSDrCr, 1, kSDrCr, 0},
    {"Invoice for Professionals", 5, kHP, kFW, kProf, kSProf, 1, kSProf, 0},
    {"Invoice with Items", 5, kHP, kFW, kItems, kSItems, 2, kSSund, 0},
    {"Challan Out", 7, kHP, kFW, kItems, kSItems, 1, kSItems, 0},
    {"Challan In", 6, kHP, kFW, kItems, kSItems, 1, kSItems, 0},
    {"Purchase Order In", 12, kHP, kFW, kItems, kSItems, 2, kSSund, 0},
    {"Purchase Order Out", 11, kHP, kFW, kItems, kSItems, 2, kSSund, 0},
    {"Quotation Out", 9, kHP, kFW, kItems, kSItems, 2, kSSund, 0},
    {"Quotation In", 10, kHP, kFW, kItems, kSItems, 2, kSSund, 0},
    {"Sales Return Voucher (With Dr/Cr columns)", 13, kHA, kFA, kDrCr, kSDrCr, 1, kSDrCr, 0},
    {"Sales Return with Items", 13, kHP, kFW, kItems, kSItems, 2, kSSund, 0},
    {"Purchase Return Voucher (With Dr/Cr columns)", 14, kHA, kFA, kDrCr, kSDrCr, 1, kSDrCr, 0},
    {"Purchase Return with Items", 14, kHP, kFW, kItems, kSItems, 2, kSSund, 0},
    {"Production Voucher", 8, kHA, kFA, kProd, kSQty, 1, kSQty, 1},
    {"Packaging Voucher", 15, kHA, kFA, kProd, kSQty, 1, kSQty, 1},
    {"UnPackaging Voucher", 16, kHA, kFA, kProd, kSQty, 1, kSQty, 1},
    {"Challan Out for Jobwork", 18, kHP, kFW, kItems, kSItems, 1, kSItems, 0},
    {"Production cum DC In from Jobworker", 19, kHA, kFA, kJobIn, kSQtyDr, 2, kSQtyCr, 1},
    {"Challan In for Jobwork", 20, kHP, kFW, kItems, kSItems, 1, kSItems, 0},
    {"Production cum DC Out after Jobwork", 21, kHA, kFA, kJobOut, kSQtyDr, 2, kSQtyCr, 1},
    {"Credit Expense Voucher (With Dr/Cr columns)", 22, kHA, kFA, kDrCr, kSDrCr, 1, kSDrCr, 0},
    {"Credit Expense with Items", 22, kHP, kFW, kItems, kSItems, 2, kSSund, 0},
    {"Asset Purchase (With Dr/Cr columns)", 23, kHA, kFA, kDrCr, kSDrCr, 1, kSDrCr, 0},
};
// Adding or removing a row without changing kMaxBuiltIns stops the build.
static_assert(std::size(kRows) == CVouPrn::kMaxBuiltIns);

}  // namespace

// Appends a format with the given measures and the settings shared by all built-ins. The returned
// reference points into builtIns_, so finish with it before adding another format.
VPrnFmt& CVouPrn::NewBuiltIn(const char* name, int type, int width, int height, int border, int vertical, int total,
                             int titleHeight) {
  VPrnFmt& f = builtIns_.emplace_back();
  f.name = name;
  f.inUse = 1;
  f.appliesType = 0;
  f.applId = type;
  f.width = width;
  f.height = height;
  f.isBorder = border;
  f.isVertical = vertical;
  f.isTotal = total;
  f.tylHeight = titleHeight;
  f.format = kFmtText;
  f.txtPrnType = 0;
  f.titleFont = Arial(10, 0);
  f.totalFont = Arial(10, 0);
  f.nCopies = 1;
  f.copyName[0] = "Original";
  return f;
}

// A text beyond kMaxTexts is dropped without a sign to the caller, so a section that looks
// incomplete may simply be full.
void CVouPrn::AddText(VPrnSection& section, int x, int y, int width, int height, const char* tmpl, int size,
                      uint32_t attribute) {
  if (int(section.texts.size()) >= VPrnSection::kMaxTexts) return;
  VPrnText& t = section.texts.emplace_back();
  t.xPos = x;
  t.yPos = y;
  t.width = width;
  t.height = height;
  t.text = tmpl;
  t.font = Arial(size, attribute);
  t.logoId = kLogoText;
}

// Null strings are stored as empty ones. A column beyond kMaxColumn is dropped silently.
void CVouPrn::AddColumn(VPrnFmt& format, int width, const char* title, const char* total, const char* carry,
                        int32_t align) {
  if (int(format.column.size()) >= VPrnFmt::kMaxColumn) return;
  VPrnColumn& c = format.column.emplace_back();
  c.width = width;
  c.title = title ? title : "";
  c.total = total ? total : "";
  c.carry = carry ? carry : "";
  c.align = align;
}

// The pointer leads into the format's own list: fill the section before adding the next one, which
// may move it.
VPrnSection* CVouPrn::AddSection(VPrnFmt& format, int32_t loopType, int height) {
  if (int(format.surface.size()) >= VPrnFmt::kMaxSurface) return nullptr;
  VPrnSection& s = format.surface.emplace_back();
  s.loopType = loopType;
  s.height = height;
  return &s;
}

// Clearing first makes a repeated call rebuild the list instead of doubling it.
void CVouPrn::MakeBuiltIns() {
  builtIns_.clear();
  builtIns_.reserve(kMaxBuiltIns);
  for (const Row& r : kRows) {
    // The header decides, not the name: "Receipt Voucher (With Dr/Cr columns)" uses kHA and so
    // gets the full page.
    const bool receipt = r.hdr == kHR;
    // A receipt is half as high (36 against 72) and has no border, vertical lines, total or title
    // row.
    VPrnFmt& f = NewBuiltIn(r.name, r.type, 79, receipt ? 36 : 72, receipt ? 0 : 1, receipt ? 0 : 1,
                            receipt || r.noTotal ? 0 : 1, receipt ? 0 : 2);
    if (r.hdr == kHA) HeaderA(f.header);
    if (r.hdr == kHP) HeaderP(f.header);
    if (r.hdr == kHR) HeaderR(f.header);
    if (r.ftr == kFA) FooterA(f.footer);
    if (r.ftr == kFW) FooterW(f.footer);
    if (r.ftr == kFR) FooterR(f.footer);
    // These are copies, so they must follow the header and footer calls; a text added to f.header
    // afterwards would not reach the first page's header.
    f.headerFirst = f.header;
    f.footerLast = f.footer;
    Columns(f, r.cols);
    AddBody(f, r.body1);
    if (r.bodies == 2) AddBody(f, r.body2);
  }
}

}  // namespace vouprint
