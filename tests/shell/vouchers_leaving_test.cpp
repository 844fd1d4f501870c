// korvo as its main builds it: Company > Export Text Command File handed a
// clerk who may view no sale every voucher, the sales included. Every way
// a voucher leaves the program (the text export, the 9.02 export, the
// voucher dump, a browser's Export Vouchers, its Excel and HTML exports and
// its print, a counter sale's reprint, a script's vouExport) now passes one
// view check: a clerk who may view no sale, and one who views ten days
// back, get only what they may view and are told how many were left out;
// the administrator gets every voucher.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "browsers/rows.h"
#include "browsers/runner.h"
#include "browsers/ui/browsedlg.h"
#include "core/company/comphdr.h"
#include "core/company/global.h"
#include "exchange/voutools.h"
#include "ids/commands.h"
#include "ids/dialogs/browsers.h"
#include "ids/dialogs/dialogs.h"
#include "ids/dialogs/exchange.h"
#include "ids/dialogs/printing.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/vouleave.h"
#include "model/vouchers/store/voulist.h"
#include "platform/excel/workbook.h"
#include "platform/excel/xlsx.h"
#include "platform/sys/fs.h"
#include "platform/ui/harness.h"
#include "printing/spool.h"
#include "script/sys_builtins.h"
#include "script/voucher_builtins.h"
#include "shell/korvoapp.h"
#include "shell/mainfrm.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "vouentry/counter/cchist.h"
#include "vouprint/vouout.h"
#include "vouprint/vouprn.h"

namespace vouchers_leaving_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kBrowser = dlgid::browse::kDialog;
constexpr int kNoAccess = 57727, kWithMasters = 1400;
constexpr int kLeftOne = model::kMsgVoucherLeftOut, kLeftMany = model::kMsgVouchersLeftOut;
// The words of a way out that takes every voucher, where nobody chose them.
constexpr int kAllLeftOne = model::kMsgAllVoucherLeftOut, kAllLeftMany = model::kMsgAllVouchersLeftOut;

// The users: the administrator; a clerk who may view every type but Sales;
// one who may view every type, ten days back. Both clerks may export and
// open the Day Book.
enum User { kAdmin, kNoSales, kRecent };
const char* const kUserNames[] = {"ADMIN", "NOSALES", "RECENT"};

enum class Path { kTextExport, kExport902, kDump, kListed, kExcel, kHtml, kPrint, kRegister, kReprint, kScript };

const char* PathName(Path p) {
  switch (p) {
    case Path::kTextExport: return "Company > Export Text Command File";
    case Path::kExport902: return "Company > Export for Version 9.02";
    case Path::kDump: return "the voucher dump";
    case Path::kListed: return "Export Vouchers of the Day Book";
    case Path::kExcel: return "Excel export of the Day Book";
    case Path::kHtml: return "HTML export of the Day Book";
    case Path::kPrint: return "Print All Vouchers of the Day Book";
    case Path::kRegister: return "Print the Day Book itself";
    case Path::kReprint: return "a counter sale's reprint, of each voucher";
    case Path::kScript: return "a script's vouExport, of each voucher";
  }
  return "";
}

struct Case {
  Path path;
  User user;
  const char* out;         // the vouchers in the output: "receipt", "sale", "old sale"
  std::vector<int> told;   // the messages shown, in order
  const char* total = nullptr;  // an export of the grid: its totals row
};

// The Day Book's total of all three vouchers.
constexpr const char* kAllTotal = "659.25";

// A reprint and a script's export go voucher by voucher: a reprint refused
// says so each time, a script's export answers 0 and says nothing.
const Case kCases[] = {
    {Path::kTextExport, kAdmin, "old sale receipt sale", {}},
    {Path::kTextExport, kNoSales, "receipt", {kAllLeftMany}},
    {Path::kTextExport, kRecent, "receipt sale", {kAllLeftOne}},
    {Path::kExport902, kAdmin, "old sale receipt sale", {}},
    {Path::kExport902, kNoSales, "receipt", {kAllLeftMany}},
    {Path::kExport902, kRecent, "receipt sale", {kAllLeftOne}},
    {Path::kDump, kAdmin, "old sale receipt sale", {}},
    {Path::kDump, kNoSales, "receipt", {kAllLeftMany}},
    {Path::kDump, kRecent, "receipt sale", {kAllLeftOne}},
    {Path::kListed, kAdmin, "old sale receipt sale", {}},
    {Path::kListed, kNoSales, "receipt", {kLeftMany}},
    {Path::kListed, kRecent, "receipt sale", {kLeftOne}},
    {Path::kExcel, kAdmin, "old sale receipt sale", {}, kAllTotal},
    {Path::kExcel, kNoSales, "receipt", {kLeftMany}, "600.50"},
    {Path::kExcel, kRecent, "receipt sale", {kLeftOne}, "628.00"},
    {Path::kHtml, kAdmin, "old sale receipt sale", {}, kAllTotal},
    {Path::kHtml, kNoSales, "receipt", {kLeftMany}, "600.50"},
    {Path::kHtml, kRecent, "receipt sale", {kLeftOne}, "628.00"},
    {Path::kPrint, kAdmin, "old sale receipt sale", {}},
    {Path::kPrint, kNoSales, "receipt", {kLeftMany}},
    {Path::kPrint, kRecent, "receipt sale", {kLeftOne}},
    // The register's own print: its rows, as its Excel and HTML exports.
    {Path::kRegister, kAdmin, "old sale receipt sale", {}, kAllTotal},
    {Path::kRegister, kNoSales, "receipt", {kLeftMany}, "600.50"},
    {Path::kRegister, kRecent, "receipt sale", {kLeftOne}, "628.00"},
    {Path::kReprint, kAdmin, "old sale receipt sale", {}},
    {Path::kReprint, kNoSales, "receipt", {kNoAccess, kNoAccess}},
    {Path::kReprint, kRecent, "receipt sale", {kNoAccess}},
    {Path::kScript, kAdmin, "old sale receipt sale", {}},
    {Path::kScript, kNoSales, "receipt", {}},
    {Path::kScript, kRecent, "receipt sale", {}},
};

class VouchersLeavingTest : public ProgramFixture {
 protected:
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    vouprint::VouPrn().Out().sendText = nullptr;
    ProgramFixture::TearDown();
  }

  // A receipt of 600.50 and a sale of 27.50 today, a sale of 31.25 twenty
  // days ago; text formats for receipts and sales, what prints kept.
  void MakeCompany() {
    ASSERT_EQ(OpenNewCompany("Leaving Traders"), 1);
    core::CCompany& c = core::Company();
    today = core::MakeDate(c.hdr.firstMonth + 1, 25);
    const int bank = bookgen::AddLedgerAccount("Union Bank", model::kGrpBank);
    const int party = bookgen::AddLedgerAccount("Anand Stores", model::kGrpDebtors);
    const int sales = bookgen::AddLedgerAccount("Counter Sales", model::kGrpSales);
    ASSERT_GE(std::min({bank, party, sales}), 0);
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = "Pen";
    r.parent = model::kGrpItems;
    model::ItemInfo info = r.Item();
    info.unit[0].name = "Nos";
    info.unit[0].ratio = 1;
    r.SetItem(info);
    const int pen = model::AccList().AddAcc(r);
    ASSERT_GE(pen, 0);
    model::CVoucher v(today);
    v.hdr.type = model::kVtReceipt;
    v.hdr.party = party;
    bookgen::VouGen::Line(v, bank, 600.50);
    bookgen::VouGen::Line(v, party, -600.50);
    ASSERT_NE(model::VouList().Add(v, {.skipAfterHook = true}), 0);
    receipt = model::VouList().VouCount() - 1;
    sale = AddSale(today, party, sales, pen, 2, 13.75);
    oldSale = AddSale(today - 20, party, sales, pen, 1, 31.25);
    ASSERT_GE(std::min(sale, oldSale), 0);
    for (int i = 0; i < 3; ++i) {
      core::UserRec& u = c.hdr.users[size_t(i)];
      core::ApplyPreset(u, i == kAdmin ? core::kPresetAdmin : core::kPresetOperator);
      u.name = kUserNames[i];
      u.inUse = 1;
      u.monthlySummary = 0;
      if (i == kAdmin) continue;
      u.maskA |= core::kRightExport | core::kRightBrowsers | core::kRightDaybook;
      for (int t = 0; t < model::kVouTypeCount; ++t) {
        core::TypeRights& tr = u.types[size_t(t)];
        if (i == kNoSales && t == model::kVtSales) tr.flags &= ~uint16_t(core::kVouView);
        if (i == kRecent) {
          tr.flags |= core::kVouViewRecent;
          tr.viewDays = 10;
        }
      }
    }
    PutFormat(0, model::kVtReceipt);
    PutFormat(1, model::kVtSales);
    vouprint::VouPrn().Out().sendText = [this](const std::string& path) {
      printed.push_back(ReadFileBytes(path));
      std::remove(path.c_str());
      return 1;
    };
  }

  // A sale of `qty` pens at `rate` on `date`; its id.
  int32_t AddSale(int32_t date, int party, int sales, int pen, double qty, double rate) {
    const double amt = qty * rate;
    model::CVoucher v(date);
    v.hdr.type = model::kVtSales;
    v.hdr.flags = model::kVfPostItems;
    v.hdr.party = party;
    model::ISplit& l = v.items[0];
    model::CVouList::InitISplit(l);
    l.item = pen;
    l.qty = -qty;
    l.rate = rate;
    l.amt = -amt;
    l.acc = sales;
    v.hdr.cISplit = 1;
    bookgen::VouGen::Line(v, party, amt);
    bookgen::VouGen::Line(v, sales, -amt);
    v.hdr.amtParty = amt;
    return model::VouList().Add(v, {.skipAfterHook = true}) ? model::VouList().VouCount() - 1 : -1;
  }

  // The first built-in text format of voucher type `type` in `slot`.
  static void PutFormat(int slot, int type) {
    vouprint::CVouPrn& store = vouprint::VouPrn();
    for (int i = 0; i < store.BuiltInCount(); ++i) {
      if (store.BuiltIn(i).appliesType != 0 || store.BuiltIn(i).applId != type) continue;
      vouprint::CVouPrn::CopyFormat(store.Slot(slot), store.BuiltIn(i), 0);
      store.Slot(slot).inUse = 1;
      store.Slot(slot).format = vouprint::kFmtText;
      return;
    }
    FAIL() << "no built-in format of type " << type;
  }

  // Logs `user` in, today being the company's current date (every add
  // moved it to its own date).
  void LogIn(User user) {
    core::CCompany& c = core::Company();
    c.curUser = user;
    c.hdr.curDate = today;
    c.UpdateContext();
    ASSERT_EQ(c.CurUser().name, kUserNames[user]);
  }

  // "old sale", "receipt", "sale" (sorted, once each) for what `texts` hold
  // of the three vouchers' amounts.
  static std::string Vouchers(const std::vector<std::string>& texts) {
    std::vector<std::string> found;
    for (const std::string& t : texts) {
      if (t.find("600.5") != std::string::npos) found.push_back("receipt");
      if (t.find("27.5") != std::string::npos) found.push_back("sale");
      if (t.find("31.25") != std::string::npos) found.push_back("old sale");
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::string out;
    for (const std::string& f : found) out += (out.empty() ? "" : " ") + f;
    return out;
  }

  std::string NewFile(const char* ext) { return out / ("out" + std::to_string(++files) + ext); }

  // A command of the Company menu with its save picker answered `file`.
  void ExportCommand(std::initializer_list<const char*> item, const std::string& file) {
    script.ExpectPicker("save", file);
    const int id = MenuCommand(item);
    ASSERT_NE(id, 0);
    ASSERT_TRUE(App().Commands().Run(id));
  }

  // The Day Book opened from the menu; `inside` runs in its window, which
  // Esc then closes; `then` announces what `inside` opens.
  void InDayBook(std::function<void(DialogDriver&)> inside, const std::function<void()>& then = {}) {
    script.Expect(kBrowser, [inside](DialogDriver& d) {
      inside(d);
      Esc(d);
    });
    if (then) then();
    const int id = MenuCommand({"Browsers", "Registers", "Day Book"});
    ASSERT_NE(id, 0);
    ASSERT_TRUE(App().Commands().Run(id));
  }

  static int CheckedRadio(DialogDriver& d) {
    for (int i = 0; i < 10; ++i)
      if (d.dialog().GetCheck(dlgid::radio_list::FirstRadio + i)) return dlgid::radio_list::FirstRadio + i;
    return dlgid::radio_list::FirstRadio;
  }
  // The choice of a radio list dialog by Down, then OK.
  static void Choose(DialogDriver& d, const std::string& choice) {
    for (int i = 0; i < 10 && d.Text(CheckedRadio(d)) != choice; ++i) d.Key(ui::kVkDown);
    EXPECT_EQ(d.Text(CheckedRadio(d)), choice);
    Ok(d);
  }

  // The cells of the first sheet of a workbook as text (numbers with two decimals).
  static std::string SheetText(const std::string& path) {
    xl::Workbook book;
    if (!xl::LoadXlsx(path, book)) return "(no workbook)";
    std::string text;
    for (const auto& [at, cell] : book.SheetAt(0).Cells()) {
      char n[64];
      std::snprintf(n, sizeof n, "%.2f", cell.number);
      text += (cell.kind == xl::Cell::kNumber ? std::string(n) : cell.text) + "\n";
    }
    return text;
  }

  // The vouchers of a dump, each as the sum of its debit lines.
  static std::string DumpText(const std::string& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "(no dump)";
    model::CVoucher v(0);
    while (exchange::ReadDumpVoucher(f, v)) {
      double dr = 0;
      for (int i = 0; i < v.hdr.cASplit; ++i) dr += std::max(0.0, v.lines[size_t(i)].amt);
      char n[64];
      std::snprintf(n, sizeof n, "%.2f\n", dr);
      text += n;
    }
    std::fclose(f);
    return text;
  }

  // Takes the path; what it put out, as texts.
  std::vector<std::string> Take(Path path) {
    switch (path) {
      case Path::kTextExport: {
        const std::string file = NewFile(".txt");
        script.Expect(dlgid::exp::kDialog, [](DialogDriver& d) {
          AltKey(d, 'C');  // "Export &Complete Company Data"
          Ok(d);
        });
        ExportCommand({"Company", "Export Text Command File ..."}, file);
        return {ReadFileBytes(file)};
      }
      case Path::kExport902: {
        const std::string file = NewFile(".txt");
        ExportCommand({"Company", "Export for Version 9.02"}, file);
        return {ReadFileBytes(file)};
      }
      case Path::kDump: {
        const std::string file = NewFile(".dmp");
        EXPECT_GE(exchange::DumpVouchers(file), 0);
        return {DumpText(file)};
      }
      case Path::kListed: {
        const std::string file = NewFile(".txt");
        InDayBook([](DialogDriver& d) { d.PressTool(cmdid::browser::ExportVouchers); },
                  [&] { script.ExpectPicker("save", file); });
        return {ReadFileBytes(file)};
      }
      case Path::kExcel: {
        std::string book;
        InDayBook(
            [&book](DialogDriver& d) {
              d.PressTool(cmdid::browser::ExportExcel);
              book = dynamic_cast<browsers::CBrowseDlg&>(d.dialog()).LastExport();
            },
            [&] {
              script.Expect(dlgid::radio_list::kDialog,
                            [](DialogDriver& d) { Choose(d, "Excel Book Should be without any formatting"); });
            });
        return {book.empty() ? std::string() : SheetText(book)};
      }
      case Path::kHtml: {
        const std::string file = NewFile(".htm");
        InDayBook([](DialogDriver& d) { d.PressTool(cmdid::browser::ExportHtml); },
                  [&] {
                    script.Expect(dlgid::html_param::kDialog, [file](DialogDriver& d) {
                      AltKey(d, 'F');
                      d.Key('A', kCtrl);
                      d.Type(file);
                      Ok(d);
                    });
                  });
        return {ReadFileBytes(file)};
      }
      case Path::kPrint:
        printed.clear();
        InDayBook([](DialogDriver& d) { d.PressTool(cmdid::browser::Print); }, [&] {
          script.Expect(dlgid::radio_list::kDialog, [](DialogDriver& d) { Choose(d, "All Vouchers"); });
        });
        return printed;
      case Path::kRegister: {
        // Print, the register itself, the local text printer, Print.
        const std::string device = NewFile(".prn");
        testing_support::WriteFileBytes(programDir / printing::kTextPrinterFile, "device=" + device + "\n");
        InDayBook([](DialogDriver& d) { d.PressTool(cmdid::browser::Print); }, [&] {
          script.Expect(dlgid::radio_list::kDialog, [](DialogDriver& d) {
            EXPECT_EQ(CheckedRadio(d), dlgid::radio_list::FirstRadio) << "the register itself comes first";
            Ok(d);
          });
          script.Expect(dlgid::br_prn_opt::kDialog, [](DialogDriver& d) {
            AltKey(d, 'N');  // Options: the printer
            AltKey(d, 'P');  // Print
            Esc(d);
          });
          script.Expect(dlgid::prn_opt::kDialog, [](DialogDriver& d) {
            AltKey(d, 'T');  // the local text printer
            Ok(d);
          });
        });
        return {ReadFileBytes(device)};
      }
      case Path::kReprint:
        printed.clear();
        for (const int32_t id : {receipt, sale, oldSale}) vouentry::PrintCounterSale(id);
        return printed;
      case Path::kScript: {
        const std::string file = NewFile(".txt");
        script::FileObject handle;
        handle.file = std::fopen(file.c_str(), "w+b");
        EXPECT_NE(handle.file, nullptr);
        const auto& seam = script::GetVoucherSeams().exportVoucher;
        EXPECT_TRUE(bool(seam)) << "korvo fills the scripts' vouExport";
        for (const int32_t id : {receipt, sale, oldSale}) {
          model::CVoucher v(0);
          EXPECT_EQ(model::VouList().Read(id, v, model::kVpAll), 1);
          if (seam) seam(v, &handle);
        }
        std::fflush(handle.file);
        return {ReadFileBytes(file)};
      }
    }
    return {};
  }

  ModalScript script;
  TempDir out;
  int32_t today = 0, receipt = -1, sale = -1, oldSale = -1;
  int files = 0;
  std::vector<std::string> printed;
};

TEST_F(VouchersLeavingTest, EveryWayOutGivesOnlyTheVouchersTheUserMayViewAndSaysHowManyWereLeftOut) {
  MakeCompany();
  for (int id : {kNoAccess, kLeftOne, kLeftMany, kAllLeftOne, kAllLeftMany}) host->AllowMessage(id);
  host->AllowMessage(kWithMasters, core::kIdNo);  // Export Vouchers without the masters
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(kUserNames[c.user]) + ", " + PathName(c.path));
    LogIn(c.user);
    // What the reprint asks: the formats of each voucher printed.
    if (c.path == Path::kReprint) {
      const std::string shown = c.out;
      for (const auto& [name, slot] : {std::pair{"receipt", 0}, std::pair{"sale", 1}, std::pair{"old sale", 1}})
        if ((" " + shown + " ").find(" " + std::string(name) + " ") != std::string::npos) host->ExpectPick({slot});
    }
    if (c.path == Path::kPrint) host->ExpectPick({0, 1});
    const size_t before = host->MessageIds().size();
    const std::vector<std::string> texts = Take(c.path);
    EXPECT_EQ(Vouchers(texts), c.out);
    if (c.total) {
      // The totals are those of the rows written, not of the grid.
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_NE(texts[0].find(c.total), std::string::npos) << texts[0];
      if (std::string(c.total) != kAllTotal) {
        EXPECT_EQ(texts[0].find(kAllTotal), std::string::npos) << texts[0];
      }
    }
    const std::vector<int> ids = host->MessageIds();
    std::vector<int> told;
    for (auto it = ids.begin() + std::ptrdiff_t(before); it != ids.end(); ++it)
      if (*it != kWithMasters) told.push_back(*it);
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(browsers::Runner().Depth(), 0);
  }
}

// Company > Export Text Command File by keys, as the clerk who may view no
// sale: Alt+C opens the Company menu, E its Export Text Command File, Alt+C
// in the Export dialog "Export Complete Company Data", Ctrl+Enter, the file
// named. The file holds the receipt and no Sales voucher (each left out in
// its id's place, so that an import keeps the ids), and the clerk is told
// that 2 were left out.
TEST_F(VouchersLeavingTest, TheCompleteExportByKeysHoldsNoSaleForAClerkWhoMayViewNone) {
  MakeCompany();
  LogIn(kNoSales);
  const std::string file = NewFile(".txt");
  script.Expect(dlgid::exp::kDialog, [](DialogDriver& d) {
    AltKey(d, 'C');
    Ok(d);
  });
  script.ExpectPicker("save", file);
  host->ExpectMessage(kAllLeftMany);
  ui::testing::FrameDriver frame(App().Frame().Bars());
  DialogDriver(App().Frame().Bar()).Key('C', kAlt);
  EXPECT_EQ(frame.OpenMenu(), "&Company");
  frame.MenuKey('E');
  const std::string text = ReadFileBytes(file);
  // The voucher blocks, in order: each one's type, "-" for an empty one.
  std::vector<std::string> blocks;
  bool inVoucher = false;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line == "VouBeg Cmd") blocks.push_back("?");
    if (line == "DelVouBeg Cmd") blocks.push_back("-");
    inVoucher = line == "VouBeg Cmd" || (inVoucher && line != "VouEnd Cmd");
    if (inVoucher && line.starts_with("  Voutype vtype ")) blocks.back() = line.substr(16);
  }
  // The sales' ids are kept by empty blocks.
  EXPECT_EQ(blocks, (std::vector<std::string>{"Receipt", "-", "-"})) << text;
  EXPECT_EQ(text.find("27.5"), std::string::npos);
  EXPECT_EQ(text.find("31.25"), std::string::npos);
  ASSERT_FALSE(host->seen().empty());
  EXPECT_EQ(host->seen().back().text, "2 vouchers were left out: you do not have access to view them.");
}

// Company > Export Text Command File by keys, "Export Data to Create a
// Fresh Company for the Next Financial Year" (Alt+N), Ctrl+Enter: its
// openings are worked out from every voucher, the sales the clerk may not
// view too, and were written for him. A clerk who may not view every
// voucher is now told why (65117) before he names a file, and no file is
// made; the administrator names the file and gets it.
TEST_F(VouchersLeavingTest, TheNextYearExportWroteOpeningsFromVouchersTheClerkMayNotView) {
  MakeCompany();
  for (const User user : {kAdmin, kNoSales, kRecent}) {
    SCOPED_TRACE(kUserNames[user]);
    LogIn(user);
    const bool written = user == kAdmin;
    const std::string file = NewFile(".txt");
    script.Expect(dlgid::exp::kDialog, [](DialogDriver& d) {
      AltKey(d, 'N');
      Ok(d);
    });
    if (written) script.ExpectPicker("save", file);
    else host->ExpectMessage(65117);
    ui::testing::FrameDriver frame(App().Frame().Bars());
    DialogDriver(App().Frame().Bar()).Key('C', kAlt);
    ASSERT_EQ(frame.OpenMenu(), "&Company");
    frame.MenuKey('E');
    EXPECT_EQ(plat::FileExists(file), written);
    if (written) {
      EXPECT_NE(ReadFileBytes(file).find("FirstYear Int"), std::string::npos);
    }
  }
}

}  // namespace vouchers_leaving_test
