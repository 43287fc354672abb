// The game's modes: every start goes through one of these GameApp operations, which first
// stops whatever runs; the time-trial ghosts; the hand-over when a board's race is over or
// paused.

#include "shell/app/GameApp.h"

#include "engine/audio/SoundSystem.h"
#include "engine/core/HighScoreTable.h"
#include "engine/diag/DebugLog.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture.h"
#include "game/ball/TimeTrialGhost.h"
#include "game/board/Board.h"
#include "platform/system/System.h"
#include "shell/app/Tournament.h"
#include "shell/menus/ArenaMenu.h"
#include "shell/menus/PartyRaceMenu.h"
#include "shell/menus/PracticeMenu.h"
#include "shell/menus/PracticePauseMenu.h"
#include "shell/menus/RumblePauseMenu.h"
#include "shell/menus/TimeTrialMenu.h"
#include "shell/menus/TimeTrialPauseMenu.h"
#include "shell/menus/TournamentPauseMenu.h"
#include "shell/screens/HighScoreEntry.h"
#include "shell/screens/HighScoreScreen.h"
#include "shell/screens/WinScreen.h"

namespace {

constexpr const char* kUnreadableCaption = "Saved Tournament Unreadable";
constexpr const char* kUnreadableText =
    "The saved tournament could not be read (it is damaged or from elsewhere), so a new tournament starts.";

// Only the device texture is assigned, so code that holds the shown Texture keeps its object and
// draws the other picture. If either one is missing, nothing changes.
void ShowPicture(Texture* shown, const Texture* picture)
{
    if (shown && picture)
        shown->deviceTexture = picture->deviceTexture;
}

}  // namespace

// The record stores the opposite flag, so taking part means inactive is false.
void GameApp::TakePart(int player, bool takesPart) { playerRecords[player].inactive = !takesPart; }

// The shown sign and arrow are overwritten here, which is why the plain pictures are kept as
// separate textures: without them a mirrored game could not be turned back.
void GameApp::SetMirror(bool mirrored)
{
    ShowPicture(signTexture, mirrored ? signMirroredTexture : signPlainTexture);
    ShowPicture(arrowTexture, mirrored ? arrowMirroredTexture : arrowPlainTexture);
    if (graphics) {
        graphics->mirror = mirrored;
        graphics->ApplyCullMode();
    }
}

// Both pointers are cleared, because ChooseGhost and the per-frame ghost calls take a non-null
// pointer as a live ghost.
void GameApp::DeleteGhosts()
{
    delete ghostRecording;
    delete ghostPlayback;
    ghostRecording = nullptr;
    ghostPlayback = nullptr;
}

// Resets only the drawing state. The sign and arrow keep their pictures until the next SetMirror.
void GameApp::ClearMirror()
{
    if (!graphics)
        return;
    graphics->mirror = false;
    graphics->ApplyCullMode();
    // The device state and cullSetting are changed together, so that the remembered setting agrees
    // with the device.
    if (graphics->device)
        graphics->device->SetRenderState(platform::RenderState::CullMode,
                                         static_cast<uint32_t>(platform::CullMode::CounterClockwise));
    graphics->cullSetting = Graphics::CullCounterClockwise;
}

// Ends whatever runs before another mode begins. The tournament is deleted here, so nothing may
// use the old one afterwards. The ghosts are left alone, since StartTimeTrial still has to choose
// between them.
void GameApp::StopGame(bool fadeLoadingMusic)
{
    if (soundSystem)
        soundSystem->StopAll();
    ClearMirror();
    if (backdrop) {
        backdrop->Kill();
        backdrop = nullptr;
    }
    if (currentMenu) {
        currentMenu->Kill();
        currentMenu = nullptr;
    }
    delete tournament;
    tournament = nullptr;
    if (fadeLoadingMusic)
        FadeOutMusic(loadingMusic, 1.0f);
    FadeOutMusic(gameMusic, 0.5f);
    // Unlocks, medals and best times won in the game are kept at once.
    SaveProgress();
}

// The second player takes part only in party mode, and the last two never do. Ghosts belong to
// time trials, so they are dropped.
void GameApp::StartTournament()
{
    StopGame(true);
    arenaMode = false;
    TakePart(0, true);
    TakePart(1, partyMode);
    TakePart(2, false);
    TakePart(3, false);
    SetMirror(mirrorMode);
    tournament = new Tournament(this, partyMode);
    tournament->NextRace(true);
    DeleteGhosts();
}

// On success the loaded state stands and NextRace is not called here. On failure the player is
// told, and the same new Tournament object begins with its first NextRace.
void GameApp::ContinueTournament()
{
    StopGame(true);
    arenaMode = false;
    for (int i = 0; i < PlayerCount; ++i)
        TakePart(i, i == 0);
    tournament = new Tournament(this, partyMode);
    if (!tournament->Load(Tournament::SaveFile)) {
        DebugLog::Global().Log("Saved tournament unreadable: %s", Tournament::SaveFile);
        platform::CurrentSystem().ShowMessageBox(kUnreadableCaption, kUnreadableText);
        tournament->NextRace(true);
    }
    SetMirror(mirrorMode);
    DeleteGhosts();
}

// Practice is always unmirrored and at normal difficulty, whatever was chosen before. The race
// index is set before NextRace, which gets false here where the tournament starts pass true.
void GameApp::StartPractice(int race)
{
    arenaMode = false;
    mirrorMode = false;
    StopGame(true);
    TakePart(0, true);
    TakePart(1, partyMode);
    TakePart(2, false);
    TakePart(3, false);
    SetMirror(false);
    difficulty = Normal;
    tournament = new Tournament(this, partyMode);
    tournament->raceIndex = race;
    tournament->practice = true;
    tournament->NextRace(false);
    DeleteGhosts();
}

// Leaves at most one ghost, in ghostPlayback, and always an empty ghostRecording. With a recorded
// run of 2150 and a playback ghost of 2300, the recorded run takes over and the older ghost is
// deleted; on equal times the older one stays.
void GameApp::ChooseGhost()
{
    if (ghostRecording && ghostPlayback) {
        if (!ghostPlayback->HasTime()) {
            DeleteGhosts();
        } else if (ghostRecording->bestTime < ghostPlayback->bestTime) {
            delete ghostPlayback;
            ghostPlayback = ghostRecording;
        } else {
            delete ghostRecording;
        }
    } else {
        delete ghostPlayback;
        ghostPlayback = nullptr;
        if (ghostRecording && ghostRecording->HasTime())
            ghostPlayback = ghostRecording;
        else
            delete ghostRecording;
    }
    // The recorded ghost has by now been deleted or handed to ghostPlayback, so this pointer must
    // not keep it.
    ghostRecording = nullptr;
}

void GameApp::StartTimeTrial(int race)
{
    arenaMode = false;
    StopGame(true);
    // This has to come before the new recording is made, because it settles who owns the last one
    // and clears the pointer.
    ChooseGhost();
    SetMirror(mirrorMode);
    ghostRecording = new TimeTrialGhost();
    TakePart(0, true);
    TakePart(1, partyMode);
    TakePart(2, false);
    TakePart(3, false);
    difficulty = Normal;
    tournament = new Tournament(this, partyMode);
    tournament->raceIndex = race;
    tournament->untimed = true;
    tournament->NextRace(false);
    if (tournament->board)
        ghostRecording->levelName = tournament->board->titleText;
    // The level's title is known only once NextRace has made the board, so a ghost from another
    // level can be dropped only now.
    if (ghostPlayback && ghostPlayback->levelName != ghostRecording->levelName) {
        delete ghostPlayback;
        ghostPlayback = nullptr;
    }
    // Times are in hundredths of a second: 2305 is logged as 23.05 s.
    if (ghostPlayback)
        DebugLog::Global().Log("Time trial of %s against the ghost of a %d.%02d s run", ghostRecording->levelName.c_str(),
                               ghostPlayback->bestTime / 100, ghostPlayback->bestTime % 100);
    else
        DebugLog::Global().Log("Time trial of %s without a ghost", ghostRecording->levelName.c_str());
}

// Turns party mode on as well, and it stays on afterwards. The first player always takes part,
// whatever the controller choice; the others do unless they are set to PlayerOff.
void GameApp::StartRumble(int arena)
{
    StopGame(true);
    arenaMode = true;
    partyMode = true;
    TakePart(0, true);
    for (int i = 1; i < PlayerCount; ++i)
        TakePart(i, controllerChoice[i] != PlayerOff);
    SetMirror(false);
    tournament = new Tournament(this, true);
    tournament->raceIndex = arena;
    tournament->untimed = true;
    tournament->NextRace(false);
}

// The arena test must come before the last return, because StartRumble sets both partyMode and
// arenaMode.
SimpleMenu* GameApp::CreateChooser()
{
    if (practice && !untimed)
        return new PracticeMenu(this);
    if (!partyMode)
        return new TimeTrialMenu(this);
    if (arenaMode)
        return new ArenaMenu(this);
    return new PartyRaceMenu(this);
}

void GameApp::ShowChooser()
{
    // The chooser is built while the old tournament still exists, as StopGame deletes it.
    SimpleMenu* chooser = CreateChooser();
    StopGame(true);
    if (soundSystem)
        soundSystem->StopAll();
    ShowBackdrop(false);
    gadgetManager->Add(chooser);
}

// The arena is tested first, since StartRumble marks its tournament untimed too.
Gadget* GameApp::CreatePauseMenu(Board* board)
{
    (void)board;
    if (arenaMode)
        return new RumblePauseMenu(this);
    if (untimed)
        return new TimeTrialPauseMenu(this);
    if (practice)
        return new PracticePauseMenu(this);
    return new TournamentPauseMenu(this);
}

void GameApp::OnRaceOver(Board* board)
{
    (void)board;
    if (practice || untimed) {
        ShowChooser();
        return;
    }
    // The other branch saves through StopGame; nothing is stopped here, so the progress is saved
    // directly.
    SaveProgress();
    if (tournament)
        tournament->NextRace(true);
}

void GameApp::OpenWinnerScreen(Board* board) { gadgetManager->Add(new WinScreen(this, board)); }

// A rank of 0 counts as no place in the table. Then, or after a rollback, the table is only shown;
// otherwise the first player may enter a name.
void GameApp::OpenHighScoreScreen(Board* board)
{
    (void)board;
    PlayerRecord& first = playerRecords[0];
    const bool rolledBack = tournament && tournament->rolledBack;
    if (rolledBack || highScores->RankOf(static_cast<int32_t>(first.score)) == 0)
        gadgetManager->Add(new HighScoreScreen(this, true));
    else
        gadgetManager->Add(new HighScoreEntry(this, &first));
}

// Rewinds the ghost to its first frame; false means there is none to show.
bool GameApp::StartGhostPlayback()
{
    if (!ghostPlayback)
        return false;
    ghostPlayback->playbackIndex = 0;
    return true;
}

// Recording and playback step in the same call, which keeps the old run level with the new one
// frame by frame.
void GameApp::RecordGhostFrame(const Ball& ball)
{
    if (ghostRecording)
        ghostRecording->RecordFrame(ball);
    if (ghostPlayback)
        ghostPlayback->Advance();
}

bool GameApp::PlaceGhostBall(Ball& ghost)
{
    if (!ghostPlayback)
        return false;
    ghostPlayback->PlayFrame(ghost);
    return true;
}

// ChooseGhost compares this time at the next time trial.
void GameApp::SetGhostBestTime(int hundredths)
{
    if (ghostRecording)
        ghostRecording->bestTime = hundredths;
}
