// The list controls over 15,000 names on the offscreen platform: a search
// view reload, one type-ahead key, and a type-ahead combo fill. Prints the
// times (targets: reload < 20 ms, a key < 2 ms, a fill < 50 ms).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/values/listbox.h"
#include "platform/ui/app.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/harness.h"
#include "dialogs/listctl.h"
#include "dialogs/searchview.h"

namespace {

// Measures the two list controls inside a real modal dialog, because they need live child controls
// to attach to. One sorted list feeds both; main queues a script for the dialog, and DoModal then
// runs it, which does the set-up, the timed rounds and the printing. The id 9990 must agree here,
// in the Dialog and in Expect, as 101 and 102 must with the Attach calls.
const char* kLayout = R"(dialog 9990 "Lists" 400 300
listview 101  10  10 380 200 ""
combo    102  10 220 200 100 "" droplist
static  1063  10 240 200   9 ""
button     2 340 280  50  14 "Cancel"
)";

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

}  // namespace

int main(int argc, char** argv) {
  // Set before the Application is made, since Qt picks its platform then; the 0 keeps a value
  // already in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ui::Application app(argc, argv);
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kLayout));
  constexpr int kNames = 15000;
  core::ListboxServer list;
  list.Alloc(kNames);
  unsigned seed = 12345;
  for (int i = 0; i < kNames; ++i) {
    seed = seed * 1103515245u + 12345u;
    list.Add("Party " + std::to_string(seed % 1000000) + (i % 3 ? " Traders" : " & Sons"), i);
  }
  list.Sort();
  list.ShowAll();

  dialogs::CSearchView view;
  dialogs::CListCombo combo;
  ui::testing::ModalScript script;
  ui::Dialog dlg(9990);
  script.Expect(9990, [&](ui::testing::DialogDriver& d) {
    view.Attach(d.dialog(), 101);
    // The list supplies column 0 only; the other column gets a fixed text, so no balance is worked
    // out in the timings.
    view.SetCellText([&](int, int entry, int col) { return col == 0 ? list.EntryName(entry) : std::string("0.00"); });
    view.Init(&list, 7000, {{"Name", 70, false}, {"Balance", 30, true}});
    combo.Attach(d.dialog(), 102);
    combo.Init(&list, 7000);
    d.Pump(20);
    const int kRuns = 5;
    double reload = 0, key = 0, fill = 0;
    for (int r = 0; r < kRuns; ++r) {
      auto t0 = Clock::now();
      view.Reload();
      d.Pump();  // the rows shown are drawn
      auto t1 = Clock::now();
      reload += Ms(t0, t1);
      // Focus moves before the clock is read, so the key's figure holds just the typing and the
      // Pump after it.
      d.Focus(101);
      auto t2 = Clock::now();
      d.Type("p");
      d.Pump();
      auto t3 = Clock::now();
      key += Ms(t2, t3);
      auto t4 = Clock::now();
      // Timed without a Pump, unlike the reload and the key.
      combo.Fill();
      auto t5 = Clock::now();
      fill += Ms(t4, t5);
    }
    // These are means over the 5 runs, so one slow run raises the figure.
    std::printf("CSearchView::Reload, %d rows   %8.2f ms\n", kNames, reload / kRuns);
    std::printf("type-ahead key                 %8.2f ms\n", key / kRuns);
    std::printf("CListCombo::Fill, %d items   %8.2f ms\n", kNames, fill / kRuns);
    // Ends the modal loop, so that DoModal returns to main.
    d.dialog().EndDialog(ui::kIdCancel);
  });
  dlg.DoModal();
  return 0;
}
