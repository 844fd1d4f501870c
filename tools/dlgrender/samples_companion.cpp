// Samples of the companion's dialogs (layout set "tamsel").
#include "tools/dlgrender/samples.h"

#include "companion/layouts.h"
#include "companion/mgrdlg.h"
#include "companion/upddlg.h"
#include "companion/userinfodlg.h"

namespace dlgrender {
namespace {

// The set is part of the registry key, so id 102 here cannot clash with a dialog 102 of korvo's
// own set.
const Sample kTamsel102{"tamsel", 102, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  // Settings and service are static because the dialog is shown after this maker has returned.
  static companion::MgrSettings settings;
  static companion::BackupService service("/srv/korvo", {"/srv/korvo"}, "/srv/korvo/KORVO901.KBK");
  return std::make_unique<companion::CMgrDlg>("/srv/korvo", settings, service);
}};


const Sample kTamsel100{"tamsel", 100, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<companion::CAboutDlg>();
}};


const Sample kTamsel131{"tamsel", 131, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  // A separate object from the settings of dialog 102, so the user details filled in here do not
  // appear there.
  static companion::MgrSettings settings;
  settings.user.name = "Asha Rao";
  settings.user.address = "12 Hill Road, Shivaji Nagar";
  settings.user.city = "Pune";
  settings.user.state = "Maharashtra";
  settings.user.country = "India";
  settings.user.zip = "411005";
  settings.user.email = "asha@example.com";
  return std::make_unique<companion::CUserInfoDlg>(settings, "/tmp");
}};


const Sample kTamsel134{"tamsel", 134, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  // One reply for each variant: 0 reports nothing new, 1 brings a new version with its list of
  // changes, and 2 is a text without the BEGIN line the others start with.
  const char* replies[3] = {"BEGIN\nUPTODATE\n",
                            "BEGIN\nCHANGED\n902133\nFaster trial balance and ledgers\r\nBackup archives any "
                            "zip tool reads\r\nNew price list report\r\nMORE\nEND\n",
                            "no answer"};
  // A variant outside 0 to 2 falls back to the first reply, so 5 draws the same as 0 and the array
  // is not read past its end.
  return std::make_unique<companion::CUpdDlg>(replies[variant < 0 || variant > 2 ? 0 : variant], "/tmp");
}};

}  // namespace
}  // namespace dlgrender
