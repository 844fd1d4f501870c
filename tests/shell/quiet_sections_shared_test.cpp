// korvo as its main builds it, on a company another process shares: while
// a person looks at what this computer shows (the pick list of a company
// script's before-add handler in a bulk save or in a text import's voucher
// run, the open's rebuild reason 1426, Reconsolidate's failure), no write
// section is held, so the other computer's voucher goes in at once. Were
// the section held, its Add would give up after about 2 s and the test fails.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "core/values/date.h"
#include "exchange/txtimport.h"
#include "model/accounts/acc.h"
#include "model/consol/recon.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/fs.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/peer.h"
#include "tools/ksc/compiler.h"
#include "vouentry/bulk/bulksave.h"

namespace {

using model::CVoucher;

constexpr const char* kScriptAsks = "Account checked by the company's script";

// Runs `during` whenever a message box or a pick list opens, before the
// test's answer: the person is still looking at it (a pick list has id -1).
class WatchingHost : public testing_support::ScriptedHost {
 public:
  std::function<void(int id, const std::string& text)> during;
  int Message(int id, const std::string& text, unsigned style) override {
    if (during) during(id, text);
    return ScriptedHost::Message(id, text, style);
  }
  bool PickFromList(core::PickRequest& request) override {
    if (during) during(-1, request.caption);
    return ScriptedHost::PickFromList(request);
  }
};

class QuietSectionsSharedTest : public testing_support::ProgramFixture {
 public:
  void SetUp() override {
    ProgramFixture::SetUp();
    host.reset();
    auto w = std::make_unique<WatchingHost>();
    watch = w.get();
    host = std::move(w);
    core::Global().serverComputer = 1;  // the one that rebuilds at open
    ASSERT_EQ(OpenNewCompany("Two Desks"), 1);
    ShareCompany();
    expenses = Account("Office Expenses", model::kGrpExpIndirect);
    ASSERT_GE(expenses, 0);
  }
  void TearDown() override {
    model::VouList().hooks.beforeAdd = nullptr;
    ProgramFixture::TearDown();
  }

  // The open company in shared use, as every later open of it.
  static void ShareCompany() {
    core::Company().hdr.multiUser = 1;
    core::Company().SaveHdr();
    core::Sync().GoNetwork();
  }
  static int Account(const std::string& name, int group) {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = name;
    r.parent = group;
    return model::AccList().AddAcc(r);
  }
  // A payment of 10 from the cash for `account`, dated `date`.
  static void Payment(CVoucher& v, int account, int32_t date) {
    v.hdr.type = model::kVtPayment;
    v.hdr.date = date;
    model::ASplit& dr = v.lines[0];
    model::CVouList::InitASplit(dr);
    dr.acc = account;
    dr.amt = 10;
    model::ASplit& cr = v.lines[1];
    model::CVouList::InitASplit(cr);
    cr.acc = model::AccList().FindByName("Cash", -1);
    cr.amt = -10;
    v.hdr.cASplit = 2;
  }
  // The company script of the open company: its before-add handler asks
  // the person to pick an account.
  static void LoadScriptThatAsks() {
    script::KsbFile f;
    std::string error;
    ASSERT_TRUE(ksc::Compile(std::string("var voucher v;\nvar account a;\neventvoucher v;\n"
                                         "on beforevouadd { a = SelectAccount(a, \"") +
                                 kScriptAsks + "\"); }\n",
                             "company", &f, &error))
        << error;
    const std::vector<uint8_t> bytes = f.Serialize();
    FILE* out = fopen(plat::JoinPath(core::Company().FolderPath(), "company.ksb").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), out);
    fclose(out);
    ASSERT_EQ(core::Company().hooks.loadScripts(core::Company().hdr.compType), 1);
  }
  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = plat::JoinPath(programDir.path(), name);
    FILE* out = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), out);
    fclose(out);
    return path;
  }
  // A consolidated company with one member; it is open, shared, and its
  // folder is returned.
  std::string OpenConsolidated() {
    core::CompHdr member;
    core::InitCompHdr(member, 2025, 3);
    member.name = "Branch";
    core::ApplyPreset(member.users[0], core::kPresetAdmin);
    core::Company().Close(0);
    EXPECT_EQ(core::Company().Create(member), 1);
    core::CompHdr cons;
    core::InitCompHdr(cons, 2025, 3);
    cons.name = "Holdings";
    cons.isConsol = 1;
    core::ApplyPreset(cons.users[0], core::kPresetAdmin);
    EXPECT_EQ(core::Company().Create(cons), 1);
    EXPECT_EQ(core::Company().Open(cons.folder), 1);
    core::Company().members = core::MemberCoList{};
    core::Company().members.members[0] = {"BRNCH", member.folder};
    core::Company().members.count = 1;
    EXPECT_EQ(core::Company().SaveMembers(), 1);
    ShareCompany();
    return cons.folder;
  }

  WatchingHost* watch = nullptr;
  int expenses = -1;
};

struct SharedCase {
  const char* name;
  // Sets the company up (open, shared) and gives its folder.
  std::function<std::string(QuietSectionsSharedTest&)> prepare;
  // Whether the box or pick list (id, text) is the one the person looks at.
  std::function<bool(int id, const std::string& text)> at;
  // The answers to what it asks, and the operation itself.
  std::function<void(WatchingHost&)> answers;
  std::function<void(QuietSectionsSharedTest&)> run;
};

TEST_F(QuietSectionsSharedTest, AnotherComputerAddsWhileThisOneShowsWhatItFound) {
  const auto scriptAsks = [](int id, const std::string& text) { return id == -1 && text == kScriptAsks; };
  // The person closes the pick list of each of the two vouchers.
  const auto twoPicks = [](WatchingHost& h) {
    h.ExpectPick({}, false);
    h.ExpectPick({}, false);
  };
  const std::string company = core::Company().hdr.folder;
  const auto withScript = [company](QuietSectionsSharedTest&) {
    LoadScriptThatAsks();
    return company;
  };
  const std::vector<SharedCase> cases = {
      {"a bulk save's before-add handler", withScript, scriptAsks, twoPicks,
       [](QuietSectionsSharedTest& t) {
         const int32_t date = core::Company().hdr.curDate;
         vouentry::BulkSaver saver(2, [&](int, CVoucher& v) { Payment(v, t.expenses, date); });
         EXPECT_EQ(saver.Trial(), 0);
         std::vector<char> saved;
         EXPECT_EQ(saver.Save(core::SectionId::kBulkVouchers, saved), 2);
       }},
      {"the text import's voucher run handler", withScript, scriptAsks, twoPicks,
       [](QuietSectionsSharedTest& t) {
         const std::string voucher =
             std::string("VouBeg Cmd\n  Date Date ") + core::DateText(core::Company().hdr.curDate, 1) +
             "\n  Voutype vtype Payment\n  AccSplBeg Cmd\n    Acc Acc Office Expenses\n    Amt Amt 10.00\n"
             "  AccSplEnd Cmd\n  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt -10.00\n  AccSplEnd Cmd\nVouEnd Cmd\n";
         const std::string path = t.WriteFile("run.txt", voucher + voucher);
         // Without the closing rebuild, which would need the company to itself.
         EXPECT_EQ(exchange::ImportTxtCmdFile(path, 0, [] { return true; }, false), 1);
       }},
      {"Reconsolidate's failure", [](QuietSectionsSharedTest& t) { return t.OpenConsolidated(); },
       [](int id, const std::string& text) { return id == 0 && text.rfind("Import of company 'Branch' failed.", 0) == 0; },
       [](WatchingHost& h) { h.ExpectMessage(0); },
       [](QuietSectionsSharedTest&) {
         model::ReconReport report;
         report.status = [](const std::string&) {
           // The member's rows are torn once the books were emptied.
           if (core::Sync().WriteDepth() == 0) return;
           const std::string rows = plat::JoinPath(core::Company().FolderPath(), "expacc0");
           EXPECT_EQ(::truncate(rows.c_str(), 7), 0);
         };
         const int32_t first = core::MakeDate(core::Company().hdr.firstMonth, 1);
         EXPECT_EQ(model::Reconsolidate(model::ReconRange(first), report), 0);
       }},
      {"the open's rebuild reason 1426", [company](QuietSectionsSharedTest&) { return company; },
       [](int id, const std::string&) { return id == 1426; },
       // The rebuild needs the company to itself: the other computer has it.
       [](WatchingHost& h) {
         h.ExpectMessage(1426);
         h.ExpectMessage(1443, core::kIdNo);
         h.ExpectMessage(57659);
       },
       [company](QuietSectionsSharedTest&) {
         core::Company().Close(0);
         const std::string marker = plat::JoinPath(plat::JoinPath(core::Global().DataPath(), company), "rebuild.pending");
         FILE* out = fopen(marker.c_str(), "wb");
         fputs("3\ncomputer [DESK2],  id [23 add voucher]", out);
         fclose(out);
         EXPECT_EQ(core::Company().Open(company), 0);
       }},
  };
  for (const SharedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = c.prepare(*this);
    // The other computer: it opens the company and adds a payment (or, in
    // the consolidated company, an account) each time it is told.
    testing_support::Peer other([folder](testing_support::Peer& p) {
      core::Company().Close(0);
      core::Global().networkFlag = 1;
      if (core::Company().Open(folder) != 1) return 11;
      model::VouList().hooks.beforeAdd = nullptr;  // no person at this desk
      core::CSync::SetRetryPolicy(100, 20);       // gives up after about 2 s
      p.Signal();
      char go = 0;
      for (int n = 0; p.Await(&go, 1); ++n) {
        bool ok = false;
        if (core::Company().hdr.isConsol) {
          ok = Account("Desk two " + std::to_string(n), model::kGrpExpIndirect) >= 0;
        } else {
          CVoucher v(0);
          Payment(v, model::AccList().FindByName("Office Expenses", -1), core::Company().hdr.curDate);
          ok = model::VouList().Add(v, {.skipAfterHook = true}) == 1;
        }
        if (!ok) return 12;
        p.Signal();
      }
      core::Company().Close(0);
      return 0;
    });
    ASSERT_TRUE(other.Ready()) << "the other computer could not open the company";
    int depth = -1;
    bool added = false;
    std::chrono::milliseconds waited{-1};
    watch->during = [&](int id, const std::string& text) {
      if (!c.at(id, text) || depth >= 0) return;
      depth = core::Sync().WriteDepth();
      const auto start = std::chrono::steady_clock::now();
      const char go = 1;
      other.Go(&go, 1);
      added = other.Ready();
      waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    };
    c.answers(*watch);
    c.run(*this);
    watch->during = nullptr;
    EXPECT_EQ(depth, 0) << "shown inside a write section";
    EXPECT_TRUE(added) << "the other computer's write waited on what this one showed";
    RecordProperty(std::string("wait of the other computer, ms: ") + c.name, int(waited.count()));
    EXPECT_EQ(other.Finish(), 0);
  }
}

}  // namespace
