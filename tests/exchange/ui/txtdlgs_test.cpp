// The Import Options and Export dialogs: the overwrite rule, the kind chosen
// by the radio buttons, the method box enabled only for the next year.
#include <gtest/gtest.h>

#include "core/company/global.h"
#include "exchange/txtblocks.h"
#include "exchange/ui/txtdlgs.h"
#include "platform/ui/harness.h"

namespace {

using exchange::CExpDlg;
using exchange::CImpOptDlg;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Checks how the two dialogs turn clicks into results: Import Options reads and writes two flags
// in core::Global(), while Export hands a kind and a method to a callback. Because the flags
// outlive a dialog, this guard sets them to the same start values before a test and again when it
// leaves, even by a failed ASSERT. Declare it before the dialog and before setting other values.
struct Options {
  Options() { core::Global().importKeepExisting = 1, core::Global().importOverwrite = 0; }
  ~Options() { core::Global().importKeepExisting = 1, core::Global().importOverwrite = 0; }
};

TEST(ImpOptDlgTest, IgnoringDuplicatesClearsAndDisablesOverwrite) {
  Options keep;
  CImpOptDlg dlg;
  ModalScript script;
  script.Expect(339, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetCheck(2007), 1);
    EXPECT_EQ(d.dialog().GetCheck(2008), 0);
    EXPECT_FALSE(d.dialog().IsEnabled(2008));
    // Unticking 2007 enables the overwrite box but does not tick it; that takes a click of its
    // own.
    d.Click(2007);
    EXPECT_TRUE(d.dialog().IsEnabled(2008));
    d.Click(2008);
    EXPECT_EQ(d.dialog().GetCheck(2008), 1);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(core::Global().importKeepExisting, 0);
  EXPECT_EQ(core::Global().importOverwrite, 1);
}

TEST(ImpOptDlgTest, CancelAfterTickingIgnoreLeavesOverwriteOff) {
  Options keep;
  core::Global().importKeepExisting = 0;
  core::Global().importOverwrite = 1;
  CImpOptDlg dlg;
  ModalScript script;
  script.Expect(339, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetCheck(2008), 1);
    d.Click(2007);
    EXPECT_EQ(d.dialog().GetCheck(2008), 0);
    EXPECT_FALSE(d.dialog().IsEnabled(2008));
    d.Click(ui::kIdCancel);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_TRUE(script.Failures().empty());
  // Overwrite went from 1 to 0 although the dialog was cancelled: ticking 2007 clears this flag
  // without waiting for OK.
  EXPECT_EQ(core::Global().importOverwrite, 0);
  EXPECT_EQ(core::Global().importKeepExisting, 0) << "Cancel stores no box";
}

TEST(ExpDlgTest, OkWithoutAKindStaysAndTheMethodBoxFollowsNextYear) {
  int runs = 0;
  CExpDlg dlg([&](int, int) { ++runs; });
  ModalScript script;
  script.Expect(322, [](DialogDriver& d) {
    // Entry 7 is selected from the start, even while the box is disabled.
    EXPECT_EQ(d.dialog().GetCurSel(2164), 7);
    EXPECT_EQ(d.dialog().GetText(2164), "Last Purchase Price");
    EXPECT_FALSE(d.dialog().IsEnabled(2164));
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.WaitEnded(50)) << "no kind chosen: the dialog stays";
    d.Click(2055);
    EXPECT_TRUE(d.dialog().IsEnabled(2164));
    d.Click(1929);
    EXPECT_FALSE(d.dialog().IsEnabled(2164));
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_TRUE(script.Failures().empty());
  // A kind had been chosen by the time of Cancel, yet the callback must not run.
  EXPECT_EQ(runs, 0);
}

TEST(ExpDlgTest, RadioButtonsGiveTheirKindsAndTheMethod) {
  struct Case {
    int radio, kind;
  };
  const Case cases[] = {{1928, exchange::kExpAll},     {1929, exchange::kExpNoVouchers},
                        {1930, exchange::kExpPickedFormats}, {1044, exchange::kExpMasters},
                        {2055, exchange::kExpNextYear}};
  for (const Case& c : cases) {
    // The method is expected to be 3 or 7, so -1 fails the check below if the callback never runs.
    int kind = -1, method = -1;
    CExpDlg dlg([&](int k, int m) { kind = k, method = m; });
    ModalScript script;
    script.Expect(322, [&](DialogDriver& d) {
      d.Click(c.radio);
      if (c.radio == 2055) d.Select(2164, 3);
      d.Click(ui::kIdOk);
    });
    EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_TRUE(script.Failures().empty());
    EXPECT_EQ(kind, c.kind);
    // The other kinds leave the method box disabled, and the callback still receives its starting
    // selection, 7.
    EXPECT_EQ(method, c.radio == 2055 ? 3 : 7);
  }
}

}  // namespace
