// The dialog base class and the key routing: keys reach the active dialog's
// OnKey before its controls, Ctrl+Enter, arrow keys for a list, Enter for
// the next field, and the script panel's show handler.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/app.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/harness.h"
#include "dialogs/basedlg.h"
#include "dialogs/keyroute.h"
#include "dialogs/msgdlg.h"
#include "dialogs/scriptpanel.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

constexpr int kKeyDlg = 9911;

const char* kLayout = R"(dialog 9911 "Key target" 220 120
edit      101  10  10 100  12 ""
combo     102  10  30 100  60 "" dropdown
edit      103  10  50 100  12 ""
listview  104 120  10  90  60 ""
button      1 100 100  50  14 "OK"
button      2 160 100  50  14 "Cancel"
button   1023   0   0   1   1 "" hidden
)";

// A list for the arrow keys.
class FakeList : public dialogs::ArrowKeyList {
 public:
  int rows = 3;
  int sel = -1;
  int GetSelRow() const override { return sel; }
  int GetRowCount() const override { return rows; }
  void SelectRow(int row) override { sel = row; }
};

class KeyDlg : public dialogs::CBaseDlg {
 public:
  explicit KeyDlg(dialogs::ArrowKeyList* list = nullptr)
      : dialogs::CBaseDlg(kKeyDlg, nullptr, "DLG_TEST.HTM", {.arrowList = list}) {}
  std::vector<int> keys;  // what OnKey was given
  int useKey = 0;         // a key that OnKey uses up
  int okRuns = 0;
  int OnKey(int key) override {
    keys.push_back(key);
    if (key == useKey) return 1;
    return dialogs::CBaseDlg::OnKey(key);
  }

 protected:
  void OnOK() override {
    ++okRuns;
    dialogs::CBaseDlg::OnOK();
  }
};

class BaseDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kLayout));
    dialogs::Keys() = dialogs::KeyRouting{};
    dialogs::Keys().Install();
    dialogs::SetReturnForNextField(false);
  }
  void TearDown() override {
    ui::SetKeyFilter(nullptr);
    dialogs::SetReturnForNextField(false);
    EXPECT_TRUE(script.Failures().empty()) << script.Failures().front();
    EXPECT_EQ(script.Pending(), 0u);
  }
  ModalScript script;
};

TEST_F(BaseDlgTest, TheActiveDialogIsTheKeyTarget) {
  KeyDlg dlg;
  script.Expect(kKeyDlg, [&](DialogDriver& d) {
    EXPECT_EQ(dialogs::Keys().mode, dialogs::kKeyDialog);
    EXPECT_EQ(dialogs::Keys().targets[dialogs::kKeyDialog], &dlg);
    EXPECT_EQ(dialogs::Keys().keyWnd, d.dialog().Handle());
    d.Click(2);
  });
  dlg.DoModal();
  EXPECT_EQ(dialogs::Keys().keyWnd, nullptr);
  EXPECT_EQ(dialogs::Keys().targets[dialogs::kKeyDialog], nullptr);
}

// A dialog opened over another one (Add in the Accounts list) got no routed
// key when the window system told the first one it was inactive after the
// second became active: the first one's deactivation cleared the key window
// the second had just taken, and Ctrl+Enter did nothing.
TEST_F(BaseDlgTest, LateDeactivationOfTheDialogBelowKeepsTheKeysOfTheOneAbove) {
  KeyDlg below, above;
  script.Expect(kKeyDlg, [&](DialogDriver& d) {
    EXPECT_EQ(above.DoModal(), ui::kIdOk);
    d.Click(2);
  });
  script.Expect(kKeyDlg, [&](DialogDriver& d) {
    // The order some window systems deliver: the new one active, then the old one inactive.
    dialogs::Keys().Activate(dialogs::kKeyDialog, &above, above.Handle());
    dialogs::Keys().Deactivate(dialogs::kKeyDialog, &below);
    EXPECT_EQ(dialogs::Keys().keyWnd, above.Handle());
    EXPECT_EQ(dialogs::Keys().targets[dialogs::kKeyDialog], &above);
    d.Focus(101);
    d.Key(ui::kVkReturn, ui::KeyMods{true, false, false});
    EXPECT_TRUE(d.Ended());
  });
  below.DoModal();
  EXPECT_EQ(above.okRuns, 1);
  // A dialog that leaves after a window of another mode came keeps that window's keys.
  const int browserWindow = 0;
  dialogs::Keys().Activate(dialogs::kKeyDialog, &above, &above);
  dialogs::Keys().Activate(dialogs::kKeyBrowser, nullptr, &browserWindow);
  dialogs::Keys().Deactivate(dialogs::kKeyDialog, &above);
  EXPECT_EQ(dialogs::Keys().keyWnd, &browserWindow);
  EXPECT_EQ(dialogs::Keys().targets[dialogs::kKeyDialog], nullptr);
}

TEST_F(BaseDlgTest, AKeypadDigitArrivesAsTheDigitAlsoWhenOnKeyDoesNotUseIt) {
  KeyDlg dlg;
  script.Expect(kKeyDlg, [&](DialogDriver& d) {
    d.Focus(101);
    d.Key(ui::kVkNumpad0 + 5);
    EXPECT_EQ(d.Text(101), "5");
    ASSERT_FALSE(dlg.keys.empty());
    EXPECT_EQ(dlg.keys.back(), '5');
    // Keypad + and - stay distinct from the main keyboard's.
    d.Key(ui::kVkAdd);
    EXPECT_EQ(dlg.keys.back(), ui::kVkAdd);
    size_t before = dlg.keys.size();
    d.Key(ui::kVkOemMinus);  // not a routed key
    EXPECT_EQ(dlg.keys.size(), before);
    d.Key(ui::kVkSubtract);
    EXPECT_EQ(dlg.keys.back(), ui::kVkSubtract);
    d.Click(2);
  });
  dlg.DoModal();
}

TEST_F(BaseDlgTest, AUsedKeyNeverReachesTheControl) {
  KeyDlg dlg;
  dlg.useKey = 'Q';
  script.Expect(kKeyDlg, [&](DialogDriver& d) {
    d.Focus(101);
    d.Type("aqz");
    EXPECT_EQ(d.Text(101), "az");
    EXPECT_EQ(dlg.keys, (std::vector<int>{'A', 'Q', 'Z'}));
    d.Click(2);
  });
  dlg.DoModal();
}

TEST_F(BaseDlgTest, AltCombinationsAreNotRouted) {
  KeyDlg dlg;
  script.Expect(kKeyDlg, [&](DialogDriver& d) {
    d.Focus(101);
    d.Key('K', ui::KeyMods{false, false, true});
    EXPECT_TRUE(dlg.keys.empty());
    d.Key('K');
    EXPECT_EQ(dlg.keys, std::vector<int>{'K'});
    d.Click(2);
  });
  dlg.DoModal();
}

TEST_F(BaseDlgTest, KeysInsideAMessageBoxOverTheDialogAreNotRouted) {
  KeyDlg dlg;
  script.Expect(kKeyDlg, [&](DialogDriver& d) {
    // A plain box (not a key target) owned by the dialog: even while the
    // dialog stays the key window, the box is not inside it.
    ui::Dialog box(188);
    box.OnClick(ui::kIdOk, [&] { box.EndDialog(ui::kIdOk); });
    EXPECT_EQ(box.DoModal(), ui::kIdOk);
    d.Click(2);
  });
  script.Expect(188, [&](DialogDriver& b) {
    dialogs::Keys().Activate(dialogs::kKeyDialog, &dlg, dlg.Handle());
    b.dialog().Show(ui::kIdOk, true);
    b.Focus(ui::kIdOk);
    b.Key('M');
    b.Key(ui::kVkDown);
    EXPECT_TRUE(dlg.keys.empty());
    b.Click(ui::kIdOk);
  });
  dlg.DoModal();
}

TEST_F(BaseDlgTest, CtrlEnterRunsOkFromAnyControlOnlyWhenOkIsEnabled) {
  struct Case {
    int focus;
    bool okEnabled;
    int expectOkRuns;
  };
  const Case cases[] = {{101, true, 1}, {104, true, 1}, {2, true, 1}, {101, false, 0}};
  for (const Case& c : cases) {
    KeyDlg dlg;
    script.Expect(kKeyDlg, [&](DialogDriver& d) {
      d.dialog().Enable(1, c.okEnabled);
      d.Focus(c.focus);
      d.Key(ui::kVkReturn, ui::KeyMods{true, false, false});
      if (!d.Ended()) d.Click(2);
    });
    dlg.DoModal();
    EXPECT_EQ(dlg.okRuns, c.expectOkRuns) << "focus " << c.focus << " enabled " << c.okEnabled;
  }
}

TEST_F(BaseDlgTest, ArrowKeysMoveTheListButNotFromAnEditableCombo) {
  FakeList list;
  KeyDlg dlg(&list);
  script.Expect(kKeyDlg, [&](DialogDriver& d) {
    d.Focus(101);
    d.Key(ui::kVkDown);  // no row yet: the first
    EXPECT_EQ(list.sel, 0);
    d.Key(ui::kVkUp);  // at the first row: used up, stays
    EXPECT_EQ(list.sel, 0);
    d.Key(ui::kVkDown);
    d.Key(ui::kVkDown);
    d.Key(ui::kVkDown);  // at the last row: stays
    EXPECT_EQ(list.sel, 2);
    // In the combo, Up and Down belong to the combo.
    d.dialog().AddString(102, "first");
    d.dialog().AddString(102, "second");
    d.Select(102, 0);
    d.Key(ui::kVkDown);
    EXPECT_EQ(list.sel, 2);
    EXPECT_EQ(d.dialog().GetCurSel(102), 1);
    d.Click(2);
  });
  dlg.DoModal();
}

TEST_F(BaseDlgTest, EnterMovesToTheNextFieldWhenTheUserWantsIt) {
  dialogs::SetReturnForNextField(true);
  KeyDlg dlg;
  script.Expect(kKeyDlg, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetDefId(), dialogs::kNextFieldId);
    d.Focus(101);
    d.Key(ui::kVkReturn);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), 102);
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.FocusId(), 103);
    d.Focus(1);
    d.Key(ui::kVkReturn);  // Enter on OK accepts
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(dlg.okRuns, 1);

  dialogs::SetReturnForNextField(false);
  KeyDlg plain;
  script.Expect(kKeyDlg, [&](DialogDriver& d) {
    d.Focus(101);
    d.Key(ui::kVkReturn);  // OK is the default button
  });
  EXPECT_EQ(plain.DoModal(), ui::kIdOk);
}

// Lists for Enter: a list box and a list view whose double click acts on
// the row, one list box that takes no double click, an edit after them.
const char* kListsLayout = R"(dialog 9912 "Lists" 220 140
list      201  10  10  90  40 ""
listview  202 110  10 100  40 ""
list      203  10  60  90  40 ""
edit      204 110  60 100  12 ""
button      1 100 120  50  14 "OK"
button      2 160 120  50  14 "Cancel"
button   1023   0   0   1   1 "" hidden
)";

class ListsDlg : public dialogs::CBaseDlg {
 public:
  ListsDlg() : dialogs::CBaseDlg(9912, nullptr, "DLG_TEST.HTM") {
    for (int id : {201, 202}) On(id, ui::kDblClick, [this, id] { actedOn.push_back({id, SelOf(id)}); });
  }
  std::vector<std::pair<int, int>> actedOn;  // list, row

 protected:
  bool OnInitDialog() override {
    dialogs::CBaseDlg::OnInitDialog();
    for (const char* name : {"Alpha", "Beta"}) {
      AddString(201, name);
      AddString(203, name);
    }
    AddColumn(202, "Name", 100);
    AddRow(202, {"Gamma"});
    AddRow(202, {"Delta"});
    return true;
  }

 private:
  int SelOf(int id) const { return id == 202 ? GetSelRow(id) : GetCurSel(id); }
};

// The Enter key of a person who moves to the next field with it (the
// option, and everyone while no company is open) did nothing on a row of
// Select Company: the hidden next-field button took it from the list to
// the next control. On a row chosen Enter acts on the row as a double
// click does, in every list; where no row is chosen, or the list takes no
// double click, it moves on as before; with the option off OK takes it.
TEST_F(BaseDlgTest, EnterOnAChosenListRowActsOnItWhenReturnMovesToTheNextField) {
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kListsLayout));
  struct Case {
    const char* what;
    int list;
    bool choose;     // a row chosen with Down first
    bool nextField;  // the option
    std::vector<std::pair<int, int>> acted;
    int focusAfter;  // -1: the dialog ended (OK)
  };
  const Case cases[] = {
      {"list box, second row", 201, true, true, {{201, 1}}, 201},
      {"list view, second row", 202, true, true, {{202, 1}}, 202},
      {"list box without a double click", 203, true, true, {}, 204},
      {"list view, option off", 202, true, false, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs::SetReturnForNextField(c.nextField);
    ListsDlg dlg;
    script.Expect(9912, [&](DialogDriver& d) {
      d.Focus(c.list);
      if (c.choose) {
        d.Key(ui::kVkHome);
        d.Key(ui::kVkDown);
      }
      d.Key(ui::kVkReturn);
      EXPECT_EQ(d.Ended(), c.focusAfter < 0);
      if (c.focusAfter >= 0) {
        EXPECT_EQ(d.FocusId(), c.focusAfter);
        d.Click(2);
      }
    });
    EXPECT_EQ(dlg.DoModal(), c.focusAfter < 0 ? ui::kIdOk : ui::kIdCancel);
    EXPECT_EQ(dlg.actedOn, c.acted);
  }
}

// A script engine whose panels answer as the test says.
class FakePanels : public dialogs::ScriptPanelHooks {
 public:
  int showResult = 0;
  int validateResult = -1;
  std::vector<std::string> calls;
  int AttachPanel(int dialogId, dialogs::CBaseDlg&) override {
    calls.push_back("attach " + std::to_string(dialogId));
    return 7;
  }
  void SetPanelData(int, const dialogs::ScriptDataTable*) override { calls.push_back("data"); }
  int OnShow(int) override {
    calls.push_back("show");
    return showResult;
  }
  void OnKillFocus(int, int id) override { calls.push_back("kill " + std::to_string(id)); }
  void OnSetFocus(int, int id) override { calls.push_back("set " + std::to_string(id)); }
  void OnClick(int, int id) override { calls.push_back("click " + std::to_string(id)); }
  int Validate(int) override { return validateResult; }
  void DetachPanel(int) override { calls.push_back("detach"); }
};

class PanelDlg : public dialogs::CBaseDlg {
 public:
  PanelDlg() : dialogs::CBaseDlg(kKeyDlg, nullptr, "DLG_TEST.HTM", {.scriptPanel = true}) {}
  using dialogs::CBaseDlg::ScriptValidate;
};

TEST_F(BaseDlgTest, AShowHandlerThatEndsTheDialogReturnsItsCodeBeforeItIsSeen) {
  FakePanels panels;
  dialogs::ScriptPanelHooks* previous = dialogs::SetScriptPanelHooks(&panels);
  for (auto [result, code] : {std::pair{1, int(ui::kIdOk)}, std::pair{2, int(ui::kIdCancel)}}) {
    panels.showResult = result;
    panels.calls.clear();
    PanelDlg dlg;
    EXPECT_EQ(dlg.DoModal(), code);  // no answer announced: it never showed
    EXPECT_EQ(panels.calls, (std::vector<std::string>{"attach 9911", "data", "show", "detach"}));
  }
  dialogs::SetScriptPanelHooks(previous);
}

TEST_F(BaseDlgTest, APanelHearsFocusChangesAndValidates) {
  FakePanels panels;
  dialogs::ScriptPanelHooks* previous = dialogs::SetScriptPanelHooks(&panels);
  PanelDlg dlg;
  script.Expect(kKeyDlg, [&](DialogDriver& d) {
    d.Focus(101);
    d.Focus(103);
    panels.validateResult = 101;
    EXPECT_EQ(dlg.ScriptValidate(), 0);
    EXPECT_EQ(d.FocusId(), 101);
    panels.validateResult = -1;
    EXPECT_EQ(dlg.ScriptValidate(), 1);
    d.Click(2);
  });
  dlg.DoModal();
  auto has = [&](const std::string& s) {
    return std::find(panels.calls.begin(), panels.calls.end(), s) != panels.calls.end();
  };
  EXPECT_TRUE(has("set 101"));
  EXPECT_TRUE(has("kill 101"));
  EXPECT_TRUE(has("set 103"));
  dialogs::SetScriptPanelHooks(previous);
}

}  // namespace
