// The Default Cost Center Split dialog.
#include "masters/defcsplit.h"

#include <cmath>
#include <cstdio>

#include "core/values/company_context.h"
#include "core/host/msgbox.h"
#include "dialogs/acceptdlg.h"
#include "dialogs/pickdlg.h"
#include "ids/dialogs/masters.h"
#include "masters/masterutil.h"
#include "model/accounts/acc.h"

namespace masters {

namespace def_c_split = dlgid::def_c_split;

namespace {
constexpr int kMax = model::CcSplit::kMaxEntries;
}  // namespace

// `split` changes only when this returns true, for the dialog edits its own copy.
bool EditCcSplit(model::CcSplit& split, ui::WindowHandle parent) {
  CDefCSplitDlg dlg(split, parent);
  return dlg.DoModal() == ui::kIdOk;
}

CDefCSplitDlg::CDefCSplitDlg(model::CcSplit& split, ui::WindowHandle parent)
    : CBaseDlg(def_c_split::kDialog, parent, "DLG_DEFCSPLIT.HTM"), m_work(split), m_split(split) {}

// Percentages are whole hundredths, so sums are exact: 33.33% is 3333 and a full split is 10000.
int CDefCSplitDlg::SumHundredths() const {
  int sum = 0;
  for (int i = 0; i < m_work.count; ++i) sum += m_work.entries[size_t(i)].percent;
  return sum;
}

bool CDefCSplitDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // Type 0 follows the parent group, so entries still stored with it are dropped here. A split
  // that then fails the check is replaced by an empty one of type 1, ask while entering.
  if (m_work.dcssType == 0) m_work.count = 0;
  if (!model::AccList().IsCcSplitValid(m_work)) {
    m_work = model::CcSplit{};
    m_work.dcssType = 1;
  }
  // Two ticks show three types: parent is 0, ask is 1, and neither tick is 2, the split listed
  // here.
  SetCheck(def_c_split::ParentTick, m_work.dcssType == 0);
  SetCheck(def_c_split::AskTick, m_work.dcssType == 1);
  m_view.Attach(*this, def_c_split::List);
  m_view.SetCellText([this](int row, int, int col) -> std::string {
    if (row < 0 || row >= m_work.count) return {};
    const model::CcEntry& e = m_work.entries[size_t(row)];
    if (col == 0) return model::AccList().GetAccName(e.costCenter);
    char text[24];
    // 1250 shows as 12.50 and 5 as 0.05; the padding keeps the zero.
    std::snprintf(text, sizeof text, "%d.%02d", e.percent / 100, e.percent % 100);
    return text;
  });
  m_view.Init(nullptr, -1, {{"Cost Center", 70, false}, {"Percent", 30, true}}, def_c_split::Add, -1, def_c_split::Delete, kMax,
              def_c_split::Counter);
  Reload();
  OnClick(def_c_split::ParentTick, [this] { OnParentTick(); });
  OnClick(def_c_split::Add, [this] { OnAdd(); });
  OnClick(def_c_split::Delete, [this] { OnDelete(); });
  OnClick(dialogs::kNextFieldId, [this] {
    // On the list, the key keeps asking for cost centres until the split reaches 100%, then does
    // nothing.
    if (FocusId() == def_c_split::List) {
      if (SumHundredths() < 10000) OnAdd();
      return;
    }
    if (NextFieldMeansOk(*this)) OnOK();
  });
  UpdateControls();
  return true;
}

// The selection is saved before the row count changes and restored after it.
void CDefCSplitDlg::Reload() {
  m_view.SaveSel();
  m_view.SetRowCount(m_work.count);
  m_view.RestoreSel();
}

// The parent tick overrules the rest: it clears the ask tick and greys the list and its buttons.
void CDefCSplitDlg::UpdateControls() {
  bool parent = GetCheck(def_c_split::ParentTick) != 0;
  if (parent) SetCheck(def_c_split::AskTick, 0);
  Enable(def_c_split::AskTick, !parent);
  Enable(def_c_split::List, !parent);
  Enable(def_c_split::Add, !parent && m_work.count < kMax);
  Enable(def_c_split::Delete, !parent && m_work.count > 0);
}

void CDefCSplitDlg::OnParentTick() {
  // Without this, unticking the parent with an empty list would leave both ticks off, which OnOK
  // stores as type 2 with no entries.
  if (!GetCheck(def_c_split::ParentTick) && m_work.count == 0) SetCheck(def_c_split::AskTick, 1);
  UpdateControls();
}

void CDefCSplitDlg::OnAdd() {
  // Tested here as well as by greying Add, because the next-field key on the list also comes here.
  if (GetCheck(def_c_split::ParentTick) || m_work.count >= kMax) return;
  model::CAccList& a = model::AccList();
  core::ListboxServer& names = a.NameIndex();
  a.FilterByKind(2);
  // Centres already in the split are hidden before the filter is applied, so none can be entered
  // twice.
  for (int i = 0; i < m_work.count; ++i) names.Hide(m_work.entries[size_t(i)].costCenter);
  names.ApplyFilter();
  if (names.VisibleCount() == 0) return;
  dialogs::CLstDlg pick(&names, "Select Cost Center", {.mustChoose = true}, Handle());
  if (pick.DoModal() != ui::kIdOk || pick.ResultId() < 0) return;
  // Offers what is still missing: with 60.00 entered, 10000 - 6000 = 4000 gives 40.00. A split
  // already full or over offers 0.
  int rest = 10000 - SumHundredths();
  double percent = rest > 0 ? rest / 100.0 : 0.0;
  for (;;) {
    if (!dialogs::AskAmount("Enter percentage", percent, false, core::CompanyCtx().decimals, 0)) return;
    // Rounded, not cut: 0.29 * 100 is slightly below 29 in binary, and a plain cast would give 28.
    // Anything under 0.005 becomes 0 and is asked again.
    int hundredths = int(std::lround(percent * 100));
    if (hundredths == 0) {
      core::MsgBoxIdWarn(57682, "Percentage");
      continue;
    }
    m_work.entries[size_t(m_work.count)] = model::CcEntry{pick.ResultId(), hundredths};
    ++m_work.count;
    break;
  }
  m_view.SetCurId(m_work.count - 1);
  Reload();
  m_view.SelectRow(m_work.count - 1);
  UpdateControls();
}

void CDefCSplitDlg::OnDelete() {
  int row = m_view.GetSelRow();
  if (row < 0 || row >= m_work.count) return;
  // Closes the gap, since the entries in use must be the first `count`. The slot freed at the end
  // is then blanked.
  for (int i = row; i + 1 < m_work.count; ++i) m_work.entries[size_t(i)] = m_work.entries[size_t(i + 1)];
  --m_work.count;
  m_work.entries[size_t(m_work.count)] = model::CcEntry{};
  Reload();
  UpdateControls();
}

void CDefCSplitDlg::OnOK() {
  if (GetCheck(def_c_split::ParentTick)) {
    // The sum is not checked here and the entries stay in the record; the next opening drops them
    // because of the type.
    m_work.dcssType = 0;
  } else {
    m_work.dcssType = GetCheck(def_c_split::AskTick) ? 1 : 2;
    // Only more than 100% is refused; a split that adds up to less is accepted.
    if (SumHundredths() > 10000) {
      core::MsgBoxIdWarn(57694);
      return;
    }
  }
  m_split = m_work;
  EndDialog(ui::kIdOk);
}

}  // namespace masters
