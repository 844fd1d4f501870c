// The process's one sound player: the .wav file is read and checked here and
// its samples handed to a Qt Multimedia audio sink, which plays them in the
// background. (Qt's own sound effect class waits for ever on an empty or cut
// file, freezing the next sound; this reads the file itself instead.)
#include "platform/ui/sound.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/sys/codec.h"
#include "platform/ui/app.h"

namespace ui {

namespace {
const uint8_t* Bytes(const std::string& b) { return reinterpret_cast<const uint8_t*>(b.data()); }

// Larger files are not a sound to play (over ten minutes of CD sound).
constexpr uintmax_t kMaxWavBytes = 128u << 20;

// The sink playing and the buffer it reads, both owned by the application
// object so that they go before the toolkit does; null when nothing plays.
struct Playing {
  QPointer<QAudioSink> sink;
  QPointer<QBuffer> buffer;
};
Playing& Current() {
  static Playing playing;
  return playing;
}
}  // namespace

bool ReadWav(const std::string& bytes, WavSound& out) {
  out = WavSound{};
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    std::string id = bytes.substr(at, 4);
    size_t size = plat::GetU32(Bytes(bytes), at + 4), body = at + 8;
    size_t avail = std::min(size, bytes.size() - body);
    if (id == "fmt ") {
      if (avail < 16) return false;
      uint32_t tag = plat::GetU16(Bytes(bytes), body);
      out.channels = int(plat::GetU16(Bytes(bytes), body + 2));
      out.rate = int(plat::GetU32(Bytes(bytes), body + 4));
      out.bits = int(plat::GetU16(Bytes(bytes), body + 14));
      out.isFloat = tag == 3;
      if ((tag != 1 && tag != 3) || out.channels < 1 || out.channels > 8 || out.rate <= 0) return false;
      if (tag == 1 ? out.bits != 8 && out.bits != 16 && out.bits != 32 : out.bits != 32) return false;
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return false;
      size_t frame = size_t(out.channels) * size_t(out.bits / 8);
      out.samples = bytes.substr(body, avail - avail % frame);
      return !out.samples.empty();
    }
    if (size > bytes.size() - body) return false;
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return false;
}

void PlaySoundFile(const std::string& wavPath) {
  EnsureApplication();
  StopSound();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(wavPath, ec)) return;
  uintmax_t size = std::filesystem::file_size(wavPath, ec);
  if (ec || size > kMaxWavBytes) return;
  std::ifstream in(wavPath, std::ios::binary);
  std::string bytes(size_t(size), '\0');
  if (!in.read(bytes.data(), std::streamsize(size))) return;
  WavSound wav;
  if (!ReadWav(bytes, wav)) return;
  QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return;
  QAudioFormat format;
  format.setChannelCount(wav.channels);
  format.setSampleRate(wav.rate);
  format.setSampleFormat(wav.isFloat      ? QAudioFormat::Float
                         : wav.bits == 8  ? QAudioFormat::UInt8
                         : wav.bits == 16 ? QAudioFormat::Int16
                                          : QAudioFormat::Int32);
  if (!device.isFormatSupported(format)) return;
  Playing& p = Current();
  p.buffer = new QBuffer(QCoreApplication::instance());
  p.buffer->setData(QByteArray(wav.samples.data(), qsizetype(wav.samples.size())));
  p.buffer->open(QIODevice::ReadOnly);
  p.sink = new QAudioSink(device, format, QCoreApplication::instance());
  p.sink->start(p.buffer);  // plays from the buffer in the background
}

void StopSound() {
  Playing& p = Current();
  if (p.sink) {
    p.sink->stop();
    p.sink->deleteLater();
  }
  if (p.buffer) p.buffer->deleteLater();
  p.sink = nullptr;
  p.buffer = nullptr;
}

}  // namespace ui
