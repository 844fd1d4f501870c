// Fonts, bitmaps and the device context over QPainter.
#include "platform/ui/dc.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPolygon>
#include <QWidget>

#include <algorithm>

#include "platform/ui/app.h"
#include "platform/ui/dc_qt.h"
#include "platform/ui/dlgtemplate.h"

namespace ui {

// ---- fonts

std::vector<std::string> FontFaces() {
  std::vector<std::string> faces;
  QStringList families = QFontDatabase::families();
  // Sorted as Unicode before the conversion, so the order does not depend on the layer's text
  // encoding.
  families.sort(Qt::CaseInsensitive);
  for (const QString& family : families) faces.push_back(FromUtf8(family.toStdString()));
  return faces;
}

Font::Font() = default;

// Copies of a Font share one Impl, and nothing here changes it after construction, so copying is
// cheap. A height of 0 sets no size and leaves QFont's default.
Font::Font(const std::string& face, int height, int weight, bool italic, bool underline)
    : impl_(std::make_shared<Impl>()) {
  QFont& f = impl_->font;
  f.setFamily(QString::fromStdString(ToUtf8(face)));
  if (height < 0) {
    f.setPixelSize(-height);
  } else if (height > 0) {
    // A cell height: the em is the cell less the internal leading.
    f.setPixelSize(height);
    // With the em set to the whole cell height the line usually comes out taller than asked, so
    // the em is scaled by height / m.height(). For height 16 and a measured 19 it becomes 16 * 16
    // / 19 = 13 pixels.
    QFontMetrics m(f);
    int em = height * height / std::max(1, m.height());
    f.setPixelSize(std::max(1, em));
  }
  // The integer division drops the last digit, so 405 becomes 400, and the clamp keeps the result
  // within 100 to 900.
  f.setWeight(static_cast<QFont::Weight>(std::clamp(weight / 10 * 10, 100, 900)));
  f.setItalic(italic);
  f.setUnderline(underline);
  f.setStyleStrategy(QFont::PreferAntialias);
}

// Sized in points, unlike the constructor above, so its pixel size follows the resolution of the
// device. The DC constructors start with this same face and size.
Font Font::DialogFont() {
  Font f;
  f.impl_ = std::make_shared<Impl>();
  f.impl_->font = QFont("Liberation Sans");
  f.impl_->font.setPointSize(8);
  return f;
}

// The family that was asked for, which need not be the one Qt substitutes when that face is not
// installed.
std::string Font::Face() const { return impl_ ? FromUtf8(impl_->font.family().toStdString()) : ""; }
int Font::Weight() const { return impl_ ? int(impl_->font.weight()) : 0; }

// ---- bitmaps

const QImage& BitmapAccess::Get(const Bitmap& b) {
  // A null bitmap still needs something to refer to, so this one empty image stands in and callers
  // test isNull() on it. Otherwise the reference points into the shared Impl and lasts only as
  // long as that does.
  static const QImage empty;
  return b.impl_ ? b.impl_->image : empty;
}

// A null image leaves impl_ unset, so a failed load turns into a null Bitmap.
Bitmap BitmapAccess::Make(QImage image) {
  Bitmap b;
  if (!image.isNull()) {
    b.impl_ = std::make_shared<Bitmap::Impl>();
    b.impl_->image = std::move(image);
  }
  return b;
}

Bitmap::Bitmap() = default;

Bitmap Bitmap::FromResource(int id) {
  // The first name that exists wins: for id 101 that is 101.xpm before 101.bmp and 101.png. If it
  // does not decode, the result is null and the later names are not tried.
  for (const char* ext : {"xpm", "bmp", "png"}) {
    QString name = QString(":/bitmaps/%1.%2").arg(id).arg(ext);
    if (QFile::exists(name)) return BitmapAccess::Make(QImage(name));
  }
  return Bitmap();
}

Bitmap Bitmap::FromFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return Bitmap();
  QImage image;
  // No format is passed, so Qt finds it from the bytes and the file's extension plays no part.
  image.loadFromData(file.readAll());
  return BitmapAccess::Make(std::move(image));
}

Bitmap Bitmap::Create(int width, int height, ColorRef fill) {
  // A QImage with a side of zero or less is null, so both sides are raised to 1: Create(0, 20)
  // gives a 1 x 20 bitmap.
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  image.fill(ToQColor(fill));
  return BitmapAccess::Make(std::move(image));
}

bool Bitmap::IsNull() const { return !impl_ || impl_->image.isNull(); }
int Bitmap::Width() const { return impl_ ? impl_->image.width() : 0; }
int Bitmap::Height() const { return impl_ ? impl_->image.height() : 0; }
int Bitmap::BitsPerPixel() const { return impl_ ? impl_->image.depth() : 0; }
int Bitmap::ColorCount() const { return impl_ ? int(impl_->image.colorCount()) : 0; }
ColorRef Bitmap::ColorAt(int index) const {
  if (!impl_ || index < 0 || index >= impl_->image.colorCount()) return 0;
  return FromQRgb(impl_->image.color(index));
}
ColorRef Bitmap::Pixel(int x, int y) const {
  if (!impl_ || !impl_->image.valid(x, y)) return 0;
  return FromQRgb(impl_->image.pixel(x, y));
}
// Writes into the shared Impl, so copies of this Bitmap see the change too. A point outside the
// image is ignored.
void Bitmap::SetPixel(int x, int y, ColorRef c) {
  if (!impl_ || !impl_->image.valid(x, y)) return;
  QImage& image = impl_->image;
  QRgb rgb = ToQColor(c).rgb();
  if (image.format() == QImage::Format_Indexed8) {
    // colorTable() returns a copy, so a grown table has to be set back before setPixel can use the
    // new index. With 16 entries in use, a new colour gets index 16.
    QList<QRgb> table = image.colorTable();
    qsizetype index = table.indexOf(rgb);
    if (index < 0 && table.size() < 256) {
      table.append(rgb);
      image.setColorTable(table);
      index = table.size() - 1;
    }
    if (index >= 0) {
      image.setPixel(x, y, uint(index));
      return;
    }
  }
  // Reached by a palette image whose table is full and by the formats other than Indexed8. The
  // conversion is lasting: ColorCount() is 0 afterwards.
  if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
  image.setPixel(x, y, rgb);
}
// The path is taken as UTF-8; it does not pass through ToUtf8 as drawn texts do.
bool Bitmap::SavePng(const std::string& path) const {
  return impl_ && impl_->image.save(QString::fromStdString(path), "PNG");
}

bool Bitmap::SaveBmp(const std::string& path) const {
  return impl_ && impl_->image.save(QString::fromStdString(path), "BMP");
}

// ---- device context

std::unique_ptr<DC> MakeDC(QPainter* painter) {
  // The painter must already be active, since device() is null before begin(). `owned` stays
  // empty, so the DC neither ends nor deletes the painter, and the caller must keep it alive
  // longer than the DC.
  auto impl = std::make_unique<DC::Impl>();
  impl->painter = painter;
  impl->device = painter->device();
  return std::make_unique<DC>(std::move(impl));
}

DC::DC(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  impl_->painter->setFont(QFont("Liberation Sans", 8));
}

// The painter and the device pointer refer straight to the QImage inside target's Impl, and the DC
// takes no share in it. The bitmap must therefore outlive the DC and not be assigned to meanwhile.
// A null target becomes a 1 x 1 bitmap first.
DC::DC(Bitmap& target) : impl_(std::make_unique<Impl>()) {
  if (!target.impl_) target = Bitmap::Create(1, 1);
  QImage& image = target.impl_->image;
  // Done before the painter opens: QPainter cannot draw on an indexed image, and the image must
  // not be replaced under an active painter.
  if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
  impl_->owned = std::make_unique<QPainter>(&image);
  impl_->painter = impl_->owned.get();
  impl_->device = &image;
  impl_->painter->setFont(QFont("Liberation Sans", 8));
}

DC::~DC() {
  // Only a painter made here is ended; one that came through MakeDC stays active for its owner.
  if (impl_->owned) impl_->owned->end();
}

int DC::BitsPerPixel() const { return impl_->device->depth(); }

void DC::SetTextColor(ColorRef c) { impl_->textColor = c; }
ColorRef DC::GetTextColor() const { return impl_->textColor; }
void DC::SetBkTransparent(bool transparent) { impl_->bkTransparent = transparent; }

// A null font is ignored and the current one stays selected.
void DC::SelectFont(const Font& font) {
  if (!font.IsNull()) impl_->painter->setFont(FontAccess::Get(font));
}

TextMetrics DC::GetTextMetrics() const {
  // Measured against the device, so that a point-sized font gets the printer's resolution on a
  // page and the screen's in a window.
  QFontMetrics m(impl_->painter->font(), impl_->device);
  TextMetrics t;
  t.ascent = m.ascent();
  t.descent = m.descent();
  t.height = m.height();
  // Qt can report a negative leading for some fonts; callers get 0 instead.
  t.externalLeading = std::max(0, m.leading());
  t.aveCharWidth = m.averageCharWidth();
  t.maxCharWidth = m.maxWidth();
  return t;
}

Size DC::GetTextExtent(const std::string& text) const {
  QFontMetrics m(impl_->painter->font(), impl_->device);
  QString s = QString::fromStdString(ToUtf8(text));
  return Size{m.horizontalAdvance(s), m.height()};
}

void DC::TextOut(int x, int y, const std::string& text) {
  QPainter& p = *impl_->painter;
  QString s = QString::fromStdString(ToUtf8(text));
  QFontMetrics m(p.font(), impl_->device);
  if (!impl_->bkTransparent) p.fillRect(QRect(x, y, m.horizontalAdvance(s), m.height()), ToQColor(impl_->bkColor));
  p.setPen(ToQColor(impl_->textColor));
  // y is the top of the line, while drawText wants the baseline: with y = 10 and an ascent of 12
  // the baseline is at 22.
  p.drawText(QPoint(x, y + m.ascent()), s);
  // The text colour went through the painter's pen, so the selected pen is put back.
  p.setPen(impl_->pen);
}

void DC::DrawText(const std::string& text, const Rect& r, unsigned flags) {
  QPainter& p = *impl_->painter;
  int qflags = 0;
  // Centring wins when both kDtCenter and kDtRight are set. The vertical flags count only together
  // with kDtSingleLine; other text starts at the top.
  qflags |= (flags & kDtCenter) ? Qt::AlignHCenter : (flags & kDtRight) ? Qt::AlignRight : Qt::AlignLeft;
  if (flags & kDtSingleLine) {
    qflags |= (flags & kDtVCenter) ? Qt::AlignVCenter : (flags & kDtBottom) ? Qt::AlignBottom : Qt::AlignTop;
    qflags |= Qt::TextSingleLine;
  } else {
    qflags |= Qt::AlignTop;
    if (flags & kDtWordBreak) qflags |= Qt::TextWordWrap;
  }
  QString s = QString::fromStdString(ToUtf8(text));
  if (!(flags & kDtNoPrefix)) {
    qflags |= Qt::TextShowMnemonic;
  }
  QRect rect(r.left, r.top, r.Width(), r.Height());
  if (flags & kDtEndEllipsis) {
    QFontMetrics m(p.font(), impl_->device);
    // Shortened before the background is measured, so the fill below fits the text that is really
    // drawn.
    s = m.elidedText(s, Qt::ElideRight, rect.width());
  }
  // save() and restore() keep the narrowed clip and the text pen from outliving this call.
  // IntersectClip leaves a clip from SetClip in force.
  p.save();
  if (!(flags & kDtNoClip)) p.setClipRect(rect, Qt::IntersectClip);
  if (!impl_->bkTransparent) {
    QRect used = p.boundingRect(rect, qflags, s);
    p.fillRect(used, ToQColor(impl_->bkColor));
  }
  p.setPen(ToQColor(impl_->textColor));
  p.drawText(rect, qflags, s);
  p.restore();
}

void DC::FillSolid(const Rect& r, ColorRef c) {
  impl_->painter->fillRect(QRect(r.left, r.top, r.Width(), r.Height()), ToQColor(c));
}

void DC::FillPattern(const Rect& r, const Bitmap& pattern, ColorRef fore, ColorRef back) {
  const QImage& src = BitmapAccess::Get(pattern);
  if (src.isNull()) {
    // Without a pattern the area still gets the background colour.
    FillSolid(r, back);
    return;
  }
  QImage tile(src.width(), src.height(), QImage::Format_RGB32);
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      bool dark = qGray(src.pixel(x, y)) < 128;
      tile.setPixel(x, y, ToQColor(dark ? fore : back).rgb());
    }
  // The tiles line up with the painter's brush origin and not with the corner of `r`, so
  // neighbouring areas filled with one pattern join without a seam.
  QBrush brush(tile);
  impl_->painter->fillRect(QRect(r.left, r.top, r.Width(), r.Height()), brush);
}

// The pen is kept in impl_ as well as in the painter, because TextOut overwrites the painter's pen
// and restores it from there.
void DC::SelectPen(ColorRef c, int width, PenStyle style) {
  QPen pen(ToQColor(c));
  pen.setWidth(width);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  switch (style) {
    case PenStyle::kSolid: pen.setStyle(Qt::SolidLine); break;
    case PenStyle::kDash: pen.setStyle(Qt::DashLine); break;
    case PenStyle::kDot: pen.setStyle(Qt::DotLine); break;
    case PenStyle::kNull: pen.setStyle(Qt::NoPen); break;
  }
  impl_->pen = pen;
  impl_->painter->setPen(pen);
}

void DC::SelectBrush(ColorRef c) {
  impl_->brush = QBrush(ToQColor(c));
  impl_->painter->setBrush(impl_->brush);
}

void DC::SelectNullBrush() {
  impl_->brush = QBrush(Qt::NoBrush);
  impl_->painter->setBrush(impl_->brush);
}

void DC::MoveTo(int x, int y) { impl_->current = QPoint(x, y); }

void DC::LineTo(int x, int y) {
  // As the system draws it: the end point itself is not painted.
  QPainter& p = *impl_->painter;
  p.setPen(impl_->pen);
  QPoint from = impl_->current, to(x, y);
  if (from != to) {
    // A flat-capped line covers the pixels from `from` up to, not including, `to`.
    QPen pen = impl_->pen;
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(QPointF(from), QPointF(to));
    p.setPen(impl_->pen);
  }
  // Moves on even when nothing was drawn. In a chain of calls, the end pixel left out here is the
  // first pixel of the next segment.
  impl_->current = to;
}

void DC::Rectangle(const Rect& r) {
  // With a one-pixel pen Qt's outline covers one column and one row more than the QRect. For a
  // rectangle from 0 to 10 the QRect is 9 wide and columns 0 to 9 are painted.
  QPainter& p = *impl_->painter;
  p.setPen(impl_->pen);
  p.setBrush(impl_->brush);
  // The outline lies inside the rectangle, right and bottom edges exclusive.
  p.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
}

// Four filled strips instead of an outline, so the selected pen and brush play no part. For a
// rectangle from 0 to 10 the vertical strips lie at columns 0 and 9.
void DC::FrameRect(const Rect& r, ColorRef c) {
  QPainter& p = *impl_->painter;
  QColor q = ToQColor(c);
  p.fillRect(QRect(r.left, r.top, r.Width(), 1), q);
  p.fillRect(QRect(r.left, r.bottom - 1, r.Width(), 1), q);
  p.fillRect(QRect(r.left, r.top, 1, r.Height()), q);
  p.fillRect(QRect(r.right - 1, r.top, 1, r.Height()), q);
}

// drawPolygon joins the last point to the first, so callers need not repeat it.
void DC::Polygon(const std::vector<Point>& points) {
  QPolygon poly;
  for (const Point& pt : points) poly << QPoint(pt.x, pt.y);
  QPainter& p = *impl_->painter;
  p.setPen(impl_->pen);
  p.setBrush(impl_->brush);
  p.drawPolygon(poly);
}

void DC::BitBlt(int x, int y, int w, int h, const Bitmap& src, int sx, int sy) {
  const QImage& image = BitmapAccess::Get(src);
  if (image.isNull() || w <= 0 || h <= 0) return;
  impl_->painter->drawImage(QRect(x, y, w, h), image, QRect(sx, sy, w, h));
}

// The source part is scaled when its size differs from that of `dst`.
void DC::StretchBlt(const Rect& dst, const Bitmap& src, const Rect& s) {
  const QImage& image = BitmapAccess::Get(src);
  if (image.isNull()) return;
  impl_->painter->drawImage(QRect(dst.left, dst.top, dst.Width(), dst.Height()), image,
                            QRect(s.left, s.top, s.Width(), s.Height()));
}

// Replaces the clip set before; it does not intersect with it.
void DC::SetClip(const Rect& r) { impl_->painter->setClipRect(QRect(r.left, r.top, r.Width(), r.Height())); }
void DC::ClearClip() { impl_->painter->setClipping(false); }

void DC::ScrollRect(const Rect& r, int dx, int dy) {
  auto* image = dynamic_cast<QImage*>(impl_->device);
  QRect area(r.left, r.top, r.Width(), r.Height());
  if (image) {
    // Copied first, because source and target overlap in a short move. The clip then cuts off what
    // leaves the area: with dy = -5 and a height of 100, rows 5 to 99 land on 0 to 94 and the old
    // rows 0 to 4 are lost.
    QImage copy = image->copy(area);
    impl_->painter->save();
    impl_->painter->setClipRect(area);
    impl_->painter->drawImage(area.topLeft() + QPoint(dx, dy), copy);
    impl_->painter->restore();
  } else if (auto* widget = dynamic_cast<QWidget*>(impl_->device)) {
    widget->scroll(dx, dy, area);
  }
}

}  // namespace ui
