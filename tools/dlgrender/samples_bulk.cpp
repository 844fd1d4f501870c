// Samples of the bulk entry dialogs (cash and bank quick entry, multiple
// vouchers, paste voucher) over a small generated company made once in a
// temporary folder that goes when the renderer ends.
#include <cstdlib>
#include <filesystem>

#include "testdata/books_gen.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "model/vouchers/store/cpvou.h"
#include "model/vouchers/store/voulist.h"
#include "testdata/cpvou_seed.h"
#include "tools/dlgrender/samples.h"
#include "vouentry/bulk/cbrow.h"
#include "vouentry/bulk/cbvou.h"
#include "vouentry/bulk/mulvou.h"
#include "vouentry/bulk/pastevou.h"

namespace dlgrender {
namespace {

struct BulkBooks {
  // Stays empty when no folder could be made, which the destructor checks before it removes
  // anything.
  std::string root;
  bookgen::Books books;
  BulkBooks() {
    char pattern[] = "/tmp/korvo-bulksamples-XXXXXX";
    if (!mkdtemp(pattern)) return;
    // Set before the company is made, so the folder is removed at the end even if making the
    // company fails.
    root = pattern;
    core::Global().SetProgramPath(root);
    if (!bookgen::MakeCompany(root, 30, 6, books, true)) return;
    // Two copied vouchers for the paste list.
    const int32_t date = core::Company().hdr.curDate;
    // Money paid out is negative, as in this rent, and money received positive, as in the sale
    // below.
    vouentry::CbEntry rent{date, 0, "", "", "Rent", -12500, books.expenses[0], {}};
    vouentry::CbEntry sale{date, 0, "", "", "Counter cash", 4800, books.customers[0], {}};
    for (const vouentry::CbEntry& row : {rent, sale}) {
      model::CVoucher v(date);
      vouentry::BuildCbVoucher(row, books.cash, v);
      model::VouList().Add(v, {.skipAfterHook = true});
    }
    // The two vouchers just added are the last two, counted from zero: with 20 vouchers they are
    // 18, the rent, and 19, the sale. The order of the loop above must therefore match these
    // labels.
    const int32_t last = model::VouList().VouCount();
    bookgen::SeedCopiedVouchers({{last - 2, "Monthly rent"}, {last - 1, "Cash from customer"}});
  }
  ~BulkBooks() {
    // The company is closed before its folder is deleted. The error code form of remove_all
    // reports a failure in ec instead of throwing from a destructor.
    core::Company().Close(0);
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
};

// Built on the first call from a maker, not at registration, so drawing some other dialog makes no
// company.
BulkBooks& Books() {
  static BulkBooks books;
  return books;
}

// Variant 0: the cash account; 1: a bank account ("Withdrawn", "Deposited").
const Sample kDlg269{"", 269, [](int variant) -> std::unique_ptr<ui::Dialog> {
  BulkBooks& b = Books();
  return std::make_unique<vouentry::CCbVou>(variant == 1 ? b.books.banks[0] : b.books.cash);
}};

const Sample kDlg331{"", 331, [](int) -> std::unique_ptr<ui::Dialog> {
  BulkBooks& b = Books();
  // Static, so the row is still there while the dialog runs, after this maker has returned. The
  // date is read only after Books() has made the company.
  static vouentry::CbEntry row;
  row.date = core::Company().hdr.curDate;
  row.type = 2;
  row.vNum = "17";
  row.ref = "Chq 004512";
  row.remark = "Office rent for the month";
  row.amount = -12500;
  row.account = b.books.expenses[0];
  return std::make_unique<vouentry::CEdCbEntry>(row, true);
}};

const Sample kDlg249{"", 249, [](int) -> std::unique_ptr<ui::Dialog> {
  // Called only for its effect: the company has to exist before the dialog is built.
  Books();
  return std::make_unique<vouentry::CMulVou>();
}};

const Sample kDlg252{"", 252, [](int) -> std::unique_ptr<ui::Dialog> {
  Books();
  static vouentry::MulVouRow row;
  row.date = core::Company().hdr.curDate;
  row.amount = 1040;
  return std::make_unique<vouentry::CEdMulVou>(row);
}};

const Sample kDlg197{"", 197, [](int) -> std::unique_ptr<ui::Dialog> {
  // Also puts the two copied vouchers in place for the list.
  Books();
  return std::make_unique<vouentry::CPasteVou>();
}};

const Sample kDlg272{"", 272, [](int) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<vouentry::CMrkDel>();
}};

}  // namespace
}  // namespace dlgrender

