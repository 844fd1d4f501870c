// The slide show window: the table of contents, viewing a show, moving
// between slides, sounds, and a drive without a show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
  EXPECT_EQ(sounds[0], dir / "kvsshow/acc/ding.wav");
  EXPECT_EQ(sounds.back(), "");  // stopped at the end
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;

  // No table of contents: the window ends at once.
  testing_support::TempDir empty;
  shell::CSlideShowDlg none(empty.path());
  EXPECT_EQ(none.DoModal(), ui::kIdCancel);
}

// Presses a button as a person does without a mouse: Tab to it, then Space.
void Press(DialogDriver& d, int id) {
  for (int i = 0; i < 8 && d.FocusId() != id; ++i) d.Key(ui::kVkTab);
  ASSERT_EQ(d.FocusId(), id);
  d.Key(ui::kVkSpace);
}

// A slide that names a sound plays "<show folder>/<name>.wav" once each time
// it is shown; a slide without one leaves the sound alone; "&TOC", Escape and
// the window's end stop it.
TEST(SlideShowDlgTest, SoundsPlayOncePerSlideShownAndStopAtTocCloseAndDestruction) {
  ui::EnsureApplication();
  testing_support::TempDir dir;
  ASSERT_TRUE(plat::MakePath(dir / "kvsshow/acc"));
  testing_support::WriteFileBytes(dir / "kvsshow/toc.txt", "Accounts|acc\n");
  testing_support::WriteFileBytes(dir / "kvsshow/acc/sshow.txt", "sl One\nst first\nsl Two\nwv ding\nsl end\n");
  const std::string ding = dir / "kvsshow/acc/ding.wav";
  const ui::KeyMods alt{false, false, true};
  struct Step {
    const char* what;
    std::function<void(DialogDriver&)> keys;
    std::vector<std::string> heard;  // every request so far; "" stops
  };
  const std::vector<Step> steps = {
      {"&View: slide 1, no sound", [&](DialogDriver& d) { d.Key('V', alt); }, {}},
      {">>: slide 2 plays", [](DialogDriver& d) { Press(d, 1335); }, {ding}},
      {"<<: slide 1 leaves it playing", [](DialogDriver& d) { Press(d, 1336); }, {ding}},
      {">>: slide 2 plays again", [](DialogDriver& d) { Press(d, 1335); }, {ding, ding}},
      {">> on the last slide", [](DialogDriver& d) { Press(d, 1335); }, {ding, ding}},
      {"&TOC stops", [&](DialogDriver& d) { d.Key('T', alt); }, {ding, ding, ""}},
      {"&View again", [&](DialogDriver& d) { d.Key('V', alt); }, {ding, ding, ""}},
      {">>: plays", [](DialogDriver& d) { Press(d, 1335); }, {ding, ding, "", ding}},
      {"Escape stops", [](DialogDriver& d) { d.Key(ui::kVkEscape); }, {ding, ding, "", ding, ""}},
  };
  std::vector<std::string> heard;
  {
    ModalScript script;
    shell::CSlideShowDlg dlg(dir.path());
    dlg.playSound = [&heard](const std::string& wav) { heard.push_back(wav); };
    script.Expect(347, [&](DialogDriver& d) {
      EXPECT_TRUE(heard.empty()) << "opening plays or stops nothing";
      for (const Step& step : steps) {
        step.keys(d);
        EXPECT_EQ(heard, step.heard) << step.what;
      }
    });
    EXPECT_EQ(dlg.DoModal(), ui::kIdOk);  // Escape closes as OK does
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
  }
  EXPECT_EQ(heard, (std::vector<std::string>{ding, ding, "", ding, "", ""})) << "destruction stops";
}

// A show whose slides name sounds and pictures outside its folder, and a
// table of contents naming a folder outside "kvsshow": none of those files is
// opened; the slide's own sound still plays.
TEST(SlideShowDlgTest, SoundsAndShowsOutsideTheShowFolderAreNotOpened) {
  ui::EnsureApplication();
  testing_support::TempDir dir;
  ASSERT_TRUE(plat::MakePath(dir / "kvsshow/acc"));
  ASSERT_TRUE(plat::MakePath(dir / "outside"));
  testing_support::WriteFileBytes(dir / "outside/sshow.txt", "sl Escaped\nwv ding\nsl end\n");
  testing_support::WriteFileBytes(dir / "kvsshow/toc.txt", "Escape|../outside\nAccounts|acc\n");
  testing_support::WriteFileBytes(dir / "kvsshow/acc/sshow.txt",
                                  "sl One\nwv ../../outside/ding\nsl Two\nwv " + dir.path() +
                                      "/outside/ding\nsl Three\nwv ding\nsl end\n");
  const ui::KeyMods alt{false, false, true};
  std::vector<std::string> heard;
  ModalScript script;
  shell::CSlideShowDlg dlg(dir.path());
  dlg.playSound = [&heard](const std::string& wav) {
    if (!wav.empty()) heard.push_back(wav);
  };
  script.Expect(347, [&](DialogDriver& d) {
    d.Key('V', alt);  // the first line: a folder outside "kvsshow"
    EXPECT_TRUE(d.dialog().IsVisible(2025)) << "a show outside kvsshow was opened";
    EXPECT_EQ(d.dialog().GetWindowText(), "Training Slide Show");
    for (int i = 0; i < 8 && d.FocusId() != 2025; ++i) d.Key(ui::kVkTab);
    ASSERT_EQ(d.FocusId(), 2025);
    d.Key(ui::kVkDown);
    d.Key('V', alt);
    EXPECT_EQ(d.dialog().GetWindowText(), "Accounts  ( 1 / 4 )");
    Press(d, 1335);
    Press(d, 1335);
    d.Key(ui::kVkEscape);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
  EXPECT_EQ(heard, std::vector<std::string>{dir / "kvsshow/acc/ding.wav"});
}

}  // namespace
