// Saved-browser files: the byte layout, reads bounded by the file, the
// temporary left by an interrupted write, numbers claimed by two savers at
// once, names found without case, and periods moved into the current year.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "browsers/svbr_file.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "tests/support/temp_dir.h"

namespace {

using browsers::SvBrFile;
using testing_support::TempDir;

// The layout test counts bytes from these values: a header of four characters, an empty footer and
// two columns. Changing any of them changes the expected file size.
SvBrFile Sample(const std::string& name) {
  SvBrFile f;
  f.SetText(browsers::kSvName, browsers::kSvNameSize, name);
  f.SetText(browsers::kSvScript, browsers::kSvScriptSize, "browse");
  f.SetInt(browsers::kSvBrowserId, 7);
  f.SetInt(browsers::kSvSortKeys, 2);
  f.header = "Head";
  f.footer = "";
  f.cols = {{1, 0, 120, 10}, {0x40000, 1, 80, 8}};
  return f;
}

// A file as bytes: magic, version, record size and the rest.
std::string Bytes(int32_t recSize, const std::string& rest, int32_t colCount) {
  // Twelve bytes of magic, version and record size come before the record. The rest stays zero
  // unless set below.
  std::string b(12 + size_t(recSize), '\0');
  auto* p = reinterpret_cast<uint8_t*>(b.data());
  plat::PutU32(p, 0, browsers::kSvBrMagic);
  plat::PutI32(p, 4, 3);
  plat::PutI32(p, 8, recSize);
  // The column count is the four bytes at offset 88 of the record, so only a record of 92 bytes or
  // more has room for it. The name has a similar guard.
  if (recSize >= 92) plat::PutI32(p, 12 + browsers::kSvColCount, colCount);
  if (recSize >= 30) std::memcpy(p + 12 + browsers::kSvName, "Short", 5);
  return b + rest;
}

TEST(SvBrFileTest, WritesTheLayoutAndReadsItBack) {
  TempDir dir;
  const std::string path = browsers::SvBrPath(dir.path(), 12);
  // The number is padded to four digits.
  EXPECT_EQ(path, dir / "svbr0012");
  ASSERT_EQ(browsers::SvBrWrite(path, Sample("Debtors 30 days")), 1);
  // A negative size means no such file: the temporary has become the real file and is not left
  // beside it.
  EXPECT_LT(plat::FileSize(path + ".$$$"), 0);
  const std::string bytes = testing_support::ReadFileBytes(path);
  // 12 + 3400 + (4 + 4) + (4 + 0) + 2 x 16.
  ASSERT_EQ(bytes.size(), 12u + 3400u + 8u + 4u + 32u);
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  EXPECT_EQ(plat::GetU32(p, 0), 0x57CCE321u);
  EXPECT_EQ(plat::GetI32(p, 8), 3400);
  EXPECT_EQ(plat::GetI32(p, 12 + 88), 2);  // column count
  // 3412 is the 12 leading bytes plus the record of 3400. The header text follows its own length.
  EXPECT_EQ(plat::GetI32(p, 3412), 4);     // header length
  EXPECT_EQ(bytes.substr(3416, 4), "Head");
  SvBrFile f;
  ASSERT_EQ(browsers::SvBrRead(path, f), 1);
  EXPECT_EQ(f.Name(), "Debtors 30 days");
  EXPECT_EQ(f.Text(browsers::kSvScript, browsers::kSvScriptSize), "browse");
  EXPECT_EQ(f.header, "Head");
  ASSERT_EQ(f.cols.size(), 2u);
  EXPECT_EQ(f.cols[1].flags, 0x40000);
  EXPECT_EQ(f.cols[0].pixelWidth, 120);
}

TEST(SvBrFileTest, AShortRecordReadsWithSortKeysCleared) {
  TempDir dir;
  const std::string path = dir / "svbr0000";
  // The eight zero bytes are the lengths of an empty header and an empty footer.
  testing_support::WriteFileBytes(path, Bytes(100, std::string(8, '\0'), 0));
  SvBrFile f;
  ASSERT_EQ(browsers::SvBrRead(path, f), 1);
  EXPECT_EQ(f.Name(), "Short");
  // Each key takes eight bytes, a column and a direction. -1 marks an unused key, whereas 0 would
  // name the first column.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(f.Int(browsers::kSvSortKeys + 8 * size_t(k)), -1);
}

TEST(SvBrFileTest, DamagedFilesAreRefused) {
  TempDir dir;
  const std::string path = dir / "svbr0001";
  // Each case damages one thing, so a refusal points to one check. The lengths are built with an
  // explicit size of 4 because a plain literal would end at its first zero byte. The huge count,
  // at 16 bytes a column, would overflow a 32-bit product.
  const struct { const char* what; std::string bytes; } cases[] = {
      {"record larger than 3400", Bytes(3404, std::string(8, '\0'), 0)},
      {"header longer than the file", Bytes(100, std::string("\xff\xff\x00\x00", 4), 0)},
      {"negative header length", Bytes(100, std::string("\xff\xff\xff\xff", 4), 0)},
      {"more columns than bytes", Bytes(100, std::string(8, '\0') + std::string(16, '\0'), 2)},
      {"huge column count", Bytes(100, std::string(8, '\0'), 0x7fffffff)},
      {"cut in the record", Bytes(3400, "", 0).substr(0, 2000)},
      {"bad magic", "XXXX" + Bytes(100, std::string(8, '\0'), 0).substr(4)},
  };
  for (const auto& k : cases) {
    testing_support::WriteFileBytes(path, k.bytes);
    SvBrFile f;
    EXPECT_EQ(browsers::SvBrRead(path, f), 0) << k.what;
  }
}

TEST(SvBrFileTest, AFileLeftOnlyUnderItsTemporaryNameStillOpens) {
  TempDir dir;
  const std::string path = dir / "svbr0003";
  ASSERT_EQ(browsers::SvBrWrite(path, Sample("Cash flow")), 1);
  // Puts the folder in the state of a write that stopped before its final rename.
  ASSERT_TRUE(plat::RenameFile(path, path + ".$$$"));
  SvBrFile f;
  ASSERT_EQ(browsers::SvBrRead(path, f), 1);
  EXPECT_EQ(f.Name(), "Cash flow");
  // Its number stays taken.
  EXPECT_EQ(browsers::SvBrClaim(dir.path()), 0);
  EXPECT_EQ(browsers::SvBrClaim(dir.path()), 1);
  EXPECT_EQ(browsers::SvBrClaim(dir.path()), 2);
  EXPECT_EQ(browsers::SvBrClaim(dir.path()), 4);
}

TEST(SvBrFileTest, TwoSaversAtOnceKeepBothFiles) {
  TempDir dir;
  constexpr int kSavers = 8;
  int numbers[kSavers];
  std::vector<std::thread> savers;
  for (int i = 0; i < kSavers; ++i)
    savers.emplace_back([&, i] {
      // Each thread writes only its own element of `numbers`, so the array needs no lock. It is
      // read after the joins.
      numbers[i] = browsers::SvBrClaim(dir.path());
      if (numbers[i] >= 0) browsers::SvBrWrite(browsers::SvBrPath(dir.path(), numbers[i]), Sample("B" + std::to_string(i)));
    });
  for (auto& t : savers) t.join();
  std::set<int> distinct(numbers, numbers + kSavers);
  EXPECT_EQ(distinct.size(), size_t(kSavers));
  for (int i = 0; i < kSavers; ++i) {
    SvBrFile f;
    // Distinct numbers alone would not show that the contents survived, so every file is read back
    // and must hold the name its own thread saved.
    ASSERT_EQ(browsers::SvBrRead(browsers::SvBrPath(dir.path(), numbers[i]), f), 1);
    EXPECT_EQ(f.Name(), "B" + std::to_string(i));
  }
}

TEST(SvBrFileTest, NamesAreFoundWithoutCase) {
  TempDir dir;
  ASSERT_EQ(browsers::SvBrWrite(browsers::SvBrPath(dir.path(), 4), Sample("Stock Summary")), 1);
  ASSERT_EQ(browsers::SvBrWrite(browsers::SvBrPath(dir.path(), 9), Sample("Sales Register")), 1);
  EXPECT_EQ(browsers::SvBrFindByName(dir.path(), "stock summary"), 4);
  EXPECT_EQ(browsers::SvBrFindByName(dir.path(), "SALES REGISTER"), 9);
  // The whole name must match. The start of "Sales Register" is not enough.
  EXPECT_EQ(browsers::SvBrFindByName(dir.path(), "Sales"), -1);
}

TEST(SvBrFileTest, PeriodsMoveIntoTheCurrentYear) {
  // The company context is global, so it is kept here and put back at the end. The checks between
  // are EXPECTs, which do not leave the test early.
  core::CompanyContext saved = core::CompanyCtx();
  core::CompanyCtx().firstMonth = 3;  // years run from April
  const int32_t cur = 27;              // April, two years later
  SvBrFile f;
  // Months count from 0 and run on across years: 3 is April and 5 June. The start of the current
  // year, 27, lies 24 months later, so April to June becomes 27 to 29 with the days unchanged.
  f.SetInt(browsers::kSvFrom, core::MakeDate(3, 1));
  f.SetInt(browsers::kSvTo, core::MakeDate(5, 30));
  int32_t from = 0, to = 0;
  browsers::SvBrMovePeriod(f, core::MakeDate(28, 9), cur, from, to);
  EXPECT_EQ(from, core::MakeDate(27, 1));
  EXPECT_EQ(to, core::MakeDate(29, 30));
  // January to June crosses the April start: kept as saved.
  f.SetInt(browsers::kSvFrom, core::MakeDate(0, 1));
  browsers::SvBrMovePeriod(f, core::MakeDate(28, 9), cur, from, to);
  EXPECT_EQ(from, core::MakeDate(0, 1));
  EXPECT_EQ(to, core::MakeDate(5, 30));
  // An as-on browser opens on the working date.
  f.SetInt(browsers::kSvAsOn, 1);
  browsers::SvBrMovePeriod(f, core::MakeDate(28, 9), cur, from, to);
  EXPECT_EQ(from, core::MakeDate(28, 9));
  EXPECT_EQ(to, core::MakeDate(28, 9));
  core::CompanyCtx() = saved;
}

}  // namespace
