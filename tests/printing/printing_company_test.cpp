// The report formats and the stationery in the company's lifecycle: made
// with the company, read at open (a missing file made again).
#include <gtest/gtest.h>

#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/company/password.h"
#include "model/accounts/acc.h"
#include "model/accounts/books_join.h"
#include "platform/sys/fs.h"
#include "printing/report.h"
#include "printing/report_join.h"
#include "printing/statn.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

class PrintingCompanyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Global().SetDataPath(data.path());
    core::Global().SetProgramPath(program.path());
    core::SetPwHashCost(core::PwHashCost::kMinimum);
    core::Company().ClearTables();
    core::Company().hooks = core::CCompany::Hooks();
    core::Global().serverComputer = 1;
    model::JoinBooks(joins);
    printing::JoinReportPrinter(joins);
  }
  void TearDown() override {
    core::Company().Close(0);
    core::Company().ClearTables();
    core::Company().hooks = core::CCompany::Hooks();
    core::Company().hdr = core::CompHdr{};
    core::Company().curUser = 0;
    model::AccList().ClearHooks();
    core::CAudit::Reset();
    core::Global().SetCompanyPath("");
  }
  testing_support::TempDir data, program;
  testing_support::ScriptedHost host;
  core::Joins joins;
};

TEST_F(PrintingCompanyTest, FormatsAreMadeWithTheCompanyAndReadAtOpen) {
  core::CompHdr h;
  core::InitCompHdr(h, 2025, 3);
  h.name = "Print Test";
  core::ApplyPreset(h.users[0], core::kPresetAdmin);
  ASSERT_EQ(core::Company().Create(h), 1);
  std::string folder = plat::JoinPath(data.path(), h.folder);
  EXPECT_EQ(plat::FileSize(plat::JoinPath(folder, "rptopt")), int64_t(printing::kRptOptSize));
  EXPECT_EQ(plat::FileSize(plat::JoinPath(folder, "statnopt")), int64_t(printing::kStatnRecord));

  ASSERT_EQ(core::Company().Open(h.folder), 1);
  printing::Report().GetFormat(0).left = 5;
  ASSERT_EQ(printing::Report().Save(), 1);
  printing::Statn().GetFormat(0).left = 77;
  ASSERT_EQ(printing::Statn().Save(), 1);
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(program.path(), "statnopt")));
  core::Company().Close(0);
  printing::Report().GetFormat(0).left = 0;
  printing::Statn().GetFormat(0).left = 0;
  plat::RemoveFile(plat::JoinPath(folder, "statnopt"));

  ASSERT_EQ(core::Company().Open(h.folder), 1);
  EXPECT_EQ(printing::Report().GetFormat(0).left, 5);
  EXPECT_EQ(printing::Report().programFolder, program.path());
  EXPECT_EQ(printing::Statn().GetFormat(0).left, 90);  // removed: made again with the defaults
  EXPECT_TRUE(plat::FileExists(plat::JoinPath(folder, "statnopt")));
}

}  // namespace

namespace {

// A company opened read-only whose stationery file is missing: the open
// works from the defaults in memory and makes no file (a writable open
// makes it again). A damaged one never reaches the stationery: the open's
// own check of the file's size finds it first.
TEST_F(PrintingCompanyTest, AReadOnlyOpenMakesNoStationery) {
  core::CompHdr h;
  core::InitCompHdr(h, 2025, 3);
  h.name = "Read Only Print";
  core::ApplyPreset(h.users[0], core::kPresetAdmin);
  ASSERT_EQ(core::Company().Create(h), 1);
  const std::string statn = plat::JoinPath(plat::JoinPath(data.path(), h.folder), "statnopt");
  plat::RemoveFile(statn);
  printing::Statn().GetFormat(0).left = 0;
  core::OpenAsk ask;
  ask.readOnly = true;
  ASSERT_EQ(core::Company().Open(h.folder, ask), 1);
  EXPECT_TRUE(core::Company().readOnly);
  EXPECT_EQ(printing::Statn().GetFormat(0).left, 90);  // the defaults
  EXPECT_FALSE(plat::FileExists(statn));
  core::Company().Close(0);
}

}  // namespace
