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

class CEdVFmtOpt : public shell::CBaseDlg {
 public:
  static constexpr int kTemplate = 265;
  static constexpr int kDotMatrix = 1115, kCompress = 1595, kMake = 1604, kMakeLabel = 1603, kAscii = 1605,
                       kTextWidth = 1599, kTextWidthLabel = 1606, kTextHeight = 1601, kTextHeightLabel = 1608,
                       kTextHeightUnit = 1609, kContinuous = 1659, kGraphic = 1596, kPrinter = 1597,
                       kProperties = 1598, kPaper = 1932, kLandscape = 1933, kCustomWidth = 1600,
                       kCustomHeight = 1602, kWidthInches = 2165, kHeightInches = 2166, kBottomLoop = 1927,
                       kJit = 1544, kAsk = 1517, kPrompt = 1326, kPromptLabel = 1327, kPrintGrid = 1660;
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
