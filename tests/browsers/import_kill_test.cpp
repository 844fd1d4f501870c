// Text imports killed at random moments while the company script's
// before-add handler (a short sleep) runs for each voucher with the run's
// section set aside: after each kill the next open gives, account by
// account and month by month, the balances a rebuild gives. Were the
// balances the run posted with forwarding suspended not forwarded before
// the section let go, a kill in a handler would leave the later months
// without them and nothing to say the books need a rebuild.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "browsers/script_set.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/store/sync.h"
#include "core/values/date.h"
#include "exchange/txtimport.h"
#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voutype.h"
#include "script/script.h"
#include "tests/model/store_fixture.h"
#include "tests/support/peer.h"
#include "tools/ksc/compiler.h"

namespace import_kill_test {
namespace {

using testing_support::Peer;

void WriteScript(const std::string& path, const std::string& source) {
  script::KsbFile f;
  std::string error;
  ASSERT_TRUE(ksc::Compile(source, path, &f, &error)) << error;
  const std::vector<uint8_t> bytes = f.Serialize();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Every live account's balance at the end of every month of the year.
std::vector<double> MonthEndBalances() {
  std::vector<double> out;
  model::CAccList& acc = model::AccList();
  const int32_t first = core::Company().hdr.firstMonth;
  for (int r = 0; r < acc.GetRecCount(); ++r) {
    if (!acc.IsLive(r)) continue;
    for (int32_t m = first; m < first + 12; ++m) out.push_back(acc.GetBal(r, core::MakeDate(m, core::DaysInMonth(m))));
  }
  return out;
}

// Each case kills five imports, its kill times drawn from its own seed:
// thirty kills in all, in cases short enough to run side by side.
class ImportKillTest : public store_test::StoreTest, public ::testing::WithParamInterface<uint32_t> {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    // Small books: each round opens, rebuilds and closes them twice.
    core::Company().Close(0);
    b = bookgen::Books{};
    ASSERT_EQ(bookgen::MakeCompany(data.path(), 16, 0, b), 1);
    WriteScript(program / "browse.ksb", "var integer x;");
    joins.Install(script::ScriptHost(), static_cast<script::ScriptHostSeam*>(&browsers::PlainBrowserHost()));
    browsers::JoinScripts(joins);
    WriteScript(plat::JoinPath(core::Global().CompanyPath(), "company.ksb"),
                "var voucher v;\neventvoucher v;\non beforevouadd { Sleep(2); result 1; }\n");
    ASSERT_EQ(core::Company().hooks.loadScripts(0), 1);
  }
  void TearDown() override {
    browsers::Scripts().FreeScripts();
    joins.Reset();
    StoreTest::TearDown();
  }

  core::Joins joins;
};

TEST_P(ImportKillTest, EveryOpenAfterAKilledImportEqualsARebuild) {
  // A payment from the bank for each of two expenses in turn, one in each
  // month of the year.
  std::string text;
  for (int i = 0; i < 12; ++i) {
    const model::CVoucher v = Pair(model::kVtPayment, Day(i, 5), b.expenses[i % 2], b.banks[0], 10 + i);
    text += std::string("VouBeg Cmd\n  Date Date ") + core::DateText(v.hdr.date, 1) + "\n  Voutype vtype Payment\n";
    for (int l = 0; l < 2; ++l)
      text += "  AccSplBeg Cmd\n    Acc Acc " + model::AccList().GetAccName(v.lines[size_t(l)].acc) +
              "\n    Amt Amt " + std::to_string(v.lines[size_t(l)].amt) + "\n  AccSplEnd Cmd\n";
    text += "VouEnd Cmd\n";
  }
  const std::string path = program / "payments.txt";
  std::ofstream(path, std::ios::binary) << text;
  const std::string folder = core::Company().hdr.folder;
  // One computer at a time: the rebuild needs no question once it is open.
  core::Company().hdr.multiUser = 0;
  core::Company().SaveHdr();
  core::Company().Close(0);
  // An open after a kill inside a section rebuilds: it says why, and takes
  // the company to itself for it.
  core::Global().serverComputer = 1;
  host.AllowMessage(1426);
  // A kill between a table's records and its count is found first by the
  // count: the same rebuild, said by its own words.
  host.AllowMessage(1288);
  host.AllowMessage(1443, core::kIdYes);
  host.AllowMessage(1186, core::kIdNo);
  // A kill may leave a day's links half made: the rebuild relinks them and
  // its log says so.
  host.AllowNotes("Rebuild Books");
  std::mt19937 rng(GetParam());
  std::uniform_int_distribution<int> delayMs(0, 40);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Peer importer([folder, path](Peer& p) {
      if (core::Company().Open(folder) != 1) return 11;
      p.Signal();
      for (;;)
        if (exchange::ImportTxtCmdFile(path, 1, {}, false) != 1) return 12;
    });
    ASSERT_TRUE(importer.Ready()) << "the importer could not open the company";
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
    ASSERT_FALSE(importer.Ended()) << "the importer stopped by itself";
    importer.Kill();
    ASSERT_EQ(core::Company().Open(folder), 1);
    const std::vector<double> opened = MonthEndBalances();
    ASSERT_EQ(core::Company().RebuildBooks(), 1);
    const std::vector<double> rebuilt = MonthEndBalances();
    ASSERT_EQ(opened.size(), rebuilt.size());
    for (size_t i = 0; i < opened.size(); ++i)
      ASSERT_NEAR(opened[i], rebuilt[i], 0.005) << "account row " << i / 12 << ", month " << i % 12;
    core::Company().Close(0);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ImportKillTest, ::testing::Values(101u, 202u, 303u, 404u, 505u, 606u));

}  // namespace
}  // namespace import_kill_test
