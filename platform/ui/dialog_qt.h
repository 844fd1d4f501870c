// Toolkit side of the dialog layer, for the layer's own sources only.
#pragma once

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

class QToolBar;
class QAction;

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace ui {

// Rows of a list view: stored cells or a cell function (virtual rows).
class RowModel : public QAbstractTableModel {
 public:
  struct Column {
    QString title;
    int percent = 10;
    bool right = false;
    int chars = 0;  // above 0: the width in average characters of the list's font
  };
  std::vector<Column> columns;
  std::vector<std::vector<std::string>> rows;
  std::function<std::string(int, int)> source;
  int virtualCount = 0;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  std::string Cell(int row, int col) const;
  void Append(std::vector<std::string> cells) {
    int row = int(rows.size());
    beginInsertRows(QModelIndex(), row, row);
    rows.push_back(std::move(cells));
    endInsertRows();
  }
  void Reset(const std::function<void()>& change) {
    beginResetModel();
    change();
    endResetModel();
  }
};

class DialogWidget : public QDialog {
 public:
  DialogWidget(Dialog* owner, QWidget* parent);
  Dialog* owner;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* e) override;
};

struct Dialog::Impl {
  QPointer<DialogWidget> widget;
  std::map<int, QWidget*> controls;  // by control id
  std::map<const QObject*, int> ids;  // control (and a combo's edit field) to id
  std::map<int, RowModel*> models;    // list views
  std::map<int, QTimer*> timers;
  std::vector<QButtonGroup*> radioGroups;
  std::vector<std::pair<int, std::string>> systemMenu;  // AppendSystemMenuItem
  int baseX = 6, baseY = 13;  // dialog base units of the dialog font
  int defId = 0;
  int focusId = -1;           // last control told it has the focus
  bool ending = false;
  bool shown = false;
  bool resizable = false;
  int result = 0;
  QEventLoop* loop = nullptr;
  int silent = 0;  // >0 while the layer itself changes a selection
  QToolBar* toolbar = nullptr;
  std::set<int> utf8Ids;   // edits whose text is UTF-8 (SetTextUtf8)
  std::set<int> hangingIds;  // static texts set by SetHangingText
  // Texts given to labels and buttons while open, '&' marks kept: their
  // mnemonics in place of the layout's.
  std::map<int, std::string> labels;
  uint32_t refusedChar = 0;
  struct Tool {
    QAction* action = nullptr;
    std::string tip;
    int state = 4;
  };
  std::map<int, Tool> tools;  // toolbar buttons by command id

  void Build(Dialog* owner, const DlgTemplate& t, QWidget* parent);
  QWidget* Ctrl(const DlgTemplate& t, int id, const char* what) const;
  void HandleEnter();
  void HandleEscape();
  // Alt+`key` as the dialog manager gives it: the next control (after the
  // focused one, round) whose label underlines that letter. A button, check
  // box or radio button is clicked; a label or group box moves the focus to
  // the first control after it that takes the focus. False when none has it.
  bool HandleMnemonic(int key);
  // Alt+`key`: the mnemonic, else the dialog's OnAltKey.
  bool HandleAltKey(int key);
  // True when Alt+`key` is the dialog's to decide (a label or button of the
  // layout shows the letter, or the window has a toolbar); other Alt keys
  // stay with the toolkit's shortcuts (tab pages, for one).
  bool TakesAltKey(int key) const;
  // The access keys as the dialog shows them now (see
  // DialogDriver::AccessKeyFaults): one text a fault.
  std::vector<std::string> AccessKeyFaults() const;
  // The control a label at template index `label` stands before: the first
  // after it that shows; -1 when none.
  int LabelledField(int label) const;
  // The label of control `c` as it stands (the layout's until changed).
  const std::string& LabelOf(const CtrlTemplate& c) const;
  void Notify(Dialog* owner, int id, int code);
  // True (and the edit's previous text back, kEnRefused notified) when the
  // edit's new text holds a character Windows-1252 lacks.
  bool RefuseOutsideCodePage(Dialog* owner, int id, QObject* edit, const QString& text);
  // A user's edit of a single-line edit that its owner's check refuses: the
  // previous text back.
  void CheckEditedText(Dialog* owner, int id, class QLineEdit* edit);
  // Closes the combo's open list keeping the row its box shows; a row other
  // than the one shown when the list opened notifies kSelChange. A row
  // changed, or any row `taken` (Tab), also notifies kCbnSelEndOk.
  void CommitComboList(Dialog* owner, int id, class QComboBox* combo, bool taken);
  // kCbnSelEndOk for a combo's row taken as it stands (a row taken from its
  // list, Enter or Tab on its box): none while the layer itself selects,
  // nor for a box showing no row.
  void TakeComboRow(Dialog* owner, int id, class QComboBox* combo);
  void ApplyColumnWidths(int id);
};

// Scoped marker: selection changes made by the layer raise no notification.
struct Silent {
  int& n;
  explicit Silent(int& counter) : n(counter) { ++n; }
  ~Silent() { --n; }
};

// The control `id` of an open dialog; a dialog with no window is refused.
inline QWidget* ControlOf(const Dialog::Impl* impl, const DlgTemplate& t, int id, const char* what) {
  if (!impl) throw ControlError(std::string(what) + ": dialog " + std::to_string(t.id) + " has no window");
  return impl->Ctrl(t, id, what);
}

struct DialogAccess {
  static Dialog::Impl* Get(Dialog& d) { return d.impl_.get(); }
  static bool Command(Dialog& d, int id, int code) { return d.OnCommand(id, code); }
  static void Paint(Dialog& d, DC& dc) { d.OnPaint(dc); }
  static void Activate(Dialog& d, bool active) { d.OnActivate(active); }
  static void Size(Dialog& d, int cx, int cy) { d.OnSize(cx, cy); }
  static void SysCommand(Dialog& d, int id) { d.OnSysCommand(id); }
  static bool HelpKey(Dialog& d) { return d.OnHelpKey(); }
  static bool AltKey(Dialog& d, int key) { return d.OnAltKey(key); }
  // The control's character handler; true when it used the character up.
  static bool Char(Dialog& d, int id, int ch) {
    auto it = d.charHandlers_.find(id);
    if (it == d.charHandlers_.end()) return false;
    auto handler = it->second;  // may replace itself
    return handler(ch);
  }
  // The control's check of edited text; true when it takes `text`.
  static bool EditedText(Dialog& d, int id, const std::string& text) {
    auto it = d.editChecks_.find(id);
    if (it == d.editChecks_.end()) return true;
    auto check = it->second;
    return check(text);
  }
};

// A scroll bar control: its steps notify kSbLine*/kSbPage* and leave the
// position to the owner; thumb drags notify kSbThumbTrack.
QWidget* MakeScrollBar(QWidget* parent, bool vertical, std::function<void(int code)> command);

// Set by the test harness: runs once inside every modal loop, after show.
// Returns the hook it replaces.
using ModalHook = std::function<void(Dialog&)>;
ModalHook SetModalHookInternal(ModalHook hook);

}  // namespace ui
