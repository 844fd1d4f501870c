// The archive file of a zip reader or writer opens only as a plain file: a
// pipe planted in its place once held the reader's open (or the writer's
// first full buffer) for good, and a link was followed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "exchange/zipfile.h"
#include "platform/sys/fs.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

TEST(ZipArchiveFile, PipeAtTheArchiveHeldTheOpen) {
  testing_support::TempDir dir;
  WriteFileBytes(dir / "entry", "contents");
  {
    exchange::ZipWriter zip;
    ASSERT_TRUE(zip.Create(dir / "real.zip"));
    ASSERT_TRUE(zip.AddFile("entry", dir / "entry"));
    ASSERT_TRUE(zip.Close(true));
  }
  const std::string realBytes = ReadFileBytes(dir / "real.zip");
  ASSERT_EQ(mkfifo((dir / "pipe.zip").c_str(), 0644), 0);
  ASSERT_TRUE(plat::MakePath(dir / "folder.zip"));
  ASSERT_EQ(symlink((dir / "real.zip").c_str(), (dir / "link.zip").c_str()), 0);
  for (const char* name : {"pipe.zip", "folder.zip", "link.zip"}) {
    SCOPED_TRACE(name);
    const std::string path = dir / name;
    exchange::ZipReader reader;
    EXPECT_FALSE(reader.Open(path));
    EXPECT_TRUE(reader.FileError().NotPlainFile()) << reader.FileError().message;
    EXPECT_EQ(reader.FileError().message, "open " + path + ": not a plain file");
    exchange::ZipWriter writer;
    EXPECT_FALSE(writer.Create(path));
    EXPECT_TRUE(writer.FileError().NotPlainFile()) << writer.FileError().message;
  }
  EXPECT_EQ(ReadFileBytes(dir / "real.zip"), realBytes);  // nothing written through the link
  struct stat st;
  ASSERT_EQ(lstat((dir / "pipe.zip").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  exchange::ZipReader reader;
  ASSERT_TRUE(reader.Open(dir / "real.zip"));
  std::vector<exchange::ZipReader::Entry> entries;
  ASSERT_TRUE(reader.List(entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "entry");
  EXPECT_TRUE(reader.FileError().Ok());
}

}  // namespace
