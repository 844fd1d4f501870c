// HTML Voucher Format: each definition button edits one HTML part in the
// notes dialog; Close reads the detail line count (kept within 0 to 999) and
// the loop radio.
#include "vouprint/design/vfhtml.h"

#include "ids/dialogs/vouprint.h"

#include <algorithm>
#include <cstdlib>

namespace vouprint {

namespace ctl = dlgid::vf_html;

CVfHtml::CVfHtml(VPrnFmt& format, const DesignHooks& hooks, ui::WindowHandle parent)
    : CBaseDlg(ctl::kDialog, parent, "DLG_VFHTML.HTM"), fmt_(format), hooks_(hooks) {}

bool CVfHtml::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  if (fmt_.nHtmlDet < kMinDetLines) fmt_.nHtmlDet = kMinDetLines;
  SetLimit(ctl::DetLines, 3);
  SetText(ctl::DetLines, std::to_string(fmt_.nHtmlDet));
  if (fmt_.htmLoopType >= 0 && fmt_.htmLoopType <= 2) CheckRadio(ctl::AccDetails, ctl::SundryItems, ctl::AccDetails + fmt_.htmLoopType);
  struct Part {
    int id, part;
  };
  for (Part p : {Part{ctl::Header, VPrnFmt::kHtmlHdr}, Part{ctl::Footer, VPrnFmt::kHtmlFtr}, Part{ctl::Account, VPrnFmt::kHtmlAcc},
                 Part{ctl::Item, VPrnFmt::kHtmlItem}, Part{ctl::Blank, VPrnFmt::kHtmlBlank}})
    OnClick(p.id, [this, p] { EditPart(p.part); });
  return true;
}

void CVfHtml::EditPart(int part) {
  if (!hooks_.editNotes) return;
  std::string text = fmt_.html[size_t(part)];
  if (hooks_.editNotes(text, kNotesHtmlMode)) fmt_.html[size_t(part)] = text;
}

void CVfHtml::OnOK() {
  // The count sizes the page's detail rows: kept to what a page can hold.
  const long typed = std::strtol(GetText(ctl::DetLines).substr(0, 19).c_str(), nullptr, 10);
  fmt_.nHtmlDet = int32_t(std::clamp<long>(typed, 0, kMaxDetLines));
  const int r = GetCheckedRadio(ctl::AccDetails, ctl::SundryItems);
  if (r) fmt_.htmLoopType = r - ctl::AccDetails;
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint
