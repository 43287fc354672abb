#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/List.h"
#include "game/courses/arenas/ArenaBoard.h"

class Model;
class PopCylinder;

// The Sky arena: a grid of posts that pop up in patterns and rows of posts along the edges, with
// pillars around the arena; the level, the spawn platforms and the stands are dressed in its blue.
class RumbleBoardSky : public ArenaBoard {
public:
    static constexpr int kGridSide = 6;
    static constexpr int kGridCount = kGridSide * kGridSide;
    static constexpr int kEdgeGroups = 4;
    static constexpr int kEdgeCount = kEdgeGroups * kGridSide;
    static constexpr int32_t kPatternPeriod = 800;
    static constexpr int32_t kEdgePeriod = 250;

    explicit RumbleBoardSky(BoardHost* host);
    ~RumbleBoardSky() override;

    void UpdateLevel() override;
    void DrawProps(Graphics* graphics) override;
    void SkinExtraMesh(MeshWorld* mesh) override;

    // Pops grid cylinder n (1-36) when the level has it.
    void PopGridCylinder(int n);
    // One of the six patterns (0-5), with its tick sound.
    void PopPattern(int pattern);

    std::unique_ptr<Model> pillarModel;
    std::unique_ptr<MeshWorld> cylinderWorlds[2];
    List pillars;   // the level's PILLAR markers
    // Level objects, not owned here; slot n - 1 holds cylinder n, empty where the level has none.
    PopCylinder* grid[kGridCount] = {};
    PopCylinder* edges[kEdgeCount] = {};
    int32_t popTimer = 0;
    int32_t edgeTimer = 0;

protected:
    void LoadOwnStep() override;

private:
    // The "platformtick" sound at grid cylinder 9, or without a place when there is none.
    void PlayTick();
};
