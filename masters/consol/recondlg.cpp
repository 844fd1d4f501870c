// CDoRecon: the range of the reconsolidation, the run and its log.
#include "masters/consol/recondlg.h"

#include "core/company/company.h"
#include "ids/dialogs/masters.h"
#include "model/consol/recon.h"

namespace masters {

namespace do_recon = dlgid::do_recon;

CDoRecon::CDoRecon(ui::WindowHandle parent) : CBaseDlg(do_recon::kDialog, parent, "DLG_DORECON.HTM") {}

bool CDoRecon::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  core::CurYearRange(m_range);
  ShowRange();
  SetFocus(do_recon::From);
  return false;
}

void CDoRecon::ShowRange() {
  SetText(do_recon::From, core::DateText(m_range.from));
  SetText(do_recon::To, core::DateText(m_range.to));
}

void CDoRecon::OnOK() {
  // After a successful run the same button closes the dialog instead of starting another run.
  if (m_done) {
    EndDialog(ui::kIdOk);
    return;
  }
  core::CCompany& c = core::Company();
  if (!c.HasRight(core::kRightAdmin, 0, {.change = true, .tell = true})) return;
  // Parsing goes into a local date, so an unreadable entry leaves m_range unchanged.
  core::PackedDate from = m_range.from;
  if (!core::ParseDate(GetText(do_recon::From).c_str(), from, 1)) {
    SetFocus(do_recon::From);
    SetEditSel(do_recon::From, 0, -1);
    return;
  }
  // Only the start date is taken from the user. ReconRange derives the whole range from it, and
  // ShowRange puts the dates really used back into both fields.
  m_range = model::ReconRange(from);
  ShowRange();
  // Neither button can be used during the run; both come back whether it succeeds or not.
  Enable(ui::kIdOk, false);
  Enable(ui::kIdCancel, false);
  ResetContent(do_recon::Log);
  model::ReconReport report;
  // The callbacks capture this dialog, and the report is local, so they are needed only for the
  // call below.
  report.log = [this](const std::string& line) { AddString(do_recon::Log, line); };
  report.status = [this](const std::string& name) {
    SetText(do_recon::Status, name);
    Invalidate();
  };
  const int ok = model::Reconsolidate(m_range, report);
  Enable(ui::kIdOk, true);
  Enable(ui::kIdCancel, true);
  SetText(do_recon::Status, "");
  // After a failure the log stays visible, the header keeps its former range and m_done stays
  // false, so OK can start a new run.
  if (!ok) return;
  // The range of the last reconsolidation stays in the consolidated company.
  c.hdr.reconFrom = m_range.from;
  c.hdr.reconTo = m_range.to;
  c.SaveHdr();
  AddString(do_recon::Log, "Reconsolidation successful.");
  // From here the dialog can only be closed: Cancel is hidden, the start date is locked and m_done
  // redirects OK.
  SetText(ui::kIdOk, "Close");
  Show(ui::kIdCancel, false);
  Enable(do_recon::From, false);
  m_done = true;
}

}  // namespace masters
