#include "game/objects/ClothFlag.h"

#include "engine/app/GlobalObjects.h"
#include "engine/core/MathHelper.h"
#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "engine/core/Vector.h"
#include "engine/graphics/Frustum.h"
#include "engine/graphics/Graphics.h"
#include "platform/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// A draw below 360 keeps the generator's value to 9 bits before the modulo, so phases near
// the start of the range come up a little more often.
constexpr int kPhaseRange = 360;
// Tilts every normal toward +y, so the cloth stays lit from above whichever way it faces.
constexpr float kNormalLift = 8.0f;

void SetPosition(MeshVertex& vertex, const Vector& p)
{
    vertex.x = p.x;
    vertex.y = p.y;
    vertex.z = p.z;
}

// Keeps the vertex on the line from the previous column's vertex, one segment width from it.
void KeepSegmentLength(MeshVertex& vertex, const MeshVertex& previous, float length)
{
    Vector from = previous.Position();
    Vector along = vertex.Position() - from;
    along.Normalize();
    SetPosition(vertex, from + along * length);
}

} // namespace

ClothFlag::ClothFlag(Graphics* graphics) : graphics(graphics)
{
    phase = float(GlobalObjects::TheRandom().Get(kPhaseRange));
    Color white(1.0f, 1.0f, 1.0f, 1.0f);
    material.SetDiffuse(white);
    material.SetAmbient(white);
    CreateBuffer();
}

ClothFlag::~ClothFlag()
{
    ReleaseBuffer();
}

void ClothFlag::ReleaseBuffer()
{
    // The graphics' stream-source cache must not keep the freed buffer: a later buffer at the
    // same address would be drawn without ever being bound.
    if (graphics && vertexBuffer && graphics->streamSource == vertexBuffer.get())
        graphics->streamSource = nullptr;
    vertexBuffer.reset();
}

void ClothFlag::CreateBuffer()
{
    ReleaseBuffer();
    vertices.reset();
    segments = std::max(segments, 1);
    vertexCount = 2 * segments + 2;
    segmentWidth = width / float(segments);
    vertices = std::make_unique<MeshVertex[]>(size_t(vertexCount));
    lastFrame = -1;
    if (graphics && graphics->device) {
        vertexBuffer = graphics->device->CreateVertexBuffer(uint32_t(vertexCount) * sizeof(MeshVertex),
                                                            platform::UsageDynamic, platform::kMeshVertexFormat,
                                                            platform::Pool::Managed, nullptr);
    }
}

void ClothFlag::Rebuild()
{
    const int64_t frame = graphics ? int64_t(graphics->frameCounter) : 0;
    if (frame == lastFrame)
        return;
    lastFrame = frame;

    for (int i = 0; i <= segments; ++i) {
        const float d = float(i) * segmentWidth;
        const float along = d / width;
        const float h = MathHelper::Radians((along * 360.0f - phase) * frequency);
        const float swing = along * amplitude;
        MeshVertex& top = vertices[2 * i];
        MeshVertex& bottom = vertices[2 * i + 1];
        top.x = swing * std::sin(h);
        top.y = 0.0f;
        top.z = d;
        top.u = along;
        top.v = 0.0f;
        bottom.x = swing * std::cos(h);
        bottom.y = -height;
        bottom.z = d;
        bottom.u = along;
        bottom.v = 1.0f;
        if (i > 0) {
            KeepSegmentLength(top, vertices[2 * i - 2], segmentWidth);
            KeepSegmentLength(bottom, vertices[2 * i - 1], segmentWidth);
        }
        if (pennant) {
            top.y = -along * height / 2.0f;
            bottom.y = along * height / 2.0f - height;
        }
    }

    for (int i = 0; i <= segments; ++i) {
        const int k = i == 0 ? 0 : i - 1;
        const MeshVertex& a = vertices[2 * k];
        const MeshVertex& b = vertices[2 * k + 2];
        const float dx = a.x - b.x;
        const float dz = a.z - b.z;
        Vector normal(-dz, (dx - dz) / 2.0f + kNormalLift, dx);
        normal.Normalize();
        normal *= 0.5f;
        for (MeshVertex* vertex : {&vertices[2 * i], &vertices[2 * i + 1]}) {
            vertex->nx = normal.x;
            vertex->ny = normal.y;
            vertex->nz = normal.z;
        }
    }

    void* bits = nullptr;
    if (vertexBuffer && vertexBuffer->Lock(0, 0, &bits, 0) == platform::RenderResult::Ok && bits) {
        std::memcpy(bits, vertices.get(), size_t(vertexCount) * sizeof(MeshVertex));
        vertexBuffer->Unlock();
    }
}

void ClothFlag::Draw(const Matrix* transform, const Material* given)
{
    Rebuild();
    if (!graphics || !graphics->device)
        return;
    graphics->SetWorld(transform);
    if (graphics->frustum && !graphics->frustum->IsSphereVisible(0.0f, 0.0f, 0.0f, std::max(width, height)))
        return;

    // Both sides of the cloth show. The 3D mode goes first, as entering it sends the cached cull mode.
    graphics->Set3DMode();
    platform::RenderDevice& device = *graphics->device;
    const uint32_t previousCull = device.GetRenderState(platform::RenderState::CullMode);
    device.SetRenderState(platform::RenderState::CullMode, uint32_t(platform::CullMode::None));
    graphics->SetMaterial(given ? *given : material);

    if (vertexBuffer) {
        graphics->BindStreamSource(vertexBuffer.get(), sizeof(MeshVertex));
        device.DrawPrimitive(platform::PrimitiveType::TriangleStrip, 0, uint32_t(vertexCount - 2));
    } else {
        device.DrawPrimitiveUP(platform::PrimitiveType::TriangleStrip, uint32_t(2 * segments), vertices.get(),
                               sizeof(MeshVertex));
    }
    device.SetRenderState(platform::RenderState::CullMode, previousCull);
}
