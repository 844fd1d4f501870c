// Popup menus over QMenu, answered by the test harness through the picker hook.
#include "platform/ui/popup.h"

#include <QCursor>
#include <QMenu>

#include <cstdlib>

#include "platform/ui/app.h"
#include "platform/ui/sys_qt.h"

namespace ui {
namespace {

// Shows a menu tree as a popup and returns the chosen command id. TrackPopupMenu first offers the
// tree, written out as text, to the picker hook; only when no hook answers does it build a QMenu
// from the same tree and wait for the user. Either way 0 means nothing was chosen.
void Describe(const MenuItem& m, const std::string& indent, std::string& out) {
  for (const MenuItem& it : m.items) {
    if (it.separator) continue;
    out += indent + std::to_string(it.id) + " " + (it.enabled ? "e" : "g") + (it.checked ? "c" : " ") + " " +
           PlainMenuText(it.text) + "\n";
    if (it.popup) Describe(it, indent + "  ", out);
  }
}

// Whether `id` is an enabled command of the tree (a harness answer may name
// only what the user could click).
bool Choosable(const MenuItem& m, int id) {
  for (const MenuItem& it : m.items) {
    // A disabled popup is not entered, so its commands cannot be chosen even if they are enabled
    // themselves.
    if (it.popup && it.enabled && Choosable(it, id)) return true;
    if (!it.popup && !it.separator && it.id == id) return it.enabled;
  }
  return false;
}

void Fill(QMenu& menu, const MenuItem& m) {
  for (const MenuItem& it : m.items) {
    if (it.separator) {
      menu.addSeparator();
      continue;
    }
    QString text = QString::fromStdString(ToUtf8(it.text));
    if (it.popup) {
      QMenu* sub = menu.addMenu(text);
      sub->setEnabled(it.enabled);
      Fill(*sub, it);
      continue;
    }
    QAction* a = menu.addAction(text);
    // The id travels with the action, which is how TrackPopupMenu gets it back from exec().
    a->setData(it.id);
    a->setEnabled(it.enabled);
    a->setCheckable(it.checked);
    a->setChecked(it.checked);
  }
}

}  // namespace

std::string DescribePopup(const MenuItem& popup) {
  std::string out;
  Describe(popup, "", out);
  return out;
}

int TrackPopupMenu(const MenuItem& popup, Point screen) {
  EnsureApplication();
  std::string value;
  bool answered = false;
  const bool accepted = AskPickerHook("popup", DescribePopup(popup), value, answered);
  if (answered) {
    // A reply that is not a number becomes 0, the same as a dismissal.
    const int id = accepted ? std::atoi(value.c_str()) : 0;
    return Choosable(popup, id) ? id : 0;
  }
  QMenu menu;
  Fill(menu, popup);
  QAction* chosen = menu.exec(QPoint(screen.x, screen.y));
  return chosen ? chosen->data().toInt() : 0;
}

}  // namespace ui
