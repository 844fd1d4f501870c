// The three definition dialogs of a custom voucher type, one per family:
// CEdCusVouDef (216, sales/purchase), CEdCusVouDefFa (217, journal) and
// CEdCusVouOth (309, other). Each edits a copy of one record and writes it
// back on OK; CusVouDefDlg holds what the three share (name, numbering,
// custom fields).
#pragma once

#include <memory>
#include <string>

#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "dialogs/listctl.h"
#include "dialogs/searchview.h"
#include "model/custom/cusrec.h"

namespace masters {

// The definition a dialog edits: its slot, and whether it is being added.
struct CusVouSlot {
  int slot = 0;
  bool isNew = false;
};

class CusVouDefDlg : public dialogs::CBaseDlg {
 public:
  CusVouDefDlg(int templateId, const char* help, model::CusVouRec& rec, CusVouSlot at, ui::WindowHandle parent);
  const model::CusVouRec& Copy() const { return m_copy; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  // Family's own fields into the copy before it is written back.
  virtual void StoreFamily() {}
  void FillSeries(int32_t select);

  model::CusVouRec m_copy;
  model::CusVouRec& m_rec;
  int m_slot;
  bool m_new;
  int32_t m_uses;
  std::unique_ptr<core::ListboxServer> m_series;
  dialogs::CListCombo m_seriesCombo;
  // A stored series that is not the type's own (older data) shows as the
  // series its vouchers take, `m_shownSeries`; until an OK has named it.
  bool m_seriesToTell = false;
  int32_t m_shownSeries = -1;
};

class CEdCusVouDef : public CusVouDefDlg {
 public:
  CEdCusVouDef(model::CusVouRec& rec, CusVouSlot at, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;

 private:
  void Refill(int row);
  void Restriction(bool party);
  void EditSundry(int row, bool isNew);
  dialogs::CSearchView m_view;
};

class CEdCusVouDefFa : public CusVouDefDlg {
 public:
  CEdCusVouDefFa(model::CusVouRec& rec, CusVouSlot at, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void StoreFamily() override;

 private:
  void SetMode(bool fixed);
  void Refill(int row);
  void AddEntry(int sign);
  dialogs::CSearchView m_view;
};

class CEdCusVouOth : public CusVouDefDlg {
 public:
  CEdCusVouOth(model::CusVouRec& rec, CusVouSlot at, ui::WindowHandle parent = nullptr);
};

// The row texts of an entry in the definition lists: the sign column
// ("Add"/"Less" or "Dr"/"Cr"), the account and the amount rule.
std::string CusVouEntryAccount(const model::CusVouEntry& e);
std::string CusVouEntryAmount(const model::CusVouEntry& e);

}  // namespace masters
