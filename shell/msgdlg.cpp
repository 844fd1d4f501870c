// Message box and rich message dialogs.
#include "shell/msgdlg.h"

#include "platform/ui/sys.h"

namespace shell {
namespace {

constexpr int kMsgBoxTemplate = 188;
constexpr int kRtfMsgTemplate = 255;
constexpr int kTextId = 1008;
constexpr int kPictureInfo = 1241, kPictureQuestion = 1242, kPictureWarning = 1174;
constexpr int kSuppressCheck = 1320;

}  // namespace

// ---- rich codes

ui::RichFormat RichFormatOf(const std::string& letters) {
  // Letter case matters only for the colours: a capital gives a channel its full 255, a small
  // letter 128, and blue is L because B means bold. "BRg" gives bold in colour (255, 128, 0). No
  // letters at all leave the colour black.
  ui::RichFormat f;
  int r = 0, g = 0, b = 0;
  for (char c : letters) {
    switch (c) {
      case 'B': case 'b': f.bold = true; break;
      case 'I': case 'i': f.italic = true; break;
      case 'U': case 'u': f.underline = true; break;
      case 'R': r |= 0xFF; break;
      case 'G': g |= 0xFF; break;
      case 'L': b |= 0xFF; break;
      case 'r': r |= 0x80; break;
      case 'g': g |= 0x80; break;
      case 'l': b |= 0x80; break;
      default: break;  // other letters have no effect
    }
  }
  f.color = ui::Rgb(r, g, b);
  return f;
}

// Cuts the text at each closed {...} code and appends the run before it in the format then in
// force. A code replaces the whole format instead of adding to it: in "{B}x{I}y" the y is italic
// but not bold.
void AppendRtfText(const std::string& text, ui::Dialog& dialog, int id, bool setSize) {
  ui::RichFormat format;  // plain black to begin with
  size_t segment = 0, i = 0;
  while (i < text.size()) {
    if (text[i] != '{') {
      ++i;
      continue;
    }
    size_t close = text.find('}', i + 1);
    if (close == std::string::npos) break;  // unclosed: the rest stays text
    // Skipped when two codes touch or the text opens with one, so no empty run is appended.
    if (i > segment) dialog.RichAppend(id, text.substr(segment, i - segment), format);
    format = RichFormatOf(text.substr(i + 1, close - i - 1));
    i = segment = close + 1;
  }
  // The last run, which also carries an unclosed "{" and what follows it, in the format of the
  // last closed code.
  if (segment < text.size()) dialog.RichAppend(id, text.substr(segment), format);
  // Done after the last append so that the size covers every run.
  if (setSize) {
    dialog.RichSetAllPoints(id, 10);
    dialog.RichCaretToStart(id);
  }
}

// Follows the same brace rules as AppendRtfText, so both keep the same characters: "a{B}b{c"
// becomes "ab{c".
std::string StripRtfCodes(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      size_t close = text.find('}', i + 1);
      if (close == std::string::npos) {
        out.append(text, i, std::string::npos);
        break;
      }
      i = close + 1;
      continue;
    }
    out.push_back(text[i++]);
  }
  return out;
}

// ---- plain message box

CMsgBoxDlg::CMsgBoxDlg(const std::string& text, int kind, int help, ui::WindowHandle parent)
    : CBaseDlg(kMsgBoxTemplate, parent, "DLG_MSGBOX.HTM", 1, 0, 1), m_text(text), m_kind(kind), m_help(help) {
  OnClick(ui::kIdYes, [this] { EndDialog(ui::kIdYes); });
  OnClick(ui::kIdNo, [this] { EndDialog(ui::kIdNo); });
}

bool CMsgBoxDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // Kind 1 asks Yes or No; any other kind offers OK alone, with the warning picture for 2 and the
  // information picture for the rest.
  const bool question = m_kind == 1;
  Show(ui::kIdOk, !question);
  Show(ui::kIdYes, question);
  Show(ui::kIdNo, question);
  // A help value of -1 means there is no help to offer.
  Show(ui::kIdHelp, m_help != -1);
  Show(m_kind == 1 ? kPictureQuestion : m_kind == 2 ? kPictureWarning : kPictureInfo, true);
  ui::MessageBeep(m_kind);
  SetText(kTextId, m_text);
  // Enter presses the first answer; the hidden next-field button has no
  // field to move to here.
  SetDefId(question ? ui::kIdYes : ui::kIdOk);
  SetFocus(question ? ui::kIdYes : ui::kIdOk);
  return false;
}

// ---- rich message

CRtfMsgDlg::CRtfMsgDlg(const std::string& text, bool offerCheck, const std::string& caption, ui::WindowHandle parent)
    : CBaseDlg(kRtfMsgTemplate, parent, "DLG_RTFMSG.HTM", 2, 0, 1),
      m_text(text),
      m_offer(offerCheck),
      m_caption(caption) {}

bool CRtfMsgDlg::OnInitDialog() {
  SetWindowText(m_caption);
  CBaseDlg::OnInitDialog();
  AppendRtfText(m_text, *this, kTextId, true);
  Show(kSuppressCheck, m_offer);
  m_checked = false;
  SetDefId(ui::kIdOk);
  SetFocus(ui::kIdOk);
  return false;
}

void CRtfMsgDlg::OnOK() {
  // The box counts only if it was offered. Since opening clears m_checked, a close that does not
  // pass through here leaves it false.
  m_checked = m_offer && GetCheck(kSuppressCheck) != 0;
  EndDialog(ui::kIdOk);
}

}  // namespace shell
