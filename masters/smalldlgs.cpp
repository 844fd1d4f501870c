// Outstanding Slabs, Replace Account and Batch Details.
#include "masters/smalldlgs.h"

#include <cstdlib>
#include <string>

#include "core/company.h"
#include "core/date.h"
#include "core/msgbox.h"
#include "masters/masterutil.h"
#include "model/accounts/acc.h"

namespace masters {

namespace {
constexpr int kFirstSlab = 1553, kSlabCount = 12;
constexpr int kSource = 1186, kTarget = 1187;
constexpr int kBatchName = 1000, kMfg = 1001, kExpiry = 1002, kDays = 1003;

void NextOrOk(shell::CBaseDlg& dlg, const std::function<void()>& ok) {
  if (NextFieldMeansOk(dlg)) ok();
}
}  // namespace

// ---- Outstanding Slabs

COsbSlabs::COsbSlabs(ui::WindowHandle parent) : CBaseDlg(253, parent, "DLG_OSBSLABS.HTM") {}

bool COsbSlabs::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  const core::CompHdr& h = core::Company().hdr;
  int count = h.osbSlabCount >= 0 && h.osbSlabCount <= kSlabCount ? h.osbSlabCount : 0;
  for (int i = 0; i < kSlabCount; ++i) {
    SetLimit(kFirstSlab + i, 4);
    if (i < count) SetText(kFirstSlab + i, std::to_string(h.osbSlab[size_t(i)]));
  }
  OnClick(shell::kNextFieldId, [this] { NextOrOk(*this, [this] { OnOK(); }); });
  SetFocus(kFirstSlab);
  return false;
}

void COsbSlabs::OnOK() {
  // The slabs belong to the company: changing them is a company modification.
  core::CCompany& c = core::Company();
  if (!c.HasRight(core::kRightCompanyModify, 0, 1, 1)) return;
  int32_t slabs[kSlabCount] = {};
  int count = 0;
  for (; count < kSlabCount; ++count) {
    int value = std::atoi(GetText(kFirstSlab + count).substr(0, 4).c_str());
    if (value <= 0) break;
    if (count > 0 && value <= slabs[count - 1]) {
      core::MsgBoxIdWarn(32790);
      SetFocus(kFirstSlab + count);
      return;
    }
    slabs[count] = value;
  }
  for (int i = 0; i < kSlabCount; ++i) c.hdr.osbSlab[size_t(i)] = i < count ? slabs[i] : 0;
  c.hdr.osbSlabCount = count;
  c.SaveHdr();
  EndDialog(ui::kIdOk);
}

// ---- Replace Account

CReplAccDlg::CReplAccDlg(ui::WindowHandle parent) : CBaseDlg(186, parent, "DLG_REPL.HTM") {}

bool CReplAccDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  model::CAccList& a = model::AccList();
  a.FilterByKind(0);
  m_sourceCombo.Attach(*this, kSource);
  m_sourceCombo.Init(&a.NameIndex(), 0);
  m_sourceCombo.Fill();
  m_targetCombo.Attach(*this, kTarget);
  m_targetCombo.Init(&a.NameIndex(), 0);
  m_targetCombo.Fill();
  RegisterCombo(&m_sourceCombo, kSource);
  RegisterCombo(&m_targetCombo, kTarget);
  OnClick(shell::kNextFieldId, [this] { NextOrOk(*this, [this] { OnOK(); }); });
  SetFocus(kSource);
  return false;
}

void CReplAccDlg::OnOK() {
  m_source = m_sourceCombo.GetSelId();
  m_target = m_targetCombo.GetSelId();
  EndDialog(ui::kIdOk);
}

// ---- Batch Details

core::PackedDate BatchExpiry(core::PackedDate mfg, int32_t days) {
  return days ? core::AddDays(mfg, days - 1) : mfg;
}

CBatchDetails::CBatchDetails(model::BatchRec& batch, ui::WindowHandle parent)
    : CBaseDlg(159, parent, "DLG_BATCHDETAILS.HTM"), m_work(batch), m_batch(batch) {}

bool CBatchDetails::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  m_expiry = BatchExpiry(m_work.mfgDate, m_work.nDays);
  SetLimit(kBatchName, 51);
  SetLimit(kDays, 5);
  SetText(kBatchName, m_work.name);
  ShowDates();
  On(kExpiry, ui::kEnKillFocus, [this] { OnExpiryLeft(); });
  On(kDays, ui::kEnKillFocus, [this] { OnDaysLeft(); });
  On(kMfg, ui::kEnKillFocus, [this] { OnMfgLeft(); });
  OnClick(shell::kNextFieldId, [this] { NextOrOk(*this, [this] { OnOK(); }); });
  SetFocus(kBatchName);
  return false;
}

void CBatchDetails::ShowDates() {
  SetText(kMfg, core::DateText(m_work.mfgDate));
  SetText(kExpiry, core::DateText(m_expiry));
  SetText(kDays, std::to_string(m_work.nDays));
}

void CBatchDetails::OnExpiryLeft() {
  core::PackedDate expiry = m_expiry, mfg = m_work.mfgDate;
  if (!core::ParseDate(GetText(kExpiry).c_str(), expiry, 0)) return;
  m_expiry = expiry;
  if (core::ParseDate(GetText(kMfg).c_str(), mfg, 0)) {
    m_work.mfgDate = mfg;
    m_work.nDays = core::DaysBetween(mfg, expiry) + 1;
  }
  ShowDates();
}

void CBatchDetails::OnDaysLeft() {
  core::PackedDate mfg = m_work.mfgDate;
  m_work.nDays = std::atoi(GetText(kDays).substr(0, 5).c_str());
  if (!core::ParseDate(GetText(kMfg).c_str(), mfg, 0)) return;
  m_work.mfgDate = mfg;
  m_expiry = BatchExpiry(mfg, m_work.nDays);
  SetText(kExpiry, core::DateText(m_expiry));
}

void CBatchDetails::OnMfgLeft() {
  core::PackedDate mfg = m_work.mfgDate;
  if (!core::ParseDate(GetText(kMfg).c_str(), mfg, 0)) return;
  m_work.mfgDate = mfg;
  SetText(kMfg, core::DateText(mfg));
}

void CBatchDetails::OnOK() {
  OnMfgLeft();
  m_work.name = GetText(kBatchName).substr(0, 51);
  m_work.nDays = std::atoi(GetText(kDays).substr(0, 5).c_str());
  if (m_work.name.empty()) {
    core::MsgBoxIdWarn(57684, "Batch name");
    SetFocus(kBatchName);
    return;
  }
  m_batch = m_work;
  EndDialog(ui::kIdOk);
}

}  // namespace masters
