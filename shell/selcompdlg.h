// CSelCompDlg (template 131): the companies found in a data folder; the
// chosen folder, its data path and the read-only choice after IDOK.
#pragma once

#include <string>
#include <vector>

#include "core/company/comphdr.h"
#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"

namespace shell {

class CSelCompDlg : public dialogs::CBaseDlg {
 public:
  static constexpr int kMaxCompanies = 500;
  // mode 1 lists every company, 0 leaves out consolidated ones.
  explicit CSelCompDlg(int mode = 1, ui::WindowHandle parent = nullptr);

  std::string m_dataPath;  // starts as the current data root
  std::string m_folder;    // the chosen company folder
  bool m_readOnly = false;

  // The counter text for `count` companies.
  static std::string CounterText(int count);
  // The years column of a header: "<first year>-<last year with books>".
  static std::string YearsText(const core::CompHdr& hdr);
  // The last voucher date in the header's own date format; empty when the
  // date is -1 (no voucher), "(a date out of range)" for a year no date can
  // show (a damaged header's base year).
  static std::string LastDateText(const core::CompHdr& hdr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void FillList();
  // The dialog over the main view (5 % margin, at most 150 % of its size),
  // the list and the boxes under it following the group box.
  void FitToView();
  std::string Cell(int entry, int col) const;

  int m_mode;
  core::ListboxServer m_names;
  std::vector<std::string> m_folders;
  std::vector<core::CompHdr> m_headers;  // read once per fill, for drawing
  dialogs::CSearchView m_view;
};

// Reads a company folder's header whole; false when it cannot be read whole.
bool ReadCompanyHeader(const std::string& root, const std::string& folder, core::CompHdr& hdr);

}  // namespace shell
