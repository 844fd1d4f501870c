// The application object and top-level frame window of the windowing layer.
// Callers outside platform/ never see Qt types.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/types.h"

namespace ui {

// One per process; owns the toolkit's application object and its event loop.
// Key presses pass the key filter (keys.h) before any window sees them.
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

// For tests and tools: makes the application object when none exists yet; it
// then lives until the process ends.
void EnsureApplication();

// A top-level frame window with a title; the shell's main frame builds on it.
class FrameWindow {
 public:
  FrameWindow();
  ~FrameWindow();
  FrameWindow(const FrameWindow&) = delete;
  FrameWindow& operator=(const FrameWindow&) = delete;

  void SetTitle(const std::string& title);
  std::string Title() const;
  // Shows the frame over the screen's available area, maximised where a
  // window manager can do it (without one the frame still covers the area).
  void ShowMaximized();
  // Shows the frame restored with its outer rectangle (title bar and
  // borders included) at `outer`, in screen coordinates.
  void MoveWindow(const Rect& outer);
  // The frame's outer rectangle now.
  Rect WindowRect() const;
  bool IsVisible() const;
  // Asks the window system to minimise the frame; false when the frame is
  // not shown or stays on screen (no window manager, an off-screen platform).
  bool Minimize();
  bool IsMinimized() const;
  // Called after the frame was restored or maximised (the size handler's
  // "restored" and "maximised" cases).
  void SetRestoredHandler(std::function<void()> handler);
  WindowHandle Handle() const;
  // The client area of the frame's view, in screen coordinates: the area that
  // list dialogs fit themselves to.
  Rect ViewRect() const;
  // Progress over the status bar: a text window on the left half of the first
  // pane (made on first use) and a bar on its right half.
  void SetProgressText(const std::string& text);
  void ShowProgressBar(int range);
  void SetProgressPos(int pos);
  void DestroyProgress();
  std::string ProgressText() const;
  bool HasProgressText() const;
  bool HasProgressBar() const;
  int ProgressPos() const;

  // The native window object, for the layer's own use.
  void* Native() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Dispatches events until done() holds (checked whenever the loop falls
// idle, so an event that sets its flag ends the wait) or the application
// quits; true when done() held.
bool RunEventsUntil(const std::function<bool()>& done);

// The main frame of the process (the first one made), or null.
FrameWindow* MainFrame();

// Text crossing into the toolkit: stored texts are Windows-1252 bytes.
std::string ToUtf8(const std::string& cp1252);
std::string FromUtf8(const std::string& utf8);

}  // namespace ui
