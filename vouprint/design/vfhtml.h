// CVfHtml: HTML Voucher Format (template 270): the five HTML parts of a
// format, its detail lines a page and the voucher lines its detail repeats
// over. It works on the format directly and ends only through Close.
#pragma once

#include "dialogs/basedlg.h"
#include "vouprint/design/fmtmaint.h"

namespace vouprint {

class CVfHtml : public dialogs::CBaseDlg {
 public:
  static constexpr int kMinDetLines = 5, kMaxDetLines = 999;
  static constexpr int kNotesHtmlMode = 4;

  CVfHtml(VPrnFmt& format, const DesignHooks& hooks, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override {}

 private:
  void EditPart(int part);

  VPrnFmt& fmt_;
  const DesignHooks& hooks_;
};

}  // namespace vouprint
