// korvo put together: the host, the settings, every join of the folders and
// the application up to its shown window. The program's main and the tests
// of the assembled program build it through this one class.
#pragma once

#include <memory>
#include <string>

#include "core/host/event.h"
#include "platform/ui/app.h"
#include "shell/korvoapp.h"
#include "shell/qthost.h"

namespace shell {

class KorvoProgram {
 public:
  // `programFolder`: the executable's folder (settings, scripts, skins).
  // `startCompanion`: start tamsel on the server computer (tests do not).
  explicit KorvoProgram(const std::string& programFolder, bool startCompanion = true);
  ~KorvoProgram();
  KorvoProgram(const KorvoProgram&) = delete;
  KorvoProgram& operator=(const KorvoProgram&) = delete;

  CKorvoApp& App() { return *app_; }
  CQtHost& Host() { return host_; }

  // The opening screen until a company is open, then the event loop; the
  // program's exit code (0 when the user quit on the opening screen).
  int Run(ui::Application& application);

 private:
  CQtHost host_;
  std::unique_ptr<CKorvoApp> app_;
  // What the program joined (shell/korvo_join.cpp), undone before the
  // application ends.
  core::Joins joins_;
};

}  // namespace shell
