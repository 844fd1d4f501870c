// The export for version 9.02: a golden file of a small company, the field
// writer's lines by code (long texts, word tables, flags, add-info lines),
// the default file name, the right it needs and the progress it shows.
#include "exchange/exp902.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <cstdlib>
#include <sstream>

#include "testdata/books_gen.h"
#include "core/company/audit.h"
#include "exchange/exp902_blocks.h"
#include "model/custom/cusvou.h"
#include "model/groups/grp.h"
#include "model/stock/prlist.h"
#include "model/vouchers/numbering/vnum.h"
#include "platform/sys/fs.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using exchange::CExp902;
using exchange::Exp902Field;
using testing_support::ReadFileBytes;

// Builds a small generated company in a temporary folder, exports it to the text format of version
// 9.02 and compares the lines written with the ones expected. Most tests go through the whole
// export and search the resulting text, while others feed single fields to the writer between its
// Open and Close. The open company, the global paths, the audit state and the export hooks are
// shared by the whole process, so the fixture resets them after each test. The scripted host
// stands in for the user interface and records messages and progress. The progress test at the end
// needs its own host, so it works without the fixture and repeats the cleanup by hand.
class Exp902Test : public ::testing::Test {
 protected:
  // MakeCompany fills `b` with the ids of the accounts and items it makes, which the tests then
  // use. A failed assertion here makes gtest skip the test body but still run TearDown.
  void SetUp() override {
    core::Global().SetProgramPath(program.path());
    ASSERT_EQ(bookgen::MakeCompany(data.path(), 13, 2, b, true), 1);
  }
  // Runs before the members are destroyed, so the company is closed while its temporary folder
  // still exists. A hook left set would write its block into the exports of later tests.
  void TearDown() override {
    exchange::Exp902Hooks() = {};
    core::Company().Close(0);
    core::Company().ClearTables();
    core::Company().hdr = core::CompHdr{};
    core::CAudit::Reset();
    core::Global().SetCompanyPath("");
  }
  // The company of the golden file: long descriptions, taxes with and
  // without an account, a custom voucher type and a voucher of it.
  void Furnish() {
    // Records are changed by reading the whole record, editing the copy and storing it again. `r`
    // is reused, so each GetAcc must succeed before the next edit, or the fields of the previous
    // account would be stored under the new id.
    model::CAccList& acc = model::AccList();
    model::AccRec r;
    ASSERT_TRUE(acc.GetAcc(b.customers[0], r));
    // One character over the 100 that still fit on a plain `str` line, so this description must
    // come out as a `para` block of 50, 50 and 1 characters. The next account has exactly 100 and
    // stays on one line, which pins both sides of the limit.
    r.descr = std::string(50, 'a') + std::string(50, 'b') + "c";  // 101 characters
    ASSERT_GE(acc.ModifyAcc(b.customers[0], r), 0);
    ASSERT_TRUE(acc.GetAcc(b.customers[1], r));
    r.descr = std::string(100, 'x');
    ASSERT_GE(acc.ModifyAcc(b.customers[1], r), 0);
    ASSERT_TRUE(acc.GetAcc(b.items[0], r));
    // `it` is a copy, so the tax entries reach the record only through SetItem and the disk only
    // through ModifyAcc.
    model::ItemInfo it = r.Item();
    // The count covers both entries, including the one with account -1. The export therefore has
    // to skip that one by looking at its account, not by the count.
    it.taxSaleCount = 2;
    it.taxSale[0] = {-1, 5};  // no account: left out
    it.taxSale[1] = {b.tax, 12.5};
    r.SetItem(it);
    ASSERT_GE(acc.ModifyAcc(b.items[0], r), 0);

    model::VNumSer series = model::VNum().Series(model::kVtJournal);
    series.reset = 0;  // never reset: the word "Neaver"
    ASSERT_EQ(model::VNum().StoreSeries(model::kVtJournal, series), 1);

    model::CusVouRec cv{};
    cv.name = "Cash Sale";
    cv.inUse = 1;
    cv.vouType = model::kVtJournal;
    cv.vNumSer = -1;
    cv.isFixed = 1;
    // Slot 3 is the number the voucher below keeps in cusVouId. The export turns it back into the
    // name, giving `cusVouId cusVou Cash Sale`.
    ASSERT_EQ(model::CusVou().PutDef(3, cv), 1);

    model::CVoucher v(0);
    model::CVouList::InitVoucher(v);
    v.hdr.type = model::kVtJournal;
    v.hdr.date = core::MakeDate(core::CompanyCtx().firstMonth, 5);
    v.hdr.next = -1;
    // The flag and the id are separate fields and each gets its own line in the export, so both
    // are set.
    v.hdr.flags |= model::kVfCusVou;
    v.hdr.cusVouId = 3;
    v.remark = "Opening cash";
    // The two lines add up to zero, 250.5 against -250.5, so the voucher balances.
    bookgen::VouGen::Line(v, b.cash, 250.5);
    bookgen::VouGen::Line(v, b.capital, -250.5);
    ASSERT_TRUE(model::VouList().Add(v, {.skipAfterHook = true}));
  }

  testing_support::ScriptedHost host;
  testing_support::TempDir data, program, out;
  bookgen::Books b;
};

TEST_F(Exp902Test, GoldenFileOfASmallCompany) {
  Furnish();
  // A cash counter configuration's block (their subsystem fills the seam).
  exchange::Exp902Hooks().cashCounterKeys = [](CExp902& w) {
    // The hook gets the writer of the running export, so its block lands in the same file. The
    // add-info value has three bits set, and the lines expected for it further down are name,
    // phone and ref.
    w.PutFields({{"ccConfig", exchange::kE902Begin},
                 {"name", exchange::kE902Str, std::string("Counter 1")},
                 {"addInfo", exchange::kE902AddInfo, int32_t(0x1 | 0x20 | 0x800)},
                 {"ccConfig", exchange::kE902End}});
  };
  const std::string path = out / "company.txt";
  ASSERT_EQ(exchange::Export902ToFile(path), 1);
  const std::string text = ReadFileBytes(path);
  const std::string golden = std::string(KORVO_SOURCE_DIR) + "/tests/exchange/golden/export902.txt";
  // With the variable set, the golden file is overwritten with the present output just before it
  // is read back, so the comparison below cannot fail in such a run. The separate checks after it
  // still can.
  if (std::getenv("KORVO_WRITE_GOLDEN")) testing_support::WriteFileBytes(golden, text);
  EXPECT_EQ(text, ReadFileBytes(golden));

  // What the golden file must hold, checked on its own.
  EXPECT_EQ(text.rfind("begin header\n    expType exptType Company\n    KvVer int 901133\nend header\n", 0), 0u);
  // A long text opens with `para`, each piece stands one level deeper behind a `>`, and the block
  // ends with the field's own name.
  EXPECT_NE(text.find("    descr para\n        >" + std::string(50, 'a') + "\n        >" + std::string(50, 'b') +
                      "\n        >c\n    end descr\n"),
            std::string::npos);
  EXPECT_NE(text.find("    descr str " + std::string(100, 'x') + "\n"), std::string::npos);
  EXPECT_NE(text.find("    dcssType dcssType Inherit\n"), std::string::npos);
  EXPECT_NE(text.find("    cusVouId cusVou Cash Sale\n"), std::string::npos);
  // Flags that are off are written as No, not left out, so a reader of the file finds a line for
  // each of these.
  for (const char* flag : {"cons", "noPost", "canceled", "CreateOsb", "Audited", "PostItems", "ccVou"})
    EXPECT_NE(text.find(std::string("    ") + flag + " flag No\n"), std::string::npos) << flag;
  EXPECT_NE(text.find("    cusVou flag Yes\n"), std::string::npos);
  EXPECT_NE(text.find("    begin taxSale\n        acc acc Output Tax\n        percent amt 12.5000\n    end taxSale\n"),
            std::string::npos);
  EXPECT_EQ(text.find("percent amt 5.0000"), std::string::npos) << "a sale tax without account is left out";
  // The lines inside this block stand at the left margin although the block itself is indented.
  // The nesting check below passes over them because they start with neither `begin` nor `end`.
  EXPECT_NE(text.find("    addInfo addInfo\nname flag Yes\nphone flag Yes\nref flag Yes\n    end addInfo\n"),
            std::string::npos);
  // This block opens as `itemprice` but closes as `price`. The first closing line must come before
  // the next opening one; if there is only one such block the second find gives npos, the largest
  // value, and the comparison still holds.
  const size_t price = text.find("begin itemprice\n");
  ASSERT_NE(price, std::string::npos);
  EXPECT_LT(text.find("    end price\n", price), text.find("begin itemprice\n", price + 1));
  EXPECT_EQ(text.find("end itemprice"), std::string::npos);
  EXPECT_NE(text.find("    reset vNumReset Neaver\n"), std::string::npos);
  EXPECT_EQ(text.find("adminPw"), std::string::npos) << "no password hash leaves the company";
  // Every block closes at the level it opened.
  std::istringstream lines(text);
  std::string line;
  // Serves as a stack of the blocks still open. Its size gives the level: with one block open, a
  // nested `begin` must stand at column 4.
  std::vector<std::string> open;
  while (std::getline(lines, line)) {
    // The compare calls below need a position inside the line, so the loop relies on the export
    // writing no blank lines.
    const size_t ind = line.find_first_not_of(' ');
    if (line.compare(ind, 6, "begin ") == 0) {
      EXPECT_EQ(ind, open.size() * 4) << line;
      open.push_back(line.substr(ind + 6));
    } else if (line.compare(ind, 4, "end ") == 0 && !open.empty() && ind == (open.size() - 1) * 4 &&
               line.find(' ', ind + 4) == std::string::npos && line.find(" para") == std::string::npos) {
      // Only an `end` at the column of the innermost open block gets here. The end of a long field
      // does not: `    end descr` in a block opened at column 0 stands at 4, where 0 is required.
      // Names are not compared, since `itemprice` closes as `price`.
      open.pop_back();
    }
  }
  EXPECT_TRUE(open.empty());
}

TEST_F(Exp902Test, FieldLinesByCode) {
  const std::string path = out / "fields.txt";
  CExp902 w;
  ASSERT_EQ(w.Open(path), 1);
  // The array fields take a pointer and, as their fourth value, the number of elements, so these
  // arrays must live until PutFields returns.
  const int32_t arr[] = {7, -2};
  const int8_t chars[] = {1, -1};
  const int32_t dates[] = {core::MakeDate(3, 1)};
  const std::string broken = "one\r\ntwo";
  // Each entry is a name, a code, a value and, for some codes, a further argument such as a mask,
  // a table number or a length. The order here is the order of the lines expected below.
  w.PutFields({{"blk", exchange::kE902Begin},
               {"i", exchange::kE902Int, -5},
               {"", exchange::kE902Int, 9},  // an empty name writes nothing
               {"f", exchange::kE902Flag, 2},
               {"m", exchange::kE902FlagMask, 0x40, 0x40},
               {"by", exchange::kE902Byte, 200},
               {"a", exchange::kE902Amt, -1.23456},
               {"e", exchange::kE902Enum, 22, exchange::kEnCvAmtBasedOn},
               {"none", exchange::kE902Enum, 99, exchange::kEnRoundType},  // no word: left out
               {"bad", exchange::kE902Enum, 1, 77},                         // no such table
               {"vt", exchange::kE902VType, 24},                            // outside the table: never looked up
               {"ia", exchange::kE902IntArrLen, arr, 2},
               {"ca", exchange::kE902CharArr, chars, 2},
               {"da", exchange::kE902DateArr, dates, 1},
               {"p", exchange::kE902Str, broken},
               {"blk", exchange::kE902End}});
  ASSERT_EQ(w.Close(), 1);
  // The header is expected although the test put no such fields, because the writer adds it by
  // itself. The amount -1.23456 is rounded to four decimals, -1.2346. The type outside the table
  // keeps its line with an empty word, while the unknown enum values lose theirs. In the long text
  // `|` marks a line that follows a real line break, where `>` marks the start or a wrapped piece.
  const std::string want =
      "begin header\n    expType exptType Company\n    KvVer int 901133\nend header\n"
      "begin blk\n    i int -5\n    f flag Yes\n    m flag Yes\n    by byte 200\n    a amt -1.2346\n"
      "    e cvAmtBasedOn formula\n    vt vtype \n"
      "    ia intarrlen 2\n        element int 7\n        element int -2\n    end ia\n"
      "    ca chararr\n        element char 1\n        element char -1\n    end ca\n"
      "    da datearr\n        element date " + std::string(core::DateText(core::MakeDate(3, 1), 1)) + "\n    end da\n"
      "    p para\n        >one\n        |two\n    end p\nend blk\n";
  EXPECT_EQ(ReadFileBytes(path), want);
}

// The export only reads: no file of the company changes, so it serves a
// company open read-only as well.
TEST_F(Exp902Test, ExportLeavesTheCompanysFilesAsTheyWere) {
  Furnish();
  // Maps the path of each file under the company's data folder to its full content. The export
  // goes to the separate `out` folder, so its own file does not show up as a difference.
  auto snapshot = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(data.path()))
      if (e.is_regular_file()) files[e.path().string()] = ReadFileBytes(e.path().string());
    return files;
  };
  core::Company().Close(0);  // everything on disk before the snapshot
  ASSERT_EQ(core::Company().Open(b.folder, {.readOnly = true}), 1);  // read-only
  const auto before = snapshot();
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(exchange::Export902ToFile(out / "ro.txt"), 1);
  EXPECT_NE(ReadFileBytes(out / "ro.txt").find("begin vou\n"), std::string::npos);
  const auto after = snapshot();
  ASSERT_EQ(before.size(), after.size());
  // Together with the equal sizes this proves that the same set of files is there, as `at` throws
  // for a name that has gone.
  for (const auto& [name, bytes] : before) EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
}

// A group whose split is taken from its parent is written so ("Inherit",
// no entries), not with the split it inherits; a group with its own split
// keeps it.
TEST_F(Exp902Test, GroupSplitTakenFromItsParentWrittenAsInherit) {
  model::GrpDef d;
  model::CGrpList::InitGrpDef(d);
  d.name = "Branch Debtors";
  d.parent = model::kGrpDebtors;
  d.split.dcssType = 2;  // its own: no asking
  // The id returned here becomes the parent of the second group, so that group sits two levels
  // below the built-in debtors.
  const int branch = model::GrpList().AddGrp(d, 0);
  ASSERT_GE(branch, 0);
  // Resets the definition, or the split type 2 set for the first group would carry over and the
  // second would no longer inherit.
  model::CGrpList::InitGrpDef(d);
  d.name = "North";
  d.parent = branch;  // type 0: taken from "Branch Debtors"
  ASSERT_GE(model::GrpList().AddGrp(d, 0), 0);
  ASSERT_EQ(exchange::Export902ToFile(out / "groups.txt"), 1);
  const std::string text = ReadFileBytes(out / "groups.txt");
  EXPECT_NE(text.find("begin group\n    name str Branch Debtors\n    parent grp Sundry Debtors\n"
                      "    dcssType dcssType NoAsk\nend group\n"),
            std::string::npos);
  EXPECT_NE(text.find("begin group\n    name str North\n    parent grp Branch Debtors\n"
                      "    dcssType dcssType Inherit\nend group\n"),
            std::string::npos)
      << text.substr(0, 3000);
}

// A voucher type field carries the type's short code ("Jrnl"), not its
// display name ("Journal").
TEST_F(Exp902Test, VoucherTypeFieldWritesTheShortCode) {
  const struct {
    int32_t type;
    const char* code;
  } cases[] = {{0, "Ctra"}, {1, "Jrnl"}, {5, "Sale"}, {7, "DcOut"}, {9, "QtOut"}};
  for (const auto& c : cases) {
    const std::string path = out / "vtype.txt";
    CExp902 w;
    ASSERT_EQ(w.Open(path), 1);
    w.PutFields({{"type", exchange::kE902VType, c.type}});
    ASSERT_EQ(w.Close(), 1);
    const std::string text = ReadFileBytes(path);
    // The newline in front ties the match to the start of a line: with no block open, the field is
    // written without indentation.
    EXPECT_NE(text.find(std::string("\ntype vtype ") + c.code + "\n"), std::string::npos) << text;
  }
}

TEST_F(Exp902Test, DefaultFileNameRightAndProgress) {
  // Each character that cannot stand in a file name becomes one underscore, so the length of the
  // name stays the same.
  EXPECT_EQ(exchange::Exp902FileName("A:B/C"), "A_B_C.txt");
  EXPECT_EQ(exchange::Exp902FileName("a\\b*c\"d?e<f>g|h"), "a_b_c_d_e_f_g_h.txt");
  core::Company().hdr.name = "A:B/C";
  std::string offered;
  const std::string path = out / "picked.txt";
  // The callback plays the file dialog: it is handed the proposed name, fills in the path and
  // returns true for OK.
  exchange::OnExport902([&](const std::string& name, std::string& p) {
    offered = name;
    p = path;
    return true;
  });
  EXPECT_EQ(offered, "A_B_C.txt");
  EXPECT_NE(ReadFileBytes(path).find("begin comp\n    name str A:B/C\n"), std::string::npos);
  bool shown = false;
  for (const std::string& p : host.progress) shown |= p == "Exporting for Version 9.02";
  EXPECT_TRUE(shown);

  // Cancel writes nothing; without the "Export Data" right nothing is asked.
  exchange::OnExport902([](const std::string&, std::string&) { return false; });
  core::Company().CurUser().maskA = 0;  // neither the administrator nor "Export Data"
  host.ExpectMessage(57727);
  int asked = 0;
  // This callback would accept if it were called, so a count of zero shows that the right is
  // checked before the dialog.
  exchange::OnExport902([&](const std::string&, std::string&) { return ++asked > 0; });
  EXPECT_EQ(asked, 0);
}

// A full disk while the file is written: the half file is removed and the
// failure reported.
TEST_F(Exp902Test, FileNotWrittenWholeIsRemovedAndReported) {
  const std::string path = out / "full.txt";
  host.ExpectMessage(57756);
  // The limit caps the size of files this process writes. Going past it also raises SIGXFSZ, which
  // by default ends the process, so the signal is ignored first and the write fails with an error
  // instead. Only the soft limit is lowered, which lets it be raised again afterwards.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 2000;
  setrlimit(RLIMIT_FSIZE, &small);
  const int done = exchange::Export902ToFile(path);
  // Put back before any check, because the limit would also hit whatever else the test program
  // writes.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(plat::FileExists(path));
  EXPECT_NE(host.seen().at(0).text.find("File too large"), std::string::npos) << host.seen().at(0).text;
}

// The progress of a long export moves with the vouchers written.
class StepHost : public testing_support::ScriptedHost {
 public:
  // Keeps each pair of position and total, so the test can look at the whole sequence.
  void ProgressStep(int pos, int total) override { steps.emplace_back(pos, total); }
  std::vector<std::pair<int, int>> steps;
};

TEST(Exp902ProgressTest, ProgressMovesWithTheVouchers) {
  StepHost host;
  testing_support::TempDir data, out;
  core::Global().SetProgramPath(data.path());
  bookgen::Books b;
  ASSERT_EQ(bookgen::MakeBooksWithVouchers(data.path(), 2100, b), 1);
  // Making the books may report progress too, so only what the export reports is left to be
  // checked.
  host.steps.clear();
  host.progress.clear();
  ASSERT_EQ(exchange::Export902ToFile(out / "books.txt"), 1);
  const int32_t count = model::VouList().VouCount();
  ASSERT_GE(host.steps.size(), 3u);
  // Positions must rise strictly; a step repeated at the same position fails.
  for (size_t i = 1; i < host.steps.size(); ++i) EXPECT_GT(host.steps[i].first, host.steps[i - 1].first);
  EXPECT_EQ(host.steps.back().second, count);
  EXPECT_EQ(std::count(host.progress.begin(), host.progress.end(), "Exporting for Version 9.02"), 1);
  core::Company().Close(0);
  core::Company().ClearTables();
  core::Company().hdr = core::CompHdr{};
  core::CAudit::Reset();
  core::Global().SetCompanyPath("");
}

}  // namespace
