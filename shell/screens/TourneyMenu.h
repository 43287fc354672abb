#pragma once

#include "game/board/Board.h"
#include "shell/menus/SimpleMenu.h"

class Sprite;

// The screen before every tournament race and after a lost one: the strip of the twelve races
// with the times of those done, the next race and its introduction, the score and time pool, and
// PLAY, ROLLBACK and MAIN MENU. A won tournament shows its final ranking instead. Opening it
// saves a running tournament.
class TourneyMenu : public SimpleMenu {
public:
    static constexpr int kRowHeight = 155;      // one race of the strip
    static constexpr int kStripTop = 22;        // the next race's row is kept between these
    static constexpr int kStripBottom = 325;
    static constexpr int kStripSteps = 3;       // scroll units a tick
    static constexpr int kBannerHold = 250;     // ticks the unlock banner stands

    TourneyMenu(GameApp* game, bool firstTime);
    ~TourneyMenu() override;

    void Update() override;
    void Draw(Graphics* graphics) override;
    void OnSelect(const char* id) override;
    // Closes the screen to the main menu.
    void OnDialogResult(const char* answer) override;

    // A lost tournament is no longer lost; otherwise back one race. Marks the tournament
    // rolled back and opens the screen again.
    void RollBack();
    // Player 1's clock and score as they were recorded at race index + 1; below 1 the
    // ROLLBACK item is greyed.
    void RestoreRaceStart(int index);
    // After a roll back: the clock of race index + 1 again, the score zero, and the tournament
    // saved once more so the file holds them.
    void RestartFrom(int index);

    // The name of the race that follows raceIndex (0-11), or the table's last entry.
    static const char* NextRaceName(int raceIndex);
    // The introduction of the race that follows raceIndex, or an empty text.
    static const char* Introduction(int raceIndex);

    Board::BlinkTimer blink{100};
    bool leaving = false;
    float fade = 0.0f;
    float mascotPhase = 0.0f;
    int stripScroll = 0;
    int rank = 0;
    Sprite* rankPicture = nullptr;   // owned; a finished tournament's only
    char introduction[1024] = {};

    struct UnlockBanner {
        bool shown = false;
        int state = 0;   // 0 growing, 1 standing, 2 shrinking, 3 gone
        float scale = 0.0f;
        float angle = 0.0f;
        int hold = 0;
    } banner;

private:
    bool Finished() const;
    bool Lost() const;
    int RaceIndex() const;
    void UnlockNextRace();
    void UpdateBanner();
    void FollowNextRace();
    void DrawStrip(Graphics* graphics);
    void DrawHeadings(Graphics* graphics);
    void DrawScore(Graphics* graphics);
};
