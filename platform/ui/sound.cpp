// The process's one sound player over Qt Multimedia's QSoundEffect, which
// loads and plays in the background and reports a missing file or device
// only through its status (read by nobody: such a sound is simply not heard).
#include "platform/ui/sound.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

#include "platform/ui/app.h"

namespace ui {

namespace {
// Owned by the application object so that it is destroyed before the
// toolkit is; null before the first sound and after the application ends.
QPointer<QSoundEffect>& Player() {
  static QPointer<QSoundEffect> player;
  return player;
}
}  // namespace

void PlaySoundFile(const std::string& wavPath) {
  EnsureApplication();
  QPointer<QSoundEffect>& player = Player();
  if (!player) player = new QSoundEffect(QCoreApplication::instance());
  player->stop();
  player->setSource(QUrl::fromLocalFile(QString::fromStdString(wavPath)));
  player->setLoopCount(1);
  player->play();  // starts once loaded
}

void StopSound() {
  if (QPointer<QSoundEffect>& player = Player()) player->stop();
}

}  // namespace ui
