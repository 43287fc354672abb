/*
 * Turns a text of timed steps into messages on the system's queue. ParseScript gives each step an
 * absolute tick, RunDue walks the list as the clock advances, and handlers are found by lower-case
 * name in a table that starts with the built-in steps. The pointer position, Alt state and pending
 * key releases are shared by the whole process, not kept per runner, and SetSteps resets them.
 * Scripted keys also reach the registered listeners at once, before their message is taken.
 */
#include "platform/system/Script.h"

#include <climits>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include <unistd.h>

#include "platform/files/Files.h"
#include "platform/system/System.h"

namespace platform {

namespace {

// A session of many thousand steps takes well under a megabyte.
constexpr size_t kMaxScriptBytes = size_t(16) << 20;

// The file service takes relative paths from the data folder; a script's are the current folder's.
std::string FromCurrentFolder(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char folder[PATH_MAX];
  // If getcwd fails, the relative path goes on unchanged.
  return getcwd(folder, sizeof folder) ? std::string(folder) + "/" + path : path;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool ParseInt(const std::string& text, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // Trailing characters, as in "12x", leave *end non-zero. A number too big for long comes back as
  // LONG_MAX or LONG_MIN, so the range test refuses it too.
  if (*end || value < -1000000 || value > 1000000) return false;
  out = static_cast<int>(value);
  return true;
}

bool ParseButton(const ScriptStep& step, size_t index, int& button, std::string& error) {
  button = 0;
  // A missing button is no error and means left. The index is where the button would stand: 0 for
  // mousedown, 2 for click.
  if (step.args.size() <= index) return true;
  static const char* const kNames[] = {"left", "right", "middle"};
  const std::string name = Lower(step.args[index]);
  for (int i = 0; i < 3; ++i)
    if (name == kNames[i] || name == std::to_string(i)) {
      button = i;
      return true;
    }
  error = "unknown mouse button '" + step.args[index] + "'";
  return false;
}

struct Pointer {
  int x = 0, y = 0;  // client pixels
};
// Set by MovePointer; later presses and releases carry this position.
Pointer gPointer;
bool gAltDown = false;

// A "key" step holds the key this long, so that the keyboard poll of at least one update
// turn sees it down.
constexpr uint32_t kKeyPressMs = 50;
struct PendingRelease {
  uint32_t due;
  int key;
};
std::vector<PendingRelease> gPendingReleases;

// The registries are never destroyed: services add and remove entries while the program's
// global objects are destroyed.
std::map<int, ScriptKeyListener>& KeyListeners() {
  static auto* listeners = new std::map<int, ScriptKeyListener>;
  return *listeners;
}

void NotifyKey(int key, bool down) {
  for (auto& [id, listener] : KeyListeners()) listener(key, down);
}

void PostMouse(System& system, MessageKind kind, int button) {
  Message m;
  m.kind = kind;
  m.x = gPointer.x;
  m.y = gPointer.y;
  m.button = button;
  system.PostMessage(m);
}

// x, y: virtual-screen units.
void MovePointer(System& system, int x, int y) {
  // Each conversion overwrites x and y, so the client position must be saved before
  // ClientToScreen. With a virtual screen of 800 x 600 and a client area of 1600 x 1200, 400, 300
  // is stored as 800, 600.
  system.VirtualToClient(x, y);
  gPointer = {x, y};
  system.ClientToScreen(x, y);
  system.SetCursorPos(x, y);
  PostMouse(system, MessageKind::MouseMove, 0);
}

void PostKey(System& system, int key, bool down) {
  // Alt counts as held before its own press is classified and until after its own release. Alt
  // down, F4 down, Alt up, F4 up thus gives SysKeyDown, SysKeyDown, SysKeyUp, KeyUp.
  if (key == vk::Menu) gAltDown = down ? true : gAltDown;
  const bool sys = gAltDown;
  if (key == vk::Menu && !down) gAltDown = false;
  Message m;
  m.kind = down ? (sys ? MessageKind::SysKeyDown : MessageKind::KeyDown) : (sys ? MessageKind::SysKeyUp : MessageKind::KeyUp);
  m.key = key;
  system.PostMessage(m);
  NotifyKey(key, down);
}

bool KeyArgument(const ScriptStep& step, int& key, std::string& error) {
  if (step.args.size() != 1) {
    error = "needs one key name";
    return false;
  }
  key = VirtualKeyFromName(step.args[0]);
  if (key < 0) {
    error = "unknown key '" + step.args[0] + "'";
    return false;
  }
  return true;
}

bool XYArguments(const ScriptStep& step, int& x, int& y, std::string& error) {
  // Further arguments are allowed because click has its button third.
  if (step.args.size() < 2 || !ParseInt(step.args[0], x) || !ParseInt(step.args[1], y)) {
    error = "needs X and Y";
    return false;
  }
  return true;
}

struct BuiltInStep {
  // Must be lower case: Steps copies it unchanged as the key, and ParseScript lowers the names it
  // looks for.
  const char* name;
  ScriptStepHandler handler;
};

// Built at first use: steps may be registered while the program's static objects are built.
const std::vector<BuiltInStep>& BuiltInSteps() {
  static const std::vector<BuiltInStep> steps = {
    {"keydown", [](System& s, const ScriptStep& step, std::string& e) {
       int key;
       if (!KeyArgument(step, key, e)) return false;
       PostKey(s, key, true);
       return true;
     }},
    {"keyup", [](System& s, const ScriptStep& step, std::string& e) {
       int key;
       if (!KeyArgument(step, key, e)) return false;
       PostKey(s, key, false);
       return true;
     }},
    {"key", [](System& s, const ScriptStep& step, std::string& e) {
       int key;
       if (!KeyArgument(step, key, e)) return false;
       PostKey(s, key, true);
       // The release is queued, not waited for: a key pressed at tick 1000 is due up at 1050, and
       // a step at 1010 still runs while it is down.
       gPendingReleases.push_back({s.GetTickCount() + kKeyPressMs, key});
       return true;
     }},
    {"type", [](System& s, const ScriptStep& step, std::string&) {
       // One message per byte, so a two-byte UTF-8 character arrives as two. Blanks inside the
       // text are kept because rest is not split.
       for (unsigned char c : step.rest) {
         Message m;
         m.kind = MessageKind::Char;
         m.key = c;
         s.PostMessage(m);
       }
       return true;
     }},
    {"move", [](System& s, const ScriptStep& step, std::string& e) {
       int x, y;
       if (!XYArguments(step, x, y, e)) return false;
       MovePointer(s, x, y);
       return true;
     }},
    {"mousedown", [](System& s, const ScriptStep& step, std::string& e) {
       int button;
       if (!ParseButton(step, 0, button, e)) return false;
       PostMouse(s, MessageKind::MouseDown, button);
       return true;
     }},
    {"mouseup", [](System& s, const ScriptStep& step, std::string& e) {
       int button;
       if (!ParseButton(step, 0, button, e)) return false;
       PostMouse(s, MessageKind::MouseUp, button);
       return true;
     }},
    {"click", [](System& s, const ScriptStep& step, std::string& e) {
       int x, y, button;
       // All arguments are checked before the pointer moves, so a bad button posts nothing.
       if (!XYArguments(step, x, y, e) || !ParseButton(step, 2, button, e)) return false;
       MovePointer(s, x, y);
       PostMouse(s, MessageKind::MouseDown, button);
       PostMouse(s, MessageKind::MouseUp, button);
       return true;
     }},
    {"wheel", [](System& s, const ScriptStep& step, std::string& e) {
       int delta;
       if (step.args.size() != 1 || !ParseInt(step.args[0], delta)) {
         e = "needs a delta";
         return false;
       }
       Message m;
       m.kind = MessageKind::MouseWheel;
       m.delta = delta;
       s.PostMessage(m);
       return true;
     }},
    {"activate", [](System& s, const ScriptStep&, std::string&) {
       Message m;
       m.kind = MessageKind::Activate;
       m.active = true;
       s.PostMessage(m);
       return true;
     }},
    {"deactivate", [](System& s, const ScriptStep&, std::string&) {
       Message m;
       m.kind = MessageKind::Activate;
       m.active = false;
       s.PostMessage(m);
       return true;
     }},
    {"close", [](System& s, const ScriptStep&, std::string&) {
       Message m;
       m.kind = MessageKind::Close;
       s.PostMessage(m);
       return true;
     }},
    {"quit", [](System& s, const ScriptStep&, std::string&) -> bool {
       s.Exit(0);
       return true;
     }},
  };
  return steps;
}

std::map<std::string, ScriptStepHandler>& Steps() {
  static auto* steps = [] {
    auto* table = new std::map<std::string, ScriptStepHandler>;
    // Filled once, on first access, so a service registering a built-in's name replaces it
    // whenever it does so.
    for (const BuiltInStep& step : BuiltInSteps()) (*table)[step.name] = step.handler;
    return table;
  }();
  return *steps;
}

}  // namespace

void RegisterScriptStep(const std::string& name, ScriptStepHandler handler) { Steps()[Lower(name)] = std::move(handler); }

int AddScriptKeyListener(ScriptKeyListener listener) {
  static int nextId = 1;
  // Ids count up from 1 and are not handed out again after a removal.
  KeyListeners()[nextId] = std::move(listener);
  return nextId++;
}

void RemoveScriptKeyListener(int id) { KeyListeners().erase(id); }

// Stops at the first bad line, leaving the steps before it in the list. Step names are not checked
// here; an unknown one fails only when it falls due.
bool ParseScript(const std::string& text, uint32_t startTime, std::vector<ScriptStep>& steps, std::string& error) {
  steps.clear();
  std::istringstream in(text);
  std::string line;
  uint32_t previous = startTime;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t pos = line.find_first_not_of(" \t");
    if (pos == std::string::npos || line[pos] == '#') continue;
    const size_t timeEnd = line.find_first_of(" \t", pos);
    // Without a blank after the time, timeEnd is npos and the length is still large enough to take
    // the rest of the line.
    const std::string timeText = line.substr(pos, timeEnd - pos);
    const bool relative = timeText[0] == '+';
    const std::string digits = relative ? timeText.substr(1) : timeText;
    int ms = 0;
    // The digit test refuses signs that strtol would accept, such as the second one in "++5". A
    // lone "+" leaves no digits and fails in ParseInt.
    if (!ParseInt(digits, ms) || ms < 0 || digits.find_first_not_of("0123456789") != std::string::npos) {
      error = "line " + std::to_string(number) + ": bad time '" + timeText + "'";
      return false;
    }
    ScriptStep step;
    step.line = number;
    // With startTime 100, the times 500, +50, 200, +10 become 600, 650, 300, 310: +N counts from
    // the previous step's own time, even if that step ran later.
    step.time = relative ? previous + static_cast<uint32_t>(ms) : startTime + static_cast<uint32_t>(ms);
    pos = timeEnd == std::string::npos ? std::string::npos : line.find_first_not_of(" \t", timeEnd);
    if (pos == std::string::npos) {
      error = "line " + std::to_string(number) + ": no step after the time";
      return false;
    }
    const size_t nameEnd = line.find_first_of(" \t", pos);
    step.name = Lower(line.substr(pos, nameEnd - pos));
    if (nameEnd != std::string::npos) {
      const size_t restStart = line.find_first_not_of(" \t", nameEnd);
      if (restStart != std::string::npos) step.rest = line.substr(restStart);
    }
    std::istringstream words(step.rest);
    for (std::string word; words >> word;) step.args.push_back(word);
    previous = step.time;
    steps.push_back(std::move(step));
  }
  return true;
}

void ScriptRunner::SetSteps(std::vector<ScriptStep> steps) {
  steps_ = std::move(steps);
  next_ = 0;
  gPendingReleases.clear();
  gPointer = {};
  gAltDown = false;
}

bool ScriptRunner::Load(const std::string& path, uint32_t startTime, std::string& error) {
  // A folder, a FIFO or a device is no script, and neither is a file no session could fill.
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(FromCurrentFolder(path), bytes, kMaxScriptBytes)) {
    error = "cannot be read";
    return false;
  }
  // Parsed into a local list, so a failed load leaves the runner's current steps in place.
  std::vector<ScriptStep> steps;
  if (!ParseScript(std::string(bytes.begin(), bytes.end()), startTime, steps, error)) return false;
  SetSteps(std::move(steps));
  return true;
}

void ScriptRunner::RunDue(System& system, uint32_t now) {
  // Releases go before steps, so a key pressed again at the tick its release is due goes up first.
  // The signed difference keeps the order when the tick count wraps: due 0xFFFFFFF0 and now 0x10
  // are 32 ms apart.
  for (size_t i = 0; i < gPendingReleases.size();) {
    if (static_cast<int32_t>(now - gPendingReleases[i].due) < 0) {
      ++i;
      continue;
    }
    const int key = gPendingReleases[i].key;
    // Erased before PostKey calls the listeners; i then already stands at the following entry.
    gPendingReleases.erase(gPendingReleases.begin() + static_cast<ptrdiff_t>(i));
    PostKey(system, key, false);
  }
  while (next_ < steps_.size()) {
    const ScriptStep& step = steps_[next_];
    // Stopping at the first step not yet due keeps file order. With times 600, 650, 300, tick 600
    // runs one step and tick 650 the other two.
    if (static_cast<int32_t>(now - step.time) < 0) return;
    // Advanced before the handler runs, so if Exit throws ExitRequest, a later call does not
    // repeat this step.
    ++next_;
    ScriptLog(now, step.name + (step.rest.empty() ? "" : " " + step.rest));
    std::string error;
    auto found = Steps().find(step.name);
    if (found == Steps().end()) {
      error = "unknown step '" + step.name + "'";
    } else if (found->second(system, step, error)) {
      continue;
    }
    std::fprintf(stderr, "tumblewick: script line %d: %s\n", step.line, error.c_str());
    ScriptLog(now, "script error: " + error);
    system.Exit(2);
  }
}

bool ScriptRunner::NextTime(uint32_t& time) const {
  bool any = false;
  auto earliest = [&](uint32_t due) {
    // The first candidate is taken whatever time held before; later ones win only if earlier, by a
    // signed difference that allows for wrapping. A step at 5000 and a release at 1050 give 1050.
    if (!any || static_cast<int32_t>(due - time) < 0) time = due;
    any = true;
  };
  if (next_ < steps_.size()) earliest(steps_[next_].time);
  for (const PendingRelease& release : gPendingReleases) earliest(release.due);
  return any;
}

// After a last key step the session is unfinished until its release is sent.
bool ScriptRunner::Finished() const { return next_ >= steps_.size() && gPendingReleases.empty(); }

void FailScript(System& system, const std::string& error) {
  const uint32_t now = system.GetTickCount();
  std::fprintf(stderr, "tumblewick: script: %s\n", error.c_str());
  ScriptLog(now, "script error: " + error);
  system.Exit(2);
  std::abort();  // Exit never returns
}

void ScriptLog(uint32_t tick, const std::string& text) {
  // Opened at the first call, emptying any earlier log. If it cannot be opened, logging stays off
  // for the whole process.
  static FILE* log = [] {
    const char* path = std::getenv("TUMBLEWICK_SCRIPT_LOG");
    return path && *path ? std::fopen(path, "w") : nullptr;
  }();
  if (!log) return;
  std::fprintf(log, "%u %s\n", tick, text.c_str());
  // Flushed per line so that the record survives an abort.
  std::fflush(log);
}

}  // namespace platform
