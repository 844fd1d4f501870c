// CDoRecon: the range of the reconsolidation, the run and its log.
#include "masters/consol/recondlg.h"

#include "core/company.h"
#include "model/consol/recon.h"

namespace masters {

namespace {
constexpr int kFrom = 1073, kTo = 1074, kLog = 1004, kStatus = 1556;
}  // namespace

CDoRecon::CDoRecon(ui::WindowHandle parent) : CBaseDlg(254, parent, "DLG_DORECON.HTM") {}

bool CDoRecon::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  core::CurYearRange(m_range);
  ShowRange();
  SetFocus(kFrom);
  return false;
}

void CDoRecon::ShowRange() {
  SetText(kFrom, core::DateText(m_range.from));
  SetText(kTo, core::DateText(m_range.to));
}

void CDoRecon::OnOK() {
  if (m_done) {
    EndDialog(ui::kIdOk);
    return;
  }
  core::CCompany& c = core::Company();
  if (!c.HasRight(core::kRightAdmin, 0, 1, 1)) return;
  core::PackedDate from = m_range.from;
  if (!core::ParseDate(GetText(kFrom).c_str(), from, 1)) {
    SetFocus(kFrom);
    SetEditSel(kFrom, 0, -1);
    return;
  }
  m_range = model::ReconRange(from);
  ShowRange();
  Enable(ui::kIdOk, false);
  Enable(ui::kIdCancel, false);
  ResetContent(kLog);
  model::ReconReport report;
  report.log = [this](const std::string& line) { AddString(kLog, line); };
  report.status = [this](const std::string& name) {
    SetText(kStatus, name);
    Invalidate();
  };
  const int ok = model::Reconsolidate(m_range, report);
  Enable(ui::kIdOk, true);
  Enable(ui::kIdCancel, true);
  SetText(kStatus, "");
  if (!ok) return;
  // The range of the last reconsolidation stays in the consolidated company.
  c.hdr.reconFrom = m_range.from;
  c.hdr.reconTo = m_range.to;
  c.SaveHdr();
  AddString(kLog, "Reconsolidation successful.");
  SetText(ui::kIdOk, "Close");
  Show(ui::kIdCancel, false);
  Enable(kFrom, false);
  m_done = true;
}

}  // namespace masters
