// The result popups: their holds on the race, their counters and frame marks, the bonuses and
// ranks they award, the time-trial medals and best time, and fast-forwarding by a press.

#include "engine/core/MathHelper.h"
#include "game/board/ArenaWinnerPopup.h"
#include "game/board/BonusTimePopup.h"
#include "game/board/FinishBannerPopup.h"
#include "game/board/GameOverPopup.h"
#include "game/board/RaceCompletePopup.h"
#include "game/board/RankTable.h"
#include "game/board/TimeTrialResultPopup.h"
#include "game/fx/Particle.h"
#include "tests/game/board/BoardFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// Drives popups by hand: each test builds one on the fixture's board, calls Update once per tick,
// and reads its frame, its flags and what it did to the board, records and host. The null sound
// device stands in for audio, so a sound is checked by its play count.
class PopupTest : public BoardFixture {
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        device = UseNullSound();
        // BonusPops reads buffer 0, so this beep has to be the first sound loaded on the new
        // device. Loading another sound before it would make the counts follow the wrong one.
        resources.soundBonuspop = LoadBeep();
        MakeBoard();
    }

    // A running total for the whole test, zero while no buffer exists. A test with several cases
    // has to take the difference from a count read beforehand.
    int BonusPops() const { return device->buffers.empty() ? 0 : device->buffers[0]->plays; }

    // Updates the popup count times, pressing on the first update only when asked.
    void Run(Popup& popup, int count, bool pressFirst = false)
    {
        // The press is set anew before every update, so it lasts exactly one tick.
        for (int i = 0; i < count; ++i) {
            host.pressed = pressFirst && i == 0;
            popup.Update();
        }
        // With a count of 1 the loop ends with the press still set. Clearing it keeps a later
        // RunTo or direct Update from seeing it.
        host.pressed = false;
    }
    // Updates until the frame passes the mark (or a safety bound).
    void RunTo(Popup& popup, int mark)
    {
        // The bound ends the loop when a popup's frame stops short of the mark, so the test fails
        // on its expectations instead of hanging. A fast-forwarding popup can pass the mark by
        // many frames in one update.
        for (int i = 0; i < 5000 && popup.frame < mark; ++i)
            popup.Update();
    }

    platform::NullSoundDevice* device = nullptr;
};

} // namespace

TEST_F(PopupTest, HoldCountsInTheBoardUntilReleasedOnce)
{
    ASSERT_EQ(board->activePopupCount, 0);
    {
        FinishBannerPopup first(board.get(), &records[0]);
        EXPECT_EQ(board->activePopupCount, 1);
        auto second = std::make_unique<FinishBannerPopup>(board.get(), &records[0]);
        EXPECT_EQ(board->activePopupCount, 2);
        // After kLifetime updates the frame equals the lifetime and the hold remains; it must go
        // past the lifetime, hence the one extra update below.
        Run(first, FinishBannerPopup::kLifetime);
        EXPECT_TRUE(first.holding) << "held to the end of its lifetime";
        Run(first, 1);
        EXPECT_FALSE(first.holding);
        EXPECT_EQ(board->activePopupCount, 1);
        // The second popup's hold is still counted here, so a repeated release by the first would
        // show as a drop to 0.
        Run(first, 10);
        EXPECT_EQ(board->activePopupCount, 1) << "released once only";
        second.reset();
        EXPECT_EQ(board->activePopupCount, 0) << "a popup deleted while holding lets go";
    }
    // The first popup let go before it was destroyed, so its destructor must not subtract again;
    // that would leave -1.
    EXPECT_EQ(board->activePopupCount, 0);
}

// The pending time moves at 5 a tick, or 25 when fast: 1000 takes 200 or 40 ticks. The last step
// moves only what is left, so 1003 takes 200 ticks of 5 and one of 3, and the clock ends at
// exactly 1703.
TEST_F(PopupTest, BonusTimeMovesThePendingTimeOntoTheClockAfterItsDelay)
{
    const struct {
        bool fast;
        int pending;
        int ticksToEmpty;
    } cases[] = {{false, 1000, 200}, {true, 1000, 40}, {false, 1003, 201}};
    for (const auto& c : cases) {
        records[0].clock = 700;
        records[0].bonusTime = c.pending;
        BonusTimePopup popup(board.get(), &records[0], "RACE TIME:", c.fast);
        Run(popup, BonusTimePopup::kDelay);
        EXPECT_EQ(records[0].clock, 700) << "nothing moves during the delay";
        // One tick short of the end something must still be pending: 5 in the first case, 25 in
        // the fast one, 3 in the last.
        Run(popup, c.ticksToEmpty - 1);
        EXPECT_GT(records[0].bonusTime, 0) << c.pending << (c.fast ? " fast" : "");
        Run(popup, 1);
        EXPECT_EQ(records[0].bonusTime, 0);
        EXPECT_EQ(records[0].clock, 700 + c.pending);
        Run(popup, BonusTimePopup::kLinger - 1);
        EXPECT_FALSE(popup.done);
        Run(popup, 1);
        EXPECT_TRUE(popup.done) << "done 100 ticks after the time is paid";
    }
    // At 5 a tick this would take 20000 ticks to pay, so the hold below can only end by its own
    // count of ticks.
    records[0].bonusTime = 100000;
    BonusTimePopup held(board.get(), &records[0], "RACE TIME:");
    Run(held, BonusTimePopup::kDelay + BonusTimePopup::kHoldAfterDelay - 1);
    EXPECT_TRUE(held.holding);
    Run(held, 1);
    EXPECT_FALSE(held.holding) << "the race starts 50 ticks after the delay, paid or not";
}

// The cases sit on both sides of a threshold: 5999.9 is not rounded up to 6000, and 149999 stays
// one rank below 150000. Scores under zero get rank 0 and huge ones stop at rank 15. Picture
// numbers are the rank plus one.
TEST_F(PopupTest, RankIsTheHighestThresholdReached)
{
    const struct {
        float score;
        int rank;
        const char* picture;
        const char* name;
    } cases[] = {
        {0, 0, "textures\\ranks\\1.jpg", "WHISKIT PELLET"},   {5999.9f, 0, "textures\\ranks\\1.jpg", "WHISKIT PELLET"},
        {6000, 1, "textures\\ranks\\2.jpg", "PINKIE"},        {149999, 10, "textures\\ranks\\11.jpg", "FIELD MOUSE"},
        {150000, 11, "textures\\ranks\\12.jpg", "STUNT GERBIL"}, {1e9f, 15, "textures\\ranks\\16.jpg", "LORD OF THE CHEESE"},
        {-5, 0, "textures\\ranks\\1.jpg", "WHISKIT PELLET"},
    };
    for (const auto& c : cases) {
        const int rank = RankTable::RankOf(c.score);
        EXPECT_EQ(rank, c.rank) << c.score;
        char picture[64];
        RankTable::PictureName(rank, picture, sizeof picture);
        EXPECT_STREQ(picture, c.picture);
        EXPECT_STREQ(RankTable::Name(rank), c.name);
    }
    // Thresholds must rise strictly. Two equal ones would leave a rank that no score could end on.
    for (int r = 1; r < RankTable::kCount; ++r)
        EXPECT_LT(RankTable::Threshold(r - 1), RankTable::Threshold(r));
    EXPECT_EQ(RankTable::Threshold(15), 350000);
}

// The clock holds time left, so par is beaten when the clock is at or above it. Its last digit is
// dropped before scaling: 1235 becomes 1230, halved to 615, plus 500 for par gives 1115.
TEST_F(PopupTest, RaceCompleteBonusIsTheTimeLeftByDifficultyPlusParBonus)
{
    const struct {
        int difficulty;
        int clock, par;
        float bonus;
    } cases[] = {
        {BoardHost::Frenzied, 1234, 1000, 1230 * 2 + 2000},   // the last digit goes, doubled, par beaten
        {BoardHost::Normal, 999, 1000, 990},                  // one hundredth short of par
        {BoardHost::Normal, 1000, 1000, 1000 + 1000},         // exactly par counts
        {BoardHost::Pipsqueak, 1235, 1200, 615 + 500},
    };
    for (const auto& c : cases) {
        host.difficulty = c.difficulty;
        records[0].clock = c.clock;
        records[0].score = 5000;
        board->raceData.par = c.par;
        RaceCompletePopup popup(board.get(), &records[0]);
        // Stops one frame before the award, so the next single update is the one that computes the
        // bonus, adds it and picks the rank.
        RunTo(popup, RaceCompletePopup::kAddScore - 1);
        EXPECT_EQ(popup.shownTime, c.clock);
        EXPECT_EQ(popup.shownPar, c.par);
        EXPECT_EQ(records[0].score, 5000) << "the score waits for frame 425";
        Run(popup, 1);
        EXPECT_EQ(popup.bonus, c.bonus) << c.difficulty << " " << c.clock;
        EXPECT_EQ(records[0].score, 5000 + c.bonus);
        // The rank comes from the score with the bonus in it. In the first case 5000 alone is rank
        // 0, but 5000 + 4460 = 9460 is rank 1.
        EXPECT_EQ(popup.rank, RankTable::RankOf(5000 + c.bonus));
        EXPECT_EQ(board->hudAlpha, 0.0f) << "the clock and HUD faded away";
    }
}

TEST_F(PopupTest, RaceCompleteFastForwardsToTheRankThenToTheWaitThenEnds)
{
    records[0].clock = 3000;
    board->raceData.par = 2000;
    RaceCompletePopup popup(board.get(), &records[0]);
    Run(popup, 10);
    ASSERT_EQ(popup.frame, 10);
    Run(popup, 1, true);
    EXPECT_EQ(popup.frame, 10 + 51) << "51 steps in the tick of the press";
    Run(popup, 1);
    EXPECT_EQ(popup.frame, 10 + 102);
    // One press keeps the speed-up going over later updates. From 112 the frame goes up by 51 to
    // 418, and the next update stops at 425 instead of running on to 469.
    for (int i = 0; i < 20 && !popup.rankShown; ++i)
        Run(popup, 1);
    EXPECT_EQ(popup.frame, RaceCompletePopup::kAddScore) << "fast-forwarding stops where the rank is computed";
    Run(popup, 1);
    EXPECT_EQ(popup.frame, RaceCompletePopup::kAddScore + 1);
    EXPECT_FALSE(popup.waiting);
    Run(popup, 1, true);
    EXPECT_TRUE(popup.waiting) << "a second press hurries the rank in";
    EXPECT_TRUE(popup.holding);
    const int waitFrame = popup.frame;
    Run(popup, 10);
    EXPECT_TRUE(popup.holding) << "it waits";
    Run(popup, 1, true);
    // The press is taken in one update and the hold is released by the next, so both are needed.
    Run(popup, 1);
    EXPECT_FALSE(popup.holding) << "a press in the wait ends it";
    EXPECT_GT(popup.frame, popup.lifetime);
    // The wait began before the lifetime was reached, which shows that the press ended it and not
    // the passing of time.
    EXPECT_LT(waitFrame, popup.lifetime);
}

TEST_F(PopupTest, RaceCompleteHoldsUntilItsLifetimeWithoutAPress)
{
    records[0].clock = 3000;
    RaceCompletePopup popup(board.get(), &records[0]);
    // The frame keeps counting during the wait, so an unattended popup still lets the race go on
    // once it passes its lifetime.
    Run(popup, RaceCompletePopup::kLifetime);
    EXPECT_TRUE(popup.waiting);
    EXPECT_TRUE(popup.holding);
    Run(popup, 1);
    EXPECT_FALSE(popup.holding);
    EXPECT_EQ(board->activePopupCount, 0);
}

// The hold on the board and the popup's own life end separately: the hold goes after kLifetime,
// while the popup stays until a press, slides out and only then is done.
TEST_F(PopupTest, GameOverWaitsForAPressThenHandsOverToTheHighScores)
{
    records[0].score = 12345;
    GameOverPopup popup(board.get(), &records[0]);
    EXPECT_EQ(popup.rank, 2) << "10000 reached, 15000 not";
    Run(popup, GameOverPopup::kLifetime);
    EXPECT_TRUE(popup.holding);
    Run(popup, 1);
    EXPECT_FALSE(popup.holding) << "holds the first 100 ticks";
    Run(popup, 1, true);
    EXPECT_FALSE(popup.waiting) << "a press before all is in does nothing";
    RunTo(popup, 2000);
    EXPECT_TRUE(popup.waiting);
    EXPECT_FALSE(popup.done) << "it waits for a press";
    EXPECT_EQ(host.highScoreScreens, 0);
    Run(popup, 1, true);
    EXPECT_TRUE(popup.leaving);
    for (int i = 0; i < 100 && !popup.done; ++i)
        Run(popup, 1);
    EXPECT_TRUE(popup.done);
    EXPECT_NEAR(popup.exitSlide, GameOverPopup::kExitDistance, 20.0f);
    EXPECT_EQ(host.highScoreScreens, 1);
}

// Here the clock is time taken, so lower is better and a medal is earned at or below its time,
// along with every slower medal. The best time changes independently: 3010 earns two medals
// without beating 2000, and 6000 beats 9000 without earning one.
TEST_F(PopupTest, TimeTrialAwardsEachMedalTheRunEarnsAndKeepsTheBestTime)
{
    board->raceData.bronzeTime = 5009;
    board->raceData.silverTime = 4009;
    board->raceData.goldTime = 3009;
    board->raceData.weaselTime = 2509;
    host.raceIndex = 5;
    const struct {
        int clock;
        int bestBefore, bestAfter;
        bool heldBefore[4];  // bronze, silver, gold, weasel
        bool heldAfter[4];
        int pops;
    } cases[] = {
        {3009, BoardHost::kNoBestTime, 3009, {}, {true, true, true, false}, 3},       // gold exactly
        {3010, 2000, 2000, {}, {true, true, false, false}, 2},                        // a hundredth too slow
        {2509, BoardHost::kNoBestTime, 2509, {}, {true, true, true, true}, 4},        // the weasel too
        {4500, 9000, 4500, {true, false, false, false}, {true, false, false, false}, 0},  // bronze already held
        {6000, 9000, 6000, {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        records[0].clock = c.clock;
        // The popup writes to the host's best time and medals, so both are set again for every
        // case.
        host.bestTime[5] = c.bestBefore;
        for (int m = 0; m < 4; ++m)
            host.medals[5][m] = c.heldBefore[m] ? 1 : 0;
        const int popsBefore = BonusPops();
        auto popup = std::make_unique<TimeTrialResultPopup>(board.get(), &records[0]);
        EXPECT_EQ(host.bestTime[5], c.bestAfter) << "taken at construction";
        EXPECT_EQ(records[0].clock, c.clock) << "the run's own time is kept";
        int stars = 0;
        for (int i = 0; i < 2000 && !popup->waiting; ++i) {
            popup->Update();
            // The peak is kept rather than the final count, since stars may have expired by the
            // time the popup waits.
            stars = std::max(stars, popup->particles.Count());
        }
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(host.medals[5][m] != 0, c.heldAfter[m]) << "medal " << m;
        EXPECT_EQ(BonusPops() - popsBefore, c.pops) << "a sound for each new medal only";
        if (c.pops > 0) {
            EXPECT_GE(stars, TimeTrialResultPopup::kStarCount);
        }
        EXPECT_EQ(popup->weaselSkipped, c.clock > 2509);
        EXPECT_TRUE(popup->holding) << "it waits for a press after its last stage";
        Run(*popup, 1, true);
        Run(*popup, 1);
        EXPECT_FALSE(popup->holding);
    }
}

TEST_F(PopupTest, TimeTrialStarsRingTheMedalAndFlyOutward)
{
    board->raceData.bronzeTime = 5009;
    records[0].clock = 5000;
    host.raceIndex = 1;
    TimeTrialResultPopup popup(board.get(), &records[0]);
    RunTo(popup, 845);
    ASSERT_EQ(popup.particles.Count(), TimeTrialResultPopup::kStarCount);
    const auto* first = static_cast<const Particle*>(popup.particles.Get(0));
    // Integer division picks star 4, which at 20 degrees a star stands at 80 degrees.
    const auto* quarter = static_cast<const Particle*>(popup.particles.Get(TimeTrialResultPopup::kStarCount / 4));
    // Star 0 starts straight below the centre (317, 429), star i at 20 i degrees, and each has
    // moved one step away from the centre in the tick of the award.
    EXPECT_NEAR(first->position.x, 317.0f, 1e-3f);
    // The 31 is a starting radius of 30 plus one step of speed 1. Angles run from straight down,
    // so the sine gives the x offset: star 4 lies about 30.5 to the right of the centre.
    EXPECT_NEAR(first->position.y, 429.0f + 31.0f, 1e-3f);
    EXPECT_NEAR(first->velocity.y, 1.0f, 1e-6f);
    EXPECT_NEAR(quarter->position.x, 317.0f + 31.0f * std::sin(MathHelper::Radians(80.0f)), 1e-3f);
}

TEST_F(PopupTest, BannersHurryOnAPressOnceInAndFinishThePlayers)
{
    records[1].inactive = false;
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        // Both kinds share the records, so the finish states left by the first pass must be put
        // back before the second.
        for (PlayerRecord& record : records)
            record.finishState = Board::WaitPopups;
        host.arenaPoints[1] = 0;
        std::unique_ptr<Popup> popup;
        if (kind == 0)
            popup = std::make_unique<FinishBannerPopup>(board.get(), &records[1]);
        else
            popup = std::make_unique<ArenaWinnerPopup>(board.get(), &records[1]);
        Run(*popup, 1, true);
        EXPECT_EQ(popup->frame, 1) << "no hurry while it slides in";
        Run(*popup, 40);
        Run(*popup, 1, true);
        // A press once the banner is in takes 11 steps in that update, from frame 41 to 52.
        EXPECT_EQ(popup->frame, 41 + 11);
        RunTo(*popup, popup->lifetime);
        EXPECT_EQ(records[0].finishState, Board::FinishDone);
        EXPECT_EQ(records[1].finishState, Board::FinishDone);
        EXPECT_EQ(records[2].finishState, kind == 0 ? Board::WaitPopups : Board::FinishDone)
            << "the arena stops all four";
        // The points are read after the popup is gone, so they cover anything paid up to and
        // including its destruction.
        popup.reset();
        EXPECT_EQ(host.arenaPoints[1], kind == 0 ? 0 : ArenaWinnerPopup::kWinnerPoints);
    }
}
