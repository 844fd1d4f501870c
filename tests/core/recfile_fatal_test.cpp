// Record files: every failed check ends the program through the error
// report ("postInfo" or "postBld"), message 1411 and the fatal stop.
#include <gtest/gtest.h>

#include <functional>

#include "core/host/host.h"
#include "core/store/recfile.h"
#include "platform/sys/fs.h"
#include "tests/core/company_dir.h"
#include "tests/support/scripted_host.h"

using namespace testing_support;

namespace {

// Validator handed to the table in RunToFatal. It refuses a record by returning 0 when mode is 1
// and the record's first int32 is 7. The text set here must come out as the report's errInfo line,
// and `value` is the third argument of the write: Put(..., 1, 12, loc) gives "Bad voucher type
// (12).".
int RefuseType7(const uint8_t* rec, int32_t, int32_t value, int mode) {
  if (mode == 1 && plat::GetI32(rec, 0) == 7) {
    core::SetErrInfo("Bad voucher type (%d).", value);
    return 0;
  }
  return 1;
}

struct FatalCase {
  friend void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.what; }
  const char* what;
  // The action passes `loc` on to the record-file call, so the report names a source line the test
  // can predict.
  std::function<void(core::CRecFile&, const core::SrcLoc&)> act;
  const char* op;
  // Expected recNum in the report. For a check of several records this is the first index asked
  // for (GetN gives 2), but for a refused record it is that record's own index (PutN from 0 gives
  // 1).
  int32_t index;
  const char* message;
  const char* errInfo;
  std::string extraBytes = "";  // appended to the 3-record data file first
};

// The TEST_F tests below pick rows 0, 1 and 2 by position, so new rows belong at the end. Data
// starts as 3 records of 8 bytes, 24 bytes in all.
const FatalCase kFatalCases[] = {
    {"read at index = count",
     [](core::CRecFile& t, const core::SrcLoc& loc) {
       uint8_t b[kTestRec];
       // Valid indexes are 0 to 2. Reading one record at 3 needs 3 + 1 = 4 records or 32 bytes,
       // which is the LastRec of the message.
       t.Get(b, 3, 0, loc);
     },
     "Get", 3, "CheckSize failed.\nindex=3, count=1. LastRec=4 (32 b)\nFile Size: 3 Rec (24 b)", ""},
    {"write at count + 1",
     [](core::CRecFile& t, const core::SrcLoc& loc) {
       std::string r = TestRecords(1, 4, 1);
       // A write is checked with count=0, because index 3 would be a plain append. Index 4 would
       // leave a hole at record 3, so it is refused.
       t.Put(reinterpret_cast<const uint8_t*>(r.data()), 4, 0, loc);
     },
     "Put", 4, "CheckSize failed.\nindex=4, count=0. LastRec=4 (32 b)\nFile Size: 3 Rec (24 b)", ""},
    {"several records reaching past the end",
     [](core::CRecFile& t, const core::SrcLoc& loc) {
       uint8_t b[2 * kTestRec];
       // Record 2 exists, but 2 + 2 = 4 records are needed and the file has 3.
       t.GetN(b, 2, 2, 0, loc);
     },
     "GetN", 2, "CheckSize failed.\nindex=2, count=2. LastRec=4 (32 b)\nFile Size: 3 Rec (24 b)", ""},
    {"size not whole: the remark gives the bytes left over",
     [](core::CRecFile& t, const core::SrcLoc& loc) {
       uint8_t b[kTestRec];
       // With the 5 extra bytes the file has 29 bytes: 3 whole records and 5 left over. The
       // partial record does not make index 3 readable.
       t.Get(b, 3, 0, loc);
     },
     "Get", 3, "CheckSize failed.\nindex=3, count=1. LastRec=4 (32 b)\nFile Size: 3 Rec + 5 bytes (29 b)", "", "12345"},
    {"part read past the end",
     [](core::CRecFile& t, const core::SrcLoc& loc) {
       uint8_t b[4];
       // Bytes 2 to 5 fit inside an 8-byte record, so it is the index alone that fails here.
       t.GetP(b, 3, 0, 4, 2, loc);
     },
     "GetP", 3, "CheckSizeP failed.\nindex=3, count=1, recOff=2. LastRec=4 (32 b)\nFile Size: 3 Rec (24 b)", ""},
    {"part write spilling into the next record",
     [](core::CRecFile& t, const core::SrcLoc& loc) {
       uint8_t b[4] = {};
       // Record 0 exists, but offset 6 plus 4 bytes ends at 10, two bytes into record 1. LastRec
       // stays 0 because a write is checked with count=0.
       t.PutP(b, 0, 0, 4, 6, loc);
     },
     "PutP", 0, "CheckSizeP failed.\nindex=0, count=0, recOff=6. LastRec=0 (0 b)\nFile Size: 3 Rec (24 b)", ""},
    {"an index near the int32 limit, as a damaged link gives",
     [](core::CRecFile& t, const core::SrcLoc& loc) {
       uint8_t b[kTestRec];
       // 2147483647 + 1 does not fit in an int32, and the byte position 2147483648 * 8 =
       // 17179869184 does not either. The check must calculate in 64 bits, or the sum would wrap
       // to a negative number and pass.
       t.Get(b, 2147483647, 0, loc);
     },
     "Get", 2147483647,
     "CheckSize failed.\nindex=2147483647, count=1. LastRec=2147483648 (17179869184 b)\nFile Size: 3 Rec (24 b)", ""},
    {"negative index",
     [](core::CRecFile& t, const core::SrcLoc& loc) {
       uint8_t b[kTestRec];
       // The size check lets this through, since -1 + 1 = 0 records are needed. The failure is
       // therefore reported by the seek, with its own message.
       t.Get(b, -1, 0, loc);
     },
     "Get", -1, "fseek failed.", ""},
    {"a refused record",
     [](core::CRecFile& t, const core::SrcLoc& loc) {
       std::string r = TestRecords(7, 0, 1);
       // Index 1 exists, so nothing but the validator can stop this write.
       t.Put(reinterpret_cast<const uint8_t*>(r.data()), 1, 12, loc);
     },
     "Put", 1, "Validation Failed.", "Bad voucher type (12)."},
    {"a refused record among several",
     [](core::CRecFile& t, const core::SrcLoc& loc) {
       std::string r = TestRecords(1, 0, 1) + TestRecords(7, 1, 1);
       // The first record has type 1 and passes; the second has type 7, so the report must name
       // index 0 + 1 = 1.
       t.PutN(reinterpret_cast<const uint8_t*>(r.data()), 0, 2, 3, loc);
     },
     "PutN", 1, "Validation Failed.", "Bad voucher type (3)."},
};

// Serves both the parameterized test and the TEST_F tests, which must not call GetParam and pass a
// row of kFatalCases to RunToFatal instead.
class RecFileFatal : public CompanyDirTest, public ::testing::WithParamInterface<FatalCase> {
 protected:
  // Runs `act` on an open 3-record table and returns the report file's text.
  std::string RunToFatal(const FatalCase& c, int* line, const char* reportName = "postInfo") {
    // Data and counter are written anew on each call, while an existing report file is left in
    // place. The append test relies on that.
    WriteFileBytes(Path("t"), TestRecords(1, 0, 3) + c.extraBytes);
    WriteFileBytes(Path("t.ctr"), CounterBytes(3));
    core::CRecFile t("t", kTestRec, RefuseType7);
    EXPECT_EQ(t.Open(), 1);
    ScriptedHost host;
    // The message has to be scripted before the action runs, because the report is followed by
    // message 1411 and then the stop.
    host.ExpectMessage(1411, core::kIdOk);
    // The expected line number is taken from this same object, so edits to the file cannot make
    // the test stale.
    core::SrcLoc loc = core::SrcLoc::current();
    *line = int(loc.line());
    EXPECT_THROW(c.act(t, loc), core::FatalStop) << c.what;
    // The stop must be the last thing the host sees, with nothing shown or opened after it.
    EXPECT_EQ(host.seen().back().kind, "fatal");
    EXPECT_EQ(host.seen().back().text, "");
    return ReadFileBytes(Path(reportName));
  }
};

TEST_P(RecFileFatal, WritesTheReportAndStops) {
  const FatalCase& c = GetParam();
  // The printed trail closes the report, so a fixed text makes the whole file comparable.
  core::SetActivityTrailPrinter([] { return std::string("InitDlg         12 . Voucher%0d%0A\n"); });
  int line = 0;
  std::string report = RunToFatal(c, &line);
  // The report starts with the build number, and each line ends in the literal characters %0d%0A
  // followed by a newline. An empty errInfo still takes up its line.
  std::string want = "901133%0d%0A\nSource: recfile_fatal_test.cpp (" + std::to_string(line) + ") Func: " + c.op +
                     "%0d%0A\nfile=t, recNum=" + std::to_string(c.index) + ", recSize=8 %0d%0A\n" + c.message +
                     "%0d%0A\n" + c.errInfo + "%0d%0A\n%0d%0A\nInitDlg         12 . Voucher%0d%0A\n";
  EXPECT_EQ(report, want) << c.what;
  EXPECT_FALSE(plat::FileExists(Path("postBld")));
}

INSTANTIATE_TEST_SUITE_P(Checks, RecFileFatal, ::testing::ValuesIn(kFatalCases),
                         [](const ::testing::TestParamInfo<FatalCase>& info) {
                           // The `what` texts contain spaces, which test names do not allow, so
                           // the row number is used.
                           return "Case" + std::to_string(info.index);
                         });

TEST_F(RecFileFatal, RefusedWriteLeavesDataAndCounterAlone) {
  int line = 0;
  // Row 1 is the write at index 4. The check has to fail before data or counter is touched.
  RunToFatal(kFatalCases[1], &line);
  EXPECT_EQ(ReadFileBytes(Path("t")), TestRecords(1, 0, 3));
  EXPECT_EQ(ReadFileBytes(Path("t.ctr")), CounterBytes(3));
}

TEST_F(RecFileFatal, ReportsAppendAndGoToPostBldWhileRecovering) {
  int line = 0;
  std::string first = RunToFatal(kFatalCases[0], &line);
  std::string both = RunToFatal(kFatalCases[2], &line);
  // The second failure must leave the first report intact at the start of the file.
  EXPECT_EQ(both.substr(0, first.size()), first);
  EXPECT_GT(both.size(), first.size());

  // An old build's "postBld" starts the recovery; a failure now goes to "postBld".
  plat::RemoveFile(Path("postInfo"));
  // 901000 differs from the running build's 901133, so the company may be opened, with a rebuild.
  WriteFileBytes(Path("postBld"), "901000%0d%0A\nold report\n");
  ASSERT_EQ(core::CheckPostInfo(dir.path()), 1);
  ASSERT_TRUE(core::IsPostBld());
  std::string bld = RunToFatal(kFatalCases[0], &line, "postBld");
  // 13 is the length of the first line: 6 digits, 6 characters of %0d%0A and the newline. Finding
  // 901133 there shows that the old 901000 report is gone and not appended to.
  EXPECT_EQ(bld.substr(0, 13), "901133%0d%0A\n");
  EXPECT_FALSE(plat::FileExists(Path("postInfo")));
  // The same build cannot open the company again while that report is there.
  core::Global().ClearRebuild();
  // The file now carries this build's own number, so the open is refused. The rebuild request was
  // cleared just before, which lets the next check show that a refusal makes no new one.
  EXPECT_EQ(core::CheckPostInfo(dir.path()), 0);
  EXPECT_FALSE(core::Global().RebuildPending());
  EXPECT_TRUE(plat::FileExists(Path("postBld")));
}

}  // namespace
