// CUserInfoDlg: the form "User Information" (dialog 131) shown before each
// update check. Values are sent as typed, so a value holding '&', '=' or a
// line end is refused at entry.
#pragma once

#include <string>

#include "companion/mgr_settings.h"
#include "platform/ui/dialog.h"

namespace companion {

class CUserInfoDlg : public ui::Dialog {
 public:
  CUserInfoDlg(MgrSettings& settings, std::string folder, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnPaint(ui::DC& dc) override;

 private:
  MgrSettings& settings_;
  std::string folder_;
};

}  // namespace companion
