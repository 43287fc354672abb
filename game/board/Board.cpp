/*
 * Sets a board up from its host's records, runs one race tick per Update and takes down what it
 * owns at the end. Within a tick the popups run first, then the level, the balls, the camera and
 * the race end; steering comes last, so a push from ControlBall works on the ball in the next
 * tick. The raceStarted flag ties the parts together: the countdown raises it, and the clocks and
 * steering wait for it. LoadLevel has to run before Load, which takes buffers, fog colours and the
 * camera path from the level world.
 */
#include "game/board/Board.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundSystem.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Graphics.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/board/PlayerRecord.h"
#include "game/board/BonusTimePopup.h"
#include "game/board/GameOverPopup.h"
#include "game/objects/ClothFlag.h"
#include "platform/system/FreeMemory.h"
#include "platform/system/System.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshWorld.h"
#include "world/view/Camera.h"

// The board's life and its tick. Set-up from markers, trigger reactions and race rules,
// camera, steering and drawing live in the other Board sources.

namespace {

constexpr int kCouldNotLoadExitCode = 1;
constexpr int kEscapeKey = 27;
constexpr int kRightButton = 1;
constexpr float kNearSoundDistance = 500.0f;
constexpr float kFarSoundDistance = 1500.0f;
constexpr float kFadePerTick = 0.02f;
// Three steps of 0.01 move the phase on by 0.03 a tick, so a length of 3.0 takes about 100 ticks
// and one of 5.0 about 167.
constexpr int kCountdownStepsPerTick = 3;
constexpr float kCountdownStep = 0.01f;
constexpr float kWhistlePhase = 2.0f;
constexpr float kCountdownLength = 3.0f;
constexpr float kGoLength = 5.0f;
constexpr int kIntroStep = 10;
constexpr int kIntroLeft = -800;
constexpr int kArenaWinPoints = 4;   // arena points for winning an arena fight
// The level's fog and far plane reach out with the fog distance factor.
constexpr float kNearPlane = 20.0f;
constexpr float kFogStart = 1000.0f;
constexpr float kViewReach = 2.0f * 1100.0f;
constexpr float kFarMargin = 1900.0f;

[[noreturn]] void CouldNotLoad(const char* what)
{
    platform::CurrentSystem().ShowMessageBox("COULD NOT LOAD", what ? what : "");
    platform::CurrentSystem().Exit(kCouldNotLoadExitCode);
    std::abort(); // Exit does not come back
}

} // namespace

// With a period of 25, on changes at every 25th call and a full cycle takes 50. Clearing flipped
// first keeps it true for just the one call that made the change.
void Board::BlinkTimer::Advance()
{
    flipped = false;
    if (++count >= period) {
        count = 0;
        on = !on;
        flipped = true;
    }
}

Board::Board(BoardHost* host) : Gadget(host->app), host(host)
{
    name = "Board";
    x = 0.0f;
    y = 0.0f;
    width = kScreenWidth;
    height = kScreenHeight;
    // Practice skips the countdown: with the flag already set the clocks run from the first tick.
    raceStarted = host->practice;
    for (PlayerRecord* record : host->players) {
        if (!record)
            continue;
        record->stopped = false;
        record->won = false;
        // Broken balls add up over a tournament, so a later race of it keeps the count; dizzied
        // balls start from 0 on each board.
        if (host->untimed || host->firstRaceOfTournament)
            record->brokenBalls = 0;
        record->dizziedBalls = 0;
        // Inactive records are reset as well but stay out of players, so loops over that list and
        // playerCount cover active players only.
        if (!record->inactive) {
            players.Add(record);
            record->finishState = Racing;
            ++playerCount;
        }
    }
    if (host->app && host->app->soundSystem) {
        host->app->soundSystem->nearDistance = kNearSoundDistance;
        host->app->soundSystem->farDistance = kFarSoundDistance;
    }
    CreateGhostBall();
}

void Board::CreateGhostBall()
{
    if (!TimeTrial() || !host->StartGhostPlayback())
        return;
    // The ghost joins neither ball list, so UpdateBalls does not move it and the destructor has to
    // delete it by itself.
    ghostBall = new Ball(this);
    ghostBall->Init();
    ghostBall->SetTint(Color(1.0f, 1.0f, 0.0f, 0.35f));
    ghostBall->playerNumber = -1;
    ghostBall->response = 0.5f;
    ghostBall->bounce = 0.1f;
    ghostBall->radius = kBallRadius;
    ghostBall->strength = 0.8f;
    ghostBall->speedCap = 999.0f;
}

Board::~Board()
{
    // The records outlive the board; its balls do not. A record may already hold the ball of
    // the board that replaced this one.
    for (int i = 0; i < players.Count(); ++i) {
        auto* record = static_cast<PlayerRecord*>(players.Get(i));
        if (record->ball && record->ball->board == this)
            record->ball = nullptr;
    }
    delete ghostBall;
    // levelObjects holds some of the same pointers without owning them; deleting through that list
    // too would free an object twice.
    for (int i = 0; i < attachedObjects.Count(); ++i)
        delete static_cast<MeshWorld*>(attachedObjects.Get(i));
    // The colliders are children of the level collision mesh: take them back before deleting.
    for (int i = 0; i < colliders.Count(); ++i) {
        auto* collider = static_cast<MeshCollision*>(colliders.Get(i));
        RemoveSolid(collider);
        delete collider;
    }
    DeletePopups();
    delete levelCollision;
    delete levelWorld;
    for (List* list : {&balls, &extraBalls}) {
        for (int i = 0; i < list->Count(); ++i)
            delete static_cast<Ball*>(list->Get(i));
    }
    delete clothFlag;
    effects.DeleteAll();
    // The level's meshes and textures are gone: the next board must not start from their peak.
    platform::ReturnFreeMemory();
}

// Looks only among the active players: the number of an inactive one gives null, even though the
// host still has its record.
PlayerRecord* Board::RecordOf(int playerNumber) const
{
    for (int i = 0; i < players.Count(); ++i) {
        auto* record = static_cast<PlayerRecord*>(players.Get(i));
        if (record->number == playerNumber)
            return record;
    }
    return nullptr;
}

PlayerRecord* Board::FirstRecord() const { return host->players[0]; }

PlayerRecord* Board::OnlyPlayer() const
{
    return playerCount == 1 ? static_cast<PlayerRecord*>(players.Get(0)) : nullptr;
}

// Timed and not practice makes a tournament race; untimed outside party mode makes a time trial. A
// timed practice run is neither, so its clock counts up.
bool Board::TournamentRace() const { return !host->practice && !host->untimed; }
bool Board::TimeTrial() const { return host->untimed && !host->partyMode; }
// The arena game is untimed and a party game too, but no race.
bool Board::PartyRace() const { return host->untimed && host->partyMode && !host->arenaMode; }

void Board::LoadLevel(const char* levelName)
{
    levelWorld = new MeshWorld(app ? app->graphics : nullptr);
    if (!levelWorld->LoadWorld(levelName))
        CouldNotLoad(levelName);
    levelCollision = new MeshCollision(levelWorld);
    collisionMeshes.Add(levelCollision);
}

void Board::LoadRaceData(const char* raceKey, const char* fileName)
{
    RaceData::Result result = raceData.Load(raceKey, fileName);
    if (result != RaceData::Loaded)
        CouldNotLoad(result == RaceData::FileMissing ? fileName : raceKey);
    // An index outside the medal table is pulled to its first or last slot, so the reads below
    // stay inside the array.
    int race = std::clamp(host->raceIndex, 0, BoardHost::kRaceSlots - 1);
    targetTime = raceData.TargetTime(host->medals[race][0], host->medals[race][1], host->medals[race][2]);
}

void Board::Load()
{
    Graphics* graphics = app ? app->graphics : nullptr;
    camera = std::make_unique<Camera>();
    camera->SetTarget(0.0f, -50.0f, 0.0f);
    camera->SetDirection(Vector(0.0f, 0.0f, -1.0f), cameraDistance);
    if (graphics)
        graphics->SetCamera(camera.get());
    if (levelWorld) {
        levelWorld->BuildBuffers();
        if (graphics) {
            graphics->fogColor = levelWorld->data->fogColor.ToARGB();
            graphics->ambient = levelWorld->data->ambientColor.ToARGB();
            if (graphics->device) {
                graphics->device->SetRenderState(platform::RenderState::FogColor, graphics->fogColor);
                graphics->device->SetRenderState(platform::RenderState::Ambient, graphics->ambient);
            }
        }
        levelWorld->ApplyLights();
        // With two players cameraLocus stays null, so AimCamera follows each ball without the pull
        // toward the path.
        if (!host->twoPlayerGame) {
            cameraLocus = levelWorld->FindPath("CAMERALOCUS");
            locusFollower.path = cameraLocus;
        }
    }
    cursor = platform::Cursor::Blank;
    ShowGoalSigns(false);
    ApplyArenaLockTile();
    if (graphics) {
        float f = graphics->viewDistanceScale;
        // The fog and the projection share this distance, so both reach out together. A scale of 1
        // gives 2200 + 1900 = 4100 with fog from 2000; a scale of 0 gives 1900 with fog from 1000.
        float farDistance = f * kViewReach + kFarMargin;
        graphics->fogEnabled = true;
        if (graphics->device)
            graphics->device->SetRenderState(platform::RenderState::FogEnable, 1);
        graphics->SetProjection(kNearPlane, farDistance);
        graphics->SetFog(f * kFogStart + kFogStart, farDistance);
    }
    locusFollower.Reset();
    if (host->practice) {
        std::string song = std::string(songName) + " - No Intro";
        host->PlaySong(song.c_str(), true, 4.0f);
    } else {
        host->PlaySong(songName, true, 2.0f);
    }
}

void Board::OnAdded(GadgetManager* gadgetManager)
{
    Gadget::OnAdded(gadgetManager);
    SetFocus(true);
}

void Board::KeyDown(int key)
{
    if (key == kEscapeKey)
        OpenPauseMenu(true);
}

void Board::MouseDown(int mx, int my, int button)
{
    Gadget::MouseDown(mx, my, button);
    if (button == kRightButton && host->rightButtonPause && !host->tournamentLost)
        OpenPauseMenu(true);
}

void Board::OpenPauseMenu(bool show)
{
    if (!show)
        return;
    // Without a menu to clear the flag again the board would stay paused for good.
    Gadget* menu = host->CreatePauseMenu(this);
    if (!menu)
        return;
    if (app && app->gadgetManager)
        app->gadgetManager->Add(menu);
    paused = true;
}

void Board::ShakeBalls(float bx, float by, float bz)
{
    for (int i = 0; i < balls.Count(); ++i)
        static_cast<Ball*>(balls.Get(i))->ShakeFromBlast(bx, by, bz);
}

void Board::Update()
{
    ++tickCount;
    PlayerRecord* first = FirstRecord();
    // Controllers cannot open the menu while the first player's result or its popups hold the
    // board, nor once noPause is set, as TickClocks does when time runs out.
    if (first && first->finishState != ShowResult && first->finishState != WaitPopups && !noPause &&
        host->AnyControllerPressed(2))
        OpenPauseMenu(true);

    if (firstTick) {
        for (int i = 0; i < balls.Count(); ++i) {
            auto* ball = static_cast<Ball*>(balls.Get(i));
            ball->cameraTarget = ball->position;
            ball->cameraTargetSet = true;
        }
        firstTick = false;
    }
    PlayerRecord* only = OnlyPlayer();
    if (only && cameraLocus && only->ball) {
        const Vector& follow = only->ball->followPoint;
        locusFollower.Track(follow.x, follow.y, follow.z);
    }

    blinkFast.Advance();
    blinkSlow.Advance();
    // Before the start the title scrolls from 800 to 0 in 80 ticks and waits there; once the race
    // runs it goes on to -800 in 80 more.
    if (!raceStarted ? introScroll > 0 : introScroll > kIntroLeft)
        introScroll -= kIntroStep;

    int slot = popups.NextCursor();
    for (void* item = popups.First(slot); item; item = popups.Next(slot)) {
        auto* popup = static_cast<Popup*>(item);
        popup->Update();
        if (popup->done) {
            popups.Remove(popup);
            delete popup;
        }
    }

    // A lone player's frozen ball stops everything below: level, clocks, balls, steering and
    // effects. The popups have already run, so a game-over popup goes on. With two players only is
    // null and the race continues for the other.
    if (only && only->ball && only->ball->frozen)
        return;

    UpdateLevel();
    UpdateBalls();
    UpdateCamera();
    UpdateRaceEnd();
    for (int i = 0; i < players.Count(); ++i)
        ControlBall(static_cast<PlayerRecord*>(players.Get(i)));
    effects.Update();
}

void Board::UpdateLevel()
{
    if (clothFlag)
        clothFlag->phase += 5.0f;
    int slot = levelObjects.NextCursor();
    for (void* item = levelObjects.First(slot); item; item = levelObjects.Next(slot)) {
        // An object that returns false just stops being ticked; attachedObjects still owns it.
        if (!static_cast<MeshWorld*>(item)->Update())
            levelObjects.Remove(item);
    }
    fade = std::max(fade - kFadePerTick, 0.0f);

    if (tickCount == kBonusPopupTick) {
        for (int i = 0; i < players.Count(); ++i) {
            auto* record = static_cast<PlayerRecord*>(players.Get(i));
            if (record->bonusTime != 0)
                popups.Add(new BonusTimePopup(this, record, "RACE TIME:"));
        }
    }
    // The bonus popups come at tick 25, so the countdown waits for tick 26 at the earliest and
    // then for activePopupCount to be 0.
    if (!raceStarted && activePopupCount == 0 && tickCount > kBonusPopupTick)
        AdvanceCountdown();
    if (raceStarted)
        TickClocks();
}

void Board::AdvanceCountdown()
{
    for (int step = 0; step < kCountdownStepsPerTick && !raceStarted; ++step) {
        countdownPhase += kCountdownStep;
        if (countdownIndex == CountdownGo && countdownPhase >= kWhistlePhase && whistlePending) {
            if (host->resources->soundWhistle)
                host->resources->soundWhistle->Play(1.0f);
            whistlePending = false;
        }
        if (countdownPhase > (countdownIndex == CountdownGo ? kGoLength : kCountdownLength)) {
            ++countdownIndex;
            countdownPhase = 0.0f;
            // Ready and set hold for 3.0 each and go for 5.0; the index then becomes 3 and the
            // race starts, after about 367 ticks of countdown.
            if (countdownIndex > CountdownGo)
                raceStarted = true;
        }
    }
}

void Board::TickClocks()
{
    for (int i = 0; i < players.Count(); ++i) {
        auto* record = static_cast<PlayerRecord*>(players.Get(i));
        if (record->stopped)
            continue;
        if (!TournamentRace()) {
            ++record->clock;
            continue;
        }
        // A clock of 1 drops to 0 and the player races on; with no pending time the next tick
        // gives -1, the clock is put back to 0 and the player is stopped. Pending time keeps the
        // player racing below zero.
        if (--record->clock < 0 && record->PendingTime() <= 0) {
            record->clock = 0;
            record->stopped = true;
            if (record->ball)
                record->ball->frozen = true;
            if (app && app->soundSystem)
                app->soundSystem->StopAll();
            noPause = true;
            popups.Add(new GameOverPopup(this, record));
            host->PlaySong("Game Over", true, 0.0f);
        }
    }
}

void Board::UpdateBalls()
{
    UpdateBallList(balls, true);
    UpdateBallList(extraBalls, false);
    if (TimeTrial()) {
        PlayerRecord* first = FirstRecord();
        if (first && first->ball)
            host->RecordGhostFrame(*first->ball);
    }
}

void Board::UpdateBallList(List& list, bool respawnAnyInArena)
{
    int slot = list.NextCursor();
    for (void* item = list.First(slot); item; item = list.Next(slot)) {
        auto* ball = static_cast<Ball*>(item);
        AimCamera(ball, true);
        ball->Update();
        if (!ball->finished)
            continue;
        // A player's ball returns unless it is fading out. In the arena every finished ball in
        // balls returns; extraBalls is passed with false, so finished pieces there without a
        // player are deleted.
        if ((ball->HasPlayer() && !ball->fadingOut) || (respawnAnyInArena && host->arenaMode))
            ball->Respawn();
        else
            DeleteBall(list, ball);
    }
}

void Board::DeleteBall(List& list, Ball* ball)
{
    list.Remove(ball);
    ForgetBall(ball);
    delete ball;
}

void Board::DeletePopups()
{
    // Deleting and removing are separate passes, because removing inside this loop would shift the
    // indexes and skip popups.
    for (int i = 0; i < popups.Count(); ++i)
        delete static_cast<Popup*>(popups.Get(i));
    while (popups.Count() > 0)
        popups.Remove(popups.Get(0));
}
