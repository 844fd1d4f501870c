// Restoring a company from a ".bku" archive: the folder is replaced whole,
// hostile entry names are refused with the target untouched, and the
// refusals of a company in use, the open company and a leftover file.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <zip.h>

#include "exchange/restore_list.h"
#include "core/company.h"
#include "tests/exchange/bkup_fixture.h"

namespace bkup_test {
namespace {

// Writes a zip with the given entries (name, bytes, Unix mode) and a trailer.
void CraftArchive(const std::string& path, const std::vector<std::tuple<std::string, std::string, unsigned>>& entries) {
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zf, nullptr);
  for (const auto& [name, bytes, mode] : entries) {
    zip_fileinfo zi{};
    zi.external_fa = uLong(mode) << 16;
    ASSERT_EQ(zipOpenNewFileInZip4_64(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0,
                                      -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, (3u << 8) | 20u, 0,
                                      0),
              ZIP_OK);
    zipWriteInFileInZip(zf, bytes.data(), unsigned(bytes.size()));
    zipCloseFileInZip(zf);
  }
  zipClose(zf, nullptr);
  exchange::BkuInfo info;
  info.name = "Crafted";
  ASSERT_EQ(exchange::AppendBkuInfo(path, info), 1);
}

class RestoreTest : public BkupTest {
 protected:
  void SetUp() override {
    BkupTest::SetUp();
    comp = MakeCompany("ABCDE.cmp", "Sample Traders", {{"acc", "old accounts"}, {"autoimp/x.imp", "x"}});
    ASSERT_EQ(BackUp("ABCDE.cmp"), 1);
    ui.archive = "ABCDE.bku";
  }
  std::string comp;
};

TEST_F(RestoreTest, ReplacesTheCompanyFolderEntirely) {
  testing_support::WriteFileBytes(comp + "/acc", "changed since");
  testing_support::WriteFileBytes(comp + "/junk", "made after the backup");
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_EQ(ui.lastPrompt, exchange::CBkup::kRestorePrompt);
  EXPECT_EQ(ui.chooseSource, drive + "/KORVO901.BKU");
  EXPECT_EQ(testing_support::ReadFileBytes(comp + "/acc"), "old accounts");
  EXPECT_EQ(testing_support::ReadFileBytes(comp + "/autoimp/x.imp"), "x");
  EXPECT_FALSE(plat::FileExists(comp + "/junk"));
  EXPECT_EQ(plat::ListFolder(data, "*", true), std::vector<std::string>{"ABCDE.cmp"});  // no leftovers
}

TEST_F(RestoreTest, CreatesACompanyTheDataRootLacks) {
  ASSERT_EQ(bkup.RemoveDir(comp), 1);
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_EQ(testing_support::ReadFileBytes(comp + "/acc"), "old accounts");
  EXPECT_EQ(core::CCompany::CheckHdrFile(data, "ABCDE.cmp"), 1);
}

TEST_F(RestoreTest, CancelAnywhereChangesNothing) {
  const auto before = Snapshot(data);
  ui.archive.clear();
  EXPECT_EQ(bkup.Restore(), 0);
  ui.drive.clear();
  EXPECT_EQ(bkup.Restore(), 0);
  EXPECT_EQ(Snapshot(data), before);
}

struct Hostile {
  const char* label;
  std::string name;
  unsigned mode;
};

class RefusedEntry : public RestoreTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(RefusedEntry, NamesItAndLeavesTheTargetByteForByte) {
  const Hostile& h = GetParam();
  const std::string header = HeaderBytes("Crafted", 2005, 0, 0, 0);
  CraftArchive(drive + "/KORVO901.BKU/ABCDE.bku",
               {{"company", header, S_IFREG | 0644}, {"acc", "evil", S_IFREG | 0644}, {h.name, "payload", h.mode}});
  const auto before = Snapshot(comp);
  host.ExpectMessage(59149);
  EXPECT_EQ(bkup.Restore(), 0);
  EXPECT_NE(host.seen().back().text.find("'" + h.name + "'"), std::string::npos) << host.seen().back().text;
  EXPECT_EQ(Snapshot(comp), before);
  // Nothing was written anywhere, and the temporary folder is gone again.
  EXPECT_EQ(plat::ListFolder(data, "*"), std::vector<std::string>{});
  EXPECT_EQ(plat::ListFolder(dir.path(), "*"), std::vector<std::string>{});
  EXPECT_EQ(plat::ListFolder(data, "*", true), std::vector<std::string>{"ABCDE.cmp"});
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedEntry,
                         ::testing::Values(Hostile{"parent", "../x", S_IFREG | 0644},
                                           Hostile{"absolute", "/abs/x", S_IFREG | 0644},
                                           Hostile{"climbing", "a/../../y", S_IFREG | 0644},
                                           Hostile{"drive", "c:\\z", S_IFREG | 0644},
                                           Hostile{"backslashes", "a\\..\\..\\w", S_IFREG | 0644},
                                           Hostile{"link", "ln", S_IFLNK | 0777}),
                         [](const auto& info) { return std::string(info.param.label); });

// Replacing an existing folder is asked first; refused, nothing is touched
// and no folder made. A company the data root lacks is not asked about.
TEST_F(RestoreTest, ReplacingAnExistingCompanyIsAskedFirst) {
  testing_support::WriteFileBytes(comp + "/acc", "changed since");
  const auto before = Snapshot(comp);
  ui.mayReplace = false;
  EXPECT_EQ(bkup.Restore(), 0);
  EXPECT_EQ(ui.replaceAsked, std::vector<std::string>{"ABCDE.cmp"});
  EXPECT_EQ(Snapshot(comp), before);
  EXPECT_EQ(plat::ListFolder(data, "*", true), std::vector<std::string>{"ABCDE.cmp"});

  ASSERT_EQ(bkup.RemoveDir(comp), 1);
  ui.replaceAsked.clear();
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_TRUE(ui.replaceAsked.empty());
  EXPECT_EQ(testing_support::ReadFileBytes(comp + "/acc"), "old accounts");
}

// A restore that fails after unpacking began leaves no temporary folder in
// the data root: on a full disk it would keep the space the company needs.
TEST_F(RestoreTest, FailedRestoreLeftItsTemporaryFolderInTheDataRoot) {
  CraftArchive(drive + "/KORVO901.BKU/ABCDE.bku", {{"acc", "no header here", S_IFREG | 0644}});
  const auto before = Snapshot(comp);
  host.ExpectMessage(59149);
  EXPECT_EQ(bkup.Restore(), 0);
  EXPECT_EQ(Snapshot(comp), before);
  EXPECT_EQ(plat::ListFolder(data, "*", true), std::vector<std::string>{"ABCDE.cmp"});
}

// A write refused midway (the file size limit standing in for a full disk):
// the restore fails with 59149 naming the entry, the company stays byte for
// byte and the partial copy is gone.
TEST_F(RestoreTest, RefusedWriteLeavesTheCompanyAndNoPartialCopy) {
  const std::string big(4 << 20, 'b');
  CraftArchive(drive + "/KORVO901.BKU/ABCDE.bku",
               {{"company", HeaderBytes("Sample Traders", 2005, 27, 0, 0), S_IFREG | 0644}, {"big", big, S_IFREG | 0644}});
  const auto before = Snapshot(comp);
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    host.ExpectMessage(59149);
    const int r = bkup.Restore();
    _exit(r == 0 && host.MessageIds() == std::vector<int>{59149} && bkup.failName == "big" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Snapshot(comp), before);
  EXPECT_EQ(plat::ListFolder(data, "*", true), std::vector<std::string>{"ABCDE.cmp"});
}

TEST_F(RestoreTest, ArchiveWithoutAWholeHeaderIsRefused) {
  CraftArchive(drive + "/KORVO901.BKU/ABCDE.bku", {{"acc", "no header here", S_IFREG | 0644}});
  const auto before = Snapshot(comp);
  host.ExpectMessage(59149);
  EXPECT_EQ(bkup.Restore(), 0);
  EXPECT_EQ(Snapshot(comp), before);
}

TEST_F(RestoreTest, RefusedRestoreLeavesNoCompanyFolderBehind) {
  ASSERT_EQ(bkup.RemoveDir(comp), 1);
  CraftArchive(drive + "/KORVO901.BKU/ABCDE.bku", {{"../escape", "x", S_IFREG | 0644}});
  host.ExpectMessage(59149);
  EXPECT_EQ(bkup.Restore(), 0);
  EXPECT_FALSE(plat::FileExists(comp));
  EXPECT_FALSE(plat::FileExists(data + "/escape"));
}

TEST_F(RestoreTest, DamagedArchiveIsRefused) {
  testing_support::WriteFileBytes(drive + "/KORVO901.BKU/ABCDE.bku", "not a zip at all");
  const auto before = Snapshot(comp);
  host.ExpectMessage(59150);
  EXPECT_EQ(bkup.Restore(), 0);
  EXPECT_EQ(Snapshot(comp), before);
}

TEST_F(RestoreTest, TheOpenCompanyGives1427) {
  core::CCompany& c = core::Company();
  c.isOpen = true;
  c.hdr.folder = "abcde.CMP";
  host.ExpectMessage(1427);
  const int r = bkup.Restore();
  c.isOpen = false;
  c.hdr.folder.clear();
  EXPECT_EQ(r, 0);
}

TEST_F(RestoreTest, ACompanyAnotherProcessHoldsGives57706) {
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t pid = fork();
  if (pid == 0) {
    plat::File f = plat::OpenFile(comp + "/sync", plat::Access::ReadWrite, plat::Share::DenyNone,
                                  plat::Disposition::OpenExisting);
    char c = f.IsOpen() ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(done[0], &c, 1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  const auto before = Snapshot(comp);
  host.ExpectMessage(57706);
  EXPECT_EQ(bkup.Restore(), 0);
  EXPECT_EQ(Snapshot(comp), before);
  (void)!write(done[1], "x", 1);
  waitpid(pid, nullptr, 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
  EXPECT_EQ(bkup.Restore(), 1);  // released: the restore goes ahead
}

TEST_F(RestoreTest, APlainFileNamedLikeTheArchiveGives57758) {
  testing_support::WriteFileBytes(data + "/ABCDE.bku", "in the way");
  host.ExpectMessage(57758);
  EXPECT_EQ(bkup.Restore(), 0);
  EXPECT_EQ(testing_support::ReadFileBytes(comp + "/acc"), "old accounts");
}

TEST_F(RestoreTest, ListShowsReadableTrailersSortedByName) {
  MakeCompany("ZED.cmp", "Zeta Stores");
  MakeCompany("ALP.cmp", "alpha traders");
  ASSERT_EQ(BackUp("ZED.cmp"), 1);
  ASSERT_EQ(BackUp("ALP.cmp"), 1);
  const std::string src = drive + "/KORVO901.BKU";
  testing_support::WriteFileBytes(src + "/OTHER.bku", "some other kind of file");
  testing_support::WriteFileBytes(src + "/ZERO.bku", std::string("zip") + std::string(4, '\0'));
  exchange::RestoreList list;
  ASSERT_EQ(list.Fill(src), 3);
  std::vector<std::string> names, files;
  for (int i = 0; i < list.List().VisibleCount(); ++i) {
    names.push_back(list.List().NameAt(i));
    files.push_back(list.ArchiveOf(list.List().IdAt(i)));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"alpha traders", "Sample Traders", "Zeta Stores"}));
  EXPECT_EQ(files, (std::vector<std::string>{"ALP.bku", "ABCDE.bku", "ZED.bku"}));
}

}  // namespace
}  // namespace bkup_test
