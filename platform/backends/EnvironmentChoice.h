#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// An environment variable that takes one of a fixed set of values.
struct EnvironmentChoice {
  const char* variable;
  std::span<const std::string_view> values;
};

// The index of value among the choice's values; -1 when it is unset or empty. An unknown value
// gives nullopt and the line that says so in error.
std::optional<int> DecodeChoice(const EnvironmentChoice& choice, const char* value, std::string& error);

// The same for the variable's value in the environment; an unknown value ends the process with
// exit code 2 and that line on stderr, as a broken script does.
int ChoiceFromEnvironment(const EnvironmentChoice& choice);

}  // namespace platform
