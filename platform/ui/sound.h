// Sounds: one .wav file played once in the background, as the training slide
// show plays its slides' sounds. One sound plays at a time for the process.
#pragma once

#include <string>

namespace ui {

// Starts `wavPath` once and returns at once, replacing any sound playing. A
// file that is missing or unreadable, or a machine without a sound device,
// stays silent: nothing is shown and nothing waits for the device.
void PlaySoundFile(const std::string& wavPath);

// Stops the sound playing, if any.
void StopSound();

}  // namespace ui
