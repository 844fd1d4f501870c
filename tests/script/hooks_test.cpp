// CScriptHooks: the company script is asked before the module script, a hook
// without a handler allows, dialog panels get handles (bit 31 for the module
// script's), validation returns the named control, and binding is typed.
#include <gtest/gtest.h>

#include "model/accounts/masterpick.h"
#include "model/vouchers/buffer/voucher.h"
#include "script/custom_builtins.h"
#include "script/hooks.h"
#include "script/script.h"
#include "script/voucher_builtins.h"
#include "tests/script/script_fixture.h"
#include "tests/support/scripted_host.h"

namespace {

using namespace script;
using script_test::ScriptFixture;
using testing_support::ScriptedHost;

constexpr const char* kCompany = R"(
var integer ran = 0;
var integer held = 0;
var voucher hooked;
eventvoucher hooked;
on beforevouadd { ran = 1; held = VouGetType(hooked); }
panel 500 { on validate { FailDialog(1001, "Company panel"); } }
)";

constexpr const char* kModule = R"(
var integer ran = 0;
on beforevouadd { ran = 2; result 0; }
on beforevoudelete { result 0; }
panel 500 { on show { result 1; } }
panel 600 { on validate { FailDialog(1002, "Module panel"); } }
panel 700 { on show { result 2; } }
panel 800 { on validate { nop; } }
)";

// Fixture: both scripts, the hooks pointed at them, the custom family (for
// FailDialog) installed.
class HooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    company = fx.Load(kCompany, "company");
    module = fx.Load(kModule, "module");
    SetBuiltinProvider(BuiltinFamily::kCustom, &CustomProvider());
    SetBuiltinProvider(BuiltinFamily::kVoucherValue, &VoucherValueProvider());
  }
  void TearDown() override {
    ScriptHooks().SetScripts(nullptr, nullptr);
    SetBuiltinProvider(BuiltinFamily::kCustom, nullptr);
    SetBuiltinProvider(BuiltinFamily::kVoucherValue, nullptr);
  }
  int Var(CScript& s, const char* name) { return s.VarWord(s.FindVar(name)); }

  ScriptFixture fx;
  ScriptedHost host;
  std::unique_ptr<CScript> company, module;
};

TEST_F(HooksTest, ABeforeAddHandlerThatLeavesTheResultFlagLetsTheAddGo) {
  ScriptHooks().SetScripts(company.get(), nullptr);
  model::CVoucher v(0);
  v.hdr.type = 7;
  EXPECT_EQ(ScriptHooks().BeforeVouAdd(v), 1);
  EXPECT_EQ(Var(*company, "ran"), 1);
  EXPECT_EQ(Var(*company, "held"), 7) << "the handler saw the voucher being added";
  EXPECT_EQ(company->VarObject(company->FindVar("hooked")), nullptr) << "the lent voucher is let go";
}

TEST_F(HooksTest, WithHandlersInBothScriptsOnlyTheCompanyScriptRuns) {
  ScriptHooks().SetScripts(company.get(), module.get());
  model::CVoucher v(0);
  EXPECT_EQ(ScriptHooks().BeforeVouAdd(v), 1) << "the module's refusal is never asked";
  EXPECT_EQ(Var(*company, "ran"), 1);
  EXPECT_EQ(Var(*module, "ran"), 0);
  // The company script has no delete handler: the module script's answers.
  EXPECT_EQ(ScriptHooks().BeforeVouDelete(v), 0);
  // No script handles edits: allowed.
  EXPECT_EQ(ScriptHooks().BeforeVouEdit(v), 1);
}

TEST_F(HooksTest, ListEventsCarryTheirArgumentsAndResetTheFirst) {
  auto s = fx.Load(R"(
var integer seen;
on accfilter { onevent 3 { ifarg2 { seen = 31; } else { seen = 30; } } }
on itemevent1 { onevent 5 { ifarg2 { seen = 51; } else { ifarg3 { seen = 501; } } } }
on itemevent2 { onevent 3 { ifarg2 { ifarg3 { seen = 311; } } } }
)");
  ScriptHooks().SetScripts(s.get(), nullptr);
  ScriptHooks().OnAccListFilter(3, 1, 0);
  EXPECT_EQ(s->VarWord(s->FindVar("seen")), 31);
  EXPECT_EQ(s->eventArg1, -1) << "reset after the handler";
  ScriptHooks().OnItemEvent1();
  EXPECT_EQ(s->VarWord(s->FindVar("seen")), 501) << "(5, 0, 1)";
  ScriptHooks().OnItemEvent2();
  EXPECT_EQ(s->VarWord(s->FindVar("seen")), 311) << "(3, 1, 1)";
  EXPECT_EQ(s->eventArg1, -1);
}

TEST_F(HooksTest, NoScriptsAllowEverything) {
  ScriptHooks().SetScripts(nullptr, nullptr);
  model::CVoucher v(0);
  EXPECT_EQ(ScriptHooks().BeforeVouAdd(v), 1);
  EXPECT_EQ(ScriptHooks().BeforeVouDelete(v), 1);
  EXPECT_EQ(ScriptHooks().AttachPanel(500), -1);
  EXPECT_EQ(ScriptHooks().OnShow(-1), 0);
  EXPECT_EQ(ScriptHooks().Validate(-1), -1);
}

TEST_F(HooksTest, AModulePanelHasBit31AndItsValidationReturnsItsNamedControl) {
  ScriptHooks().SetScripts(company.get(), module.get());
  const int own = ScriptHooks().AttachPanel(500);
  EXPECT_EQ(own, 0) << "the company script covers 500";
  const int mod = ScriptHooks().AttachPanel(600);
  ASSERT_NE(mod, -1);
  EXPECT_NE(mod & kModulePanel, 0);
  EXPECT_EQ(mod & 0x7fffffff, 1);
  host.ExpectMessage(0);
  EXPECT_EQ(ScriptHooks().Validate(mod), 1002);
  host.ExpectMessage(0);
  EXPECT_EQ(ScriptHooks().Validate(own), 1001);
  // A validation that names nothing accepts.
  const int quiet = ScriptHooks().AttachPanel(800);
  EXPECT_EQ(ScriptHooks().Validate(quiet), -1);
  EXPECT_EQ(ScriptHooks().AttachPanel(999), -1);
  ScriptHooks().DetachPanel(mod);
  EXPECT_FALSE(module->PanelAttached(1));
}

TEST_F(HooksTest, AShowHandlerSetting2ClosesAsCancel) {
  ScriptHooks().SetScripts(nullptr, module.get());
  const int h = ScriptHooks().AttachPanel(700);
  EXPECT_EQ(ScriptHooks().OnShow(h), 2);
  EXPECT_EQ(ScriptHooks().OnShow(ScriptHooks().AttachPanel(500)), 1);
  EXPECT_EQ(ScriptHooks().OnShow(ScriptHooks().AttachPanel(600)), 0) << "no show handler leaves it open";
}

TEST_F(HooksTest, FailDialogOutsideAPanelShowsNothing) {
  auto s = fx.Load("var boolean f; command main { FailDialog(5, \"x\"); f = IsDialogFailed(); }");
  s->RunCommand("main");  // the scripted host fails on any message
  EXPECT_EQ(s->VarWord(s->FindVar("f")), 0);
}

// A dialog's data: an amount, an integer and nothing else.
class Fields : public PanelData {
 public:
  bool GetWord(size_t n, int32_t& out) const override { return n == 1 && (out = word, true); }
  bool GetAmount(size_t n, double& out) const override { return n == 0 && (out = amount, true); }
  bool SetWord(size_t n, int32_t v) const override { return n == 1 && (word = v, true); }
  bool SetAmount(size_t n, double v) const override { return n == 0 && (amount = v, true); }
  mutable double amount = 12.5;
  mutable int32_t word = 3;
};

TEST_F(HooksTest, BindingIsTypedAndAMismatchShows61210AndBindsNothing) {
  auto s = fx.Load(R"(
var amount amt;
var integer n;
var voucher v;
var integer seen = 0;
panel 900 {
  bind amt, n;
  on killfocus { amt = amt * 2.0; onvalue 40 { n = n + 40; } }
}
panel 901 {
  bind v, n;
  on show { seen = n; }
}
)");
  ScriptHooks().SetScripts(s.get(), nullptr);
  Fields data;
  const int h = ScriptHooks().AttachPanel(900);
  ScriptHooks().SetPanelData(h, &data);
  ScriptHooks().OnKillFocus(h, 40);
  EXPECT_DOUBLE_EQ(data.amount, 25.0);
  EXPECT_EQ(data.word, 43);

  // The voucher variable meets an amount entry: refused in and out, the
  // integer still binds.
  const int h2 = ScriptHooks().AttachPanel(901);
  ScriptHooks().SetPanelData(h2, &data);
  host.ExpectMessage(61210);
  host.ExpectMessage(61210);
  ScriptHooks().OnShow(h2);
  EXPECT_EQ(s->VarObject(s->FindVar("v")), nullptr);
  EXPECT_EQ(s->VarWord(s->FindVar("seen")), 43);
}

// A built-in that adds a voucher of its own buffer: the script's before-add
// handler is lent that buffer, which the built-in then frees, and goes on to
// take up another computer's changes (the watches of picked entries run).
class LendingProvider : public BuiltinProvider {
 public:
  bool Run(CScript& s, int, CallArgs&, CallResult& r) override {
    auto lent = std::make_unique<model::CVoucher>(0);
    lent->hdr.type = 7;
    allowed = s.BeforeVouAdd(*lent);
    lent.reset();
    model::RunPickWatches();  // no watch may still name the freed buffer
    r.text = std::string();
    return true;
  }
  int allowed = -1;
};

TEST_F(HooksTest, AVoucherLentToAHookDuringACallIsLetGoWhenTheHookEnds) {
  LendingProvider p;
  SetBuiltinProvider(BuiltinFamily::kMasters, &p);
  auto s = fx.Load(R"(
var integer ran = 0;
var account a;
var string t;
var voucher hooked;
eventvoucher hooked;
on beforevouadd { ran = VouGetType(hooked); }
command go { t = GetAccDesc(a); }
)",
                   "lender");
  s->RunCommand("go");
  SetBuiltinProvider(BuiltinFamily::kMasters, nullptr);
  EXPECT_EQ(p.allowed, 1);
  EXPECT_EQ(Var(*s, "ran"), 7) << "the handler saw the lent voucher";
  EXPECT_EQ(s->VarObject(s->FindVar("hooked")), nullptr);
}

}  // namespace
