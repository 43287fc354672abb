/*
 * Plays one course from start to finish without the main loop. It resets the game's settings and
 * player records, loads the board, ticks through the countdown, then lets a RacePilot steer before
 * each update until the player stops, the board is killed or the tick limit is spent. One local
 * step does the update, a draw when one is due and the caller's hook, so countdown and race share
 * the same pacing. The results are copied out before the board is killed.
 */
#include "tools/racepilot/RaceRun.h"

#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Graphics.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/PlayerRecord.h"
#include "game/courses/races/RaceBoard.h"
#include "shell/app/GlobalResourceQueue.h"
#include "content/writers/ImageWriter.h"
#include "platform/render/RenderDevice.h"
#include "tools/racepilot/RacePilot.h"

namespace {

// The main loop's rates: 88 updates and 75 draws a second.
constexpr int kUpdatesPerSecond = 88;
constexpr int kDrawsPerSecond = 75;
constexpr int kCountdownLimit = 3000;
// A quarter of a second at 88 updates a second.
constexpr int kTraceEvery = 22;

void SaveShot(GameApp& game, const std::string& path)
{
    platform::FrameImage frame;
    if (!game.graphics->device || !game.graphics->device->ReadBackBuffer(frame))
        return;
    content::Image image(int(frame.width), int(frame.height));
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        // The pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x00FF8040
        // becomes 255, 128, 64. Alpha is forced to opaque.
        const uint32_t p = frame.pixels[i];
        uint8_t* o = &image.rgba[i * 4];
        o[0] = uint8_t(p >> 16), o[1] = uint8_t(p >> 8), o[2] = uint8_t(p), o[3] = 255;
    }
    content::WritePng(path, image, false);
}

} // namespace

void PilotGame::LoadResources() { LoadGlobalResourcesAtOnce(*this, this); }

RaceRun FinishRace(GameApp& game, int race, int tickLimit, std::FILE* trace, int difficulty,
                   const RaceShots& shots, const std::function<void()>& afterTick)
{
    game.difficulty = difficulty;
    game.practice = false;
    game.untimed = false;
    game.partyMode = false;
    game.arenaMode = false;
    game.raceIndex = race;
    for (int i = 0; i < GameApp::PlayerCount; ++i) {
        PlayerRecord& record = game.playerRecords[i];
        record.inactive = i != 0;
        // Each run starts a tournament afresh: the clock takes this race's limit.
        record.clock = 0;
        record.bonusTime = 0;
        record.extraTime = 0;
        record.score = 0;
    }

    Board* board = RaceBoard::Create(&game, race);
    board->Load();
    game.gadgetManager->Add(board);
    game.playerRecords[0].clock = board->raceData.timeLimit;
    RaceRun run;
    run.title = board->titleText;
    PlayerRecord& player = game.playerRecords[0];

    int tick = 0, frames = 0, start = 0;
    size_t nextShot = 0;
    bool racing = false;
    // The division rounds down: tick 1 gives 0 and draws nothing, tick 2 gives 150 / 88 = 1 and
    // draws, and tick 88 brings the 75th frame. The quotient grows by at most one a tick, so one
    // draw always catches up.
    auto step = [&] {
        game.Update();
        ++tick;
        // A draw turn whenever the draw clock has moved on since the last one.
        if (game.graphics && tick * kDrawsPerSecond / kUpdatesPerSecond > frames) {
            ++frames;
            ++game.graphics->frameCounter;
            game.BeginDraw();
            game.Draw();
            // At most one shot is saved per drawn frame. A requested tick without a draw waits for
            // the next frame, but the file keeps the requested number.
            if (racing && nextShot < shots.ticks.size() && tick - start >= shots.ticks[nextShot])
                SaveShot(game, shots.prefix + std::to_string(shots.ticks[nextShot++]) + ".png");
            game.EndDraw();
        }
        if (afterTick)
            afterTick();
    };
    // The limit is about 34 seconds of updates. If the race has not started by then, the result
    // carries just the title.
    for (int i = 0; i < kCountdownLimit && !board->raceStarted; ++i)
        step();
    if (!board->raceStarted)
        return run;

    RacePilot pilot(game, *board);
    start = tick;
    racing = true;
    // The RACE TIME popup may still be moving the pending time onto the clock.
    const int clockAtGo = player.clock + player.PendingTime();
    while (tick - start < tickLimit && !player.stopped && !board->killed) {
        pilot.Steer();
        step();
        // The range check keeps other modes from indexing outside the three counters.
        if (player.ball && player.ball->gravityMode >= 0 && player.ball->gravityMode < 3)
            ++run.ticksInGravity[player.ball->gravityMode];
        if (trace && (tick - start) % kTraceEvery == 0 && player.ball) {
            const Vector& p = player.ball->position;
            std::fprintf(trace, "tick %d: ball at %.0f %.0f %.0f, gravity mode %d, segment %zu of %zu, clock %d, broken %d, nearest hazard %.0f\n",
                         tick - start, p.x, p.y, p.z, player.ball->gravityMode, pilot.segment, pilot.route.size() - 1,
                         player.clock, player.brokenBalls, pilot.NearestHazard());
        }
    }
    run.ticks = tick - start;
    // A run that ends at the tick limit with the player still rolling is neither reached nor out
    // of time.
    run.reached = board->goalReached && player.stopped && player.finishState != Board::Racing;
    run.outOfTime = player.stopped && !run.reached;
    run.raceTime = clockAtGo - (player.clock + player.PendingTime());
    run.brokenBalls = player.brokenBalls;
    board->Kill();
    game.Update();
    return run;
}
