// CCompany: creation, opening, closing, the header save and its repair,
// the version gate, the rebuild on server and client, sessions and login.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/store/section.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/company/password.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

using namespace core;
using testing_support::ScriptedHost;
using testing_support::TempDir;

namespace {

class CompanyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Global().SetDataPath(data.path());
    Global().SetProgramPath(program.path());
    Global().ClearRebuild();
    SetPwHashCost(PwHashCost::kMinimum);
    Company().ClearTables();
    Global().serverComputer = 1;
  }
  void TearDown() override {
    Company().Close(0);
    Company().ClearTables();
    Company().hdr = CompHdr{};
    Company().curUser = 0;
    CAudit::Reset();
    Global().SetCompanyPath("");
    Global().ClearRebuild();
    Global().networkFlag = 0;
    Global().rebuildRunning = false;
  }
  // A new company with an administrator without password.
  std::string NewCompany(const std::string& name) {
    CompHdr h;
    InitCompHdr(h, 2025, 6);
    h.name = name;
    ApplyPreset(h.users[0], kPresetAdmin);
    EXPECT_EQ(Company().Create(h), 1);
    return h.folder;
  }
  int OpenPlain(const std::string& folder) { return Company().Open(folder, {.backupClosed = true}); }
  std::string Folder(const std::string& folder) { return data / folder; }
  std::vector<uint8_t> HeaderBytes(const std::string& folder) {
    std::string b = testing_support::ReadFileBytes(Folder(folder) + "/company");
    return std::vector<uint8_t>(b.begin(), b.end());
  }
  void PatchVersion(const std::string& folder, int32_t version) {
    std::string b = testing_support::ReadFileBytes(Folder(folder) + "/company");
    plat::PutI32(reinterpret_cast<uint8_t*>(b.data()), 0, version);
    testing_support::WriteFileBytes(Folder(folder) + "/company", b);
  }

  TempDir data, program;
};

}  // namespace

TEST_F(CompanyTest, FolderNamesFromTheCompanyName) {
  struct Case {
    const char* name;
    const char* folder;
  } cases[] = {
      {"12 Sharma Traders", "Sharm.cmp"},
      {"Sharma & Sons", "Sharm000.cmp"},
      {"Sharma Brothers", "Sharm001.cmp"},
      {"123 456", "_____.cmp"},
      {"A-1 B", "AB___.cmp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NewCompany(c.name), c.folder) << c.name;
    EXPECT_TRUE(plat::IsFolder(Folder(c.folder) + "/autoimp"));
    EXPECT_EQ(plat::FileSize(Folder(c.folder) + "/company"), int64_t(CompHdr::kSize));
    EXPECT_EQ(plat::FileSize(Folder(c.folder) + "/sync"), int64_t(SyncRec::kSize));
    EXPECT_EQ(plat::FileSize(Folder(c.folder) + "/accver"), 4);
  }
  auto h = HeaderBytes("Sharm.cmp");
  EXPECT_EQ(plat::GetStr(h.data(), 4, 13), "Sharm.cmp");
  EXPECT_EQ(plat::GetI32(h.data(), 312), MakeDate(3, 1));  // day 1 of the first month
  EXPECT_EQ(plat::GetI32(h.data(), 83424), 3);             // numbering years from April
  EXPECT_FALSE(Company().isOpen);
}

TEST_F(CompanyTest, OpenAndCloseLeaveTheBackupRequest) {
  ScriptedHost host;
  std::string folder = NewCompany("Kumar Stores");
  ASSERT_EQ(OpenPlain(folder), 1);
  EXPECT_TRUE(Company().isOpen);
  EXPECT_EQ(Global().CompanyPath(), Folder(folder));
  EXPECT_EQ(Company().SessionNumber(), 0);
  EXPECT_TRUE(plat::IsFileHeld(Folder(folder) + "/compopen.000"));
  EXPECT_EQ(Global().networkFlag, 0);  // the multi-user word is off
  EXPECT_EQ(CAudit::CurrentSlot(), 0);
  Company().Close(1);
  EXPECT_FALSE(Company().isOpen);
  EXPECT_EQ(Global().CompanyPath(), "");
  EXPECT_TRUE(plat::FileExists(data / "Kumar.bkr"));
  EXPECT_FALSE(plat::FileExists(data / "Kumar.bk"));
  EXPECT_FALSE(plat::FileExists(Folder(folder) + "/compopen.000"));
  EXPECT_EQ(CAudit::CurrentSlot(), -1);
  std::string rec = testing_support::ReadFileBytes(program / "reclist");
  ASSERT_EQ(rec.size(), 1404u);
  EXPECT_EQ(plat::GetStr(reinterpret_cast<const uint8_t*>(rec.data()), 4 + 264, 13), folder);
}

TEST_F(CompanyTest, SessionMarkersOfStoppedProgramsAreDeleted) {
  ScriptedHost host;
  std::string folder = NewCompany("Marker Test");
  testing_support::WriteFileBytes(Folder(folder) + "/compopen.000", "");
  testing_support::WriteFileBytes(Folder(folder) + "/compopen.001", "");
  // compopen.001 is held by a running program.
  plat::File held = plat::OpenFile(Folder(folder) + "/compopen.001", plat::Access::ReadWrite, plat::Share::DenyAll,
                                   plat::Disposition::OpenExisting);
  ASSERT_TRUE(held.IsOpen());
  ASSERT_EQ(OpenPlain(folder), 1);
  EXPECT_TRUE(plat::FileExists(Folder(folder) + "/compopen.001"));
  // The stale 000 was deleted, then claimed afresh by this program.
  EXPECT_EQ(Company().SessionNumber(), 0);
}

TEST_F(CompanyTest, ShortHeaderRestoredFromTheCopy) {
  ScriptedHost host;
  std::string folder = NewCompany("Restore Ltd");
  std::string dir = Folder(folder);
  // A crash while "company" was being copied: "company.$$$" is whole.
  ASSERT_TRUE(plat::CopyWholeFile(dir + "/company", dir + "/company.$$$", true));
  std::string whole = testing_support::ReadFileBytes(dir + "/company");
  testing_support::WriteFileBytes(dir + "/company", whole.substr(0, 1000));
  ASSERT_EQ(OpenPlain(folder), 1);
  EXPECT_EQ(Company().hdr.name, "Restore Ltd");
  EXPECT_EQ(plat::FileSize(dir + "/company"), int64_t(CompHdr::kSize));
  EXPECT_FALSE(plat::FileExists(dir + "/company.$$$"));
  Company().Close(0);
  // Neither whole: the open fails without a message.
  testing_support::WriteFileBytes(dir + "/company", whole.substr(0, 1000));
  testing_support::WriteFileBytes(dir + "/company.$$$", whole.substr(0, 2000));
  EXPECT_EQ(OpenPlain(folder), 0);
  EXPECT_TRUE(host.MessageIds().empty());
}

// "company.$$$" held by a header save in progress on another computer is
// not the leftover of an interrupted save: the check at open must not delete
// it under the saver (whose save would then be lost); a leftover nobody
// holds goes.
TEST_F(CompanyTest, HeaderCheckLeavesACopyThatASaveHolds) {
  std::string folder = NewCompany("Save Race");
  std::string temp = Folder(folder) + "/company.$$$";
  testing_support::WriteFileBytes(temp, testing_support::ReadFileBytes(Folder(folder) + "/company"));
  {
    plat::File saving =
        plat::OpenFile(temp, plat::Access::ReadWrite, plat::Share::DenyAll, plat::Disposition::OpenExisting);
    ASSERT_TRUE(saving.IsOpen());
    EXPECT_EQ(CCompany::CheckHdrFile(data.path(), folder), 1);
    EXPECT_TRUE(plat::FileExists(temp));
  }
  EXPECT_EQ(CCompany::CheckHdrFile(data.path(), folder), 1);
  EXPECT_FALSE(plat::FileExists(temp));
}

// The open makes the company's own files writable, and nothing a link in its
// folder points at.
TEST_F(CompanyTest, OpenMakesOnlyTheFolderOwnFilesWritable) {
  std::string folder = NewCompany("Link Co");
  TempDir outside;
  std::string kept = outside / "readonly.txt";
  testing_support::WriteFileBytes(kept, "keep me read-only");
  ASSERT_EQ(::chmod(kept.c_str(), 0444), 0);
  ASSERT_EQ(::symlink(outside.path().c_str(), (Folder(folder) + "/elsewhere").c_str()), 0);
  ASSERT_EQ(::symlink(kept.c_str(), (Folder(folder) + "/linked.txt").c_str()), 0);
  std::string own = Folder(folder) + "/conscomp";
  testing_support::WriteFileBytes(own, "");
  ASSERT_EQ(::chmod(own.c_str(), 0444), 0);
  ScriptedHost host;
  ASSERT_EQ(OpenPlain(folder), 1);
  struct stat st;
  ASSERT_EQ(::stat(kept.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  ASSERT_EQ(::stat(own.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
}

TEST_F(CompanyTest, SaveHdrLeavesNoCopyAndKeepsTheLaterVoucherDate) {
  ScriptedHost host;
  std::string folder = NewCompany("Save Co");
  ASSERT_EQ(OpenPlain(folder), 1);
  // Another computer saved a later last voucher date.
  std::string b = testing_support::ReadFileBytes(Folder(folder) + "/company");
  plat::PutI32(reinterpret_cast<uint8_t*>(b.data()), 80336, MakeDate(5, 9));
  testing_support::WriteFileBytes(Folder(folder) + "/company", b);
  Company().hdr.lastVouDate = MakeDate(4, 1);
  Company().hdr.addr1 = "New Road";
  ASSERT_EQ(Company().SaveHdr(), 1);
  EXPECT_FALSE(plat::FileExists(Folder(folder) + "/company.$$$"));
  auto h = HeaderBytes(folder);
  EXPECT_EQ(plat::GetI32(h.data(), 80336), MakeDate(5, 9));
  EXPECT_EQ(plat::GetStr(h.data(), 67, 50), "New Road");
  EXPECT_EQ(Company().hdr.lastVouDate, MakeDate(5, 9));
  // The save ran in a write section that is over now.
  EXPECT_EQ(Sync().WriteDepth(), 0);
}

TEST_F(CompanyTest, VersionGate) {
  struct Case {
    int32_t version;
    int message;
    const char* shown;
  } cases[] = {
      {901134, 1383, "(Version : 9.01 (134))"},
      {902005, 1383, "(Version : 9.02 (005))"},
      {900133, 1384, "(Version : 9.00 (133))"},
      {801133, 1384, "(Version : 8.01 (133))"},
  };
  std::string folder = NewCompany("Version Co");
  for (const Case& c : cases) {
    ScriptedHost host;
    PatchVersion(folder, c.version);
    host.ExpectMessage(c.message);
    EXPECT_EQ(OpenPlain(folder), 0) << c.version;
    EXPECT_NE(host.seen().back().text.find(c.shown), std::string::npos) << host.seen().back().text;
    EXPECT_FALSE(Company().isOpen);
  }
}

TEST_F(CompanyTest, PendingRebuildOnAClientStopsAndStaysPending) {
  std::string folder = NewCompany("Rebuild Co");
  PatchVersion(folder, 901100);  // older build of this version: rebuild reason 4
  Global().serverComputer = 0;
  {
    ScriptedHost host;
    try {
      OpenPlain(folder);
      ADD_FAILURE() << "the open went on";
    } catch (const FatalStop& stop) {
      EXPECT_EQ(std::string(stop.what()),
                "The company data needs rebuilding. Please open the company from the server\n\nKORVO will now exit.");
    }
    Company().Close(0);
  }
  EXPECT_TRUE(plat::FileExists(Folder(folder) + "/" + CCompany::kRebuildMarker));

  // On the server, with the version already mended by hand, the marker alone
  // still asks for the rebuild; it runs and writes "rebuild.log".
  PatchVersion(folder, 901133);
  Global().serverComputer = 1;
  std::vector<std::string> steps;
  Company().Join(CCompany::kAccounts, {nullptr, nullptr, nullptr, [&] {
                                         steps.push_back("accounts");
                                         Company().RebuildLog("Account %d had a wrong balance", 7);
                                         return 1;
                                       }});
  Company().Join(CCompany::kVouchers, {nullptr,
                                       [&] {
                                         steps.push_back("open vouchers");
                                         return 1;
                                       },
                                       [&] { steps.push_back("close vouchers"); },
                                       [&] {
                                         steps.push_back("vouchers");
                                         return 1;
                                       }});
  ScriptedHost host;
  host.ExpectMessage(1287);          // why: an older build's data
  host.ExpectMessage(1443, kIdYes);  // exclusive use for the rebuild
  host.ExpectNotes(true);            // the rebuild report
  host.ExpectMessage(1186, kIdNo);
  ASSERT_EQ(OpenPlain(folder), 1);
  // Opened, rebuilt in order, closed and opened afresh.
  EXPECT_EQ(steps, (std::vector<std::string>{"open vouchers", "accounts", "vouchers", "close vouchers",
                                             "open vouchers"}));
  std::string log = testing_support::ReadFileBytes(Folder(folder) + "/rebuild.log");
  EXPECT_EQ(log,
            "Following problem(s) were found during the rebuilding of company books. (KORVO version 901133)\n\n"
            "Problem 1:\nAccount 7 had a wrong balance\n\n");
  EXPECT_FALSE(plat::FileExists(Folder(folder) + "/" + CCompany::kRebuildMarker));
  EXPECT_FALSE(Global().RebuildPending());
  EXPECT_EQ(Sync().WriteDepth(), 0);
  Company().Close(0);  // while the hooks' captures live
  Company().ClearTables();
}

// The error report is consumed when the open starts; an open that then
// fails (the company held exclusively elsewhere) must not lose the rebuild
// that the report asked for.
TEST_F(CompanyTest, RebuildAskedByAnErrorReportSurvivesAFailedOpen) {
  std::string folder = NewCompany("Report Co");
  testing_support::WriteFileBytes(Folder(folder) + "/postInfo", "901133%0d%0A\nSource: x.cpp (1) Func: Get%0d%0A\n");
  {
    // Another computer holds the company exclusively.
    plat::File held = plat::OpenFile(Folder(folder) + "/sync", plat::Access::ReadWrite, plat::Share::DenyAll,
                                     plat::Disposition::OpenExisting);
    ASSERT_TRUE(held.IsOpen());
    ScriptedHost host;
    host.ExpectMessage(1428, kIdNo);
    host.ExpectMessage(1361);
    EXPECT_EQ(OpenPlain(folder), 0);
  }
  EXPECT_FALSE(plat::FileExists(Folder(folder) + "/postInfo"));
  ScriptedHost host;
  host.ExpectMessage(1426);
  host.ExpectMessage(1443, kIdYes);
  host.ExpectMessage(1186, kIdNo);
  ASSERT_EQ(OpenPlain(folder), 1);
  EXPECT_TRUE(plat::FileExists(Folder(folder) + "/rebuild.log"));
}

// The report is deleted for good only once the rebuild it asks for is noted
// durably: a power failure in between must not lose both.
TEST_F(CompanyTest, ErrorReportGoesOnlyAfterItsRebuildIsNoted) {
  std::string folder = NewCompany("Report Order");
  std::string dir = Folder(folder);
  testing_support::WriteFileBytes(dir + "/postInfo", "901133%0d%0A\n");
  bool noted = false, checked = false;
  SetSyncObserver([&](const std::string& path, bool isFolder) {
    // The first folder sync that makes the report's deletion durable.
    if (isFolder && path == dir && !plat::FileExists(dir + "/postInfo") && !checked) {
      checked = true;
      noted = plat::FileExists(dir + "/" + CCompany::kRebuildMarker);
    }
  });
  {
    ScriptedHost host;
    host.ExpectMessage(1428, kIdNo);
    host.ExpectMessage(1426);
    host.ExpectMessage(1443, kIdYes);
    host.ExpectMessage(1186, kIdNo);
    EXPECT_EQ(OpenPlain(folder), 1);
  }
  SetSyncObserver(nullptr);
  EXPECT_TRUE(noted) << "the report was gone before the rebuild request was noted";
}

// A marker whose rewrite was cut short (found empty, its reason lost) still
// asks for the rebuild: the request must never be dropped.
TEST_F(CompanyTest, EmptyRebuildMarkerStillAsksForTheRebuild) {
  std::string folder = NewCompany("Marker Cut");
  std::string marker = Folder(folder) + "/" + CCompany::kRebuildMarker;
  testing_support::WriteFileBytes(marker, "");
  ScriptedHost host;
  host.ExpectMessage(1426);
  host.ExpectMessage(1443, kIdYes);
  host.ExpectMessage(1186, kIdNo);
  ASSERT_EQ(OpenPlain(folder), 1);
  EXPECT_TRUE(plat::FileExists(Folder(folder) + "/rebuild.log"));
  EXPECT_FALSE(plat::FileExists(marker));
  EXPECT_FALSE(Global().RebuildPending());
}

// A rebuild from the menu leaves no marker behind it, so the in-section flag
// alone tells the next open that the books are half rebuilt: it may be
// cleared for good only after the rebuilt files are durable.
TEST_F(CompanyTest, RebuildClearsTheSectionFlagOnlyAfterItsFilesAreDurable) {
  CRecFile table("rbtest", 8);
  Company().Join(CCompany::kAccounts, {[&] { return table.Create(); }, [&] { return table.Open(); },
                                       [&] { table.Close(); },
                                       [&] {
                                         uint8_t rec[8] = {1};
                                         return table.Put(rec, table.GetCount(), 0);
                                       }});
  std::string folder = NewCompany("Flag Order");
  ScriptedHost host;
  ASSERT_EQ(OpenPlain(folder), 1);
  std::vector<std::string> synced;
  SetSyncObserver([&](const std::string& path, bool isFolder) {
    if (!isFolder) synced.push_back(path.substr(path.rfind('/') + 1));
  });
  ASSERT_EQ(Company().RebuildBooks(), 1);
  SetSyncObserver(nullptr);
  auto last = [&](const std::string& name) {
    for (size_t i = synced.size(); i-- > 0;)
      if (synced[i] == name) return int(i);
    return -1;
  };
  ASSERT_GE(last("rbtest"), 0);
  EXPECT_GT(last("sync"), last("rbtest")) << "the flag was cleared before the rebuilt table was synced";
  Company().Close(0);
  Company().ClearTables();
}

TEST_F(CompanyTest, ProgramKilledInsideASectionMakesTheNextOpenRebuild) {
  std::string folder = NewCompany("Crash Co");
  pid_t pid = fork();
  if (pid == 0) {
    ScriptedHost quiet;
    if (OpenPlain(folder) != 1) _exit(2);
    WriteSection section(SectionId::kAddVoucher);
    if (!section) _exit(2);
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::string detail;
  Company().hooks.rebuildEpilogue = [&] { detail = Global().RebuildDetail(); };
  ScriptedHost host;
  host.ExpectMessage(1426);  // why: a computer stopped inside a section
  host.ExpectMessage(1443, kIdYes);
  host.ExpectMessage(1186, kIdNo);
  ASSERT_EQ(OpenPlain(folder), 1);
  EXPECT_NE(host.seen().front().text.find("computer [" + plat::ComputerName(31) + "],  id [23 add voucher]"), std::string::npos);
  EXPECT_EQ(detail, "computer [" + plat::ComputerName(31) + "],  id [23 add voucher]");
  EXPECT_FALSE(Global().RebuildPending());
  std::string sync = testing_support::ReadFileBytes(Folder(folder) + "/sync");
  EXPECT_EQ(plat::GetI32(reinterpret_cast<const uint8_t*>(sync.data()), 0), 0);
}

TEST_F(CompanyTest, OldBuildIsRebuiltAndUpgraded) {
  std::string folder = NewCompany("Old Build");
  PatchVersion(folder, 901100);
  ScriptedHost host;
  host.ExpectMessage(1287);
  host.ExpectMessage(1443, kIdYes);
  host.ExpectMessage(1186, kIdYes);
  ASSERT_EQ(OpenPlain(folder), 1);
  EXPECT_TRUE(plat::FileExists(Folder(folder) + "/rebuild.log"));
  EXPECT_EQ(plat::GetI32(HeaderBytes(folder).data(), 0), 901133);
}

TEST_F(CompanyTest, TablesJoinInTheirFixedOrders) {
  std::vector<std::string> calls;
  const char* names[] = {"letters", "reminders", "groups", "rptopt", "statn", "accounts", "accounts2", "prlist",
                         "vouchers", "vnum", "cusfld", "batch", "stdrem", "pkg", "prod", "osb", "osdoc",
                         "cusvou", "cashctr", "vouprn", "cpvou", "hotkey"};
  for (int t = 0; t < CCompany::kTableCount; ++t) {
    std::string n = names[t];
    Company().Join(CCompany::Table(t), {[&calls, n] { calls.push_back("create " + n); return 1; },
                                        [&calls, n] { calls.push_back("open " + n); return 1; },
                                        [&calls, n] { calls.push_back("close " + n); },
                                        nullptr});
  }
  ScriptedHost host;
  std::string folder = NewCompany("Order Co");
  std::vector<std::string> creates(calls.begin(), calls.end());
  EXPECT_EQ(creates, (std::vector<std::string>{
                         "create letters", "create reminders", "create groups", "create rptopt", "create statn",
                         "create accounts", "create prlist", "create vouchers", "create vnum", "create cusfld",
                         "create batch", "create stdrem", "create pkg", "create prod", "create osb", "create osdoc",
                         "create cusvou", "create cashctr", "create vouprn"}));
  calls.clear();
  ASSERT_EQ(OpenPlain(folder), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "open groups", "open accounts", "open vouchers", "open cpvou", "open hotkey", "open vouprn",
                       "open cashctr", "open cusvou", "open rptopt", "open statn", "open accounts2", "open prlist",
                       "open cusfld", "open vnum", "open batch", "open stdrem", "open pkg", "open prod", "open osb",
                       "open osdoc"}));
  calls.clear();
  Company().Close(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"close prlist", "close accounts", "close vouchers", "close batch",
                                             "close stdrem", "close cusfld", "close osb", "close osdoc", "close pkg",
                                             "close prod", "close vnum", "close hotkey", "close cusvou",
                                             "close cashctr", "close vouprn"}));
  // A table that must open and does not fails the open and closes the rest.
  Company().Join(CCompany::kPriceLists, {nullptr, [] { return 0; }, nullptr, nullptr});
  calls.clear();
  EXPECT_EQ(OpenPlain(folder), 0);
  EXPECT_FALSE(Company().isOpen);
  EXPECT_EQ(Sync().WriteDepth(), 0);
  EXPECT_FALSE(Sync().IsOpen());
  EXPECT_EQ(calls.back(), "close vouprn");
}

// A table joined through a handle takes part until the handle ends, then
// the company opens and closes without it.
TEST_F(CompanyTest, TableJoinedThroughAHandleLeavesWithIt) {
  ScriptedHost host;
  int opens = 0, closes = 0;
  std::string folder;
  {
    core::Joins joins;
    Company().Join(CCompany::kPriceLists, {nullptr, [&opens] { return ++opens; }, [&closes] { ++closes; }, nullptr},
                   joins);
    folder = NewCompany("Handle Co");
    ASSERT_EQ(OpenPlain(folder), 1);
    Company().Close(0);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(closes, 1);
  }
  ASSERT_EQ(OpenPlain(folder), 1);
  Company().Close(0);
  EXPECT_EQ(opens, 1) << "the table left with its handle";
  EXPECT_EQ(closes, 1);
}

TEST_F(CompanyTest, LoginWithPasswords) {
  CompHdr h;
  InitCompHdr(h, 2025, 6);
  h.name = "Login Co";
  ApplyPreset(h.users[0], kPresetAdmin);
  ASSERT_TRUE(SetUserPassword(h.users[0], "root"));
  UserRec& clerk = h.users[3];
  clerk.inUse = 1;
  clerk.name = "Clerk";
  InitUserDefaults(clerk);
  ApplyPreset(clerk, kPresetOperator);
  ASSERT_TRUE(SetUserPassword(clerk, "pass1"));
  h.lastUser = 3;
  ASSERT_EQ(Company().Create(h), 1);
  {
    ScriptedHost host;
    host.ExpectLogin("clerk", "PASS2");
    host.ExpectMessage(57651);
    host.ExpectLogin("CLERK", "Pass1");
    ASSERT_EQ(Company().Open(h.folder, {.backupClosed = true, .askLogin = true, .user = -1}), 1);
    EXPECT_EQ(Company().curUser, 3);
    EXPECT_EQ(host.seen().front().text, "Admin;Clerk;");
    EXPECT_EQ(host.seen().front().id, 1);  // the last user is offered first
    Company().Close(1);
  }
  {
    ScriptedHost host;
    host.ExpectLogin("", "", false);
    EXPECT_EQ(Company().Open(h.folder, {.backupClosed = true, .askLogin = true, .user = -1}), 0);
    EXPECT_FALSE(Company().isOpen);
    EXPECT_EQ(Sync().WriteDepth(), 0);
  }
}

TEST_F(CompanyTest, OnlyUserWithoutPasswordNeedsNoLogin) {
  ScriptedHost host;  // a Login question would fail the test
  std::string folder = NewCompany("Single User");
  ASSERT_EQ(Company().Open(folder, {.backupClosed = true, .askLogin = true, .user = -1}), 1);
  EXPECT_EQ(Company().curUser, 0);
}

TEST_F(CompanyTest, WorkingDateAtOpen) {
  std::string folder = NewCompany("Date Co");
  // Today's books are missing (books count 0): a user whose date is always
  // today cannot log in.
  {
    ScriptedHost host;
    ASSERT_EQ(OpenPlain(folder), 1);
    UserRec& op = Company().hdr.users[1];
    op.inUse = 1;
    op.name = "Op";
    ApplyPreset(op, kPresetOperator);
    op.maskA |= kRightDateAlwaysToday;
    UserRec& boss = Company().hdr.users[2];
    boss.inUse = 1;
    boss.name = "Boss";
    ApplyPreset(boss, kPresetOperator);
    boss.maskA |= kRightChangeDate;
    boss.dateToday = 1;
    Company().SaveHdr();
    Company().Close(0);
  }
  {
    ScriptedHost host;
    host.ExpectMessage(1262);
    EXPECT_EQ(Company().Open(folder, {.user = 1}), 0);
    EXPECT_FALSE(Company().isOpen);
  }
  {
    // The user who may change the date is asked; No keeps the date and
    // turns his option off.
    ScriptedHost host;
    host.ExpectMessage(57732, kIdNo);
    ASSERT_EQ(Company().Open(folder, {.user = 2}), 1);
    EXPECT_EQ(Company().hdr.users[2].dateToday, 0);
    EXPECT_EQ(Company().hdr.curDate, MakeDate(3, 1));
    Company().Close(0);
  }
  {
    ScriptedHost host;
    Company().Close(0);
    // Books reaching far ahead: today becomes the current date, no question.
    ASSERT_EQ(OpenPlain(folder), 1);
    Company().hdr.booksCount = 1000;
    Company().SaveHdr();
    Company().Close(0);
    ASSERT_EQ(Company().Open(folder, {.user = 1}), 1);
    EXPECT_EQ(Company().hdr.curDate, TodayDate());
    EXPECT_LE(Company().hdr.firstMonth, MonthOf(TodayDate()));
    EXPECT_GT(Company().hdr.firstMonth + 12, MonthOf(TodayDate()));
  }
}

// Books created for a voucher's year after the user agreed. Another
// computer that created them first has said so in the header: its months
// (which may hold its postings) are taken up, never made again, and a
// header saved here with an older count does not give them up.
TEST_F(CompanyTest, BooksCreatedForAVoucherYearAreTakenUpFromAnotherComputer) {
  ScriptedHost host;
  std::string folder = NewCompany("Grow Co");
  ASSERT_EQ(OpenPlain(folder), 1);
  CCompany& c = Company();
  std::vector<int32_t> extended;
  c.hooks.extendPostings = [&](int32_t m) {
    extended.push_back(m);
    c.SetBooksEnd(m + 1);
  };
  const int32_t books = c.hdr.booksCount;
  ASSERT_LE(books, c.hdr.firstMonth + 12);  // this year at most
  // The next year's books: created here to its last month, in the header.
  const int32_t nextEnd = c.hdr.firstMonth + 23;
  EXPECT_EQ(c.CreateBooksTo(nextEnd), 1);
  EXPECT_EQ(extended, std::vector<int32_t>{nextEnd});
  EXPECT_EQ(c.hdr.booksCount, nextEnd + 1);
  EXPECT_EQ(core::CompanyCtx().booksCount, nextEnd + 1);
  EXPECT_EQ(plat::GetI32(HeaderBytes(folder).data(), 304), nextEnd + 1);
  EXPECT_EQ(c.CreateBooksTo(nextEnd), 1) << "already there";
  EXPECT_EQ(extended.size(), 1u);

  // Another computer created the year after (its header says 12 more months).
  const auto patchCount = [&](int32_t count) {
    std::string b = testing_support::ReadFileBytes(Folder(folder) + "/company");
    plat::PutI32(reinterpret_cast<uint8_t*>(b.data()), 304, count);
    testing_support::WriteFileBytes(Folder(folder) + "/company", b);
  };
  patchCount(nextEnd + 13);
  EXPECT_EQ(c.CreateBooksTo(nextEnd + 12), 1);
  EXPECT_EQ(extended.size(), 1u) << "its months were not made again";
  EXPECT_EQ(c.hdr.booksCount, nextEnd + 13);
  // A save of this header with an older count keeps theirs.
  patchCount(nextEnd + 25);
  ASSERT_EQ(c.SaveHdr(), 1);
  EXPECT_EQ(plat::GetI32(HeaderBytes(folder).data(), 304), nextEnd + 25);
  EXPECT_EQ(c.hdr.booksCount, nextEnd + 25);

  // A read-only open creates nothing.
  c.readOnly = true;
  host.ExpectMessage(57726);
  EXPECT_EQ(c.CreateBooksTo(nextEnd + 36), 0);
  c.readOnly = false;
  EXPECT_EQ(extended.size(), 1u);
}

TEST_F(CompanyTest, YearsAndLockDate) {
  ScriptedHost host;
  std::string folder = NewCompany("Years Co");
  ASSERT_EQ(OpenPlain(folder), 1);
  CCompany& c = Company();
  std::vector<int32_t> extended;
  c.hooks.extendPostings = [&](int32_t m) {
    extended.push_back(m);
    c.SetBooksEnd(m + 1);
  };
  c.hdr.booksCount = 15;
  c.hdr.curDate = MakeDate(10, 15);
  // Previous Year in the first year does nothing.
  c.PrevYear();
  EXPECT_EQ(c.hdr.firstMonth, 3);
  // Next Year without books: asked with the year's label; No stops.
  host.ExpectMessage(57741, kIdNo);
  c.NextYear();
  EXPECT_NE(host.seen().back().text.find("'2026-27'"), std::string::npos);
  EXPECT_EQ(c.hdr.firstMonth, 3);
  host.ExpectMessage(57741, kIdYes);
  c.NextYear();
  EXPECT_EQ(c.hdr.firstMonth, 15);
  EXPECT_EQ(extended.back(), 26);
  EXPECT_EQ(c.hdr.booksCount, 27);
  EXPECT_EQ(c.hdr.curDate, MakeDate(15, 1));  // clamped into the new year
  // Books already there: no question.
  c.PrevYear();
  EXPECT_EQ(c.hdr.firstMonth, 3);
  EXPECT_EQ(c.hdr.curDate, MakeDate(14, 31));  // last day of March 2026
  c.NextYear();
  EXPECT_EQ(c.hdr.firstMonth, 15);
  EXPECT_EQ(plat::GetI32(HeaderBytes(folder).data(), 308), 15);
  // The year follows the current date.
  c.hdr.curDate = MakeDate(4, 2);
  c.SetYearFromDate();
  EXPECT_EQ(c.hdr.firstMonth, 3);

  // Lock data: Cancel keeps the value, OK stores the date + 1.
  host.ExpectPrompt("", false);
  c.LockData();
  EXPECT_EQ(c.hdr.lockDate, 0);
  host.ExpectPrompt("30/04/2025");
  c.LockData();
  EXPECT_EQ(c.hdr.lockDate, MakeDate(3, 30) + 1);
  EXPECT_EQ(plat::GetI32(HeaderBytes(folder).data(), 83400), MakeDate(3, 30) + 1);
  host.ExpectPrompt("", false);
  c.LockData();
  EXPECT_EQ(c.hdr.lockDate, MakeDate(3, 30) + 1);
  c.UnlockData();
  EXPECT_EQ(c.hdr.lockDate, 0);
}

// Lock Data took an earlier date from a user who may lock but not unlock:
// the days between were open again to him. Refused, nothing changed; a
// later date, or an earlier one from a user who may unlock, is taken.
TEST_F(CompanyTest, LockDataMovedEarlierWithoutTheUnlockRight) {
  ScriptedHost host;
  std::string folder = NewCompany("Lock Co");
  ASSERT_EQ(OpenPlain(folder), 1);
  CCompany& c = Company();
  UserRec& u = c.hdr.users[1];
  u.inUse = 1;
  u.name = "Locker";
  InitUserDefaults(u);
  u.maskA = kRightLockDate;
  c.curUser = 1;
  const int32_t june30 = MakeDate(5, 30) + 1;
  c.hdr.lockDate = june30;
  ASSERT_EQ(c.SaveHdr(), 1);
  host.ExpectPrompt("01/04/2025");
  host.ExpectMessage(61780);
  c.LockData();
  EXPECT_EQ(c.hdr.lockDate, june30);
  EXPECT_EQ(plat::GetI32(HeaderBytes(folder).data(), 83400), june30);
  ASSERT_FALSE(host.seen().empty());
  EXPECT_EQ(host.seen().back().id, 61780);
  EXPECT_NE(host.seen().back().text.find("30/06/2025"), std::string::npos) << host.seen().back().text;
  // The same date and a later one need no more than the Lock right.
  host.ExpectPrompt("30/06/2025");
  c.LockData();
  EXPECT_EQ(c.hdr.lockDate, june30);
  host.ExpectPrompt("31/07/2025");
  c.LockData();
  EXPECT_EQ(c.hdr.lockDate, MakeDate(6, 31) + 1);
  // With the Unlock right the lock may go back.
  u.maskA = kRightLockDate | kRightUnlockDate;
  host.ExpectPrompt("01/04/2025");
  c.LockData();
  EXPECT_EQ(c.hdr.lockDate, MakeDate(3, 1) + 1);
  EXPECT_EQ(plat::GetI32(HeaderBytes(folder).data(), 83400), MakeDate(3, 1) + 1);
  c.curUser = 0;
}

TEST_F(CompanyTest, AuditRingOfFiveHundred) {
  ScriptedHost host;
  std::string folder = NewCompany("Audit Co");
  ASSERT_EQ(OpenPlain(folder), 1);
  time_t now = 1700000000;
  CAudit::SetClock([&] { return now; });
  for (int i = 1; i <= 501; ++i) {
    now += 10;
    CAudit::Begin("U" + std::to_string(i));
    Global().vouAdded = i;
    now += 5;
    CAudit::Update();
  }
  std::string file = testing_support::ReadFileBytes(Folder(folder) + "/audInfo");
  ASSERT_EQ(file.size(), 32008u);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(file.data());
  EXPECT_EQ(plat::GetI32(p, 0), 500);
  // The open's own period took slot 0; the 501 here wrapped to slot 1 last.
  EXPECT_EQ(plat::GetI32(p, 4), 2);
  EXPECT_EQ(plat::GetStr(p, 8 + 64 * 1 + 16, 21), "U501");
  EXPECT_EQ(plat::GetI32(p, 8 + 64 * 1 + 0), 5);
  EXPECT_EQ(plat::GetI32(p, 8 + 64 * 1 + 12), 501);
  std::vector<AudSlot> periods = CAudit::ReadPeriods();
  ASSERT_EQ(periods.size(), 500u);
  EXPECT_EQ(periods.front().user, "U2");  // oldest first
  EXPECT_EQ(periods.back().user, "U501");
  EXPECT_EQ(periods.back().computer, plat::ComputerName(20));
  CAudit::SetClock(nullptr);
}

// A waiting file that did not import was renamed over an ".err" the folder
// already held, losing the one set aside before without a word. The new one
// is set aside beside it, numbered.
TEST_F(CompanyTest, WaitingFileSetAsideKeepsAnErrAlreadyThere) {
  ScriptedHost host;
  std::string folder = NewCompany("Aside Co");
  std::string dir = Folder(folder);
  const struct {
    const char* waiting;
    std::vector<const char*> there;  // set aside before, kept as they are
    const char* setAsideAs;
  } cases[] = {
      {"a.imp", {}, "a.err"},
      {"b.imp", {"b.err"}, "b-2.err"},
      {"c.imp", {"c.err", "c-2.err"}, "c-3.err"},
      {"D.IMP", {"D.err"}, "D-2.err"},
  };
  for (const auto& c : cases) {
    testing_support::WriteFileBytes(dir + "/autoimp/" + c.waiting, std::string("now ") + c.waiting);
    for (const char* e : c.there) testing_support::WriteFileBytes(dir + "/autoimp/" + e, std::string("earlier ") + e);
  }
  Company().hooks.importTxtCmdFile = [](const std::string&) { return 0; };
  ASSERT_EQ(OpenPlain(folder), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.waiting);
    EXPECT_FALSE(plat::FileExists(dir + "/autoimp/" + c.waiting));
    EXPECT_EQ(testing_support::ReadFileBytes(dir + "/autoimp/" + c.setAsideAs), std::string("now ") + c.waiting);
    for (const char* e : c.there)
      EXPECT_EQ(testing_support::ReadFileBytes(dir + "/autoimp/" + e), std::string("earlier ") + e);
  }
}

TEST_F(CompanyTest, MembersImportsLogosAndUserFiles) {
  ScriptedHost host;
  std::string folder = NewCompany("Group Co");
  std::string dir = Folder(folder);
  testing_support::WriteFileBytes(dir + "/autoimp/a.imp", "good");
  testing_support::WriteFileBytes(dir + "/autoimp/b.imp", "bad");
  testing_support::WriteFileBytes(dir + "/LOGO2.BMP", "BM");
  std::vector<std::string> imported;
  std::vector<int> logos;
  Company().hooks.importTxtCmdFile = [&](const std::string& path) {
    imported.push_back(path.substr(path.rfind('/') + 1));
    return testing_support::ReadFileBytes(path) == "good" ? 1 : 0;
  };
  Company().hooks.loadLogo = [&](int index, const std::string&) {
    logos.push_back(index);
    return true;
  };
  ASSERT_EQ(OpenPlain(folder), 1);
  EXPECT_EQ(imported, (std::vector<std::string>{"a.imp", "b.imp"}));
  EXPECT_FALSE(plat::FileExists(dir + "/autoimp/a.imp"));
  EXPECT_FALSE(plat::FileExists(dir + "/autoimp/b.imp"));
  EXPECT_TRUE(plat::FileExists(dir + "/autoimp/b.err"));
  EXPECT_EQ(logos, (std::vector<int>{2}));
  EXPECT_EQ(Company().UserFileName("watchif"), dir + "/U00watchif");
  EXPECT_EQ(Company().UserFileName("defBrMode", 12), dir + "/U12defBrMode");

  // Members of a consolidated company: "conscomp", 956 bytes.
  Company().hdr.isConsol = 1;
  Company().members.count = 2;
  Company().members.members[0] = {"BRAN1", "Branc.cmp"};
  Company().members.members[1] = {"BRAN2", "Branc000.cmp"};
  ASSERT_EQ(Company().SaveMembers(), 1);
  Company().SaveHdr();
  std::string b = testing_support::ReadFileBytes(dir + "/conscomp");
  ASSERT_EQ(b.size(), 956u);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(b.data());
  EXPECT_EQ(plat::GetI32(p, 0), 2);
  EXPECT_EQ(plat::GetStr(p, 4 + 19, 6), "BRAN2");
  EXPECT_EQ(plat::GetStr(p, 4 + 19 + 6, 13), "Branc000.cmp");
  Company().Close(0);
  Company().members = MemberCoList{};
  ASSERT_EQ(OpenPlain(folder), 1);
  EXPECT_EQ(Company().members.count, 2);
  EXPECT_EQ(Company().members.members[1].folder, "Branc000.cmp");
}

namespace {

// A change whose files the disk does not confirm: the section reports
// failure, the user is told, and the rebuild is asked for across a reopen.
TEST_F(CompanyTest, ChangeTheDiskDoesNotConfirmAsksForARebuild) {
  std::string folder = NewCompany("Unsynced Traders");
  ASSERT_EQ(OpenPlain(folder), 1);
  CRecFile table("probe", 8, nullptr);
  ASSERT_EQ(table.Create(), 1);
  ASSERT_EQ(table.Open(), 1);
  uint8_t rec[8] = {1, 2, 3, 4, 5, 6, 7, 8};

  // A change the disk confirms ends as usual.
  WriteSection section(SectionId::kGroupAdd);
  ASSERT_TRUE(section.held());
  ASSERT_EQ(table.Put(rec, 0, 0), 1);
  EXPECT_TRUE(section.End());
  EXPECT_FALSE(Global().RebuildPending());

  ScriptedHost host;
  host.ExpectMessage(61254);
  SetSyncFault([](const std::string& path, bool folder) {
    return !folder && path.size() >= 6 && path.compare(path.size() - 6, 6, "/probe") == 0;
  });
  WriteSection unsynced(SectionId::kGroupAdd);
  ASSERT_TRUE(unsynced.held());
  ASSERT_EQ(table.Put(rec, 1, 0), 1);
  EXPECT_FALSE(unsynced.End());
  SetSyncFault(nullptr);
  EXPECT_TRUE(Global().RebuildPending());
  EXPECT_TRUE(plat::FileExists(Folder(folder) + "/" + CCompany::kRebuildMarker));
  EXPECT_EQ(host.MessageIds(), std::vector<int>{61254});
  table.Close();
}

// Batch work whose held records the disk refused when they were written back
// at the commit point ended as a sound change: the flag was cleared and the
// section reported success, with the records lost.
TEST_F(CompanyTest, ABatchSectionWhoseHeldWritesTheDiskRefusedReportedSuccess) {
  std::string folder = NewCompany("Batch Refused");
  ASSERT_EQ(OpenPlain(folder), 1);
  CRecFile table("probe", 8, nullptr);
  ASSERT_EQ(table.Create(), 1);
  ASSERT_EQ(table.Open(), 1);
  ScriptedHost host;
  host.ExpectMessage(61254);
  const std::vector<uint8_t> recs(8 * 4000, 7);
  {
    testing_support::FileSizeLimit full(8192);
    WriteSection section(SectionId::kGroupAdd);
    ASSERT_TRUE(section.held());
    BeginNoFlush();
    ASSERT_EQ(table.PutN(recs.data(), 0, 4000, 0), 1);
    EndNoFlush();
    EXPECT_FALSE(section.End());
  }
  EXPECT_LT(plat::FileSize(Folder(folder) + "/probe"), int64_t(recs.size())) << "the disk took the whole batch";
  EXPECT_TRUE(Global().RebuildPending());
  EXPECT_TRUE(plat::FileExists(Folder(folder) + "/" + CCompany::kRebuildMarker));
  EXPECT_EQ(host.MessageIds(), std::vector<int>{61254});
  table.Close();
}

// The same with the write-back made early (a table closed inside the
// section): the commit point itself then wrote nothing, and ended sound.
TEST_F(CompanyTest, ABatchSectionWhoseEarlyWriteBackTheDiskRefusedReportedSuccess) {
  std::string folder = NewCompany("Batch Refused Early");
  ASSERT_EQ(OpenPlain(folder), 1);
  CRecFile table("probe", 8, nullptr);
  ASSERT_EQ(table.Create(), 1);
  ASSERT_EQ(table.Open(), 1);
  ScriptedHost host;
  host.ExpectMessage(61254);
  const std::vector<uint8_t> recs(8 * 4000, 7);
  {
    testing_support::FileSizeLimit full(8192);
    WriteSection section(SectionId::kGroupAdd);
    ASSERT_TRUE(section.held());
    BeginNoFlush();
    ASSERT_EQ(table.PutN(recs.data(), 0, 4000, 0), 1);
    table.Close();
    EndNoFlush();
    EXPECT_FALSE(section.End());
  }
  EXPECT_TRUE(Global().RebuildPending());
  EXPECT_TRUE(plat::FileExists(Folder(folder) + "/" + CCompany::kRebuildMarker));
  EXPECT_EQ(host.MessageIds(), std::vector<int>{61254});
}

// A rebuild whose held records the disk refused at its end cleared its flag
// and its request: the next open trusted books missing what it wrote.
TEST_F(CompanyTest, ARebuildWhoseHeldWritesTheDiskRefusedClearedItsRequest) {
  CRecFile table("rbtest", 8);
  const std::vector<uint8_t> recs(8 * 4000, 7);
  Company().Join(CCompany::kAccounts, {[&] { return table.Create(); }, [&] { return table.Open(); },
                                       [&] { table.Close(); },
                                       [&] { return table.PutN(recs.data(), 0, 4000, 0); }});
  std::string folder = NewCompany("Rebuild Refused");
  {
    ScriptedHost host;
    ASSERT_EQ(OpenPlain(folder), 1);
    host.AllowMessage(61254);
    {
      testing_support::FileSizeLimit full(8192);
      EXPECT_EQ(Company().RebuildBooks(), 0);
    }
    EXPECT_TRUE(Global().RebuildPending());
    EXPECT_TRUE(plat::FileExists(Folder(folder) + "/" + CCompany::kRebuildMarker));
    Company().Close(0);
  }
  Company().ClearTables();
}

// Opening company B with an error report while A was open wrote B's rebuild
// request into A's folder; A then rebuilt (and a client could not open it).
TEST_F(CompanyTest, OpeningACompanyWithAnErrorReportNotedItsRebuildInThePreviousCompany) {
  std::string a = NewCompany("Alpha Traders"), b = NewCompany("Beta Traders");
  {
    ScriptedHost host;
    ASSERT_EQ(OpenPlain(a), 1);
  }
  testing_support::WriteFileBytes(Folder(b) + "/postInfo", "901133%0d%0A\n");
  {
    ScriptedHost host;
    host.ExpectMessage(1428, kIdNo);
    host.ExpectMessage(1426);
    host.ExpectMessage(1443, kIdYes);
    host.ExpectMessage(1186, kIdNo);
    ASSERT_EQ(OpenPlain(b), 1);
  }
  EXPECT_FALSE(plat::FileExists(Folder(a) + "/" + CCompany::kRebuildMarker));
  EXPECT_FALSE(plat::FileExists(Folder(b) + "/" + CCompany::kRebuildMarker));
  Company().Close(0);
  ScriptedHost host;  // no rebuild, no question
  Global().serverComputer = 0;
  ASSERT_EQ(OpenPlain(a), 1);
  EXPECT_FALSE(Global().RebuildPending());
}

// A current date far past the books made the open extend them toward month
// 8,388,362; a books count or first month out of range is refused.
TEST_F(CompanyTest, AHeaderDateOutOfRangeExtendedTheBooksWithoutEnd) {
  std::string folder = NewCompany("Far Future");
  int32_t booksCount = 0, furthest = -1;
  // The books extend as the posting files would.
  Company().hooks.extendPostings = [&](int32_t m) {
    furthest = std::max(furthest, m);
    Company().hdr.booksCount = std::max(Company().hdr.booksCount, m + 1);
  };
  {
    ScriptedHost host;
    ASSERT_EQ(OpenPlain(folder), 1);
    booksCount = Company().hdr.booksCount;
    Company().Close(0);
  }
  ASSERT_GT(booksCount, 0);
  auto patch = [&](size_t offset, int32_t value) {
    std::string bytes = testing_support::ReadFileBytes(Folder(folder) + "/company");
    plat::PutI32(reinterpret_cast<uint8_t*>(bytes.data()), offset, value);
    testing_support::WriteFileBytes(Folder(folder) + "/company", bytes);
  };
  const std::string good = testing_support::ReadFileBytes(Folder(folder) + "/company");
  for (int32_t date : {int32_t(0x7FFF0000), MakeDate(booksCount + 40, 1), MakeDate(2, 31), int32_t(-5)}) {
    SCOPED_TRACE(date);
    testing_support::WriteFileBytes(Folder(folder) + "/company", good);
    patch(312, date);
    furthest = -1;
    ScriptedHost host;
    ASSERT_EQ(OpenPlain(folder), 1);
    EXPECT_LT(furthest, booksCount + 12) << "the open extended the books past the next year";
    EXPECT_GE(Company().hdr.firstMonth, 0);
    EXPECT_LT(Company().hdr.firstMonth, booksCount);
    EXPECT_LT(MonthOf(Company().hdr.curDate), booksCount);
    EXPECT_LE(DayOf(Company().hdr.curDate), DaysInMonth(MonthOf(Company().hdr.curDate)));
    Company().Close(0);
  }
  struct Damage {
    size_t offset;
    int32_t value;
  };
  for (const Damage& d : {Damage{304, 0x7FFFFFFF}, Damage{304, -1}, Damage{308, -3}, Damage{308, 0x7FFF0000}}) {
    SCOPED_TRACE(d.offset);
    testing_support::WriteFileBytes(Folder(folder) + "/company", good);
    patch(d.offset, d.value);
    furthest = -1;
    ScriptedHost host;
    host.ExpectMessage(1412);
    EXPECT_EQ(OpenPlain(folder), 0);
    EXPECT_EQ(furthest, -1);
  }
  Company().hooks.extendPostings = nullptr;
}

// The section went on writing when its own in-section flag did not reach the disk.
TEST_F(CompanyTest, StartCriticalWentOnAfterItsFlagFailedToReachTheDisk) {
  std::string folder = NewCompany("Flag Fails");
  ScriptedHost host;
  ASSERT_EQ(OpenPlain(folder), 1);
  SetSyncFault([](const std::string& path, bool isFolder) {
    return !isFolder && path.size() >= 5 && path.compare(path.size() - 5, 5, "/sync") == 0;
  });
  host.ExpectMessage(61255);
  {
    WriteSection refused(SectionId::kGroupAdd);
    EXPECT_FALSE(refused.held());
  }
  SetSyncFault(nullptr);
  EXPECT_EQ(Sync().WriteDepth(), 0);
  std::string sync = testing_support::ReadFileBytes(Folder(folder) + "/sync");
  EXPECT_EQ(plat::GetI32(reinterpret_cast<const uint8_t*>(sync.data()), 0), 0);
  WriteSection section(SectionId::kGroupAdd);
  ASSERT_TRUE(section.held());
  EXPECT_TRUE(section.End());
}

// The rebuild cleared its flag and the pending request although its files
// did not reach the disk.
TEST_F(CompanyTest, ARebuildWhoseFilesFailedToSyncClearedItsRequest) {
  CRecFile table("rbtest", 8);
  Company().Join(CCompany::kAccounts, {[&] { return table.Create(); }, [&] { return table.Open(); },
                                       [&] { table.Close(); },
                                       [&] {
                                         uint8_t rec[8] = {1};
                                         return table.Put(rec, table.GetCount(), 0);
                                       }});
  std::string folder = NewCompany("Rebuild Fails");
  {
    ScriptedHost host;
    ASSERT_EQ(OpenPlain(folder), 1);
    SetSyncFault([](const std::string& path, bool isFolder) {
      return !isFolder && path.size() >= 7 && path.compare(path.size() - 7, 7, "/rbtest") == 0;
    });
    host.AllowMessage(61254);
    EXPECT_EQ(Company().RebuildBooks(), 0);
    SetSyncFault(nullptr);
    EXPECT_TRUE(Global().RebuildPending());
    EXPECT_TRUE(plat::FileExists(Folder(folder) + "/" + CCompany::kRebuildMarker));
    Company().Close(0);
  }
  ScriptedHost host;
  host.ExpectMessage(1426);
  host.ExpectMessage(1443, kIdYes);
  host.ExpectMessage(1186, kIdNo);
  ASSERT_EQ(OpenPlain(folder), 1);
  EXPECT_FALSE(plat::FileExists(Folder(folder) + "/" + CCompany::kRebuildMarker));
  Company().Close(0);
  Company().ClearTables();
}

// A header save whose write section was refused wrote the header anyway,
// without the lock that keeps other computers from reading it half-made.
TEST_F(CompanyTest, AHeaderSaveWhoseSectionWasRefusedWroteWithoutTheLock) {
  CompHdr h;
  InitCompHdr(h, 2025, 6);
  h.name = "Locked Out";
  h.multiUser = 1;  // stays in shared use after the open
  ApplyPreset(h.users[0], kPresetAdmin);
  ASSERT_EQ(Company().Create(h), 1);
  const std::string folder = h.folder;
  ScriptedHost host;
  ASSERT_EQ(OpenPlain(folder), 1);
  const std::string before = testing_support::ReadFileBytes(Folder(folder) + "/company");
  const int tries = CSync::RetryTries(), pause = CSync::RetryPauseMs();
  CSync::SetRetryPolicy(1, 0);
  {
    // Another computer holds the write lock.
    plat::File held;
    ASSERT_TRUE(CSync::ShareOpen(held, Folder(folder) + "/access", 4, true));
    host.ExpectRetry(false);
    Company().hdr.name = "Renamed Meanwhile";
    EXPECT_EQ(Company().SaveHdr(), 0);
  }
  CSync::SetRetryPolicy(tries, pause);
  EXPECT_EQ(testing_support::ReadFileBytes(Folder(folder) + "/company"), before);
  EXPECT_EQ(Company().SaveHdr(), 1);
  EXPECT_NE(testing_support::ReadFileBytes(Folder(folder) + "/company"), before);
}

}  // namespace
