// korvo: the accounting program.
#include "core/host/child_task.h"
#include "platform/sys/fs.h"
#include "platform/ui/app.h"
#include "shell/korvo_program.h"

int main(int argc, char** argv) {
  // Started again by itself for a task (a restore's check of a company).
  if (const int task = core::RunChildTaskIfAsked(argc, argv); task >= 0) return task;
  ui::Application app(argc, argv);
  shell::KorvoProgram korvo(plat::ProgramFolder());
  return korvo.Run(app);
}
