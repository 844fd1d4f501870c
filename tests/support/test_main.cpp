// The main of every test program: pins the time zone and locale, and runs
// windowing tests on the offscreen platform, however the program is started.
// Windowing test programs add support/gui/modal_guard.cpp, whose default
// answers end any modal loop no test announced and fail that test.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
  setenv("TZ", "Asia/Kolkata", 1);
  setenv("LANG", "C", 1);
  setenv("LC_ALL", "C", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  tzset();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
