// Voucher printing format blocks: export and import into the same company,
// the limits of sections and columns, damaged and cut blocks, a full store.
#include "exchange/txt_vouprn.h"

#include <cstring>

#include "core/values/company_context.h"
#include "exchange/exp902_blocks.h"
#include "model/custom/cusvou.h"
#include "model/vouchers/buffer/voucher.h"
#include "tests/exchange/txtcmd_fixture.h"
#include "vouprint/vouprn.h"

namespace txt_test {
namespace {

using vouprint::CVouPrn;
using vouprint::VPrnFmt;

class VouFmtTxtTest : public TxtCmdTest {
 protected:
  void SetUp() override {
    TxtCmdTest::SetUp();
    store().FreeAll();
  }
  void TearDown() override {
    store().FreeAll();
    exchange::Exp902Hooks() = {};
    TxtCmdTest::TearDown();
  }
  static CVouPrn& store() { return vouprint::VouPrn(); }

  // A format with everything the block carries, in slot 0.
  VPrnFmt& Rich() {
    VPrnFmt& f = store().Slot(0);
    CVouPrn::CopyFormat(f, store().BuiltIn(9), 0);  // "Invoice with Items"
    f.expr = "A={pAmt}\nB@5";
    f.prompt = "Print it";
    f.isAsk = 1;
    f.isJit = 1;
    f.format = vouprint::kFmtHtml;
    f.html = {"<h1>{cname}</h1>\n<table>", "</table>", "<tr>{aName}</tr>", "<tr>{iName}</tr>", "<tr></tr>"};
    f.nHtmlDet = 7;
    f.htmLoopType = 2;
    f.nCopies = 2;
    f.copyName = {"Original", "Duplicate"};
    f.header.texts[0].logoId = 1;
    f.header.texts[1].font.flags |= vouprint::PrnFont::kBold;
    f.header.texts[1].font.bgColor = 0x00FFEE;
    f.titleFont.face = "Courier New";
    while (f.column.size() < 25) CVouPrn::AddColumn(f, 3, "T{srNum}", "{qTot}", "cf", 4);
    return f;
  }
  std::string Export() {
    const std::string path = scratch / "out.txt";
    FILE* f = fopen(path.c_str(), "wb");
    exchange::ExportAllVouFormats(exchange::TxtCmd(), f);
    fclose(f);
    exchange::TxtCmd().ResetIndent();
    return Read(path);
  }
  // Reads `text` and imports each format block; the number added.
  int Import(const std::string& text) {
    Open(text);
    int added = 0;
    while (exchange::TxtCmd().ReadLine())
      if (exchange::TxtCmd().GetKey() == exchange::tk::VoufmtBeg) added += exchange::ImportVouFormat(exchange::TxtCmd());
    exchange::TxtCmd().CloseRead(0, 1);
    return added;
  }
};

TEST_F(VouFmtTxtTest, ExportAndImportIntoTheSameCompanyAddsTheNameWithTwo) {
  const VPrnFmt original = Rich();
  ASSERT_EQ(store().Save(), 1);
  ASSERT_EQ(Import(Export()), 1);
  ASSERT_TRUE(store().Slot(1).inUse);
  VPrnFmt copy = store().Slot(1);
  EXPECT_EQ(copy.name, "Invoice with Items (2)");
  EXPECT_EQ(copy.column.size(), 25u);
  // Everything but the name, the printer and the designer's places comes back.
  copy.name = original.name;
  EXPECT_EQ(copy, original);
  // And it was saved.
  CVouPrn reread;
  ASSERT_EQ(reread.Load(), 1);
  EXPECT_EQ(reread.Slot(1).name, "Invoice with Items (2)");
}

TEST_F(VouFmtTxtTest, AnEleventhBodySectionIsSkipped) {
  VPrnFmt& f = Rich();
  while (f.surface.size() < 10) CVouPrn::AddSection(f, vouprint::kLoopAccEnt, 1);
  ASSERT_EQ(store().Save(), 1);
  std::string text = Export();
  // A copy of the last body section block, put after it.
  const size_t beg = text.rfind("SurfaceBeg");
  const size_t lineBeg = text.rfind('\n', beg) + 1;
  const size_t end = text.find('\n', text.find("SurfaceEnd", beg)) + 1;
  text.insert(end, text.substr(lineBeg, end - lineBeg));
  ASSERT_EQ(Import(text), 1);
  EXPECT_EQ(store().Slot(1).surface.size(), 10u);
}

TEST_F(VouFmtTxtTest, AFileEndingInsideABlockAddsNothing) {
  Rich();
  const std::string text = Export();
  ASSERT_EQ(Import(text.substr(0, text.find("TitleFontBeg"))), 0);
  EXPECT_FALSE(store().Slot(1).inUse);
}

TEST_F(VouFmtTxtTest, ATextWithoutLogoidStaysAText) {
  Rich();
  std::string text = Export();
  for (size_t at; (at = text.find("Logoid")) != std::string::npos;) text.erase(text.rfind('\n', at) + 1, text.find('\n', at) - text.rfind('\n', at));
  ASSERT_EQ(Import(text), 1);
  for (const vouprint::VPrnText& t : store().Slot(1).header.texts) EXPECT_EQ(t.logoId, 255);
}

TEST_F(VouFmtTxtTest, ValuesAreBoundedAndTextsCutToTheirFields) {
  const std::string text =
      "VoufmtBeg Cmd\n"
      "Name Str " + std::string(80, 'n') + "\n"
      "Fmt Int 9\nCustype Int 7\nHtmLooptype Int -2\nHtmCdet Int -5\n" +
      [] {
        std::string s;
        for (int i = 0; i < 12; ++i) s += "CopyName Str Copy " + std::to_string(i + 1) + std::string(60, 'x') + "\n";
        return s;
      }() +
      "SurfaceBeg Cmd\nH Int 1\nCStr Int 1\nLooptype loopType ItemCr\n"
      "StringBeg Cmd\nX Int 1\nStr Str a\nStringEnd Cmd\n"
      "StringBeg Cmd\nX Int 2\nStr Str b\nStringEnd Cmd\nSurfaceEnd Cmd\n"
      "VoufmtEnd Cmd\n";
  ASSERT_EQ(Import(text), 1);
  const VPrnFmt& f = store().Slot(0);
  EXPECT_EQ(f.name, std::string(45, 'n'));  // cut to 51, then to 45 by the unique-name rule
  EXPECT_EQ(f.format, 0);
  EXPECT_EQ(f.appliesType, 0);
  EXPECT_EQ(f.htmLoopType, 0);
  EXPECT_EQ(f.nHtmlDet, 0);
  EXPECT_EQ(f.nCopies, 10);
  EXPECT_EQ(f.copyName[9].size(), 50u);
  ASSERT_EQ(f.surface.size(), 1u);
  EXPECT_EQ(f.surface[0].loopType, vouprint::kLoopItemsCr);
  ASSERT_EQ(f.surface[0].texts.size(), 1u);  // one reserved by CStr
  EXPECT_EQ(f.surface[0].texts[0].text, "a");
}

// Coordinates, sizes and counts past any page were taken as written: an
// "XOff Int 2147483647" crashed text output, "HtmCdet Int 2147483647" wrote
// the blank part 2^31 times. Each is brought within the format's limits.
TEST_F(VouFmtTxtTest, HugeCoordinatesSizesAndCountsAreBounded) {
  const std::string text =
      "VoufmtBeg Cmd\nName Str Huge\n"
      "Width Int 2147483647\nHeight Int -2147483648\nTtlheight Int 2147483647\nXOff Int 2147483647\n"
      "HtmCdet Int 2147483647\n"
      "TitleFontBeg Cmd\nSize Int 2147483647\nFontEnd Cmd\n"
      "ColBeg Cmd\nWidth Int -2147483648\nColEnd Cmd\n"
      "SurfaceBeg Cmd\nH Int 2147483647\nCStr Int 1\n"
      "StringBeg Cmd\nX Int -2147483648\nY Int 2147483647\nWidth Int 2147483647\nHeight Int -7\n"
      "Str Str a\nStringEnd Cmd\nSurfaceEnd Cmd\n"
      "VoufmtEnd Cmd\n";
  ASSERT_EQ(Import(text), 1);
  const VPrnFmt& f = store().Slot(0);
  EXPECT_EQ(f.width, VPrnFmt::kMaxPageWidth);
  EXPECT_EQ(f.height, -1);
  EXPECT_EQ(f.tylHeight, VPrnFmt::kMaxPageLines);
  EXPECT_EQ(f.xOffset, VPrnFmt::kMaxPageWidth);
  EXPECT_EQ(f.nHtmlDet, VPrnFmt::kMaxHtmlDet);
  EXPECT_EQ(f.titleFont.size, VPrnFmt::kMaxFontSize);
  ASSERT_EQ(f.column.size(), 1u);
  EXPECT_EQ(f.column[0].width, 0);
  ASSERT_EQ(f.surface.size(), 1u);
  EXPECT_EQ(f.surface[0].height, VPrnFmt::kMaxPageLines);
  ASSERT_EQ(f.surface[0].texts.size(), 1u);
  const vouprint::VPrnText& t = f.surface[0].texts[0];
  EXPECT_EQ(t.xPos, 0);
  EXPECT_EQ(t.yPos, VPrnFmt::kMaxPageLines);
  EXPECT_EQ(t.width, VPrnFmt::kMaxPageWidth);
  EXPECT_EQ(t.height, -1);
}

TEST_F(VouFmtTxtTest, NoCopyNamesGiveOneOriginal) {
  ASSERT_EQ(Import("VoufmtBeg Cmd\nName Str Plain\nVoufmtEnd Cmd\n"), 1);
  EXPECT_EQ(store().Slot(0).nCopies, 1);
  EXPECT_EQ(store().Slot(0).copyName[0], "Original");
}

TEST_F(VouFmtTxtTest, AFullStoreRefusesTheBlockWithAMessage) {
  for (int s = 0; s < CVouPrn::kSlots; ++s) {
    store().Slot(s).inUse = 1;
    store().Slot(s).name = "F" + std::to_string(s);
  }
  ASSERT_EQ(store().Save(), 1);
  host.ExpectMessage(vouprint::kMsgVprnImportFull);
  ASSERT_EQ(Import("VoufmtBeg Cmd\nName Str Extra\nVoufmtEnd Cmd\nVoufmtBeg Cmd\n"), 0);
  ASSERT_EQ(Shown(vouprint::kMsgVprnImportFull).size(), 1u);
  EXPECT_NE(Shown(vouprint::kMsgVprnImportFull)[0].find("\"Extra\""), std::string::npos);
  for (int s = 0; s < CVouPrn::kSlots; ++s) EXPECT_EQ(store().Slot(s).name, "F" + std::to_string(s));
}

TEST_F(VouFmtTxtTest, PickedExportWritesTheTickedFormatsInListOrder) {
  for (int s : {4, 2, 7}) {
    store().Slot(s).inUse = 1;
    store().Slot(s).name = s == 4 ? "Alpha" : s == 2 ? "Gamma" : "Beta";
  }
  host.ExpectPick({2, 4});
  const std::string path = scratch / "picked.txt";
  FILE* f = fopen(path.c_str(), "wb");
  exchange::ExportPickedVouFormats(exchange::TxtCmd(), f);
  fclose(f);
  exchange::TxtCmd().ResetIndent();
  ASSERT_EQ(host.picks.size(), 1u);
  EXPECT_EQ(host.picks[0].caption, "Select Voucher Printing Format");
  EXPECT_EQ(host.picks[0].rows.size(), 3u);
  const std::string text = Read(path);
  EXPECT_LT(text.find("Alpha"), text.find("Gamma"));
  EXPECT_EQ(text.find("Beta"), std::string::npos);
}

}  // namespace
}  // namespace txt_test

namespace txt_test {
namespace {

// The lines of `text` from the n-th line equal to `first` up to and with the next `last`.
std::string Block(const std::string& text, const std::string& first, const std::string& last, int n = 0) {
  size_t at = 0;
  for (int i = 0; i <= n; ++i) {
    at = text.find("\n" + first + "\n", i ? at + 1 : 0);
    if (at == std::string::npos) return {};
  }
  const size_t end = text.find("\n" + last + "\n", at + 1);
  return end == std::string::npos ? std::string() : text.substr(at + 1, end + last.size() + 1 - at);
}

// Fields 1 to 4 of the block, as the writer puts them.
const char kVouFmtBlockHead[] =
    "begin vPrnFmt\n"
    "    name str Invoice with Items\n"
    "    isJit flag No\n"
    "    expr para\n"
    "        >A={pAmt}\n"
    "        |B@5\n"
    "    end expr\n"
    "    isBottomLoop flag No\n"
    "    isLandscape flag No\n"
    "    isAsk flag No\n"
    "    prompt str \n"
    "    paperSize int 0\n"
    "    width int 79\n"
    "    height int 72\n"
    "    isBorder flag Yes\n"
    "    isVertical flag Yes\n"
    "    isTotal flag Yes\n"
    "    format vouPrnFmt Text\n"
    "    isDiffHdr flag No\n"
    "    isDiffFtr flag No\n"
    "    tylHeight int 2\n"
    "    xOffset int 0\n"
    "    isAscBorder flag No\n"
    "    txtPrnType textPrnType Epson\n"
    "    htmLoopType htmlLoopType acc\n"
    "    nHtmlDet int 0\n"
    "    htmlHdr str \n"
    "    htmlFtr str \n"
    "    htmlAcc str \n"
    "    htmlItem str \n"
    "    htmlBlank str \n"
    "    appliesType vfmtApplType internal\n"
    "    nCopies int 2\n"
    "    applIdIntVou vtype ";

// The first text of header P with its font block.
const char kVouFmtHeaderText0[] =
    "    begin header\n"
    "        height int 9\n"
    "        nStr int 9\n"
    "        loopType vfmtLoopType None\n"
    "        begin str\n"
    "            xPos int 0\n"
    "            yPos int 1\n"
    "            width int 79\n"
    "            height int 1\n"
    "            text str {cname}\n"
    "            logoId int 255\n"
    "            begin font\n"
    "                face str Arial\n"
    "                size int 14\n"
    "                bgColor int -1\n"
    "                foreColor int 0\n"
    "                alignLeft flag No\n"
    "                alignCenter flag No\n"
    "                alignRight flag Yes\n"
    "                bold flag Yes\n"
    "                italic flag No\n"
    "                uline flag No\n"
    "                lineTop flag No\n"
    "                lineRight flag No\n"
    "                lineBottom flag No\n"
    "                lineLeft flag No\n"
    "            end font\n"
    "        end str\n";

// The last column, Amount, with its total, before the fonts.
const char kVouFmtAmountColumn[] =
    "    begin column\n"
    "        width int 10\n"
    "        title str Amount\n"
    "        carry str \n"
    "        total str {fmt=u|pAmt}\n"
    "        leftAllign flag No\n"
    "        centerAllign flag No\n"
    "        rightAllign flag Yes\n"
    "    end column\n"
    "    begin titleFont\n";

// The formats the export is asked to hold: "Invoice with Items" with an
// expression, two copies and a right-aligned bold header text, and a bill
// format of a custom voucher type; and one voucher.
void MakeFormatsForExport902(CVouPrn& store, const bookgen::Books& b) {
  VPrnFmt& f = store.Slot(0);
  CVouPrn::CopyFormat(f, store.BuiltIn(9), 0);  // "Invoice with Items"
  f.expr = "A={pAmt}\nB@5";
  f.nCopies = 2;
  f.copyName[1] = "Duplicat\xE9";  // Windows-1252 bytes pass unchanged
  f.header.texts[0].font.flags = vouprint::PrnFont::kAlignRight | vouprint::PrnFont::kBold;
  model::CusVouRec cv{};
  cv.name = "Cash Sale";
  cv.inUse = 1;
  cv.vouType = 5;
  cv.vNumSer = -1;
  ASSERT_EQ(model::CusVou().PutDef(3, cv), 1);
  VPrnFmt& bill = store.Slot(4);
  bill.inUse = 1;
  bill.name = "Bill";
  bill.format = vouprint::kFmtDeo;
  bill.appliesType = 1;
  bill.applId = 3;
  bill.nCopies = 1;
  bill.copyName[0] = "Original";
  model::CVoucher v(0);
  model::CVouList::InitVoucher(v);
  v.hdr.type = model::kVtJournal;
  v.hdr.date = core::MakeDate(core::CompanyCtx().firstMonth, 5);
  v.hdr.next = -1;
  bookgen::VouGen::Line(v, b.cash, 10);
  bookgen::VouGen::Line(v, b.capital, -10);
  ASSERT_TRUE(model::VouList().Add(v, {.skipAfterHook = true}));
}

// The first block, the invoice format: its fields in the writer's order.
void CheckInvoiceFormatBlock(const std::string& first) {
  EXPECT_EQ(first.substr(0, std::strlen(kVouFmtBlockHead)), kVouFmtBlockHead);
  const size_t copies = first.find("    CopyName1 str Original\n    CopyName2 str Duplicat\xE9\n    begin header\n");
  EXPECT_NE(copies, std::string::npos);
  EXPECT_NE(first.find(kVouFmtHeaderText0), std::string::npos);
  // Sections in order, body sections with their loop words, six columns, the two fonts last.
  const size_t footer = first.find("    begin footer\n"), hdrFirst = first.find("    begin headerFirst\n"),
               ftrLast = first.find("    begin footerLast\n"), surface = first.find("    begin surface\n"),
               column = first.find("    begin column\n"), titleFont = first.find("    begin titleFont\n"),
               totalFont = first.find("    begin totalFont\n");
  EXPECT_LT(copies, footer);
  EXPECT_LT(footer, hdrFirst);
  EXPECT_LT(hdrFirst, ftrLast);
  EXPECT_LT(ftrLast, surface);
  EXPECT_LT(surface, column);
  EXPECT_LT(column, titleFont);
  EXPECT_LT(titleFont, totalFont);
  EXPECT_NE(first.find("        loopType vfmtLoopType ItemEmt\n"), std::string::npos);
  EXPECT_NE(first.find("        loopType vfmtLoopType SundEnt\n"), std::string::npos);
  EXPECT_NE(first.find(kVouFmtAmountColumn), std::string::npos);
  const std::string tail = "    end totalFont\nend vPrnFmt\n";
  EXPECT_EQ(first.substr(first.size() - tail.size()), tail);
}

// The 9.02 export of the company holds a "vPrnFmt" block per format in use,
// between the standard remarks and the vouchers, in the field lines of the
// 9.02 writer; a bill format has no "format" line and a format of a custom
// type names that type.
TEST_F(VouFmtTxtTest, Export902HoldsTheVoucherFormatBlocks) {
  core::Joins joins;
  exchange::JoinVouFormatExchange(joins);
  ASSERT_NO_FATAL_FAILURE(MakeFormatsForExport902(store(), b));

  const std::string path = scratch / "v902.txt";
  ASSERT_EQ(exchange::Export902ToFile(path), 1);
  const std::string text = Read(path);

  const std::string first = Block(text, "begin vPrnFmt", "end vPrnFmt");
  ASSERT_FALSE(first.empty()) << text.substr(0, 2000);
  CheckInvoiceFormatBlock(first);

  // The bill format: no "format" line, linked by the custom type's name.
  const std::string second = Block(text, "begin vPrnFmt", "end vPrnFmt", 1);
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.find("    format "), std::string::npos);
  EXPECT_NE(second.find("    appliesType vfmtApplType custom\n    nCopies int 1\n    applIdCusVou cusVou Cash Sale\n"),
            std::string::npos);
  EXPECT_TRUE(Block(text, "begin vPrnFmt", "end vPrnFmt", 2).empty());
  // After the definitions, before the vouchers.
  const size_t blocks = text.find("\nbegin vPrnFmt\n");
  const size_t vouchers = text.find("\nbegin vou\n");
  ASSERT_NE(vouchers, std::string::npos);
  EXPECT_LT(blocks, vouchers);
  EXPECT_LT(text.find("\nbegin vnumDef\n"), blocks);
}

// Regression: an imported format was added to the formats as this computer
// had read them and the whole store written, so a format another computer
// had added meanwhile was lost.
TEST_F(VouFmtTxtTest, ImportKeepsAFormatAddedElsewhereMeanwhile) {
  Rich();
  ASSERT_EQ(store().Save(), 1);
  const std::string block = Export();
  CVouPrn other;  // another computer adds a format
  ASSERT_EQ(other.Load(), 1);
  CVouPrn::CopyFormat(other.Slot(1), store().BuiltIn(0), 0);
  other.Slot(1).name = "Added Elsewhere";
  other.Slot(1).inUse = 1;
  ASSERT_EQ(other.Save(), 1);
  ASSERT_EQ(Import(block), 1);
  CVouPrn now;
  ASSERT_EQ(now.Load(), 1);
  std::vector<std::string> names;
  for (int i = 0; i < CVouPrn::kSlots; ++i)
    if (now.Slot(i).inUse) names.push_back(now.Slot(i).name);
  EXPECT_EQ(names, (std::vector<std::string>{"Invoice with Items", "Added Elsewhere", "Invoice with Items (2)"}));
}

}  // namespace
}  // namespace txt_test
