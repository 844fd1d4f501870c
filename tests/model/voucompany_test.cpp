// The voucher subsystem inside a real company: its files created and opened
// through the company's table registry, vouchers and numbers that survive a
// close and reopen, and the series maintenance under the company's rules.
#include <gtest/gtest.h>

#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/store/section.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/company/password.h"
#include "core/store/sync.h"
#include "model/accounts/books_join.h"
#include "model/vouchers/records/cusheap.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/buffer/voubuf.h"
#include "model/vouchers/store/voulist.h"
#include "model/join/store_join.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/fs.h"
#include "testdata/books_gen.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace model {
namespace {

using core::Company;
using testing_support::ScriptedHost;

class VoucherCompany : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Global().SetDataPath(data.path());
    core::Global().SetProgramPath(program.path());
    core::Global().ClearRebuild();
    core::SetPwHashCost(core::PwHashCost::kMinimum);
    Company().ClearTables();
    Company().hooks = core::CCompany::Hooks{};
    core::Global().serverComputer = 1;
    // A company an earlier test of this program generated keeps its joins
    // until the next one is generated: the seams are this fixture's now.
    bookgen::GeneratedJoins().Reset();
    JoinBooks(joins);
    JoinVoucherTables(Company(), joins);
    core::CompHdr h;
    core::InitCompHdr(h, 2025, 6);  // books from April 2025
    h.name = "Vouchers Test";
    core::ApplyPreset(h.users[0], core::kPresetAdmin);
    ASSERT_EQ(Company().Create(h), 1);
    folder = h.folder;
    ASSERT_EQ(Open(), 1);
  }
  void TearDown() override {
    Company().Close(0);
    Company().ClearTables();
    Company().hooks = core::CCompany::Hooks{};
    Company().hdr = core::CompHdr{};
    Company().curUser = 0;
    core::CAudit::Reset();
    VNum().editDialog = nullptr;
    VNum().users = CVNum::Users{};
    core::Global().SetCompanyPath("");
    core::Global().ClearRebuild();
    core::Global().networkFlag = 0;
  }
  int Open() { return Company().Open(folder); }
  std::string Path(const std::string& f) { return data / (folder + "/" + f); }

  testing_support::TempDir data, program;
  std::string folder;
  core::Joins joins;
};

TEST_F(VoucherCompany, FilesAreCreatedAndOpenedWithTheCompany) {
  for (const char* f : {"voulist", "isplit", "asplit", "csplit", "osb", "prboes", "regTot", "stat",
                        "remark", "addInfo", "cusdata", "vnumsch", "vnum"})
    EXPECT_TRUE(plat::FileExists(Path(f))) << f;
  EXPECT_EQ(Company().hdr.vnumYearMonth, 3);
  // The open extends the statistics and the counters through the year's last month.
  EXPECT_GE(VouList().StatFile().GetCount(), 3 + 12);
  EXPECT_GE(VNum().BlockCount(), 3 + 12);
  EXPECT_EQ(VNum().Series(kVtSales).name, "Sales (Standard)");
}

// The status bar's CurDate once lagged one voucher behind: the panes were
// refreshed before the current date followed the voucher.
TEST_F(VoucherCompany, StatusPanesShowTheDateOfTheVoucherJustAdded) {
  std::vector<int32_t> shown;
  VouList().hooks.refreshPanes = [&] { shown.push_back(Company().hdr.curDate); };
  const int32_t first = Company().hdr.curDate;
  for (int days : {3, 9}) {
    CVoucher v;
    v.hdr.date = core::AddDays(first, days);
    v.hdr.type = kVtReceipt;
    v.hdr.cASplit = 2;
    v.lines[0].acc = 1;
    v.lines[0].amt = 100;
    v.lines[1].acc = 0;
    v.lines[1].amt = -100;
    ASSERT_EQ(VouList().Add(v, {.skipAfterHook = true}), 1);
    EXPECT_EQ(Company().hdr.curDate, v.hdr.date);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), v.hdr.date) << days;
  }
  VouList().hooks.refreshPanes = nullptr;
}

TEST_F(VoucherCompany, VoucherAndItsNumberSurviveAReopen) {
  CVoucher v;
  EXPECT_EQ(v.hdr.date, Company().hdr.curDate);
  v.hdr.type = kVtReceipt;
  v.hdr.cASplit = 2;
  v.lines[0].acc = 1;
  v.lines[0].amt = 500;
  v.lines[1].acc = 0;
  v.lines[1].amt = -500;
  v.remark = "cash received";
  v.cusData = "x\ty";
  core::WriteSection section(core::SectionId::kAddVoucher);
  ASSERT_TRUE(section.held());
  ASSERT_EQ(VNum().Assign(v, 0), 1);
  const int32_t id = VouList().Records().WriteNew(v);
  ASSERT_EQ(VouList().LinkDay(id, v.hdr.date), 1);
  section.End();
  EXPECT_EQ(id, 0);
  EXPECT_EQ(v.hdr.vNum, "Rcpt0001");

  Company().Close(0);
  ASSERT_EQ(Open(), 1);
  CVoucher r;
  ASSERT_EQ(VouList().Read(0, r, kVpAll), 1);
  EXPECT_EQ(r.hdr.vNum, "Rcpt0001");
  EXPECT_EQ(r.remark, "cash received");
  EXPECT_EQ(r.cusData, "x\ty");
  DayRec d;
  ASSERT_EQ(VouList().GetDay(r.hdr.date, d), 1);
  EXPECT_EQ(d, (DayRec{0, 0}));
  EXPECT_STREQ(VNum().PeekNumber(kVtReceipt, r.hdr.date), "Rcpt0002");
}

TEST_F(VoucherCompany, SeriesMaintenance) {
  ScriptedHost host;
  // A standard series is never deleted.
  host.ExpectMessage(61227);
  EXPECT_EQ(VNum().DeleteSeries(kVtSales), 0);
  EXPECT_NE(host.seen().back().text.find("'Sales (Standard)' is used in internal vouchers 'Sales'"),
            std::string::npos);

  // Cancelled add: nothing stored.
  VNum().editDialog = [](VNumSer&) { return 0; };
  EXPECT_EQ(VNum().AddSeries(kVtSales), -1);
  EXPECT_EQ(VNum().Series(24).inUse, 0);

  VNum().editDialog = [](VNumSer& s) {
    s.name = "Counter Sales";
    s.format = "CS/#0";
    return 1;
  };
  const int slot = VNum().AddSeries(kVtSales);
  ASSERT_EQ(slot, 24);
  EXPECT_EQ(VNum().Series(slot).inUse, 1);
  EXPECT_EQ(VNum().Series(slot).type, kVtSales);
  EXPECT_EQ(VNum().Series(slot).reset, kResetYearly);
  std::unique_ptr<core::ListboxServer> list(VNum().FillList(kVtSales));
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->NameOf(slot), "Counter Sales");

  VNum().editDialog = [](VNumSer& s) {
    s.start = 100;
    return 1;
  };
  EXPECT_EQ(VNum().EditSeries(slot), 1);
  EXPECT_EQ(VNum().EditSeries(60), 0);  // a free slot

  // A series named by a custom voucher type stays.
  VNum().users.cusVouUsing = [slot](int s, std::string& name) {
    name = "Shop Sale";
    return s == slot;
  };
  host.ExpectMessage(61227);
  EXPECT_EQ(VNum().DeleteSeries(slot), 0);
  EXPECT_NE(host.seen().back().text.find("used in custom voucher 'Shop Sale'"), std::string::npos);
  VNum().users.cusVouUsing = nullptr;

  host.ExpectMessage(61223, core::kIdNo);
  EXPECT_EQ(VNum().DeleteSeries(slot), 0);
  host.ExpectMessage(61223, core::kIdYes);
  EXPECT_EQ(VNum().DeleteSeries(slot), 1);

  // The table on disk follows: the slot is free again after a reopen.
  Company().Close(0);
  ASSERT_EQ(Open(), 1);
  EXPECT_EQ(VNum().Series(slot).inUse, 0);
  EXPECT_EQ(VNum().Series(slot).start, 100);
  EXPECT_EQ(VNum().Find("counter sales"), -1);
}

}  // namespace
}  // namespace model
