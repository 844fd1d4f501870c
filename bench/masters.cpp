// The master dialogs over a company of 15,000 accounts and items on the
// offscreen platform: opening the Accounts list with its "Opening" column,
// one type-ahead key on it, and Search Accounts over every field. Prints
// the times (targets: open < 300 ms, a key < 5 ms, a search < 300 ms).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "testdata/books_gen.h"
#include "masters/findaccdlg.h"
#include "masters/lstacc.h"
#include "masters/mastercmds.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"

namespace {
using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }
}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ui::Application app(argc, argv);
  char pattern[] = "/tmp/korvo-bench-masters-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  std::string root = pattern;
  core::Global().SetProgramPath(root);
  bookgen::Books b;
  if (!bookgen::MakeCompany(root, 10000, 4990, b, true)) {
    std::fprintf(stderr, "masters: could not make the company\n");
    return 1;
  }
  core::Joins joins;
  masters::InstallMasterDialogs(joins);
  std::printf("company: %d accounts and items\n", model::AccList().GetLiveCount());

  ui::testing::ModalScript script;
  double open = 0, key = 0, search = 0;
  auto t0 = Clock::now();
  masters::CLstAcc list(0, false);
  script.Expect(133, [&](ui::testing::DialogDriver& d) {
    d.Pump(0);
    open = Ms(t0, Clock::now());
    d.Focus(1004);
    auto k0 = Clock::now();
    d.Type("c");
    key = Ms(k0, Clock::now());
    d.Click(1);
  });
  list.DoModal();

  masters::CFindAccDlg find({.pick = true});
  script.Expect(231, [&](ui::testing::DialogDriver& d) {
    d.SetText(1430, "customer 99");
    auto s0 = Clock::now();
    d.Click(1431);
    search = Ms(s0, Clock::now());
    d.Click(2);
  });
  find.DoModal();
  std::printf("open Accounts list:   %8.1f ms (target < 300)\n", open);
  std::printf("type-ahead key:       %8.2f ms (target < 5)\n", key);
  std::printf("search, all fields:   %8.1f ms (target < 300)\n", search);
  core::Company().Close(0);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return 0;
}
