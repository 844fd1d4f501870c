// korvo as one object: put together by JoinKorvo (shell/korvo_join.cpp),
// taken apart in the reverse order.
#include "shell/korvo_program.h"

#include "core/host/host.h"
#include "shell/korvo_join.h"

namespace shell {

KorvoProgram::KorvoProgram(const std::string& programFolder, bool startCompanion) {
  try {
    app_ = JoinKorvo(programFolder, host_, joins_, startCompanion);
  } catch (...) {
    // A start-up that failed leaves no host behind that ends with this object.
    joins_.Reset();
    if (&core::GetHost() == &host_) core::SetHost(nullptr);
    throw;
  }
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
