// CEdCompDlg (template 130): the header of a new company (create mode) or of
// the open one (modify mode), edited on a copy handed back on OK.
#pragma once

#include <string>

#include "core/company/comphdr.h"
#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "dialogs/listctl.h"

namespace shell {

class CEdCompDlg : public dialogs::CBaseDlg {
 public:
  CEdCompDlg(core::CompHdr& hdr, bool create, ui::WindowHandle parent = nullptr);
  // The data folder the new company goes into (starts as the data root).
  std::string m_dataPath;
  // The currency sample "1 <higher> = <10^D> <lower>" for D decimals.
  static std::string CurrencySample(const std::string& higher, int decimals, const std::string& lower);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowSample();
  void OnDecimalsLeft();

  core::CompHdr m_copy;
  core::CompHdr* m_record;
  bool m_create;
  core::ListboxServer m_types;
  dialogs::CListCombo m_typeCombo;
};

}  // namespace shell
