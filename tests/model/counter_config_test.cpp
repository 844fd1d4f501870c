// Cash counter configurations: the record layout, the two files of a new
// company, defaults and names, add/edit/delete through the dialog seams, use
// counts through posting, deleting and the rebuild, the seams of numbering
// and account deletion, and a damaged "ctrcnf".
#include <algorithm>

#include "model/accounts/acc.h"
#include "model/counter/ccconfig.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/numbering/vnum.h"
#include "platform/sys/codec.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace {

using namespace model;
using plat::GetI32;

// Drives the cash counter configurations through their whole life, from one stored record to the
// files of a damaged company. The fixture builds a configuration from the test company's own
// accounts, puts it in a numbered slot and saves it; sales marked with that slot then move its use
// count. Results are read both through the CcConfig() object and as raw bytes of "ctrcnf" and
// "cccnt", so memory and disk are checked apart. Tests that damage a file close the company first
// and open it again afterwards. Expected messages are queued on the host before the call that
// raises them.
TEST(CcRecord, FieldsSitAtTheirOffsets) {
  CcConfigRec r;
  r.name = "Counter \xE9" + std::string(60, 'x');
  r.inUse = 1;
  r.flags = kCcDefault | kCcAcceptReturn;
  r.accSale = 11;
  r.drAcc = 12;
  r.accDiscount = -1;
  r.isUseBarCode = 13;
  r.vouFmt = 14;
  r.vNum = 40;
  r.hotKey = 'Q';
  r.prList = 3;
  r.addInfo = 0x821;
  // The filler is not zero, so the name reads back properly only if Store writes its terminator: 8
  // + 1 + 42 = 51 characters and a zero fill the 52 bytes before inUse.
  std::vector<uint8_t> b(CcConfigRec::kSize, 0xEE);
  r.Store(b.data());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data())), "Counter \xE9" + std::string(42, 'x'));
  // Offsets and values are literals, so a moved field or a renumbered flag fails here; a round
  // trip through Store and Load alone would still pass.
  const struct { size_t off; int32_t v; } cases[] = {{52, 1},  {56, 0x408}, {60, 11}, {64, 12}, {68, -1},  {72, 13},
                                                     {76, 14}, {80, 40},    {84, 'Q'}, {88, 3},  {92, 0x821}};
  for (const auto& c : cases) EXPECT_EQ(GetI32(b.data(), c.off), c.v) << c.off;
  CcConfigRec back;
  back.Load(b.data());
  EXPECT_EQ(back.name.size(), kCcNameMax);
  EXPECT_EQ(back.flags, r.flags);
  EXPECT_EQ(back.addInfo, 0x821);
  EXPECT_EQ(CcConfigRec::Fresh().addInfo, -1);
}

class CounterTest : public StoreTest {
 protected:
  void TearDown() override {
    // The seams sit on an object that outlives the test, and some hold lambdas that capture the
    // test's locals by reference; left in place, they would dangle in the next test.
    CcConfig().seams = {};
    StoreTest::TearDown();
  }
  static CCcConfig& cc() { return CcConfig(); }
  CcConfigRec Config(const std::string& name, uint32_t flags = 0) const {
    CcConfigRec r = CcConfigRec::Fresh();
    r.name = name;
    r.flags = flags;
    r.accSale = b.sales;
    r.drAcc = b.banks[0];
    r.accDiscount = -1;
    r.vNum = kVtSales;
    return r;
  }
  // Put fills the slot and Save writes it out, so the configuration is there after a reopen. A
  // failed ASSERT here leaves only this helper; the calling test carries on.
  void Define(int slot, const std::string& name, uint32_t flags = 0) {
    ASSERT_EQ(cc().Put(slot, Config(name, flags)), 1);
    ASSERT_EQ(cc().Save(), 1);
  }
  // The flag and cusVouId together tie the sale to a slot. Callers take a result of zero or more
  // as the voucher's id.
  int32_t CounterSale(int slot, int day) {
    CVoucher v = Trade(kVtSales, Day(0, day), b.customers[0], b.items[0], -1, 10);
    v.hdr.flags |= kVfCcVou;
    v.hdr.cusVouId = slot;
    return Add(v);
  }
  int Reopen() {
    core::Company().Close(0);
    return core::Company().Open(b.folder);
  }
  // CreateAlways drops the former content, so the file ends up exactly as long as `bytes`, even
  // when it was longer before.
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    plat::File f = plat::OpenFile(plat::JoinPath(Folder(), name), plat::Access::ReadWrite, plat::Share::DenyNone,
                                  plat::Disposition::CreateAlways);
    ASSERT_TRUE(f.IsOpen());
    ASSERT_EQ(f.WriteAt(bytes.data(), bytes.size(), 0), bytes.size());
  }
  // Makes the current user a cashier who may use the configurations of `mask`.
  void Cashier(uint32_t mask) {
    core::CCompany& co = core::Company();
    co.curUser = 1;
    co.hdr.users[1].inUse = 1;
    co.hdr.users[1].maskA = 0;
    co.hdr.users[1].ccAccess = 4;
    // Bit n permits slot n: a mask of 6 allows slots 1 and 2.
    co.hdr.users[1].ccMask = mask;
  }
};

TEST_F(CounterTest, ANewCompanyHasThirtyFreeSlotsAndThirtyZeroCounts) {
  EXPECT_EQ(FileBytes("ctrcnf").size(), 30 * CcConfigRec::kSize);
  // Thirty counts of 4 bytes each; the count of slot n starts at byte 4 * n.
  EXPECT_EQ(FileBytes("cccnt"), std::vector<uint8_t>(120, 0));
  for (int n = 0; n < kCcSlots; ++n) EXPECT_EQ(cc().Get(n), nullptr) << n;
  EXPECT_EQ(cc().GetDefault(), -1);
  EXPECT_EQ(cc().GetName(30), "");
  EXPECT_EQ(cc().GetNameSafe(-1), "");
}

TEST_F(CounterTest, ConfigurationsSurviveAReopenWithTheDefaultOnOneSlotOnly) {
  Define(2, "Front", kCcDefault);
  Define(5, "Back", kCcDefault | kCcEditQty);
  EXPECT_FALSE(cc().Slot(2).Has(kCcDefault));  // the second default clears the first
  ASSERT_EQ(Reopen(), 1);
  ASSERT_NE(cc().Get(5), nullptr);
  EXPECT_EQ(cc().Get(5)->flags, kCcDefault | kCcEditQty);
  EXPECT_EQ(cc().GetName(2), "Front");
  EXPECT_EQ(cc().GetDefault(), 5);
  EXPECT_EQ(cc().FindByName("fRONT"), 2);
  // The second argument is the slot whose own name does not count as taken: "Back" sits in slot 5,
  // so it is free for slot 5 but not for a new configuration (-1).
  EXPECT_EQ(cc().IsNameFree("BACK", -1), 0);
  EXPECT_EQ(cc().IsNameFree("BACK", 5), 1);
  EXPECT_EQ(cc().IsNameFree("", -1), 0);
  // A cashier allowed only the non-default configurations gets the first of them.
  Define(1, "Side");
  // Slot 5, the default, is outside the mask, so the lowest permitted slot wins: 1, although slot
  // 2 was defined earlier.
  Cashier((1u << 1) | (1u << 2));
  EXPECT_EQ(cc().GetDefault(), 1);
  Cashier(0);
  EXPECT_EQ(cc().GetDefault(), -1);
}

TEST_F(CounterTest, TheUserListHoldsPermittedSlotsByNameAndShowsARefusalOnce) {
  Define(0, "zeta");
  Define(3, "Alpha");
  Define(7, "mid");
  Cashier((1u << 0) | (1u << 3));
  std::unique_ptr<core::ListboxServer> list = cc().GetUserList();
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->EntryName(0), "Alpha");
  // The id of an entry is its slot number, not its position in the sorted list.
  EXPECT_EQ(list->IdOfEntry(0), 3);
  EXPECT_EQ(list->IdOfEntry(1), 0);
  // Read-only: CanUseCounter refuses every slot with 57726, shown once only.
  core::Company().readOnly = true;
  host.ExpectMessage(57726);
  EXPECT_EQ(cc().GetUserList()->Count(), 0);
  // The flag belongs to the company object, not to the fixture, so it is put back by hand.
  core::Company().readOnly = false;
}

TEST_F(CounterTest, HotKeysAndSeriesAreFoundAmongSlotsInUse) {
  CcConfigRec r = Config("Hot");
  r.hotKey = 'Q';
  r.vNum = 40;
  // Put without Save is enough here, as the searches work on the slots in memory.
  ASSERT_EQ(cc().Put(4, r), 1);
  EXPECT_EQ(cc().FindByHotKey('q'), 4);
  EXPECT_EQ(cc().FindByHotKey('W'), -1);
  EXPECT_EQ(cc().FindByVNum(40), 4);
  std::string name;
  ASSERT_TRUE(VNum().users.ccUsing);
  EXPECT_TRUE(VNum().users.ccUsing(40, name));
  EXPECT_EQ(name, "Hot");
  EXPECT_EQ(VNum().users.ccSeries(4), 40);
  EXPECT_EQ(VNum().users.ccSeries(5), -1);
  // Only the mark is cleared; the hot key and series stay in the record, so the searches must
  // check inUse before they match.
  cc().Slot(4).inUse = 0;
  EXPECT_EQ(cc().FindByHotKey('Q'), -1);
  EXPECT_FALSE(VNum().users.ccUsing(40, name));
}

TEST_F(CounterTest, AddAndEditGoThroughTheEditorAndKeepOneDefault) {
  EXPECT_EQ(cc().Add(), 0);  // no editor: as Cancel
  int calls = 0;
  // `own` is negative for a new configuration and otherwise the slot being edited. Each call asks
  // for the default, so each accepted one must take it from the slot that had it.
  cc().seams.editConfig = [&](CcConfigRec& rec, int own) {
    ++calls;
    EXPECT_EQ(rec.addInfo, own < 0 ? -1 : rec.addInfo);
    rec = Config(own < 0 ? "New " + std::to_string(calls) : rec.name + "!", kCcDefault);
    return 1;
  };
  ASSERT_EQ(cc().Add(), 1);
  ASSERT_EQ(cc().Add(), 1);
  EXPECT_EQ(cc().GetName(1), "New 2");
  EXPECT_FALSE(cc().Slot(0).Has(kCcDefault));
  ASSERT_EQ(cc().Edit(0), 1);
  EXPECT_EQ(cc().GetName(0), "New 1!");
  EXPECT_FALSE(cc().Slot(1).Has(kCcDefault));
  EXPECT_EQ(cc().Edit(9), 0);  // free slot: the editor is not opened
  // Two adds and one edit; the refused Edit(9) did not reach the editor.
  EXPECT_EQ(calls, 3);
  cc().seams.editConfig = [](CcConfigRec&, int) { return 0; };
  EXPECT_EQ(cc().Edit(0), 0);
  EXPECT_EQ(cc().GetName(0), "New 1!");
  // With all 30 slots in use Add does nothing and says nothing.
  for (int n = 2; n < kCcSlots; ++n) Define(n, "S" + std::to_string(n));
  calls = 0;
  // Returns non-zero, so an editor opened by mistake would be counted and its record accepted as
  // well.
  cc().seams.editConfig = [&](CcConfigRec&, int) { return ++calls; };
  EXPECT_EQ(cc().Add(), 0);
  EXPECT_EQ(calls, 0);
}

TEST_F(CounterTest, UseCountsFollowPostingDeletingAndTheRebuildAndGuardDeletion) {
  Define(3, "Till");
  std::vector<int32_t> ids;
  for (int d = 2; d < 5; ++d) {
    ids.push_back(CounterSale(3, d));
    ASSERT_GE(ids.back(), 0);
  }
  // An ordinary sale without the counter flag, which must leave the counts alone.
  ASSERT_GE(Add(*std::make_unique<CVoucher>(Trade(kVtSales, Day(0, 6), b.customers[1], b.items[0], -1, 10))), 0);
  EXPECT_EQ(cc().GetUseCount(3), 3);
  EXPECT_EQ(GetI32(FileBytes("cccnt").data(), 12), 3);

  host.ExpectMessage(kMsgCcUsed);
  EXPECT_EQ(cc().Delete(3), 0);
  EXPECT_NE(host.seen().back().text.find("type 'Till'"), std::string::npos);

  // Wrong counts are recounted by the rebuild.
  cc().IncUseCount(3);
  // Slot 3 now reads 4 and the undefined slot 9 reads 1, while the books still hold three counter
  // sales; the recount must lower both.
  cc().IncUseCount(9);
  host.AllowMessage(1443, core::kIdYes);
  host.AllowMessage(1186, core::kIdNo);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(cc().GetUseCount(3), 3);
  EXPECT_EQ(cc().GetUseCount(9), 0);

  // The count has to reach zero first, or Delete would stop at kMsgCcUsed and the format check
  // below would not be reached.
  for (int32_t id : ids) ASSERT_EQ(VouList().Delete(id), 1);
  EXPECT_EQ(cc().GetUseCount(3), 0);
  // A voucher printing format that applies to it still holds it.
  cc().seams.usedByFormat = [](int slot) { return slot == 3 ? 1 : 0; };
  host.ExpectMessage(kMsgCcHasFormat);
  EXPECT_EQ(cc().Delete(3), 0);
  cc().seams.usedByFormat = nullptr;
  host.ExpectMessage(kMsgCcDeleteAsk, core::kIdNo);
  EXPECT_EQ(cc().Delete(3), 0);
  EXPECT_EQ(host.seen().back().text, "Are you sure you want to delete cash counter configuration 'Till' ?");
  host.ExpectMessage(kMsgCcDeleteAsk, core::kIdYes);
  EXPECT_EQ(cc().Delete(3), 1);
  EXPECT_EQ(cc().Get(3), nullptr);
  EXPECT_EQ(cc().Slot(3).name, "Till");  // a freed slot keeps its bytes
  // There is no Save call after the deletion, so the reopen shows that Delete itself wrote the
  // freed slot.
  ASSERT_EQ(Reopen(), 1);
  EXPECT_EQ(cc().Get(3), nullptr);
}

TEST_F(CounterTest, AnAccountAConfigurationNamesCannotBeDeleted) {
  const int disc = b.expenses[0];
  CcConfigRec r = Config("Till");
  r.accDiscount = disc;
  ASSERT_EQ(cc().Put(6, r), 1);
  // The three accounts fill the three roles of a configuration: accSale, drAcc and accDiscount.
  // Each must block the deletion on its own.
  for (int acc : {b.sales, b.banks[0], disc}) {
    host.ExpectMessage(kMsgCcAccUsed);
    EXPECT_EQ(AccList().CanDelete(acc, 1), 0) << acc;
    EXPECT_NE(host.seen().back().text.find("cash counter configuration 'Till'"), std::string::npos);
  }
  EXPECT_EQ(cc().FindByAcc(b.expenses[1]), -1);
  // The freed slot still holds the account numbers, but they no longer tie up the accounts.
  cc().Slot(6).inUse = 0;
  EXPECT_EQ(cc().FindByAcc(disc), -1);
}

// A "ctrcnf" of the wrong length keeps every whole record it holds, is
// copied aside, noted in "rebuild.log" and reported.
TEST_F(CounterTest, ADamagedConfigurationFileIsNotSilentlyEmptied) {
  Define(0, "First");
  Define(4, "Fifth", kCcDefault);
  core::Company().Close(0);
  std::vector<uint8_t> bytes = FileBytes("ctrcnf");
  // Slots 0 to 4 remain whole, so "Fifth" in slot 4 is the last record that can be kept, and it
  // carries the default flag.
  bytes.resize(5 * CcConfigRec::kSize + 40);  // cut inside the sixth record
  WriteFile("ctrcnf", bytes);
  // The counter file still declares 30: keep it consistent with the data.
  plat::RemoveFile(plat::JoinPath(Folder(), "ctrcnf.ctr"));
  host.AllowMessage(1288);
  host.ExpectMessage(kMsgCcDamaged);
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  EXPECT_EQ(cc().GetName(0), "First");
  EXPECT_EQ(cc().GetName(4), "Fifth");
  EXPECT_EQ(cc().GetDefault(), 4);
  // The live file is back to its full 30 records, while the copy set aside keeps the damaged
  // length.
  EXPECT_EQ(FileBytes("ctrcnf").size(), 30 * CcConfigRec::kSize);
  EXPECT_EQ(FileBytes("ctrcnf.bad").size(), 5 * CcConfigRec::kSize + 40);
  const std::vector<uint8_t> log = FileBytes("rebuild.log");
  EXPECT_NE(std::string(log.begin(), log.end()).find("ctrcnf"), std::string::npos);
}

TEST_F(CounterTest, AMissingOrShortCountFileIsMadeAgainAndRecounted) {
  Define(2, "Till");
  ASSERT_GE(CounterSale(2, 3), 0);
  // -1 stands for a removed file, 10 for one of 10 bytes. Slot 2's count lies in bytes 8 to 11, so
  // that cut falls inside it, and the 0x11 filler would show up as a wrong count if it were kept.
  for (int cut : {-1, 10}) {
    core::Company().Close(0);
    const std::string cnt = plat::JoinPath(Folder(), "cccnt");
    if (cut < 0)
      plat::RemoveFile(cnt);
    else
      WriteFile("cccnt", std::vector<uint8_t>(size_t(cut), 0x11));
    host.AllowMessage(1288);
    host.AllowMessage(1443, core::kIdYes);
    host.AllowMessage(1186, core::kIdNo);
    ASSERT_EQ(core::Company().Open(b.folder), 1) << cut;
    EXPECT_EQ(cc().GetUseCount(2), 1) << cut;
    EXPECT_EQ(plat::FileSize(cnt), 120) << cut;
  }
}

}  // namespace
}  // namespace store_test
