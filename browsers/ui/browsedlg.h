// CBrowseDlg: the one browser window. Shows a browser pass's result table as
// a grid (title band, header, rows, totals), moves the current cell by keys,
// marks voucher rows, searches by typing, and ends with the code the runner
// acts on. It is the runner's BrowserView.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "browsers/browser_view.h"
#include "browsers/cell_text.h"
#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "platform/ui/dc.h"
#include "platform/ui/menu.h"
#include "printing/brlayout.h"
#include "printing/page/brpage_job.h"
#include "core/host/seam.h"

namespace browsers {

// A command's state in the browser window (CBrowseDlg::CommandState): the
// toolbar's own numbers (ui::Dialog::SetToolState), which the context menus
// and keys read too. Bit 4 enabled, bit 1 checked; 8 alone hides a button.
enum CmdState : int {
  kCmdDisabled = 0,
  kCmdChecked = 1,
  kCmdEnabled = 4,
  kCmdOn = kCmdEnabled | kCmdChecked,
  kCmdHidden = 8,
};

class CBrowseDlg : public dialogs::CBaseDlg, public BrowserView {
 public:
  static constexpr int kToolbar = 175, kMenu = 131;
  static constexpr int kSearchTimer = 101;
  static constexpr int kMaxSearch = 99;

  CBrowseDlg();

  using dialogs::CBaseDlg::Show;

  // BrowserView.
  void Setup(script::BrowseContext& ctx) override;
  int Show(script::BrowseContext& ctx) override;
  int32_t DrillValue() const override { return drill_; }

  // The model of the grid (display column indexes).
  int ColCount() const { return int(order_.size()); }
  int RowCount() const;
  const BrCol& Col(int display) const;
  int DisplayIndex(int declared) const;
  int DeclaredIndex(int display) const;
  uint32_t GetRowFlags(int32_t row) const;
  int GetCellText(int32_t row, int display, CellTexts& out, uint32_t& cellFlags) const;
  void FormatAmtCell(double dr, double cr, uint32_t colFlags, int decimals, int type, std::string out[3],
                     int secondLine) const;
  int GetVouStatus(int32_t row) const;
  int GetMarkState(int32_t row) const;
  void ToggleMark(int32_t row);
  void MarkAll();
  int MarkedCount() const { return marked_; }
  std::string MarksText() const;
  const std::string& SearchText() const { return search_; }
  int VisibleRows() const { return visibleRows_; }
  // The clock of the quick search in milliseconds (tests step it).
  void SetClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }

  int OnKey(int key) override;
  // Alt+letter presses the toolbar button whose tool tip shows that key.
  bool OnAltKey(int key) override;

  // The program's "&Browsers" menu as it stands (Jump to Browser walks it);
  // set by the shell.
  core::Seam<ui::MenuItem()> browseMenu{"BrowseDlg().browseMenu"};

  // Command states of the toolbar and the context menus (CmdState);
  // UpdateToolbar applies them to the bar.
  int CommandState(int id) const;
  // Whether command `id` may run now.
  bool CommandEnabled(int id) const { return (CommandState(id) & kCmdEnabled) != 0; }
  void UpdateToolbar();
  // Runs a command of the window's table; false when it is not one.
  bool RunCommand(int id);
  // The display column and row under a point of the grid control (column
  // -1 right of the last visible column, row -1 in the header or below the
  // last row); false outside the grid rectangle.
  bool HitTest(int x, int y, int& col, int& row) const;
  // Left x of a visible column in the grid control, scrolled.
  int ColumnLeft(int display) const;
  int RowTop(int row) const;
  int RowHeight() const { return rowHeight_; }
  int CharWidth() const { return charWidth_; }
  int MarkWidth() const { return markWidth_; }
  // Fits the visible columns into the grid's width; `onOpen` leaves very
  // wide browsers as they are.
  void FitColumns(bool onOpen);
  // The popup of menu 131 for a cell, with its entries' states.
  ui::MenuItem ContextMenu(int row, int display) const;
  // The file the last Excel or HTML export wrote (empty before one).
  const std::string& LastExport() const { return lastExport_; }
  // Printing: the print columns of the visible columns, and the Print
  // dialog on the browser's stationery (1 when it ran, 0 not). `printMaker`
  // makes the print jobs (the format's printer when unset; page images in
  // tests). The widths go back to the columns when the dialog ends.
  std::vector<printing::PrnCol> PrintColumns() const;
  int PrintBrowser();
  printing::BrJobTarget::JobMaker printMaker;
  int LastPrintPages() const { return lastPrintPages_; }
  // The letters list's choice for a letters browser (-1 none; the letters
  // list when unset).
  std::function<int()> chooseLetter;
  // The application's Stock in Hand (the shell fills it).
  core::Seam<void()> stockInHand{"BrowseDlg().stockInHand"};
  // Barcode stickers for the items of the vouchers given; the number of
  // stickers counted (vouprint::PrintVoucherStickers when unset).
  std::function<int(const std::vector<int32_t>& vouIds)> printStickers;
  // The Print dialog's Options and the Stationery command: the stationery's
  // Printer Options on a format, saved on OK (printing::EditStationery when
  // unset).
  std::function<int(printing::StatnFormat& format, int formatNo)> editStationery;
  // The save-file picker of the voucher export (the desktop's when unset).
  std::function<bool(std::string& path)> pickSaveFile;
  // The browsers of this browser's group by their mode texts (ids: the
  // browsers' indexes); empty without a script.
  core::ListboxServer ModeList() const;
  // The help topic of the browser: "br_<name>.htm".
  std::string HelpTopicName() const;
  void ShowHelp() override;
  // The expansion state a details command acts on: -1 none.
  int DetailState() const;
  // BrowserView: the main frame was restored or maximised. A shown window
  // takes the frame's rectangle again; a default layout fits its columns
  // once more on the next opening.
  void LayoutAgain() override;

 protected:
  bool OnInitDialog() override;
  void OnActivate(bool active) override;
  void OnOK() override;
  void OnTimer(int timerId) override;
  void OnPaint(ui::DC& dc) override;
  void OnDestroy() override;
  bool OnCommand(int id, int code) override;
  void OnSize(int cx, int cy) override;

 private:
  // The window's command table (browsedlg_cmds.cpp): the handler of a
  // command or control id, null when the id is none of the window's.
  struct Command;
  static const std::vector<Command> kCommands;  // the window's command table
  static const Command* FindCommand(int id);
  bool IsVou() const;
  bool IsVisibleCol(int display) const;
  int VisibleFrom(int display, int dir) const;
  BrDef& Def() const;
  void Measure();
  // Places the controls for the client size: the grid, its scroll bars and
  // the status line take the room beyond the layout's size; the buttons and
  // boxes at the right follow the right edge.
  void LayoutWindow();
  void MoveTo(int row, int col);
  void QuickSearch(int key);
  bool SearchFrom(int start, const std::string& text);
  void EndSearch();
  void PaintGrid(ui::DC& dc, const ui::Rect& area);
  void DrawHeader(ui::DC& dc, const ui::Rect& area);
  void DrawRow(ui::DC& dc, const ui::Rect& area, int32_t row, int y);
  void DrawTotals(ui::DC& dc, const ui::Rect& area, int y);
  void DrawParts(ui::DC& dc, const ui::Rect& cell, const BrCol& col, const std::string* parts, int n, unsigned valign);
  void ShowStatusFor(int32_t row, int display);
  void PaintCaptionBox(ui::DC& dc, const ui::Rect& r, bool close);
  // Mouse, scroll bars, context menus (browsedlg_mouse.cpp).
  void OnGridMouse(const ui::MouseEvent& e);
  // A left press in the grid at the cell hit (either -1 outside one); the
  // current cell's buttons, true when one took the press.
  void OnGridLeftDown(const ui::MouseEvent& e, int row, int col);
  bool OnCellButtons(const ui::MouseEvent& e, int row, int col);
  void OnScroll(int bar, int code);
  void SyncScrollBars();
  void Relayout();
  void OpenContextMenu(int row, int display, ui::Point screen);
  int VisibleWidth() const;
  int TotalWidth() const;
  // Commands (browsedlg_cmds.cpp).
  int CmdCellValue(uint32_t* flags = nullptr) const;
  void HideColumn(int display);
  void ToggleColFlag(int display, uint32_t flag);
  void MoveColumn(int dir);
  void ChangeFont(int step);
  void OnPercentage();
  void OnColumns();
  void EditVouchers(int keyDeclared);
  void SetDetail(int value);
  void OnExportExcel();
  void OnExportHtml();
  void OnPrint();
  void OnStationery();
  int PrintLetters();
  // The Print dialog over the table rows `rows` (in table order).
  int RunPrintDialog(std::vector<printing::PrnCol>& cols, int formatNo, std::string* header, std::string* footer,
                     bool letter, const std::vector<int32_t>& rows);
  bool PickExportFile(std::string& path);
  int OnExportVouchers();
  void OnAddVoucher();
  void OnCopyVoucher();
  void OnCalculator();
  void OnModes();
  // Reconciliation, options, custom columns, stock, daily balances
  // (browsedlg_opts.cpp).
  void OnReconcile();
  void OnBrOptions();
  void OnAddCusFields();
  void OnEvalStock();
  void OnDailyBalances();
  int VoucherKey() const;
  std::string TitleLine() const;
  void OnDelete();
  bool MayDeleteAnyMarked(int key) const;
  void OnAudit();
  void SetRowAudited(int32_t row, int keyDeclared, int32_t id, bool on);
  std::string lastExport_;
  int lastPrintPages_ = 0;
  friend class BrWindowPrintSource;

  int cmdRow_ = 0, cmdCol_ = 0;
  bool dragging_ = false;
  int dragCol_ = -1, dragStartX_ = 0, dragX_ = 0;
  bool fitDone_ = false;
  bool laidOut_ = false;  // controls placed for the client size (OnSize waits for it)

  script::BrowseContext* ctx_ = nullptr;
  std::vector<int> order_;  // display index -> declared index
  int marked_ = 0;
  int32_t drill_ = 0;
  std::string search_;
  int64_t lastSearchMs_ = 0;
  std::function<int64_t()> clock_;
  ui::Font font_, bold_;
  int rowHeight_ = 16, charWidth_ = 7, visibleRows_ = 8, markWidth_ = 0;
};

// The program's browser window, made on first use.
CBrowseDlg& BrowseDlg();

}  // namespace browsers
