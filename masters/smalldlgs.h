// Small master dialogs: Outstanding Slabs (COsbSlabs), Replace Account
// (CReplAccDlg) and Batch Details (CBatchDetails).
#pragma once

#include "dialogs/basedlg.h"
#include "dialogs/listctl.h"
#include "model/vouchers/buffer/batchrec.h"

namespace masters {

class COsbSlabs : public dialogs::CBaseDlg {
 public:
  explicit COsbSlabs(ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
};

class CReplAccDlg : public dialogs::CBaseDlg {
 public:
  explicit CReplAccDlg(ui::WindowHandle parent = nullptr);
  int Source() const { return m_source; }
  int Target() const { return m_target; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  dialogs::CListCombo m_sourceCombo, m_targetCombo;
  int m_source = 0, m_target = 0;
};

class CBatchDetails : public dialogs::CBaseDlg {
 public:
  CBatchDetails(model::BatchRec& batch, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowDates();
  void OnExpiryLeft();
  void OnDaysLeft();
  void OnMfgLeft();

  model::BatchRec m_work;
  model::BatchRec& m_batch;
  core::PackedDate m_expiry = 0;
};

// The expiry date of a batch: made on `mfg`, good for `days` days (0: the
// day it was made).
core::PackedDate BatchExpiry(core::PackedDate mfg, int32_t days);

}  // namespace masters
