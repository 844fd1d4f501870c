// Select Company: lists the company folders of a data path by name.
#include "shell/selcompdlg.h"

#include <cstdio>

#include "core/company/company.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/values/textutil.h"
#include "ids/dialogs/shell.h"
#include "platform/sys/file.h"
#include "dialogs/dlglayout.h"
#include "exchange/restore_words.h"
#include "model/vouchers/store/lastvoudate.h"
#include "platform/sys/fs.h"
#include "shell/datapathdlg.h"

namespace shell {

namespace sel_comp = dlgid::sel_comp;

// Fills a list with the companies found in a data path and hands back the one the user picks. Each
// fill reads the headers once into m_headers, beside the folder names in m_folders; the index the
// two share is the id given to m_names, so a list entry goes through IdOfEntry before either is
// used. OnInitDialog attaches the view and its cell text before the first FillList, and the Change
// button fills again for another path. OnOK turns the selected id back into a folder and saves it
// as the last company, which the next fill selects.
bool ReadCompanyHeader(const std::string& root, const std::string& folder, core::CompHdr& hdr) {
  plat::File f = plat::OpenFile(plat::JoinPath(plat::JoinPath(root, folder), "company"), plat::Access::Read,
                                plat::Share::DenyNone, plat::Disposition::OpenExisting);
  if (!f.IsOpen()) return false;
  std::vector<uint8_t> buf(core::CompHdr::kSize);
  if (f.ReadAt(buf.data(), buf.size(), 0) != buf.size()) return false;
  hdr.Decode(buf.data());
  return true;
}

CSelCompDlg::CSelCompDlg(int mode, ui::WindowHandle parent)
    : dialogs::CBaseDlg(sel_comp::kDialog, parent, "DLG_SEL_COMP.HTM", {.arrowList = &m_view}), m_mode(mode) {
  m_dataPath = core::Global().DataPath();
  OnClick(sel_comp::Change, [this] {
    CDataPathDlg dlg;
    if (dlg.DoModal() != ui::kIdOk) return;
    // The new path is taken only after OK in the Data Path dialog; a cancel keeps both the old
    // path and the list drawn from it.
    m_dataPath = dlg.m_path;
    FillList();
  });
  On(sel_comp::Companies, ui::kDblClick, [this] { OnOK(); });
}

std::string CSelCompDlg::CounterText(int count) {
  if (count <= 0) return "No companies found";
  char buf[48];
  snprintf(buf, sizeof buf, "%d compan%s found", count, count == 1 ? "y" : "ies");
  return buf;
}

std::string CSelCompDlg::YearsText(const core::CompHdr& hdr) {
  char buf[32];
  // One is taken off before dividing, so a full year does not spill into the next: from 2020, a
  // booksCount of 12 gives "2020-2020" and 13 gives "2020-2021".
  snprintf(buf, sizeof buf, "%d-%d", hdr.bookStart, hdr.bookStart + (hdr.booksCount - 1) / 12);
  return buf;
}

std::string CSelCompDlg::LastDateText(const core::CompHdr& hdr) {
  if (hdr.lastVouDate < 0) return "";  // no voucher yet: no date
  // The month counts on from January of bookStart and may pass 11: with bookStart 2020, month 14
  // gives 14 mod 12 + 1 = 3 and 2020 + 1, so March 2021.
  int32_t month = core::MonthOf(hdr.lastVouDate);
  int day = core::DayOf(hdr.lastVouDate);
  int calMonth = int(core::FloorMod(month, 12)) + 1;
  // A damaged header's base year may be anything: as the restore list says it.
  const int64_t year = int64_t(hdr.bookStart) + core::FloorDiv(month, 12);
  // Checked while still 64 bits wide, so the later cast to int cannot change the value and %04d
  // prints at most four digits.
  if (year < 1 || year > 9999) return "(a date out of range)";
  char buf[32];
  if (hdr.dateFormat == 1) snprintf(buf, sizeof buf, "%02d/%02d/%04d", calMonth, day, int(year));
  else snprintf(buf, sizeof buf, "%02d/%02d/%04d", day, calMonth, int(year));
  return buf;
}

bool CSelCompDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  FitToView();
  m_view.Attach(*this, sel_comp::Companies);
  // Cells are asked for by entry and column while the list is drawn, so Cell answers from the
  // stored headers and reads no file.
  m_view.SetCellText([this](int, int entry, int col) { return Cell(entry, col); });
  FillList();
  SetCheck(sel_comp::ReadOnly, 0);
  // The list first: Enter on the row chosen opens that company (from the
  // Change button it opened the Data Path dialog).
  SetFocus(sel_comp::Companies);
  return false;
}

void CSelCompDlg::FitToView() {
  // If the dialog was not fitted, the controls are left where they are.
  if (!dialogs::FitDlgToView(*this, 5, 150, nullptr, 0, nullptr)) return;
  const ui::Rect client = ClientRect();
  ui::Rect group = CtrlRect(sel_comp::Frame);
  const int inset = group.left;
  // OK and Cancel at the bottom right, the group box above them.
  ui::Rect ok = CtrlRect(ui::kIdOk), cancel = CtrlRect(ui::kIdCancel);
  // Gap and height are measured before cancel is overwritten. Cancel is then placed from the
  // client corner and OK from the new Cancel, so this order matters.
  const int gap = cancel.left - ok.right, height = ok.Height();
  cancel = ui::Rect{client.right - inset - cancel.Width(), client.bottom - inset - height, client.right - inset,
                    client.bottom - inset};
  ok = ui::Rect{cancel.left - gap - ok.Width(), cancel.top, cancel.left - gap, cancel.bottom};
  MoveCtrl(ui::kIdCancel, cancel);
  MoveCtrl(ui::kIdOk, ok);
  group.right = client.right - inset;
  group.bottom = ok.top - inset;
  MoveCtrl(sel_comp::Frame, group);
  // The calls below name a control to line up with, so that one must be in place first: the group
  // box before all of them, Change before the data path, and the read-only box before the list,
  // whose bottom follows it.
  dialogs::MoveCtrlRight(*this, sel_comp::Change, sel_comp::Frame, true);
  dialogs::StretchCtrlRight(*this, sel_comp::DataPath, sel_comp::Change, false);
  dialogs::MoveCtrlBottom(*this, sel_comp::ReadOnly, sel_comp::Frame, true);
  dialogs::MoveCtrlBottom(*this, sel_comp::Count, sel_comp::Frame, true);
  dialogs::MoveCtrlRight(*this, sel_comp::Count, sel_comp::Frame, true);
  dialogs::StretchCtrlRight(*this, sel_comp::Companies, sel_comp::Frame, true);
  dialogs::StretchCtrlBottom(*this, sel_comp::Companies, sel_comp::ReadOnly, false);
}

void CSelCompDlg::FillList() {
  // Names, folders and headers are emptied together because one id indexes them all.
  m_names.Free();
  m_folders.clear();
  m_headers.clear();
  SetText(sel_comp::DataPath, m_dataPath);
  for (const std::string& name : plat::ListFolder(m_dataPath, "*.cmp", true)) {
    // The limit counts companies accepted so far; folders skipped below do not use it up.
    if (int(m_folders.size()) >= kMaxCompanies) break;
    if (name.size() >= 13) continue;  // a header's folder field holds 12 characters
    if (!core::CCompany::CheckHdrFile(m_dataPath, name)) continue;
    core::CompHdr hdr;
    if (!ReadCompanyHeader(m_dataPath, name, hdr)) continue;
    // Only mode 1 keeps consolidated companies; with another mode they are neither listed nor
    // counted.
    if (m_mode != 1 && hdr.isConsol) continue;
    // The header's date is saved when its company closes and never goes back:
    // the day records tell the latest voucher now, also of a company open here
    // or on another computer. A company without one is dated as the restore
    // list dates it: by its header, never before its books begin.
    const int32_t latest = model::LastVoucherDateIn(plat::JoinPath(m_dataPath, name));
    // Only the copy in memory gets this date, for the "Data Entered Up To" column; the header file
    // is not written.
    hdr.lastVouDate = exchange::restore::DataEndDate(
        latest >= 0, latest,
        {.baseYear = hdr.bookStart, .dateFormat = hdr.dateFormat, .lastVouDate = hdr.lastVouDate,
         .firstMonth = hdr.firstMonth});
    m_folders.push_back(name);
    m_headers.push_back(std::move(hdr));
  }
  m_names.Alloc(int(m_folders.size()) + 1);
  int32_t chosen = -1;
  std::string last = core::Global().cnf.LastCompany();
  for (size_t i = 0; i < m_folders.size(); ++i) {
    // The id is the position in m_folders and m_headers, so sorting the names afterwards needs no
    // change to either vector.
    m_names.Add(m_headers[i].name, int32_t(i));
    // Letter case is ignored, and the first match stays chosen.
    if (chosen < 0 && core::EqualNoCase(m_folders[i], last)) chosen = int32_t(i);
  }
  m_names.Sort();
  m_names.ShowAll();
  m_view.Init(&m_names, chosen,
              {{"", 14}, {"Name", 34}, {"Years", 14}, {"Data Entered Up To", 20}, {"Directory", 16}});
  m_view.Reload();
  // Without a match for the last company the first row is selected, provided there is one.
  if (chosen >= 0) m_view.SelectId(chosen);
  else if (m_view.GetRowCount() > 0) m_view.SelectRow(0);
  SetText(sel_comp::Count, CounterText(int(m_folders.size())));
}

std::string CSelCompDlg::Cell(int entry, int col) const {
  if (entry < 0) return "";
  int32_t id = m_names.IdOfEntry(entry);
  // The id is checked against the headers before it is used as an index; a bad one draws an empty
  // cell.
  if (id < 0 || id >= int32_t(m_headers.size())) return "";
  const core::CompHdr& h = m_headers[size_t(id)];
  switch (col) {
    case 0: return h.isConsol ? "Consolidated" : "";
    case 1: return h.name;
    case 2: return YearsText(h);
    case 3: return LastDateText(h);
    case 4: return m_folders[size_t(id)];
    default: return "";
  }
}

void CSelCompDlg::OnOK() {
  m_readOnly = GetCheck(sel_comp::ReadOnly) != 0;
  int32_t id = m_view.GetSelId();
  // With no valid selection the dialog stays open and neither m_folder nor the saved last company
  // changes.
  if (id < 0 || id >= int32_t(m_folders.size())) return;
  m_folder = m_folders[size_t(id)];
  core::Global().cnf.SetLastCompany(m_folder);
  core::Global().SaveCnf();
  EndDialog(ui::kIdOk);
}

}  // namespace shell
