// Operations on a dialog's controls by id.
#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>

#include "platform/ui/app.h"
#include "platform/ui/dc_qt.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_parts.h"
#include "platform/ui/dialog_qt.h"

namespace ui {
namespace {

// Casts the widget `w` to the toolkit class an operation needs. A null widget or one of another
// class ends in a ControlError that names the operation `what`, so callers use the result without
// a null check.
template <typename T>
T* As(QWidget* w, const DlgTemplate& t, int id, const char* what) {
  auto* typed = dynamic_cast<T*>(w);
  if (!typed)
    throw ControlError(std::string(what) + ": control " + std::to_string(id) + " of dialog " + std::to_string(t.id) +
                       " is not of that kind");
  return typed;
}

}  // namespace

// ---- row model of list views

int RowModel::rowCount(const QModelIndex& parent) const {
  // The toolkit asks with a valid parent for the children of a cell. A flat list has none, and any
  // other answer would describe a tree.
  if (parent.isValid()) return 0;
  // Once a cell source is set, the stored rows no longer count: the number comes from
  // virtualCount, which SetRowCount sets.
  return source ? virtualCount : int(rows.size());
}
int RowModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns.size()); }
// The one way to a cell's text, for painting (data) as for GetCell. Anything out of range is an
// empty text rather than an error, so a stored row may have fewer cells than there are columns:
// with two cells in a list of three columns, the third shows blank. For virtual rows only the row
// is checked here; the source gets the column as it came.
std::string RowModel::Cell(int row, int col) const {
  if (source) return row >= 0 && row < virtualCount ? source(row, col) : std::string();
  if (row < 0 || row >= int(rows.size()) || col < 0 || col >= int(rows[size_t(row)].size())) return std::string();
  return rows[size_t(row)][size_t(col)];
}
// Nothing is cached: the view asks again whenever it paints, and for virtual rows each request for
// a text calls the source. A slow source therefore slows scrolling and repainting.
QVariant RowModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  if (role == Qt::DisplayRole) return Q(Cell(index.row(), index.column()));
  // The answer to this role replaces the whole alignment, so the vertical centring has to be given
  // together with left or right.
  if (role == Qt::TextAlignmentRole && size_t(index.column()) < columns.size())
    return int((columns[size_t(index.column())].right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  return QVariant();
}
// Only the horizontal header has titles. Its alignment follows the column's flag, so a title
// stands over its cells.
QVariant RowModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || section < 0 || size_t(section) >= columns.size()) return QVariant();
  if (role == Qt::DisplayRole) return columns[size_t(section)].title;
  if (role == Qt::TextAlignmentRole)
    return int((columns[size_t(section)].right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  return QVariant();
}

// Sets all the column widths anew from the width the view has now. AddColumn and AddColumnChars
// call it after each new column, because one more percentage can change the share of every column
// before it.
void Dialog::Impl::ApplyColumnWidths(int id) {
  auto* view = dynamic_cast<QTableView*>(controls[id]);
  RowModel* m = models[id];
  if (!view || !m) return;
  int width = view->viewport()->width();
  const int average = view->fontMetrics().averageCharWidth();
  // Percents that add up past 100 share the width in proportion: the list
  // has no horizontal scroll bar to reach columns beyond its edge.
  int total = 0;
  // A column measured in characters has no percentage and takes no part in the sum.
  for (const RowModel::Column& c : m->columns)
    if (c.chars <= 0) total += c.percent;
  // Sums below 100 are measured against 100 and leave the rest of the width free. In a view 600
  // wide, columns of 60 and 60 make whole 120 and get 600 * 60 / 120 = 300 each; columns of 30 and
  // 30 keep whole at 100, get 180 each and leave 240 unused.
  const int whole = std::max(total, 100);
  for (size_t i = 0; i < m->columns.size(); ++i) {
    const RowModel::Column& c = m->columns[i];
    // A character count above zero wins over the percentage. The division drops fractions, so
    // percentage columns may end a few pixels short of the edge but not beyond their share.
    view->setColumnWidth(int(i), c.chars > 0 ? c.chars * average : width * c.percent / whole);
  }
}

// ---- every kind

// The label of a static control (a scrolling one holds it in its area).
QLabel* StaticLabel(QWidget* w) {
  // Null means that the control is no static text; callers use the result as that test, so it must
  // not throw here.
  if (auto* l = dynamic_cast<QLabel*>(w)) return l;
  if (auto* area = dynamic_cast<QScrollArea*>(w)) return dynamic_cast<QLabel*>(area->widget());
  return nullptr;
}

// The common way from an id to its widget for the operations below. Without a window it still
// tells two mistakes apart: an id the template does not have, and a call made while the dialog has
// no window.
QWidget* Find(const Dialog::Impl* impl, const DlgTemplate& t, int id, const char* what) {
  if (!impl) {
    if (!t.Find(id))
      throw ControlError(std::string(what) + ": dialog " + std::to_string(t.id) + " has no control " + std::to_string(id));
    throw ControlError(std::string(what) + ": dialog " + std::to_string(t.id) + " has no window");
  }
  return impl->Ctrl(t, id, what);
}

// Answered from the template alone, so it works without a window too. An unknown id throws, so
// code that walks a range of ids asks HasControl first.
CtrlKind Dialog::KindOf(int id) const {
  const CtrlTemplate* c = template_.Find(id);
  if (!c) throw ControlError("KindOf: dialog " + std::to_string(templateId_) + " has no control " + std::to_string(id));
  return c->kind;
}

namespace {

// `text` as rich text for a label of font `fm`: each line a paragraph; one
// that begins with n blanks is indented by them, and its wrapped lines by
// two blanks more (a hanging indent).
QString HangingHtml(const QString& text, const QFontMetrics& fm) {
  // At least one pixel, so that a font reporting no width for a blank cannot make the indents
  // vanish.
  const int blank = std::max(1, fm.horizontalAdvance(QLatin1Char(' ')));
  QString html;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    qsizetype n = 0;
    while (n < line.size() && line[n] == QLatin1Char(' ')) ++n;
    const QString rest = line.mid(n);
    // With n = 3 and blanks of 4 pixels, hang is 8: the left margin becomes 12 + 8 = 20 and the
    // first line is pulled back by 8 to 12, just where three blanks end, while wrapped lines start
    // at 20. A line without leading blanks gets no hang and wraps flush left.
    const int hang = n > 0 ? 2 * blank : 0;
    // The text goes in with the last arg, so a "%1" inside it is not taken for a placeholder.
    // Escaping makes '<' and '&' show as characters, pre-wrap keeps runs of blanks within the
    // line, and the non-breaking space gives an empty line its height.
    html += QString("<p style=\"margin:0; margin-left:%1px; text-indent:%2px; white-space:pre-wrap\">%3</p>")
                .arg(int(n) * blank + hang)
                .arg(-hang)
                .arg(rest.isEmpty() ? QString("&nbsp;") : rest.toHtmlEscaped());
  }
  return html;
}

}  // namespace

// Shows markup but keeps the text as given in `labels` and the id in `hangingIds`. GetText relies
// on both to return the original, and TextHeight on the id to measure with the same markup. The
// state lasts until SetText is called for the control.
void Dialog::SetHangingText(int id, const std::string& text) {
  QWidget* w = Find(impl_.get(), template_, id, "SetHangingText");
  QLabel* l = StaticLabel(w);
  if (!l) throw ControlError("SetHangingText: control " + std::to_string(id) + " is no static text");
  Silent s(impl_->silent);
  impl_->labels[id] = text;
  impl_->hangingIds.insert(id);
  l->setTextFormat(Qt::RichText);
  l->setText(HangingHtml(Q(text), QFontMetrics(l->font())));
}

// Sets the text in the way the control's class calls for. Both kinds of multi-line edit take it as
// plain text, so markup in it appears literally. A control of a class not listed here, such as a
// list box, is left unchanged without an error.
void Dialog::SetText(int id, const std::string& text) {
  QWidget* w = Find(impl_.get(), template_, id, "SetText");
  Silent s(impl_->silent);
  if (dynamic_cast<QAbstractButton*>(w) || dynamic_cast<QGroupBox*>(w) || StaticLabel(w)) impl_->labels[id] = text;
  if (auto* e = dynamic_cast<QLineEdit*>(w)) e->setText(Q(text));
  else if (auto* p = dynamic_cast<QPlainTextEdit*>(w)) p->setPlainText(Q(text));
  else if (auto* r = dynamic_cast<QTextEdit*>(w)) r->setPlainText(Q(text));
  else if (auto* c = dynamic_cast<QComboBox*>(w)) {
    // A combo without an edit field can only show one of its items, so the text is looked up: the
    // whole text must match, in any case. When no item matches, findText gives -1 and the box
    // shows no selection.
    if (c->isEditable()) c->setEditText(Q(text));
    else c->setCurrentIndex(c->findText(Q(text), Qt::MatchFixedString));
  } else if (auto* b = dynamic_cast<QAbstractButton*>(w)) b->setText(Q(text));
  else if (auto* g = dynamic_cast<QGroupBox*>(w)) g->setTitle(Q(text));
  else if (auto* l = StaticLabel(w)) {
    // erase returns 1 only for a label that held hanging text. Its rich text format must go first,
    // or the new plain text would be read as markup.
    if (impl_->hangingIds.erase(id)) l->setTextFormat(Qt::AutoText);
    ShowLabel(l, Q(text));  // '&' marks a mnemonic unless doubled
  }
}

namespace {

// The text a control shows, as the toolkit holds it.
QString ShownText(QWidget* w) {
  // Reads the same classes that SetText writes. A control that has no such text gives an empty
  // one.
  if (auto* e = dynamic_cast<QLineEdit*>(w)) return e->text();
  if (auto* p = dynamic_cast<QPlainTextEdit*>(w)) return p->toPlainText();
  if (auto* r = dynamic_cast<QTextEdit*>(w)) return r->toPlainText();
  if (auto* c = dynamic_cast<QComboBox*>(w)) return c->currentText();
  if (auto* b = dynamic_cast<QAbstractButton*>(w)) return b->text();
  if (auto* g = dynamic_cast<QGroupBox*>(w)) return PlainLabel(g->title());
  if (auto* l = StaticLabel(w)) return l->text();
  return QString();
}

}  // namespace

std::string Dialog::GetText(int id) const {
  QWidget* w = Find(impl_.get(), template_, id, "GetText");
  if (impl_->hangingIds.count(id)) return impl_->labels.at(id);  // as given, not as marked up
  return S(ShownText(w));
}

// Measures how high `text` would be at the control's present width, without showing it. The width
// must therefore be final before the height is asked for.
int Dialog::TextHeight(int id, const std::string& text) const {
  QWidget* w = Find(impl_.get(), template_, id, "TextHeight");
  QLabel* l = StaticLabel(w);
  // In a scrolling static text the inner label carries the font that is drawn, while the width
  // below is still that of the outer control.
  QFontMetrics fm(l ? l->font() : w->font());
  if (l && impl_->hangingIds.count(id)) {
    // Font metrics know nothing of paragraph margins and hanging indents, so the same markup is
    // laid out in a document of its own. It needs the label's font, and its default margin has to
    // go, or the height would come out too large.
    QTextDocument doc;
    doc.setDefaultFont(l->font());
    doc.setDocumentMargin(0);
    doc.setHtml(HangingHtml(Q(text), fm));
    doc.setTextWidth(std::max(1, w->width()));
    // Rounded up, since a cut fraction of a pixel could clip the last line; the label's frame is
    // added for top and bottom.
    return int(std::ceil(doc.size().height())) + 2 * l->frameWidth();
  }
  // Only a label with word wrap off is measured unwrapped, where line breaks alone add height.
  // Every other control is measured as wrapping at its width.
  int flags = Qt::AlignLeft | Qt::AlignTop | ((l && !l->wordWrap()) ? 0 : Qt::TextWordWrap);
  QRect box = fm.boundingRect(QRect(0, 0, std::max(1, w->width()), 1 << 20), flags, Q(text));
  int frame = l ? 2 * l->frameWidth() : 0;
  return box.height() + frame;
}

void Dialog::Enable(int id, bool enable) { Find(impl_.get(), template_, id, "Enable")->setEnabled(enable); }
bool Dialog::IsEnabled(int id) const { return Find(impl_.get(), template_, id, "IsEnabled")->isEnabled(); }
void Dialog::Show(int id, bool show) { Find(impl_.get(), template_, id, "Show")->setVisible(show); }
// isHidden looks at the control's own state, so a control that is not hidden itself counts as
// visible even before its dialog is on screen.
bool Dialog::IsVisible(int id) const { return !Find(impl_.get(), template_, id, "IsVisible")->isHidden(); }
void Dialog::SetFocus(int id) { Find(impl_.get(), template_, id, "SetFocus")->setFocus(Qt::OtherFocusReason); }

int Dialog::FocusId() const {
  if (!HasWindow()) return -1;
  // The focus may sit in an inner widget, such as the edit field of a combo, so the search climbs
  // through the parents to the first widget with an id. It stops at the dialog's own widget, or at
  // the top when the focus is in another window.
  for (QWidget* w = QApplication::focusWidget(); w && w != impl_->widget; w = w->parentWidget()) {
    auto it = impl_->ids.find(w);
    if (it != impl_->ids.end()) return it->second;
  }
  return -1;
}

bool Dialog::FocusInCombo() const {
  int id = FocusId();
  // The -1 must be ruled out first, as KindOf throws for an id the template lacks.
  return id != -1 && KindOf(id) == CtrlKind::kCombo;
}

// Moves the focus as Tab does, or as Shift+Tab does with `previous`. When no other control can
// take the focus, it stays where it is.
void Dialog::NextDlgCtrl(bool previous) {
  if (!HasWindow()) return;
  QWidget* from = QApplication::focusWidget();
  // With no focus, or with the focus in another window, the walk starts at the dialog itself.
  if (!from || from->window() != impl_->widget) from = impl_->widget;
  auto start = impl_->ids.find(from);
  // -2 stands for a start that is no control, so that the first suitable control is accepted.
  const int fromId = start == impl_->ids.end() ? -2 : start->second;  // a combo and its edit field are one control
  QWidget* w = from;
  // The focus chain is a ring, so reaching `from` again means everything was tried. The count only
  // bounds the walk.
  for (int guard = 0; guard < 1000; ++guard) {
    w = previous ? w->previousInFocusChain() : w->nextInFocusChain();
    if (!w || w == from) return;
    auto it = impl_->ids.find(w);
    if (it != impl_->ids.end() && it->second != fromId && w->isVisible() && w->isEnabled() &&
        (w->focusPolicy() & Qt::TabFocus)) {
      // The reason tells the control how it was reached; a line edit, for one, selects its whole
      // text when entered by Tab.
      w->setFocus(previous ? Qt::BacktabFocusReason : Qt::TabFocusReason);
      return;
    }
  }
}

Rect Dialog::CtrlRect(int id) const {
  QRect g = Find(impl_.get(), template_, id, "CtrlRect")->geometry();
  // Right and bottom lie one past the last pixel: left 10 and width 50 give right 60, where
  // QRect::right() would say 59. MoveCtrl takes the same form, so a rectangle read here can be
  // handed back unchanged.
  return Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}
void Dialog::MoveCtrl(int id, const Rect& r) { Find(impl_.get(), template_, id, "MoveCtrl")->setGeometry(r.left, r.top, r.Width(), r.Height()); }

void Dialog::SetLimit(int id, int chars) {
  QWidget* w = Find(impl_.get(), template_, id, "SetLimit");
  // Zero or less lifts the limit by going back to 32767, the line edit's own default. A text
  // already longer than the new limit is cut to it.
  if (auto* e = dynamic_cast<QLineEdit*>(w)) e->setMaxLength(chars > 0 ? chars : 32767);
  else if (auto* c = dynamic_cast<QComboBox*>(w); c && c->lineEdit()) c->lineEdit()->setMaxLength(chars > 0 ? chars : 32767);
}

void Dialog::SetReadOnly(int id, bool readOnly) {
  QWidget* w = Find(impl_.get(), template_, id, "SetReadOnly");
  if (auto* e = dynamic_cast<QLineEdit*>(w)) e->setReadOnly(readOnly);
  else if (auto* p = dynamic_cast<QPlainTextEdit*>(w)) p->setReadOnly(readOnly);
  else if (auto* r = dynamic_cast<QTextEdit*>(w)) r->setReadOnly(readOnly);
}

// ---- buttons

void Dialog::SetCheck(int id, int state) {
  auto* b = As<QAbstractButton>(Find(impl_.get(), template_, id, "SetCheck"), template_, id, "SetCheck");
  if (auto* rb = dynamic_cast<QRadioButton*>(b); rb && !state && rb->group()) {
    // An exclusive group refuses to clear its checked button directly.
    rb->group()->setExclusive(false);
    // Afterwards the group may have no checked button at all. It is made exclusive again at once,
    // so that the next check clears the others as usual.
    rb->setChecked(false);
    rb->group()->setExclusive(true);
    return;
  }
  b->setChecked(state != 0);
}
void Dialog::SetPushed(int id, bool pushed) {
  auto* b = As<QPushButton>(Find(impl_.get(), template_, id, "SetPushed"), template_, id, "SetPushed");
  // A plain push button ignores setChecked, so it is made checkable first. It stays so, and
  // GetCheck then reports whether it is pushed.
  b->setCheckable(true);
  b->setChecked(pushed);
}
int Dialog::GetCheck(int id) const {
  return As<QAbstractButton>(Find(impl_.get(), template_, id, "GetCheck"), template_, id, "GetCheck")->isChecked() ? 1 : 0;
}
// Gaps in the range and controls of other kinds are passed over. An `id` outside the range, such
// as 0, clears every radio button in it.
void Dialog::CheckRadio(int first, int last, int id) {
  for (int i = first; i <= last; ++i)
    if (HasControl(i) && KindOf(i) == CtrlKind::kRadio) SetCheck(i, i == id);
}
// The lowest checked id in the range, or 0 when none is checked.
int Dialog::GetCheckedRadio(int first, int last) const {
  for (int i = first; i <= last; ++i)
    if (HasControl(i) && KindOf(i) == CtrlKind::kRadio && GetCheck(i)) return i;
  return 0;
}
// Takes the default mark from every other push button, so that at most one has it. The id is kept
// even when it belongs to no push button, and GetDefId returns it then as well.
void Dialog::SetDefId(int id) {
  if (!impl_) return;
  for (auto& [cid, w] : impl_->controls)
    if (auto* b = dynamic_cast<QPushButton*>(w)) b->setDefault(cid == id);
  impl_->defId = id;
}
int Dialog::GetDefId() const { return impl_ && impl_->defId ? impl_->defId : kIdOk; }

// ---- combo boxes and list boxes

void Dialog::SetTextUtf8(int id, const std::string& utf8) {
  // The counterpart of SetText for text that is already UTF-8: it skips the conversion from the
  // stored code page, and `labels` keeps the UTF-8 bytes. Line edits, buttons and static texts are
  // set; GetTextUtf8 reads the same three.
  QWidget* w = Find(impl_.get(), template_, id, "SetTextUtf8");
  Silent s(impl_->silent);
  const QString q = QString::fromStdString(utf8);
  impl_->utf8Ids.insert(id);
  if (dynamic_cast<QAbstractButton*>(w) || StaticLabel(w)) impl_->labels[id] = utf8;
  if (auto* e = dynamic_cast<QLineEdit*>(w)) e->setText(q);
  else if (auto* b = dynamic_cast<QAbstractButton*>(w)) b->setText(q);
  else if (auto* l = StaticLabel(w)) l->setText(q);
}

uint32_t Dialog::RefusedChar() const { return impl_ ? impl_->refusedChar : 0; }

std::string Dialog::GetTextUtf8(int id) const {
  QWidget* w = Find(impl_.get(), template_, id, "GetTextUtf8");
  if (auto* e = dynamic_cast<QLineEdit*>(w)) return e->text().toStdString();
  if (auto* b = dynamic_cast<QAbstractButton*>(w)) return b->text().toStdString();
  if (auto* l = StaticLabel(w)) return l->text().toStdString();
  return std::string();
}

// Appends at the end of a list box, whatever its "sort" option says; a combo box throws. The list
// owns the new item.
int Dialog::AddStringUtf8(int id, const std::string& utf8) {
  auto* l = As<QListWidget>(Find(impl_.get(), template_, id, "AddStringUtf8"), template_, id, "AddStringUtf8");
  Silent s(impl_->silent);
  auto* item = new QListWidgetItem(QString::fromStdString(utf8));
  item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(0));
  l->addItem(item);
  return l->count() - 1;
}

// Returns the index where the text landed, which in a sorted list need not be the last. Items
// behind it move up by one, so indexes a caller noted earlier may no longer fit.
int Dialog::AddString(int id, const std::string& text) {
  QWidget* w = Find(impl_.get(), template_, id, "AddString");
  Silent s(impl_->silent);
  bool sorted = template_.Find(id)->Has("sort");
  QString q = Q(text);
  // Finds the place by walking past every item that is not greater, ignoring case, which needs a
  // list already in order. Equal texts go behind those present: "b" added to "a", "B", "c" lands
  // at 2.
  auto position = [&](int count, auto textAt) {
    if (!sorted) return count;
    int i = 0;
    while (i < count && QString::compare(textAt(i), q, Qt::CaseInsensitive) <= 0) ++i;
    return i;
  };
  if (auto* c = dynamic_cast<QComboBox*>(w)) {
    int at = position(c->count(), [c](int i) { return c->itemText(i); });
    // Kept before the insertion, since a combo selects the first item it is given and puts that
    // item's text in its edit field.
    QString text = c->currentText();
    c->insertItem(at, q, QVariant::fromValue<qlonglong>(0));
    // Adding an item never selects it, nor changes a combo's edit text.
    if (c->count() == 1) {
      // The selection goes first and the text after it, because dropping the selection also
      // empties the edit field.
      c->setCurrentIndex(-1);
      if (c->isEditable()) c->setEditText(text);
    }
    return at;
  }
  auto* l = As<QListWidget>(w, template_, id, "AddString");
  int at = position(l->count(), [l](int i) { return l->item(i)->text(); });
  auto* item = new QListWidgetItem(q);
  item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(0));
  l->insertItem(at, item);
  return at;
}

int Dialog::InsertString(int id, int index, const std::string& text) {
  QWidget* w = Find(impl_.get(), template_, id, "InsertString");
  Silent s(impl_->silent);
  if (auto* c = dynamic_cast<QComboBox*>(w)) {
    // An index below zero or past the end appends. The "sort" option plays no part here: the
    // caller decides the place.
    int at = index < 0 || index > c->count() ? c->count() : index;
    c->insertItem(at, Q(text), QVariant::fromValue<qlonglong>(0));
    return at;
  }
  auto* l = As<QListWidget>(w, template_, id, "InsertString");
  int at = index < 0 || index > l->count() ? l->count() : index;
  auto* item = new QListWidgetItem(Q(text));
  item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(0));
  l->insertItem(at, item);
  return at;
}

void Dialog::DeleteString(int id, int index) {
  QWidget* w = Find(impl_.get(), template_, id, "DeleteString");
  Silent s(impl_->silent);
  // takeItem hands the item over to the caller, who must delete it. For an index out of range it
  // gives null, and deleting null does nothing.
  if (auto* c = dynamic_cast<QComboBox*>(w)) c->removeItem(index);
  else delete As<QListWidget>(w, template_, id, "DeleteString")->takeItem(index);
}

void Dialog::ResetContent(int id) {
  QWidget* w = Find(impl_.get(), template_, id, "ResetContent");
  Silent s(impl_->silent);
  if (auto* c = dynamic_cast<QComboBox*>(w)) c->clear();
  else As<QListWidget>(w, template_, id, "ResetContent")->clear();
}

int Dialog::GetCount(int id) const {
  QWidget* w = Find(impl_.get(), template_, id, "GetCount");
  if (auto* c = dynamic_cast<QComboBox*>(w)) return c->count();
  return As<QListWidget>(w, template_, id, "GetCount")->count();
}

void Dialog::SetItemData(int id, int index, int64_t data) {
  QWidget* w = Find(impl_.get(), template_, id, "SetItemData");
  if (auto* c = dynamic_cast<QComboBox*>(w)) {
    // An index out of range is ignored, which lets a caller pass on a -1 from a failed search.
    if (index >= 0 && index < c->count()) c->setItemData(index, QVariant::fromValue<qlonglong>(data));
    return;
  }
  auto* l = As<QListWidget>(w, template_, id, "SetItemData");
  if (index >= 0 && index < l->count()) l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
}

// An item nobody gave a number reads 0, as the adding methods store that. -1 means there is no
// such item, so a stored -1 cannot be told from it.
int64_t Dialog::GetItemData(int id, int index) const {
  QWidget* w = Find(impl_.get(), template_, id, "GetItemData");
  if (auto* c = dynamic_cast<QComboBox*>(w))
    return index >= 0 && index < c->count() ? c->itemData(index).toLongLong() : -1;
  auto* l = As<QListWidget>(w, template_, id, "GetItemData");
  return index >= 0 && index < l->count() ? l->item(index)->data(Qt::UserRole).toLongLong() : -1;
}

int Dialog::GetCurSel(int id) const {
  QWidget* w = Find(impl_.get(), template_, id, "GetCurSel");
  if (auto* c = dynamic_cast<QComboBox*>(w)) {
    // An editable combo whose text no longer matches its item has no selection.
    if (c->isEditable() && c->currentIndex() >= 0 && c->currentText() != c->itemText(c->currentIndex())) return -1;
    return c->currentIndex();
  }
  auto* l = As<QListWidget>(w, template_, id, "GetCurSel");
  QList<QListWidgetItem*> sel = l->selectedItems();
  // The current row can remain after the selection was cleared, so a single-selection list is
  // judged by what is selected. In other lists several rows may be selected, and the answer is the
  // current row, selected or not.
  if (l->selectionMode() == QAbstractItemView::SingleSelection) return sel.isEmpty() ? -1 : l->row(sel.first());
  return l->currentRow();
}

void Dialog::SetCurSel(int id, int index) {
  QWidget* w = Find(impl_.get(), template_, id, "SetCurSel");
  Silent s(impl_->silent);
  if (auto* c = dynamic_cast<QComboBox*>(w)) {
    // An index past the end deselects just as -1 does.
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
    if (index < 0 && c->isEditable()) c->setEditText(QString());
    // An open list highlights the row the box shows, none when it shows none:
    // Enter commits that row.
    if (c->view()->isVisible())
      c->view()->setCurrentIndex(c->currentIndex() >= 0 ? c->model()->index(c->currentIndex(), c->modelColumn())
                                                        : QModelIndex());
    return;
  }
  auto* l = As<QListWidget>(w, template_, id, "SetCurSel");
  // Only the selection is cleared; the current row stays. In a single-selection list GetCurSel
  // still answers -1, as it looks at the selection.
  if (index < 0 || index >= l->count()) {
    l->clearSelection();
    return;
  }
  l->setCurrentRow(index);
  l->scrollToItem(l->item(index));
}

std::string Dialog::GetItemText(int id, int index) const {
  QWidget* w = Find(impl_.get(), template_, id, "GetItemText");
  if (auto* c = dynamic_cast<QComboBox*>(w)) return index >= 0 && index < c->count() ? S(c->itemText(index)) : "";
  auto* l = As<QListWidget>(w, template_, id, "GetItemText");
  return index >= 0 && index < l->count() ? S(l->item(index)->text()) : "";
}

int Dialog::FindStringPrefix(int id, int after, const std::string& prefix) const {
  int n = GetCount(id);
  if (n == 0) return -1;
  QString p = Q(prefix);
  // The search begins behind `after`, wraps at the end and tries `after` itself last. With five
  // items and after = 3 it visits 4, 0, 1, 2, 3, so repeated calls step through all the matches.
  // An `after` out of range starts at 0, and an empty prefix matches the first item visited.
  int start = after < 0 || after >= n ? 0 : after + 1;
  for (int k = 0; k < n; ++k) {
    int i = (start + k) % n;
    if (Q(GetItemText(id, i)).startsWith(p, Qt::CaseInsensitive)) return i;
  }
  return -1;
}

void Dialog::SetItemSelected(int id, int index, bool selected) {
  auto* l = As<QListWidget>(Find(impl_.get(), template_, id, "SetItemSelected"), template_, id, "SetItemSelected");
  Silent s(impl_->silent);
  if (index >= 0 && index < l->count()) l->item(index)->setSelected(selected);
}

bool Dialog::IsItemSelected(int id, int index) const {
  auto* l = As<QListWidget>(Find(impl_.get(), template_, id, "IsItemSelected"), template_, id, "IsItemSelected");
  return index >= 0 && index < l->count() && l->item(index)->isSelected();
}

// ---- list views

void Dialog::AddColumn(int id, const std::string& title, int widthPercent, bool rightAligned) {
  // Called only for its check: a control that is no list view throws before its row model is
  // touched.
  As<QTableView>(Find(impl_.get(), template_, id, "AddColumn"), template_, id, "AddColumn");
  RowModel* m = impl_->models[id];
  m->Reset([&] { m->columns.push_back(RowModel::Column{Q(title), widthPercent, rightAligned}); });
  // Earlier columns may shrink here: a first column of 60 percent in a view 600 wide has 360
  // pixels, and a second of 60 brings both to 300.
  impl_->ApplyColumnWidths(id);
}

void Dialog::AddColumnChars(int id, const std::string& title, int chars, bool rightAligned) {
  As<QTableView>(Find(impl_.get(), template_, id, "AddColumnChars"), template_, id, "AddColumnChars");
  RowModel* m = impl_->models[id];
  // The percentage is 0 because the character count alone sets this column's width.
  m->Reset([&] { m->columns.push_back(RowModel::Column{Q(title), 0, rightAligned, chars}); });
  impl_->ApplyColumnWidths(id);
}

int Dialog::GetColumnWidth(int id, int column) const {
  auto* view = As<QTableView>(Find(impl_.get(), template_, id, "GetColumnWidth"), template_, id, "GetColumnWidth");
  return view->columnWidth(column);
}

int Dialog::AverageCharWidth(int id) const {
  return Find(impl_.get(), template_, id, "AverageCharWidth")->fontMetrics().averageCharWidth();
}

// Makes the rows virtual: cell texts are then asked of `source` by row and column. Set it before
// SetRowCount, which picks the count it changes by whether a source is there. An empty function
// goes back to the stored rows.
void Dialog::SetCellSource(int id, std::function<std::string(int, int)> source) {
  As<QTableView>(Find(impl_.get(), template_, id, "SetCellSource"), template_, id, "SetCellSource");
  RowModel* m = impl_->models[id];
  Silent s(impl_->silent);
  m->Reset([&] { m->source = std::move(source); });
}

void Dialog::SetRowCount(int id, int rows) {
  As<QTableView>(Find(impl_.get(), template_, id, "SetRowCount"), template_, id, "SetRowCount");
  RowModel* m = impl_->models[id];
  Silent s(impl_->silent);
  m->Reset([&] {
    // A negative number counts as 0. For stored rows a smaller number drops the last ones, and a
    // larger one adds rows without cells, which show blank.
    if (m->source) m->virtualCount = std::max(0, rows);
    else m->rows.resize(size_t(std::max(0, rows)));
  });
}

int Dialog::AddRow(int id, const std::vector<std::string>& cells) {
  As<QTableView>(Find(impl_.get(), template_, id, "AddRow"), template_, id, "AddRow");
  RowModel* m = impl_->models[id];
  // A stored row would never show beside a cell source, and the index returned for it would name
  // some other row.
  if (m->source) throw ControlError("AddRow: list view " + std::to_string(id) + " has virtual rows");
  int row = int(m->rows.size());
  m->Append(cells);
  return row;
}

int Dialog::GetRowCount(int id) const {
  As<QTableView>(Find(impl_.get(), template_, id, "GetRowCount"), template_, id, "GetRowCount");
  return impl_->models.at(id)->rowCount();
}

void Dialog::SelectRow(int id, int row) {
  auto* v = As<QTableView>(Find(impl_.get(), template_, id, "SelectRow"), template_, id, "SelectRow");
  Silent s(impl_->silent);
  RowModel* m = impl_->models[id];
  // No such row means no selection. The current index is dropped too, so that no row is left as
  // the starting point for the keyboard.
  if (row < 0 || row >= m->rowCount()) {
    v->clearSelection();
    v->setCurrentIndex(QModelIndex());
    return;
  }
  QModelIndex index = m->index(row, 0);
  v->setCurrentIndex(index);
  v->selectRow(row);
  v->scrollTo(index);
}

int Dialog::GetSelRow(int id) const {
  auto* v = As<QTableView>(Find(impl_.get(), template_, id, "GetSelRow"), template_, id, "GetSelRow");
  // selectedRows lists only rows selected across all columns, which is what SelectRow makes with
  // selectRow.
  QModelIndexList rows = v->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

std::string Dialog::GetCell(int id, int row, int col) const {
  As<QTableView>(Find(impl_.get(), template_, id, "GetCell"), template_, id, "GetCell");
  return impl_->models.at(id)->Cell(row, col);
}

// ---- rich text

void Dialog::RichAppend(int id, const std::string& text, const RichFormat& format) {
  auto* e = As<QTextEdit>(Find(impl_.get(), template_, id, "RichAppend"), template_, id, "RichAppend");
  // A cursor of its own writes at the end, so text selected in the control is not replaced. The
  // format sets weight, slant, underline and colour each time, so nothing carries over from the
  // text before. It sets no size: text appended after RichSetAllPoints does not get that size.
  QTextCursor cursor(e->document());
  cursor.movePosition(QTextCursor::End);
  QTextCharFormat f;
  f.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(format.italic);
  f.setFontUnderline(format.underline);
  f.setForeground(ToQColor(format.color));
  cursor.insertText(Q(text), f);
}

void Dialog::RichSetAllPoints(int id, int points) {
  auto* e = As<QTextEdit>(Find(impl_.get(), template_, id, "RichSetAllPoints"), template_, id, "RichSetAllPoints");
  QTextCursor cursor(e->document());
  cursor.select(QTextCursor::Document);
  QTextCharFormat f;
  f.setFontPointSize(points);
  // Merging changes the size alone and leaves bold, italic, underline and colour of each stretch
  // as they were.
  cursor.mergeCharFormat(f);
}

void Dialog::RichCaretToStart(int id) {
  auto* e = As<QTextEdit>(Find(impl_.get(), template_, id, "RichCaretToStart"), template_, id, "RichCaretToStart");
  QTextCursor cursor(e->document());
  cursor.movePosition(QTextCursor::Start);
  // The cursor is a copy, so moving it does nothing on screen until it is handed back to the
  // control.
  e->setTextCursor(cursor);
}

RichFormat Dialog::RichFormatAt(int id, int position) const {
  auto* e = As<QTextEdit>(Find(impl_.get(), template_, id, "RichFormatAt"), template_, id, "RichFormatAt");
  QTextCursor cursor(e->document());
  cursor.setPosition(position);
  // A cursor reports the format of the character before it, so it steps over one first: for
  // position 0 it ends at 1 and reads the first character.
  cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
  QTextCharFormat f = cursor.charFormat();
  RichFormat out;
  // Weights heavier than bold count as bold too.
  out.bold = f.fontWeight() >= QFont::Bold;
  out.italic = f.fontItalic();
  out.underline = f.fontUnderline();
  QColor c = f.foreground().color();
  out.color = Rgb(c.red(), c.green(), c.blue());
  return out;
}

// ---- progress bars and pictures

void Dialog::SetRange(int id, int low, int high) {
  QWidget* w = Find(impl_.get(), template_, id, "SetRange");
  Silent s(impl_->silent);
  // A `high` below `low` is raised to `low`, here and for the other kinds, leaving a range of one
  // value. A progress bar given 0 to 0 shows its busy animation instead of a share.
  if (auto* spin = dynamic_cast<QSpinBox*>(w)) spin->setRange(low, std::max(low, high));
  else if (auto* slider = dynamic_cast<QAbstractSlider*>(w)) slider->setRange(low, std::max(low, high));
  else As<QProgressBar>(w, template_, id, "SetRange")->setRange(low, std::max(low, high));
}
// Set the range first. With a range of 0 to 100, a position of 120 leaves a spin box or slider at
// 100, while a progress bar ignores it and keeps its old value.
void Dialog::SetPos(int id, int pos) {
  QWidget* w = Find(impl_.get(), template_, id, "SetPos");
  Silent s(impl_->silent);
  if (auto* spin = dynamic_cast<QSpinBox*>(w)) spin->setValue(pos);
  else if (auto* slider = dynamic_cast<QAbstractSlider*>(w)) slider->setValue(pos);
  else As<QProgressBar>(w, template_, id, "SetPos")->setValue(pos);
}
int Dialog::GetPos(int id) const {
  QWidget* w = Find(impl_.get(), template_, id, "GetPos");
  if (auto* spin = dynamic_cast<QSpinBox*>(w)) return spin->value();
  // Must come before the slider case, as a scroll bar is a slider as well. Its slider position
  // follows the thumb during a drag, even where the value changes only on release.
  if (auto* bar = dynamic_cast<QScrollBar*>(w)) return bar->sliderPosition();
  if (auto* slider = dynamic_cast<QAbstractSlider*>(w)) return slider->value();
  return As<QProgressBar>(w, template_, id, "GetPos")->value();
}

void Dialog::SetPicture(int id, int bitmapId) {
  // The label itself is needed here: a scrolling static text, whose label sits inside an area,
  // throws. The picture takes the place of any text the label showed.
  auto* l = As<QLabel>(Find(impl_.get(), template_, id, "SetPicture"), template_, id, "SetPicture");
  l->setPixmap(QPixmap::fromImage(BitmapAccess::Get(Bitmap::FromResource(bitmapId))));
}

}  // namespace ui
