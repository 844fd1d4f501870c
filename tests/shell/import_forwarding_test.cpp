// korvo as its main builds it: a text import whose vouchers meet a company
// script's before-add handler sets its run's section aside for each one.
// The balances the run posted with forwarding suspended are forwarded
// before the section lets go: another computer reading meanwhile sees a
// rebuild's balances.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/store/sync.h"
#include "core/values/date.h"
#include "exchange/txtimport.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "platform/sys/fs.h"
#include "testdata/two_desks.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/peer.h"
#include "tools/ksc/compiler.h"

namespace import_forwarding_test {
namespace {

using testing_support::Peer;

// Runs `onPick` whenever a pick list opens, before the test's answer: the
// person is still looking at it.
class PickWatchingHost : public testing_support::ScriptedHost {
 public:
  std::function<void()> onPick;
  bool PickFromList(core::PickRequest& request) override {
    if (onPick) onPick();
    return ScriptedHost::PickFromList(request);
  }
};

class ImportForwardingTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    host.reset();
    auto h = std::make_unique<PickWatchingHost>();
    watch = h.get();
    host = std::move(h);
    ASSERT_EQ(OpenNewCompany("Forwarded Books"), 1);
    for (const char* name : {"Office Expenses", "Travel"})
      ASSERT_GE(bookgen::AddLedgerAccount(name, model::kGrpExpIndirect), 0);
    folder = core::Company().hdr.folder;
  }
  // The company script from `source`, loaded.
  void LoadScript(const std::string& source) {
    script::KsbFile f;
    std::string error;
    ASSERT_TRUE(ksc::Compile(source, "company", &f, &error)) << error;
    ASSERT_EQ(bookgen::LoadCompanyScript(f.Serialize()), "");
  }
  // An import file of a payment for each of `accounts`, in turn, one in
  // each month of the year from the first.
  std::string WriteImport(const std::vector<std::string>& accounts, int count) {
    std::string text;
    const int32_t first = core::Company().hdr.firstMonth;
    for (int i = 0; i < count; ++i)
      text += bookgen::PaymentCommands(accounts[size_t(i) % accounts.size()], core::MakeDate(first + i % 12, 5));
    const std::string path = plat::JoinPath(programDir.path(), "payments.txt");
    testing_support::WriteFileBytes(path, text);
    return path;
  }
  // The balance of `name` at the end of the year.
  static double YearEnd(const std::string& name) {
    const int32_t last = core::Company().hdr.firstMonth + 11;
    core::StartRead();
    const double bal =
        model::AccList().GetBal(model::AccList().FindByName(name, -1), core::MakeDate(last, core::DaysInMonth(last)));
    core::EndRead();
    return bal;
  }

  std::string folder;
  PickWatchingHost* watch = nullptr;
};

// The second voucher's handler asks the person (a pick list) and refuses
// it: the books meanwhile hold the first voucher alone, as they do after.
// The other computer's year-end balance read while the list is on the
// screen is the one a rebuild of those books gives.
TEST_F(ImportForwardingTest, AnotherComputerReadsARebuildsBalanceWhileAnImportHandlerWaits) {
  ASSERT_NO_FATAL_FAILURE(LoadScript(std::string("var voucher v;\nvar account a;\nvar integer n;\neventvoucher v;\n") +
                                     "on beforevouadd { n++; if (n == 2) { a = SelectAccount(a, \"" +
                                     bookgen::kScriptAsks + "\"); result 0; } else { result 1; } }\n"));
  bookgen::ShareCompany();
  const std::string path = WriteImport({"Office Expenses"}, 2);
  const std::string seenPath = plat::JoinPath(programDir.path(), "seen.txt");
  Peer other([this, seenPath](Peer& p) {
    core::Company().Close(0);
    core::Global().networkFlag = 1;
    if (core::Company().Open(folder) != 1) return 11;
    core::CSync::SetRetryPolicy(100, 20);  // gives up after about 2 s
    p.Signal();
    char go = 0;
    while (p.Await(&go, 1)) {
      char text[32];
      std::snprintf(text, sizeof text, "%.2f", YearEnd("Office Expenses"));
      testing_support::WriteFileBytes(seenPath, text);
      p.Signal();
    }
    core::Company().Close(0);
    return 0;
  });
  ASSERT_TRUE(other.Ready()) << "the other computer could not open the company";
  bool read = false;
  host->ExpectPick({}, false);
  host->ExpectMessage(1410, core::kIdYes);  // the import goes on without it
  watch->onPick = [&] {
    const char go = 1;
    other.Go(&go, 1);
    read = other.Ready();
  };
  EXPECT_EQ(exchange::ImportTxtCmdFile(path, 1, {}, false), 1);
  watch->onPick = nullptr;
  ASSERT_TRUE(read) << "the other computer could not read while the handler waited";
  EXPECT_EQ(other.Finish(), 0);
  const std::string seen = testing_support::ReadFileBytes(seenPath);
  // The books after the import hold what they held then; their rebuild.
  core::Company().hdr.multiUser = 0;
  core::Company().SaveHdr();
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(folder), 1);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  char rebuilt[32];
  std::snprintf(rebuilt, sizeof rebuilt, "%.2f", YearEnd("Office Expenses"));
  EXPECT_EQ(seen, rebuilt) << "the other computer's year-end balance differs from a rebuild's";
  EXPECT_NE(seen, "0.00") << "the first voucher is not in the books";
}

}  // namespace
}  // namespace import_forwarding_test
