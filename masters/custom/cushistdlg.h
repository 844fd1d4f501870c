// The history dialogs of a custom field: CEdCusHist (template 354) keeps the
// list of values and its two switches; CSelCusFldHist (template 341) picks
// one value for a script.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/basedlg.h"
#include "model/custom/cusrec.h"

namespace masters {

class CEdCusHist : public dialogs::CBaseDlg {
 public:
  // `flags`: the definition copy's flags word, updated on OK.
  CEdCusHist(int32_t histId, uint32_t& flags, const std::string& fieldName, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void SyncChecks();

  int32_t m_histId;
  uint32_t& m_flags;
  std::string m_name;
  model::CusHist m_hist;
};

class CSelCusFldHist : public dialogs::CBaseDlg {
 public:
  CSelCusFldHist(int place, const std::string& fieldName, ui::WindowHandle parent = nullptr);
  const std::string& Chosen() const { return m_chosen; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int m_place;
  std::string m_name;
  int m_field = -1;
  std::string m_chosen;
};

}  // namespace masters
