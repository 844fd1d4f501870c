// The slide show window: the table of contents, viewing a show, moving
// between slides, sounds, and a drive without a show.
#include <gtest/gtest.h>

#include "platform/sys/fs.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "shell/slideshowdlg.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

TEST(SlideShowDlgTest, TableOfContentsSlidesAndSounds) {
  ui::EnsureApplication();
  testing_support::TempDir dir;
  ASSERT_TRUE(plat::MakePath(dir / "kvsshow/acc"));
  testing_support::WriteFileBytes(dir / "kvsshow/toc.txt", "No folder here\nAccounts|acc\n");
  testing_support::WriteFileBytes(dir / "kvsshow/acc/sshow.txt",
                                  "sl One\nst first\nwv ding\nsl Two\nst second\nsl end\n");
  ModalScript script;
  std::vector<std::string> sounds;
  shell::CSlideShowDlg dlg(dir.path());
  dlg.playSound = [&sounds](const std::string& wav) { sounds.push_back(wav); };
  script.Expect(347, [&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    EXPECT_EQ(g.GetWindowText(), "Training Slide Show");
    EXPECT_EQ(d.Text(1033), "Table of Contents");
    ASSERT_EQ(g.GetCount(2025), 2);
    d.Click(1755);  // the first line has no folder
    EXPECT_TRUE(g.IsVisible(2025));
    d.Select(2025, 1);
    d.Click(1755);
    EXPECT_FALSE(g.IsVisible(2025));
    EXPECT_EQ(g.GetWindowText(), "Accounts  ( 1 / 3 )");
    EXPECT_EQ(d.Text(1653), "first");
    d.Click(1336);  // "<<" on the first slide
    EXPECT_EQ(dlg.CurrentSlide(), 0);
    d.Click(1335);
    d.Click(1335);
    d.Click(1335);  // ">>" on the last
    EXPECT_EQ(dlg.CurrentSlide(), 2);
    EXPECT_EQ(d.Text(1033), "end");
    d.Click(2026);
    EXPECT_TRUE(g.IsVisible(2025));
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds[1], dir / "kvsshow/acc/ding.wav");
  EXPECT_EQ(sounds.back(), "");  // stopped at the end
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;

  // No table of contents: the window ends at once.
  testing_support::TempDir empty;
  shell::CSlideShowDlg none(empty.path());
  EXPECT_EQ(none.DoModal(), ui::kIdCancel);
}

}  // namespace
