// CQtHost: the host interface over the program's dialogs.
#include "shell/qthost.h"

#include <cstdlib>

#include "platform/ui/app.h"
#include "platform/ui/sys.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/quiet.h"
#include "core/values/listbox.h"
#include "dialogs/acceptdlg.h"
#include "dialogs/pickdlg.h"
#include "shell/logindlg.h"
#include "shell/notesdlg.h"
#include "dialogs/msgdlg.h"
#include "dialogs/retrydlg.h"

namespace shell {

int MessageKindOf(unsigned style) {
  unsigned buttons = style & core::kMbButtonMask;
  if (buttons == core::kMbYesNo && (style & core::kMbStopContinue)) return 4;
  if (buttons == core::kMbYesNo || buttons == core::kMbYesNoCancel) return style & core::kMbDefButton2 ? 3 : 1;
  unsigned icon = style & 0xF0;
  if (icon == core::kMbIconExclamation || icon == core::kMbIconStop) return 2;
  return 0;
}

// While a write section is held every other computer's write waits, so
// nobody is asked (core/host/quiet.h): a box that only informs is kept and
// shown once the section has ended; a question takes its cautious answer;
// a prompt, a pick list, the login, the notes and the retry are refused.
int CQtHost::Message(int id, const std::string& text, unsigned style) {
  if (!core::CheckLoud("message " + std::to_string(id), id)) {
    if ((style & core::kMbButtonMask) != core::kMbOk) return core::CautiousAnswer(style);
    core::TellAfterSection([this, id, text, style] { Message(id, text, style); });
    return core::kIdOk;
  }
  dialogs::CMsgBoxDlg dlg(text, MessageKindOf(style));
  return dlg.DoModal();
}

bool CQtHost::RichMessage(int id, const std::string& text, bool offerSuppress) {
  if (!core::CheckLoud("rich message " + std::to_string(id), id)) {
    core::TellAfterSection([this, id, text, offerSuppress] { RichMessage(id, text, offerSuppress); });
    return false;
  }
  dialogs::CRtfMsgDlg dlg(text, offerSuppress);
  dlg.DoModal();
  return dlg.Checked();
}

bool CQtHost::RetryLocking(const std::string& path) {
  if (!core::CheckLoud("the \"Data Locking\" question")) return false;
  dialogs::CRetryDlg dlg(path);
  dlg.retryMilliseconds = retryMilliseconds;
  return dlg.DoModal() == ui::kIdOk;
}

bool CQtHost::Prompt(const std::string& caption, const std::string& label, std::string& value) {
  if (!core::CheckLoud("prompt \"" + caption + "\"")) return false;
  dialogs::CAcceptDlg dlg(dialogs::CAcceptDlg::kText, caption,
                          {.maxLength = dialogs::CAcceptDlg::kTextCapacity, .initialText = value.c_str()});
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

// Ends every text at once (an import ends so however it ends, the texts of
// its blocks a failure left pushed included): the bar and the wait cursor go.
void CQtHost::ProgressReset() {
  if (progress_.empty()) return;
  progress_.clear();
  ui::EndWaitCursor();
  shownRange_ = 0;
  if (ui::FrameWindow* frame = ui::MainFrame()) frame->DestroyProgress();
}

bool CQtHost::OpenExternal(const std::string& url) { return ui::OpenWithDesktop(url); }

void CQtHost::Fatal(const std::string& text) {
  // The one place that uses the system's message box.
  if (!text.empty()) ui::SystemMessageBox(text, "KORVO", core::kMbOk | core::kMbIconStop);
  std::exit(1);
}

bool CQtHost::Login(const std::vector<std::string>& users, int preselect, std::string& name,
                    std::string& password) {
  if (!core::CheckLoud("the login")) return false;
  CLoginDlg dlg(core::Company().hdr.name);
  dlg.users = users;
  dlg.preselect = preselect;
  dlg.adminOnly = core::Global().reconsolidating != 0;
  if (dlg.DoModal() != ui::kIdOk) return false;
  name = dlg.m_name;
  password = dlg.m_password;
  return true;
}

// The pick list over CLstDlg: rows in the order given, ids as given.
bool CQtHost::PickFromList(core::PickRequest& request) {
  if (!core::CheckLoud("pick list \"" + request.caption + "\"")) return false;
  core::ListboxServer list;
  list.Alloc(int(request.rows.size()) + 1);
  for (const auto& [name, id] : request.rows) list.Add(name, id);
  list.ShowAll();
  int32_t cur = request.chosen.empty() ? -1 : request.chosen.front();
  if (request.multiple) {
    // Only the rows preselected start checked (a list's entries are checked
    // as they are added).
    list.UncheckAll();
    for (int vis = 0; vis < list.VisibleCount(); ++vis)
      for (int32_t id : request.chosen)
        if (list.IdAt(vis) == id) list.SetCheck(vis, true);
  }
  dialogs::CLstDlg dlg(&list, request.caption, {.multiSelect = request.multiple, .curId = cur});
  if (dlg.DoModal() != ui::kIdOk) return false;
  request.chosen.clear();
  if (request.multiple) list.GetCheckedIds(request.chosen);
  else if (dlg.ResultId() >= 0) request.chosen.push_back(dlg.ResultId());
  return true;
}

bool CQtHost::ShowNotes(const std::string& caption, std::string& text, bool editable) {
  if (!core::CheckLoud("notes \"" + caption + "\"")) return false;
  int32_t* showNote = nullptr;
  int mode = CNotesDlg::kRebuildLog;
  if (caption == "Company Note" || caption == "Note") {
    mode = caption == "Note" ? CNotesDlg::kCompanyNote : CNotesDlg::kNoteAtOpen;
    showNote = &core::Company().hdr.showNote;
  } else if (editable) {
    mode = CNotesDlg::kPrintText;
  }
  CNotesDlg dlg(text, !editable && mode != CNotesDlg::kRebuildLog, showNote, mode);
  return dlg.DoModal() == ui::kIdOk;
}

}  // namespace shell
