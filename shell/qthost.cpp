// CQtHost: the host interface over the program's dialogs.
#include "shell/qthost.h"

#include <cstdlib>

#include "platform/ui/app.h"
#include "platform/ui/sys.h"
#include "dialogs/acceptdlg.h"
#include "dialogs/msgdlg.h"
#include "dialogs/retrydlg.h"

namespace shell {

int MessageKindOf(unsigned style) {
  unsigned buttons = style & core::kMbButtonMask;
  if (buttons == core::kMbYesNo || buttons == core::kMbYesNoCancel) return 1;
  unsigned icon = style & 0xF0;
  if (icon == core::kMbIconExclamation || icon == core::kMbIconStop) return 2;
  return 0;
}

int CQtHost::Message(int id, const std::string& text, unsigned style) {
  (void)id;
  CMsgBoxDlg dlg(text, MessageKindOf(style));
  return dlg.DoModal();
}

bool CQtHost::RichMessage(int id, const std::string& text, bool offerSuppress) {
  (void)id;
  CRtfMsgDlg dlg(text, offerSuppress);
  dlg.DoModal();
  return dlg.Checked();
}

bool CQtHost::RetryLocking(const std::string& path) {
  CRetryDlg dlg(path);
  dlg.retryMilliseconds = retryMilliseconds;
  return dlg.DoModal() == ui::kIdOk;
}

bool CQtHost::Prompt(const std::string& caption, const std::string& label, std::string& value) {
  CAcceptDlg dlg(CAcceptDlg::kText, caption, -1, CAcceptDlg::kTextCapacity, value.c_str(), 0, 0, false, -1);
  if (label != caption) dlg.label = label;
  if (dlg.DoModal() != ui::kIdOk) return false;
  value = dlg.text;
  return true;
}

void CQtHost::ProgressPush(const std::string& text) {
  if (progress_.empty()) ui::BeginWaitCursor();
  progress_.push_back(text);
  if (ui::FrameWindow* frame = ui::MainFrame()) frame->SetProgressText(text);
}

void CQtHost::ProgressSet(const std::string& text) {
  if (progress_.empty()) return;
  progress_.back() = text;
  if (ui::FrameWindow* frame = ui::MainFrame()) frame->SetProgressText(text);
}

void CQtHost::ProgressStep(int pos, int total) {
  ui::FrameWindow* frame = ui::MainFrame();
  if (!frame || progress_.empty()) return;
  if (!frame->HasProgressBar() || total != shownRange_) {
    frame->ShowProgressBar(total);
    shownRange_ = total;
  }
  frame->SetProgressPos(pos);
}

void CQtHost::ProgressPop() {
  if (progress_.empty()) return;
  progress_.pop_back();
  ui::FrameWindow* frame = ui::MainFrame();
  if (!progress_.empty()) {
    if (frame) frame->SetProgressText(progress_.back());
    return;
  }
  ui::EndWaitCursor();
  shownRange_ = 0;
  if (frame) frame->DestroyProgress();
}

bool CQtHost::OpenExternal(const std::string& url) { return ui::OpenWithDesktop(url); }

void CQtHost::Fatal(const std::string& text) {
  // The one place that uses the system's message box.
  if (!text.empty()) ui::SystemMessageBox(text, "KORVO", core::kMbOk | core::kMbIconStop);
  std::exit(1);
}

}  // namespace shell
