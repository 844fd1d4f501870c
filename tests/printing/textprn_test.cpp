// Text printers: control strings by make, column modes, line characters,
// exclusive spool files and their delivery through a stand-in `lp`.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/fs.h"
#include "printing/brprint.h"
#include "printing/spool.h"
#include "printing/textprn.h"
#include "tests/printing/brprint_fixture.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// These tests follow text printing from the byte strings that switch printer modes to the bytes
// that reach a queue or device. The lookups are compared with fixed tables. A spool file is
// created under the first free number in the "report" folder, written and closed, and only then
// sent to a target read from the settings in the program folder. A delivered file is deleted and a
// refused one is kept for the user. The `lp` tests steer the sender through environment variables,
// which belong to the whole process and are therefore put back after each test.
TEST(TextPrnTest, ControlStrings) {
  // The flag tells whether the print is already compressed; if so, switching condensed on yields
  // nothing. Unknown makes and codes yield an empty string too. Strings holding a zero byte need
  // an explicit length, and literals are split where a following digit would be read as part of
  // the hex escape.
  struct Case {
    int make, code;
    bool compressed;
    std::string want;
  } cases[] = {
      {printing::kMakeEpson, printing::kBoldOn, false, "\x1b" "G"},
      {printing::kMakeEpson, printing::kBoldOff, true, "\x1b" "H"},
      {printing::kMakeEpson, printing::kUnderOn, false, std::string("\x1b-\x01", 3)},
      {printing::kMakeEpson, printing::kUnderOff, false, std::string("\x1b-\x00", 3)},
      {printing::kMakeEpson, printing::kCondOn, false, "\x0f"},
      {printing::kMakeEpson, printing::kCondOff, false, "\x12"},
      {printing::kMakeEpson, printing::kCondOn, true, ""},
      {printing::kMakeEpson, printing::kItalicOn, false, "\x1b" "4"},
      {printing::kMakeHp, printing::kBoldOn, false, "\x1b(s3B"},
      {printing::kMakeHp, printing::kUnderOff, true, "\x1b&d@"},
      {printing::kMakeHp, printing::kCondOn, false, "\x1b(s18H"},
      {printing::kMakeHp, printing::kItalicOn, false, ""},
      {printing::kMakePlain, printing::kBoldOn, false, ""},
      {printing::kMakeEpson, 9, false, ""},
      {7, printing::kBoldOn, false, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(printing::PrnCodeBytes(c.make, c.code, c.compressed), c.want) << c.make << "/" << c.code;
  // The closing zero byte belongs to the string, hence the explicit length of 6.
  EXPECT_EQ(printing::PrnEconomyBytes(printing::kMakeEpson), std::string("\x1b" "3\x0f\x1bS\x00", 6));
  EXPECT_EQ(printing::PrnEconomyBytes(printing::kMakeHp), "");
  EXPECT_EQ(printing::PrnInitBytes(printing::kMakeEpson), "");
  // The stored row: bold on is slot 1 at byte 7, length byte 3.
  const uint8_t* row = printing::PrnCodesRow(printing::kMakeEpson);
  // The stored length is 3 although PrnCodeBytes returns two bytes for this code, so it counts one
  // more than the string. The bytes themselves follow directly after it.
  EXPECT_EQ(row[7], 3);
  EXPECT_EQ(row[8], 0x1B);
  EXPECT_EQ(row[132], 7);
}

TEST(TextPrnTest, ColumnModes) {
  // The index is the mode number. Only modes 2, 5 and 8 change with compression: 80 to 136, 132 to
  // 220 and 48 to 80. Both arrays need an entry for a newly added mode, because the loop runs to
  // kColumnModeCount.
  const int normal[] = {80, 136, 80, 132, 220, 132, 48, 80, 48};
  const int compressed[] = {80, 136, 136, 132, 220, 220, 48, 80, 80};
  for (int m = 0; m < printing::kColumnModeCount; ++m) {
    EXPECT_EQ(printing::ColumnModeWidth(m, false), normal[m]) << m;
    EXPECT_EQ(printing::ColumnModeWidth(m, true), compressed[m]) << m;
  }
  EXPECT_STREQ(printing::ColumnModeName(5), "132 Columns (Compressed for Wide Reports)");
  // Mode 7 is 80 wide with or without compression, while mode 8 reaches 80 only when compressed.
  EXPECT_TRUE(printing::ColumnModeAlwaysCompressed(7));
  EXPECT_FALSE(printing::ColumnModeAlwaysCompressed(8));
  EXPECT_TRUE(printing::ColumnModeCompressesWide(2));
}

TEST(TextPrnTest, LineCharacters) {
  using printing::kLineChars;
  // The style picks a row of the table, and the directions in which a line leaves the cell,
  // combined as bits, pick the character. The values from 0xB3 up are the box characters of the PC
  // code page.
  int box = printing::LineStyle({.verticalLines = true, .asciiLines = false});
  EXPECT_EQ(box, 3);
  EXPECT_EQ(kLineChars[box][printing::kDirRight | printing::kDirDown], 0xDA);
  EXPECT_EQ(kLineChars[box][printing::kDirLeft | printing::kDirRight | printing::kDirDown], 0xC2);
  EXPECT_EQ(kLineChars[box][printing::kDirLeft | printing::kDirDown], 0xBF);
  EXPECT_EQ(kLineChars[box][printing::kDirUp | printing::kDirDown], 0xB3);
  EXPECT_EQ(kLineChars[box][15], 0xC5);
  // Index 10 is up and down together. With vertical lines off it turns into a space, while index
  // 5, left and right, is still drawn below.
  EXPECT_EQ(kLineChars[printing::LineStyle({.verticalLines = false, .asciiLines = true})][10], ' ');
  EXPECT_EQ(kLineChars[printing::LineStyle({.verticalLines = true, .asciiLines = true})][15], '+');
  EXPECT_EQ(kLineChars[printing::LineStyle({.verticalLines = false, .asciiLines = false})][5], 0xC4);
}

TEST(SpoolTest, TakenNumbersAreSkipped) {
  TempDir dir;
  plat::MakePath(dir / "report");
  // Numbers 0 and 1 are taken by files of other contents, so Create has to move on to 2 and leave
  // both untouched.
  WriteFileBytes(dir / "report/0000", "keep0");
  WriteFileBytes(dir / "report/0001", "keep1");
  printing::SpoolFile spool;
  ASSERT_EQ(spool.Create(dir.path(), 4), 1);
  EXPECT_EQ(spool.Path(), dir / "report/0002");
  EXPECT_EQ(spool.Write("abc\r\n"), 1);
  EXPECT_EQ(spool.Close(), 1);
  EXPECT_EQ(ReadFileBytes(dir / "report/0000"), "keep0");
  EXPECT_EQ(ReadFileBytes(dir / "report/0001"), "keep1");
  EXPECT_EQ(ReadFileBytes(dir / "report/0002"), "abc\r\n");
  printing::SpoolFile browser;
  // Six digits form a separate series of names, so 000000 is free although 0000 exists.
  ASSERT_EQ(browser.Create(dir.path(), 6), 1);
  EXPECT_EQ(browser.Path(), dir / "report/000000");
}

// Two programs making spool files in one program folder at once: each file
// is written whole by one of them; none is shared or overwritten.
TEST(SpoolTest, TwoProcessesNeverShareASpoolFile) {
  TempDir dir;
  constexpr int kEach = 60;
  // From here both processes run the same loop on the same folder; the tag tells whose bytes a
  // file holds.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  const char tag = child == 0 ? 'c' : 'p';
  // No file is closed until all sixty are made, so each new name must differ from those still open
  // in either process.
  std::vector<std::unique_ptr<printing::SpoolFile>> held;
  for (int i = 0; i < kEach; ++i) {
    auto s = std::make_unique<printing::SpoolFile>();
    if (s->Create(dir.path(), 4) != 1 || s->Write(std::string(1000, tag)) != 1) {
      // _exit skips destructors, so the child's copy of TempDir cannot act on the folder that the
      // parent still has to read.
      if (child == 0) ::_exit(1);
      ADD_FAILURE() << "spool file " << i;
    }
    held.push_back(std::move(s));
  }
  for (auto& s : held) s->Close();
  if (child == 0) ::_exit(0);
  int status = 0;
  // The files are counted only after the child has ended, when its last bytes are written.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  int files = 0, mine = 0;
  // The scan goes five numbers past the 120 files expected. A shared name would lower the count,
  // and mixed writing would give a file that is neither all 'p' nor all 'c'.
  for (int n = 0; n < 2 * kEach + 5; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "report/%04d", n);
    if (!plat::FileExists(dir / name)) continue;
    ++files;
    std::string bytes = ReadFileBytes(dir / name);
    ASSERT_EQ(bytes.size(), 1000u) << name;
    EXPECT_TRUE(bytes == std::string(1000, 'p') || bytes == std::string(1000, 'c')) << name;
    if (bytes[0] == 'p') ++mine;
  }
  EXPECT_EQ(files, 2 * kEach);
  EXPECT_EQ(mine, kEach);
}

// A stand-in `lp` first on PATH records its arguments and the bytes it got.
class LpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    plat::MakePath(bin.path());
    // The script logs one argument per line and takes the last one as the spool file. It copies
    // the bytes while it runs, because the sender deletes the file after success. LP_EXIT sets its
    // result, 0 by default.
    WriteFileBytes(bin / "lp",
                   "#!/bin/sh\n"
                   "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$LP_LOG\"\n"
                   "for a in \"$@\"; do last=\"$a\"; done\n"
                   "cat \"$last\" > \"$LP_LOG.bytes\"\n"
                   "exit \"${LP_EXIT:-0}\"\n");
    std::string chmod = bin / "lp";
    // Without the execute bit the search along PATH would not run this script.
    ASSERT_EQ(::chmod(chmod.c_str(), 0755), 0);
    // The old PATH stays behind the new folder because the script itself needs `cat`.
    setenv("PATH", (bin.path() + ":" + savedPath).c_str(), 1);
    setenv("LP_LOG", (bin / "log").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", savedPath.c_str(), 1);
    unsetenv("LP_LOG");
    unsetenv("LP_EXIT");
  }
  // Returns the path of a closed file. The SpoolFile object is gone by then, so the file must
  // outlast it.
  std::string Spool(const std::string& folder, const std::string& bytes) {
    printing::SpoolFile spool;
    EXPECT_EQ(spool.Create(folder, 4), 1);
    spool.Write(bytes);
    spool.Close();
    return spool.Path();
  }
  std::string savedPath;
  TempDir bin;
  TempDir prog;
};

TEST_F(LpTest, QueueGetsTheExactArgumentsAndBytes) {
  // Spaces and both kinds of quotes in the path show that it reaches `lp` as a single argument,
  // unchanged by any shell.
  std::string folder = prog / "my \"prog\" folder's";
  plat::MakePath(folder);
  // The blanks around the equals sign and the CR at the line end must not become part of the queue
  // name.
  WriteFileBytes(folder + "/" + printing::kTextPrinterFile, "queue = dotmatrix\r\n");
  const std::string bytes("\x1bG bold \x0f\xDA\xC4\xBF\r\n\x0c", 14);
  std::string path = Spool(folder, bytes);
  testing_support::ScriptedHost host;
  EXPECT_EQ(printing::SendSpoolFile(path, printing::LoadTextPrinterTarget(folder)), 1);
  // "raw" keeps the print system from converting the control bytes, and "--" ends the options so
  // that the path cannot be taken for one.
  EXPECT_EQ(ReadFileBytes(bin / "log"), "-d\ndotmatrix\n-o\nraw\n--\n" + path + "\n");
  EXPECT_EQ(ReadFileBytes(bin / "log.bytes"), bytes);
  EXPECT_FALSE(plat::FileExists(path));  // delivered: deleted
}

TEST_F(LpTest, DefaultQueueWithoutSettings) {
  std::string path = Spool(prog.path(), "x");
  testing_support::ScriptedHost host;
  EXPECT_EQ(printing::SendSpoolFile(path, printing::LoadTextPrinterTarget(prog.path())), 1);
  // With no queue named, "-d" is left out altogether and `lp` uses its own default.
  EXPECT_EQ(ReadFileBytes(bin / "log"), "-o\nraw\n--\n" + path + "\n");
}

TEST_F(LpTest, FailedLpKeepsTheSpoolFileAndSaysSo) {
  setenv("LP_EXIT", "1", 1);
  std::string path = Spool(prog.path(), "report bytes");
  testing_support::ScriptedHost host;
  host.ExpectMessage(printing::kMsgTextPrintFailed);
  EXPECT_EQ(printing::SendSpoolFile(path, printing::TextPrinterTarget{}), 0);
  EXPECT_EQ(ReadFileBytes(path), "report bytes");
  ASSERT_FALSE(host.seen().empty());
  // The message must name the kept file, or the user could not find the report again.
  EXPECT_NE(host.seen().back().text.find(path), std::string::npos);
}

// A refused print told the person to check "textprinter.cnf", a file that
// was not there: without it the message names the file to make and what to
// write in it; with it, the file by its whole path.
TEST_F(LpTest, ARefusedPrintNamedASettingsFileThatWasNotThere) {
  setenv("LP_EXIT", "1", 1);
  const std::string settings = plat::JoinPath(prog.path(), printing::kTextPrinterFile);
  struct Case {
    bool withSettings;
    int message;
    std::vector<std::string> named;
  };
  // The order matters: the settings file written for the second case stays in the folder, so the
  // case without it has to run first.
  const Case cases[] = {
      {false, printing::kMsgNoTextPrinterSet, {"No text printer is set", "queue=<printer name>", settings}},
      {true, printing::kMsgTextPrintFailed, {"check the printer settings in \"" + settings + "\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    if (c.withSettings) testing_support::WriteFileBytes(settings, "queue=dotmatrix\n");
    const std::string path = Spool(prog.path(), "bytes");
    testing_support::ScriptedHost host;
    host.ExpectMessage(c.message);
    EXPECT_EQ(printing::SendSpoolFile(path, printing::LoadTextPrinterTarget(prog.path())), 0);
    ASSERT_FALSE(host.seen().empty());
    EXPECT_NE(host.seen().back().text.find(path), std::string::npos) << "the kept file";
    EXPECT_TRUE(plat::FileExists(path));
    for (const std::string& part : c.named) EXPECT_NE(host.seen().back().text.find(part), std::string::npos) << host.seen().back().text;
  }
}

TEST_F(LpTest, DevicePathReceivesTheBytes) {
  // The explicit length keeps the zero byte, which would otherwise end the string after "a".
  std::string path = Spool(prog.path(), std::string("a\0b", 3));
  printing::TextPrinterTarget target;
  // A device takes the bytes directly, and the missing log below shows that no queue was involved.
  target.device = prog / "device";
  testing_support::ScriptedHost host;
  EXPECT_EQ(printing::SendSpoolFile(path, target), 1);
  EXPECT_EQ(ReadFileBytes(prog / "device"), std::string("a\0b", 3));
  EXPECT_FALSE(plat::FileExists(bin / "log"));  // lp not run
}

// A browser print from a page it never reaches (start band 2 of a one-band
// browser) once handed the queue an empty job; nothing reaches the printer
// now, no spool file stays behind, and it is no failure.
TEST_F(LpTest, PrintThatOutputsNoPageHandsTheQueueNoJob) {
  printing::StatnFormat f;
  f.width = 30;
  f.height = 20;
  f.left = f.right = f.top = f.bottom = 0;
  // With margins and bands emptied, the page holds only the column. It needs 1 + 9 of 30
  // characters, so there is exactly one band.
  for (auto& b : f.bands) b = printing::Band{};
  brprint_testing::TableSource src;
  src.cols = {brprint_testing::TCol{"Name", 0, false, 0, 8}};
  for (const char* name : {"one", "two"}) {
    brprint_testing::TRow row;
    row.cells.resize(1);
    row.cells[0].texts[0] = name;
    src.rows.push_back(row);
  }
  std::vector<printing::PrnCol> cols = src.PrintColumns();
  printing::BrLayout layout(f, cols);
  layout.Relayout();
  printing::BrPrintOptions opt;
  opt.programFolder = prog.path();
  // Bands count from 0 here, so 1 asks for the second band.
  opt.startBand = 1;
  testing_support::ScriptedHost host;
  printing::BrPrintRun run(f, layout, cols, src, opt);
  // A run without pages still returns 1; PagesOutput tells it apart from a real print.
  EXPECT_EQ(run.RunPrint(), 1);
  EXPECT_EQ(run.PagesOutput(), 0);
  EXPECT_FALSE(plat::FileExists(bin / "log")) << "lp was given an empty job";
  EXPECT_TRUE(plat::ListFolder(prog / "report", "*").empty());
  // From the first band the same print reaches the queue.
  opt.startBand = 0;
  // The same source and layout are run again, so the empty result above came from the start band
  // alone.
  printing::BrPrintRun again(f, layout, cols, src, opt);
  EXPECT_EQ(again.RunPrint(), 1);
  EXPECT_NE(ReadFileBytes(bin / "log.bytes").find("one"), std::string::npos);
}

}  // namespace
