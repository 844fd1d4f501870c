// Hostile input typed into each kind of field: what the company's files
// cannot keep exactly is refused with a message naming it, and the field
// keeps its previous value; everything else is kept exactly as typed.
#include <gtest/gtest.h>

#include <string>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/inputcheck.h"
#include "platform/ui/app.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "tests/support/scripted_host.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

const char* kLayout = R"(dialog 9953 "Hostile input" 260 140
edit      101  10  10 100  12 ""
edit      102  10  28 100  12 ""
edit      103 115  28  24  12 ""
edit      104  10  46 100  12 ""
edit      105  10  64 120  30 "" multiline
combo     106 140  10 110  80 "" dropdown
button      1 150 120  50  14 "OK"
button      2 205 120  50  14 "Cancel"
)";

constexpr int kName = 101, kAmount = 102, kSide = 103, kNumber = 104, kMemo = 105, kTown = 106;

class FieldsDlg : public dialogs::CBaseDlg {
 public:
  FieldsDlg() : dialogs::CBaseDlg(9953, nullptr, "DLG_TEST.HTM") {}
};

const std::string kDevanagari = "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\x95";  // three letters, U+0915 last
const std::string kEmoji = "\xF0\x9F\x98\x80";                          // U+1F600

class InputCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kLayout));
    core::CompanyCtx().decimals = 2;
  }
  // Runs the dialog with the fields attached; `body` types into them.
  void Run(const std::function<void(DialogDriver&)>& body) {
    FieldsDlg dlg;
    script.Expect(9953, [&](DialogDriver& d) {
      amount.Attach(d.dialog(), kAmount);
      amount.Setup(kSide, 2);
      number.Attach(d.dialog(), kNumber);
      number.Setup(false, 2);
      town.Attach(d.dialog(), kTown);
      d.dialog().SetLimit(kName, 51);
      body(d);
      d.dialog().EndDialog(ui::kIdCancel);
    });
    dlg.DoModal();
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
  }
  // The amount field shows `text` beside `side` and holds that amount.
  void ExpectAmount(DialogDriver& d, const std::string& text, const std::string& side) {
    EXPECT_EQ(d.Text(kAmount), text);
    EXPECT_EQ(d.Text(kSide), side);
    double value = 0;
    core::TextToAmt(text.c_str(), value, 2);
    EXPECT_DOUBLE_EQ(amount.GetAmount(), side == "Cr" ? -value : value);
  }
  testing_support::ScriptedHost host;
  ModalScript script;
  dialogs::CAmtEdit amount;
  dialogs::CNumEdit number;
  dialogs::CAutoCombo town;
};

// Each case: a field holding `before`, the text typed at its end, the
// message that refuses it (0: none), how many keys it refuses, and the text
// the field then holds.
TEST_F(InputCheckTest, HostileInputIsRefusedWithAMessageOrKeptExactly) {
  const std::string longText(300, 'w');
  struct Case {
    int field;
    const char* before;
    std::string typed;
    int message;
    int refusals;
    std::string after;
  } cases[] = {
      {kName, "Salt", kDevanagari, 61421, 3, "Salt"},
      {kName, "Salt", kEmoji, 61421, 1, "Salt"},
      {kName, "", "-0", 0, 0, "-0"},
      {kName, "", "1,2,3", 0, 0, "1,2,3"},
      {kName, "", "1e29", 0, 0, "1e29"},
      {kName, "", "123456789012345", 0, 0, "123456789012345"},
      {kName, "", longText, 0, 0, longText.substr(0, 51)},  // the field's length: no further key is taken
      {kMemo, "Note", kDevanagari, 61421, 3, "Note"},
      {kMemo, "", longText, 0, 0, longText},
      {kTown, "Pune", kEmoji, 61421, 1, "Pune"},
      {kAmount, "", "123456789012345", 61422, 3, "123456789012"},  // "123456789012.00" reads back
      {kAmount, "", "120000000000000000000000000000", 61422, 18, "120000000000"},
      {kAmount, "", "1,2,3", 0, 0, "123"},  // an amount field takes digits only: the field shows what it keeps
      {kAmount, "5", kDevanagari, 0, 0, "5"},
      {kNumber, "", "123456789012345", 61422, 3, "123456789012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " typed " + c.typed.substr(0, 20));
    const size_t shown = host.MessageIds().size();
    if (c.message) host.AllowMessage(c.message);
    Run([&](DialogDriver& d) {
      d.dialog().SetText(c.field, c.before);
      d.Focus(c.field);
      if (c.field == kTown) d.dialog().SetEditSel(kTown, -1, -1);
      d.TypeUtf8(c.typed);
      EXPECT_EQ(d.Text(c.field), c.after);
      if (c.field == kAmount) {
        double value = 0;
        core::TextToAmt(c.after.c_str(), value, 2);
        EXPECT_DOUBLE_EQ(amount.GetAmount(), value);
        EXPECT_FALSE(c.after.empty() || value == 0) << "an amount kept is never read as 0";
      }
    });
    const std::vector<int> ids = host.MessageIds();
    ASSERT_EQ(ids.size() - shown, size_t(c.refusals));
    for (size_t i = shown; i < ids.size(); ++i) EXPECT_EQ(ids[i], c.message);
    if (c.message == 61421) {
      EXPECT_NE(host.seen().back().text.find(c.typed == kEmoji ? "U+1F600" : "U+0915"), std::string::npos)
          << "the message names the character: " << host.seen().back().text;
    }
  }
}

// Fourteen digits typed into a two-decimal amount were taken, but the field
// shows a stored amount with its decimals ("12345678901234.00", too long to
// read back), so the account's opening balance reopened as 0.00 and OK saved
// 0. A digit is taken only when the amount still reads back once shown.
TEST_F(InputCheckTest, TypedAmountTooLongToShowBackIsRefusedNotReopenedAsZero) {
  host.AllowMessage(61422);
  struct Case {
    int decimals;
    std::string typed;
    std::string kept;
  } const cases[] = {
      {2, "12345678901234", "123456789012"},
      {2, "99999999999999", "999999999999"},
      {3, "1234567890123", "12345678901"},
      {0, "123456789012345", "123456789012345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.decimals) + " " + c.typed);
    Run([&](DialogDriver& d) {
      amount.Setup(kSide, c.decimals);
      d.Focus(kAmount);
      d.Type(c.typed);
      EXPECT_EQ(d.Text(kAmount), c.kept);
      const double typed = amount.GetAmount();
      EXPECT_NE(typed, 0);
      amount.SetAmount(typed);  // as a dialog shows a stored amount
      EXPECT_DOUBLE_EQ(amount.GetAmount(), typed) << d.Text(kAmount);
    });
  }
}

// A computed amount (percent of a base, a calculator result) too big for the
// field is refused the same way; the field keeps its amount.
TEST_F(InputCheckTest, AComputedAmountTooBigForTheFieldIsRefused) {
  EXPECT_TRUE(dialogs::AcceptAmountValue(999999999999.0, 2));  // "999999999999.00": 15 characters
  EXPECT_TRUE(host.MessageIds().empty());
  host.ExpectMessage(61422);
  EXPECT_FALSE(dialogs::AcceptAmountValue(1.2e29, 2));
  host.ExpectMessage(61422);
  Run([&](DialogDriver& d) {
    amount.Setup(kSide, 2, true, 1e20);
    amount.SetAmount(900);
    d.Focus(kAmount);
    d.Type("%");  // 900 % of 1e20
    EXPECT_EQ(d.Text(kAmount), "900.00");
    EXPECT_DOUBLE_EQ(amount.GetAmount(), 900);
  });
  EXPECT_EQ(host.MessageIds(), (std::vector<int>{61422, 61422}));
}

// An operator key opens the calculator on the field's value; its result
// was written as it came, so "3", minus, "5", Enter showed "-2" in a field
// that takes no sign and read back as 2 (or as the side the companion
// shows). A result below zero at the field's decimals is refused naming it,
// and the field keeps its text and side; a result the field can show is
// taken as shown (-0.001 is 0.00 at two decimals, never "-0.00").
TEST_F(InputCheckTest, CalculatorResultBelowZeroIsRefusedNotShownWithASign) {
  // Past the largest double: 3 - 99999999999, times it 28 times more, is
  // -inf; times 0 (a point alone) then is not a number. Either read as 0.
  std::string past;
  for (int i = 0; i < 29; ++i) past += "99999999999*";
  struct Case {
    int field;
    const char* side;  // the amount's companion before and after
    int op;
    std::string keys;  // typed into the calculator, then Enter
    int message;
    const char* named;  // in the message
    const char* after;
  } const cases[] = {
      {kAmount, "Dr", '-', "5", 61423, "'-2.00'", "3.00"},
      {kAmount, "Cr", '-', "5", 61423, "'-2.00'", "3.00"},
      {kNumber, "", '-', "5", 61423, "'-2.00'", "3.00"},
      {kAmount, "Cr", '-', "3.006", 61423, "'-0.01'", "3.00"},
      {kAmount, "Cr", '-', "3.001", 0, "", "0.00"},
      {kNumber, "", '-', "3.004", 0, "", "0.00"},
      {kAmount, "Cr", '-', "1", 0, "", "2.00"},
      {kNumber, "", '*', "99999999999*99999999999", 61422, "'2999999999940", "3.00"},
      {kAmount, "Dr", '-', past + "1", 61422, "inf'", "3.00"},
      {kNumber, "", '-', past + "1", 61422, "inf'", "3.00"},
      {kAmount, "Cr", '*', past + ".", 61422, "nan'", "3.00"},
      {kNumber, "", '*', past + ".", 61422, "nan'", "3.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " " + c.side + " " + char(c.op) + c.keys.substr(0, 40));
    const size_t shown = host.MessageIds().size();
    if (c.message) host.AllowMessage(c.message);
    Run([&](DialogDriver& d) {
      d.dialog().SetText(c.field, "3.00");
      d.dialog().SetText(kSide, c.side);
      d.Focus(c.field);
      d.dialog().SetEditSel(c.field, -1, -1);
      script.Expect(103, [&](DialogDriver& calc) {
        calc.Type(c.keys);
        calc.Key(ui::kVkReturn);
      });
      d.Type(std::string(1, char(c.op)));
      if (c.field == kAmount) {
        ExpectAmount(d, c.after, c.side);
      } else {
        EXPECT_EQ(d.Text(c.field), c.after);
        EXPECT_EQ(d.Text(kSide), c.side);
      }
    });
    const std::vector<int> ids = host.MessageIds();
    ASSERT_EQ(ids.size() - shown, size_t(c.message ? 1 : 0));
    if (c.message) {
      EXPECT_EQ(ids.back(), c.message);
      EXPECT_NE(host.seen().back().text.find(c.named), std::string::npos)
          << "the message names the result: " << host.seen().back().text;
    }
  }
}

// Pasted text (Ctrl+V, Shift+Insert; the context menu's Paste is the same
// edit) passed the amount field's typing checks: "1e29" or "1,2,3" read as
// 1, a long number as 0. What would not read as it stands is refused whole
// with a message; the field keeps its previous text. (The number fields of
// custom values check what is pasted when it is committed, 61451/61452.)
TEST_F(InputCheckTest, PastedTextIsCheckedAsTypedTextIs) {
  const std::string longDigits(300, '9');
  struct Case {
    int field;
    const char* before;
    std::string pasted;
    int message;
    std::string after;
  } cases[] = {
      {kAmount, "5.00", "123456789012345", 61422, "5.00"},
      {kAmount, "5.00", longDigits, 61422, "5.00"},
      {kAmount, "5.00", "1e29", 61423, "5.00"},
      {kAmount, "5.00", "1,2,3", 61423, "5.00"},
      // A sign cannot be typed (the minus key opens the calculator): the field
      // would show "-3" and keep 3, or the other side.
      {kAmount, "5.00", "-0", 61423, "5.00"},
      {kAmount, "5.00", "-3", 61423, "5.00"},
      {kAmount, "5.00", "5-", 61423, "5.00"},
      {kAmount, "5.00", kDevanagari, 61421, "5.00"},
      {kAmount, "5.00", "1234.5", 0, "1234.5"},
      {kName, "Salt", kEmoji, 61421, "Salt"},
      {kName, "", "1,2,3", 0, "1,2,3"},
  };
  for (const ui::KeyMods mods : {ui::KeyMods{.ctrl = true}, ui::KeyMods{.shift = true}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.field) + (mods.ctrl ? " Ctrl+V " : " Shift+Insert ") + c.pasted.substr(0, 20));
      const size_t shown = host.MessageIds().size();
      if (c.message) host.AllowMessage(c.message);
      ui::testing::SetClipboardUtf8(c.pasted);
      Run([&](DialogDriver& d) {
        d.dialog().SetText(c.field, c.before);
        d.Focus(c.field);
        d.dialog().SetEditSel(c.field, 0, -1);
        d.Key(mods.ctrl ? int('V') : int(ui::kVkInsert), mods);
        EXPECT_EQ(d.Text(c.field), c.after);
        if (c.field == kAmount) {
          double value = 0;
          core::TextToAmt(c.after.c_str(), value, 2);
          EXPECT_DOUBLE_EQ(amount.GetAmount(), value);
        }
      });
      const std::vector<int> ids = host.MessageIds();
      ASSERT_EQ(ids.size() - shown, size_t(c.message ? 1 : 0));
      if (c.message) {
        EXPECT_EQ(ids.back(), c.message);
        // The message names the text, a long one shortened so the box shows it whole.
        const std::string& said = host.seen().back().text;
        if (c.message != 61421) {
          EXPECT_NE(said.find(c.pasted.substr(0, 40)), std::string::npos) << said;
        }
        EXPECT_LT(said.size(), 200u) << said;
      }
    }
  }
}

// A pasted "1,234.56" - the program's own way of showing that amount - was
// refused as "not an amount". The shown forms are taken: grouping commas
// (3-3-3 or lakh 3-2-2) and a trailing Dr/Cr, which sets the field's side;
// the field then holds the plain digits. Other commas and signs are refused
// as before.
TEST_F(InputCheckTest, PastedAmountAsTheProgramShowsItWasRefused) {
  struct Case {
    std::string pasted;
    int message;
    const char* after;
    const char* side;  // the companion afterwards; it held "Dr" before
  } const cases[] = {
      {"1,234.56", 0, "1234.56", "Dr"},
      {"12,34,567.50", 0, "1234567.50", "Dr"},
      {"1,23,45,678", 0, "12345678", "Dr"},
      {"1,234,567.25", 0, "1234567.25", "Dr"},
      {"1,234.56 Cr", 0, "1234.56", "Cr"},
      {"1,234.56Cr", 0, "1234.56", "Cr"},
      {"950.00 cr", 0, "950.00", "Cr"},
      {"12,34,567.00 Dr", 0, "1234567.00", "Dr"},
      {"123,45,678", 61423, "5.00", "Dr"},
      {"1,2345.00", 61423, "5.00", "Dr"},
      {",234.00", 61423, "5.00", "Dr"},
      {"1,234,", 61423, "5.00", "Dr"},
      {"1,234.5,6", 61423, "5.00", "Dr"},
      {"Cr", 61423, "5.00", "Dr"},
      {"1,234.56 Cr Dr", 61423, "5.00", "Dr"},
      {"(-) 1,234.56", 61423, "5.00", "Dr"},
      // The reports' signed form of a credit, and a cell copied with its blanks.
      {"(-)2,43,840.00", 0, "243840.00", "Cr"},
      {"  1,720.25 Cr ", 0, "1720.25", "Cr"},
      {"(-)1,234.56 Cr", 61423, "5.00", "Dr"},
      {"(-)", 61423, "5.00", "Dr"},
      {"-1,234.56", 61423, "5.00", "Dr"},
      {"1,234.56 Rs", 61423, "5.00", "Dr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    const size_t shown = host.MessageIds().size();
    if (c.message) host.AllowMessage(c.message);
    ui::testing::SetClipboardUtf8(c.pasted);
    Run([&](DialogDriver& d) {
      d.dialog().SetText(kAmount, "5.00");
      d.dialog().SetText(kSide, "Dr");
      d.Focus(kAmount);
      d.dialog().SetEditSel(kAmount, 0, -1);
      d.Key('V', ui::KeyMods{.ctrl = true});
      ExpectAmount(d, c.after, c.side);
    });
    const std::vector<int> ids = host.MessageIds();
    ASSERT_EQ(ids.size() - shown, size_t(c.message ? 1 : 0));
    if (c.message) {
      EXPECT_EQ(ids.back(), c.message);
    }
  }
  // A field without a Dr/Cr companion takes no side.
  std::string plain;
  char side = 0;
  EXPECT_FALSE(dialogs::ReadShownAmount("1,234.56 Cr", false, plain, side));
  EXPECT_TRUE(dialogs::ReadShownAmount("1,234.56", false, plain, side));
  EXPECT_EQ(plain, "1234.56");
  EXPECT_TRUE(dialogs::ReadShownAmount("", false, plain, side));
  EXPECT_EQ(plain, "");
}

// A pasted control character naming a byte the code page leaves undefined
// (U+0081, U+008D, U+008F, U+0090, U+009D) went into the record as that byte:
// an invisible character stored in a name, so two names that look the same
// differed. It is refused as other characters the code page lacks are; the
// field keeps its text. (Typed, the edit itself takes no control character.)
TEST_F(InputCheckTest, PastedUndefinedCodePageControlCharacterIsRefusedNotStored) {
  struct Case {
    int field;
    std::string pasted;
    const char* named;
  } cases[] = {
      {kName, "\xC2\x81", "U+0081"},
      {kName, "Ca\xC2\x9Dsh", "U+009D"},
      {kMemo, "\xC2\x8F", "U+008F"},
      {kTown, "\xC2\x90", "U+0090"},
      {kTown, "x\xC2\x8D", "U+008D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " pasted " + c.named);
    const size_t shown = host.MessageIds().size();
    host.AllowMessage(61421);
    ui::testing::SetClipboardUtf8(c.pasted);
    Run([&](DialogDriver& d) {
      d.dialog().SetText(c.field, "Cash");
      d.Focus(c.field);
      d.dialog().SetEditSel(c.field, -1, -1);
      d.Key(int('V'), ui::KeyMods{.ctrl = true});
      EXPECT_EQ(d.Text(c.field), "Cash");
    });
    const std::vector<int> ids = host.MessageIds();
    ASSERT_EQ(ids.size() - shown, 1u);
    EXPECT_EQ(ids.back(), 61421);
    EXPECT_NE(host.seen().back().text.find(c.named), std::string::npos) << host.seen().back().text;
  }
  // A name read from the files holding such a byte is shown as it stands.
  const size_t shown = host.MessageIds().size();
  Run([&](DialogDriver& d) {
    d.dialog().SetText(kName, "Ca\x81sh");
    EXPECT_EQ(d.Text(kName), "Ca\x81sh");
  });
  EXPECT_EQ(host.MessageIds().size(), shown);
}

}  // namespace
