// The activity trail: a ring of 50 events printed newest first with depths.
#include <gtest/gtest.h>

#include "core/store/actlog.h"

using core::CActLog;

// An opening event is recorded at the depth before it and a closing one at the depth after it, so
// both lines of a pair get the same dots: dialog 190 and the daybook, inside dialog 183, show one.
TEST(ActLog, DepthsAndPrintFormat) {
  CActLog log;
  log.Add(CActLog::kInitDlg, 183, "Vouchers");
  log.Add(CActLog::kInitDlg, 190, "Data Locking ");
  log.Add(CActLog::kEndDlg, 190, "Data Locking ");
  log.Add(CActLog::kBrowserOpen, 0, "daybook");
  log.Add(CActLog::kBrowserClose, 0, "daybook");
  log.Add(CActLog::kEndDlg, 183, "Vouchers");
  EXPECT_EQ(log.Depth(), 0);
  EXPECT_EQ(log.Print(),
            "EndDlg         183  Vouchers%0d%0A\n"
            "BrowserClose     0 . daybook%0d%0A\n"
            "BrowserOpen      0 . daybook%0d%0A\n"
            "EndDlg         190 . Data Locking %0d%0A\n"
            "InitDlg        190 . Data Locking %0d%0A\n"
            "InitDlg        183  Vouchers%0d%0A\n");
}

// 120 events go in and the last 50 stay, the pairs for 35 to 59.
TEST(ActLog, KeepsTheNewestFifty) {
  CActLog log;
  for (int i = 0; i < 60; ++i) {
    log.Add(CActLog::kInitDlg, i, std::string(120, 'x'));
    log.Add(CActLog::kEndDlg, i, "t");
  }
  EXPECT_EQ(log.Used(), 50);
  std::string out = log.Print();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 50);
  EXPECT_EQ(out.substr(0, 19), "EndDlg          59 ");
  // The oldest event kept; its text of 120 characters is cut to 100.
  EXPECT_NE(out.find("InitDlg         35  " + std::string(100, 'x') + "%0d"), std::string::npos);
  EXPECT_EQ(out.find("   34 "), std::string::npos);
}
