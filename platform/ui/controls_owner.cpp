// Owner-drawn controls, list-view cells and headers, per-control fonts and
// the pages of property sheets.
#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QTabWidget>
#include <QTableView>

#include "platform/ui/app.h"
#include "platform/ui/dc.h"
#include "platform/ui/dc_qt.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/owner_qt.h"

namespace ui {

namespace {

// Finds a control and checks its type, so callers can use the result without a null test. The name
// passed in what is the public method's, which puts the failing call into the error text.
template <typename T>
T* ControlAs(const Dialog::Impl* impl, const DlgTemplate& t, int id, const char* what) {
  auto* typed = dynamic_cast<T*>(ControlOf(impl, t, id, what));
  if (!typed) throw ControlError(std::string(what) + ": control " + std::to_string(id) + " is not of that kind");
  return typed;
}

MouseEvent MouseOf(QMouseEvent* e, MouseEvent::Kind kind) {
  MouseEvent m;
  m.kind = kind;
  m.x = int(e->position().x());
  m.y = int(e->position().y());
  // buttons() holds the state after the event, so leftHeld is already false when the left button's
  // own release is reported.
  m.leftHeld = e->buttons() & Qt::LeftButton;
  Qt::KeyboardModifiers mods = e->modifiers();
  m.mods = KeyMods{bool(mods & Qt::ControlModifier), bool(mods & Qt::ShiftModifier), bool(mods & Qt::AltModifier)};
  return m;
}

// Right and bottom lie one past the last pixel, unlike QRect::right(). Left 10 and width 20 give
// 30, where QRect::right() would say 29.
Rect R(const QRect& q) { return Rect{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()}; }

}  // namespace

void OwnerWidget::paintEvent(QPaintEvent*) {
  if (!paint) return;
  QPainter painter(this);
  // Declared after the painter, so the DC is destroyed before the painter it draws with.
  std::unique_ptr<DC> dc = MakeDC(&painter);
  paint(*dc, Rect{0, 0, width(), height()});
}

void OwnerWidget::mousePressEvent(QMouseEvent* e) {
  // Stored before any callback runs, so OwnerClickPoint already gives this point inside the click
  // handler.
  lastClick = Point{int(e->position().x()), int(e->position().y())};
  if (mouse) {
    MouseEvent m = MouseOf(e, e->button() == Qt::RightButton ? MouseEvent::kRightDown : MouseEvent::kLeftDown);
    // The choice above turns every button but the right into kLeftDown; this test keeps the middle
    // and extra buttons from being reported as left.
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton) mouse(m);
    return;
  }
  // Reached only without a mouse handler: a control has either full mouse events or the plain
  // click.
  if (clicked_) clicked_();
}

void OwnerWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (mouse && e->button() == Qt::LeftButton) mouse(MouseOf(e, MouseEvent::kLeftUp));
}

// Moves with no button held arrive only while mouse tracking is on, which SetOwnerMouse arranges.
void OwnerWidget::mouseMoveEvent(QMouseEvent* e) {
  if (mouse) mouse(MouseOf(e, MouseEvent::kMove));
}

void OwnerWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  // The base class handles a double click as another press, so a control with only a click
  // callback is told of the second click too. With a handler the order is kLeftDown, kLeftUp,
  // kLeftDouble, kLeftUp.
  if (!mouse) return QWidget::mouseDoubleClickEvent(e);
  if (e->button() == Qt::LeftButton) mouse(MouseOf(e, MouseEvent::kLeftDouble));
}

void OwnerWidget::wheelEvent(QWheelEvent* e) {
  // The base class ignores the event, which lets a parent widget scroll instead.
  if (!mouse) return QWidget::wheelEvent(e);
  MouseEvent m;
  m.kind = MouseEvent::kWheel;
  m.x = int(e->position().x());
  m.y = int(e->position().y());
  // Counted in eighths of a degree: one notch of a common wheel is 120, positive when turned away
  // from the user.
  m.delta = e->angleDelta().y();
  mouse(m);
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  Dialog::CellDraw cell;
  cell.cell = R(option.rect);
  cell.row = index.row();
  cell.col = index.column();
  cell.selected = option.state & QStyle::State_Selected;
  // Without a widget in the option the cast gives null, and the cell is drawn as in an unfocused
  // list.
  cell.listFocused = view && view->hasFocus();
  cell.rightAligned = index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
  cell.text = FromUtf8(index.data(Qt::DisplayRole).toString().toStdString());
  // The view uses one painter for many cells, so the font and anything else the callback sets must
  // be undone for the next cell.
  painter->save();
  std::unique_ptr<DC> dc = MakeDC(painter);
  dc->SelectFont(Font::DialogFont());
  paint_(*dc, cell);
  // The DC has to let go of the painter before its state is restored, not at the end of the scope.
  dc.reset();
  painter->restore();
}

// Draws the whole header through one callback instead of section by section, so the callback gets
// every column's place, title and alignment together.
void OwnerHeader::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  Dialog::HeaderDraw h;
  h.area = Rect{0, 0, viewport()->width(), viewport()->height()};
  for (int i = 0; i < count(); ++i) {
    // The position includes scrolling. Widths 100 and 50 scrolled by 30 give -30 to 70 and 70 to
    // 120. Columns are listed by model index, so after the user moves one the rectangles need not
    // run left to right.
    int x = sectionViewportPosition(i);
    h.columns.push_back(Rect{x, 0, x + sectionSize(i), viewport()->height()});
    h.titles.push_back(FromUtf8(model()->headerData(i, Qt::Horizontal).toString().toStdString()));
    h.rightAligned.push_back(model()->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
  }
  h.listFocused = parentWidget() && parentWidget()->hasFocus();
  std::unique_ptr<DC> dc = MakeDC(&painter);
  dc->SelectFont(Font::DialogFont());
  paint_(*dc, h);
}

void Dialog::SetCellPainter(int id, std::function<void(DC&, const CellDraw&)> paint) {
  auto* v = ControlAs<QTableView>(impl_.get(), template_, id, "SetCellPainter");
  v->setItemDelegate(new CellDelegate(v, std::move(paint)));
}

void Dialog::SetHeaderPainter(int id, std::function<void(DC&, const HeaderDraw&)> paint) {
  auto* v = ControlAs<QTableView>(impl_.get(), template_, id, "SetHeaderPainter");
  // Painted again by a list filled anew: the header it has takes the
  // painter. A header put in place of another is hidden by the toolkit
  // until shown, which a list already on screen never does by itself.
  if (auto* owned = dynamic_cast<OwnerHeader*>(v->horizontalHeader())) {
    owned->SetPaint(std::move(paint));
    return;
  }
  // Read first, because setHorizontalHeader deletes the header being replaced.
  const bool shown = v->horizontalHeader()->isVisible();
  auto* header = new OwnerHeader(v, std::move(paint));
  header->setSectionsMovable(true);
  header->setHighlightSections(false);
  v->setHorizontalHeader(header);
  if (shown) header->show();
  // Section widths live in the header, so a new one starts with default widths and needs the
  // list's own applied again.
  impl_->ApplyColumnWidths(id);
}

bool Dialog::IsHeaderShown(int id) const {
  const auto* v = ControlAs<QTableView>(impl_.get(), template_, id, "IsHeaderShown");
  return v->horizontalHeader()->isVisible() && v->horizontalHeader()->height() > 0;
}

void Dialog::SetOwnerDraw(int id, std::function<void(DC&, const Rect&)> paint) {
  auto* w = ControlAs<OwnerWidget>(impl_.get(), template_, id, "SetOwnerDraw");
  w->paint = std::move(paint);
  w->update();
}

Point Dialog::OwnerClickPoint(int id) const {
  return ControlAs<OwnerWidget>(impl_.get(), template_, id, "OwnerClickPoint")->lastClick;
}

// An empty handler switches tracking off and brings back the plain click callback.
void Dialog::SetOwnerMouse(int id, std::function<void(const MouseEvent&)> handler) {
  auto* w = ControlAs<OwnerWidget>(impl_.get(), template_, id, "SetOwnerMouse");
  w->mouse = std::move(handler);
  w->setMouseTracking(bool(w->mouse));
}

void Dialog::SetOwnerCursor(int id, CursorKind cursor) {
  auto* w = ControlAs<OwnerWidget>(impl_.get(), template_, id, "SetOwnerCursor");
  // The kind is remembered beside the toolkit's cursor, so repeated calls during mouse moves cost
  // little and OwnerCursor can return it.
  if (w->cursor == cursor) return;
  w->cursor = cursor;
  switch (cursor) {
    case CursorKind::kSizeWE: w->setCursor(Qt::SizeHorCursor); break;
    case CursorKind::kSizeNS: w->setCursor(Qt::SizeVerCursor); break;
    case CursorKind::kWait: w->setCursor(Qt::WaitCursor); break;
    case CursorKind::kSizeAll: w->setCursor(Qt::SizeAllCursor); break;
    case CursorKind::kSizeNWSE: w->setCursor(Qt::SizeFDiagCursor); break;
    // Other kinds drop the control's own cursor, and the parent's shows through.
    default: w->unsetCursor(); break;
  }
}

CursorKind Dialog::OwnerCursor(int id) const {
  return ControlAs<OwnerWidget>(impl_.get(), template_, id, "OwnerCursor")->cursor;
}

Point Dialog::ClientToScreen(int id, Point p) const {
  QPoint g = ControlOf(impl_.get(), template_, id, "ClientToScreen")->mapToGlobal(QPoint(p.x, p.y));
  return Point{g.x(), g.y()};
}

void Dialog::SetCtrlFont(int id, const Font& font) {
  QWidget* w = ControlOf(impl_.get(), template_, id, "SetCtrlFont");
  w->setFont(FontAccess::Get(font));
}

// Builds the page's window inside a holder widget and adds the holder as a tab. The panel can be
// fetched only after CreatePanel has made it.
void Dialog::AddPage(int id, const std::string& title, Dialog& page) {
  auto* tabs = ControlAs<QTabWidget>(impl_.get(), template_, id, "AddPage");
  auto* holder = new QWidget();
  page.CreatePanel(holder);
  // The page sits at the page area's origin (a new window is centred first).
  QWidget* panel = DialogAccess::Get(page)->widget;
  panel->move(0, 0);
  // The holder has no layout to report the panel's size, so its minimum size makes the tab area
  // large enough.
  holder->setMinimumSize(panel->size());
  tabs->addTab(holder, QString::fromStdString(ToUtf8(title)));
  panel->show();
}

// Gives -1 while there are no pages.
int Dialog::GetCurPage(int id) const {
  return ControlAs<QTabWidget>(impl_.get(), template_, id, "GetCurPage")->currentIndex();
}

// The tab widget ignores an index that has no page.
void Dialog::SetCurPage(int id, int page) {
  ControlAs<QTabWidget>(impl_.get(), template_, id, "SetCurPage")->setCurrentIndex(page);
}

int Dialog::GetPageCount(int id) const {
  return ControlAs<QTabWidget>(impl_.get(), template_, id, "GetPageCount")->count();
}

}  // namespace ui
