// Restoring a company from a ".bku" archive: the folder is replaced whole,
// hostile entry names are refused with the target untouched, and the
// refusals of a company in use, the open company and a leftover file.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <functional>

#include "exchange/restore_list.h"
#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "tests/exchange/bkup_fixture.h"

namespace bkup_test {
namespace {

// Work done here after the backup, said before it is replaced.
constexpr int kMsgWorkAfter = 61700;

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
  // A restore that worked said nothing: it names the company, the archive,
  // its dates and the folder it now fills.
  ASSERT_EQ(host.MessageIds(), std::vector<int>{kMsgRestored});
  EXPECT_EQ(host.seen().back().text, core::FormatMsgId(kMsgRestored, "Sample Traders", drive + "/KORVO901.BKU/ABCDE.bku",
                                                       exchange::RestoreRowTexts("ABCDE.bku", bkup.info)[4], "04/04/2007",
                                                       comp));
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

// An archive of a company's files and 300,000 folder entries froze the
// restore for minutes (every step after the unpacking walks the tree) and
// planted the folders in the company. More folders than a company holds,
// named by folder entries or by the files in them, are refused before
// anything is written, said with the first one too many; as many as a
// company holds restore.
TEST_F(RestoreTest, ArchiveOfMoreFoldersThanACompanyHoldsIsRefusedBeforeAnythingIsWritten) {
  constexpr int kMsgNotOfCompany = 65200;
  const int most = exchange::kMaxCompanyFolders;
  // Entry n of a case: its stem, n in five digits, what follows ("/" for a
  // folder entry, "/x" for a file in a folder of its own).
  auto entry = [](const std::string& stem, int n, const std::string& after) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%05d", n);
    return stem + digits + after;
  };
  struct Case {
    const char* what;
    int count;
    std::string stem, after;
    bool refused;  // naming the first folder too many (autoimp counts as one)
  };
  const Case cases[] = {
      {"folder entries, 20 times too many", 20 * most, "d", "/", true},
      {"files each in a folder of its own", most + 5, "f", "/x", true},
      {"as many as a company holds, autoimp one of them", most - 1, "d", "/", false},
  };
  const std::string archive = drive + "/KORVO901.BKU/ABCDE.bku";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::tuple<std::string, std::string, unsigned>> entries = {
        {"company", HeaderBytes("Sample Traders", 2005, 27, 0, (27 << 8) | 3), S_IFREG | 0644},
        {"acc", "old accounts", S_IFREG | 0644},
        {"autoimp/x.imp", "x", S_IFREG | 0644}};
    const bool folders = c.after == "/";
    for (int n = 0; n < c.count; ++n)
      entries.emplace_back(entry(c.stem, n, c.after), folders ? "" : "kept", folders ? S_IFDIR | 0755 : S_IFREG | 0644);
    CraftArchive(archive, entries);
    const auto before = Snapshot(comp);
    const size_t said = host.seen().size();
    if (!c.refused) {
      EXPECT_EQ(bkup.Restore(), 1);
      ASSERT_EQ(host.seen().size(), said + 1);
      EXPECT_EQ(host.seen().back().id, kMsgRestored);
      EXPECT_TRUE(plat::IsFolder(comp + "/" + entry(c.stem, c.count - 1, "")));
      continue;
    }
    host.ExpectMessage(kMsgNotOfCompany);
    EXPECT_EQ(bkup.Restore(), 0);
    ASSERT_EQ(host.seen().size(), said + 1);
    // With autoimp, "d00999/" (or "f00999/x") is the 1,001st folder.
    EXPECT_EQ(host.seen().back().text,
              core::FormatMsgId(kMsgNotOfCompany, archive, std::to_string(most), entry(c.stem, most - 1, c.after)));
    EXPECT_EQ(Snapshot(comp), before);
    EXPECT_EQ(plat::ListFolder(data, "*", true), std::vector<std::string>{"ABCDE.cmp"});
    EXPECT_EQ(plat::ListFolder(data, "*"), std::vector<std::string>{});
  }
}

// An entry of `size` zero bytes written raw: full-flush deflate blocks of 1
// MiB repeated, so a 1 GiB entry costs a megabyte and no compression time.
// The central directory declares `declared` bytes (a lie when it differs).
void AddZeroEntry(zipFile zf, const std::string& name, uint64_t size, uint64_t declared) {
  std::string block(1 << 20, '\0'), packed(1 << 16, '\0');
  z_stream z{};
  ASSERT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  z.next_in = reinterpret_cast<Bytef*>(block.data());
  z.avail_in = uInt(block.size());
  z.next_out = reinterpret_cast<Bytef*>(packed.data());
  z.avail_out = uInt(packed.size());
  ASSERT_EQ(deflate(&z, Z_FULL_FLUSH), Z_OK);
  packed.resize(packed.size() - z.avail_out);
  deflateEnd(&z);
  uLong crc = crc32(0, nullptr, 0);
  for (uint64_t done = 0; done < size; done += block.size())
    crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()), uInt(block.size()));
  zip_fileinfo zi{};
  zi.external_fa = uLong(S_IFREG | 0644) << 16;
  int method = Z_DEFLATED, level = 9;
  ASSERT_EQ(zipOpenNewFileInZip4_64(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, method, level, 1,
                                    -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, (3u << 8) | 20u, 0, 1),
            ZIP_OK);
  for (uint64_t done = 0; done < size; done += block.size())
    ASSERT_EQ(zipWriteInFileInZip(zf, packed.data(), unsigned(packed.size())), ZIP_OK);
  const char last[] = {0x03, 0x00};  // a final empty block
  ASSERT_EQ(zipWriteInFileInZip(zf, last, 2), ZIP_OK);
  ASSERT_EQ(zipCloseFileInZipRaw64(zf, declared, crc), ZIP_OK);
}

constexpr uint64_t kGiB = uint64_t(1) << 30;

// Archives made by hand that a restore must refuse whole, before it replaces
// anything: the company as it was stays byte for byte, nothing is written
// outside the data root, no temporary folder is left, and the company still
// opens (its header passes the open's checks).
struct Crafted {
  const char* label;
  std::function<void(zipFile)> entries;  // after a good "company" and "acc"
  std::string failName;                  // the name 59149 reports
  uint64_t freeSpace = 0;                // 0: the disk's own figure
};

class CraftedArchive : public RestoreTest, public ::testing::WithParamInterface<Crafted> {};

// `flags`: the general-purpose bits the entry is flagged with (its bytes
// are written as given).
void AddBytes(zipFile zf, const std::string& name, const std::string& bytes, unsigned mode = S_IFREG | 0644,
              uLong flags = 0) {
  zip_fileinfo zi{};
  zi.external_fa = uLong(mode) << 16;
  ASSERT_EQ(zipOpenNewFileInZip4_64(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0,
                                    -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, (3u << 8) | 20u, flags,
                                    0),
            ZIP_OK);
  if (!bytes.empty()) {
    ASSERT_EQ(zipWriteInFileInZip(zf, bytes.data(), unsigned(bytes.size())), ZIP_OK);
  }
  ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
}

std::string RandomBytes(size_t n) {
  std::string b(n, '\0');
  uint32_t x = 2463534242u;
  for (char& c : b) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = char(x);
  }
  return b;
}

// `levels` folder levels "d/" ending in a file name.
std::string DeepName(int levels) {
  std::string name;
  for (int i = 0; i < levels; ++i) name += "d/";
  return name + "deep.txt";
}

// 5,000 bytes of folder levels "nnnnnnn/" ending in a file name.
std::string LongName() {
  std::string name;
  while (name.size() < 4992) name += "nnnnnnn/";
  return name + "long.txt";
}

TEST_P(CraftedArchive, RefusedWholeAndTheCompanyStillOpens) {
  const Crafted& c = GetParam();
  const std::string path = drive + "/KORVO901.BKU/ABCDE.bku";
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zf, nullptr);
  AddBytes(zf, "company", HeaderBytes("Crafted", 2005, 0, 0, 0));
  AddBytes(zf, "acc", "evil");
  c.entries(zf);
  ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
  exchange::BkuInfo info;
  info.name = "Crafted";
  ASSERT_EQ(exchange::AppendBkuInfo(path, info), 1);
  if (c.freeSpace) bkup.freeSpace = [&c](const std::string&) { return int64_t(c.freeSpace); };

  const auto before = Snapshot(comp);
  const auto outside = Snapshot(dir.path());
  host.ExpectMessage(59149);
  EXPECT_EQ(bkup.Restore(), 0);
  ASSERT_FALSE(host.seen().empty());
  EXPECT_EQ(host.seen().back().text, core::FormatMsgId(59149, c.failName.substr(0, 151)));
  EXPECT_EQ(Snapshot(comp), before);
  EXPECT_EQ(Snapshot(dir.path()), outside);  // the data root and the drive alike
  EXPECT_EQ(plat::ListFolder(data, "*", true), std::vector<std::string>{"ABCDE.cmp"});
  EXPECT_TRUE(core::CCompany::HdrOpens(comp));
}

INSTANTIATE_TEST_SUITE_P(
    Archives, CraftedArchive,
    ::testing::Values(
        // A second "company" would be extracted over the first after it was checked.
        Crafted{"secondCompanyOfRandomBytes",
                [](zipFile zf) { AddBytes(zf, "company", RandomBytes(core::CompHdr::kSize)); }, "company"},
        Crafted{"secondCompanyOtherCase", [](zipFile zf) { AddBytes(zf, "Company", RandomBytes(100)); }, "Company"},
        Crafted{"fileAndFolderOfOneName", [](zipFile zf) { AddBytes(zf, "acc/", "", S_IFDIR | 0755); }, "acc/"},
        // "sync" is the lock every open makes; a folder of that name kept it from opening.
        Crafted{"syncFolder", [](zipFile zf) { AddBytes(zf, "sync/", "", S_IFDIR | 0755); }, "sync/"},
        Crafted{"syncFile", [](zipFile zf) { AddBytes(zf, "sync", "x"); }, "sync"},
        // Cut at 1,023 bytes it would still name a path: a shorter one.
        Crafted{"nameOf5000Bytes", [](zipFile zf) { AddBytes(zf, LongName(), "long"); }, LongName()},
        // Declared small, it inflates to a gibibyte: stopped at its declared size.
        Crafted{"gibibyteEntryDeclaredSmall", [](zipFile zf) { AddZeroEntry(zf, "big", kGiB, 1000); }, "big"},
        // "./" names the folder itself: these stand for "sync" and a second "company".
        Crafted{"dotSlashSync", [](zipFile zf) { AddBytes(zf, "./sync", "x"); }, "./sync"},
        Crafted{"dotSlashCompanyBesideCompany",
                [](zipFile zf) { AddBytes(zf, "./company", RandomBytes(core::CompHdr::kSize)); }, "./company"},
        Crafted{"folderItself", [](zipFile zf) { AddBytes(zf, "./", "", S_IFDIR | 0755); }, "./"},
        // Restored, every later backup failed (1424): the writer stops past 32 levels.
        Crafted{"treeDeeperThanTheBackupWrites", [](zipFile zf) { AddBytes(zf, DeepName(33), "deep"); },
                DeepName(33)},
        Crafted{"folderDeeperThanTheBackupWrites",
                [](zipFile zf) { AddBytes(zf, DeepName(33).substr(0, 66), "", S_IFDIR | 0755); },
                DeepName(33).substr(0, 66)},
        // Flagged encrypted with plain bytes: nothing here decrypts, so the flag refuses it.
        Crafted{"flaggedEncryptedHoldingPlainData",
                [](zipFile zf) { AddBytes(zf, "notes", "plain text", S_IFREG | 0644, 1); }, "notes"}),
    [](const auto& info) { return std::string(info.param.label); });

// Declared honestly, but more than the disk has free: refused up front,
// and told as a disk without room (with both sizes), not as a corrupt archive.
TEST_F(RestoreTest, NoRoomOnTheDiskWasReportedAsACorruptArchive) {
  const std::string path = drive + "/KORVO901.BKU/ABCDE.bku";
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zf, nullptr);
  AddBytes(zf, "company", HeaderBytes("Crafted", 2005, 0, 0, 0));
  AddZeroEntry(zf, "big", kGiB, kGiB);
  ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
  exchange::BkuInfo info;
  info.name = "Crafted";
  ASSERT_EQ(exchange::AppendBkuInfo(path, info), 1);
  bkup.freeSpace = [](const std::string&) { return int64_t(kGiB / 2); };
  const auto before = Snapshot(comp);
  host.ExpectMessage(61315);
  EXPECT_EQ(bkup.Restore(), 0);
  ASSERT_FALSE(host.seen().empty());
  EXPECT_EQ(host.seen().back().text,
            core::FormatMsgId(61315, std::to_string(kGiB + core::CompHdr::kSize), std::to_string(kGiB / 2)));
  EXPECT_EQ(Snapshot(comp), before);
  EXPECT_EQ(plat::ListFolder(data, "*", true), std::vector<std::string>{"ABCDE.cmp"});
}

// A header that is whole but that no open accepts (random bytes: a version
// from the future, years out of range) replaces no company.
TEST_F(RestoreTest, HeaderTheOpenRefusesIsRefused) {
  std::string future = HeaderBytes("Future", 2005, 0, 0, 0);
  plat::PutI32(reinterpret_cast<uint8_t*>(future.data()), 0, 902001);  // a later version
  for (const std::string& bytes : {RandomBytes(core::CompHdr::kSize), future}) {
    CraftArchive(drive + "/KORVO901.BKU/ABCDE.bku", {{"company", bytes, S_IFREG | 0644}, {"acc", "x", S_IFREG | 0644}});
    const auto before = Snapshot(comp);
    host.ExpectMessage(61313);
    EXPECT_EQ(bkup.Restore(), 0);
    EXPECT_EQ(host.seen().back().text, core::FormatMsgId(61313, "company"));
    EXPECT_EQ(Snapshot(comp), before);
    EXPECT_EQ(plat::ListFolder(data, "*", true), std::vector<std::string>{"ABCDE.cmp"});
  }
}

// Restored files get the modes korvo gives the files it makes (0666 and
// 0777 less the umask): under umask 002 the group keeps its write access.
// The company gets its "sync" at once, so a backup of it works before it
// was ever opened.
TEST_F(RestoreTest, RestoredFilesLostTheGroupsWriteAccessAndTheirSync) {
  const mode_t old = umask(002);
  const int restored = bkup.Restore();
  umask(old);
  ASSERT_EQ(restored, 1);
  struct stat st;
  for (const char* f : {"company", "acc", "autoimp/x.imp"}) {
    ASSERT_EQ(stat((comp + "/" + f).c_str(), &st), 0) << f;
    EXPECT_EQ(st.st_mode & 0777, 0664u) << f;
  }
  ASSERT_EQ(stat((comp + "/autoimp").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0775u);
  EXPECT_TRUE(plat::FileExists(comp + "/sync"));
  EXPECT_EQ(BackUp("ABCDE.cmp"), 1);
  EXPECT_EQ(host.MessageIds(), std::vector<int>{kMsgRestored});

  // The building block of the safety restore too.
  const std::string into = dir / "unzipped";
  plat::MakePath(into);
  const mode_t old2 = umask(027);
  const int unzipped = bkup.UnzipAll(drive + "/KORVO901.BKU/ABCDE.bku", into, 1);
  umask(old2);
  ASSERT_EQ(unzipped, 1);
  ASSERT_EQ(stat((into + "/acc").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The list of archives on read-only media (a CD, a read-only mount) was
// empty: the trailer was opened for writing. Shown with a read-only bind
// mount in a mount namespace of a child process.
TEST_F(RestoreTest, ListWasEmptyOnReadOnlyMedia) {
  const std::string src = drive + "/KORVO901.BKU";
  const pid_t pid = fork();
  if (pid == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(src.c_str(), src.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, src.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      _exit(77);
    if (access((src + "/ABCDE.bku").c_str(), W_OK) == 0 || errno != EROFS) _exit(78);
    exchange::RestoreList list;
    exchange::BkuInfo info;
    _exit(list.Fill(src) == 1 && exchange::ReadBkuInfo(src + "/ABCDE.bku", info) == 1 &&
                  info.name == "Sample Traders"
              ? 0
              : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace for a read-only mount here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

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
  host.ExpectMessage(61312);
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
  host.ExpectMessage(61312);
  EXPECT_EQ(bkup.Restore(), 0);
  EXPECT_EQ(host.seen().back().text, core::FormatMsgId(61312, "company"));
  // Cut short, it is refused as damaged.
  CraftArchive(drive + "/KORVO901.BKU/ABCDE.bku",
               {{"company", std::string(1000, '\0'), S_IFREG | 0644}, {"acc", "x", S_IFREG | 0644}});
  host.ExpectMessage(61313);
  EXPECT_EQ(bkup.Restore(), 0);
  EXPECT_EQ(host.seen().back().text, core::FormatMsgId(61313, "company"));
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

// Entries with "." components restore under the names they stand for.
TEST_F(RestoreTest, DotComponentsAreTheNamesTheyStandFor) {
  CraftArchive(drive + "/KORVO901.BKU/ABCDE.bku", {{"./company", HeaderBytes("Dotted", 2005, 0, 0, 0), S_IFREG | 0644},
                                                   {"./acc", "new accounts", S_IFREG | 0644},
                                                   {"autoimp/./", "", S_IFDIR | 0755},
                                                   {"./autoimp/./y.imp", "y", S_IFREG | 0644}});
  // The company here has another name and years of books than the crafted
  // one: asked as settings the restore replaces, and answered Yes.
  host.AllowMessage(kMsgWorkAfter, core::kIdYes);
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_EQ(host.MessageIds(), (std::vector<int>{kMsgWorkAfter, kMsgRestored}));
  EXPECT_EQ(testing_support::ReadFileBytes(comp + "/acc"), "new accounts");
  EXPECT_EQ(testing_support::ReadFileBytes(comp + "/autoimp/y.imp"), "y");
  EXPECT_FALSE(plat::FileExists(comp + "/autoimp/x.imp"));
}

// The backup writes a tree as deep as the limit and refuses a deeper one;
// the restore takes what the backup writes, and the company restored backs
// up again (a deeper one restored made every later backup fail with 1424).
TEST_F(RestoreTest, TreeAsDeepAsTheBackupWritesRestoresAndBacksUpAgain) {
  const std::string deepest = DeepName(exchange::kMaxTreeDepth);
  CraftArchive(drive + "/KORVO901.BKU/ABCDE.bku", {{"company", HeaderBytes("Deep", 2005, 0, 0, 0), S_IFREG | 0644},
                                                   {deepest, "deep", S_IFREG | 0644}});
  host.AllowMessage(kMsgWorkAfter, core::kIdYes);  // another company's settings here
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_EQ(host.MessageIds(), (std::vector<int>{kMsgWorkAfter, kMsgRestored}));
  EXPECT_EQ(testing_support::ReadFileBytes(comp + "/" + deepest), "deep");
  EXPECT_EQ(BackUp("ABCDE.cmp"), 1);
  // One level more and the backup refuses it, as the restore does.
  const std::string deeper = comp + "/" + DeepName(exchange::kMaxTreeDepth + 1);
  plat::MakePath(deeper.substr(0, deeper.rfind('/')));
  testing_support::WriteFileBytes(deeper, "deeper");
  host.ExpectMessage(1424);
  EXPECT_EQ(BackUp("ABCDE.cmp"), 0);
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
