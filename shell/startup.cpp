// korvo's start-up up to the opening screen; see startup.h.
#include "shell/startup.h"

#include "core/company.h"
#include "core/global.h"
#include "core/host.h"
#include "dialogs/auditdlg.h"
#include "dialogs/basedlg.h"
#include "dialogs/skin.h"
#include "shell/companycmds.h"

namespace shell {

void StartKorvo(CKorvoApp& korvo, CQtHost& host, const std::string& programFolder, const std::string& settingsBase,
                bool startCompanion) {
  // Questions of the storage and model code reach the user through the dialogs.
  core::SetHost(&host);
  // Program folder, settings file and data root.
  core::Global().Init(settingsBase);
  InstallAuditViewer();
  SetReturnForNextSource([] { return core::Company().UseReturnForNext() != 0; });
  // At company open: the user's skin (a file that cannot be used resets the
  // user's choice to the default skin).
  core::Company().hooks.loadSkin = [programFolder](int user) {
    return Skin().LoadUserSkin(core::Company().hdr.users[size_t(user)].skin, programFolder) != 0;
  };
  int32_t skinWord = 0;  // the user's choice replaces it at company open
  if (!Skin().LoadUserSkin(skinWord, programFolder)) Skin().LoadUserSkin(skinWord, programFolder);
  JoinCompanyDialogs(korvo);
  korvo.InitInstance(startCompanion);
  host.statusPanes = [&korvo] { korvo.Frame().UpdateStatusPanes(); };
}

void StopKorvo(CQtHost& host) {
  host.statusPanes = nullptr;
  core::Company().hooks.loadSkin = nullptr;
  core::SetHost(nullptr);
}

}  // namespace shell
