/*
 * Turns key names into virtual key codes and back. Letters, digits and F1 to F12 are worked out by
 * arithmetic in both directions, while other named keys come from one table that both searches
 * read from the top. Names match in either case because they are raised to upper case first. An
 * unknown name gives -1, an unknown code an empty string.
 */
#include <cctype>
#include <string>

#include "platform/system/System.h"

namespace platform {

namespace {

struct KeyName {
  const char* name;
  int code;
};

// Named keys other than letters, digits and F1..F12. The first name of a code is its own.
constexpr KeyName kKeyNames[] = {
    {"BACK", vk::Back},         {"BACKSPACE", vk::Back},   {"TAB", vk::Tab},
    {"RETURN", vk::Return},     {"ENTER", vk::Return},     {"SHIFT", vk::Shift},
    {"CONTROL", vk::Control},   {"CTRL", vk::Control},     {"ALT", vk::Menu},
    {"MENU", vk::Menu},         {"PAUSE", vk::Pause},      {"CAPSLOCK", vk::Capital},
    {"ESCAPE", vk::Escape},     {"ESC", vk::Escape},       {"SPACE", vk::Space},
    {"PAGEUP", vk::Prior},      {"PAGEDOWN", vk::Next},    {"END", vk::End},
    {"HOME", vk::Home},         {"LEFT", vk::Left},        {"UP", vk::Up},
    {"RIGHT", vk::Right},       {"DOWN", vk::Down},        {"INSERT", vk::Insert},
    {"DELETE", vk::Delete},     {"MULTIPLY", vk::Multiply}, {"ADD", vk::Add},
    {"SUBTRACT", vk::Subtract}, {"DECIMAL", vk::Decimal},  {"DIVIDE", vk::Divide},
    {"SEMICOLON", vk::OemSemicolon}, {"EQUALS", vk::OemPlus}, {"COMMA", vk::OemComma},
    {"MINUS", vk::OemMinus},    {"PERIOD", vk::OemPeriod}, {"SLASH", vk::OemSlash},
    {"GRAVE", vk::OemTilde},    {"LEFTBRACKET", vk::OemOpenBracket},
    {"BACKSLASH", vk::OemBackslash}, {"RIGHTBRACKET", vk::OemCloseBracket},
    {"QUOTE", vk::OemQuote},
};

std::string Upper(const std::string& text) {
  std::string out = text;
  // The cast matters for bytes above 127: a negative char passed to toupper is undefined.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

int VirtualKeyFromName(const std::string& name) {
  const std::string key = Upper(name);
  if (key.size() == 1 && (std::isupper(static_cast<unsigned char>(key[0])) || std::isdigit(static_cast<unsigned char>(key[0]))))
    return key[0];
  // A lone "F" has already returned as a letter. No table name of two or three characters starts
  // with F, so this branch can answer without searching the table.
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    int number = 0;
    for (size_t i = 1; i < key.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(key[i]))) return -1;
      number = number * 10 + (key[i] - '0');
    }
    // "F10" builds 1, then 10, and gives vk::F1 + 9; "F0" and "F13" fall outside the range and
    // give -1.
    return number >= 1 && number <= 12 ? vk::F1 + number - 1 : -1;
  }
  if (key.size() == 7 && key.compare(0, 6, "NUMPAD") == 0 && std::isdigit(static_cast<unsigned char>(key[6])))
    return vk::Numpad0 + (key[6] - '0');
  for (const KeyName& entry : kKeyNames)
    if (key == entry.name) return entry.code;
  return -1;
}

// A letter or digit comes back in a static buffer that the next such call overwrites, so copy the
// text before asking for another name. The buffer's second byte is never written and stays the
// terminating zero.
const char* VirtualKeyName(int virtualKey) {
  static const char* const kFunctionNames[] = {"F1", "F2", "F3", "F4", "F5", "F6",
                                               "F7", "F8", "F9", "F10", "F11", "F12"};
  static char single[2];
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
    single[0] = static_cast<char>(virtualKey);
    return single;
  }
  if (virtualKey >= vk::F1 && virtualKey < vk::F1 + 12) return kFunctionNames[virtualKey - vk::F1];
  for (const KeyName& entry : kKeyNames)
    if (entry.code == virtualKey) return entry.name;
  return "";
}

}  // namespace platform
