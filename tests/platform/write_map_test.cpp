// Writes stored through a shared map of the file: they land as pwrite's do,
// are seen by every other handle at once and by the write observer, and a
// map is never used past what the file holds (a store there would end the
// program).
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/sys/file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

using namespace plat;
using testing_support::FileSizeLimit;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

struct Seen {
  const File* file;
  std::string bytes;
  int64_t offset;
};
std::vector<Seen> seen;
void Observe(const File& file, const void* data, int64_t offset, size_t n) {
  seen.push_back({&file, std::string(static_cast<const char*>(data), n), offset});
}

class WriteMaps : public ::testing::Test {
 protected:
  void SetUp() override {
    struct statfs fs;
    ASSERT_EQ(statfs(dir_.path().c_str(), &fs), 0);
    if (fs.f_type != EXT4_SUPER_MAGIC && fs.f_type != TMPFS_MAGIC)
      GTEST_SKIP() << "the temporary folder is on a file system whose files are never mapped";
    seen.clear();
    SetWriteObserver(&Observe);
    OpenWriteMaps(true);
  }
  void TearDown() override {
    CloseWriteMaps();
    SetWriteObserver(nullptr);
  }
  // A file of `n` bytes, every byte written (no holes).
  std::string Dense(const std::string& name, size_t n) {
    std::string content(n, '\0');
    for (size_t i = 0; i < n; ++i) content[i] = char('a' + i % 26);
    WriteFileBytes(dir_ / name, content);
    return content;
  }
  File Open(const std::string& name) {
    File f = OpenFile(dir_ / name, Access::ReadWrite, Share::DenyNone, Disposition::OpenExisting);
    f.AllowWriteMap();
    return f;
  }
  TempDir dir_;
};

}  // namespace

TEST_F(WriteMaps, StoresLandAndEveryHandleAndTheObserverSeeThem) {
  std::string want = Dense("f", 65536);
  File f = Open("f");
  File other = OpenFile(dir_ / "f", Access::Read, Share::DenyNone, Disposition::OpenExisting);
  struct {
    int64_t at;
    std::string bytes;
  } cases[] = {
      {1000, "record one"},
      {0, "head"},
      {65530, "0123456789"},  // across the end: written by the call, the file grows
      {65536 - 4, "tail"},
  };
  for (const auto& c : cases) {
    seen.clear();
    ASSERT_EQ(f.WriteAt(c.bytes.data(), c.bytes.size(), c.at), c.bytes.size()) << c.at;
    want.replace(size_t(c.at), c.bytes.size(), c.bytes);
    EXPECT_EQ(f.MappedLength(), 65536) << c.at;
    std::string got(c.bytes.size(), '\0');
    ASSERT_EQ(other.ReadAt(got.data(), got.size(), c.at), got.size());
    EXPECT_EQ(got, c.bytes) << "another handle reads what was stored at " << c.at;
    ASSERT_EQ(seen.size(), 1u) << c.at;
    EXPECT_EQ(seen[0].file, &f);
    EXPECT_EQ(seen[0].offset, c.at);
    EXPECT_EQ(seen[0].bytes, c.bytes);
  }
  ASSERT_TRUE(f.Sync());
  EXPECT_EQ(ReadFileBytes(dir_ / "f"), want);
}

TEST_F(WriteMaps, NoMapWhereAStoreCouldFaultOrWhenNotAllowed) {
  // A file with a hole: a store into it would need a block the disk may not
  // have. Maps closed, or a handle that does not allow them: pwrite.
  {
    File sparse = OpenFile(dir_ / "sparse", Access::ReadWrite, Share::DenyNone, Disposition::CreateAlways);
    ASSERT_TRUE(sparse.Truncate(1 << 20));
  }
  Dense("closed", 8192);
  Dense("plain", 8192);
  File sparse = Open("sparse"), closed = Open("closed");
  File plain = OpenFile(dir_ / "plain", Access::ReadWrite, Share::DenyNone, Disposition::OpenExisting);
  ASSERT_EQ(sparse.WriteAt("xy", 2, 500000), 2u);
  EXPECT_EQ(sparse.MappedLength(), 0);
  ASSERT_EQ(plain.WriteAt("xy", 2, 100), 2u);
  EXPECT_EQ(plain.MappedLength(), 0);
  CloseWriteMaps();
  ASSERT_EQ(closed.WriteAt("xy", 2, 100), 2u);
  EXPECT_EQ(closed.MappedLength(), 0);
  // Past the file size limit a store is refused as pwrite refuses it (as a
  // full disk does), inside the file or not.
  OpenWriteMaps(false);
  Dense("limited", 8192);
  File limited = Open("limited");
  ASSERT_EQ(limited.WriteAt("xy", 2, 100), 2u);
  ASSERT_EQ(limited.MappedLength(), 8192);
  {
    FileSizeLimit full(1000);
    OpenWriteMaps(false);
    EXPECT_EQ(limited.WriteAt("zz", 2, 4000), 0u);
    EXPECT_EQ(limited.WriteAt("zz", 2, 999), 1u);
    EXPECT_EQ(limited.WriteAt("ok", 2, 200), 2u);
  }
  const std::string lim = ReadFileBytes(dir_ / "limited");
  EXPECT_EQ(lim.substr(4000, 2), Dense("expected", 8192).substr(4000, 2));
  EXPECT_EQ(lim.substr(999, 2), std::string("z") + lim[1000]);
  EXPECT_EQ(lim.substr(200, 2), "ok");
  EXPECT_EQ(ReadFileBytes(dir_ / "sparse").substr(500000, 2), "xy");
  EXPECT_EQ(ReadFileBytes(dir_ / "plain").substr(100, 2), "xy");
  EXPECT_EQ(ReadFileBytes(dir_ / "closed").substr(100, 2), "xy");
}

// The map of a file that another handle of this program cut, or that
// another program cut before a fresh view, is never used again: a store
// past the new end would end the program.
TEST_F(WriteMaps, AMapOfACutFileIsDropped) {
  for (bool here : {true, false}) {
    SCOPED_TRACE(here ? "cut by this program" : "cut by another program");
    Dense("f", 65536);
    File f = Open("f");
    ASSERT_EQ(f.WriteAt("a", 1, 10), 1u);
    ASSERT_EQ(f.MappedLength(), 65536);
    if (here) {
      File cut = OpenFile(dir_ / "f", Access::ReadWrite, Share::DenyNone, Disposition::OpenExisting);
      ASSERT_TRUE(cut.Truncate(100));
    } else {
      const pid_t child = fork();
      if (child == 0) _exit(truncate((dir_ / "f").c_str(), 100) == 0 ? 0 : 1);
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      OpenWriteMaps(true);  // the next section's new view
    }
    ASSERT_EQ(f.WriteAt("late", 4, 60000), 4u);
    const std::string now = ReadFileBytes(dir_ / "f");
    ASSERT_EQ(now.size(), 60004u);
    EXPECT_EQ(now.substr(60000), "late");
    EXPECT_EQ(now.substr(100, 100), std::string(100, '\0'));
  }
}

TEST_F(WriteMaps, AFileGrownThroughAnotherHandleIsMappedAgain) {
  Dense("f", 4096);
  File f = Open("f");
  ASSERT_EQ(f.WriteAt("a", 1, 0), 1u);
  ASSERT_EQ(f.MappedLength(), 4096);
  {
    File grow = OpenFile(dir_ / "f", Access::ReadWrite, Share::DenyNone, Disposition::OpenExisting);
    std::string more(1 << 20, 'g');
    ASSERT_EQ(grow.WriteAt(more.data(), more.size(), 4096), more.size());
  }
  // The first write past the map learns how far the file goes; the next
  // inside it maps the grown file.
  ASSERT_EQ(f.WriteAt("b", 1, 900000), 1u);
  ASSERT_EQ(f.WriteAt("c", 1, 300000), 1u);
  EXPECT_EQ(f.MappedLength(), 4096 + (1 << 20));
  const std::string now = ReadFileBytes(dir_ / "f");
  EXPECT_EQ(now[0], 'a');
  EXPECT_EQ(now[900000], 'b');
  EXPECT_EQ(now[300000], 'c');
  EXPECT_EQ(now.size(), 4096u + (1 << 20));
}

// A file grown past its map by a few pages (by this handle's own appends or
// another handle's) gets its map grown where the grown part has no hole:
// the pages stored into before stay mapped and are still read from the map,
// and a store anywhere in the grown file lands. Where the grown part has a
// hole the file is not mapped at all; the write still lands.
TEST_F(WriteMaps, AMapGrowsWithItsFileAndKeepsWhatItStored) {
  for (bool hole : {false, true}) {
    SCOPED_TRACE(hole ? "a hole past the map" : "grown by appends");
    const std::string name = hole ? "holed" : "grown";
    std::string want = Dense(name, 8192);
    File f = Open(name);
    ASSERT_EQ(f.WriteAt("first", 5, 100), 5u);
    want.replace(100, 5, "first");
    ASSERT_EQ(f.MappedLength(), 8192);
    {
      File other = OpenFile(dir_ / name, Access::ReadWrite, Share::DenyNone, Disposition::OpenExisting);
      const std::string more(4096, 'm');
      const int64_t at = hole ? 40960 : 8192;
      ASSERT_EQ(other.WriteAt(more.data(), more.size(), at), more.size());
      want.resize(size_t(at), '\0');
      want += more;
    }
    ASSERT_EQ(f.Size(), int64_t(want.size()));  // as a record file measures it
    ASSERT_EQ(f.WriteAt("second", 6, int64_t(want.size()) - 10), 6u);
    want.replace(want.size() - 10, 6, "second");
    char got[5];
    if (hole) {
      EXPECT_EQ(f.MappedLength(), 0) << "a store into the hole would need a block the disk may not have";
    } else {
      EXPECT_EQ(f.MappedLength(), int64_t(want.size()));
      EXPECT_TRUE(f.ReadMapped(got, 5, 100)) << "the page stored into before the growth stays mapped";
      EXPECT_EQ(std::string(got, 5), "first");
    }
    ASSERT_EQ(f.ReadAt(got, 5, 100), 5u);
    EXPECT_EQ(std::string(got, 5), "first");
    EXPECT_EQ(ReadFileBytes(dir_ / name), want);
  }
}

// The length a handle was given comes back only while nothing of this
// handle moved it since and no forgetting came between; a handle never
// asked asks.
TEST(AskedSizeTest, GivesBackOnlyALengthNothingMovedSince) {
  TempDir dir;
  WriteFileBytes(dir / "f", std::string(4096, 'a'));
  File a = OpenFile(dir / "f", Access::ReadWrite, Share::DenyNone, Disposition::OpenExisting);
  ForgetAskedLengths();
  ASSERT_EQ(a.End(), 4096);
  {
    File other = OpenFile(dir / "f", Access::ReadWrite, Share::DenyNone, Disposition::OpenExisting);
    ASSERT_EQ(other.WriteAt("x", 1, 6000), 1u);
  }
  EXPECT_EQ(a.AskedSize(), 4096) << "asked since the forgetting: another handle's append is not seen";
  ASSERT_EQ(a.WriteAt("tail", 4, 7000), 4u);
  EXPECT_EQ(a.AskedSize(), 7004) << "a write through the handle";
  ASSERT_EQ(a.End(), 7004);
  ASSERT_TRUE(a.Truncate(100));
  EXPECT_EQ(a.AskedSize(), 100) << "a cut through the handle";
  {
    File other = OpenFile(dir / "f", Access::ReadWrite, Share::DenyNone, Disposition::OpenExisting);
    ASSERT_EQ(other.WriteAt("more", 4, 200), 4u);
  }
  ForgetAskedLengths();
  EXPECT_EQ(a.AskedSize(), 204) << "asked before the forgetting";
  File fresh = OpenFile(dir / "f", Access::ReadWrite, Share::DenyNone, Disposition::OpenExisting);
  EXPECT_EQ(fresh.AskedSize(), 204) << "never asked";
}

// Reads from the map serve what pread would: bytes written by any handle;
// only on pages the map has stored into (reading another first would cost
// a fault of its own); never past the map, with maps closed, or from the map
// of a file cut since (reading there would end the program).
TEST_F(WriteMaps, ReadsFromTheMapOnlyWhereItIsCurrent) {
  const std::string dense = Dense("f", 3 * 4096);
  File f = Open("f");
  ASSERT_EQ(f.WriteAt("mapped", 6, 100), 6u);
  ASSERT_EQ(f.MappedLength(), 3 * 4096);
  File other = OpenFile(dir_ / "f", Access::ReadWrite, Share::DenyNone, Disposition::OpenExisting);
  ASSERT_EQ(other.WriteAt("pwrite", 6, 5000), 6u);
  char page0[6];
  EXPECT_FALSE(f.ReadMapped(page0, 6, 5000)) << "a page the map has not stored into";
  ASSERT_EQ(f.WriteAt("x", 1, 4096), 1u);
  ASSERT_EQ(f.WriteAt("y", 1, 8191), 1u);
  struct {
    int64_t at;
    size_t n;
    bool mapped;
    std::string want;
  } cases[] = {
      {100, 6, true, "mapped"},
      {5000, 6, true, "pwrite"},
      {8190, 2, true, dense.substr(8190, 1) + "y"},
      {8190, 3, false, ""},  // its third byte lies on a page not stored into
      {3 * 4096 - 2, 3, false, ""},
      {-1, 1, false, ""},
  };
  for (const auto& c : cases) {
    std::string got(c.n, '#');
    EXPECT_EQ(f.ReadMapped(got.data(), c.n, c.at), c.mapped) << c.at;
    EXPECT_EQ(got, c.mapped ? c.want : std::string(c.n, '#')) << c.at;
  }
  char b[6];
  CloseWriteMaps();
  EXPECT_FALSE(f.ReadMapped(b, 6, 100)) << "maps closed";
  OpenWriteMaps(false);
  EXPECT_TRUE(f.ReadMapped(b, 6, 100));
  ASSERT_TRUE(other.Truncate(50));
  EXPECT_FALSE(f.ReadMapped(b, 6, 100)) << "the file was cut";
  EXPECT_EQ(f.ReadAt(b, 6, 100), 0u);
}
