// Restoring archives of a company korvo made, one field of its tables put
// outside its rules in each: the custom voucher types (amount types, bases,
// formulas, rounding steps, numbering series, sundry counts), vouchers
// naming a custom type or a cash counter configuration, masters' names,
// user 0's shortcut sets and skin, and the header's fields. Into an empty
// data folder and over the company: each is refused or asked about with
// the field named, before any word of work done here, never restored in
// silence; No (the default) leaves every file as it was.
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
#include "tests/shell/program_fixture.h"

namespace restore_fields_test {

using bkup_test::Snapshot;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

constexpr int kDamaged = 61313, kRestored = 61321, kAskChanges = 61625, kRefused = 61701, kAsked = 61705;
constexpr int kShop = 2;  // the slot of the custom voucher type "Shop Sale"

// The bytes of a number as a field holds it.
std::string I32(int32_t v) {
  std::string b(4, '\0');
  plat::PutI32(reinterpret_cast<uint8_t*>(b.data()), 0, v);
  return b;
}
std::string F64(double v) {
  std::string b(8, '\0');
  plat::PutF64(reinterpret_cast<uint8_t*>(b.data()), 0, v);
  return b;
}

// Where a field of the company's files lies.
size_t Sundry(int n, size_t field) {
  return kShop * model::CusVouRec::kSize + model::CusVouRec::kSundriesOff + model::CusVouEntry::kSize * size_t(n) +
         field;
}
size_t User0(size_t field) { return core::CompHdr::kUsersOffset + field; }

// One change to the company copied aside: `bytes` over the file at `at`.
struct Patch {
  std::string file;
  size_t at;
  std::string bytes;
};

// The records of the company the fixture made that rows change.
struct Ids {
  int32_t viaShop;  // the sale entered through "Shop Sale"
  int32_t plain;    // a voucher of another type, of no custom type
  int32_t name3;    // the party "Customer 2"
  int32_t rent;     // the account "Rent"
};

struct Row {
  const char* label;  // the test's name
  std::function<std::vector<Patch>(const Ids&)> patches;
  int msg;            // kRefused, kAsked or kDamaged
  const char* said;   // in the message
};

class RestoreFieldsFixture : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    data = core::Global().DataPath();
    drive = dir.path() + "/drive";
    plat::MakePath(drive);
    ui.drive = drive;
    bkup.ui = &ui;
    ASSERT_EQ(OpenNewCompany("Field Traders"), 1);
    folder = core::Company().hdr.folder;
    comp = plat::JoinPath(data, folder);
    ui.archive = exchange::CBkup::Stem(folder) + ".bku";
    AddBooks();
    core::Company().Close(0);
    std::string out;
    ASSERT_EQ(testing_support::RunTool({"cp", "-a", comp, dir.path() + "/sound"}, out), 0) << out;
  }

  // Accounts, the custom voucher type "Shop Sale" (a tax sundry based on the
  // sale, then a rounding sundry), a sale through it and vouchers of the mix.
  void AddBooks() {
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
    }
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

  // The company copied aside with `patches` made, and backed up from there
  // by the program's own backup.
  void BackUpChanged(const std::vector<Patch>& patches) {
    const std::string staged = plat::JoinPath(dir.path() + "/staged", folder);
    std::string out;
    ASSERT_EQ(testing_support::RunTool({"rm", "-rf", dir.path() + "/staged"}, out), 0) << out;
    plat::MakePath(dir.path() + "/staged");
    ASSERT_EQ(testing_support::RunTool({"cp", "-a", dir.path() + "/sound", staged}, out), 0) << out;
    for (const Patch& p : patches) {
      std::string all = ReadFileBytes(plat::JoinPath(staged, p.file));
      ASSERT_LE(p.at + p.bytes.size(), all.size()) << p.file;
      all.replace(p.at, p.bytes.size(), p.bytes);
      WriteFileBytes(plat::JoinPath(staged, p.file), all);
    }
    const std::string dest = exchange::CBkup::BackupDest(drive);
    plat::MakePath(dest);
    ASSERT_EQ(bkup.BackupComp(dest, staged, exchange::CBkup::Stem(folder), folder, 1), 1);
  }

  Ids RecordIds() const { return {viaShop, plain, b.customers[1], b.expenses[0]}; }

  testing_support::TempDir dir;
  std::string data, drive, folder, comp;
  bookgen::Books b;
  int32_t viaShop = -1;  // the sale entered through "Shop Sale"
  int32_t plain = -1;    // a voucher of another type, of no custom type
  bkup_test::ScriptedUi ui;
  exchange::CBkup bkup;
};

// Bytes of the header's own size that no rule lets through: every byte has
// its top bit set, so no name in them ends and no number is in range.
std::string Garbage(size_t n) {
  std::string bytes(n, '\0');
  uint32_t x = 2463534242u;
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = char(x | 0x80);
  }
  return bytes;
}

// Each field outside its rule; the patches are made over the records the
// fixture added.
std::vector<Patch> CusVou(size_t at, const std::string& bytes) { return {{"cusvou", at, bytes}}; }
size_t Shop(size_t field) { return kShop * model::CusVouRec::kSize + field; }
size_t Flags(int32_t id) { return size_t(id) * model::kVouHdrSize + model::VouHdr::kFlagsOff; }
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
    {"user 0's skin 9999", [](const Ids&) { return std::vector<Patch>{{"company", User0(328), I32(9999)}}; }, kAsked,
     "user 'Admin': its skin 9999 is no skin file of this program's folder (kvs9999.skn"},
    {"user 0's skin -7", [](const Ids&) { return std::vector<Patch>{{"company", User0(328), I32(-7)}}; }, kAsked,
     "user 'Admin': its skin is -7, none KORVO has"},
    {"header bytes 1000-1400 garbage", [](const Ids&) { return std::vector<Patch>{{"company", 1000, Garbage(400)}}; },
     kRefused, "user 'Admin': shortcut set 4 has a name without its end"},
    {"the company's name without its end",
     [](const Ids&) { return std::vector<Patch>{{"company", 17, std::string(50, 'N')}}; }, kRefused,
     "the company's name has no end"},
    {"decimal digits 99", [](const Ids&) { return std::vector<Patch>{{"company", 316, I32(99)}}; }, kAsked,
     "the company's decimal digits are 99, none of 0 to 4"},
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
  BackUpChanged(row.patches(RecordIds()));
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
    }
    EXPECT_EQ(Snapshot(data), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, RestoreFieldsTest, ::testing::ValuesIn(kRows), TestName);

// Yes to the question restores the company as the backup holds it, the
// field as it was; voucher entry then refuses the type (its own test).
class RestoreFieldsYesTest : public RestoreFieldsFixture {};

TEST_F(RestoreFieldsYesTest, YesRestoresTheCompanyWithTheFieldAsTheBackupHoldsIt) {
  BackUpChanged({{"cusvou", Sundry(0, model::CusVouEntry::kAmtTypeOff), I32(77)}});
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

}  // namespace restore_fields_test
