#pragma once

#include "engine/core/Vector.h"
#include "game/fx/Effect.h"

struct GlobalResources;
class List;

// A bubble rising out of tar: it shrinks as it rises, waits, then pops.
class TarBubble : public Effect {
public:
    // At a random one of the points (MeshMarker*). Without points there is nowhere to rise:
    // the bubble ends at its first update, silently.
    TarBubble(const GlobalResources* resources, const List& points);
    TarBubble(const GlobalResources* resources, float x, float y, float z);

    bool Update() override;
    void Draw(Graphics* graphics) override;

    const GlobalResources* resources;   // not owned
    Vector position;
    float size = 25.0f;
    float delay;

private:
    // One of the two bubble sounds, at the bubble.
    void Pop();

    bool placed = true;
};
