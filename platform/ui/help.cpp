// The help viewer over QTextBrowser: relative links open in it, outside
// links with the desktop's handler.
#include "platform/ui/help.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include "platform/ui/app.h"
#include "platform/ui/text_qt.h"

namespace ui {
namespace {

// Esc closes the viewer as it closes a dialog: where no window manager puts
// a close box on it, the viewer would otherwise stay over the main window.
class HelpViewer : public QTextBrowser {
 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
      close();
      return;
    }
    QTextBrowser::keyPressEvent(e);
  }
};

QPointer<QTextBrowser>& Viewer() {
  static QPointer<QTextBrowser> viewer;
  return viewer;
}

}  // namespace

bool ShowHelpPage(const std::string& path) {
  const QFileInfo file(Q(path));
  if (!file.isFile()) return false;
  QPointer<QTextBrowser>& viewer = Viewer();
  // A closed viewer is deleted when the event loop next runs: a new one.
  if (viewer && !viewer->isVisible()) viewer = nullptr;
  // A modal dialog takes input from every window but its own: the viewer
  // asked for from one is a window of that dialog (and goes with it).
  QWidget* modal = QApplication::activeModalWidget();
  if (viewer && viewer->parentWidget() != modal) {
    viewer->close();
    viewer = nullptr;
  }
  if (!viewer) {
    viewer = new HelpViewer();
    if (modal) viewer->setParent(modal, Qt::Window);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setOpenExternalLinks(true);
    viewer->setWindowTitle("KORVO Help");
    viewer->resize(640, 560);
    // A viewer of no dialog goes with the application.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, viewer.data(),
                     &QObject::deleteLater);
  }
  viewer->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
  return true;
}

std::string HelpPageShown() {
  const QPointer<QTextBrowser>& viewer = Viewer();
  if (!viewer || !viewer->isVisible()) return std::string();
  return S(viewer->source().toLocalFile());
}

bool HelpTakesInput() {
  const QPointer<QTextBrowser>& viewer = Viewer();
  if (!viewer || !viewer->isVisible()) return false;
  const QWidget* modal = QApplication::activeModalWidget();
  for (const QWidget* w = viewer; modal && w; w = w->parentWidget())
    if (w == modal) return true;
  return !modal;
}

void CloseHelp() {
  if (Viewer()) Viewer()->close();
}

}  // namespace ui
