/*
 * Turns the bridge as fallAngle runs from 0 (upright) to 90 (flat) and strings two chains from it
 * to the wall. Open sets the angle going, Update grows it and works out the chain ends in world
 * space, and Draw uses those ends, so an Update has to come first.
 */
#include "game/objects/Drawbridge.h"

#include "engine/core/Matrix.h"
#include "game/board/Board.h"
#include "game/board/GlobalResources.h"

namespace {

constexpr float kFallGrowth = 1.25f;
constexpr float kDown = 90.0f;
// The two link orientations alternate along a chain.
constexpr float kFirstLinkTurn = -80.0f;
constexpr float kSecondLinkTurn = -100.0f;

} // namespace

Drawbridge::Drawbridge(Board* board, MeshWorld* geometry, Model* link)
    : LevelObject(board, geometry), chains(graphics), link(link)
{
    BuildCollision();
    chains.first.RotateX(kFirstLinkTurn);
    chains.second.RotateX(kSecondLinkTurn);
    bridgePoints[0] = FindMarker("Chain1Bridge");
    bridgePoints[1] = FindMarker("Chain2Bridge");
    wallPoints[0] = FindMarker("Chain1Wall");
    wallPoints[1] = FindMarker("Chain2Wall");
}

void Drawbridge::Open()
{
    // Multiplying would leave 0 at 0, so the fall starts from 1; 1.25 to the 20th is about 86.7,
    // and the 21st tick passes 90.
    if (fallAngle == 0.0f)
        fallAngle = 1.0f;
}

bool Drawbridge::Update()
{
    bool stay = true;
    if (fallAngle != 0.0f) {
        fallAngle *= kFallGrowth;
        if (fallAngle > kDown) {
            fallAngle = kDown;
            board->ShakeBalls(position.x, position.y, position.z);
            PlayAt(Resources().soundBridgeslam, position, 1.0f);
            // The angle stays at 90, so a further Update would shake and slam again; false marks
            // the end of the motion.
            stay = false;
        }
    }
    if (fallAngle != lastAngle) {
        Matrix m;
        m.RotateZ(kDown - fallAngle);
        m.Translate(position.x, position.y, position.z);
        Place(m);
        // The wall does not turn with the bridge: its points are shifted by position once and keep
        // that place if position changes later.
        if (!wallsPlaced) {
            Matrix at;
            at.Translate(position.x, position.y, position.z);
            for (int i = 0; i < 2; ++i)
                wallInWorld[i] = MovedBy(at, wallPoints[i]);
            wallsPlaced = true;
        }
        for (int i = 0; i < 2; ++i)
            bridgeInWorld[i] = MovedBy(m, bridgePoints[i]);
        lastAngle = fallAngle;
    }
    return stay;
}

void Drawbridge::Draw(bool rootPass, int mode)
{
    MeshWorld::Draw(rootPass, mode);
    for (int i = 0; i < 2; ++i)
        chains.Draw(bridgeInWorld[i], wallInWorld[i], link, kLinkLength);
}
