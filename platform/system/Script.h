#pragma once

// Scripted sessions.
//
// TUMBLEWICK_SCRIPT names a text file of timed steps, one a line:
//
//     <time> <step> [arguments...]
//
// <time> is milliseconds since the system started (the tick count at start-up), or +N for N
// milliseconds after the previous step. Steps run in file order once the tick count reaches
// their time; a time earlier than the previous step's runs right after it. Blank lines and
// lines starting with # are ignored. Key names are virtual-key names compared regardless of
// case (RETURN, ESCAPE, SPACE, LEFT, UP, RIGHT, DOWN, SHIFT, CONTROL, ALT, F1..F12, A..Z, 0..9).
// Mouse positions are in the virtual screen the program draws on (the game's 800 x 600),
// whatever the window's size; buttons are left, right or middle (or 0, 1, 2).
//
//     keydown KEY          key press (sent as a system key while ALT is held)
//     keyup KEY            key release
//     key KEY              press, and release 50 ms later
//     type TEXT            the rest of the line as typed characters
//     move X Y             move the pointer
//     mousedown [BUTTON]   press at the pointer (default left)
//     mouseup [BUTTON]     release at the pointer
//     click X Y [BUTTON]   move, press and release
//     wheel DELTA          turn the wheel (120 a notch)
//     activate             the window comes to the foreground
//     deactivate           the window goes to the background
//     close                close the window (as its close button)
//     quit                 end the process (exit code 0)
//
// Other services add their own steps with RegisterScriptStep (for example a joystick step
// or a screenshot step). An unknown step or a bad argument ends the session with a message
// and exit code 2.
//
// With TUMBLEWICK_CLOCK=virtual a session is exactly repeatable. TUMBLEWICK_SCRIPT_LOG names
// a file that receives one line per step run and per window change, with its tick.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class System;

struct ScriptStep {
  uint32_t time = 0;
  std::string name;
  std::vector<std::string> args;  // the arguments split at blanks
  std::string rest;               // the arguments as written
  int line = 0;
};

// A handler returns false when the step's arguments are wrong; error then says why.
using ScriptStepHandler = std::function<bool(System& system, const ScriptStep& step, std::string& error)>;

// Adds or replaces a step; names are compared regardless of case.
void RegisterScriptStep(const std::string& name, ScriptStepHandler handler);

// Called for every scripted key press or release (virtual-key code), so that a keyboard
// state kept elsewhere follows the script.
using ScriptKeyListener = std::function<void(int virtualKey, bool down)>;
int AddScriptKeyListener(ScriptKeyListener listener);
void RemoveScriptKeyListener(int id);

// Parses a script; false with a message naming the line on a syntax error.
bool ParseScript(const std::string& text, uint32_t startTime, std::vector<ScriptStep>& steps,
                 std::string& error);

// Runs a loaded script's steps as their times come. Each backend keeps one.
class ScriptRunner {
 public:
  bool Load(const std::string& path, uint32_t startTime, std::string& error);
  void SetSteps(std::vector<ScriptStep> steps);
  // Runs every step due at now. A failing step reports and ends the process.
  void RunDue(System& system, uint32_t now);
  bool Finished() const;
  // When the next step (or a key step's release) falls due; false when none is left.
  bool NextTime(uint32_t& time) const;
  bool Active() const { return !steps_.empty(); }

 private:
  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
};

// Ends a scripted session with a message and exit code 2 (a step that failed after it ran,
// such as a screenshot that could not be written).
[[noreturn]] void FailScript(System& system, const std::string& error);

// Appends "<tick> <text>" to the session log, when TUMBLEWICK_SCRIPT_LOG names one.
void ScriptLog(uint32_t tick, const std::string& text);

}  // namespace platform
