// CMainView: the client view of the main window. Paints the program title,
// the open company's heading and year, and one of two panels per user: the
// shortcut sets (16 buttons running hot keys, ten sets) or the watch panel.
// Clicks on the emblem, the panel toggle, the set arrows and name and the
// buttons, and the arrow keys, act here; other keys go to the hot keys.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/dc.h"
#include "platform/ui/types.h"
#include "core/host/seam.h"

namespace shell {

class CMainView {
 public:
  // What the view asks of the hot keys, the watches and the frame.
  struct Hooks {
    core::Seam<std::string(int slot)> keyText{"View().hooks.keyText"};  // the key of a slot ("Ctrl+A")
    core::Seam<std::string(int slot)> actionText{"View().hooks.actionText"};  // what the slot does
    core::Seam<void(int slot)> dispatch{"View().hooks.dispatch"};  // runs a slot
    core::Seam<bool(int vk, ui::KeyMods mods)> dispatchKey{"View().hooks.dispatchKey"};  // a key with no slot given
    core::Seam<int()> pickSlot{"View().hooks.pickSlot"};  // the keyboard dialog in pick mode; 0 none
    core::Seam<void()> about{"View().hooks.about"};
    core::Seam<void()> saveShortcuts{"View().hooks.saveShortcuts"};  // the sets changed: save them now
    core::Seam<void()> invalidate{"View().hooks.invalidate"};
    core::Seam<void()> invalidateWatches{"View().hooks.invalidateWatches"};  // only the watch panel's area
  };
  Hooks hooks;

  // The frame's title for the open company (or none).
  static std::string FrameTitle();
  // The company's name as the heading shows it (" (Read only)" appended
  // for a read-only open).
  static std::string HeadingName();

  void Paint(ui::DC& dc, const ui::Rect& client);
  void Click(int x, int y, bool right);
  bool Key(int vk, ui::KeyMods mods);

  // Layout of the last paint (for the clicks and the tests).
  struct Layout {
    ui::Rect emblem, toggle, leftArrow, rightArrow, setName;
    ui::Rect keyBoxes[16], captionBoxes[16];
    bool shortcuts = false;
    // The watch panel: its area, header line, five buttons and visible rows.
    ui::Rect watchPanel, watchHeader, prevPage, nextPage, scrollUp, scrollDown, valuesBox;
    ui::Rect watchRows[20];
    int watchRowCount = 0;
  };
  const Layout& LastLayout() const { return layout_; }
  // The watch panel's hide-values flag (for this run only).
  bool WatchValuesHidden() const { return hideValues_; }

 private:
  void PaintShortcuts(ui::DC& dc, const ui::Rect& client, int band);
  void PaintWatches(ui::DC& dc, const ui::Rect& client, int band);
  void ChangeSet(int delta);
  bool ClickWatches(int x, int y);

  Layout layout_;
  bool hideValues_ = false;
};

// Shows the company's heading etc. only when three bands fit: band height
// B = 5 * text height + 4.
int ViewBandHeight(int textHeight);
// The watch rows that fit a client area H high (0 to 20).
int WatchRowsThatFit(int H, int B, int TH, int SRH, int HRH);

}  // namespace shell
