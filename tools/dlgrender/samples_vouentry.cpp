// Samples of the voucher entry dialogs over a small generated company with
// cost centres, two open bills and a custom journal type (made once in a
// temporary folder that goes when the renderer ends).
#include <cstdlib>
#include <filesystem>

#include "testdata/books_gen.h"
#include "model/custom/cusvou.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "tools/dlgrender/samples.h"
#include "vouentry/asplit.h"
#include "vouentry/ccsplit.h"
#include "vouentry/edvousund.h"
#include "vouentry/enternew.h"
#include "vouentry/lstosb.h"
#include "vouentry/lstvou.h"
#include "vouentry/vouedit.h"
#include "vouentry/vouparty.h"

namespace dlgrender {
namespace {

// Builds the company on construction and removes it on destruction. The company itself is the
// process-wide core::Company(), so a header field changed by one sample is still changed for the
// next.
struct EntryBooks {
  std::string root;
  bookgen::Books books;
  int ccA = -1, ccB = -1;
  // Kept as a member so that it outlives the constructor that passes it to InstallVoucherEntry.
  core::Joins joins;
  EntryBooks() {
    // A writable array, because mkdtemp puts the final name over the X characters. The name is
    // copied to root only on success, so an empty root means that no folder was made.
    char pattern[] = "/tmp/korvo-vousamples-XXXXXX";
    if (!mkdtemp(pattern)) return;
    root = pattern;
    core::Global().SetProgramPath(root);
    if (!bookgen::MakeCompany(root, 30, 6, books, true)) return;
    core::Company().hdr.isCost = 1;
    core::Company().hdr.isInv = 1;
    // One record serves both cost centres: only the name changes between the two calls, and the
    // parent group carries over.
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.parent = model::kGrpCostCenter;
    r.name = "Head Office";
    ccA = model::AccList().AddAcc(r);
    r.name = "Pune Branch";
    ccB = model::AccList().AddAcc(r);
    const int32_t first = core::Company().hdr.firstMonth;
    // Two journals on the 3rd and 4th of the first month, for 10000 (INV/104) and 8000 (INV/118).
    // Both are on customers[0], the account credited by the receipt of dialog 146.
    for (int i = 0; i < 2; ++i) {
      model::CVoucher v(core::MakeDate(first, 3 + i));
      v.hdr.type = model::kVtJournal;
      v.hdr.flags |= model::kVfCreateOsb;
      // Matches the number of lines filled below, as it does in the other vouchers here.
      v.hdr.cASplit = 2;
      v.lines[0].acc = books.customers[0];
      v.lines[0].amt = i ? 8000 : 10000;
      v.lines[1].acc = books.sales;
      // Negating the first line keeps the voucher balanced, 10000 against -10000.
      v.lines[1].amt = -v.lines[0].amt;
      v.hdr.party = books.customers[0];
      v.hdr.amtParty = v.lines[0].amt;
      v.hdr.ref = i ? "INV/118" : "INV/104";
      v.remark = i ? "Steel sheets, second lot" : "Steel sheets";
      model::VouList().Add(v, {.skipAfterHook = true});
    }
    vouentry::InstallVoucherEntry(joins);
  }
  // Closes the company before deleting the folder that holds it. The error_code form of remove_all
  // reports a failed deletion without throwing out of the destructor.
  ~EntryBooks() {
    core::Company().Close(0);
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
};

// The company is made on the first call and shared by later ones; a set-up that stopped early is
// not tried again.
EntryBooks& Books() {
  static EntryBooks books;
  return books;
}

// A payment of 150.00 from cash for two expenses, the first line balancing.
model::CVoucher& Payment() {
  // One voucher is shared by several samples. Each call rewrites the fields below, but others,
  // such as lineDescr, keep what a caller put there.
  static model::CVoucher v;
  const bookgen::Books& b = Books().books;
  v.hdr.type = model::kVtPayment;
  v.hdr.vNum = "Pymt0007";
  v.hdr.ref = "CHQ 221904";
  v.remark = "Office expenses for the week";
  v.note = "Approved by the branch manager.";
  v.hdr.cASplit = 3;
  v.lines[0].acc = b.cash;
  // The three lines must sum to zero: -1150 + 1000 + 150.
  v.lines[0].amt = -1150;
  v.lines[1].acc = b.expenses[0];
  v.lines[1].amt = 1000;
  v.lines[2].acc = b.expenses[1];
  v.lines[2].amt = 150;
  v.costSplits[1] = {{600, Books().ccA}, {400, Books().ccB}};
  return v;
}

const Sample kDlg183{"", 183, [](int variant) -> std::unique_ptr<ui::Dialog> {
  // Called only for its effect. It must come first, because building the company sets isInv to 1
  // and would undo the choice below.
  Books();
  core::Company().hdr.isInv = variant == 1 ? 0 : 1;
  core::Company().hdr.useOrders = variant == 1 ? 0 : 1;
  return std::make_unique<vouentry::CLstVou>();
}};

const Sample kDlg141{"", 141, [](int variant) -> std::unique_ptr<ui::Dialog> {
  Books();
  vouentry::EntryArgs a;
  a.vou = &Payment();
  if (variant == 1) {  // an audited voucher opened for editing
    static model::CVoucher stored;
    // A separate copy, so edits to the shared voucher leave the original alone. It is static
    // because the dialog's arguments hold its address after this lambda returns. The flag goes on
    // both, so the two start out equal.
    stored = Payment();
    a.vou->hdr.flags |= model::kVfAudited;
    stored.hdr.flags |= model::kVfAudited;
    a.orig = &stored;
    a.isNew = 0;
    a.nextOk = a.prevOk = 1;
  }
  return std::make_unique<vouentry::CVouEdit>(a);
}};

const Sample kDlg321{"", 321, [](int) -> std::unique_ptr<ui::Dialog> {
  Books();
  vouentry::EntryArgs a;
  a.vou = &Payment();
  // Has to follow the Payment() call, since each call sets the type back to payment.
  a.vou->hdr.type = model::kVtJournal;
  return std::make_unique<vouentry::CVouPartyEdit>(a);
}};

const Sample kDlg143{"", 143, [](int) -> std::unique_ptr<ui::Dialog> {
  Books();
  // Survives the second Payment() call below, which returns the same voucher and does not touch
  // lineDescr.
  Payment().lineDescr[1] = "Stationery and printing";
  return std::make_unique<vouentry::CASplit>(Payment(), nullptr, 1, vouentry::LineAsk{}, nullptr);
}};

const Sample kDlg145{"", 145, [](int) -> std::unique_ptr<ui::Dialog> {
  Books();
  return std::make_unique<vouentry::CCSplit>(Payment(), 1, vouentry::LineAsk{});
}};

const Sample kDlg303{"", 303, [](int) -> std::unique_ptr<ui::Dialog> {
  Books();
  return std::make_unique<vouentry::CLstCSplit>(Payment(), 1, 2, vouentry::LineAsk{});
}};

const Sample kDlg146{"", 146, [](int) -> std::unique_ptr<ui::Dialog> {
  const bookgen::Books& b = Books().books;
  static model::CVoucher v;
  v.hdr.type = model::kVtReceipt;
  v.hdr.cASplit = 2;
  v.lines[0].acc = b.cash;
  v.lines[0].amt = 15000;
  v.lines[1].acc = b.customers[0];
  v.lines[1].amt = -15000;
  // Starts with nothing set against the bills. The 15000 received is more than either bill alone
  // but less than their 18000 together.
  v.osbSplits[1] = {};
  return std::make_unique<vouentry::CLstOsb>(v, 1, nullptr, false);
}};

const Sample kDlg220{"", 220, [](int) -> std::unique_ptr<ui::Dialog> {
  const bookgen::Books& b = Books().books;
  // Static because the dialog is given a pointer into the array. Only the first three entries are
  // set, which is the count passed with it.
  static std::array<model::CusVouEntry, model::kCusVouMaxEntries> e{};
  static model::CVoucher v;
  v.hdr.type = model::kVtJournal;
  const char* prompts[] = {"Sales", "Output tax", "Party"};
  const int accs[] = {b.sales, b.tax, b.customers[0]};
  // Prompts and accounts pair up by index. InitEntry runs first, as it would otherwise overwrite
  // the values set after it.
  for (int i = 0; i < 3; ++i) {
    model::CCusVou::InitEntry(e[size_t(i)]);
    e[size_t(i)].prompt = prompts[i];
    e[size_t(i)].acc = accs[i];
  }
  e[0].amt = 1000;
  e[0].signType = 1;
  e[0].isEditAmt = 1;
  e[1].amtType = 2;
  e[1].amtBasedOn = 4;
  e[1].mulFactor = 0.1;
  e[1].isEditPerc = 1;
  e[1].signType = 1;
  e[2].amtType = 0;
  return std::make_unique<vouentry::CEdVouSund>(
      e.data(), 3, v, vouentry::SundAsk{.prefilled = 0, .journal = true, .takeDefaults = true});
}};

}  // namespace
}  // namespace dlgrender
