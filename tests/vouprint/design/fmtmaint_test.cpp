// Format maintenance: copies named "(2)", "(3)"; new formats from the
// built-ins, HTML and Devanagari bill formats; deleting; and changes made by
// two computers on one store kept together.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ids/dialogs/vouprint.h"
#include "model/custom/cusvou.h"
#include "tests/vouprint/design/design_fixture.h"
#include "dialogs/pickdlg.h"
#include "platform/sys/file.h"
#include "vouprint/design/lstvoufmt.h"
#include "vouprint/design/newvfmt.h"
#include "vouprint/design/vfhtml.h"

namespace {

using vouprint::CNewVFmt;
using vouprint::CVouPrn;
using vouprint::VPrnFmt;
using ui::testing::DialogDriver;

// CopyToNew puts the copy in the first free slot. The original counts as number one, so the first
// copy is "(2)". Deleting that copy frees slot 1 and its number, and the next copy takes both
// while "Invoice (3)" stays in slot 2.
TEST_F(DesignTest, CopiesAreNumberedFromTwoAndAFreedNumberIsUsedAgain) {
  Put(0, "Invoice with Items", "Invoice");
  ASSERT_EQ(store.Save(), 1);
  ASSERT_EQ(vouprint::CopyToNew(store, 0), 1);
  ASSERT_EQ(vouprint::CopyToNew(store, 0), 1);
  EXPECT_EQ(Names(store), (std::vector<std::string>{"Invoice", "Invoice (2)", "Invoice (3)"}));
  EXPECT_EQ(store.Slot(1).surface, store.Slot(0).surface) << "the copy has everything";
  host.ExpectMessage(vouprint::kMsgAskDeleteFormat, core::kIdYes);
  ASSERT_EQ(vouprint::DeleteFormat(store, 1), 1);
  ASSERT_EQ(vouprint::CopyToNew(store, 0), 1);
  EXPECT_EQ(store.Slot(1).name, "Invoice (2)") << "the freed slot and the freed number";
  EXPECT_EQ(Names(Reread()), Names(store));
}

TEST_F(DesignTest, DeleteAnsweredNoKeepsTheFormat) {
  Put(0, "Invoice with Items", "Invoice");
  ASSERT_EQ(store.Save(), 1);
  // The bytes are compared and not just the names, so any rewrite that alters the file would be
  // noticed too.
  const std::string before = VprnBytes();
  host.ExpectMessage(vouprint::kMsgAskDeleteFormat, core::kIdNo);
  EXPECT_EQ(vouprint::DeleteFormat(store, 0), 0);
  EXPECT_EQ(VprnBytes(), before);
  ASSERT_EQ(host.seen().size(), 1u);
  EXPECT_NE(host.seen()[0].text.find("voucher printing format 'Invoice'"), std::string::npos);
}

// Regression: each computer saved its whole store after a change, so of two
// computers changing formats the earlier change was lost.
TEST_F(DesignTest, TwoComputersChangingFormatsKeepBothChanges) {
  Put(0, "Invoice with Items", "Invoice");
  Put(1, "Payment Voucher", "Cash");
  ASSERT_EQ(store.Save(), 1);
  CVouPrn other;  // the second computer, which read the file before the first one's change
  ASSERT_EQ(other.Load(), 1);
  // The copy goes to slot 2, since slots 0 and 1 are taken; other still knows just those two.
  ASSERT_EQ(vouprint::CopyToNew(store, 0), 1);
  host.ExpectMessage(vouprint::kMsgAskDeleteFormat, core::kIdYes);
  // other has to take in the file's present state before it deletes slot 1 and saves. Had it
  // written its own memory, "Invoice (2)" would be gone from the file.
  ASSERT_EQ(vouprint::DeleteFormat(other, 1), 1);
  EXPECT_EQ(Names(Reread()), (std::vector<std::string>{"Invoice", "Invoice (2)"}));
  EXPECT_EQ(Names(other), Names(Reread())) << "the second computer sees the first one's copy";
}

// Regression: dropping a lost custom-type link on printing saved the whole
// store from memory, losing a format another computer had added.
TEST_F(DesignTest, DroppingALostLinkOnPrintingLostAnotherComputersFormat) {
  Put(0, "Invoice with Items", "Invoice");
  // Type 1 means a link to a custom voucher type, here number 7, which the function given to other
  // below reports as not existing.
  store.Slot(0).appliesType = 1;
  store.Slot(0).applId = 7;
  ASSERT_EQ(store.Save(), 1);
  CVouPrn other;  // read before the first computer's new format
  ASSERT_EQ(other.Load(), 1);
  other.links.cusVouExists = [](int32_t) { return false; };
  Put(1, "Payment Voucher", "Cash");
  ASSERT_EQ(store.Save(), 1);
  // ResetPrnMarks drops the link and saves the change while other's memory still lacks "Cash". The
  // checks below want that format kept in the file, the opposite of what the test's name tells.
  other.ResetPrnMarks();
  const CVouPrn& now = Reread();
  EXPECT_EQ(Names(now), (std::vector<std::string>{"Invoice", "Cash"}));
  EXPECT_EQ(now.Slot(0).appliesType, 0) << "the lost link is dropped";
  EXPECT_EQ(other.Slot(0).appliesType, 0);
}

TEST_F(DesignTest, FormatDeletedElsewhereIsNotChangedHere) {
  Put(0, "Invoice with Items", "Invoice");
  ASSERT_EQ(store.Save(), 1);
  CVouPrn other;
  ASSERT_EQ(other.Load(), 1);
  host.ExpectMessage(vouprint::kMsgAskDeleteFormat, core::kIdYes);
  ASSERT_EQ(vouprint::DeleteFormat(other, 0), 1);
  host.ExpectMessage(vouprint::kMsgFormatGone);
  // store still holds "Invoice" in memory, but the file no longer does. The file decides: the copy
  // is refused with a message and the result is 0.
  EXPECT_EQ(vouprint::CopyToNew(store, 0), 0);
  EXPECT_TRUE(Names(Reread()).empty()) << "no copy of a format that is gone";
}

TEST_F(DesignTest, BuiltInsOfferedByWhatTheFormatAppliesTo) {
  // Custom type number 2 is based on voucher type 3, so what is offered for it are the purchase
  // built-ins.
  model::CusVouRec cv{};
  cv.name = "Import Purchase";
  cv.inUse = 1;
  cv.vouType = 3;
  cv.vNumSer = -1;
  ASSERT_EQ(model::CusVou().PutDef(2, cv), 1);
  auto names = [&](int32_t appliesType, int32_t applId) {
    std::vector<std::string> out;
    // first is the name shown; second is the index for BuiltIn, as NewFormatFromTheChosenBuiltIn
    // uses it.
    for (const auto& o : vouprint::OfferedBuiltIns(store, appliesType, applId)) out.push_back(o.first);
    return out;
  };
  EXPECT_EQ(names(1, 2), (std::vector<std::string>{"Purchase Voucher (With Dr/Cr columns)", "Purchase with Items"}));
  std::vector<std::string> sales;
  for (int i = 0; i < store.BuiltInCount(); ++i)
    if (store.BuiltIn(i).applId == 5) sales.push_back(store.BuiltIn(i).name);
  // The offered list comes sorted by name, so the expected one is sorted too; the built-ins need
  // not be stored in that order.
  std::sort(sales.begin(), sales.end());
  EXPECT_EQ(sales.size(), 3u);
  EXPECT_EQ(names(2, 0), sales) << "a cash counter makes sales";
  EXPECT_TRUE(names(0, 17).empty()) << "service vouchers have no built-in format";
}

TEST_F(DesignTest, BothKindBoxesMakeADevanagariBill) {
  script.Expect(dlgid::new_v_fmt::kDialog, [](DialogDriver& d) {
    d.SetText(dlgid::new_v_fmt::Name, "Bill");
    d.Click(dlgid::new_v_fmt::Html);
    // With Html already checked, checking this one as well makes the bill kind win. No script is
    // queued for the list of built-ins, because neither kind starts from one.
    d.Click(dlgid::new_v_fmt::Deo);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(vouprint::NewFormat(store, hooks), 1);
  const CVouPrn r = Reread();
  ASSERT_TRUE(r.Slot(0).inUse);
  EXPECT_EQ(r.Slot(0).name, "Bill");
  EXPECT_EQ(r.Slot(0).format, vouprint::kFmtDeo);
  EXPECT_TRUE(r.Slot(0).surface.empty());
  EXPECT_TRUE(r.Slot(0).column.empty());
}

TEST_F(DesignTest, NewFormatFromTheChosenBuiltIn) {
  // Takes slot 0 as well as the name, so the new format must land in slot 1.
  Put(0, "Payment Voucher", "Taken");
  ASSERT_EQ(store.Save(), 1);
  script.Expect(dlgid::new_v_fmt::kDialog, [](DialogDriver& d) {
    d.SetText(dlgid::new_v_fmt::Name, "taken");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended()) << "a name that differs only in case is refused";
    d.SetText(dlgid::new_v_fmt::Name, "Counter Bill");
    d.Click(ui::kIdOk);
  });
  // Comes up after the name dialog has been accepted. OK takes the row selected on opening, which
  // is the first.
  script.Expect(135, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Select Voucher Format");
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(vouprint::NewFormat(store, hooks), 1);
  const CVouPrn r = Reread();
  ASSERT_TRUE(r.Slot(1).inUse);
  EXPECT_EQ(r.Slot(1).name, "Counter Bill");
  // The first entry of the type-0 list: the first built-in of type 0 by name.
  const auto offered = vouprint::OfferedBuiltIns(store, 0, r.Slot(1).applId);
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(r.Slot(1).surface, store.BuiltIn(offered[0].second).surface);
}

}  // namespace

namespace {

using vouprint::CLstVouFmt;

TEST_F(DesignTest, AppliesToShowsTheKindCheckedAndLocked) {
  Put(0, "Invoice with Items", "Invoice");
  store.Slot(0).format = vouprint::kFmtHtml;
  ASSERT_EQ(store.Save(), 1);
  // NewFormat and EditProperties show the same dialog under different titles. Here the format
  // exists already and its kind is fixed, so both kind boxes are locked. The name can be changed,
  // while the kind and the type number 5 must come through as they were.
  script.Expect(dlgid::new_v_fmt::kDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Voucher Format Applies To");
    EXPECT_EQ(d.dialog().GetCheck(dlgid::new_v_fmt::Html), 1);
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::new_v_fmt::Html));
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::new_v_fmt::Deo));
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::new_v_fmt::Custom)) << "no custom voucher type in use";
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::new_v_fmt::CustomCombo));
    d.SetText(dlgid::new_v_fmt::Name, "Web Invoice");
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(vouprint::EditProperties(store, 0), 1);
  const CVouPrn r = Reread();
  EXPECT_EQ(r.Slot(0).name, "Web Invoice");
  EXPECT_EQ(r.Slot(0).format, vouprint::kFmtHtml);
  EXPECT_EQ(r.Slot(0).applId, 5);
}

TEST_F(DesignTest, EnterOnTheEmptyListStartsAdd) {
  core::Company().CurUser().returnForNext = 1;
  script.Expect(dlgid::lst_vou_fmt::kDialog, [](DialogDriver& d) {
    // A find result of 0 means the text begins with "No ", not that the search failed.
    EXPECT_EQ(d.dialog().GetText(dlgid::lst_vou_fmt::Counter).find("No "), 0u) << d.dialog().GetText(dlgid::lst_vou_fmt::Counter);
    d.Focus(dlgid::lst_vou_fmt::List);
    // With no row to open, Return opens the dialog for a new format. Key returns when that dialog
    // has closed under the script queued below, so the new row can be checked on the next line.
    d.Key(ui::kVkReturn);
    EXPECT_EQ(static_cast<CLstVouFmt&>(d.dialog()).SelectedSlot(), 0) << "the new format is listed";
    d.Click(ui::kIdOk);
  });
  script.Expect(dlgid::new_v_fmt::kDialog, [](DialogDriver& d) {
    d.SetText(dlgid::new_v_fmt::Name, "Web");
    d.Click(dlgid::new_v_fmt::Html);
    d.Click(ui::kIdOk);
  });
  vouprint::EditFormats(store, hooks);
  EXPECT_EQ(Names(Reread()), std::vector<std::string>{"Web"});
}

}  // namespace

namespace {

TEST_F(DesignTest, CustomTypeBasedOnPurchaseOffersThePurchaseBuiltIns) {
  model::CusVouRec cv{};
  cv.name = "Import Purchase";
  cv.inUse = 1;
  cv.vouType = 3;
  cv.vNumSer = -1;
  // One custom type in use is what turns the Custom button on; in
  // AppliesToShowsTheKindCheckedAndLocked there is none and it is off.
  ASSERT_EQ(model::CusVou().PutDef(0, cv), 1);
  script.Expect(dlgid::new_v_fmt::kDialog, [](DialogDriver& d) {
    d.SetText(dlgid::new_v_fmt::Name, "Imports");
    ASSERT_TRUE(d.dialog().IsEnabled(dlgid::new_v_fmt::Custom));
    // CustomCombo goes on and TypeCombo off, so just one of the two can give the type.
    d.Click(dlgid::new_v_fmt::Custom);
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::new_v_fmt::CustomCombo));
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::new_v_fmt::TypeCombo));
    EXPECT_EQ(d.dialog().GetItemText(dlgid::new_v_fmt::CustomCombo, d.dialog().GetCurSel(dlgid::new_v_fmt::CustomCombo)),
              "Import Purchase");
    d.Click(ui::kIdOk);
  });
  script.Expect(135, [](DialogDriver& d) {
    auto& pick = static_cast<dialogs::CLstDlg&>(d.dialog());
    const int id = pick.ListControlId();
    std::vector<std::string> shown;
    for (int i = 0; i < d.dialog().GetCount(id); ++i) shown.push_back(d.dialog().GetItemText(id, i));
    EXPECT_EQ(shown, (std::vector<std::string>{"Purchase Voucher (With Dr/Cr columns)", "Purchase with Items"}));
    // The second row is taken, "Purchase with Items", so that the test does not rest on the row
    // selected at opening.
    d.Select(id, 1);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(vouprint::NewFormat(store, hooks), 1);
  const CVouPrn r = Reread();
  EXPECT_EQ(r.Slot(0).appliesType, 1);
  // The number given to PutDef is what the format stores as its link.
  EXPECT_EQ(r.Slot(0).applId, 0);
  EXPECT_EQ(r.Slot(0).column.size(), store.Slot(0).column.size());
  EXPECT_EQ(r.GetLinkName(0), "");  // the store read here has no custom-type seam
}

}  // namespace

namespace {

TEST_F(DesignTest, DesignOfHtmlAndBillFormatsIsSavedWhenTheirDialogsClose) {
  // Two formats of different kinds, because EditLayout picks the editor by the kind: the vf_html
  // dialog for slot 0 and the editDeo hook for slot 1.
  store.Slot(0).inUse = 1;
  store.Slot(0).name = "Web";
  store.Slot(0).format = vouprint::kFmtHtml;
  store.Slot(1).inUse = 1;
  store.Slot(1).name = "Bill";
  store.Slot(1).format = vouprint::kFmtDeo;
  ASSERT_EQ(store.Save(), 1);
  script.Expect(dlgid::vf_html::kDialog, [](DialogDriver& d) {
    d.SetText(dlgid::vf_html::DetLines, "12");
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(vouprint::EditLayout(store, 0, hooks), 1);
  // Stands in for the bill's dialog. It writes straight into the format it is given, and
  // EditLayout saves that and returns 1 although the hook returns false.
  hooks.editDeo = [](VPrnFmt& f) {
    f.deo.pageWidth = 40;
    return false;  // closed without OK: what it changed is saved all the same
  };
  ASSERT_EQ(vouprint::EditLayout(store, 1, hooks), 1);
  const CVouPrn r = Reread();
  EXPECT_EQ(r.Slot(0).nHtmlDet, 12);
  EXPECT_EQ(r.Slot(1).deo.pageWidth, 40);
}

// Regression: a new format's name and a name changed in "Applies To" were cut
// to 45 characters although no other format had them.
TEST_F(DesignTest, FiftyCharacterNameIsKeptWhole) {
  const std::string longName(50, 'N');
  // Also 50 bytes: 49 plus one for the accented letter. In UTF-8 that letter would take two bytes
  // and the name would be 51 long, so the length has to be counted in Windows-1252 bytes.
  const std::string otherLong = std::string(49, 'M') + "\xE9";  // Windows-1252 e-acute
  script.Expect(dlgid::new_v_fmt::kDialog, [&](DialogDriver& d) {
    d.SetText(dlgid::new_v_fmt::Name, longName);
    d.Click(dlgid::new_v_fmt::Html);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(vouprint::NewFormat(store, hooks), 1);
  EXPECT_EQ(Reread().Slot(0).name, longName);
  script.Expect(dlgid::new_v_fmt::kDialog, [&](DialogDriver& d) {
    d.SetText(dlgid::new_v_fmt::Name, otherLong);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(vouprint::EditProperties(store, 0), 1);
  EXPECT_EQ(Reread().Slot(0).name, otherLong);
  ASSERT_EQ(vouprint::CopyToNew(store, 0), 1);
  // The first copy gets no number, because the name cut to 45 bytes already differs from the
  // 50-byte original.
  EXPECT_EQ(Reread().Slot(1).name, otherLong.substr(0, 45)) << "a copy's name is cut to leave room for a number";
  ASSERT_EQ(vouprint::CopyToNew(store, 0), 1);
  // Now the cut name is taken, so " (2)" is added: 45 plus 4 gives 49, within the 50 that were
  // kept whole above.
  EXPECT_EQ(Reread().Slot(2).name, otherLong.substr(0, 45) + " (2)");
}

// Regression: a change tried while "vprn" was held elsewhere emptied this
// computer's formats until the company was opened again, so the list's rows
// did nothing and vouchers printed with no format.
TEST_F(DesignTest, ChangeWhileTheFileIsHeldKeepsTheFormatsHere) {
  Put(0, "Invoice with Items", "Invoice");
  ASSERT_EQ(store.Save(), 1);
  // A copy by value, taken before the failure, so the later check does not compare the store with
  // itself.
  const auto layout = store.Slot(0).surface;
  ASSERT_FALSE(layout.empty());
  const std::string path = core::Global().CompanyPath() + "/vprn";
  // DenyAll refuses another open of the file while holder has it, which is how another computer in
  // the middle of a change looks from here.
  plat::File holder = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyAll, plat::Disposition::OpenExisting);
  ASSERT_TRUE(holder.IsOpen());
  host.ExpectMessage(vouprint::kMsgVprnUnreadable);
  EXPECT_EQ(vouprint::CopyToNew(store, 0), 0);
  holder.Close();
  EXPECT_EQ(Names(store), std::vector<std::string>{"Invoice"}) << "the formats read before stay";
  EXPECT_EQ(store.Slot(0).surface, layout) << "with their layout";
  ASSERT_EQ(vouprint::CopyToNew(store, 0), 1) << "once the file is free again the change is made";
  EXPECT_EQ(Names(Reread()), (std::vector<std::string>{"Invoice", "Invoice (2)"}));
}

// Regression: an operation refused because another computer had deleted the
// format read the file again but left the list as it was, still offering the
// deleted format and hiding the other computer's new one.
TEST_F(DesignTest, ListShowsTheFormatsAsReadAfterARefusedChange) {
  Put(0, "Invoice with Items", "Invoice");
  Put(5, "Payment Voucher", "Cash");
  // Put serves just to make a ready format: it is copied out and slot 5 emptied again, so the
  // saved file holds "Invoice" alone until the other computer adds "Cash".
  const VPrnFmt cash = store.Slot(5);
  store.Slot(5) = VPrnFmt{};
  ASSERT_EQ(store.Save(), 1);
  script.Expect(dlgid::lst_vou_fmt::kDialog, [&](DialogDriver& d) {
    auto& list = static_cast<CLstVouFmt&>(d.dialog());
    ASSERT_EQ(list.SelectedSlot(), 0);
    // Meanwhile another computer deletes "Invoice" and adds "Cash".
    CVouPrn other;
    ASSERT_EQ(other.Load(), 1);
    // FreeFormat and Save are called directly, because DeleteFormat would ask its question and
    // need an answer queued.
    other.FreeFormat(0);
    other.Slot(5) = cash;
    ASSERT_EQ(other.Save(), 1);
    host.ExpectMessage(vouprint::kMsgFormatGone);
    d.Click(dlgid::lst_vou_fmt::Copy);
    // This is a slot and not a row number: the list has one row, and it stands for slot 5.
    EXPECT_EQ(list.SelectedSlot(), 5) << "the list holds what the file holds now";
    EXPECT_EQ(d.dialog().GetText(dlgid::lst_vou_fmt::Counter).find("1 "), 0u) << d.dialog().GetText(dlgid::lst_vou_fmt::Counter);
    d.Click(ui::kIdOk);
  });
  vouprint::EditFormats(store, hooks);
  EXPECT_EQ(Names(Reread()), std::vector<std::string>{"Cash"});
}

// Regression: a change the disk refused to save stayed in this computer's
// formats (listed, printed with) although "vprn" never held it.
TEST_F(DesignTest, ChangeTheDiskRefusesIsNotKeptHere) {
  Put(0, "Invoice with Items", "Invoice");
  ASSERT_EQ(store.Save(), 1);
  const std::string before = VprnBytes();
  const std::string blocker = core::Global().CompanyPath() + "/vprn.$$$";
  // A directory of this name gets in the way of the save; unlike file permissions, this also works
  // when the tests run as root.
  ASSERT_EQ(::mkdir(blocker.c_str(), 0777), 0);
  host.ExpectMessage(vouprint::kMsgNotSaved);
  EXPECT_EQ(vouprint::CopyToNew(store, 0), 0);
  // rmdir fails on a directory with something in it, so this also shows that the save left nothing
  // there, and it clears the way for the second attempt.
  ASSERT_EQ(::rmdir(blocker.c_str()), 0);
  EXPECT_EQ(VprnBytes(), before);
  EXPECT_EQ(Names(store), std::vector<std::string>{"Invoice"}) << "only what the file holds";
  ASSERT_EQ(vouprint::CopyToNew(store, 0), 1);
  EXPECT_EQ(Names(Reread()), (std::vector<std::string>{"Invoice", "Invoice (2)"}));
}

}  // namespace
