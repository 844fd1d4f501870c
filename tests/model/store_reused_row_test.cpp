// A row another computer deleted and gave to a new master while this one
// still listed the old master: a voucher saved here naming that row would
// silently name the new master. The store refuses it where it writes.
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/voulist.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace {

using namespace model;

TEST_F(StoreTest, AVoucherNamingARowAnotherComputerGaveToANewMasterIsRefused) {
  struct Door {
    const char* name;
    bool edit;  // Modify of a stored voucher, else Add
  };
  core::Company().hdr.multiUser = 1;
  core::Company().SaveHdr();
  core::Sync().GoNetwork();
  for (const Door door : {Door{"add", false}, Door{"edit", true}}) {
    SCOPED_TRACE(door.name);
    const int head = AddAccount(std::string("Repairs ") + door.name, kGrpService);
    const int other = AddAccount(std::string("Fitting ") + door.name, kGrpService);
    ASSERT_GE(head, 0);
    ASSERT_GE(other, 0);
    CVoucher stored(Day(1, 9));
    stored.hdr.type = kVtService;
    bookgen::VouGen::Line(stored, other, 100);
    const int32_t id = Add(stored);
    ASSERT_GE(id, 0);
    // The other computer deletes the service head; an item it adds takes the row.
    ASSERT_EQ(InAnotherProcess(b.folder, [&] {
                return AccList().DeleteAcc(head) == 1 && AddAccount(std::string("Shirts ") + door.name, kGrpItems) == head;
              }),
              0);
    ASSERT_EQ(AccList().GetAccName(head), std::string("Repairs ") + door.name) << "this computer still lists it";
    const int32_t count = VouList().VouCount();
    CVoucher v(0);
    ASSERT_EQ(VouList().Read(id, v, kVpAll), 1);
    v.lines[0].acc = head;
    host.ExpectMessage(61251);
    if (door.edit) {
      EXPECT_EQ(VouList().Modify(id, v), 0);
    } else {
      v.hdr.date = Day(1, 10);
      EXPECT_EQ(Add(v), -1);
    }
    VouList().FreeParts(v);
    EXPECT_EQ(VouList().VouCount(), count);
    ASSERT_EQ(VouList().Read(id, v, kVpAll), 1);
    EXPECT_EQ(v.lines[0].acc, other) << "the stored voucher is as it was";
    EXPECT_EQ(AccList().GetAccName(head), std::string("Shirts ") + door.name) << "the list was reloaded";
    VouList().FreeParts(v);
  }
}

}  // namespace
}  // namespace store_test
