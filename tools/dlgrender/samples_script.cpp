// Samples of the script engine's windows: a form of an amount, a date and an
// account, a drawn panel, the Profile of a script that ran, and Insert
// Variable over a few print-format variables.
#include "tools/dlgrender/samples.h"

#include "core/values/company_context.h"
#include "core/values/date.h"
#include "ids/dialogs/script.h"
#include "script/script.h"
#include "script/ui/paneldlg.h"
#include "script/ui/profiledlg.h"
#include "script/ui/scriptform.h"
#include "tools/ksc/compiler.h"

namespace dlgrender {
namespace {

// The text beside each field is itself a string variable (lAmt, lWhen, lAcc, lPaid), as are the
// panel's title and note, so ScriptHolder has to fill them by name after loading; a variable
// renamed here must be renamed there too. The amount and the paid box start from their
// initialisers.
constexpr const char* kSource = R"(
var amount amt = 1250.75;
var date when;
var account acc;
var boolean paid = true;
var string lAmt, lWhen, lAcc, lPaid, title, note;
var integer n;
form Ask {
  title "Cheque Details";  width 210;  height 78;
  field lAmt at 8, 10 size 50, 10 label "";
  field amt at 62, 8 size 70, 12;
  field lWhen at 8, 26 size 50, 10 label "";
  field when at 62, 24 size 70, 12;
  field lAcc at 8, 42 size 50, 10 label "";
  field acc at 62, 40 size 80, 60;
  field lPaid at 8, 58 size 50, 10 label "";
  field paid at 62, 56 size 30, 12;
}
drawpanel Sales {
  size 340, 170;  background 0xFFFFFF;
  button "&Refresh" at 10, 134 size 76, 24 { nop; }
  button "&Print" at 96, 134 size 76, 24 { nop; }
  button "Close" at 254, 134 size 76, 24 { ClosePanel(); }
  rect 0, 0, 340, 28 colour 0x804000;
  text title at 10, 2 size 320, 24 colour 0xFFFFFF align 0 face "Liberation Sans" height 16;
  rect 20, 90, 40, 30 colour 0x3070D0;
  rect 70, 70, 40, 50 colour 0x3070D0;
  rect 120, 50, 40, 70 colour 0x3070D0;
  rect 170, 60, 40, 60 colour 0x3070D0;
  line 10, 120, 330, 120 pen 2 colour 0;
  text note at 220, 40 size 110, 20 colour 0 align 2 face "Liberation Sans" height 12;
}
command main { n = 1; n = 2; n = 3; }
)";

// Owns the script a sample window shows.
struct ScriptHolder {
  // Compiles the source in memory and passes the serialised bytes straight to the loader. Setting
  // variables and running main come after the load, since both look up names that the loaded
  // script defines.
  ScriptHolder() {
    script::KsbFile f;
    std::string error;
    if (ksc::Compile(kSource, "sample", &f, &error)) {
      const std::vector<uint8_t> bytes = f.Serialize();
      s.LoadBytes("sample", "sample.ksb", bytes.data(), bytes.size());
    }
    core::CompanyCtx().decimals = 2;
    // Day 14 of the third month of the company's year, two months after its first.
    s.SetVarWord(s.FindVar("when"), core::MakeDate(core::CompanyCtx().firstMonth + 2, 14));
    // The first pair is spelled out to give the list its element type; the later braces convert to
    // that same pair of character pointers.
    for (auto [var, text] : {std::pair{"lAmt", "Amount"}, {"lWhen", "Date"}, {"lAcc", "Bank"}, {"lPaid", "Cleared"},
                             {"title", "Monthly Sales"}, {"note", "Best: June"}})
      s.SetVarText(s.FindVar(var), std::string(text));
    // Three runs of three assignments make nine in all, finished before a dialog base is
    // constructed.
    for (int i = 0; i < 3; ++i) s.RunCommand("main");
  }
  script::CScript s;
};

// ScriptHolder must stay the first base: bases are built in order, so the script is loaded and
// filled before CScriptForm receives it, and it is destroyed after the form. Swapped, the form
// would be handed a script not yet constructed.
class SampleForm : public ScriptHolder, public script::CScriptForm {
 public:
  static constexpr int kForm = 0;  // the sample's one form
  SampleForm() : CScriptForm(s, kForm, kFirstField) {}
};
class SamplePanel : public ScriptHolder, public script::CScriptPanelDlg {
 public:
  // Index 0 is Sales, the only drawpanel in the source.
  SamplePanel() : CScriptPanelDlg(s, 0) {}
};
class SampleProfile : public ScriptHolder, public script::CProfileDlg {
 public:
  SampleProfile() : CProfileDlg(s) {}
};

// The script is a base of the returned object, so it lives just as long as the dialog, and each
// call compiles its own copy.
const Sample kForm("", dlgid::script_form::kDialog,
                   [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleForm>(); });
const Sample kPanel("", dlgid::script_panel::kDialog,
                    [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SamplePanel>(); });
const Sample kProfile("", dlgid::profile::kDialog,
                      [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleProfile>(); });
const Sample kInsVar("", dlgid::ins_var::kDialog, [](int) -> std::unique_ptr<ui::Dialog> {
  // The table's source has to be replaced before the dialog is made, and it stays replaced
  // afterwards.
  script::PrintVarTable() = [] {
    return std::vector<script::PrintVarRow>{
        {"Company Name", 1, false},   {"Company Address", 1, false}, {"Today's Date", 1, false},
        {"Page Number", 1, false},    {"Voucher Number", 2, false},  {"Voucher Date", 2, false},
        {"Party Name", 3, false},     {"Party Address", 3, false},   {"Entry Account", 4, false},
        {"Item Name", 8, false},      {"Item Rate", 8, false},       {"Running Balance", 4, true}};
  };
  return std::make_unique<script::CInsVarDlg>(4);
});

}  // namespace
}  // namespace dlgrender
