// Application and frame window over Qt Widgets.
#include "platform/ui/app.h"

#include <QApplication>
#include <QMainWindow>
#include <QString>

namespace ui {

struct Application::Impl {
  QApplication app;
  Impl(int& argc, char** argv) : app(argc, argv) {}
};

Application::Application(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {}
Application::~Application() = default;
int Application::Run() { return impl_->app.exec(); }
void Application::Quit(int code) { QApplication::exit(code); }

struct FrameWindow::Impl {
  QMainWindow window;
};

FrameWindow::FrameWindow() : impl_(std::make_unique<Impl>()) {}
FrameWindow::~FrameWindow() = default;
void FrameWindow::SetTitle(const std::string& title) {
  impl_->window.setWindowTitle(QString::fromStdString(ToUtf8(title)));
}
std::string FrameWindow::Title() const { return FromUtf8(impl_->window.windowTitle().toStdString()); }
void FrameWindow::ShowMaximized() { impl_->window.showMaximized(); }
bool FrameWindow::IsVisible() const { return impl_->window.isVisible(); }
void* FrameWindow::Native() const { return &impl_->window; }

namespace {
// Windows-1252 code points for bytes 0x80-0x9F; 0 where the code page has a hole.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
}  // namespace

std::string ToUtf8(const std::string& cp1252) {
  QString out;
  out.reserve(int(cp1252.size()));
  for (unsigned char c : cp1252) {
    char16_t u = c;
    if (c >= 0x80 && c < 0xA0) u = kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : c;
    out.append(QChar(u));
  }
  return out.toStdString();
}

std::string FromUtf8(const std::string& utf8) {
  QString in = QString::fromStdString(utf8);
  std::string out;
  out.reserve(size_t(in.size()));
  for (QChar ch : in) {
    char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.push_back(char(u));
      continue;
    }
    char mapped = '?';
    for (int i = 0; i < 32; ++i)
      if (kCp1252High[i] == u) mapped = char(0x80 + i);
    out.push_back(mapped);
  }
  return out;
}

}  // namespace ui
