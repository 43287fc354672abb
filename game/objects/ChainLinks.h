#pragma once

#include "engine/core/Matrix.h"
#include "engine/core/Vector.h"

class Graphics;
class Model;

// A chain drawn as a row of link meshes from one point to another, the links alternating
// between two orientations its owner sets up.
class ChainLinks {
public:
    explicit ChainLinks(Graphics* graphics) : graphics(graphics) {}
    virtual ~ChainLinks() = default;

    // Whole links of the given length from a toward b (a shorter rest is left bare); link 0
    // and every even one take the second orientation, the odd ones the first.
    void Draw(const Vector& a, const Vector& b, Model* link, float length);
    // How many links a chain from a to b holds.
    static int LinkCount(const Vector& a, const Vector& b, float length);

    Graphics* graphics;   // not owned
    Matrix first;
    Matrix second;
};
