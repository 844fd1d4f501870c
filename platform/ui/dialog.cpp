// Dialog lifecycle: making the window from its layout, the modal loop, keys
// (Enter, Escape and the default button), focus notifications and painting.
#include "platform/ui/dialog.h"
#include "platform/ui/popup.h"

#include <algorithm>

#include <QApplication>
#include <utility>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include "platform/ui/app.h"
#include "platform/ui/dc_qt.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/dlgcheck.h"
#include "platform/ui/owner_qt.h"
#include "platform/sys/text.h"

namespace ui {

namespace {

// The text as the record files keep it; false when a character has no place
// in the code page. A person's edit is refused as well a control character
// standing for one of the bytes the code page leaves undefined (invisible, it
// would set two like-looking names apart); text the program puts in, read
// from the files, stays as it is.
bool KeepableText(const QString& text, std::string* bytes, bool edited = true) {
  if (!plat::Utf8ToCp1252(text.toStdString(), bytes)) return false;
  if (edited)
    for (const QChar ch : text)
      if (ch.unicode() >= 0x80 && ch.unicode() <= 0x9F) return false;
  return true;
}

// Centres `w` on `area`, kept on that screen: a dialog larger than a small
// parent would otherwise start above or left of it, its caption out of reach.
void PlaceCentred(QWidget* w, const QRect& area) {
  QSize size = w->frameGeometry().size();
  QPoint at = area.center() - QPoint(size.width() / 2, size.height() / 2);
  QScreen* s = QGuiApplication::screenAt(area.center());
  if (!s) s = QGuiApplication::primaryScreen();
  if (s) {
    QRect screen = s->availableGeometry();
    at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - size.width())));
    at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height())));
  }
  w->move(at);
}
}  // namespace
namespace {

std::vector<Dialog*> g_modalStack;
ModalHook g_modalHook;

QString Q(const std::string& cp1252) { return QString::fromStdString(ToUtf8(cp1252)); }

// A static control shows '&' as a mnemonic mark: drop single ones, keep "&&" as '&'.
QString StaticText(const std::string& cp1252) {
  QString in = Q(cp1252), out;
  for (int i = 0; i < in.size(); ++i) {
    if (in[i] == '&') {
      if (i + 1 < in.size() && in[i + 1] == '&') out.append('&'), ++i;
      continue;
    }
    out.append(in[i]);
  }
  return out;
}

// The character a key press types, as the character handlers see it; 0 for
// keys that type none (and for Enter, Escape and Tab, which are the dialog's).
int CharOf(const QKeyEvent& k) {
  switch (k.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 0;
    case Qt::Key_Backspace:
      return 8;
    default:
      break;
  }
  if ((k.modifiers() & Qt::ControlModifier) && !(k.modifiers() & Qt::AltModifier)) {
    if (k.key() >= Qt::Key_A && k.key() <= Qt::Key_Z) return k.key() - Qt::Key_A + 1;
    return 0;
  }
  QString text = k.text();
  if (text.isEmpty() || text[0].unicode() < 0x20 || text[0].unicode() == 0x7F) return 0;
  std::string bytes = FromUtf8(QString(text[0]).toStdString());
  return bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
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

// The combo box whose drop-down list `watched` is, or null.
QComboBox* ComboOfList(QObject* watched) {
  auto* view = dynamic_cast<QAbstractItemView*>(watched);
  if (!view) return nullptr;
  for (QWidget* p = view->parentWidget(); p; p = p->parentWidget())
    if (auto* c = dynamic_cast<QComboBox*>(p)) return c->view() == view ? c : nullptr;
  return nullptr;
}

// The row a combo's box showed when its list last opened (or last committed).
constexpr const char* kOpenRow = "korvoOpenRow";
// Set on an edit while its refused text is being put back.
constexpr const char* kRefusing = "korvoRefusing";
// The edit's last text that its checks took.
constexpr const char* kGoodText = "korvoGoodText";

}  // namespace

ModalHook SetModalHookInternal(ModalHook hook) { return std::exchange(g_modalHook, std::move(hook)); }
Dialog* TopModalDialog() { return g_modalStack.empty() ? nullptr : g_modalStack.back(); }

// ---- the window

DialogWidget::DialogWidget(Dialog* o, QWidget* parent) : QDialog(parent), owner(o) {}

namespace {

// Alt with a letter or digit and without Ctrl: the dialog's mnemonic keys.
bool IsAltLetter(const QKeyEvent& k) {
  const int key = k.key();
  const bool letter = (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
  return letter && (k.modifiers() & Qt::AltModifier) && !(k.modifiers() & Qt::ControlModifier);
}

}  // namespace

bool DialogWidget::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) DialogAccess::Activate(*owner, true);
  if (e->type() == QEvent::WindowDeactivate) DialogAccess::Activate(*owner, false);
  // The dialog's own mnemonic rules decide Alt+letter, not the toolkit's
  // button shortcuts (which know no labels and click a button only later).
  if (e->type() == QEvent::ShortcutOverride && IsAltLetter(*static_cast<QKeyEvent*>(e)) &&
      DialogAccess::Get(*owner)->TakesAltKey(static_cast<QKeyEvent*>(e)->key())) {
    e->accept();
    return true;
  }
  return QDialog::event(e);
}

// The system menu's added items as a popup at `global`; the chosen one
// goes to the dialog. False when the dialog added none.
static bool ShowSystemMenu(Dialog* owner, QPoint global) {
  Dialog::Impl* impl = DialogAccess::Get(*owner);
  if (!impl || impl->systemMenu.empty()) return false;
  MenuItem popup;
  popup.popup = true;
  for (const auto& [id, text] : impl->systemMenu) {
    MenuItem item;
    item.id = id;
    item.text = text;
    popup.items.push_back(item);
  }
  const int chosen = TrackPopupMenu(popup, Point{global.x(), global.y()});
  if (chosen) DialogAccess::SysCommand(*owner, chosen);
  return true;
}

void DialogWidget::contextMenuEvent(QContextMenuEvent* e) {
  if (!ShowSystemMenu(owner, e->globalPos())) QDialog::contextMenuEvent(e);
}

void DialogWidget::keyPressEvent(QKeyEvent* e) {
  Dialog::Impl* impl = DialogAccess::Get(*owner);
  if (e->modifiers() & Qt::AltModifier) {
    if (IsAltLetter(*e) && impl->HandleAltKey(e->key())) return;
    QWidget::keyPressEvent(e);
    return;
  }
  if (e->key() == Qt::Key_F1 && (e->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier &&
      DialogAccess::HelpKey(*owner))
    return;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      impl->HandleEnter();
      return;
    case Qt::Key_Escape:
      impl->HandleEscape();
      return;
    default:
      QWidget::keyPressEvent(e);  // ignored: nothing else is the dialog's
  }
}

void DialogWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  std::unique_ptr<DC> dc = MakeDC(&painter);
  DialogAccess::Paint(*owner, *dc);
}

void DialogWidget::closeEvent(QCloseEvent* e) {
  // The close box counts as Cancel; the dialog decides whether it ends.
  e->ignore();
  DialogAccess::Get(*owner)->HandleEscape();
}

void DialogWidget::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  DialogAccess::Size(*owner, width(), height());
}

void DialogWidget::reject() { DialogAccess::Get(*owner)->HandleEscape(); }

bool DialogWidget::eventFilter(QObject* watched, QEvent* e) {
  Dialog::Impl* impl = DialogAccess::Get(*owner);
  // Percent columns share the area the rows are drawn in, which shrinks when
  // a vertical scroll bar comes and grows when it goes.
  if (e->type() == QEvent::Resize) {
    auto* view = dynamic_cast<QTableView*>(watched->parent());
    if (view && view->viewport() == watched) {
      auto viewId = impl->ids.find(view);
      if (viewId != impl->ids.end()) impl->ApplyColumnWidths(viewId->second);
      return false;
    }
  }
  auto id = impl->ids.find(watched);
  if (id == impl->ids.end()) return false;
  const CtrlTemplate* c = owner->Template().Find(id->second);
  switch (e->type()) {
    case QEvent::Show:
      if (QComboBox* combo = ComboOfList(watched)) combo->setProperty(kOpenRow, combo->currentIndex());
      break;
    case QEvent::ShortcutOverride:
      if (IsAltLetter(*static_cast<QKeyEvent*>(e)) && impl->TakesAltKey(static_cast<QKeyEvent*>(e)->key())) {
        e->accept();
        return true;
      }
      break;
    case QEvent::FocusIn:
      if (auto* table = dynamic_cast<QTableView*>(watched)) table->horizontalHeader()->viewport()->update();
      if (impl->focusId != id->second) {
        impl->focusId = id->second;
        int code = c->kind == CtrlKind::kEdit   ? kEnSetFocus
                   : c->kind == CtrlKind::kCombo ? kCbnSetFocus
                                                 : kSetFocus;
        impl->Notify(owner, id->second, code);
      }
      break;
    case QEvent::FocusOut: {
      if (auto* table = dynamic_cast<QTableView*>(watched)) table->horizontalHeader()->viewport()->update();
      if (static_cast<QFocusEvent*>(e)->reason() == Qt::PopupFocusReason) break;
      QWidget* next = QApplication::focusWidget();
      auto nextId = next ? impl->ids.find(next) : impl->ids.end();
      if (nextId != impl->ids.end() && nextId->second == id->second) break;  // a combo and its edit field
      if (impl->focusId == id->second) {
        impl->focusId = -1;
        int code = c->kind == CtrlKind::kEdit   ? kEnKillFocus
                   : c->kind == CtrlKind::kCombo ? kCbnKillFocus
                                                 : kKillFocus;
        impl->Notify(owner, id->second, code);
      }
      break;
    }
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      // An open drop-down list keeps its own keys.
      if (IsAltLetter(*k) && !ComboOfList(watched) && impl->HandleAltKey(k->key())) return true;
      // Esc and Tab in an open list commit the row the box shows (Enter
      // commits the highlighted row through the list, which type-ahead
      // keeps on that row); Tab then moves on as it does from the box. The
      // toolkit has closed the list before Esc reaches here.
      const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
      // Enter in an open list without a highlighted row (a typed name that
      // matches nothing) closes it, choosing nothing, as Enter on a row does.
      if (auto* combo = ComboOfList(watched); combo && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                                              !combo->view()->currentIndex().isValid()) {
        combo->hidePopup();
        return true;
      }
      if (auto* combo = ComboOfList(watched);
          combo && (k->key() == Qt::Key_Escape || (tab && combo->view()->isVisible()))) {
        impl->CommitComboList(owner, id->second, combo);
        if (tab) owner->NextDlgCtrl(k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier));
        return true;
      }
      // Multi-line edits take Enter only when their layout says so.
      bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
      // Combo boxes would keep it too (their edit field takes it as input).
      bool takesEnter = c->kind == CtrlKind::kEdit || c->kind == CtrlKind::kRich || c->kind == CtrlKind::kCombo;
      // An open drop-down list takes Enter and Escape itself (they close it).
      if (c->kind == CtrlKind::kCombo && dynamic_cast<QAbstractItemView*>(watched)) takesEnter = false;
      if (!takesEnter && (k->key() == Qt::Key_Escape) && c->kind == CtrlKind::kCombo) break;
      if (enter && !(k->modifiers() & Qt::AltModifier) && takesEnter && !c->Has("wantreturn")) {
        impl->HandleEnter();
        return true;
      }
      if (k->key() == Qt::Key_Escape && (c->kind == CtrlKind::kEdit || c->kind == CtrlKind::kRich)) {
        impl->HandleEscape();
        return true;
      }
      int ch = CharOf(*k);
      if (ch && DialogAccess::Char(*owner, id->second, ch)) return true;
      break;
    }
    case QEvent::MouseButtonRelease:
      // Edits report a click as buttons do (fields that toggle on a click).
      if (c->kind == CtrlKind::kEdit && owner->IsEnabled(id->second)) impl->Notify(owner, id->second, kBnClicked);
      break;
    default:
      break;
  }
  return false;
}

// ---- building the controls

void Dialog::Impl::Build(Dialog* owner, const DlgTemplate& t, QWidget* parent) {
  widget = new DialogWidget(owner, parent);
  DialogWidget* w = widget;
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QFont font(Q(t.fontFace));
  font.setPointSize(t.fontPoints);
  w->setFont(font);
  {
    // Dialog base units as the system takes them from the dialog font.
    BaseUnits bu = DialogBaseUnits(t);
    baseX = bu.x;
    baseY = bu.y;
  }
  w->setWindowTitle(Q(t.caption));
  auto px = [&](const CtrlTemplate& c) {
    return QRect(c.x * baseX / 4, c.y * baseY / 8, c.cx * baseX / 4, c.cy * baseY / 8);
  };
  w->setFixedSize(t.cx * baseX / 4, t.cy * baseY / 8);

  QButtonGroup* radios = nullptr;
  QWidget* previousTab = nullptr;
  std::vector<QWidget*> groups;
  for (const CtrlTemplate& c : t.controls) {
    QWidget* q = nullptr;
    auto command = [this, owner, id = c.id](int code) { Notify(owner, id, code); };
    switch (c.kind) {
      case CtrlKind::kButton: {
        auto* b = new QPushButton(Q(c.label), w);
        b->setAutoDefault(false);
        b->setDefault(false);
        QObject::connect(b, &QPushButton::clicked, w, [command] { command(kBnClicked); });
        if (c.Has("default")) defId = c.id;
        q = b;
        break;
      }
      case CtrlKind::kCheck: {
        auto* b = new QCheckBox(Q(c.label), w);
        QObject::connect(b, &QCheckBox::clicked, w, [command] { command(kBnClicked); });
        q = b;
        break;
      }
      case CtrlKind::kRadio: {
        auto* b = new QRadioButton(Q(c.label), w);
        if (!radios || c.Has("group")) {
          radios = new QButtonGroup(w);
          radios->setExclusive(true);
          radioGroups.push_back(radios);
        }
        radios->addButton(b);
        QObject::connect(b, &QRadioButton::clicked, w, [command] { command(kBnClicked); });
        q = b;
        break;
      }
      case CtrlKind::kEdit: {
        if (c.Has("multiline")) {
          auto* e = new QPlainTextEdit(w);
          e->setTabChangesFocus(true);
          e->setReadOnly(c.Has("readonly"));
          e->setLineWrapMode(c.Has("hscroll") ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
          e->setVerticalScrollBarPolicy(c.Has("vscroll") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
          e->setPlainText(Q(c.label));
          QObject::connect(e, &QPlainTextEdit::textChanged, w, [this, command, e, owner, id = c.id] {
            if (RefuseOutsideCodePage(owner, id, e, e->toPlainText())) return;
            if (!silent) command(kEnChange);
          });
          q = e;
        } else {
          auto* e = new QLineEdit(Q(c.label), w);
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
          QObject::connect(e, &QLineEdit::textEdited, w, [this, e, owner, id = c.id] { CheckEditedText(owner, id, e); });
          QObject::connect(e, &QLineEdit::textChanged, w, [this, command, e, owner, id = c.id] {
            if (RefuseOutsideCodePage(owner, id, e, e->text())) return;
            if (!silent) command(kEnChange);
          });
          q = e;
        }
        break;
      }
      case CtrlKind::kStatic: {
        auto* l = new QLabel(StaticText(c.label), w);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(!c.Has("nowrap"));
        Qt::Alignment a = c.Has("center") ? Qt::AlignHCenter : c.Has("right") ? Qt::AlignRight : Qt::AlignLeft;
        l->setAlignment(a | Qt::AlignTop);
        if (c.Has("sunken")) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        else if (c.Has("frame")) l->setFrameStyle(QFrame::Box | QFrame::Plain);
        q = l;
        if (c.Has("vscroll")) {
          // A text taller than the control scrolls; the background shows through.
          auto* area = new QScrollArea(w);
          area->setFrameShape(QFrame::NoFrame);
          area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
          area->setWidgetResizable(true);
          area->setAutoFillBackground(false);
          area->viewport()->setAutoFillBackground(false);
          area->setWidget(l);
          l->setAutoFillBackground(false);  // setWidget turned it on
          q = area;
        }
        break;
      }
      case CtrlKind::kGroup: {
        auto* g = new QGroupBox(StaticText(c.label), w);
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        groups.push_back(g);
        q = g;
        break;
      }
      case CtrlKind::kCombo: {
        auto* b = new QComboBox(w);
        b->setEditable(c.Has("dropdown"));
        b->setInsertPolicy(QComboBox::NoInsert);
        b->setMaxVisibleItems(12);
        QObject::connect(b, &QComboBox::activated, w, [this, command] {
          if (!silent) command(kSelChange);
        });
        // Keys typed while the list is open are the combo's: its list view
        // counts as the control.
        ids[b->view()] = c.id;
        b->view()->installEventFilter(w);
        if (b->lineEdit()) {
          b->setCompleter(nullptr);  // completion is the program's own (CAutoCombo)
          ids[b->lineEdit()] = c.id;
          b->lineEdit()->installEventFilter(w);
          int limit = c.Value("limit", 0);
          if (limit > 0) b->lineEdit()->setMaxLength(limit);
          QObject::connect(b->lineEdit(), &QLineEdit::textChanged, w, [this, e = b->lineEdit(), owner, id = c.id] {
            RefuseOutsideCodePage(owner, id, e, e->text());
          });
          QObject::connect(b->lineEdit(), &QLineEdit::textEdited, w, [command](const QString& text) {
            std::string bytes;
            if (!KeepableText(text, &bytes)) return;  // refused: not an edit
            command(kCbnEditChange);
          });
        }
        q = b;
        break;
      }
      case CtrlKind::kList: {
        auto* l = new QListWidget(w);
        l->setSelectionMode(c.Has("multiple") ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
        l->setSortingEnabled(false);
        QObject::connect(l, &QListWidget::itemSelectionChanged, w, [this, command] {
          if (!silent) command(kSelChange);
        });
        QObject::connect(l, &QListWidget::itemDoubleClicked, w, [command] { command(kDblClick); });
        q = l;
        break;
      }
      case CtrlKind::kListView: {
        auto* v = new QTableView(w);
        auto* m = new RowModel();
        m->setParent(v);
        v->setModel(m);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setShowGrid(true);
        v->verticalHeader()->hide();
        v->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
        v->horizontalHeader()->setHighlightSections(false);
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        models[c.id] = m;
        QObject::connect(v->selectionModel(), &QItemSelectionModel::currentRowChanged, w, [this, command] {
          if (!silent) command(kSelChange);
        });
        QObject::connect(v, &QTableView::doubleClicked, w, [command] { command(kDblClick); });
        v->viewport()->installEventFilter(w);
        q = v;
        break;
      }
      case CtrlKind::kRich: {
        auto* e = new QTextEdit(w);
        e->setReadOnly(c.Has("readonly"));
        e->setTabChangesFocus(true);
        e->setAcceptRichText(false);
        e->setVerticalScrollBarPolicy(c.Has("vscroll") ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        if (!c.Has("border")) e->setFrameStyle(QFrame::NoFrame);
        q = e;
        break;
      }
      case CtrlKind::kProgress: {
        auto* p = new QProgressBar(w);
        p->setTextVisible(false);
        p->setRange(0, 100);
        p->setValue(0);
        q = p;
        break;
      }
      case CtrlKind::kPicture: {
        auto* l = new QLabel(w);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        q = l;
        break;
      }
      case CtrlKind::kSpin: {
        auto* sp = new QSpinBox(w);
        sp->setRange(0, 100);
        QObject::connect(sp, &QSpinBox::valueChanged, w, [this, command] {
          if (!silent) command(kEnChange);
        });
        q = sp;
        break;
      }
      case CtrlKind::kSlider: {
        auto* sl = new QSlider(c.Has("vertical") ? Qt::Vertical : Qt::Horizontal, w);
        sl->setRange(0, 100);
        QObject::connect(sl, &QSlider::valueChanged, w, [this, command] {
          if (!silent) command(kSelChange);
        });
        q = sl;
        break;
      }
      case CtrlKind::kOwner:
        q = new OwnerWidget(w, [command] { command(kBnClicked); });
        break;
      case CtrlKind::kScrollBar:
        q = MakeScrollBar(w, c.Has("vertical"), command);
        break;
      case CtrlKind::kTab: {
        auto* tabs = new QTabWidget(w);
        QObject::connect(tabs, &QTabWidget::currentChanged, w, [this, command] {
          if (!silent) command(kSelChange);
        });
        q = tabs;
        break;
      }
    }
    QRect box = px(c);
    // A combo box's height in a layout includes its drop-down list; the box
    // itself takes its closed height.
    if (c.kind == CtrlKind::kCombo) box.setHeight(std::min(box.height(), q->sizeHint().height()));
    q->setGeometry(box);
    if (c.kind == CtrlKind::kPicture && c.Value("bitmap", 0)) {
      QImage image = BitmapAccess::Get(Bitmap::FromResource(c.Value("bitmap", 0)));
      static_cast<QLabel*>(q)->setPixmap(QPixmap::fromImage(image));
    }
    q->setFocusPolicy(IsTabStop(c) ? Qt::StrongFocus
                      : (c.kind == CtrlKind::kStatic || c.kind == CtrlKind::kGroup || c.kind == CtrlKind::kPicture ||
                         c.kind == CtrlKind::kProgress)
                          ? Qt::NoFocus
                          : Qt::ClickFocus);
    if (c.Has("disabled")) q->setEnabled(false);
    if (c.Has("hidden")) q->setVisible(false);
    q->installEventFilter(w);
    if (c.id != -1) {
      controls[c.id] = q;
      ids[q] = c.id;
    }
    if (IsTabStop(c)) {
      if (previousTab) QWidget::setTabOrder(previousTab, q);
      previousTab = q;
    }
  }
  for (QWidget* g : groups) g->lower();  // group boxes frame controls, never cover them
}

QWidget* Dialog::Impl::Ctrl(const DlgTemplate& t, int id, const char* what) const {
  if (!t.Find(id))
    throw ControlError(std::string(what) + ": dialog " + std::to_string(t.id) + " has no control " + std::to_string(id));
  auto it = controls.find(id);
  if (it == controls.end())
    throw ControlError(std::string(what) + ": dialog " + std::to_string(t.id) + " has no window");
  return it->second;
}

void Dialog::Impl::Notify(Dialog* owner, int id, int code) {
  QPointer<DialogWidget> guard = widget;
  DialogAccess::Command(*owner, id, code);
  (void)guard;
}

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

void Dialog::Impl::CommitComboList(Dialog* owner, int id, QComboBox* combo) {
  if (combo->view()->isVisible()) combo->hidePopup();
  const int shown = combo->currentIndex();
  const QVariant opened = combo->property(kOpenRow);
  if (shown < 0 || (opened.isValid() && opened.toInt() == shown)) return;
  combo->setProperty(kOpenRow, shown);
  if (!silent) Notify(owner, id, kSelChange);
}

void Dialog::Impl::HandleEnter() {
  if (!widget) return;
  Dialog* owner = widget->owner;
  // A focused push button is pressed itself; otherwise the default button.
  QWidget* focus = QApplication::focusWidget();
  auto it = focus ? ids.find(focus) : ids.end();
  if (it != ids.end()) {
    const CtrlTemplate* c = owner->Template().Find(it->second);
    if (c && c->kind == CtrlKind::kButton && focus->isEnabled()) {
      Notify(owner, it->second, kBnClicked);
      return;
    }
  }
  int def = defId ? defId : kIdOk;
  auto button = controls.find(def);
  if (button != controls.end() && !button->second->isEnabled()) {
    QApplication::beep();
    return;
  }
  Notify(owner, def, kBnClicked);
}

namespace {

bool Usable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

}  // namespace

const std::string& Dialog::Impl::LabelOf(const CtrlTemplate& c) const {
  auto changed = labels.find(c.id);
  return c.id != -1 && changed != labels.end() ? changed->second : c.label;
}

bool Dialog::Impl::TakesAltKey(int key) const {
  if (!widget) return false;
  if (!tools.empty()) return true;  // the window's OnAltKey may press a tool
  for (const CtrlTemplate& c : widget->owner->Template().controls)
    if (MnemonicOf(LabelOf(c)) == key) return true;
  return false;
}

bool Dialog::Impl::HandleAltKey(int key) {
  return widget && (HandleMnemonic(key) || DialogAccess::AltKey(*widget->owner, key));
}

bool Dialog::Impl::HandleMnemonic(int key) {
  if (!widget) return false;
  const std::vector<CtrlTemplate>& all = widget->owner->Template().controls;
  const int n = int(all.size());
  // Searching starts after the focused control, so that a letter two labels
  // share reaches the second one on the second press.
  int start = 0;
  if (QWidget* focus = QApplication::focusWidget()) {
    auto it = ids.find(focus);
    for (int i = 0; it != ids.end() && i < n; ++i)
      if (all[size_t(i)].id == it->second) start = i + 1;
  }
  for (int k = 0; k < n; ++k) {
    const int i = (start + k) % n;
    const CtrlTemplate& c = all[size_t(i)];
    if (MnemonicOf(LabelOf(c)) != key) continue;
    if (c.kind == CtrlKind::kButton || c.kind == CtrlKind::kCheck || c.kind == CtrlKind::kRadio) {
      auto w = controls.find(c.id);
      auto* button = w == controls.end() ? nullptr : dynamic_cast<QAbstractButton*>(w->second);
      if (!Usable(button)) continue;
      button->setFocus(Qt::ShortcutFocusReason);
      button->click();
      return true;
    }
    if (c.kind != CtrlKind::kStatic && c.kind != CtrlKind::kGroup) continue;
    if (c.id != -1) {
      auto self = controls.find(c.id);
      if (self != controls.end() && !self->second->isVisible()) continue;
    }
    for (int j = i + 1; j < n; ++j) {
      const CtrlTemplate& next = all[size_t(j)];
      auto w = controls.find(next.id);
      if (next.id == -1 || w == controls.end() || !IsTabStop(next) || !Usable(w->second)) continue;
      w->second->setFocus(Qt::ShortcutFocusReason);
      // The field's text selected, so that typing replaces it (also when the
      // field had the focus already).
      if (auto* edit = dynamic_cast<QLineEdit*>(w->second)) edit->selectAll();
      return true;
    }
  }
  return false;
}

void Dialog::Impl::HandleEscape() {
  if (!widget) return;
  auto button = controls.find(kIdCancel);
  if (button != controls.end() && !button->second->isEnabled()) return;
  Notify(widget->owner, kIdCancel, kBnClicked);
}

// ---- lifecycle

Dialog::Dialog(int templateId, WindowHandle parent) : Dialog(std::string(), templateId, parent) {}

Dialog::Dialog(const std::string& layoutSet, int templateId, WindowHandle parent)
    : layoutSet_(layoutSet), templateId_(templateId), parent_(parent) {
  std::optional<DlgTemplate> t = LoadDlgTemplate(templateId, layoutSet);
  if (!t) throw ControlError("no dialog layout " + (layoutSet.empty() ? "" : layoutSet + "/") + std::to_string(templateId));
  template_ = std::move(*t);
}

Dialog::~Dialog() {
  if (impl_ && impl_->widget) delete impl_->widget.data();
}

void Dialog::AppendSystemMenuItem(int id, const std::string& text) {
  if (impl_) impl_->systemMenu.emplace_back(id, text);
}

int Dialog::DoModal() {
  if (HasWindow()) throw ControlError("dialog " + std::to_string(templateId_) + " is already running");
  EnsureApplication();
  impl_ = std::make_unique<Impl>();
  QWidget* parent = static_cast<QWidget*>(const_cast<void*>(parent_));
  if (!parent && TopModalDialog() && TopModalDialog()->HasWindow())
    parent = DialogAccess::Get(*TopModalDialog())->widget;
  if (!parent && MainFrame()) parent = static_cast<QWidget*>(MainFrame()->Native());
  impl_->Build(this, template_, parent);
  QPointer<DialogWidget> w = impl_->widget;
  w->setWindowModality(Qt::ApplicationModal);
  if (parent) PlaceCentred(w, parent->window()->geometry());
  else if (QScreen* s = QGuiApplication::primaryScreen()) PlaceCentred(w, s->availableGeometry());
  g_modalStack.push_back(this);
  // A handler that throws (a control id its layout lacks) still takes the
  // window and the modal state down with it.
  struct Cleanup {
    Dialog* self;
    bool armed = true;
    ~Cleanup() {
      if (!armed) return;
      auto it = std::find(g_modalStack.begin(), g_modalStack.end(), self);
      if (it != g_modalStack.end()) g_modalStack.erase(it);
      if (self->impl_ && self->impl_->widget) delete self->impl_->widget.data();
      self->impl_.reset();
    }
  } cleanup{this};

  bool focusFirst = OnInitDialog();
  if (!impl_->ending && focusFirst) {
    for (const CtrlTemplate& c : template_.controls) {
      auto it = impl_->controls.find(c.id);
      if (it != impl_->controls.end() && IsTabStop(c) && !c.Has("hidden") && it->second->isEnabled() &&
          !it->second->isHidden()) {
        it->second->setFocus(Qt::TabFocusReason);
        break;
      }
    }
  }
  if (!impl_->ending) OnShowWindow();
  if (!impl_->ending) {
    w->show();
    impl_->shown = true;
    w->activateWindow();
    if (g_modalHook) {
      ModalHook hook = g_modalHook;
      QTimer::singleShot(0, w, [this, hook] { hook(*this); });
    }
    if (!impl_->ending) {
      QEventLoop loop;
      impl_->loop = &loop;
      loop.exec(QEventLoop::DialogExec);
      impl_->loop = nullptr;
    }
  }
  for (auto& [id, timer] : impl_->timers) timer->stop();
  cleanup.armed = false;
  OnDestroy();
  g_modalStack.erase(std::find(g_modalStack.begin(), g_modalStack.end(), this));
  int result = impl_->result;
  if (w) {
    w->hide();
    delete w.data();
  }
  impl_.reset();
  return result;
}

void Dialog::CreatePanel(void* nativeParent) {
  if (HasWindow()) throw ControlError("dialog " + std::to_string(templateId_) + " is already running");
  EnsureApplication();
  impl_ = std::make_unique<Impl>();
  impl_->Build(this, template_, static_cast<QWidget*>(nativeParent));
  impl_->widget->setWindowFlags(Qt::Widget);
  OnInitDialog();
  OnShowWindow();
  impl_->widget->show();
  impl_->shown = true;
}

void Dialog::DestroyPanel() {
  if (!HasWindow()) return;
  for (auto& [id, timer] : impl_->timers) timer->stop();
  OnDestroy();
  delete impl_->widget.data();
  impl_.reset();
}

void Dialog::EndDialog(int code) {
  if (!impl_) return;
  impl_->ending = true;
  impl_->result = code;
  if (impl_->loop) impl_->loop->exit(code);
}

bool Dialog::HasWindow() const { return impl_ && impl_->widget; }
bool Dialog::IsShown() const { return HasWindow() && impl_->widget->isVisible(); }
WindowHandle Dialog::Handle() const { return HasWindow() ? impl_->widget.data() : nullptr; }

bool Dialog::OnCommand(int id, int code) {
  auto h = handlers_.find({id, code});
  if (h != handlers_.end()) {
    auto handler = h->second;  // may replace itself
    handler();
    return true;
  }
  if (code == kBnClicked && id == kIdOk) {
    OnOK();
    return true;
  }
  if (code == kBnClicked && id == kIdCancel) {
    OnCancel();
    return true;
  }
  return false;
}

void Dialog::On(int id, int code, std::function<void()> handler) {
  if (!HasControl(id) && id != kIdOk && id != kIdCancel)
    throw ControlError("handler: dialog " + std::to_string(templateId_) + " has no control " + std::to_string(id));
  handlers_[{id, code}] = std::move(handler);
}

void Dialog::SendCommand(int id, int code) { OnCommand(id, code); }

void Dialog::SetTimer(int timerId, int milliseconds) {
  if (!HasWindow()) return;
  QTimer*& t = impl_->timers[timerId];
  if (!t) {
    t = new QTimer(impl_->widget);
    QObject::connect(t, &QTimer::timeout, impl_->widget, [this, timerId] { OnTimer(timerId); });
  }
  t->start(std::max(0, milliseconds));
}

void Dialog::KillTimer(int timerId) {
  if (!HasWindow()) return;
  auto it = impl_->timers.find(timerId);
  if (it != impl_->timers.end()) it->second->stop();
}

// ---- the window's own properties

void Dialog::ShowWindow(bool show) {
  if (!HasWindow()) return;
  if (!show) {
    impl_->widget->hide();
    return;
  }
  impl_->widget->setWindowState(impl_->widget->windowState() & ~Qt::WindowMinimized);
  impl_->widget->show();
  impl_->widget->raise();
  impl_->widget->activateWindow();
}

void Dialog::EnableMinimizeBox() {
  if (!HasWindow()) return;
  const bool visible = impl_->widget->isVisible();
  impl_->widget->setWindowFlag(Qt::WindowMinimizeButtonHint, true);
  if (visible) impl_->widget->show();  // a change of flags hides the window
}

void Dialog::MinimizeWindow() {
  if (!HasWindow()) return;
  impl_->widget->setWindowState(impl_->widget->windowState() | Qt::WindowMinimized);
  impl_->widget->show();
}

bool Dialog::IsMinimized() const {
  return HasWindow() && (impl_->widget->windowState() & Qt::WindowMinimized);
}

void Dialog::SetWindowText(const std::string& text) {
  if (HasWindow()) impl_->widget->setWindowTitle(Q(text));
}
std::string Dialog::GetWindowText() const {
  return HasWindow() ? FromUtf8(impl_->widget->windowTitle().toStdString()) : template_.caption;
}
Rect Dialog::ClientRect() const {
  if (!HasWindow()) return Rect{};
  return Rect{0, 0, impl_->widget->width(), impl_->widget->height()};
}
Rect Dialog::WindowRect() const {
  if (!HasWindow()) return Rect{};
  QRect g = impl_->widget->frameGeometry();
  return Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}
void Dialog::MoveWindow(const Rect& r) {
  if (!HasWindow()) return;
  QWidget* w = impl_->widget;
  QRect frame = w->frameGeometry(), client = w->geometry();
  int extraW = frame.width() - client.width(), extraH = frame.height() - client.height();
  const int cx = std::max(1, r.Width() - extraW), cy = std::max(1, r.Height() - extraH);
  if (impl_->resizable) w->resize(std::max(cx, w->minimumWidth()), std::max(cy, w->minimumHeight()));
  else w->setFixedSize(cx, cy);
  w->move(r.left, r.top);
}
void Dialog::SetResizable(bool on) {
  if (!HasWindow() || impl_->resizable == on) return;
  impl_->resizable = on;
  QWidget* w = impl_->widget;
  if (on) {
    w->setMinimumSize(w->size());
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    w->setFixedSize(w->size());
  }
}
void Dialog::CenterOnParent() {
  if (!HasWindow()) return;
  QWidget* w = impl_->widget;
  QWidget* p = w->parentWidget() ? w->parentWidget()->window() : nullptr;
  PlaceCentred(w, p ? p->geometry() : QGuiApplication::primaryScreen()->availableGeometry());
}
void Dialog::Invalidate() {
  if (HasWindow()) impl_->widget->update();
}
Rect Dialog::DialogUnitsToPixels(const Rect& du) const {
  int bx = impl_ ? impl_->baseX : 6, by = impl_ ? impl_->baseY : 13;
  return Rect{du.left * bx / 4, du.top * by / 8, du.right * bx / 4, du.bottom * by / 8};
}

}  // namespace ui
