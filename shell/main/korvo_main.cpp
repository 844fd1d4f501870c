// korvo: the accounting program.
#include "platform/sys/fs.h"
#include "platform/ui/app.h"
#include "shell/korvo_program.h"

int main(int argc, char** argv) {
  ui::Application app(argc, argv);
  shell::KorvoProgram korvo(plat::ProgramFolder());
  return korvo.Run(app);
}
