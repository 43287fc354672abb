#pragma once

#include "engine/core/Vector.h"

class Graphics;
class Model;
class Sound;

// A creature in a pit that opens its jaws, rises, snaps and rests, over and over; a bite
// trigger cuts its opening short.
class Chomper {
public:
    enum State { Opening = 0, Open = 1, Snapping = 2, Resting = 3 };
    static constexpr float kOpenJaw = 25.0f;

    // One tick; the snap plays its sound at the chomper.
    void Update(Sound* chompSound);
    // Opens at once and bites soon after, whatever it was doing.
    void Bite();
    // Both jaws, the model drawn twice.
    void Draw(Model* model) const;

    Vector position;
    int state = Opening;
    float jaw = 0.0f;
    int timer = 0;
    float lift = 0.0f;
    float spin = 0.0f;
};
