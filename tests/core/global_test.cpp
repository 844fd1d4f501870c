// The global object: korvo.cnf (defaults, other versions, reserved bytes,
// held files, atomic saves), the data root, the debug log, file helpers,
// rebuild reasons and the fatal stop.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/sync.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// Each test runs against its own temporary folder and scripted host, while the global object and
// the lock retry policy are process-wide. SetUp and TearDown therefore both reset that object, so
// no settings, paths or rebuild reason pass from one test to the next. Tests put a korvo.cnf in
// the folder, call Start to have Init read it, then compare the file's bytes and the loaded
// values.
class GlobalTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  testing_support::ScriptedHost host;

  void SetUp() override {
    core::Global().Reset();
    // Far smaller than the 500 and 20 that TearDown puts back, so tests whose file stays held give
    // up quickly.
    core::CSync::SetRetryPolicy(5, 2);
  }
  void TearDown() override {
    core::CSync::SetRetryPolicy(500, 20);
    core::Global().Reset();
  }
  std::string Cnf() const { return dir / "korvo.cnf"; }
  // A settings image with every byte set to a pattern, then valid fields.
  static std::string PatternImage() {
    std::string img(core::ProgCnf::kFileSize, '\0');
    // The pattern runs from 0x30 to 0x7C and is never zero, so a byte replaced by the mostly zero
    // defaults shows up in a comparison.
    for (size_t i = 0; i < img.size(); ++i) img[i] = static_cast<char>(0x30 + i % 77);
    auto* p = reinterpret_cast<uint8_t*>(img.data());
    // The version takes the first 4 bytes. The Off constants count from behind it, hence the 4
    // added to them below.
    plat::PutI32(p, 0, core::ProgCnf::kVersion);
    // Count and default index must be overwritten, or the pattern bytes would be read as a huge
    // count and index. Index 0 selects no folder of its own, so the data root stays beside the
    // program.
    plat::PutI32(p, 4 + core::ProgCnf::kFolderCountOff, 1);
    plat::PutI32(p, 4 + core::ProgCnf::kDefaultFolderOff, 0);
    return img;
  }
  // A failed ASSERT leaves only this helper; the calling test carries on after it.
  void Start() { ASSERT_EQ(core::Global().Init(dir / "korvo"), 1); }
};

TEST_F(GlobalTest, MissingFileGetsDefaultsWritten) {
  Start();
  std::string img = ReadFileBytes(Cnf());
  // The size and version are written as plain numbers here, so a changed constant in ProgCnf
  // cannot silently change the file format.
  ASSERT_EQ(img.size(), 14092u);
  auto* p = reinterpret_cast<const uint8_t*>(img.data());
  EXPECT_EQ(plat::GetI32(p, 0), 901133);
  EXPECT_EQ(plat::GetI32(p, 4), -12);
  // "Arial" and its closing zero take offsets 8 to 12, which is why the zero check below starts at
  // 13.
  EXPECT_EQ(plat::GetStr(p, 8, 100), "Arial");
  // Everything else is zero.
  for (size_t i = 8 + 5; i < img.size(); ++i) ASSERT_EQ(img[i], 0) << "offset " << i;
  EXPECT_EQ(core::Global().DataPath(), dir / "data");
  // The save goes through this temporary name, and nothing of it may remain afterwards.
  EXPECT_FALSE(plat::FileExists(Cnf() + ".$$$"));
}

TEST_F(GlobalTest, FileOfAnotherVersionOrTooShortIsReplacedByDefaults) {
  // One below and one above the current version are both refused: a newer file is not read either.
  for (int32_t version : {901132, 0, -1, 901134}) {
    std::string img = PatternImage();
    plat::PutI32(reinterpret_cast<uint8_t*>(img.data()), 0, version);
    WriteFileBytes(Cnf(), img);
    // Init runs again without a Reset in between, so it has to read the file afresh on each round.
    Start();
    EXPECT_EQ(ReadFileBytes(Cnf()), std::string(reinterpret_cast<const char*>(core::ProgCnf::Defaults().ToFile().data()), 14092))
        << version;
    EXPECT_EQ(core::Global().cnf.FontFace(), "Arial");
  }
  // The version is valid and only the last byte is missing, so the length alone causes the
  // replacement.
  WriteFileBytes(Cnf(), PatternImage().substr(0, 14091));
  Start();
  EXPECT_EQ(core::Global().cnf.FontHeight(), -12);
  EXPECT_EQ(ReadFileBytes(Cnf()).size(), 14092u);
}

TEST_F(GlobalTest, ReservedBytesSurviveASave) {
  const std::string before = PatternImage();
  WriteFileBytes(Cnf(), before);
  Start();
  core::CGlobal& g = core::Global();
  g.cnf.SetLastCompany("ABCDE001.cmp");
  g.cnf.SetLastCusType(5, 10000);
  ASSERT_EQ(g.SaveCnf(), 1);
  std::string after = ReadFileBytes(Cnf());
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    // For i below 4 this unsigned subtraction wraps to a huge value, so both conditions below test
    // i >= 4 first.
    size_t b = i - 4;
    bool lastCompany = i >= 4 && b >= core::ProgCnf::kLastCompanyOff && b < core::ProgCnf::kLastCompanyOff + 16;
    // Entries are 4 bytes each, so type 5 lies at 5 * 4 = 20 up to 23 within its table.
    bool cusType5 = i >= 4 && b >= core::ProgCnf::kCusTypeOff + 20 && b < core::ProgCnf::kCusTypeOff + 24;
    if (!lastCompany && !cusType5) {
      ASSERT_EQ(after[i], before[i]) << "offset " << i;
    }
  }
  // Dropping the values in memory makes sure that the two checks below see what was read from the
  // file.
  core::Global().Reset();
  Start();
  EXPECT_EQ(core::Global().cnf.LastCompany(), "ABCDE001.cmp");
  EXPECT_EQ(core::Global().cnf.LastCusType(5), 10000);
}

// Another copy of the program holding the file must not cost the user his settings.
TEST_F(GlobalTest, HeldFileIsNeverReplacedByDefaults) {
  const std::string good = PatternImage();
  WriteFileBytes(Cnf(), good);
  plat::File holder = plat::OpenFile(Cnf(), plat::Access::ReadWrite, plat::Share::DenyAll, plat::Disposition::OpenExisting);
  ASSERT_TRUE(holder.IsOpen());
  // The scripted user declines to keep trying, so Init goes on with defaults in memory and must
  // leave the file alone.
  host.ExpectRetry(false);
  Start();
  EXPECT_EQ(core::Global().cnf.FontFace(), "Arial");  // defaults for this run only
  // Saving while the file is still held writes nothing.
  host.ExpectRetry(false);
  EXPECT_EQ(core::Global().SaveCnf(), 0);
  holder.Close();
  EXPECT_EQ(ReadFileBytes(Cnf()), good);
  // Once it can be read, a save keeps the file's settings and adds only
  // what this run changed.
  core::Global().cnf.SetLastCompany("NEWCO.cmp");
  ASSERT_EQ(core::Global().SaveCnf(), 1);
  std::string after = ReadFileBytes(Cnf());
  std::string want = good;
  auto img = core::Global().cnf.ToFile();
  // The expected file is the old one with just the 16 bytes of the last company's slot taken from
  // the current settings.
  std::memcpy(want.data() + 4 + core::ProgCnf::kLastCompanyOff, img.data() + 4 + core::ProgCnf::kLastCompanyOff, 16);
  EXPECT_EQ(after, want);
  EXPECT_EQ(core::Global().cnf.LastCompany(), "NEWCO.cmp");
  // Bytes() leaves out the version, so index 100 is file offset 104. The pattern there is 0x30 +
  // 104 % 77 = 0x4B, where the defaults hold 0, so a match proves that the file's settings were
  // taken in.
  EXPECT_EQ(core::Global().cnf.Bytes()[100], static_cast<uint8_t>(good[104]));
}

// korvo.cnf as a link, a pipe or a folder: the save returned 0 without a
// word. It names the file and says it is not a plain file; nothing is
// written through the link, and the entry stays as it was.
TEST_F(GlobalTest, SettingsFileNotAPlainFileWasLeftUnsavedWithoutAWord) {
  const std::string victim = dir / "victim";
  for (const char* kind : {"link", "pipe", "folder"}) {
    SCOPED_TRACE(kind);
    core::Global().Reset();
    // The round before may have left a link, a pipe or a folder under this name, so both kinds of
    // removal are tried.
    plat::RemoveFile(Cnf());
    plat::RemoveTree(Cnf());
    WriteFileBytes(victim, "another user's file");
    // Wrapping one side in std::string compares the text; two char pointers would compare
    // addresses.
    if (kind == std::string("link")) {
      ASSERT_EQ(symlink(victim.c_str(), Cnf().c_str()), 0);
    } else if (kind == std::string("pipe")) {
      ASSERT_EQ(mkfifo(Cnf().c_str(), 0644), 0);
    } else {
      ASSERT_TRUE(plat::MakePath(Cnf()));
    }
    // Init must still return 1 with such an entry in place. The message is scripted only after it,
    // because it belongs to the save.
    Start();
    host.ExpectMessage(61311);
    EXPECT_EQ(core::Global().SaveCnf(), 0);
    ASSERT_FALSE(host.seen().empty());
    EXPECT_EQ(host.seen().back().text, core::FormatMsgId(61311, Cnf()));
    EXPECT_EQ(ReadFileBytes(victim), "another user's file");
    EXPECT_TRUE(plat::IsNonPlainFile(Cnf()));
    EXPECT_FALSE(plat::FileExists(Cnf() + ".$$$"));
  }
  plat::RemoveFile(Cnf());
  plat::RemoveTree(Cnf());
}

TEST_F(GlobalTest, FileHeldForAMomentIsWaitedFor) {
  const std::string good = PatternImage();
  WriteFileBytes(Cnf(), good);
  // The wait must outlast the 50 ms for which the thread holds the file; the fixture's short
  // policy would give up first.
  core::CSync::SetRetryPolicy(200, 5);
  plat::File holder = plat::OpenFile(Cnf(), plat::Access::ReadWrite, plat::Share::DenyAll, plat::Disposition::OpenExisting);
  ASSERT_TRUE(holder.IsOpen());
  std::thread release([&holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    holder.Close();
  });
  Start();
  // The thread uses holder by reference and must be joined before either goes out of scope, since
  // destroying a joinable std::thread ends the process.
  release.join();
  EXPECT_EQ(core::Global().cnf.Bytes()[100], static_cast<uint8_t>(good[104]));  // the file's bytes were loaded
  EXPECT_EQ(ReadFileBytes(Cnf()), good);
}

TEST_F(GlobalTest, SaveGivesUpWithoutTouchingTheFileWhenTheUserCancels) {
  Start();
  const std::string before = ReadFileBytes(Cnf());
  // Holding the temporary file stops the save at its first step, before korvo.cnf itself is
  // replaced.
  plat::File other = plat::OpenFile(Cnf() + ".$$$", plat::Access::ReadWrite, plat::Share::DenyAll, plat::Disposition::CreateAlways);
  ASSERT_TRUE(other.IsOpen());
  host.ExpectRetry(false);
  core::Global().cnf.SetLastCompany("XYZ.cmp");
  EXPECT_EQ(core::Global().SaveCnf(), 0);
  EXPECT_EQ(ReadFileBytes(Cnf()), before);
}

// One korvo.cnf and whether its default folder should become the data root; otherwise the root is
// "data" beside the program.
struct RootCase {
  const char* name;
  int32_t count, def;
  std::string folder;  // entry `def`; "$" stands for an existing folder
  bool wantData;
};

TEST_F(GlobalTest, DataRootComesFromTheDefaultFolderWhenItIsUsable) {
  const std::string data = dir / "books";
  ASSERT_TRUE(plat::MakePath(data));
  WriteFileBytes(dir / "plain", "x");
  // Only the first row meets every condition. In "index past count" entry 3 does hold a usable
  // folder, but a count of 3 allows indexes up to 2.
  const RootCase cases[] = {
      {"usable", 3, 2, "$", true},
      {"count 1", 1, 1, "$", false},
      {"default 0", 3, 0, "$", false},
      {"relative", 3, 2, "data", false},
      {"a file", 3, 2, dir / "plain", false},
      {"missing", 3, 2, dir / "nothing", false},
      {"index past count", 3, 3, "$", false},
      {"index past the table", 60, 55, "$", false},
  };
  for (const auto& c : cases) {
    core::ProgCnf cnf = core::ProgCnf::Defaults();
    cnf.SetDataFolderCount(c.count);
    cnf.SetDefaultDataFolder(c.def);
    // The table has 50 entries, so for index 55 the folder goes into entry 49, while the stored
    // default index stays 55 and is what gets tested.
    cnf.SetDataFolder(c.def < 50 ? c.def : 49, c.folder == "$" ? data : c.folder);
    if (c.def >= 3) cnf.SetDataFolder(c.def < 50 ? c.def : 49, data);
    auto img = cnf.ToFile();
    WriteFileBytes(Cnf(), std::string(reinterpret_cast<const char*>(img.data()), img.size()));
    core::Global().Reset();
    Start();
    EXPECT_EQ(core::Global().DataPath(), c.wantData ? data : dir / "data") << c.name;
  }
}

TEST_F(GlobalTest, IsDataPathOkWantsAnAbsoluteWritableFolder) {
  EXPECT_EQ(core::IsDataPathOk(dir.path()), 1);
  EXPECT_EQ(core::IsDataPathOk(""), 0);
  // A drive letter path has no leading slash, so it is not absolute here.
  EXPECT_EQ(core::IsDataPathOk("C:\\korvo"), 0);
  EXPECT_EQ(core::IsDataPathOk(dir / "missing"), 0);
  EXPECT_FALSE(plat::FileExists(dir / "$$tt$$.tmp"));  // the probe is removed
}

TEST_F(GlobalTest, DebugLogAppendsDatedLines) {
  core::Global().SetDebugLogPath(dir / "debuglog.txt");
  core::DebugLog("CCompany::Open 3\n");
  core::DebugLog("second");
  std::string log = ReadFileBytes(dir / "debuglog.txt");
  // "Mon Dec 14 08:34:14 2026 CCompany::Open 3\n\n"
  ASSERT_GT(log.size(), 25u);
  // The date takes 24 characters, 0 to 23, then comes a space, and the message starts at 25. The
  // 17 characters compared next include the message's own line break.
  EXPECT_EQ(log[24], ' ');
  EXPECT_EQ(log.substr(25, 17), "CCompany::Open 3\n");
  EXPECT_NE(log.find(" second\n"), std::string::npos);
  core::Global().SetDebugLogPath(dir / "no/such/log.txt");
  core::DebugLog("lost");  // nothing happens, no folder is made
  EXPECT_FALSE(plat::FileExists(dir / "no"));
}

TEST_F(GlobalTest, TooLongProgramFolderStopsWithALogLine) {
  // The log is given a short path of its own, so the line can be written although the program
  // folder is refused.
  core::Global().SetDebugLogPath(dir / "debuglog.txt");
  std::string longPath = dir.path() + "/" + std::string(230, 'k') + "/korvo";
  try {
    core::Global().Init(longPath);
    FAIL() << "no fatal stop";
  } catch (const core::FatalStop& stop) {
    EXPECT_STREQ(stop.what(), "KORVO directory length is too long.\n\nKORVO will now exit.");
  }
  EXPECT_NE(ReadFileBytes(dir / "debuglog.txt").find("CGlobal::Init \n"), std::string::npos);
}

TEST_F(GlobalTest, FatalStopTexts) {
  try {
    // Without arguments the text stays empty, and even the exit sentence is left out. A second
    // argument goes after that sentence, as the next case shows.
    core::Global().Fatal();
    FAIL();
  } catch (const core::FatalStop& stop) {
    EXPECT_STREQ(stop.what(), "");
  }
  try {
    core::Global().Fatal("Cannot open script.", "browse");
    FAIL();
  } catch (const core::FatalStop& stop) {
    EXPECT_STREQ(stop.what(), "Cannot open script.\n\nKORVO will now exit.\n\nbrowse");
  }
}

TEST_F(GlobalTest, RebuildReasonsAndTheirMessages) {
  core::CGlobal& g = core::Global();
  g.SetRebuild(core::CGlobal::kRebuildCounterMismatch, "accounts");
  host.ExpectMessage(1288);
  g.ShowRebuildReason();
  EXPECT_EQ(host.seen().back().text.substr(0, 25), "Size of file 'accounts' d");
  g.SetRebuild(core::CGlobal::kRebuildCrashedWriter, "computer [pc2],  id [5]" + std::string(200, 'x'));
  // The detail is 23 + 200 = 223 characters long and is cut to 99. The front is kept, so the
  // computer and id still appear in the message.
  EXPECT_EQ(g.RebuildDetail().size(), 99u);
  host.ExpectMessage(1426);
  g.ShowRebuildReason();
  EXPECT_NE(host.seen().back().text.find("Details : computer [pc2],  id [5]"), std::string::npos);
  // Reasons 2, 3, 6 and 8 share the general message 1426, while 1, 4 and 7 have texts of their
  // own.
  const std::pair<int, int> ids[] = {{1, 1413}, {2, 1426}, {3, 1426}, {4, 1287}, {6, 1426}, {7, 1288}, {8, 1426}};
  for (auto [reason, id] : ids) EXPECT_EQ(core::CGlobal::RebuildMessageId(reason), id) << reason;
  g.ClearRebuild();
  EXPECT_FALSE(g.RebuildPending());
}

}  // namespace

// The program once kept its companies in the program folder itself and made a
// "data" folder beside it that nothing used.
TEST_F(GlobalTest, DefaultDataFolderIsTheDataRootAndIsCreated) {
  // The folder must be absent first, or its existence at the end would not show that Init made it.
  ASSERT_FALSE(plat::IsFolder(dir / "data"));
  Start();
  EXPECT_EQ(core::Global().DataPath(), dir / "data");
  EXPECT_EQ(core::Global().DefaultDataFolder(), dir / "data");
  EXPECT_TRUE(plat::IsFolder(dir / "data"));
}

// Every computer believed it was the server: nothing asked where the program
// folder lies.
TEST_F(GlobalTest, ServerComputerFollowsWhereTheProgramFolderLies) {
  // Starting from 0 means that a 1 can only have been set by Init.
  core::Global().serverComputer = 0;
  Start();
  EXPECT_EQ(core::Global().serverComputer, plat::IsNetworkPath(dir.path()) ? 0 : 1);
}
