// The dialogs' script panels joined to the scripts: CBaseDlg's panel calls
// go to CScriptHooks, and a dialog's typed data table is handed on as the
// panel's data.
#pragma once

namespace shell {

// Installs the join as the dialogs' panel hooks; Unjoin removes it.
void JoinScriptPanels();
void UnjoinScriptPanels();

}  // namespace shell
