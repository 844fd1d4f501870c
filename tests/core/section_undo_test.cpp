// The undo of a change section: whatever ranges a section writes, again,
// over each other, side by side or past the end, its roll-back leaves each
// file byte for byte and in length as it was when the section began.
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/vfs.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/store/undo.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "tests/support/temp_dir.h"

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

// Files are mapped only on file systems that keep their written blocks.
bool MapsHere(const std::string& folder) {
  struct statfs fs;
  return statfs(folder.c_str(), &fs) == 0 && (fs.f_type == EXT4_SUPER_MAGIC || fs.f_type == TMPFS_MAGIC);
}

struct Write {
  int file;  // 0 or 1
  int64_t offset;
  size_t n;
};

struct Case {
  const char* label;
  std::vector<Write> writes;
};

TEST(SectionUndoTest, RollBackPutsBackWhatEveryWriteReplaced) {
  const std::vector<Case> cases = {
      {"one range written twice", {{0, 8, 8}, {0, 8, 8}}},
      {"a later write covering an earlier one on both sides", {{0, 10, 4}, {0, 6, 12}}},
      {"a write inside an earlier one", {{0, 4, 20}, {0, 10, 3}}},
      {"side by side, then one over both", {{0, 0, 8}, {0, 8, 8}, {0, 4, 8}}},
      {"apart, then one over them and the gaps", {{0, 0, 4}, {0, 8, 4}, {0, 16, 4}, {0, 2, 16}}},
      {"a write reaching the start of a kept range", {{0, 20, 4}, {0, 12, 8}, {0, 12, 12}}},
      {"past the end, then over the old end", {{0, 60, 10}, {0, 50, 30}, {0, 70, 4}}},
      {"two files, interleaved", {{0, 0, 16}, {1, 8, 16}, {0, 8, 16}, {1, 0, 40}}},
      {"every byte, one at a time, then all of it", {{0, 63, 1}, {0, 0, 1}, {0, 31, 2}, {0, 0, 64}}},
      {"inside, then over the end", {{0, 0, 16}, {0, 60, 20}, {0, 0, 70}}},
      {"inside, then far past the end", {{0, 8, 8}, {0, 100, 4}, {1, 63, 1}, {1, 64, 1}}},
  };
  // Through pwrite, and stored through write maps mapped before the section
  // began, as a section of a view that goes on finds them (the old bytes then
  // come from the map, and a file's length is asked for only at its first
  // write past the map).
  for (bool mapped : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.label) + (mapped ? ", mapped" : ""));
      TempDir dir;
      const std::string paths[2] = {plat::JoinPath(dir.path(), "ta"), plat::JoinPath(dir.path(), "tb")};
      std::string was[2];
      for (int f = 0; f < 2; ++f) {
        was[f].resize(64);
        for (size_t i = 0; i < was[f].size(); ++i) was[f][i] = char('a' + (i * 7 + size_t(f) * 3) % 26);
        WriteFileBytes(paths[f], was[f]);
      }
      plat::File files[2] = {plat::OpenUnshared(paths[0], plat::Access::ReadWrite),
                             plat::OpenUnshared(paths[1], plat::Access::ReadWrite)};
      ASSERT_TRUE(files[0].IsOpen() && files[1].IsOpen());
      if (mapped) {
        files[0].AllowWriteMap();
        files[1].AllowWriteMap();
        plat::OpenWriteMaps(true);
        for (int f = 0; f < 2; ++f) ASSERT_EQ(files[f].WriteAt(was[f].data(), 1, 0), 1u);
        if (MapsHere(dir.path())) {
          ASSERT_EQ(files[0].MappedLength(), 64);
        }
      }
      core::SectionUndo().Begin(dir.path());
      char fill = '0';
      for (const Write& w : c.writes) {
        const std::string bytes(w.n, fill++);
        ASSERT_EQ(files[w.file].WriteAt(bytes.data(), bytes.size(), w.offset), bytes.size());
      }
      ASSERT_TRUE(core::SectionUndo().Undoable());
      EXPECT_TRUE(core::SectionUndo().RollBack());
      core::SectionUndo().End();
      plat::CloseWriteMaps();
      files[0].Close();
      files[1].Close();
      EXPECT_EQ(ReadFileBytes(paths[0]), was[0]);
      EXPECT_EQ(ReadFileBytes(paths[1]), was[1]);
    }
  }
}

// Two handles of one file, each with a map of its own length, and the file
// grown between sections by a handle outside them (another program's
// followed commit leaves the maps kept): a write inside either map leaves
// the length as it was, and the first one past a map still finds the
// length the section met.
TEST(SectionUndoTest, TwoMapsOfOneFileAndAGrowthBetweenSectionsRollBackWhole) {
  TempDir dir;
  const std::string path = plat::JoinPath(dir.path(), "ta");
  std::string dense(8192, 'a');
  for (size_t i = 0; i < dense.size(); ++i) dense[i] = char('a' + i * 7 % 26);
  WriteFileBytes(path, dense.substr(0, 64));
  plat::File a = plat::OpenUnshared(path, plat::Access::ReadWrite);
  plat::File b = plat::OpenUnshared(path, plat::Access::ReadWrite);
  plat::File other = plat::OpenUnshared(path, plat::Access::ReadWrite);
  ASSERT_TRUE(a.IsOpen() && b.IsOpen() && other.IsOpen());
  a.AllowWriteMap();
  b.AllowWriteMap();
  plat::OpenWriteMaps(true);
  ASSERT_EQ(a.WriteAt(dense.data(), 1, 0), 1u);  // maps 64 bytes
  plat::CloseWriteMaps();
  ASSERT_EQ(other.WriteAt(dense.data() + 64, 8192 - 64, 64), 8192u - 64);
  plat::OpenWriteMaps(false);
  ASSERT_EQ(b.WriteAt(dense.data(), 1, 0), 1u);  // maps 8192 bytes
  if (MapsHere(dir.path())) {
    ASSERT_TRUE(a.MappedLength() == 64 && b.MappedLength() == 8192);
  }
  const std::string was = ReadFileBytes(path);
  core::SectionUndo().Begin(dir.path());
  const struct {
    plat::File* file;
    int64_t offset;
    size_t n;
  } writes[] = {{&a, 0, 16}, {&b, 100, 16}, {&b, 8000, 100}, {&a, 30, 40}, {&a, 8300, 8}};
  char fill = '0';
  for (const auto& w : writes) {
    const std::string bytes(w.n, fill++);
    ASSERT_EQ(w.file->WriteAt(bytes.data(), bytes.size(), w.offset), bytes.size());
  }
  ASSERT_TRUE(core::SectionUndo().Undoable());
  EXPECT_TRUE(core::SectionUndo().RollBack());
  core::SectionUndo().End();
  plat::CloseWriteMaps();
  a.Close();
  b.Close();
  other.Close();
  EXPECT_EQ(ReadFileBytes(path), was);
}

// A length a handle was given before the section began (a record file
// measures outside sections too), or before a roll-back inside it, is not
// the one the section meets after: the file grew between, or the roll-back
// cut it back. The first write past the end finds the length anew, so the
// roll-back leaves the file as the section (or the roll-back) left it.
TEST(SectionUndoTest, ALengthAskedBeforeTheSectionOrARollBackIsAskedAgain) {
  for (bool beforeSection : {true, false}) {
    for (bool mapped : {false, true}) {
      SCOPED_TRACE(std::string(beforeSection ? "asked before the section" : "asked before a roll-back") +
                   (mapped ? ", mapped" : ""));
      TempDir dir;
      const std::string path = plat::JoinPath(dir.path(), "ta");
      std::string grown(8192, 'a');
      for (size_t i = 0; i < grown.size(); ++i) grown[i] = char('a' + i * 5 % 26);
      WriteFileBytes(path, grown.substr(0, 4096));
      plat::File f = plat::OpenUnshared(path, plat::Access::ReadWrite);
      plat::File other = plat::OpenUnshared(path, plat::Access::ReadWrite);
      ASSERT_TRUE(f.IsOpen() && other.IsOpen());
      if (mapped) {
        f.AllowWriteMap();
        other.AllowWriteMap();
        plat::OpenWriteMaps(true);
        ASSERT_EQ(f.WriteAt(grown.data(), 1, 0), 1u);  // a map of 4096 bytes
      }
      if (beforeSection) {
        ASSERT_EQ(f.End(), 4096);
        ASSERT_EQ(other.WriteAt(grown.data() + 4096, 4096, 4096), 4096u);
        core::SectionUndo().Begin(dir.path());
      } else {
        core::SectionUndo().Begin(dir.path());
        ASSERT_EQ(other.WriteAt(grown.data() + 4096, 4096, 4096), 4096u);
        ASSERT_EQ(f.End(), 8192);
        ASSERT_TRUE(core::SectionUndo().RollBack());
      }
      const std::string start = ReadFileBytes(path);
      ASSERT_EQ(start.size(), beforeSection ? 8192u : 4096u);
      ASSERT_EQ(f.WriteAt("past the end", 12, 8292), 12u);
      ASSERT_EQ(f.WriteAt("inside", 6, 10), 6u);
      ASSERT_TRUE(core::SectionUndo().Undoable());
      EXPECT_TRUE(core::SectionUndo().RollBack());
      core::SectionUndo().End();
      plat::CloseWriteMaps();
      f.Close();
      other.Close();
      EXPECT_EQ(ReadFileBytes(path), start);
    }
  }
}

// The anonymous files this process holds open in `folder` (a scratch file
// shows there as "#<inode> (deleted)", or under the name it was unlinked by).
int ScratchFilesIn(const std::string& folder) {
  int n = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
    if (!ec && target.rfind(folder + "/", 0) == 0 && target.find("(deleted)") != std::string::npos) ++n;
  }
  return n;
}

// A section that replaces more than the undo keeps in memory: an ordinary
// one can no longer be undone; a whole one (a script's own section, stopped
// after any length of work) keeps the rest in a scratch file on the
// company's disk and puts every byte back, the scratch gone afterwards.
TEST(SectionUndoTest, AWholeSectionRollsBackPastWhatMemoryKeeps) {
  constexpr size_t kBig = core::CSectionUndo::kMaxBytes + (2u << 20);
  constexpr size_t kStep = 512u << 10;
  for (bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "whole" : "ordinary");
    TempDir dir;
    const std::string paths[2] = {plat::JoinPath(dir.path(), "big"), plat::JoinPath(dir.path(), "small")};
    std::string was[2] = {std::string(kBig, '\0'), std::string(4096, '\0')};
    for (int f = 0; f < 2; ++f) {
      for (size_t i = 0; i < was[f].size(); ++i) was[f][i] = char('a' + (i * 7 + i / 4093 + size_t(f)) % 26);
      WriteFileBytes(paths[f], was[f]);
    }
    plat::File big = plat::OpenUnshared(paths[0], plat::Access::ReadWrite);
    plat::File small = plat::OpenUnshared(paths[1], plat::Access::ReadWrite);
    ASSERT_TRUE(big.IsOpen() && small.IsOpen());
    core::SectionUndo().Begin(dir.path(), whole);
    // A small write kept in memory, every byte of the big file, a part of
    // it again, a growth past its end, and small writes once memory is full.
    std::string bytes(kStep, 'X');
    ASSERT_EQ(small.WriteAt("early", 5, 100), 5u);
    for (size_t at = 0; at < kBig; at += kStep) {
      bytes.assign(kStep, char('A' + at / kStep % 26));
      ASSERT_EQ(big.WriteAt(bytes.data(), kStep, int64_t(at)), kStep);
    }
    ASSERT_EQ(big.WriteAt(bytes.data(), kStep, int64_t(kBig - kStep / 2)), kStep);
    ASSERT_EQ(big.WriteAt(bytes.data(), 1000, 12345), 1000u);
    ASSERT_EQ(small.WriteAt("late", 4, 4000), 4u);
    ASSERT_EQ(small.WriteAt("past the end", 12, 5000), 12u);
    EXPECT_EQ(core::SectionUndo().Undoable(), whole);
    if (whole) {
      EXPECT_EQ(ScratchFilesIn(dir.path()), 1) << "what passed memory is not kept on the company's disk";
    }
    EXPECT_EQ(core::SectionUndo().RollBack(), whole);
    core::SectionUndo().End();
    EXPECT_EQ(ScratchFilesIn(dir.path()), 0) << "the scratch file outlives the section";
    big.Close();
    small.Close();
    if (!whole) continue;
    EXPECT_TRUE(ReadFileBytes(paths[0]) == was[0]) << "the big file differs after the roll-back";
    EXPECT_EQ(ReadFileBytes(paths[1]), was[1]);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"big", "small"}));
  }
}

// The disk refuses the scratch file (full, or a folder that takes no new
// file) once memory is full: a whole section refuses the write it cannot
// keep, as the disk refuses a write, and stays undoable up to it; an
// ordinary one writes on and can no longer be undone.
std::string undoScratchRefusedIn;
bool UndoRefuseScratch(const plat::File& file, int64_t, size_t) { return file.Path() == undoScratchRefusedIn; }

TEST(SectionUndoTest, AWholeSectionRefusesTheWriteItCannotKeep) {
  for (bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "whole" : "ordinary");
    TempDir dir;
    const std::string path = plat::JoinPath(dir.path(), "books");
    const std::string was(64u << 10, 'a');
    WriteFileBytes(path, was);
    plat::File books = plat::OpenUnshared(path, plat::Access::ReadWrite);
    ASSERT_TRUE(books.IsOpen());
    core::SectionUndo().memoryBytes = 8u << 10;
    undoScratchRefusedIn = dir.path();
    plat::SetWriteFault(&UndoRefuseScratch);
    core::SectionUndo().Begin(dir.path(), whole);
    const std::string chunk(4u << 10, 'Z');
    EXPECT_EQ(books.WriteAt(chunk.data(), chunk.size(), 0), chunk.size()) << "kept in memory";
    EXPECT_EQ(books.WriteAt(chunk.data(), chunk.size(), 4096), chunk.size()) << "kept in memory";
    // Memory is full: what this write replaces needs the scratch file.
    const size_t past = books.WriteAt(chunk.data(), chunk.size(), 16384);
    EXPECT_EQ(past, whole ? 0u : chunk.size());
    // A range kept already needs nothing more: written in both.
    EXPECT_EQ(books.WriteAt("again", 5, 100), 5u);
    EXPECT_TRUE(core::SectionUndo().Undoable() == whole);
    EXPECT_EQ(core::SectionUndo().RollBack(), whole);
    core::SectionUndo().End();
    plat::SetWriteFault(nullptr);
    core::SectionUndo().memoryBytes = core::CSectionUndo::kMaxBytes;
    books.Close();
    if (whole) {
      EXPECT_TRUE(ReadFileBytes(path) == was) << "the roll-back left a change";
    }
  }
}

}  // namespace
