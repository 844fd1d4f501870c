// Plain value types shared by the windowing layer and its callers: rectangles,
// Windows colour values, virtual-key codes, control notifications and the
// standard command ids. No toolkit types appear here.
#pragma once

#include <cstdint>

namespace ui {

// A colour as the system stores it: 0x00BBGGRR.
using ColorRef = uint32_t;
constexpr ColorRef Rgb(int r, int g, int b) {
  return ColorRef(r & 0xFF) | (ColorRef(g & 0xFF) << 8) | (ColorRef(b & 0xFF) << 16);
}
// The colours the windows draw with.
constexpr ColorRef kBlack = Rgb(0, 0, 0), kWhite = Rgb(255, 255, 255), kSilver = Rgb(192, 192, 192),
                   kGrey = Rgb(128, 128, 128), kRed = Rgb(255, 0, 0), kBlue = Rgb(0, 0, 255),
                   kNavy = Rgb(0, 0, 128);
constexpr int RedOf(ColorRef c) { return int(c & 0xFF); }
constexpr int GreenOf(ColorRef c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(ColorRef c) { return int((c >> 16) & 0xFF); }

struct Point {
  int x = 0, y = 0;
};

struct Size {
  int cx = 0, cy = 0;
};

// A rectangle with exclusive right and bottom edges, as the system keeps them.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const Rect&) const = default;
};

// An opaque window: the layer's own windows hand these out so that routing
// code can ask whether one window lies inside another.
using WindowHandle = const void*;

// Standard command ids of dialogs and message boxes.
enum DialogId : int { kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5, kIdYes = 6, kIdNo = 7, kIdHelp = 9 };

// Notification codes handed to Dialog::OnCommand, numbered as the system
// numbers them where dialogs test the number.
enum Notify : int {
  kBnClicked = 0,
  kSelChange = 1,        // combo box, list box and list view selection changed
  kDblClick = 2,         // list box, list view (and combo box) double click
  kCbnSetFocus = 3,
  kCbnKillFocus = 4,
  kCbnEditChange = 5,
  // Combo box: the person took the row its box shows, changed or not: a row
  // of its list, or Enter or Tab on the box with the list closed (after
  // kSelChange when the row changed). What a field records as chosen
  // follows this, so that the name shown taken again is chosen again.
  kCbnSelEndOk = 9,
  kEnSetFocus = 0x100,
  kEnKillFocus = 0x200,
  kEnChange = 0x300,
  // An edit (or a combo's edit field) refused what was typed or pasted: it
  // holds a character Windows-1252 lacks (Dialog::RefusedChar names it); the
  // field keeps its previous text.
  kEnRefused = 0x301,
  kSetFocus = 0x1000,    // other controls (buttons, lists) gain the focus
  kKillFocus = 0x1001,   // ... and lose it
  // Scroll bars: the user asked for a line or page step, or dragged the
  // thumb (its position is then GetPos); the owner moves the bar itself.
  kSbLineUp = 0x2000,    // also line left
  kSbLineDown = 0x2001,  // also line right
  kSbPageUp = 0x2002,
  kSbPageDown = 0x2003,
  kSbThumbTrack = 0x2004,
};

// Virtual-key codes as the key routing and the dialogs see them.
enum VirtualKey : int {
  kVkCancel = 0x03,  // the Break key (Ctrl+Break)
  kVkPause = 0x13,
  kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkShift = 0x10, kVkControl = 0x11, kVkMenu = 0x12,
  kVkEscape = 0x1B, kVkSpace = 0x20, kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23, kVkHome = 0x24,
  kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28, kVkInsert = 0x2D, kVkDelete = 0x2E,
  kVkApps = 0x5D, kVkNumpad0 = 0x60, kVkNumpad9 = 0x69, kVkMultiply = 0x6A, kVkAdd = 0x6B,
  kVkSubtract = 0x6D, kVkDecimal = 0x6E, kVkDivide = 0x6F, kVkF1 = 0x70, kVkF2 = 0x71, kVkF5 = 0x74,
  kVkF12 = 0x7B, kVkOemPlus = 0xBB, kVkOemComma = 0xBC, kVkOemMinus = 0xBD, kVkOemPeriod = 0xBE,
};

// Modifier state of a key message.
struct KeyMods {
  bool ctrl = false, shift = false, alt = false;
};

// A mouse message on a drawn control, in the control's coordinates. `delta`
// is the wheel turn in the system's units (120 a notch; positive away from
// the user).
struct MouseEvent {
  enum Kind { kLeftDown, kLeftUp, kMove, kLeftDouble, kRightDown, kWheel };
  Kind kind = kMove;
  int x = 0, y = 0;
  int delta = 0;
  bool leftHeld = false;
  KeyMods mods;
};

enum class CursorKind { kArrow, kSizeWE, kWait, kSizeAll, kSizeNWSE, kSizeNS };

}  // namespace ui
