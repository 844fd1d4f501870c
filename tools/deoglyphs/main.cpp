// deoglyphs: makes the bill printer's glyph bitmap (resources/bitmaps/130.xpm,
// 2000 x 19) from a Devanagari font by our character assignment
// (glyphtable.h), and prints that assignment as a Markdown table.
//   deoglyphs <font.ttf> <out.xpm> [pixel size] [preview.png]
//   deoglyphs --doc
// Run by hand when the assignment or the font changes; the bitmap is
// committed. Rows 0-15 hold the dots, row 16 the advance stripe, row 18
// marks every column of a glyph; glyphs are one white column apart.
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "vouprint/glyphtable.h"

namespace {

using deoglyphs::Entry;
using deoglyphs::Kind;

constexpr int kWidth = 2000, kHeight = 19, kRows = 16;

struct Glyph {
  std::vector<uint16_t> cols;  // bit 15 = row 0
  std::vector<bool> stripe;
};

struct Renderer {
  QFont font;
  int baseline = 40;
  int top = 0;  // row of the picture that becomes dot row 0

  QImage Draw(const QString& text, int* advance) const {
    QImage img(400, 80, QImage::Format_Grayscale8);
    img.fill(255);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(40, baseline), text);
    p.end();
    if (advance) *advance = QFontMetrics(font).horizontalAdvance(text);
    return img;
  }
  static bool Ink(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }
  // Ink extent in columns; false when there is none.
  static bool Extent(const QImage& img, int& x0, int& x1) {
    x0 = img.width(), x1 = -1;
    for (int x = 0; x < img.width(); ++x)
      for (int y = 0; y < img.height(); ++y)
        if (Ink(img, x, y)) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
        }
    return x1 >= 0;
  }
  uint16_t Column(const QImage& img, int x) const {
    uint16_t w = 0;
    for (int j = 0; j < kRows; ++j)
      if (x >= 0 && x < img.width() && top + j >= 0 && top + j < img.height() && Ink(img, x, top + j))
        w = uint16_t(w | (1u << (15 - j)));
    return w;
  }
  // Whether the column has ink below the middle of the letter body (a stem).
  bool Stem(const QImage& img, int x) const {
    for (int y = baseline - 4; y < baseline; ++y)
      if (Ink(img, x, y)) return true;
    return false;
  }

  Glyph Make(const Entry& e) const {
    Glyph g;
    const QString nbsp = QString(QChar(0x00A0));
    if (e.kind == deoglyphs::kBlank) {
      g.cols = {0};
      g.stripe = {true};
      return g;
    }
    const QString text = QString::fromUtf8(e.text);
    int advance = 0;
    int baseAdvance = 0;
    const bool onBase = e.kind != deoglyphs::kSpacing;
    const QImage img = Draw(onBase ? nbsp + text : text, &advance);
    if (onBase) Draw(nbsp, &baseAdvance);
    int x0, x1;
    const bool ink = Extent(img, x0, x1);
    switch (e.kind) {
      case deoglyphs::kSpacing: {
        const int pen0 = 40, pen1 = 40 + std::max(advance, 1) - 1;
        const int from = ink ? std::min(x0, pen0) : pen0, to = ink ? std::max(x1, pen1) : pen1;
        for (int x = from; x <= to; ++x) {
          g.cols.push_back(Column(img, x));
          g.stripe.push_back(x >= pen0 && x <= pen1);
        }
        break;
      }
      case deoglyphs::kCombining:
        for (int x = ink ? x0 : 40; x <= (ink ? x1 : 40); ++x) {
          g.cols.push_back(Column(img, x));
          g.stripe.push_back(false);
        }
        break;
      case deoglyphs::kPreMatra:
      case deoglyphs::kPostMatra: {
        int s0 = x1, s1 = x0;
        for (int x = x0; x <= x1; ++x)
          if (Stem(img, x)) s0 = std::min(s0, x), s1 = std::max(s1, x);
        for (int x = x0; x <= x1; ++x) {
          g.cols.push_back(Column(img, x));
          // The i sign advances by its stem and a gap; the ii and o signs
          // by their stem; their hooks overlap the neighbouring glyph.
          g.stripe.push_back(s0 > s1 || (e.kind == deoglyphs::kPreMatra ? x <= s1 + 1 : x >= s0));
        }
        break;
      }
      default:
        break;
    }
    return g;
  }
};

const Entry* Find(unsigned code) {
  for (const Entry& e : deoglyphs::kTable)
    if (e.code == code) return &e;
  return nullptr;
}

int Doc() {
  std::printf("| code | Unicode | shows | kind | note |\n|---|---|---|---|---|\n");
  const char* kinds[] = {"spacing", "combining", "vowel sign before", "vowel sign after", "blank"};
  for (unsigned c = 0x20; c <= 0xFF; ++c) {
    const Entry* e = Find(c);
    if (!e) continue;
    std::string cps;
    for (uint ch : QString::fromUtf8(e->text).toUcs4()) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%sU+%04X", cps.empty() ? "" : " ", ch);
      cps += buf;
    }
    std::printf("| 0x%02X | %s | %s | %s | %s |\n", c, cps.c_str(), c == 0x7C ? "\\|" : e->text, kinds[e->kind], e->note);
  }
  std::printf("\nEvery other code from 0x20 to 0xFF is a blank glyph of one column.\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  if (argc == 2 && std::string(argv[1]) == "--doc") return Doc();
  if (argc < 3) {
    std::fprintf(stderr, "usage: deoglyphs <font.ttf> <out.xpm> [pixel size] [preview.png] | --doc\n");
    return 2;
  }
  const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
  if (id < 0) {
    std::fprintf(stderr, "deoglyphs: cannot load the font %s\n", argv[1]);
    return 1;
  }
  Renderer r;
  r.font = QFont(QFontDatabase::applicationFontFamilies(id).value(0));
  r.font.setPixelSize(argc > 3 ? std::atoi(argv[3]) : 13);
  r.font.setStyleStrategy(QFont::NoAntialias);
  r.font.setHintingPreference(QFont::PreferFullHinting);
  // Dot row 0 is the highest ink of any glyph, so signs above the headline fit.
  int highest = 80, lowest = 0;
  for (const Entry& e : deoglyphs::kTable) {
    const QImage img = r.Draw(QString(QChar(0x00A0)) + QString::fromUtf8(e.text), nullptr);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (Renderer::Ink(img, x, y)) highest = std::min(highest, y), lowest = std::max(lowest, y);
  }
  r.top = highest;
  std::fprintf(stderr, "deoglyphs: ink rows %d to %d (%d rows; %d kept)\n", highest, lowest, lowest - highest + 1, kRows);

  QImage out(kWidth, kHeight, QImage::Format_Grayscale8);
  out.fill(255);
  int x = 0;
  for (unsigned c = 0x20; c <= 0xFF; ++c) {
    const Entry* e = Find(c);
    const Entry blank{c, "", deoglyphs::kBlank, ""};
    const Glyph g = r.Make(e ? *e : blank);
    if (x + int(g.cols.size()) >= kWidth) {
      std::fprintf(stderr, "deoglyphs: the glyphs do not fit in %d columns (at code 0x%02X)\n", kWidth, c);
      return 1;
    }
    for (size_t i = 0; i < g.cols.size(); ++i, ++x) {
      for (int j = 0; j < kRows; ++j)
        if (g.cols[i] & (1u << (15 - j))) out.setPixel(x, j, 0);
      if (g.stripe[i]) out.setPixel(x, 16, 0);
      out.setPixel(x, 18, 0);
    }
    ++x;  // the white column between glyphs
  }
  std::fprintf(stderr, "deoglyphs: %d of %d columns used\n", x, kWidth);

  std::ofstream xpm(argv[2]);
  xpm << "/* XPM */\n/* The bill printer's Devanagari glyphs: made by tools/deoglyphs from "
      << QFontDatabase::applicationFontFamilies(id).value(0).toStdString() << " */\n"
      << "static const char* bitmap_130[] = {\n\"" << kWidth << " " << kHeight << " 2 1\",\n\". c #FFFFFF\",\n\"# c #000000\",\n";
  for (int y = 0; y < kHeight; ++y) {
    xpm << '"';
    for (int i = 0; i < kWidth; ++i) xpm << (qGray(out.pixel(i, y)) < 128 ? '#' : '.');
    xpm << (y + 1 < kHeight ? "\",\n" : "\"};\n");
  }
  if (argc > 4) out.copy(0, 0, 500, kHeight).scaled(500 * 4, kHeight * 4).save(QString::fromLocal8Bit(argv[4]));
  return xpm ? 0 : 1;
}
