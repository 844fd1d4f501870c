// The dialog's controls made from its layout: one maker per control kind in a
// table, the placing every control shares (position in dialog units, focus,
// tab order), and the text checks the edits' signals run.
#include <algorithm>
#include <iterator>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include "platform/sys/text.h"
#include "platform/ui/dc_qt.h"
#include "platform/ui/dialog_parts.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/dlgcheck.h"
#include "platform/ui/owner_qt.h"

namespace ui {

bool KeepableText(const QString& text, std::string* bytes, bool edited) {
  if (!plat::Utf8ToCp1252(text.toStdString(), bytes)) return false;
  if (edited)
    for (const QChar ch : text)
      if (ch.unicode() >= 0x80 && ch.unicode() <= 0x9F) return false;
  return true;
}

QString StaticText(const std::string& cp1252) { return PlainLabel(Q(cp1252)); }

QString PlainLabel(const QString& in) {
  QString out;
  for (int i = 0; i < in.size(); ++i) {
    if (in[i] == '&') {
      if (i + 1 < in.size() && in[i + 1] == '&') out.append('&'), ++i;
      continue;
    }
    out.append(in[i]);
  }
  return out;
}

void AccessLabel::SetLabel(const QString& marked) {
  marked_ = marked;
  setText(PlainLabel(marked));
  update();
}

void AccessLabel::paintEvent(QPaintEvent* e) {
  // Without a mark, or framed (a shown value, whose inset the toolkit knows),
  // the toolkit's own drawing.
  if (!marked_.contains('&') || frameWidth() > 0) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter painter(this);
  const int m = margin();
  const QRect room = contentsRect().adjusted(m, m, -m, -m);
  const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextShowMnemonic |
                    (wordWrap() ? Qt::TextWordWrap : 0);
  style()->drawItemText(&painter, room, flags, palette(), isEnabled(), marked_, foregroundRole());
}

void ShowLabel(QLabel* label, const QString& marked) {
  if (auto* access = dynamic_cast<AccessLabel*>(label)) access->SetLabel(marked);
  else label->setText(PlainLabel(marked));
}

bool IsTabStop(const CtrlTemplate& c) {
  if (c.Has("notab")) return false;
  switch (c.kind) {
    case CtrlKind::kStatic:
    case CtrlKind::kGroup:
    case CtrlKind::kProgress:
    case CtrlKind::kPicture:
    case CtrlKind::kOwner:
    case CtrlKind::kScrollBar:
      return c.Has("tabstop");
    default:
      return true;
  }
}

namespace {

// What the makers share while one dialog's controls are made.
struct ControlBuild {
  Dialog::Impl& impl;
  Dialog* owner;
  DialogWidget* w;
  QFont font;
  QButtonGroup* radios = nullptr;  // the radio group being filled
  std::vector<QWidget*> groups;    // group boxes, lowered behind the rest at the end
  QWidget* previousTab = nullptr;

  // Tells the owner that control `id` notified `code`.
  auto Command(int id) const {
    return [impl = &impl, owner = owner, id](int code) { impl->Notify(owner, id, code); };
  }
  // `code` to the owner, unless the layer itself is making the change.
  auto Unsilent(int id, int code) const {
    return [impl = &impl, command = Command(id), code] {
      if (!impl->silent) command(code);
    };
  }
};

QWidget* MakeButton(ControlBuild& b, const CtrlTemplate& c) {
  auto* button = new QPushButton(Q(c.label), b.w);
  button->setAutoDefault(false);
  button->setDefault(false);
  QObject::connect(button, &QPushButton::clicked, b.w, [command = b.Command(c.id)] { command(kBnClicked); });
  if (c.Has("default")) b.impl.defId = c.id;
  return button;
}

QWidget* MakeCheck(ControlBuild& b, const CtrlTemplate& c) {
  auto* check = new QCheckBox(Q(c.label), b.w);
  QObject::connect(check, &QCheckBox::clicked, b.w, [command = b.Command(c.id)] { command(kBnClicked); });
  return check;
}

QWidget* MakeRadio(ControlBuild& b, const CtrlTemplate& c) {
  auto* radio = new QRadioButton(Q(c.label), b.w);
  if (!b.radios || c.Has("group")) {
    b.radios = new QButtonGroup(b.w);
    b.radios->setExclusive(true);
    b.impl.radioGroups.push_back(b.radios);
  }
  b.radios->addButton(radio);
  QObject::connect(radio, &QRadioButton::clicked, b.w, [command = b.Command(c.id)] { command(kBnClicked); });
  return radio;
}

// kEnChange for each change of an edit's text, unless the text is refused
// (outside the code page) or the layer itself made the change.
template <typename Edit, typename Signal>
void NotifyTextChanges(ControlBuild& b, const CtrlTemplate& c, Edit* e, Signal changed, QString (Edit::*text)() const) {
  QObject::connect(e, changed, b.w, [impl = &b.impl, command = b.Command(c.id), e, owner = b.owner, id = c.id, text] {
    if (impl->RefuseOutsideCodePage(owner, id, e, (e->*text)())) return;
    if (!impl->silent) command(kEnChange);
  });
}

QWidget* MakeMultiLineEdit(ControlBuild& b, const CtrlTemplate& c) {
  auto* e = new QPlainTextEdit(b.w);
  e->setTabChangesFocus(true);
  e->setReadOnly(c.Has("readonly"));
  e->setLineWrapMode(c.Has("hscroll") ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  e->setVerticalScrollBarPolicy(c.Has("vscroll") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  e->setPlainText(Q(c.label));
  NotifyTextChanges(b, c, e, &QPlainTextEdit::textChanged, &QPlainTextEdit::toPlainText);
  return e;
}

QWidget* MakeEdit(ControlBuild& b, const CtrlTemplate& c) {
  if (c.Has("multiline")) return MakeMultiLineEdit(b, c);
  auto* e = new QLineEdit(Q(c.label), b.w);
  e->setProperty(kGoodText, e->text());
  e->setReadOnly(c.Has("readonly"));
  if (c.Has("password")) e->setEchoMode(QLineEdit::Password);
  if (c.Has("number")) e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
  if (c.Has("right")) e->setAlignment(Qt::AlignRight);
  if (c.Has("center")) e->setAlignment(Qt::AlignHCenter);
  int limit = c.Value("limit", 0);
  if (limit > 0) e->setMaxLength(limit);
  // textEdited (user edits only) comes before textChanged: the owner's
  // check sees a paste before the text counts as changed.
  QObject::connect(e, &QLineEdit::textEdited, b.w,
                   [impl = &b.impl, e, owner = b.owner, id = c.id] { impl->CheckEditedText(owner, id, e); });
  NotifyTextChanges(b, c, e, &QLineEdit::textChanged, &QLineEdit::text);
  return e;
}

QWidget* MakeStatic(ControlBuild& b, const CtrlTemplate& c) {
  auto* l = new AccessLabel(b.w);
  l->setTextFormat(Qt::PlainText);
  l->SetLabel(Q(c.label));
  l->setWordWrap(!c.Has("nowrap"));
  Qt::Alignment a = c.Has("center") ? Qt::AlignHCenter : c.Has("right") ? Qt::AlignRight : Qt::AlignLeft;
  l->setAlignment(a | Qt::AlignTop);
  if (c.Has("sunken")) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  else if (c.Has("frame")) l->setFrameStyle(QFrame::Box | QFrame::Plain);
  if (!c.Has("vscroll")) return l;
  // A text taller than the control scrolls; the background shows through.
  auto* area = new QScrollArea(b.w);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setWidgetResizable(true);
  area->setAutoFillBackground(false);
  area->viewport()->setAutoFillBackground(false);
  area->setWidget(l);
  l->setAutoFillBackground(false);  // setWidget turned it on
  return area;
}

QWidget* MakeGroup(ControlBuild& b, const CtrlTemplate& c) {
  // The toolkit draws a group title's access key underlined ("&&" as '&').
  auto* g = new QGroupBox(Q(c.label), b.w);
  g->setAttribute(Qt::WA_TransparentForMouseEvents);
  b.groups.push_back(g);
  return g;
}

QWidget* MakeCombo(ControlBuild& b, const CtrlTemplate& c) {
  auto* box = new QComboBox(b.w);
  box->setEditable(c.Has("dropdown"));
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setMaxVisibleItems(12);
  // A row taken from the list, changed or not.
  QObject::connect(box, &QComboBox::activated, b.w, [impl = &b.impl, owner = b.owner, id = c.id, box] {
    if (impl->silent) return;
    impl->Notify(owner, id, kSelChange);
    impl->TakeComboRow(owner, id, box);
  });
  // Keys typed while the list is open are the combo's: its list view
  // counts as the control.
  b.impl.ids[box->view()] = c.id;
  box->view()->installEventFilter(b.w);
  if (QLineEdit* edit = box->lineEdit()) {
    box->setCompleter(nullptr);  // completion is the program's own (CAutoCombo)
    b.impl.ids[edit] = c.id;
    edit->installEventFilter(b.w);
    int limit = c.Value("limit", 0);
    if (limit > 0) edit->setMaxLength(limit);
    QObject::connect(edit, &QLineEdit::textChanged, b.w, [impl = &b.impl, edit, owner = b.owner, id = c.id] {
      impl->RefuseOutsideCodePage(owner, id, edit, edit->text());
    });
    QObject::connect(edit, &QLineEdit::textEdited, b.w, [command = b.Command(c.id)](const QString& text) {
      std::string bytes;
      if (!KeepableText(text, &bytes)) return;  // refused: not an edit
      command(kCbnEditChange);
    });
  }
  return box;
}

QWidget* MakeList(ControlBuild& b, const CtrlTemplate& c) {
  auto* l = new QListWidget(b.w);
  l->setSelectionMode(c.Has("multiple") ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
  l->setSortingEnabled(false);
  QObject::connect(l, &QListWidget::itemSelectionChanged, b.w, b.Unsilent(c.id, kSelChange));
  QObject::connect(l, &QListWidget::itemDoubleClicked, b.w, [command = b.Command(c.id)] { command(kDblClick); });
  return l;
}

QWidget* MakeListView(ControlBuild& b, const CtrlTemplate& c) {
  auto* v = new QTableView(b.w);
  auto* m = new RowModel();
  m->setParent(v);
  v->setModel(m);
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  v->setSelectionMode(QAbstractItemView::SingleSelection);
  v->setShowGrid(true);
  v->verticalHeader()->hide();
  v->verticalHeader()->setDefaultSectionSize(QFontMetrics(b.font).height() + 4);
  v->horizontalHeader()->setHighlightSections(false);
  v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  b.impl.models[c.id] = m;
  QObject::connect(v->selectionModel(), &QItemSelectionModel::currentRowChanged, b.w, b.Unsilent(c.id, kSelChange));
  QObject::connect(v, &QTableView::doubleClicked, b.w, [command = b.Command(c.id)] { command(kDblClick); });
  v->viewport()->installEventFilter(b.w);
  return v;
}

QWidget* MakeRich(ControlBuild& b, const CtrlTemplate& c) {
  auto* e = new QTextEdit(b.w);
  e->setReadOnly(c.Has("readonly"));
  e->setTabChangesFocus(true);
  e->setAcceptRichText(false);
  e->setVerticalScrollBarPolicy(c.Has("vscroll") ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  if (!c.Has("border")) e->setFrameStyle(QFrame::NoFrame);
  return e;
}

QWidget* MakeProgress(ControlBuild& b, const CtrlTemplate&) {
  auto* p = new QProgressBar(b.w);
  p->setTextVisible(false);
  p->setRange(0, 100);
  p->setValue(0);
  return p;
}

QWidget* MakePicture(ControlBuild& b, const CtrlTemplate& c) {
  auto* l = new QLabel(b.w);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (c.Value("bitmap", 0))
    l->setPixmap(QPixmap::fromImage(BitmapAccess::Get(Bitmap::FromResource(c.Value("bitmap", 0)))));
  return l;
}

QWidget* MakeSpin(ControlBuild& b, const CtrlTemplate& c) {
  auto* sp = new QSpinBox(b.w);
  sp->setRange(0, 100);
  QObject::connect(sp, &QSpinBox::valueChanged, b.w, b.Unsilent(c.id, kEnChange));
  return sp;
}

QWidget* MakeSlider(ControlBuild& b, const CtrlTemplate& c) {
  auto* sl = new QSlider(c.Has("vertical") ? Qt::Vertical : Qt::Horizontal, b.w);
  sl->setRange(0, 100);
  QObject::connect(sl, &QSlider::valueChanged, b.w, b.Unsilent(c.id, kSelChange));
  return sl;
}

QWidget* MakeOwner(ControlBuild& b, const CtrlTemplate& c) {
  return new OwnerWidget(b.w, [command = b.Command(c.id)] { command(kBnClicked); });
}

QWidget* MakeTab(ControlBuild& b, const CtrlTemplate& c) {
  auto* tabs = new QTabWidget(b.w);
  QObject::connect(tabs, &QTabWidget::currentChanged, b.w, b.Unsilent(c.id, kSelChange));
  return tabs;
}

QWidget* MakeScrollBarCtrl(ControlBuild& b, const CtrlTemplate& c) {
  return MakeScrollBar(b.w, c.Has("vertical"), b.Command(c.id));
}

using MakeControl = QWidget* (*)(ControlBuild&, const CtrlTemplate&);

struct KindMaker {
  CtrlKind kind;
  MakeControl make;
};

// One maker per control kind, in the kinds' order: a kind is its own index.
constexpr KindMaker kMakers[] = {
    {CtrlKind::kButton, MakeButton},     {CtrlKind::kCheck, MakeCheck},
    {CtrlKind::kRadio, MakeRadio},       {CtrlKind::kEdit, MakeEdit},
    {CtrlKind::kStatic, MakeStatic},     {CtrlKind::kGroup, MakeGroup},
    {CtrlKind::kCombo, MakeCombo},       {CtrlKind::kList, MakeList},
    {CtrlKind::kListView, MakeListView}, {CtrlKind::kRich, MakeRich},
    {CtrlKind::kProgress, MakeProgress}, {CtrlKind::kPicture, MakePicture},
    {CtrlKind::kSpin, MakeSpin},         {CtrlKind::kSlider, MakeSlider},
    {CtrlKind::kOwner, MakeOwner},       {CtrlKind::kTab, MakeTab},
    {CtrlKind::kScrollBar, MakeScrollBarCtrl},
};

constexpr bool EveryKindInOrder() {
  if (std::size(kMakers) != size_t(CtrlKind::kScrollBar) + 1) return false;
  for (size_t i = 0; i < std::size(kMakers); ++i)
    if (size_t(kMakers[i].kind) != i) return false;
  return true;
}
static_assert(EveryKindInOrder(), "one maker per control kind, in the order of CtrlKind");

// What every control gets once made: its place and size from the layout, its
// focus rule and start state, the dialog's filter, its id and its tab stop.
void Place(ControlBuild& b, const CtrlTemplate& c, QWidget* q) {
  Dialog::Impl& impl = b.impl;
  QRect box(c.x * impl.baseX / 4, c.y * impl.baseY / 8, c.cx * impl.baseX / 4, c.cy * impl.baseY / 8);
  // A combo box's height in a layout includes its drop-down list; the box
  // itself takes its closed height.
  if (c.kind == CtrlKind::kCombo) box.setHeight(std::min(box.height(), q->sizeHint().height()));
  q->setGeometry(box);
  q->setFocusPolicy(IsTabStop(c) ? Qt::StrongFocus
                    : (c.kind == CtrlKind::kStatic || c.kind == CtrlKind::kGroup || c.kind == CtrlKind::kPicture ||
                       c.kind == CtrlKind::kProgress)
                        ? Qt::NoFocus
                        : Qt::ClickFocus);
  if (c.Has("disabled")) q->setEnabled(false);
  if (c.Has("hidden")) q->setVisible(false);
  q->installEventFilter(b.w);
  if (c.id != -1) {
    impl.controls[c.id] = q;
    impl.ids[q] = c.id;
  }
  if (IsTabStop(c)) {
    if (b.previousTab) QWidget::setTabOrder(b.previousTab, q);
    b.previousTab = q;
  }
}

}  // namespace

void Dialog::Impl::Build(Dialog* owner, const DlgTemplate& t, QWidget* parent) {
  widget = new DialogWidget(owner, parent);
  DialogWidget* w = widget;
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QFont font(Q(t.fontFace));
  font.setPointSize(t.fontPoints);
  w->setFont(font);
  // Dialog base units as the system takes them from the dialog font.
  BaseUnits bu = DialogBaseUnits(t);
  baseX = bu.x;
  baseY = bu.y;
  w->setWindowTitle(Q(t.caption));
  w->setFixedSize(t.cx * baseX / 4, t.cy * baseY / 8);

  ControlBuild b{*this, owner, w, font, nullptr, {}, nullptr};
  for (const CtrlTemplate& c : t.controls) Place(b, c, kMakers[size_t(c.kind)].make(b, c));
  for (QWidget* g : b.groups) g->lower();  // group boxes frame controls, never cover them
}

QWidget* Dialog::Impl::Ctrl(const DlgTemplate& t, int id, const char* what) const {
  if (!t.Find(id))
    throw ControlError(std::string(what) + ": dialog " + std::to_string(t.id) + " has no control " + std::to_string(id));
  auto it = controls.find(id);
  if (it == controls.end())
    throw ControlError(std::string(what) + ": dialog " + std::to_string(t.id) + " has no window");
  return it->second;
}

// ---- the edits' text checks

bool Dialog::Impl::RefuseOutsideCodePage(Dialog* owner, int id, QObject* edit, const QString& text) {
  std::string bytes;
  if (utf8Ids.count(id) || KeepableText(text, &bytes, silent == 0)) {
    edit->setProperty(kGoodText, text);
    return false;
  }
  if (edit->property(kRefusing).toBool()) return true;
  refusedChar = 0;
  for (uint32_t u : text.toUcs4()) {
    std::string one;
    if (!KeepableText(QString::fromUcs4(reinterpret_cast<const char32_t*>(&u), 1), &one)) {
      refusedChar = u;
      break;
    }
  }
  // The previous text back, then the owner told (it names the character).
  edit->setProperty(kRefusing, true);
  const QString good = edit->property(kGoodText).toString();
  if (auto* line = dynamic_cast<QLineEdit*>(edit)) line->setText(good);
  else if (auto* plain = dynamic_cast<QPlainTextEdit*>(edit)) plain->setPlainText(good);
  edit->setProperty(kRefusing, false);
  Notify(owner, id, kEnRefused);
  return true;
}

void Dialog::Impl::CheckEditedText(Dialog* owner, int id, QLineEdit* edit) {
  std::string bytes;
  // Text outside the code page is RefuseOutsideCodePage's to refuse.
  if (edit->property(kRefusing).toBool() || !KeepableText(edit->text(), &bytes)) return;
  if (DialogAccess::EditedText(*owner, id, bytes)) return;
  edit->setProperty(kRefusing, true);
  edit->setText(edit->property(kGoodText).toString());
  edit->setProperty(kRefusing, false);
}

}  // namespace ui
