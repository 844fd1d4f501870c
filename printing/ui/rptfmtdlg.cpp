// Report Format: the band switches and designer buttons over a copy of the
// format, and EditReportFormat, which saves the formats after OK.
#include "printing/ui/rptfmtdlg.h"

#include "core/host/msgbox.h"
#include "core/store/section.h"
#include "ids/dialogs/printing.h"
#include "printing/report.h"
#include "printing/ui/hdrftrdlg.h"
#include "printing/ui/prnsetupdlg.h"

namespace printing {

namespace rpt_fmt = dlgid::rpt_fmt;

CRptFmtDlg::CRptFmtDlg(RptFormat& format, bool letterhead, ui::WindowHandle parent)
    : CBaseDlg(rpt_fmt::kDialog, parent, "DLG_RPTFMT.HTM"), format_(format), work_(format), letterhead_(letterhead) {}

bool CRptFmtDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  if (letterhead_) SetWindowText("Letterhead Format");
  SetCheck(rpt_fmt::DiffFirst, work_.bands[RptFormat::kFirstHeader].count != -1 ? 1 : 0);
  SetCheck(rpt_fmt::DiffLast, work_.bands[RptFormat::kLastFooter].count != -1 ? 1 : 0);
  EnableBands();
  const char* p = letterhead_ ? "Letterhead" : "Report Format";
  const std::string header = std::string(p) + " Header", first = std::string(p) + " First Page Header",
                    footer = std::string(p) + " Footer", last = std::string(p) + " Last Page Footer";
  OnClick(rpt_fmt::Header, [this, header] { Design(RptFormat::kHeader, header.c_str()); });
  OnClick(rpt_fmt::FirstHeader, [this, first] { Design(RptFormat::kFirstHeader, first.c_str()); });
  OnClick(rpt_fmt::Footer, [this, footer] { Design(RptFormat::kFooter, footer.c_str()); });
  OnClick(rpt_fmt::LastFooter, [this, last] { Design(RptFormat::kLastFooter, last.c_str()); });
  OnClick(rpt_fmt::DiffFirst, [this] { OnDifferent(rpt_fmt::DiffFirst, RptFormat::kFirstHeader, "First Page Header"); });
  OnClick(rpt_fmt::DiffLast, [this] { OnDifferent(rpt_fmt::DiffLast, RptFormat::kLastFooter, "Last Page Footer"); });
  OnClick(rpt_fmt::Options, [this] {
    CPrnSetupDlg dlg(work_, Handle());
    dlg.DoModal();
  });
  return true;
}

void CRptFmtDlg::EnableBands() {
  Enable(rpt_fmt::FirstHeader, work_.bands[RptFormat::kFirstHeader].count != -1);
  Enable(rpt_fmt::LastFooter, work_.bands[RptFormat::kLastFooter].count != -1);
}

// Checked: an empty band of its own; unchecked: the band is dropped, after
// a question when it has lines (No keeps it and the check).
void CRptFmtDlg::OnDifferent(int check, int band, const char* name) {
  Band& b = work_.bands[size_t(band)];
  if (GetCheck(check)) {
    b.count = 0;
  } else if (b.count > 0 && !core::MsgBoxIdYesNo(kMsgDelete, name)) {
    SetCheck(check, 1);
  } else {
    b.count = -1;
  }
  EnableBands();
}

void CRptFmtDlg::Design(int band, const char* title) {
  Band& b = work_.bands[size_t(band)];
  if (editBand) {
    editBand(b, title);
    return;
  }
  CHdrFtrDlg dlg(b, title, Handle());
  dlg.DoModal();
}

void CRptFmtDlg::OnOK() {
  format_ = work_;
  EndDialog(ui::kIdOk);
}

int EditReportFormat(CReport& report, int n, ui::WindowHandle parent) {
  CRptFmtDlg dlg(report.GetFormat(n), n == 1, parent);
  if (dlg.DoModal() != ui::kIdOk) return 0;
  // The edit stays in memory for this run; the user learns the file lacks
  // it: in a company closed to writing by the closure's words alone.
  if (core::RefuseIfBooksClosed()) return 0;
  if (!report.Save()) {
    core::MsgBoxIdWarn(kMsgFormatsNotSaved, "rptopt");
    return 0;
  }
  return 1;
}

}  // namespace printing
