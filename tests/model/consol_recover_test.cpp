// How an open recovers a consolidated company's books that need it (a
// writer stopped in the company's own open, a rebuild request a backup
// carried, a company of an older version): from the copy its last
// reconsolidation kept, and only the files that copy lists; with no copy,
// or one that does not read, the figures are left as they are and the
// person is told to reconsolidate. Every such open rebuilt the books from
// vouchers the company does not have, writing 0.00 over every figure. A
// copy that cannot be written back refuses the open and waits.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/context.h"
#include "core/store/durability.h"
#include "core/store/kept_books.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "tests/model/consol_fixture.h"
#include "tests/support/peer.h"

namespace consol_recover_test {
namespace {

using namespace consol_test;

// What asks for the books to be recovered.
enum class Cause { kStoppedOpen, kCarriedRequest, kOlderVersion };
// What the company keeps of its last reconsolidation.
// kListCutAtALineEnd: the list cut to its first line, which read as a
// whole list naming nothing (told "put back", every account missing).
enum class Copy { kWhole, kNone, kListDamaged, kListCutAtALineEnd };

struct Case {
  const char* what;
  Cause cause;
  Copy copy;
  int told;
};

class ConsolRecoverTest : public ConsolFixture {
 protected:
  // Leaves what `cause` leaves in the closed company's folder.
  void Leave(Cause cause) {
    switch (cause) {
      case Cause::kStoppedOpen: {
        // A writer stopped inside the company's open: its flag in "sync".
        core::SyncRec rec;
        rec.inSection = 1;
        rec.computer = "DESK2";
        rec.id = int(core::SectionId::kOpen);
        uint8_t bytes[core::SyncRec::kSize] = {};
        rec.Encode(bytes);
        testing_support::WriteFileBytes(plat::JoinPath(dir, "sync"),
                                        std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
        break;
      }
      case Cause::kCarriedRequest:
        testing_support::WriteFileBytes(plat::JoinPath(dir, core::CCompany::kRebuildMarker),
                                        "3\n" + core::WriterDetail("DESK2", int(core::SectionId::kSaveHeader)));
        break;
      case Cause::kOlderVersion: {
        std::string hdr = testing_support::ReadFileBytes(plat::JoinPath(dir, "company"));
        plat::PutI32(reinterpret_cast<uint8_t*>(hdr.data()), 0, core::kDataVersion - 1);
        testing_support::WriteFileBytes(plat::JoinPath(dir, "company"), hdr);
        break;
      }
    }
  }
};

TEST_F(ConsolRecoverTest, AConsolidatedCompanysBooksComeBackFromItsLastConsolidationNeverFromARebuild) {
  const Case cases[] = {
      {"a writer stopped in its open, the copy whole", Cause::kStoppedOpen, Copy::kWhole, core::kMsgConsolPutBack},
      {"a request a backup carried, the copy whole", Cause::kCarriedRequest, Copy::kWhole, core::kMsgConsolPutBack},
      {"an older version, the copy whole", Cause::kOlderVersion, Copy::kWhole, core::kMsgConsolPutBack},
      {"a writer stopped, no copy kept", Cause::kStoppedOpen, Copy::kNone, core::kMsgConsolLeftAsTheyAre},
      {"a request carried, the copy's list damaged", Cause::kCarriedRequest, Copy::kListDamaged,
       core::kMsgConsolLeftAsTheyAre},
      {"a writer stopped, the copy's list cut at a line's end", Cause::kStoppedOpen, Copy::kListCutAtALineEnd,
       core::kMsgConsolLeftAsTheyAre},
  };
  ASSERT_NO_FATAL_FAILURE(MakeGroup(false));
  // The copy holds the books alone: not the header, the members, the
  // vouchers, the usage audit or anything else of the company.
  const std::string list = testing_support::ReadFileBytes(plat::JoinPath(dir, core::KeptBooks::kFolder, "list"));
  for (const char* name : {"accounts", "groups", "accver", "t0000"})
    EXPECT_NE(list.find(std::string(" ") + name + "\n"), std::string::npos) << name << " not kept:\n" << list;
  for (const char* name : {"company", "conscomp", "audInfo", "voulist", "vnum"})
    EXPECT_EQ(list.find(std::string(" ") + name + "\n"), std::string::npos) << name << " kept:\n" << list;
  // What others write beside the books after the consolidation: a script's
  // saved values, a user's own settings.
  const std::vector<std::string> others = {"stock.cnf", "U00brw"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetFolder(lastCopy, dir);
    for (const std::string& name : others) testing_support::WriteFileBytes(plat::JoinPath(dir, name), "later " + name);
    // Where the copy holds the books, they are spoilt here as a stop may
    // leave them; without one they are as the consolidation left them.
    const std::string keep = plat::JoinPath(dir, core::KeptBooks::kFolder);
    if (c.copy == Copy::kWhole) testing_support::WriteFileBytes(plat::JoinPath(dir, "t0003"), std::string(64, '\0'));
    if (c.copy == Copy::kNone) {
      ASSERT_TRUE(plat::RemoveTree(keep));
    }
    if (c.copy == Copy::kListDamaged) testing_support::WriteFileBytes(plat::JoinPath(keep, "list"), "kept 27 0\n12");
    if (c.copy == Copy::kListCutAtALineEnd) {
      const std::string list = testing_support::ReadFileBytes(plat::JoinPath(keep, "list"));
      testing_support::WriteFileBytes(plat::JoinPath(keep, "list"), list.substr(0, list.find('\n') + 1));
    }
    Leave(c.cause);
    const std::string listed = testing_support::FolderListing(keep);

    host.ExpectMessage(c.told);
    ASSERT_EQ(core::Company().Open(cons), 1);
    ASSERT_FALSE(host.seen().empty());
    EXPECT_EQ(host.seen().back().id, c.told);
    EXPECT_NE(host.seen().back().text.find(c.cause == Cause::kOlderVersion ? "older version" : "DESK2"),
              std::string::npos)
        << host.seen().back().text;
    EXPECT_EQ(host.seen().back().text.find(core::KeptBooks::kFolder), std::string::npos) << "an internal name shown";
    EXPECT_EQ(Differences(ReadFigures(), last), "");
    core::Company().Close(0);
    for (const std::string& name : others)
      EXPECT_EQ(testing_support::ReadFileBytes(plat::JoinPath(dir, name)), "later " + name) << "the put-back wrote " << name;
    EXPECT_FALSE(plat::FileExists(plat::JoinPath(dir, core::CCompany::kRebuildMarker))) << "the request stays";
    // The copy is as it was: kept for a later recovery, or left alone.
    EXPECT_EQ(testing_support::FolderListing(keep), listed);
    // Told once: the next open has nothing to recover.
    ASSERT_EQ(core::Company().Open(cons), 1);
    EXPECT_EQ(Differences(ReadFigures(), last), "");
    core::Company().Close(0);
  }
}

// The file whose put-back the fault stand-in refuses as on a full disk.
std::string refusedFile;
bool RefuseAsFull(const plat::File& f, int64_t, size_t) { return !refusedFile.empty() && f.Path() == refusedFile; }

// The copy cannot be written back at this open: the open is refused, saying
// what cannot be written and why in a person's words (it named 'accounts',
// 't0014' or the folder's path), the copy and the request stay, and once
// mended the next open puts the books back.
TEST_F(ConsolRecoverTest, ACopyThatCannotBeWrittenBackWaitsForTheNextOpen) {
  enum class Fault { kFolderInItsPlace, kDiskFull, kFolderSyncRefused };
  const struct {
    const char* what;
    Fault fault;
    const char* file;
    const char* saidWhat;
    const char* saidWhy;
  } cases[] = {
      {"the accounts, a folder in its place", Fault::kFolderInItsPlace, "accounts",
       "the accounts and items (balances and counts of use)", "a folder is in its place"},
      {"a month's balances, a folder in its place", Fault::kFolderInItsPlace, "t0003", "the balances of 04/2025",
       "a folder is in its place"},
      {"the group tree, the disk full", Fault::kDiskFull, "groups", "the group tree", "the disk is full"},
      {"the company's folder, its sync refused", Fault::kFolderSyncRefused, "", "the company's folder",
       "the disk refused to write it"},
  };
  ASSERT_NO_FATAL_FAILURE(MakeGroup(false));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetFolder(lastCopy, dir);
    Leave(Cause::kCarriedRequest);
    const std::string path = plat::JoinPath(dir, c.file);
    const std::string kept = c.file[0] ? testing_support::ReadFileBytes(path) : "";
    if (c.fault == Fault::kFolderInItsPlace) {
      ASSERT_TRUE(plat::RemoveFile(path));
      ASSERT_TRUE(plat::MakePath(path));
    } else if (c.fault == Fault::kDiskFull) {
      testing_support::WriteFileBytes(path, "spoilt");
      refusedFile = path;
      plat::SetWriteFault(&RefuseAsFull);
    } else {
      core::SetSyncFault([this](const std::string& p, bool folder) { return folder && p == dir; });
    }

    host.ExpectMessage(core::kMsgConsolPutBackBlocked);
    EXPECT_EQ(core::Company().Open(cons), 0);
    plat::SetWriteFault(nullptr);
    core::SetSyncFault(nullptr);
    ASSERT_FALSE(host.seen().empty());
    EXPECT_EQ(host.seen().back().text,
              core::FormatMsgId(core::kMsgConsolPutBackBlocked, std::string(c.saidWhat), std::string(c.saidWhy)));
    EXPECT_TRUE(core::KeptBooks::IsKept(dir));
    EXPECT_TRUE(plat::FileExists(plat::JoinPath(dir, core::CCompany::kRebuildMarker)));

    if (c.fault == Fault::kFolderInItsPlace) {
      ASSERT_TRUE(plat::RemoveTree(path));
    }
    host.ExpectMessage(core::kMsgConsolPutBack);
    ASSERT_EQ(core::Company().Open(cons), 1);
    if (c.file[0]) {
      EXPECT_EQ(testing_support::ReadFileBytes(path), kept);
    }
    EXPECT_EQ(Differences(ReadFigures(), last), "");
    core::Company().Close(0);
  }
}

// A reconsolidation over the year after the consolidated company's books,
// killed at its second member's import: the months it needed were made
// inside its section by the first member's, past the copy it kept, from
// the books it had just emptied; the put-back left them, and they read
// other figures than the last consolidation's. They are made before the
// section, from the last consolidation, and kept with it: after the kill
// every month of that year reads the last consolidation's closing balances,
// forwarded.
TEST_F(ConsolRecoverTest, AKilledRunOverAYearPastTheBooksLeftMonthsItsCopyDidNotHold) {
  ASSERT_NO_FATAL_FAILURE(MakeGroup(false));
  // A second member, taken in after the first.
  const std::string depot = NewCompany("Depot", false);
  Generated g;
  AddFigures("Depot", 3, 7, g);
  ASSERT_EQ(core::Company().Open(cons), 1);
  core::Company().members.members[1] = {"DEPOT", depot};
  core::Company().members.count = 2;
  ASSERT_EQ(core::Company().SaveMembers(), 1);
  const int32_t booksBefore = core::Company().hdr.booksCount;
  const core::DateRange nextYear = ReconRange(InRange(12, 1));
  ASSERT_LE(booksBefore, core::MonthOf(nextYear.to)) << "the next year has books already";
  core::Company().Close(0);
  testing_support::Peer run([&](testing_support::Peer&) {
    ChildHost quiet;
    core::SetHost(&quiet);
    if (core::Company().Open(cons) != 1) return 11;
    ReconReport report;
    int imports = 0;
    report.status = [&imports](const std::string&) {
      if (core::Sync().WriteDepth() > 0 && ++imports == 2) kill(getpid(), SIGKILL);
    };
    Reconsolidate(nextYear, report);
    return 12;
  });
  ASSERT_EQ(run.Finish(), 128 + SIGKILL) << "the run was not killed at its second import";

  host.ExpectMessage(core::kMsgReconPutBack);
  ASSERT_EQ(core::Company().Open(cons), 1);
  EXPECT_EQ(Differences(ReadFigures(), last), "");
  ASSERT_GT(core::Company().hdr.booksCount, core::MonthOf(nextYear.to));
  std::string wrong;
  for (const auto& [name, figures] : last) {
    const int row = AccList().FindByName(name, kKindAccount);
    for (int m = 12; m < 24 && row >= 0; ++m)
      if (AccList().GetBal(row, InRange(m, core::DaysInMonth(core::MonthOf(InRange(m, 1))))) != figures[12])
        wrong += " '" + name + "' month " + std::to_string(m);
  }
  EXPECT_EQ(wrong, "") << "months past the last consolidation's books read other figures than its closing";
}

// A computer that had the consolidated company open while another was
// killed in a section other than Reconsolidate's own (the company's open,
// which Reconsolidate's reopen runs too; the books grown for its range; a
// header save) was told "The data needs to be re-built", though the next
// open rebuilds nothing and puts the last consolidation back. It is told
// what that open does, whatever section the other stopped in.
TEST_F(ConsolRecoverTest, AComputerHoldingTheCompanyIsToldItsBooksArePutBackWhateverSectionStopped) {
  ASSERT_NO_FATAL_FAILURE(MakeGroup(true));
  for (const core::SectionId id : {core::SectionId::kOpen, core::SectionId::kGrowBooks, core::SectionId::kSaveHeader}) {
    SCOPED_TRACE(core::SectionName(int(id)));
    ResetFolder(lastCopy, dir);
    const std::string expected =
        core::FormatMsgId(core::kMsgStoppedBooksKept, core::WriterDetail(plat::ComputerName(31), int(id))) +
        "\n\nKORVO will now exit.";
    // Each computer opens the shared company, then waits to be told on; a
    // fatal stop is caught to be read.
    auto opened = [&](testing_support::Peer& p) {
      static testing_support::FirstButtonReadStopHost quiet;
      core::SetHost(&quiet);
      core::Global().networkFlag = 1;
      if (core::Company().Open(cons) != 1) return false;
      p.Signal();
      p.Await();
      return true;
    };
    testing_support::Peer writer([&](testing_support::Peer& p) {
      if (!opened(p)) return 11;
      core::WriteSection section{id};
      if (!section.held()) return 12;
      p.Signal();
      pause();
      return 13;
    });
    testing_support::Peer holder([&](testing_support::Peer& p) {
      if (!opened(p)) return 11;
      try {
        core::WriteSection section(core::SectionId::kAccount);
      } catch (const core::FatalStop& stop) {
        return stop.what() == expected ? 0 : 14;
      }
      return 15;
    });
    ASSERT_TRUE(writer.Ready());
    ASSERT_TRUE(holder.Ready());
    writer.Go();
    ASSERT_TRUE(writer.Ready()) << "the other computer did not start its section";
    ASSERT_EQ(writer.Kill(), 128 + SIGKILL);
    ASSERT_EQ(SectionUnderWay(dir), int(id));
    holder.Go();
    EXPECT_EQ(holder.Finish(), 0) << "not stopped, or not told the books will be put back";
    // What it was told holds: the next open puts the last consolidation back.
    host.ExpectMessage(core::kMsgConsolPutBack);
    ASSERT_EQ(core::Company().Open(cons), 1);
    EXPECT_EQ(Differences(ReadFigures(), last), "");
    core::Company().Close(0);
  }
}

}  // namespace
}  // namespace consol_recover_test
