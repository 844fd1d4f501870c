// CRetryDlg, "Data Locking": shown when a share-mode open kept failing. OK
// tries again, Cancel gives up; after a few seconds it presses OK itself.
#pragma once

#include <string>

#include "dialogs/basedlg.h"

namespace dialogs {

class CRetryDlg : public CBaseDlg {
 public:
  static constexpr int kTimerId = 200;
  static constexpr int kRetryMilliseconds = 4000;

  explicit CRetryDlg(const std::string& path, ui::WindowHandle parent = nullptr);
  // The automatic retry's delay (tests shorten it).
  int retryMilliseconds = kRetryMilliseconds;

 protected:
  bool OnInitDialog() override;
  void OnTimer(int timerId) override;

 private:
  std::string m_path;
};

}  // namespace dialogs
