// Samples of the cash counter dialogs over a small generated company with
// three configurations (made once in a temporary folder that goes when the
// renderer ends).
#include <cstdlib>
#include <filesystem>

#include "bench/books_gen.h"
#include "model/counter/ccconfig.h"
#include "model/vouchers/voutype.h"
#include "tools/dlgrender/samples.h"
#include "vouentry/counter/ccnfdlgs.h"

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

}  // namespace
}  // namespace dlgrender
