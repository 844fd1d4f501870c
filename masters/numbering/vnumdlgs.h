// The voucher numbering dialogs: the list of series (CLstVNum, template 241,
// command 32815) and the edit dialog of one series (CEdVNum, template 166),
// which CVNum::AddSeries and CVNum::EditSeries open on a copy.
#pragma once

#include <memory>

#include "core/host/event.h"
#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"
#include "model/vouchers/numbering/vnumrec.h"

namespace masters {

class CEdVNum : public dialogs::CBaseDlg {
 public:
  explicit CEdVNum(model::VNumSer& series, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void SyncManual();
  void UpdateSample();
  void InsertToken(const char* token);

  model::VNumSer m_copy;
  model::VNumSer& m_series;
};

class CLstVNum : public dialogs::CBaseDlg {
 public:
  explicit CLstVNum(ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Refill(int slot);
  void NextNumber();

  std::unique_ptr<core::ListboxServer> m_list;
  dialogs::CSearchView m_view;
};

// The series edit seam of CVNum (installed at start-up).
void InstallNumberingDialogs(core::Joins& joins);

}  // namespace masters
