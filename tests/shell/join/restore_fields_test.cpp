// Restoring archives of a company korvo made, one field of its tables put
// outside its rules in each: the custom voucher types (amount types, bases,
// formulas, rounding steps, numbering series, sundry counts), vouchers
// naming a custom type, a cash counter configuration, a party or a line's
// master of the wrong kind, masters' names, the user blocks, user 0's
// shortcut sets and skin, and the header's fields. Into an empty data folder
// and over the company: each is refused or asked about with the field named,
// before any word of work done here, never restored in silence; No (the
// default) leaves every file as it was. A skin file the program's folder
// lacks is no such field: restored without a question. Users within their
// rules but other than those here are asked about by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/company/comphdr.h"
#include "core/store/section.h"
#include "model/accounts/accrec.h"
#include "model/custom/cusrec.h"
#include "model/custom/cusvou.h"
#include "model/vouchers/buffer/vourec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/codec.h"
#include "testdata/books_gen.h"
#include "tests/exchange/bkup_fixture.h"
#include "tests/shell/join/staged_restore.h"
#include "tests/shell/program_fixture.h"

namespace restore_fields_test {

using bkup_test::Snapshot;
using staged_restore::F64;
using staged_restore::Garbage;
using staged_restore::I32;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

constexpr int kDamaged = 61313, kRestored = 61321, kAskChanges = 61625, kWorkAfter = 61700, kRefused = 61701,
              kAsked = 61705;
constexpr int kShop = 2;  // the slot of the custom voucher type "Shop Sale"

// Where a field of the company's files lies.
size_t Sundry(int n, size_t field) {
  return kShop * model::CusVouRec::kSize + model::CusVouRec::kSundriesOff + model::CusVouEntry::kSize * size_t(n) +
         field;
}
size_t User(int u, size_t field) { return core::CompHdr::kUsersOffset + core::UserRec::kSize * size_t(u) + field; }
size_t User0(size_t field) { return User(0, field); }

// One change to the company copied aside: `bytes` over the file at `at`.
struct Patch {
  std::string file;
  size_t at;
  std::string bytes;
};

// The records of the company the fixture made that rows change.
struct Ids {
  int32_t viaShop;      // the sale entered through "Shop Sale"
  int32_t plain;        // a voucher of another type, of no custom type
  int32_t name3;        // the party "Customer 3"
  int32_t rent;         // the account "Rent"
  int32_t customer;     // the party "Customer 2"
  int32_t item;         // the item "Item"
  int32_t repairs;      // the service "Repairs"
  int32_t service;      // a service voucher: its head on line 0, its party on line 1
  int32_t contra;       // a contra from the bank to cash
  size_t serviceLine0;  // where the master of the service voucher's first line lies in "asplit"
};

struct Row {
  const char* label;  // the test's name
  std::function<std::vector<Patch>(const Ids&)> patches;
  int msg;            // kRefused, kAsked or kDamaged
  const char* said;   // in the message
};

class RestoreFieldsFixture : public staged_restore::StagedRestoreTest {
 protected:
  std::string CompanyName() const override { return "Field Traders"; }

  // Accounts, the custom voucher type "Shop Sale" (a tax sundry based on the
  // sale, then a rounding sundry), a sale through it and vouchers of the mix.
  void AddBooks() override {
    b.folder = folder;
    b.firstMonth = core::Company().hdr.firstMonth;
    {
      core::WriteSection section(core::SectionId::kAccount);
      ASSERT_TRUE(section.held());
      b.sales = bookgen::AddLedgerAccount("Sales Account", model::kGrpSales);
      b.purchase = bookgen::AddLedgerAccount("Purchase Account", model::kGrpPurchase);
      b.tax = bookgen::AddLedgerAccount("Output Tax", model::kGrpTaxes);
      b.capital = bookgen::AddLedgerAccount("Capital", model::kGrpCapital);
      b.banks.push_back(bookgen::AddLedgerAccount("Bank", model::kGrpBank));
      b.expenses.push_back(bookgen::AddLedgerAccount("Rent", model::kGrpExpIndirect));
      b.customers.push_back(bookgen::AddLedgerAccount("Customer 2", model::kGrpDebtors));
      b.customers.push_back(bookgen::AddLedgerAccount("Customer 3", model::kGrpDebtors));
      b.suppliers.push_back(bookgen::AddLedgerAccount("Supplier", model::kGrpCreditors));
      b.items.push_back(bookgen::AddLedgerAccount("Item", model::kGrpItems));
      repairs = bookgen::AddLedgerAccount("Repairs", model::kGrpService);
    }
    ASSERT_NO_FATAL_FAILURE(AddServiceAndContra());
    model::CusVouRec shop;
    shop.name = "Shop Sale";
    shop.inUse = 1;
    shop.vouType = model::kVtSales;
    shop.vNumSer = model::kVtSales;
    model::CCusVou::InitEntry(shop.party);
    model::CCusVou::InitEntry(shop.sale);
    shop.sundCount = 2;
    model::CusVouEntry& tax = shop.sundries[0];
    model::CCusVou::InitEntry(tax);
    tax.prompt = "Tax";
    tax.acc = b.tax;
    tax.amtType = 2;
    tax.mulFactor = 0.1;
    tax.signType = 1;
    model::CusVouEntry& round = shop.sundries[1];
    model::CCusVou::InitEntry(round);
    round.prompt = "Round Off";
    round.acc = b.expenses[0];
    round.amtType = 3;
    round.roundTo = 1;
    round.signType = 2;
    ASSERT_EQ(model::CusVou().PutDef(kShop, shop), 1);
    ASSERT_EQ(model::CusVou().Save(), 1);
    bookgen::VouGen gen(b, 7);
    model::CVoucher v(0);
    bool shopSale = false;
    for (int i = 0; i < 60 && model::VouList().VouCount() < 12; ++i) {
      gen.Next(v);
      const bool sale = v.hdr.type == model::kVtSales && !shopSale;
      if (sale) {
        v.hdr.flags |= model::kVfCusVou;
        v.hdr.cusVouId = kShop;
      }
      if (!model::VouList().Add(v, {.skipAfterHook = true})) continue;
      gen.Added(v, model::VouList().VouCount() - 1);
      if (sale) {
        shopSale = true;
        viaShop = model::VouList().VouCount() - 1;
      } else if (v.hdr.type != model::kVtSales && plain < 0) {
        plain = model::VouList().VouCount() - 1;
      }
    }
    ASSERT_GE(viaShop, 0);
    ASSERT_GE(plain, 0);
  }

  // A service voucher (its head on line 0, its party on line 1) and a
  // contra from the bank to cash (its party its first line's account).
  void AddServiceAndContra() {
    const int32_t first = core::Company().hdr.firstMonth;
    model::CVoucher v(0);
    model::CVouList::InitVoucher(v);
    v.hdr.type = model::kVtService;
    v.hdr.date = core::MakeDate(first, 4);
    v.hdr.next = -1;
    bookgen::VouGen::Line(v, repairs, 40);
    bookgen::VouGen::Line(v, b.customers[1], 0);
    ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
    service = model::VouList().VouCount() - 1;
    model::CVouList::InitVoucher(v);
    v.hdr.type = model::kVtContra;
    v.hdr.date = core::MakeDate(first, 5);
    v.hdr.next = -1;
    bookgen::VouGen::Line(v, 0, 25);
    bookgen::VouGen::Line(v, b.banks[0], -25);
    v.hdr.party = 0;
    ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
    contra = model::VouList().VouCount() - 1;
  }

  // The company copied aside with `patches` made, and backed up from there
  // by the program's own backup.
  void BackUpPatched(const std::vector<Patch>& patches) {
    ASSERT_TRUE(BackUpChanged([&patches](const std::string& staged) {
      for (const Patch& p : patches)
        if (!staged_restore::Patch(p.file, p.at, p.bytes)(staged)) {
          ADD_FAILURE() << p.file << " is too short for the change";
          return false;
        }
      return true;
    }));
  }

  Ids RecordIds() const {
    const std::string vl = ReadFileBytes(plat::JoinPath(Sound(), "voulist"));
    model::VouHdr h;
    h.Load(reinterpret_cast<const uint8_t*>(vl.data()) + size_t(service) * model::kVouHdrSize);
    return {viaShop, plain,   b.customers[1], b.expenses[0], b.customers[0], b.items[0], repairs,
            service, contra, size_t(h.firstASplit) * model::kASplitSize + model::ASplit::kAccOff};
  }

  bookgen::Books b;
  int32_t viaShop = -1;  // the sale entered through "Shop Sale"
  int32_t plain = -1;    // a voucher of another type, of no custom type
  int32_t repairs = -1, service = -1, contra = -1;
};

// Each field outside its rule; the patches are made over the records the
// fixture added.
std::vector<Patch> CusVou(size_t at, const std::string& bytes) { return {{"cusvou", at, bytes}}; }
size_t Shop(size_t field) { return kShop * model::CusVouRec::kSize + field; }
size_t Flags(int32_t id) { return size_t(id) * model::kVouHdrSize + model::VouHdr::kFlagsOff; }
size_t Party(int32_t id) { return size_t(id) * model::kVouHdrSize + model::VouHdr::kPartyOff; }
size_t IdOf(int32_t id) { return size_t(id) * model::kVouHdrSize + model::VouHdr::kCusVouIdOff; }
size_t Row0(int32_t row) { return size_t(row) * model::kAccRecSize; }
using E = model::CusVouEntry;
const double kNan = std::numeric_limits<double>::quiet_NaN();
const std::string kFormula = std::string("((((a99999/0)*1e308") + std::string(51 - 19, '\0');

const Row kRows[] = {
    {"sundry amount type 77", [](const Ids&) { return CusVou(Sundry(0, E::kAmtTypeOff), I32(77)); }, kAsked,
     "custom voucher type 'Shop Sale', sundry entry 1 'Tax': its amount type is 77, none of 0 to 4"},
    {"sundry based on 9999", [](const Ids&) { return CusVou(Sundry(0, E::kBasedOnOff), I32(9999)); }, kAsked,
     "sundry entry 1 'Tax': its base is 9999, none of 0 to 22"},
    {"formula of brackets",
     [](const Ids&) {
       return std::vector<Patch>{{"cusvou", Sundry(0, E::kBasedOnOff), I32(22)},
                                 {"cusvou", Sundry(0, E::kFormulaOff), kFormula}};
     },
     kAsked, "sundry entry 1 'Tax': its formula cannot be worked out: '(' is not a number, a name or one of + - * /"},
    {"formula naming its own entry",
     [](const Ids&) {
       return std::vector<Patch>{{"cusvou", Sundry(1, E::kAmtTypeOff), I32(2)},
                                 {"cusvou", Sundry(1, E::kBasedOnOff), I32(22)},
                                 {"cusvou", Sundry(1, E::kFormulaOff), std::string("a1 + a2\0", 8)}};
     },
     kAsked, "sundry entry 2 'Round Off': its formula cannot be worked out: 'a2' names no entry before its own"},
    {"formula of 51 bytes 0xff",
     [](const Ids&) {
       return std::vector<Patch>{{"cusvou", Sundry(0, E::kBasedOnOff), I32(22)},
                                 {"cusvou", Sundry(0, E::kFormulaOff), std::string(51, '\xff')}};
     },
     kRefused, "custom voucher type 'Shop Sale': sundry entry 1 has a formula without its end"},
    {"rounding step not a number", [](const Ids&) { return CusVou(Sundry(1, E::kRoundToOff), F64(kNan)); }, kAsked,
     "sundry entry 2 'Round Off': its rounding step is not a number"},
    {"rounding step 0", [](const Ids&) { return CusVou(Sundry(1, E::kRoundToOff), F64(0)); }, kAsked,
     "sundry entry 2 'Round Off': its rounding step is 0"},
    {"number series 2^31-1", [](const Ids&) { return CusVou(Shop(model::CusVouRec::kVNumSerOff), I32(2147483647)); },
     kAsked, "custom voucher type 'Shop Sale', its numbering series (2147483647) is no series of Sales vouchers"},
    {"21 sundries", [](const Ids&) { return CusVou(Shop(model::CusVouRec::kSundCountOff), I32(21)); }, kDamaged,
     "'cusvou'"},
    {"a voucher naming custom type 9999",
     [](const Ids& r) { return std::vector<Patch>{{"voulist", IdOf(r.viaShop), I32(9999)}}; }, kRefused,
     "names custom voucher type 9999, which the company does not hold"},
    {"a voucher naming a custom type of sales",
     [](const Ids& r) {
       return std::vector<Patch>{{"voulist", Flags(r.plain), I32(int32_t(model::kVfCusVou))},
                                 {"voulist", IdOf(r.plain), I32(kShop)}};
     },
     kRefused, "names custom voucher type 2, which is a type of other vouchers"},
    {"a voucher naming counter set-up 9999",
     [](const Ids& r) {
       return std::vector<Patch>{{"voulist", Flags(r.plain), I32(int32_t(model::kVfCcVou))},
                                 {"voulist", IdOf(r.plain), I32(9999)}};
     },
     kRefused, "names cash counter configuration 9999, which the company does not hold"},
    {"a voucher naming party 99999",
     [](const Ids& r) { return std::vector<Patch>{{"voulist", Party(r.service), I32(99999)}}; }, kRefused,
     "names a party (99999) the company does not hold"},
    {"a contra given a party",
     [](const Ids& r) { return std::vector<Patch>{{"voulist", Party(r.contra), I32(r.customer)}}; }, kRefused,
     "is given a party that none of its lines names"},
    {"a voucher's party an item",
     [](const Ids& r) { return std::vector<Patch>{{"voulist", Party(r.service), I32(r.item)}}; }, kRefused,
     "names item 'Item' as its party, where an account or a party belongs"},
    {"a voucher's party a service",
     [](const Ids& r) { return std::vector<Patch>{{"voulist", Party(r.service), I32(r.repairs)}}; }, kRefused,
     "names service 'Repairs' as its party"},
    {"a line naming an item",
     [](const Ids& r) { return std::vector<Patch>{{"asplit", r.serviceLine0, I32(r.item)}}; }, kRefused,
     "has a line naming item 'Item' where an account belongs"},
    {"two accounts of one name",
     [](const Ids& r) { return std::vector<Patch>{{"accounts", Row0(r.rent), std::string("CAPITAL\0", 8)}}; },
     kRefused, "two masters of one kind are named 'CAPITAL': account 'CAPITAL'"},
    {"an account name of 51 bytes 0xff",
     [](const Ids& r) { return std::vector<Patch>{{"accounts", Row0(r.rent), std::string(51, '\xff')}}; }, kRefused,
     "has a name without its end"},
    {"an account with an empty name",
     [](const Ids& r) { return std::vector<Patch>{{"accounts", Row0(r.rent), std::string(1, '\0')}}; }, kRefused,
     "has no name"},
    {"an account named in blanks",
     [](const Ids& r) { return std::vector<Patch>{{"accounts", Row0(r.rent), std::string("   \0", 4)}}; }, kRefused,
     "has no name"},
    {"'Customer 2 ' beside 'Customer 2'",
     [](const Ids& r) { return std::vector<Patch>{{"accounts", Row0(r.name3), std::string("Customer 2 \0", 12)}}; },
     kAsked, "party 'Customer 2 ': its name ends in blanks, so it shows as 'Customer 2', the name of another"},
    {"user 0's shortcut set 9999", [](const Ids&) { return std::vector<Patch>{{"company", User0(368), I32(9999)}}; },
     kAsked, "user 'Admin': its current shortcut set is 9999, none of the ten"},
    {"user 0's shortcut set -5", [](const Ids&) { return std::vector<Patch>{{"company", User0(368), I32(-5)}}; },
     kAsked, "user 'Admin': its current shortcut set is -5"},
    {"a shortcut button of hot key 9999",
     [](const Ids&) { return std::vector<Patch>{{"company", User0(372 + 116 * 2 + 52 + 4), I32(9999)}}; }, kAsked,
     "user 'Admin': shortcut set 3, button 2 names hot key 9999, none of 1 to 152"},
    {"user 0's skin -7", [](const Ids&) { return std::vector<Patch>{{"company", User0(328), I32(-7)}}; }, kAsked,
     "user 'Admin': its skin is -7, none KORVO has"},
    {"user 0's rights garbage",
     [](const Ids&) { return std::vector<Patch>{{"company", User0(40), std::string(10, '\xee')}}; }, kRefused,
     "the rights of user 'Admin' are not rights the program gives"},
    {"user 8 neither in use nor free",
     [](const Ids&) { return std::vector<Patch>{{"company", User(7, 320), I32(7)}}; }, kRefused,
     "user 8 is neither in use nor free"},
    {"two users of one name",
     [](const Ids&) {
       return std::vector<Patch>{{"company", User(1, 0), std::string("ADMIN\0", 6)}, {"company", User(1, 320), I32(1)}};
     },
     kRefused, "two users are named 'ADMIN'"},
    {"a user of no name",
     [](const Ids&) {
       return std::vector<Patch>{{"company", User(1, 0), std::string(1, '\0')}, {"company", User(1, 320), I32(1)}};
     },
     kRefused, "user 2 has no name"},
    {"header bytes 1000-1400 garbage", [](const Ids&) { return std::vector<Patch>{{"company", 1000, Garbage(400)}}; },
     kRefused, "user 'Admin': shortcut set 4 has a name without its end"},
    {"the company's name without its end",
     [](const Ids&) { return std::vector<Patch>{{"company", 17, std::string(50, 'N')}}; }, kRefused,
     "the company's name has no end"},
    {"decimal digits 99", [](const Ids&) { return std::vector<Patch>{{"company", 316, I32(99)}}; }, kAsked,
     "the company's decimal digits are 99, none of 0 to 4"},
    {"date format 7", [](const Ids&) { return std::vector<Patch>{{"company", 83420, I32(7)}}; }, kAsked,
     "the date format is 7, neither 0 (day first) nor 1 (month first)"},
    {"numbering month 9999", [](const Ids&) { return std::vector<Patch>{{"company", 83424, I32(9999)}}; }, kAsked,
     "the month numbering years start in is 9999, none of 0 (January) to 11 (December)"},
    {"ageing slabs falling", [](const Ids&) { return std::vector<Patch>{{"company", 83340 + 4, I32(20)}}; }, kAsked,
     "the ageing of bills' slab 2 is 20 days, not above 0 and above the slab before"},
};

// Each row a test of its own, named after its label.
std::string TestName(const ::testing::TestParamInfo<Row>& info) {
  std::string name;
  for (const char* c = info.param.label; *c; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    else if (*c == '-' && std::isdigit(static_cast<unsigned char>(c[1]))) name += "minus";
    else if (!name.empty() && name.back() != '_') name += '_';
  }
  return name;
}

class RestoreFieldsTest : public RestoreFieldsFixture, public ::testing::WithParamInterface<Row> {};

TEST_P(RestoreFieldsTest, FieldOutsideItsRuleIsRefusedOrAskedByNameAndNoKeepsEveryFile) {
  const Row& row = GetParam();
  SCOPED_TRACE(row.label);
  ASSERT_NO_FATAL_FAILURE(BackUpPatched(row.patches(RecordIds())));
  // Over the company here, then into a data folder without it.
  for (const bool over : {true, false}) {
    SCOPED_TRACE(over ? "over the company" : "into an empty folder");
    std::string out;
    if (!over) {
      ASSERT_EQ(testing_support::RunTool({"rm", "-rf", comp}, out), 0) << out;
    }
    const auto before = Snapshot(data);
    testing_support::ScriptedHost answers;
    answers.ExpectMessage(row.msg, core::kIdNo);
    EXPECT_EQ(bkup.Restore(), 0);
    ASSERT_EQ(answers.MessageIds(), std::vector<int>{row.msg});
    const auto& told = answers.seen()[0];
    EXPECT_NE(told.text.find(row.said), std::string::npos) << told.text;
    if (row.msg == kAsked) {
      EXPECT_EQ(told.style & core::kMbDefButton2, core::kMbDefButton2) << "Enter answers No";
      EXPECT_NE(told.text.find("'Field Traders'"), std::string::npos) << told.text;
      // An earlier build wrote some of these (formulas): not "never written".
      EXPECT_EQ(told.text.find("KORVO does not write"), std::string::npos) << told.text;
    }
    EXPECT_EQ(Snapshot(data), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, RestoreFieldsTest, ::testing::ValuesIn(kRows), TestName);

// Yes to the question restores the company as the backup holds it, the
// field as it was; voucher entry then refuses the type (its own test).
class RestoreFieldsYesTest : public RestoreFieldsFixture {};

TEST_F(RestoreFieldsYesTest, YesRestoresTheCompanyWithTheFieldAsTheBackupHoldsIt) {
  ASSERT_NO_FATAL_FAILURE(BackUpPatched({{"cusvou", Sundry(0, model::CusVouEntry::kAmtTypeOff), I32(77)}}));
  const std::string archived = ReadFileBytes(plat::JoinPath(dir.path() + "/staged/" + folder, "cusvou"));
  std::string out;
  ASSERT_EQ(testing_support::RunTool({"rm", "-rf", comp}, out), 0) << out;
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kAsked, core::kIdYes);
  answers.AllowMessage(kAskChanges, core::kIdYes);
  answers.ExpectMessage(kRestored);
  EXPECT_EQ(bkup.Restore(), 1);
  ASSERT_FALSE(answers.seen().empty());
  EXPECT_EQ(answers.seen().back().id, kRestored);
  EXPECT_EQ(ReadFileBytes(plat::JoinPath(comp, "cusvou")), archived);
}

// A user who chose skin 7 where the program's folder held kvs0007.skn,
// backed up and restored on a computer whose program folder does not hold
// it: the restore asked about it, No the default, so with the defaults the
// person's own backup was not restored. A skin file is the installation's,
// not the company's: restored with no question, and its open shows the
// built-in skin.
class RestoreSkinTest : public RestoreFieldsFixture {};

constexpr size_t kSkinWord = 328;  // of a user's block

TEST_F(RestoreSkinTest, OwnBackupWithASkinFileAbsentHereRestoresWithoutAQuestion) {
  const std::string skin = plat::JoinPath(core::Global().ProgramPath(), "kvs0007.skn");
  WriteFileBytes(skin, "the skin the user chose");
  ASSERT_NO_FATAL_FAILURE(BackUpPatched({{"company", User0(kSkinWord), I32(7)}}));
  ASSERT_TRUE(plat::RemoveFile(skin));
  std::string out;
  ASSERT_EQ(testing_support::RunTool({"rm", "-rf", comp}, out), 0) << out;
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kRestored);
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_EQ(answers.MessageIds(), std::vector<int>{kRestored});
  // The user's choice as the backup holds it; the open falls back.
  const std::string hdr = ReadFileBytes(plat::JoinPath(comp, "company"));
  ASSERT_EQ(hdr.size(), core::CompHdr::kSize);
  EXPECT_EQ(plat::GetI32(reinterpret_cast<const uint8_t*>(hdr.data()), User0(kSkinWord)), 7);
  ASSERT_EQ(core::Company().Open(folder), 1);
  EXPECT_EQ(core::Company().hdr.users[0].skin, 0) << "the built-in skin";
  core::Company().Close(0);
}

// The users of the backup, within their rules, against those here.
class RestoreUsersTest : public RestoreFieldsFixture {};

// User blocks within their rules but not those of the company here (an
// administrator added, a password hash replaced) are what the restore
// replaces: asked with who and what, No the default, nothing changed.
TEST_F(RestoreUsersTest, UsersOtherThanHereAreAskedAboutByName) {
  const auto before = Snapshot(comp);
  ASSERT_TRUE(BackUpChanged([&](const std::string& s) {
    std::string hdr = ReadFileBytes(plat::JoinPath(s, "company"));
    // User 2 a copy of the administrator, named Eve; the administrator's
    // password hash replaced by none.
    hdr.replace(User(1, 0), core::UserRec::kSize, hdr.substr(User(0, 0), core::UserRec::kSize));
    hdr.replace(User(1, 0), 4, std::string("Eve\0", 4));
    plat::PutI32(reinterpret_cast<uint8_t*>(hdr.data()), User(0, 24), 0x5eed);
    hdr.replace(User(0, 1536), 64, std::string(64, '\0'));
    WriteFileBytes(plat::JoinPath(s, "company"), hdr);
    return true;
  }));
  testing_support::ScriptedHost answers;
  // The open of the copy settles the replaced hash in the header: asked
  // about first.
  answers.AllowMessage(kAskChanges, core::kIdYes);
  answers.ExpectMessage(kWorkAfter, core::kIdNo);
  EXPECT_EQ(bkup.Restore(), 0);
  ASSERT_FALSE(answers.seen().empty());
  ASSERT_EQ(answers.seen().back().id, kWorkAfter);
  const std::string& text = answers.seen().back().text;
  EXPECT_NE(text.find("Users:\n  'Admin' has another password in the backup\n"
                      "  'Eve' is a user in the backup only, an administrator\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(answers.seen().back().style & core::kMbDefButton2, core::kMbDefButton2) << "Enter answers Yes";
  EXPECT_EQ(Snapshot(comp), before);
}

// All 50 user blocks in use in the backup, one of the 49 added an
// administrator: the question names that administrator among the first
// lines, however many users are listed, and No keeps the company.
TEST_F(RestoreUsersTest, AllFiftyUsersInUseNameTheAddedAdministrator) {
  const auto before = Snapshot(comp);
  ASSERT_TRUE(BackUpChanged([&](const std::string& s) {
    std::string hdr = ReadFileBytes(plat::JoinPath(s, "company"));
    auto* p = reinterpret_cast<uint8_t*>(hdr.data());
    for (int u = 1; u < core::kMaxUsers; ++u) {
      hdr.replace(User(u, 0), core::UserRec::kSize, hdr.substr(User(0, 0), core::UserRec::kSize));
      const std::string name = u == 37 ? std::string("Eve") : "Reader " + std::to_string(u);
      hdr.replace(User(u, 0), 24, std::string(24, '\0'));
      hdr.replace(User(u, 0), name.size(), name);
      if (u == 37) continue;
      plat::PutU32(p, User(u, 32), core::kRightReadOnly);
      plat::PutI32(p, User(u, 280), core::kPresetReadOnly);
    }
    WriteFileBytes(plat::JoinPath(s, "company"), hdr);
    return true;
  }));
  testing_support::ScriptedHost answers;
  answers.AllowMessage(kAskChanges, core::kIdYes);
  answers.ExpectMessage(kWorkAfter, core::kIdNo);
  EXPECT_EQ(bkup.Restore(), 0);
  ASSERT_FALSE(answers.seen().empty());
  ASSERT_EQ(answers.seen().back().id, kWorkAfter);
  const std::string& text = answers.seen().back().text;
  EXPECT_NE(text.find("Users:\n  'Eve' is a user in the backup only, an administrator\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  and 37 more\n"), std::string::npos) << text;
  EXPECT_EQ(Snapshot(comp), before);
}

}  // namespace restore_fields_test
