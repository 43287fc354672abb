// tw-finish-race N [data folder]: plays race N (1-12, tournament order) at NORMAL on the
// sample content, steered from its start to its goal, without a window and on the virtual
// clock; prints the race time and exits 0 only when the goal was reached. With
// TW_FINISH_RACE_TRACE=1 it also prints where the ball is four times a second; with
// TW_FINISH_RACE_SEED=n the random generator starts from seed n; TW_FINISH_RACE_DIFFICULTY=
// PIPSQUEAK or FRENZIED plays the race at that difficulty.
#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <filesystem>
#include <string>

#include "engine/app/GlobalObjects.h"
#include "engine/core/Random.h"
#include "engine/core/RegistryKey.h"
#include "game/courses/RaceIdentity.h"
#include "tools/racepilot/RaceRun.h"

namespace {

constexpr int kTickLimit = 88 * 300;   // five minutes of race
constexpr int kBadArguments = 2;

void UseHeadlessBackends()
{
    setenv("TUMBLEWICK_VIDEO", "headless", 1);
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
    if (argc == 3) {
        std::error_code error;
        std::filesystem::current_path(argv[2], error);
        if (error) {
            std::fprintf(stderr, "tw-finish-race: cannot enter %s: %s\n", argv[2], error.message().c_str());
            return kBadArguments;
        }
    }
    UseHeadlessBackends();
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
    const RaceRun run = FinishRace(game, race, kTickLimit, trace && *trace ? stdout : nullptr, difficulty);
    const int hundredths = run.raceTime;
    if (run.reached) {
        std::printf("race %d (%s): goal reached in %d.%02d s (%d ticks, %d broken balls)\n", race, run.title.c_str(),
                    hundredths / 100, hundredths % 100, run.ticks, run.brokenBalls);
        return 0;
    }
    std::printf("race %d (%s): goal not reached%s after %d ticks (%d broken balls)\n", race, run.title.c_str(),
                run.outOfTime ? ": out of time" : "", run.ticks, run.brokenBalls);
    return 1;
}
