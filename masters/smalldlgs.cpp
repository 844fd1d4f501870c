// Outstanding Slabs, Replace Account and Batch Details.
#include "masters/smalldlgs.h"

#include <cstdlib>
#include <string>

#include "core/company/company.h"
#include "core/company/hdrrules.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "ids/dialogs/masters.h"
#include "masters/masterutil.h"
#include "model/accounts/acc.h"

namespace masters {

namespace {
// Bounds the boxes on screen, the local array in OnOK and the loops over the company header alike,
// so the three must stay the same size.
constexpr int kSlabCount = core::kMaxSlabs;

// OnOK is protected in these dialogs, so each one hands it in as a lambda made inside the class;
// it runs only when NextFieldMeansOk returns true.
void NextOrOk(dialogs::CBaseDlg& dlg, const std::function<void()>& ok) {
  if (NextFieldMeansOk(dlg)) ok();
}
}  // namespace

// ---- Outstanding Slabs

COsbSlabs::COsbSlabs(ui::WindowHandle parent) : CBaseDlg(dlgid::osb_slabs::kDialog, parent, "DLG_OSBSLABS.HTM") {}

bool COsbSlabs::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  const core::CompHdr& h = core::Company().hdr;
  // A stored count outside 0 to kSlabCount is read as 0, so a bad header shows empty boxes instead
  // of indexing past the slab array.
  int count = h.osbSlabCount >= 0 && h.osbSlabCount <= kSlabCount ? h.osbSlabCount : 0;
  for (int i = 0; i < kSlabCount; ++i) {
    SetLimit(dlgid::osb_slabs::FirstSlab + i, 4);
    if (i < count) SetText(dlgid::osb_slabs::FirstSlab + i, std::to_string(h.osbSlab[size_t(i)]));
  }
  OnClick(dialogs::kNextFieldId, [this] { NextOrOk(*this, [this] { OnOK(); }); });
  SetFocus(dlgid::osb_slabs::FirstSlab);
  return false;
}

// Reads the boxes up to the first one without a positive number, checks their order, then rewrites
// the whole slab table. Every early return leaves the dialog open and the header untouched.
void COsbSlabs::OnOK() {
  // The slabs belong to the company: changing them is a company modification.
  core::CCompany& c = core::Company();
  if (!c.HasRight(core::kRightCompanyModify, 0, {.change = true, .tell = true})) return;
  int32_t slabs[kSlabCount] = {};
  int count = 0;
  for (; count < kSlabCount; ++count) {
    // atoi gives 0 for blank or non-numeric text, which ends the list. With 30, 60 and then a
    // blank box, count stops at 2 and later boxes are not read.
    slabs[count] = std::atoi(GetText(dlgid::osb_slabs::FirstSlab + count).substr(0, 4).c_str());
    if (slabs[count] <= 0) break;
  }
  // The slabs end at the first empty (or 0) box; those before it rise.
  if (const int bad = core::SlabOutOfOrder(slabs, count); bad >= 0) {
    core::MsgBoxIdWarn(32790);
    SetFocus(dlgid::osb_slabs::FirstSlab + bad);
    return;
  }
  // Places from count onwards are cleared, so a shortened list leaves no old slab behind in the
  // header.
  for (int i = 0; i < kSlabCount; ++i) c.hdr.osbSlab[size_t(i)] = i < count ? slabs[i] : 0;
  c.hdr.osbSlabCount = count;
  c.SaveHdr();
  EndDialog(ui::kIdOk);
}

// ---- Replace Account

CReplAccDlg::CReplAccDlg(ui::WindowHandle parent) : CBaseDlg(dlgid::repl_acc::kDialog, parent, "DLG_REPL.HTM") {}

bool CReplAccDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  model::CAccList& a = model::AccList();
  // Both combos read the same name index, so the filter has to be set before either of them is
  // filled.
  a.FilterByKind(0);
  m_sourceCombo.Attach(*this, dlgid::repl_acc::Source);
  m_sourceCombo.Init(&a.NameIndex(), 0);
  m_sourceCombo.Fill();
  m_targetCombo.Attach(*this, dlgid::repl_acc::Target);
  m_targetCombo.Init(&a.NameIndex(), 0);
  m_targetCombo.Fill();
  RegisterCombo(&m_sourceCombo, dlgid::repl_acc::Source);
  RegisterCombo(&m_targetCombo, dlgid::repl_acc::Target);
  OnClick(dialogs::kNextFieldId, [this] { NextOrOk(*this, [this] { OnOK(); }); });
  SetFocus(dlgid::repl_acc::Source);
  return false;
}

// Only records the two choices; the replacement itself is left to the caller, which reads Source()
// and Target() once the dialog has closed with kIdOk.
void CReplAccDlg::OnOK() {
  m_source = m_sourceCombo.GetSelId();
  m_target = m_targetCombo.GetSelId();
  EndDialog(ui::kIdOk);
}

// ---- Batch Details

core::PackedDate BatchExpiry(core::PackedDate mfg, int32_t days) {
  // The day of manufacture counts as day one: made on the 1st with 10 days, the batch expires on
  // the 10th (1 + 9). Both 0 and 1 give the manufacturing date itself.
  return days ? core::AddDays(mfg, days - 1) : mfg;
}

CBatchDetails::CBatchDetails(model::BatchRec& batch, ui::WindowHandle parent)
    : CBaseDlg(dlgid::batch_details::kDialog, parent, "DLG_BATCHDETAILS.HTM"), m_work(batch), m_batch(batch) {}

// Edits go to m_work, a copy of the caller's batch. The expiry is derived here from date and days
// and kept in m_expiry, because OnOK hands back only m_work.
bool CBatchDetails::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  m_expiry = BatchExpiry(m_work.mfgDate, m_work.nDays);
  SetLimit(dlgid::batch_details::BatchName, 51);
  SetLimit(dlgid::batch_details::Days, 5);
  SetText(dlgid::batch_details::BatchName, m_work.name);
  ShowDates();
  On(dlgid::batch_details::Expiry, ui::kEnKillFocus, [this] { OnExpiryLeft(); });
  On(dlgid::batch_details::Days, ui::kEnKillFocus, [this] { OnDaysLeft(); });
  On(dlgid::batch_details::Mfg, ui::kEnKillFocus, [this] { OnMfgLeft(); });
  OnClick(dialogs::kNextFieldId, [this] { NextOrOk(*this, [this] { OnOK(); }); });
  SetFocus(dlgid::batch_details::BatchName);
  return false;
}

void CBatchDetails::ShowDates() {
  SetText(dlgid::batch_details::Mfg, core::DateText(m_work.mfgDate));
  SetText(dlgid::batch_details::Expiry, core::DateText(m_expiry));
  SetText(dlgid::batch_details::Days, std::to_string(m_work.nDays));
}

// An expiry that does not parse changes nothing. A good one is kept, and the days are recomputed
// from it when the manufacturing date also parses.
void CBatchDetails::OnExpiryLeft() {
  core::PackedDate expiry = m_expiry, mfg = m_work.mfgDate;
  if (!core::ParseDate(GetText(dlgid::batch_details::Expiry).c_str(), expiry, 0)) return;
  m_expiry = expiry;
  if (core::ParseDate(GetText(dlgid::batch_details::Mfg).c_str(), mfg, 0)) {
    m_work.mfgDate = mfg;
    // The inverse of BatchExpiry: from the 1st to the 10th is 9 days apart, plus 1 for the first
    // day, giving 10.
    m_work.nDays = core::DaysBetween(mfg, expiry) + 1;
  }
  ShowDates();
}

void CBatchDetails::OnDaysLeft() {
  core::PackedDate mfg = m_work.mfgDate;
  // The days are taken before the date is checked, so they are kept even when the manufacturing
  // date does not parse and the expiry cannot be worked out.
  m_work.nDays = std::atoi(GetText(dlgid::batch_details::Days).substr(0, 5).c_str());
  if (!core::ParseDate(GetText(dlgid::batch_details::Mfg).c_str(), mfg, 0)) return;
  m_work.mfgDate = mfg;
  m_expiry = BatchExpiry(mfg, m_work.nDays);
  SetText(dlgid::batch_details::Expiry, core::DateText(m_expiry));
}

// Rewrites the box in the standard date form; text that does not parse stays as typed and the last
// good date is kept.
void CBatchDetails::OnMfgLeft() {
  core::PackedDate mfg = m_work.mfgDate;
  if (!core::ParseDate(GetText(dlgid::batch_details::Mfg).c_str(), mfg, 0)) return;
  m_work.mfgDate = mfg;
  SetText(dlgid::batch_details::Mfg, core::DateText(mfg));
}

void CBatchDetails::OnOK() {
  // Picks up a manufacturing date typed just before OK, without relying on the box having lost the
  // focus.
  OnMfgLeft();
  m_work.name = GetText(dlgid::batch_details::BatchName).substr(0, 51);
  m_work.nDays = std::atoi(GetText(dlgid::batch_details::Days).substr(0, 5).c_str());
  if (m_work.name.empty()) {
    core::MsgBoxIdWarn(57684, "Batch name");
    SetFocus(dlgid::batch_details::BatchName);
    return;
  }
  // The only write to the caller's batch, so cancelling or failing the name check leaves it as it
  // was.
  m_batch = m_work;
  EndDialog(ui::kIdOk);
}

}  // namespace masters
