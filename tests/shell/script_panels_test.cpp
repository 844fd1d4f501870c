// Dialog panels joined to the scripts: a show handler that answers 2 closes
// the dialog as Cancel before it is seen; a panel reads and writes the
// dialog's fields by their types, refuses a mismatch with 61210, and its
// validation keeps the dialog open on the control it names.
#include <gtest/gtest.h>

#include "dialogs/basedlg.h"
#include "dialogs/keyroute.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "script/custom_builtins.h"
#include "script/hooks.h"
#include "script/script.h"
#include "script/ui/profiledlg.h"
#include "shell/script_panels.h"
#include "tests/support/scripted_host.h"
#include "tools/ksc/compiler.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

constexpr const char* kSource = R"(
var amount amt;
var integer n;
var date d;
panel 245 { on show { result 2; } }
panel 316 {
  bind amt, n;
  on show { amt = amt + 1.0; n = 7; }
  on validate { if (amt > 100.0) { FailDialog(1004, "Too much"); } }
}
panel 135 { bind d; on show { nop; } }
)";

// A dialog with a script hook over a layout with OK and Cancel, handing an
// amount and an integer to its panel.
class HookedDlg : public dialogs::CBaseDlg {
 public:
  explicit HookedDlg(int id) : CBaseDlg(id, nullptr, nullptr, {.scriptPanel = true}) {
    data.Add(amount);
    data.Add(count);
    SetScriptData(&data);
  }
  double amount = 41.5;
  int32_t count = 0;
  dialogs::ScriptDataTable data;

 protected:
  void OnOK() override {
    if (ScriptValidate()) EndDialog(ui::kIdOk);
  }
};

class ScriptPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    dialogs::Keys() = dialogs::KeyRouting{};
    dialogs::Keys().Install();
    script::KsbFile f;
    std::string error;
    ASSERT_TRUE(ksc::Compile(kSource, "company", &f, &error)) << error;
    const std::vector<uint8_t> b = f.Serialize();
    ASSERT_EQ(s.LoadBytes("company", "company.ksb", b.data(), b.size()), 1);
    script::ScriptHooks().SetScripts(&s, nullptr);
    script::SetBuiltinProvider(script::BuiltinFamily::kCustom, &script::CustomProvider());
    shell::JoinScriptPanels(nullptr, joins);
  }
  void TearDown() override {
    joins.Reset();
    script::SetBuiltinProvider(script::BuiltinFamily::kCustom, nullptr);
    script::ScriptHooks().SetScripts(nullptr, nullptr);
    ui::SetKeyFilter(nullptr);
    EXPECT_TRUE(modal.Failures().empty()) << modal.Failures().front();
    EXPECT_EQ(modal.Pending(), 0u);
  }

  testing_support::ScriptedHost host;
  script::CScript s;
  ModalScript modal;
  core::Joins joins;
};

TEST_F(ScriptPanelsTest, AShowHandlerAnswering2ClosesAsCancelBeforeItIsSeen) {
  HookedDlg dlg(245);
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);  // no answer was announced: never shown
}

TEST_F(ScriptPanelsTest, APanelReadsAndWritesTheDialogsFieldsAndValidates) {
  HookedDlg dlg(316);
  modal.Expect(316, [&](DialogDriver& d) {
    EXPECT_DOUBLE_EQ(dlg.amount, 42.5) << "bound in, changed, bound out";
    EXPECT_EQ(dlg.count, 7);
    dlg.amount = 150;
    host.ExpectMessage(0);
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended()) << "the validation named control 1004";
    EXPECT_EQ(d.FocusId(), 1004);
    dlg.amount = 50;
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
}

TEST_F(ScriptPanelsTest, ADateVariableMeetingAnAmountShows61210) {
  HookedDlg dlg(135);
  host.ExpectMessage(61210);
  host.ExpectMessage(61210);
  modal.Expect(135, [&](DialogDriver& d) { d.Click(ui::kIdCancel); });
  dlg.DoModal();
  EXPECT_DOUBLE_EQ(dlg.amount, 41.5);
}

// Insert Variable lists the print-format variables once the scripts are
// joined: 100 rows in table order, the two constants and "perc" not offered,
// a code with operands only under "Advanced".
TEST_F(ScriptPanelsTest, InsertVariableTableWasEmpty) {
  ASSERT_TRUE(script::PrintVarTable());
  const std::vector<script::PrintVarRow> rows = script::PrintVarTable()();
  ASSERT_EQ(rows.size(), 100u);
  struct Row {
    size_t n;
    const char* name;
    int32_t mask;
    bool advanced;
  } want[] = {
      {0, "", 0, false},
      {2, "Company Name", 1, false},
      {9, "Page Number", 1, false},
      {23, "", 0, false},  // perc: display name not checked, never offered
      {37, "Voucher Date", 2, false},
      {38, "Account At", 2, true},
  };
  for (const Row& w : want) {
    if (*w.name) {
      EXPECT_EQ(rows[w.n].name, w.name) << w.n;
    }
    EXPECT_EQ(rows[w.n].mask, w.mask) << w.n;
    EXPECT_EQ(rows[w.n].advanced, w.advanced) << w.n;
  }
  joins.Reset();
  EXPECT_FALSE(script::PrintVarTable());
}

}  // namespace
