// The options sheet, the notes dialog and the font picker, driven through
// the real dialogs.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/company/global.h"
#include "core/company/password.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "dialogs/skin.h"
#include "shell/fontdlg.h"
#include "shell/notesdlg.h"
#include "shell/optsheet.h"
#include "shell/qthost.h"
#include "shell/selcompdlg.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Fixture for the dialogs' tests. The company, the global paths, the audit and the host are shared
// by the whole process, so SetUp puts them in a known state and TearDown undoes that while host_
// and the temporary folders still exist. A test queues its answers in script before it calls
// DoModal, which returns only once the dialog has ended.
class OptionsNotesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    // SetHost hands back the host it replaces. TearDown installs that one again, because host_
    // dies with the fixture and the program would otherwise keep a pointer to it.
    previous_ = core::SetHost(&host_);
    core::Global().SetProgramPath(program.path());
    core::Global().SetDataPath(data.path());
    core::SetPwHashCost(core::PwHashCost::kMinimum);
    core::Company().ClearTables();
    core::Company().hooks = core::CCompany::Hooks();
    core::Global().serverComputer = 1;
  }
  // The company is closed first, while its folder and host are still there. The script is checked
  // last: a dialog that was expected but never came up is still pending and fails the test.
  void TearDown() override {
    core::Company().Close(0);
    core::Company().hooks = core::CCompany::Hooks();
    core::Company().hdr = core::CompHdr{};
    core::Company().curUser = 0;
    core::CAudit::Reset();
    core::Global().SetCompanyPath("");
    core::SetHost(previous_);
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
  }
  // A company open as its administrator, using inventory.
  void OpenCompany() {
    // Created and then opened from its folder, so the header in use is one that has been through
    // the disk. An ASSERT here leaves only this helper; the calling test goes on.
    core::CompHdr h;
    core::InitCompHdr(h, 2025, 5);
    h.name = "Options Co";
    h.digits = 3;
    h.isInv = 1;
    // 5 is binary 0101, a mix of set and clear bits, so the inventory test can tell a word left
    // alone (5) from one set anew (15).
    h.postItemsBits = 5;
    core::ApplyPreset(h.users[0], core::kPresetAdmin);
    ASSERT_EQ(core::Company().Create(h), 1);
    ASSERT_EQ(core::Company().Open(h.folder), 1);
  }
  // The encoded header lets a test compare every stored field at once, without naming them.
  static std::vector<uint8_t> Bytes(const core::CompHdr& h) {
    std::vector<uint8_t> b(core::CompHdr::kSize);
    h.Encode(b.data());
    return b;
  }

  testing_support::TempDir data, program;
  shell::CQtHost host_;
  core::Host* previous_ = nullptr;
  ModalScript script;
};

TEST_F(OptionsNotesTest, QuantityDigitsAreClampedOrTakeTheDecimals) {
  // The second argument, 3, is the company's number of decimals. 7 is above the limit and becomes
  // 4, 0 to 4 stay as typed, and -1 takes the 3.
  struct Case {
    int typed;
    int32_t stored;
  } cases[] = {{7, 4}, {4, 4}, {0, 0}, {2, 2}, {-1, 3}};
  for (const Case& c : cases) EXPECT_EQ(shell::CoptView::QtyDigits(c.typed, 3), c.stored) << c.typed;

  OpenCompany();
  shell::COptSheet sheet;
  script.Expect(9177, [&sheet](DialogDriver& d) {
    sheet.m_view.SetText(1281, "7");
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(sheet.DoModal(), ui::kIdOk);
  EXPECT_EQ(core::Company().hdr.qtyDigits, 4);
  // Saved on OK, not left for the close.
  core::CompHdr stored;
  // Read from the disk while the company is still open, so a header written only by Close would
  // fail here.
  ASSERT_TRUE(shell::ReadCompanyHeader(data.path(), core::Company().hdr.folder, stored));
  EXPECT_EQ(stored.qtyDigits, 4);
}

TEST_F(OptionsNotesTest, OutstandingSlabsWasAlwaysDisabled) {
  OpenCompany();
  ASSERT_EQ(core::Company().hdr.osbSlabCount, 4);
  shell::COptSheet sheet;
  script.Expect(9177, [&](DialogDriver& d) {
    // SendCommand on a disabled control would prove nothing about a person's click, so the
    // button's state is checked first.
    ASSERT_TRUE(sheet.m_view.IsEnabled(1552));
    // The slabs dialog: 45 in the first slab, 0 in the second ends the list.
    script.Expect(253, [](DialogDriver& s) {
      EXPECT_EQ(s.Text(1553), "30");
      // The field already holds 30. Its text is selected first so that 45 replaces it instead of
      // joining it.
      s.dialog().SetFocus(1553);
      s.Key('A', ui::KeyMods{true, false, false});
      s.Type("45");
      s.Key(ui::kVkTab);
      s.Key('A', ui::KeyMods{true, false, false});
      s.Type("0");
      s.Key(ui::kVkReturn);
      EXPECT_TRUE(s.Ended());
    });
    sheet.m_view.SendCommand(1552);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(sheet.DoModal(), ui::kIdOk);
  // The count falls from 4 to 1: the 45 is counted, the 0 that ends the list is not.
  EXPECT_EQ(core::Company().hdr.osbSlabCount, 1);
  EXPECT_EQ(core::Company().hdr.osbSlab[0], 45);
}

TEST_F(OptionsNotesTest, ShowingTheInventoryPageAndPressingOkChangesNoWord) {
  OpenCompany();
  // Taken after the open and before the sheet exists, so that any field the sheet rewrites on OK
  // shows up as a difference.
  std::vector<uint8_t> before = Bytes(core::Company().hdr);
  shell::COptSheet sheet;
  script.Expect(9177, [](DialogDriver& d) {
    d.dialog().SetCurPage(101, 2);
    d.Pump(10);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(sheet.DoModal(), ui::kIdOk);
  // Without this the test could pass with the inventory page never shown, and an unchanged header
  // would then prove nothing.
  EXPECT_TRUE(sheet.PageShown(2));
  EXPECT_EQ(core::Company().hdr.postItemsBits, 5u);
  EXPECT_TRUE(Bytes(core::Company().hdr) == before);

  // Turning inventory off and on again sets the post-items word on OK.
  shell::COptSheet again;
  script.Expect(9177, [&again](DialogDriver& d) {
    d.dialog().SetCurPage(101, 2);
    d.Pump(10);
    // The handler runs first with the box as it stands, then once after each change of the tick,
    // since it is the handler that enables or disables 1161.
    again.m_inv.SendCommand(1160);  // the click handler of the page
    again.m_inv.SetCheck(1160, 0);
    again.m_inv.SendCommand(1160);
    EXPECT_FALSE(again.m_inv.IsEnabled(1161));
    again.m_inv.SetCheck(1160, 1);
    again.m_inv.SendCommand(1160);
    EXPECT_TRUE(again.m_inv.IsEnabled(1161));
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(again.DoModal(), ui::kIdOk);
  // 15 is binary 1111: all four low bits are set, so the old 5 is not brought back when inventory
  // is turned on again.
  EXPECT_EQ(core::Company().hdr.postItemsBits, 15u);
}

TEST_F(OptionsNotesTest, GraySkinTakesEffectAtOnceAndStaysAfterCancel) {
  OpenCompany();
  int repaints = 0;
  shell::COptSheet sheet;
  // The counter stands in for the repaint, so the test can see that the choice acts at once,
  // before Cancel.
  sheet.m_skin.repaint = [&repaints] { ++repaints; };
  script.Expect(9177, [&sheet](DialogDriver& d) {
    d.dialog().SetCurPage(101, 4);
    d.Pump(10);
    sheet.m_skin.CheckRadio(1449, 1451, 1450);
    sheet.m_skin.SendCommand(1450);
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(sheet.DoModal(), ui::kIdCancel);
  EXPECT_EQ(repaints, 1);
  // Cancel keeps the choice out of the user's record, which still says -1, while the skin in use
  // stays gray.
  EXPECT_EQ(core::Company().CurUser().skin, -1);
  EXPECT_TRUE(dialogs::Skin().IsGray());
  // The skin in use outlives this test and TearDown does not reset it, so skin 0 is loaded here;
  // otherwise later tests would start gray.
  int32_t def = 0;
  dialogs::Skin().LoadUserSkin(def, program.path());
}

TEST_F(OptionsNotesTest, NotesRoundTripLineFeedsAndKeepTheModesLimit) {
  // The empty line and the missing line feed at the end are the cases a conversion to and from the
  // edit control could lose. The dialog writes the result back into this string on OK.
  std::string text = "first line\nsecond line\n\nlast";
  int32_t show = 0;
  script.Expect(233, [](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsVisible(1627));
    EXPECT_FALSE(d.dialog().IsVisible(1425));
    EXPECT_TRUE(d.dialog().IsVisible(1405));
    d.Click(1405);
    d.Click(ui::kIdOk);
  });
  shell::CNotesDlg note(text, false, &show, shell::CNotesDlg::kCompanyNote);
  ASSERT_EQ(note.DoModal(), ui::kIdOk);
  EXPECT_EQ(text, "first line\nsecond line\n\nlast");
  EXPECT_EQ(show, 1);

  // 900 characters are over the remark's limit, and OK alone, with nothing typed, cuts the string
  // to 800.
  std::string remark(900, 'r');
  script.Expect(233, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  shell::CNotesDlg six(remark, false, nullptr, shell::CNotesDlg::kRemark);
  ASSERT_EQ(six.DoModal(), ui::kIdOk);
  EXPECT_EQ(remark.size(), 800u);

  // A read-only note: only Cancel closes it. The rebuild log: no Cancel,
  // OK leaves the text alone.
  std::string log = "log";
  script.Expect(233, [](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsEnabled(ui::kIdOk));
    d.Click(ui::kIdCancel);
  });
  shell::CNotesDlg readOnly(log, true, nullptr, shell::CNotesDlg::kPrintText);
  EXPECT_EQ(readOnly.DoModal(), ui::kIdCancel);
  script.Expect(233, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Rebuild Log");
    EXPECT_FALSE(d.dialog().IsVisible(ui::kIdCancel));
    // Changes the control's text behind the dialog's back; log must still read "log" after OK, so
    // this mode does not write back.
    d.dialog().SetText(1627, "changed");
    d.Click(ui::kIdOk);
  });
  shell::CNotesDlg rebuild(log, false, nullptr, shell::CNotesDlg::kRebuildLog);
  EXPECT_EQ(rebuild.DoModal(), ui::kIdOk);
  EXPECT_EQ(log, "log");
}

TEST_F(OptionsNotesTest, FontPickerKeepsAFaceNotInstalledAndAnOddSize) {
  vouprint::PrnFont font;
  font.face = "No Such Face Installed";
  font.size = 48;
  font.flags = vouprint::PrnFont::kBold;  // no alignment bit
  font.bgColor = 0x00FF00;
  script.Expect(264, [](DialogDriver& d) {
    // -1 means no selection: neither the face nor the size 48 is in its list. OK must then keep
    // the font's own values rather than take them from the lists.
    EXPECT_EQ(d.dialog().GetCurSel(1408), -1);
    EXPECT_EQ(d.dialog().GetCurSel(1409), -1);
    d.Click(1585);  // unticked: no fill
    d.Click(1233);  // bottom line
    d.Click(ui::kIdOk);
  });
  shell::CFontDlg dlg(&font, 1);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(font.face, "No Such Face Installed");
  EXPECT_EQ(font.size, 48);
  EXPECT_EQ(font.bgColor, -1);
  // Bold was there before, the bottom line comes from the click, and left alignment is filled in
  // because the font had no alignment bit.
  EXPECT_EQ(font.flags, vouprint::PrnFont::kBold | vouprint::PrnFont::kAlignLeft | vouprint::PrnFont::kLineBottom);

  // The 96 bytes round-trip field by field.
  uint8_t bytes[vouprint::PrnFont::kSize];
  font.Encode(bytes);
  EXPECT_EQ(bytes[80], 48);
  // The flags spread over two bytes: 0x09 has two bits set and 0x01 one, which makes the three
  // flags expected above.
  EXPECT_EQ(bytes[84], 0x09);
  EXPECT_EQ(bytes[85], 0x01);
  vouprint::PrnFont back;
  back.Decode(bytes);
  EXPECT_TRUE(back == font);
}

}  // namespace

namespace {

// A file that cannot be opened gives an empty string, not an error, so callers must check for
// empty before they compare.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(OptionsNotesTest, ReadOnlyOpenKeepsTheStoredHeaderAfterOptionsAndClose) {
  OpenCompany();
  const std::string folder = core::Company().hdr.folder;
  // The writable session is closed before the file is read, so whatever its close writes is
  // already part of the bytes compared later.
  core::Company().Close(0);
  const std::string file = data.path() + "/" + folder + "/company";
  const std::string before = ReadAll(file);
  ASSERT_FALSE(before.empty());

  ASSERT_EQ(core::Company().Open(folder, {.readOnly = true}), 1);
  ASSERT_TRUE(core::Company().readOnly);
  const int32_t summary = core::Company().CurUser().monthlySummary;
  shell::COptSheet sheet;
  script.Expect(9177, [&sheet, summary](DialogDriver& d) {
    // The tick is set to the opposite of the stored value, so OK has a real change to keep or drop
    // whatever the default is.
    sheet.m_view.SetCheck(1153, summary ? 0 : 1);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(sheet.DoModal(), ui::kIdOk);
  // The choice holds for this run...
  EXPECT_NE(core::Company().CurUser().monthlySummary, summary);
  core::Company().Close(0);
  // ...but a read-only open writes nothing back.
  EXPECT_TRUE(ReadAll(file) == before);
}

TEST_F(OptionsNotesTest, DesignerTextInsertsAFieldFromInsertVariableWithEveryCategory) {
  std::string text = "Dear ";
  script.Expect(233, [&](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsVisible(1608));
    // Queued from inside the notes dialog's step, before the click on 1608 that opens Insert
    // Variable on top of it.
    script.Expect(324, [](DialogDriver& v) {
      EXPECT_EQ(v.dialog().GetCount(1942), 7) << "mode 3 offers every category";
      v.Select(1942, 0);  // Company
      v.Select(1004, 0);  // Company Name
      v.Click(ui::kIdOk);
    });
    d.Click(1608);
    d.Click(ui::kIdOk);
  });
  shell::CNotesDlg note(text, false, nullptr, shell::CNotesDlg::kDesignerText);
  ASSERT_EQ(note.DoModal(), ui::kIdOk);
  // The field goes in as its name in braces, after the text already there: "Dear " becomes "Dear
  // {cname}".
  EXPECT_EQ(text, "Dear {cname}");

  std::string kept = "Sir";
  script.Expect(233, [&](DialogDriver& d) {
    script.Expect(324, [](DialogDriver& v) { v.Click(ui::kIdCancel); });
    d.Click(1608);
    d.Click(ui::kIdOk);
  });
  shell::CNotesDlg cancelled(kept, false, nullptr, shell::CNotesDlg::kDesignerText);
  ASSERT_EQ(cancelled.DoModal(), ui::kIdOk);
  EXPECT_EQ(kept, "Sir") << "Cancel in Insert Variable inserts nothing";
}

}  // namespace
