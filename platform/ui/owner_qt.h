// Toolkit side of the owner-drawn controls: a plain control painted by its
// dialog, and the cell delegate and header of owner-drawn list views.
#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>

#include "platform/ui/dialog.h"

namespace ui {

// Connects Qt's paint and mouse events to callbacks, so that a dialog can draw controls itself.
// The plain widget has public callbacks to be assigned after construction, while the delegate and
// the header take their paint callback when built. Whatever a callback captures must live as long
// as the control that stores it.
class OwnerWidget : public QWidget {
 public:
  OwnerWidget(QWidget* parent, std::function<void()> clicked) : QWidget(parent), clicked_(std::move(clicked)) {}
  // Both callbacks are empty until assigned, and calling an empty std::function throws.
  std::function<void(DC&, const Rect&)> paint;
  std::function<void(const MouseEvent&)> mouse;
  CursorKind cursor = CursorKind::kArrow;
  Point lastClick;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  std::function<void()> clicked_;
};

class CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(QObject* parent, std::function<void(DC&, const Dialog::CellDraw&)> paint)
      : QStyledItemDelegate(parent), paint_(std::move(paint)) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  std::function<void(DC&, const Dialog::CellDraw&)> paint_;
};

class OwnerHeader : public QHeaderView {
 public:
  OwnerHeader(QWidget* parent, std::function<void(DC&, const Dialog::HeaderDraw&)> paint)
      : QHeaderView(Qt::Horizontal, parent), paint_(std::move(paint)) {}
  // Replaces the callback of a live header. A header view draws on its viewport, so the update
  // goes there; it only schedules the repaint, which then uses the new callback.
  void SetPaint(std::function<void(DC&, const Dialog::HeaderDraw&)> paint) {
    paint_ = std::move(paint);
    viewport()->update();
  }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::function<void(DC&, const Dialog::HeaderDraw&)> paint_;
};

}  // namespace ui
