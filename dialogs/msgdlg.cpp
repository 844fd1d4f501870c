// Message box and rich message dialogs.
#include "dialogs/msgdlg.h"

#include <algorithm>

#include "core/company/rtfmsg.h"
#include "ids/dialogs/dialogs.h"
#include "platform/ui/sys.h"

namespace dialogs {
namespace {

namespace msg_box = dlgid::msg_box;
namespace rtf_msg = dlgid::rtf_msg;
constexpr int kButtonIds[] = {ui::kIdOk, ui::kIdYes, ui::kIdNo, ui::kIdHelp};

}  // namespace

// ---- rich codes

void AppendRtfText(const std::string& text, ui::Dialog& dialog, int id, bool setSize) {
  for (const core::RtfRun& run : core::ParseRtfText(text)) {
    ui::RichFormat format;
    format.bold = run.bold;
    format.italic = run.italic;
    format.underline = run.underline;
    format.color = run.color;  // both are 0x00BBGGRR
    dialog.RichAppend(id, run.text, format);
  }
  if (setSize) {
    dialog.RichSetAllPoints(id, 10);
    dialog.RichCaretToStart(id);
  }
}

// ---- plain message box

CMsgBoxDlg::CMsgBoxDlg(const std::string& text, int kind, int help, ui::WindowHandle parent)
    : CBaseDlg(msg_box::kDialog, parent, "DLG_MSGBOX.HTM"), m_text(text), m_kind(kind), m_help(help) {
  OnClick(ui::kIdYes, [this] { EndDialog(ui::kIdYes); });
  OnClick(ui::kIdNo, [this] { EndDialog(ui::kIdNo); });
}

bool CMsgBoxDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // Kind 3 is the question whose Yes loses data: Enter answers No.
  const bool question = m_kind == 1 || m_kind == 3;
  const int first = m_kind == 3 ? ui::kIdNo : question ? ui::kIdYes : ui::kIdOk;
  Show(ui::kIdOk, !question);
  Show(ui::kIdYes, question);
  Show(ui::kIdNo, question);
  Show(ui::kIdHelp, m_help != -1);
  Show(question ? msg_box::PictureQuestion : m_kind == 2 ? msg_box::PictureWarning : msg_box::PictureInfo, true);
  ui::MessageBeep(question ? 1 : m_kind);
  // The indented lines of a message are items (the faults a restore
  // names): a wrapped one keeps its tail under it.
  SetHangingText(msg_box::Text, m_text);
  FitText();
  // Enter presses the first answer; the hidden next-field button has no
  // field to move to here.
  SetDefId(first);
  SetFocus(first);
  return false;
}

void CMsgBoxDlg::FitText() {
  ui::Rect text = CtrlRect(msg_box::Text);
  int grow = TextHeight(msg_box::Text, m_text) - text.Height();
  if (grow <= 0) return;
  ui::Rect window = WindowRect(), screen = ui::ScreenArea();
  // A tenth of the screen stays for the window frame, which may not exist yet.
  grow = std::min(grow, screen.Height() * 9 / 10 - window.Height());
  if (grow <= 0) return;
  text.bottom += grow;
  MoveCtrl(msg_box::Text, text);
  ui::Rect frame = CtrlRect(msg_box::Frame);
  frame.bottom += grow;
  MoveCtrl(msg_box::Frame, frame);
  for (int id : kButtonIds) {
    ui::Rect r = CtrlRect(id);
    r.top += grow, r.bottom += grow;
    MoveCtrl(id, r);
  }
  // Taller by the same amount, still centred where it was and on the screen.
  window.top -= grow / 2;
  window.bottom += grow - grow / 2;
  int shift = window.top < screen.top ? screen.top - window.top : window.bottom > screen.bottom ? screen.bottom - window.bottom : 0;
  window.top += shift, window.bottom += shift;
  MoveWindow(window);
}

// ---- rich message

CRtfMsgDlg::CRtfMsgDlg(const std::string& text, bool offerCheck, const std::string& caption, ui::WindowHandle parent)
    : CBaseDlg(rtf_msg::kDialog, parent, "DLG_RTFMSG.HTM", {.tileStyle = 2}),
      m_text(text),
      m_offer(offerCheck),
      m_caption(caption) {}

bool CRtfMsgDlg::OnInitDialog() {
  SetWindowText(m_caption);
  CBaseDlg::OnInitDialog();
  AppendRtfText(m_text, *this, rtf_msg::Text, true);
  Show(rtf_msg::Suppress, m_offer);
  m_checked = false;
  SetDefId(ui::kIdOk);
  SetFocus(ui::kIdOk);
  return false;
}

void CRtfMsgDlg::OnOK() {
  m_checked = m_offer && GetCheck(rtf_msg::Suppress) != 0;
  EndDialog(ui::kIdOk);
}

}  // namespace dialogs
