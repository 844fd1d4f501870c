// The application object and top-level frame window of the windowing layer.
// Callers outside platform/ never see Qt types.
#pragma once

#include <memory>
#include <string>

namespace ui {

// One per process; owns the toolkit's application object and its event loop.
class Application {
 public:
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs the event loop until Quit(); returns the exit code.
  int Run();
  static void Quit(int code = 0);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A top-level frame window with a title; the shell's main frame builds on it.
class FrameWindow {
 public:
  FrameWindow();
  ~FrameWindow();
  FrameWindow(const FrameWindow&) = delete;
  FrameWindow& operator=(const FrameWindow&) = delete;

  void SetTitle(const std::string& title);
  std::string Title() const;
  void ShowMaximized();
  bool IsVisible() const;
  // The native window object, for the layer's own use.
  void* Native() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Text crossing into the toolkit: stored texts are Windows-1252 bytes.
std::string ToUtf8(const std::string& cp1252);
std::string FromUtf8(const std::string& utf8);

}  // namespace ui
