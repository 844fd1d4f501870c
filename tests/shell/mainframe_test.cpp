// The program comes up with its main window under the offscreen platform.
#include <gtest/gtest.h>

#include "platform/ui/app.h"
#include "shell/mainfrm.h"

TEST(MainFrame, ShowsItsWindow) {
  int argc = 1;
  char name[] = "korvo";
  char* argv[] = {name, nullptr};
  ui::Application app(argc, argv);
  shell::CMainFrame frame;
  EXPECT_FALSE(frame.Window().IsVisible());
  frame.Show();
  EXPECT_TRUE(frame.Window().IsVisible());
  EXPECT_EQ(frame.Window().Title(), "KORVO");
}
