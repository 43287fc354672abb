/*
 * Runs the screen between two tournament races, and the final one after a win. The constructor
 * chooses the menu items for a running, lost or finished tournament, saves it unless finished, and
 * unlocks the coming race. PLAY only sets leaving; Update then fades to white and calls NextRace
 * once the fade is full. BACK saves and opens a dialog, or leaves at once after a win. The strip's
 * scroll is copied from the tournament at the start and written back on PLAY and BACK, so the next
 * screen goes on from there.
 */
#include "shell/screens/TourneyMenu.h"

#include <cstdio>
#include <strings.h>

#include "engine/audio/Music.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundSystem.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "game/board/RankTable.h"
#include "game/courses/races/RaceIdentity.h"
#include "platform/files/Files.h"
#include "shell/app/GameApp.h"
#include "shell/app/Tournament.h"
#include "shell/dialogs/OkayDialog.h"
#include "shell/dialogs/RollBackDialog.h"
#include "shell/dialogs/SaveTourneyDialog.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/ShadowedText.h"

namespace {

constexpr float kFadeStep = 0.02f;
constexpr float kMascotStep = 0.02f;
constexpr float kMascotPhases = 3.0f;
constexpr int kBlinkPeriod = 25;
constexpr float kIntroductionWidth = 375.0f;
constexpr int kFirstUnlockRace = 3;    // the screen before Dizzy unlocks it
constexpr int kLastUnlockRace = 11;    // ... and the one before Master the last
// The banner first appears at 0.05 and grows by 15 percent an update, reaching full size on the
// 23rd; shrinking by 0.7 takes it below 0.05 again in 9.
constexpr float kBannerStart = 0.05f;
constexpr float kBannerGrow = 1.15f;
constexpr float kBannerTurnIn = 18.0f;
constexpr float kBannerShrink = 0.7f;
constexpr float kBannerTurnOut = 10.0f;
// Music fades, in seconds.
constexpr float kTournamentSongFadeIn = 2.0f;
constexpr float kPlayFadeOut = 0.5f;
constexpr float kLeaveLoadingFadeOut = 3.0f;
constexpr float kLeaveGameFadeOut = 2.0f;

constexpr const char* kLostTitle = "LOST TOURNAMENT";
constexpr const char* kLostMessage =
    "YOU HAVE LOST THE TOURNAMENT.  IN ORDER TO RESUME, YOU NEED TO SELECT 'ROLLBACK' ON THE MENU!";
constexpr const char* kSavedTitle = "TOURNAMENT";
constexpr const char* kSavedMessage = "YOUR TOURNAMENT GAME HAS BEEN SAVED SO THAT YOU CAN CONTINUE IT LATER";
// Said instead when the file does not hold the tournament as it is left: the game must not claim
// a save it did not make.
constexpr const char* kNotSavedTitle = "NOT SAVED!";
constexpr const char* kNotSavedMessage =
    "YOUR TOURNAMENT GAME COULD NOT BE SAVED, SO YOU CANNOT CONTINUE IT LATER FROM HERE";

constexpr const char* kUnknownRace = "YOU FOUND A BUG RACE";

// What the screen says about the race that comes next, by the number of races done.
const char* const kIntroductions[Tournament::LastRace] = {
    "A GENTLE LAP TO WAKE UP YOUR PAWS: RAMPS, A SIGN, AN ARCHWAY AND A GLASS PANE. THE TIME YOU HAVE"
    " LEFT HERE IS NOT ADDED TO YOUR TIME POOL, BUT THE CLOCK STILL RUNS: IF IT RUNS OUT, THE "
    "TOURNAMENT IS LOST!",
    "THE REAL TOURNAMENT STARTS HERE. A CASCADE OF STEPS WITH BUMPERS THAT KNOCK YOU ASIDE TAKES YOU "
    "DOWN TO THE GOAL. WHAT YOU HAVE LEFT ON THE CLOCK GOES INTO YOUR TIME POOL, SO DO NOT DAWDLE.",
    "A SWINGING BRIDGE HANGS OVER A GAP: WAIT FOR IT TO COME TO YOU AND ROLL ACROSS. ON NORMAL AND "
    "FRENZIED AN ENEMY BALL IS OUT TO KNOCK YOU OFF. A BROKEN BALL COSTS YOU PRECIOUS SECONDS.",
    "THIS COURSE TURNS AND TWISTS UNTIL YOUR WHISKERS CURL: A SWIRL, A TAR POOL AND A WATER WHEEL, "
    "AND ON NORMAL AND FRENZIED A TIPPING FLOOR AND A STICKY GLUEBIE TOO. KEEP YOUR EYES ON THE PATH "
    "AND YOUR SECONDS IN YOUR POOL.",
    "A WINDMILL SWEEPS THE TRACK, A TURRET TAKES AIM AND A CHOMPER WAITS NEAR THE TOP; ON NORMAL AND "
    "FRENZIED MACES FALL ACROSS IT TOO. MIND THE TRAPDOOR AND CROSS THE DRAWBRIDGE WHILE IT IS DOWN.",
    "FOR ONCE THE GOAL IS ABOVE YOU. A LIFTER, A SPEED CYLINDER AND A VACUUM TUBE CARRY YOU UP, AND A"
    " TIME BUTTON WAITS ON THE WAY. TOO FAST AND YOU SAIL OVER THE SIDE.",
    "NO MORE PRACTICE. A PAIR OF BRIDGES, JUDGES WHO SCORE YOUR BIG JUMP AND A BELL TO RING IF YOU "
    "CAN! ON NORMAL AND FRENZIED A HAMMER POUNDS ITS YARD, FANS PUSH YOU ALONG AND TWO SAWS CUT DOWN "
    "THE BRIDGES.",
    "NOTHING HERE BEHAVES THE WAY IT SHOULD: JUMP PIPES, WALLS YOU RIDE WHEN GRAVITY TURNS SIDEWAYS "
    "AND A TUNNEL ONLY A SHRUNK BALL FITS THROUGH. ON NORMAL AND FRENZIED PIPES FIRE BALLS AT YOU TOO.",
    "A TURNTABLE AND BUMPERS, AND FORKS THAT THROW YOU OUT OF ONE OF THEIR EXITS. ON NORMAL AND "
    "FRENZIED SAWS CUT AWAY THE FLOOR AND BLOCKDAWGS PATROL THEIR PATHS. PICK YOUR MOMENT!",
    "TILES THAT TIP IN THE GAPS AND A FLOOR THAT ROLLS LIKE THE SEA. STAY LIGHT ON THE CONTROLS AND "
    "LET THE BALL SETTLE BEFORE EVERY STEP.",
    "HIGH ABOVE THE CLOUDS ON A TRACK OF PILLARS, PAST A TRAPDOOR. ON NORMAL AND FRENZIED A FIELD OF "
    "POP CYLINDERS POPS UP IN PATTERNS, A MAGNIFYING GLASS CHASES YOU AND THE TRAPDOOR LETS A GUIDE "
    "BALL OUT. DO NOT LOOK DOWN!",
    "THE LAST AND THE HARDEST: PIECES OF EVERY RACE, FALLING BRIDGES AND A LAUNCH PAD THAT FIRES YOU "
    "OVER A GAP; ON NORMAL AND FRENZIED A HAMMER FIELD, BLOCKDAWGS, TIPPERS AND GLUEBIES TOO. REACH "
    "THE GOAL AND YOU WIN THE TOURNAMENT!",
};

// A clock in hundredths as its whole seconds ending at x and its tenths after it.
void DrawSeconds(Font* seconds, Font* tenths, int clock, float x, float y, float tenthsY)
{
    char text[32];
    // A clock of 1234 shows as "12" and ".3": the last digit is cut off, not rounded.
    std::snprintf(text, sizeof text, "%d", clock / 100);
    ShadowedText::DrawRight(seconds, text, x, y, 3.0f);
    std::snprintf(text, sizeof text, ".%.1d", clock / 10 % 10);
    ShadowedText::Draw(tenths, text, x + 1.0f, tenthsY, 3.0f);
}

// The sprite's picture between the fractions from and to of its width (from > to mirrors it).
Rect PictureSpan(const Sprite& sprite, float from, float to)
{
    // GetUVRect gives edges, so width and height here are the right and bottom ones. For a picture
    // that spans 0 to 0.8 of its texture, the fractions 0.5 to 1 give 0.4 to 0.8.
    const Rect uv = sprite.GetUVRect();
    const float across = uv.width - uv.x;
    return Rect(uv.x + across * from, uv.y, uv.x + across * to, uv.height);
}

} // namespace

const char* TourneyMenu::NextRaceName(int raceIndex)
{
    // raceIndex counts the races done and starts at 0, while race numbers start at 1. An index out
    // of range, or a race that is not found, gets the stand-by title.
    const RaceIdentity* race = raceIndex >= 0 && raceIndex < Tournament::LastRace ? RaceIdentity::Of(raceIndex + 1) : nullptr;
    return race ? race->title : kUnknownRace;
}

const char* TourneyMenu::Introduction(int raceIndex)
{
    return raceIndex >= 0 && raceIndex < Tournament::LastRace ? kIntroductions[raceIndex] : "";
}

TourneyMenu::TourneyMenu(GameApp* owner, bool firstTime) : SimpleMenu(owner)
{
    name = "Tourney Menu";
    // This must come before UnlockNextRace at the end, or it would cut off the unlock sound.
    if (game->soundSystem)
        game->soundSystem->StopAll();
    if (Finished()) {
        rank = RankTable::RankOf(game->playerRecords[0].score);
        rankPicture = RankTable::LoadPicture(game->graphics, rank);
    } else {
        // After a loss PLAY! is grey but keeps its id, so choosing it brings up the message that
        // explains the roll-back.
        AddItem("PLAY!", "PLAY", Lost() ? MenuColours::LightGrey : MenuColours::Green);
        // On the first race, unless it was lost, there is nothing to go back to. The grey item
        // gets an id that OnSelect does not know, so choosing it does nothing.
        if (RaceIndex() > 0 || Lost())
            AddItem("ROLLBACK         ", "ROLL", MenuColours::Pink);
        else
            AddItem("ROLLBACK         ", "RXLL", MenuColours::LightGrey);
        AddGap(30);
    }
    AddItem("MAIN MENU", "BACK", MenuColours::Green);
    if (firstTime && game->loadingMusic)
        game->loadingMusic->FadeInSong("TOURNAMENT", kTournamentSongFadeIn, true);
    blink.period = kBlinkPeriod;
    if (game->tournament)
        stripScroll = game->tournament->stripScroll;
    // The text is wrapped once into a member buffer, and DrawHeadings only prints it on each
    // frame.
    if (game->fontShowcard14)
        game->fontShowcard14->WordWrap(Introduction(RaceIndex()), kIntroductionWidth, introduction, sizeof introduction);
    // A won tournament is over: its save was deleted by the winner screen and stays deleted.
    if (game->tournament && !Finished())
        game->tournament->Save(Tournament::SaveFile);
    UnlockNextRace();
}

TourneyMenu::~TourneyMenu() { delete rankPicture; }

bool TourneyMenu::Finished() const { return game->tournament && game->tournament->finished; }

bool TourneyMenu::Lost() const { return game->tournament && game->tournament->lost; }

int TourneyMenu::RaceIndex() const { return game->tournament ? game->tournament->raceIndex : 0; }

void TourneyMenu::UnlockNextRace()
{
    const int index = RaceIndex();
    // Nothing is unlocked on the Pipsqueak difficulty, nor outside 3 to 11 races done.
    if (game->difficulty == GameApp::Pipsqueak || index < kFirstUnlockRace || index > kLastUnlockRace)
        return;
    // With index races done, the coming race has the number index + 1; the subtraction puts the
    // first unlockable race at element 0.
    bool& unlocked = game->raceUnlocked[index + 1 - RaceIdentity::kFirstUnlockableRace];
    // A race that is already open returns here, so the banner and the sound come only when the
    // flag changes.
    if (unlocked)
        return;
    unlocked = true;
    banner.shown = true;
    if (game->soundUnlock)
        game->soundUnlock->Play(1.0f);
}

void TourneyMenu::OnSelect(const char* id)
{
    Tournament* tournament = game->tournament;
    // Without a tournament no item does anything, BACK included.
    if (!tournament || killed)
        return;
    if (strcasecmp(id, "PLAY") == 0) {
        if (tournament->lost) {
            game->gadgetManager->Add(new OkayDialog(game, kLostTitle, kLostMessage, 600.0f));
            return;
        }
        tournament->stripScroll = stripScroll;
        // The menu stays alive for the fade; Update kills it when the fade is full.
        leaving = true;
        game->FadeOutMusic(game->loadingMusic, kPlayFadeOut);
    } else if (strcasecmp(id, "ROLL") == 0) {
        // RollBack lowers raceIndex without a test of its own, so this condition keeps a
        // tournament at race 0 from going to -1.
        if (tournament->raceIndex > 0 || tournament->lost)
            game->gadgetManager->Add(new RollBackDialog(game, this));
    } else if (strcasecmp(id, "BACK") == 0) {
        tournament->stripScroll = stripScroll;
        game->FadeOutMusic(game->loadingMusic, kLeaveLoadingFadeOut);
        game->FadeOutMusic(game->gameMusic, kLeaveGameFadeOut);
        // A won tournament has nothing left to continue: both songs stop, the save file is
        // deleted, and the way out is taken directly without the dialog.
        if (tournament->finished) {
            if (game->loadingMusic)
                game->loadingMusic->Stop();
            if (game->gameMusic)
                game->gameMusic->Stop();
            platform::DeleteFile(Tournament::SaveFile);
            OnDialogResult(nullptr);
            return;
        }
        // An earlier save of this screen may hold what this one could not write.
        const bool saved = tournament->Save(Tournament::SaveFile) || tournament->IsSavedIn(Tournament::SaveFile);
        auto* dialog = saved ? new SaveTourneyDialog(game, this, kSavedTitle, kSavedMessage, 400.0f)
                             : new SaveTourneyDialog(game, this, kNotSavedTitle, kNotSavedMessage, 400.0f);
        game->gadgetManager->Add(dialog);
        dialog->SetFocus(true);
    }
}

void TourneyMenu::OnDialogResult(const char* answer)
{
    (void)answer;
    // Each answer leads out the same way. The backdrop goes up before the main menu because it is
    // the picture behind it.
    Kill();
    game->ClearMirror();
    game->ShowBackdrop(false);
    game->ShowMainMenu();
}

void TourneyMenu::RollBack()
{
    Tournament* tournament = game->tournament;
    if (!tournament)
        return;
    // Undoing a loss keeps the race: lost at raceIndex 5, the player tries 5 again. Without a loss
    // the tournament goes back one race, from 5 to 4.
    if (tournament->lost)
        tournament->lost = false;
    else
        --tournament->raceIndex;
    // This mark makes Draw show DISQUALIFIED, and nothing in this class clears it.
    tournament->rolledBack = true;
    Kill();
    // A new menu replaces this one instead of updating it, because its constructor works out the
    // items and the introduction again and saves the rolled-back state.
    game->gadgetManager->Add(new TourneyMenu(game, true));
}

void TourneyMenu::RestoreRaceStart(int index)
{
    Tournament* tournament = game->tournament;
    // The tests are on index + 1, the element that is read, so -1 is a valid index and restores
    // element 0.
    if (!tournament || index + 1 < 0 || index + 1 >= Tournament::RecordCount)
        return;
    game->playerRecords[0].clock = tournament->raceStartTime[index + 1];
    game->playerRecords[0].score = float(tournament->raceStartScore[index + 1]);
    // At index 0 or below no earlier race is left, so the item is dimmed. Only its colour changes;
    // OnSelect decides by its own test whether a roll-back is allowed.
    if (index < 1) {
        const Color& dimmed = MenuColours::LightGrey;
        SetItemColor(dimmed.r, dimmed.g, dimmed.b, dimmed.a, "ROLL");
    }
}

void TourneyMenu::RestartFrom(int index)
{
    RestoreRaceStart(index);
    // The score must be cleared after RestoreRaceStart, which has just set it; only the restored
    // clock remains. Saving comes last so that the file gets the tournament after these steps.
    game->playerRecords[0].score = 0.0f;
    if (game->tournament)
        game->tournament->Save(Tournament::SaveFile);
}

void TourneyMenu::Update()
{
    blink.Advance();
    UpdateBanner();
    // The phase stays from 0 up to but not including 3, and its whole part picks one of three
    // mascots, so each shows for about 50 updates.
    mascotPhase += kMascotStep;
    if (mascotPhase >= kMascotPhases)
        mascotPhase -= kMascotPhases;
    SimpleMenu::Update();
    // The base update may have ended this menu through a choice; it must then neither start a race
    // nor scroll.
    if (killed)
        return;
    if (leaving) {
        // The fade takes about 50 updates, and the strip keeps gliding during it.
        fade += kFadeStep;
        if (fade >= 1.0f) {
            Kill();
            if (game->tournament)
                game->tournament->NextRace(false);
            return;
        }
    }
    FollowNextRace();
}

void TourneyMenu::UpdateBanner()
{
    if (!banner.shown)
        return;
    // The banner goes through its states in order: 0 grows and turns in, 1 holds, 2 shrinks and
    // turns back, 3 is the end.
    switch (banner.state) {
    case 0:
        // Multiplying would never get away from 0, so the first step sets the starting size
        // instead.
        banner.scale = banner.scale == 0.0f ? kBannerStart : banner.scale * kBannerGrow;
        banner.angle += kBannerTurnIn;
        if (banner.scale >= 1.0f) {
            banner.scale = 1.0f;
            banner.hold = kBannerHold;
            banner.state = 1;
        }
        break;
    case 1:
        if (--banner.hold <= 0)
            banner.state = 2;
        break;
    case 2:
        banner.scale *= kBannerShrink;
        banner.angle -= kBannerTurnOut;
        if (banner.scale < kBannerStart) {
            banner.scale = 0.0f;
            banner.shown = false;
            banner.state = 3;
        }
        break;
    default:
        break;
    }
}

void TourneyMenu::FollowNextRace()
{
    // The next race's row on screen; the strip glides until it lies between top and bottom.
    const int rowTop = RaceIndex() * kRowHeight - stripScroll + kStripTop;
    // rowTop is not worked out again inside the loop, so one update moves the strip by kStripSteps
    // or not at all. A row below the bottom raises the scroll, which moves the row up.
    for (int i = 0; i < kStripSteps; ++i) {
        if (rowTop > kStripBottom)
            ++stripScroll;
        if (rowTop < kStripTop)
            --stripScroll;
    }
}

void TourneyMenu::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    graphics->SetCullSetting(Graphics::CullNone);
    graphics->Clear(0.5f, 0.5f, 1.0f);
    // The fractions run from 1 to 0, so the loading screen's background appears here mirrored and
    // faint.
    if (game->loaderBackgroundSprite)
        game->loaderBackgroundSprite->DrawStretchedUV(Rect(0, 0, 660, 600),
                                                         PictureSpan(*game->loaderBackgroundSprite, 1, 0),
                                                         MenuColours::Faded(MenuColours::White, 0.26f));
    graphics->FillRect(0, 0, 167, 600, MenuColours::BandYellow);
    graphics->FillRect(660, 0, 140, 600, MenuColours::BandYellow);
    DrawStrip(graphics);
    DrawHeadings(graphics);
    DrawScore(graphics);
    if (game->tournament && game->tournament->rolledBack)
        ShadowedText::DrawCentred(game->fontShowcard14, "DISQUALIFIED", 384, 570, 2.0f, MenuColours::Red);
    SimpleMenu::Draw(graphics);
    // The white goes on after the menu so that the items fade out too.
    if (fade != 0.0f)
        graphics->FillRect(0, 0, 800, 600, MenuColours::Faded(MenuColours::White, fade));
    // Under the mirror flag the counter-clockwise setting culls clockwise on the device.
    graphics->SetCullSetting(Graphics::CullCounterClockwise);
}

void TourneyMenu::DrawStrip(Graphics* graphics)
{
    const int index = RaceIndex();
    // This is the formula FollowNextRace uses for the coming race; the two must agree, or the
    // strip would stop at the wrong place.
    const auto rowTop = [this](int i) { return float(kStripTop - stripScroll + kRowHeight * i); };
    for (int i = 0; i < Tournament::LastRace; ++i) {
        // The black square lies 5 right of and 5 below the thumbnail and shows as its shadow, or
        // alone when there is no picture.
        graphics->FillRect(127, int(rowTop(i)) + 5, 128, 128, MenuColours::Black);
        if (Sprite* picture = game->raceThumbSprites[i])
            picture->Draw(122.0f, rowTop(i), MenuColours::White);
    }
    if (blink.on && !Lost() && !Finished()) {
        // Four bars, each 10 thick, form a square frame of 138 from x 117 to 255 around the coming
        // race.
        const int top = 17 + kRowHeight * index - stripScroll;
        const Color green(0, 1, 0, 1);
        graphics->FillRect(117, top, 10, 138, green);
        graphics->FillRect(117, top, 138, 10, green);
        graphics->FillRect(245, top, 10, 138, green);
        graphics->FillRect(117, top + 128, 138, 10, green);
    }
    // The offsets 66 and 86 used with this value, like the frame's 17, are plain numbers not taken
    // from kStripTop; if that constant changes, they must move with it.
    const float rowMiddle = float(kRowHeight * index - stripScroll);
    if (banner.shown && game->unlockSprite)
        game->unlockSprite->DrawRotated(250.0f, 66.0f + rowMiddle, banner.angle, banner.scale, MenuColours::White);
    if (Lost() && !Finished() && game->lostSprite)
        game->lostSprite->DrawCentered(196.0f, 86.0f + rowMiddle, MenuColours::White);
    // After a win each race counts as done, whatever raceIndex says.
    const int done = Finished() ? Tournament::LastRace : index;
    for (int i = 0; i < done && i < Tournament::LastRace; ++i) {
        const float y = rowTop(i) + 30.0f;
        if (game->burstSprite) {
            game->burstSprite->DrawCentered(252.0f, y + 20.0f, MenuColours::Black);
            game->burstSprite->DrawCentered(247.0f, y + 15.0f, MenuColours::White);
        }
        // The first race shows a word instead of a time because its seconds do not go into the
        // pool. Later rows show element i + 1, the clock that RestoreRaceStart(i) would give back.
        if (i == 0)
            ShadowedText::DrawCentred(game->fontShowcard16, "DONE!", 247, y, 3.0f);
        else if (game->tournament && i + 1 < Tournament::RecordCount)
            DrawSeconds(game->fontShowcard28, game->fontShowcard16, game->tournament->raceStartTime[i + 1], 257.0f,
                        y - 15.0f, y);
    }
}

void TourneyMenu::DrawHeadings(Graphics* graphics)
{
    // Clamping stays on when this method returns; DrawScore, which Draw calls next, sets wrapping
    // again.
    graphics->SetTextureClamp();
    if (game->loaderSprite)
        game->loaderSprite->DrawCentered(72.0f, 82.0f, MenuColours::White);
    if (game->mirrorMode && game->mirrorSprite)
        game->mirrorSprite->DrawStretched(Rect(8, 318, 128, 158), MenuColours::White);
    if (game->tournamentSprite) {
        // The picture holds two pieces side by side: its right half goes at the top, y 125, and
        // its left half below, from y 315.
        game->tournamentSprite->DrawStretchedUV(Rect(0, 125, 128, 256), PictureSpan(*game->tournamentSprite, 0.5f, 1), MenuColours::White);
        game->tournamentSprite->DrawStretchedUV(Rect(0, 315, 128, 256), PictureSpan(*game->tournamentSprite, 0, 0.5f), MenuColours::White);
    }
    if (!Finished()) {
        ShadowedText::Draw(game->fontShowcard28, "NEXT UP:", 320, 10, 2.0f);
        ShadowedText::Draw(game->fontShowcard28, NextRaceName(RaceIndex()), 315, 46, 2.0f);
        ShadowedText::Draw(game->fontShowcard14, introduction, 320, 100, 2.0f);
        return;
    }
    if (game->winnerSprite)
        game->winnerSprite->DrawStretched(Rect(276, 15, 458, 303), MenuColours::White);
    Sprite* const mascots[] = {game->mascot1Sprite, game->mascot2Sprite, game->mascot3Sprite};
    if (Sprite* mascot = mascots[int(mascotPhase) % 3])
        mascot->DrawCentered(401.0f, 95.0f, MenuColours::White);
    if (rankPicture)
        rankPicture->Draw(534.0f, 271.0f, MenuColours::White);
    ShadowedText::DrawCentred(game->fontShowcard14, "FINAL RANKING BY SCORE:", 662, 240, 2.0f);
    if (blink.on)
        ShadowedText::DrawCentred(game->fontShowcard14, RankTable::Name(rank), 662, 260, 2.0f);
}

void TourneyMenu::DrawScore(Graphics* graphics)
{
    graphics->SetTextureWrap();
    if (game->timerBlotSprite)
        game->timerBlotSprite->DrawStretched(Rect(316, 447, 172, 128), MenuColours::Blue);
    const PlayerRecord& player = game->playerRecords[0];
    char text[32];
    // The score is padded to six digits and loses its fraction: 1250.7 reads "001250".
    std::snprintf(text, sizeof text, "%.6d", int(player.score));
    if (Finished()) {
        ShadowedText::Draw(game->fontShowcard14, "YOUR SCORE:", 344, 485, 2.0f);
        ShadowedText::Draw(game->fontShowcard14, text, 344, 501, 2.0f);
        return;
    }
    ShadowedText::Draw(game->fontShowcard14, "YOUR SCORE:", 329, 455, 2.0f);
    ShadowedText::Draw(game->fontShowcard14, text, 329, 471, 2.0f);
    ShadowedText::Draw(game->fontShowcard14, "TIME POOL:", 328, 502, 2.0f);
    // The pool reads 0 until two races are done, whatever the player's clock holds, because time
    // left in the first race does not count.
    const int clock = RaceIndex() <= 1 ? 0 : player.clock;
    DrawSeconds(game->fontShowcard28, game->fontShowcard16, clock, 402.0f, 521.0f, 536.0f);
}
