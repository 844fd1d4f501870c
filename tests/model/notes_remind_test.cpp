// Reminders: who sees what and when, record reuse, the done mark, the
// exclusive open against another process and a torn file.
#include <gtest/gtest.h>

#include <vector>

#include "core/company/company.h"
#include "core/values/date.h"
#include "model/notes/remind.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "tests/model/notes_fixture.h"

namespace notes_test {
namespace {

using model::Remind;
using model::RemindRec;

// Exercises reminders through the one object that Remind() hands back, kept in the file "remind"
// in the fixture's folder. Records go in through the editDialog hook, which stands in for the
// user's dialog, and tests act as different people by setting curUser before a call. Results are
// judged by id lists from GetDue, by records from Get and by the file's bytes. The object and
// curUser outlast a single call, so each test sets the user it needs, and SetUp creates the file
// before opening it.
class RemindTest : public NotesTest {
 protected:
  void SetUp() override {
    NotesTest::SetUp();
    ASSERT_EQ(Remind().Create(), 1);
    ASSERT_EQ(Remind().Open(), 1);
  }
  void TearDown() override {
    // The hook left by AddAs refers to that call's own arguments, so it is dropped before the
    // object is used again.
    Remind().editDialog = nullptr;
    Remind().Close();
    NotesTest::TearDown();
  }
  // Adds a reminder as user `by` through the dialog seam; its id.
  int AddAs(int by, int forUser, int isPublic, int32_t start, const std::string& subject = "s") {
    core::Company().curUser = by;
    int idSeen = -2;
    Remind().editDialog = [&](RemindRec& r, bool isNew) {
      EXPECT_TRUE(isNew);
      EXPECT_EQ(r.state, RemindRec::kOpen);
      EXPECT_EQ(r.createdBy, by);
      EXPECT_EQ(r.forUser, by);
      EXPECT_EQ(r.startDate, core::TodayDate());
      // The dialog edits the record in place, and returning true stands for OK.
      r.forUser = forUser;
      r.isPublic = isPublic;
      r.startDate = start;
      r.subject = subject;
      return true;
    };
    const int before = Remind().Count();
    // Add reports only success, so the id is worked out beforehand: the lowest free record, else
    // one past the end. With four records of which 1 and 2 are free it is 1; with none free it is
    // 4. The scan has to come before Add, which fills the slot.
    std::vector<int> freeIds;
    for (int i = 0; i < before; ++i) {
      RemindRec r;
      if (Remind().Get(i, r) && r.state == RemindRec::kFree) freeIds.push_back(i);
    }
    EXPECT_EQ(Remind().Add(), 1);
    idSeen = freeIds.empty() ? before : freeIds.front();
    return idSeen;
  }
  std::vector<int> DueFor(int user, int all) {
    // The user stays switched after the call.
    core::Company().curUser = user;
    return Remind().GetDue(all);
  }
};

TEST_F(RemindTest, ANonPublicReminderForAnotherUserShowsToItsCreatorAndThatUserOnly) {
  const int32_t today = core::TodayDate();
  int privateOne = AddAs(0, 1, 0, today);
  int publicOne = AddAs(2, 2, 1, today);
  struct Case {
    int user;
    std::vector<int> due;
  } const cases[] = {
      {0, {privateOne, publicOne}},
      {1, {privateOne, publicOne}},
      {2, {publicOne}},
      {3, {publicOne}},
  };
  // User 0 created the private one and user 1 is its target, so both see it. User 3 has no tie to
  // either reminder and still gets the public one.
  for (const Case& c : cases) EXPECT_EQ(DueFor(c.user, 0), c.due) << "user " << c.user;
}

TEST_F(RemindTest, OneStartingTomorrowIsListedOnlyWithAll) {
  const int32_t today = core::TodayDate();
  int now = AddAs(0, 0, 0, today);
  int later = AddAs(0, 0, 0, core::AddDays(today, 1));
  int earlier = AddAs(0, 0, 0, core::AddDays(today, -40));
  // The ids are 0, 1 and 2 in order of adding. A start 40 days back is still due, and the list
  // follows ids, not start dates, so the oldest start comes last.
  EXPECT_EQ(DueFor(0, 0), (std::vector<int>{now, earlier}));
  EXPECT_EQ(DueFor(0, 1), (std::vector<int>{now, later, earlier}));
}

TEST_F(RemindTest, TwelveDueRemindersAreAllListedInIdOrder) {
  std::vector<int> expected;
  // Creators alternate between users 0 and 1 but all are meant for user 0, who must see those made
  // by someone else too.
  for (int i = 0; i < 12; ++i) expected.push_back(AddAs(i % 2, 0, 0, core::TodayDate()));
  EXPECT_EQ(expected, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(DueFor(0, 0), expected);
}

TEST_F(RemindTest, ADeletedIdIsReusedAndCancelWritesNothing) {
  for (int i = 0; i < 4; ++i) AddAs(0, 0, 0, core::TodayDate());
  ASSERT_EQ(Remind().SetState(1, RemindRec::kFree), 1);
  ASSERT_EQ(Remind().SetState(2, RemindRec::kFree), 1);
  // Freed records are left out even when all are asked for, yet they keep their place in the file,
  // so Count stays 4 below.
  EXPECT_EQ(DueFor(0, 1), (std::vector<int>{0, 3}));
  Remind().editDialog = [](RemindRec&, bool) { return false; };
  EXPECT_EQ(Remind().Add(), 0);
  EXPECT_EQ(Remind().Count(), 4);
  core::Company().curUser = 5;
  Remind().editDialog = [](RemindRec& r, bool) {
    r.subject = "new";
    return true;
  };
  ASSERT_EQ(Remind().Add(), 1);
  RemindRec r;
  // Ids 1 and 2 are both free and the lower is taken. The creator must be 5, not the 0 left from
  // the record's earlier use.
  ASSERT_EQ(Remind().Get(1, r), 1) << "the first free record";
  EXPECT_EQ(r.subject, "new");
  EXPECT_EQ(r.createdBy, 5);
  EXPECT_EQ(Remind().Count(), 4);
}

TEST_F(RemindTest, DoneRecordsTheUserAndReopeningKeepsIt) {
  int id = AddAs(0, 1, 0, core::TodayDate());
  core::Company().curUser = 1;
  ASSERT_EQ(Remind().SetState(id, RemindRec::kDone), 1);
  RemindRec r;
  ASSERT_EQ(Remind().Get(id, r), 1);
  EXPECT_EQ(r.state, RemindRec::kDone);
  EXPECT_EQ(r.doneBy, 1);
  EXPECT_EQ(DueFor(0, 0), (std::vector<int>{id})) << "a done reminder stays listed";
  // Reopening is done by a different user than the one who marked it done, so a doneBy overwritten
  // here would show as 0 instead of 1.
  core::Company().curUser = 0;
  ASSERT_EQ(Remind().SetState(id, RemindRec::kOpen), 1);
  ASSERT_EQ(Remind().Get(id, r), 1);
  EXPECT_EQ(r.state, RemindRec::kOpen);
  EXPECT_EQ(r.doneBy, 1);
}

TEST_F(RemindTest, IdsAndStatesOutOfRangeAreRefused) {
  AddAs(0, 0, 0, core::TodayDate());
  RemindRec r;
  // Only id 0 exists, so 1 is the first id past the end.
  for (int id : {-1, 1, 1000000}) {
    EXPECT_EQ(Remind().Get(id, r), 0) << id;
    EXPECT_EQ(Remind().SetState(id, RemindRec::kDone), 0) << id;
    EXPECT_EQ(Remind().Edit(id), 0) << id;
  }
  EXPECT_EQ(Remind().SetState(0, 3), 0);
  EXPECT_EQ(Remind().SetState(0, -1), 0);
  ASSERT_EQ(Remind().SetState(0, RemindRec::kFree), 1);
  // This dialog would accept, so the 0 from Edit comes from the free record and not from a cancel.
  Remind().editDialog = [](RemindRec&, bool) { return true; };
  EXPECT_EQ(Remind().Edit(0), 0) << "a free record is not edited";
}

TEST_F(RemindTest, FieldsSitAtTheirOffsetsAndLongTextsAreCut) {
  RemindRec r;
  r.state = 2;
  r.subject = std::string(70, 's');
  // Each number differs from its neighbours, so two swapped fields would be noticed.
  r.createdBy = 3;
  r.forUser = 4;
  r.doneBy = 5;
  r.isPublic = 1;
  r.note = "\xe4" + std::string(500, 'n');
  r.startDate = 0x1234;
  uint8_t b[RemindRec::kSize];
  r.Store(b);
  EXPECT_EQ(plat::GetI32(b, 0), 2);
  // The subject's 52 bytes run from 4 up to 56, where createdBy begins; of 70 characters 50 are
  // kept.
  EXPECT_EQ(plat::GetStr(b, 4, 52), std::string(50, 's'));
  EXPECT_EQ(plat::GetI32(b, 56), 3);
  EXPECT_EQ(plat::GetI32(b, 60), 4);
  EXPECT_EQ(plat::GetI32(b, 64), 5);
  EXPECT_EQ(plat::GetI32(b, 68), 1);
  // The note is 501 bytes long, its first above 0x7F, and 400 are kept. Its field of 404 bytes
  // from 72 ends at 476, where the start date sits.
  EXPECT_EQ(plat::GetStr(b, 72, 404), r.note.substr(0, 400));
  EXPECT_EQ(plat::GetI32(b, 476), 0x1234);
}

TEST_F(RemindTest, WhileAnotherProcessHoldsTheFileOpenFailsAndTheFileStaysAsItWas) {
  AddAs(0, 0, 0, core::TodayDate(), "first");
  AddAs(0, 0, 0, core::TodayDate(), "second");
  // Our own handle must go first, or the other process could not open the file with sharing
  // denied.
  Remind().Close();
  // A torn tail too: nobody may cut it while the file is held elsewhere.
  std::string bytes = testing_support::ReadFileBytes(dir / "remind") + std::string(17, 'x');
  testing_support::WriteFileBytes(dir / "remind", bytes);
  // The other computer holds it as the Reminders dialog does: no sharing.
  const std::string path = dir / "remind";
  auto release = HoldInOtherProcess([path] {
    // Static, so the handle stays open after the lambda returns and the file is held until
    // release.
    static plat::File held;
    held = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyAll, plat::Disposition::OpenExisting);
    return held.IsOpen();
  });
  EXPECT_EQ(Remind().Open(), 0);
  EXPECT_FALSE(Remind().IsOpen());
  // The 17 stray bytes are still there, so the failed open trimmed nothing; the open after release
  // finds the two whole records.
  EXPECT_EQ(testing_support::ReadFileBytes(dir / "remind"), bytes);
  release();
  EXPECT_EQ(Remind().Open(), 1);
  EXPECT_EQ(Remind().Count(), 2);
}

TEST_F(RemindTest, ATornLastRecordKeepsEveryWholeReminder) {
  for (const char* s : {"one", "two", "three"}) AddAs(0, 0, 0, core::TodayDate(), s);
  Remind().Close();
  std::string bytes = testing_support::ReadFileBytes(dir / "remind");
  // The tail is the first 200 bytes of a real record, so it looks like a write that stopped
  // midway.
  testing_support::WriteFileBytes(dir / "remind", bytes + bytes.substr(0, 200));
  ASSERT_EQ(Remind().Open(), 1);
  EXPECT_EQ(Remind().TornCut(), 1);
  EXPECT_EQ(Remind().Count(), 3);
  // The cut is made in the file itself, which is back to exactly three records.
  EXPECT_EQ(testing_support::ReadFileBytes(dir / "remind"), bytes);
  RemindRec r;
  ASSERT_EQ(Remind().Get(2, r), 1);
  EXPECT_EQ(r.subject, "three");
  EXPECT_EQ(DueFor(0, 0).size(), 3u);
}

TEST_F(RemindTest, AMissingFileIsCreatedAtOpen) {
  Remind().Close();
  plat::RemoveFile(dir / "remind");
  EXPECT_EQ(Remind().Open(), 1);
  EXPECT_EQ(Remind().Count(), 0);
  EXPECT_TRUE(plat::FileExists(dir / "remind"));
}

}  // namespace
}  // namespace notes_test
