// System services over the toolkit. The pickers and the message box pass the
// test harness's answers when one is installed (harness.h).
#include "platform/ui/sys.h"

#include <utility>
#include <QApplication>
#include <QScreen>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QCoreApplication>
#include <QMessageBox>
#include <QStyle>
#include <QUrl>

#include "platform/ui/app.h"
#include "platform/ui/dc_qt.h"
#include "platform/ui/sys_qt.h"
#include "platform/ui/text_qt.h"

#include <QFontDatabase>

namespace ui {
namespace {

// Offers dialogs, clipboard, wait cursor, colours and screen facts to the program through Qt.
// Pickers and the message box ask the installed picker hook and otherwise open a Qt dialog; two
// file pickers also let a driver operate the real dialog. The hooks and this count of nested wait
// cursors are shared by the whole process. Text is converted between the program's strings and
// QString on the way in and out.
int g_waitDepth = 0;
PickerHook g_pickerHook;
FileDialogDriverHook g_fileDialogDriver;

}  // namespace

// Returns the hook it replaces, so a caller can restore it; an empty hook brings the real dialogs
// back.
PickerHook SetPickerHookInternal(PickerHook hook) { return std::exchange(g_pickerHook, std::move(hook)); }

FileDialogDriverHook SetFileDialogDriverInternal(FileDialogDriverHook driver) {
  return std::exchange(g_fileDialogDriver, std::move(driver));
}

bool AskPickerHook(const std::string& kind, const std::string& caption, std::string& value, bool& answered) {
  // Keeps "no hook installed" apart from "the hook cancelled": both return false, but only the
  // second sets answered.
  answered = bool(g_pickerHook);
  return answered && g_pickerHook(kind, caption, value);
}

std::vector<std::string> EnumFontFaces() {
  // Qt's font database needs a live application object.
  EnsureApplication();
  std::vector<std::string> out;
  for (const QString& f : QFontDatabase::families()) out.push_back(S(f));
  return out;
}

void PumpEvents() {
  EnsureApplication();
  QCoreApplication::processEvents();
}

int SystemMessageBox(const std::string& text, const std::string& caption, unsigned style) {
  EnsureApplication();
  if (g_pickerHook) {
    std::string answer;
    // The hook answers with the button id as decimal text; a refusal counts as Cancel.
    return g_pickerHook("messagebox", caption + "\n" + text, answer) ? std::atoi(answer.c_str()) : kIdCancel;
  }
  QMessageBox box;
  box.setWindowTitle(Q(caption));
  box.setText(Q(text));
  // The style packs two choices: the high digit of the low byte is the icon, the low digit the
  // buttons. 0x24 gives a question icon with Yes and No.
  switch (style & 0xF0) {
    case 0x10: box.setIcon(QMessageBox::Critical); break;
    case 0x20: box.setIcon(QMessageBox::Question); break;
    case 0x30: box.setIcon(QMessageBox::Warning); break;
    case 0x40: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  switch (style & 0x0F) {
    case 0x01: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case 0x03: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case 0x04: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    // Any other button set shows OK alone.
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }
  switch (box.exec()) {
    case QMessageBox::Ok: return kIdOk;
    case QMessageBox::Yes: return kIdYes;
    case QMessageBox::No: return kIdNo;
    default: return kIdCancel;
  }
}

void MessageBeep(int kind) {
  (void)kind;  // the desktop offers one beep
  QApplication::beep();
}

void BeginWaitCursor() {
  // Only the outermost call sets the cursor. After two Begins and one End the count is 1 and the
  // wait cursor stays; the second End restores the old one.
  if (g_waitDepth++ == 0 && qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void EndWaitCursor() {
  // An End without a Begin is ignored, so the count cannot go negative and upset the next pair.
  if (g_waitDepth == 0) return;
  if (--g_waitDepth == 0 && qApp) QApplication::restoreOverrideCursor();
}

bool WaitCursorShown() { return g_waitDepth > 0; }

void SetClipboardText(const std::string& text) {
  EnsureApplication();
  QGuiApplication::clipboard()->setText(Q(text));
}

std::string GetClipboardText() {
  EnsureApplication();
  return S(QGuiApplication::clipboard()->text());
}

bool PickOpenFile(const std::string& caption, const std::string& filter, std::string& path) {
  if (g_pickerHook) return g_pickerHook("open", caption, path);
  QString p = QFileDialog::getOpenFileName(nullptr, Q(caption), Q(path), Q(filter));
  // Cancelling leaves the caller's path as it was.
  if (p.isEmpty()) return false;
  path = S(p);
  return true;
}

bool PickSaveFile(const std::string& caption, const std::string& filter, std::string& path) {
  EnsureApplication();
  // Built before the hook is asked, because the driver needs the dialog object itself.
  QFileDialog dialog(nullptr, Q(caption), Q(path), Q(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // A test that drives the dialog by keys gets the toolkit's own dialog.
  if (g_fileDialogDriver) dialog.setOption(QFileDialog::DontUseNativeDialog);
  // When the driver takes the dialog, the picker hook is skipped and exec() runs for real; if it
  // declines, the hook answers as usual.
  const bool driven = g_fileDialogDriver && g_fileDialogDriver(dialog);
  if (!driven && g_pickerHook) return g_pickerHook("save", caption, path);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = S(dialog.selectedFiles().first());
  return true;
}

bool PickSaveFileName(const std::string& caption, const std::string& filter, const std::string& suffix,
                      std::string& path) {
  if (g_pickerHook) return g_pickerHook("save", caption, path);
  EnsureApplication();
  QFileDialog dialog(nullptr, Q(caption), QString::fromStdString(path), Q(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Qt appends this to a name typed without a suffix, so "plan" with suffix "txt" comes back as
  // "plan.txt".
  dialog.setDefaultSuffix(Q(suffix));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = dialog.selectedFiles().first().toStdString();
  return true;
}

bool PickOpenFileOfType(const std::string& caption, const std::string& filter, const std::string& suffix,
                        std::string& path) {
  EnsureApplication();
  QFileDialog dialog(nullptr, Q(caption), Q(path), Q(filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Accepts only the name of a file that exists.
  dialog.setFileMode(QFileDialog::ExistingFile);
  // The toolkit's own dialog everywhere: it adds the default suffix to a
  // typed name before it looks the file up, as the type asks.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setDefaultSuffix(QString::fromStdString(suffix));
  const bool driven = g_fileDialogDriver && g_fileDialogDriver(dialog);
  if (!driven && g_pickerHook) return g_pickerHook("open", caption, path);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = dialog.selectedFiles().first().toStdString();
  return true;
}

bool PickFolder(const std::string& caption, std::string& folder) {
  if (g_pickerHook) return g_pickerHook("folder", caption, folder);
  QString p = QFileDialog::getExistingDirectory(nullptr, Q(caption), Q(folder));
  if (p.isEmpty()) return false;
  folder = S(p);
  return true;
}

bool PickColor(ColorRef& color) {
  if (g_pickerHook) {
    // The hook gets the current colour as decimal text, so one that accepts without changing it
    // keeps the colour.
    std::string answer = std::to_string(color);
    if (!g_pickerHook("color", "", answer)) return false;
    color = ColorRef(std::stoul(answer));
    return true;
  }
  QColor c = QColorDialog::getColor(ToQColor(color));
  // Qt returns an invalid colour when the dialog is cancelled.
  if (!c.isValid()) return false;
  color = Rgb(c.red(), c.green(), c.blue());
  return true;
}

Rect ScreenArea() {
  EnsureApplication();
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return Rect{0, 0, 800, 600};
  QRect g = screen->availableGeometry();
  // Right and bottom are exclusive, hence the sums: QRect::right() is one less than left + width,
  // 1919 for a 1920-pixel screen starting at 0.
  return Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

int ScreenBitsPerPixel() {
  EnsureApplication();
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->depth() : 32;
}

int ScrollBarWidth() {
  EnsureApplication();
  return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

ColorRef ButtonFaceColor() {
  EnsureApplication();
  QColor c = QApplication::palette().color(QPalette::Button);
  return Rgb(c.red(), c.green(), c.blue());
}

ColorRef GetSysColor(SysColor which) {
  EnsureApplication();
  QPalette p = QApplication::palette();
  QColor c;
  switch (which) {
    case SysColor::kWindow: c = p.color(QPalette::Base); break;
    case SysColor::kWindowText: c = p.color(QPalette::Text); break;
    case SysColor::kHighlight: c = p.color(QPalette::Highlight); break;
    case SysColor::kHighlightText: c = p.color(QPalette::HighlightedText); break;
    // Grey text has no role of its own; it is the text colour of the disabled group.
    case SysColor::kGrayText: c = p.color(QPalette::Disabled, QPalette::Text); break;
  }
  return Rgb(c.red(), c.green(), c.blue());
}

bool OpenWithDesktop(const std::string& url) {
  QString u = Q(url);
  // Only strings with "://" or a leading "mailto:" are parsed as URLs. The rest are file paths:
  // QUrl would read the drive letter of "C:/docs/a.txt" as a scheme.
  QUrl parsed = u.contains("://") || u.startsWith("mailto:") ? QUrl(u) : QUrl::fromLocalFile(u);
  return QDesktopServices::openUrl(parsed);
}

}  // namespace ui
