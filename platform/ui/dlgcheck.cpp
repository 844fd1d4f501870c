// The layout check: bounds, overlaps and label texts measured at the font.
#include "platform/ui/dlgcheck.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <algorithm>

#include "platform/ui/app.h"
#include "platform/ui/dialog_parts.h"

namespace ui {
namespace {

// The closed height of a combo box, whatever height its list is given.
constexpr int kComboClosedHeight = 14;
// Room a button, check box, radio button or group title needs beside its
// text (frame and padding, the check mark or the title's indent), in pixels.
constexpr int kButtonPadding = 8, kCheckMarkRoom = 18, kGroupTitleRoom = 12;

const char* KindName(CtrlKind k) {
  switch (k) {
    case CtrlKind::kButton: return "button";
    case CtrlKind::kCheck: return "check";
    case CtrlKind::kRadio: return "radio";
    case CtrlKind::kEdit: return "edit";
    case CtrlKind::kStatic: return "static";
    case CtrlKind::kGroup: return "group";
    case CtrlKind::kCombo: return "combo";
    case CtrlKind::kList: return "list";
    case CtrlKind::kListView: return "listview";
    case CtrlKind::kRich: return "rich";
    case CtrlKind::kProgress: return "progress";
    case CtrlKind::kPicture: return "picture";
    case CtrlKind::kSpin: return "spin";
    case CtrlKind::kSlider: return "slider";
    case CtrlKind::kScrollBar: return "scrollbar";
    case CtrlKind::kOwner: return "owner";
    case CtrlKind::kTab: return "tab";
  }
  // Reached only by a value outside the enumerators above; the switch has no default, so it also
  // serves as the fallback text.
  return "control";
}

// How a fault names a control: id, kind and label. A label over 30 bytes is cut to 27 plus "...",
// so it never takes more than 30. Line breaks become spaces to keep the name on one line.
std::string Name(const CtrlTemplate& c) {
  std::string label = c.label.size() > 30 ? c.label.substr(0, 27) + "..." : c.label;
  for (char& ch : label)
    if (ch == '\n') ch = ' ';
  return "control " + std::to_string(c.id) + " (" + KindName(c.kind) + (label.empty() ? "" : " \"" + label + "\"") + ")";
}

// Edges in dialog units; right and bottom lie just past the control.
struct Box {
  int left, top, right, bottom;
};

// A combo given 100 units for its list counts as 14 high, one given 12 stays at 12.
Box Bounds(const CtrlTemplate& c) {
  int h = c.kind == CtrlKind::kCombo ? std::min(c.cy, kComboClosedHeight) : c.cy;
  return Box{c.x, c.y, c.x + c.cx, c.y + h};
}

std::string Px(int w, int h) { return std::to_string(w) + "x" + std::to_string(h) + " px"; }

// The text fault of a control, or empty.
std::string TextFault(const CtrlTemplate& c, const QFontMetrics& fm, BaseUnits bu) {
  // A control one unit wide or high is never seen (the hidden next-field button).
  if (c.label.empty() || c.cx <= 1 || c.cy <= 1) return "";
  // Dialog units to pixels, rounded down: at base units 6 by 13, a control of 50x14 units has
  // 75x22 pixels.
  int width = c.cx * bu.x / 4, height = c.cy * bu.y / 8;
  QString text = StaticText(c.label);
  switch (c.kind) {
    case CtrlKind::kStatic: {
      if (c.Has("vscroll")) return "";  // a text too tall scrolls
      bool wrap = !c.Has("nowrap");
      // The rectangle is far taller than needed, so the wrapped text's full height comes back. A
      // narrow control can round to 0 pixels, hence the minimum of 1.
      QRect need = fm.boundingRect(QRect(0, 0, std::max(1, width), 1 << 20),
                                   Qt::AlignLeft | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0), text);
      // Wrapping breaks only between words, so a single long word can still be too wide.
      if (need.width() > width || need.height() > height)
        return "text needs " + Px(need.width(), need.height()) + ", has " + Px(width, height);
      return "";
    }
    case CtrlKind::kButton:
    case CtrlKind::kCheck:
    case CtrlKind::kRadio:
    case CtrlKind::kGroup: {
      int room = c.kind == CtrlKind::kButton ? kButtonPadding : c.kind == CtrlKind::kGroup ? kGroupTitleRoom : kCheckMarkRoom;
      int need = fm.horizontalAdvance(text) + room;
      // A group's title is checked for width only.
      int needH = c.kind == CtrlKind::kGroup ? 0 : fm.height();
      if (need > width || needH > height)
        return "text needs " + Px(need, needH) + ", has " + Px(width, height);
      return "";
    }
    default:
      return "";
  }
}

}  // namespace

// The application must exist before any font is measured, so this makes sure of it first.
BaseUnits DialogBaseUnits(const DlgTemplate& t) {
  EnsureApplication();
  QFont font(QString::fromStdString(ToUtf8(t.fontFace)));
  font.setPointSize(t.fontPoints);
  QFontMetrics m(font);
  // The average letter width, rounded to the nearest pixel: 320 for the 52 letters gives 12, then
  // 13 / 2 = 6; 338 gives 13, then 14 / 2 = 7.
  int width52 = m.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return BaseUnits{std::max(1, (width52 / 26 + 1) / 2), std::max(1, m.height())};
}

// Faults come in template order, for each control its bounds, its text, then its overlaps; an
// empty list means none was found.
std::vector<std::string> CheckDlgLayout(const DlgTemplate& t) {
  std::vector<std::string> faults;
  // Called before the font below is made, since it sets up the application. Both use the
  // template's face and size, so units and text widths agree.
  BaseUnits bu = DialogBaseUnits(t);
  QFont font(QString::fromStdString(ToUtf8(t.fontFace)));
  font.setPointSize(t.fontPoints);
  QFontMetrics fm(font);
  for (size_t i = 0; i < t.controls.size(); ++i) {
    const CtrlTemplate& c = t.controls[i];
    Box b = Bounds(c);
    if (b.left < 0 || b.top < 0 || b.right > t.cx || b.bottom > t.cy)
      faults.push_back(Name(c) + ": lies outside the dialog (" + std::to_string(b.left) + "," + std::to_string(b.top) +
                       " to " + std::to_string(b.right) + "," + std::to_string(b.bottom) + " in a dialog of " +
                       std::to_string(t.cx) + "x" + std::to_string(t.cy) + " units)");
    if (std::string fault = TextFault(c, fm, bu); !fault.empty()) faults.push_back(Name(c) + ": " + fault);
    // Starting after i reports each pair once, under the earlier control.
    for (size_t j = i + 1; j < t.controls.size(); ++j) {
      const CtrlTemplate& d = t.controls[j];
      // Group boxes are drawn around other controls.
      if (c.kind == CtrlKind::kGroup || d.kind == CtrlKind::kGroup) continue;
      // Two hidden controls may share a place; a hidden one over a shown one is still reported.
      if (c.Has("hidden") && d.Has("hidden")) continue;
      Box e = Bounds(d);
      // Strict comparisons let controls touch: one ending at 60 and one starting at 60 do not
      // overlap.
      bool overlap = std::max(b.left, e.left) < std::min(b.right, e.right) &&
                     std::max(b.top, e.top) < std::min(b.bottom, e.bottom);
      if (overlap) faults.push_back(Name(c) + ": overlaps " + Name(d));
    }
  }
  return faults;
}

}  // namespace ui
