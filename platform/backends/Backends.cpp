#include "platform/backends/Backends.h"

namespace platform {

namespace {

constexpr std::string_view kVideo[] = {"sdl", "offscreen", "headless"};
constexpr std::string_view kClock[] = {"real", "virtual"};
constexpr std::string_view kAudio[] = {"sdl", "null"};
constexpr std::string_view kInput[] = {"sdl", "headless"};
constexpr std::string_view kSettings[] = {"file", "memory"};

// In the order of BackendVariable.
constexpr EnvironmentChoice kBackends[] = {
    {"TUMBLEWICK_VIDEO", kVideo},
    {"TUMBLEWICK_CLOCK", kClock},
    {"TUMBLEWICK_AUDIO", kAudio},
    {"TUMBLEWICK_INPUT", kInput},
    {"TUMBLEWICK_SETTINGS", kSettings},
};

// The chosen value's index, the first (the default) when the variable is unset.
int Chosen(BackendVariable variable) {
  const int index = ChoiceFromEnvironment(BackendChoice(variable));
  return index < 0 ? 0 : index;
}

}  // namespace

const EnvironmentChoice& BackendChoice(BackendVariable variable) { return kBackends[int(variable)]; }

VideoBackend ChosenVideo() { return VideoBackend(Chosen(BackendVariable::Video)); }
ClockBackend ChosenClock() { return ClockBackend(Chosen(BackendVariable::Clock)); }
AudioBackend ChosenAudio() { return AudioBackend(Chosen(BackendVariable::Audio)); }
SettingsBackend ChosenSettings() { return SettingsBackend(Chosen(BackendVariable::Settings)); }

InputBackend ChosenInput() {
  const int index = ChoiceFromEnvironment(BackendChoice(BackendVariable::Input));
  if (index >= 0) return InputBackend(index);
  // Without a display nothing can have the keyboard focus: input then comes from scripts and tests.
  return ChosenVideo() == VideoBackend::Sdl ? InputBackend::Sdl : InputBackend::Headless;
}

void CheckBackendVariables() {
  for (const EnvironmentChoice& choice : kBackends) ChoiceFromEnvironment(choice);
}

}  // namespace platform
