// CAcceptDlg (template 132): the one-value prompt behind AskText, AskAmount,
// AskDate and AskInt, under a caption the caller gives.
#pragma once

#include <cstdint>
#include <string>

#include "core/values/date.h"
#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"

namespace dialogs {

// What CAcceptDlg asks for beyond its mode and caption; the defaults are
// the plain prompt's.
struct AcceptAsk {
  int firstKey = -1;                // an amount's first key typed ahead, -1 none
  int maxLength = 0;                // text: the length with the terminator
  const char* initialText = nullptr;
  double amount = 0;
  int32_t integer = 0;
  bool hasDrCr = false;             // an amount with its Dr/Cr side
  int decimals = -1;                // an amount's decimals, -1 the company's
};

class CAcceptDlg : public CBaseDlg {
 public:
  enum Mode : int { kText = 0, kAmount = 1, kDate = 2, kInt = 4 };
  // The text field holds at most 499 characters; `maxLength` counts the
  // terminator as the callers' buffers do.
  static constexpr int kTextCapacity = 500;

  CAcceptDlg(int mode, const std::string& caption, const AcceptAsk& ask = {}, ui::WindowHandle parent = nullptr);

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
