#pragma once

#include <cstddef>

class Graphics;
class Sprite;

// The final ranks a score earns: sixteen thresholds, each with a title and a picture.
class RankTable {
public:
    static constexpr int kCount = 16;

    // The highest rank whose threshold the score reaches (0 for anything below 6000).
    static int RankOf(float score);
    static int Threshold(int rank);
    // "WHISKIT PELLET" to "LORD OF THE CHEESE"; empty outside the table.
    static const char* Name(int rank);
    // "textures\ranks\N.jpg" with N = rank + 1.
    static void PictureName(int rank, char* out, size_t size);
    // The rank's picture as a new sprite (owned by the caller); null without graphics.
    static Sprite* LoadPicture(Graphics* graphics, int rank);
};
