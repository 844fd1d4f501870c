// Controls for the program's own edit and list classes: character handlers,
// edit selections, drop-down lists, bulk fills, caret rows and control timers.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QListWidget>
#include <QStandardItemModel>
#include <QStringList>
#include <QTableView>
#include <QTimer>

#include "platform/ui/app.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/text_qt.h"

namespace ui {
namespace {

// A combo box has a line edit only while it is editable, so the result may be null even for a
// combo. Callers turn null into a ControlError.
QLineEdit* LineEditOf(QWidget* w) {
  if (auto* e = dynamic_cast<QLineEdit*>(w)) return e;
  if (auto* c = dynamic_cast<QComboBox*>(w)) return c->lineEdit();
  return nullptr;
}

}  // namespace

// The control must exist already. One handler is kept per control, so a second call replaces the
// first.
void Dialog::OnChar(int id, std::function<bool(int ch)> handler) {
  if (!HasControl(id))
    throw ControlError("OnChar: dialog " + std::to_string(templateId_) + " has no control " + std::to_string(id));
  charHandlers_[id] = std::move(handler);
}

// Keeps one check per control under the same rules as OnChar: an unknown id throws, and a later
// check takes the place of the earlier.
void Dialog::OnEditedText(int id, std::function<bool(const std::string& text)> accept) {
  if (!HasControl(id))
    throw ControlError("OnEditedText: dialog " + std::to_string(templateId_) + " has no control " + std::to_string(id));
  editChecks_[id] = std::move(accept);
}

// Starts a repeating timer. Using a timerId again replaces the running timer, with both its
// interval and its callback; without a window the call does nothing.
void Dialog::SetTimer(int timerId, int milliseconds, std::function<void()> tick) {
  if (!HasWindow()) return;
  // A reference into the map: a new id yields a null slot, which makes the delete below harmless,
  // and the new timer is stored straight through it.
  QTimer*& t = impl_->timers[timerId];
  delete t;
  t = new QTimer(impl_->widget);
  QObject::connect(t, &QTimer::timeout, impl_->widget, [tick = std::move(tick)] { tick(); });
  // Negative intervals become 0, which makes the timer fire whenever the event loop has no other
  // events waiting.
  t->start(std::max(0, milliseconds));
}

// A negative or too large position means the end of the text, and reversed ends are swapped. With
// 5 characters, (0, -1) selects all, (-1, -1) puts the caret at 5 and (4, 2) selects 2 to 4.
void Dialog::SetEditSel(int id, int start, int end) {
  QWidget* w = ControlOf(impl_.get(), template_, id, "SetEditSel");
  if (auto* p = dynamic_cast<QPlainTextEdit*>(w)) {
    // Multi-line edits: positions count characters, a line break is one.
    int length = int(p->toPlainText().size());
    if (start < 0 || start > length) start = length;
    if (end < 0 || end > length) end = length;
    if (end < start) std::swap(start, end);
    QTextCursor cursor = p->textCursor();
    // The first call drops the old selection and sets the anchor; the second moves only the caret.
    // textCursor() returned a copy, so nothing shows until setTextCursor.
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    p->setTextCursor(cursor);
    return;
  }
  QLineEdit* e = LineEditOf(w);
  if (!e) throw ControlError("SetEditSel: control " + std::to_string(id) + " has no edit field");
  int length = int(e->text().size());
  if (start < 0 || start > length) start = length;
  if (end < 0 || end > length) end = length;
  if (end < start) std::swap(start, end);
  e->setSelection(start, end - start);
  // An empty range selects nothing, so the caret is placed by its own call.
  if (start == end) e->setCursorPosition(start);
}

// The smaller position comes back in start, whichever way the selection was made. Without a
// selection both values are the caret position.
void Dialog::GetEditSel(int id, int& start, int& end) const {
  QWidget* w = ControlOf(impl_.get(), template_, id, "GetEditSel");
  if (auto* p = dynamic_cast<QPlainTextEdit*>(w)) {
    start = p->textCursor().selectionStart();
    end = p->textCursor().selectionEnd();
    return;
  }
  QLineEdit* e = LineEditOf(w);
  if (!e) throw ControlError("GetEditSel: control " + std::to_string(id) + " has no edit field");
  if (e->hasSelectedText()) {
    start = e->selectionStart();
    end = e->selectionEnd();
  } else {
    start = end = e->cursorPosition();
  }
}

void Dialog::ShowDropDown(int id, bool show) {
  auto* c = dynamic_cast<QComboBox*>(ControlOf(impl_.get(), template_, id, "ShowDropDown"));
  if (!c) throw ControlError("ShowDropDown: control " + std::to_string(id) + " is not a combo box");
  // Asking for the state the list is already in does nothing.
  if (show && !IsDroppedDown(id)) c->showPopup();
  if (!show && IsDroppedDown(id)) c->hidePopup();
}

bool Dialog::IsDroppedDown(int id) const {
  auto* c = dynamic_cast<QComboBox*>(ControlOf(impl_.get(), template_, id, "IsDroppedDown"));
  if (!c) throw ControlError("IsDroppedDown: control " + std::to_string(id) + " is not a combo box");
  return c->view() && c->view()->isVisible();
}

// Replaces all entries of a combo or list box. The data counts only if it has one value per text:
// three texts with two values store 0 for all three.
void Dialog::SetStrings(int id, const std::vector<std::string>& texts, const std::vector<int64_t>& data) {
  QWidget* w = ControlOf(impl_.get(), template_, id, "SetStrings");
  Silent s(impl_->silent);
  bool withData = data.size() == texts.size();
  if (auto* c = dynamic_cast<QComboBox*>(w)) {
    // One model built aside and handed over: a combo inserting item by item
    // takes far longer for thousands of names.
    auto* model = new QStandardItemModel(int(texts.size()), 1, c);
    for (size_t i = 0; i < texts.size(); ++i) {
      auto* item = new QStandardItem(Q(texts[i]));
      // Stored as qlonglong, a 64-bit type QVariant holds natively, whatever int64_t is on the
      // platform.
      item->setData(QVariant::fromValue<qlonglong>(withData ? data[i] : 0), Qt::UserRole);
      model->setItem(int(i), 0, item);
    }
    c->setModel(model);  // deletes the combo's previous model, which it owned
    // A combo picks its first usable row when given a model; this leaves nothing chosen.
    c->setCurrentIndex(-1);
    return;
  }
  auto* l = dynamic_cast<QListWidget*>(w);
  if (!l) throw ControlError("SetStrings: control " + std::to_string(id) + " is not a combo or list box");
  l->setUpdatesEnabled(false);
  l->clear();
  QStringList list;
  list.reserve(qsizetype(texts.size()));
  for (const std::string& t : texts) list.append(Q(t));
  // addItems takes texts only, so the data follows in a second pass. The list was cleared first,
  // so its count matches texts and the data index stays in range.
  l->addItems(list);
  for (int i = 0; i < l->count(); ++i)
    l->item(i)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(withData ? data[size_t(i)] : 0));
  l->setUpdatesEnabled(true);
}

void Dialog::SetCaretIndex(int id, int index) {
  auto* l = dynamic_cast<QListWidget*>(ControlOf(impl_.get(), template_, id, "SetCaretIndex"));
  if (!l) throw ControlError("SetCaretIndex: control " + std::to_string(id) + " is not a list box");
  if (index < 0 || index >= l->count()) return;
  Silent s(impl_->silent);
  // NoUpdate moves the caret row alone; the selected rows stay as they are.
  l->selectionModel()->setCurrentIndex(l->model()->index(index, 0), QItemSelectionModel::NoUpdate);
  l->scrollToItem(l->item(index));
}

// Gives -1 when no row has the caret.
int Dialog::GetCaretIndex(int id) const {
  auto* l = dynamic_cast<QListWidget*>(ControlOf(impl_.get(), template_, id, "GetCaretIndex"));
  if (!l) throw ControlError("GetCaretIndex: control " + std::to_string(id) + " is not a list box");
  return l->currentRow();
}

void Dialog::DeleteColumns(int id) {
  auto* v = dynamic_cast<QTableView*>(ControlOf(impl_.get(), template_, id, "DeleteColumns"));
  if (!v) throw ControlError("DeleteColumns: control " + std::to_string(id) + " is not a list view");
  RowModel* m = impl_->models[id];
  Silent s(impl_->silent);
  // The columns are cleared inside Reset, not before it, because a view must not see its model's
  // structure change outside a reset. The rows are not touched here.
  m->Reset([&] { m->columns.clear(); });
}

}  // namespace ui
