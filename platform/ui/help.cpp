// The help viewer over QTextBrowser: relative links open in it, outside
// links with the desktop's handler.
#include "platform/ui/help.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include "platform/ui/app.h"

namespace ui {
namespace {

QString Q(const std::string& cp1252) { return QString::fromStdString(ToUtf8(cp1252)); }
std::string S(const QString& q) { return FromUtf8(q.toStdString()); }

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
  if (!viewer) {
    viewer = new HelpViewer();
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setOpenExternalLinks(true);
    viewer->setWindowTitle("KORVO Help");
    viewer->resize(640, 560);
    // The viewer goes with the application (it has no parent window).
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

void CloseHelp() {
  if (Viewer()) Viewer()->close();
}

}  // namespace ui
