// korvo: the accounting program.
#include "platform/sys/fs.h"
#include "platform/ui/app.h"
#include "shell/korvoapp.h"
#include "shell/qthost.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  ui::Application app(argc, argv);
  shell::CQtHost host;
  shell::CKorvoApp korvo;
  shell::StartKorvo(korvo, host, plat::ProgramFolder(), plat::JoinPath(plat::ProgramFolder(), "korvo"));
  // The opening screen (company selection) runs until a company is open.
  int code = korvo.RunOpeningScreen() ? app.Run() : 0;
  shell::StopKorvo(host);
  return code;
}
