// korvo: the accounting program.
#include "platform/sys/fs.h"
#include "platform/ui/app.h"
#include "shell/mainfrm.h"

int main(int argc, char** argv) {
  ui::Application app(argc, argv);
  // The default data folder lives beside the program until settings name another.
  plat::MakePath(plat::JoinPath(plat::ProgramFolder(), "data"));
  shell::CMainFrame frame;
  frame.Show();
  return app.Run();
}
