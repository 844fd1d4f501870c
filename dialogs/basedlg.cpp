// CBaseDlg: activation as key target, routed keys, painting, the trail and
// the script panel.
#include "dialogs/basedlg.h"

#include <algorithm>
#include <iterator>

#include "core/company/global.h"
#include "platform/sys/fs.h"
#include "core/host/host.h"
#include "core/host/quiet.h"
#include "core/host/seam.h"
#include "platform/ui/help.h"
#include "platform/ui/sys.h"
#include "dialogs/dlgpaint.h"
#include "dialogs/inputcheck.h"
#include "dialogs/scriptpanel.h"
#include "dialogs/trail.h"

namespace dialogs {
namespace {

bool g_returnForNext = false;
// While a source is set it is asked at every read and g_returnForNext is ignored.
core::Seam<bool()> g_returnForNextSource{"SetReturnForNextSource"};
core::InterfaceSeam<ScriptPanelHooks> g_panelHooks{"SetScriptPanelHooks"};

constexpr size_t kMaxCaption = 200;
// The buttons whose clicks a script panel sees, on whichever layout holds them:
// "Custom Data" (or "...") of the masters' and vouchers' layouts, and the two
// panel buttons (2006 "Set Cus. Fld." of layout 337).
constexpr int kPanelButtonIds[] = {1083, 2005, 2006};

}  // namespace

void SetReturnForNextField(bool on) {
  // The source has to go, or it would keep overriding the value set here.
  g_returnForNextSource = nullptr;
  g_returnForNext = on;
}
void SetReturnForNextSource(std::function<bool()> source) { g_returnForNextSource = std::move(source); }
bool ReturnForNextField() { return g_returnForNextSource ? g_returnForNextSource() : g_returnForNext; }

ScriptPanelHooks* GetScriptPanelHooks() { return g_panelHooks.Get(); }
// Returns the hooks that were set before, so a caller can put them back later.
ScriptPanelHooks* SetScriptPanelHooks(ScriptPanelHooks* hooks) {
  ScriptPanelHooks* previous = g_panelHooks.Get();
  g_panelHooks.Set(hooks);
  return previous;
}

// An empty topic, one with a '/' or "..", and one whose page cannot be shown all end in the same
// message and return false.
bool ShowHelpTopic(const std::string& topic) {
  // Topic names come from the program itself, never from a path the user typed.
  const bool plain = !topic.empty() && topic.find('/') == std::string::npos && topic.find("..") == std::string::npos;
  const std::string folder = plat::JoinPath(core::Global().ProgramPath(), "help");
  if (plain && ui::ShowHelpPage(plat::JoinPath(folder, topic))) return true;
  core::GetHost().Message(0, "There is no help page for this topic" + (topic.empty() ? std::string() : " (" + topic + ")") +
                                 ".\nHelp > Help Topics lists the pages that are available.",
                          core::kMbOk | core::kMbIconInformation);
  return false;
}

// The help topic is kept as a pointer, not copied, so the string must outlive the dialog; a
// literal does.
CBaseDlg::CBaseDlg(int dialogId, ui::WindowHandle parent, const char* helpTopic, DlgLook look)
    : ui::Dialog(dialogId, parent),
      m_dlgId(dialogId),
      m_helpTopic(helpTopic),
      m_look(look) {}

CBaseDlg::~CBaseDlg() {
  KeyRouting& keys = Keys();
  // The routing table holds a plain pointer to this dialog, which must not stay there once the
  // object is gone.
  if (keys.targets[kKeyDialog] == this) keys.targets[kKeyDialog] = nullptr;
}

bool CBaseDlg::OnInitDialog() {
  m_shownOnce = 0;
  // Both trail entries use this copy, so opening and closing carry the same caption. A derived
  // dialog that sets its title after calling this base method is recorded under the earlier one.
  m_caption = GetWindowText().substr(0, kMaxCaption);
  // A modal dialog waits on the person: never while a write section holds
  // every other computer's write (a dialog bar's panel waits on nobody).
  // One opened there is refused: it ends as canceled before it shows.
  if (ui::TopModalDialog() == this &&
      !core::CheckLoud("dialog \"" + m_caption + "\" (" + std::to_string(m_dlgId) + ")"))
    EndDialog(ui::kIdCancel);
  TrailEvent(kTrailInitDlg, m_dlgId, m_caption);
  if (HasControl(kNextFieldId)) SetDefId(ReturnForNextField() ? kNextFieldId : ui::kIdOk);
  return true;
}

void CBaseDlg::OnShowWindow() {
  // The window can be shown more than once, but the panel is attached only the first time.
  if (m_shownOnce) return;
  m_shownOnce = 1;
  ScriptPanelHooks* hooks = GetScriptPanelHooks();
  if (!m_look.scriptPanel || !hooks) return;
  m_panel = hooks->AttachPanel(m_dlgId, *this);
  if (m_panel == -1) return;
  // The field table is handed over before OnShow, so that the script can already use it there.
  hooks->SetPanelData(m_panel, m_scriptData);
  int r = hooks->OnShow(m_panel);
  // The script can close the dialog at once: 1 ends it as OK, without going through OnOK, and 2 as
  // canceled.
  if (r == 1) EndDialog(ui::kIdOk);
  else if (r == 2) EndDialog(ui::kIdCancel);
}

void CBaseDlg::OnActivate(bool active) {
  if (active) Keys().Activate(kKeyDialog, this, Handle());
  else Keys().Deactivate(kKeyDialog, this);
}

// Returns 1 when the key was used up. Up and Down count as used even when the list is already at
// its end, so they do nothing else then.
int CBaseDlg::OnKey(int key) {
  if (ui::CurrentKeyMods().ctrl && key == ui::kVkReturn && HasControl(ui::kIdOk) && IsEnabled(ui::kIdOk)) {
    OnOK();
    return 1;
  }
  if (!m_look.arrowList) return 0;
  if (FocusInCombo()) return 0;  // combo boxes keep their own arrow keys
  if (key == ui::kVkUp) {
    int row = m_look.arrowList->GetSelRow();
    if (row > 0) m_look.arrowList->SelectRow(row - 1);
    return 1;
  }
  if (key == ui::kVkDown) {
    int row = m_look.arrowList->GetSelRow();
    // With no row chosen Down picks the first one. In an empty list -1 is not below -1, so nothing
    // is selected.
    if (row < m_look.arrowList->GetRowCount() - 1) m_look.arrowList->SelectRow(row < 0 ? 0 : row + 1);
    return 1;
  }
  return 0;
}

bool CBaseDlg::OnCommand(int id, int code) {
  ScriptPanelHooks* hooks = GetScriptPanelHooks();
  // The panel is only told of the event; the normal handling below goes on whatever the script
  // does.
  if (m_panel != -1 && hooks) {
    if (code == ui::kCbnKillFocus || code == ui::kEnKillFocus) hooks->OnKillFocus(m_panel, id);
    else if (code == ui::kCbnSetFocus || code == ui::kEnSetFocus) hooks->OnSetFocus(m_panel, id);
    else if (code == ui::kBnClicked &&
             std::find(std::begin(kPanelButtonIds), std::end(kPanelButtonIds), id) != std::end(kPanelButtonIds))
      hooks->OnClick(m_panel, id);
  }
  // Handlers registered for the control come first; the cases below apply only to what they leave
  // unhandled.
  if (ui::Dialog::OnCommand(id, code)) return true;
  if (code == ui::kEnRefused) {
    RefuseChar(RefusedChar());
    return true;
  }
  if (id == kNextFieldId && code == ui::kBnClicked) {
    // Enter acts on a chosen list row if something takes its double click; otherwise it moves to
    // the next field.
    if (!EnterOnListRow()) NextDlgCtrl();
    return true;
  }
  if (id == ui::kIdHelp && code == ui::kBnClicked) {
    ShowHelp();
    return true;
  }
  return false;
}

bool CBaseDlg::EnterOnListRow() {
  const int focus = FocusId();
  const ui::CtrlTemplate* c = focus >= 0 ? Template().Find(focus) : nullptr;
  if (!c) return false;
  int row = -1;
  if (c->kind == ui::CtrlKind::kListView) row = GetSelRow(focus);
  else if (c->kind == ui::CtrlKind::kList) row = GetCurSel(focus);
  // The call is virtual, so a derived dialog sees this just like a real double click.
  return row >= 0 && OnCommand(focus, ui::kDblClick);
}

void CBaseDlg::OnPaint(ui::DC& dc) {
  // Without a background the corner emblem is not painted either.
  if (m_look.tileStyle == kNoBackground) return;
  PaintDlgBackground(dc, *this, m_look.tileStyle, m_look.cornerEmblem);
}

void CBaseDlg::OnDestroy() {
  ScriptPanelHooks* hooks = GetScriptPanelHooks();
  if (m_panel != -1 && hooks) hooks->DetachPanel(m_panel);
  // Commands that still arrive while the window closes must not reach the detached panel.
  m_panel = -1;
  TrailEvent(kTrailEndDlg, m_dlgId, m_caption);
  KeyRouting& keys = Keys();
  if (keys.keyWnd == Handle()) keys.Deactivate(kKeyDialog, this);
  // Checked apart from the key window, since this dialog can still be the registered target when
  // another window has the keys.
  if (keys.targets[kKeyDialog] == this) keys.targets[kKeyDialog] = nullptr;
}

void CBaseDlg::ShowHelp() { ShowHelpTopic(m_helpTopic ? m_helpTopic : ""); }

// Without a panel the answer is 1. Otherwise the script names the control it objects to, which
// gets the focus, or -1 to accept.
int CBaseDlg::ScriptValidate() {
  ScriptPanelHooks* hooks = GetScriptPanelHooks();
  if (m_panel == -1 || !hooks) return 1;
  int control = hooks->Validate(m_panel);
  if (control != -1) {
    if (HasControl(control)) SetFocus(control);
    return 0;
  }
  return 1;
}

int CBaseDlg::GetComboSel(int controlId) const {
  for (int i = 0; i < m_comboCount; ++i)
    if (m_combos[i].controlId == controlId) return m_combos[i].combo->GetSelId();
  return -1;
}

// The combo is not owned and must live as long as it can be asked. Beyond ten the call is ignored
// and GetComboSel gives -1 for that control; for an id registered twice the first combo answers.
void CBaseDlg::RegisterCombo(SelIdSource* combo, int controlId) {
  if (m_comboCount >= 10) return;
  m_combos[m_comboCount++] = ComboPair{combo, controlId};
}

}  // namespace dialogs
