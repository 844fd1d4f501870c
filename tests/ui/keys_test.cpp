// The key filter: virtual-key codes as the routing sees them, rewriting, and
// the system services answered through the harness.
#include <gtest/gtest.h>

#include <cstdio>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QRect>
#include <QWidget>

#include "platform/ui/app.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "platform/ui/sys.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

const char* kLayout = R"(dialog 9921 "Keys" 120 60
edit      101  10  10 100  12 ""
button      1  60  40  50  14 "OK"
)";

TEST(KeyFilterTest, SeesVirtualKeysAndMayRewriteThem) {
  ui::EnsureApplication();
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kLayout));
  std::vector<ui::KeyMessage> seen;
  ui::SetKeyFilter([&](ui::KeyMessage& m) {
    seen.push_back(m);
    if (m.key == ui::kVkNumpad0 + 7) m.key = '7';
    return m.key == 'Q';  // used up
  });
  ModalScript script;
  ui::Dialog dlg(9921);
  script.Expect(9921, [&](DialogDriver& d) {
    d.Focus(101);
    d.Key(ui::kVkAdd);
    d.Key(ui::kVkOemPlus, ui::KeyMods{false, true, false});
    d.Key(ui::kVkNumpad0 + 7);
    d.Key('Q');
    d.Key('W', ui::KeyMods{true, true, false});
    EXPECT_EQ(d.Text(101), "++7");
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].key, ui::kVkAdd);  // keypad + stays apart from the main +
    EXPECT_EQ(seen[1].key, ui::kVkOemPlus);
    EXPECT_EQ(seen[3].key, 'Q');
    EXPECT_TRUE(seen[4].mods.ctrl && seen[4].mods.shift && !seen[4].mods.alt);
    EXPECT_TRUE(ui::IsSameOrChild(d.dialog().Handle(), seen[0].window));
    EXPECT_FALSE(ui::IsSameOrChild(nullptr, seen[0].window));
    d.Click(1);
  });
  dlg.DoModal();
  ui::SetKeyFilter(nullptr);
  EXPECT_TRUE(script.Failures().empty());
}

TEST(KeyFilterTest, ModifiersAreThoseOfTheKeyBeingDispatched) {
  ui::EnsureApplication();
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kLayout));
  std::vector<bool> ctrlDuringFilter;
  ui::SetKeyFilter([&](ui::KeyMessage&) {
    ctrlDuringFilter.push_back(ui::CurrentKeyMods().ctrl);
    return false;
  });
  ModalScript script;
  ui::Dialog dlg(9921);
  script.Expect(9921, [&](DialogDriver& d) {
    d.Focus(101);
    d.Key(ui::kVkReturn, ui::KeyMods{true, false, false});  // Ctrl+Enter ends with OK
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  ui::SetKeyFilter(nullptr);
  EXPECT_EQ(ctrlDuringFilter, std::vector<bool>{true});
}

TEST(SystemServicesTest, PickersClipboardAndTheSystemBox) {
  ui::EnsureApplication();
  ModalScript script;
  script.ExpectPicker("open", "/tmp/in.txt");
  script.ExpectPicker("folder", "", false);
  script.ExpectPicker("color", std::to_string(0x00FF00));
  script.ExpectPicker("messagebox", std::to_string(ui::kIdYes));
  std::string path, folder = "/keep";
  EXPECT_TRUE(ui::PickOpenFile("Open", "Text files (*.txt)", path));
  EXPECT_EQ(path, "/tmp/in.txt");
  EXPECT_FALSE(ui::PickFolder("Folder", folder));
  EXPECT_EQ(folder, "/keep");
  ui::ColorRef colour = 0;
  EXPECT_TRUE(ui::PickColor(colour));
  EXPECT_EQ(colour, 0x00FF00u);
  EXPECT_EQ(ui::SystemMessageBox("Stop", "KORVO", 0x14), ui::kIdYes);
  EXPECT_FALSE(ui::PickSaveFile("Save", "", path));  // nothing announced: a failure
  EXPECT_EQ(script.Failures().size(), 1u);

  ui::SetClipboardText("Caf\xE9 12,500.00");  // Windows-1252 in, as stored
  EXPECT_EQ(ui::GetClipboardText(), "Caf\xE9 12,500.00");
}

}  // namespace

namespace {

// Alt with a label's underlined letter did nothing in dialogs: labels had no
// mnemonic, so no field could be reached as a person reaches it.
TEST(MnemonicTest, AltLetterMovesToTheLabelsFieldOrPressesTheButton) {
  ui::EnsureApplication();
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate(R"(dialog 9922 "Mnemonics" 200 100
static     -1  10  10  40   9 "&Name :"
edit      101  50  10 100  12 ""
static     -1  10  26  40   9 "Part&y :"
combo     102  50  26 100  60 "" droplist
button    103 160  26  36  14 "Part&y Info"
static     -1  10  42  40   9 "&Rate :"
edit      104  50  42  60  12 "" disabled
edit      105 120  42  60  12 ""
check     106  10  58  60  10 "&Closed"
button    107 160  58  36  14 "&Hidden" hidden
button      1  60  80  50  14 "OK"
button      2 120  80  50  14 "Cancel"
)"));
  ui::Dialog dlg(9922);
  int infoClicks = 0, hiddenClicks = 0;
  dlg.OnClick(103, [&] { ++infoClicks; });
  dlg.OnClick(107, [&] { ++hiddenClicks; });
  ModalScript script;
  const ui::KeyMods alt{false, false, true};
  script.Expect(9922, [&](DialogDriver& d) {
    d.Focus(105);
    const struct {
      char letter;
      int focus;     // the control with the focus after the key
      int info;      // clicks of "Party Info" so far
      int closed;    // the check box's state
    } steps[] = {
        {'N', 101, 0, 0},
        {'Y', 102, 0, 0},  // the label first ...
        {'Y', 103, 1, 0},  // ... then the button that shares its letter
        {'R', 103, 1, 0},  // a disabled field's label reaches nothing, not the field after it
        {'C', 106, 1, 1},
        {'C', 106, 1, 0},
        {'H', 106, 1, 0},  // a hidden button is no target
    };
    for (const auto& s : steps) {
      SCOPED_TRACE(std::string(1, s.letter));
      d.Key(s.letter, alt);
      EXPECT_EQ(d.FocusId(), s.focus);
      EXPECT_EQ(infoClicks, s.info);
      EXPECT_EQ(d.dialog().GetCheck(106), s.closed);
    }
    d.Key('N', alt);
    d.Type("Anand");
    EXPECT_EQ(d.Text(101), "Anand");
    d.Key('N', alt);  // the field has the focus already: its text is replaced all the same
    d.Type("Bharat");
    EXPECT_EQ(d.Text(101), "Bharat");
    d.Key(ui::kVkEscape);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_EQ(hiddenClicks, 0);
  EXPECT_TRUE(script.Failures().empty());
}

}  // namespace

namespace {

// Alt with a letter no label or button of the dialog has typed that letter
// into the field with the focus ("aOwner Capital" after Alt+A in Edit
// Account): a key a person meant as a command became part of a name.
TEST(MnemonicTest, AnAltLetterNoLabelTakesTypesNothing) {
  ui::EnsureApplication();
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate(R"(dialog 9926 "Unmatched" 200 80
static     -1  10  10  40   9 "&Name :"
edit      101  50  10 100  12 ""
static     -1  10  26  40   9 "&Group :"
combo     102  50  26 100  60 "" dropdown
edit      103  50  42 100  32 "" multiline wantreturn
button      1  60  80  50  14 "OK"
button      2 120  80  50  14 "Cancel"
)"));
  ui::Dialog dlg(9926);
  ModalScript script;
  script.Expect(9926, [](DialogDriver& d) {
    for (int field : {101, 102, 103}) {
      SCOPED_TRACE(field);
      d.Focus(field);
      d.Type("Owner");
      // No label has these. The X server gives Alt+A the text "a", as the
      // harness's keys do not: the event is sent as it comes.
      for (char key : {'A', 'Q', '7'}) {
        const int qtKey = key >= 'A' ? Qt::Key_A + (key - 'A') : Qt::Key_0 + (key - '0');
        const QString text(QChar(key >= 'A' ? key + 32 : key));
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
          QKeyEvent e(type, qtKey, Qt::AltModifier, text);
          QApplication::sendEvent(QApplication::focusWidget(), &e);
        }
      }
      d.Type("s");
      EXPECT_EQ(d.FocusId(), field);
      EXPECT_EQ(d.Text(field), "Owners");
    }
    d.Key('N', ui::KeyMods{false, false, true});  // a label's key still moves to its field
    EXPECT_EQ(d.FocusId(), 101);
    d.Key(ui::kVkEscape);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

}  // namespace

namespace {

// A label the dialog changes while open ("&Sale Account :" of an item line
// becomes "&Purchase Account :" in a purchase) answered to its old letter.
TEST(MnemonicTest, ALabelChangedWhileOpenAnswersToItsNewLetter) {
  ui::EnsureApplication();
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate(R"(dialog 9923 "Relabelled" 200 80
static    201  10  10  60   9 "&Sale Account :"
edit      202  80  10 100  12 ""
static    203  10  26  60   9 "&Quantity :"
edit      204  80  26 100  12 ""
button    205  10  42  50  14 "&Type"
button      1  60  60  50  14 "OK"
button      2 120  60  50  14 "Cancel"
)"));
  ui::Dialog dlg(9923);
  int typeClicks = 0;
  dlg.OnClick(205, [&] { ++typeClicks; });
  ModalScript script;
  const ui::KeyMods alt{false, false, true};
  script.Expect(9923, [&](DialogDriver& d) {
    d.dialog().SetText(201, "&Purchase Account :");
    d.dialog().SetText(205, "P&romote");
    d.Focus(204);
    const struct {
      char letter;
      int focus;  // the control with the focus after the key
      int clicks; // clicks of the relabelled button so far
    } steps[] = {
        {'S', 204, 0},  // the old letter reaches nothing
        {'T', 204, 0},
        {'P', 202, 0},  // the new one reaches the field
        {'Q', 204, 0},
        {'R', 205, 1},
    };
    for (const auto& s : steps) {
      SCOPED_TRACE(std::string(1, s.letter));
      d.Key(s.letter, alt);
      EXPECT_EQ(d.FocusId(), s.focus);
      EXPECT_EQ(typeClicks, s.clicks);
    }
    d.Key(ui::kVkEscape);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_TRUE(script.Failures().empty());
}

}  // namespace

namespace {

// Labels and group titles showed no access key: the layer took the '&' out
// of their text, so the letter Alt reaches was underlined nowhere.
TEST(MnemonicTest, ALabelAndAGroupTitleUnderlineTheKeyThatStillMovesTheFocus) {
  ui::EnsureApplication();
  const char* const layout = R"(dialog %d "Underlined" 200 100
static    201  10  10  60   9 "%sQuantity :"
edit      202  80  10 100  12 ""
group     203  10  30 180  40 "%sBills"
edit      204  20  45 100  12 ""
static    205  10  75 100   9 "Terms && Conditions"
button      1  60  85  50  12 "OK"
)";
  struct Shown {
    QImage image;
    ui::Rect label, group;
  };
  testing_support::TempDir dir;
  auto render = [&](int id, const char* mark) {
    char text[1024];
    std::snprintf(text, sizeof text, layout, id, mark, mark);
    ui::RegisterDlgTemplate(ui::ParseDlgTemplate(text));
    ui::Dialog dlg(id);
    ModalScript script;
    Shown shown;
    const std::string png = dir / (std::to_string(id) + ".png");
    script.Expect(id, [&](DialogDriver& d) {
      d.Focus(202);
      EXPECT_TRUE(d.Render(png));
      shown.label = d.dialog().CtrlRect(201);
      shown.group = d.dialog().CtrlRect(203);
      EXPECT_EQ(d.Text(201), "Quantity :") << "the words, without the mark";
      EXPECT_EQ(d.Text(203), "Bills");
      EXPECT_EQ(d.Text(205), "Terms & Conditions");
      const ui::KeyMods alt{false, false, true};
      d.Key('B', alt);
      EXPECT_EQ(d.FocusId(), *mark ? 204 : 202) << "Alt+B reaches the group's field";
      d.Key('Q', alt);
      EXPECT_EQ(d.FocusId(), 202) << "Alt+Q reaches the label's field";
      d.Key(ui::kVkEscape);
    });
    dlg.DoModal();
    EXPECT_TRUE(script.Failures().empty());
    shown.image.load(QString::fromStdString(png));
    return shown;
  };
  const Shown marked = render(9924, "&"), plain = render(9925, "");
  ASSERT_FALSE(marked.image.isNull());
  ASSERT_EQ(marked.image.size(), plain.image.size());
  // Where the two differ inside `r`: a thin line under the first letter.
  auto difference = [&](const ui::Rect& r) {
    QRect box;
    for (int y = std::max(0, r.top); y < std::min(r.bottom, marked.image.height()); ++y)
      for (int x = std::max(0, r.left); x < std::min(r.right, marked.image.width()); ++x)
        if (marked.image.pixel(x, y) != plain.image.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
  };
  const struct {
    const char* what;
    ui::Rect within;
  } cases[] = {
      {"the label", marked.label},
      {"the group title", ui::Rect{marked.group.left, marked.group.top, marked.group.right,
                                   marked.group.top + (marked.label.bottom - marked.label.top) + 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QRect line = difference(c.within);
    ASSERT_FALSE(line.isEmpty()) << "no letter underlined";
    EXPECT_LE(line.height(), 2) << "a line, not other letters";
    EXPECT_GE(line.width(), 3);
    EXPECT_LE(line.width(), 16) << "under one letter";
  }
}

}  // namespace
