// korvo put together, in the order start-up needs.
#include "shell/korvo_program.h"

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "dialogs/auditdlg.h"
#include "dialogs/basedlg.h"
#include "dialogs/skin.h"
#include "platform/sys/fs.h"
#include "platform/sys/process.h"
#include "shell/companycmds.h"
#include "shell/korvo_join.h"

namespace shell {

KorvoProgram::KorvoProgram(const std::string& programFolder, bool startCompanion) {
  // A file size limit refuses writes as a full disk does (61253, 61254),
  // never ends the program inside a change.
  plat::IgnoreFileSizeSignal();
  // Questions of the storage and model code reach the user through the dialogs.
  core::SetHost(&host_);
  // Program folder, settings file and data root.
  core::Global().Init(plat::JoinPath(programFolder, "korvo"));
  JoinProgram(joins_);
  int32_t skinWord = 0;  // the user's choice replaces it at company open
  if (!Skin().LoadUserSkin(skinWord, core::Global().ProgramPath()))
    Skin().LoadUserSkin(skinWord, core::Global().ProgramPath());
  app_ = std::make_unique<CKorvoApp>();
  JoinCompany(*app_, joins_);
  app_->InitInstance(startCompanion);
  JoinProgramSeams(*app_, host_, joins_);
}

KorvoProgram::~KorvoProgram() {
  joins_.Reset();
  app_.reset();
  if (&core::GetHost() == &host_) core::SetHost(nullptr);
}

int KorvoProgram::Run(ui::Application& application) {
  if (!app_->RunOpeningScreen()) return 0;
  return application.Run();
}

}  // namespace shell
