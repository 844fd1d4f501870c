// The report format record: default bytes at their offsets, round trip, and
// the page arithmetic of text printers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/sys/codec.h"
#include "printing/rptformat.h"

namespace {

using printing::RptFormat;

TEST(RptFormatTest, DefaultBytes) {
  std::vector<uint8_t> buf(printing::kRptOptSize, 0xAA);
  RptFormat f0 = printing::DefaultRptFormat(0), f1 = printing::DefaultRptFormat(1);
  f0.Store(buf.data());
  f1.Store(buf.data() + RptFormat::kSize);
  const uint8_t* p = buf.data();
  struct Field {
    size_t off;
    int32_t want;
  } fields[] = {
      {0, 0}, {4, 9}, {8, 1}, {12, -3}, {16, 800}, {20, 1100}, {28, 0xFFFFFF}, {32, 0xFFFFFF}, {36, 0xC0C0C0},
      {56, 0}, {60, 72}, {64, 2}, {120, -10}, {168, 3}, {172, 1}, {176, 2}, {180, 2},
      {184, 6},                     // first-page header: 6 lines
      {13508, 4}, {26832, 2}, {40156, -1},
      {53480, 6}, {53484, 0}, {53492, 0}, {53496, 1}, {53500, 1},
      // The letterhead format.
      {53504 + 184, -1}, {53504 + 13508, 4}, {53504 + 26832, 0}, {53504 + 40156, -1},
  };
  for (const Field& f : fields) EXPECT_EQ(plat::GetI32(p, f.off), f.want) << f.off;
  EXPECT_EQ(std::memcmp(p + 124, "Arial\0", 6), 0);
  EXPECT_EQ(p[24], 0);
  EXPECT_EQ(p[25], 0);
  // Band 0 line 0 (at 184 + 4): right cell "{cname}" size -12.
  EXPECT_EQ(plat::GetI32(p, 188 + 288), -12);
  EXPECT_EQ(std::memcmp(p + 188 + 288 + 56, "{cname}\0", 8), 0);
  // Band 0 line 4: centre "{rptName}".
  EXPECT_EQ(std::memcmp(p + 188 + 4 * 444 + 144 + 56, "{rptName}\0", 10), 0);
  // Band 2 line 1: right "Page : {pgno}".
  EXPECT_EQ(std::memcmp(p + 26836 + 444 + 288 + 56, "Page : {pgno}\0", 14), 0);
  // Letterhead band 1 line 2 has a bottom border.
  EXPECT_EQ(plat::GetI32(p, 53504 + 13512 + 2 * 444 + 436), 2);
  RptFormat back;
  back.Load(p + RptFormat::kSize);
  EXPECT_EQ(back, f1);
}

TEST(RptFormatTest, TextPageOfTheDefaults) {
  RptFormat f = printing::DefaultRptFormat(0);
  printing::TextPageMetrics m;
  printing::MeasureTextPage(f, false, m);
  EXPECT_EQ(m.columns, 80 - 7 - 2);
  EXPECT_EQ(m.bodyLines, 72 - 6 - 2 - 3 - 3);
  printing::MeasureTextPage(f, true, m);
  EXPECT_EQ(m.columns, 136 - 12 - 4);
  EXPECT_EQ(m.leftChars, 12);
  f.economy = 1;
  printing::MeasureTextPage(f, false, m);
  EXPECT_EQ(m.bodyLines, 144 - 6 - 2 - 6 - 6);
  f.economy = 0;
  f.continuous = 0;
  printing::MeasureTextPage(f, false, m);
  EXPECT_EQ(m.bodyLines, 57);  // room for the form feed
  f.pageLen = -1;
  printing::MeasureTextPage(f, false, m);
  EXPECT_EQ(m.bodyLines, -1);
}

TEST(RptFormatTest, FootersReserveTheLargerHeight) {
  RptFormat f = printing::DefaultRptFormat(0);
  f.bands[3].count = 3;
  int h[4];
  printing::TextBandHeights(f, h);
  EXPECT_EQ(h[2], 3);
  EXPECT_EQ(h[3], 3);
  f.bands[0].count = -1;  // the header serves the first page
  printing::TextBandHeights(f, h);
  EXPECT_EQ(h[0], 4);
}

}  // namespace
