/*
 * Swings two leaves by opposite angles from one shared openAngle. While openTimer is positive the
 * angle grows geometrically and the timer runs down; after that the angle shrinks steadily to
 * zero. This object places the first leaf through its own transform and writes the second leaf's
 * transform directly, even after the board has taken that leaf over.
 */
#include "game/objects/TowerTrapdoor.h"

#include <algorithm>

#include "engine/core/Matrix.h"
#include "game/board/Board.h"
#include "game/board/GlobalResources.h"
#include "world/level/MeshCollision.h"

namespace {

constexpr float kOpenSeed = 0.25f;
constexpr float kOpenGrowth = 1.25f;
constexpr float kFullyOpen = 80.0f;
constexpr float kClosePerTick = 1.0f;

} // namespace

TowerTrapdoor::TowerTrapdoor(Board* board) : LevelObject(board), secondLeaf(new MeshWorld(graphics))
{
    const GlobalResources& res = Resources();
    if (res.trapdoor1World)
        CloneShared(res.trapdoor1World);
    CloneCollision(res.trapdoor1Collision);
    if (res.trapdoor2World)
        secondLeaf->CloneShared(res.trapdoor2World);
    if (res.trapdoor2Collision) {
        secondCollision = new MeshCollision(graphics);
        secondCollision->CloneShared(res.trapdoor2Collision);
        FollowTransform(secondCollision, secondLeaf->transform);
    }
}

TowerTrapdoor::~TowerTrapdoor()
{
    // Once attached, the second leaf and its collision are the board's, and deleting them here
    // would free them twice.
    if (!attached) {
        delete secondCollision;
        delete secondLeaf;
    }
}

void TowerTrapdoor::AttachSecondLeaf()
{
    // Without a board nothing is handed over and the destructor still deletes both; a repeated
    // call does nothing.
    if (attached || !board)
        return;
    attached = true;
    board->AttachObject(secondLeaf);
    board->AttachCollider(secondCollision);
}

bool TowerTrapdoor::OwnsCollision(const MeshCollision* touched) const
{
    return LevelObject::OwnsCollision(touched) ||
           (touched && secondCollision && (touched == secondCollision || touched->root == secondCollision));
}

bool TowerTrapdoor::Update()
{
    if (openTimer > 0) {
        // Growth needs a start above zero: a shut door goes to 0.25 and then 0.3125 in the same
        // tick. It reaches the limit of 80 on the 26th tick in a row.
        if (openAngle == 0.0f)
            openAngle = kOpenSeed;
        openAngle = std::min(openAngle * kOpenGrowth, kFullyOpen);
        --openTimer;
    } else {
        openAngle = std::max(openAngle - kClosePerTick, 0.0f);
    }
    // lastAngle starts at -1, which openAngle never takes, so the first tick places both leaves.
    if (openAngle != lastAngle) {
        Matrix first;
        first.RotateX(openAngle);
        first.Translate(position.x, position.y, position.z - kHingeOffset);
        Place(first);
        Matrix second;
        second.RotateX(-openAngle);
        second.Translate(position.x, position.y, position.z + kHingeOffset);
        secondLeaf->ResetTransform();
        secondLeaf->MultiplyTransform(second);
        lastAngle = openAngle;
    }
    return true;
}
