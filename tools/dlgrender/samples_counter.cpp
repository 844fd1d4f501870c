// Samples of the cash counter dialogs over a small generated company with
// three configurations (made once in a temporary folder that goes when the
// renderer ends).
#include <cstdlib>
#include <filesystem>

#include "testdata/books_gen.h"
#include "core/values/company_context.h"
#include "model/accounts/acc.h"
#include "model/counter/ccconfig.h"
#include "model/stock/prlist.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "tools/dlgrender/samples.h"
#include "vouentry/counter/cashctr.h"
#include "vouentry/counter/cchist.h"
#include "vouentry/counter/ccnfdlgs.h"
#include "vouentry/counter/countersale.h"

namespace dlgrender {
namespace {

struct CounterBooks {
  std::string root;
  bookgen::Books books;
  CounterBooks() {
    char pattern[] = "/tmp/korvo-ccsamples-XXXXXX";
    if (!mkdtemp(pattern)) return;
    root = pattern;
    core::Global().SetProgramPath(root);
    if (!bookgen::MakeCompany(root, 30, 6, books, true)) return;
    const char* names[] = {"Front Counter", "Pharmacy Counter", "Self Checkout"};
    for (int n = 0; n < 3; ++n) {
      model::CcConfigRec r = model::CcConfigRec::Fresh();
      r.name = names[n];
      r.accSale = books.sales;
      r.drAcc = n == 2 ? books.banks[0] : books.cash;
      r.accDiscount = n == 0 ? books.expenses[0] : -1;
      r.vNum = model::kVtSales;
      r.flags = n == 0 ? model::kCcDefault | model::kCcEditQty | model::kCcEditCusFld | model::kCcUseCode
                       : model::kCcUseGun | model::kCcAcceptReturn;
      r.hotKey = "FPS"[n];
      model::CcConfig().Put(n * 2, r);
    }
    model::CcConfig().Save();
    // Named items with codes, units and list prices, and a day of sales.
    const struct {
      const char* name;
      const char* code;
      double price;
    } goods[] = {{"Ball Pen Blue", "BP01", 12.5}, {"Notebook A5 Ruled", "NB05", 45},
                 {"Printer Ink Black", "INK2", 380}, {"Stapler Medium", "ST10", 150}};
    for (size_t i = 0; i < 4 && i < books.items.size(); ++i) {
      model::AccRec r;
      model::AccList().GetAcc(books.items[i], r);
      r.name = goods[i].name;
      r.code = goods[i].code;
      model::ItemInfo info = r.Item();
      info.unit[0].name = "Nos";
      info.unit[0].ratio = 1;
      r.SetItem(info);
      model::AccList().ModifyAcc(books.items[i], r);
      model::PrList().SetPrice({.item = books.items[i], .side = model::kSalePrice}, goods[i].price);
    }
    const int32_t day = core::CompanyCtx().curDate;
    for (int n = 0; n < 9; ++n) {
      vouentry::CounterSale sale;
      for (int k = 0; k <= n % 4; ++k) sale.Add(books.items[size_t(k)], 1 + (n + k) % 3, goods[k].price);
      model::CVoucher v;
      sale.Build(v, model::CcConfig().Slot(n % 3 == 2 ? 2 : 0), n % 3 == 2 ? 2 : 0, day, n == 4 ? 5 : 0);
      if (n == 6) v.hdr.flags |= model::kVfCanceled;
      if (n == 4) v.addInfo = "Meera Iyer\t14 Park Street\tKolkata";
      model::VouList().Add(v, {.skipAfterHook = true});
    }
    core::CompanyCtx().curDate = day;
  }
  ~CounterBooks() {
    core::Company().Close(0);
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
};

CounterBooks& Books() {
  static CounterBooks books;
  return books;
}

const Sample kDlg242{"", 242, [](int) -> std::unique_ptr<ui::Dialog> {
  Books();
  return std::make_unique<vouentry::CLstCcnf>(model::CcConfig());
}};

// Variant 0: the first configuration (discount on); 1: a new one.
const Sample kDlg243{"", 243, [](int variant) -> std::unique_ptr<ui::Dialog> {
  Books();
  static model::CcConfigRec rec;
  rec = variant == 1 ? model::CcConfigRec::Fresh() : model::CcConfig().Slot(0);
  if (variant == 1) rec.accDiscount = -1;
  return std::make_unique<vouentry::CEdCcnf>(rec, variant == 1 ? -1 : 0);
}};

// Variant 0: a new configuration (every detail); 1: name, phone and cheque.
const Sample kDlg244{"", 244, [](int variant) -> std::unique_ptr<ui::Dialog> {
  static int32_t mask;
  mask = variant == 1 ? 0x1 | 0x20 | 0x40 : -1;
  return std::make_unique<vouentry::CEdAddInf>(mask);
}};

// The counter sale with three lines rung up by code (one of them a
// return), a discount and the cash given.
class SampleCashCtr : public vouentry::CCashCtr {
  static constexpr int kRingTimer = 77;

 protected:
  void OnShowWindow() override {
    CCashCtr::OnShowWindow();
    // Rung up once the dialog runs (the renderer lets queued events run).
    SetTimer(kRingTimer, 1, [this] {
      KillTimer(kRingTimer);
      RingUp();
    });
  }
  void RingUp() {
    ui::testing::DialogDriver d(*this);
    for (const char* code : {"BP01", "BP01", "INK2", "NB05"}) {
      d.SetText(1202, code);
      d.Key(ui::kVkReturn);
    }
    d.Click(1031);
    d.SetText(1202, "ST10");
    d.Key(ui::kVkReturn);
    d.SetText(1028, "10");
    d.SetText(1881, "1000");
  }
};

const Sample kDlg226{"", 226, [](int) -> std::unique_ptr<ui::Dialog> {
  Books();
  // Enter rings each code up; returns are taken.
  model::CcConfig().Slot(0).flags &= ~uint32_t(model::kCcEditQty);
  model::CcConfig().Slot(0).flags |= model::kCcAcceptReturn;
  return std::make_unique<SampleCashCtr>();
}};

const Sample kDlg325{"", 325, [](int) -> std::unique_ptr<ui::Dialog> {
  static vouentry::CounterLine line;
  line = vouentry::CounterLine{Books().books.items[2], 2, 380, {}};
  return std::make_unique<vouentry::CEdCcItem>(line, model::kCcEditRate | model::kCcEditQty);
}};

const Sample kDlg312{"", 312, [](int) -> std::unique_ptr<ui::Dialog> {
  Books();
  static std::unique_ptr<core::ListboxServer> list;
  list = model::CcConfig().GetUserList();
  return std::make_unique<vouentry::CCcHist>(*list, 0);
}};

// The fifth sale of the day (a party and a discount).
const Sample kDlg313{"", 313, [](int) -> std::unique_ptr<ui::Dialog> {
  Books();
  static std::vector<int32_t> ids;
  static model::CVoucher buffer;
  ids.clear();
  for (int32_t id = 0; id < model::VouList().VouCount(); ++id) ids.push_back(id);
  return std::make_unique<vouentry::CCcViewVou>(ids, 4, buffer);
}};

}  // namespace
}  // namespace dlgrender
