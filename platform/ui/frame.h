// The parts of the main frame: menu bar (from a menu tree), toolbar, frame
// accelerators, a dialog bar, the status panes, the client view drawn
// through a DC, and frame timers. Commands of menus, toolbar buttons and
// accelerators all reach one sink; their enabled and checked states come
// from one state function, asked when a menu opens and for the toolbar.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/app.h"
#include "platform/ui/menu.h"
#include "platform/ui/types.h"

namespace ui {

class DC;
class Dialog;

struct CommandUi {
  bool enabled = false;
  bool checked = false;
};

// One toolbar button; id 0 is a separator.
struct ToolButton {
  int id = 0;
  std::string tip;
  std::string icon;  // a picture name: open, note, left, right, accounts, ...
};

// One frame accelerator: a key with modifiers and its command.
struct Accelerator {
  int vk = 0;
  KeyMods mods;
  int command = 0;
};

// Text resources: "resources/toolbars/<id>.tb" (lines "button <id> "<tip>"
// <picture>", "separator") and "resources/accels/<id>.acc" (lines "<keys> <command>",
// keys such as Ctrl+C, Shift+F5, X, Alt+Backspace).
std::vector<ToolButton> ParseToolbar(const std::string& text);
std::vector<Accelerator> ParseAccelerators(const std::string& text);
std::optional<std::vector<ToolButton>> LoadToolbar(int id);
std::optional<std::vector<Accelerator>> LoadAccelerators(int id);
// "Ctrl+Shift+F12" and the like, the names hot keys show.
std::string KeyName(int vk, KeyMods mods);
// The virtual key and modifiers of a key name; false when it is not one.
bool ParseKeyName(const std::string& name, int& vk, KeyMods& mods);

class FrameBars {
 public:
  explicit FrameBars(FrameWindow& frame);
  ~FrameBars();
  FrameBars(const FrameBars&) = delete;
  FrameBars& operator=(const FrameBars&) = delete;

  void SetCommandSink(std::function<void(int id)> run, std::function<CommandUi(int id)> state);
  // The menu bar; the tree is kept and its states refreshed (MenuTree).
  void SetMenu(const MenuItem& root);
  // The menu as shown now, states refreshed from the state function.
  const MenuItem& MenuTree();
  void SetToolbar(const std::vector<ToolButton>& buttons);
  void SetAccelerators(const std::vector<Accelerator>& accelerators);
  // Shows or hides the toolbar and the status bar (the dialog bar stays);
  // the Shown queries say whether each is shown now.
  void ShowToolbar(bool show);
  bool ToolbarShown() const;
  void ShowStatusBar(bool show);
  bool StatusBarShown() const;
  // Shows a dialog (not modal) as a bar under the toolbar.
  void AddDialogBar(Dialog& bar);

  // Status panes: 0 the message pane, then one information pane per sizing
  // text (the pane is as wide as its text).
  void SetPanes(const std::vector<std::string>& sizingTexts);
  void SetPaneText(int pane, const std::string& text);
  std::string PaneText(int pane) const;

  // The client view.
  void SetViewPaint(std::function<void(DC& dc, const Rect& client)> paint);
  void SetViewMouse(std::function<void(int x, int y, bool right)> click);
  void SetViewKey(std::function<bool(int vk, KeyMods mods)> key);
  void InvalidateView();

  void SetTimer(int id, int milliseconds, std::function<void()> tick);
  void KillTimer(int id);

  // What close (the title bar's X) asks; true lets the frame close.
  void SetCloseQuery(std::function<bool()> query);

  // The frame as it looks now.
  bool Render(const std::string& pngPath) const;
  // The view's native widget (for the test harness).
  void* ViewNative() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui
