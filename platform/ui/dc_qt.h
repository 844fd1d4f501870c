// Toolkit side of the drawing layer, for the layer's own sources only.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include "platform/ui/dc.h"

namespace ui {

inline QColor ToQColor(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline ColorRef FromQRgb(QRgb c) { return Rgb(qRed(c), qGreen(c), qBlue(c)); }

struct Font::Impl {
  QFont font;
};

struct Bitmap::Impl {
  QImage image;
};

struct FontAccess {
  static QFont Get(const Font& f) { return f.impl_ ? f.impl_->font : QFont(); }
};
struct BitmapAccess {
  static const QImage& Get(const Bitmap& b);
  static Bitmap Make(QImage image);
};

struct DC::Impl {
  QPainter* painter = nullptr;
  std::unique_ptr<QPainter> owned;  // when the DC made its own painter
  QPaintDevice* device = nullptr;
  ColorRef textColor = 0;
  ColorRef bkColor = 0xFFFFFF;
  bool bkTransparent = false;
  QPoint current;
  QPen pen{Qt::black};
  QBrush brush{Qt::white};
};

// The painter under a DC, for the layer's own set-up (such as moving the
// origin of a page).
struct DCAccess {
  static QPainter& Painter(DC& dc) { return *dc.impl_->painter; }
};

// A DC over a painter the caller owns (paint handlers, printer pages).
std::unique_ptr<DC> MakeDC(QPainter* painter);

}  // namespace ui
