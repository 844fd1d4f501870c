// The fonts fitted to the window: the heading font's text height stays below
// the target of one 35th of the height (at least 1.5 text heights + 2), and
// is the largest that does.
#include <gtest/gtest.h>

#include <algorithm>

#include "dialogs/metrics.h"
#include "platform/ui/app.h"
#include "platform/ui/dc.h"

TEST(MetricsTest, FontsFollowTheWindowHeight) {
  ui::EnsureApplication();
  ui::Bitmap probe = ui::Bitmap::Create(8, 8);
  ui::DC dc(probe);
  struct Case {
    int height, target;
  } cases[] = {{1050, 30}, {700, 0}};
  for (const Case& c : cases) {
    dc.SelectFont(ui::Font::DialogFont());
    int th = dc.GetTextMetrics().height;
    int target = std::max(c.height / 35, th * 3 / 2 + 2);
    if (c.target) {
      EXPECT_EQ(target, c.target);
    }
    dialogs::ShellMetrics m;
    m.Fit(dc, c.height);
    EXPECT_EQ(m.textHeight, th);
    EXPECT_LT(m.headingRowHeight, target) << c.height;  // tmHeight + 2 < target
    dc.SelectFont(m.headingFont);
    int chosen = dc.GetTextMetrics().height;
    bool larger = false;
    for (int h = 1; h <= 100 && !larger; ++h) {
      dc.SelectFont(ui::Font("Liberation Sans", -h, 700));
      if (dc.GetTextMetrics().height > chosen) larger = dc.GetTextMetrics().height + 2 < target;
    }
    EXPECT_FALSE(larger) << c.height;
    EXPECT_EQ(m.labelGap, std::max(m.headingRowHeight / 4, 2));
  }
}
