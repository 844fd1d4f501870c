// The compiled-script file against the layout it is written in: one record of
// every table, built through the format's named fields, must give exactly the
// bytes below, placed at the offsets of the published layout (written out as
// plain numbers here, not taken from the format's own constants).
#include <gtest/gtest.h>

#include <cstring>

#include "script/format/builtin_table.h"
#include "script/format/ksb_file.h"
#include "script/format/stmt_kinds.h"

namespace {

using namespace script;

// A variable, an operand, a dialog panel, a statement, an expression, a
// reserved record, the pool and a command.
void AddScriptRecords(KsbFile& f) {
  uint8_t* v = f.Rec(kTabVars, f.Add(kTabVars));
  PutText(v, var::kName, var::kNameSize, "total");
  PutWord(v, var::kType, kTypeAmount);
  PutWord(v, var::kStorage, var::kPersistent);
  double amount = 12.5;
  std::memcpy(v + var::kValue, &amount, 8);

  PutWord(f.Rec(kTabOperands, f.Add(kTabOperands)), 0, MakeTextOperand(0));

  uint8_t* p = f.Rec(kTabPanels, f.Add(kTabPanels));
  PutWord(p, panel::kKey, 188);
  PutWord(p, panel::kShow, 0);
  for (int off : {panel::kKillFocus, panel::kSetFocus, panel::kClick, panel::kValidate}) PutWord(p, off, -1);
  PutWord(p, panel::kVarCount, 1);
  PutWord(p, panel::kVars, 0);

  uint8_t* s = f.Rec(kTabStmts, f.Add(kTabStmts));
  PutWord(s, stmt::kKind, 0);
  PutWord(s, stmt::kNext, -1);
  PutWord(s, stmt::kRef, 9);
  PutWord(s, stmt::kA, 0);            // total
  PutWord(s, stmt::kA + 4, kAsAdd);   // +=
  PutWord(s, stmt::kA + 8, 0);        // expression 0

  uint8_t* e = f.Rec(kTabExprs, f.Add(kTabExprs));
  PutWord(e, expr::kLeft, MakeVarOperand(0));
  PutWord(e, expr::kRight, -1);
  PutWord(e, expr::kOp, kOpNone);

  uint8_t* r = f.Rec(kTabReserved, f.Add(kTabReserved));
  PutWord(r, 0, 1), PutWord(r, 4, 2), PutWord(r, 8, 3);

  f.tables[kTabPool] = {'H', 'i', 0};

  uint8_t* c = f.Rec(kTabCmds, f.Add(kTabCmds));
  PutText(c, cmd::kName, cmd::kNameSize, "go");
  PutWord(c, cmd::kFirst, 0);
}

// A browser of one column and one option.
void AddBrowserRecord(KsbFile& f) {
  uint8_t* b = f.Rec(kTabBrowsers, f.Add(kTabBrowsers));
  PutText(b, brw::kName, brw::kNameSize, "Ledger");
  PutText(b, brw::kMode, brw::kModeSize, "Detailed");
  for (int off : {brw::kParam, brw::kColumns, brw::kPerRun, brw::kSetup, brw::kCommand, brw::kAttrib}) PutWord(b, off, -1);
  PutWord(b, brw::kParamText, 0);
  PutWord(b, brw::kRows, 0);
  PutWord(b, brw::kGroup, 0);
  PutWord(b, brw::kColCount, 1);
  PutText(b + brw::kCols, brw::kColTitle, brw::kColTitleSize, "Amount");
  PutWord(b + brw::kCols, brw::kColType, 2);
  PutWord(b + brw::kCols, brw::kColWidth, 12);
  PutText(b + brw::kCols, brw::kColKeywords, brw::kColKeywordsSize, "total");
  PutWord(b, brw::kOptCount, 1);
  PutWord(b, brw::kOpts, 0);
  PutWord(b, brw::kOpts + 4, 1);
  PutWord(b, brw::kId, 4001);
  PutWord(b, brw::kVersion, 3);
}

// A drawn panel of one button.
void AddDrawnPanelRecord(KsbFile& f) {
  uint8_t* d = f.Rec(kTabDrawPanels, f.Add(kTabDrawPanels));
  PutText(d, dpanel::kName, dpanel::kNameSize, "Pad");
  PutWord(d, dpanel::kButtonCount, 1);
  uint8_t* btn = d + dpanel::kButtons;
  PutText(btn, dpanel::kBtnCaption, dpanel::kBtnCaptionSize, "OK");
  PutWord(btn, dpanel::kBtnClick, 0);
  PutWord(btn, dpanel::kBtnX, 10), PutWord(btn, dpanel::kBtnY, 20), PutWord(btn, dpanel::kBtnW, 30),
      PutWord(btn, dpanel::kBtnH, 40);
  PutWord(d, dpanel::kClose, -1);
  PutWord(d, dpanel::kPaint, -1);
  PutWord(d, dpanel::kWidth, 300);
  PutWord(d, dpanel::kHeight, 200);
  PutWord(d, dpanel::kBackground, 0xFFFFFF);
  PutWord(d, dpanel::kFirstItem, 0);
  PutWord(d, dpanel::kItemCount, 1);
}

// A form of one field, a browser group and a drawing item.
void AddFormGroupAndDrawItemRecords(KsbFile& f) {
  uint8_t* fm = f.Rec(kTabForms, f.Add(kTabForms));
  PutText(fm, form::kName, form::kNameSize, "Ask");
  PutWord(fm, form::kFieldCount, 1);
  uint8_t* fld = fm + form::kFields;
  PutWord(fld, form::kFldVar, 0);
  for (int off : {form::kFldX, form::kFldY, form::kFldW, form::kFldH}) PutWord(fld, off, -1);
  PutWord(fld, form::kFldLabelFlag, 1);
  PutWord(fld, form::kFldLabel, 0);
  PutWord(fm, form::kWidth, -1);
  PutWord(fm, form::kHeight, -1);
  PutWord(fm, form::kTitle, 0);
  for (int off : {form::kInit, form::kOk, form::kList, form::kSetFocus, form::kKillFocus}) PutWord(fm, off, -1);

  uint8_t* g = f.Rec(kTabGroups, f.Add(kTabGroups));
  PutText(g, group::kName, group::kNameSize, "Books");
  PutWord(g, group::kDefault, 0);

  uint8_t* it = f.Rec(kTabDrawItems, f.Add(kTabDrawItems));
  PutWord(it, ditem::kKind, 5);
  PutWord(it, ditem::kX, 5), PutWord(it, ditem::kY, 6), PutWord(it, ditem::kW, 70), PutWord(it, ditem::kH, 8);
  PutWord(it, ditem::kPen, 1);
  PutWord(it, ditem::kColour, 0x0000FF);
  PutWord(it, ditem::kText, 0);
  PutWord(it, ditem::kAlign, 2);
  PutWord(it, ditem::kFace, 0);
  PutWord(it, ditem::kFontHeight, 14);
}

// The file with one record in each of the thirteen tables (a three-byte pool).
KsbFile EveryRecordKind() {
  KsbFile f;  // version 100001, every handler none
  PutWord(f.header.data(), hdr::kModuleKey, 7);
  PutText(f.header.data(), hdr::kTitle, hdr::kTitleSize, "Golden");
  PutText(f.header.data(), hdr::kNote, hdr::kNoteSize, "Golden note");
  f.SetH(hdr::kOnLoad, 0);

  AddScriptRecords(f);
  AddBrowserRecord(f);
  AddDrawnPanelRecord(f);
  AddFormGroupAndDrawItemRecords(f);
  return f;
}

// The expected image, written byte by byte at the layout's offsets.
class Image {
 public:
  explicit Image(size_t size) : b_(size, 0) {}
  void Word(size_t off, int32_t v) {
    for (int i = 0; i < 4; ++i) b_.at(off + size_t(i)) = uint8_t(uint32_t(v) >> (8 * i));
  }
  void Text(size_t off, const char* s) {
    for (size_t i = 0; s[i]; ++i) b_.at(off + i) = uint8_t(s[i]);
  }
  void Bytes(size_t off, std::initializer_list<uint8_t> bytes) {
    for (uint8_t x : bytes) b_.at(off++) = x;
  }
  const std::vector<uint8_t>& bytes() const { return b_; }

 private:
  std::vector<uint8_t> b_;
};

// The header, then the variable, operand, panel, statement, expression,
// reserved record, pool and command, at their offsets.
void ExpectHeaderAndScriptRecords(Image& x) {
  // Header.
  x.Word(0, 100001);
  x.Text(24, "Golden");
  x.Text(105, "Golden note");
  x.Word(188, 7);
  for (size_t t = 0; t < 13; ++t) x.Word(192 + 4 * t, t == 6 ? 3 : 1);  // counts; the pool holds 3 bytes
  for (size_t off = 296; off < 356; off += 4) x.Word(off, -1);          // handlers and their variables
  x.Word(312, 0);                                                         // on-load handler: statement 0
  // Variable at 356.
  x.Text(356, "total");
  x.Word(356 + 32, 0);  // amount
  x.Word(356 + 36, 2);  // persistent
  x.Bytes(356 + 56, {0, 0, 0, 0, 0, 0, 0x29, 0x40});  // 12.5 as an IEEE double
  // Operand word at 420: a text at pool offset 0.
  x.Bytes(420, {0, 0, 0, 0x80});
  // Dialog panel at 424.
  x.Word(424, 188);
  x.Word(424 + 4, 0);
  for (size_t off = 8; off <= 20; off += 4) x.Word(424 + off, -1);
  x.Word(424 + 28, 1);
  x.Word(424 + 32, 0);
  // Statement at 544.
  x.Word(544, 0);
  x.Word(544 + 4, -1);
  x.Word(544 + 8, 9);
  x.Word(544 + 20, 0);
  x.Word(544 + 24, 1);
  x.Word(544 + 28, 0);
  // Expression at 592: variable 0, none, no operator (13).
  x.Word(592, 0);
  x.Word(596, -1);
  x.Word(600, 13);
  // Reserved record at 604.
  x.Word(604, 1), x.Word(608, 2), x.Word(612, 3);
  // String pool at 616.
  x.Text(616, "Hi");
  // Command at 619.
  x.Text(619, "go");
  x.Word(619 + 32, 0);
}

void ExpectBrowserRecord(Image& x) {
  // Browser at 655.
  const size_t br = 655;
  x.Text(br, "Ledger");
  x.Text(br + 31, "Detailed");
  for (size_t off : {68, 76, 80, 84, 88, 92}) x.Word(br + off, -1);
  x.Word(br + 72, 0);
  x.Word(br + 96, 0);
  x.Word(br + 100, 0);
  x.Word(br + 104, 1);
  x.Text(br + 108, "Amount");
  x.Word(br + 108 + 100, 2);
  x.Word(br + 108 + 104, 12);
  x.Text(br + 108 + 108, "total");
  x.Word(br + 5748, 1);
  x.Word(br + 5752, 0);
  x.Word(br + 5756, 1);
  x.Word(br + 5912, 4001);
  x.Word(br + 5916, 3);
}

void ExpectDrawnPanelRecord(Image& x) {
  // Drawn panel at 6575.
  const size_t dp = 6575;
  x.Text(dp, "Pad");
  x.Word(dp + 32, 1);
  x.Text(dp + 36, "OK");
  x.Word(dp + 36 + 44, 0);
  x.Word(dp + 36 + 48, 10), x.Word(dp + 36 + 52, 20), x.Word(dp + 36 + 56, 30), x.Word(dp + 36 + 60, 40);
  x.Word(dp + 1320, -1);
  x.Word(dp + 1324, -1);
  x.Word(dp + 1328, 300);
  x.Word(dp + 1332, 200);
  x.Bytes(dp + 1336, {0xFF, 0xFF, 0xFF, 0});
  x.Word(dp + 1340, 0);
  x.Word(dp + 1344, 1);
}

void ExpectFormGroupAndDrawItemRecords(Image& x) {
  // Form at 7927.
  const size_t fm = 7927;
  x.Text(fm, "Ask");
  x.Word(fm + 32, 1);
  x.Word(fm + 36, 0);
  for (size_t off = 4; off <= 16; off += 4) x.Word(fm + 36 + off, -1);
  x.Word(fm + 36 + 20, 1);
  x.Word(fm + 36 + 24, 0);
  x.Word(fm + 2840, -1);
  x.Word(fm + 2844, -1);
  x.Word(fm + 2848, 0);
  for (size_t off = 2852; off <= 2868; off += 4) x.Word(fm + off, -1);
  // Browser group at 10807.
  x.Text(10807, "Books");
  x.Word(10807 + 36, 0);
  // Drawing item at 10847.
  const size_t di = 10847;
  x.Word(di, 5);
  x.Word(di + 4, 5), x.Word(di + 8, 6), x.Word(di + 12, 70), x.Word(di + 16, 8);
  x.Word(di + 20, 1);
  x.Bytes(di + 24, {0xFF, 0, 0, 0});  // COLORREF 0x000000FF (red), little-endian
  x.Word(di + 28, 0);
  x.Word(di + 32, 2);
  x.Word(di + 36, 0);
  x.Word(di + 40, 14);
}

TEST(KsbGolden, EveryRecordKindAtItsPublishedOffsets) {
  Image x(10891);  // 356 header + 64 + 4 + 120 + 48 + 12 + 12 + 3 + 36 + 5920 + 1352 + 2880 + 40 + 44
  ExpectHeaderAndScriptRecords(x);
  ExpectBrowserRecord(x);
  ExpectDrawnPanelRecord(x);
  ExpectFormGroupAndDrawItemRecords(x);

  std::vector<uint8_t> got = EveryRecordKind().Serialize();
  ASSERT_EQ(got.size(), x.bytes().size());
  for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(int(got[i]), int(x.bytes()[i])) << "byte " << i;

  // The same bytes read back and pass the check.
  KsbFile back;
  std::string why;
  ASSERT_EQ(back.Parse(got.data(), got.size(), &why), 1) << why;
  EXPECT_EQ(VerifyKsb(back, &why), 1) << why;
  EXPECT_EQ(back.Serialize(), got);
}

}  // namespace
