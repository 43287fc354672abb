#include "game/board/Board.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/MathHelper.h"
#include "engine/core/Random.h"
#include "engine/core/XmlElement.h"
#include "engine/core/XmlReader.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/gadget/Rect.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "engine/input/Controller.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/board/CameraLocusPull.h"
#include "game/board/PlayerRecord.h"
#include "game/board/Popup.h"
#include "game/objects/ClothFlag.h"
#include "platform/system/System.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"
#include "world/view/Camera.h"

namespace {

constexpr int kCouldNotLoadExitCode = 1;
constexpr int kEscapeKey = 27;
constexpr int kRightButton = 1;
constexpr float kVirtualWidth = 800.0f;
constexpr float kVirtualHeight = 600.0f;
constexpr int kMaxSafeTagChars = 11;

[[noreturn]] void CouldNotLoad(const char* what)
{
    platform::CurrentSystem().ShowMessageBox("COULD NOT LOAD", what ? what : "");
    platform::CurrentSystem().Exit(kCouldNotLoadExitCode);
    std::abort(); // Exit does not come back
}

bool StartsWith(const std::string& name, const char* prefix)
{
    return strncasecmp(name.c_str(), prefix, std::strlen(prefix)) == 0;
}

// The tag pairs inside a trigger or marker name, in order, as (tag, value) texts.
template <typename Visit>
void ForEachTag(const std::string& name, Visit visit)
{
    XmlReader reader;
    reader.OpenString(name.c_str());
    while (std::unique_ptr<XmlElement> tag{reader.NextElement()}) {
        if (!visit(tag->Name(), tag->Content()))
            return;
    }
}

void SetAtLeast(int& value, int minimum) { value = std::max(value, minimum); }

void PlayAtDistance(BoardHost* host, Sound* sound, const Vector& at)
{
    if (!sound)
        return;
    SoundSystem* sounds = host->app ? host->app->soundSystem : nullptr;
    sound->Play(sounds ? sounds->DistanceVolume(at.x, at.y, at.z) : 1.0f);
}

// Trigger names, compared by their rule.
enum class Match { Prefix, Exact, Tail, ExactWithCase };

bool Matches(const std::string& name, const char* key, Match match)
{
    switch (match) {
    case Match::Prefix: return StartsWith(name, key);
    case Match::Exact: return strcasecmp(name.c_str(), key) == 0;
    case Match::Tail: return name.size() >= 2 && strcasecmp(name.c_str() + 2, key) == 0;
    case Match::ExactWithCase: return name == key;
    }
    return false;
}

using Reaction = void (*)(Board& board, Ball& ball, const TriggerHit& hit, const std::string& name);

void NoDizzy(Board&, Ball& ball, const TriggerHit&, const std::string& name)
{
    ForEachTag(name, [&](const char* tag, const char* value) {
        if (strcasecmp(tag, "TIME") == 0) {
            SetAtLeast(ball.fallImmunityTicks, std::atoi(value));
            ball.highFallCounter = 0;
        }
        return true;
    });
}

void SafeSwitch(Board&, Ball& ball, const TriggerHit&, const std::string& name)
{
    size_t open = name.find('(');
    ball.safeTag = open == std::string::npos ? std::string() : name.substr(open, kMaxSafeTagChars);
}

void Limit(Board&, Ball& ball, const TriggerHit&, const std::string&)
{
    ball.reports = false;
    ball.primedToBreak = true;
}

void BreakBall(Board&, Ball& ball, const TriggerHit&, const std::string&) { ball.Break(); }

void Jump(Board& board, Ball& ball, const TriggerHit&, const std::string&)
{
    if (ball.triggerTimers[Ball::JumpTimer] >= 1)
        return;
    PlayAtDistance(board.host, board.host->resources->soundFwing, ball.position);
    ball.triggerTimers[Ball::JumpTimer] = 10;
    ball.noControlTicks = 10;
    ball.gravityFactor = 0.002f;
    ball.gravityFactorTicks = 1;
    SetAtLeast(ball.fallImmunityTicks, 200);
    ball.highFallCounter = 0;
}

void Action(Board& board, Ball& ball, const TriggerHit& hit, const std::string& name)
{
    ForEachTag(name, [&](const char* tag, const char* value) {
        if (strcasecmp(tag, "ONCE") == 0 && (strcasecmp(value, "TRUE") == 0 || strcasecmp(value, "YES") == 0)) {
            if (ball.triggeredParts.Remove(hit.part)) {
                ball.triggeredParts.Add(hit.part);
                return false;
            }
            ball.triggeredParts.Add(hit.part);
        } else if (strcasecmp(tag, "SCORE") == 0) {
            float points = board.host->ScaleScore(float(std::atof(value)));
            if (PlayerRecord* record = board.RecordOf(ball.playerNumber))
                record->score += points;
            char text[24];
            std::snprintf(text, sizeof text, "+%d", int(points));
            ball.SetPopupText(text);
        }
        return true;
    });
}

void Trajectory(Board&, Ball& ball, const TriggerHit&, const std::string& name)
{
    Vector v;
    ForEachTag(name, [&](const char* tag, const char* value) {
        float number = float(std::atof(value));
        if (strcasecmp(tag, "X") == 0) v.x = number;
        else if (strcasecmp(tag, "Y") == 0) v.y = number;
        else if (strcasecmp(tag, "Z") == 0) v.z = number;
        return true;
    });
    ball.body->velocity = v;
}

void NoControl(Board&, Ball& ball, const TriggerHit&, const std::string&) { ball.noControlTicks = 10; }

void Water(Board&, Ball& ball, const TriggerHit&, const std::string&)
{
    ball.inWater = true;
    ball.waterTicks = 10;
}

void TarPit(Board&, Ball& ball, const TriggerHit&, const std::string&)
{
    ball.stuck = true;
    ball.reports = false;
}

void DropIn(Board&, Ball& ball, const TriggerHit&, const std::string&)
{
    if (ball.body->velocity.Length() <= 2.0f || ball.triggerTimers[Ball::DropInTimer] >= 1)
        return;
    ball.triggerTimers[Ball::DropInTimer] = 50;
    SetAtLeast(ball.fallImmunityTicks, 200);
    ball.highFallCounter = 0;
}

void PipeBonk(Board&, Ball& ball, const TriggerHit&, const std::string&)
{
    if (ball.triggerTimers[Ball::PipeBonkTimer] >= 1)
        return;
    ball.triggerTimers[Ball::PipeBonkTimer] = 10;
    SetAtLeast(ball.fallImmunityTicks, 100);
    ball.highFallCounter = 0;
}

void PopOut(Board&, Ball& ball, const TriggerHit&, const std::string&)
{
    if (ball.triggerTimers[Ball::PopOutTimer] >= 1)
        return;
    ball.triggerTimers[Ball::PopOutTimer] = 50;
    SetAtLeast(ball.fallImmunityTicks, 100);
    ball.highFallCounter = 0;
}

void Zip(Board&, Ball& ball, const TriggerHit&, const std::string&)
{
    if (ball.triggerTimers[Ball::ZipTimer] < 1)
        ball.triggerTimers[Ball::ZipTimer] = 50;
}

struct TriggerReaction {
    const char* key;
    Match match;
    Reaction reaction;
};

// The base board's reactions, tested in this order. The goal is handled by the board itself.
const TriggerReaction kReactions[] = {
    {"E:NODIZZY", Match::Prefix, NoDizzy},
    {"E:SAFESWITCH", Match::Prefix, SafeSwitch},
    {"E:LIMIT", Match::Exact, Limit},
    {"E:BREAK", Match::Exact, BreakBall},
    {"E:JUMP", Match::Exact, Jump},
    {"E:ACTION", Match::Prefix, Action},
    {"E:TRAJECTORY", Match::Prefix, Trajectory},
    {"N:NOCONTROL", Match::Exact, NoControl},
    {"N:WATER", Match::Exact, Water},
    {"N:TARPIT", Match::Exact, TarPit},
    {"DROPIN", Match::Tail, DropIn},
    {"PIPEBONK", Match::Tail, PipeBonk},
    {"POPOUT", Match::Tail, PopOut},
    {"ZIP", Match::Tail, Zip},
};

} // namespace

namespace {

// The countdown pictures by countdown index, with their drawn sizes at full scale.
struct CountdownPicture {
    Sprite* GlobalResources::*sprite;
    float width;
    float height;
};
const CountdownPicture kCountdownPictures[3] = {
    {&GlobalResources::readyTextSprite, 341.0f, 149.0f},
    {&GlobalResources::setTextSprite, 307.0f, 166.0f},
    {&GlobalResources::goTextSprite, 353.0f, 216.0f},
};
constexpr int kGoJitter = 25;   // -24..24
constexpr float kTargetFontScale = 4.0f / 9.0f;

} // namespace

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
    width = kVirtualWidth;
    height = kVirtualHeight;
    raceStarted = host->practice;
    for (PlayerRecord* record : host->players) {
        if (!record)
            continue;
        record->stopped = false;
        record->won = false;
        if (host->untimed || host->firstRaceOfTournament)
            record->brokenBalls = 0;
        record->dizziedBalls = 0;
        if (!record->inactive) {
            players.Add(record);
            record->finishState = Racing;
            ++playerCount;
        }
    }
    if (host->app && host->app->soundSystem) {
        host->app->soundSystem->nearDistance = 500.0f;
        host->app->soundSystem->farDistance = 1500.0f;
    }
}

Board::~Board()
{
    // The records outlive the board; their balls do not.
    for (int i = 0; i < players.Count(); ++i)
        static_cast<PlayerRecord*>(players.Get(i))->ball = nullptr;
    delete ghostBall;
    // The colliders are children of the level collision mesh; take them back before deleting.
    if (levelCollision) {
        auto& children = levelCollision->children;
        for (auto& child : children) {
            if (colliders.Remove(child.get()))
                delete child.release();
        }
        children.erase(std::remove(children.begin(), children.end(), nullptr), children.end());
    }
    for (int i = 0; i < attachedObjects.Count(); ++i)
        delete static_cast<MeshWorld*>(attachedObjects.Get(i));
    for (int i = 0; i < popups.Count(); ++i)
        delete static_cast<Popup*>(popups.Get(i));
    delete levelCollision;
    delete levelWorld;
    for (List* list : {&balls, &extraBalls}) {
        for (int i = 0; i < list->Count(); ++i)
            delete static_cast<Ball*>(list->Get(i));
    }
    delete clothFlag;
    effects.DeleteAll();
}

PlayerRecord* Board::RecordOf(int playerNumber) const
{
    for (int i = 0; i < players.Count(); ++i) {
        auto* record = static_cast<PlayerRecord*>(players.Get(i));
        if (record->number == playerNumber)
            return record;
    }
    return nullptr;
}

bool Board::TournamentRace() const { return !host->practice && !host->untimed; }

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
    int race = std::clamp(host->raceIndex, 0, 12);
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
        if (!host->twoPlayerGame) {
            cameraLocus = levelWorld->FindPath("CAMERALOCUS");
            locusFollower.path = cameraLocus;
        }
    }
    cursor = platform::Cursor::Blank;
    if (graphics) {
        float f = graphics->viewDistanceScale;
        float farDistance = f * 2.0f * 1100.0f + 1900.0f;
        graphics->fogEnabled = true;
        if (graphics->device)
            graphics->device->SetRenderState(platform::RenderState::FogEnable, 1);
        graphics->SetProjection(20.0f, farDistance);
        graphics->SetFog(f * 1000.0f + 1000.0f, farDistance);
    }
    locusFollower.Reset();
    if (host->practice) {
        std::string song = std::string(songName) + " - No Intro";
        host->PlaySong(song.c_str(), true, 4.0f);
    } else {
        host->PlaySong(songName, true, 2.0f);
    }
    // Started without a tournament to hand over the race time, a timed race takes its limit.
    if (TournamentRace()) {
        for (int i = 0; i < players.Count(); ++i) {
            auto* record = static_cast<PlayerRecord*>(players.Get(i));
            if (record->clock == 0 && record->bonusTime == 0)
                record->bonusTime = raceData.timeLimit;
        }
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

void Board::AimCamera(Ball* ball, bool useLocus)
{
    if (!camera || !ball)
        return;
    Vector target = ball->followPoint + cameraOffset;
    if (cameraLocus && useLocus) {
        Vector pulled = CameraLocusPull(locusFollower.Position(), target);
        ball->UpdateCameraTarget(pulled.x, pulled.y, pulled.z);
        target = ball->cameraTarget;
    }
    if (ball->shakeTicks > 0) {
        Random& random = GlobalObjects::TheRandom();
        target.z += float(random.Get(50, true));
        target.y += float(random.Get(50, true));
        target.x += float(random.Get(50, true));
    }
    camera->SetTarget(target.x, target.y, target.z);
    float h = cameraHeading * GlobalObjects::TheMathHelper().pi / 180.0f;
    camera->SetDirection(Vector(std::sin(h), 0.9f, std::cos(h)), cameraDistance);
    if (app && app->graphics)
        app->graphics->SetCamera(camera.get());
}

void Board::Update()
{
    ++tickCount;
    auto* first = static_cast<PlayerRecord*>(players.Get(0));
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
    if (playerCount == 1 && cameraLocus && first && first->ball)
        locusFollower.Track(first->ball->followPoint.x, first->ball->followPoint.y, first->ball->followPoint.z);

    blinkFast.Advance();
    blinkSlow.Advance();
    if (!raceStarted ? introScroll > 0 : introScroll > -800)
        introScroll -= 10;

    int slot = popups.NextCursor();
    for (void* item = popups.First(slot); item; item = popups.Next(slot)) {
        auto* popup = static_cast<Popup*>(item);
        popup->Update();
        if (popup->done) {
            popups.Remove(popup);
            delete popup;
        }
    }

    if (playerCount == 1 && first && first->ball && first->ball->frozen)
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
        if (!static_cast<MeshWorld*>(item)->Update())
            levelObjects.Remove(item);
    }
    fade = std::max(fade - 0.02f, 0.0f);

    if (tickCount == kBonusPopupTick) {
        for (int i = 0; i < players.Count(); ++i) {
            auto* record = static_cast<PlayerRecord*>(players.Get(i));
            if (record->bonusTime != 0)
                ShowResultPopup(BonusTimePopup, record);
        }
    }

    if (!raceStarted && activePopupCount == 0 && tickCount > kBonusPopupTick) {
        for (int step = 0; step < 3 && !raceStarted; ++step) {
            countdownPhase += 0.01f;
            if (countdownIndex == 2 && countdownPhase >= 2.0f && whistlePending) {
                if (host->resources->soundWhistle)
                    host->resources->soundWhistle->Play(1.0f);
                whistlePending = false;
            }
            if (countdownPhase > (countdownIndex == 2 ? 5.0f : 3.0f)) {
                ++countdownIndex;
                countdownPhase = 0.0f;
                if (countdownIndex > 2)
                    raceStarted = true;
            }
        }
    }
    if (raceStarted)
        TickClocks();
}

void Board::ShowResultPopup(PopupKind kind, PlayerRecord* record)
{
    // Without the result panels the race time goes straight onto the clock.
    if (kind == BonusTimePopup && record) {
        record->clock += record->bonusTime;
        record->bonusTime = 0;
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
        if (--record->clock < 0 && record->bonusTime <= 0) {
            record->clock = 0;
            record->stopped = true;
            if (record->ball)
                record->ball->frozen = true;
            if (app && app->soundSystem)
                app->soundSystem->StopAll();
            noPause = true;
            ShowResultPopup(GameOverPopup, record);
            host->PlaySong("Game Over", true, 0.0f);
        }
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
        if ((ball->HasPlayer() && !ball->fadingOut) || (respawnAnyInArena && host->arenaMode)) {
            ball->Respawn();
        } else {
            list.Remove(ball);
            delete ball;
        }
    }
}

void Board::UpdateBalls()
{
    UpdateBallList(balls, true);
    UpdateBallList(extraBalls, false);
}

void Board::UpdatePlayerFinish(PlayerRecord* record)
{
    switch (record->finishState) {
    case GoalReached:
        record->finishTimer = kFinishWaitTicks;
        record->finishState = FinishWait;
        break;
    case FinishWait:
        if (--record->finishTimer <= 0)
            record->finishState = ShowResult;
        break;
    case ShowResult:
        record->finishState = WaitPopups;
        if (host->partyMode && host->untimed) {
            for (int n = 0; n < 2; ++n) {
                if (PlayerRecord* other = RecordOf(n))
                    other->stopped = true;
            }
            if (record->won)
                ShowResultPopup(FinishBannerPopup, record);
        } else if (host->untimed) {
            ShowResultPopup(TimeTrialResultPopup, record);
        } else if (!host->practice) {
            ShowResultPopup(playerCount == 1 ? RaceCompletePopup : FinishBannerPopup, record);
        }
        break;
    case WaitPopups:
        if (activePopupCount == 0)
            record->finishState = FinishDone;
        break;
    default:
        break;
    }
}

void Board::UpdateRaceEnd()
{
    bool over = players.Count() > 0;
    for (int i = 0; i < players.Count(); ++i) {
        auto* record = static_cast<PlayerRecord*>(players.Get(i));
        if (record->stopped)
            UpdatePlayerFinish(record);
        if (!record->stopped || record->finishState != FinishDone)
            over = false;
    }
    if (!over)
        return;

    auto deletePopups = [this] {
        for (int i = 0; i < popups.Count(); ++i)
            delete static_cast<Popup*>(popups.Get(i));
        while (popups.Count() > 0)
            popups.Remove(popups.Get(0));
    };
    if (finalRace && TournamentRace()) {
        paused = true;
        deletePopups();
        host->OnRaceOver(this);
        return;
    }
    fade += 0.025f;
    if (host->practice)
        fade += 0.01f;
    if (fade < 1.0f)
        return;
    deletePopups();
    for (PlayerRecord* record : host->players) {
        if (record)
            record->bonusTime = record->clock;
    }
    host->OnRaceOver(this);
}

void Board::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (!ball || !hit.part)
        return;
    const std::string& partName = hit.part->name;
    for (const TriggerReaction& row : kReactions) {
        if (Matches(partName, row.key, row.match))
            row.reaction(*this, *ball, hit, partName);
    }
    if (partName == "N:GOAL" && !ball->frozen && ball->reports)
        GoalReaction(ball);
}

void Board::GoalReaction(Ball* ball)
{
    if (!goalReached) {
        host->SetBreadcrumb("Reach Goal 1");
        host->PlaySong("Goal!", true, 0.0f);
        goalReached = true;
        host->SetBreadcrumb("Reach Goal 2");
    }
    host->SetBreadcrumb("Reach Goal 3");
    PlayerRecord* record = RecordOf(ball->playerNumber);
    if (record) {
        if (!record->stopped)
            record->finishState = GoalReached;
        record->stopped = true;
    }
    host->SetBreadcrumb("Reach Goal 4");
    host->SetBreadcrumb("Reach Goal 5");
    host->SetBreadcrumb("Reach Goal 6");
    if (record && (ball->playerNumber == 0 || ball->playerNumber == 1)) {
        PlayerRecord* other = RecordOf(1 - ball->playerNumber);
        if (!other || !other->won)
            record->won = true;
    }
    host->SetBreadcrumb("Update");
}

Vector Board::GetPlayerInput(int playerNumber)
{
    Graphics* graphics = app ? app->graphics : nullptr;
    int first = 0, last = BoardHost::kPlayerCount - 1;
    if (host->partyMode && playerNumber >= 0 && playerNumber < BoardHost::kPlayerCount)
        first = last = std::clamp(host->controllerChoice[playerNumber], 0, BoardHost::kPlayerCount - 1);

    Controller* winner = nullptr;
    float bestLength = 0.0f, wx = 0.0f, wy = 0.0f;
    for (int i = first; i <= last; ++i) {
        Controller* controller = host->controllers[i];
        if (!controller)
            continue;
        float dx = 0.0f, dy = 0.0f;
        controller->GetDirection(&dx, &dy);
        if (dx == 0.0f && dy == 0.0f)
            continue;
        float length = std::sqrt(dx * dx + dy * dy);
        if (!winner || length > bestLength) {
            winner = controller;
            bestLength = length;
            wx = dx;
            wy = dy;
        }
    }
    if (!winner || !graphics)
        return Vector();
    bool mouse = winner->type == Controller::MouseType;
    float s = mouse ? 1.0f : 10.0f;
    float k = mouse ? 0.1f + 0.16f * host->mouseSensitivity : 0.12f;
    int cx = app->windowWidth / 2, cy = app->windowHeight / 2;
    Vector m = graphics->ScreenToPlane(float(cx), float(cy));
    Vector p = graphics->ScreenToPlane(float(int(float(cx) + s * wx)), float(int(float(cy) + s * wy)));
    Vector d = p - m;
    if (d.Length() > 0.0f)
        d.Normalize();
    return d * k;
}

void Board::ControlBall(PlayerRecord* record)
{
    Ball* ball = record ? record->ball : nullptr;
    if (!raceStarted || !ball || record->stopped)
        return;
    Graphics* graphics = app ? app->graphics : nullptr;
    if (host->arenaMode) {
        if (graphics)
            graphics->SetCamera(camera.get());
    } else {
        AimCamera(ball, false);
    }
    if (graphics) {
        Matrix world;
        world.Translate(ball->position.x, ball->position.y, ball->position.z);
        graphics->SetWorld(&world);
        const Vector& b = ball->position;
        switch (ball->gravityMode) {
        case 1: graphics->SetPickPlane({b.x, 0, 0}, {b.x, 0, 1}, {b.x, 1, 1}); break;
        case 2: graphics->SetPickPlane({0, 0, b.z}, {1, 0, b.z}, {1, 1, b.z}); break;
        default: graphics->SetPickPlane({0, b.y, 0}, {0, b.y, 1}, {1, b.y, 1}); break;
        }
    }
    Vector v = GetPlayerInput(record->number);
    if (ball->gravityMode == 2)
        v = -v;
    ball->Push(v, ball->strength);
    if ((v.x != 0.0f || v.y != 0.0f || v.z != 0.0f) && ball->respawnHold && !ball->fadingIn) {
        ball->respawnHold = false;
        ball->body->velocity = Vector();
    }
}

void Board::SetupLevel()
{
    SoundSystem* sounds = app ? app->soundSystem : nullptr;
    if (sounds)
        sounds->listenerCount = playerCount;
    Random& random = GlobalObjects::TheRandom();
    int startGroup = std::min(playerCount, 2);
    for (int k = 1; k <= players.Count(); ++k) {
        auto* record = static_cast<PlayerRecord*>(players.Get(k - 1));
        char markerName[32];
        std::snprintf(markerName, sizeof markerName, "START%d-%d", startGroup,
                      host->arenaMode ? record->number + 1 : k);
        Vector start = levelWorld ? levelWorld->FindMarker(markerName) : Vector();
        if (playerCount == 1 && levelWorld) {
            if (host->raceIndex == 5 || host->raceIndex == 10 || host->raceIndex == 12)
                start = levelWorld->FindMarker(random.Get(2) == 1 ? "START2-2" : "START2-1");
            bool found = false;
            Vector debug = levelWorld->FindMarker("START-DEBUG", &found);
            if (found && debug != Vector())
                start = debug;
        }
        auto* ball = new Ball(this);
        ball->Init();
        ball->SetTint(playerColours[std::clamp(record->number, 0, 3)]);
        ball->position = start + Vector(0.0f, kBallRadius, 0.0f);
        ball->transform.SetPosition(ball->position.x, ball->position.y, ball->position.z, false);
        ball->followPoint = ball->position;
        ball->startMarker = start;
        ball->lastGround = ball->position;
        ball->playerNumber = record->number;
        ball->response = 0.5f;
        ball->bounce = 0.1f;
        ball->radius = kBallRadius;
        ball->strength = 1.05f;
        ball->speedCap = 5.0f;
        ball->snapFollow = true;
        ball->cameraTargetSet = false;
        balls.Add(ball);
        record->ball = ball;
    }
    if (levelWorld) {
        for (auto& marker : levelWorld->data->markers) {
            if (StartsWith(marker->name, "SAFESPOT") || StartsWith(marker->name, "SAFEPOS"))
                safeSpots.Add(marker.get());
        }
    }
    if (host->difficulty != BoardHost::Pipsqueak || host->arenaMode) {
        PlaceBadBalls();
        PlaceMouseTraps();
    }
    PlaceSecrets();
    PlaceFlags();
    PlaceSigns();
    PlaceMarkerObjects();
}

void Board::PlaceFlags()
{
    if (!levelWorld)
        return;
    for (auto& marker : levelWorld->data->markers) {
        bool small = StartsWith(marker->name, "SMALLFLAG");
        if (!small && !StartsWith(marker->name, "FLAG"))
            continue;
        if (!clothFlag)
            clothFlag = new ClothFlag(app ? app->graphics : nullptr);
        flagMarkers.Add(marker.get());
        if (small) {
            for (float& s : marker->scale)
                s *= 0.5f;
        }
    }
}

void Board::CreateMarkerObject(const char* markerName, MeshWorld** object, MeshCollision** collider,
                               MeshMarker* marker)
{
    (void)markerName;
    (void)marker;
    *object = nullptr;
    *collider = nullptr;
}

void Board::PlaceMarkerObjects()
{
    if (!levelWorld)
        return;
    for (auto& marker : levelWorld->data->markers) {
        MeshWorld* object = nullptr;
        MeshCollision* collider = nullptr;
        CreateMarkerObject(marker->name.c_str(), &object, &collider, marker.get());
        if (object) {
            object->ResetTransform();
            Matrix placement;
            placement.RotateY(360.0f - marker->rotation[1]);
            placement.Translate(marker->position[0], marker->position[1], marker->position[2]);
            object->MultiplyTransform(placement);
            attachedObjects.Add(object);
            levelWorld->data->attachedObjects.push_back(object);
        }
        if (collider && levelCollision) {
            colliders.Add(collider);
            levelCollision->children.emplace_back(collider);
            levelCollision->hasChildren = true;
        }
    }
}

void Board::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    auto drawView = [&](Ball* ball) {
        viewBall = ball;
        if (ball)
            AimCamera(ball, true);
        else if (camera)
            graphics->SetCamera(camera.get());
        DrawProps(graphics);
        DrawBalls(graphics);
        DrawWorld(graphics);
    };
    if (playerCount == 2) {
        for (int i = 0; i < 2; ++i) {
            graphics->SetSplitViewport(0, i == 0 ? -1 : 1);
            drawView(static_cast<PlayerRecord*>(players.Get(i))->ball);
        }
    } else {
        graphics->SetSplitViewport(0, 0);
        Ball* ball = playerCount >= 1 ? static_cast<PlayerRecord*>(players.Get(0))->ball : nullptr;
        if (ball && app && app->soundSystem)
            app->soundSystem->listeners[0] = ball->position;
        drawView(ball);
    }
    graphics->SetSplitViewport(0, 0);
    DrawClock(graphics);
    DrawHud(graphics);
}

void Board::DrawProps(Graphics* graphics)
{
    if (levelWorld)
        levelWorld->Draw(true, 1);
    if (clothFlag) {
        for (int i = 0; i < flagMarkers.Count(); ++i) {
            auto* marker = static_cast<MeshMarker*>(flagMarkers.Get(i));
            Matrix placement;
            placement.Scale(marker->scale[0], marker->scale[1], marker->scale[2]);
            placement.RotateY(360.0f - marker->rotation[1]);
            placement.RotateZ(-marker->rotation[0]);
            placement.Translate(marker->position[0], marker->position[1], marker->position[2]);
            clothFlag->Draw(&placement, marker->hasMaterial ? marker->material.get() : nullptr);
        }
    }
    effects.Draw(graphics);
}

void Board::DrawBalls(Graphics* graphics)
{
    while (drawList.Count() > 0)
        drawList.Remove(drawList.Get(0));
    for (List* list : {&balls, &extraBalls}) {
        for (int i = 0; i < list->Count(); ++i) {
            auto* ball = static_cast<Ball*>(list->Get(i));
            if (drawList.Count() == 0) {
                drawList.SetKeyPosition(int(reinterpret_cast<char*>(&ball->sortKey) - reinterpret_cast<char*>(ball)));
                drawList.SetKeyWidth(8);
                drawList.SetSortMode(List::Descending);
            }
            drawList.InsertSorted(ball);
        }
    }
    graphics->SetDepthWrite(false);
    for (List* list : {&balls, &extraBalls}) {
        for (int i = 0; i < list->Count(); ++i)
            static_cast<Ball*>(list->Get(i))->DrawShadow(graphics);
    }
    graphics->SetDepthWrite(true);
    for (int i = 0; i < drawList.Count(); ++i)
        static_cast<Ball*>(drawList.Get(i))->Draw(graphics);
    if (levelWorld && !levelWorld->deferredOverlay.empty()) {
        for (List* list : {&balls, &extraBalls}) {
            for (int i = 0; i < list->Count(); ++i)
                static_cast<Ball*>(list->Get(i))->DrawDepth(graphics);
        }
    }
}

void Board::DrawWorld(Graphics* graphics)
{
    graphics->SetWorld(nullptr);
    if (levelWorld)
        levelWorld->DrawOverlays();
    graphics->SetWorld(nullptr);
    for (int i = 0; i < drawList.Count(); ++i)
        static_cast<Ball*>(drawList.Get(i))->DrawPopup(graphics);
}

void Board::DrawClock(Graphics* graphics)
{
    if (viewBall) {
        PlayerRecord* record = RecordOf(viewBall->playerNumber);
        float w = app ? graphics->viewportWidth / app->mouseScaleX : kVirtualWidth;
        const Color black(0.0f, 0.0f, 0.0f, 1.0f);
        if (host->partyMode && host->untimed) {
            graphics->FillRect(399, 0, 2, 600, black);
        } else if (record) {
            const GlobalResources* res = host->resources;
            if (res->timerBlotSprite)
                res->timerBlotSprite->DrawStretched(Rect(w / 2 - 88, 10, 180, 105),
                                                    Color(raceColour.r, raceColour.g, raceColour.b, hudAlpha));
            Color colour(1.0f, 1.0f, 1.0f, hudAlpha);
            if (TournamentRace() && (record->clock < 600 || (record->clock < 1100 && blinkSlow.on)))
                colour = Color(1.0f, 0.0f, 0.0f, hudAlpha);
            char text[24];
            std::snprintf(text, sizeof text, "%d", record->clock / 100);
            if (res->fontShowcard72)
                res->fontShowcard72->DrawShadowedRight(text, w / 2 + 38, 0, 5, 5, colour, black);
            std::snprintf(text, sizeof text, ".%.1d", record->clock / 10 % 10);
            if (res->fontShowcard28)
                res->fontShowcard28->DrawShadowed(text, w / 2 + 38, 57, 5, 5, colour, black);
        }
    }
    for (int i = 0; i < popups.Count(); ++i)
        static_cast<Popup*>(popups.Get(i))->Draw(graphics);
}

void Board::DrawHud(Graphics* graphics)
{
    if (introScroll >= -799 && !host->practice) {
        graphics->FillRect(-2 * introScroll, 135, 800, 45, Color(1.0f, 1.0f, 0.0f, 0.75f));
        if (host->resources->fontShowcard28)
            host->resources->fontShowcard28->DrawShadowedCentered(titleText, float(introScroll + 400), 130, 5, 5,
                                                       Color(1, 1, 1, 1), Color(0, 0, 0, 1));
    }
    if (!raceStarted && countdownIndex >= 0 && countdownIndex < 3) {
        const CountdownPicture& shown = kCountdownPictures[countdownIndex];
        if (Sprite* picture = host->resources->*shown.sprite) {
            float x = 400.0f, y = 480.0f;
            if (countdownIndex == 2 && countdownPhase > 2.0f) {
                Random& random = GlobalObjects::TheRandom();
                x += float(random.Get(kGoJitter, true));
                y += float(random.Get(kGoJitter, true));
            }
            float scale = std::min(countdownPhase, 1.0f);
            float w = shown.width * scale, h = shown.height * scale;
            picture->DrawStretched(Rect(x - w / 2, y - h / 2, w, h), Color(1.0f, 1.0f, 1.0f, 1.0f));
        }
    }
    if (viewBall)
        DrawScores();
    float veil = std::min(fade, 1.0f);
    if (veil > 0.0f)
        graphics->FillRect(0, 0, int(kVirtualWidth), int(kVirtualHeight), Color(1.0f, 1.0f, 1.0f, veil));
}

void Board::DrawScores()
{
    const GlobalResources* res = host->resources;
    const Color black(0.0f, 0.0f, 0.0f, 1.0f), white(1.0f, 1.0f, 1.0f, 1.0f);
    char text[24];
    if (TournamentRace()) {
        Font* font = res->fontShowcard14;
        if (!font)
            return;
        const Color label(0.9f, 0.9f, 1.0f, 1.0f);
        PlayerRecord* first = RecordOf(0);
        font->DrawShadowed("Score", 5, 0, 3, 3, label, black);
        std::snprintf(text, sizeof text, "%.6d", first ? int(first->score) : 0);
        font->DrawShadowed(text, 5, 18, 3, 3, white, black);
        PlayerRecord* second = RecordOf(1);
        if (second && !second->inactive) {
            font->DrawShadowedRight("Player 2", 795, 0, 3, 3, label, black);
            std::snprintf(text, sizeof text, "%.6d", int(second->score));
            font->DrawShadowedRight(text, 795, 18, 3, 3, white, black);
        }
    } else if (host->untimed && !host->partyMode) {
        if (res->timerBlotSprite)
            res->timerBlotSprite->DrawStretched(Rect(460, 17, 80, 46.67f),
                                                Color(raceColour.r, raceColour.g, raceColour.b, hudAlpha));
        if (Font* big = res->fontShowcard72) {
            big->scale = kTargetFontScale;
            std::snprintf(text, sizeof text, "%d", targetTime / 100);
            big->DrawShadowedRight(text, 523, 10, 5, 5, white, black);
            big->scale = 1.0f;
        }
        if (Font* small = res->fontShowcard28) {
            small->scale = kTargetFontScale;
            std::snprintf(text, sizeof text, ".%.1d", targetTime / 10 % 10);
            small->DrawShadowed(text, 523, 37, 5, 5, white, black);
            small->scale = 1.0f;
        }
        if (Font* font = res->fontShowcard14) {
            Color colour = tickCount % 50 > 24 ? Color(1.0f, 0.75f, 0.75f, 1.0f) : white;
            font->DrawShadowedCentered("Target:", 500, -1, 2, 2, colour, black);
        }
    }
}
