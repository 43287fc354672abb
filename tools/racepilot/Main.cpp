// tw-finish-race N [data folder]: plays race N (1-12, tournament order) at NORMAL on the
// sample content, steered from its start to its goal, without a window and on the virtual
// clock; prints the race time and exits 0 only when the goal was reached. With
// TW_FINISH_RACE_TRACE=1 it also prints where the ball is four times a second; with
// TW_FINISH_RACE_SEED=n the random generator starts from seed n; TW_FINISH_RACE_DIFFICULTY=
// PIPSQUEAK or FRENZIED plays the race at that difficulty; with TW_FINISH_RACE_SHOTS=
// "t1,t2,..." it draws on SDL's offscreen OpenGL and keeps the frames at those race ticks as
// TW_FINISH_RACE_SHOT_PREFIX + tick + ".png" (default "race-shot-").
#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/GlobalObjects.h"
#include "engine/core/Random.h"
#include "engine/core/RegistryKey.h"
#include "game/courses/races/RaceIdentity.h"
#include "tools/racepilot/RaceRun.h"

namespace {

constexpr int kTickLimit = 88 * 300;   // five minutes of race
constexpr int kBadArguments = 2;

// The race ticks listed in a comma-separated text.
std::vector<int> ShotTicks(const char* text)
{
    std::vector<int> ticks;
    for (const char* p = text; p && *p;) {
        char* end = nullptr;
        const long tick = std::strtol(p, &end, 10);
        if (end == p)
            break;
        ticks.push_back(int(tick));
        p = *end == ',' ? end + 1 : end;
    }
    return ticks;
}

void UseHeadlessBackends(bool draw)
{
    setenv("TUMBLEWICK_VIDEO", draw ? "offscreen" : "headless", 1);
    if (draw)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("TUMBLEWICK_CLOCK", "virtual", 1);
    setenv("TUMBLEWICK_AUDIO", "null", 1);
    setenv("TUMBLEWICK_INPUT", "headless", 1);
    setenv("TUMBLEWICK_SETTINGS", "memory", 1);
    unsetenv("TUMBLEWICK_SCRIPT");
    unsetenv("TUMBLEWICK_JOYSTICKS");
}

} // namespace

int main(int argc, char** argv)
{
    const int race = argc >= 2 ? std::atoi(argv[1]) : 0;
    if (argc < 2 || argc > 3 || !RaceIdentity::Of(race)) {
        std::fprintf(stderr, "usage: tw-finish-race N [data folder]   (N = 1 to 12, in tournament order)\n");
        return kBadArguments;
    }
    const std::filesystem::path start = std::filesystem::current_path();
    if (argc == 3) {
        std::error_code error;
        std::filesystem::current_path(argv[2], error);
        if (error) {
            std::fprintf(stderr, "tw-finish-race: cannot enter %s: %s\n", argv[2], error.message().c_str());
            return kBadArguments;
        }
    }
    RaceShots shots;
    shots.ticks = ShotTicks(std::getenv("TW_FINISH_RACE_SHOTS"));
    const char* prefix = std::getenv("TW_FINISH_RACE_SHOT_PREFIX");
    shots.prefix = prefix && *prefix ? prefix : "race-shot-";
    if (!shots.ticks.empty() && shots.prefix.find('/') != 0)
        shots.prefix = (std::filesystem::path(start) / shots.prefix).string();
    UseHeadlessBackends(!shots.ticks.empty());
    GlobalObjects::Construct();
    PilotGame game;
    game.registryKey->SetPath(game.registrySubKey);
    game.Initialize(nullptr, "tw-finish-race");
    // Another seed of the one random generator plays the race's random choices differently.
    if (const char* seed = std::getenv("TW_FINISH_RACE_SEED"); seed && *seed)
        GlobalObjects::TheRandom().Seed(std::atoi(seed));
    int difficulty = GameApp::Normal;
    if (const char* asked = std::getenv("TW_FINISH_RACE_DIFFICULTY"); asked && *asked) {
        if (strcasecmp(asked, "PIPSQUEAK") == 0) {
            difficulty = GameApp::Pipsqueak;
        } else if (strcasecmp(asked, "FRENZIED") == 0) {
            difficulty = GameApp::Frenzied;
        } else if (strcasecmp(asked, "NORMAL") != 0) {
            std::fprintf(stderr, "tw-finish-race: TW_FINISH_RACE_DIFFICULTY is PIPSQUEAK, NORMAL or FRENZIED, not %s\n", asked);
            return kBadArguments;
        }
    }
    const char* trace = std::getenv("TW_FINISH_RACE_TRACE");
    const RaceRun run = FinishRace(game, race, kTickLimit, trace && *trace ? stdout : nullptr, difficulty, shots);
    const int hundredths = run.raceTime;
    if (run.reached) {
        std::printf("race %d (%s): goal reached in %d.%02d s (%d ticks, %d broken balls)\n", race, run.title.c_str(),
                    hundredths / 100, hundredths % 100, run.ticks, run.brokenBalls);
        if (run.ticksInGravity[1] || run.ticksInGravity[2])
            std::printf("ridden on walls: %d ticks with gravity toward -x, %d toward +z\n", run.ticksInGravity[1],
                        run.ticksInGravity[2]);
        return 0;
    }
    std::printf("race %d (%s): goal not reached%s after %d ticks (%d broken balls)\n", race, run.title.c_str(),
                run.outOfTime ? ": out of time" : "", run.ticks, run.brokenBalls);
    return 1;
}
