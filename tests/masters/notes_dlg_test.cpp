// The reminders and letters dialogs: the list at company open only when
// something is due, another user's reminder seen read-only, Enter inside a
// letter's text.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/company/company.h"
#include "dialogs/basedlg.h"
#include "masters/notes/notesdlgs.h"
#include "model/notes/ltr.h"
#include "model/notes/remind.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/model/notes_fixture.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

class NotesDlgTest : public notes_test::NotesTest {
 protected:
  void SetUp() override {
    NotesTest::SetUp();
    ui::EnsureApplication();
    dialogs::SetReturnForNextField(false);
    core::CCompany& c = core::Company();
    const char* names[] = {"ADMIN", "MEERA"};
    for (int u = 0; u < 2; ++u) {
      c.hdr.users[size_t(u)].name = names[u];
      c.hdr.users[size_t(u)].inUse = 1;
    }
    ASSERT_EQ(model::Remind().Create(), 1);
    ASSERT_EQ(model::Ltr().Create(), 1);
    masters::InstallNotesDialogs(nullptr, joins);
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    model::Remind().editDialog = nullptr;
    model::Ltr().editDialog = nullptr;
    core::Company().hooks.showDueReminders = nullptr;
    dialogs::SetReturnForNextField(false);
    NotesTest::TearDown();
  }
  testing_support::ScriptedHost host;
  ModalScript script;
  core::Joins joins;
};

TEST_F(NotesDlgTest, AtOpenTheListShowsOnlyWhenSomethingIsDue) {
  core::Company().hooks.showDueReminders();  // nothing due: no dialog at all
  // MEERA leaves a public reminder; ADMIN sees it at the next open.
  core::Company().curUser = 1;
  ASSERT_EQ(model::Remind().Open(), 1);
  script.Expect(318, [](DialogDriver& d) {
    d.SetText(1011, "Call the bank");
    d.SetText(1447, "About the overdraft limit");
    d.Click(1911);
    d.Click(1);
  });
  ASSERT_EQ(model::Remind().Add(), 1);
  model::Remind().Close();
  core::Company().curUser = 0;
  script.Expect(317, [this](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetRowCount(1004), 1);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 2), "MEERA");
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 5), "Call the bank");
    EXPECT_EQ(d.Text(1005), "View");
    EXPECT_FALSE(d.dialog().IsEnabled(1015));
    script.Expect(318, [](DialogDriver& e) {
      EXPECT_FALSE(e.dialog().IsEnabled(1009));
      EXPECT_FALSE(e.dialog().IsEnabled(1911));
      e.Focus(1011);
      e.Type("x");
      EXPECT_EQ(e.Text(1011), "Call the bank");  // read-only
      e.Focus(1447);
      e.Type("y");
      EXPECT_EQ(e.Text(1447), "About the overdraft limit");
      e.Click(2);
    });
    d.Click(1005);
    d.Click(1);
  });
  core::Company().hooks.showDueReminders();
}

TEST_F(NotesDlgTest, EnterInsideALetterInsertsALine) {
  dialogs::SetReturnForNextField(true);
  ASSERT_EQ(model::Ltr().Open(), 1);
  model::LtrRec rec;
  rec.name = "Payment Reminder";
  rec.text = "Dear Sir,\nPlease pay.";
  masters::CEdLtr dlg(rec, -1, nullptr);
  script.Expect(320, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1447), "Dear Sir,\nPlease pay.");
    EXPECT_FALSE(d.dialog().IsEnabled(1608));  // no variable dialog here
    d.Focus(1447);
    d.Key(ui::kVkReturn);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), 1447);
    std::string text = d.Text(1447);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    d.Focus(1);
    d.Key(ui::kVkReturn);  // Enter on OK accepts
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(std::count(rec.text.begin(), rec.text.end(), '\n'), 2);
  EXPECT_EQ(rec.text.find('\r'), std::string::npos);
  model::Ltr().Close();
}


// Insert Variable put the field after the last word and moved the caret to
// the start of the text: the field goes where the caret is (or over the
// selection), and typing goes on right after it.
TEST_F(NotesDlgTest, InsertVariableGoesAtTheCaretAndTheCaretAfterIt) {
  dialogs::SetReturnForNextField(true);
  ASSERT_EQ(model::Ltr().Open(), 1);
  const struct {
    const char* what;
    int lefts;         // Left presses from the end of "Dear ,\nPlease pay."
    bool selectWord;   // Shift+Ctrl+Left first: the word before the caret selected
    const char* typed; // typed right after the insert
    const char* want;
  } cases[] = {
      {"before the comma", 13, false, " ji", "Dear {pName} ji,\nPlease pay."},
      {"at the end", 0, false, " Thanks.", "Dear ,\nPlease pay.{pName} Thanks."},
      {"inside the second line", 4, false, "", "Dear ,\nPlease {pName}pay."},
      {"over a selected word", 1, true, "", "Dear ,\nPlease {pName}."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    model::LtrRec rec;
    rec.name = "Reminder";
    masters::CEdLtr dlg(rec, -1, [](int, std::string& field) {
      field = "{pName}";
      return true;
    });
    script.Expect(320, [&](DialogDriver& d) {
      d.Key('L', ui::KeyMods{false, false, true});
      d.Type("Dear ,");
      d.Key(ui::kVkReturn);
      d.Type("Please pay.");
      for (int i = 0; i < c.lefts; ++i) d.Key(ui::kVkLeft);
      if (c.selectWord) d.Key(ui::kVkLeft, ui::KeyMods{true, true, false});
      d.Key('I', ui::KeyMods{false, false, true});  // Insert Variable
      EXPECT_EQ(d.FocusId(), 1447) << "back in the text";
      d.Type(c.typed);
      EXPECT_EQ(d.Text(1447), c.want);
      d.Focus(1);
      d.Key(ui::kVkReturn);
    });
    ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_EQ(rec.text, c.want);
  }
  model::Ltr().Close();
}

}  // namespace
