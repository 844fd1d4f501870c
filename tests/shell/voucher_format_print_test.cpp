// korvo as its main builds it, on a computer without a printer: a voucher
// printing format made with Add prints to a PDF by the way a person goes
// (the format list, then Print in Recent Vouchers), where it went to the
// text printer that nothing had set up; a cash counter's sale without a
// format of its own is refused with a message that names the format it
// needs, and prints once that format is added. The PDFs are read back with
// pdftotext.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/host/msgbox.h"
#include "ids/dialogs/dialogs.h"
#include "ids/dialogs/vouentry.h"
#include "ids/dialogs/vouprint.h"
#include "model/accounts/acc.h"
#include "model/counter/ccconfig.h"
#include "model/groups/grprec.h"
#include "model/stock/prlist.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/print/printer.h"
#include "platform/ui/harness.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "vouprint/vouprn.h"

namespace voucher_format_print_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kBrowser = 134, kMessageBox = 188, kMessageText = 1008, kCounterSale = 32884, kCounterDlg = 226;
constexpr int kVouchers = 183, kVoucherEntry = 32776;

std::string PdfText(const std::string& pdf) {
  std::string out;
  EXPECT_EQ(RunTool({"pdftotext", "-layout", pdf, "-"}, out), 0) << out;
  return out;
}

// The line of `text` that holds `name` (empty when none).
std::string LineWith(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(name) != std::string::npos) return line;
  return "";
}

class VoucherFormatPrintTest : public ProgramFixture {
 protected:
  void SetUp() override {
    print::SetSystemPrintersForTest(print::SystemPrinters{{}, ""});  // no printer on this computer
    ProgramFixture::SetUp();
    host.reset();  // the program's own message boxes, answered by keys
    ASSERT_EQ(OpenNewCompany("Sagar Traders"), 1);
    core::Company().CurUser().confirmAccept = 0;
    cash = model::AccList().FindByName("Cash", 0);
    ASSERT_GE(cash, 0);
    sales = AddAccount("Counter Sales", model::kGrpSales);
    party = AddAccount("Anand Stores", model::kGrpDebtors);
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = "Pen";
    r.code = "P1";
    r.parent = model::kGrpItems;
    model::ItemInfo info = r.Item();
    info.unit[0].name = "Nos";
    info.unit[0].ratio = 1;
    info.unit[0].digits = 0;
    r.SetItem(info);
    pen = model::AccList().AddAcc(r);
    ASSERT_GE(pen, 0);
    model::PrList().SetPrice({.item = pen, .side = model::kSalePrice}, 12.5);
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
    print::SetSystemPrintersForTest(std::nullopt);
  }
  static int AddAccount(const std::string& name, int group) {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = name;
    r.parent = group;
    return model::AccList().AddAcc(r);
  }

  // Customize > Voucher Printing Formats > Add: a format named `name` for
  // what `appliesTo` chooses in the dialog, from the built-in offered
  // `down` rows below the first (the offers are in name order).
  void AddFormat(const std::string& name, const std::function<void(DialogDriver&)>& appliesTo, int down = 0,
                 const std::string& builtIn = "") {
    script.Expect(dlgid::lst_vou_fmt::kDialog, [](DialogDriver& d) {
      AltKey(d, 'A');
      Esc(d);
    });
    script.Expect(dlgid::new_v_fmt::kDialog, [name, appliesTo](DialogDriver& d) {
      AltKey(d, 'N');
      d.Type(name);
      EXPECT_EQ(d.Text(dlgid::new_v_fmt::Name), name);
      appliesTo(d);
      Ok(d);
      EXPECT_TRUE(d.Ended()) << "the format was refused";
      if (!d.Ended()) Esc(d);
    });
    script.Expect(dlgid::lst::kDialog, [down, builtIn](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetWindowText(), "Select Voucher Format");
      for (int i = 0; i < down; ++i) d.Key(ui::kVkDown);
      if (!builtIn.empty()) {
        const int row = d.dialog().GetCurSel(dlgid::lst::SingleList);
        ASSERT_GE(row, 0);
        EXPECT_EQ(d.dialog().GetItemText(dlgid::lst::SingleList, row), builtIn);
      }
      Ok(d);
    });
    ASSERT_TRUE(App().Commands().Run(MenuCommand({"Customize", "Voucher Printing Formats ..."})));
  }
  // The next dialog is a message box showing `text`; Enter closes it.
  void ExpectMessage(const std::string& text) {
    script.Expect(kMessageBox, [text](DialogDriver& m) {
      EXPECT_EQ(m.Text(kMessageText), text);
      Enter(m);
    });
  }
  // The voucher formats the pick list offers, all ticked: OK prints.
  void ExpectFormatPick(const std::string& name) {
    script.Expect(dlgid::lst::kDialog, [name](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetWindowText(), "Select Voucher Formats to Print");
      ASSERT_EQ(d.dialog().GetCount(dlgid::lst::MultiList), 1);
      EXPECT_EQ(d.dialog().GetItemText(dlgid::lst::MultiList, 0), name);
      Ok(d);
    });
  }

  // An item sold by `unit` kept to `digits` decimals, at `price`, with 100
  // in stock (a sale below the minimum stock would be told).
  static int AddItem(const std::string& name, const std::string& code, const std::string& unit, int digits,
                     double price) {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = name;
    r.code = code;
    r.parent = model::kGrpItems;
    r.opBal = 100;
    model::ItemInfo info = r.Item();
    info.unit[0].name = unit;
    info.unit[0].ratio = 1;
    info.unit[0].digits = digits;
    r.SetItem(info);
    const int item = model::AccList().AddAcc(r);
    if (item >= 0) model::PrList().SetPrice({.item = item, .side = model::kSalePrice}, price);
    return item;
  }

  // The Sales voucher typed: the party, then each item line by its name and
  // quantity.
  void ExpectRiceAndCementSaleTyped() {
    script.Expect(kVouchers, [](DialogDriver& d) {
      AltKey(d, 'S');  // Sales
      Esc(d);
    });
    script.Expect(dlgid::vou_sp::kDialog, [this](DialogDriver& d) {
      AltKey(d, 'Y');
      d.Type("Anand");
      Enter(d);
      const struct {
        const char* name;
        const char* qty;
      } lines[] = {{"Basmati", "0.125"}, {"Cement", "4"}};
      for (const auto& l : lines) {
        script.Expect(dlgid::vou_sp_ent::kDialog, [&l](DialogDriver& e) {
          AltKey(e, 'N');
          e.Type(l.name);
          Enter(e);
          AltKey(e, 'Q');
          e.Key('A', kCtrl);
          e.Type(l.qty);
          Enter(e);
          Ok(e);
          EXPECT_TRUE(e.Ended()) << l.name << ": the line was refused";
          if (!e.Ended()) Esc(e);
        });
        AltKey(d, 'A');  // an item line
      }
      ASSERT_EQ(d.dialog().GetRowCount(dlgid::vou_sp::Items), 2);
      Ok(d);
      EXPECT_TRUE(d.Ended()) << "the sale was refused";
      if (!d.Ended()) Esc(d);
    });
  }
  // The sale as stored: the party, both items and their quantities, the total.
  void CheckRiceAndCementSaleStored(int rice, int cement) {
    model::CVoucher v(0);
    ASSERT_EQ(model::VouList().Read(0, v, model::kVpAll), 1);
    ASSERT_EQ(v.hdr.cISplit, 2);
    EXPECT_EQ(v.hdr.party, party);
    EXPECT_EQ(v.items[0].item, rice);
    EXPECT_DOUBLE_EQ(v.items[0].qty, -0.125);
    EXPECT_EQ(v.items[1].item, cement);
    EXPECT_DOUBLE_EQ(v.items[1].qty, -4);
    EXPECT_NEAR(v.hdr.amtParty, 1416.56, 0.001) << "16.5625 to the paisa, and 1,400";
  }
  // The counter: 1.235 Kg of rice typed in, the bill printed from History
  // to `bill`.
  void ExpectRiceBillAtTheCounter(const std::string& bill) {
    script.Expect(kCounterDlg, [this](DialogDriver& d) {
      AltKey(d, 'I');
      d.Type("R1");
      AltKey(d, 'Q');
      d.Key('A', kCtrl);
      d.Type("1.235");
      Enter(d);
      ASSERT_EQ(d.dialog().GetRowCount(1004), 1);
      EXPECT_EQ(d.dialog().GetCell(1004, 0, 1), "1.235");
      Ok(d);  // Add Voucher
      AltKey(d, 'H');
      script.Expect(kMessageBox, [](DialogDriver& m) { AltKey(m, 'Y'); });
      Esc(d);
    });
    script.Expect(dlgid::cc_hist::kDialog, [this, bill](DialogDriver& d) {
      ExpectFormatPick("Till Slip");
      script.ExpectPicker("save", bill);
      AltKey(d, 'P');
      Esc(d);
    });
  }

  ModalScript script;
  TempDir out;
  int cash = -1, sales = -1, party = -1, pen = -1;
};

TEST_F(VoucherFormatPrintTest, ANewSalesFormatPrintedToATextPrinterNobodyHadSetUp) {
  // A sale of two pens to Anand Stores.
  model::CVoucher v(core::Company().hdr.curDate);
  v.hdr.type = model::kVtSales;
  v.hdr.flags = model::kVfPostItems;
  v.hdr.party = party;
  model::ISplit& l = v.items[0];
  model::CVouList::InitISplit(l);
  l.item = pen;
  l.qty = -2;
  l.rate = 12.5;
  l.amt = -25;
  l.acc = sales;
  v.hdr.cISplit = 1;
  for (const auto& [acc, amt] : {std::pair{party, 25.0}, std::pair{sales, -25.0}}) {
    model::ASplit& a = v.lines[v.hdr.cASplit++];
    model::CVouList::InitASplit(a);
    a.acc = acc;
    a.amt = amt;
  }
  v.hdr.amtParty = 25;
  ASSERT_NE(model::VouList().Add(v, {.skipAfterHook = true}), 0);

  AddFormat("Sales Bill", [](DialogDriver& d) {
    AltKey(d, 'S');  // Standard Voucher
    d.Key(ui::kVkTab);
    EXPECT_EQ(d.FocusId(), dlgid::new_v_fmt::TypeCombo);
    d.Type("Sales");
    EXPECT_EQ(ComboText(d, dlgid::new_v_fmt::TypeCombo), "Sales");
    Enter(d);  // taken, on to the next field
  });
  const vouprint::CVouPrn& store = vouprint::VouPrn();
  int slot = -1;
  for (int s = 0; s < vouprint::CVouPrn::kSlots; ++s)
    if (store.Slot(s).inUse && store.Slot(s).name == "Sales Bill") slot = s;
  ASSERT_GE(slot, 0) << "the format was added";
  EXPECT_EQ(store.Slot(slot).format, vouprint::kFmtGraphic) << "a page printer format";
  EXPECT_EQ(store.Slot(slot).printer, print::kPdfPrinter) << "this computer's only printer";

  // Browsers > Recent Vouchers, Print, the selected voucher, the format.
  script.Expect(kBrowser, [](DialogDriver& d) {
    AltKey(d, 'P');
    Esc(d);
  });
  script.Expect(dlgid::radio_list::kDialog, [](DialogDriver& d) {
    d.Key(ui::kVkDown);
    EXPECT_EQ(d.Text(dlgid::radio_list::FirstRadio + 1), "Selected Voucher");
    EXPECT_EQ(d.dialog().GetCheck(dlgid::radio_list::FirstRadio + 1), 1);
    Ok(d);
  });
  ExpectFormatPick("Sales Bill");
  const std::string pdf = out / "sale.pdf";
  script.ExpectPicker("save", pdf);
  ASSERT_TRUE(App().Commands().Run(MenuCommand({"Browsers", "Recent Vouchers"})));
  ASSERT_TRUE(std::filesystem::exists(pdf)) << "the voucher went nowhere";
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Anand Stores"), std::string::npos) << text;
  EXPECT_NE(text.find("Sale0001"), std::string::npos) << text;
  EXPECT_NE(LineWith(text, "Total").find("25.00"), std::string::npos) << text;
}

TEST_F(VoucherFormatPrintTest, ACounterSaleWithOnlyASalesFormatWasToldOfAnyVoucherType) {
  model::CcConfigRec c = model::CcConfigRec::Fresh();
  c.name = "Front Till";
  c.accSale = sales;
  c.drAcc = cash;
  c.vNum = 5;
  c.flags = model::kCcEditQty | model::kCcUseCode | model::kCcDefault;
  ASSERT_EQ(model::CcConfig().Put(0, c), 1);
  AddFormat("Sales Bill", [](DialogDriver& d) {
    AltKey(d, 'S');
    d.Key(ui::kVkTab);
    d.Type("Sales");
    Enter(d);
  });

  // Cash Counter: a sale of three pens, then History > Print.
  auto counter = [&](const std::function<void()>& onPrint) {
    script.Expect(kCounterDlg, [&](DialogDriver& d) {
      if (model::VouList().VouCount() == 0) {
        AltKey(d, 'I');
        d.Type("P1");
        AltKey(d, 'Q');
        d.Key('A', kCtrl);
        d.Type("3");
        Enter(d);
        ASSERT_EQ(d.dialog().GetRowCount(1004), 1);
        Ok(d);  // Add Voucher
      }
      AltKey(d, 'H');
      script.Expect(kMessageBox, [](DialogDriver& m) {  // close the screen?
        EXPECT_EQ(m.Text(kMessageText), core::FormatMsgId(32773));
        AltKey(m, 'Y');
      });
      Esc(d);
    });
    script.Expect(dlgid::cc_hist::kDialog, [&](DialogDriver& d) {
      ASSERT_EQ(d.dialog().GetRowCount(dlgid::cc_hist::List), 1);
      onPrint();
      AltKey(d, 'P');
      Esc(d);
    });
    ASSERT_TRUE(App().Commands().Run(kCounterSale));
  };
  counter([&] { ExpectMessage(core::FormatMsgId(vouprint::kMsgNoCounterFormat, "Front Till", "Front Till")); });
  ASSERT_EQ(model::VouList().VouCount(), 1);

  // The format the message named, added as it says; the sale prints.
  AddFormat("Till Slip", [](DialogDriver& d) {
    AltKey(d, 'V');  // Voucher Added from Cash Counter
    EXPECT_EQ(d.dialog().GetCheck(dlgid::new_v_fmt::Counter), 1);
    d.Key(ui::kVkTab);
    EXPECT_EQ(d.FocusId(), dlgid::new_v_fmt::CounterCombo);
    d.Type("Front");
    EXPECT_EQ(ComboText(d, dlgid::new_v_fmt::CounterCombo), "Front Till");
    Enter(d);
  });
  const std::string pdf = out / "till.pdf";
  counter([&] {
    ExpectFormatPick("Till Slip");
    script.ExpectPicker("save", pdf);
  });
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_NE(LineWith(PdfText(pdf), "Total").find("37.50"), std::string::npos) << PdfText(pdf);
}

// The built-in item formats printed every quantity in two decimals: 0.125
// kg as "0.13", 1.235 kg as "1.24" and 4 bags as "4.00", so the printed
// quantity times the rate was not the amount. A Sales voucher and a
// counter bill printed to PDF by a format made from "Invoice with Items"
// show each quantity in its item's decimals. Both are typed in their
// dialogs.
TEST_F(VoucherFormatPrintTest, BuiltInItemFormatsPrintedQuantitiesInTwoDecimals) {
  const int rice = AddItem("Basmati Rice", "R1", "Kg", 3, 132.5);
  const int cement = AddItem("Cement", "C1", "Bags", 0, 350);
  ASSERT_GE(rice, 0);
  ASSERT_GE(cement, 0);
  // A sale of 0.125 Kg of rice and 4 bags of cement at the price list's
  // 132.50 and 350, typed in the Sales voucher as a person enters it.
  ExpectRiceAndCementSaleTyped();
  ASSERT_TRUE(App().Commands().Run(kVoucherEntry));
  ASSERT_EQ(model::VouList().VouCount(), 1);
  ASSERT_NO_FATAL_FAILURE(CheckRiceAndCementSaleStored(rice, cement));

  AddFormat("Sales Bill", [](DialogDriver& d) {
    AltKey(d, 'S');  // Standard Voucher
    d.Key(ui::kVkTab);
    d.Type("Sales");
    Enter(d);
  }, 1, "Invoice with Items");
  script.Expect(kBrowser, [](DialogDriver& d) {
    AltKey(d, 'P');
    Esc(d);
  });
  script.Expect(dlgid::radio_list::kDialog, [](DialogDriver& d) {
    d.Key(ui::kVkDown);
    Ok(d);
  });
  ExpectFormatPick("Sales Bill");
  const std::string pdf = out / "sale.pdf";
  script.ExpectPicker("save", pdf);
  ASSERT_TRUE(App().Commands().Run(MenuCommand({"Browsers", "Recent Vouchers"})));
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string sale = PdfText(pdf);
  const std::string riceLine = LineWith(sale, "Basmati Rice"), cementLine = LineWith(sale, "Cement");
  EXPECT_NE(riceLine.find(" 0.125 "), std::string::npos) << sale;
  EXPECT_NE(riceLine.find("132.50"), std::string::npos) << riceLine;
  EXPECT_NE(riceLine.find("16.56"), std::string::npos) << riceLine;
  EXPECT_NE(cementLine.find(" 4 "), std::string::npos) << sale;
  EXPECT_EQ(cementLine.find("4.00"), std::string::npos) << cementLine;

  // The counter: 1.235 Kg of rice typed in, the bill printed from History.
  model::CcConfigRec c = model::CcConfigRec::Fresh();
  c.name = "Front Till";
  c.accSale = sales;
  c.drAcc = cash;
  c.vNum = 5;
  c.flags = model::kCcEditQty | model::kCcUseCode | model::kCcDefault;
  ASSERT_EQ(model::CcConfig().Put(0, c), 1);
  AddFormat("Till Slip", [](DialogDriver& d) {
    AltKey(d, 'V');  // Voucher Added from Cash Counter
    d.Key(ui::kVkTab);
    d.Type("Front");
    Enter(d);
  }, 1, "Invoice with Items");
  const int32_t before = model::VouList().VouCount();
  const std::string bill = out / "till.pdf";
  ExpectRiceBillAtTheCounter(bill);
  ASSERT_TRUE(App().Commands().Run(kCounterSale));
  ASSERT_EQ(model::VouList().VouCount(), before + 1);
  ASSERT_TRUE(std::filesystem::exists(bill));
  const std::string slip = PdfText(bill);
  const std::string slipLine = LineWith(slip, "Basmati Rice");
  EXPECT_NE(slipLine.find(" 1.235 "), std::string::npos) << slip;
  EXPECT_NE(slipLine.find("163.64"), std::string::npos) << slipLine;
}

}  // namespace voucher_format_print_test
