// The backup commands' windows.
#include "exchange/ui/bkupui.h"

#include "exchange/ui/restoredlg.h"

namespace exchange {

// With no selectDrive set, && stops before the call: the result is false, the same as a refusal,
// and drive is left as it was.
bool BkupDialogs::SelectDrive(bool restore, const std::string& prompt, std::string& drive) {
  return selectDrive && selectDrive(restore, prompt, drive);
}

bool BkupDialogs::SelectCompanies(const std::string& title, core::ListboxServer& list) {
  return selectCompanies && selectCompanies(title, list);
}

bool BkupDialogs::ChooseArchive(std::string& source, std::string& archive, BkuInfo& info) {
  CRestoreDlg dlg(source, [this](std::string& drive) { return SelectDrive(true, CBkup::kRestorePrompt, drive); });
  // Source, archive and info are assigned only after OK; any other result returns before these
  // assignments.
  if (dlg.DoModal() != ui::kIdOk) return false;
  source = dlg.Source();
  archive = dlg.Chosen();
  info = dlg.ChosenInfo();
  return true;
}

bool BkupDialogs::MayReplace(const std::string& root, const std::string& folder) {
  // The default is the reverse of the two selectors': with no function set, the answer is yes.
  return !mayReplace || mayReplace(root, folder);
}

}  // namespace exchange
