// The Vouchers dialog and EnterNewVou's other paths: buttons by the company
// options, the add right, the custom-type choice, and the packaging pick
// loop that starts every voucher from a fresh buffer.
#include "tests/vouentry/vou_fixture.h"

#include "ids/dialogs/vouentry.h"
#include "model/custom/cusvou.h"
#include "model/stock/pack.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouentry/lstvou.h"

namespace vouentry_test {
namespace {

// Runs the Vouchers dialog and EnterNewVou against scripted dialogs: script.Expect queues a
// handler for a dialog id, and the modal call that follows uses the queue up as dialogs open, so
// the whole sequence has to be queued before the call. The host object answers messages and pick
// lists in the same way. The tests change the company record in place to switch options and
// rights. The packaging test also registers its own entry dialog, which copies the buffer it
// receives and then dirties it, so that a second pass shows what survives.
constexpr int kInventoryButtons[] = {1171, 1173, 1172, 1177, 1179, 1178, 1110, 1182, 1183, 1176, 1770, 1181, 1771};
// These have to stay visible while inventory is off, so a button must not be listed in both
// arrays.
constexpr int kAlwaysButtons[] = {1168, 1167, 1166, 1165, 1169, 1109, 1174, 1180, 1628, 1170, 1175};

class EnterNewTest : public VouEntryTest {};

TEST_F(EnterNewTest, VouchersDialogFollowsTheInventoryAndOrderOptions) {
  core::Company().hdr.isInv = 0;
  script.Expect(183, [](DialogDriver& d) {
    for (int id : kInventoryButtons) EXPECT_FALSE(d.dialog().IsVisible(id)) << id;
    for (int id : kAlwaysButtons) EXPECT_TRUE(d.dialog().IsVisible(id)) << id;
    d.Click(ui::kIdOk);
  });
  vouentry::RunVouchersDialog();
  core::Company().hdr.isInv = 1;
  core::Company().hdr.useOrders = 0;
  script.Expect(183, [](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsVisible(1171));
    // The order option is checked by enabled state, not by visibility: with orders off these four
    // are greyed while 1171 can still be clicked.
    for (int id : {1173, 1172, 1179, 1178}) EXPECT_FALSE(d.dialog().IsEnabled(id)) << id;
    EXPECT_TRUE(d.dialog().IsEnabled(1171));
    d.Click(ui::kIdOk);
  });
  vouentry::RunVouchersDialog();
}

TEST_F(EnterNewTest, UserWithoutTheAddRightGetsTheMessageAndNoDialog) {
  core::UserRec& u = core::Company().CurUser();
  u.maskA = 0;
  // Both the mask and the flags of each type are cleared, so that neither can still grant the add
  // right. The reference u writes straight into the company's current user.
  for (auto& r : u.types) r.flags = 0;
  host.ExpectMessage(57727);
  script.Expect(183, [](DialogDriver& d) {
    d.Click(1166);  // Payment
    EXPECT_FALSE(d.Ended()) << "the Vouchers dialog stays open";
    d.Click(ui::kIdOk);
  });
  vouentry::RunVouchersDialog();
}

TEST_F(EnterNewTest, CustomTypeChoiceCancelledOrStandard) {
  model::CusVouRec def;
  def.name = "Petty Cash";
  def.inUse = 1;
  def.vouType = model::kVtPayment;
  def.vNumSer = model::kVtPayment;  // the series the definition dialog gives a new type
  // The definition is stored at index 0, which is the value the last pick of this test answers
  // with to choose it.
  ASSERT_EQ(model::CusVou().PutDef(0, def), 1);
  // An empty pick with false stands for a cancelled choice. No dialog is queued, so EnterNewVou
  // has to return 0 without opening the entry dialog.
  host.ExpectPick({}, false);
  EXPECT_EQ(vouentry::EnterNewVou(model::kVtPayment, {.postItems = 1, .askCustom = true}), 0);

  host.ExpectPick({model::kCusVouStandard});
  script.Expect(141, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Payment") << "a plain voucher of the base type";
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(vouentry::EnterNewVou(model::kVtPayment, {.postItems = 1, .askCustom = true}), 0);

  host.ExpectPick({0});
  script.Expect(141, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Petty Cash (Payment)");
    EXPECT_EQ(d.Text(1337), "P&romote");
    // Promote turns the voucher being entered into a plain one: the title loses "Petty Cash" and
    // shows the base type alone.
    d.Click(1337);
    EXPECT_EQ(d.dialog().GetWindowText(), "Payment");
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(vouentry::EnterNewVou(model::kVtPayment, {.postItems = 1, .askCustom = true}), 0);
}

// Mode 2 opens a stand-in that records the buffer it is given and scribbles on it.
class SeenBuffer : public vouentry::CVouDlg {
 public:
  // The vector is held by reference because each dialog lives only for one pass of the loop, while
  // the records are compared after the last one. It must outlive the dialogs.
  SeenBuffer(const vouentry::EntryArgs& a, std::vector<model::CVoucher>& seen) : CVouDlg(141, "", a), seen_(seen) {}

 protected:
  bool OnInitDialog() override {
    // The copy is taken before the base class initialises, so it shows the buffer as the loop
    // handed it over and not what the dialog makes of it.
    seen_.push_back(*vouBuf);
    CVouDlg::OnInitDialog();
    return false;
  }
  void EnableControls() override {}
  // Leaves in the buffer what a user's typing would: the header, an extra
  // item line, a remark.
  void OnCancel() override {
    GetHeaderFields();
    // The definition gives one item line; raising the count to 2 makes a reused buffer show up as
    // cISplit 2 instead of 1 on the second pass.
    vouBuf->hdr.cISplit = 2;
    vouBuf->items[1].item = vouBuf->items[0].item;
    vouBuf->remark = "left over";
    EndDialog(ui::kIdCancel);
  }

 private:
  std::vector<model::CVoucher>& seen_;
};

TEST_F(EnterNewTest, PackagingLoopStartsEachVoucherFromAFreshBuffer) {
  EXPECT_EQ(vouentry::EnterNewVou(model::kVtPackage, {.postItems = 1}), 0) << "no definitions: nothing opens";

  model::PkgDef def = model::CPack::InitDef();
  def.name = "Boxes";
  def.looseItem = b.items[0];
  ASSERT_GE(model::Pack().Add(def, {model::PkgItem{b.items[1], 12}}), 0);
  std::vector<model::CVoucher> seen;
  vouentry::RegisterEntryDialog(model::kUiPackage, [&seen](const vouentry::EntryArgs& a) {
    return std::make_unique<SeenBuffer>(a, seen);
  });
  const int32_t later = Date(20);
  // The loop alternates between the pick list 135 and the entry dialog 141: pick, enter, pick,
  // enter, then a cancelled pick, which ends it with 0. Cancelling the entry dialog alone only
  // leads back to the pick list.
  script.Expect(135, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  script.Expect(141, [&](DialogDriver& d) {
    d.SetText(dlgid::vou::Date, core::DateText(later));
    d.Focus(dlgid::vou::Ref);
    d.SetText(dlgid::vou::Ref, "first");
    d.Click(ui::kIdCancel);
  });
  script.Expect(135, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  script.Expect(141, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
  script.Expect(135, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
  EXPECT_EQ(vouentry::EnterNewVou(model::kVtPackage, {.postItems = 1}), 0);
  ASSERT_EQ(seen.size(), 2u);
  for (const model::CVoucher& v : seen) {
    EXPECT_EQ(v.hdr.type, model::kVtPackage);
    EXPECT_EQ(v.hdr.cISplit, 1);
    EXPECT_EQ(v.items[0].item, b.items[0]) << "the definition's loose item";
    // The first voucher meets this trivially; the second meets it only if "first", typed in the
    // pass before, was dropped.
    EXPECT_EQ(v.hdr.ref, "") << "nothing left from the previous voucher";
    EXPECT_EQ(v.remark, "");
    EXPECT_FALSE(v.hdr.vNum.empty());
  }
  EXPECT_EQ(seen[1].hdr.date, later) << "only the date carries over";
}

}  // namespace
}  // namespace vouentry_test
