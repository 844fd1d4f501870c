// The script windows headless: a form's Enter order, Ctrl+Enter, focus
// handlers and date check; a drawn panel's buttons, close request and text
// alignment; the Profile and Insert Variable dialogs; pictures of each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "dialogs/keyroute.h"
#include "platform/ui/app.h"
#include "platform/ui/dc.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "script/custom_builtins.h"
#include "script/script.h"
#include "script/ui/paneldlg.h"
#include "script/ui/profiledlg.h"
#include "script/ui/scriptform.h"
#include "tests/script/script_fixture.h"
#include "tests/support/scripted_host.h"

namespace {

using script::CScript;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// The pictures go to the folder of pictures for review.
std::string PngPath(const std::string& name) { return testing_support::PictureFolder("korvo_script_png") + "/" + name; }

// Shows form `Ask` through the statement, as the program does.
class FormSeam : public script::ScriptHostSeam {
 public:
  // The result picks the branch of the showform statement: 1 for OK runs its first block, and 0
  // for any other ending runs the else block.
  int ShowForm(CScript& s, int form, int focus) override {
    script::CScriptForm dlg(s, form, focus);
    return dlg.DoModal() == ui::kIdOk ? 1 : 0;
  }
};

// Connects the script engine to real dialogs that run headless. A script command reaches `seam`,
// which opens the form modally, and the steps queued in `modal` then drive it from inside DoModal.
// Steps must therefore be queued before the command or DoModal call that opens the window.
class ScriptWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    // The routing is replaced by a fresh one before it is installed, so no key state from an
    // earlier test remains.
    dialogs::Keys() = dialogs::KeyRouting{};
    dialogs::Keys().Install();
    script::SetBuiltinProvider(script::BuiltinFamily::kCustom, &script::CustomProvider());
    script::SetScriptHostSeam(&seam);
  }
  // Runs before the members are destroyed, so the engine's pointer to `seam` and the key filter
  // are cleared while their targets still exist.
  void TearDown() override {
    ui::SetKeyFilter(nullptr);
    script::SetBuiltinProvider(script::BuiltinFamily::kCustom, nullptr);
    script::SetScriptHostSeam(nullptr);
    // front() is evaluated only when the check fails, that is when the list has at least one
    // entry.
    EXPECT_TRUE(modal.Failures().empty()) << modal.Failures().front();
    // A step still pending means that a dialog the test expected never opened.
    EXPECT_EQ(modal.Pending(), 0u);
  }
  int32_t W(CScript& s, const char* v) { return s.VarWord(s.FindVar(v)); }

  script_test::ScriptFixture fx;
  testing_support::ScriptedHost host;
  FormSeam seam;
  ModalScript modal;
};

// The three label fields have empty texts of their own and show string variables that the init
// handler fills. `closes` records which branch of showform ran: 1 after OK, 2 after the else.
constexpr const char* kForm = R"(
var amount amt = 12.5;
var date when;
var account acc;
var string lAmt, lWhen, lAcc;
var integer closes;
form Ask {
  title "Ask";  width 200;  height 64;
  field lAmt at 6, 8 size 40, 10 label "";
  field amt at 50, 6 size 70, 12;
  field lWhen at 6, 24 size 40, 10 label "";
  field when at 50, 22 size 70, 12;
  field lAcc at 6, 40 size 40, 10 label "";
  field acc at 50, 38 size 80, 60;
  on init { lAmt = "Amount"; lWhen = "Date"; lAcc = "Account"; }
  on killfocus { onfield amt { SetFrmTitle("Amount entered"); } }
}
command main { showform Ask { closes = 1; } else { closes = 2; } }
)";

TEST_F(ScriptWindowsTest, AFormOfAnAmountADateAndAnAccount) {
  auto s = fx.Load(kForm);
  // Set before the form opens, so that the date field starts with a valid date and Enter can pass
  // through it.
  s->SetVarWord(s->FindVar("when"), core::MakeDate(5, 15));
  const int amount = script::CScriptForm::kEditIds[0], date = script::CScriptForm::kEditIds[1];
  const int account = script::CScriptForm::kComboIds[0];
  modal.Expect(211, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Ask");
    EXPECT_TRUE(d.dialog().IsVisible(amount));
    EXPECT_FALSE(d.dialog().IsVisible(script::CScriptForm::kEditIds[2])) << "unused slots stay hidden";
    EXPECT_EQ(d.Text(script::CScriptForm::kLabelIds[0]), "Amount");
    EXPECT_EQ(d.FocusId(), amount);
    d.Render(PngPath("form211.png"));
    d.SetText(amount, "40");
    // Enter in a field moves to the next one instead of pressing OK. Leaving the amount also fires
    // its killfocus handler, which changes the title checked below.
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.FocusId(), date);
    EXPECT_EQ(d.dialog().GetWindowText(), "Amount entered") << "the kill-focus handler's title shows at once";
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.FocusId(), account);
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.FocusId(), ui::kIdOk);
    // A date that does not parse keeps the form open.
    d.SetText(date, "45/13/2025");
    // The message has to be announced before the key press, because the date check raises it while
    // the key is handled.
    host.ExpectMessage(61204);
    d.Key(ui::kVkReturn, ui::KeyMods{true, false, false});
    EXPECT_FALSE(d.Ended());
    d.SetText(date, "20/06/2025");
    d.Focus(amount);
    d.Key(ui::kVkReturn, ui::KeyMods{true, false, false});  // Ctrl+Enter from a field
  });
  s->RunCommand("main");
  EXPECT_EQ(W(*s, "closes"), 1);
  EXPECT_DOUBLE_EQ(s->VarAmount(s->FindVar("amt")), 40.0);
  // The typed 20/06/2025 comes back as month index 5, day 20.
  EXPECT_EQ(W(*s, "when"), core::MakeDate(5, 20));
}

// Cancel makes DoModal return something other than kIdOk, so ShowForm gives 0 and the script sets
// `closes` to 2.
TEST_F(ScriptWindowsTest, CancelRunsTheElseBranch) {
  auto s = fx.Load(kForm);
  modal.Expect(211, [&](DialogDriver& d) {
    d.SetText(script::CScriptForm::kEditIds[0], "99");
    d.Click(ui::kIdCancel);
  });
  s->RunCommand("main");
  EXPECT_EQ(W(*s, "closes"), 2);
}

// Buttons One and Two both count in `clicks`, while Close only asks the panel to close. The two
// texts differ in alignment, 2 against 0, and take their words from variables that each test sets
// first.
constexpr const char* kPanel = R"(
var integer closed, clicks;
var string title, left;
drawpanel Chart {
  size 320, 140;  background 0xFFFFFF;
  button "One" at 10, 104 size 70, 24 { clicks++; }
  button "Two" at 90, 104 size 70, 24 { clicks++; }
  button "Close" at 170, 104 size 70, 24 { ClosePanel(); }
  on close { closed++; }
  rect 0, 0, 320, 6 colour 0x804000;
  frame 4, 10, 312, 84 pen 1 colour 0x808080;
  text title at 10, 14 size 300, 36 colour 0 align 2 face "Liberation Sans" height 20;
  text left at 10, 52 size 300, 36 colour 0x0000C0 align 0 face "Liberation Sans" height 20;
}
)";

TEST_F(ScriptWindowsTest, ADrawnPanelOfThreeButtons) {
  auto s = fx.Load(kPanel);
  s->SetVarText(s->FindVar("title"), "Right side");
  s->SetVarText(s->FindVar("left"), "Left side");
  // The dialog is built directly on panel 0, the only one in the source, so `seam` takes no part
  // here.
  script::CScriptPanelDlg dlg(*s, 0);
  modal.Expect(210, [&](DialogDriver& d) {
    // Button slots have the ids 1253 to 1272. With three buttons, 1253 to 1255 are visible and the
    // other 17 stay hidden.
    for (int k = 0; k < 20; ++k)
      EXPECT_EQ(d.dialog().IsVisible(1253 + k), k < 3) << 1253 + k;
    EXPECT_EQ(d.Text(1255), "Close");
    d.Click(1253);
    EXPECT_FALSE(d.Ended());
    d.Render(PngPath("panel210.png"));
    d.Click(1255);  // the close request
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  // Only the click on One counted, as the handler of Close does not touch `clicks`.
  EXPECT_EQ(W(*s, "clicks"), 1);
  EXPECT_EQ(W(*s, "closed"), 1) << "the close handler ran";
}

// The leftmost and rightmost dark pixel of rows [top, bottom).
std::pair<int, int> InkSpan(const ui::Bitmap& b, int top, int bottom) {
  // With no dark pixel the result is {width, -1}, which fails the checks on the right text's end
  // and the left text's start. A pixel is dark when one channel is below 0x80: the text colour
  // 0x0000C0 counts, but the panel's 0x808080 frame does not, so its sides cannot widen the span.
  int lo = b.Width(), hi = -1;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (const ui::ColorRef c = b.Pixel(x, y); (c & 0xFF) < 0x80 || ((c >> 8) & 0xFF) < 0x80 || ((c >> 16) & 0xFF) < 0x80)
        lo = std::min(lo, x), hi = std::max(hi, x);
  return {lo, hi};
}

TEST_F(ScriptWindowsTest, AlignmentTwoDrawsRightAligned) {
  auto s = fx.Load(kPanel);
  s->SetVarText(s->FindVar("title"), "Right side");
  s->SetVarText(s->FindVar("left"), "Left side");
  ui::Bitmap bmp = ui::Bitmap::Create(320, 140);
  {
    // The inner scope ends the DC before the pixels are read.
    ui::DC dc(bmp);
    const uint8_t* rec = s->File().Rec(script::kTabDrawPanels, 0);
    // The panel's record holds the index of its first item and the item count, which tell
    // PaintPanel what to draw.
    script::PaintPanel(*s, dc, ui::Rect{0, 0, 320, 140}, 0xFFFFFF, script::GetWord(rec, script::dpanel::kFirstItem),
                       script::GetWord(rec, script::dpanel::kItemCount));
  }
  // The rows lie two pixels inside each text box: 14 to 50 for the title, 52 to 88 for the other.
  // Both boxes run from x 10 to 310, so right-aligned ink must end within 20 pixels of 310 and
  // left-aligned ink must start within 4 of 10.
  const auto right = InkSpan(bmp, 16, 48), left = InkSpan(bmp, 54, 86);
  EXPECT_GT(right.first, 160) << "the right-aligned text starts in the right half";
  EXPECT_GE(right.second, 290);
  EXPECT_LE(left.first, 14) << "the left-aligned one starts at its left edge";
  EXPECT_LT(left.second, 160);
}

TEST_F(ScriptWindowsTest, BitmapsAreBareNamesOfTheCompanyFolder) {
  ui::Bitmap logo = ui::Bitmap::Create(8, 8, 0x0000FF);
  ASSERT_TRUE(logo.SaveBmp(fx.dir / "logo.bmp"));
  std::filesystem::create_directories(fx.dir / "sub");
  // The file really exists in the subfolder, so when it is not drawn the cause is the folder in
  // its name and not a missing picture.
  ASSERT_TRUE(logo.SaveBmp(fx.dir / "sub/logo.bmp"));
  auto s = fx.Load(R"(
drawpanel Logos {
  size 200, 40;  background 0xFFFFFF;
  bitmap "logo.bmp" at 10, 10 size 0, 0;
  bitmap "sub/logo.bmp" at 60, 10 size 0, 0;
  bitmap "logo.bmp" at 110, 10 size 32, 16;
}
)");
  ui::Bitmap bmp = ui::Bitmap::Create(200, 40);
  {
    ui::DC dc(bmp);
    const uint8_t* rec = s->File().Rec(script::kTabDrawPanels, 0);
    script::PaintPanel(*s, dc, ui::Rect{0, 0, 200, 40}, 0xFFFFFF, script::GetWord(rec, script::dpanel::kFirstItem),
                       script::GetWord(rec, script::dpanel::kItemCount));
  }
  // Size 0, 0 keeps the picture's 8 by 8, covering 10 to 17: 13 is inside and 19 is outside.
  EXPECT_EQ(bmp.Pixel(13, 13), ui::ColorRef(0x0000FF)) << "drawn at its own size";
  EXPECT_EQ(bmp.Pixel(19, 13), ui::ColorRef(0xFFFFFF)) << "and no wider";
  EXPECT_EQ(bmp.Pixel(63, 13), ui::ColorRef(0xFFFFFF)) << "a name with a folder is not drawn";
  // The third picture covers 110 to 141 across and 10 to 25 down. At its own size it would end at
  // 117, 17, so this pixel is coloured only when it is stretched.
  EXPECT_EQ(bmp.Pixel(140, 24), ui::ColorRef(0x0000FF)) << "stretched to its width and height";
}

TEST_F(ScriptWindowsTest, ProfileAndInsertVariable) {
  auto s = fx.Load("var integer n; command main { n = 1; n = 2; }");
  // The command is never run. Figures are written into the first statement's record by hand, and
  // the list then has one row although the script has two assignments.
  uint8_t* st = s->File().Rec(script::kTabStmts, 0);
  script::PutWord(st, script::stmt::kRunCount, 3);
  script::PutWord(st, script::stmt::kDuration, 15);
  script::CProfileDlg profile(*s);
  modal.Expect(245, [&](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetCount(1004), 1);
    // The duration 15 is shown padded with zeros to eight digits, followed by four spaces.
    EXPECT_EQ(d.dialog().GetItemText(1004, 0).substr(0, 12), "00000015    ");
    d.Render(PngPath("profile245.png"));
    d.Click(ui::kIdOk);
  });
  profile.DoModal();

  // Each row has a name, a mask of bits and the advanced flag. Party Address has mask 3, so it is
  // listed under bit 1 as well as bit 2, while Running Balance is kept out of the Common list by
  // its flag.
  script::PrintVarTable() = [] {
    return std::vector<script::PrintVarRow>{{"Company Name", 1, false}, {"Voucher Number", 2, false},
                                            {"Party Address", 3, false}, {"Item Rate", 8, false},
                                            {"Running Balance", 4, true}};
  };
  script::CInsVarDlg ins(4);
  modal.Expect(316, [&](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetCount(1004), 2) << "Common: the rows with bit 1 and no advanced flag";
    EXPECT_EQ(d.dialog().GetItemText(1004, 1), "Party Address");
    d.Click(1085);
    ASSERT_EQ(d.dialog().GetCount(1004), 1);
    EXPECT_EQ(d.dialog().GetItemText(1004, 0), "Item Rate");
    d.Click(1904);
    ASSERT_EQ(d.dialog().GetCount(1004), 1);
    EXPECT_EQ(d.dialog().GetItemText(1004, 0), "Running Balance");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended()) << "OK without a selection does nothing";
    d.Click(1899);
    d.Render(PngPath("insvar316.png"));
    // Row 1 of the Common list is Party Address. Chosen() gives its index in the whole table,
    // which is 2 because Voucher Number is filtered out of the list.
    d.Select(1004, 1);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(ins.DoModal(), ui::kIdOk);
  EXPECT_EQ(ins.Chosen(), 2);
  // The table is global, so it is cleared to keep these rows out of later tests.
  script::PrintVarTable() = nullptr;
}

}  // namespace
