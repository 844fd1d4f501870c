// Record files opened after a crash: each case is a company folder as a
// crash can leave it, opened once; the table must come back consistent.
#include <gtest/gtest.h>

#include "core/store/recfile.h"
#include "platform/sys/fs.h"
#include "tests/core/company_dir.h"

using namespace testing_support;

namespace {

// Lies outside the byte range 0 to 255, as does 256 for the empty flag file, so one int can hold
// all the flag states.
constexpr int kNoFile = -1;

// One folder before and after a single open. The fields up to newCounter are written to disk, the
// rest is what the open must leave behind.
struct CrashState {
  friend void PrintTo(const CrashState& c, std::ostream* os) { *os << c.what; }
  const char* what;
  // The folder: data, counter (empty = missing), flag byte (-1 = no flag
  // file, 256 = empty flag file) and the two temporaries (empty = missing).
  std::string data;
  std::string counter;
  int flag;
  std::string newData;
  std::string newCounter;
  // After the open.
  std::string wantData;
  int32_t wantCount;
  std::string wantCounter;
  int wantRebuild;  // 0 = none requested
};

// Old and new differ in generation (1 and 2) as well as in length (10 and 4 records), so a mix of
// the two cannot match either.
const std::string kOld = TestRecords(1, 0, 10);
const std::string kNew = TestRecords(2, 0, 4);

// Flag 0xFF means the rewrite was committed: the temporaries that exist are copied over the table,
// and repeating a copy already done does no harm. With 0x00 or an empty flag file the old content
// stays. Without a flag the counter is compared with the data: if its markers are good, the lower
// of the two counts wins and a rebuild is requested. With bad markers its number is ignored, so a
// stored 3 does not cut the 10 records.
const CrashState kStates[] = {
    {"flag 0xFF with both temporaries: the commit is completed", kOld, CounterBytes(10), 0xFF, kNew,
     CounterBytes(4), kNew, 4, CounterBytes(4), 0},
    {"flag 0xFF after the data copy: the counter copy is completed", kNew, CounterBytes(10), 0xFF, kNew,
     CounterBytes(4), kNew, 4, CounterBytes(4), 0},
    {"flag 0xFF after a cut (no .$tr): only the data is replaced", kOld, CounterBytes(4), 0xFF, kNew, "", kNew, 4,
     CounterBytes(4), 0},
    {"flag 0xFF, temporaries already deleted: nothing to copy", kNew, CounterBytes(4), 0xFF, "", "", kNew, 4,
     CounterBytes(4), 0},
    {"flag 0x00: the rewrite never committed, old content kept", kOld, CounterBytes(10), 0x00, kNew,
     CounterBytes(4), kOld, 10, CounterBytes(10), 0},
    {"empty flag file: crash right after it was created", kOld, CounterBytes(10), 256, "", "", kOld, 10,
     CounterBytes(10), 0},
    {"counter 12 on 10 records: counter brought down", kOld, CounterBytes(12), kNoFile, "", "", kOld, 10,
     CounterBytes(10), core::CGlobal::kRebuildCounterMismatch},
    {"counter 8 on 10 records: data cut to 8", kOld, CounterBytes(8), kNoFile, "", "", kOld.substr(0, 8 * kTestRec), 8,
     CounterBytes(8), core::CGlobal::kRebuildCounterMismatch},
    {"bad first marker: counter recreated, no rebuild", kOld, CounterBytes(3, 0x56), kNoFile, "", "", kOld, 10,
     CounterBytes(10), 0},
    {"bad last marker: counter recreated, no rebuild", kOld, CounterBytes(3, 0x55, 0x00), kNoFile, "", "", kOld, 10,
     CounterBytes(10), 0},
    {"short counter file: recreated, no rebuild", kOld, CounterBytes(10).substr(0, 3), kNoFile, "", "", kOld, 10,
     CounterBytes(10), 0},
    {"missing counter file: recreated, no rebuild", kOld, "", kNoFile, "", "", kOld, 10, CounterBytes(10), 0},
    {"negative count with good markers: recreated, nothing cut", kOld, CounterBytes(-5), kNoFile, "", "", kOld, 10,
     CounterBytes(10), 0},
    {"size not whole: whole records counted, nothing changed", kOld + "12345", CounterBytes(10), kNoFile, "", "",
     kOld + "12345", 10, CounterBytes(10), 0},
};

class RecFileRecovery : public CompanyDirTest, public ::testing::WithParamInterface<CrashState> {};

// Lays out the folder, opens the table once, compares data, counter and count, and then appends a
// record to show that the repaired table can be used.
TEST_P(RecFileRecovery, OpenRepairsTheFolder) {
  const CrashState& c = GetParam();
  WriteFileBytes(Path("t"), c.data);
  if (!c.counter.empty()) WriteFileBytes(Path("t.ctr"), c.counter);
  // 256 makes a flag file with no byte in it, as left by a crash between creating the file and
  // writing the flag.
  if (c.flag == 256) WriteFileBytes(Path("t.$$_"), "");
  else if (c.flag >= 0) WriteFileBytes(Path("t.$$_"), std::string(1, char(c.flag)));
  // t.$$$ holds the new data and t.$tr the new counter. A cut leaves no t.$tr, because its counter
  // is already the new one.
  if (!c.newData.empty()) WriteFileBytes(Path("t.$$$"), c.newData);
  if (!c.newCounter.empty()) WriteFileBytes(Path("t.$tr"), c.newCounter);

  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Open(), 1) << c.what;
  EXPECT_EQ(t.GetCount(), c.wantCount) << c.what;
  EXPECT_EQ(ReadFileBytes(Path("t")), c.wantData) << c.what;
  EXPECT_EQ(ReadFileBytes(Path("t.ctr")), c.wantCounter) << c.what;
  // Checked in every case: a flag or temporary left behind could be applied again by a later open,
  // over newer data.
  for (const char* f : {"t.$$_", "t.$$$", "t.$tr"}) EXPECT_FALSE(plat::FileExists(Path(f))) << c.what << ": " << f;
  // Finishing or dropping a rewrite is a full repair. Only a counter with good markers that
  // disagrees with the data asks for a rebuild, and the detail then names the table.
  EXPECT_EQ(core::Global().RebuildPending(), c.wantRebuild != 0) << c.what;
  if (c.wantRebuild) {
    EXPECT_EQ(core::Global().RebuildReasonCode(), c.wantRebuild) << c.what;
    EXPECT_EQ(core::Global().RebuildDetail(), "t") << c.what;
  }

  // The table is open for writing: an append lands at the count.
  std::string rec = TestRecords(9, c.wantCount, 1);
  // Where 5 stray bytes follow 10 records, index 10 starts at byte 80, so the new record
  // overwrites them and the file ends at 88 bytes.
  ASSERT_EQ(t.Put(reinterpret_cast<const uint8_t*>(rec.data()), c.wantCount, 0), 1) << c.what;
  // The append must also move the counter on disk, here by one.
  EXPECT_EQ(ReadFileBytes(Path("t.ctr")), CounterBytes(c.wantCount + 1)) << c.what;
  uint8_t got[kTestRec];
  ASSERT_EQ(t.Get(got, c.wantCount, 0), 1) << c.what;
  // Generation 9 occurs in none of the prepared files, so the read cannot succeed on old bytes.
  EXPECT_EQ(plat::GetI32(got, 0), 9) << c.what;
}

// The same folders where the company's files are only read (a read-only
// open of a company this program may not write): nothing is repaired or
// made, and the table reads as the repair would leave it, but a count
// that disagrees, which asks for the rebuild.
struct ReadOnlyState {
  friend void PrintTo(const ReadOnlyState& c, std::ostream* os) { *os << c.what; }
  const char* what;
  std::string data, counter;
  // Either kNoFile or the flag byte itself; the empty flag file is covered by RecFileRecovery
  // alone.
  int flag;
  std::string newData, newCounter;
  int32_t wantCount;
  // 1 means the old content was read and 2 the new, which tells whether the open took the table or
  // the uncopied t.$$$.
  int32_t wantGeneration;  // of the first record read
  int wantRebuild;
};

// With a committed flag the new data is read from the temporaries without being copied. Where the
// counter says 8, the count is 10 and not the 8 that a repair would leave, because nothing may be
// cut here.
const ReadOnlyState kReadOnlyStates[] = {
    {"flag 0xFF with both temporaries: the new content read", kOld, CounterBytes(10), 0xFF, kNew, CounterBytes(4), 4, 2,
     0},
    {"flag 0xFF, temporaries already deleted: the table read", kNew, CounterBytes(4), 0xFF, "", "", 4, 2, 0},
    {"flag 0x00: the old content read", kOld, CounterBytes(10), 0x00, kNew, CounterBytes(4), 10, 1, 0},
    {"counter 8 on 10 records: nothing cut, the rebuild asked", kOld, CounterBytes(8), kNoFile, "", "", 10, 1,
     core::CGlobal::kRebuildCounterMismatch},
    {"missing counter file: not made, no rebuild", kOld, "", kNoFile, "", "", 10, 1, 0},
};

class RecFileReadOnly : public CompanyDirTest, public ::testing::WithParamInterface<ReadOnlyState> {};

TEST_P(RecFileReadOnly, OpenReadsAndRepairsNothing) {
  const ReadOnlyState& c = GetParam();
  WriteFileBytes(Path("t"), c.data);
  if (!c.counter.empty()) WriteFileBytes(Path("t.ctr"), c.counter);
  if (c.flag >= 0) WriteFileBytes(Path("t.$$_"), std::string(1, char(c.flag)));
  if (!c.newData.empty()) WriteFileBytes(Path("t.$$$"), c.newData);
  if (!c.newCounter.empty()) WriteFileBytes(Path("t.$tr"), c.newCounter);
  // Taken after all files are in place and before the open, so every later change to the folder
  // would show.
  const std::string before = FolderListing(dir.path());
  // Must be set before Open, which otherwise would repair the folder.
  core::Global().SetFilesReadOnly(true);

  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Open(), 1) << c.what;
  EXPECT_EQ(t.GetCount(), c.wantCount) << c.what;
  uint8_t got[kTestRec];
  // Record 0 exists in both versions, and its generation identifies the one being read.
  ASSERT_EQ(t.Get(got, 0, 0), 1) << c.what;
  EXPECT_EQ(plat::GetI32(got, 0), c.wantGeneration) << c.what;
  EXPECT_EQ(core::Global().RebuildReasonCode(), c.wantRebuild) << c.what;
  // Closed before the folder is listed again, so a file written or removed by Close would be
  // noticed as well.
  t.Close();
  EXPECT_EQ(FolderListing(dir.path()), before) << c.what;
}

INSTANTIATE_TEST_SUITE_P(States, RecFileReadOnly, ::testing::ValuesIn(kReadOnlyStates),
                         [](const ::testing::TestParamInfo<ReadOnlyState>& info) {
                           return "State" + std::to_string(info.index);
                         });

// Tests are named by row number because the descriptions contain characters that test names do not
// allow. Inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(CrashStates, RecFileRecovery, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<CrashState>& info) {
                           return "State" + std::to_string(info.index);
                         });

}  // namespace
