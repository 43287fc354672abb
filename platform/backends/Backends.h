#pragma once

#include "platform/backends/EnvironmentChoice.h"

// The backends the environment picks, never the command line. Unset or empty, a variable
// gives its default (the first value; the input follows the video); any other value than
// those listed ends the process with exit code 2 and a line that names them.
//   TUMBLEWICK_VIDEO    = sdl | offscreen (SDL's offscreen GL driver) | headless (no window, recording device)
//   TUMBLEWICK_CLOCK    = real | virtual (advances only by yields and sleeps)
//   TUMBLEWICK_AUDIO    = sdl | null (sounds and music recorded, nothing opened)
//   TUMBLEWICK_INPUT    = sdl | headless (default: headless when the video is headless or offscreen)
//   TUMBLEWICK_SETTINGS = file | memory
namespace platform {

// In the order of each variable's values.
enum class VideoBackend { Sdl, Offscreen, Headless };
enum class ClockBackend { Real, Virtual };
enum class AudioBackend { Sdl, Null };
enum class InputBackend { Sdl, Headless };
enum class SettingsBackend { File, Memory };

enum class BackendVariable { Video, Clock, Audio, Input, Settings };
const EnvironmentChoice& BackendChoice(BackendVariable variable);

// Each reads its variable when called: tests change them between cases.
VideoBackend ChosenVideo();
ClockBackend ChosenClock();
AudioBackend ChosenAudio();
InputBackend ChosenInput();
SettingsBackend ChosenSettings();

// Reads every backend variable, so that a wrong one ends the program before anything starts.
void CheckBackendVariables();

}  // namespace platform
