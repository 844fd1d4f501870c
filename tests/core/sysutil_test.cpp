// External record sort, program start, folders, free space and the module table.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "core/company/global.h"
#include "core/company/modules.h"
#include "core/store/recsort.h"
#include "core/company/sysutil.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "tests/support/temp_dir.h"

namespace {

// 12-byte records: int32 key, int32 original position, int32 filler.
constexpr size_t kRec = 12;

// Each record carries its own index at offset 4, so records with equal keys can still be told
// apart after a sort or merge. The records are packed from offset 0, record i starting at i * 12.
plat::File MakeRecords(const std::vector<int32_t>& keys) {
  plat::File f = plat::OpenTempFile();
  std::vector<uint8_t> buf(keys.size() * kRec);
  for (size_t i = 0; i < keys.size(); ++i) {
    plat::PutI32(buf.data(), i * kRec, keys[i]);
    plat::PutI32(buf.data(), i * kRec + 4, static_cast<int32_t>(i));
    plat::PutI32(buf.data(), i * kRec + 8, 0x5A5A5A5A);
  }
  f.WriteAt(buf.data(), buf.size(), 0);
  return f;
}

// Returns (key, original position) pairs and drops the filler. The size check is an EXPECT because
// gtest's ASSERT macros need a function that returns void, so after a short read the loop still
// runs over the zero-filled buffer.
std::vector<std::pair<int32_t, int32_t>> ReadRecords(const plat::File& f, size_t n) {
  std::vector<uint8_t> buf(n * kRec);
  EXPECT_EQ(f.ReadAt(buf.data(), buf.size(), 0), buf.size());
  std::vector<std::pair<int32_t, int32_t>> out;
  for (size_t i = 0; i < n; ++i) out.emplace_back(plat::GetI32(buf.data(), i * kRec), plat::GetI32(buf.data(), i * kRec + 4));
  return out;
}

// Looks at the key alone, so ties give 0 and their order is left to the code under test. Comparing
// instead of subtracting avoids int32 overflow for keys far apart.
int ByKey(const uint8_t* a, const uint8_t* b) {
  int32_t x = plat::GetI32(a, 0), y = plat::GetI32(b, 0);
  return x < y ? -1 : x > y ? 1 : 0;
}

TEST(SortRecordFile, SortsStablyAndReplacesTheFile) {
  std::mt19937 rng(7);
  std::vector<int32_t> keys(5000);
  // 5000 keys drawn from 300 values must repeat, so the tie check below has pairs to work on. The
  // fixed seed gives the same keys on every run.
  for (auto& k : keys) k = static_cast<int32_t>(rng() % 300);  // many ties
  plat::File f = MakeRecords(keys);
  ASSERT_EQ(core::SortRecordFile(f, kRec, static_cast<int64_t>(keys.size()), ByKey), 1);
  auto recs = ReadRecords(f, keys.size());
  for (size_t i = 1; i < recs.size(); ++i) {
    ASSERT_LE(recs[i - 1].first, recs[i].first) << i;
    // Within one key the original positions must rise strictly, which proves the sort stable.
    if (recs[i - 1].first == recs[i].first) {
      ASSERT_LT(recs[i - 1].second, recs[i].second) << "ties keep order";
    }
  }
  // 5000 records of 12 bytes make 60000, so no record was lost or added.
  EXPECT_EQ(f.Size(), static_cast<int64_t>(keys.size() * kRec));
}

TEST(SortRecordFile, FewerThanTwoRecordsLeaveTheFile) {
  plat::File f = MakeRecords({5});
  // The descriptor shows whether f still holds the same open file. With one record there is
  // nothing to sort: the result is 0 and the file is not exchanged.
  int fd = f.Fd();
  EXPECT_EQ(core::SortRecordFile(f, kRec, 1, ByKey), 0);
  EXPECT_EQ(f.Fd(), fd);
}

TEST(MergeSortedRun, TakesTheRunFirstOnTies) {
  plat::File run = MakeRecords({1, 3, 3, 8});
  // In-memory chunk with positions 100+ to tell them apart.
  std::vector<uint8_t> chunk(3 * kRec);
  const int32_t keys[] = {0, 3, 9};
  for (int i = 0; i < 3; ++i) {
    plat::PutI32(chunk.data(), i * kRec, keys[i]);
    plat::PutI32(chunk.data(), i * kRec + 4, 100 + i);
  }
  plat::File out = plat::OpenTempFile();
  ASSERT_EQ(core::MergeSortedRun(chunk.data(), 3, kRec, run, out, ByKey), 1);
  auto recs = ReadRecords(out, 7);
  // Run records have positions 0 to 3, chunk records 100 to 102. For key 3 both run records (1 and
  // 2) come before the chunk's 101.
  const std::vector<std::pair<int32_t, int32_t>> want = {{0, 100}, {1, 0}, {3, 1}, {3, 2}, {3, 101}, {8, 3}, {9, 102}};
  EXPECT_EQ(recs, want);
}

TEST(RunProgram, StartsFromAnArgumentVectorInAFolder) {
  testing_support::TempDir dir;
  // The argument is passed as one word, never read by a shell.
  ASSERT_EQ(core::RunProgram({"/bin/sh", "-c", "pwd > out.txt", "x; touch hacked"}, dir.path(), 1, 1), 1);
  // Read straight after the call, so the shell must have ended by the time RunProgram returns.
  std::string out = testing_support::ReadFileBytes(dir / "out.txt");
  EXPECT_EQ(out, dir.path() + "\n");
  // After sh -c, the word behind the command text only becomes $0. The file could appear only if
  // the words were joined into one line for a shell.
  EXPECT_FALSE(plat::FileExists(dir / "hacked"));
  EXPECT_EQ(core::RunProgram({dir / "no-such-program"}, "", 1, 1), 0);
  EXPECT_EQ(core::RunProgram({}, "", 1, 0), 0);
}

TEST(Folders, MakePathEnsureDirAndFreeSpace) {
  testing_support::TempDir dir;
  EXPECT_EQ(core::MakePath(dir / "a/b/c"), 1);
  EXPECT_TRUE(plat::IsFolder(dir / "a/b/c"));
  EXPECT_EQ(core::EnsureDir(dir / "a/b/c"), 1);
  EXPECT_EQ(core::EnsureDir(dir / "x/y"), 1);
  testing_support::WriteFileBytes(dir / "file", "1");
  // "file" is a regular file, so no folder can be made below it.
  EXPECT_EQ(core::EnsureDir(dir / "file/sub"), 0);

  core::Global().serverComputer = 1;
  EXPECT_GT(core::DiskFreeSpace(dir.path()), 0);
  // A folder that can't be measured gives the assumed figure, not 0 or an error.
  EXPECT_EQ(core::DiskFreeSpace(dir / "missing/folder"), core::kAssumedFreeSpace);
  // With the flag off, even an existing folder gets the assumed figure. The flag is shared state,
  // so it is set to 1 again at the end.
  core::Global().serverComputer = 0;
  EXPECT_EQ(core::DiskFreeSpace(dir.path()), core::kAssumedFreeSpace);
  core::Global().serverComputer = 1;
}

TEST(ModuleTable, ReadsKeyAndTitleOfModulesWithAKey) {
  testing_support::TempDir dir;
  ASSERT_TRUE(plat::MakePath(dir / "mods"));
  // Writes a script that is nothing but a header: zeros, with title and key at their offsets.
  auto module = [&](const std::string& name, int32_t key, const std::string& title) {
    std::string h(core::kScriptHeaderSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(h.data());
    plat::PutStr(p, core::kScriptTitleOff, 82, title);
    plat::PutI32(p, core::kScriptKeyOff, key);
    testing_support::WriteFileBytes(dir / ("mods/" + name), h);
  };
  module("retail.ksb", 7, "Retail Shop");
  module("plain.ksb", 0, "No Module");
  module("garage.KSB", 12, "Garage");
  testing_support::WriteFileBytes(dir / "mods/short.ksb", "tiny");
  core::Global().Reset();
  core::Global().SetProgramPath(dir.path());
  core::LoadModuleTable();
  // A reference, so the size check after the second load sees the reloaded table.
  const auto& m = core::Global().modules;
  // Four files give two entries: a key of 0 and a file shorter than the header are both left out.
  // "garage" comes first although written later, and its upper-case extension still counts.
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].stem, "garage");
  EXPECT_EQ(m[0].key, 12);
  EXPECT_EQ(m[1].stem, "retail");
  EXPECT_EQ(m[1].title, "Retail Shop");
  for (int i = 0; i < 25; ++i) module("m" + std::to_string(100 + i) + ".ksb", 100 + i, "M");
  core::LoadModuleTable();
  // 25 more modules make 27 with a key, but the table stops at 20.
  EXPECT_EQ(m.size(), 20u);
  core::Global().Reset();
}

}  // namespace
