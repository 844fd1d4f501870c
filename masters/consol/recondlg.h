// CDoRecon (template 254, "Reconsolidate Company"): asks the twelve months,
// runs the reconsolidation and shows its log.
#pragma once

#include "core/values/date.h"
#include "dialogs/basedlg.h"

namespace masters {

class CDoRecon : public dialogs::CBaseDlg {
 public:
  explicit CDoRecon(ui::WindowHandle parent = nullptr);
  bool Done() const { return m_done; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowRange();
  core::DateRange m_range;
  bool m_done = false;
};

}  // namespace masters
