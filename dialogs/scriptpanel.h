// The seam through which a script attaches a panel to a dialog: the script
// engine implements it and installs it at start-up; dialogs with the script
// hook flag call it.
#pragma once

namespace dialogs {

class CBaseDlg;
class ScriptDataTable;

class ScriptPanelHooks {
 public:
  virtual ~ScriptPanelHooks() = default;
  // The panel of dialog id for this dialog (company script first, then the
  // module script); -1 when neither has one.
  virtual int AttachPanel(int dialogId, CBaseDlg& dialog) = 0;
  // The dialog's data table (null when it has none); valid until DetachPanel.
  virtual void SetPanelData(int panel, const ScriptDataTable* data) = 0;
  // The show handler: 1 ends the dialog with IDOK, 2 with IDCANCEL.
  virtual int OnShow(int panel) = 0;
  virtual void OnKillFocus(int panel, int controlId) = 0;
  virtual void OnSetFocus(int panel, int controlId) = 0;
  virtual void OnClick(int panel, int controlId) = 0;
  // The validation handler: the control to return to, -1 when accepted.
  virtual int Validate(int panel) = 0;
  virtual void DetachPanel(int panel) = 0;
};

// The installed hooks (not owned), null when no script engine is present.
ScriptPanelHooks* GetScriptPanelHooks();
ScriptPanelHooks* SetScriptPanelHooks(ScriptPanelHooks* hooks);

}  // namespace dialogs
