#pragma once

#include "engine/core/Vector.h"
#include "game/objects/LevelObject.h"

class PathSpline;

// A saw that follows a level path once active, diving under the floor and surfacing in a
// rhythm; at the path's end it keeps diving and surfacing on the spot.
class PathSaw : public LevelObject {
public:
    enum State { Diving = 0, Down = 1, Surfacing = 2, Up = 3 };

    // Null without its path: a saw with no path to follow is not built.
    static PathSaw* Create(Board* board, const Vector& position, MeshWorld* geometry, PathSpline* path);

    PathSaw(Board* board, const Vector& position, MeshWorld* geometry, PathSpline* path);

    bool Update() override;

    PathSpline* path;          // the level's
    Vector position;
    float pathParameter = 0.0f;
    float height = 0.0f;
    int state = Surfacing;
    int timer = 0;
    Vector facing;
    bool active = false;

protected:
    // The pause states count down and move on; entering the rise plays the sound.
    void Pause(class Sound* riseSound);
    // Moves along the path by step (until its end); false at the end.
    bool Follow(float step);
    void DiveOrSurface();
    // rest, face direction, the position, then the height (less drop).
    void Turn(const Matrix& rest, float drop);
};
