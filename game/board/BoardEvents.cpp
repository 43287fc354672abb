/*
 * Turns a ball's touch on a named mesh part into game effects, and carries a player's finish
 * through to the end of the race. OnBallEvent compares the part's name with a table and runs the
 * reaction of each row that matches; the reactions change the ball, its player's record, the board
 * or the host. The goal reaction stops the player's record, and from then on UpdateRaceEnd moves
 * that record one state per call through a wait, a result popup and the closing of popups. Once
 * every listed player is done, it opens the winner screen or fades the race out and tells the
 * host.
 */
#include "game/board/Board.h"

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
#include "engine/core/Random.h"
#include "engine/core/XmlElement.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/Texture.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/board/FinishBannerPopup.h"
#include "game/board/NameMatch.h"
#include "game/board/PlayerRecord.h"
#include "game/board/RaceCompletePopup.h"
#include "game/board/TimeTrialResultPopup.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

// What the trigger parts a ball touches do, the finish of a player and the end of a race.

namespace {

// Races 4 to 12 map to slots 0 to 8 of arenaUnlocked, so these two bounds must stay in step with
// BoardHost::kUnlockCount.
constexpr int kFirstArenaRace = 4;
constexpr int kLastArenaRace = 12;
// Added on each call once the race is over: about 40 calls take the fade from 0 to 1. With the
// practice extra it is 0.035 a call, which needs 29.
constexpr float kRaceEndFade = 0.025f;
constexpr float kPracticeExtraFade = 0.01f;
constexpr float kMusicFadeSeconds = 2.0f;
constexpr float kTrapFlingSpeed = 20.0f;
constexpr float kTrapFlingHeight = 15.0f;
constexpr int kPartyWinPoints = 4;   // arena points for winning a party race

bool SameText(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

void Play(Sound* sound, float volume)
{
    if (sound)
        sound->Play(volume);
}

float DistanceVolume(const Board& board, const Vector& at)
{
    SoundSystem* sounds = board.app ? board.app->soundSystem : nullptr;
    // Without an app or a sound system there is no distance to judge by, so the volume falls back
    // to full.
    return sounds ? sounds->DistanceVolume(at.x, at.y, at.z) : 1.0f;
}

// Points a texture that level meshes use by file name at another one's picture.
void ShowPicture(Texture* shown, const Texture* picture)
{
    // The shown texture's own handle is overwritten, so going back to the former picture needs
    // another texture that still holds it. A missing texture on either side leaves the picture as
    // it was.
    if (shown && picture)
        shown->deviceTexture = picture->deviceTexture;
}

} // namespace

// The base board's trigger reactions, one row per trigger, each tested in table order.
struct Board::TriggerTable {
    using Reaction = void (*)(Board& board, Ball& ball, const TriggerHit& hit, const std::string& name);
    struct Row {
        const char* key;
        Match match;
        Reaction reaction;
    };

    static void Secret(Board& board, Ball&, const TriggerHit& hit, const std::string&) { board.MarkSecretFound(hit); }
    static void UnlockSecret(Board& board, Ball&, const TriggerHit&, const std::string&) { board.UnlockArena(); }

    static void NoDizzy(Board&, Ball& ball, const TriggerHit&, const std::string& name)
    {
        ForEachTag(name, [&](const char* tag, const char* value) {
            if (SameText(tag, "TIME"))
                ball.GrantFallImmunity(std::atoi(value));
            return true;
        });
    }

    static void SafeSwitch(Board&, Ball& ball, const TriggerHit&, const std::string& name)
    {
        // The kept text starts at the bracket itself: "E:SAFESWITCH(12)" gives "(12)", and
        // "(ABCDEFGHIJKL)" is cut to "(ABCDEFGHIJ". A name without a bracket clears the tag the
        // ball had before.
        size_t open = name.find('(');
        ball.safeTag = open == std::string::npos ? std::string() : name.substr(open, kSafeTagChars);
    }

    static void Limit(Board& board, Ball& ball, const TriggerHit&, const std::string&)
    {
        // Clearing reports also makes the Goal reaction ignore this ball, so a ball that has gone
        // over the limit can't finish afterwards.
        ball.reports = false;
        ball.primedToBreak = true;
        if (board.host->arenaMode && ball.HasPlayer())
            board.ScoreArenaFall(&ball);
    }

    static void Break(Board&, Ball& ball, const TriggerHit&, const std::string&) { ball.Break(); }

    static void Jump(Board& board, Ball& ball, const TriggerHit&, const std::string&)
    {
        // The timer holds back repeats: while it is 1 or more, further touches do nothing, so a
        // ball that stays on the part doesn't restart the sound and the effects on each touch.
        // DropIn, PipeBonk, PopOut and Zip use their own timers in the same way.
        if (ball.triggerTimers[Ball::JumpTimer] >= 1)
            return;
        Play(board.host->resources->soundFwing, DistanceVolume(board, ball.position));
        ball.triggerTimers[Ball::JumpTimer] = 10;
        ball.noControlTicks = 10;
        ball.gravityFactor = 0.002f;
        ball.gravityFactorTicks = 1;
        ball.GrantFallImmunity(200);
    }

    static void Action(Board& board, Ball& ball, const TriggerHit& hit, const std::string& name)
    {
        // Tags act in the order ForEachTag hands them over, so ONCE has to stand before SCORE in
        // the name to guard it.
        ForEachTag(name, [&](const char* tag, const char* value) {
            if (SameText(tag, "ONCE") && (SameText(value, "TRUE") || SameText(value, "YES"))) {
                // The list belongs to the ball, so ONCE means once per ball: another ball can
                // still set off the same part.
                for (int i = 0; i < ball.triggeredParts.Count(); ++i) {
                    if (ball.triggeredParts.Get(i) == hit.part)
                        return false;
                }
                ball.triggeredParts.Add(hit.part);
            } else if (SameText(tag, "SCORE")) {
                // The scaled value goes to the record, while the popup drops the fraction: 25
                // points at a scale of 0.5 are 12.5 and show as "+12".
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

    static void Trajectory(Board&, Ball& ball, const TriggerHit&, const std::string& name)
    {
        Vector v;
        ForEachTag(name, [&](const char* tag, const char* value) {
            float number = float(std::atof(value));
            if (SameText(tag, "X"))
                v.x = number;
            else if (SameText(tag, "Y"))
                v.y = number;
            else if (SameText(tag, "Z"))
                v.z = number;
            return true;
        });
        // Replaces the whole velocity instead of adding to it, so the ball leaves the same way
        // however it came in.
        ball.body->velocity = v;
    }

    static void NoControl(Board&, Ball& ball, const TriggerHit&, const std::string&) { ball.noControlTicks = 10; }

    static void Water(Board&, Ball& ball, const TriggerHit&, const std::string&)
    {
        // A renewed touch sets the count back to 10 rather than adding to it.
        ball.inWater = true;
        ball.waterTicks = 10;
    }

    static void TarPit(Board& board, Ball& ball, const TriggerHit&, const std::string&)
    {
        // Must be tested before stuck is set below: the entry height and the sound belong to the
        // first touch only, and later touches while stuck must not move the height.
        if (!ball.stuck) {
            ball.tarEntryHeight = ball.position.y;
            Play(board.host->resources->soundGluestuck, DistanceVolume(board, ball.position));
        }
        ball.stuck = true;
        ball.reports = false;
    }

    static void DropIn(Board& board, Ball& ball, const TriggerHit&, const std::string&)
    {
        // A ball moving at a speed of 2 or less gets no sound and no immunity, and leaves the
        // timer untouched.
        if (ball.body->velocity.Length() <= 2.0f || ball.triggerTimers[Ball::DropInTimer] >= 1)
            return;
        Play(board.host->resources->soundDropin, 1.0f);
        ball.triggerTimers[Ball::DropInTimer] = 50;
        ball.GrantFallImmunity(200);
    }

    static void PipeBonk(Board& board, Ball& ball, const TriggerHit&, const std::string&)
    {
        if (ball.triggerTimers[Ball::PipeBonkTimer] >= 1)
            return;
        const GlobalResources* res = board.host->resources;
        Sound* const bumps[] = {res->soundPipebump1, res->soundPipebump2, res->soundPipebump3};
        Random& random = GlobalObjects::TheRandom();
        Sound* bump = bumps[random.Get(3)];
        // The cast comes before the division, which would otherwise drop the fraction. A draw of 2
        // gives 0.4 + 0.25 = 0.65, which then scales the distance volume.
        float loudness = float(random.Get(5)) / 5.0f + 0.25f;
        Play(bump, DistanceVolume(board, ball.position) * loudness);
        ball.triggerTimers[Ball::PipeBonkTimer] = 10;
        ball.GrantFallImmunity(100);
    }

    static void PopOut(Board& board, Ball& ball, const TriggerHit&, const std::string&)
    {
        if (ball.triggerTimers[Ball::PopOutTimer] >= 1)
            return;
        Play(board.host->resources->soundPopout, 1.0f);
        ball.triggerTimers[Ball::PopOutTimer] = 50;
        ball.GrantFallImmunity(100);
    }

    static void Zip(Board& board, Ball& ball, const TriggerHit&, const std::string&)
    {
        if (ball.triggerTimers[Ball::ZipTimer] >= 1)
            return;
        Play(board.host->resources->soundZip, 1.0f);
        ball.triggerTimers[Ball::ZipTimer] = 50;
    }

    static void Goal(Board& board, Ball& ball, const TriggerHit&, const std::string&)
    {
        // A frozen ball, or one whose reports flag TarPit or Limit has cleared, doesn't count as
        // reaching the goal.
        if (!ball.frozen && ball.reports)
            board.GoalReaction(&ball);
    }

    // The ball is flung up and along its way; then the trap springs.
    static void MouseTrap(Board& board, Ball& ball, const TriggerHit& hit, const std::string&)
    {
        Vector& v = ball.body->velocity;
        // The length includes the vertical part, so a falling ball gets less sideways push: (3,
        // -4, 0) has length 5 and becomes (12, 15, 0). A ball at rest has no direction to divide
        // by and goes straight up.
        float speed = v.Length();
        if (speed > 0.0f)
            v = Vector(kTrapFlingSpeed * v.x / speed, kTrapFlingHeight, kTrapFlingSpeed * v.z / speed);
        else
            v = Vector(0.0f, kTrapFlingHeight, 0.0f);
        board.SpringMouseTrap(hit);
    }

    static constexpr int kSafeTagChars = 11;   // what a ball keeps of a safe tag

    static constexpr Row kRows[] = {
        {"N:SECRET", Match::Prefix, Secret},
        {"N:UNLOCKSECRET", Match::Prefix, UnlockSecret},
        {"E:NODIZZY", Match::Prefix, NoDizzy},
        {"E:SAFESWITCH", Match::Prefix, SafeSwitch},
        {"E:LIMIT", Match::Exact, Limit},
        {"E:BREAK", Match::Exact, Break},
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
        {"N:GOAL", Match::ExactWithCase, Goal},
        {"N:MOUSETRAP", Match::ExactWithCase, MouseTrap},
    };
};

void Board::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (!ball || !hit.part)
        return;
    // A reference into the part, not a copy, so no reaction may free the part while the rows are
    // still being tested.
    const std::string& partName = hit.part->name;
    // The loop doesn't stop at a match: a name that fits several rows gets all their reactions, in
    // table order.
    for (const TriggerTable::Row& row : TriggerTable::kRows) {
        if (Matches(partName, row.key, row.match))
            row.reaction(*this, *ball, hit, partName);
    }
}

void Board::GoalReaction(Ball* ball)
{
    // The song and the ghost's best time belong to the first arrival on this board; later touches
    // and a second player skip them and go on to their own record.
    if (!goalReached) {
        host->SetBreadcrumb("Reach Goal 1");
        host->PlaySong("Goal!", true, 0.0f);
        goalReached = true;
        if (TimeTrial() && FirstRecord())
            host->SetGhostBestTime(FirstRecord()->clock);
        host->SetBreadcrumb("Reach Goal 2");
    }
    host->SetBreadcrumb("Reach Goal 3");
    PlayerRecord* record = RecordOf(ball->playerNumber);
    if (record) {
        // The goal part can be touched again after the finish. Setting GoalReached a second time
        // would restart the wait and the popup, so only a record that isn't stopped yet gets it.
        if (!record->stopped)
            record->finishState = GoalReached;
        record->stopped = true;
    }
    host->SetBreadcrumb("Reach Goal 4");
    ShowGoalSigns(true);
    host->SetBreadcrumb("Reach Goal 5");
    host->SetBreadcrumb("Reach Goal 6");
    if (record && (ball->playerNumber == 0 || ball->playerNumber == 1)) {
        // 1 minus the number swaps players 0 and 1. The first of the two through the goal wins,
        // and the second finds won already set on the other; with no other player the win is given
        // at once.
        PlayerRecord* other = host->players[1 - ball->playerNumber];
        if (!other || !other->won)
            record->won = true;
    }
    host->SetBreadcrumb("Update");
}

void Board::ShowGoalSigns(bool lit)
{
    const GlobalResources* res = host->resources;
    if (!res)
        return;
    struct Sign {
        Texture* shown;
        Texture* plain;
        Texture* litPicture;
        Texture* mirrored;
        Texture* litMirrored;
    };
    const Sign signs[] = {
        {res->goalTexture, res->goalPlainTexture, res->goalLitTexture, res->goalMirroredTexture,
         res->goalLitMirroredTexture},
        {res->roundGoalTexture, res->roundGoalPlainTexture, res->roundGoalLitTexture, res->roundGoalMirroredTexture,
         res->roundGoalLitMirroredTexture},
    };
    for (const Sign& sign : signs) {
        // The sign's texture is changed in place, so all meshes that use it change together.
        // Mirror mode needs its own pair of pictures, lit and unlit.
        if (host->mirrorMode)
            ShowPicture(sign.shown, lit ? sign.litMirrored : sign.mirrored);
        else
            ShowPicture(sign.shown, lit ? sign.litPicture : sign.plain);
    }
}

void Board::UnlockArena()
{
    if (host->raceIndex < kFirstArenaRace || host->raceIndex > kLastArenaRace)
        return;
    // A reference into the host's array, so setting it below keeps the unlock beyond this board.
    // The early return stops a second touch from repeating the sound and the text.
    bool& unlocked = host->arenaUnlocked[host->raceIndex - kFirstArenaRace];
    if (unlocked)
        return;
    Play(host->resources->soundUnlock, 1.0f);
    unlocked = true;
    ShowPicture(host->resources->lockTileTexture, host->resources->lockTileUnlockedTexture);
    // Over the ball of the view drawn last, whichever player found it.
    if (viewBall)
        viewBall->SetPopupText("ARENA UNLOCKED!");
}

void Board::ApplyArenaLockTile()
{
    if (host->raceIndex < kFirstArenaRace || host->raceIndex > kLastArenaRace)
        return;
    const GlobalResources* res = host->resources;
    bool unlocked = host->arenaUnlocked[host->raceIndex - kFirstArenaRace];
    // Sets the locked picture explicitly too, because the shared texture keeps whatever an earlier
    // call to ShowPicture gave it.
    ShowPicture(res->lockTileTexture, unlocked ? res->lockTileUnlockedTexture : res->lockTileLockedTexture);
}

void Board::ShowHighScoreScreen() { host->OpenHighScoreScreen(this); }

void Board::UpdatePlayerFinish(PlayerRecord* record)
{
    // Takes at most one step per call, so UpdateRaceEnd has to keep calling it while the record is
    // stopped. The states run GoalReached, FinishWait, ShowResult, WaitPopups, FinishDone.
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
        // Moves on before adding anything, so the popup is created once. Where no popup is added,
        // as in practice, the next call can go straight to FinishDone if no other popup is active.
        record->finishState = WaitPopups;
        if (PartyRace()) {
            // The race ends for both as soon as one is through.
            for (int n = 0; n < 2; ++n) {
                if (PlayerRecord* player = host->players[n])
                    player->stopped = true;
            }
            if (record->won) {
                popups.Add(new FinishBannerPopup(this, record));
                // The number indexes arenaPoints, so one outside 0 to 3 still gets its banner but
                // no points.
                if (record->number >= 0 && record->number < BoardHost::kPlayerCount)
                    host->arenaPoints[record->number] += kPartyWinPoints;
            }
        } else if (host->untimed) {
            popups.Add(new TimeTrialResultPopup(this, record));
        } else if (!host->practice) {
            if (playerCount == 1)
                popups.Add(new RaceCompletePopup(this, record));
            else
                popups.Add(new FinishBannerPopup(this, record));
        }
        break;
    case WaitPopups:
        // The count covers the whole board, so a popup for one player also holds up another player
        // who is waiting here.
        if (activePopupCount == 0)
            record->finishState = FinishDone;
        break;
    default:
        break;
    }
}

void Board::UpdateRaceEnd()
{
    // A board without players starts as not over and therefore never ends by itself.
    bool over = players.Count() > 0;
    for (int i = 0; i < players.Count(); ++i) {
        auto* record = static_cast<PlayerRecord*>(players.Get(i));
        if (record->stopped)
            UpdatePlayerFinish(record);
        // Checked after the update, so a record that reaches FinishDone in this call counts at
        // once. One unfinished player keeps the race going.
        if (!record->stopped || record->finishState != FinishDone)
            over = false;
    }
    if (!over)
        return;

    // A tournament's last race skips the fade and OnRaceOver. The board is paused and its popups
    // are deleted before the winner screen opens.
    if (finalRace && TournamentRace()) {
        paused = true;
        DeletePopups();
        host->OpenWinnerScreen(this);
        return;
    }
    // True only before the first step is added, so the music fade is asked for once and not on
    // every call.
    if (fade == 0.0f)
        host->FadeOutSong(kMusicFadeSeconds);
    fade += kRaceEndFade;
    if (host->practice)
        fade += kPracticeExtraFade;
    if (fade < 1.0f)
        return;
    DeletePopups();
    // Runs after the fade and before OnRaceOver, so the host finds each record's clock already
    // stored as its bonus time and the extra time cleared. Empty player slots are skipped.
    for (PlayerRecord* record : host->players) {
        if (record) {
            record->bonusTime = record->clock;
            record->extraTime = 0;
        }
    }
    host->OnRaceOver(this);
}
