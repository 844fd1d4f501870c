// Print variables {name|key=value}: names, options, the line a field refers
// to, amount formats and the expansion of whole templates.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/vouchers/buffer/voutype.h"
#include "printing/rvars.h"
#include "tests/printing/prnctx_fixture.h"

namespace {

using printing::PrnCtx;

class RVarsTest : public PrnCtxTest {
 protected:
  std::string Expand(const char* tmpl, size_t room = 6000) {
    return ExpandWith(printing::ExpandRVars, tmpl, room);
  }
  // Two item lines (no item accounts), four account lines.
  void WithVoucher(int type) {
    vou.hdr.type = type;
    vou.hdr.cISplit = 2;
    vou.items[0].secQty = 3;
    vou.items[0].qty = 3;
    vou.items[0].amt = 30;
    vou.items[1].secQty = 1.5;
    vou.items[1].qty = 1.5;
    vou.items[1].rate = 10;
    vou.items[1].amt = 12;
    vou.hdr.cASplit = 4;
    const double amts[] = {-100, 40, -25.5, 85.5};
    for (int i = 0; i < 4; ++i) {
      vou.lines[size_t(i)].amt = amts[i];
      vou.lines[size_t(i)].acc = 10 + i;
    }
    ctx.party = 5;
    vou.hdr.vNum = "R/9";
    ctx.voucher = &vou;
  }
};

TEST_F(RVarsTest, Names) {
  EXPECT_EQ(printing::RVarFind("cname"), 0);
  EXPECT_EQ(printing::RVarFind("pDesc"), 105);
  EXPECT_EQ(printing::RVarFind("A"), 49);
  EXPECT_EQ(printing::RVarFind("Z"), 74);
  EXPECT_EQ(printing::RVarFind("xyz"), -1);
}

TEST_F(RVarsTest, TemplateTable) {
  WithVoucher(model::kVtJournal);
  ctx.itemEntry = 0;
  ctx.accEntry = -1;
  ctx.firstAccEntry = 2;
  ctx.registers[0] = 1234.5;
  struct Case {
    const char* tmpl;
    const char* want;
  } cases[] = {
      {"{CNAME}/{cname}", "Acme Traders/Acme Traders"},
      {"{ cname }", "{ cname }"},
      {"{xyz}", "{xyz}"},
      {"{fmt=u}", "{fmt=u}"},
      {"{cname|cname|xyz}", "{cname|cname|xyz}"},
      {"{xyz|cname}", "Acme Traders"},
      {"{iei=0|qty}", "3.00 Dr"},      // the current item line
      {"{iei=2|fmt=u|dig=3|qty}", "1.500"},
      {"[{iei=3|qty}]", "[]"},          // two item lines only
      {"{ aei = 1 |amt|fmt=q}", "(-)25.50"},  // firstAccEntry 2: the third line
      {"{aei=2|amt}", "85.50 Dr"},
      {"{aei=1|amt|fmt=dr}", ""},
      {"{aei=2|amt|fmt=dr}", "85.50"},
      {"{aei=1|amt|fmt=cr}", "25.50"},
      {"{aei=1|amt|fmt=zz}", "25.50 Cr"},
      {"{a|fmt=u}", "1,234.50"},
      {"{vNum}", "R/9"},
      {"{pAmt}", "0.00 Dr"},            // Journal: the party of the context
      {"{iei=1|pdisc}", ""},             // no rate: no discount percentage
      {"{iei=2|pdisc|fmt=q}", "(-)20.00"},
      {"{dateRange}", ""},
      {"abc{", "abc"},
      {"x{y", "xy"},
      {"{{cname}", "{Acme Traders"},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.tmpl), c.want) << c.tmpl;
}

// The discount of a line sold in a second unit (4 bags of 50 kg at 350 a
// bag, 200 kg in the item's own unit) was worked from the quantity in the
// item's own unit: 350 x 200. Its gross is 350 x 4 bags, as the line's
// rate-into-quantity prints it; the line's amount 1,300.00.
TEST_F(RVarsTest, DiscountOfALineInASecondUnitWorkedFromThePrimaryQuantity) {
  WithVoucher(model::kVtSales);
  model::ISplit& l = vou.items[0];
  l.secUnit = 1;
  l.secQty = 4;
  l.qty = 200;
  l.rate = 350;
  l.amt = 1300;
  ctx.itemEntry = 0;
  // In paise: gross 4 x 35,000 = 140,000; discount 130,000 - 140,000 =
  // -10,000; percent -10,000 / 140,000 = -7.142857 %.
  const int64_t gross = 4 * 35000, disc = 130000 - gross;
  const int64_t pctHundredths = -((-disc * 10000 * 2 + gross) / (2 * gross));  // nearest, -714
  auto text = [](int64_t hundredths) {
    char t[32];
    std::snprintf(t, sizeof t, "(-)%lld.%02lld", (long long)(-hundredths / 100), (long long)(-hundredths % 100));
    return std::string(t);
  };
  EXPECT_EQ(Expand("{iei=0|rintoq|fmt=u}"), "1,400.00");
  EXPECT_EQ(Expand("{iei=0|disc|fmt=q}"), text(disc));
  EXPECT_EQ(Expand("{iei=0|pdisc|fmt=q}"), text(pctHundredths));
}

TEST_F(RVarsTest, PartyLineByVoucherType) {
  struct Case {
    int type;
    const char* want;
  } cases[] = {
      {model::kVtReceipt, "40.00 Dr"},  // account line 1
      {model::kVtPayment, "40.00 Dr"},
      {model::kVtSales, "100.00 Cr"},   // account line 0
      {model::kVtContra, "0.00 Dr"},
  };
  for (const Case& c : cases) {
    vou = model::CVoucher(0);
    WithVoucher(c.type);
    EXPECT_EQ(Expand("{pAmt}"), c.want) << c.type;
  }
}

TEST_F(RVarsTest, RegistersNeedNoVoucher) {
  ctx.registers[25] = -7;
  double amount = 0;
  int isAmount = 0;
  std::string out(printing::kRVarOutSize, '\0');
  EXPECT_EQ(printing::RVarValue("z", out.data(), ctx, amount, isAmount), 1);
  EXPECT_STREQ(out.c_str(), "7.00 Cr");
  EXPECT_EQ(isAmount, 1);
  EXPECT_DOUBLE_EQ(amount, -7);
  EXPECT_EQ(printing::RVarValue("vNum", out.data(), ctx, amount, isAmount), 1);
  EXPECT_STREQ(out.c_str(), "");
  EXPECT_EQ(isAmount, 0);
  EXPECT_EQ(printing::RVarValue("fmt=u", out.data(), ctx, amount, isAmount), 0);
}

TEST_F(RVarsTest, PageNumbers) {
  ctx.page = 2;
  EXPECT_EQ(Expand("{pgno}"), "3");
  ctx.subPage = 1;
  EXPECT_EQ(Expand("{pgno}"), "3 (2)");
}

TEST_F(RVarsTest, BoundedFieldsAndOutput) {
  std::string longField = "{" + std::string(5000, 'a') + "}";
  EXPECT_EQ(Expand(longField.c_str(), 6000), longField);
  EXPECT_EQ(Expand("{cname}", 5), "Acme");
  printing::RVarOptions o;
  std::string longName = "cusfld=" + std::string(80, 'q') + "|vCus";
  EXPECT_TRUE(printing::RVarParse(longName.c_str(), o));
  EXPECT_EQ(o.cusfld.size(), printing::kCusFldMax);
}

}  // namespace
