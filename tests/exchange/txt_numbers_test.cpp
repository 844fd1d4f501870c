// Numbers read from text command files: a number field takes what the
// writer writes (and plain decimals); anything else, or a value no record
// can hold, stops the import at the line that holds it.
#include <string>

#include "core/company/global.h"
#include "exchange/txtimport.h"
#include "model/accounts/acc.h"
#include "model/vouchers/numbering/vnum.h"
#include "platform/sys/fs.h"
#include "tests/exchange/txtcmd_fixture.h"

namespace txt_test {
namespace {

using exchange::ImportTxtCmdFile;

// One block per kind of number field, the bad value on line `line` where
// "%s" stands.
struct NumberBlock {
  const char* name;
  const char* text;
  int line;
};

const NumberBlock kBlocks[] = {
    {"account opening balance",
     "AccBeg Cmd\n  Name Str Odd One\n  ParentGrp Grp Sundry Debtors\n  OpBal Amt %s\nAccEnd Cmd\n", 4},
    {"item sale price",
     "ItemBeg Cmd\n  Name Str Odd Item\n  ParentItemGrp ItemGrp Stock Item\n  PrSale Amt %s\nItemEnd Cmd\n", 4},
    {"voucher line amount",
     "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Contra\n"
     "  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt %s\n  AccSplEnd Cmd\n"
     "  AccSplBeg Cmd\n    Acc Acc Bank 1\n    Amt Amt -5.0000\n  AccSplEnd Cmd\nVouEnd Cmd\n", 6},
    {"price list percent", "PrnameBeg Cmd\n  Name Str Odd list\n  Percent Amt %s\nPrnameEnd Cmd\n", 3},
    {"item tax percent",
     "ItemBeg Cmd\n  Name Str Taxed Item\n  ParentItemGrp ItemGrp Stock Item\n  SaleTaxBeg Cmd\n"
     "    Percent Amt %s\n  SaleTaxEnd Cmd\nItemEnd Cmd\n", 5},
    {"item opening value",
     "ItemBeg Cmd\n  Name Str Valued Item\n  ParentItemGrp ItemGrp Stock Item\n  OpValue Amt %s\nItemEnd Cmd\n", 4},
    {"whole number", "VnumBeg Cmd\n  Name Str Odd series\n  Voutype vtype Journal\n  Start Int %s\nVnumEnd Cmd\n", 4},
};

const char* const kHostile[] = {"nan", "inf", "-inf", "1e309", "1e5", "12,34,567.00", "abc", "1 000",
                                "0x1p4", "12abc", "", ".", "--5", "5.0.0", "9999999999999.0"};

std::string Fill(const char* text, const std::string& value) {
  std::string out = text;
  out.replace(out.find("%s"), 2, value);
  return out;
}

// A value is read by its type word (Amt, Int) before its block uses it:
// every hostile value goes through the first amount block and the whole
// number, and each other block takes its own share of them (each import
// ends with a rebuild of the books: the whole table of pairs is slow).
TEST_F(TxtCmdTest, HostileNumberStopsTheImportNamingItsLine) {
  const size_t blocks = std::size(kBlocks), values = std::size(kHostile);
  for (size_t k = 0; k < blocks; ++k) {
    const NumberBlock& block = kBlocks[k];
    const bool every = k == 0 || k == blocks - 1;
    for (size_t i = 0; i < values; ++i) {
      if (!every && i % (blocks - 2) != k - 1) continue;
      const char* value = kHostile[i];
      SCOPED_TRACE(std::string(block.name) + " '" + value + "'");
      const int32_t accs = model::AccList().GetRecCount();
      const int32_t vous = model::VouList().VouCount();
      const size_t shown = Shown(1399).size();
      host.ExpectMessage(1399);
      EXPECT_EQ(ImportTxtCmdFile(Write("n.txt", Fill(block.text, value)), 1), 0);
      ASSERT_EQ(Shown(1399).size(), shown + 1);
      const std::string want = "Error on line '" + std::to_string(block.line) + "'";
      EXPECT_EQ(Shown(1399).back().rfind(want, 0), 0u) << Shown(1399).back();
      EXPECT_EQ(model::AccList().GetRecCount(), accs);
      EXPECT_EQ(model::VouList().VouCount(), vous);
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(TxtCmdTest, NumbersAsTheWriterWritesThemAndPlainDecimalsAreRead) {
  struct C {
    const char* value;
    double want;
  };
  const C cases[] = {{"12.5000", 12.5}, {"-3.2500", -3.25}, {"7", 7}, {"+2.5", 2.5}, {"-0", 0}, {"0.", 0}, {".5", 0.5}};
  int n = 0;
  for (const C& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string name = "Plain " + std::to_string(++n);
    const std::string text = "AccBeg Cmd\n  Name Str " + name + "\n  ParentGrp Grp Sundry Debtors\n  OpBal Amt " +
                             c.value + "\nAccEnd Cmd\n";
    ASSERT_EQ(ImportTxtCmdFile(Write("p.txt", text), 1), 1);
    const int32_t acc = model::AccList().FindByName(name, 0);
    ASSERT_GE(acc, 0);
    model::AccRec rec;
    ASSERT_EQ(model::AccList().GetAcc(acc, rec), 1);
    EXPECT_EQ(rec.opBal, c.want);
  }
}

// Series blocks are saved together when their run ends (at another block or
// at the end of the file): every series read is in the table when the
// company is opened again.
TEST_F(TxtCmdTest, NumberingSeriesOfTheFileAreInTheTableAfterAReopen) {
  auto series = [](const std::string& name) {
    return "VnumBeg Cmd\n  Name Str " + name + "\n  Voutype vtype Journal\n  Start Int 5\nVnumEnd Cmd\n";
  };
  const std::string text = series("Run one A") + series("Run one B") +
                           "AccBeg Cmd\n  Name Str Between Runs\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n" +
                           series("Run two");
  ASSERT_EQ(ImportTxtCmdFile(Write("s.txt", text), 1), 1);
  const std::string folder = core::Company().hdr.folder;
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(folder), 1);
  std::vector<std::string> names;
  for (int i = 0; i < model::kVNumSeries; ++i) {
    const model::VNumSer& s = model::VNum().Series(i);
    if (s.inUse && s.name.rfind("Run ", 0) == 0) {
      names.push_back(s.name);
      EXPECT_EQ(s.start, 5) << s.name;
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Run one A", "Run one B", "Run two"}));
  EXPECT_GE(model::AccList().FindByName("Between Runs", 0), 0);
}

// A reset period the numbering does not know stops the import: the series
// is not put in the table, which would no longer read as a numbering table
// (a restore of its backup would be refused).
TEST_F(TxtCmdTest, SeriesWithAnUnknownResetPeriodStopsTheImport) {
  for (const char* reset : {"4", "-1", "2147483647"}) {
    SCOPED_TRACE(reset);
    host.ExpectMessage(1399);
    const std::string text = std::string("VnumBeg Cmd\n  Name Str Odd Reset\n  Voutype vtype Journal\n  Reset Int ") +
                             reset + "\nVnumEnd Cmd\n";
    EXPECT_EQ(ImportTxtCmdFile(Write("r.txt", text), 1), 0);
    for (int i = 0; i < model::kVNumSeries; ++i) EXPECT_NE(model::VNum().Series(i).name, "Odd Reset") << i;
  }
  const std::string folder = core::Company().hdr.folder;
  core::Company().Close(0);
  EXPECT_FALSE(core::Company().CheckFolder(plat::JoinPath(core::Global().DataPath(), folder)));
  ASSERT_EQ(core::Company().Open(folder), 1);
  // The same series with a period it knows is taken.
  ASSERT_EQ(ImportTxtCmdFile(Write("r.txt", "VnumBeg Cmd\n  Name Str Odd Reset\n  Voutype vtype Journal\n"
                                            "  Reset Int 3\nVnumEnd Cmd\n"),
                             1),
            1);
  bool found = false;
  for (int i = 0; i < model::kVNumSeries; ++i)
    if (model::VNum().Series(i).name == "Odd Reset") found = model::VNum().Series(i).reset == 3;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace txt_test
