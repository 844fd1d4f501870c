// An icon in the desktop's notification area with a tooltip, mouse
// notifications and a popup menu. Where the desktop has no notification
// area (the offscreen platform of the tests) a stand-in keeps the same
// state without showing anything, so callers and tests behave alike.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class TrayIcon {
 public:
  // Mouse notifications, numbered as the system numbers them.
  enum Mouse { kLButtonDblClk = 515, kRButtonUp = 517 };
  struct MenuItem {
    int id = 0;            // 0 = separator
    std::string text;
    bool isDefault = false;  // drawn bold
  };

  TrayIcon();
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Adds the icon or changes it (a built-in bitmap id) and its tooltip.
  bool Show(int bitmapId, const std::string& tooltip);
  // Removes the icon; true also when none was shown.
  bool Remove();
  bool IsShown() const { return shown_; }
  int BitmapId() const { return bitmapId_; }
  const std::string& Tooltip() const { return tooltip_; }
  // True when a real notification area shows the icon (not the stand-in).
  bool IsNative() const;

  // Receives kLButtonDblClk and kRButtonUp.
  std::function<void(int mouse)> onNotify;
  // Shows a popup menu at the cursor; runs `onCommand` with the chosen id.
  // The stand-in remembers the menu (LastMenu) and chooses nothing.
  void TrackPopup(const std::vector<MenuItem>& items, const std::function<void(int id)>& onCommand);
  const std::vector<MenuItem>& LastMenu() const { return lastMenu_; }
  // Delivers a mouse notification as the desktop would (tests).
  void Simulate(int mouse);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool shown_ = false;
  int bitmapId_ = 0;
  std::string tooltip_;
  std::vector<MenuItem> lastMenu_;
};

}  // namespace ui
