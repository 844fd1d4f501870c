// Voucher formats with extreme numbers: every field of every record kind at
// 0, -1, INT_MAX, INT_MIN and large values, through the file (saved and read
// back within the format's limits) and through text, compressed-text and
// HTML output (each copy ends, with bounded output and no crash).
#include <sys/stat.h>

#include "platform/sys/codec.h"
#include "tests/vouprint/format_fuzz.h"
#include "tests/vouprint/print_fixture.h"
#include "model/vouchers/store/vouleave.h"

using vouprint::VPrnFmt;

namespace {

// The limits of a format as the format options and the HTML dialog give them.
void ExpectWithinLimits(const VPrnFmt& f, const std::string& what) {
  auto in = [&](int32_t v, int32_t lo, int32_t hi, const std::string& name) {
    EXPECT_TRUE(v >= lo && v <= hi) << what << ": " << name << " = " << v;
  };
  in(f.width, 0, 2500, "width");
  in(f.height, -1, 1500, "height");
  in(f.tylHeight, 0, 1500, "tylHeight");
  in(f.xOffset, 0, 2500, "xOffset");
  in(f.nHtmlDet, 0, 999, "nHtmlDet");
  in(f.nCopies, 1, 10, "nCopies");
  in(f.txtPrnType, 0, 2, "txtPrnType");
  in(f.titleFont.size, 0, 1000, "titleFont.size");
  in(f.totalFont.size, 0, 1000, "totalFont.size");
  for (const vouprint::VPrnColumn& c : f.column) in(c.width, 0, 2500, "column.width");
  std::vector<const vouprint::VPrnSection*> sections{&f.header, &f.footer, &f.headerFirst, &f.footerLast};
  for (const vouprint::VPrnSection& s : f.surface) sections.push_back(&s);
  for (const vouprint::VPrnSection* s : sections) {
    in(s->height, 0, 1500, "section.height");
    for (const vouprint::VPrnText& t : s->texts) {
      in(t.xPos, 0, 2500, "text.xPos");
      in(t.yPos, 0, 1500, "text.yPos");
      in(t.width, 0, 2500, "text.width");
      in(t.height, -1, 1500, "text.height");
      in(t.font.size, 0, 1000, "text.font.size");
    }
  }
}

}  // namespace

class FormatFuzzTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // Each spool file is taken and removed: a thousand copies would use up
    // the spool numbers.
    store.Out().sendText = [this](const std::string& path) {
      spools.push_back(testing_support::ReadFileBytes(path));
      std::remove(path.c_str());
      return 1;
    };
  }
  // Prints `f` from slot 0 as a voucher is printed after saving.
  void PrintFrom0(const VPrnFmt& f, const model::CVoucher& v) {
    store.Slot(0) = f;
    store.PrintVou(model::VouLeaving::JustSaved(v), 1);
  }
};

// Saved with one number at an extreme and read back: the file reads, and
// every coordinate, size and count lies within the format's limits.
TEST_F(FormatFuzzTest, EveryFieldAtExtremesReadsBackWithinLimits) {
  std::vector<std::pair<std::string, VPrnFmt>> cases;
  for (const format_fuzz::Field& field : format_fuzz::Fields())
    for (int32_t value : format_fuzz::kValues) {
      VPrnFmt f = format_fuzz::Base(vouprint::kFmtText, 5);
      field.set(f, value);
      cases.emplace_back(field.name + " = " + std::to_string(value), std::move(f));
    }
  // A store of 100 cases at a time, saved and read back whole.
  for (size_t first = 0; first < cases.size(); first += vouprint::CVouPrn::kSlots) {
    const size_t n = std::min(cases.size() - first, size_t(vouprint::CVouPrn::kSlots));
    for (size_t i = 0; i < n; ++i) store.Slot(int(i)) = cases[first + i].second;
    vouprint::CVouPrn back;
    ASSERT_EQ(back.Parse(store.Serialize()), 1) << cases[first].first;
    for (size_t i = 0; i < n; ++i) ExpectWithinLimits(back.Slot(int(i)), cases[first + i].first);
  }
}

// The counts of the fixed part at extremes: body sections and columns make
// the file damaged and refused, never read past its end; a section's text
// count there is not the one read (the strings part carries its own).
TEST_F(FormatFuzzTest, CountsAtExtremesInTheFileAreRefused) {
  using vouprint::VPrnSection;
  const struct {
    size_t at;
    bool refused;
  } counts[] = {{VPrnFmt::kOffNSurface, true},
                {VPrnFmt::kOffNColumn, true},
                {VPrnFmt::kOffHeader + 4, false},
                {VPrnFmt::kOffSurface + VPrnSection::kSize + 4, false}};
  for (const auto& c : counts) {
    for (int32_t value : {-1, INT32_MAX, INT32_MIN, 101, 1 << 24}) {
      store.Slot(0) = format_fuzz::Base(vouprint::kFmtText, 5);
      std::vector<uint8_t> bytes = store.Serialize();
      plat::PutI32(bytes.data(), c.at, value);
      vouprint::CVouPrn back;
      EXPECT_EQ(back.Parse(bytes), c.refused ? 0 : 1) << c.at << " = " << value;
      if (!c.refused) {
        EXPECT_EQ(back.Slot(0), store.Slot(0)) << c.at << " = " << value;
      }
    }
  }
}

// Printed with one number at an extreme (the slot as it stands, not read
// through the file): every copy ends, text pages stay within the widest and
// longest page, and an HTML page within its detail lines.
TEST_F(FormatFuzzTest, EveryFieldAtExtremesPrintsAndEnds) {
  const model::CVoucher v = Sales(3, 5);
  for (int32_t kind : {vouprint::kFmtText, vouprint::kFmtTextCompress, vouprint::kFmtHtml}) {
    for (const format_fuzz::Field& field : format_fuzz::Fields()) {
      for (int32_t value : format_fuzz::kValues) {
        const std::string what = std::to_string(kind) + " " + field.name + " = " + std::to_string(value);
        VPrnFmt f = format_fuzz::Base(kind, v.hdr.type);
        field.set(f, value);
        spools.clear();
        const size_t pagesBefore = pages.size();
        PrintFrom0(f, v);
        if (field.name == "appliesType" && value != 0) {  // applies to no voucher now
          EXPECT_TRUE(spools.empty() && pages.size() == pagesBefore) << what;
          continue;
        }
        if (kind == vouprint::kFmtHtml) {
          ASSERT_EQ(pages.size(), pagesBefore + 1) << what;
          struct stat st{};
          ASSERT_EQ(stat(pages.back().c_str(), &st), 0) << what;
          // Header, footer, at most 999 detail or blank rows of a page, each
          // part at most 1,000 characters escaped to no more than 6 each.
          EXPECT_LT(st.st_size, 4 * 1000 * 6 * 1000) << what;
          std::remove(pages.back().c_str());
          pages.pop_back();
        } else {
          ASSERT_EQ(spools.size(), 1u) << what;
          size_t lines = 0, at = 0;
          for (size_t end; (end = spools[0].find("\r\n", at)) != std::string::npos; at = end + 2, ++lines)
            EXPECT_LE(end - at, size_t(2500 * 8)) << what;  // a character and its attribute codes
          EXPECT_GT(lines, 0u) << what;
        }
      }
    }
  }
}
