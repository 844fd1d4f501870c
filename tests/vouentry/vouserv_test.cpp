// The service voucher: the party line with amount 0 or none, the head's
// amount, the note, and the refusal without a service head.
#include <string>

#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/vouentry_fixture.h"
#include "vouentry/stock/vouserv.h"

namespace vouentry_test {
namespace {

// Runs the service voucher dialog twice on a fresh voucher, first with a party and then without,
// and stores both results. The service head is added once before the loop because both rounds pick
// it by name. Each round queues its script before DoModal, which plays it, and then reads the
// lines the dialog left in the shared voucher.
TEST_F(EntryTest, ServiceVoucherWithAndWithoutParty) {
  core::Company().CurUser().confirmAccept = 0;
  core::Company().CurUser().confirmDiscard = 0;
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.name = "Free Training";
  r.parent = model::kGrpService;
  const int head = model::AccList().AddAcc(r);
  for (int noParty = 0; noParty < 2; ++noParty) {
    SCOPED_TRACE(noParty);
    Fresh(model::kVtService);
    vou.hdr.vNum = "SV-1";
    // Only the first round presses OK before a head is chosen, so the refusal is expected there
    // alone.
    if (noParty == 0) host.ExpectMessage(57729);
    script.Expect(228, [&](DialogDriver& d) {
      if (noParty == 0) {
        d.Click(ui::kIdOk);  // no service head yet
        EXPECT_FALSE(d.Ended());
      }
      SelectText(d, 1056, "Free Training");
      if (noParty) {
        d.Click(1426);
        EXPECT_FALSE(d.dialog().IsEnabled(1055));
      } else {
        SelectText(d, 1055, model::AccList().GetAccName(b.customers[0]));
      }
      d.SetText(1029, "750");
      d.SetText(1424, "Two days on the new billing screens");
      d.Click(ui::kIdOk);
    });
    vouentry::EntryArgs a;
    a.vou = &vou;
    vouentry::CVouServ dlg(a);
    ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_EQ(vou.lines[0].acc, head);
    EXPECT_DOUBLE_EQ(vou.lines[0].amt, 750);
    EXPECT_EQ(vou.note, "Two days on the new billing screens");
    // The head's line comes first with the 750; a party adds a second line of amount 0, which
    // makes the count 2 instead of 1.
    if (noParty) {
      EXPECT_EQ(vou.hdr.cASplit, 1);
    } else {
      ASSERT_EQ(vou.hdr.cASplit, 2);
      EXPECT_EQ(vou.lines[1].acc, b.customers[0]);
      EXPECT_DOUBLE_EQ(vou.lines[1].amt, 0);
    }
    EXPECT_EQ(model::VouList().Add(vou, {.skipAfterHook = true}), 1);
  }
}

}  // namespace
}  // namespace vouentry_test
