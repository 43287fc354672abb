// Trigger reactions with their sounds, the goal and its signs, the arena unlock, the finish of a
// player and the end of a race by game mode.

#include "content/writers/ImageWriter.h"
#include "content/writers/SoundWriter.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundSystem.h"
#include "engine/graphics/Texture.h"
#include "game/board/FinishBannerPopup.h"
#include "game/board/RaceCompletePopup.h"
#include "game/board/TimeTrialResultPopup.h"
#include "platform/sound/null/NullSoundDevice.h"
#include "tests/game/board/BoardFixture.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Records what the race rules ask of the hooks a subclass fills in.
class SpyBoard : public Board {
public:
    using Board::Board;
    // Notes the ball instead of scoring, so a test can count the calls and see which ball fell.
    // The pointers are not owned.
    void ScoreArenaFall(Ball* ball) override { falls.push_back(ball); }
    std::vector<Ball*> falls;
};

using SoundSlot = Sound* GlobalResources::*;
// The order matters: SetUp loads one beep for each slot in this order, and Plays uses a slot's
// position here as its index into the device's buffers.
const SoundSlot kSoundSlots[] = {
    &GlobalResources::soundFwing,     &GlobalResources::soundGluestuck, &GlobalResources::soundDropin,
    &GlobalResources::soundPipebump1, &GlobalResources::soundPipebump2, &GlobalResources::soundPipebump3,
    &GlobalResources::soundPopout,    &GlobalResources::soundZip,       &GlobalResources::soundUnlock,
    &GlobalResources::soundWhistle,
};

// Adds countable sounds to the board fixture, along with helpers that fire triggers by name and
// run the finish without whole board ticks.
class BoardEventsTest : public BoardFixture {
protected:
    // The null device has to be in place before the beeps are loaded, since their buffers are what
    // the tests count. The final check guards the pairing of slots and buffers; if it fails, the
    // test body does not run.
    void SetUp() override
    {
        BoardFixture::SetUp();
        device = UseNullSound();
        for (SoundSlot slot : kSoundSlots)
            resources.*slot = LoadBeep();
        ASSERT_EQ(device->buffers.size(), std::size(kSoundSlots));
    }

    // How often the sound in the slot has played; each sound has one buffer, in slot order.
    int Plays(SoundSlot slot) const
    {
        for (size_t i = 0; i < std::size(kSoundSlots); ++i) {
            if (kSoundSlots[i] == slot)
                return device->buffers[i]->plays;
        }
        // A slot missing from the table gives -1, which matches no expected count.
        return -1;
    }
    // The sum over all buffers also catches a wrong sound played in place of the expected one.
    int AllPlays() const
    {
        int plays = 0;
        for (const auto& buffer : device->buffers)
            plays += buffer->plays;
        return plays;
    }

    // Sets up a SpyBoard by hand: level file first, then Load, then SetupLevel. The fixture's
    // board pointer owns it, so the reference lasts until the board is replaced.
    SpyBoard& MakeSpy()
    {
        auto* made = new SpyBoard(&host);
        board.reset(made);
        made->LoadLevel(WriteLevel().c_str());
        made->Load();
        made->SetupLevel();
        return *made;
    }

    // Sends the event straight to the board, without any collision. A ball that no longer reports
    // can therefore still be touched here. Without a ball given, the first player's is used.
    void Touch(const std::string& name, Ball* ball = nullptr)
    {
        board->OnBallEvent(ball ? ball : PlayerBall(), Hit(name));
    }

    // Runs the finish of every stopped player until it waits for the popups.
    void FinishAll()
    {
        // Relies on the finish states being ordered, and looks at the first player's record. The
        // bound of 300 leaves room for the finish wait of 150.
        for (int i = 0; i < 300 && records[0].finishState < Board::WaitPopups; ++i)
            board->UpdateRaceEnd();
    }

    platform::NullSoundDevice* device = nullptr;
};

} // namespace

TEST_F(BoardEventsTest, TimedTriggersPlayTheirSoundOnceWhileTheirTimerRuns)
{
    MakeBoard();
    const struct {
        const char* name;
        float speed;
        int timer;
        int ticks;       // the timer after the touch; 0: the trigger does nothing
        SoundSlot sound; // null: one of the pipe bumps
        int fallImmunity;
    } cases[] = {
        {"E:JUMP", 0, Ball::JumpTimer, 10, &GlobalResources::soundFwing, 200},
        {"N:DROPIN", 3, Ball::DropInTimer, 50, &GlobalResources::soundDropin, 200},
        {"N:DROPIN", 1.5f, Ball::DropInTimer, 0, &GlobalResources::soundDropin, 0},   // too slow
        {"E:pipebonk", 0, Ball::PipeBonkTimer, 10, nullptr, 100},
        {"X:POPOUT", 0, Ball::PopOutTimer, 50, &GlobalResources::soundPopout, 100},
        {"N:ZIP", 0, Ball::ZipTimer, 50, &GlobalResources::soundZip, 0},
        {"DROPIN", 3, Ball::DropInTimer, 0, &GlobalResources::soundDropin, 0},      // no prefix to skip
        {"N:ZIPPER", 0, Ball::ZipTimer, 0, &GlobalResources::soundZip, 0},          // the whole tail counts
    };
    // All cases share one board and ball, so timers, immunity and speed are set afresh for each.
    for (const auto& c : cases) {
        Ball* ball = PlayerBall();
        std::fill(std::begin(ball->triggerTimers), std::end(ball->triggerTimers), 0);
        ball->fallImmunityTicks = 0;
        // Starts above zero, so that a trigger clearing the count can be told from one leaving it
        // alone.
        ball->highFallCounter = 4;
        ball->body->velocity = Vector(c.speed, 0, 0);
        int before = AllPlays();
        int soundBefore = c.sound ? Plays(c.sound) : 0;
        Touch(c.name);
        // No tick passes between the two touches. The second finds the timer running, so it must
        // neither play again nor change anything.
        Touch(c.name);
        EXPECT_EQ(ball->triggerTimers[c.timer], c.ticks) << c.name << " " << c.speed;
        EXPECT_EQ(AllPlays() - before, c.ticks ? 1 : 0) << c.name << ": once while the timer runs";
        if (c.sound && c.ticks) {
            EXPECT_EQ(Plays(c.sound) - soundBefore, 1) << c.name;
        }
        EXPECT_EQ(ball->fallImmunityTicks, c.fallImmunity) << c.name;
        // The triggers that grant fall immunity also clear the high fall count; the case with a
        // speed of 1.5 does neither.
        if (c.fallImmunity) {
            EXPECT_EQ(ball->highFallCounter, 0) << c.name;
        }
    }
    // Which of the three bumps plays is left open, so they are summed. One case in the table can
    // cause a bump, hence one in total.
    int bumps = Plays(&GlobalResources::soundPipebump1) + Plays(&GlobalResources::soundPipebump2) +
                Plays(&GlobalResources::soundPipebump3);
    EXPECT_EQ(bumps, 1);
}

TEST_F(BoardEventsTest, TarPitSticksTheBallWithOneSoundAndKeepsTheEntryHeight)
{
    MakeBoard();
    const float entry = PlayerBall()->position.y;
    Touch("N:TARPIT");
    // Lowered by hand, as no physics runs here. If the second touch stored the height again, it
    // would be 10 too low.
    PlayerBall()->position.y -= 10.0f;  // sinking
    Touch("N:TARPIT");
    EXPECT_FLOAT_EQ(PlayerBall()->tarEntryHeight, entry) << "the height where it went in";
    EXPECT_TRUE(PlayerBall()->stuck);
    EXPECT_FALSE(PlayerBall()->reports);
    EXPECT_EQ(Plays(&GlobalResources::soundGluestuck), 1);
}

TEST_F(BoardEventsTest, MouseTrapFlingsTheBallUpAlongItsWay)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    // The length is taken over all three axes, sqrt(9 + 4 + 16) = 5.39, so x becomes 60 / 5.39 =
    // 11.1 and z 80 / 5.39 = 14.9. The fall counts in the length, but its -2 is replaced by 15,
    // not added to it.
    ball->body->velocity = Vector(3, -2, 4);
    Touch("N:MOUSETRAP");
    EXPECT_EQ(ball->body->velocity, Vector(20 * 3 / std::sqrt(29.0f), 15, 20 * 4 / std::sqrt(29.0f)));
    // With no direction to scale, the sideways part must stay zero rather than come from a
    // division by zero.
    ball->body->velocity = Vector();
    Touch("N:MOUSETRAP");
    EXPECT_EQ(ball->body->velocity, Vector(0, 15, 0)) << "a ball at rest goes straight up";
    ball->body->velocity = Vector(1, 0, 0);
    Touch("n:mousetrap");
    EXPECT_EQ(ball->body->velocity, Vector(1, 0, 0)) << "compared with case";
}

TEST_F(BoardEventsTest, LimitPrimesTheBallAndScoresForTheOthersInAnArena)
{
    MakeSpy();
    auto& spy = static_cast<SpyBoard&>(*board);
    // Lower case works for this trigger, unlike the mouse trap.
    Touch("e:limit");
    EXPECT_FALSE(PlayerBall()->reports);
    EXPECT_TRUE(PlayerBall()->primedToBreak);
    EXPECT_TRUE(spy.falls.empty()) << "no arena";

    host.arenaMode = true;
    // The ball stopped reporting at the first touch, but the event is sent directly, so the arena
    // score is still asked for.
    Touch("E:LIMIT");
    ASSERT_EQ(spy.falls.size(), 1u);
    EXPECT_EQ(spy.falls[0], PlayerBall());
    // A ball that belongs to no player record.
    Ball stray(board.get());
    Touch("E:LIMIT", &stray);
    EXPECT_EQ(spy.falls.size(), 1u) << "only a player's ball scores";
}

TEST_F(BoardEventsTest, GoalSignsShowThePlainThenTheLitPicture)
{
    struct Picture {
        const char* file;
        uint32_t colour;
        std::unique_ptr<Texture> texture;
    } pictures[] = {
        {"goal.png", 0xff0000ffu, nullptr},      {"plain.png", 0xff00ff00u, nullptr},
        {"lit.png", 0xffff0000u, nullptr},       {"mirrored.png", 0xff00ffffu, nullptr},
        {"litmirrored.png", 0xffffff00u, nullptr},
    };
    for (Picture& p : pictures) {
        const std::string path = (dir / p.file).string();
        ASSERT_TRUE(content::WritePng(path, content::Image(4, 4, p.colour), true));
        p.texture = std::make_unique<Texture>(graphics.get(), path.c_str());
        // If loading had left null pictures, the comparisons below would match without proving
        // anything.
        ASSERT_NE(p.texture->deviceTexture, nullptr) << p.file;
    }
    // The first entry is the sign the level draws. The other four lend it their picture: 1 plain,
    // 2 lit, 3 mirrored, 4 lit mirrored.
    Texture& shown = *pictures[0].texture;
    resources.goalTexture = &shown;
    resources.goalPlainTexture = pictures[1].texture.get();
    resources.goalLitTexture = pictures[2].texture.get();
    resources.goalMirroredTexture = pictures[3].texture.get();
    resources.goalLitMirroredTexture = pictures[4].texture.get();

    for (bool mirrored : {false, true}) {
        host.mirrorMode = mirrored;
        // Building a board puts the unlit picture back; in the second pass the sign still carries
        // the lit one from the first.
        MakeBoard();
        EXPECT_EQ(shown.deviceTexture, pictures[mirrored ? 3 : 1].texture->deviceTexture) << mirrored;
        Touch("N:GOAL");
        EXPECT_EQ(shown.deviceTexture, pictures[mirrored ? 4 : 2].texture->deviceTexture) << mirrored;
    }
    // The sign is showing a picture that another Texture owns, so it gets its own back before the
    // array is destroyed.
    shown.deviceTexture = shown.ownedTexture.get();
}

TEST_F(BoardEventsTest, UnlockSecretUnlocksTheArenaOfTheRaceOnce)
{
    Texture* pictures[3] = {};
    std::unique_ptr<Texture> owned[3];
    for (int i = 0; i < 3; ++i) {
        const std::string path = (dir / ("tile" + std::to_string(i) + ".png")).string();
        // Three different shades, with blue at 0, 80 and 160, for the tile itself, its locked look
        // and its unlocked look.
        ASSERT_TRUE(content::WritePng(path, content::Image(4, 4, 0xff000000u | uint32_t(i * 80)), true));
        owned[i] = std::make_unique<Texture>(graphics.get(), path.c_str());
        pictures[i] = owned[i].get();
    }
    resources.lockTileTexture = pictures[0];
    resources.lockTileLockedTexture = pictures[1];
    resources.lockTileUnlockedTexture = pictures[2];

    host.raceIndex = 3; // no arena behind this race
    MakeBoard();
    board->viewBall = PlayerBall();
    Touch("N:UNLOCKSECRET");
    // Without an arena the tile keeps its own picture, neither the locked nor the unlocked one.
    EXPECT_EQ(pictures[0]->deviceTexture, pictures[0]->ownedTexture.get());
    EXPECT_EQ(Plays(&GlobalResources::soundUnlock), 0);

    // Two players: player 1 finds it while player 2's view was drawn last.
    host.raceIndex = 5;
    records[1].inactive = false;
    MakeBoard();
    EXPECT_EQ(pictures[0]->deviceTexture, pictures[1]->deviceTexture) << "locked when loaded";
    // Set by hand to the second player's ball, as if that view had been drawn last.
    board->viewBall = PlayerBall(1);
    Touch("N:UNLOCKSECRET");
    // A different spelling with a suffix reaches the same unlock. By then the arena is open, so
    // the sound must not play again.
    Touch("N:UnlockSecret-2");
    EXPECT_TRUE(host.arenaUnlocked[1]);
    EXPECT_EQ(Plays(&GlobalResources::soundUnlock), 1);
    EXPECT_EQ(pictures[0]->deviceTexture, pictures[2]->deviceTexture);
    ASSERT_TRUE(PlayerBall(1)->popupText) << "shown over the ball of the view drawn last";
    EXPECT_EQ(*PlayerBall(1)->popupText, "ARENA UNLOCKED!");
    EXPECT_FALSE(PlayerBall()->popupText);
    records[1].inactive = true;

    // The unlock is kept by the host, not the board, so a newly built board starts with the
    // unlocked tile.
    MakeBoard();
    EXPECT_EQ(pictures[0]->deviceTexture, pictures[2]->deviceTexture) << "unlocked when loaded again";
    // Gives the tile its own picture back before the Texture it borrowed from goes away.
    pictures[0]->deviceTexture = pictures[0]->ownedTexture.get();
}

TEST_F(BoardEventsTest, FirstOfTwoPlayersWinsAndTheGoalMusicPlaysOnce)
{
    records[1].inactive = false;
    MakeBoard();
    // The second player touches first, so the win must follow the order of arrival and not the
    // order of the records.
    Touch("N:GOAL", PlayerBall(1));
    Touch("N:GOAL", PlayerBall(0));
    EXPECT_TRUE(records[1].won);
    EXPECT_FALSE(records[0].won);
    EXPECT_TRUE(records[0].stopped);
    EXPECT_EQ(records[0].finishState, Board::GoalReached);
    EXPECT_EQ(std::count(host.songs.begin(), host.songs.end(), "Goal!"), 1);
    EXPECT_TRUE(host.ghostBestTimes.empty()) << "not a time trial";
}

TEST_F(BoardEventsTest, FinishShowsThePopupOfTheMode)
{
    const struct {
        const char* mode;
        bool untimed, party, practice, twoPlayers;
        const std::type_info* shown;   // null: no popup
    } cases[] = {
        {"tournament", false, false, false, false, &typeid(RaceCompletePopup)},
        {"two-player tournament", false, false, false, true, &typeid(FinishBannerPopup)},
        {"time trial", true, false, false, false, &typeid(TimeTrialResultPopup)},
        {"practice", false, false, true, false, nullptr},
        {"party race", true, true, false, true, &typeid(FinishBannerPopup)},
    };
    for (const auto& c : cases) {
        host.untimed = c.untimed;
        host.partyMode = c.party;
        host.practice = c.practice;
        records[1].inactive = !c.twoPlayers;
        // The points live in the host and would carry over from one case to the next.
        host.arenaPoints[0] = 0;
        MakeBoard();
        Touch("N:GOAL");
        // The first call takes the record from the goal to the wait and sets its timer to 150,
        // both checked before the wait runs down.
        board->UpdateRaceEnd();
        EXPECT_EQ(records[0].finishState, Board::FinishWait) << c.mode;
        EXPECT_EQ(records[0].finishTimer, 150) << c.mode;
        FinishAll();
        // Must hold before the first popup is read below.
        ASSERT_EQ(board->popups.Count(), c.shown ? 1 : 0) << c.mode;
        if (c.shown) {
            auto* popup = static_cast<Popup*>(board->popups.Get(0));
            // Compares the exact type of the popup, so one derived from the expected class would
            // not pass.
            EXPECT_EQ(typeid(*popup), *c.shown) << c.mode;
            EXPECT_EQ(popup->record, &records[0]) << c.mode;
            EXPECT_EQ(board->activePopupCount, 1) << c.mode << ": it holds the race end";
        }
        // In the two-player tournament the other player races on; a party race stops both as soon
        // as one is in the goal.
        EXPECT_EQ(records[1].stopped, c.party) << c.mode << ": the party race ends for both";
        EXPECT_EQ(host.arenaPoints[0], c.party ? 4 : 0) << c.mode;
    }
}

TEST_F(BoardEventsTest, RaceEndFadesOutThenHandsOverWithTheClocksAsRaceTime)
{
    const struct {
        bool practice;
        float rise;   // per call of the race end alone
        int calls;
    } cases[] = {{false, 0.025f, 40}, {true, 0.035f, 29}};
    for (const auto& c : cases) {
        host.practice = c.practice;
        host.fadeOuts.clear();
        host.raceOverCalls = 0;
        MakeBoard();
        // Starts without any veil, so the number of calls follows from the rise alone: 40 * 0.025
        // = 1, and in practice 29 * 0.035 = 1.015, while 28 calls reach just 0.98.
        board->fade = 0.0f;
        // Each record gets a clock of its own, so a time copied from the wrong player would show.
        for (int i = 0; i < 4; ++i)
            records[i].clock = 1000 + i;
        records[0].stopped = true;
        records[0].finishState = Board::FinishDone;
        board->UpdateRaceEnd();
        EXPECT_NEAR(board->fade, c.rise, 1e-6f);
        ASSERT_EQ(host.fadeOuts.size(), 1u);
        EXPECT_EQ(host.fadeOuts[0], 2.0f);
        int calls = 1;
        while (host.raceOverCalls == 0 && calls < 100) {
            board->UpdateRaceEnd();
            ++calls;
        }
        // One call of leeway, as the rise is summed in floating point and may land just below or
        // above 1.
        EXPECT_NEAR(calls, c.calls, 1) << c.practice;
        EXPECT_EQ(host.fadeOuts.size(), 1u) << "the music fades once";
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(records[i].bonusTime, 1000 + i) << "every record, active or not";
    }
}

TEST_F(BoardEventsTest, VeilRisesSlowlyAgainstTheLevelUpdate)
{
    host.practice = true;
    MakeBoard();
    // Lets the veil of the opening clear first, or it would add to the value measured below.
    Tick(60);
    ASSERT_EQ(board->fade, 0.0f);
    records[0].stopped = true;
    records[0].finishState = Board::FinishDone;
    // The first tick gives 0.035, the second -0.02 + 0.035 = 0.015, together 0.05. At a net 0.015
    // a tick the full veil takes about 66 ticks, against 29 when the race end runs alone.
    Tick(2);
    EXPECT_NEAR(board->fade, 0.035f + 0.015f, 1e-5f) << "0.035 up, 0.02 down each later tick";
}

TEST_F(BoardEventsTest, LastTournamentRaceOpensTheWinnerScreen)
{
    for (bool practice : {false, true}) {
        host.practice = practice;
        host.winnerScreens = host.raceOverCalls = 0;
        MakeBoard();
        // Practice must ignore this flag: there the race ends with the usual fade, while a
        // tournament pauses the board and opens the winner screen at once.
        board->finalRace = true;
        board->fade = 0.0f;
        records[0].stopped = true;
        records[0].finishState = Board::FinishDone;
        board->UpdateRaceEnd();
        EXPECT_EQ(host.winnerScreens, practice ? 0 : 1) << practice;
        EXPECT_EQ(board->paused, !practice) << practice;
        EXPECT_EQ(board->fade > 0.0f, practice) << "no fade before the winner screen";
    }
}

TEST_F(BoardEventsTest, CountdownWaitsForHeldPopupsAndWhistlesOnce)
{
    MakeBoard();
    // Stands in for an open popup. As long as the count is above zero, even 200 ticks must not
    // move the countdown.
    board->activePopupCount = 1;
    Tick(200);
    EXPECT_EQ(board->countdownIndex, 0);
    EXPECT_EQ(board->countdownPhase, 0.0f);
    board->activePopupCount = 0;
    for (int i = 0; i < 2000 && !board->raceStarted; ++i) {
        board->Update();
        // Step 2 of the countdown runs silently almost to phase 2. The margin of 0.01 leaves out
        // the tick in which the whistle may sound.
        if (board->countdownIndex == 2 && board->countdownPhase < 1.99f) {
            EXPECT_EQ(Plays(&GlobalResources::soundWhistle), 0);
        }
    }
    EXPECT_TRUE(board->raceStarted);
    EXPECT_EQ(Plays(&GlobalResources::soundWhistle), 1);
}

TEST_F(BoardEventsTest, TimeTrialGhostRecordsEachTickAndTakesTheGoalTime)
{
    host.untimed = true;
    host.ghost = true;
    MakeBoard();
    ASSERT_NE(board->ghostBall, nullptr);
    // The ghost belongs to no player, so it must not be taken for one in scoring or finishing.
    EXPECT_EQ(board->ghostBall->playerNumber, -1);
    EXPECT_EQ(board->ghostBall->radius, 26.0f);
    EXPECT_EQ(board->ghostBall->strength, 0.8f);
    EXPECT_EQ(board->ghostBall->speedCap, 999.0f);
    EXPECT_EQ(board->ghostBall->tint.a, 0.35f);
    Tick(3);
    EXPECT_EQ(host.ghostFrames, 3);
    board->Draw(graphics.get());
    EXPECT_EQ(board->ghostBall->alpha, 0.45f);
    // A value the three ticks could not have produced, so the stored time must come from the
    // player's clock. The second touch of the goal must not store it again.
    records[0].clock = 4321;
    Touch("N:GOAL");
    Touch("N:GOAL");
    EXPECT_EQ(host.ghostBestTimes, std::vector<int>{4321});

    // The ghost setting stays on, so party mode alone has to prevent both the ball and the
    // recording.
    host.partyMode = true; // a party race has no ghost
    host.ghostFrames = 0;
    MakeBoard();
    EXPECT_EQ(board->ghostBall, nullptr);
    Tick(2);
    EXPECT_EQ(host.ghostFrames, 0);
}

TEST_F(BoardEventsTest, PartyRaceEndsForBothOnceTheWinnersBannerIsThrough)
{
    host.untimed = host.partyMode = true;
    records[1].inactive = false;
    level.markers.push_back(content::MakeMarker("START2-1", {-100, 0, 0}));
    level.markers.push_back(content::MakeMarker("START2-2", {100, 0, 0}));
    MakeBoard();
    Touch("N:GOAL");
    // Runs whole updates rather than just the race end, because the banner popup has to play
    // through before the finish can move on.
    for (int i = 0; i < 2000 && host.raceOverCalls == 0; ++i)
        board->Update();
    EXPECT_EQ(records[0].finishState, Board::FinishDone);
    EXPECT_EQ(records[1].finishState, Board::FinishDone) << "the one still racing is through too";
    EXPECT_EQ(host.raceOverCalls, 1) << "back to the party-race chooser";
}

// The arena game is untimed and a party game, but no party race: a goal in it neither stops the
// other player nor shows the party race's winner banner.
TEST_F(BoardEventsTest, AnArenaFightIsNoPartyRace)
{
    // Arena mode is what sets this apart from the party race in the test above, which has the
    // other two flags as well.
    host.untimed = host.partyMode = host.arenaMode = true;
    records[1].inactive = false;
    level.markers.push_back(content::MakeMarker("START2-1", {-100, 0, 0}));
    level.markers.push_back(content::MakeMarker("START2-2", {100, 0, 0}));
    MakeBoard();
    Touch("N:GOAL");
    for (int i = 0; i < 400 && records[0].finishState < Board::WaitPopups; ++i)
        board->Update();
    // Makes sure the finish has gone far enough for a popup to be there; otherwise the checks
    // below would pass on an empty list.
    ASSERT_GE(records[0].finishState, Board::WaitPopups);
    EXPECT_FALSE(records[1].stopped);
    for (int i = 0; i < board->popups.Count(); ++i)
        EXPECT_EQ(dynamic_cast<FinishBannerPopup*>(static_cast<Popup*>(board->popups.Get(i))), nullptr);
}
