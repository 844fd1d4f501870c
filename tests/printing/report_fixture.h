// A report printer on a text printer whose output goes to a file of a
// temporary program folder ("device=" in textprinter.cnf).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "printing/report.h"
#include "printing/spool.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace report_testing {

class ReportFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::WriteFileBytes(prog / printing::kTextPrinterFile, "device=" + (prog / "printed") + "\n");
    rep.programFolder = prog.path();
    rep.viewFolder = prog.path();
    fmt = printing::DefaultRptFormat(0);
  }
  std::string Printed() { return testing_support::ReadFileBytes(prog / "printed"); }

  testing_support::TempDir prog;
  testing_support::ScriptedHost host;
  printing::CReport rep;
  printing::RptFormat fmt;
};

// Expected text lines: the left margin, then the row, then CR LF.
inline std::string Row(const std::string& s, int left = 7) { return std::string(size_t(left), ' ') + s + "\r\n"; }
inline std::string Blanks(int n) { return std::string(size_t(n), ' '); }
inline std::string Right(const std::string& s, int width) { return Blanks(width - int(s.size())) + s; }
inline std::string Left(const std::string& s, int width) { return s + Blanks(width - int(s.size())); }

}  // namespace report_testing
