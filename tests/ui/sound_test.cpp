// Sounds: a missing file and a real .wav return at once and stay silent on a
// machine without a sound device (the tests' machines have none).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/sys/fs.h"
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

// Writes a PCM .wav: the header as `w` gives it, then `data`.
std::string Wav(int channels, uint32_t rate, int bits, const std::string& data, int format = 1) {
  std::string w = "RIFF";
  PutLE(w, 36 + uint32_t(data.size()), 4);
  w += "WAVEfmt ";
  PutLE(w, 16, 4);
  PutLE(w, uint32_t(format), 2);
  PutLE(w, uint32_t(channels), 2);
  PutLE(w, rate, 4);
  PutLE(w, rate * uint32_t(channels * bits / 8), 4);
  PutLE(w, uint32_t(channels * bits / 8), 2);
  PutLE(w, uint32_t(bits), 2);
  w += "data";
  PutLE(w, uint32_t(data.size()), 4);
  return w + data;
}

// The file's format and samples as its header gives them; a file that is
// not a PCM .wav, or holds no sample, is refused.
TEST(SoundTest, WavFilesAreReadAsTheirHeaderSays) {
  std::string withList = Wav(1, 8000, 8, "abcd");
  withList.insert(36, std::string("LIST") + std::string("\x05\0\0\0", 4) + "hello" + '\0');  // odd chunk, padded
  std::string lying = Wav(2, 22050, 16, "12345678");
  lying[40] = '\xff';  // the data chunk claims more than the file holds
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    int channels, rate, bits;
    std::string samples;
  } cases[] = {
      {"8-bit mono", Wav(1, 8000, 8, "abcd"), true, 1, 8000, 8, "abcd"},
      {"16-bit stereo, a partial frame dropped", Wav(2, 44100, 16, "1234567"), true, 2, 44100, 16, "1234"},
      {"a chunk before the data", withList, true, 1, 8000, 8, "abcd"},
      {"data shorter than its chunk says", lying, true, 2, 22050, 16, "12345678"},
      {"empty", "", false, 0, 0, 0, ""},
      {"text", "hello, not a sound\n", false, 0, 0, 0, ""},
      {"header cut short", Wav(1, 8000, 8, "abcd").substr(0, 30), false, 0, 0, 0, ""},
      {"no sample", Wav(1, 8000, 8, ""), false, 0, 0, 0, ""},
      {"compressed (ADPCM)", Wav(1, 8000, 4, "abcd", 2), false, 0, 0, 0, ""},
      {"no channel", Wav(0, 8000, 8, "abcd"), false, 0, 0, 0, ""},
      {"12 bits a sample", Wav(1, 8000, 12, "abcd"), false, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    ui::WavSound w;
    ASSERT_EQ(ui::ReadWav(c.bytes, w), c.ok) << c.what;
    if (!c.ok) continue;
    EXPECT_EQ(w.channels, c.channels) << c.what;
    EXPECT_EQ(w.rate, c.rate) << c.what;
    EXPECT_EQ(w.bits, c.bits) << c.what;
    EXPECT_EQ(w.samples, c.samples) << c.what;
  }
}

// An empty, cut or false .wav, or a folder, once left the player waiting for
// the file's end for ever, so that the next sound (the next slide's) froze
// the program. Each is followed here by a real sound and a stop.
TEST(SoundTest, BadWavFileDoesNotFreezeTheNextSound) {
  ui::EnsureApplication();
  ui::testing::ModalScript script;
  testing_support::TempDir dir;
  const std::string ding = dir / "ding.wav";
  testing_support::WriteFileBytes(ding, TinyWav());
  testing_support::WriteFileBytes(dir / "empty.wav", "");
  testing_support::WriteFileBytes(dir / "text.wav", "hello, not a sound\n");
  testing_support::WriteFileBytes(dir / "cut.wav", TinyWav().substr(0, 30));
  ASSERT_TRUE(plat::MakePath(dir / "folder.wav"));
  for (const char* bad : {"empty.wav", "text.wav", "cut.wav", "folder.wav"}) {
    ui::PlaySoundFile(dir / bad);
    for (int i = 0; i < 20; ++i) ui::PumpEvents();
    ui::PlaySoundFile(ding);
    ui::PumpEvents();
    ui::StopSound();
  }
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
}

}  // namespace
