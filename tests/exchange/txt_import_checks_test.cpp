// The import's checks that hold for every field and block: a deletion block
// the store refuses is told with why (a silent import writes it to its
// log), a byte Windows-1252 leaves undefined is refused in every text, and
// a custom-values error names the line that holds the values, and a voucher
// naming a custom type held for another base type is told what that is.
#include <unistd.h>

#include <functional>

#include "exchange/txtimport.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/exchange/txtcmd_fixture.h"

namespace txt_test {
namespace {

using exchange::ImportTxtCmdFile;
using model::AccList;
using model::CVoucher;
using model::VouList;

// An order with a purchase based on it, and a bill with a receipt adjusting
// it; each voucher's first custom value is its key.
const char kLinked[] = R"(AccBeg Cmd
  Name Str Del Customer
  ParentGrp Grp Sundry Debtors
AccEnd Cmd
AccBeg Cmd
  Name Str Del Supplier
  ParentGrp Grp Sundry Creditors
AccEnd Cmd
ItemBeg Cmd
  Name Str Del Item
  ParentItemGrp ItemGrp Stock Item
ItemEnd Cmd
VouBeg Cmd
  Date Date 10/04/2025
  Voutype vtype Sales
  Osb Cmd
  Postitems Cmd
  Party Acc Del Customer
  PartyAmt Amt 100.0000
  AccSplBeg Cmd
    Acc Acc Del Customer
    Amt Amt 100.0000
  AccSplEnd Cmd
  AccSplBeg Cmd
    Acc Acc Sales Account
    Amt Amt -100.0000
  AccSplEnd Cmd
  ItemSplBeg Cmd
    Item Item Del Item
    Amt Amt -100.0000
    Qty Amt -2.0000
    Rate Amt 50.0000
    Acc Acc Sales Account
  ItemSplEnd Cmd
  CusData Str BILL-1
VouEnd Cmd
VouBeg Cmd
  Date Date 12/04/2025
  Voutype vtype Receipt
  Party Acc Del Customer
  PartyAmt Amt -60.0000
  AccSplBeg Cmd
    Acc Acc Del Customer
    Amt Amt -60.0000
    OsbCount Int 1
    OsbBeg Cmd
      Bill Int 0
      Amt Amt -60.0000
    OsbEnd Cmd
  AccSplEnd Cmd
  AccSplBeg Cmd
    Acc Acc Cash
    Amt Amt 60.0000
  AccSplEnd Cmd
  CusData Str REC-1
VouEnd Cmd
VouBeg Cmd
  Date Date 13/04/2025
  Voutype vtype Purchase Order Out
  Party Acc Del Supplier
  PartyAmt Amt -80.0000
  AccSplBeg Cmd
    Acc Acc Del Supplier
    Amt Amt -80.0000
  AccSplEnd Cmd
  AccSplBeg Cmd
    Acc Acc Purchase Account
    Amt Amt 80.0000
  AccSplEnd Cmd
  ItemSplBeg Cmd
    Item Item Del Item
    Amt Amt 80.0000
    Qty Amt 4.0000
    Rate Amt 20.0000
    Acc Acc Purchase Account
  ItemSplEnd Cmd
  CusData Str ORD-1
VouEnd Cmd
VouBeg Cmd
  Date Date 14/04/2025
  Voutype vtype Purchase
  Osb Cmd
  Postitems Cmd
  Party Acc Del Supplier
  PartyAmt Amt -40.0000
  AccSplBeg Cmd
    Acc Acc Del Supplier
    Amt Amt -40.0000
  AccSplEnd Cmd
  AccSplBeg Cmd
    Acc Acc Purchase Account
    Amt Amt 40.0000
  AccSplEnd Cmd
  ItemSplBeg Cmd
    Item Item Del Item
    Amt Amt 40.0000
    Qty Amt 2.0000
    Rate Amt 20.0000
    Acc Acc Purchase Account
    Vnum Int 2
    SplitId Int 0
  ItemSplEnd Cmd
  CusData Str PUR-1
VouEnd Cmd
)";

std::string DeleteBlock(const char* type, const char* date, const char* key) {
  return std::string("VouDelBeg Cmd\n  Voutype vtype ") + type + "\n  Date Date " + date + "\n  CusData Str " + key +
         "\nVouDelEnd Cmd\n";
}

bool Live(int32_t id) {
  model::VouHdr h;
  return VouList().GetHdr(id, h) && !(h.flags & model::kVfDeleted);
}

// A deletion block naming an order a purchase is based on returned 1 with
// no message and the order stayed.
TEST_F(TxtCmdTest, DeletionTheStoreRefusesIsToldWithWhyAndIsNoPlainSuccess) {
  ASSERT_EQ(VouList().VouCount(), 0);
  ASSERT_EQ(ImportTxtCmdFile(Write("linked.txt", kLinked), 1), 1);
  ASSERT_EQ(VouList().VouCount(), 4);
  struct Case {
    const char* what;
    std::string block;
    int32_t id;        // the voucher the block names
    const char* why;   // part of the reason told; "" when it is deleted
  } const cases[] = {
      {"an order a purchase is based on", DeleteBlock("Purchase Order Out", "13/04/2025", "ord-1"), 2,
       "Other vouchers are adjusted against the voucher"},
      {"a bill a receipt adjusts", DeleteBlock("Sales", "10/04/2025", "BILL-1"), 0,
       "Other vouchers (receipt or payment) are adjusted against the voucher"},
      {"the receipt, which nothing names", DeleteBlock("Receipt", "12/04/2025", "REC-1"), 1, ""},
  };
  for (int silent : {1, 0}) {
    for (const Case& c : cases) {
      if (!*c.why && silent) continue;  // the receipt goes last: the bill's refusal needs it
      SCOPED_TRACE(std::string(c.what) + (silent ? ", silent" : ", interactive"));
      // Another block after it still goes in.
      const std::string name = std::string("After ") + std::to_string(c.id) + (silent ? "s" : "i");
      const std::string text =
          c.block + "AccBeg Cmd\n  Name Str " + name + "\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n";
      const std::string path = Write(std::string("del") + std::to_string(c.id) + std::to_string(silent) + ".imp", text);
      const std::string log = path.substr(0, path.size() - 4) + ".log";
      const size_t before = host.seen().size();
      if (*c.why && !silent) host.ExpectMessage(0);
      const int result = silent ? ImportTxtCmdFile(path, 1) : ImportTxtCmdFile(path, 0, [] { return true; });
      EXPECT_GE(AccList().FindByName(name, 0), 0);
      if (!*c.why) {
        EXPECT_EQ(result, 1);
        EXPECT_FALSE(Live(c.id));
        EXPECT_FALSE(plat::FileExists(log));
        continue;
      }
      EXPECT_EQ(result, 0) << "a deletion the file asked for did not happen";
      EXPECT_TRUE(Live(c.id));
      std::string told;
      if (silent) {
        EXPECT_EQ(host.seen().size(), before) << "a silent import asks and shows nothing of it";
        told = Read(log);
      } else {
        for (size_t i = before; i < host.seen().size(); ++i) told += host.seen()[i].text;
        EXPECT_FALSE(plat::FileExists(log));
      }
      EXPECT_NE(told.find("were not deleted"), std::string::npos) << told;
      EXPECT_NE(told.find(c.why), std::string::npos) << told;
      EXPECT_NE(told.find("(block on line 1)"), std::string::npos) << told;
    }
  }
  EXPECT_TRUE(Live(3));
}

// Import text checks differed by field: a byte Windows-1252 leaves undefined
// was refused in a custom value only.
TEST_F(TxtCmdTest, UndefinedCodePageByteIsRefusedInEveryFieldAtItsLine) {
  // Each field: a file whose line `line` holds "@", replaced by the byte.
  struct Field {
    const char* what;
    std::string text;
    int line;
  } const fields[] = {
      {"account name", "AccBeg Cmd\n  Name Str Ac@me\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n", 2},
      {"account description", "AccBeg Cmd\n  Name Str Acme\n  Description Str d@\nAccEnd Cmd\n", 3},
      {"party address", "AccBeg Cmd\n  Name Str Acme\n  ParentGrp Grp Sundry Debtors\n  AccAuxPartyBeg Cmd\n"
                        "    Addr1 Str St@\n  AccAuxPartyEnd Cmd\nAccEnd Cmd\n", 5},
      {"item name", "ItemBeg Cmd\n  Name Str Wh@eat\nItemEnd Cmd\n", 2},
      {"account custom values", "AccBeg Cmd\n  Name Str Acme\n  CusData Str x@\nAccEnd Cmd\n", 3},
      {"voucher remark", "VouBeg Cmd\n  Remark Str paid @\nVouEnd Cmd\n", 2},
      {"voucher reference", "VouBeg Cmd\n  Ref Str R@1\nVouEnd Cmd\n", 2},
      {"voucher number", "VouBeg Cmd\n  VouNum Str @7\nVouEnd Cmd\n", 2},
      {"voucher note", "VouBeg Cmd\n  Note Para\n    >first\n    |sec@ond\n  Endpara\nVouEnd Cmd\n", 4},
      {"line description", "VouBeg Cmd\n  AccSplBeg Cmd\n    Remark Str @\n  AccSplEnd Cmd\nVouEnd Cmd\n", 3},
      {"voucher custom values", "VouBeg Cmd\n  CusData Str k@\nVouEnd Cmd\n", 2},
      {"party information", "VouBeg Cmd\n  PartyInfo Str @\nVouEnd Cmd\n", 2},
  };
  const int rows = AccList().GetRecCount();
  const int32_t vouchers = VouList().VouCount();
  // Every undefined byte in the first field, and each other field one of
  // them in turn (each import ends with a rebuild of the books).
  const unsigned char undefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
  for (size_t b = 0; b < std::size(undefined); ++b) {
    const unsigned char byte = undefined[b];
    for (size_t i = 0; i < std::size(fields); ++i) {
      if (i > 0 && i % std::size(undefined) != b) continue;
      const Field& f = fields[i];
      SCOPED_TRACE(std::string(f.what) + ", byte " + std::to_string(byte));
      std::string text = f.text;
      text[text.find('@')] = char(byte);
      host.ExpectMessage(1399);
      const std::string path = Write("cp.imp", text);
      EXPECT_EQ(ImportTxtCmdFile(path, 1), 0);
      char hex[8];
      snprintf(hex, sizeof hex, "%04X", byte);
      const std::string want = "Error on line '" + std::to_string(f.line) + "'";
      const std::vector<std::string> shown = Shown(1399);
      ASSERT_FALSE(shown.empty());
      EXPECT_NE(shown.back().find(want), std::string::npos) << shown.back();
      EXPECT_NE(shown.back().find(std::string("U+") + hex + " cannot be kept"), std::string::npos) << shown.back();
      const std::string log = Read(scratch / "cp.log");
      EXPECT_NE(log.find(want), std::string::npos) << "the silent import's log: " << log;
      EXPECT_EQ(AccList().GetRecCount(), rows);
      EXPECT_EQ(VouList().VouCount(), vouchers);
    }
  }
  // A defined byte of the same range is kept.
  ASSERT_EQ(ImportTxtCmdFile(Write("ok.imp", "AccBeg Cmd\n  Name Str Caf\xe9 \x80\x9e\n  ParentGrp Grp Sundry Debtors\n"
                                             "AccEnd Cmd\n"), 1), 1);
  EXPECT_GE(AccList().FindByName("Caf\xe9 \x80\x9e", 0), 0);
}

// A tab inside a custom value of a place with one field was stored as three
// values without a word, and the custom-values error named the voucher's
// closing line instead of the CusData line.
TEST_F(TxtCmdTest, CustomValuesErrorNamesItsCusDataLineAndATabPastTheFieldsIsRefused) {
  model::CCusData& cd = model::CusData();
  ASSERT_EQ(cd.AddField(model::kCusPlaceVou + model::kVtJournal, "Note", model::kCftString), 1);
  ASSERT_EQ(cd.AddField(model::kCusPlaceACr + model::kVtJournal, "Boxes", model::kCftNumber), 1);
  ASSERT_EQ(cd.AddField(model::kGrpDebtors, "Code", model::kCftString), 1);
  auto voucher = [](const std::string& head, const std::string& line) {
    return "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n" + head +     // 1-3, head 4
           "  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt 5.0000\n  AccSplEnd Cmd\n"  // 5-8
           "  AccSplBeg Cmd\n    Acc Acc Profit and Loss Account\n    Amt Amt -5.0000\n" + line +  // 9-11, line 12
           "  AccSplEnd Cmd\n  Remark Str end\nVouEnd Cmd\n";
  };
  struct Case {
    const char* what;
    std::string text;
    int line;          // the line named; 0 when it goes in
    const char* why;
  } const cases[] = {
      {"a tab in the voucher's one field", voucher("  CusData Str a\tb\tc\n", "    Remark Str x\n"), 4,
       "separates the values"},
      {"a tab in the line's one field", voucher("  Remark Str x\n", "    CusData Str 1\t2\n"), 12,
       "separates the values"},
      {"a number field that is no number", voucher("  Remark Str x\n", "    CusData Str 1x\n"), 12,
       "'Boxes' is not a number"},
      {"a tab in an account's one field",
       "AccBeg Cmd\n  Name Str Tabbed\n  ParentGrp Grp Sundry Debtors\n  CusData Str a\tb\n  Description Str d\n"
       "AccEnd Cmd\n", 4, "separates the values"},
      {"one value for each field", voucher("  CusData Str a b\n", "    CusData Str 12\n"), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t vouchers = VouList().VouCount();
    if (c.line) host.ExpectMessage(1399);
    EXPECT_EQ(ImportTxtCmdFile(Write("cus.imp", c.text), 1), c.line ? 0 : 1);
    if (!c.line) {
      EXPECT_EQ(VouList().VouCount(), vouchers + 1);
      continue;
    }
    EXPECT_EQ(VouList().VouCount(), vouchers) << "nothing stored";
    EXPECT_EQ(AccList().FindByName("Tabbed", 0), -1);
    const std::vector<std::string> shown = Shown(1399);
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().find("Error on line '" + std::to_string(c.line) + "'"), std::string::npos) << shown.back();
    EXPECT_NE(shown.back().find(c.why), std::string::npos) << shown.back();
  }
}

// A voucher of a custom type the company holds for another base type, and
// what an import says of it.
constexpr const char* kOtherBaseText =
    "CusvoufaBeg Cmd\n  Name Str Fixed Journal\n  Voutype vtype Journal\n  Id Int 4\nCusvoufaEnd Cmd\n"
    "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Contra\n  IsCusVou Cmd\n  CcCusVouId Int 4\n"
    "  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt 5.0000\n  AccSplEnd Cmd\n"
    "  AccSplBeg Cmd\n    Acc Acc Bank 1\n    Amt Amt -5.0000\n  AccSplEnd Cmd\nVouEnd Cmd\n";
constexpr const char* kOtherBaseTold =
    "1 voucher was not imported: it names what this company does not have:\n"
    "    custom voucher type 4 for Contra vouchers (here type 4 is \"Fixed Journal\", for Journal vouchers)\n\n"
    "Define what it names here, or import its definition before the voucher, then import that voucher again.";

// A voucher of a custom type the company holds for another base type is
// left out as one of a type it lacks, told with what that number is here; a
// silent import writes the words to its log too.
TEST_F(TxtCmdTest, CustomTypeHeldForAnotherBaseIsToldWithWhatItIsHere) {
  const std::string told = kOtherBaseTold;
  const int32_t vouchers = VouList().VouCount();
  host.ExpectMessage(65123, core::kIdYes);
  EXPECT_EQ(ImportTxtCmdFile(Write("fa.imp", kOtherBaseText), 1), 1);
  EXPECT_EQ(VouList().VouCount(), vouchers);
  ASSERT_EQ(Shown(65123).size(), 1u);
  EXPECT_EQ(Shown(65123)[0], told + "\n\nDo you want to keep the rest of the import?");
  EXPECT_EQ(Read(scratch / "fa.log"), told + "\n\n");
}

// The log of a silent import is named after the person's file: a second
// name (a hard link) of another file planted under the log's name had the
// log written over that file. The log is judged as the person's own file
// now: that file stays as it was, and the import goes on.
TEST_F(TxtCmdTest, ALogPlantedAsASecondNameOfAnotherFileWasWrittenOverIt) {
  testing_support::WriteFileBytes(scratch / "books", "a company's books");
  ASSERT_EQ(::link((scratch / "books").c_str(), (scratch / "fb.log").c_str()), 0);
  host.ExpectMessage(65123, core::kIdYes);
  EXPECT_EQ(ImportTxtCmdFile(Write("fb.imp", kOtherBaseText), 1), 1);
  ASSERT_EQ(Shown(65123).size(), 1u);
  EXPECT_EQ(Read(scratch / "books"), "a company's books");
}

// A bill left out for its custom type, a receipt adjusting it, an order
// left out for its cash counter, a purchase based on it that makes a bill,
// and a payment adjusting that bill: each voucher after the first two was
// refused by the store as naming a deleted voucher (61261, 61257), and
// "Do you want to continue import?" asked for each, though nothing was
// deleted. They are left out with the vouchers they depend on, counted in
// the one question after the file.
TEST_F(TxtCmdTest, VouchersOnTheBillsOfVouchersLeftOutAreToldWithThemOnce) {
  std::string text = kLinked;
  auto insertAfter = [&text](const std::string& line, const std::string& more) {
    const size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    text.insert(at + line.size(), more);
  };
  insertAfter("  Voutype vtype Sales\n", "  IsCusVou Cmd\n  CcCusVouId Int 9999\n");
  insertAfter("  Voutype vtype Purchase Order Out\n", "  IsCcVou Cmd\n  CcCusVouId Int 5\n");
  text +=
      "VouBeg Cmd\n  Date Date 15/04/2025\n  Voutype vtype Payment\n  Party Acc Del Supplier\n"
      "  PartyAmt Amt 40.0000\n  AccSplBeg Cmd\n    Acc Acc Del Supplier\n    Amt Amt 40.0000\n"
      "    OsbCount Int 1\n    OsbBeg Cmd\n      Bill Int 3\n      Amt Amt 40.0000\n    OsbEnd Cmd\n"
      "  AccSplEnd Cmd\n  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt -40.0000\n  AccSplEnd Cmd\nVouEnd Cmd\n"
      "VouBeg Cmd\n  Date Date 16/04/2025\n  Voutype vtype Contra\n"
      "  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt 5.0000\n  AccSplEnd Cmd\n"
      "  AccSplBeg Cmd\n    Acc Acc Bank 1\n    Amt Amt -5.0000\n  AccSplEnd Cmd\nVouEnd Cmd\n";
  ASSERT_EQ(VouList().VouCount(), 0);
  host.ExpectMessage(65123, core::kIdYes);
  EXPECT_EQ(ImportTxtCmdFile(Write("dependants.imp", text), 1), 1);
  ASSERT_EQ(Shown(65123).size(), 1u);
  EXPECT_EQ(Shown(65123)[0],
            "5 vouchers were not imported: they name what this company does not have:\n"
            "    custom voucher type 9999 for Sales vouchers: 1 voucher\n"
            "    a bill or document of a voucher not imported: 3 vouchers\n"
            "    cash counter 5: 1 voucher\n\n"
            "Define what they name here, or import its definition before the vouchers, then import those vouchers "
            "again.\n\nDo you want to keep the rest of the import?");
  ASSERT_EQ(VouList().VouCount(), 6) << "the contra keeps its id";
  for (int32_t id = 0; id < 5; ++id) EXPECT_FALSE(Live(id)) << id;
  EXPECT_TRUE(Live(5));
}

// A file of vouchers naming 322 custom types the company lacks listed every
// type in the question (327 lines): it stops at twelve and says how many
// more, as the restore's lists do; the count of vouchers is all of them.
TEST_F(TxtCmdTest, QuestionAboutManyTypesTheCompanyLacksListsTwelveAndHowManyMore) {
  std::string text;
  const int types = 20;
  for (int t = 0; t < types; ++t)
    text += "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Contra\n  IsCusVou Cmd\n  CcCusVouId Int " +
            std::to_string(9000 + t) +
            "\n  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt 5.0000\n  AccSplEnd Cmd\n"
            "  AccSplBeg Cmd\n    Acc Acc Bank 1\n    Amt Amt -5.0000\n  AccSplEnd Cmd\nVouEnd Cmd\n";
  host.ExpectMessage(65123, core::kIdNo);
  EXPECT_EQ(ImportTxtCmdFile(Write("types.imp", text), 1), 0);
  ASSERT_EQ(Shown(65123).size(), 1u);
  const std::string said = Shown(65123)[0];
  std::string listed;
  for (int t = 0; t < 12; ++t)
    listed += "\n    custom voucher type " + std::to_string(9000 + t) + " for Contra vouchers: 1 voucher";
  EXPECT_EQ(said.rfind("20 vouchers were not imported: they name what this company does not have:" + listed +
                           "\n    and 8 more\n\nDefine what they name here",
                       0),
            0u)
      << said;
}

}  // namespace
}  // namespace txt_test
