/*
 * Draws copies of one link mesh in a row, spaced a link length apart, with alpha testing on just
 * for the loop. Draw takes its count from LinkCount, so the two agree.
 */
#include "game/objects/ChainLinks.h"

#include "engine/graphics/Graphics.h"
#include "platform/render/RenderDevice.h"
#include "world/mesh/Model.h"

namespace {

// Texels below half opacity are cut out of the links rather than blended.
constexpr uint32_t kAlphaCut = 128;

} // namespace

// The cast drops the fraction: 70 units with links of 20 give 3, not 3.5. A zero length gives 0
// instead of a division.
int ChainLinks::LinkCount(const Vector& a, const Vector& b, float length)
{
    return length > 0.0f ? int((b - a).Length() / length) : 0;
}

void ChainLinks::Draw(const Vector& a, const Vector& b, Model* link, float length)
{
    if (!graphics || !graphics->device || !link)
        return;
    platform::RenderDevice& device = *graphics->device;
    device.SetRenderState(platform::RenderState::AlphaFunc, uint32_t(platform::CompareFunc::GreaterEqual));
    device.SetRenderState(platform::RenderState::AlphaRef, kAlphaCut);
    device.SetRenderState(platform::RenderState::AlphaTestEnable, 1);
    Vector step = b - a;
    const int count = LinkCount(a, b, length);
    if (count > 0)
        step.SetLength(length);
    for (int k = 0; k < count; ++k) {
        // A copy is moved, so the owner's orientation stays unshifted for later links.
        Matrix world = k % 2 == 0 ? second : first;
        const Vector at = a + step * float(k);
        world.Translate(at.x, at.y, at.z);
        link->DrawMeshAt(&world, nullptr);
    }
    device.SetRenderState(platform::RenderState::AlphaTestEnable, 0);
}
