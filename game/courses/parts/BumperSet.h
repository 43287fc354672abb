#pragma once

#include <string>
#include <vector>

class Ball;
class Board;
class Graphics;
class MeshPart;
class MeshWorld;

// Bumpers of a level: its parts named "N:BUMPER1" to "N:BUMPERn" kick a ball sideways and
// light up, and the light fades out.
class BumperSet {
public:
    // kick: the factor on the horizontal velocity; slowest and fastest bound the kicked speed.
    BumperSet(int count, float kick, float slowest, float fastest);

    // Lists each bumper's parts (by exact name, the whole tree) and puts the lights out.
    void Collect(MeshWorld& level);
    // A name starting with "N:BUMPER" kicks the ball and lights its bumper; false for others.
    bool React(Board& board, Ball& ball, const std::string& name);
    // Each light dims by one step, not below 0.
    void Fade();
    // Lit bumpers drawn again over themselves in glowing white.
    void Draw(Graphics* graphics, MeshWorld& level) const;

    int Count() const { return int(glow.size()); }

    const float kick;
    const float slowest;
    const float fastest;
    std::vector<std::vector<MeshPart*>> parts;   // by bumper number - 1; the level's
    std::vector<float> glow;                     // 0..1
};
