// Scroll bar controls and the toolbar of a dialog.
#include <QAction>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

#include "platform/ui/app.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/frame.h"
#include "platform/ui/sys_qt.h"

namespace ui {

// Reports what the user does to the bar as kSb codes. No position travels with a code, so the
// owner has to read it from the bar. The range starts empty, leaving nothing to scroll until a
// real one is set.
QWidget* MakeScrollBar(QWidget* parent, bool vertical, std::function<void(int code)> command) {
  auto* bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent);
  bar->setRange(0, 0);
  // Steps are the owner's: the bar's own move is undone and the owner told.
  QObject::connect(bar, &QAbstractSlider::actionTriggered, parent, [bar, command](int action) {
    int code = -1;
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: code = kSbLineUp; break;
      case QAbstractSlider::SliderSingleStepAdd: code = kSbLineDown; break;
      case QAbstractSlider::SliderPageStepSub: code = kSbPageUp; break;
      case QAbstractSlider::SliderPageStepAdd: code = kSbPageDown; break;
      // A drag arrives here as SliderMove too. It is reported through sliderMoved below, so
      // returning keeps it from being told twice.
      default: return;
    }
    // The signal comes after the slider position moved but before the value did. With value 10 and
    // step 1 the position is 11 here, and setting it back to 10 cancels the step.
    bar->setSliderPosition(bar->value());
    command(code);
  });
  QObject::connect(bar, &QAbstractSlider::sliderMoved, parent, [command](int) { command(kSbThumbTrack); });
  return bar;
}

namespace {
// The value 8 as a whole hides the button; otherwise bit 4 enables it and bit 1 checks it. So 4 is
// enabled, 5 enabled and checked, 1 checked but disabled.
void ApplyState(Dialog::Impl::Tool& t) {
  if (!t.action) return;
  t.action->setVisible(t.state != 8);
  t.action->setEnabled(t.state & 4);
  // Checkable follows the check bit, so a click on an unchecked button leaves no mark of its own.
  t.action->setCheckable(t.state & 1);
  t.action->setChecked(t.state & 1);
}
}  // namespace

bool Dialog::CreateToolbar(const std::vector<ToolButton>& buttons, int top) {
  if (!impl_ || !impl_->widget) return false;
  delete impl_->toolbar;
  // The actions died with the bar that owned them, so the entries pointing at them must go too.
  impl_->tools.clear();
  auto* bar = new QToolBar(impl_->widget);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setIconSize(QSize(16, 16));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const ToolButton& b : buttons) {
    // Id 0 stands for a separator and gets no entry in tools.
    if (b.id == 0) {
      bar->addSeparator();
      continue;
    }
    // A button without a picture of its own shows its name.
    QIcon icon = ToolIcon(b.icon, impl_->widget->style());
    std::string label = b.icon;
    for (char& c : label)
      if (c == '_') c = ' ';
    QAction* a = bar->addAction(icon, QString::fromStdString(ToUtf8(label)));
    a->setToolTip(QString::fromStdString(ToUtf8(b.tip)));
    Dialog* self = this;
    // The id is copied because b ends with the loop, and the impl is looked up at each click
    // instead of being kept.
    QObject::connect(a, &QAction::triggered, impl_->widget, [self, id = b.id] {
      if (Impl* impl = DialogAccess::Get(*self)) impl->Notify(self, id, kBnClicked);
    });
    Impl::Tool& t = impl_->tools[b.id];
    t.action = a;
    t.tip = b.tip;
    ApplyState(t);
  }
  bar->setGeometry(0, top, impl_->widget->width(), bar->sizeHint().height());
  bar->show();
  impl_->toolbar = bar;
  return true;
}

void Dialog::SetToolState(int commandId, int state) {
  if (!impl_) return;
  auto it = impl_->tools.find(commandId);
  if (it == impl_->tools.end() || it->second.state == state) return;
  it->second.state = state;
  ApplyState(it->second);
}

// Gives -1 both for an unknown command and for a dialog without an impl.
int Dialog::GetToolState(int commandId) const {
  if (!impl_) return -1;
  auto it = impl_->tools.find(commandId);
  return it == impl_->tools.end() ? -1 : it->second.state;
}

std::string Dialog::GetToolTip(int commandId) const {
  if (!impl_) return {};
  auto it = impl_->tools.find(commandId);
  return it == impl_->tools.end() ? std::string() : it->second.tip;
}

int Dialog::ToolbarHeight() const {
  return impl_ && impl_->toolbar ? impl_->toolbar->height() : 0;
}

void Dialog::PressTool(int commandId) {
  if (!impl_) return;
  auto it = impl_->tools.find(commandId);
  if (it == impl_->tools.end() || !it->second.action) return;
  // Hidden or disabled tools do not fire: state 1 is refused, 5 passes. The trigger then takes the
  // same path as a real click.
  if (it->second.state == 8 || !(it->second.state & 4)) return;
  it->second.action->trigger();
}

}  // namespace ui
