// Scripted sessions: the parser of timed steps, and the steps it takes run on the game, from
// its main menu, through the game's own main loop on the virtual clock: keys, the mouse,
// joysticks, the window's steps and the race steps, until the last step is past or the session
// has run its longest. A quit or a failed step ends only the session.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/Script.h"
#include "platform/system/System.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "tests/fuzz/FuzzGame.h"

namespace {

constexpr size_t kMostSteps = 64;
// Virtual milliseconds a session runs at the most, and after its last step.
constexpr uint32_t kLongestSession = 8000;
constexpr uint32_t kAfterLastStep = 500;

// The game with its main loop's passes at hand.
class ScriptedGame : public DirectStartGame {
public:
    void Begin() { BeginRun(); }
    bool Pass() { return RunPass(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<ScriptedGame> game = fuzz::StartGame<ScriptedGame>();
    auto& system = static_cast<platform::HeadlessSystem&>(platform::CurrentSystem());
    const uint32_t start = system.GetTickCount();
    std::vector<platform::ScriptStep> steps;
    std::string error;
    if (!platform::ParseScript(std::string(reinterpret_cast<const char*>(data), size), start, steps, error))
        return 0;
    if (steps.size() > kMostSteps)
        steps.resize(kMostSteps);
    uint32_t last = start;
    for (const platform::ScriptStep& step : steps)
        last = std::max(last, std::min(step.time, start + kLongestSession));
    const uint32_t end = std::min(last + kAfterLastStep, start + kLongestSession);

    fuzz::ClearScreens(*game);
    game->ShowBackdrop(false);
    game->ShowMainMenu();
    system.Script().SetSteps(std::move(steps));
    game->Begin();
    try {
        while (static_cast<int32_t>(system.GetTickCount() - end) < 0 && game->Pass()) {
        }
    } catch (const platform::ExitRequest&) {
    }
    system.Script().SetSteps({});
    fuzz::ClearScreens(*game);
    return 0;
}
