#pragma once

#include <vector>

#include "game/objects/LevelObject.h"
#include "game/objects/TouchList.h"
#include "world/mesh/MeshVertex.h"

// A floor whose vertices run in a travelling wave along -z, carrying the balls on it. It
// finds the vertices of each wave band once; afterwards it only rewrites their heights, every
// third tick and only while it is in view, and writes its vertices to the device in one lock.
// It loads a world of its own, since it changes its geometry.
class WavyFloor : public LevelObject {
public:
    static constexpr int kMaxSegments = 50;
    static constexpr float kBandSpacing = 25.0f;
    static constexpr float kUndersideDepth = 25.0f;
    static constexpr int kRecomputeEvery = 3;

    WavyFloor(Board* board, const Vector& position, const char* worldName);

    // The wave: segments bands 25 apart from z 0 toward -z, its amplitude, how many waves
    // run along it and how far its phase moves a tick (degrees).
    void SetupGrid(int segments, float amplitude, int waves, float speed);
    bool Update() override;
    void ForgetBall(Ball* ball) override { touches.Forget(ball); }
    void Touch(Ball* ball) { touches.Touch(ball); }

    // The heights of every band for the current phase, and the copy written to the device.
    void Recompute();
    void UploadVertices();

    float phase = 0.0f;
    float speed = 0.0f;
    Vector position;
    int segments = 0;
    int waves = 0;
    float amplitude = 0.0f;
    int skipCounter = 20;
    std::vector<MeshVertex> vertexCopy;       // the device mesh's vertices
    std::vector<MeshVertex*> topBands[kMaxSegments];
    std::vector<MeshVertex*> bottomBands[kMaxSegments];
    TouchList touches;

private:
    void CollectBand(float top, float bottom, float upperZ, std::vector<MeshVertex*>& list);
    void RideSurface();
};
