// Print Barcode Stickers: the list shows the name index entries whose work
// value is not 0; printing walks the rows in display order through one
// sticker print run.
#include "vouprint/ui/lstbarcode.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/host/msgbox.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "dialogs/acceptdlg.h"
#include "dialogs/cmdrunner.h"
#include "dialogs/pickdlg.h"
#include "ids/dialogs/vouprint.h"
#include "model/accounts/acc.h"
#include "model/stock/prlist.h"
#include "model/vouchers/store/stickercount.h"
#include "model/vouchers/store/vouleave.h"
#include "model/vouchers/store/voulist.h"
#include "vouprint/barcode/stickerstore.h"
#include "vouprint/vouprn.h"
#include "vouprint/ui/stickerfmtdlg.h"

namespace vouprint {

namespace lst_bar_code = dlgid::lst_bar_code;

namespace {

constexpr int kItemKind = 1;
constexpr int kCmdStickerFormat = 32862;  // "&Barcode Sticker Format"

}  // namespace

// Code and name come from two indexes under the same id. The description is filled only when
// GetAcc finds the record, and the price is formatted with the company's number of decimals and
// then trimmed.
StickerItem StickerItemOf(int item) {
  model::CAccList& accs = model::AccList();
  StickerItem it;
  it.code = accs.CodeIndex().NameOf(item);
  it.name = accs.NameIndex().NameOf(item);
  model::AccRec rec;
  if (accs.GetAcc(item, rec)) it.description = rec.descr;
  it.salePrice = core::Trim(std::string(
      core::AmtText(model::PrList().GetPrice({.item = item, .side = model::kSalePrice}), core::CompanyCtx().decimals)));
  return it;
}

CLstBarCode::CLstBarCode(ui::WindowHandle parent)
    : CBaseDlg(lst_bar_code::kDialog, parent, "DLG_LST_BARCODE.HTM", {.arrowList = &view_}) {}

bool CLstBarCode::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetLimit(lst_bar_code::FirstPage, 5);
  SetText(lst_bar_code::FirstPage, "1");
  view_.Attach(*this, lst_bar_code::List);
  // The view passes a position in the name index, not an item id, so IdOfEntry has to translate it
  // before the name or the count is looked up.
  view_.SetCellText([](int, int entry, int col) -> std::string {
    model::CAccList& accs = model::AccList();
    const int item = accs.NameIndex().IdOfEntry(entry);
    return col == 0 ? accs.GetAccName(item) : std::to_string(accs.GetWork(item));
  });
  view_.Init(&model::AccList().NameIndex(), -1, {{"Item", 75, false}, {"Stickers", 25, true}}, -1, lst_bar_code::EditQty,
             lst_bar_code::Delete, -1, lst_bar_code::Counter, "Item");
  OnClick(lst_bar_code::Add, [this] { Add(); });
  OnClick(lst_bar_code::EditQty, [this] { EditQuantity(); });
  OnClick(lst_bar_code::Delete, [this] { Delete(); });
  OnClick(lst_bar_code::Format, [this] {
    if (editFormat)
      editFormat();
    else
      dialogs::RunMenuCommand(kCmdStickerFormat);
  });
  Refresh();
  return true;
}

// A count of 0 is what hides an entry, so removing an item only means setting its work value to 0
// and coming here. The filter is applied after the hidden flags are set and before the view
// reloads, and the selection is saved and restored around it all.
void CLstBarCode::Refresh() {
  model::CAccList& accs = model::AccList();
  core::ListboxServer& names = accs.NameIndex();
  view_.SaveSel();
  for (int e = 0; e < names.Count(); ++e) names.SetHiddenEntry(e, accs.GetWork(names.IdOfEntry(e)) == 0);
  names.ApplyFilter();
  view_.Reload();
  view_.RestoreSel();
}

// Works on a copy, so `value` changes only when true is returned. Entering 0 counts as Cancel
// without a message, while -3 brings the warning; neither touches the stored count.
bool CLstBarCode::AskCount(int32_t& value) {
  int32_t n = value;
  if (!dialogs::AskInt("Number of Stickers", n) || n == 0) return false;
  if (n < 0) {
    core::MsgBoxIdWarn(kMsgCountBelowZero);
    return false;
  }
  value = n;
  return true;
}

// The pick dialog gets the same name index that the list behind it shows, narrowed to one kind.
// Refresh therefore runs on Cancel too, to bring back the list's own filter. The count is asked
// for only after an item has been picked.
void CLstBarCode::Add() {
  model::CAccList& accs = model::AccList();
  accs.FilterByKind(kItemKind);
  dialogs::CLstDlg pick(&accs.NameIndex(), "Select Item", {}, Handle());
  int32_t n = 1;
  if (pick.DoModal() == ui::kIdOk && pick.ResultId() >= 0 && AskCount(n)) accs.AddWork(pick.ResultId(), n);
  Refresh();
}

void CLstBarCode::EditQuantity() {
  const int item = view_.GetSelId();
  if (item < 0) return;
  // The prompt starts from the current count. Since AskCount refuses 0, a row is taken out through
  // Delete and not by editing its quantity.
  int32_t n = model::AccList().GetWork(item);
  if (AskCount(n)) model::AccList().SetWork(item, n);
  Refresh();
}

void CLstBarCode::Delete() {
  const int item = view_.GetSelId();
  if (item < 0) return;
  model::AccList().SetWork(item, 0);
  Refresh();
}

// "&Print": the dialog stays open, so the same list can be printed again.
void CLstBarCode::OnOK() {
  // Text that is empty or not a number becomes 0 and goes to StartPrint as it is.
  const int firstPage = std::atoi(GetText(lst_bar_code::FirstPage).substr(0, 6).c_str());
  // Each run replaces the printer of the run before, so a pointer taken earlier from LastPrinter
  // is no longer valid after this.
  printer_ = std::make_unique<CStickerPrinter>(StickerItemOf, jobMaker);
  if (!printer_->StartPrint(firstPage)) return;
  model::CAccList& accs = model::AccList();
  for (int row = 0; row < view_.GetRowCount(); ++row) {
    const int item = accs.NameIndex().IdOfEntry(view_.RowToItem(row));
    printer_->PrintItemStickers(item, accs.GetWork(item));
  }
  printer_->EndPrint();
}

// Returns 1 also when OK leaves the defaults unchanged and no file exists: nothing is written
// then, and the next call starts from the same defaults.
int EditStickerFormat() {
  StickerFmt f;
  const bool loaded = LoadStickerFmt(f) == 1;
  if (!loaded) SetStickerDefaults(f);
  // OK with nothing changed writes nothing, unless a file cut short is there
  // to be mended: the company's files stay as they were for a mere look.
  bool mend = false;
  if (!loaded) {
    core::CRecFile probe("barcode", kStickerFmtSize);
    mend = probe.Open();
    if (mend) probe.Close();
  }
  // The format is compared in its encoded form, so only a difference that would reach the file
  // counts as a change. `before` has to be encoded ahead of the dialog, which writes into `f` on
  // OK.
  std::vector<uint8_t> before(kStickerFmtSize), after(kStickerFmtSize);
  EncodeStickerFmt(f, before.data());
  CStickerFmtDlg dlg(f);
  if (dlg.DoModal() != ui::kIdOk) return 0;
  EncodeStickerFmt(f, after.data());
  if (after == before && !mend) return 1;
  if (SaveStickerFmt(f)) return 1;
  core::MsgBoxIdWarn(kMsgNotSaved, "barcode");
  return 0;
}

void OnBarcodeFormat() {
  // When exclusive use is refused the dialog does not open, and EndExclusive is called only after
  // a BeginExclusive that succeeded.
  if (!core::Sync().BeginExclusive()) return;
  EditStickerFormat();
  core::Sync().EndExclusive();
}

void OnPrintBarcodeStickers() {
  // The counts live in the shared account list and outlast the dialog, so they are cleared before
  // it opens.
  model::AccList().ClearMarks();
  CLstBarCode dlg;
  dlg.DoModal();
}

int PrintVoucherStickers(const std::vector<int32_t>& vouIds) {
  model::CAccList& accs = model::AccList();
  // Cleared once ahead of the loop, because the counts of all the vouchers add up in the account
  // list: vouchers bringing 3 and 2 stickers give a total of 5.
  accs.ClearMarks();
  int total = 0;
  // Stickers come only from vouchers the user may view (the caller chose
  // them so and told what it left out).
  model::VouLeaving leaving;
  model::CVoucher v;
  for (int32_t id : vouIds)
    if (const auto out = leaving.Read(id, v, model::kVpItems)) total += model::AddStickerCounts(**out, accs);
  if (total > 0) {
    CLstBarCode dlg;
    dlg.DoModal();
  }
  // This is the number counted from the vouchers; changes the user makes in the list do not alter
  // it.
  return total;
}

}  // namespace vouprint
