// System services of the windowing layer: the system message box (used only
// by the fatal stop), beeps, the wait cursor, the clipboard, file, folder and
// colour pickers, and opening documents with the desktop's handler.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/types.h"

namespace ui {

// The system's message box; style and answer as core::Host numbers them.
int SystemMessageBox(const std::string& text, const std::string& caption, unsigned style);

// Runs the window messages waiting now (a long wait that keeps the windows
// and their timers alive).
void PumpEvents();

// The beep of a message kind: 0 information, 1 question, 2 warning.
void MessageBeep(int kind);

// The wait cursor, counted: each Begin is paired with one End.
void BeginWaitCursor();
void EndWaitCursor();
bool WaitCursorShown();

void SetClipboardText(const std::string& text);
std::string GetClipboardText();

// Pickers; false when the user cancels. `filter` as "Text files (*.txt)".
bool PickOpenFile(const std::string& caption, const std::string& filter, std::string& path);
bool PickSaveFile(const std::string& caption, const std::string& filter, std::string& path);
// A save picker for a file of the file system: `path` is the name as the file
// system holds it (UTF-8, any character the user types), in and out. A name
// typed without an extension gets `suffix` before the dialog asks whether an
// existing file may be replaced.
bool PickSaveFileName(const std::string& caption, const std::string& filter, const std::string& suffix,
                      std::string& path);
// An open picker of one type of file: it lists the files `filter` matches
// ("Excel workbooks (*.xlsx)"), and a name typed without an extension gets
// `suffix` ("xlsx"; none when empty). `path` comes in as the folder to
// start in (empty: the toolkit's choice) and goes out as the chosen file as
// the file system names it (UTF-8).
bool PickOpenFileOfType(const std::string& caption, const std::string& filter, const std::string& suffix,
                        std::string& path);
bool PickFolder(const std::string& caption, std::string& folder);
bool PickColor(ColorRef& color);


// System metrics and colours.
int ScrollBarWidth();
// The screen area windows may take (the desktop less its panels), in pixels.
Rect ScreenArea();
// Bits per pixel of the primary screen (32 when there is none).
int ScreenBitsPerPixel();
ColorRef ButtonFaceColor();
enum class SysColor { kWindow, kWindowText, kHighlight, kHighlightText, kGrayText };
ColorRef GetSysColor(SysColor which);

// The face names of the fonts the display offers, as the system lists them.
std::vector<std::string> EnumFontFaces();

// Opens a link or document with the desktop's handler (no shell involved).
bool OpenWithDesktop(const std::string& url);

}  // namespace ui
