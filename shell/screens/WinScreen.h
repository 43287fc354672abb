#pragma once

#include "engine/core/Color.h"
#include "engine/gadget/Gadget.h"

class Board;
class GameApp;
class Sprite;

// "TOURNAMENT WINNER!" over the last race: counts the super and survival bonuses into player 1's
// score, shows the final ranking and, on a new press, hands over to the board's high-score step.
// Opening it finishes the tournament, unlocks the mirror tournament off PIPSQUEAK and deletes the
// tournament's save file.
class WinScreen : public Gadget {
public:
    // The timeline, in ticks once the title has slid in.
    enum Mark {
        Congratulations = 25,
        Beaten = 75,
        Score = 175,
        SuperLine = 275,
        SuperCounting = 325,
        SurvivalLine = 100324,
        BrokenBallsLine = 100374,
        Formula = 100424,
        FormulaResult = 100449,
        SurvivalAmount = 100549,
        SurvivalCounting = 100624,
        SurvivalCounted = 200623,
        Ranking = 200633,
        RankingSlides = 200658,
        Prompt = 200758,
    };
    static constexpr int kSuperStep = 77;      // points a tick
    static constexpr int kSurvivalStep = 38;

    WinScreen(GameApp* game, Board* board);
    ~WinScreen() override;

    void OnAdded(GadgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* graphics) override;

    // By difficulty: 50000, 100000, 200000.
    static int SuperBonusFor(int difficulty);
    // 1000 for each of the first twenty balls not broken, scaled by difficulty.
    static int SurvivalBonusFor(int difficulty, int brokenBalls);

    GameApp* game;        // not owned
    Board* board;         // not owned: the final race, whose high-score step follows
    int slide = 1200;
    float veil = 0.0f;
    bool leaving = false;
    int tick = 0;
    int superBonus = 0;
    int survivalBonus = 0;
    int rank = 0;
    Sprite* rankPicture = nullptr;   // owned
    float rankingSlide = 800.0f;
    int frameCounter = 0;

private:
    void AdvanceTimeline();
    void TakeRank();
    // One of the five colour cycles: a colour a period, with alpha.
    Color Cycle(float t, int period, float alpha) const;
};
