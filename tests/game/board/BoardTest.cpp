/*
 * Drives a board through a whole race and checks the records, balls, host calls and drawing it
 * leaves behind. Most tests change the fixture's level or host first, then call MakeBoard, and
 * after that either run Update tick by tick or set a field and call a single step such as
 * ControlBall, OnBallEvent or DrawHud. The order matters, because active players, start markers
 * and the practice flag are read while the board is being made. Drawing is judged from the calls
 * kept by the recording backend, which a test clears just before the draw it measures. Positions
 * and times are worked out by hand from the small level and the tick counts.
 */
#include "game/board/Board.h"

#include "tests/support/RecordedQuads.h"

#include "content/writers/FontWriter.h"
#include "content/writers/ImageWriter.h"
#include "content/writers/XmlWriter.h"
#include "engine/gadget/Rect.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Sprite.h"
#include "engine/audio/SoundSystem.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/input/Controller.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "tests/game/board/BoardFixture.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

class BoardTest : public BoardFixture {
protected:

    // Ticks until the countdown is over.
    void RunCountdown()
    {
        // The countdown takes about 640 ticks, so the cap of 2000 turns a race that does not start
        // into a failed check instead of an endless loop. The assertion leaves just this helper;
        // the calling test carries on.
        for (int i = 0; i < 2000 && !board->raceStarted; ++i)
            board->Update();
        ASSERT_TRUE(board->raceStarted);
    }
};

} // namespace

TEST_F(BoardTest, ConstructionTakesTheActivePlayersAndClearsTheirRaceState)
{
    // These stand for what an earlier race left in the record; the constructor alone, without a
    // level, has to sort out what survives.
    records[0].stopped = records[0].won = true;
    records[0].brokenBalls = 3;
    records[0].dizziedBalls = 2;
    records[2].inactive = false;
    host.firstRaceOfTournament = false;
    Board first(&host);
    EXPECT_EQ(first.playerCount, 2);
    // The list holds active players without gaps: player 3 is record 2 but comes second in it.
    EXPECT_EQ(first.players.Get(1), &records[2]);
    EXPECT_FALSE(records[0].stopped);
    EXPECT_FALSE(records[0].won);
    EXPECT_EQ(records[0].brokenBalls, 3) << "kept across a tournament's races";
    EXPECT_EQ(records[0].dizziedBalls, 0);
    // An untimed board clears the broken balls although firstRaceOfTournament is still false, so
    // either condition is enough.
    host.untimed = true;
    Board untimed(&host);
    EXPECT_EQ(records[0].brokenBalls, 0);
    EXPECT_STREQ(untimed.name, "Board");
}

TEST_F(BoardTest, MissingLevelOrRaceDataCouldNotLoad)
{
    Board missing(&host);
    EXPECT_THROW(missing.LoadLevel((dir / "nothing").string().c_str()), platform::ExitRequest);
    ASSERT_FALSE(Headless().MessageBoxes().empty());
    EXPECT_EQ(Headless().MessageBoxes().back().first, "COULD NOT LOAD");

    std::string file = (dir / "racedata.xml").string();
    // Nothing has been written under this name yet, so this is the case of the missing file. The
    // next attempt finds the file but no entry for the race asked for.
    EXPECT_THROW(missing.LoadRaceData("BEGINNERRACE", file.c_str()), platform::ExitRequest);
    ASSERT_TRUE(content::WriteRaceData(file, {{"DIZZYRACE", 60, 20, 22, 28, 34, 42}}));
    // Counted beforehand, so that the box of the unknown race is not mistaken for one of the
    // earlier two failures.
    size_t boxes = Headless().MessageBoxes().size();
    EXPECT_THROW(missing.LoadRaceData("BEGINNERRACE", file.c_str()), platform::ExitRequest);
    EXPECT_EQ(Headless().MessageBoxes().size(), boxes + 1);
    // The entry is written in capitals and found in lower case, so race names are matched without
    // regard to case. Times are kept in hundredths: a limit of 60 becomes 6000, and the last
    // figure, 42, becomes 4209, which is 42 * 100 + 9.
    missing.LoadRaceData("dizzyrace", file.c_str());
    EXPECT_EQ(missing.raceData.timeLimit, 6000);
    EXPECT_EQ(missing.targetTime, 4209) << "bronze first";
}

TEST_F(BoardTest, PlayerBallStartsAboveItsStartMarker)
{
    // Lower case here, capitals in the fixture: start names match either way. The ball rests on
    // the marker's height by its radius, 50 + 26 = 76.
    level.markers[0] = content::MakeMarker("start1-1", {100, 50, -30});
    MakeBoard();
    Ball* ball = PlayerBall();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(board->balls.Count(), 1);
    EXPECT_EQ(ball->position, Vector(100, 76, -30));
    EXPECT_EQ(ball->radius, 26.0f);
    EXPECT_EQ(ball->strength, 1.05f);
    EXPECT_EQ(ball->speedCap, 5.0f);
    EXPECT_EQ(ball->response, 0.5f);
    EXPECT_EQ(ball->bounce, 0.1f);
    EXPECT_EQ(ball->playerNumber, 0);
    EXPECT_EQ(board->safeSpots.Count(), 1);
}

TEST_F(BoardTest, StartMarkerChoice)
{
    level.markers.clear();
    level.markers.push_back(content::MakeMarker("START2-1", {-100, 0, 0}));
    level.markers.push_back(content::MakeMarker("START2-2", {100, 0, 0}));
    level.markers.push_back(content::MakeMarker("START-DEBUG", {0, 0, 0}));
    // With two active players each one gets the START2 marker of its own number, and the debug
    // start at the origin changes nothing.
    records[1].inactive = false;
    MakeBoard();
    EXPECT_EQ(PlayerBall(0)->position, Vector(-100, 26, 0));
    EXPECT_EQ(PlayerBall(1)->position, Vector(100, 26, 0));
    EXPECT_EQ(PlayerBall(1)->tint.b, 1.0f) << "player 2's colour";

    records[1].inactive = true;
    level.markers.push_back(content::MakeMarker("START-DEBUG", {7, 8, 9}));
    // Index 2 is the debug marker at the origin; the new one was appended at index 3 and moves
    // down. It then decides the start for a single player, and 8 + 26 gives the height of 34.
    level.markers.erase(level.markers.begin() + 2); // the one at the origin does not count
    MakeBoard();
    EXPECT_EQ(PlayerBall()->position, Vector(7, 34, 9));

    level.markers.clear();
    // With no markers at all the start falls back to the origin, still raised by the radius.
    MakeBoard();
    EXPECT_EQ(PlayerBall()->position, Vector(0, 26, 0)) << "a missing start";
}

TEST_F(BoardTest, SmallFlagMarkersHalveTheirScale)
{
    level.markers.push_back(content::MakeMarker("SMALLFLAG1", {0, 0, 0}));
    level.markers.push_back(content::MakeMarker("FLAG", {0, 0, 0}));
    MakeBoard();
    // The fixture's start and safe spot are not collected as flags, so the two added here are at 0
    // and 1, in the order of their markers.
    ASSERT_EQ(board->flagMarkers.Count(), 2);
    EXPECT_EQ(static_cast<MeshMarker*>(board->flagMarkers.Get(0))->scale[0], 0.5f);
    EXPECT_EQ(static_cast<MeshMarker*>(board->flagMarkers.Get(1))->scale[0], 1.0f);
}

TEST_F(BoardTest, VeilClearsAndCountdownStartsTheRaceWithTheClockRunningDown)
{
    std::string file = (dir / "racedata.xml").string();
    ASSERT_TRUE(content::WriteRaceData(file, {{"BEGINNERRACE", 60, 20, 22, 28, 34, 42}}));
    // Built by hand because MakeBoard loads no race data, and the time limit is needed before the
    // bonus time can be set.
    board = std::make_unique<Board>(&host);
    board->LoadRaceData("BEGINNERRACE", file.c_str());
    board->LoadLevel(WriteLevel().c_str());
    board->Load();
    board->SetupLevel();
    records[0].bonusTime = board->raceData.timeLimit;   // as the tournament hands it over
    // The veil shrinks until it is almost gone after 50 ticks, and tick 51 sets it to exactly 0.
    // Later checks for a clear veil rely on that exact value.
    Tick(50);
    EXPECT_LT(board->fade, 0.001f);
    Tick(1);
    EXPECT_EQ(board->fade, 0.0f);
    EXPECT_EQ(records[0].bonusTime, 6000) << "the race time waits in the RACE TIME popup of tick 25";
    EXPECT_EQ(board->activePopupCount, 1);
    EXPECT_FALSE(board->raceStarted);
    RunCountdown();
    int started = board->tickCount;
    // Three, three and five phase units make 11, and 11 / 0.03 is 367 ticks when rounded up. With
    // the 25 ticks before the popup and its 250, the race starts near tick 642.
    EXPECT_NEAR(started, 25 + 250 + 367, 2)
        << "the popup holds for 250 ticks, then three, three and five phase units at 0.03 a tick";
    Tick(100);
    // The popup pays 5 hundredths a tick from tick 226 on while the clock runs from the start.
    EXPECT_EQ(records[0].clock, 5 * (board->tickCount - 225) - 101);
}

TEST_F(BoardTest, PracticeRaceSteersFromTheFirstTickAndCountsUp)
{
    host.practice = true;
    PlugKeyboard();
    MakeBoard();
    // True right after set-up, before any tick, so in practice there is no countdown to wait for.
    EXPECT_TRUE(board->raceStarted);
    keyboard.state[keyboard.KeyUp] = 0x80;
    Ball* ball = PlayerBall();
    Tick(1);
    // The raw push of 0.12 is multiplied by the ball's strength of 1.05, giving 0.126.
    // GetPlayerInput returns the value before that factor.
    EXPECT_NEAR(ball->push.Length(), 0.12f * 1.05f, 1e-4f);
    EXPECT_EQ(records[0].clock, 1);
    Tick(100);
    EXPECT_GT(ball->displacement.Length(), 0.1f);
}

TEST_F(BoardTest, StrongestControllerWinsAndThePushHasAFixedLength)
{
    Joystick stick(nullptr, nullptr, 0, "stick");
    Controller joystick;
    PlugKeyboard();
    joystick.type = Controller::FirstJoystick;
    joystick.joystick = &stick;
    // The joystick sits in slot 2 and the keyboard in slot 0, which is what decides the tie below.
    host.controllers[2] = &joystick;
    MakeBoard();
    board->raceStarted = true;
    board->ControlBall(&records[0]); // sets up the camera and pick plane

    EXPECT_EQ(board->GetPlayerInput(0), Vector()) << "nothing deflected";
    keyboard.state[keyboard.KeyRight] = 0x80;
    Vector right = board->GetPlayerInput(0);
    EXPECT_NEAR(right.Length(), 0.12f, 1e-4f);
    // The right key is still held, so both controllers deflect at once. The stick takes over when
    // the key is let go.
    stick.x = 1000;
    stick.y = 1000;
    EXPECT_EQ(board->GetPlayerInput(0), right) << "equal lengths: the lower controller wins";
    keyboard.state[keyboard.KeyRight] = 0;
    Vector diagonal = board->GetPlayerInput(0);
    EXPECT_NEAR(diagonal.Length(), 0.12f, 1e-4f);
    // All pushes have the same length, so a change of controller shows just in the direction. The
    // summed differences in x and z measure that.
    EXPECT_GT(std::fabs(diagonal.x - right.x) + std::fabs(diagonal.z - right.z), 0.01f) << "the joystick steers";
    keyboard.state[keyboard.KeyRight] = 0x80;
    keyboard.state[keyboard.KeyUp] = 0x80;
    Vector keys2 = board->GetPlayerInput(0);
    EXPECT_NEAR(keys2.Length(), 0.12f, 1e-4f);
    EXPECT_GT(std::fabs(keys2.x - diagonal.x) + std::fabs(keys2.z - diagonal.z), 0.01f) << "longer deflection wins";
    keyboard.state[keyboard.KeyUp] = 0;

    // The hold keeps a respawned ball in place until its player steers. Key and stick are both
    // released first, so that the first call really sees no input.
    PlayerBall()->respawnHold = true;
    keyboard.state[keyboard.KeyRight] = 0;
    stick.x = stick.y = 0;
    board->ControlBall(&records[0]);
    EXPECT_TRUE(PlayerBall()->respawnHold) << "no input keeps the hold";
    keyboard.state[keyboard.KeyRight] = 0x80;
    board->ControlBall(&records[0]);
    EXPECT_FALSE(PlayerBall()->respawnHold);
}

TEST_F(BoardTest, NoPushBeforeTheStartOrAfterThePlayerStops)
{
    PlugKeyboard();
    // Held throughout, so a zero push comes from the race state and not from a lack of input.
    keyboard.state[keyboard.KeyUp] = 0x80;
    MakeBoard();
    board->ControlBall(&records[0]);
    EXPECT_EQ(PlayerBall()->push, Vector());
    board->raceStarted = true;
    records[0].stopped = true;
    board->ControlBall(&records[0]);
    EXPECT_EQ(PlayerBall()->push, Vector());
}

TEST_F(BoardTest, RunningOutOfTimeFreezesTheRace)
{
    MakeBoard();
    board->raceStarted = true;
    // Two hundredths are left and each tick takes one, so three ticks are enough to run out.
    records[0].clock = 2;
    Tick(3);
    EXPECT_TRUE(records[0].stopped);
    EXPECT_TRUE(PlayerBall()->frozen);
    EXPECT_TRUE(board->noPause);
    ASSERT_FALSE(host.songs.empty());
    EXPECT_EQ(host.songs.back(), "Game Over");
    Vector at = PlayerBall()->position;
    // After three ticks the veil is still clearing, which takes 51. An unchanged fade ten ticks
    // later therefore shows that the level stands still, while the banner has gone on by 10 a
    // tick.
    float fade = board->fade;
    int scroll = board->introScroll;
    int blinks = board->blinkFast.count;
    Tick(10);
    EXPECT_EQ(PlayerBall()->position, at);
    EXPECT_EQ(board->fade, fade) << "the level no longer updates";
    EXPECT_EQ(board->introScroll, scroll - 100) << "the banner still moves";
    EXPECT_NE(board->blinkFast.count, blinks) << "and the blink timers";
}

TEST_F(BoardTest, GoalFinishesThePlayerAndTheRaceEndsOnceTheVeilIsWhite)
{
    host.practice = true;
    // The goal pad is centred on z = 1000 and reaches 100 to each side, so the ball starts on top
    // of it and touches it within the first ticks.
    level.markers[0] = content::MakeMarker("START1-1", {0, 0, 1000});
    MakeBoard();
    Tick(5);
    EXPECT_TRUE(board->goalReached);
    EXPECT_TRUE(records[0].stopped);
    EXPECT_TRUE(records[0].won);
    // The ball may go on touching the pad through the remaining ticks, so the songs are counted to
    // show that the goal is taken just once.
    int goalSongs = 0;
    for (const std::string& song : host.songs)
        goalSongs += song == "Goal!";
    EXPECT_EQ(goalSongs, 1);
    // Stops at the first call to the host or after 400 ticks. The checks below need the state at
    // the moment the race ends, with the veil already fully white.
    for (int i = 0; i < 400 && host.raceOverCalls == 0; ++i)
        board->Update();
    EXPECT_EQ(records[0].finishState, Board::FinishDone);
    EXPECT_EQ(host.raceOverCalls, 1);
    EXPECT_GE(board->fade, 1.0f);
}

TEST_F(BoardTest, GoalNameIsComparedWithCase)
{
    MakeBoard();
    // The goal has to be written in capitals, unlike the start markers and race names, which match
    // in either case.
    board->OnBallEvent(PlayerBall(), Hit("n:goal"));
    EXPECT_FALSE(board->goalReached);
    PlayerBall()->reports = false;
    board->OnBallEvent(PlayerBall(), Hit("N:GOAL"));
    EXPECT_FALSE(board->goalReached) << "a ball that no longer reports cannot finish";
}

TEST_F(BoardTest, BallFallingPastTheLimitRespawnsOnTheSafeSpot)
{
    host.practice = true;
    // The floor ends at x = 400, so a ball starting at 1000 has nothing under it and falls to the
    // limit plane at y = -800, which reaches 3000 to each side.
    level.markers[0] = content::MakeMarker("START1-1", {1000, 0, 0});
    MakeBoard();
    Ball* ball = PlayerBall();
    bool sawLimit = false;
    for (int i = 0; i < 600 && !ball->respawnHold; ++i) {
        board->Update();
        // Has to be noted during the fall: passing the limit switches reports off, and the respawn
        // switches it on again before the loop ends.
        sawLimit = sawLimit || !ball->reports;
    }
    EXPECT_TRUE(sawLimit);
    ASSERT_TRUE(ball->respawnHold);
    // The safe spot lies at 200, 0, 0, and the ball comes back 26 above it, just as at a start
    // marker.
    EXPECT_EQ(ball->position, Vector(200, 26, 0));
    EXPECT_TRUE(ball->reports);
    EXPECT_EQ(records[0].brokenBalls, 1);
    EXPECT_EQ(board->balls.Count(), 1);
}

TEST_F(BoardTest, FinishedBallsRespawnOrAreDeleted)
{
    MakeBoard();
    // Added to the board's list, which then owns it. No player record points to it, and that is
    // what tells it apart from the player's ball.
    auto* stray = new Ball(board.get());
    stray->position = Vector(100, 26, 0);
    board->balls.Add(stray);
    stray->finished = true;
    PlayerBall()->finished = true;
    // Without this reset the chaser would keep a pointer to a deleted ball. The stray is gone
    // after UpdateBalls, so the test does not read it again.
    PlayerBall()->chaseTarget = stray;
    board->UpdateBalls();
    ASSERT_EQ(board->balls.Count(), 1) << "a ball without a player is deleted";
    EXPECT_EQ(PlayerBall()->chaseTarget, nullptr) << "and nothing points at it any more";
    EXPECT_EQ(board->balls.Get(0), PlayerBall());
    EXPECT_TRUE(PlayerBall()->respawnHold) << "a player's ball respawns";

    host.arenaMode = true;
    // The old pointer was deleted above, so a new ball is needed. This one survives, because the
    // arena respawns it although it has no player.
    stray = new Ball(board.get());
    board->balls.Add(stray);
    stray->finished = true;
    board->UpdateBalls();
    EXPECT_EQ(board->balls.Count(), 2) << "in an arena every ball respawns";
    EXPECT_TRUE(stray->respawnHold);
}

TEST_F(BoardTest, ActionTriggerScoresByDifficultyAndOnce)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    // Both names carry a ONCE value, but this one scores at every hit and the next one a single
    // time. Two rounds give 2 * 25 + 25 = 75.
    TriggerHit always = Hit("E:ACTION<SCORE>25</SCORE><ONCE>TRUE</ONCE>");
    TriggerHit once = Hit("E:ACTION<ONCE>yes</ONCE><SCORE>25</SCORE>");
    for (int i = 0; i < 2; ++i) {
        board->OnBallEvent(ball, always);
        board->OnBallEvent(ball, once);
    }
    EXPECT_EQ(records[0].score, 75.0f);
    host.difficulty = BoardHost::Pipsqueak;
    board->OnBallEvent(ball, always);
    // Pipsqueak halves the 25 to 12.5, and the score keeps the fraction: 75 + 12.5. The popup
    // shows just the whole part.
    EXPECT_EQ(records[0].score, 87.5f);
    ASSERT_TRUE(ball->popupText);
    EXPECT_EQ(*ball->popupText, "+12");
}

TEST_F(BoardTest, TriggerReactionsSetTheBallsTimers)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->highFallCounter = 3;
    board->OnBallEvent(ball, Hit("E:NODIZZY<TIME>300</TIME>"));
    EXPECT_EQ(ball->fallImmunityTicks, 300);
    EXPECT_EQ(ball->highFallCounter, 0);
    // The tag is whatever follows SAFESWITCH, brackets included.
    board->OnBallEvent(ball, Hit("E:SAFESWITCH(B)"));
    EXPECT_EQ(ball->safeTag, "(B)");
    board->OnBallEvent(ball, Hit("E:JUMP"));
    EXPECT_EQ(ball->noControlTicks, 10);
    EXPECT_EQ(ball->gravityFactor, 0.002f);
    // No Y is given, so that part of the velocity becomes 0.
    board->OnBallEvent(ball, Hit("E:TRAJECTORY<X>1.5</X><Z>-2</Z>"));
    EXPECT_EQ(ball->body->velocity, Vector(1.5f, 0, -2));
    board->OnBallEvent(ball, Hit("X:ZIP"));
    EXPECT_EQ(ball->triggerTimers[Ball::ZipTimer], 50) << "after any two-character prefix";
    board->OnBallEvent(ball, Hit("N:WATER"));
    EXPECT_TRUE(ball->inWater);
    // Being stuck also ends the ball's reports, and a ball that does not report cannot reach the
    // goal. Checks that need a reporting ball belong before this one.
    board->OnBallEvent(ball, Hit("N:TARPIT"));
    EXPECT_TRUE(ball->stuck);
    EXPECT_FALSE(ball->reports);
}

TEST_F(BoardTest, PauseRequestsOpenTheMenuAndPauseTheBoard)
{
    MakeBoard();
    // Stays pressed through the loop, so every tick asks for a pause.
    host.pressed = true;
    board->noPause = true;
    Tick(1);
    EXPECT_EQ(host.pauseMenus, 0) << "blocked once time has run out";
    board->noPause = false;
    // The host still counts the request but returns no menu. The board then stays unpaused, so the
    // loop can go on ticking through the finish states.
    host.pauseMenu = false;
    // Only the result and its popups refuse a pause; the fade-out after them (done) allows it.
    for (int state = Board::Racing; state <= Board::FinishDone; ++state) {
        records[0].finishState = state;
        // Reset on every pass, so the count belongs to a single state and is either 0 or 1.
        host.pauseMenus = 0;
        Tick(1);
        bool refused = state == Board::ShowResult || state == Board::WaitPopups;
        EXPECT_EQ(host.pauseMenus, refused ? 0 : 1) << "finish state " << state;
    }
    records[0].finishState = Board::Racing;
    EXPECT_FALSE(board->paused) << "without a menu to unpause it the board keeps running";
    // With the controller released, the key is the one thing left that can ask for the pause. The
    // finish state is back at Racing too, since a leftover state could refuse it.
    host.pressed = false;
    host.pauseMenu = true;
    board->KeyDown(27);
    EXPECT_TRUE(board->paused);
    EXPECT_EQ(app->gadgetManager->gadgets.Count(), 1) << "the menu goes to the gadget manager";
}

TEST_F(BoardTest, DrawingAViewDrawsTheLevelAndTheVeil)
{
    MakeBoard();
    // Indexed and plain draws are added up, so it does not matter which of the two the level uses.
    // DrawUP is counted apart, as it carries the flat quads laid over the view.
    size_t before = backend->Count(platform::RecordedKind::DrawIndexed) + backend->Count(platform::RecordedKind::Draw);
    size_t screenDraws = backend->Count(platform::RecordedKind::DrawUP);
    board->Draw(graphics.get());
    EXPECT_EQ(board->viewBall, PlayerBall());
    EXPECT_GT(backend->Count(platform::RecordedKind::DrawIndexed) + backend->Count(platform::RecordedKind::Draw),
              before);
    EXPECT_GT(backend->Count(platform::RecordedKind::DrawUP), screenDraws) << "the white veil";
    // More than the 51 ticks the veil needs to reach 0. The level draws again below, but no flat
    // quad may be added.
    Tick(60);
    screenDraws = backend->Count(platform::RecordedKind::DrawUP);
    host.practice = true; // no intro banner either
    board->Draw(graphics.get());
    EXPECT_EQ(backend->Count(platform::RecordedKind::DrawUP), screenDraws) << "nothing for a clear veil";
}

TEST_F(BoardTest, PushOnAVerticalPickPlaneIsReversed)
{
    PlugKeyboard();
    keyboard.state[keyboard.KeyUp] = 0x80;
    MakeBoard();
    board->raceStarted = true;
    Ball* ball = PlayerBall();
    // Turns gravity along z, so the ball rolls on an upright plane instead of the floor.
    ball->SetGravityZ();
    board->ControlBall(&records[0]);
    Vector pushed = ball->push;
    // GetPlayerInput returns the push as steered; the reversal and the strength factor come later,
    // in ControlBall. Hence the expected -input * strength in x and y.
    Vector input = board->GetPlayerInput(0);
    EXPECT_GT(pushed.Length(), 0.0f);
    EXPECT_NEAR(pushed.x, -input.x * ball->strength, 1e-5f);
    EXPECT_NEAR(pushed.y, -input.y * ball->strength, 1e-5f);
}

TEST_F(BoardTest, CountdownPictureGrowsCentredAndGoJittersLate)
{
    const std::string png = (dir / "count.png").string();
    ASSERT_TRUE(content::WritePng(png, content::Image(8, 8, 0xffffffffu), true));
    Sprite picture(graphics.get(), png.c_str());
    // All three steps share one picture, so the differences in size below come from the index and
    // the phase.
    resources.readyTextSprite = resources.setTextSprite = resources.goTextSprite = &picture;
    MakeBoard();
    // At -800 the banner is past the right edge, and a fade of 0 draws no veil. That leaves the
    // countdown picture as the one DrawUP of each pass.
    board->introScroll = -800;
    board->fade = 0.0f;
    struct Case {
        int index;
        float phase;
        float width, height;
        int jitter;
    } cases[] = {
        {0, 0.5f, 170.5f, 74.5f, 0},
        {1, 2.5f, 307, 166, 0},
        {2, 2.0f, 353, 216, 0},
        {2, 2.5f, 353, 216, 24},
    };
    for (const Case& c : cases) {
        board->countdownIndex = c.index;
        board->countdownPhase = c.phase;
        backend->calls.clear();
        board->DrawHud(graphics.get());
        auto draws = backend->Calls(platform::RecordedKind::DrawUP);
        ASSERT_EQ(draws.size(), 1u) << c.index;
        Rect r = QuadBounds(*draws[0]);
        EXPECT_NEAR(r.width, c.width, 0.01f) << c.index;
        EXPECT_NEAR(r.height, c.height, 0.01f) << c.index;
        // The centre stays at 400, 480 while the picture grows. Just the last case may stray, by
        // up to 24 on each axis; the same picture at phase 2.0 has to sit still.
        EXPECT_LE(std::fabs(r.x + r.width / 2 - 400), c.jitter + 0.01f) << c.index;
        EXPECT_LE(std::fabs(r.y + r.height / 2 - 480), c.jitter + 0.01f) << c.index;
    }
    // Index and phase keep the values of the last case, so it is the started race alone that hides
    // the picture.
    board->raceStarted = true;
    backend->calls.clear();
    board->DrawHud(graphics.get());
    EXPECT_EQ(backend->Count(platform::RecordedKind::DrawUP), 0u) << "no picture once the race runs";
}

TEST_F(BoardTest, ClockPanelSitsCentredOverTheView)
{
    const std::string png = (dir / "timer.png").string();
    ASSERT_TRUE(content::WritePng(png, content::Image(8, 8, 0xffffffffu), true));
    Sprite timer(graphics.get(), png.c_str());
    resources.timerBlotSprite = &timer;
    MakeBoard();
    // Draw would set this for each view. DrawClock is called directly here, so the ball whose
    // clock is shown has to be chosen by hand.
    board->viewBall = PlayerBall();
    app->windowWidth = 800;
    app->windowHeight = 600;
    graphics->SetSplitViewport(0, 0);
    backend->calls.clear();
    board->DrawClock(graphics.get());
    auto draws = backend->Calls(platform::RecordedKind::DrawUP);
    ASSERT_EQ(draws.size(), 1u);
    Rect r = QuadBounds(*draws[0]);
    // The panel runs from 312 to 492 across and from 10 to 115 down, in the pixels of the 800 by
    // 600 window.
    EXPECT_NEAR(r.x, 400 - 88, 0.01f);
    EXPECT_NEAR(r.y, 10, 0.01f);
    EXPECT_NEAR(r.width, 180, 0.01f);
    EXPECT_NEAR(r.height, 105, 0.01f);

    // Both flags together select the divider. The timer picture is still loaded, so the width of 2
    // shows that it is not used.
    host.untimed = host.partyMode = true; // the party race: a divider instead of the clock
    backend->calls.clear();
    board->DrawClock(graphics.get());
    draws = backend->Calls(platform::RecordedKind::DrawUP);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(QuadBounds(*draws[0]).width, 2, 0.01f);
}

TEST_F(BoardTest, TwoPlayersDrawSideBySideUnderOneClock)
{
    const std::string png = (dir / "timer.png").string();
    ASSERT_TRUE(content::WritePng(png, content::Image(8, 8, 0xffffffffu), true));
    Sprite timer(graphics.get(), png.c_str());
    resources.timerBlotSprite = &timer;
    level.markers.push_back(content::MakeMarker("START2-1", {-100, 0, 0}));
    level.markers.push_back(content::MakeMarker("START2-2", {100, 0, 0}));
    // Must come before MakeBoard: the constructor collects the active players, and a record
    // switched on later gets no ball.
    records[1].inactive = false;
    app->windowWidth = 800;
    app->windowHeight = 600;
    MakeBoard();
    board->introScroll = -800;
    board->fade = 0.0f;
    backend->calls.clear();
    board->Draw(graphics.get());

    std::vector<std::pair<uint32_t, uint32_t>> views;   // x and width of each viewport set
    for (const auto* call : backend->Calls(platform::RecordedKind::Viewport))
        views.emplace_back(call->viewport.x, call->viewport.width);
    auto seen = [&](uint32_t x, uint32_t w) {
        return std::find(views.begin(), views.end(), std::make_pair(x, w)) != views.end();
    };
    // Half of the 800 pixels goes to each player. Other viewports may be set in between, so these
    // two are looked up anywhere in the list, while the whole-screen one has to be the last.
    EXPECT_TRUE(seen(0, 400)) << "player 1 on the left";
    EXPECT_TRUE(seen(400, 400)) << "player 2 on the right";
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(views.back(), std::make_pair(0u, 800u)) << "the clock over the whole screen";
    // Each view sets viewBall in turn, so after the draw it is left on the player drawn last.
    EXPECT_EQ(board->viewBall, PlayerBall(1));
    // Veil, banner and countdown draw nothing here, so a clock drawn for each view would show up
    // as a count of 2.
    EXPECT_EQ(backend->Count(platform::RecordedKind::DrawUP), 1u) << "one clock panel";
}

TEST_F(BoardTest, IntroBannerSlidesInFromTheLeftAndLeavesToTheRight)
{
    MakeBoard();
    board->fade = 0.0f;
    board->raceStarted = true; // no countdown picture either
    // The left edge is at -2 * scroll: 800 gives -1600, 200 gives -400 and -799 gives 1598. The
    // scroll counts down, so the banner moves to the right. At -800 it is dropped, and practice
    // hides it even at 0.
    const struct {
        int scroll;
        bool practice;
        bool drawn;
        float x;
    } cases[] = {{800, false, true, -1600}, {200, false, true, -400}, {0, false, true, 0},
                 {-799, false, true, 1598}, {-800, false, false, 0}, {0, true, false, 0}};
    for (const auto& c : cases) {
        board->introScroll = c.scroll;
        host.practice = c.practice;
        backend->calls.clear();
        board->DrawHud(graphics.get());
        auto draws = backend->Calls(platform::RecordedKind::DrawUP);
        ASSERT_EQ(draws.size(), c.drawn ? 1u : 0u) << c.scroll << " " << c.practice;
        if (!c.drawn)
            continue;
        Rect r = QuadBounds(*draws[0]);
        EXPECT_NEAR(r.x, c.x, 0.01f) << c.scroll;
        EXPECT_NEAR(r.y, 135, 0.01f);
        EXPECT_NEAR(r.width, 800, 0.01f);
        EXPECT_NEAR(r.height, 45, 0.01f);
    }
}

namespace {

// A drawn glyph quad: where it starts and its colour.
struct DrawnGlyph {
    float left, top;
    uint32_t color;
};

// Takes every DrawUP as a glyph, so panels, banner and veil have to be kept off while it is used.
// One colour, read from the first vertex, stands for the whole quad.
std::vector<DrawnGlyph> Glyphs(const platform::RecordingBackend& backend)
{
    std::vector<DrawnGlyph> glyphs;
    for (const auto* call : backend.Calls(platform::RecordedKind::DrawUP)) {
        Rect r = QuadBounds(*call);
        uint32_t color = 0;
        std::memcpy(&color, call->vertices.data() + 16, sizeof color);
        glyphs.push_back({r.x, r.y, color});
    }
    return glyphs;
}

// The leftmost glyph of the given colour (alpha left out) with its top at y, or 1e9.
float LeftmostAt(const std::vector<DrawnGlyph>& glyphs, float y, uint32_t rgb, float fromX = -1e9f)
{
    float left = 1e9f;
    for (const DrawnGlyph& g : glyphs) {
        // The row is matched to within 0.01. With fromX a search can pass over texts farther left
        // on the same row, for example to find player 2's score beyond player 1's.
        if ((g.color & 0xffffffu) == rgb && std::fabs(g.top - y) < 0.01f && g.left >= fromX)
            left = std::min(left, g.left);
    }
    return left;
}

} // namespace

TEST_F(BoardTest, HudTextsSitInTheirPlacesAndFadeWithTheHud)
{
    content::FontFile file;
    // Every printable character advances by 10 and the space by 7, so text widths can be counted
    // by hand, as the check on 45 confirms.
    for (int c = 33; c < 127; ++c)
        file.glyphs.push_back({uint8_t(c), 0, 0, 0, 7, 9, 10, 0, 0});
    file.glyphs.push_back({' ', 0, 0, 0, 0, 0, 7, 0, 0});
    const std::string folder = (dir / "font").string();
    ASSERT_TRUE(content::WriteFont(folder, file, {content::Image(16, 16, 0xffffffffu)}));
    Font font(graphics.get(), folder.c_str());
    ASSERT_EQ(font.Width("45"), 20);
    // One font serves all three sizes, so the expected places do not depend on which size a text
    // uses.
    resources.fontShowcard14 = resources.fontShowcard28 = resources.fontShowcard72 = &font;
    records[0].clock = 4560;
    records[0].score = 1234.0f;
    records[1].score = 77.0f;
    app->windowWidth = 800;
    app->windowHeight = 600;
    MakeBoard();
    // Set after MakeBoard on purpose: the board keeps its single view and ball, while the HUD
    // reads the record and shows a second score.
    records[1].inactive = false; // player 2 takes part in the tournament
    board->raceStarted = true;
    board->introScroll = -800;
    board->fade = 0.0f;
    board->viewBall = PlayerBall();
    board->hudAlpha = 0.5f;
    graphics->SetSplitViewport(0, 0);
    backend->calls.clear();
    board->DrawClock(graphics.get());
    board->DrawHud(graphics.get());
    std::vector<DrawnGlyph> glyphs = Glyphs(*backend);
    ASSERT_FALSE(glyphs.empty());
    for (const DrawnGlyph& g : glyphs) {
        uint32_t alpha = g.color >> 24;
        // Half of 255 is 127.5, so either way of rounding is accepted.
        EXPECT_TRUE(alpha == 127 || alpha == 128) << "text and shadow fade with the HUD: " << alpha;
    }
    const uint32_t white = 0xffffff, black = 0, label = 0xe5e5ff;
    // The clock of 4560 reads 45 whole seconds, 20 wide. Ending at 400 + 38 they start at 418, and
    // their shadow at 423. Searching from 300 leaves out the column at the left edge.
    EXPECT_EQ(LeftmostAt(glyphs, 0, white, 300), 438 - 20) << "whole seconds end at the middle + 38";
    EXPECT_EQ(LeftmostAt(glyphs, 5, black, 300), 438 - 20 + 5) << "with a 5, 5 shadow";
    EXPECT_EQ(LeftmostAt(glyphs, 57, white), 438) << "tenths start there";
    EXPECT_EQ(LeftmostAt(glyphs, 0, label), 5) << "Score";
    EXPECT_EQ(LeftmostAt(glyphs, 18, white), 5) << "player 1's score";
    // Player 2's texts end 5 before the right edge, at 795. The name is 7 * 10 + 7 = 77 wide and
    // starts at 718; the score is filled up to six digits, 60 wide, and starts at 735.
    EXPECT_EQ(LeftmostAt(glyphs, 0, label, 400), 795 - font.Width("Player 2")) << "Player 2";
    EXPECT_EQ(LeftmostAt(glyphs, 18, white, 400), 795 - font.Width("000077"));

    // A time trial shows the target instead, at four ninths of the clock's size.
    host.untimed = true;
    board->targetTime = 4209;
    board->hudAlpha = 1.0f;
    backend->calls.clear();
    board->DrawHud(graphics.get());
    glyphs = Glyphs(*backend);
    // Width follows the font's scale, so it is set just for this measurement: 20 * 4 / 9 is about
    // 8.9, and the digits start near 514. The scale has to go back to 1, because Target: is
    // measured at full size below.
    font.scale = 4.0f / 9.0f;
    const float targetLeft = 523.0f - float(font.Width("42"));
    font.scale = 1.0f;
    EXPECT_NEAR(LeftmostAt(glyphs, 10, white), targetLeft, 1.0f);
    EXPECT_NEAR(LeftmostAt(glyphs, 37, white), 523, 1.0f);
    // The target's digits sit on rows 10 and 37, so black glyphs from 8 down would be their
    // shadows. Rows above that are left out of the check.
    for (const DrawnGlyph& g : glyphs)
        EXPECT_FALSE((g.color & 0xffffff) == black && g.top >= 8.0f) << "the target has no shadow: " << g.left << ", " << g.top;
    // Seven characters are 70 wide, so a text centred on 500 starts at 465, just inside the search
    // from 460.
    EXPECT_NEAR(LeftmostAt(glyphs, -1, white, 460) + float(font.Width("Target:")) / 2, 500, 1.0f) << "Target:";
}

TEST_F(BoardTest, LoadStartsTheRaceSongAndSetsTheViewReach)
{
    const struct {
        bool practice;
        const char* song;
        float fadeSeconds;
    } cases[] = {{false, "Warm Up", 2.0f}, {true, "Warm Up - No Intro", 4.0f}};
    // Adds the loop flag and fade time that the base drops; the call to the base keeps the list of
    // song names going.
    struct SongHost : TestHost {
        void PlaySong(const char* name, bool loop, float fadeSeconds) override
        {
            TestHost::PlaySong(name, loop, fadeSeconds);
            looped = loop;
            fade = fadeSeconds;
        }
        bool looped = false;
        float fade = 0.0f;
    };
    for (const auto& c : cases) {
        // Declared ahead of the board in each pass, so it is destroyed after the board that points
        // to it.
        SongHost songs;
        songs.app = host.app;
        songs.resources = host.resources;
        songs.practice = c.practice;
        for (int i = 0; i < 4; ++i)
            songs.players[i] = &records[i];
        graphics->viewDistanceScale = 1.5f;
        Board made(&songs);
        made.songName = "Warm Up";
        made.LoadLevel(WriteLevel().c_str());
        // SetupLevel is not called, so the song, the view reach and the cursor must all come from
        // loading.
        made.Load();
        ASSERT_EQ(songs.songs.size(), 1u);
        EXPECT_EQ(songs.songs[0], c.song);
        EXPECT_TRUE(songs.looped);
        EXPECT_EQ(songs.fade, c.fadeSeconds);
        EXPECT_EQ(graphics->nearPlane, 20.0f);
        // With a scale of 1.5 the far plane is at 3300 + 1900 = 5200. The fog starts at 2500 and
        // is full at 5200, exactly where the view ends. The added 1900 and 1000 do not scale.
        EXPECT_FLOAT_EQ(graphics->farPlane, 1.5f * 2200 + 1900);
        EXPECT_FLOAT_EQ(graphics->fogStart, 1.5f * 1000 + 1000);
        EXPECT_FLOAT_EQ(graphics->fogEnd, 1.5f * 2200 + 1900);
        EXPECT_TRUE(graphics->fogEnabled);
        EXPECT_EQ(made.cursor, platform::Cursor::Blank) << "no pointer over a race";
        EXPECT_EQ(app->soundSystem ? app->soundSystem->nearDistance : 500.0f, 500.0f);
    }
    graphics->viewDistanceScale = 1.0f;
}

TEST_F(BoardTest, ClockTurnsRedAsTimeRunsShortInATournamentOnly)
{
    content::FontFile file;
    for (int c = 33; c < 127; ++c)
        file.glyphs.push_back({uint8_t(c), 0, 0, 0, 7, 9, 10, 0, 0});
    const std::string folder = (dir / "font").string();
    ASSERT_TRUE(content::WriteFont(folder, file, {content::Image(16, 16, 0xffffffffu)}));
    Font font(graphics.get(), folder.c_str());
    resources.fontShowcard28 = resources.fontShowcard72 = &font;
    app->windowWidth = 800;
    app->windowHeight = 600;
    MakeBoard();
    board->viewBall = PlayerBall();
    graphics->SetSplitViewport(0, 0);
    const uint32_t red = 0xff0000, white = 0xffffff;
    // Below 600 hundredths the clock is red whatever the blink timer says, from 600 to 1099 it is
    // red while the timer is on, and from 1100 it stays white. A time trial is white even at 300.
    const struct {
        int clock;
        bool blinkOn;
        bool timeTrial;
        uint32_t colour;
    } cases[] = {
        {599, false, false, red},     {600, false, false, white}, {1099, true, false, red},
        {1099, false, false, white},  {1100, true, false, white}, {300, true, true, white},
    };
    for (const auto& c : cases) {
        records[0].clock = c.clock;
        // The blink timer is set directly, since no tick runs here that could switch it.
        board->blinkSlow.on = c.blinkOn;
        host.untimed = c.timeTrial;
        backend->calls.clear();
        board->DrawClock(graphics.get());
        std::vector<DrawnGlyph> glyphs = Glyphs(*backend);
        // A result below 1e9 means that a glyph of the colour was found on that row. Seconds are
        // on row 0 and tenths on row 57, and both have to change together.
        EXPECT_LT(LeftmostAt(glyphs, 0, c.colour), 1e9f) << c.clock << " seconds digits";
        EXPECT_LT(LeftmostAt(glyphs, 57, c.colour), 1e9f) << c.clock << " tenths";
    }
}
