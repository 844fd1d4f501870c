// CAcceptDlg (template 132): the one-value prompt behind AskText, AskAmount,
// AskDate and AskInt, under a caption the caller gives.
#pragma once

#include <cstdint>
#include <string>

#include "core/values/date.h"
#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"

namespace dialogs {

class CAcceptDlg : public CBaseDlg {
 public:
  enum Mode : int { kText = 0, kAmount = 1, kDate = 2, kInt = 4 };
  // The text field holds at most 499 characters; `maxLength` counts the
  // terminator as the callers' buffers do.
  static constexpr int kTextCapacity = 500;

  CAcceptDlg(int mode, const std::string& caption, int firstKey, int maxLength, const char* initialText, double amount,
             int32_t integer, bool hasDrCr, int decimals, ui::WindowHandle parent = nullptr);

  // Results after IDOK; the caller sets `date` before DoModal in date mode.
  std::string text;
  double amount = 0;
  core::PackedDate date = core::kNoDate;
  int32_t integer = 0;
  // A label shown over the field (the host's prompt); empty: none.
  std::string label;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int m_mode;
  int m_maxLength;
  std::string m_caption;
  bool m_hasDrCr;
  int m_decimals;
  int m_firstKey;
  CAmtEdit m_amtEdit;
};

// The prompt helpers: 1 with the value written back on OK, 0 on Cancel.
int AskText(const std::string& caption, std::string& text, int size);
int AskAmount(const std::string& caption, double& amount, bool hasDrCr, int decimals, int firstKey);
int AskDate(const std::string& caption, core::PackedDate& date);
int AskInt(const std::string& caption, int32_t& value);

}  // namespace dialogs
