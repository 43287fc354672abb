// The result popups drawn over a race on the OpenGL device (SDL's offscreen driver), with the
// game's own fonts and pictures: each shows its panel where the race was. TW_KEEP_FRAMES=<folder>
// keeps each frame as a PNG.

#include "game/board/ArenaWinnerPopup.h"
#include "game/board/Board.h"
#include "game/board/BonusTimePopup.h"
#include "game/board/FinishBannerPopup.h"
#include "game/board/GameOverPopup.h"
#include "game/board/RaceCompletePopup.h"
#include "game/board/TimeTrialResultPopup.h"
#include "platform/render/RenderDevice.h"
#include "tests/support/GlGame.h"
#include "tests/support/FramePixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// Pixels of the rectangle (in the 800 x 600 frame) that differ clearly between two frames.
int Changed(const platform::FrameImage& a, const platform::FrameImage& b, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb p = PixelOf(a, x, y), q = PixelOf(b, x, y);
            // Addition binds tighter than the comparison, so the three channel differences are
            // summed first and the pixel then adds 1 or 0. Differences of 20, 20 and 20 make
            // exactly 60 and do not count; 21, 20 and 20 do.
            count += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
        }
    return count;
}

} // namespace

// One race and one reference picture serve all the cases, so each pass has to leave the board
// ready for the next: its popup taken off the list and deleted, and the HUD alpha back at 1.
TEST(PopupFrameGl, EachPopupShowsItsPanelOverTheRace)
{
    GlGame session("tw-popupshot", 800, 600);
    ASSERT_TRUE(session.game);
    {
        auto& game = session.game;
        game->raceIndex = 3;
        PlayerRecord& player = game->playerRecords[0];
        player.inactive = false;
        Board* board = ListRaceBoard(*game, 3);
        ASSERT_TRUE(PlayUntilGo(*game, *board));
        for (int tick = 0; tick < 50; ++tick)
            game->Update();
        board->paused = true;   // the race stands still; only the popup moves
        board->introScroll = -800;
        // Taking the first entry each time empties the list without an index that a removal would
        // upset. Unlisting a popup before deleting it keeps a dead pointer off the board.
        while (board->popups.Count() > 0) {   // the race's own RACE TIME popup
            Popup* own = static_cast<Popup*>(board->popups.Get(0));
            board->popups.Remove(own);
            delete own;
        }
        const platform::FrameImage race = session.Frame();
        // The rectangles below are pixels of an 800 x 600 frame; in a narrower one they could run
        // past the edge.
        ASSERT_EQ(race.width, 800u);

        // The clock of 4567 falls between the silver time of 4509 and the bronze time of 6009,
        // which agrees with the bronze medal set below.
        player.clock = 4567;
        player.score = 23456;
        player.racesFinished = 6;
        player.nemesis = "EXPERT RACE";
        player.brokenBalls = 3;
        player.dizziedBalls = 2;
        board->raceData.par = 3009;
        board->raceData.weaselTime = 5009;
        board->raceData.goldTime = 3509;
        board->raceData.silverTime = 4509;
        board->raceData.bronzeTime = 6009;
        game->medals[3][BoardHost::Bronze] = 1;
        const struct {
            const char* name;
            // Runs only when the loop reaches its case, so bonusTime and won are set just before
            // their popup is built. Both then stay set for the cases that follow.
            std::function<Popup*()> make;
            int frames;
            int x0, y0, x1, y1;   // where the panel must show
        } cases[] = {
            {"popup-bonus-time", [&] { player.bonusTime = 6000; return new BonusTimePopup(board, &player, "RACE TIME:"); },
             100, 60, 210, 220, 310},
            {"popup-race-complete", [&] { return new RaceCompletePopup(board, &player); }, 520, 160, 100, 640, 500},
            {"popup-game-over", [&] { return new GameOverPopup(board, &player); }, 470, 160, 100, 640, 480},
            {"popup-time-trial", [&] { return new TimeTrialResultPopup(board, &player); }, 1020, 80, 60, 720, 540},
            {"popup-finish-banner", [&] { player.won = true; return new FinishBannerPopup(board, &player); }, 60, 20, 240,
             380, 280},
            {"popup-arena-winner", [&] { return new ArenaWinnerPopup(board, &player); }, 60, 40, 270, 760, 310},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            Popup* popup = c.make();
            board->popups.Add(popup);
            for (int i = 0; i < c.frames; ++i)
                popup->Update();
            const platform::FrameImage frame = session.Frame();
            if (const char* keep = std::getenv("TW_KEEP_FRAMES"))
                SaveFramePng(frame, (fs::path(keep) / (std::string(c.name) + ".png")).string());
            // For popup-bonus-time the area is 160 x 100 = 16000 and a third of it, in integer
            // division, is 5333, so at least 5334 pixels must differ.
            const int area = (c.x1 - c.x0) * (c.y1 - c.y0);
            EXPECT_GT(Changed(race, frame, c.x0, c.y0, c.x1, c.y1), area / 3) << "the panel covers its place";
            board->popups.Remove(popup);
            delete popup;
            board->hudAlpha = 1.0f;
        }
    }
}
