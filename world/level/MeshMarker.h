#pragma once

#include <memory>
#include <string>

#include "engine/core/Vector.h"

class Material;

// A named point of a level: where the board places balls, safe spots and level objects.
class MeshMarker {
public:
    MeshMarker();
    virtual ~MeshMarker();

    Vector Position() const { return Vector(position[0], position[1], position[2]); }

    std::string name;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float rotation[3] = {0.0f, 0.0f, 0.0f}; // degrees
    float scale[3] = {1.0f, 1.0f, 1.0f};
    int hasMaterial = 0;
    std::unique_ptr<Material> material; // only when hasMaterial is set
};
