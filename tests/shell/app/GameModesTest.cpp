/*
 * Starts the game directly in each of its modes (tournament, practice, time trial, party race and
 * arena) and checks what the start, pause, restart or end of a game leaves behind. The tests set
 * flags and player choices on the shared game object, call a start method, and then read the
 * tournament, its board and the gadget list. Flags such as partyMode and mirrorMode have to be set
 * before a time trial starts, because the start acts on them as they stand. Menus and dialogs are
 * looked up after an update has run.
 */
#include "tests/support/SampleDataGameTest.h"

#include <cstring>
#include <functional>
#include <string>

#include "engine/app/GlobalObjects.h"
#include "engine/audio/Music.h"
#include "engine/core/Random.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture.h"
#include "game/ball/Ball.h"
#include "game/ball/TimeTrialGhost.h"
#include "game/board/Board.h"
#include "shell/app/Tournament.h"
#include "shell/menus/PartyRaceMenu.h"
#include "shell/menus/PauseMenu.h"
#include "shell/menus/SimpleMenu.h"

namespace {

class GameModesTest : public SampleDataGameTest<DirectStartGame> {
protected:
    // Null in two cases: no tournament at all, or a tournament whose board is gone, as when its
    // own screen has taken over after a race.
    Board* CurrentBoard() const { return game->tournament ? game->tournament->board : nullptr; }

    // The one listed, live gadget of that name, or null.
    Gadget* Find(const char* name) const
    {
        for (int i = 0; i < game->gadgetManager->gadgets.Count(); ++i) {
            auto* gadget = static_cast<Gadget*>(game->gadgetManager->gadgets.Get(i));
            if (!gadget->killed && std::strcmp(gadget->name, name) == 0)
                return gadget;
        }
        return nullptr;
    }

    // A missing gadget and one that is not a SimpleMenu both come back as null, since dynamic_cast
    // passes null through.
    SimpleMenu* Menu(const char* name) const { return dynamic_cast<SimpleMenu*>(Find(name)); }

    // A time trial of race choice `race` that ends with the run having taken `time` (or not
    // reaching the goal), as the board would leave the recording.
    void RunTimeTrial(int race, int time)
    {
        // Both flags would otherwise carry over from an earlier game, and StartTimeTrial would
        // then run a party or mirrored race.
        game->partyMode = false;
        game->mirrorMode = false;
        game->StartTimeTrial(race);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(game->ghostRecording, nullptr);
        // The number of ticks matters to the ghost test: it expects the playback to stand on index
        // 4 after one such run.
        for (int tick = 0; tick < 5; ++tick)
            game->Update();
        // With NoTime the recording keeps the state the start gave it, which stands for a run that
        // never reached the goal.
        if (time != TimeTrialGhost::NoTime)
            game->SetGhostBestTime(time);
    }

    // The displayed texture takes over the device texture of its plain or mirrored variant, so it
    // is the device textures that are compared. Sign and arrow must both match.
    bool ShowsMirrored() const
    {
        return game->signTexture->deviceTexture == game->signMirroredTexture->deviceTexture &&
               game->arrowTexture->deviceTexture == game->arrowMirroredTexture->deviceTexture;
    }
    // This is not the negation of ShowsMirrored: if only one of the two pictures had been
    // switched, both functions would return false.
    bool ShowsPlain() const
    {
        return game->signTexture->deviceTexture == game->signPlainTexture->deviceTexture &&
               game->arrowTexture->deviceTexture == game->arrowPlainTexture->deviceTexture;
    }

    // Pauses the board as the pause key would and returns its pause menu.
    SimpleMenu& Pause()
    {
        // Call this only with a board in play. EXPECT records a failure but does not stop, and the
        // pointers are used right after.
        Board* board = CurrentBoard();
        EXPECT_NE(board, nullptr);
        board->OpenPauseMenu(true);
        game->Update();
        // The menu is taken from the focus and not by name, because the arena's pause menu has a
        // different name from the others.
        SimpleMenu* menu = dynamic_cast<SimpleMenu*>(game->gadgetManager->focus);
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
};

}  // namespace

// A recording is judged when the next trial starts, not when its time is set. Each check after
// RunTimeTrial therefore tells what became of the run before it: the 5000 set by the second run
// shows up as the ghost in the third.
TEST_F(GameModesTest, TheGhostIsTheFastestFinishedRunOnTheSameRace)
{
    RunTimeTrial(0, TimeTrialGhost::NoTime);
    EXPECT_EQ(game->ghostPlayback, nullptr) << "a first trial has no ghost";
    EXPECT_EQ(CurrentBoard()->ghostBall, nullptr);
    EXPECT_EQ(game->ghostRecording->levelName, "WARM-UP RACE");
    EXPECT_GT(game->ghostRecording->frames.size(), 0u);

    RunTimeTrial(0, 5000);
    EXPECT_EQ(game->ghostPlayback, nullptr) << "an unfinished run leaves no ghost";
    // The recording object itself becomes the playback, so its address is enough to recognise it
    // later.
    TimeTrialGhost* fast = game->ghostRecording;

    RunTimeTrial(0, TimeTrialGhost::NoTime);
    EXPECT_EQ(game->ghostPlayback, fast) << "a restart races against the finished run";
    EXPECT_NE(CurrentBoard()->ghostBall, nullptr);
    EXPECT_EQ(game->ghostPlayback->playbackIndex, 4) << "rewound at the start, one frame a tick, held at the last";

    // The 6000 is set at the end of this call, so the check below still concerns the NoTime run.
    // The 6000 is weighed against 5000 when the 4000 run starts, and the 4000 wins at the start
    // after that.
    RunTimeTrial(0, 6000);
    EXPECT_EQ(game->ghostPlayback, fast) << "the unfinished run did not replace it";
    RunTimeTrial(0, 4000);
    EXPECT_EQ(game->ghostPlayback, fast) << "nor did the slower one";
    TimeTrialGhost* faster = game->ghostRecording;
    RunTimeTrial(0, TimeTrialGhost::NoTime);
    EXPECT_EQ(game->ghostPlayback, faster) << "a faster run takes over";

    RunTimeTrial(1, TimeTrialGhost::NoTime);
    EXPECT_EQ(game->ghostPlayback, nullptr) << "another race drops the ghost";
}

TEST_F(GameModesTest, OnlyAMirroredTournamentShowsMirroredPictures)
{
    game->mirrorMode = true;
    game->StartTournament();
    EXPECT_TRUE(ShowsMirrored());
    EXPECT_TRUE(game->graphics->mirror);
    ASSERT_NE(game->tournament, nullptr);
    // Starting a tournament builds no race yet; NextRace takes it from 0 to race 1.
    EXPECT_EQ(game->tournament->raceIndex, 0);

    game->StartPractice(2);
    EXPECT_TRUE(ShowsPlain());
    EXPECT_FALSE(game->graphics->mirror);
    EXPECT_FALSE(game->mirrorMode);
    // Choices count from 0 and races from 1, so choice 2 plays race 3.
    EXPECT_EQ(game->tournament->raceIndex, 3);
    EXPECT_TRUE(game->tournament->practice);
    EXPECT_EQ(game->difficulty, GameApp::Normal);

    // Mirrored pictures are put up again so that the time trial has something to undo. Its start
    // must show the plain ones although the flag was already cleared.
    game->mirrorMode = true;
    game->StartTournament();
    game->mirrorMode = false;   // as the time-trial chooser leaves it
    game->StartTimeTrial(0);
    EXPECT_TRUE(ShowsPlain());
    EXPECT_FALSE(game->graphics->mirror);
}

TEST_F(GameModesTest, StoppingFadesTheRaceMusicAndTheLoadingMusicOnlyWhenAsked)
{
    ASSERT_NE(game->loadingMusic, nullptr);
    // Both flags are cleared by hand so that a fade begun earlier cannot be mistaken for the work
    // of StopGame.
    game->loadingMusic->fadingOut = false;
    game->gameMusic->fadingOut = false;
    game->StopGame(false);
    EXPECT_FALSE(game->loadingMusic->fadingOut);
    EXPECT_TRUE(game->gameMusic->fadingOut);
    game->StopGame(true);
    EXPECT_TRUE(game->loadingMusic->fadingOut);
}

TEST_F(GameModesTest, TheArenaGameTakesThePlayersThatAreNotOff)
{
    // One slot is off, one is played by the computer and one has controller 0. A computer player
    // counts as a player, so three of the four slots take part.
    game->controllerChoice[1] = GameApp::PlayerOff;
    game->controllerChoice[2] = GameApp::ComputerPlayer;
    game->controllerChoice[3] = 0;
    game->StartRumble(1);
    ASSERT_NE(CurrentBoard(), nullptr);
    EXPECT_TRUE(game->arenaMode);
    EXPECT_TRUE(game->partyMode);
    EXPECT_EQ(game->tournament->raceIndex, 1) << "arenas are built without stepping";
    const bool inactive[] = {false, true, false, false};
    for (int i = 0; i < GameApp::PlayerCount; ++i)
        EXPECT_EQ(game->playerRecords[i].inactive, inactive[i]) << i;
    EXPECT_EQ(CurrentBoard()->playerCount, 3);
}

TEST_F(GameModesTest, EachModeHasItsPauseMenuAndResumeGoesOnFromTheSameTick)
{
    game->StartPractice(0);
    // The reference stays usable while the game is paused; RESUME is sent through it after the
    // twenty updates.
    SimpleMenu& menu = Pause();
    EXPECT_STREQ(menu.name, "Pause Menu");
    EXPECT_STREQ(static_cast<PauseMenu&>(menu).optionsTag, "PAUSEPRACTICE");
    Board* board = CurrentBoard();
    const int tick = board->tickCount;
    for (int i = 0; i < 20; ++i)
        game->Update();
    EXPECT_EQ(board->tickCount, tick) << "the paused board is not updated";
    menu.OnSelect("RESUME");
    // One update gives exactly one tick: the twenty updates spent paused are not caught up.
    game->Update();
    EXPECT_FALSE(board->paused);
    EXPECT_EQ(board->tickCount, tick + 1);

    struct Case {
        const char* what;
        std::function<void()> start;
        const char* name;
        const char* tag;
    };
    // The tournament case needs NextRace as well, since without it there is no board to pause. The
    // other two starts build their board themselves.
    const Case cases[] = {
        {"tournament", [&] { game->StartTournament(); game->tournament->NextRace(false); }, "Pause Menu", "PAUSETOURNEY"},
        {"time trial", [&] { game->StartTimeTrial(0); }, "Pause Menu", "PAUSETT"},
        {"arena", [&] { game->StartRumble(1); }, "Pause Rumble Menu", "PAUSERR"},
    };
    for (const Case& c : cases) {
        // Each start replaces a game that the round before left paused, so Pause has to find the
        // new menu in focus and not the old one.
        c.start();
        SimpleMenu& paused = Pause();
        EXPECT_STREQ(paused.name, c.name) << c.what;
        EXPECT_STREQ(static_cast<PauseMenu&>(paused).optionsTag, c.tag) << c.what;
    }
}

TEST_F(GameModesTest, QuittingReturnsToTheModesChooserUnderANewBackdrop)
{
    // Both choosers are named "Time Trial Menu"; only the heading tells the party one from the
    // other.
    struct Case {
        bool party;
        const char* heading;
    };
    for (const Case c : {Case{false, "CHOOSE A TIME TRIAL RACE!"}, Case{true, "CHOOSE A PARTY RACE!"}}) {
        game->partyMode = c.party;
        game->StartTimeTrial(0);
        EXPECT_EQ(game->backdrop, nullptr) << "a game start kills the backdrop";
        Pause().OnSelect("BACK");
        game->Update();
        EXPECT_EQ(game->tournament, nullptr);
        ASSERT_NE(game->backdrop, nullptr);
        SimpleMenu* chooser = Menu("Time Trial Menu");
        ASSERT_NE(chooser, nullptr);
        EXPECT_STREQ(chooser->heading, c.heading);
        // Without this the next round could find this chooser by the same name and read the wrong
        // heading.
        chooser->Kill();
    }
    // The last round left party mode on.
    game->partyMode = false;
    game->StartPractice(1);
    Pause().OnSelect("BACK");
    game->Update();
    EXPECT_NE(Menu("Practice Menu"), nullptr);
}

TEST_F(GameModesTest, RestartingAPartyRaceRunsItUnmirrored)
{
    game->partyMode = true;
    game->mirrorMode = true;
    // The second player is made active directly in the records, and the restart must keep both
    // players.
    game->playerRecords[1].inactive = false;
    game->StartTimeTrial(2);
    EXPECT_TRUE(game->graphics->mirror);
    // The restart happens within the call: the new board is checked without an update in between.
    Pause().OnSelect("RESTART");
    EXPECT_FALSE(game->graphics->mirror);
    EXPECT_FALSE(game->mirrorMode);
    ASSERT_NE(CurrentBoard(), nullptr);
    EXPECT_EQ(game->tournament->raceIndex, 3) << "the same race again";
    EXPECT_EQ(CurrentBoard()->playerCount, 2);
}

TEST_F(GameModesTest, AbortAsksFirstAndNoLeavesThePauseMenu)
{
    game->StartTournament();
    game->tournament->NextRace(false);
    SimpleMenu& menu = Pause();
    menu.OnSelect("BACK");
    game->Update();
    Gadget* dialog = game->gadgetManager->focus;
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->name, "Quit Dialog");
    // The key is given to the dialog directly. Answering no must bring back the very same menu
    // object, with the board still paused behind it.
    dialog->KeyDown('N');
    game->Update();
    EXPECT_EQ(game->gadgetManager->focus, &menu);
    EXPECT_FALSE(menu.killed);
    EXPECT_TRUE(CurrentBoard()->paused);
}

TEST_F(GameModesTest, ARaceOverHandsOverByMode)
{
    game->StartPractice(0);
    // The qualified name calls GameApp's own handler even where the fixture's game class overrides
    // it.
    game->GameApp::OnRaceOver(CurrentBoard());
    game->Update();
    EXPECT_NE(Menu("Practice Menu"), nullptr);
    EXPECT_NE(game->backdrop, nullptr);
    EXPECT_EQ(game->tournament, nullptr);

    game->StartTournament();
    // Unlike practice, a tournament outlives its race: only the board goes, and the index stays on
    // the race just run.
    game->tournament->NextRace(false);
    Board* board = CurrentBoard();
    game->GameApp::OnRaceOver(board);
    game->Update();
    EXPECT_NE(Find("Tourney Menu"), nullptr);
    EXPECT_EQ(game->tournament->board, nullptr);
    EXPECT_EQ(game->tournament->raceIndex, 1);
}

TEST_F(GameModesTest, APartyRaceIsMirroredHalfTheTimeByOneRandomBit)
{
    game->controllerChoice[1] = 0;
    bool seen[2] = {};
    for (uint32_t seed = 1; seed < 40 && !(seen[0] && seen[1]); ++seed) {
        // A second generator with the same seed foretells the draw. The chooser must take its
        // mirror bit as the first number after seeding; a draw made earlier, while it is built or
        // added, would shift the sequence and break the match.
        Random copy;
        copy.Seed(seed);
        const bool expected = copy.Get(2) == 1;
        GlobalObjects::TheRandom().Seed(seed);
        auto* chooser = new PartyRaceMenu(game.get());
        game->gadgetManager->Add(chooser);
        chooser->OnSelect("0");
        EXPECT_EQ(game->mirrorMode, expected) << seed;
        EXPECT_EQ(game->graphics->mirror, expected) << seed;
        EXPECT_TRUE(game->partyMode);
        ASSERT_NE(CurrentBoard(), nullptr);
        EXPECT_EQ(CurrentBoard()->playerCount, 2);
        // The bool serves as the index, 0 for plain and 1 for mirrored, and the loop ends once
        // both have come up.
        seen[expected] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}
