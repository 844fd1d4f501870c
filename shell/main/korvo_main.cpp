// korvo: the accounting program.
#include "core/company.h"
#include "core/global.h"
#include "core/host.h"
#include "platform/sys/fs.h"
#include "platform/ui/app.h"
#include "dialogs/auditdlg.h"
#include "dialogs/basedlg.h"
#include "dialogs/skin.h"
#include "shell/korvoapp.h"
#include "shell/qthost.h"

int main(int argc, char** argv) {
  ui::Application app(argc, argv);
  // Questions of the storage and model code reach the user through the dialogs.
  shell::CQtHost host;
  core::SetHost(&host);
  // Program folder, settings file and data root.
  core::Global().Init(plat::JoinPath(plat::ProgramFolder(), "korvo"));
  shell::InstallAuditViewer();
  shell::SetReturnForNextSource([] { return core::Company().UseReturnForNext() != 0; });
  // At company open: the user's skin (a file that cannot be used resets the
  // user's choice to the default skin).
  core::Company().hooks.loadSkin = [](int user) {
    return shell::Skin().LoadUserSkin(core::Company().hdr.users[size_t(user)].skin, plat::ProgramFolder()) != 0;
  };
  int32_t skinWord = 0;  // the user's choice replaces it at company open
  if (!shell::Skin().LoadUserSkin(skinWord, plat::ProgramFolder())) shell::Skin().LoadUserSkin(skinWord, plat::ProgramFolder());
  shell::CKorvoApp korvo;
  korvo.InitInstance();
  host.statusPanes = [&korvo] { korvo.Frame().UpdateStatusPanes(); };
  // The opening screen (company selection) runs until a company is open.
  if (!korvo.RunOpeningScreen()) {
    core::SetHost(nullptr);
    return 0;
  }
  int code = app.Run();
  host.statusPanes = nullptr;
  core::SetHost(nullptr);
  return code;
}
