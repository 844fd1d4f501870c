// Band-expression templates {expression|format}: fields, formats that are
// refused, line contexts and the bounded output.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "printing/band_vars.h"
#include "tests/printing/prnctx_fixture.h"

namespace {

using printing::PrnCtx;

// ctx, vou and ExpandWith come from the base fixture. A test that reads voucher codes calls
// WithVoucher first; without it such codes print as written.
class BandVarsTest : public PrnCtxTest {
 protected:
  // room counts the terminating zero: a room of 8 leaves 7 characters.
  std::string Expand(const char* tmpl, size_t room = 1000) {
    return ExpandWith(printing::ExpandVars, tmpl, room);
  }
  // A voucher with two item lines and three account lines (one generated).
  void WithVoucher() {
    // cISplit and cASplit tell how many entries of items and lines count. The amounts balance: 100
    // + 250.5 = 350.5 for the items, and -350.5 + 300 + 50.5 = 0 for the accounts.
    vou.hdr.cISplit = 2;
    vou.items[0].amt = 100;
    vou.items[1].amt = 250.5;
    vou.hdr.cASplit = 3;
    vou.lines[0].amt = -350.5;
    vou.lines[1].amt = 300;
    // This mark keeps the 300 out of the sundry lines, so sndTotal is 50.50 and sndAmt 0 finds
    // lines[2]; sndAmt 1 then has no line and prints as written.
    vou.lines[1].isCoocked = 1;
    vou.lines[2].amt = 50.5;
    vou.hdr.vNum = "S/17";
    ctx.voucher = &vou;
  }
};

TEST_F(BandVarsTest, TemplateTable) {
  WithVoucher();
  ctx.serialNo = 7;
  struct Case {
    const char* tmpl;
    const char* want;
  } cases[] = {
      {"{cname}", "Acme Traders"},
      {"{CNAME|-30}", "Acme Traders                  "},
      {"[{cname|15}]", "[   Acme Traders]"},
      {"{cname|.4}", "Acme"},
      {"{srNo|05}", "00007"},
      {"{srNo|-4}|", "7   |"},
      {"{srNo|.3}", "007"},
      {"{aAdd 1 2}", "{aAdd 1 2}"},  // integer constants are no amounts
      {"{iAdd 1 2}", "3"},
      {"{iAdd(srNo, 1)}", "8"},
      {"{iTotal|U}", "350.50"},
      {"{pTotal|C}", "350.50"},
      {"{pTotal|D}", ""},
      {"{pTotal}", "350.50 Cr"},
      {"{sndTotal|u}", "50.50"},  // the generated line is no sundry line
      {"{sndAmt 0|u}", "50.50"},
      {"{sndAmt 1}", "{sndAmt 1}"},
      {"{aAmtAt 5}", "{aAmtAt 5}"},
      {"{aDescAt 5}x", "x"},
      {"{vNum}", "S/17"},
      {"{xyz}", "{xyz}"},
      {"{}", "{}"},
      {"abc{", "abc"},
      {"x{y", "xy"},
      {"{{cname}", "Acme Traders"},  // "{" only separates tokens
      {"{aAddr1}", "{aAddr1}"},
      {"{iRev 1}", "{iRev 1}"},
      {"{rtAmt}", "{rtAmt}"},
  };
  // A total on the credit side makes {pTotal|D} empty and {pTotal|C} 350.50. A missing line is
  // treated by code: {aAmtAt 5} comes back as written, {aDescAt 5} as nothing.
  for (const Case& c : cases) EXPECT_EQ(Expand(c.tmpl), c.want) << c.tmpl;
}

// A format part is never pasted into a printf format: letters, conversions
// and widths beyond the field size make the field print as written.
TEST_F(BandVarsTest, FormatInjectionPrintsAsWritten) {
  WithVoucher();
  ctx.serialNo = 7;
  const char* cases[] = {"{srNo|n}", "{srNo|s%s}", "{cname|s%s}", "{srNo|99999}", "{cname|500}",
                         "{srNo|--5}", "{srNo|5x}", "{cname|%n%n%n}", "{srNo|-0 5}"};
  for (const char* c : cases) EXPECT_EQ(Expand(c), c) << c;
  EXPECT_EQ(Expand("{srNo|.}"), "7");
  // 499 is the widest width accepted, one below the refused 500; the 12 characters of the name are
  // padded to it.
  EXPECT_EQ(Expand("{cname|499}").size(), 499u);
}

TEST_F(BandVarsTest, VoucherCodesNeedAVoucher) {
  EXPECT_EQ(Expand("{vNum}"), "{vNum}");
  EXPECT_EQ(Expand("{srNo}"), "{srNo}");
  EXPECT_EQ(Expand("{iAdd 2 3}"), "5");
}

TEST_F(BandVarsTest, LineContextsNeedTheirLine) {
  WithVoucher();
  // Entries count from 0: item entry 1 is items[1] with 250.5, and iCurr yields that 1, so adding
  // 1 prints 2. -1 stands for no current account line.
  ctx.itemEntry = 1;
  ctx.accEntry = -1;
  EXPECT_EQ(Expand("{iAmt|U}"), "250.50");
  EXPECT_EQ(Expand("{aAmt}"), "{aAmt}");
  EXPECT_EQ(Expand("{iAdd iCurr 1}"), "2");
  ctx.itemEntry = 2;  // beyond the lines
  EXPECT_EQ(Expand("{iAmt}"), "{iAmt}");
  ctx.accEntry = 2;
  EXPECT_EQ(Expand("{aAmt|U}"), "50.50");
}

TEST_F(BandVarsTest, OutputIsBoundedAndTerminated) {
  EXPECT_EQ(Expand("{cname} and more", 8), "Acme Tr");
  EXPECT_EQ(Expand("abcdef", 1), "");
  // An unknown code, 6002 characters with its braces, comes back whole, as a room of 7000 holds it
  // and the zero.
  std::string longField = "{" + std::string(6000, 'a') + "}";
  EXPECT_EQ(Expand(longField.c_str(), 7000), longField);
}

TEST_F(BandVarsTest, TokenizerSeparatesAtEveryOtherCharacter) {
  printing::VarExpr a, b;
  EXPECT_EQ(printing::VarsParseExpr(a, "aAdd iTotal sndTotal"), 3);
  EXPECT_EQ(printing::VarsParseExpr(b, "aAdd(iTotal,sndTotal)"), 3);
  // Equal rows show that brackets and commas split tokens just as blanks do.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a.tokens[i].row, b.tokens[i].row);
  EXPECT_EQ(printing::VarsParseExpr(a, "  "), 0);
  EXPECT_EQ(printing::VarsParseExpr(a, "iAdd nothing"), 0);
  std::string many;
  // 51 tokens are refused outright with 0, the same answer as for blank text or an unknown word,
  // and not cut to a shorter list.
  for (int i = 0; i < 51; ++i) many += "1 ";
  EXPECT_EQ(printing::VarsParseExpr(a, many.c_str()), 0);
}

TEST_F(BandVarsTest, TableRows) {
  EXPECT_EQ(printing::VarFind("cname", 5), 2);
  EXPECT_EQ(printing::VarFind("BRPPAN", 6), 99);
  EXPECT_EQ(printing::VarFind("brppan", 6), 99);
  EXPECT_EQ(printing::kVarDefs[printing::VarFind("iCurr", 5)].pickMask, 8);
  EXPECT_EQ(printing::kVarDefs[printing::VarFind("aCurr", 5)].pickMask, 4);
  EXPECT_EQ(printing::kVarDefs[printing::VarFind("perc", 4)].pickMask, 0);
  EXPECT_EQ(printing::kVarDefs[printing::VarFind("eCusAt", 6)].opCount, 2);
  // Rows 0 and 1 carry -1 and -2, later rows their own index, so a row inserted without
  // renumbering the evalIds after it fails here.
  for (int i = 0; i < printing::kVarDefCount; ++i)
    EXPECT_EQ(printing::kVarDefs[i].evalId, i >= 2 ? i : -1 - i);
}

}  // namespace

namespace {

TEST(VarsFillPickerTest, RowsByMaskAndOperands) {
  auto has = [](const std::vector<std::pair<std::string, int>>& rows, const std::string& name, int index) {
    for (const auto& r : rows)
      if (r.first == name) return r.second == index;
    return false;
  };
  auto common = printing::VarsFillPicker(1, false);
  EXPECT_TRUE(has(common, "Company Name", 2));
  EXPECT_FALSE(has(common, "Integer Addition", 18));
  EXPECT_FALSE(has(common, "Serial No.", 62));  // vouchers only
  // The flag swaps the list: with true the operator rows come and the plain fields go.
  auto operands = printing::VarsFillPicker(1, true);
  EXPECT_TRUE(has(operands, "Amount Addition", 17));
  EXPECT_TRUE(has(operands, "Integer Addition", 18));
  EXPECT_FALSE(has(operands, "Company Name", 2));
  EXPECT_TRUE(has(printing::VarsFillPicker(2, false), "Serial No.", 62));
  EXPECT_TRUE(printing::VarsFillPicker(0, false).empty());
  for (const auto& r : common) EXPECT_FALSE(r.first.empty());  // the constant rows are never offered
}

}  // namespace
