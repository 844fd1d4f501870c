// Modal dialogs built from the dialog layouts, with their controls addressed
// by id, notifications through OnCommand, timers by id, and the system's
// Enter/Escape and default-button rules (not the toolkit's).
//
// Lifecycle: DoModal makes the window and its controls from the layout, runs
// OnInitDialog, OnShowWindow, shows the window and runs a modal loop until
// EndDialog; then OnDestroy and the window is gone. The same object may run
// again (its window is made anew). EndDialog may be called at any time,
// also from OnInitDialog and OnShowWindow: the window is then never shown.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/types.h"

namespace ui {

class DC;
struct ToolButton;

// Code addressed a control id that its layout lacks, or used a control as a
// kind it is not: a programming error.
struct ControlError : std::logic_error {
  using std::logic_error::logic_error;
};

struct RichFormat {
  bool bold = false, italic = false, underline = false;
  ColorRef color = 0;
};

class Dialog {
 public:
  explicit Dialog(int templateId, WindowHandle parent = nullptr);
  // A dialog over a layout of another program's layout set (see dlgtemplate.h).
  Dialog(const std::string& layoutSet, int templateId, WindowHandle parent = nullptr);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Runs the dialog modally; returns the code given to EndDialog.
  int DoModal();
  // Makes the window as a child panel of `parent` (a frame's dialog bar):
  // OnInitDialog runs and the panel shows; there is no modal loop. The
  // panel lives until DestroyPanel or the dialog object goes.
  void CreatePanel(void* nativeParent);
  void DestroyPanel();
  void EndDialog(int code);
  // True from the making of the window until it is destroyed.
  bool HasWindow() const;
  bool IsShown() const;
  int TemplateId() const { return templateId_; }
  const std::string& LayoutSet() const { return layoutSet_; }
  const DlgTemplate& Template() const { return template_; }
  WindowHandle Handle() const;

  // The window.
  void SetWindowText(const std::string& text);
  // Hides the running dialog's window without ending it, or shows it again
  // (brought to the front and activated).
  void ShowWindow(bool show);
  // Minimises the running dialog's window (it stays on the task bar), and
  // whether it is minimised; ShowWindow(true) restores it.
  void MinimizeWindow();
  bool IsMinimized() const;
  // Gives the window's title bar a minimise box.
  void EnableMinimizeBox();
  std::string GetWindowText() const;
  Rect ClientRect() const;
  Rect WindowRect() const;  // screen coordinates
  void MoveWindow(const Rect& screen);
  // Lets the user size the window (not below its layout's size); OnSize
  // follows every change of the client size.
  void SetResizable(bool on);
  void CenterOnParent();
  void Invalidate();
  Rect DialogUnitsToPixels(const Rect& du) const;

  // Controls by id (ControlError for an id the layout lacks).
  bool HasControl(int id) const { return template_.Find(id) != nullptr; }
  CtrlKind KindOf(int id) const;
  void SetText(int id, const std::string& text);
  // A static text whose lines that begin with blanks are items of a list:
  // an item that wraps carries its tail under its own first word, so a
  // wrapped tail does not read as a new item. TextHeight measures it so.
  void SetHangingText(int id, const std::string& text);
  std::string GetText(int id) const;
  // Texts of edits, buttons, static texts and list boxes given in UTF-8, for
  // scripts that Windows-1252 cannot carry (the Devanagari bill texts).
  void SetTextUtf8(int id, const std::string& utf8);
  std::string GetTextUtf8(int id) const;
  int AddStringUtf8(int id, const std::string& utf8);
  // Every other edit keeps to Windows-1252: input holding a character the code
  // page lacks is refused with kEnRefused; this is the first such character
  // of the last refusal (a Unicode code point), 0 when none.
  uint32_t RefusedChar() const;
  void Enable(int id, bool enable);
  bool IsEnabled(int id) const;
  void Show(int id, bool show);
  bool IsVisible(int id) const;
  void SetFocus(int id);
  // The control with the focus, -1 when none of this dialog's.
  int FocusId() const;
  // True when the focus is in a combo box (its edit field included).
  bool FocusInCombo() const;
  // Moves the focus to the next (previous) tab stop, as Tab does.
  void NextDlgCtrl(bool previous = false);
  Rect CtrlRect(int id) const;  // client coordinates
  // Pixels of height the control needs to show `text` whole at its present
  // width, in its font, wrapped as it wraps.
  int TextHeight(int id, const std::string& text) const;
  void MoveCtrl(int id, const Rect& r);
  void SetLimit(int id, int chars);
  void SetReadOnly(int id, bool readOnly);

  void SetCheck(int id, int state);
  int GetCheck(int id) const;
  // Push buttons: shown pushed in (or not); GetCheck reads it back.
  void SetPushed(int id, bool pushed);
  void CheckRadio(int first, int last, int id);
  // The checked radio button between first and last, 0 when none.
  int GetCheckedRadio(int first, int last) const;
  // The default button: Enter outside a push button presses it.
  void SetDefId(int id);
  int GetDefId() const;

  // Combo boxes and list boxes.
  int AddString(int id, const std::string& text);
  int InsertString(int id, int index, const std::string& text);
  void DeleteString(int id, int index);
  void ResetContent(int id);
  int GetCount(int id) const;
  void SetItemData(int id, int index, int64_t data);
  int64_t GetItemData(int id, int index) const;
  int GetCurSel(int id) const;
  void SetCurSel(int id, int index);
  std::string GetItemText(int id, int index) const;
  // First item from `after` + 1 (wrapping) whose text starts with `prefix`
  // without regard to case; -1 when none.
  int FindStringPrefix(int id, int after, const std::string& prefix) const;
  void SetItemSelected(int id, int index, bool selected);  // multiple-selection lists
  bool IsItemSelected(int id, int index) const;

  // List views (report mode, full-row selection, grid lines). Rows either
  // come from a cell function (virtual rows) or are added with AddRow.
  void AddColumn(int id, const std::string& title, int widthPercent, bool rightAligned = false);
  // A column as wide as `chars` average characters of the list's font.
  void AddColumnChars(int id, const std::string& title, int chars, bool rightAligned = false);
  int GetColumnWidth(int id, int column) const;  // pixels
  // The average character width of the control's font, in pixels.
  int AverageCharWidth(int id) const;
  void SetCellSource(int id, std::function<std::string(int row, int col)> source);
  void SetRowCount(int id, int rows);
  int AddRow(int id, const std::vector<std::string>& cells);
  int GetRowCount(int id) const;
  void SelectRow(int id, int row);
  int GetSelRow(int id) const;
  std::string GetCell(int id, int row, int col) const;

  // Rich text.
  void RichAppend(int id, const std::string& text, const RichFormat& format);
  void RichSetAllPoints(int id, int points);
  void RichCaretToStart(int id);
  // The format of the character at `position` of the plain text.
  RichFormat RichFormatAt(int id, int position) const;

  // Progress bars, spin boxes and sliders.
  void SetRange(int id, int low, int high);
  void SetPos(int id, int pos);
  int GetPos(int id) const;

  // Picture controls: a built-in bitmap by id.
  void SetPicture(int id, int bitmapId);

  // Appends an item to the window's system menu (after a separator); its
  // choice arrives at OnSysCommand(id). The layer offers that menu as the
  // window's context menu. Call from OnInitDialog.
  void AppendSystemMenuItem(int id, const std::string& text);

  // Timers by id; OnTimer(id) fires also inside nested modal loops.
  void SetTimer(int timerId, int milliseconds);
  // A timer whose ticks run `tick` instead of OnTimer (controls of a dialog
  // keep their own timers this way).
  void SetTimer(int timerId, int milliseconds, std::function<void()> tick);
  void KillTimer(int timerId);

  // Handlers by control id and notification (a table instead of overriding
  // OnCommand): the handler runs in place of the default handling.
  void On(int id, int code, std::function<void()> handler);
  void OnClick(int id, std::function<void()> handler) { On(id, kBnClicked, std::move(handler)); }

  // Runs a command now, as a click of control `id` would.
  void SendCommand(int id, int code = kBnClicked);

  // Characters typed into control `id` (a combo's edit field included) reach
  // `handler` before the control: the character as Windows-1252, 1-26 for
  // Ctrl+A..Ctrl+Z, 8 for Backspace. True uses the character up. Enter, Escape
  // and Tab never reach it. Registered for the dialog's lifetime.
  void OnChar(int id, std::function<bool(int ch)> handler);
  // Text the user puts into single-line edit `id` by other means than a typed
  // character (paste, drop, undo) is offered to `accept`, as Windows-1252,
  // before the owner hears of it; false puts the previous text back. (Typed
  // characters pass OnChar first.) Registered for the dialog's lifetime.
  void OnEditedText(int id, std::function<bool(const std::string& text)> accept);

  // Edits (and a combo's edit field): the selection, end exclusive; -1 = end.
  void SetEditSel(int id, int start, int end);
  void GetEditSel(int id, int& start, int& end) const;

  // Combo boxes: the drop-down list.
  void ShowDropDown(int id, bool show);
  bool IsDroppedDown(int id) const;
  // Combo and list boxes: replaces the items at once (fills of thousands of
  // names), with item data when `data` is as long as `texts`.
  void SetStrings(int id, const std::vector<std::string>& texts, const std::vector<int64_t>& data = {});
  // Multiple-selection list boxes: the caret row, moved without selecting.
  void SetCaretIndex(int id, int index);
  int GetCaretIndex(int id) const;
  // List views: removes every column (the rows stay).
  void DeleteColumns(int id);
  // List views drawn by their owner: `paint` draws each cell (its rectangle
  // in `cell`, the row's state given) with the cell's text.
  struct CellDraw {
    Rect cell;
    int row = 0, col = 0;
    bool selected = false;
    bool listFocused = false;
    bool rightAligned = false;
    std::string text;
  };
  void SetCellPainter(int id, std::function<void(DC& dc, const CellDraw& cell)> paint);
  // The header of an owner-drawn list view: `paint` draws it whole, given
  // the column rectangles, titles and alignments and whether the list has
  // the focus.
  struct HeaderDraw {
    Rect area;
    std::vector<Rect> columns;
    std::vector<std::string> titles;
    std::vector<bool> rightAligned;
    bool listFocused = false;
  };
  void SetHeaderPainter(int id, std::function<void(DC& dc, const HeaderDraw& header)> paint);
  // Whether the list view's column-header row is on screen now.
  bool IsHeaderShown(int id) const;

  // Owner-drawn controls ("owner"): drawn by `paint`; a click notifies
  // kBnClicked with its point in OwnerClickPoint.
  void SetOwnerDraw(int id, std::function<void(DC& dc, const Rect& client)> paint);
  Point OwnerClickPoint(int id) const;
  // Mouse on an owner-drawn control: every press, release, move (also with
  // no button down), double click and wheel turn reaches `handler` in the
  // control's coordinates. A press captures the mouse until its release.
  void SetOwnerMouse(int id, std::function<void(const MouseEvent& e)> handler);
  // The cursor over an owner-drawn control.
  void SetOwnerCursor(int id, CursorKind cursor);
  CursorKind OwnerCursor(int id) const;
  // A point of a control in screen coordinates (where popup menus open).
  Point ClientToScreen(int id, Point p) const;
  // Per-control fonts.
  void SetCtrlFont(int id, const class Font& font);

  // A toolbar across the dialog at `top` pixels: its buttons send their ids
  // through OnCommand as clicks; tooltips are the buttons' tips. States as
  // the system numbers them: 0 disabled, 4 enabled, 5 enabled and checked,
  // 8 hidden (the button leaves the bar). False when it cannot be made.
  bool CreateToolbar(const std::vector<ToolButton>& buttons, int top);
  void SetToolState(int commandId, int state);
  int GetToolState(int commandId) const;  // -1 when the bar has no such button
  std::string GetToolTip(int commandId) const;
  int ToolbarHeight() const;
  // Presses a toolbar button as the user does (nothing when it is disabled
  // or hidden); for the test harness.
  void PressTool(int commandId);

  // Property sheets ("tab"): each page is a dialog of its own layout, made
  // as a panel inside the tab; kSelChange when the user changes page.
  void AddPage(int id, const std::string& title, Dialog& page);
  int GetCurPage(int id) const;
  void SetCurPage(int id, int page);
  int GetPageCount(int id) const;

 protected:
  // True lets the layer put the focus on the first tab stop.
  virtual bool OnInitDialog() { return true; }
  // Once per run, before the window first shows.
  virtual void OnShowWindow() {}
  virtual void OnActivate(bool active) { (void)active; }
  // Handlers from On(); then IDOK runs OnOK and IDCANCEL OnCancel. True when used.
  virtual bool OnCommand(int id, int code);
  virtual void OnOK() { EndDialog(kIdOk); }
  virtual void OnCancel() { EndDialog(kIdCancel); }
  virtual void OnTimer(int timerId) { (void)timerId; }
  // A command of the system menu added by AppendSystemMenuItem.
  virtual void OnSysCommand(int id) { (void)id; }
  // F1 or Shift+F1 that nothing took before the window; true when used.
  virtual bool OnHelpKey() { return false; }
  // Alt+`key` (a letter or digit, no Ctrl) that no control's mnemonic took;
  // true when used.
  virtual bool OnAltKey(int key) {
    (void)key;
    return false;
  }
  // Paints the background of the client area; controls are drawn over it.
  virtual void OnPaint(DC& dc) { (void)dc; }
  virtual void OnDestroy() {}
  // After the client area changed size (resizable windows; MoveWindow).
  virtual void OnSize(int cx, int cy) { (void)cx, (void)cy; }

 public:
  struct Impl;  // the toolkit side

 private:
  friend struct DialogAccess;
  std::string layoutSet_;
  int templateId_;
  DlgTemplate template_;
  WindowHandle parent_;
  std::unique_ptr<Impl> impl_;
  std::map<std::pair<int, int>, std::function<void()>> handlers_;
  std::map<int, std::function<bool(int)>> charHandlers_;
  std::map<int, std::function<bool(const std::string&)>> editChecks_;
};

// The dialog whose modal loop runs innermost, or null.
Dialog* TopModalDialog();

}  // namespace ui
