// Cash counter configurations through the exchange formats: the "CcBeg"
// block written and read back, a slot replaced whole, blocks refused (slot
// out of range, no CcEnd), long names cut, and the 9.02 "ccConfig" keys.
#include "exchange/txt_ccconfig.h"

#include "exchange/exp902_blocks.h"
#include "exchange/txtblocks.h"
#include "exchange/txtimport.h"
#include "model/counter/ccconfig.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/exchange/txtcmd_fixture.h"

namespace txt_test {
namespace {

using model::CcConfig;
using model::CcConfigRec;

// Fixture that joins the cash counter's blocks and keys to the exchange code for the length of a
// test. Tests that need filled slots get them from Define, and the text they compare with is built
// from the same accounts.
class CcTxtTest : public TxtCmdTest {
 protected:
  void SetUp() override {
    TxtCmdTest::SetUp();
    exchange::JoinCounterExchange(joins);
  }
  // The seams, the hooks and the name pointer belong to objects that outlive the fixture, so they
  // are emptied here, or they would carry over into the next test.
  void TearDown() override {
    exchange::TxtCmd().seams = {};
    exchange::Exp902Hooks() = {};
    exchange::Exp902().ccConfigName = nullptr;
    TxtCmdTest::TearDown();
  }
  // Stores a record in `slot` and saves the table. It starts from Fresh() and varies only name,
  // flags and discount account; a `disc` of -1 means no discount account. The other values are
  // fixed, and the tests below look for them by number. An ASSERT that fails here ends this
  // helper, not the test that called it.
  void Define(int slot, const std::string& name, uint32_t flags, int disc) {
    CcConfigRec r = CcConfigRec::Fresh();
    r.name = name;
    r.flags = flags;
    r.accSale = b.sales;
    r.drAcc = b.banks[0];
    r.accDiscount = disc;
    r.vNum = model::kVtSales;
    r.hotKey = 'K';
    // Decimal 2081, the form in which the block shows it.
    r.addInfo = 0x821;
    r.isUseBarCode = 1;
    r.vouFmt = 7;
    ASSERT_EQ(CcConfig().Put(slot, r), 1);
    ASSERT_EQ(CcConfig().Save(), 1);
  }

  core::Joins joins;
};

TEST_F(CcTxtTest, BlocksGoOutAndComeBackIntoTheirSlots) {
  Define(4, "Front Till", model::kCcDefault | model::kCcUseGun, b.expenses[0]);
  Define(9, "Back Till", model::kCcEditDate, -1);
  const std::string path = scratch / "defs.txt";
  ASSERT_EQ(exchange::ExportTxtCmdFile(exchange::kExpDefs, 7, path), 1);
  const std::string text = Read(path);
  // One search for the joined lines proves their order as well: name, slot number, then a bare Cmd
  // line for each set flag, with clear flags left out.
  const size_t at = text.find("CcBeg Cmd\n  Name Str Front Till\n  Id Int 4\n  CcfIsdefault Cmd\n  CcfUsegun Cmd\n"
                              "  Accsale Acc " + model::AccList().GetAccName(b.sales) + "\n");
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_LT(at, text.find("Name Str Back Till"));
  // Searched from `at`, the start of slot 4's block: 75 is the code of 'K' and 2081 is 0x821.
  EXPECT_NE(text.find("  HotKey Int 75\n  AddInfo Int 2081\n", at), std::string::npos);

  // Into an emptied table: the same slots and fields.
  CcConfig().Slot(4) = CcConfigRec();
  CcConfig().Slot(9) = CcConfigRec();
  ASSERT_EQ(CcConfig().Save(), 1);
  ASSERT_EQ(exchange::ImportTxtCmdFile(path, 1), 1);
  const CcConfigRec* front = CcConfig().Get(4);
  const CcConfigRec* back = CcConfig().Get(9);
  // Get gives null for an empty slot, so both are checked before their fields are read.
  ASSERT_TRUE(front && back);
  EXPECT_EQ(front->name, "Front Till");
  EXPECT_EQ(front->flags, model::kCcDefault | model::kCcUseGun);
  EXPECT_EQ(front->accSale, b.sales);
  EXPECT_EQ(front->drAcc, b.banks[0]);
  EXPECT_EQ(front->accDiscount, b.expenses[0]);
  EXPECT_EQ(front->vNum, model::kVtSales);
  EXPECT_EQ(front->hotKey, 'K');
  EXPECT_EQ(front->addInfo, 0x821);
  EXPECT_EQ(front->isUseBarCode, 1);
  EXPECT_EQ(front->vouFmt, 7);
  EXPECT_EQ(back->accDiscount, -1);
  EXPECT_EQ(back->flags, model::kCcEditDate);
}

TEST_F(CcTxtTest, ABlockReplacesItsSlotWholeAndCutsALongName) {
  // The old record carries a flag and an addInfo of 0x821 that the block below does not name, so
  // anything merged instead of replaced would show.
  Define(3, "Old", model::kCcEditQty, -1);
  const std::string longName(70, 'n');
  const std::string path =
      Write("cc.txt", "CcBeg Cmd\n  Name Str " + longName + "\n  Id Int 3\n  CcfEdrate Cmd\nCcEnd Cmd\n"
                      "CcBeg Cmd\n  Name Str Nowhere\nCcEnd Cmd\n");
  ASSERT_EQ(exchange::ImportTxtCmdFile(path, 1), 1);
  const CcConfigRec* r = CcConfig().Get(3);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->name, std::string(model::kCcNameMax, 'n'));
  EXPECT_EQ(r->flags, model::kCcEditRate);  // nothing of the old record stays
  EXPECT_EQ(r->accDiscount, -1);
  EXPECT_EQ(r->addInfo, -1);
  EXPECT_EQ(CcConfig().FindByName("Nowhere"), -1);  // no Id: nothing stored
}

TEST_F(CcTxtTest, ASlotOutOfRangeOrABlockWithoutItsEndIsRefused) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"CcBeg Cmd\n  Name Str Far\n  Id Int 30\nCcEnd Cmd\n", "out of range"},
      {"CcBeg Cmd\n  Name Str Neg\n  Id Int -2\nCcEnd Cmd\n", "out of range"},
      {"CcBeg Cmd\n  Name Str Cut\n  Id Int 2\n", "ends before CcEnd"},
  };
  // No case defines a slot first, so the table must still be empty after each refusal, with
  // nothing left from an earlier case either.
  for (const auto& c : cases) {
    host.ExpectMessage(1399);
    EXPECT_EQ(exchange::ImportTxtCmdFile(Write("bad.txt", c.text), 1), 0) << c.text;
    EXPECT_NE(host.seen().back().text.find(c.error), std::string::npos) << host.seen().back().text;
    for (int n = 0; n < model::kCcSlots; ++n) EXPECT_EQ(CcConfig().Get(n), nullptr) << n;
  }
}

TEST_F(CcTxtTest, TheVersion902KeysFollowTheirOrder) {
  Define(1, "Till", model::kCcEditDate | model::kCcAcceptReturn, -1);
  Define(2, "Disc", 0, b.expenses[0]);
  // Changed in memory after Define has saved. With 40 the number goes out under the key vNumSer,
  // where the sales type of slot 1 goes out as vNumType.
  CcConfig().Slot(2).vNum = 40;
  exchange::CExp902& w = exchange::Exp902();
  const std::string path = scratch / "e902.txt";
  ASSERT_EQ(w.Open(path), 1);
  exchange::ExportCcConfigKeys(w);
  // Closed before the file is read back, so that the text is complete.
  ASSERT_EQ(w.Close(), 1);
  const std::string text = Read(path);
  const std::string sale = model::AccList().GetAccName(b.sales);
  const std::string bank = model::AccList().GetAccName(b.banks[0]);
  // Unlike the CcBeg block, this format writes clear flags too, as No. The expected text stops
  // after "vtype " and so leaves the type's written name open.
  const std::string expect = "begin ccConfig\n    name str Till\n    isEditDate flag Yes\n    isEditRate flag No\n"
                             "    isDefault flag No\n    isUseCode flag No\n    isEditCusFld flag No\n"
                             "    isEditCusFldSale flag No\n    isEditCusFldItem flag No\n    isEditQty flag No\n"
                             "    isUseGun flag No\n    isAcceptReturn flag Yes\n    accSale acc " + sale + "\n"
                             "    drAcc acc " + bank + "\n    isUseBarCode flag Yes\n    vNumType vtype ";
  EXPECT_NE(text.find(expect), std::string::npos) << text;
  const size_t second = text.find("name str Disc");
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(text.find("accDiscount"), text.find("accDiscount acc " + model::AccList().GetAccName(b.expenses[0])));
  EXPECT_GT(text.find("accDiscount"), second);  // only the second names one
  EXPECT_NE(text.find("vNumSer numSer", second), std::string::npos);
  EXPECT_NE(text.find("hotKey int 75"), std::string::npos);
  EXPECT_NE(text.find("end ccConfig"), std::string::npos);
}

}  // namespace
}  // namespace txt_test
