// Account lines made from item lines, account replacement in every voucher,
// and the voucher dump with its read-back.
#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "core/company/comphdr.h"
#include "core/host/msgbox.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "exchange/voutools.h"
#include "model/vouchers/store/vouleave.h"
#include "platform/sys/codec.h"
#include "model/groups/grp.h"
#include "model/vouchers/buffer/cook.h"
#include "tests/exchange/txtcmd_fixture.h"

namespace txt_test {
namespace {

using model::AccList;
using model::CVoucher;
using model::VouList;

TEST_F(TxtCmdTest, ItemLinesABAGiveOneAccountLinePerAccount) {
  CVoucher v(core::MakeDate(b.firstMonth, 2));
  v.hdr.type = model::kVtSales;
  v.hdr.party = b.customers[0];
  v.hdr.amtParty = 35;
  const int a = b.sales, bAcc = b.tax;
  const double amts[3] = {10, 20, 5};
  const int accs[3] = {a, bAcc, a};
  for (int i = 0; i < 3; ++i) {
    v.items[size_t(i)].acc = accs[i];
    v.items[size_t(i)].amt = amts[i];
  }
  v.hdr.cISplit = 3;
  ASSERT_EQ(model::MakeAccLines(v), 1);
  ASSERT_EQ(v.hdr.cASplit, 3);
  EXPECT_EQ(v.lines[0].acc, b.customers[0]);
  EXPECT_DOUBLE_EQ(v.lines[0].amt, 35);
  EXPECT_EQ(v.lines[1].acc, a);
  EXPECT_DOUBLE_EQ(v.lines[1].amt, 15);
  EXPECT_EQ(v.lines[2].acc, bAcc);
  EXPECT_DOUBLE_EQ(v.lines[2].amt, 20);
  EXPECT_EQ(v.lines[1].isCoocked, 1);
  EXPECT_EQ(v.lines[2].isCoocked, 1);
}

TEST_F(TxtCmdTest, ItemLinesReplaceAnOldLineZeroByTheHeaderParty) {
  CVoucher v(core::MakeDate(b.firstMonth, 2));
  v.hdr.type = model::kVtSales;
  bookgen::VouGen::Line(v, b.cash, 9);
  bookgen::VouGen::Line(v, b.banks[0], -9);
  v.hdr.party = b.customers[1];
  v.hdr.amtParty = 12;
  v.items[0].acc = b.sales;
  v.items[0].amt = -12;
  v.hdr.cISplit = 1;
  ASSERT_EQ(model::MakeAccLines(v), 1);
  ASSERT_EQ(v.hdr.cASplit, 3);
  EXPECT_EQ(v.lines[0].acc, b.customers[1]);
  EXPECT_DOUBLE_EQ(v.lines[0].amt, 12);
  EXPECT_EQ(v.lines[1].acc, b.sales);
  EXPECT_EQ(v.lines[2].acc, b.banks[0]) << "the old later lines move down";
}

TEST_F(TxtCmdTest, ItemLinesThatWouldNotFitLeaveTheVoucherUnchanged) {
  CVoucher v(0);
  for (int i = 0; i < model::kMaxStoredASplit - 2; ++i) bookgen::VouGen::Line(v, b.cash, 1);
  v.lineDescr[1] = "kept";
  for (int i = 0; i < 3; ++i) {
    v.items[size_t(i)].acc = b.expenses[i % 3];
    v.items[size_t(i)].amt = 1;
  }
  v.hdr.cISplit = 3;
  v.hdr.party = b.customers[0];
  EXPECT_EQ(model::MakeAccLines(v), 0);
  EXPECT_EQ(v.hdr.cASplit, model::kMaxStoredASplit - 2);
  EXPECT_EQ(v.lines[0].acc, b.cash);
  EXPECT_EQ(v.lineDescr[1], "kept");
}

TEST_F(TxtCmdTest, InsertAccLineMovesLinesWithTheirPartsAndStopsAtTheStoreLimit) {
  CVoucher v(0);
  bookgen::VouGen::Line(v, b.cash, 1);
  bookgen::VouGen::Line(v, b.banks[0], -1);
  v.lineDescr[1] = "second";
  v.costSplits[1] = {model::CSplit{1, 2}};
  ASSERT_EQ(model::InsertAccLine(v, 1), 1);
  EXPECT_EQ(v.hdr.cASplit, 3);
  EXPECT_EQ(v.lines[1].acc, -1);
  EXPECT_TRUE(v.lineDescr[1].empty());
  EXPECT_EQ(v.lines[2].acc, b.banks[0]);
  EXPECT_EQ(v.lineDescr[2], "second");
  EXPECT_EQ(v.CostCount(2), 1);
  EXPECT_EQ(model::InsertAccLine(v, 5), 0) << "past the end";
  v.hdr.cASplit = model::kMaxStoredASplit - 1;
  EXPECT_EQ(model::InsertAccLine(v, 0), 1);
  EXPECT_EQ(model::InsertAccLine(v, 0), 0) << "the store's limit reached";
}

class ReplaceTest : public TxtCmdTest {
 protected:
  void AddMix(int n) {
    bookgen::VouGen gen(b, 11);
    CVoucher v(0);
    for (int i = 0; i < n; ++i) {
      gen.Next(v);
      if (VouList().Add(v, {.skipAfterHook = true})) gen.Added(v, VouList().VouCount() - 1);
    }
  }
  // Account lines holding `acc`, per voucher type, read from the vouchers.
  std::map<int, int> LinesOn(int acc) {
    std::map<int, int> out;
    CVoucher v(0);
    for (int32_t id = 0; id < VouList().VouCount(); ++id) {
      if (!VouList().Read(id, v, model::kVpLines)) continue;
      for (int l = 0; l < v.hdr.cASplit; ++l)
        if (v.lines[size_t(l)].acc == acc) ++out[v.hdr.type];
    }
    return out;
  }
  // User 1: may modify the company and lock vouchers, not unlock them.
  static void MakeClerk() {
    core::UserRec& clerk = core::Company().hdr.users[1];
    clerk.inUse = 1;
    clerk.name = "Clerk";
    core::InitUserDefaults(clerk);
    clerk.maskA = core::kRightCompanyModify | core::kRightLockVouchers;
  }
};

TEST_F(ReplaceTest, ReplacementThatLeavesNoPostingEndsWith1450) {
  AddMix(80);
  const int from = b.expenses[0], to = b.expenses[1];
  ASSERT_FALSE(LinesOn(from).empty());
  const int before = LinesOn(to)[model::kVtJournal];
  const int moved = LinesOn(from)[model::kVtJournal];
  host.ExpectMessage(1450);
  exchange::ReplaceAccount(from, to);
  EXPECT_TRUE(LinesOn(from).empty());
  EXPECT_EQ(LinesOn(to)[model::kVtJournal], before + moved);
  EXPECT_EQ(AccList().GetPostingCount(from), 0);
}

TEST_F(ReplaceTest, TheHeadersPartyIsReplacedWithItsLines) {
  AddMix(80);
  const int from = b.customers[0], to = b.customers[1];
  std::vector<int32_t> parties;  // vouchers whose party is `from`
  CVoucher v(0);
  for (int32_t id = 0; id < VouList().VouCount(); ++id)
    if (VouList().Read(id, v, model::kVpHeader) && v.hdr.party == from) parties.push_back(id);
  ASSERT_FALSE(parties.empty());
  host.AllowMessage(1449);
  host.AllowMessage(1450);
  exchange::ReplaceAccount(from, to);
  for (int32_t id : parties) {
    ASSERT_EQ(VouList().Read(id, v, model::kVpLines), 1);
    bool left = false;
    for (int n = 0; n < v.hdr.cASplit; ++n) left = left || v.lines[size_t(n)].acc == from;
    EXPECT_EQ(v.hdr.party, left ? from : to) << "voucher " << id;
  }
}

TEST_F(ReplaceTest, GroupNotAllowedForSalesLeavesTheSalesLinesAnd1449CountsThem) {
  AddMix(80);
  const int capital = b.capital;
  const int capGroup = AccList().GetGroup(capital);
  ASSERT_FALSE(model::GrpList().HasVouBit(capGroup, model::kVtSales, 1));
  const auto before = LinesOn(b.sales);
  ASSERT_GT(before.at(model::kVtSales), 0);
  host.ExpectMessage(1449);
  exchange::ReplaceAccount(b.sales, capital);
  EXPECT_EQ(LinesOn(b.sales).at(model::kVtSales), before.at(model::kVtSales));
  EXPECT_EQ(LinesOn(capital).count(model::kVtSales), 0u);
  const std::string text = host.seen().back().text;
  EXPECT_NE(text.find("not replaced in " + std::to_string(AccList().GetPostingCount(b.sales)) + " voucher"),
            std::string::npos) << text;
  EXPECT_NE(text.find("'Sales Account'"), std::string::npos);
}

// Replace Account moved the lines of vouchers dated inside the locked period
// and said it was "successfully complete". Locked vouchers are left byte for
// byte, the message counts them and the vouchers it changed.
TEST_F(ReplaceTest, ReplaceAccountRewroteVouchersInsideTheLockedPeriod) {
  AddMix(80);
  const int from = b.expenses[0], to = b.expenses[1];
  auto names = [&](const CVoucher& x) {
    for (int n = 0; n < x.hdr.cASplit; ++n)
      if (x.lines[size_t(n)].acc == from) return true;
    return false;
  };
  // Locked up to the date of the middle voucher that names the account.
  std::vector<int32_t> dates;
  CVoucher v(0);
  for (int32_t id = 0; id < VouList().VouCount(); ++id)
    if (VouList().Read(id, v, model::kVpLines) && names(v)) dates.push_back(v.hdr.date);
  ASSERT_GE(dates.size(), 2u);
  std::sort(dates.begin(), dates.end());
  ASSERT_LT(dates.front(), dates.back());
  const int32_t upto = dates[(dates.size() - 1) / 2] < dates.back() ? dates[(dates.size() - 1) / 2] : dates.front();
  core::Company().hdr.lockDate = upto + 1;
  std::map<int32_t, std::vector<model::ASplit>> locked;  // id -> lines
  int unlocked = 0;
  for (int32_t id = 0; id < VouList().VouCount(); ++id) {
    if (!VouList().Read(id, v, model::kVpLines) || !names(v)) continue;
    if (v.hdr.date <= upto) locked[id] = std::vector<model::ASplit>(v.lines.begin(), v.lines.begin() + v.hdr.cASplit);
    else ++unlocked;
  }
  ASSERT_FALSE(locked.empty());
  ASSERT_GT(unlocked, 0);
  host.ExpectMessage(61781);
  exchange::ReplaceAccount(from, to);
  for (const auto& [id, lines] : locked) {
    ASSERT_EQ(VouList().Read(id, v, model::kVpLines), 1);
    ASSERT_EQ(size_t(v.hdr.cASplit), lines.size());
    for (size_t n = 0; n < lines.size(); ++n) EXPECT_TRUE(v.lines[n] == lines[n]) << "voucher " << id << " line " << n;
  }
  for (int32_t id = 0; id < VouList().VouCount(); ++id)
    if (VouList().Read(id, v, model::kVpLines) && v.hdr.date > upto) { EXPECT_FALSE(names(v)) << "voucher " << id; }
  const std::string text = host.seen().back().text;
  EXPECT_EQ(text, core::FormatMsgId(61781, unlocked, int(locked.size()), core::DateText(upto), AccList().GetAccName(from)));
  core::Company().hdr.lockDate = 0;
}

// Replace Account rewrote audited vouchers whoever ran it. For a user who
// may not unlock vouchers they are left as they are, byte for byte, and
// counted with those of the locked period; the administrator replaces them.
TEST_F(ReplaceTest, AuditedVouchersStayForAUserWhoMayNotUnlockThem) {
  AddMix(40);
  core::CCompany& co = core::Company();
  MakeClerk();
  struct Case {
    const char* who;
    int user;
    bool locked;
    int message;  // 0: every voucher replaced (1450)
  } const cases[] = {{"a user who may not unlock vouchers", 1, false, 61965},
                     {"the same with the data locked", 1, true, 61966},
                     {"the administrator", 0, false, 0}};
  const int to = b.expenses[5];
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    const int from = b.expenses[size_t(n++)];
    const std::string name = AccList().GetAccName(from);
    for (int day = 1; day <= 6; ++day) {
      CVoucher j(core::MakeDate(b.firstMonth + 1, day * 4));
      j.hdr.type = model::kVtJournal;
      bookgen::VouGen::Line(j, from, 10 * day);
      bookgen::VouGen::Line(j, b.cash, -10 * day);
      ASSERT_EQ(VouList().Add(j, {.skipAfterHook = true}), 1);
    }
    // The vouchers naming the account in date order: with the lock, the
    // first is locked; of the rest every other one is audited.
    std::vector<std::pair<int32_t, int32_t>> naming;  // date, id
    CVoucher v(0);
    for (int32_t id = 0; id < VouList().VouCount(); ++id) {
      if (!VouList().Read(id, v, model::kVpLines)) continue;
      for (int l = 0; l < v.hdr.cASplit; ++l)
        if (v.lines[size_t(l)].acc == from) {
          naming.push_back({v.hdr.date, id});
          break;
        }
    }
    std::sort(naming.begin(), naming.end());
    ASSERT_GE(naming.size(), 4u);
    co.hdr.lockDate = c.locked ? naming[0].first + 1 : 0;
    std::map<int32_t, std::vector<model::ASplit>> kept;  // id -> lines
    int locked = 0, audited = 0, changed = 0;
    for (size_t i = 0; i < naming.size(); ++i) {
      const int32_t id = naming[i].second;
      ASSERT_EQ(VouList().Read(id, v, model::kVpLines), 1);
      const bool inLock = naming[i].first < co.hdr.lockDate;
      const bool audit = !inLock && i % 2 == 1;
      if (audit) {
        ASSERT_EQ(VouList().SetAudited(id, 1), 1);
      }
      const bool stays = inLock || (audit && c.user != 0);
      if (stays) kept[id] = std::vector<model::ASplit>(v.lines.begin(), v.lines.begin() + v.hdr.cASplit);
      (inLock ? locked : stays ? audited : changed)++;
    }
    ASSERT_GT(audited + (c.user == 0), 0);
    co.curUser = c.user;
    host.ExpectMessage(c.message ? c.message : 1450);
    exchange::ReplaceAccount(from, to);
    co.curUser = 0;
    const std::string upto = core::DateText(co.hdr.lockDate - 1);
    const std::string told = host.seen().back().text;
    if (c.message == 61965) {
      EXPECT_EQ(told, core::FormatMsgId(61965, changed, audited, name));
    } else if (c.message == 61966) {
      EXPECT_EQ(told, core::FormatMsgId(61966, changed, locked, upto, audited, name));
    }
    for (const auto& [id, lines] : kept) {
      ASSERT_EQ(VouList().Read(id, v, model::kVpLines), 1);
      ASSERT_EQ(size_t(v.hdr.cASplit), lines.size());
      for (size_t l = 0; l < lines.size(); ++l) EXPECT_TRUE(v.lines[l] == lines[l]) << "voucher " << id << " line " << l;
    }
    EXPECT_EQ(AccList().GetPostingCount(from) > 0, !kept.empty());
    co.hdr.lockDate = 0;
  }
}

// One audited voucher left alone is told of in the words for one ("1
// audited voucher(s) were left unchanged" was said), with the lock or not.
TEST_F(ReplaceTest, OneAuditedVoucherLeftAloneIsToldOfInTheWordsForOne) {
  core::CCompany& co = core::Company();
  MakeClerk();
  const struct {
    const char* what;
    bool locked;  // a third journal dated inside the lock
    int message;
  } cases[] = {{"unlocked", false, 61974}, {"with a voucher inside the lock", true, 61975}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int from = b.expenses[size_t(n++)], to = b.expenses[5];
    std::vector<int32_t> ids;
    for (int day : {2, 10, 12}) {
      CVoucher j(core::MakeDate(b.firstMonth + 1, day));
      j.hdr.type = model::kVtJournal;
      bookgen::VouGen::Line(j, from, 10 * day);
      bookgen::VouGen::Line(j, b.cash, -10 * day);
      ASSERT_EQ(VouList().Add(j, {.skipAfterHook = true}), 1);
      ids.push_back(VouList().Appended());
    }
    ASSERT_EQ(VouList().SetAudited(ids[1], 1), 1);
    co.hdr.lockDate = c.locked ? core::MakeDate(b.firstMonth + 1, 3) : 0;
    co.curUser = 1;
    host.ExpectMessage(c.message);
    exchange::ReplaceAccount(from, to);
    co.curUser = 0;
    co.hdr.lockDate = 0;
    const std::string told = host.seen().back().text;
    EXPECT_NE(told.find("\n1 audited voucher was left unchanged: you do not have the right to unlock vouchers.\n"),
              std::string::npos)
        << told;
    EXPECT_EQ(told.find("audited voucher(s)"), std::string::npos) << told;
    EXPECT_EQ(told.rfind(std::string("Replace account changed ") + (c.locked ? "1" : "2") + " voucher", 0), 0u) << told;
  }
}

// The command once returned without a word when source and target were the
// same account; it runs (nothing moves) and reports as for any other pair.
TEST_F(ReplaceTest, ReplaceAccountWithTheSameSourceAndTargetRunsAndReports) {
  AddMix(40);
  model::AccRec unused;
  model::CAccList::InitAccRec(unused);
  unused.name = "Unused Capital";
  unused.parent = model::kGrpCapital;
  const int empty = AccList().AddAcc(unused);
  ASSERT_GE(empty, 0);
  struct Case {
    int account;
    int message;
  } const cases[] = {{b.sales, 1449}, {empty, 1450}};
  const auto saved = AccList().dialogs;
  for (const Case& c : cases) {
    SCOPED_TRACE(AccList().GetAccName(c.account));
    const auto before = LinesOn(c.account);
    ASSERT_EQ(before.empty(), c.message == 1450);
    AccList().dialogs.replaceAccount = [&](int& from, int& to) {
      from = to = c.account;
      return true;
    };
    AccList().dialogs.replaceInVouchers = [](int from, int to) { exchange::ReplaceAccount(from, to); };
    host.ExpectMessage(c.message);
    AccList().ReplaceAccCmd();
    EXPECT_EQ(LinesOn(c.account), before);
    const std::string name = "'" + AccList().GetAccName(c.account) + "'";
    ASSERT_FALSE(host.seen().empty());
    EXPECT_NE(host.seen().back().text.find(name), std::string::npos) << host.seen().back().text;
  }
  AccList().dialogs = saved;
}

TEST_F(TxtCmdTest, DumpReadsBackTheSameVoucherAndRefusesDamagedCounts) {
  CVoucher v(core::MakeDate(b.firstMonth, 4));
  v.hdr.type = model::kVtJournal;
  bookgen::VouGen::Line(v, b.expenses[0], 12.5);
  bookgen::VouGen::Line(v, b.cash, -12.5);
  v.costSplits[0] = {model::CSplit{12.5, 7}};
  v.osbSplits[1] = {model::OsbSplit{-3, 1, 2, 3, -1}};
  v.lineCusData[0] = "x\ty";
  v.remark = "r";
  v.note = "a note";
  v.cusData = std::string(3050, 'q');
  v.items[0].item = b.items[0];
  v.items[0].qty = 2;
  v.itemCusData[0] = "i";
  v.newBatch[0] = 1;
  v.hdr.cISplit = 1;
  const std::string path = scratch / "dump";
  model::VouLeaving leaving;  // the fixture's user is the administrator
  const auto out = leaving.Check(v);
  ASSERT_TRUE(out);
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_EQ(exchange::DumpVoucher(f, *out), 1);
  fclose(f);
  CVoucher back(0);
  f = fopen(path.c_str(), "rb");
  ASSERT_EQ(exchange::ReadDumpVoucher(f, back), 1);
  EXPECT_EQ(exchange::ReadDumpVoucher(f, back), 0) << "the end of the file";
  fclose(f);
  f = fopen(path.c_str(), "rb");
  exchange::ReadDumpVoucher(f, back);
  fclose(f);
  EXPECT_EQ(back.hdr, v.hdr);
  EXPECT_EQ(back.lines[0], v.lines[0]);
  EXPECT_EQ(back.costSplits[0], v.costSplits[0]);
  EXPECT_EQ(back.osbSplits[1], v.osbSplits[1]);
  EXPECT_EQ(back.lineCusData[0], "x\ty");
  EXPECT_EQ(back.remark, "r");
  EXPECT_EQ(back.note, "a note");
  EXPECT_EQ(back.cusData, v.cusData);
  EXPECT_EQ(back.items[0], v.items[0]);
  EXPECT_EQ(back.itemCusData[0], "i");
  EXPECT_EQ(back.newBatch[0], 1);
  // A header announcing 101 account lines ends the reading.
  std::string bytes = Read(path);
  uint8_t* p = reinterpret_cast<uint8_t*>(bytes.data());
  plat::PutI32(p, model::VouHdr::kCASplitOff, 101);
  f = fopen(path.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  f = fopen(path.c_str(), "rb");
  EXPECT_EQ(exchange::ReadDumpVoucher(f, back), 0);
  fclose(f);
  EXPECT_EQ(exchange::CheckTodel(), -1);
}

// A journal of two lines with cost splits, an adjustment, every text and
// two item lines with custom values and new-batch flags: every part of the
// dump record.
void FillDumpLayoutVoucher(CVoucher& v, const bookgen::Books& b) {
  v.hdr.type = model::kVtJournal;
  bookgen::VouGen::Line(v, b.expenses[0], 30);
  bookgen::VouGen::Line(v, b.cash, -30);
  v.costSplits[0] = {model::CSplit{10, 3}, model::CSplit{20, 4}};
  v.osbSplits[1] = {model::OsbSplit{-30, 5, 6, 7, -1}};
  v.lineCusData[1] = "line two";
  v.remark = "remark text";
  v.note = "note text";
  v.cusData = "hdr";
  for (int i = 0; i < 2; ++i) {
    v.items[size_t(i)].item = b.items[size_t(i)];
    v.items[size_t(i)].qty = i + 1;
  }
  v.itemCusData[1] = "item two";
  v.newBatch[0] = 1;
  v.newBatch[1] = 0;
  v.newBatch[2] = 1;
  v.hdr.cISplit = 2;
}

// The dump at `path` read back whole: every line, split, adjustment and text
// as `v` was dumped.
void CheckDumpReadBackWhole(const std::string& path, const CVoucher& v) {
  CVoucher back(0);
  FILE* f = fopen(path.c_str(), "rb");
  ASSERT_EQ(exchange::ReadDumpVoucher(f, back), 1);
  fclose(f);
  EXPECT_EQ(back.hdr, v.hdr);
  for (int l = 0; l < 2; ++l) {
    SCOPED_TRACE(l);
    EXPECT_EQ(back.lines[size_t(l)], v.lines[size_t(l)]);
    EXPECT_EQ(back.costSplits[size_t(l)], v.costSplits[size_t(l)]);
    EXPECT_EQ(back.osbSplits[size_t(l)], v.osbSplits[size_t(l)]);
    EXPECT_EQ(back.lineCusData[size_t(l)], v.lineCusData[size_t(l)]);
    EXPECT_EQ(back.items[size_t(l)], v.items[size_t(l)]);
    EXPECT_EQ(back.itemCusData[size_t(l)], v.itemCusData[size_t(l)]);
    EXPECT_EQ(back.newBatch[size_t(l)], v.newBatch[size_t(l)]);
  }
  EXPECT_EQ(back.remark, v.remark);
  EXPECT_EQ(back.note, v.note);
  EXPECT_EQ(back.cusData, v.cusData);
}

// The record's layout read by hand from the bytes, by the offsets and sizes
// the dump format gives (little-endian numbers, fixed text fields, a length
// before each custom values text), not through the reader: a field left out,
// moved or written at another size shifts what follows and fails here.
TEST_F(TxtCmdTest, DumpRecordHoldsEachFieldAtItsPlaceInTheFormat) {
  CVoucher v(core::MakeDate(b.firstMonth, 5));
  FillDumpLayoutVoucher(v, b);
  const std::string path = scratch / "layout";
  model::VouLeaving leaving;  // the fixture's user is the administrator
  const auto out = leaving.Check(v);
  ASSERT_TRUE(out);
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_EQ(exchange::DumpVoucher(f, *out), 1);
  fclose(f);
  const std::string bytes = Read(path);
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t at = 0;
  auto i32 = [&] {
    int32_t n = 0;
    if (at + 4 <= bytes.size()) n = int32_t(uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 | uint32_t(p[at + 3]) << 24);
    at += 4;
    return n;
  };
  auto text = [&](size_t field) {
    std::string t = at + field <= bytes.size() ? std::string(bytes.data() + at, field) : std::string();
    at += field;
    return t.substr(0, t.find('\0'));
  };
  auto counted = [&] {
    const int32_t n = i32();
    if (n == 0) return std::string("<none>");
    std::string t = text(size_t(n));
    EXPECT_EQ(size_t(n), t.size() + 1) << "the length counts the text and its zero";
    return t;
  };
  // The header: 168 bytes, its counts where the header record keeps them.
  at = model::VouHdr::kCASplitOff;
  EXPECT_EQ(i32(), 2);
  at = model::VouHdr::kCISplitOff;
  EXPECT_EQ(i32(), 2);
  at = 168;
  EXPECT_EQ(text(501), "remark text");
  EXPECT_EQ(text(2001), "note text");
  EXPECT_EQ(at, 2670u);
  EXPECT_EQ(counted(), "hdr");
  // Two account line records of 56 bytes, the amount of each at its byte 8.
  const size_t lines = at;
  at = lines + 56 + 8;
  double amt;
  memcpy(&amt, p + at, 8);
  EXPECT_DOUBLE_EQ(amt, -30);
  at = lines + 2 * 56;
  // Line 0: no custom values, two cost splits of 16 bytes, no adjustment.
  EXPECT_EQ(counted(), "<none>");
  EXPECT_EQ(i32(), 2);
  memcpy(&amt, p + at + 16, 8);
  EXPECT_DOUBLE_EQ(amt, 20) << "the second split's amount";
  at += 2 * 16;
  EXPECT_EQ(i32(), 0);
  // Line 1: its custom values, no split, one adjustment of 24 bytes.
  EXPECT_EQ(counted(), "line two");
  EXPECT_EQ(i32(), 0);
  EXPECT_EQ(i32(), 1);
  memcpy(&amt, p + at, 8);
  EXPECT_DOUBLE_EQ(amt, -30);
  at += 24;
  // Two item line records of 96 bytes, the quantity of each at its byte 8.
  memcpy(&amt, p + at + 96 + 8, 8);
  EXPECT_DOUBLE_EQ(amt, 2);
  at += 2 * 96;
  // Per item line: its custom values and four new-batch flags from its own.
  EXPECT_EQ(counted(), "<none>");
  EXPECT_EQ(std::vector<uint8_t>(p + at, p + at + 4), (std::vector<uint8_t>{1, 0, 1, 0}));
  at += 4;
  EXPECT_EQ(counted(), "item two");
  EXPECT_EQ(std::vector<uint8_t>(p + at, p + at + 4), (std::vector<uint8_t>{0, 1, 0, 0}));
  at += 4;
  EXPECT_EQ(at, bytes.size()) << "nothing else in the record";

  // And read back whole: every line, split, adjustment and text as dumped.
  ASSERT_NO_FATAL_FAILURE(CheckDumpReadBackWhole(path, v));
}

// The store check names the first voucher whose reserved header word is
// set, with the word in hex, and reads on past clean ones.
TEST_F(TxtCmdTest, CheckTodelNamesTheFirstVoucherWhoseReservedWordIsSet) {
  bookgen::VouGen gen(b, 11);
  CVoucher v(0);
  while (VouList().VouCount() < 6) {
    gen.Next(v);
    if (VouList().Add(v, {.skipAfterHook = true})) gen.Added(v, VouList().VouCount() - 1);
  }
  EXPECT_EQ(exchange::CheckTodel(), -1);
  EXPECT_TRUE(Shown(0).empty());
  for (const int id : {4, 2}) {
    model::VouHdr h;
    ASSERT_TRUE(VouList().GetHdr(id, h));
    h.todel2 = 0xbeef0 + id;
    core::WriteSection section(core::SectionId::kVoucherMarks);
    ASSERT_TRUE(section.held());
    ASSERT_TRUE(VouList().PutHdr(id, h));
    section.End();
  }
  host.ExpectMessage(0);
  EXPECT_EQ(exchange::CheckTodel(), 2);
  ASSERT_EQ(Shown(0).size(), 1u);
  EXPECT_EQ(Shown(0)[0], "Failed at voucher 2 (todel2:beef2)");
}

// A dump that does not reach the disk whole (a full disk) is a failure,
// not a count of the vouchers handed to the file.
TEST_F(TxtCmdTest, YearDumpOntoAFullDiskReportsFailure) {
  bookgen::VouGen gen(b, 12);
  CVoucher v(0);
  while (VouList().VouCount() < 5) {
    gen.Next(v);
    if (VouList().Add(v, {.skipAfterHook = true})) gen.Added(v, VouList().VouCount() - 1);
  }
  ASSERT_GT(exchange::DumpVouchers(scratch / "dump"), 0);
  EXPECT_EQ(exchange::DumpVouchers("/dev/full"), -1);
}

// The dump's file is one the person names: the company's commit journal
// (or any file of its own) is never it.
TEST_F(TxtCmdTest, YearDumpOverTheCommitJournalWroteIt) {
  bookgen::VouGen gen(b, 12);
  CVoucher v(0);
  while (VouList().VouCount() < 3) {
    gen.Next(v);
    if (VouList().Add(v, {.skipAfterHook = true})) gen.Added(v, VouList().VouCount() - 1);
  }
  const std::string journal = plat::JoinPath(core::Company().FolderPath(), "journal");
  const bool was = plat::FileExists(journal);
  const std::string bytes = was ? testing_support::ReadFileBytes(journal) : "";
  EXPECT_EQ(exchange::DumpVouchers(journal), -1);
  EXPECT_EQ(plat::FileExists(journal), was);
  EXPECT_EQ(was ? testing_support::ReadFileBytes(journal) : "", bytes);
}

// What a voucher means, without what the store gives it (ids, chains,
// numbers): the whole-year dump must carry this across companies.
struct VoucherMeaning {
  int32_t type, date, party;
  double amtParty;
  std::vector<std::pair<int32_t, double>> lines;
  std::vector<std::tuple<int32_t, double, double>> items;
  std::string remark, note;
  bool operator==(const VoucherMeaning&) const = default;
};

std::vector<VoucherMeaning> YearInDateOrder() {
  core::DateRange year;
  core::CurYearRange(year);
  model::VouIter it;
  CVoucher v(0);
  VouList().IterStart(it, year, -1, -1, model::kVpAll, 0);
  std::vector<VoucherMeaning> out;
  while (VouList().IterNext(it, v)) {
    VoucherMeaning m{v.hdr.type, v.hdr.date, v.hdr.party, v.hdr.amtParty, {}, {}, v.remark, v.note};
    for (int l = 0; l < v.hdr.cASplit; ++l) m.lines.emplace_back(v.lines[size_t(l)].acc, v.lines[size_t(l)].amt);
    for (int i = 0; i < v.hdr.cISplit; ++i)
      m.items.emplace_back(v.items[size_t(i)].item, v.items[size_t(i)].qty, v.items[size_t(i)].amt);
    out.push_back(std::move(m));
  }
  return out;
}

TEST_F(ReplaceTest, YearDumpedAndReadIntoAnotherCompanyGivesTheSameVouchers) {
  // Bill adjustments name bills by their row, which the read-back (in date
  // order) need not give them again: the mix here adjusts none.
  bookgen::VouGen gen(b, 5);
  CVoucher v(0);
  for (int i = 0; i < 80; ++i) {
    gen.Next(v);
    bool adjusts = false;
    for (int l = 0; l < v.hdr.cASplit; ++l) adjusts = adjusts || v.OsbCount(l) > 0;
    if (!adjusts && VouList().Add(v, {.skipAfterHook = true})) gen.Added(v, VouList().VouCount() - 1);
  }
  const std::vector<VoucherMeaning> before = YearInDateOrder();
  ASSERT_GT(before.size(), 40u);
  const std::string path = scratch / "voudump";
  ASSERT_EQ(exchange::DumpVouchers(path), int(before.size()));

  // The same chart in a fresh company (the generator is deterministic), no vouchers.
  core::Company().Close(0);
  bookgen::Books other;
  ASSERT_EQ(bookgen::MakeCompany(data.path(), 40, 10, other, withStock), 1);
  ASSERT_NE(other.folder, b.folder);
  ASSERT_EQ(other.customers, b.customers);
  ASSERT_EQ(VouList().VouCount(), 0);
  EXPECT_EQ(exchange::ReadVoucherDump(path), int(before.size()));
  EXPECT_EQ(YearInDateOrder(), before);
  EXPECT_EQ(exchange::ReadVoucherDump(scratch / "none"), -1);
}

}  // namespace
}  // namespace txt_test
