// Backing a company folder up into a ".bku" archive: what the archive holds,
// in what order, its trailer, the lock test, failures and the multiple backup.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "core/host/msgbox.h"
#include "tests/exchange/bkup_fixture.h"
#include "tests/support/temp_dir.h"

namespace bkup_test {
namespace {

uint32_t U32(const std::string& b, size_t off) {
  auto u = [&](size_t i) { return uint32_t(uint8_t(b[off + i])); };
  return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}

TEST_F(BkupTest, ArchiveListsFoldersBeforeTheirFilesWithoutSyncOrItself) {
  MakeCompany("ABCDE.cmp", "Sample Traders",
              {{"acc", "accounts"}, {"autoimp/x.imp", "import me"}, {"autoimp/SYNC", "lock"},
               {"ABCDE.bku", "stale archive"}, {"deep/er/f", "f"}});
  const uint32_t before = uint32_t(std::time(nullptr));
  ASSERT_EQ(BackUp("ABCDE.cmp"), 1);
  const std::string archive = drive + "/KORVO901.BKU/ABCDE.bku";
  std::string out;
  EXPECT_EQ(RunTool({"unzip", "-t", archive}, out), 0) << out;
  ASSERT_EQ(RunTool({"unzip", "-Z1", archive}, out), 0) << out;
  const std::vector<std::string> want = {"acc",           "autoimp/", "autoimp/x.imp", "company",
                                         "deep/",         "deep/er/", "deep/er/f"};
  std::vector<std::string> got;
  for (size_t s = 0, e; (e = out.find('\n', s)) != std::string::npos; s = e + 1) got.push_back(out.substr(s, e - s));
  EXPECT_EQ(got, want);

  // The trailer behind the end record, then its length.
  const std::string b = testing_support::ReadFileBytes(archive);
  ASSERT_GT(b.size(), 88u + 22u);
  EXPECT_EQ(U32(b, b.size() - 4), 84u);
  const size_t t = b.size() - 88;
  EXPECT_EQ(b.substr(t - 22, 4), std::string("PK\x05\x06", 4));
  EXPECT_EQ(b[t - 2], 0);  // the end record's comment length stays 0
  EXPECT_EQ(b[t - 1], 0);
  EXPECT_EQ(b.substr(t, 15), std::string("Sample Traders\0", 15));
  EXPECT_EQ(U32(b, t + 52), 901133u);
  EXPECT_EQ(U32(b, t + 56), 0u);
  EXPECT_GE(U32(b, t + 60), before);
  EXPECT_LE(U32(b, t + 60), uint32_t(std::time(nullptr)));
  EXPECT_EQ(U32(b, t + 64), 2005u);
  EXPECT_EQ(U32(b, t + 68), 27u);
  EXPECT_EQ(U32(b, t + 72), 0u);
  EXPECT_EQ(U32(b, t + 76), uint32_t((27 << 8) | 3));
  EXPECT_EQ(U32(b, t + 80), 567891u);
  // The archive built in the folder stays there and is never archived itself.
  EXPECT_TRUE(plat::FileExists(data + "/ABCDE.cmp/ABCDE.bku"));
  ASSERT_EQ(BackUp("ABCDE.cmp"), 1);
  ASSERT_EQ(RunTool({"unzip", "-Z1", archive}, out), 0);
  EXPECT_EQ(out.find("ABCDE.bku"), std::string::npos);
}

TEST_F(BkupTest, ArchiveReadsBackWithItsFilesByteForByte) {
  std::string big(300000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char((i * 7919) >> 5);
  MakeCompany("ABCDE.cmp", "Sample", {{"big", big}, {"autoimp/x.imp", "x"}});
  ASSERT_EQ(BackUp("ABCDE.cmp"), 1);
  const std::string out = dir / "out";
  plat::MakePath(out);
  ASSERT_EQ(bkup.UnzipAll(drive + "/KORVO901.BKU/ABCDE.bku", out, 1), 1);
  EXPECT_EQ(testing_support::ReadFileBytes(out + "/big"), big);
  EXPECT_EQ(testing_support::ReadFileBytes(out + "/autoimp/x.imp"), "x");
  EXPECT_FALSE(plat::FileExists(out + "/sync"));
}

// The quick archive of an import's safety copy deflates each file whole:
// every kind of content (empty, compressible, incompressible, larger than
// the deflate's blocks, in a sub-folder) reads back byte for byte through
// the restore's reader and an outside one.
TEST_F(BkupTest, SafetyArchiveReadsBackWithItsFilesByteForByte) {
  std::string runs(5000000, '\0'), noise(700000, '\0');
  for (size_t i = 0; i < runs.size(); ++i) runs[i] = char((i / 97) % 13);
  uint32_t x = 12345;
  for (char& c : noise) c = char((x = x * 1103515245u + 12345u) >> 23);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"empty", ""}, {"one", "1"}, {"runs", runs}, {"noise", noise}, {"autoimp/x.imp", noise.substr(0, 70000) + runs}};
  const std::string folder = MakeCompany("ABCDE.cmp", "Sample", files);
  const std::string archive = folder + "/ABCDE.bku";
  ASSERT_EQ(bkup.MakeZip(archive, folder, "ABCDE", true), 1);
  std::string out;
  EXPECT_EQ(RunTool({"unzip", "-t", archive}, out), 0) << out;
  const std::string back = dir / "back";
  plat::MakePath(back);
  ASSERT_EQ(bkup.UnzipAll(archive, back, 1), 1);
  for (const auto& [name, bytes] : files) EXPECT_EQ(testing_support::ReadFileBytes(back + "/" + name), bytes) << name;
  // Deflated: the runs (twice) take a small part of what they are.
  EXPECT_LT(plat::FileSize(archive), int64_t(2 * noise.size() + runs.size() / 5));
}

TEST_F(BkupTest, CompanyOpenElsewhereOrWithoutSyncIsNotBackedUp) {
  MakeCompany("ABCDE.cmp", "Held");
  {
    plat::File held = plat::OpenFile(data + "/ABCDE.cmp/sync", plat::Access::ReadWrite, plat::Share::DenyNone,
                                     plat::Disposition::OpenExisting);
    ASSERT_TRUE(held.IsOpen());
    host.ExpectMessage(57659);
    EXPECT_EQ(BackUp("ABCDE.cmp"), 0);
  }
  plat::RemoveFile(data + "/ABCDE.cmp/sync");
  host.ExpectMessage(57659);
  EXPECT_EQ(BackUp("ABCDE.cmp"), 0);
  EXPECT_FALSE(plat::FileExists(drive + "/KORVO901.BKU/ABCDE.bku"));
}

TEST_F(BkupTest, EntryThatCannotBeAddedFailsAndKeepsThePreviousBackup) {
  const std::string comp = MakeCompany("ABCDE.cmp", "Sample", {{"acc", "1"}});
  ASSERT_EQ(BackUp("ABCDE.cmp"), 1);
  const std::string archive = drive + "/KORVO901.BKU/ABCDE.bku";
  const std::string good = testing_support::ReadFileBytes(archive);
  ASSERT_EQ(symlink("/nonexistent/target", (comp + "/dangling").c_str()), 0);
  host.ExpectMessage(1424);
  EXPECT_EQ(BackUp("ABCDE.cmp"), 0);
  EXPECT_NE(host.seen().back().text.find("'dangling'"), std::string::npos) << host.seen().back().text;
  EXPECT_EQ(testing_support::ReadFileBytes(archive), good);
}

// The archive a backup builds in the company folder, and the copy it puts
// on the drive under a temporary name, were opened cutting whatever was
// there: a second name (a hard link) of another company's book file
// planted under either name cut that file. The backup now fails as when
// the archive cannot be made, and the other company's books stay whole.
TEST_F(BkupTest, ASecondNameOfAnotherCompanysBooksWhereTheArchiveIsMadeWasCut) {
  const std::string other = MakeCompany("OTHER.cmp", "Other", {{"voulist", "the other company's vouchers"}});
  const std::string comp = MakeCompany("ABCDE.cmp", "Sample", {{"acc", "1"}});
  const std::string dest = drive + "/KORVO901.BKU";
  ASSERT_TRUE(plat::MakePath(dest));
  const struct {
    const char* key;
    std::string planted;
    int message;
  } cases[] = {
      {"the archive in the company folder", comp + "/ABCDE.bku", 1424},
      {"the copy's temporary on the drive", dest + "/ABCDE.bku.$$$", 1418},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_EQ(link((other + "/voulist").c_str(), c.planted.c_str()), 0);
    host.ExpectMessage(c.message);
    EXPECT_EQ(BackUp("ABCDE.cmp"), 0);
    EXPECT_EQ(testing_support::ReadFileBytes(other + "/voulist"), "the other company's vouchers");
    ::unlink(c.planted.c_str());  // the failed copy may have removed its temporary's name already
  }
  ASSERT_EQ(BackUp("ABCDE.cmp"), 1);
  EXPECT_EQ(testing_support::ReadFileBytes(other + "/voulist"), "the other company's vouchers");
}

TEST_F(BkupTest, HeaderTooShortGives1423) {
  const std::string comp = MakeCompany("ABCDE.cmp", "Sample");
  testing_support::WriteFileBytes(comp + "/company", "short");
  host.ExpectMessage(1423);
  EXPECT_EQ(BackUp("ABCDE.cmp"), 0);
  EXPECT_NE(host.seen().back().text.find("ABCDE"), std::string::npos);
}

TEST_F(BkupTest, MultipleBackupWritesEveryTickedCompanyItCanLock) {
  MakeCompany("ZED.cmp", "Zeta Stores");
  MakeCompany("ALP.cmp", "alpha traders");
  MakeCompany("MID.cmp", "Mid Company");
  plat::MakePath(data + "/BAD.cmp");  // no header: not listed
  plat::File held = plat::OpenFile(data + "/MID.cmp/sync", plat::Access::ReadWrite, plat::Share::DenyNone,
                                   plat::Disposition::OpenExisting);
  ui.tick = {"Zeta Stores", "Mid Company"};
  host.ExpectMessage(57659);
  host.ExpectMessage(61322);  // how many of the ticked ones were written
  bkup.BackupMulti();
  EXPECT_EQ(host.seen().back().text, core::FormatMsgId(61322, 1, 2, drive + "/KORVO901.BKU"));
  EXPECT_EQ(ui.listTitle, "Test Select");
  EXPECT_EQ(ui.shown, (std::vector<std::string>{"alpha traders", "Mid Company", "Zeta Stores"}));
  EXPECT_TRUE(plat::FileExists(drive + "/KORVO901.BKU/ZED.bku"));
  EXPECT_FALSE(plat::FileExists(drive + "/KORVO901.BKU/MID.bku"));
  EXPECT_FALSE(plat::FileExists(drive + "/KORVO901.BKU/ALP.bku"));
}

TEST_F(BkupTest, UnwritableDestinationGives1264) {
  MakeCompany("ABCDE.cmp", "Sample");
  testing_support::WriteFileBytes(drive + "/KORVO901.BKU", "a file where the folder belongs");
  ui.tick = {"Sample"};
  host.ExpectMessage(1264);
  bkup.BackupMulti();
  EXPECT_EQ(ui.lastPrompt, exchange::CBkup::kDrivePrompt);
  EXPECT_FALSE(ui.lastRestore);
}

TEST_F(BkupTest, RemoveDirNeverFollowsALink) {
  const std::string outside = dir / "outside";
  plat::MakePath(outside);
  testing_support::WriteFileBytes(outside + "/keep", "keep");
  const std::string victim = dir / "victim";
  plat::MakePath(victim + "/sub");
  testing_support::WriteFileBytes(victim + "/sub/f", "f");
  ASSERT_EQ(symlink(outside.c_str(), (victim + "/sub/link").c_str()), 0);
  ASSERT_EQ(symlink(outside.c_str(), (dir / "toplink").c_str()), 0);

  EXPECT_EQ(bkup.RemoveDir(dir / "toplink"), 0);  // a link is not a folder to empty
  EXPECT_EQ(bkup.RemoveDir(victim), 1);
  EXPECT_FALSE(plat::FileExists(victim));
  EXPECT_EQ(testing_support::ReadFileBytes(outside + "/keep"), "keep");
  EXPECT_EQ(bkup.RemoveDir(dir / "never-was"), 1);
  testing_support::WriteFileBytes(dir / "plain", "x");
  EXPECT_EQ(bkup.RemoveDir(dir / "plain"), 0);
}

TEST_F(BkupTest, CountFilesCountsEveryFileButSync) {
  const std::string comp = MakeCompany("ABCDE.cmp", "Sample", {{"a", "1"}, {"s/b", "2"}, {"s/sync", "3"}});
  EXPECT_EQ(bkup.CountFiles(comp, 10), 10 + 3);  // company, a, s/b
}

}  // namespace
}  // namespace bkup_test

namespace bkup_test {
namespace {

// A folder that cannot be listed (no descriptor left, no right to read it)
// used to give an archive without its files, reported as a good backup.
TEST_F(BkupTest, FolderThatCannotBeListedFailsTheArchive) {
  // The sanitizers' own checks open descriptors: with none left they report
  // faults that are not there.
  if (testing_support::UnderAddressSanitizer())
    GTEST_SKIP() << "a descriptor limit this low cannot be set under the sanitizers";
  const std::string comp = MakeCompany("ABCDE.cmp", "Sample", {{"acc", "1"}, {"autoimp/x.imp", "x"}});
  const std::string archive = comp + "/ABCDE.bku";
  pid_t pid = fork();
  if (pid == 0) {
    // Room for the archive's own descriptor and nothing more.
    const int lowest = dup(0);
    close(lowest);
    rlimit lim{};
    getrlimit(RLIMIT_NOFILE, &lim);
    lim.rlim_cur = rlim_t(lowest + 1);
    setrlimit(RLIMIT_NOFILE, &lim);
    const int made = bkup.MakeZip(archive, comp, "ABCDE");
    _exit(made + (plat::FileExists(archive) ? 2 : 0));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2) << "1 = refused before writing, 3 = an archive without its files called done";
}

}  // namespace
}  // namespace bkup_test
