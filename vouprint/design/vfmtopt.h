// CEdVFmtOpt: Options (template 265) of a voucher printing format: text or
// graphic printer, page size, printing when a voucher is added, the last
// loop at the bottom of the page, and the grid test page.
#pragma once

#include <functional>
#include <memory>

#include "dialogs/basedlg.h"
#include "platform/print/printer.h"
#include "vouprint/design/fmtmaint.h"

namespace vouprint {

class CEdVFmtOpt : public dialogs::CBaseDlg {
 public:
  static constexpr size_t kPromptMax = 50;

  CEdVFmtOpt(VPrnFmt& format, const DesignHooks& hooks, ui::WindowHandle parent = nullptr);

  // Reads and checks every control into the copy; 0 when a size is out of range.
  int ReadControls();
  const VPrnFmt& Working() const { return work_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ApplyRules();
  void ShowInches(int edit, int label, int divisor, int low, int high);
  std::vector<std::string> Printers() const;

  VPrnFmt& fmt_;
  VPrnFmt work_;
  const DesignHooks& hooks_;
};

// A landscape page in the format's units: the width from the height and the
// height from the width (115 x 49 for A4's 82 x 69).
void LandscapeSize(int32_t& width, int32_t& height);

}  // namespace vouprint
