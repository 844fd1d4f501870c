// Sounds: one .wav file played once in the background, as the training slide
// show plays its slides' sounds. One sound plays at a time for the process.
#pragma once

#include <string>

namespace ui {

// Starts `wavPath` once and returns at once, replacing any sound playing. A
// file that is missing, not a PCM .wav or larger than a sound is ever meant
// to be, or a machine without a sound device, stays silent: nothing is shown
// and nothing waits for the device.
void PlaySoundFile(const std::string& wavPath);

// Stops the sound playing, if any.
void StopSound();

// A PCM .wav file's format and samples (whole frames only).
struct WavSound {
  int channels = 0, rate = 0, bits = 0;  // bits a sample: 8, 16 or 32
  bool isFloat = false;                  // 32-bit samples as floats
  std::string samples;
};
// Reads `bytes` as a .wav file; false when it is not an uncompressed .wav
// or holds no sample. A data chunk longer than the file keeps what is there.
bool ReadWav(const std::string& bytes, WavSound& out);

}  // namespace ui
