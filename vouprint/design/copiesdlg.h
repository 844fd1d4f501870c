// CCopiesDlg: Voucher Copies (template 298): how many copies of a voucher a
// format prints and the name of each; the format changes only on OK.
#pragma once

#include <array>
#include <string>

#include "dialogs/basedlg.h"
#include "vouprint/vprnfmt.h"

namespace vouprint {

class CCopiesDlg : public dialogs::CBaseDlg {
 public:
  static constexpr int kMsgBlank = 57684;   // "%s cannot be blank."
  static constexpr size_t kNameMax = 50;

  CCopiesDlg(VPrnFmt& format, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Fill();
  void UpdateButtons();

  VPrnFmt& fmt_;
  int32_t count_;
  std::array<std::string, VPrnFmt::kMaxCopies> names_;
};

}  // namespace vouprint
