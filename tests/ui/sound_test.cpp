// Sounds: a missing file and a real .wav return at once and stay silent on a
// machine without a sound device (the tests' machines have none).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "platform/ui/sound.h"
#include "platform/ui/sys.h"
#include "tests/support/temp_dir.h"

namespace {

void PutLE(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// A tenth of a second of a quiet 440 Hz square wave, 8 kHz mono 8-bit PCM.
std::string TinyWav() {
  const uint32_t rate = 8000, samples = 800;
  std::string w = "RIFF";
  PutLE(w, 36 + samples, 4);
  w += "WAVEfmt ";
  PutLE(w, 16, 4);
  PutLE(w, 1, 2);  // PCM
  PutLE(w, 1, 2);  // mono
  PutLE(w, rate, 4);
  PutLE(w, rate, 4);  // bytes a second
  PutLE(w, 1, 2);     // block align
  PutLE(w, 8, 2);     // bits a sample
  w += "data";
  PutLE(w, samples, 4);
  for (uint32_t i = 0; i < samples; ++i) w += char((i / 9) % 2 ? 0x90 : 0x70);
  return w;
}

TEST(SoundTest, MissingAndRealFilesPlayWithoutErrorOrWaitAndStop) {
  ui::EnsureApplication();
  ui::testing::ModalScript script;  // no message box or dialog is expected
  testing_support::TempDir dir;
  testing_support::WriteFileBytes(dir / "ding.wav", TinyWav());
  const std::string cases[] = {dir / "none.wav", dir / "ding.wav", dir / "ding.wav", "", dir / "none.wav"};
  for (const std::string& path : cases) {
    ui::PlaySoundFile(path);  // each replaces the one before
    ui::PumpEvents();         // lets the background loading run
  }
  ui::StopSound();
  ui::StopSound();  // nothing playing
  ui::PumpEvents();
  ui::PlaySoundFile(dir / "ding.wav");
  ui::StopSound();
  ui::PumpEvents();
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
}

}  // namespace
