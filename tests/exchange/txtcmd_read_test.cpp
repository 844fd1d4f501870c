// The reader of text command files: the line grammar, the type words, paras,
// arrays and flags, and every reading error with its line.
#include <functional>
#include <string>
#include <vector>

#include "core/values/textutil.h"

#include "tests/exchange/txtcmd_fixture.h"

namespace txt_test {
namespace {

using exchange::CTxtCmd;
using exchange::TxtCmd;
namespace tk = exchange::tk;

// Feeds short command texts to the one shared reader behind TxtCmd() and checks the keywords,
// values and line numbers that come back. Reading fails in two ways: a grammar error shows message
// 61220 and makes ReadLine return 0, while a value that can't be taken throws CImpException with
// its text and line. TxtCmdRead and TxtCmdWrite are tested on top of this, moving whole keyword
// lists between lines and variables. Since the reader and its file in.txt are shared, a test that
// opens a second text calls CloseRead(0, 1) first; TearDown closes what the last one left open.
struct ReaderCase {
  const char* name;
  std::string text;
  const char* firstKey;   // keyword of the first line delivered, "" none
  const char* error;      // the 61220 text, "" none
  std::function<void(CTxtCmd&)> check;
};

// Runs the table against one reader and one host. Messages pile up in the host over all cases, so
// a case is judged by the growth of the 61220 list and not by its size.
TEST_F(TxtCmdTest, ReaderCasesDeliverOrStopWithTheirLine) {
  host.AllowMessage(61220);
  const std::string cust = model::AccList().GetAccName(b.customers[0]);
  // Only a blank separates the parts of a line, so a tab becomes part of the keyword. One blank
  // after the type word is dropped and the rest belongs to the value: three blanks before "a"
  // leave two in GetStr.
  const std::vector<ReaderCase> cases = {
      {"case blind keyword and type word", "accbeg CMD\n", "AccBeg", "", nullptr},
      {"tab joins the keyword", "\tAccBeg Cmd\n", "", "Unknown command '\tAccBeg' on line 1.", nullptr},
      {"keyword alone has no type word", "Name\n", "", "Unknown command type '' on line 1.", nullptr},
      {"unknown type word", "Name Text x\n", "", "Unknown command type 'Text' on line 1.", nullptr},
      {"Str without value is empty", "Name Str\n", "Name", "",
       [](CTxtCmd& r) { EXPECT_EQ(r.GetStr(), ""); }},
      {"text after the one blank keeps every blank", "   Name   Str   a  b   \n", "Name", "",
       [](CTxtCmd& r) { EXPECT_EQ(r.GetStr(), "  a  b   "); }},
      {"comments and blanks count for the line", "; note\n\n   \nBogus Str y\n", "",
       "Unknown command 'Bogus' on line 4.", nullptr},
      {"carriage return before newline disappears", "Name Str abc\r\n", "Name", "",
       [](CTxtCmd& r) { EXPECT_EQ(r.GetStr(), "abc"); }},
      {"negative int", "Id Int -42\n", "Id", "", [](CTxtCmd& r) { EXPECT_EQ(r.GetInt(), -42); }},
      {"amount", "Amt Amt -12.2500\n", "Amt", "", [](CTxtCmd& r) { EXPECT_DOUBLE_EQ(r.GetAmt(), -12.25); }},
      {"empty Acc is none", "Acc Acc\n", "Acc", "", [](CTxtCmd& r) { EXPECT_EQ(r.GetAcc(), -1); }},
      {"Acc names an account without case", "Party Acc " + core::FoldCase(cust) + "\n", "Party", "",
       [this](CTxtCmd& r) { EXPECT_EQ(r.GetAcc(), b.customers[0]); }},
      {"Stock Item is the root item group", "ParentItemGrp ItemGrp stock item\n", "ParentItemGrp", "",
       [](CTxtCmd& r) { EXPECT_EQ(r.GetItemGrp(), 2); }},
      {"unknown group is none", "ParentGrp Grp Nowhere\n", "ParentGrp", "",
       [](CTxtCmd& r) { EXPECT_EQ(r.GetGrp(), -1); }},
      {"Item name", "Item Item Item 3\n", "Item", "",
       [this](CTxtCmd& r) { EXPECT_EQ(r.GetItem(), b.items[2]); }},
      {"unknown item is none", "Item Item Nothing\n", "Item", "", [](CTxtCmd& r) { EXPECT_EQ(r.GetItem(), -1); }},
      {"date day first", "Date Date 05/07/2025\n", "Date", "",
       [this](CTxtCmd& r) { EXPECT_EQ(r.GetDate(), core::MakeDate(b.firstMonth + 3, 5)); }},
      {"voucher type by name", "Voutype VType sales\n", "Voutype", "",
       [](CTxtCmd& r) { EXPECT_EQ(r.GetVType(), model::kVtSales); }},
      {"unknown voucher type", "Voutype VType Gift\n", "Voutype", "", [](CTxtCmd& r) { EXPECT_EQ(r.GetVType(), -1); }},
      {"loop type word", "Looptype loopType ItemCr\n", "Looptype", "", [](CTxtCmd& r) { EXPECT_EQ(r.GetLoopType(), 6); }},
      {"other loop type word is 0", "Looptype loopType Many\n", "Looptype", "",
       [](CTxtCmd& r) { EXPECT_EQ(r.GetLoopType(), 0); }},
      {"getter of another kind", "Id Str 5\n", "Id", "Type mismatch on line 1.",
       [](CTxtCmd& r) { EXPECT_EQ(r.GetInt(), 0); }},
      {"para joins > and | lines", "Note Para\n  >ab\n  >cd\n  |ef\n  Endpara \n", "Note", "",
       [](CTxtCmd& r) { EXPECT_EQ(r.GetPara(), "abcd\nef"); }},
      {"ENDPARA in capitals ends a para", "Note Para\n>x\n  ENDPARA\nName Str y\n", "Note", "",
       [](CTxtCmd& r) {
         EXPECT_EQ(r.GetPara(), "x");
         ASSERT_EQ(r.ReadLine(), 1);
         EXPECT_EQ(r.GetStr(), "y");
         EXPECT_EQ(r.GetLineNo(), 4);
       }},
      {"para line without a marker", "Note Para\n>x\nnothing\nName Str y\n", "", "Lines in a para must start with | or > on line 3.",
       nullptr},
      {"para to the end of the file", "Note Para\n>abc", "Note", "", [](CTxtCmd& r) { EXPECT_EQ(r.GetPara(), "abc"); }},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = Shown(61220).size();
    Open(c.text);
    CTxtCmd& r = TxtCmd();
    const int got = r.ReadLine();
    // An empty firstKey means that ReadLine itself must fail. Otherwise a line must arrive, and
    // its key is compared in the table's spelling: "accbeg" in the file comes back as "AccBeg".
    if (*c.firstKey) {
      ASSERT_EQ(got, 1);
      EXPECT_STREQ(exchange::TxtCmdKeyName(r.GetKey()), c.firstKey);
    } else {
      EXPECT_EQ(got, 0);
      EXPECT_EQ(r.ReadLine(), 0) << "a stopped reader reads nothing more";
    }
    if (c.check) c.check(r);
    const std::vector<std::string> shown = Shown(61220);
    if (*c.error) {
      ASSERT_EQ(shown.size(), before + 1);
      EXPECT_EQ(shown.back(), c.error);
      EXPECT_EQ(r.HadError(), 1) << "a reading error fails the import";
    } else {
      EXPECT_EQ(shown.size(), before);
      EXPECT_EQ(r.HadError(), 0);
    }
    // The next case rewrites the same in.txt, so the reader has to let go of it here. It also
    // drops the error state, which the next case expects to start at 0.
    r.CloseRead(0, 1);
  }
}

// An unknown account throws, unlike an unknown group or item, which reads as -1. The exception
// comes from ReadLine, before a getter is called.
TEST_F(TxtCmdTest, UnknownAccountAndOverflowingIntStopTheImportNamingTheLine) {
  Open("Name Str a\nParty Acc Nobody Here\n");
  EXPECT_EQ(TxtCmd().ReadLine(), 1);
  try {
    TxtCmd().ReadLine();
    ADD_FAILURE() << "no exception";
  } catch (const exchange::CImpException& e) {
    EXPECT_STREQ(e.message, "Invalid Account name 'Nobody Here'");
    EXPECT_EQ(e.line, 2);
  }
  TxtCmd().CloseRead(0, 1);
  // 2147483648 is one more than the largest 32-bit int, so it must be refused rather than wrap to
  // a negative number.
  Open("Id Int 2147483648\n");
  EXPECT_THROW(TxtCmd().ReadLine(), exchange::CImpException);
  TxtCmd().CloseRead(0, 1);
}

TEST_F(TxtCmdTest, BadValuesStopTheReaderNamingTheirLine) {
  // Digits followed by letters, no digits, a day the month lacks: each
  // once read as a number or no date without a word.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"Name Str a\nId Int 12abc\n", "Invalid number '12abc'"},
      {"Name Str a\nId Int abc\n", "Invalid number 'abc'"},
      {"Name Str a\nDate Date 31/02/2026\n", "Invalid date '31/02/2026'"},
      {"Name Str a\nAmt Amt 1 000\n", "Invalid amount '1 000'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Open(c.text);
    EXPECT_EQ(TxtCmd().ReadLine(), 1);
    try {
      TxtCmd().ReadLine();
      ADD_FAILURE() << "no exception";
    } catch (const exchange::CImpException& e) {
      EXPECT_STREQ(e.message, c.message);
      EXPECT_EQ(e.line, 2);
    }
    TxtCmd().CloseRead(0, 1);
  }
}

TEST_F(TxtCmdTest, LongLineReadsOnAsTheNextLine) {
  host.AllowMessage(61220);
  // "Name Str " takes 9 characters, so the whole line is kLineMax + 5 long. The first read
  // delivers kLineMax characters, 9 of them before the value, and the five left over are read as a
  // line of their own.
  const std::string value(CTxtCmd::kLineMax - 9 + 5, 'x');  // "Name Str " + value overruns by 5
  Open("Name Str " + value + "\n");
  ASSERT_EQ(TxtCmd().ReadLine(), 1);
  EXPECT_EQ(TxtCmd().GetStr().size(), CTxtCmd::kLineMax - 9);
  EXPECT_EQ(TxtCmd().ReadLine(), 0);
  ASSERT_EQ(Shown(61220).size(), 1u);
  EXPECT_EQ(Shown(61220)[0], "Unknown command 'xxxxx' on line 2.");
}

// The reader reads ahead in blocks: lines, CR LF ends and a long line cut
// in two come out alike wherever a block boundary falls in them.
TEST_F(TxtCmdTest, LinesAcrossTheReadAheadBlocksReadWhole) {
  host.AllowMessage(61220);
  std::string file;
  std::vector<std::string> values;
  // The running number makes every value unique, so a line skipped, repeated or joined at a block
  // boundary shows up as a wrong value. Over 300 KB of text makes the reader refill its buffer
  // several times.
  for (int i = 0; file.size() < 300 * 1024; ++i) {
    // Lengths vary, so that block boundaries fall at every place of a line.
    values.push_back("v" + std::to_string(i) + std::string(size_t(i % 97), 'a' + char(i % 26)));
    // Every third line ends in CR LF, so that a boundary can also fall near or between the two.
    // The expected value never holds the CR.
    file += "Name Str " + values.back() + (i % 3 == 0 ? "\r\n" : "\n");
  }
  Open(file);
  for (size_t i = 0; i < values.size(); ++i) {
    ASSERT_EQ(TxtCmd().ReadLine(), 1) << "line " << i + 1;
    ASSERT_EQ(TxtCmd().GetStr(), values[i]) << "line " << i + 1;
  }
  // The plain end of the file also gives 0, but without a message; that is what tells it from a
  // reading error.
  EXPECT_EQ(TxtCmd().ReadLine(), 0);
  EXPECT_TRUE(Shown(61220).empty());
}

// A para's text too long for its field stops the import naming the para's
// keyword, also when its lines carry the reading past the read-ahead block
// that held the keyword's line (a keyword seen in that block would then
// name whatever the next block put there).
TEST_F(TxtCmdTest, TooLongParaAcrossTheReadAheadBlocksNamesItsKeyword) {
  // The distance in bytes from the start of the "Note Para" line to the end of the first 64 KB
  // block. That line takes 10 bytes, so with 12 just two bytes of the para's text still fall into
  // the first block.
  for (const size_t before : {size_t(12), size_t(40), size_t(300)}) {
    SCOPED_TRACE(before);
    std::string file;
    int fillers = 0;
    // Filler lines up to `before` bytes short of the first block's end.
    while (file.size() + 40 < size_t(64) * 1024 - before) {
      file += "Name Str " + std::string(30, 'f') + "\n";
      ++fillers;
    }
    // Pads the file to exactly 64 KB - before. For 12 the target is 65524: 1638 fillers make 65520
    // bytes, then 3 blanks and a newline fill the last 4.
    file += std::string(size_t(64) * 1024 - before - file.size() - 1, ' ') + "\n";  // a blank line
    file += "Note Para\n";
    // 20 lines of 40 letters give 800 characters, well over the 100 allowed, and at 42 bytes a
    // line the para is longer than the largest distance tested, so it does cross the block end.
    for (int i = 0; i < 20; ++i) file += ">" + std::string(40, char('a' + i)) + "\n";
    file += "EndPara\n";
    // More lines, so that the next block fills the whole buffer.
    while (file.size() < size_t(200) * 1024) file += "Name Str " + std::string(30, 'g') + "\n";
    Open(file);
    // Takes just the fillers. The blank line after them is skipped by the list read, which then
    // meets the para.
    for (int i = 0; i < fillers; ++i) ASSERT_EQ(TxtCmd().ReadLine(), 1);
    std::string note;
    try {
      exchange::TxtCmdRead(TxtCmd(), tk::ListEnd, tk::ListEnd, {{tk::Note, note, 100}});
      ADD_FAILURE() << "the text longer than its field was taken";
    } catch (const exchange::CImpException& e) {
      EXPECT_STREQ(e.message, "Note longer than 100 characters");
      // The blank line is number fillers + 1 and the keyword fillers + 2; 20 text lines and
      // EndPara add 21. The error thus names the line where the para ended, not where it began.
      EXPECT_EQ(e.line, fillers + 2 + 21);
    }
    TxtCmd().CloseRead(0, 1);
  }
}

// Every key of the table is found by its name, in any case of its letters.
TEST_F(TxtCmdTest, EveryKeyIsFoundByItsNameInAnyCase) {
  // Looks up each name as written, folded and in capitals; all three must give the same id. 0 is
  // the answer for "no key", so no name in the table may yield it.
  for (int k = 0; k < exchange::kTxtCmdKeyCount; ++k) {
    const std::string name = exchange::kTxtCmdKey[k].name;
    const int32_t id = exchange::FindTxtCmdKey(name);
    // The first of two names that fold alike is the one found.
    ASSERT_NE(id, 0) << name;
    EXPECT_EQ(exchange::FindTxtCmdKey(core::FoldCase(name)), id) << name;
    std::string upper = name;
    for (char& c : upper) c = plat::UpperChar(c);
    EXPECT_EQ(exchange::FindTxtCmdKey(upper), id) << name;
    // A different id is accepted only when the two names are equal apart from case, since the
    // lookup can return just one of them.
    if (id != exchange::kTxtCmdKey[k].id) {
      EXPECT_EQ(core::FoldCase(exchange::TxtCmdKeyName(id)), core::FoldCase(name)) << name;
    }
  }
  EXPECT_EQ(exchange::FindTxtCmdKey("NoSuchKey"), 0);
  EXPECT_EQ(exchange::FindTxtCmdKey(""), 0);
  // A key's name with more after it, however long, is no key.
  EXPECT_EQ(exchange::FindTxtCmdKey("VouBegX"), 0);
  EXPECT_EQ(exchange::FindTxtCmdKey("VouBeg" + std::string(200, 'x')), 0);
}

TEST_F(TxtCmdTest, ListReadStoresItsKeywordsAndReturnsTheFirstOther) {
  // Remark isn't in the list given below, so the read stops there and returns it; VouEnd is not
  // reached.
  Open("  Name Str Abc\n  Cons Str anything\n  CostSplBeg Cmd\n  FCooked Int 257\n  SplitId Int -1\n"
       "  Remark Str this text is too long\n  VouEnd Cmd\n");
  std::string name, remark;
  // Starts with a foreign bit set, so the result 0x102 proves that the flag line adds 0x2 and
  // leaves the other bits alone.
  uint32_t flags = 0x100;
  uint8_t cooked = 0;
  int16_t split = 0;
  CTxtCmd& r = TxtCmd();
  // An entry without a variable, like CostSplBeg, lets its line pass and stores nothing. 257 is
  // 0x101, so the byte field keeps 1.
  EXPECT_EQ(exchange::TxtCmdRead(r, tk::ListEnd, tk::ListEnd,
                                 {{tk::Name, name, 50}, {tk::Cons, flags, 0x2}, {tk::CostSplBeg},
                                  {tk::FCooked, cooked}, {tk::SplitId, split}}),
            tk::Remark);
  EXPECT_EQ(name, "Abc");
  EXPECT_EQ(flags, 0x102u) << "a flag line sets its bit whatever its type word and clears none";
  EXPECT_EQ(cooked, 1) << "a byte keeps the low 8 bits";
  EXPECT_EQ(split, -1);
  // A text longer than its field stops the import naming the line.
  r.CloseRead(0, 1);
  // The Name line comes twice and is accepted both times; the stop comes from Remark, whose 21
  // characters exceed the 10 allowed.
  Open("Name Str a\nName Str b\nRemark Str this text is too long\n");
  try {
    exchange::TxtCmdRead(r, tk::ListEnd, tk::ListEnd, {{tk::Name, name, 50}, {tk::Remark, remark, 10}});
    ADD_FAILURE() << "no exception";
  } catch (const exchange::CImpException& e) {
    EXPECT_EQ(e.line, 3);
  }
}

TEST_F(TxtCmdTest, ArraysReadUpToEndArrayAndStopBeyondTheirLength) {
  Open("OsbSlabs Cmd\n  OsbSlabs Int 30\n  OsbSlabs Int 60\nEndArray Cmd\nCvFhide Cmd\n zz Int 1\n zz Int 2\n");
  int32_t slabs[12] = {};
  uint8_t hide[2] = {};
  CTxtCmd& r = TxtCmd();
  // Two values into room for 12 is fine: EndArray closes the array early. The read then goes on
  // and returns CvFhide, which this list doesn't hold.
  EXPECT_EQ(exchange::TxtCmdRead(r, tk::ListEnd, tk::ListEnd, {{tk::OsbSlabs, slabs, 12}}), tk::CvFhide);
  EXPECT_EQ(slabs[0], 30);
  EXPECT_EQ(slabs[1], 60);
  // "zz" is not a keyword: the array reader stops at the unknown keyword.
  host.AllowMessage(61220);
  EXPECT_EQ(exchange::TxtCmdRead(r, tk::ListEnd, tk::ListEnd, {{tk::CvFhide, hide, 2}}), 0);
  r.CloseRead(0, 1);
  // The values stand under Id and not under CvFhide, so inside an array any known keyword will do
  // for an element. Three values meet room for two: the third throws, and the two stored before it
  // stay.
  Open("CvFhide Cmd\n Id Int 1\n Id Int 2\n Id Int 3\nEndArray Cmd\n");
  EXPECT_THROW(exchange::TxtCmdRead(r, tk::ListEnd, tk::ListEnd, {{tk::CvFhide, hide, 2}}), exchange::CImpException);
  EXPECT_EQ(hide[0], 1);
  EXPECT_EQ(hide[1], 2);
}

TEST_F(TxtCmdTest, ParaWriterLinesReadBackToTheSameText) {
  const std::string t120(120, 'a');
  const std::string t50nl = std::string(50, 'b') + "\nc";
  struct ParaCase {
    std::string text;
    std::vector<std::string> lines;  // what follows the keyword's "Para" line
    std::string back;
  };
  // The writer cuts text into pieces of 50 characters: ">" carries on the current line and "|"
  // starts a new one, so 120 letters become 50, 50 and 20. Two cases don't come back unchanged: a
  // newline at the very end is lost, and CR LF returns as a plain newline.
  const std::vector<ParaCase> cases = {
      {t120, {"  >" + std::string(50, 'a'), "  >" + std::string(50, 'a'), "  >" + std::string(20, 'a'), "Endpara "}, t120},
      {"one\ntwo", {"  >one", "  |two", "Endpara "}, "one\ntwo"},
      {"", {"Endpara "}, ""},
      {"end\n", {"  >end", "Endpara "}, "end"},
      {t50nl, {"  >" + std::string(50, 'b'), "  >", "  |c", "Endpara "}, t50nl},
      {"a\r\nb", {"  >a", "  |b", "Endpara "}, "a\nb"},
  };
  for (const ParaCase& c : cases) {
    const std::string path = scratch / "para.txt";
    FILE* f = fopen(path.c_str(), "wb");
    TxtCmd().PutPara(f, tk::Note, c.text);
    fclose(f);
    std::string expect = "Note Para\n";
    for (const std::string& l : c.lines) expect += l + "\n";
    // Compares the exact bytes, including the blank after "Endpara", before the same file is read
    // back.
    EXPECT_EQ(Read(path), expect);
    ASSERT_EQ(TxtCmd().OpenRead(path, 1), 1);
    ASSERT_EQ(TxtCmd().ReadLine(), 1);
    EXPECT_EQ(TxtCmd().GetPara(), c.back);
    TxtCmd().CloseRead(0, 1);
  }
}

TEST_F(TxtCmdTest, ListWriterWritesBlocksWithIndentAndFlagsOnlyWhenSet) {
  const std::string path = scratch / "w.txt";
  FILE* f = fopen(path.c_str(), "wb");
  // The -1 in none stands for no account and is written as an empty name, which the reader turns
  // into -1 again.
  int32_t acc = b.customers[0], none = -1, date = core::MakeDate(b.firstMonth, 3), type = model::kVtSales;
  // Only bit 0x8 is set, so Cancel (mask 0x8) gets its line and Cons (mask 0x2) is left out
  // altogether.
  uint32_t flags = 0x8;
  double amt = 1.5;
  // 200 must come out as 200 and not as a negative number, while the 16-bit split below keeps its
  // sign as -1.
  uint8_t unit = 200;
  int16_t split = -1;
  int32_t slabs[2] = {7, 8};
  std::string name = "N";
  exchange::TxtCmdWrite(TxtCmd(), f, tk::VouBeg, tk::VouEnd,
                        {{tk::Name, name, 50}, {tk::Party, acc}, {tk::Acc, none}, {tk::Amt, amt}, {tk::Date, date},
                         {tk::Voutype, type}, {tk::Cons, flags, 0x2}, {tk::Cancel, flags, 0x8},
                         {tk::SecUnit, unit}, {tk::SplitId, split}, {tk::OsbSlabs, slabs, 2}});
  fclose(f);
  // Lines follow the order of the list. The block indents by two blanks and the array's values by
  // two more, with EndArray back at the level of the line that opened it.
  EXPECT_EQ(Read(path), "VouBeg Cmd\n  Name Str N\n  Party Acc " + model::AccList().GetAccName(acc) +
                            "\n  Acc Acc \n  Amt Amt 1.5000\n  Date Date 03/04/2025\n  Voutype vtype Sales\n"
                            "  Cancel Cmd\n  SecUnit Int 200\n  SplitId Int -1\n  OsbSlabs Cmd\n    OsbSlabs Int 7\n"
                            "    OsbSlabs Int 8\n  EndArray Cmd\n\nVouEnd Cmd\n\n");
  // The indent lives in the shared object, so a block has to bring it back to 0 or the next one
  // written would start shifted.
  EXPECT_EQ(TxtCmd().Indent(), 0);
}

}  // namespace
}  // namespace txt_test
