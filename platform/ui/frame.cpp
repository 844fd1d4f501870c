// The frame's bars, panes, view and timers over a QMainWindow.
#include "platform/ui/frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/ui/dc_qt.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/keys_qt.h"
#include "platform/ui/sys_qt.h"
#include "platform/ui/text_qt.h"

namespace ui {

namespace {

// The client view: paints through a DC, reports clicks and keys.
class ViewWidget : public QWidget {
 public:
  // May be empty, in which case the view fills itself with the window background.
  std::function<void(DC&, const Rect&)> paint;
  std::function<void(int, int, bool)> click;
  // Returns true when the key was used; on false the key goes on to Qt's default handling.
  std::function<bool(int, KeyMods)> key;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (!paint) {
      painter.fillRect(rect(), palette().window());
      return;
    }
    // Declared after the painter, so the DC is destroyed first, while the QPainter it draws on
    // still exists.
    std::unique_ptr<DC> dc = MakeDC(&painter);
    paint(*dc, Rect{0, 0, width(), height()});
  }
  void mousePressEvent(QMouseEvent* e) override {
    // Any mouse button takes the focus to the view, even when no click handler is set; only left
    // and right clicks are reported.
    setFocus(Qt::MouseFocusReason);
    if (click && (e->button() == Qt::LeftButton || e->button() == Qt::RightButton))
      click(int(e->position().x()), int(e->position().y()), e->button() == Qt::RightButton);
  }
  void keyPressEvent(QKeyEvent* e) override {
    int vk = VirtualKeyOf(e->key(), e->modifiers() & Qt::KeypadModifier);
    Qt::KeyboardModifiers m = e->modifiers();
    KeyMods mods{bool(m & Qt::ControlModifier), bool(m & Qt::ShiftModifier), bool(m & Qt::AltModifier)};
    // A key without a virtual key code (0) is not offered to the handler. The base class ignores
    // what it does not use, so Qt can pass the event to the parent widget.
    if (vk && key && key(vk, mods)) return;
    QWidget::keyPressEvent(e);
  }
};

// Runs parallel to kIcons: the name at an index gets the picture at the same index, so "accounts"
// at 4 gives SP_FileDialogDetailedView. Add, remove or move entries in both arrays together.
const char* kIconNames[] = {"open", "note", "left", "right", "accounts", "voucher", "items", "counter",
                            "trial", "profit", "balance", "options", "keyboard", "backup"};
const QStyle::StandardPixmap kIcons[] = {
    QStyle::SP_DirOpenIcon,         QStyle::SP_FileDialogContentsView, QStyle::SP_ArrowBack,
    QStyle::SP_ArrowForward,        QStyle::SP_FileDialogDetailedView, QStyle::SP_FileIcon,
    QStyle::SP_DriveFDIcon,         QStyle::SP_ComputerIcon,           QStyle::SP_FileDialogListView,
    QStyle::SP_FileDialogInfoView,  QStyle::SP_DialogApplyButton,      QStyle::SP_FileDialogNewFolder,
    QStyle::SP_DesktopIcon,         QStyle::SP_DialogSaveButton};

}  // namespace

QIcon ToolIcon(const std::string& name, QStyle* style) {
  for (size_t i = 0; i < std::size(kIconNames); ++i)
    if (name == kIconNames[i]) return style->standardIcon(kIcons[i]);
  // An unknown name yields a null icon, not an error.
  return QIcon();
}

namespace {

// Reads a quoted text of a resource line.
std::string QuotedText(std::istream& in) {
  in >> std::ws;
  // Leading blanks are skipped, then a quote must follow. Unlike the dialog layouts, this text has
  // no escapes, so it cannot contain a quote itself.
  if (in.get() != '"') throw std::runtime_error("text expected");
  std::string out;
  // c is an int so that EOF stays distinct from every character value.
  for (int c; (c = in.get()) != EOF && c != '"';) out.push_back(char(c));
  return out;
}

struct KeyNameRow {
  int vk;
  const char* name;
};
// Used in both directions, by KeyName to write and by ParseKeyName to read, so a name changed here
// changes what the accelerator files must say.
const KeyNameRow kKeyNames[] = {
    {kVkBack, "Backspace"}, {kVkTab, "Tab"},     {kVkReturn, "Enter"},  {kVkEscape, "Esc"},   {kVkSpace, "Space"},
    {kVkPrior, "PgUp"},     {kVkNext, "PgDn"},   {kVkEnd, "End"},       {kVkHome, "Home"},    {kVkLeft, "Left"},
    {kVkUp, "Up"},          {kVkRight, "Right"}, {kVkDown, "Down"},     {kVkInsert, "Insert"}, {kVkDelete, "Delete"},
};

}  // namespace

// Modifiers are written in the fixed order Ctrl, Alt, Shift: the key kVkF1 + 4 with ctrl and shift
// gives "Ctrl+Shift+F5". A key with no name falls back to '#' and its code.
std::string KeyName(int vk, KeyMods mods) {
  std::string name;
  if (mods.ctrl) name += "Ctrl+";
  if (mods.alt) name += "Alt+";
  if (mods.shift) name += "Shift+";
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return name + char(vk);
  if (vk >= kVkF1 && vk <= kVkF12) return name + "F" + std::to_string(vk - kVkF1 + 1);
  for (const KeyNameRow& k : kKeyNames)
    if (k.vk == vk) return name + k.name;
  return name + "#" + std::to_string(vk);
}

// Strips modifier prefixes in whatever order they come, then matches the rest. "Ctrl+Shift+F5"
// loses 5 and then 6 characters, leaving "F5", so vk becomes kVkF1 + 4. Matching is
// case-sensitive. On false vk is untouched, but mods has already been overwritten.
bool ParseKeyName(const std::string& text, int& vk, KeyMods& mods) {
  mods = KeyMods{};
  std::string rest = text;
  for (;;) {
    if (rest.rfind("Ctrl+", 0) == 0) mods.ctrl = true, rest.erase(0, 5);
    else if (rest.rfind("Alt+", 0) == 0) mods.alt = true, rest.erase(0, 4);
    else if (rest.rfind("Shift+", 0) == 0) mods.shift = true, rest.erase(0, 6);
    else break;
  }
  if (rest.size() == 1 && ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= '0' && rest[0] <= '9'))) {
    vk = rest[0];
    return true;
  }
  // Needs at least two characters, so a lone "F" has already been taken as the letter key above.
  if (rest.size() >= 2 && rest[0] == 'F') {
    int n = std::atoi(rest.c_str() + 1);
    if (n >= 1 && n <= 12) {
      vk = kVkF1 + n - 1;
      return true;
    }
  }
  for (const KeyNameRow& k : kKeyNames) {
    if (rest == k.name) {
      vk = k.vk;
      return true;
    }
  }
  return false;
}

std::vector<ToolButton> ParseToolbar(const std::string& text) {
  std::vector<ToolButton> buttons;
  std::istringstream lines(text);
  std::string raw;
  while (std::getline(lines, raw)) {
    std::istringstream in(raw);
    std::string word;
    if (!(in >> word) || word[0] == '#') continue;
    // A separator line keeps the default id 0, which is how SetToolbar recognises it.
    ToolButton b;
    if (word == "button") {
      if (!(in >> b.id)) throw std::runtime_error("toolbar: command id expected in: " + raw);
      b.tip = QuotedText(in);
      in >> b.icon;
    } else if (word != "separator") {
      throw std::runtime_error("toolbar: unknown statement " + word);
    }
    buttons.push_back(b);
  }
  return buttons;
}

std::vector<Accelerator> ParseAccelerators(const std::string& text) {
  std::vector<Accelerator> keys;
  std::istringstream lines(text);
  std::string raw;
  while (std::getline(lines, raw)) {
    std::istringstream in(raw);
    std::string name;
    Accelerator a;
    if (!(in >> name) || name[0] == '#') continue;
    // The key name is one word without blanks, followed by the command number. If either part is
    // missing or unreadable the whole text is rejected, not just the line.
    if (!ParseKeyName(name, a.vk, a.mods) || !(in >> a.command))
      throw std::runtime_error("accelerators: bad line: " + raw);
    keys.push_back(a);
  }
  return keys;
}

namespace {
std::optional<std::string> Resource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll().toStdString();
}
}  // namespace

// nullopt means there is no such resource; a resource that exists but is malformed throws from
// ParseToolbar.
std::optional<std::vector<ToolButton>> LoadToolbar(int id) {
  auto text = Resource(QString(":/toolbars/%1.tb").arg(id));
  if (!text) return std::nullopt;
  return ParseToolbar(*text);
}

std::optional<std::vector<Accelerator>> LoadAccelerators(int id) {
  auto text = Resource(QString(":/accels/%1.acc").arg(id));
  if (!text) return std::nullopt;
  return ParseAccelerators(*text);
}

// ---- the bars

struct FrameBars::Impl : QObject {
  FrameWindow& frame;
  QMainWindow* window;
  // The view, the bars and the timers are Qt children of this window, which deletes them; the raw
  // pointers here do not own them.
  ViewWidget* view = nullptr;
  QToolBar* toolbar = nullptr;
  QToolBar* dialogBar = nullptr;
  // Index 0 is the message pane; the information pane for sizing text n, counted from 0, is at n +
  // 1.
  std::vector<QLabel*> panes;
  // A copy of the caller's tree. Its enabled and checked flags are brought up to date only by
  // MenuTree; the actions on screen are refreshed separately.
  MenuItem menu;
  // Command ids of the menu actions. Submenu entries and separators are not entered, which is how
  // RefreshActions tells them apart.
  std::map<QAction*, int> actionIds;
  // One entry per toolbar button in order; a separator has a null action.
  std::vector<std::pair<ToolButton, QAction*>> tools;
  std::vector<Accelerator> accelerators;
  std::function<void(int)> run;
  std::function<CommandUi(int)> state;
  std::map<int, QTimer*> timers;
  std::function<bool()> closeQuery;

  // The cast is unchecked: the frame's native handle must be a QMainWindow.
  explicit Impl(FrameWindow& f) : frame(f), window(static_cast<QMainWindow*>(f.Native())) {}

  // Without a state function every command counts as enabled and unchecked.
  CommandUi StateOf(int id) const { return state ? state(id) : CommandUi{true, false}; }

  // Walks the stored tree and writes the current state into each command item. Popups are only
  // descended into; their own flags are left alone.
  void Refresh(MenuItem& item) {
    for (MenuItem& child : item.items) {
      if (child.popup) Refresh(child);
      else if (!child.separator) {
        CommandUi ui = StateOf(child.id);
        child.enabled = ui.enabled;
        child.checked = ui.checked;
      }
    }
  }

  void Build(QMenu* menuWidget, const MenuItem& item) {
    for (const MenuItem& child : item.items) {
      if (child.separator) {
        menuWidget->addSeparator();
      } else if (child.popup) {
        QMenu* sub = menuWidget->addMenu(Q(child.text));
        Build(sub, child);
      } else {
        QAction* action = menuWidget->addAction(Q(child.text));
        actionIds[action] = child.id;
        // The lambda looks up run when the action fires, so a sink set or replaced after the menu
        // was built still takes effect.
        QObject::connect(action, &QAction::triggered, this, [this, id = child.id] {
          if (run) run(id);
        });
      }
    }
    // Connected at each level by the recursion, so a submenu refreshes itself when it opens and
    // RefreshActions handles only its direct entries.
    QObject::connect(menuWidget, &QMenu::aboutToShow, this, [this, menuWidget] { RefreshActions(menuWidget); });
  }

  void RefreshActions(QMenu* menuWidget) {
    for (QAction* a : menuWidget->actions()) {
      auto it = actionIds.find(a);
      if (it == actionIds.end()) continue;
      CommandUi ui = StateOf(it->second);
      a->setEnabled(ui.enabled);
      // Checkable must be set before checked, because Qt ignores setChecked on an action that is
      // not checkable. An unchecked command is made plain again, so clicking it does not toggle a
      // mark by itself.
      a->setCheckable(ui.checked);
      a->setChecked(ui.checked);
    }
  }

  void RefreshTools() {
    for (auto& [button, action] : tools) {
      if (action) action->setEnabled(StateOf(button.id).enabled);
    }
  }

  // Handles two things: the window's close request, and key presses anywhere in the application.
  // Returning true swallows the event; false lets Qt deliver it as usual, which is how keys that
  // match no accelerator reach the focused widget.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Close && watched == window) {
      if (closeQuery && !closeQuery()) {
        // Refusing takes both steps: ignore() tells Qt the close was not accepted, and true keeps
        // the window's own handler from seeing the event.
        e->ignore();
        return true;
      }
      return false;
    }
    // The application filter also sees events for objects that are not widgets, so this test must
    // come before the cast below.
    if (e->type() != QEvent::KeyPress || accelerators.empty() || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() != window) return false;  // frame accelerators act only while no dialog is active
    auto* k = static_cast<QKeyEvent*>(e);
    int vk = VirtualKeyOf(k->key(), k->modifiers() & Qt::KeypadModifier);
    Qt::KeyboardModifiers m = k->modifiers();
    KeyMods mods{bool(m & Qt::ControlModifier), bool(m & Qt::ShiftModifier), bool(m & Qt::AltModifier)};
    // A letter or digit typed into a field of the window's bar (the Ledger
    // box) is part of a name: a plain-letter binding is the view's alone.
    const bool inBar = w != view && !view->isAncestorOf(w);
    // Shift is deliberately not tested: a capital letter is typed text too. Ctrl or Alt makes it a
    // command key again.
    const bool typed = !mods.ctrl && !mods.alt && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'));
    for (const Accelerator& a : accelerators) {
      if (inBar && typed) break;
      // Modifiers must match exactly, so a binding for Ctrl+C does not fire on Ctrl+Shift+C. The
      // first match in the list wins.
      if (a.vk == vk && a.mods.ctrl == mods.ctrl && a.mods.shift == mods.shift && a.mods.alt == mods.alt) {
        if (run) run(a.command);
        return true;
      }
    }
    // A Ctrl key pressed in a field of the window's bar (the Ledger box) is
    // the view's as well: its hot keys run the menu commands they show.
    if (mods.ctrl && !mods.alt && inBar && view->key) return view->key(vk, mods);
    return false;
  }
};

FrameBars::FrameBars(FrameWindow& frame) : impl_(std::make_unique<Impl>(frame)) {
  // setCentralWidget hands ownership of the view to the window, so it is never deleted here.
  impl_->view = new ViewWidget();
  impl_->view->setFocusPolicy(Qt::StrongFocus);
  impl_->window->setCentralWidget(impl_->view);
  impl_->window->installEventFilter(impl_.get());
  // Installed on the application so that accelerators work whichever widget of the window has the
  // focus.
  qApp->installEventFilter(impl_.get());
  // The toolbar's states follow the commands' while the program idles.
  auto* idle = new QTimer(impl_->window);
  // The timer belongs to the window, but the connection is tied to the Impl, so ticks stop
  // reaching this object once it is destroyed.
  QObject::connect(idle, &QTimer::timeout, impl_.get(), [this] { impl_->RefreshTools(); });
  idle->start(500);
}

FrameBars::~FrameBars() {
  // qApp is null when the application object is already gone; there is then no filter to remove.
  if (qApp) qApp->removeEventFilter(impl_.get());
}

void FrameBars::SetCommandSink(std::function<void(int)> run, std::function<CommandUi(int)> state) {
  impl_->run = std::move(run);
  impl_->state = std::move(state);
}

// Replaces the whole menu bar. The action map is cleared with it, since its keys are actions of
// the old menus. Top-level items that are not popups are left out of the bar but stay in the
// stored tree.
void FrameBars::SetMenu(const MenuItem& root) {
  impl_->menu = root;
  QMenuBar* bar = impl_->window->menuBar();
  bar->clear();
  impl_->actionIds.clear();
  for (const MenuItem& popup : root.items) {
    if (!popup.popup) continue;
    QMenu* m = bar->addMenu(Q(popup.text));
    impl_->Build(m, popup);
  }
}

// The reference is to the stored tree, so a later call or SetMenu changes what the caller sees.
const MenuItem& FrameBars::MenuTree() {
  impl_->Refresh(impl_->menu);
  return impl_->menu;
}

void FrameBars::SetToolbar(const std::vector<ToolButton>& buttons) {
  // The bar is created once and refilled afterwards, so its place in the window and its shown or
  // hidden state survive a new set of buttons.
  if (!impl_->toolbar) {
    impl_->toolbar = impl_->window->addToolBar("Toolbar");
    impl_->toolbar->setIconSize(QSize(20, 20));
    impl_->toolbar->setMovable(false);
  }
  impl_->toolbar->clear();
  impl_->tools.clear();
  for (const ToolButton& b : buttons) {
    if (b.id == 0) {
      impl_->toolbar->addSeparator();
      impl_->tools.push_back({b, nullptr});
      continue;
    }
    QIcon icon = ToolIcon(b.icon, impl_->window->style());
    QAction* a = impl_->toolbar->addAction(icon, Q(b.tip));
    a->setToolTip(Q(b.tip));
    QObject::connect(a, &QAction::triggered, impl_.get(), [this, id = b.id] {
      if (impl_->run) impl_->run(id);
    });
    impl_->tools.push_back({b, a});
  }
  // Sets the states at once instead of leaving the new buttons enabled until the next half-second
  // tick.
  impl_->RefreshTools();
}

void FrameBars::SetAccelerators(const std::vector<Accelerator>& accelerators) { impl_->accelerators = accelerators; }

void FrameBars::AddDialogBar(Dialog& bar) {
  if (!impl_->dialogBar) {
    // The break starts a new row, so a toolbar created earlier stays above. Further dialog bars
    // join this same row.
    impl_->window->addToolBarBreak();
    impl_->dialogBar = impl_->window->addToolBar("Dialog Bar");
    impl_->dialogBar->setMovable(false);
  }
  auto* holder = new QWidget();
  // The panel must be created before its widget is fetched. The holder is then fixed to the
  // panel's size, so the toolbar layout cannot stretch or squeeze the dialog.
  bar.CreatePanel(holder);
  QWidget* panel = DialogAccess::Get(bar)->widget;
  panel->move(0, 0);
  holder->setFixedSize(panel->size());
  impl_->dialogBar->addWidget(holder);
  panel->show();
}

void FrameBars::ShowToolbar(bool show) {
  if (impl_->toolbar) impl_->toolbar->setHidden(!show);
}

// isHidden reports only an explicit hide, so the answer is right even before the frame itself is
// on screen. With no toolbar the result is false.
bool FrameBars::ToolbarShown() const { return impl_->toolbar && !impl_->toolbar->isHidden(); }

void FrameBars::ShowStatusBar(bool show) { impl_->window->statusBar()->setHidden(!show); }

bool FrameBars::StatusBarShown() const { return !impl_->window->statusBar()->isHidden(); }

void FrameBars::SetPanes(const std::vector<std::string>& sizingTexts) {
  QStatusBar* status = impl_->window->statusBar();
  // Deleting a label also takes it out of the status bar, so the panes can be set again without
  // leftovers.
  for (QLabel* l : impl_->panes) delete l;
  impl_->panes.clear();
  auto* message = new QLabel(status);
  // Stretch 1 gives the message pane the width the permanent panes on the right leave over.
  status->addWidget(message, 1);
  impl_->panes.push_back(message);
  for (const std::string& sizing : sizingTexts) {
    auto* pane = new QLabel(status);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The sizing text is measured, not shown: one 60 pixels wide gives a minimum width of 68.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(Q(sizing)) + 8);
    status->addPermanentWidget(pane);
    impl_->panes.push_back(pane);
  }
}

void FrameBars::SetPaneText(int pane, const std::string& text) {
  // An index outside the panes is ignored, including every index before SetPanes has run.
  if (pane >= 0 && pane < int(impl_->panes.size())) impl_->panes[size_t(pane)]->setText(Q(text));
}

std::string FrameBars::PaneText(int pane) const {
  if (pane < 0 || pane >= int(impl_->panes.size())) return std::string();
  return FromUtf8(impl_->panes[size_t(pane)]->text().toStdString());
}

// Storing a new painter does not redraw the view; call InvalidateView for that.
void FrameBars::SetViewPaint(std::function<void(DC&, const Rect&)> paint) { impl_->view->paint = std::move(paint); }
void FrameBars::SetViewMouse(std::function<void(int, int, bool)> click) { impl_->view->click = std::move(click); }
void FrameBars::SetViewKey(std::function<bool(int, KeyMods)> key) { impl_->view->key = std::move(key); }
void FrameBars::InvalidateView() { impl_->view->update(); }

void FrameBars::SetTimer(int id, int milliseconds, std::function<void()> tick) {
  // A reference to the map slot: a new id starts as null, which delete accepts, and a known id has
  // its old timer replaced, so there is one timer per id.
  QTimer*& t = impl_->timers[id];
  delete t;
  t = new QTimer(impl_->window);
  QObject::connect(t, &QTimer::timeout, impl_.get(), [tick = std::move(tick)] { tick(); });
  // The timer repeats until KillTimer. A negative interval is raised to 0, which fires whenever
  // the event loop has nothing else to do.
  t->start(std::max(0, milliseconds));
}

void FrameBars::KillTimer(int id) {
  auto it = impl_->timers.find(id);
  // Only stops the timer, so a tick may kill its own timer. The object stays in the map until
  // SetTimer reuses the id or the window is destroyed. An unknown id does nothing.
  if (it != impl_->timers.end()) it->second->stop();
}

void* FrameBars::ViewNative() const { return impl_->view; }

void FrameBars::SetCloseQuery(std::function<bool()> query) { impl_->closeQuery = std::move(query); }

// Draws the window and its children into a pixmap; the result is false when the file cannot be
// written.
bool FrameBars::Render(const std::string& pngPath) const {
  return impl_->window->grab().save(QString::fromStdString(pngPath), "PNG");
}

}  // namespace ui
