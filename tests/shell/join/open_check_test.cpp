// The open of an unpacked company in a process of its own, before a restore
// swaps it in: what that open says refuses the restore, and the refusal
// names the file as the backup holds it. The copy it opened was named
// instead (a folder deleted with the check, "kept as" a file that was
// never kept), and no scratch folder stays in the data folder.
#include <gtest/gtest.h>

#include <string>

#include "core/host/msgbox.h"
#include "tests/exchange/bkup_fixture.h"
#include "tests/shell/program_fixture.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

class OpenCheckTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    data = core::Global().DataPath();
    drive = dir.path() + "/drive";
    plat::MakePath(exchange::CBkup::BackupDest(drive));
    ui.drive = drive;
    bkup.ui = &ui;
    ASSERT_EQ(OpenNewCompany("Checked Traders"), 1);
    folder = core::Company().hdr.folder;
    comp = plat::JoinPath(data, folder);
    ui.archive = exchange::CBkup::Stem(folder) + ".bku";
    core::Company().Close(0);
  }

  // The program's own backup of a copy of the company with `file` replaced
  // by bytes of its size that read as nothing.
  void BackUpWithGarbage(const std::string& file) {
    const std::string staged = plat::JoinPath(dir.path() + "/staged", folder);
    std::string out;
    ASSERT_TRUE(plat::MakePath(dir.path() + "/staged"));
    ASSERT_EQ(testing_support::RunTool({"cp", "-a", comp, staged}, out), 0) << out;
    const size_t n = ReadFileBytes(plat::JoinPath(staged, file)).size();
    ASSERT_GT(n, 0u) << file;
    WriteFileBytes(plat::JoinPath(staged, file), std::string(n, '\x9c'));
    ASSERT_EQ(bkup.BackupComp(exchange::CBkup::BackupDest(drive), staged, exchange::CBkup::Stem(folder), folder, 1),
              1);
  }

  testing_support::TempDir dir;
  std::string data, drive, folder, comp;
  bkup_test::ScriptedUi ui;
  exchange::CBkup bkup;
};

// Voucher printing formats only their open reads: it keeps a damaged file
// aside and opens without it, which the check of the copy reports.
TEST_F(OpenCheckTest, RefusalNamesTheFileTheOpenOfTheCopyFoundDamaged) {
  BackUpWithGarbage("vprn");
  const auto before = bkup_test::Snapshot(comp);
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(61313);
  EXPECT_EQ(bkup.Restore(), 0);
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen().back().text, core::FormatMsgId(61313, "vprn"));
  EXPECT_EQ(bkup_test::Snapshot(comp), before);
  // Neither the unpacked folder nor the copy the check opened stays.
  EXPECT_EQ(plat::ListFolder(data, "*", true), std::vector<std::string>{folder});
  EXPECT_TRUE(plat::ListFolder(data, "*").empty());
}

}  // namespace
