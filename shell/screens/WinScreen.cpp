/*
 * Runs the winner's screen on one tick counter that is compared with the marks of WinScreen::Mark.
 * Update() first lets the title slide in and only then calls AdvanceTimeline(), which moves the
 * two bonuses into player 1's score, takes the rank and waits for a press. Draw() changes none of
 * this and shows what the current tick has passed. The marks leave gaps of about 100000 ticks for
 * the counting, and the counter jumps forward once a bonus is used up. After the press the veil
 * fades out and the board's high-score step is called.
 */
#include "shell/screens/WinScreen.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/Music.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "game/board/Board.h"
#include "game/board/RankTable.h"
#include "platform/files/Files.h"
#include "shell/app/GameApp.h"
#include "shell/app/Tournament.h"
#include "shell/menus/ShadowedText.h"

namespace {

constexpr float kVeilStep = 0.01f;
constexpr float kVeilMax = 0.75f;
constexpr float kVeilGone = -0.25f;
constexpr float kSlideShrink = 0.9f;
constexpr float kRankingShrink = 0.75f;
constexpr int kSurvivalBalls = 20;
constexpr int kPointsPerBall = 1000;
constexpr int kSurvivalLead = 50;   // ticks between the super bonus counted and the survival line
constexpr float kRankNameScale = 1.1f;
constexpr float kMusicFadeSeconds = 2.0f;
constexpr float kShadow = 5.0f;

struct DifficultyBonus {
    int superBonus;
    int survivalPercent;
};

// By difficulty: PIPSQUEAK, NORMAL, FRENZIED.
constexpr DifficultyBonus kBonuses[] = {{50000, 50}, {100000, 100}, {200000, 200}};

const DifficultyBonus& BonusOf(int difficulty)
{
    // An index outside the table takes the nearest row, so -1 counts as PIPSQUEAK and 7 as
    // FRENZIED.
    return kBonuses[std::clamp(difficulty, 0, int(std::size(kBonuses)) - 1)];
}

} // namespace

int WinScreen::SuperBonusFor(int difficulty) { return BonusOf(difficulty).superBonus; }

int WinScreen::SurvivalBonusFor(int difficulty, int brokenBalls)
{
    // From the twentieth broken ball on the base stays zero rather than going negative. Three
    // broken balls on FRENZIED give 17 * 1000 = 17000, then 17000 * 200 / 100 = 34000; multiplying
    // before dividing keeps the integer percentage exact.
    const int base = std::max(0, kSurvivalBalls - brokenBalls) * kPointsPerBall;
    return base * BonusOf(difficulty).survivalPercent / 100;
}

WinScreen::WinScreen(GameApp* owner, Board* finalBoard) : Gadget(owner), game(owner), board(finalBoard)
{
    name = "Win";
    width = 800.0f;
    height = 600.0f;
    superBonus = SuperBonusFor(game->difficulty);
    survivalBonus = SurvivalBonusFor(game->difficulty, game->playerRecords[0].brokenBalls);
    if (game->tournament)
        game->tournament->finished = true;
    if (game->difficulty == BoardHost::Normal || game->difficulty == BoardHost::Frenzied) {
        game->mirrorUnlocked = true;
        game->SaveProgress();
    }
    if (game->gameMusic)
        game->gameMusic->FadeInSong("Main Theme - No Intro", kMusicFadeSeconds, true);
    platform::DeleteFile(Tournament::SaveFile);
}

WinScreen::~WinScreen() { delete rankPicture; }

void WinScreen::OnAdded(GadgetManager* gadgetManager)
{
    Gadget::OnAdded(gadgetManager);
    SetFocus(true);
}

void WinScreen::Update()
{
    // The cut to int takes off at least 1 each tick, so the slide does reach 0 and the timeline
    // can start.
    slide = int(float(slide) * kSlideShrink);
    if (slide < 1)
        slide = 0;
    if (leaving) {
        // Going from 0.75 to below -0.25 takes about 100 ticks. The stretch below zero is there
        // for Draw(), whose text alpha is veil + 0.25 and so lasts about 25 ticks longer than the
        // blue.
        veil -= kVeilStep;
        if (veil < kVeilGone) {
            veil = kVeilGone;
            Kill();
            // The tournament's current board is preferred to the one given at construction.
            // Members are still read here after Kill(), so the gadget must outlive that call.
            Board* finalBoard = game->tournament && game->tournament->board ? game->tournament->board : board;
            if (finalBoard)
                finalBoard->ShowHighScoreScreen();
            return;
        }
    } else {
        veil = std::min(veil + kVeilStep, kVeilMax);
    }
    if (slide == 0)
        AdvanceTimeline();
    ++frameCounter;
}

void WinScreen::AdvanceTimeline()
{
    float& score = game->playerRecords[0].score;
    ++tick;
    // A step is cut to what is left, so exactly the whole bonus arrives: 50000 at 77 a tick takes
    // 650 ticks, the last one adding 27.
    if (tick > SuperCounting && superBonus > 0) {
        const int points = std::min(kSuperStep, superBonus);
        superBonus -= points;
        score += float(points);
        if (superBonus == 0)
            tick = SurvivalLine - kSurvivalLead;
    }
    // With no survival bonus to give, the first tick here adds 0 and jumps on at once, so the
    // ranking still comes.
    if (tick > SurvivalCounting && tick < SurvivalCounted) {
        const int points = std::min(kSurvivalStep, survivalBonus);
        survivalBonus -= points;
        score += float(points);
        if (survivalBonus == 0)
            tick = SurvivalCounted;
    }
    // The counter moves by one from SurvivalCounted to here, so the equality is met once, after
    // both bonuses have gone into the score that is ranked.
    if (tick == Ranking)
        TakeRank();
    if (tick > RankingSlides)
        rankingSlide *= kRankingShrink;
    // A press already held when the prompt came has to be let go first.
    if (tick > Prompt && !leaving && game->AnyControllerPressed(0))
        leaving = true;
}

void WinScreen::TakeRank()
{
    rank = RankTable::RankOf(game->playerRecords[0].score);
    delete rankPicture;
    rankPicture = RankTable::LoadPicture(game->graphics, rank);
}

Color WinScreen::Cycle(float t, int period, float alpha) const
{
    const Color colours[] = {Color(1, t, t, alpha), Color(t, 1, t, alpha), Color(t, t, 1, alpha),
                             Color(1, t, 1, alpha), Color(1, 1, t, alpha)};
    // At frame 130 with a period of 25, 130 / 25 = 5 and 5 % 5 = 0, which is the first colour
    // again.
    return colours[(frameCounter / period) % 5];
}

void WinScreen::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    float alpha = 1.0f;
    if (leaving)
        alpha = veil + 0.25f > 0.0f ? veil + 0.25f : 0.0f;
    const Color white(1.0f, 1.0f, 1.0f, alpha), green(0.0f, 1.0f, 0.0f, alpha);
    graphics->FillRect(0, 0, 800, 600, Color(0.0f, 0.0f, 1.0f, veil > 0.0f ? veil : 0.0f));
    graphics->FillRect(0, 100, 1200 - slide, 50, Color(1.0f, 1.0f, 0.0f, 0.75f * alpha));
    Font* font = game->fontShowcard28;
    Font* small = game->fontShowcard16;
    if (!font || !small)
        return;
    ShadowedText::DrawCentred(font, "TOURNAMENT WINNER!", float(400 + slide), 100, kShadow, white);
    if (tick > Congratulations)
        ShadowedText::DrawCentred(font, "CONGRATULATIONS!", 400, 180, kShadow, Cycle(0.75f, 25, alpha));
    if (tick > Beaten) {
        ShadowedText::DrawCentred(font, "YOU HAVE BEATEN THE", 400, 230, kShadow, white);
        ShadowedText::DrawCentred(font, "TUMBLEWICK TOURNAMENT!", 400, 265, kShadow, white);
    }
    const PlayerRecord& player = game->playerRecords[0];
    char text[64];
    if (tick > Score) {
        const float x = float(int(400.0f - (800.0f - rankingSlide) / 12.0f));
        ShadowedText::DrawCentred(font, "YOUR SCORE", x, 315, kShadow, white);
        std::snprintf(text, sizeof text, "%d", int(player.score));
        ShadowedText::DrawCentred(font, text, x, 350, kShadow, Cycle(0.75f, 15, alpha));
    }
    if (tick < Ranking) {
        if (tick > SuperLine) {
            ShadowedText::DrawRight(font, "SUPER BONUS:", 550, 405, kShadow, white);
            std::snprintf(text, sizeof text, "%d", superBonus);
            ShadowedText::Draw(font, text, 560, 405, kShadow, green);
        }
        if (tick > SurvivalLine) {
            ShadowedText::DrawRight(font, "SURVIVAL BONUS:", 550, 440, kShadow, white);
            if (tick > SurvivalAmount) {
                std::snprintf(text, sizeof text, "%d", survivalBonus);
                ShadowedText::Draw(font, text, 560, 440, kShadow, green);
            }
        }
        if (tick > BrokenBallsLine) {
            std::snprintf(text, sizeof text, "%d Broken Balls...", player.brokenBalls);
            ShadowedText::Draw(small, text, 500, 490, kShadow, white);
        }
        if (tick > Formula) {
            // The 20 is written out in both texts and has to change together with kSurvivalBalls.
            if (tick <= FormulaResult)
                std::snprintf(text, sizeof text, "Bonus 20 - %d =", player.brokenBalls);
            else
                std::snprintf(text, sizeof text, "Bonus 20 - %d = %d", player.brokenBalls,
                              int(game->ScaleScore(float(std::max(0, kSurvivalBalls - player.brokenBalls) * kPointsPerBall))));
            ShadowedText::Draw(small, text, 500, 510, kShadow, white);
        }
    }
    if (tick > RankingSlides) {
        graphics->FillRect(0, 450, 800 - int(rankingSlide), 200, Color(0.65f, 0.65f, 1.0f, 0.9f * alpha));
        graphics->FillRect(Rect(rankingSlide + 490.0f, 315.0f, 276.0f, 276.0f), Color(0.9f, 0.9f, 1.0f, alpha));
        if (rankPicture)
            rankPicture->Draw(rankingSlide + 500.0f, 325.0f, Color(1.0f, 1.0f, 1.0f, alpha));
        const float x = float(int(460.0f - 2.0f * rankingSlide));
        ShadowedText::DrawRight(font, "FINAL RANKING:", x, 430, kShadow, white);
        // The other texts use the same font object, so the scale goes back to 1 after this one
        // line.
        font->scale = kRankNameScale;
        ShadowedText::DrawRight(font, RankTable::Name(rank), x, 466, kShadow, Cycle(0.9f, 50, alpha));
        font->scale = 1.0f;
    }
    if (tick > Prompt) {
        if (Font* prompt = game->fontShowcard14)
            ShadowedText::DrawRight(prompt, "CLICK TO CONTINUE!", 480, 570, 3.0f, white);
    }
}
