// Damaged text command files: cut, scrambled, oversized and non-ASCII input
// is refused or read soundly, never a crash, a hang or a write out of range.
#include <random>

#include "exchange/txtblocks.h"
#include "exchange/txtimport.h"
#include "model/accounts/acc.h"
#include "tests/exchange/txtcmd_fixture.h"

namespace txt_test {
namespace {

using exchange::ImportTxtCmdFile;

class BadFileTest : public TxtCmdTest {
 protected:
  // The company's complete export without its company block, so a silent
  // import into the open company reads every other block.
  std::string Export() {
    const std::string path = scratch / "all.txt";
    EXPECT_EQ(exchange::ExportTxtCmdFile(exchange::kExpAll, 0, path), 1);
    std::string text = Read(path);
    const size_t beg = text.find("CompBeg Cmd"), end = text.find("CompEnd Cmd");
    if (beg != std::string::npos && end != std::string::npos) text.erase(beg, text.find('\n', end) + 1 - beg);
    return text;
  }
  int Import(const std::string& text) { return ImportTxtCmdFile(Write("bad.txt", text), 1); }
  void AllowErrors() {
    host.AllowMessage(61220);
    host.AllowMessage(1399);
    host.AllowMessage(57755, core::kIdYes);
  }
};

TEST_F(BadFileTest, CutFilesEndInsideABlockAndFail) {
  const std::string text = Export();
  AllowErrors();
  // Cut a few bytes into the first account, the first voucher and the last one.
  const size_t cuts[] = {text.find("AccBeg Cmd") + 20, text.find("VouBeg Cmd") + 30, text.rfind("VouBeg Cmd") + 12,
                         text.rfind("VouEnd Cmd") + 4};
  for (size_t at : cuts) {
    SCOPED_TRACE(at);
    ASSERT_LT(at, text.size());
    EXPECT_EQ(Import(text.substr(0, at)), 0);
  }
}

TEST_F(BadFileTest, ScrambledBytesAreReadOrRefusedWithoutAFault) {
  const std::string text = Export();
  AllowErrors();
  std::mt19937 rng(7);
  for (int round = 0; round < 12; ++round) {
    std::string bad = text;
    for (int k = 0; k < 40; ++k) bad[rng() % bad.size()] = char(rng() % 256);
    const int r = Import(bad);
    EXPECT_TRUE(r == 0 || r == 1) << r;
    EXPECT_EQ(core::Global().importing, 0) << "the import flag ends with the import";
  }
}

TEST_F(BadFileTest, HugeLinesAreRefused) {
  AllowErrors();
  EXPECT_EQ(Import("AccBeg Cmd\n  Name Str " + std::string(4 << 20, 'x')), 0) << "a line without an end";
  EXPECT_EQ(Import(std::string(1 << 20, '\0') + "\n"), 0);
}

// A para was gathered whole before its field's length was checked: a file
// of one endless para filled memory with it.
TEST_F(BadFileTest, EndlessParaStopsAtTheLineThatPassesTheLimit) {
  AllowErrors();
  std::string para = "VouBeg Cmd\n  Note Para\n";
  for (int i = 0; i < 200000; ++i) para += "    >" + std::string(60, 'n') + "\n";
  EXPECT_EQ(Import(para + "  Endpara \nVouEnd Cmd\n"), 0);
  const size_t lines = exchange::CTxtCmd::kParaMax / 60 + 1;  // the first past the limit
  const auto shown = Shown(1399);
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().find("Error on line '" + std::to_string(2 + lines) + "'"), std::string::npos)
      << shown.back();
}

TEST_F(BadFileTest, WindowsCodePageNamesKeepTheirBytes) {
  const std::string name = "Caf\xE9 \x80 \xFF\x9F";
  ASSERT_EQ(Import("AccBeg Cmd\n  Name Str " + name + "\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n"), 1);
  const int row = model::AccList().FindByName(name, 0);
  ASSERT_GE(row, 0);
  EXPECT_EQ(model::AccList().GetAccName(row), name);
  const std::string out = Export();
  EXPECT_NE(out.find("Name Str " + name + "\n"), std::string::npos);
}

}  // namespace
}  // namespace txt_test
