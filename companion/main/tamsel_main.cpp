// tamsel: the companion program on the server computer.
#include "platform/ui/app.h"

int main(int argc, char** argv) {
  ui::Application app(argc, argv);
  ui::FrameWindow window;
  window.SetTitle("KORVO Manager (Version 9.01)");
  return app.Run();
}
