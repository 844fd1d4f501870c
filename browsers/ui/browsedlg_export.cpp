// The browser window's exports of the grid: to a spreadsheet (the user picks
// formatted or plain, the workbook is written to the user's temporary folder
// and opened with the desktop's spreadsheet program) and to HTML. Both leave
// out the rows of vouchers the user may not view.
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "browsers/excel_export.h"
#include "browsers/html_export.h"
#include "browsers/vou_export.h"
#include "browsers/ui/browsedlg.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "dialogs/pickdlg.h"
#include "exchange/ui/htmlparamdlg.h"
#include "ids/dialogs/browsers.h"
#include "platform/excel/workbook.h"
#include "platform/excel/xlsx.h"

namespace browsers {

namespace browse = dlgid::browse;

namespace {

constexpr int kMsgCannotWrite = 57756, kMsgSavedNotOpened = 61731;

// A new workbook file named after the browser's title in the user's own
// temporary folder; empty when none can be made.
std::string NewWorkbookPath(const std::string& title) {
  std::string name;
  for (char c : title) name += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  if (name.empty()) name = "browser";
  return xl::NewTempWorkbookPath(name);
}

// The rows that leave in an export of the grid, with the totals over them
// when vouchers were left out; false (57727) when every voucher listed is
// one the user may not view.
struct GridExport {
  LeavingRows leaving;
  std::vector<BrCol> totals;
};
bool TakeRowsLeaving(BrRun& run, GridExport& out) {
  out.leaving = RowsLeaving(run);
  if (!out.leaving.leftOut) return true;
  if (!out.leaving.vouchers) {
    core::MsgBoxId(57727);
    return false;
  }
  out.totals = TotalsOver(run, out.leaving.rows);
  return true;
}

}  // namespace

void CBrowseDlg::OnExportExcel() {
  // Only the vouchers the user may view leave; none: refused before anything is asked.
  GridExport grid;
  if (!TakeRowsLeaving(ctx_->run, grid)) return;
  dialogs::CRadioListDlg choice("Excel Export", false);
  choice.AddChoice("Excel Book Should be formatted", 1);
  choice.AddChoice("Excel Book Should be without any formatting", 2);
  const int picked = choice.DoModal();
  if (picked != 1 && picked != 2) return;
  XlExport in;
  in.run = &ctx_->run;
  in.order = order_;
  in.pct = PctOf(Def());
  in.formatted = picked == 1;
  in.companyDecimals = core::CompanyCtx().decimals;
  in.companyName = core::Company().hdr.name;
  in.rows = &grid.leaving.rows;
  if (grid.leaving.leftOut) in.totals = &grid.totals;
  core::CProgressMsg& progress = core::Global().progress;
  progress.Start("Exporting to Excel", RowCount());
  in.progress = [&progress](int32_t row) { progress.SetPos(int(row)); };
  xl::Workbook book = xl::Workbook::New();
  BuildBrowserWorkbook(in, book);
  progress.End();
  const std::string path = NewWorkbookPath(Def().title);
  std::string why = "no temporary folder of the user";
  if (path.empty() || !xl::SaveXlsx(book, path, &why)) {
    core::MsgBoxId(kMsgCannotWrite, path.empty() ? Def().title + ".xlsx" : path, why);
    return;
  }
  lastExport_ = path;
  model::TellVouchersLeftOut(grid.leaving.leftOut);
  // Nothing opens it: the person is told where it was saved.
  if (!core::GetHost().OpenExternal(path)) core::MsgBoxId(kMsgSavedNotOpened, path);
}

void CBrowseDlg::OnExportHtml() {
  GridExport grid;
  if (!TakeRowsLeaving(ctx_->run, grid)) return;
  HtmlExport in;
  in.run = &ctx_->run;
  in.order = order_;
  in.pct = PctOf(Def());
  in.companyDecimals = core::CompanyCtx().decimals;
  in.rows = &grid.leaving.rows;
  if (grid.leaving.leftOut) in.totals = &grid.totals;
  core::CProgressMsg& progress = core::Global().progress;
  progress.Start("Exporting to HTML", RowCount());
  in.progress = [&progress](int32_t row) { progress.SetPos(int(row)); };
  exchange::CHtmlExp html(exchange::HtmlParamAsker(Handle()));
  const int written = WriteBrowserHtml(in, html);
  progress.End();
  if (written != 1) return;
  lastExport_ = html.Param().path;
  model::TellVouchersLeftOut(grid.leaving.leftOut);
  html.Show();
}

}  // namespace browsers
