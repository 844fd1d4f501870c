// The dialog's window: its events, the filter on its controls (focus
// notifications, Enter, Escape, Tab in open lists, typed characters) and the
// dialog's key rules (the default button, Escape, Alt with a label's letter).
#include <QApplication>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QTableView>

#include <map>
#include <string>
#include <vector>

#include "platform/ui/dc_qt.h"
#include "platform/ui/dialog_parts.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/popup.h"

namespace ui {

namespace {

// The character a key press types, as the character handlers see it; 0 for
// keys that type none (and for Enter, Escape and Tab, which are the dialog's).
int CharOf(const QKeyEvent& k) {
  switch (k.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 0;
    case Qt::Key_Backspace:
      return 8;
    default:
      break;
  }
  if ((k.modifiers() & Qt::ControlModifier) && !(k.modifiers() & Qt::AltModifier)) {
    if (k.key() >= Qt::Key_A && k.key() <= Qt::Key_Z) return k.key() - Qt::Key_A + 1;
    return 0;
  }
  QString text = k.text();
  if (text.isEmpty() || text[0].unicode() < 0x20 || text[0].unicode() == 0x7F) return 0;
  std::string bytes = FromUtf8(QString(text[0]).toStdString());
  return bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
}

// Alt with a letter or digit and without Ctrl: the dialog's mnemonic keys.
bool IsAltLetter(const QKeyEvent& k) {
  const int key = k.key();
  const bool letter = (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
  return letter && (k.modifiers() & Qt::AltModifier) && !(k.modifiers() & Qt::ControlModifier);
}

bool IsEnter(const QKeyEvent& k) { return k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter; }

// The combo box whose box is `watched` (the box itself or its edit field);
// null for its list and any other control.
QComboBox* ComboOfBox(QObject* watched) {
  if (auto* box = dynamic_cast<QComboBox*>(watched)) return box;
  if (auto* edit = dynamic_cast<QLineEdit*>(watched)) return dynamic_cast<QComboBox*>(edit->parentWidget());
  return nullptr;
}

// The system menu's added items as a popup at `global`; the chosen one
// goes to the dialog. False when the dialog added none.
bool ShowSystemMenu(Dialog* owner, QPoint global) {
  Dialog::Impl* impl = DialogAccess::Get(*owner);
  if (!impl || impl->systemMenu.empty()) return false;
  MenuItem popup;
  popup.popup = true;
  for (const auto& [id, text] : impl->systemMenu) {
    MenuItem item;
    item.id = id;
    item.text = text;
    popup.items.push_back(item);
  }
  const int chosen = TrackPopupMenu(popup, Point{global.x(), global.y()});
  if (chosen) DialogAccess::SysCommand(*owner, chosen);
  return true;
}

// The focus notification of a control of kind `kind` gaining (or losing) the focus.
int FocusCode(CtrlKind kind, bool gained) {
  if (kind == CtrlKind::kEdit) return gained ? kEnSetFocus : kEnKillFocus;
  if (kind == CtrlKind::kCombo) return gained ? kCbnSetFocus : kCbnKillFocus;
  return gained ? kSetFocus : kKillFocus;
}

void FocusGained(Dialog* owner, Dialog::Impl& impl, QObject* watched, int id, const CtrlTemplate& c) {
  if (auto* table = dynamic_cast<QTableView*>(watched)) table->horizontalHeader()->viewport()->update();
  if (impl.focusId == id) return;
  impl.focusId = id;
  impl.Notify(owner, id, FocusCode(c.kind, true));
}

void FocusLost(Dialog* owner, Dialog::Impl& impl, QObject* watched, int id, const CtrlTemplate& c,
               const QFocusEvent& e) {
  if (auto* table = dynamic_cast<QTableView*>(watched)) table->horizontalHeader()->viewport()->update();
  if (e.reason() == Qt::PopupFocusReason) return;
  QWidget* next = QApplication::focusWidget();
  auto nextId = next ? impl.ids.find(next) : impl.ids.end();
  if (nextId != impl.ids.end() && nextId->second == id) return;  // a combo and its edit field
  if (impl.focusId != id) return;
  impl.focusId = -1;
  impl.Notify(owner, id, FocusCode(c.kind, false));
}

// Alt with a letter no label of a dialog set into a window (the main
// window's bar) takes: the window's menu bar opens the menu of that letter,
// closing the box's open list `openList` first.
bool OpenWindowMenu(QWidget* dialog, const QKeyEvent& k, QComboBox* openList) {
  if (!dialog || dialog->isWindow()) return false;
  auto* bar = dialog->window()->findChild<QMenuBar*>();
  if (!bar) return false;
  const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(k.key())));
  for (QAction* a : bar->actions()) {
    if (!a->isVisible() || !a->isEnabled() || QKeySequence::mnemonic(a->text()) != pressed) continue;
    openList->hidePopup();
    bar->setActiveAction(a);
    return true;
  }
  return false;
}

// A key pressed in control `id` (or its part `watched`); true when the
// dialog took it.
bool ControlKey(Dialog* owner, Dialog::Impl& impl, QObject* watched, int id, const CtrlTemplate& c,
                const QKeyEvent& k) {
  // An open drop-down list keeps its own keys. Elsewhere Alt with a letter
  // is a command, never text: one that no label or button takes types
  // nothing into a field (the toolkit would insert the letter).
  if (IsAltLetter(k) && !ComboOfList(watched)) {
    if (impl.HandleAltKey(k.key())) return true;
    if (c.kind == CtrlKind::kEdit || c.kind == CtrlKind::kRich || c.kind == CtrlKind::kCombo) return true;
  }
  QComboBox* list = ComboOfList(watched);
  // An open list of the window's bar passes on the window's menu keys: the
  // list, a window of its own, keeps the menu bar from seeing them (with
  // the list closed the menu bar takes them before the box).
  if (list && IsAltLetter(k) && OpenWindowMenu(impl.widget, k, list)) return true;
  // Esc and Tab in an open list commit the row the box shows (Enter
  // commits the highlighted row through the list, which type-ahead
  // keeps on that row); Tab then moves on as it does from the box. The
  // toolkit has closed the list before Esc reaches here.
  const bool tab = k.key() == Qt::Key_Tab || k.key() == Qt::Key_Backtab;
  // Enter in an open list without a highlighted row (a typed name that
  // matches nothing) closes it, choosing nothing, as Enter on a row does.
  if (list && IsEnter(k) && !list->view()->currentIndex().isValid()) {
    list->hidePopup();
    return true;
  }
  if (list && (k.key() == Qt::Key_Escape || (tab && list->view()->isVisible()))) {
    impl.CommitComboList(owner, id, list, tab);
    if (tab) owner->NextDlgCtrl(k.key() == Qt::Key_Backtab || (k.modifiers() & Qt::ShiftModifier));
    return true;
  }
  const bool enter = IsEnter(k);
  // Enter or Tab on a combo's box (its list closed) takes the row the box
  // shows, as taking it from the list does; then each key does what it
  // does anywhere (the default button; the next field).
  if ((enter || tab) && c.kind == CtrlKind::kCombo && !(k.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    if (QComboBox* box = ComboOfBox(watched)) impl.TakeComboRow(owner, id, box);
  // Multi-line edits take Enter only when their layout says so.
  // Combo boxes would keep it too (their edit field takes it as input).
  bool takesEnter = c.kind == CtrlKind::kEdit || c.kind == CtrlKind::kRich || c.kind == CtrlKind::kCombo;
  // An open drop-down list takes Enter and Escape itself (they close it).
  if (c.kind == CtrlKind::kCombo && dynamic_cast<QAbstractItemView*>(watched)) takesEnter = false;
  if (!takesEnter && (k.key() == Qt::Key_Escape) && c.kind == CtrlKind::kCombo) return false;
  if (enter && !(k.modifiers() & Qt::AltModifier) && takesEnter && !c.Has("wantreturn")) {
    impl.HandleEnter();
    return true;
  }
  if (k.key() == Qt::Key_Escape && (c.kind == CtrlKind::kEdit || c.kind == CtrlKind::kRich)) {
    impl.HandleEscape();
    return true;
  }
  const int ch = CharOf(k);
  return ch && DialogAccess::Char(*owner, id, ch);
}

bool Usable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

}  // namespace

QComboBox* ComboOfList(QObject* watched) {
  auto* view = dynamic_cast<QAbstractItemView*>(watched);
  if (!view) return nullptr;
  for (QWidget* p = view->parentWidget(); p; p = p->parentWidget())
    if (auto* c = dynamic_cast<QComboBox*>(p)) return c->view() == view ? c : nullptr;
  return nullptr;
}

DialogWidget::DialogWidget(Dialog* o, QWidget* parent) : QDialog(parent), owner(o) {}

bool DialogWidget::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) DialogAccess::Activate(*owner, true);
  if (e->type() == QEvent::WindowDeactivate) DialogAccess::Activate(*owner, false);
  // The dialog's own mnemonic rules decide Alt+letter, not the toolkit's
  // button shortcuts (which know no labels and click a button only later).
  if (e->type() == QEvent::ShortcutOverride && IsAltLetter(*static_cast<QKeyEvent*>(e)) &&
      DialogAccess::Get(*owner)->TakesAltKey(static_cast<QKeyEvent*>(e)->key())) {
    e->accept();
    return true;
  }
  return QDialog::event(e);
}

void DialogWidget::contextMenuEvent(QContextMenuEvent* e) {
  if (!ShowSystemMenu(owner, e->globalPos())) QDialog::contextMenuEvent(e);
}

void DialogWidget::keyPressEvent(QKeyEvent* e) {
  Dialog::Impl* impl = DialogAccess::Get(*owner);
  if (e->modifiers() & Qt::AltModifier) {
    if (IsAltLetter(*e) && impl->HandleAltKey(e->key())) return;
    QWidget::keyPressEvent(e);
    return;
  }
  if (e->key() == Qt::Key_F1 && (e->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier &&
      DialogAccess::HelpKey(*owner))
    return;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      impl->HandleEnter();
      return;
    case Qt::Key_Escape:
      impl->HandleEscape();
      return;
    default:
      QWidget::keyPressEvent(e);  // ignored: nothing else is the dialog's
  }
}

void DialogWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  std::unique_ptr<DC> dc = MakeDC(&painter);
  DialogAccess::Paint(*owner, *dc);
}

void DialogWidget::closeEvent(QCloseEvent* e) {
  // The close box counts as Cancel; the dialog decides whether it ends.
  e->ignore();
  DialogAccess::Get(*owner)->HandleEscape();
}

void DialogWidget::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  DialogAccess::Size(*owner, width(), height());
}

void DialogWidget::reject() { DialogAccess::Get(*owner)->HandleEscape(); }

bool DialogWidget::eventFilter(QObject* watched, QEvent* e) {
  Dialog::Impl* impl = DialogAccess::Get(*owner);
  // Percent columns share the area the rows are drawn in, which shrinks when
  // a vertical scroll bar comes and grows when it goes.
  if (e->type() == QEvent::Resize) {
    auto* view = dynamic_cast<QTableView*>(watched->parent());
    if (view && view->viewport() == watched) {
      auto viewId = impl->ids.find(view);
      if (viewId != impl->ids.end()) impl->ApplyColumnWidths(viewId->second);
      return false;
    }
  }
  auto id = impl->ids.find(watched);
  if (id == impl->ids.end()) return false;
  const CtrlTemplate* c = owner->Template().Find(id->second);
  switch (e->type()) {
    case QEvent::Show:
      if (QComboBox* combo = ComboOfList(watched)) combo->setProperty(kOpenRow, combo->currentIndex());
      break;
    case QEvent::ShortcutOverride:
      if (IsAltLetter(*static_cast<QKeyEvent*>(e)) && impl->TakesAltKey(static_cast<QKeyEvent*>(e)->key())) {
        e->accept();
        return true;
      }
      break;
    case QEvent::FocusIn:
      FocusGained(owner, *impl, watched, id->second, *c);
      break;
    case QEvent::FocusOut:
      FocusLost(owner, *impl, watched, id->second, *c, *static_cast<QFocusEvent*>(e));
      break;
    case QEvent::KeyPress:
      return ControlKey(owner, *impl, watched, id->second, *c, *static_cast<QKeyEvent*>(e));
    case QEvent::MouseButtonRelease:
      // Edits report a click as buttons do (fields that toggle on a click).
      if (c->kind == CtrlKind::kEdit && owner->IsEnabled(id->second)) impl->Notify(owner, id->second, kBnClicked);
      break;
    default:
      break;
  }
  return false;
}

// ---- the dialog's key rules

void Dialog::Impl::Notify(Dialog* owner, int id, int code) {
  QPointer<DialogWidget> guard = widget;
  DialogAccess::Command(*owner, id, code);
  (void)guard;
}

void Dialog::Impl::CommitComboList(Dialog* owner, int id, QComboBox* combo, bool taken) {
  if (combo->view()->isVisible()) combo->hidePopup();
  const int shown = combo->currentIndex();
  const QVariant opened = combo->property(kOpenRow);
  const bool changed = shown >= 0 && !(opened.isValid() && opened.toInt() == shown);
  if (changed) {
    combo->setProperty(kOpenRow, shown);
    if (!silent) Notify(owner, id, kSelChange);
  }
  if (changed || taken) TakeComboRow(owner, id, combo);
}

void Dialog::Impl::TakeComboRow(Dialog* owner, int id, QComboBox* combo) {
  const int row = combo->currentIndex();
  // An edit field holding other text than its row's shows no row.
  if (silent || row < 0 || (combo->isEditable() && combo->currentText() != combo->itemText(row))) return;
  Notify(owner, id, kCbnSelEndOk);
}

void Dialog::Impl::HandleEnter() {
  if (!widget) return;
  Dialog* owner = widget->owner;
  // A focused push button is pressed itself; otherwise the default button.
  QWidget* focus = QApplication::focusWidget();
  auto it = focus ? ids.find(focus) : ids.end();
  if (it != ids.end()) {
    const CtrlTemplate* c = owner->Template().Find(it->second);
    if (c && c->kind == CtrlKind::kButton && focus->isEnabled()) {
      Notify(owner, it->second, kBnClicked);
      return;
    }
  }
  int def = defId ? defId : kIdOk;
  auto button = controls.find(def);
  if (button != controls.end() && !button->second->isEnabled()) {
    QApplication::beep();
    return;
  }
  Notify(owner, def, kBnClicked);
}

void Dialog::Impl::HandleEscape() {
  if (!widget) return;
  auto button = controls.find(kIdCancel);
  if (button != controls.end() && !button->second->isEnabled()) return;
  Notify(widget->owner, kIdCancel, kBnClicked);
}

const std::string& Dialog::Impl::LabelOf(const CtrlTemplate& c) const {
  auto changed = labels.find(c.id);
  return c.id != -1 && changed != labels.end() ? changed->second : c.label;
}

bool Dialog::Impl::TakesAltKey(int key) const {
  if (!widget) return false;
  if (!tools.empty()) return true;  // the window's OnAltKey may press a tool
  for (const CtrlTemplate& c : widget->owner->Template().controls)
    if (MnemonicOf(LabelOf(c)) == key) return true;
  return false;
}

bool Dialog::Impl::HandleAltKey(int key) {
  return widget && (HandleMnemonic(key) || DialogAccess::AltKey(*widget->owner, key));
}

bool Dialog::Impl::HandleMnemonic(int key) {
  if (!widget) return false;
  const std::vector<CtrlTemplate>& all = widget->owner->Template().controls;
  const int n = int(all.size());
  // Searching starts after the focused control, so that a letter two labels
  // share reaches the second one on the second press.
  int start = 0;
  if (QWidget* focus = QApplication::focusWidget()) {
    auto it = ids.find(focus);
    for (int i = 0; it != ids.end() && i < n; ++i)
      if (all[size_t(i)].id == it->second) start = i + 1;
  }
  for (int k = 0; k < n; ++k) {
    const int i = (start + k) % n;
    const CtrlTemplate& c = all[size_t(i)];
    if (MnemonicOf(LabelOf(c)) != key) continue;
    if (c.kind == CtrlKind::kButton || c.kind == CtrlKind::kCheck || c.kind == CtrlKind::kRadio) {
      auto w = controls.find(c.id);
      auto* button = w == controls.end() ? nullptr : dynamic_cast<QAbstractButton*>(w->second);
      if (!Usable(button)) continue;
      button->setFocus(Qt::ShortcutFocusReason);
      button->click();
      return true;
    }
    if (c.kind != CtrlKind::kStatic && c.kind != CtrlKind::kGroup) continue;
    // A hidden or disabled label stands for a field that cannot be reached.
    if (c.id != -1) {
      auto self = controls.find(c.id);
      if (self != controls.end() && !Usable(self->second)) continue;
    }
    // A label's field is the first control after it that shows; while that
    // field is disabled the key reaches nothing (not the field after it).
    const int field = LabelledField(i);
    auto fieldWidget = field >= 0 ? controls.find(all[size_t(field)].id) : controls.end();
    if (c.kind == CtrlKind::kStatic && fieldWidget != controls.end() && IsTabStop(all[size_t(field)]) &&
        !Usable(fieldWidget->second))
      continue;
    for (int j = i + 1; j < n; ++j) {
      const CtrlTemplate& next = all[size_t(j)];
      auto w = controls.find(next.id);
      if (next.id == -1 || w == controls.end() || !IsTabStop(next) || !Usable(w->second)) continue;
      w->second->setFocus(Qt::ShortcutFocusReason);
      // The field's text selected, so that typing replaces it (also when the
      // field had the focus already).
      if (auto* edit = dynamic_cast<QLineEdit*>(w->second)) edit->selectAll();
      return true;
    }
  }
  return false;
}

int Dialog::Impl::LabelledField(int label) const {
  const std::vector<CtrlTemplate>& all = widget->owner->Template().controls;
  for (int j = label + 1; j < int(all.size()); ++j) {
    const int id = all[size_t(j)].id;
    if (id == -1) return j;  // a fixed text always shows
    auto w = controls.find(id);
    if (w != controls.end() && w->second->isVisible()) return j;
  }
  return -1;
}

std::vector<std::string> Dialog::Impl::AccessKeyFaults() const {
  std::vector<std::string> faults;
  if (!widget) return faults;
  const std::vector<CtrlTemplate>& all = widget->owner->Template().controls;
  const int n = int(all.size());
  auto widgetOf = [this](int id) -> QWidget* {
    auto w = id == -1 ? controls.end() : controls.find(id);
    return w == controls.end() ? nullptr : w->second;
  };
  auto named = [](const CtrlTemplate& c, const std::string& label) {
    return "\"" + label + "\" (control " + std::to_string(c.id) + ")";
  };
  std::map<int, std::string> taken;  // key -> the usable label that has it
  for (int i = 0; i < n; ++i) {
    const CtrlTemplate& c = all[size_t(i)];
    const std::string& label = LabelOf(c);
    const int key = MnemonicOf(label);
    if (!key) continue;
    QWidget* self = widgetOf(c.id);
    const bool pressed = c.kind == CtrlKind::kButton || c.kind == CtrlKind::kCheck || c.kind == CtrlKind::kRadio;
    if (pressed) {
      if (!Usable(self)) continue;
    } else if (c.kind == CtrlKind::kStatic || c.kind == CtrlKind::kGroup) {
      if (self && !Usable(self)) continue;
      // Where Alt takes the focus (as HandleMnemonic does) and, for a label,
      // the field it stands before. A label of a disabled field reaches
      // nothing, as its field cannot be used: no fault, and no key taken.
      const int labelled = LabelledField(i);
      if (c.kind == CtrlKind::kStatic && labelled >= 0 && IsTabStop(all[size_t(labelled)]) &&
          widgetOf(all[size_t(labelled)].id) && !Usable(widgetOf(all[size_t(labelled)].id)))
        continue;
      int reached = -1;
      for (int j = i + 1; j < n && reached < 0; ++j) {
        const CtrlTemplate& next = all[size_t(j)];
        QWidget* w = widgetOf(next.id);
        if (w && IsTabStop(next) && Usable(w)) reached = j;
      }
      if (reached < 0) {
        faults.push_back(named(c, label) + ": Alt+" + char(key) + " reaches no field");
        continue;
      }
      if (c.kind == CtrlKind::kStatic && labelled != reached) {
        faults.push_back(named(c, label) + ": Alt+" + char(key) + " reaches control " +
                         std::to_string(all[size_t(reached)].id) + ", not the read-only control " +
                         std::to_string(all[size_t(labelled)].id) + " it labels");
      }
    } else {
      continue;
    }
    auto [at, fresh] = taken.emplace(key, label);
    if (!fresh)
      faults.push_back("\"" + at->second + "\" and " + named(c, label) + " share Alt+" + char(key));
  }
  return faults;
}

}  // namespace ui
