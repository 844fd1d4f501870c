// The "barcode" file: the format saved as its only record and read back; a
// file without its record gives the defaults and a message, not a stop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "core/company/global.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"
#include "vouprint/barcode/stickerstore.h"

namespace vouprint {
namespace {

class StickerStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { core::Global().SetCompanyPath(folder.path()); }
  void TearDown() override { core::Global().SetCompanyPath(""); }
  std::vector<uint8_t> FileBytes() {
    std::ifstream in(folder / "barcode", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  testing_support::TempDir folder;
  testing_support::ScriptedHost host;
};

TEST_F(StickerStoreTest, SavedFormatIsTheOnlyRecordAndReadsBack) {
  StickerFmt f;
  SetStickerDefaults(f);
  f.width = 250;
  f.printer = "Labels";
  f.lines[0][2] = {-10, "Arial", 255, 8, "SalePrice", 0};
  ASSERT_EQ(SaveStickerFmt(f), 1);
  std::vector<uint8_t> expected(kStickerFmtSize);
  EncodeStickerFmt(f, expected.data());
  EXPECT_EQ(FileBytes(), expected);
  // Saving again replaces the record: still one record.
  f.height = 90;
  ASSERT_EQ(SaveStickerFmt(f), 1);
  EXPECT_EQ(FileBytes().size(), size_t(kStickerFmtSize));
  StickerFmt g;
  ASSERT_EQ(LoadStickerFmt(g), 1);
  EXPECT_EQ(g.width, 250);
  EXPECT_EQ(g.height, 90);
  EXPECT_EQ(g.printer, "Labels");
  EXPECT_EQ(g.lines[0][2].text, "SalePrice");
  EXPECT_TRUE(host.seen().empty());
}

TEST_F(StickerStoreTest, MissingFileLeavesTheFormatAlone) {
  StickerFmt f;
  f.width = 123;
  EXPECT_EQ(LoadStickerFmt(f), 0);
  EXPECT_EQ(f.width, 123);
  EXPECT_TRUE(host.seen().empty());
}

TEST_F(StickerStoreTest, BarcodeFileWithoutRecordGivesDefaultsAndMessage) {
  for (size_t size : {size_t(0), size_t(1000)}) {
    { std::ofstream(folder / "barcode", std::ios::binary) << std::string(size, 'x'); }
    StickerFmt f;
    f.width = 123;
    host.ExpectMessage(kMsgStickerNoRecord);
    EXPECT_EQ(LoadStickerFmt(f), 0) << size;
    EXPECT_EQ(f.width, 300) << size;
    EXPECT_EQ(f.lineCount, 3) << size;
  }
  EXPECT_EQ(host.MessageIds(), (std::vector<int>{kMsgStickerNoRecord, kMsgStickerNoRecord}));
}

// A disk that refuses the write (a file-size limit makes writes past it come
// up short, as a full disk does): the save fails and the format saved before
// stays whole, instead of the file being replaced by a cut record.
TEST_F(StickerStoreTest, RefusedWriteReplacedTheSavedFormatWithNone) {
  StickerFmt f;
  SetStickerDefaults(f);
  f.width = 250;
  ASSERT_EQ(SaveStickerFmt(f), 1);
  const std::vector<uint8_t> before = FileBytes();
  f.width = 111;
  {
    const auto old = signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit lower = saved;
    lower.rlim_cur = kStickerFmtSize / 2;
    setrlimit(RLIMIT_FSIZE, &lower);
    const int result = SaveStickerFmt(f);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, old);
    EXPECT_EQ(result, 0);
  }
  EXPECT_EQ(FileBytes(), before);
  StickerFmt g;
  ASSERT_EQ(LoadStickerFmt(g), 1);
  EXPECT_EQ(g.width, 250);
  EXPECT_TRUE(host.seen().empty());
  // The next save, with room, goes through.
  ASSERT_EQ(SaveStickerFmt(f), 1);
  ASSERT_EQ(LoadStickerFmt(g), 1);
  EXPECT_EQ(g.width, 111);
}

}  // namespace
}  // namespace vouprint
