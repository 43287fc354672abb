#pragma once

class GameApp;
class Graphics;
class Sprite;

// The full-screen picture behind the difficulty menu and the race and arena choosers: the
// loading screen's background between two yellow bands, the mode's picture on the left and,
// for the party games, the players' points on score balls.
struct ChooserBackground {
    // The width of the yellow band down the left edge.
    static constexpr float LeftBandWidth = 167.0f;

    // Culling off and the target cleared to the colour, then the background and the bands.
    static void Draw(GameApp& game, Graphics* graphics, float r, float g, float b);
    // The coloured logo at the top left.
    static void DrawLogo(GameApp& game);
    // A wide picture as its two halves one above the other, each 128 x 256, the first half at
    // (x, firstY) and the second at (x, secondY).
    static void DrawHalves(Sprite* picture, float x, float firstY, float secondY, bool rightHalfFirst);
    // The party points of the players taking part (player 1 first), each on a ball of its
    // player's colour.
    static void DrawScoreBalls(GameApp& game, const int* players, int count);
};
