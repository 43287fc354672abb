#pragma once

#include <memory>

#include "engine/core/List.h"
#include "game/courses/ArenaBoard.h"

class Model;

// The Sky arena: a grid of posts that pop up in patterns and rows of posts along the edges, with
// pillars around the arena; the level, the spawn platforms and the stands are dressed in its blue.
class RumbleBoardSky : public ArenaBoard {
public:
    explicit RumbleBoardSky(BoardHost* host);
    ~RumbleBoardSky() override;

    void DrawProps(Graphics* graphics) override;
    void SkinExtraMesh(MeshWorld* mesh) override;

    std::unique_ptr<Model> pillarModel;
    std::unique_ptr<MeshWorld> cylinderWorlds[2];
    List pillars;   // the level's PILLAR markers

protected:
    void LoadOwnStep() override;
};
