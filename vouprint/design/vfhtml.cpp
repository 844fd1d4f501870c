// HTML Voucher Format: each definition button edits one HTML part in the
// notes dialog; Close reads the detail line count (kept within 0 to 999) and
// the loop radio.
#include "vouprint/design/vfhtml.h"

#include "ids/dialogs/vouprint.h"

#include <algorithm>
#include <cstdlib>

namespace vouprint {

namespace vf_html = dlgid::vf_html;

CVfHtml::CVfHtml(VPrnFmt& format, const DesignHooks& hooks, ui::WindowHandle parent)
    : CBaseDlg(vf_html::kDialog, parent, "DLG_VFHTML.HTM"), fmt_(format), hooks_(hooks) {}

bool CVfHtml::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  if (fmt_.nHtmlDet < kMinDetLines) fmt_.nHtmlDet = kMinDetLines;
  SetLimit(vf_html::DetLines, 3);
  SetText(vf_html::DetLines, std::to_string(fmt_.nHtmlDet));
  if (fmt_.htmLoopType >= 0 && fmt_.htmLoopType <= 2) CheckRadio(vf_html::AccDetails, vf_html::SundryItems, vf_html::AccDetails + fmt_.htmLoopType);
  struct Part {
    int id, part;
  };
  for (Part p : {Part{vf_html::Header, VPrnFmt::kHtmlHdr}, Part{vf_html::Footer, VPrnFmt::kHtmlFtr}, Part{vf_html::Account, VPrnFmt::kHtmlAcc},
                 Part{vf_html::Item, VPrnFmt::kHtmlItem}, Part{vf_html::Blank, VPrnFmt::kHtmlBlank}})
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
  const long typed = std::strtol(GetText(vf_html::DetLines).substr(0, 19).c_str(), nullptr, 10);
  fmt_.nHtmlDet = int32_t(std::clamp<long>(typed, 0, kMaxDetLines));
  const int r = GetCheckedRadio(vf_html::AccDetails, vf_html::SundryItems);
  if (r) fmt_.htmLoopType = r - vf_html::AccDetails;
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint
