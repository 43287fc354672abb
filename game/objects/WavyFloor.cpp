/*
 * Animates a floor by rewriting the heights of vertices sorted into bands along z. The same bands
 * point into the collision mesh, the object's own mesh and a copy of the device vertices, so one
 * pass of Recompute moves all three together. SetupGrid must run after construction and while the
 * mesh is still flat, because it finds the vertices by their resting height. Update then
 * recomputes, carries the touching balls and uploads the copy, in that order.
 */
#include "game/objects/WavyFloor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/MathHelper.h"
#include "engine/core/Matrix.h"
#include "engine/graphics/Graphics.h"
#include "game/ball/Ball.h"
#include "game/board/GlobalResources.h"
#include "world/level/MeshCollision.h"
#include "world/mesh/RenderMesh.h"
#include "world/physics/RayCast.h"

namespace {

constexpr float kBandHalfWidth = 2000.0f;
constexpr float kBandDepth = 10.0f;
// The top rows lie within 10 of y 0, the underside rows 20 to 30 below.
constexpr float kTopHigh = 10.0f, kTopLow = -10.0f;
constexpr float kBottomHigh = -20.0f, kBottomLow = -30.0f;
constexpr float kFirstBandTop = 5.0f;
constexpr float kRideProbeLift = 100.0f;
constexpr float kWubbaVolume = 0.5f;


BoundingBox Box(float x1, float y1, float z1, float x2, float y2, float z2)
{
    BoundingBox box;
    box.Include(x1, y1, z1);
    box.Include(x2, y2, z2);
    return box;
}

// Both points reuse a corner already in the box, so only its height range can grow.
void WidenHeights(BoundingBox& box, float high, float low)
{
    box.Include(box.minX, high, box.minZ);
    box.Include(box.minX, low, box.minZ);
}

} // namespace

WavyFloor::WavyFloor(Board* board, const Vector& position, const char* worldName)
    : LevelObject(board, worldName), position(position)
{
    BuildCollision();
    // Without a render mesh the copy stays empty, and UploadVertices then returns early.
    if (data->renderMesh)
        vertexCopy = data->renderMesh->vertices;
    Matrix m;
    m.Translate(position.x, position.y, position.z);
    Place(m);
}

void WavyFloor::CollectBand(float high, float low, float upperZ, std::vector<MeshVertex*>& list)
{
    const BoundingBox box = Box(-kBandHalfWidth, high, upperZ, kBandHalfWidth, low, upperZ - kBandDepth);
    if (collision)
        collision->CollectVerticesInBox(box, list);
    CollectVerticesInBox(box, list);
    // The bands keep pointers into vertexCopy, so it must not be resized or reassigned once they
    // are collected.
    for (MeshVertex& v : vertexCopy) {
        if (box.Contains(v.x, v.y, v.z))
            list.push_back(&v);
    }
}

void WavyFloor::SetupGrid(int segmentCount, float waveAmplitude, int waveCount, float phaseSpeed)
{
    // The clamp keeps the index inside the fixed band arrays.
    segments = std::clamp(segmentCount, 0, kMaxSegments);
    amplitude = waveAmplitude;
    waves = waveCount;
    speed = phaseSpeed;
    for (int i = 0; i < segments; ++i) {
        // Each band is centred on a multiple of 25: band 0 spans z 5 to -5, band 1 spans -20 to
        // -30.
        const float upperZ = kFirstBandTop - kBandSpacing * float(i);
        topBands[i].clear();
        bottomBands[i].clear();
        CollectBand(kTopHigh, kTopLow, upperZ, topBands[i]);
        CollectBand(kBottomHigh, kBottomLow, upperZ, bottomBands[i]);
    }
    // Culling and collision must see the whole wave.
    for (Mesh* shape : {mesh, collision ? collision->mesh : nullptr}) {
        if (!shape)
            continue;
        // An amplitude of 30 widens the range to 30 down to -55, since the underside follows 25
        // below the top. The sphere is marked stale because the box it goes with has changed.
        WidenHeights(shape->box, amplitude, -(amplitude + kUndersideDepth));
        shape->sphereComputed = false;
    }
}

void WavyFloor::Recompute()
{
    for (int i = 0; i < segments; ++i) {
        // With 40 segments, 2 waves, amplitude 10 and phase 0, band 5 has t = 0.125: the wave
        // angle is 90 degrees, the envelope sin(22.5) * 10, and the height about 3.83. The
        // envelope is zero at band 0, which therefore stays at height 0.
        const float t = float(i) / float(segments);
        const float a = MathHelper::Radians(float(waves) * 360.0f * t + phase);
        const float across = std::sin(MathHelper::Radians(180.0f * t));
        const float envelope = across * amplitude;
        const float height = std::sin(a) * envelope;
        const float lean = std::cos(a) * across;
        for (MeshVertex* v : topBands[i]) {
            v->y = height;
            // Only normals that point up lean with the slope; side and downward ones keep their
            // direction.
            if (v->ny > 0.0f)
                v->nz = lean;
        }
        for (MeshVertex* v : bottomBands[i])
            v->y = height - kUndersideDepth;
    }
}

void WavyFloor::UploadVertices()
{
    RenderMesh* device = data->renderMesh.get();
    platform::DeviceVertexBuffer* buffer = device ? device->VertexBuffer() : nullptr;
    const uint32_t bytes = uint32_t(vertexCopy.size() * sizeof(MeshVertex));
    // The size check keeps the copy below from running past the end of the device buffer.
    if (!buffer || bytes == 0 || bytes > buffer->Size())
        return;
    void* target = nullptr;
    if (buffer->Lock(0, bytes, &target) != platform::RenderResult::Ok || !target)
        return;
    std::memcpy(target, vertexCopy.data(), bytes);
    buffer->Unlock();
}

void WavyFloor::RideSurface()
{
    for (const BallTouch& touch : touches.Records()) {
        Ball* ball = touch.ball;
        // The ray starts well above the ball, so it can still meet a crest that has risen past the
        // ball's centre.
        const Vector from = ball->position + Vector(0.0f, kRideProbeLift, 0.0f);
        const Vector hit = RayCast(collision, from, ball->body->gravityDirection, ball->radius);
        // The ball moves only if the surface is within one amplitude of its centre: with amplitude
        // 30 and radius 20, a ball at 25 over a hit at 3 differs by 22 and is set to 23.
        if (std::fabs(hit.y - ball->position.y) < amplitude)
            ball->position.y = hit.y + ball->radius;
    }
}

bool WavyFloor::Update()
{
    if (++skipCounter < kRecomputeEvery)
        return true;
    if (graphics) {
        Matrix at;
        at.Translate(position.x, position.y, position.z);
        graphics->SetWorld(&at);
        // Returning before the counter is reset makes the next tick test again, so the wave
        // resumes as soon as the floor is in view. Skipped ticks neither advance the phase nor
        // count touches down.
        if (!IsVisible())
            return true;
    }
    skipCounter = 0;
    // The heights must be new before RideSurface casts against them, and expired touches gone
    // before it moves balls.
    Recompute();
    touches.CountDown();
    if (collision)
        RideSurface();
    UploadVertices();
    phase += speed;
    if (int(phase) % 360 == 0)
        PlayNear(Resources().soundWubba, position, kWubbaVolume);
    return true;
}
