// The trailer of backup archives: offsets, the lengths a reader accepts, the
// unsigned backup time, and the texts of a restore-list row.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "exchange/bkuinfo.h"
#include "exchange/restore_list.h"
#include "tests/support/temp_dir.h"

namespace {

using exchange::BkuInfo;
using testing_support::TempDir;

uint32_t At(const std::string& b, size_t off) {
  auto u = [&](size_t i) { return uint32_t(uint8_t(b[off + i])); };
  return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}

BkuInfo Sample() {
  BkuInfo i;
  i.name = "Sample Traders";
  i.version = 901133;
  i.backupTime = 0xF0000000u;  // 2097: beyond a signed 32-bit time
  i.baseYear = 2005;
  i.lastMonth = 27;
  i.dateFormat = 0;
  i.lastVouDate = (27 << 8) | 4;
  i.magic = 567891;
  return i;
}

TEST(BkuInfo, FieldsSitAtTheirOffsets) {
  uint8_t raw[BkuInfo::kSize];
  Sample().Encode(raw);
  const std::string b(reinterpret_cast<char*>(raw), sizeof raw);
  EXPECT_EQ(b.substr(0, 15), std::string("Sample Traders\0", 15));
  EXPECT_EQ(At(b, 52), 901133u);
  EXPECT_EQ(At(b, 56), 0u);
  EXPECT_EQ(At(b, 60), 0xF0000000u);
  EXPECT_EQ(At(b, 64), 2005u);
  EXPECT_EQ(At(b, 68), 27u);
  EXPECT_EQ(At(b, 72), 0u);
  EXPECT_EQ(At(b, 76), uint32_t((27 << 8) | 4));
  EXPECT_EQ(At(b, 80), 567891u);
}

// A file of some zip-like bytes, `n` trailer bytes and the uint32 `len`;
// the trailer's magic `magic`.
std::string Archive(size_t n, uint32_t len, int32_t magic = BkuInfo::kMagic) {
  uint8_t raw[BkuInfo::kSize + 1] = {};
  BkuInfo sample = Sample();
  sample.magic = magic;
  sample.Encode(raw);
  raw[BkuInfo::kSize] = 0x77;  // an 85th byte
  std::string b = "PK\x05\x06 not really a zip";
  b.append(reinterpret_cast<char*>(raw), n);
  for (int i = 0; i < 4; ++i) b.push_back(char((len >> (8 * i)) & 0xFF));
  return b;
}

struct LengthCase {
  size_t bytes;
  uint32_t len;
  int ok;
  uint32_t time;     // expected backup time when read
  int32_t baseYear;  // expected base year when read
  int32_t magic = BkuInfo::kMagic;
};

class TrailerLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(TrailerLength, ReadsAsFarAsItGoes) {
  const LengthCase& c = GetParam();
  TempDir dir;
  BkuInfo info;
  info.baseYear = 99;
  testing_support::WriteFileBytes(dir / "a.bku", Archive(c.bytes, c.len, c.magic));
  EXPECT_EQ(exchange::ReadBkuInfo(dir / "a.bku", info), c.ok);
  if (!c.ok) {
    EXPECT_EQ(info.name, "") << "nothing of a refused trailer is kept";
    return;
  }
  EXPECT_EQ(info.name, "Sample Traders");
  EXPECT_EQ(info.backupTime, c.time);
  EXPECT_EQ(info.baseYear, c.baseYear);
  EXPECT_EQ(info.magic, c.bytes == 84 ? 567891 : 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, TrailerLength,
                         ::testing::Values(LengthCase{84, 84, 1, 0xF0000000u, 2005},
                                           LengthCase{64, 64, 1, 0xF0000000u, 0},
                                           LengthCase{60, 60, 1, 0, 0},
                                           LengthCase{52, 52, 1, 0, 0},
                                           LengthCase{84, 0, 0, 0, 0},
                                           LengthCase{85, 85, 0, 0, 0},
                                           LengthCase{10, 5000, 0, 0, 0},
                                           // Lengths that cut a field: read one byte off, the
                                           // backup time read as 2094.
                                           LengthCase{83, 83, 0, 0, 0},
                                           LengthCase{62, 62, 0, 0, 0},
                                           LengthCase{20, 20, 0, 0, 0},
                                           // A whole trailer without its magic.
                                           LengthCase{84, 84, 0, 0, 0, 0},
                                           LengthCase{84, 84, 0, 0, 0, 567892}),
                         [](const ::testing::TestParamInfo<LengthCase>& info) {
                           return "Bytes" + std::to_string(info.param.bytes) + "Length" +
                                  std::to_string(info.param.len) +
                                  (info.param.magic == BkuInfo::kMagic ? "" : "Magic" + std::to_string(info.param.magic));
                         });

TEST(BkuInfo, ShortMissingAndAppendedFiles) {
  TempDir dir;
  BkuInfo info;
  testing_support::WriteFileBytes(dir / "short.bku", "\x54\x00");
  EXPECT_EQ(exchange::ReadBkuInfo(dir / "short.bku", info), 0);
  EXPECT_EQ(exchange::ReadBkuInfo(dir / "missing.bku", info), 0);
  testing_support::WriteFileBytes(dir / "z.bku", "zipbytes");
  ASSERT_EQ(exchange::AppendBkuInfo(dir / "z.bku", Sample()), 1);
  const std::string b = testing_support::ReadFileBytes(dir / "z.bku");
  ASSERT_EQ(b.size(), 8u + 84u + 4u);
  EXPECT_EQ(b.substr(0, 8), "zipbytes");
  EXPECT_EQ(At(b, b.size() - 4), 84u);
  ASSERT_EQ(exchange::ReadBkuInfo(dir / "z.bku", info), 1);
  EXPECT_EQ(info.backupTime, 0xF0000000u);
}

// A link or a pipe planted where an archive is listed: the link was followed
// to another file's trailer, and a pipe would hold the listing for ever.
TEST(BkuInfo, LinkOrPipeInPlaceOfAnArchiveWasRead) {
  TempDir dir;
  BkuInfo info;
  testing_support::WriteFileBytes(dir / "real.bku", "zipbytes");
  ASSERT_EQ(exchange::AppendBkuInfo(dir / "real.bku", Sample()), 1);
  ASSERT_EQ(symlink((dir / "real.bku").c_str(), (dir / "link.bku").c_str()), 0);
  EXPECT_EQ(exchange::ReadBkuInfo(dir / "link.bku", info), 0);
  ASSERT_EQ(mkfifo((dir / "pipe.bku").c_str(), 0600), 0);
  EXPECT_EQ(exchange::ReadBkuInfo(dir / "pipe.bku", info), 0);
  EXPECT_EQ(exchange::ReadBkuInfo(dir / "real.bku", info), 1);
}

TEST(RestoreRow, ColumnTextsOfATrailer) {
  BkuInfo i = Sample();
  i.backupTime = 0;
  auto t = exchange::RestoreRowTexts("ABCDE.bku", i);
  EXPECT_EQ(t[0], "Sample Traders");
  EXPECT_EQ(t[1], "2005-2007");
  EXPECT_EQ(t[2], "05/04/2007");  // month index 27 = April 2007, day byte 4 = the 5th
  EXPECT_EQ(t[3], "ABCDE.cmp");
  // No backup time: not 01/01/1970, but the last date of its data.
  EXPECT_EQ(t[4], "05/04/2007");
  i.dateFormat = 1;
  EXPECT_EQ(exchange::RestoreRowTexts("LONGCOMPANYNAME.bku", i)[2], "04/05/2007");
  EXPECT_EQ(exchange::RestoreRowTexts("LONGCOMPANYNAME.bku", i)[3], "LONGCOMP.cmp");
}

// A date format word other than 0 and 1 wrote the list's dates month first,
// where the company shows them (and the restore's question on that word
// says) day first.
TEST(RestoreRow, DateFormatOutsideItsRulesShowsDatesDayFirst) {
  BkuInfo i = Sample();
  for (const int32_t format : {2, 7, -1, 2147483647}) {
    i.dateFormat = format;
    const auto t = exchange::RestoreRowTexts("ABCDE.bku", i);
    EXPECT_EQ(t[2], "05/04/2007") << format;
    EXPECT_EQ(t[2], exchange::FormatDmy(5, 4, 2007, 0)) << format;
  }
}

// A damaged header's base year and last month: "2147483647--1968526679"
// came of an overflowing sum (under the sanitizers the program stopped);
// a year no date can show is said in words.
TEST(RestoreRow, YearsOutOfRangeAreSaidInWords) {
  const struct {
    int32_t baseYear, lastMonth, lastVouDate;
    const char* years;
    const char* upTo;
  } cases[] = {
      {2005, 27, (27 << 8) | 4, "2005-2007", "05/04/2007"},
      {2147483647, 2147483647, 2147483647, "(years out of range)", "(a date out of range)"},
      {2005, 2147483647, 2147483647, "(years out of range)", "(a date out of range)"},
      {-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, "(years out of range)", "(a date out of range)"},
      {9999, 11, (11 << 8) | 30, "9999-9999", "31/12/9999"},
      {9999, 12, (12 << 8), "(years out of range)", "(a date out of range)"},
      {0, 24, 0, "(years out of range)", "(a date out of range)"},
      {1, 0, 0, "1-1", "01/01/0001"},
  };
  for (const auto& c : cases) {
    BkuInfo i = Sample();
    i.baseYear = c.baseYear;
    i.lastMonth = c.lastMonth;
    i.lastVouDate = c.lastVouDate;
    const auto row = exchange::RestoreRowTexts("ABCDE.bku", i);
    EXPECT_EQ(row[1], c.years) << c.baseYear << " " << c.lastMonth;
    EXPECT_EQ(row[2], c.upTo) << c.baseYear << " " << c.lastVouDate;
  }
}

TEST(RestoreRow, BackupDateAfter2038IsNotNegative) {
  BkuInfo i = Sample();
  setenv("TZ", "UTC", 1);
  tzset();
  i.backupTime = 0xF0000000u;  // 2097-08-05 UTC
  EXPECT_EQ(exchange::RestoreRowTexts("A.bku", i)[4], "05/08/2097");
}

}  // namespace
