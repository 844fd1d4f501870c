// tamsel: the companion program on the server computer.
#include "companion/mgrapp.h"
#include "platform/sys/fs.h"
#include "platform/sys/process.h"
#include "platform/ui/app.h"

int main(int argc, char** argv) {
  plat::IgnoreFileSizeSignal();
  ui::Application app(argc, argv);
  companion::CMgrApp mgr;
  return mgr.InitInstance(plat::ProgramFolder());
}
