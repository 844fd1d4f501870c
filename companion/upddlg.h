// CUpdDlg: "KORVO Updates" (dialog 134), what the update server answered.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace companion {

class CUpdDlg : public ui::Dialog {
 public:
  CUpdDlg(std::string text, std::string folder, ui::WindowHandle parent = nullptr);
  // Button 1046: the help topic on upgrading.
  void OnHowToUpgrade();

 protected:
  bool OnInitDialog() override;
  void OnPaint(ui::DC& dc) override;

 private:
  std::string text_;
  std::string folder_;
};

}  // namespace companion
