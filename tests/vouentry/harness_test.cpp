// The 19 item-voucher types end to end over a generated company: each is
// stored, reopened in its entry dialog through CVouList::Edit, changed
// there (its reference) and stored again, then deleted.
#include <string>

#include "model/stock/pack.h"
#include "model/vouchers/buffer/cook.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/vou_fixture.h"

namespace vouentry_test {
namespace {

// Takes the item-voucher types through a full life in the store: Make builds a valid voucher for a
// type, the test adds it, edits its reference through the real dialog, reads it back and deletes
// it. Make chooses lines, accounts and signs by the uiMode in the voucher type table, and the same
// uiMode selects the dialog id to expect. The service account must be created before Make is
// called for a service type, since it is stored in a member that starts at -1.
class ItemTypesTest : public VouEntryTest {
 protected:
  // A voucher of `type` that the store takes, built the way its dialog builds it.
  model::CVoucher Make(int type) {
    model::CVoucher v(Date(3));
    v.hdr.type = type;
    v.hdr.vNum = "H-" + std::to_string(type);
    const model::VouType& vt = model::kVouType[type];
    auto item = [&](int n, int it, double qty) {
      model::ISplit& l = v.items[size_t(n)];
      l.item = it;
      l.qty = l.secQty = qty;
      l.rate = 4;
      l.amt = qty * 4;
      l.acc = model::IsJobType(type) ? -1 : (vt.accGroup == 38 ? b.purchase : b.sales);
      v.hdr.cISplit = n + 1;
    };
    switch (vt.uiMode) {
      case model::kUiSalesPurc: {
        const int party = vt.side == 1 ? b.customers[0] : b.suppliers[0];
        v.hdr.party = party;
        if (type == model::kVtCreditExpense) v.items[0].acc = -1;
        item(0, b.items[0], vt.side == 1 ? -5 : 5);
        // This has to follow item(), which sets the line's account itself and would overwrite the
        // expense account.
        if (type == model::kVtCreditExpense) v.items[0].acc = b.expenses[0];
        if (type == model::kVtSales || type == model::kVtPurchase) v.hdr.flags |= model::kVfPostItems;
        // The party carries the opposite sign of the goods: a sale of -5 at rate 4 gives an item
        // amount of -20 and a party amount of 20.
        v.hdr.amtParty = -v.items[0].amt;
        if (vt.accGroup == -1) {  // jobwork challans: the party line alone
          v.hdr.cASplit = 1;
          v.lines[0].acc = party;
          v.lines[0].amt = v.hdr.amtParty;
          break;
        }
        EXPECT_EQ(model::MakeAccLines(v), 1);
        for (int i = 1; i < v.hdr.cASplit; ++i) v.lines[size_t(i)].isCoocked = 1;
        break;
      }
      case model::kUiPackage:
        // The two package types are mirror images: kVtPackage takes 10 of the first item out and
        // brings 10 of the second in, the other one the reverse.
        item(0, b.items[0], type == model::kVtPackage ? -10 : 10);
        item(1, b.items[1], type == model::kVtPackage ? 10 : -10);
        break;
      case model::kUiProduction:
        item(0, b.items[0], 10);
        item(1, b.items[1], -20);
        break;
      case model::kUiService:
        v.hdr.cASplit = 2;
        v.lines[0].acc = service_;
        v.lines[0].amt = 500;
        v.lines[1].acc = b.customers[0];
        v.hdr.party = b.customers[0];
        break;
      case model::kUiJobWork:
        v.hdr.party = b.customers[0];
        item(0, b.items[0], 10);
        v.hdr.cASplit = 1;
        v.lines[0].acc = b.customers[0];
        break;
    }
    return v;
  }
  int service_ = -1;
};

TEST_F(ItemTypesTest, EachTypeIsStoredEditedInItsDialogAndDeleted) {
  core::Company().hdr.isInv = 1;
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.name = "Training";
  r.parent = model::kGrpService;
  service_ = model::AccList().AddAcc(r);
  model::PkgDef def;
  def.name = "Cans";
  def.looseItem = b.items[0];
  ASSERT_EQ(model::Pack().Add(def, {{b.items[1], 1}}), 1);
  const int types[] = {3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
  static const std::map<int, int> kTemplate = {{model::kUiSalesPurc, 151}, {model::kUiPackage, 164},
                                               {model::kUiProduction, 171}, {model::kUiService, 228},
                                               {model::kUiJobWork, 293}};
  for (int type : types) {
    SCOPED_TRACE(model::kVouType[type].name);
    model::CVoucher v = Make(type);
    ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
    // Add appends, so the voucher just stored has the highest id, the count less one. It must be
    // read before anything else is added.
    const int32_t id = model::VouList().VouCount() - 1;
    script.Expect(kTemplate.at(model::kVouType[type].uiMode), [](DialogDriver& d) {
      d.SetText(1095, "edited");
      d.Click(ui::kIdOk);
    });
    int more = 0, gone = 0;
    EXPECT_EQ(model::VouList().Edit(id, {}, more, gone), 1);
    model::CVoucher back(0);
    ASSERT_EQ(model::VouList().Read(id, back, model::kVpAll), 1);
    EXPECT_EQ(back.hdr.ref, "edited");
    // Only the reference was edited, so passing through the dialog must neither lose nor add an
    // item line.
    EXPECT_EQ(back.hdr.cISplit, v.hdr.cISplit);
    EXPECT_EQ(model::VouList().Delete(id), 1);
    model::VouHdr h;
    // Deleting marks the voucher and does not remove it: the header can still be read under the
    // same id and carries the deleted flag.
    ASSERT_EQ(model::VouList().GetHdr(id, h), 1);
    EXPECT_TRUE(h.flags & model::kVfDeleted);
  }
}

}  // namespace
}  // namespace vouentry_test
