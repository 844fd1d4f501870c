// Voucher formats on page printers with one number at an extreme: every
// field of every record kind at 0, -1, INT_MAX, INT_MIN and large values,
// printed as it stands in the slot; every copy ends on a bounded number of
// sheets, with no crash.
#include <gtest/gtest.h>

#include "model/vouchers/buffer/voucher.h"
#include "tests/support/scripted_host.h"
#include "tests/vouprint/format_fuzz.h"
#include "vouprint/layout.h"
#include "vouprint/page/graphic_device.h"

namespace {

TEST(GraphicFuzz, EveryFieldAtExtremesPrintsOnPagesAndEnds) {
  testing_support::ScriptedHost host;
  model::CVoucher v(0);
  v.hdr.type = 1;
  v.hdr.vNum = "J-9";
  v.hdr.cASplit = 3;
  for (int i = 0; i < 3; ++i) v.lines[size_t(i)].amt = i % 2 ? -5 : 5;
  for (const format_fuzz::Field& field : format_fuzz::Fields()) {
    for (int32_t value : format_fuzz::kValues) {
      const std::string what = field.name + " = " + std::to_string(value);
      vouprint::VPrnFmt f = format_fuzz::Base(vouprint::kFmtGraphic, v.hdr.type);
      field.set(f, value);
      printing::PrnCtx ctx;
      printing::ClearPrnCtx(ctx);
      ctx.voucher = &v;
      size_t sheets = 0;
      bool finished = false;
      std::unique_ptr<vouprint::VouDevice> dev = vouprint::MakeGraphicDevice(
          f, [](const print::PageSetup& s) { return print::PrintJob::ToImages(s, 60); },
          [&](print::PrintJob& job) {
            sheets = job.Images().size();
            finished = true;
          });
      ASSERT_NE(dev, nullptr) << what;
      vouprint::VouLayout(f, ctx, *dev).PrintCopy();
      dev.reset();
      EXPECT_TRUE(finished) << what;
      // Three lines of a voucher: a page of at least one line per body line
      // needs no more sheets than a line each.
      EXPECT_LE(sheets, size_t(64)) << what;
    }
  }
}

}  // namespace
