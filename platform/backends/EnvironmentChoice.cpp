/*
 * Matches an environment variable against its permitted values and yields an index. Decoding is
 * kept apart from reading the environment and exiting, so it can be called with any text.
 */
#include "platform/backends/EnvironmentChoice.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

std::optional<int> DecodeChoice(const EnvironmentChoice& choice, const char* value, std::string& error) {
  if (!value || !*value) return -1;
  for (size_t i = 0; i < choice.values.size(); ++i)
    if (choice.values[i] == value) return int(i);
  error = std::string(choice.variable) + "=" + value + " is not ";
  // Builds the list of permitted values: three of them read "a, b or c", two read "a or b".
  for (size_t i = 0; i < choice.values.size(); ++i) {
    if (i > 0) error += i + 1 == choice.values.size() ? " or " : ", ";
    error += choice.values[i];
  }
  return std::nullopt;
}

int ChoiceFromEnvironment(const EnvironmentChoice& choice) {
  std::string error;
  const std::optional<int> index = DecodeChoice(choice, std::getenv(choice.variable), error);
  if (!index) {
    std::fprintf(stderr, "tumblewick: %s\n", error.c_str());
    std::exit(2);
  }
  return *index;
}

}  // namespace platform
