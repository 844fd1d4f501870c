// What a print job that did not start says: a PDF the person named in a
// folder closed to writing said "Cannot create file ... Unknown error";
// now words that say why, naming the file. Any other failure keeps 57756
// with the system's reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/host/msgbox.h"
#include "core/host/named_file_words.h"
#include "platform/print/printer.h"
#include "platform/sys/write_gate.h"
#include "printing/page/job_failure.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace job_failure_test {

TEST(JobFailureTest, APdfInAFolderClosedToWritingWasAnUnknownError) {
  testing_support::ScriptedHost host;
  testing_support::TempDir dir;
  const std::string closed = dir / "co";
  ASSERT_EQ(mkdir(closed.c_str(), 0755), 0);
  plat::CloseToWriting(closed, [](const std::string&) { return true; });
  const struct {
    std::string path;
    int msg;
    std::string words;
  } cases[] = {
      {closed + "/report.pdf", core::kMsgInClosedFolder, core::FormatMsgId(core::kMsgInClosedFolder, closed + "/report.pdf")},
      {dir / "gone/report.pdf", printing::kMsgCannotCreateFile,
       core::FormatMsgId(printing::kMsgCannotCreateFile, dir / "gone/report.pdf", std::strerror(ENOENT))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    print::PrintJob job(print::PageSetup{}, c.path);
    EXPECT_FALSE(job.Begin("KORVO - Report"));
    host.ExpectMessage(c.msg);
    EXPECT_TRUE(printing::ReportJobFailure(job));
    ASSERT_FALSE(host.seen().empty());
    EXPECT_EQ(host.seen().back().text, c.words);
  }
  plat::OpenToWriting();
}

}  // namespace job_failure_test
