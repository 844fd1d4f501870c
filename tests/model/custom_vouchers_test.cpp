// Custom voucher types: the record layouts and their check, the accounts a
// type names, the type chooser and its memory across a restart, use counts
// through posting, deleting and rebuilding, damaged and missing files, names,
// numbering series, and slots out of range or freed and taken again.
#include <sys/stat.h>

#include <cmath>
#include <cstring>

#include "core/company/global.h"
#include "core/store/recfile.h"
#include "core/company/settings.h"
#include "model/accounts/acc.h"
#include "model/custom/cusfiles.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"
#include "tests/model/custom_fixture.h"

namespace store_test {
namespace {

using namespace model;
using plat::GetF64;
using plat::GetI32;

std::string ReadText(const std::string& path) {
  std::string s(size_t(std::max<int64_t>(plat::FileSize(path), 0)), '\0');
  plat::File f = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  s.resize(f.ReadAt(s.data(), s.size(), 0));
  return s;
}

TEST(CusRecords, FieldsSitAtTheirOffsets) {
  CusVouRec r;
  r.name = "Shop Sale \xE9" + std::string(60, 'x');
  r.inUse = 1;
  r.vouType = kVtSales;
  r.masks[CusVouRec::kMaskICr][49] = 1;
  r.party.acc = 11;
  r.sale.acc = 12;
  r.sale.formula = "a1*2";
  r.sundCount = 3;
  r.sundries[2].acc = 13;
  r.sundries[2].amt = 2.5;
  r.sundries[2].grpList[1] = 0x80000001u;
  r.vNumSer = 40;
  std::vector<uint8_t> b(CusVouRec::kSize, 0xEE);
  r.Store(b.data());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data())), "Shop Sale \xE9" + std::string(39, 'x'));
  EXPECT_EQ(GetI32(b.data(), 52), 1);
  EXPECT_EQ(GetI32(b.data(), 56), kVtSales);
  EXPECT_EQ(b[260 + 49], 1);
  EXPECT_EQ(GetI32(b.data(), 312 + 112), 11);
  EXPECT_EQ(GetI32(b.data(), 672 + 112), 12);
  EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + 672 + 276), "a1*2");
  EXPECT_EQ(GetI32(b.data(), 1032), 3);
  EXPECT_EQ(GetI32(b.data(), 1040 + 2 * 360 + 112), 13);
  EXPECT_EQ(GetF64(b.data(), 1040 + 2 * 360 + 64), 2.5);
  EXPECT_EQ(plat::GetU32(b.data(), 1040 + 2 * 360 + 116 + 4), 0x80000001u);
  EXPECT_EQ(GetI32(b.data(), 8240), 40);
  for (size_t i = 8244; i < CusVouRec::kSize; ++i) ASSERT_EQ(b[i], 0) << i;
  CusVouRec back;
  back.Load(b.data());
  EXPECT_EQ(back.name.size(), kCusNameMax);
  EXPECT_EQ(back.sundCount, 3);
  EXPECT_EQ(back.sundries[2], r.sundries[2]);
  EXPECT_EQ(back.sale, r.sale);

  CusVouRec j;
  j.inUse = 1;
  j.vouType = kVtPayment;
  j.isFixed = 1;
  j.grpLists[CusVouRec::kDrRest][3] = 7;
  j.entryCount = 2;
  j.entries[1].acc = 21;
  j.entries[1].signType = 1;
  j.Store(b.data());
  EXPECT_EQ(GetI32(b.data(), 312), 1);
  EXPECT_EQ(GetI32(b.data(), 444 + 12), 7);
  EXPECT_EQ(GetI32(b.data(), 828), 2);
  EXPECT_EQ(GetI32(b.data(), 832 + 360 + 112), 21);
  EXPECT_EQ(GetI32(b.data(), 832 + 360 + 272), 1);

  // A fresh entry: all zero but the account (chosen at entry), isEditAcc and Fixed.
  CusVouEntry fresh;
  fresh.amt = 9;
  fresh.prompt = "x";
  CCusVou::InitEntry(fresh);
  std::vector<uint8_t> eb(CusVouEntry::kSize);
  fresh.Store(eb.data());
  for (size_t i = 0; i < eb.size(); ++i) {
    const uint8_t want = i == 52 ? 1 : i == 108 ? 1 : (i >= 112 && i < 116) ? 0xFF : 0;
    ASSERT_EQ(eb[i], want) << i;
  }

  CusHist h;
  h.count = 2;
  h.next = 2;
  h.values[1] = std::string(70, 'v');
  std::vector<uint8_t> hb(CusHist::kSize);
  h.Store(hb.data());
  EXPECT_EQ(GetI32(hb.data(), 4), 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(hb.data() + 8 + 61)), std::string(60, 'v'));
  // Counts from a damaged record are clamped.
  plat::PutI32(hb.data(), 0, 1000);
  plat::PutI32(hb.data(), 4, -3);
  h.Load(hb.data());
  EXPECT_EQ(h.count, 40);
  EXPECT_EQ(h.next, 0);

  CusFldDef d;
  d.name = "Weight";
  d.order = 3;
  d.flags = kCffList | kCffNoUpdate;
  d.histId = 9;
  d.type = 6;
  std::vector<uint8_t> db(CusFldDef::kSize);
  d.Store(db.data());
  EXPECT_EQ(GetI32(db.data(), 52), 3);
  EXPECT_EQ(GetI32(db.data(), 56), 6);
  EXPECT_EQ(GetI32(db.data(), 60), 9);
  EXPECT_EQ(GetI32(db.data(), 64), 6);
}

// The record check, case by case: the text is what the error report prints.
TEST_F(CustomTest, RecordCheckOfCustomVouchers) {
  const int deleted = b.expenses[1];
  ASSERT_EQ(AccList().DeleteAcc(deleted), 1);
  const int32_t accounts = AccList().GetRecCount();
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> make;
    std::string text;  // empty = accepted
  };
  const Case cases[] = {
      {"free slot with garbage", [](auto& b) { std::memset(b.data(), 0x7F, b.size()); plat::PutI32(b.data(), 52, 0); }, ""},
      {"no name", [&](auto& b) { auto r = SalesRec(0); r.name = ""; r.Store(b.data()); }, "Bad name ()."},
      {"unterminated name", [&](auto& b) { SalesRec(0).Store(b.data()); std::memset(b.data(), 'n', 52); },
       "Bad name (" + std::string(52, 'n') + ")."},
      {"base type 30", [&](auto& b) { SalesRec(0).Store(b.data()); plat::PutI32(b.data(), 56, 30); }, "vouType OOR (30)."},
      {"21 sundries", [&](auto& b) { SalesRec(20).Store(b.data()); plat::PutI32(b.data(), 1032, 21); }, "sale.cSund OOR (21)."},
      {"-1 sundries", [&](auto& b) { SalesRec(0).Store(b.data()); plat::PutI32(b.data(), 1032, -1); }, "sale.cSund OOR (-1)."},
      {"20 sundries chosen at entry", [&](auto& b) { SalesRec(20).Store(b.data()); }, ""},
      {"sundry account -7", [&](auto& b) { auto r = SalesRec(2); r.sundries[1].acc = -7; r.Store(b.data()); }, "sund acc OOR (-7)."},
      {"sundry account past the table", [&](auto& b) { auto r = SalesRec(1); r.sundries[0].acc = accounts; r.Store(b.data()); },
       "sund acc OOR (" + std::to_string(accounts) + ")."},
      {"party account past the table", [&](auto& b) { auto r = SalesRec(0); r.party.acc = 99999; r.Store(b.data()); },
       "party acc OOR (99999)."},
      {"sundry amount not a number", [&](auto& b) { auto r = SalesRec(1); r.sundries[0].amt = std::nan(""); r.Store(b.data()); },
       "Bad Amt sund amt"},
      {"deleted account (repaired when read)", [&](auto& b) { auto r = SalesRec(1); r.sundries[0].acc = deleted; r.Store(b.data()); }, ""},
      {"21 journal entries", [&](auto& b) { auto r = SalesRec(0); r.vouType = kVtJournal; r.Store(b.data()); plat::PutI32(b.data(), 828, 21); },
       "fa.cEntry OOR (21)."},
      {"non-fixed journal entry past the table", [&](auto& b) {
         CusVouRec r; r.name = "J"; r.inUse = 1; r.vouType = kVtJournal; r.entryCount = 1; r.entries[0].acc = accounts + 5;
         r.Store(b.data()); }, "entry acc OOR (" + std::to_string(accounts + 5) + ")."},
      {"package type", [&](auto& b) { auto r = SalesRec(0); r.vouType = kVtPackage; r.isFixed = 3; r.Store(b.data()); }, ""},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> rec(CusVouRec::kSize, 0);
    c.make(rec);
    core::SetErrInfo("%s", "");
    const int ok = ValidateCusVou(rec.data(), 0, 0, 1);
    EXPECT_EQ(ok, c.text.empty() ? 1 : 0) << c.what;
    if (!c.text.empty()) {
      EXPECT_EQ(std::string(core::GetErrInfo()), c.text) << c.what;
    }
  }
}

TEST_F(CustomTest, AccountsATypeNamesAndTheDeleteCheck) {
  const int third = b.expenses[0], grouped = b.expenses[1], journalAcc = b.expenses[2];
  DefineSales(0, "Shop Sale", kVtSales, {b.tax, -1, third});
  DefineJournal(1, "Adjust", 0, {journalAcc, -1}, kGrpExpIndirect);
  EXPECT_EQ(cv().FindAccUse(third), 0);
  EXPECT_EQ(cv().FindAccUse(journalAcc), 1);  // a journal entry names it, fixed or not
  EXPECT_EQ(cv().FindAccUse(grouped), -1);     // only in a group set
  EXPECT_EQ(cv().FindAccUse(-1), -1);
  host.ExpectMessage(61208);
  EXPECT_EQ(AccList().DeleteAcc(journalAcc), 0);
  EXPECT_NE(host.seen().back().text.find("used in the custom voucher type 'Adjust'"), std::string::npos);
  EXPECT_EQ(AccList().DeleteAcc(grouped), 1);
  // A freed definition names nothing any more.
  cv().Slot(0).inUse = 0;
  EXPECT_EQ(cv().FindAccUse(third), -1);
  EXPECT_EQ(AccList().DeleteAcc(third), 1);
}

// Older data: a definition naming an account deleted before the check
// existed. It opens, reads as "no account" with a note in "rebuild.log", is
// not taken over by a new account in the freed row, and vouchers go on.
TEST_F(CustomTest, ADefinitionNamingADeletedAccountStillOpensAndEnters) {
  const int gone = b.expenses[0];
  ASSERT_EQ(AccList().DeleteAcc(gone), 1);
  CusVouRec r;
  r.name = "Old Sale";
  r.inUse = 1;
  r.vouType = kVtSales;
  r.vNumSer = kVtSales;
  CCusVou::InitEntry(r.party);
  CCusVou::InitEntry(r.sale);
  r.sundCount = 1;
  CCusVou::InitEntry(r.sundries[0]);
  r.sundries[0].acc = gone;
  EXPECT_EQ(cv().PutDef(3, r), 0);  // refused now; older data wrote it raw
  cv().Slot(3) = r;
  ASSERT_EQ(cv().Save(), 1);
  const std::string log = plat::JoinPath(Folder(), "rebuild.log");
  plat::RemoveFile(log);
  ASSERT_EQ(Reopen(), 1);
  ASSERT_NE(cv().GetDef(3), nullptr);
  EXPECT_EQ(cv().GetDef(3)->sundries[0].acc, -1);
  EXPECT_NE(ReadText(log).find("Custom voucher 'Old Sale' named the deleted account"), std::string::npos);

  AccRec fresh;
  CAccList::InitAccRec(fresh);
  fresh.name = "New Expense";
  fresh.parent = kGrpExpIndirect;
  ASSERT_EQ(AccList().AddAcc(fresh), gone);  // the freed row is taken again
  ASSERT_EQ(Reopen(), 1);
  EXPECT_EQ(cv().GetDef(3)->sundries[0].acc, -1);
  EXPECT_EQ(cv().FindAccUse(gone), -1);

  CVoucher v = Trade(kVtSales, Day(0, 3), b.customers[0], b.items[0], -2, 50);
  v.hdr.flags |= kVfCusVou;
  v.hdr.cusVouId = 3;
  ASSERT_GE(Add(v), 0);
  EXPECT_EQ(cv().GetUseCount(3), 1);
}

TEST_F(CustomTest, TheTypeChooserOffersStandardAndRemembersTheChoiceAcrossARestart) {
  int slot = -1;
  EXPECT_EQ(cv().Select(slot), 0);  // nothing in use: nothing asked
  CusVouRec* rec = reinterpret_cast<CusVouRec*>(1);
  ASSERT_EQ(cv().SelectForType(kVtSales, rec, slot), 1);
  EXPECT_EQ(rec, nullptr);
  EXPECT_TRUE(host.picks.empty());

  DefineSales(4, "Zeta Sale", kVtSales, {});
  DefineSales(7, "alpha sale", kVtSales, {});
  DefineSales(1, "Buy", kVtPurchase, {});
  host.ExpectPick({4});
  ASSERT_EQ(cv().SelectForType(kVtSales, rec, slot), 1);
  EXPECT_EQ(rec, cv().GetDef(4));
  EXPECT_EQ(slot, 4);
  ASSERT_EQ(host.picks.size(), 1u);
  EXPECT_EQ(host.picks[0].caption, "Select Custom Type");
  EXPECT_FALSE(host.picks[0].multiple);
  EXPECT_EQ(host.picks[0].rows,
            (std::vector<std::pair<std::string, int32_t>>{{"(Standard)", 10000}, {"alpha sale", 7}, {"Zeta Sale", 4}}));
  EXPECT_EQ(host.picks[0].chosen, std::vector<int32_t>{0});

  // The program ends and starts again: "korvo.cnf" carries the choice.
  ASSERT_EQ(core::Global().SaveCnf(), 1);
  core::Global().cnf = core::ProgCnf::Defaults();
  core::Global().LoadCnf();
  host.ExpectPick({10000});
  ASSERT_EQ(cv().SelectForType(kVtSales, rec, slot), 1);
  EXPECT_EQ(rec, nullptr);
  EXPECT_EQ(host.picks.back().chosen, std::vector<int32_t>{4});
  EXPECT_EQ(core::Global().cnf.LastCusType(kVtSales), 10000);
  // Cancel, or OK with no row, enters nothing.
  host.ExpectPick({}, false);
  EXPECT_EQ(cv().SelectForType(kVtSales, rec, slot), 0);
  host.ExpectPick({});
  EXPECT_EQ(cv().SelectForType(kVtSales, rec, slot), 0);

  // Every type: no "(Standard)" row, its own memory.
  host.ExpectPick({1});
  ASSERT_EQ(cv().SelectForType(-1, rec, slot), 1);
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(host.picks.back().rows,
            (std::vector<std::pair<std::string, int32_t>>{{"alpha sale", 7}, {"Buy", 1}, {"Zeta Sale", 4}}));
  EXPECT_EQ(core::Global().cnf.LastCusType(kVtSales), 10000);
  host.ExpectPick({7});
  ASSERT_EQ(cv().Select(slot), 1);
  EXPECT_EQ(slot, 7);
  EXPECT_EQ(host.picks.back().rows.size(), 3u);

  std::unique_ptr<core::ListboxServer> list = cv().FillList();
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->EntryName(0), "alpha sale");
  EXPECT_EQ(list->IdOfEntry(2), 4);
}

// Use counts against the number of vouchers entered through each type.
TEST_F(CustomTest, UseCountsFollowPostingDeletingAndTheRebuild) {
  DefineSales(2, "Shop Sale", kVtSales, {});
  std::vector<int32_t> ids;
  for (int n = 0; n < 3; ++n) {
    CVoucher v = Trade(kVtSales, Day(0, 2 + n), b.customers[0], b.items[0], -1, 10);
    v.hdr.flags |= kVfCusVou;
    v.hdr.cusVouId = 2;
    ids.push_back(Add(v));
    ASSERT_GE(ids.back(), 0);
  }
  CVoucher plain = Trade(kVtSales, Day(0, 6), b.customers[1], b.items[0], -1, 10);
  ASSERT_GE(Add(plain), 0);
  EXPECT_EQ(cv().GetUseCount(2), 3);
  for (int32_t id : ids) ASSERT_EQ(VouList().Delete(id), 1);
  EXPECT_EQ(cv().GetUseCount(2), 0);

  for (int n = 0; n < 2; ++n) {
    CVoucher v = Trade(kVtSales, Day(1, 2 + n), b.customers[0], b.items[0], -1, 10);
    v.hdr.flags |= kVfCusVou;
    v.hdr.cusVouId = 2;
    ASSERT_GE(Add(v), 0);
  }
  // Wrong counts (a count file from elsewhere) are recounted by the rebuild.
  cv().AddUse(2);
  cv().AddUse(9);
  host.AllowMessage(1443, core::kIdYes);
  host.AllowMessage(1186, core::kIdNo);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(cv().GetUseCount(2), 2);
  EXPECT_EQ(cv().GetUseCount(9), 0);

  // A missing or short "cuscnt" is made again and recounted at the open.
  for (int cut : {-1, 10}) {
    core::Company().Close(0);
    const std::string cnt = plat::JoinPath(Folder(), "cuscnt");
    if (cut < 0)
      plat::RemoveFile(cnt);
    else
      WriteFile("cuscnt", std::vector<uint8_t>(size_t(cut), 0x11));
    host.AllowMessage(1288);
    ASSERT_EQ(core::Company().Open(b.folder), 1) << cut;
    EXPECT_EQ(cv().GetUseCount(2), 2) << cut;
    EXPECT_EQ(plat::FileSize(cnt), int64_t(CCusVou::kCountFileSize)) << cut;
  }
}

TEST_F(CustomTest, ATypesFileThatExistsButDoesNotOpenIsReportedAndKept) {
  DefineSales(0, "Shop Sale", kVtSales, {});
  core::Company().Close(0);
  const std::string path = plat::JoinPath(Folder(), "cusvou");
  plat::RemoveFile(path);
  plat::RemoveFile(path + ".ctr");
  ASSERT_EQ(::mkdir(path.c_str(), 0777), 0);
  host.ExpectMessage(kMsgFileWontOpen);
  EXPECT_EQ(core::Company().Open(b.folder), 0);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // Missing: created with 50 free slots.
  ASSERT_EQ(::rmdir(path.c_str()), 0);
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  EXPECT_EQ(plat::FileSize(path), int64_t(CusVouRec::kSize) * kCusVouSlots);
  EXPECT_EQ(cv().FirstFreeSlot(), 0);
}

TEST_F(CustomTest, NamesAreCheckedAgainstTheOtherDefinitions) {
  DefineSales(4, "Zeta Sale", kVtSales, {});
  DefineSales(5, "Old", kVtSales, {});
  cv().Slot(5).inUse = 0;
  host.ExpectMessage(57684);
  EXPECT_EQ(cv().CheckName("   ", -1), 0);
  EXPECT_EQ(host.seen().back().text, "Name cannot be blank.");
  host.ExpectMessage(61207);
  EXPECT_EQ(cv().CheckName("zeta SALE", -1), 0);
  EXPECT_EQ(host.seen().back().text, "Custom voucher 'zeta SALE' already present.");
  EXPECT_EQ(cv().CheckName("zeta sale", 4), 1);
  EXPECT_EQ(cv().CheckName("old", -1), 1);  // a freed slot's name is free
  EXPECT_EQ(cv().Find("ZETA sale", kVtSales), 4);
  EXPECT_EQ(cv().Find("Zeta Sale", kVtPurchase), -1);
  EXPECT_EQ(cv().Find("Old", -1), -1);
  // Windows-1252 letters are not folded: these are two names.
  DefineSales(6, "Caf\xE9 Sale", kVtSales, {});
  EXPECT_EQ(cv().CheckName("CAF\xC9 SALE", -1), 1);
  host.ExpectMessage(61207);
  EXPECT_EQ(cv().CheckName("caf\xE9 sale", -1), 0);
}

TEST_F(CustomTest, TheCustomVouchersDialogsChangesAreSavedWhateverItsResult) {
  EXPECT_EQ(FileBytes("cuscnt"), std::vector<uint8_t>(200, 0));  // as created
  cv().dialogs.customVouchers = [](CCusVou& types) {
    CusVouRec r;
    r.name = "Added In The List";
    r.inUse = 1;
    r.vouType = kVtReceipt;
    r.vNumSer = kVtReceipt;
    types.PutDef(types.FirstFreeSlot(), r);
  };
  cv().OnCustomVouchers();
  ASSERT_EQ(Reopen(), 1);
  EXPECT_EQ(cv().Find("added in the list", kVtReceipt), 0);
}

TEST_F(CustomTest, SlotsOutOfRangeAndSlotsTakenAgain) {
  const std::vector<uint8_t> before = FileBytes("cuscnt");
  for (int n : {-1, 50, 1000}) {
    EXPECT_EQ(cv().GetDef(n), nullptr) << n;
    EXPECT_EQ(cv().GetName(n), "") << n;
    EXPECT_EQ(cv().GetUseCount(n), 0) << n;
    cv().AddUse(n);
    cv().RemoveUse(n);
    VouList().hooks.cusVouUse(n, 1);
    EXPECT_EQ(cv().PutDef(n, CusVouRec{}), 0) << n;
  }
  EXPECT_EQ(FileBytes("cuscnt"), before);

  // Counts beyond the bounds are held by every writer.
  CusVouRec r;
  r.name = std::string(70, 'N');
  r.inUse = 1;
  r.vouType = kVtSales;
  r.vNumSer = kVtSales;
  r.sundCount = 25;
  for (CusVouEntry& e : r.sundries) CCusVou::InitEntry(e);
  CCusVou::InitEntry(r.party);
  CCusVou::InitEntry(r.sale);
  ASSERT_EQ(cv().PutDef(6, r), 1);
  ASSERT_EQ(cv().Save(), 1);
  ASSERT_EQ(Reopen(), 1);
  ASSERT_NE(cv().GetDef(6), nullptr);
  EXPECT_EQ(cv().GetDef(6)->sundCount, 20);
  EXPECT_EQ(cv().GetName(6), std::string(50, 'N'));

  // Freed, then taken by a new definition: the old one is gone everywhere.
  DefineSales(0, "First", kVtSales, {b.tax});
  cv().Slot(0).inUse = 0;
  ASSERT_EQ(cv().Save(), 1);
  EXPECT_EQ(cv().FirstFreeSlot(), 0);
  EXPECT_EQ(cv().FindAccUse(b.tax), -1);
  DefineJournal(cv().FirstFreeSlot(), "Second", 1, {b.capital});
  ASSERT_EQ(Reopen(), 1);
  EXPECT_EQ(cv().GetName(0), "Second");
  EXPECT_EQ(cv().Find("First", -1), -1);
  EXPECT_EQ(cv().GetDef(0)->Family(), kCvfJournal);
  EXPECT_EQ(cv().GetDef(0)->entries[0].acc, b.capital);
}

TEST_F(CustomTest, TheNumberingSeriesOfATypeNumbersItsVouchersAndStays) {
  VNum().editDialog = [](VNumSer& s) {
    s.name = "Shop Series";
    s.format = "SH/#0";
    return 1;
  };
  const int series = VNum().AddSeries(kVtSales);
  VNum().editDialog = nullptr;
  ASSERT_GE(series, 24);
  DefineSales(2, "Shop Sale", kVtSales, {});
  cv().Slot(2).vNumSer = series;
  ASSERT_EQ(cv().Save(), 1);
  CVoucher v = Trade(kVtSales, Day(0, 2), b.customers[0], b.items[0], -1, 10);
  v.hdr.flags |= kVfCusVou;
  v.hdr.cusVouId = 2;
  EXPECT_EQ(VNum().SeriesOf(v), series);
  const int32_t id = Add(v);
  ASSERT_GE(id, 0);
  CVoucher r(0);
  ASSERT_EQ(VouList().Read(id, r, kVpHeader), 1);
  EXPECT_EQ(std::string(r.hdr.vNum), "SH/1");
  EXPECT_EQ(cv().FindBySeries(series), 2);
  host.ExpectMessage(61227);
  EXPECT_EQ(VNum().DeleteSeries(series), 0);
  EXPECT_NE(host.seen().back().text.find("used in custom voucher 'Shop Sale'"), std::string::npos);
}

// A definition the record check refuses (no name, a base type outside 0-23,
// an account past the table, an amount that is not a number) or that names a
// deleted account used to be stored, and the next save ended the program.
TEST_F(CustomTest, PutDefOfADefinitionTheRecordCheckRefusesEndedTheProgramAtTheNextSave) {
  const int gone = b.expenses[0];
  ASSERT_EQ(AccList().DeleteAcc(gone), 1);
  DefineSales(5, "Kept", kVtSales, {b.tax});
  const CusVouRec kept = *cv().GetDef(5);
  auto good = [] { return SalesRec(1); };
  struct Case {
    const char* what;
    std::function<void(CusVouRec&)> spoil;
  };
  const Case cases[] = {
      {"no name", [](CusVouRec& r) { r.name = ""; }},
      {"base type 40", [](CusVouRec& r) { r.vouType = 40; }},
      {"base type -2", [](CusVouRec& r) { r.vouType = -2; }},
      {"sundry account past the table", [](CusVouRec& r) { r.sundries[0].acc = 999999; }},
      {"party account -5", [](CusVouRec& r) { r.party.acc = -5; }},
      {"sundry amount not a number", [](CusVouRec& r) { r.sundries[0].amt = std::nan(""); }},
      {"sundry account deleted", [&](CusVouRec& r) { r.sundries[0].acc = gone; }},
      {"journal entry account deleted", [&](CusVouRec& r) {
         r.vouType = kVtJournal;
         r.entryCount = 1;
         CCusVou::InitEntry(r.entries[0]);
         r.entries[0].acc = gone;
       }},
  };
  for (const Case& c : cases) {
    CusVouRec r = good();
    c.spoil(r);
    EXPECT_EQ(cv().PutDef(5, r), 0) << c.what;
    EXPECT_EQ(cv().GetDef(5)->name, kept.name) << c.what;
  }
  ASSERT_EQ(cv().Save(), 1);
  // A free slot is stored whatever it holds; a sound definition is stored.
  CusVouRec freed = good();
  freed.inUse = 0;
  freed.vouType = 40;
  EXPECT_EQ(cv().PutDef(7, freed), 1);
  EXPECT_EQ(cv().PutDef(8, good()), 1);
  ASSERT_EQ(cv().Save(), 1);
  ASSERT_EQ(Reopen(), 1);
  EXPECT_EQ(cv().GetName(5), "Kept");
  EXPECT_EQ(cv().GetName(8), "Shop");
}

// The "Custom Vouchers" dialog's changes that the disk refused were kept in
// memory without a word, and were gone at the next open.
TEST_F(CustomTest, ARefusedSaveOfTheCustomVouchersDialogWentUnreported) {
  DefineSales(2, "Kept", kVtSales, {});
  const std::string blocker = plat::JoinPath(Folder(), "cusvou.$$$");
  ASSERT_EQ(::mkdir(blocker.c_str(), 0777), 0);
  cv().dialogs.customVouchers = [](CCusVou& types) {
    CusVouRec r;
    r.name = "Added";
    r.inUse = 1;
    r.vouType = kVtReceipt;
    r.vNumSer = kVtReceipt;
    ASSERT_EQ(types.PutDef(0, r), 1);
    types.Slot(2).inUse = 0;
  };
  host.ExpectMessage(kMsgNotSaved);
  cv().OnCustomVouchers();
  EXPECT_NE(host.seen().back().text.find("'cusvou'"), std::string::npos);
  EXPECT_EQ(cv().GetDef(0), nullptr);
  EXPECT_EQ(cv().GetName(2), "Kept");
  ASSERT_EQ(::rmdir(blocker.c_str()), 0);
  cv().dialogs.customVouchers = nullptr;
  cv().OnCustomVouchers();  // nothing to report now
  ASSERT_EQ(Reopen(), 1);
  EXPECT_EQ(cv().GetName(2), "Kept");
}

// A name longer than 50 characters passed the name check and was cut when
// stored, into the name of another type: two types answered to one name.
TEST_F(CustomTest, ALongTypeNameWasCutIntoTheNameOfAnotherType) {
  const std::string fifty(50, 'T');
  DefineSales(1, fifty, kVtSales, {});
  host.ExpectMessage(61207);
  EXPECT_EQ(cv().CheckName(fifty + "-second", -1), 0);
  EXPECT_EQ(cv().CheckName(fifty + "-second", 1), 1);
  CusVouRec r = SalesRec(0);
  r.name = fifty + "-second";
  EXPECT_EQ(cv().PutDef(2, r), 0);
  EXPECT_EQ(cv().GetDef(2), nullptr);
  EXPECT_EQ(cv().PutDef(1, r), 1);  // its own slot may keep the name
  r.name = "t" + fifty.substr(1) + "x";
  EXPECT_EQ(cv().PutDef(3, r), 0);  // equal without case once cut
}

}  // namespace
}  // namespace store_test
