/*
 * Gives level objects their common base: construction from a shared, named or empty world, a
 * collision copy tied to the object's transform, and null-tolerant access to resources, sound and
 * projection. The collision copy starts as the object's property and passes to the board once it
 * is in the board's colliders; the destructor tells the two cases apart by that list. Placing the
 * object rewrites the one transform that the copy also points to, so the collision needs no update
 * of its own.
 */
#include "game/objects/LevelObject.h"

#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/Matrix.h"
#include "engine/core/MatrixMath.h"
#include "engine/core/Random.h"
#include "engine/graphics/Graphics.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/GlobalResources.h"
#include "world/level/MeshCollision.h"

namespace {

const GlobalResources kNoResources;

// Takes the board as an argument because the base class is constructed before the board member is
// set.
Graphics* GraphicsOf(Board* board) { return board && board->app ? board->app->graphics : nullptr; }

} // namespace

LevelObject::LevelObject(Board* board) : MeshWorld(GraphicsOf(board)), board(board) {}

LevelObject::LevelObject(Board* board, MeshWorld* geometry) : MeshWorld(GraphicsOf(board)), board(board)
{
    if (geometry)
        CloneShared(geometry);
}

LevelObject::LevelObject(Board* board, const char* worldName) : MeshWorld(GraphicsOf(board)), board(board)
{
    LoadWorld(worldName);
}

LevelObject::~LevelObject()
{
    // A listed copy belongs to the board, and deleting it here would free it twice.
    if (!collision || (board && Board::Listed(board->colliders, collision)))
        return;
    if (board)
        board->RemoveSolid(collision);
    delete collision;
}

bool LevelObject::OwnsCollision(const MeshCollision* touched) const
{
    if (!touched)
        return false;
    // A built copy has this object as its root. A clone is matched either as the stored node
    // itself or, for a child node, through its root.
    return touched->root == this || (collision && (touched == collision || touched->root == collision));
}

void LevelObject::FollowTransform(MeshCollision* copy, Matrix* shared)
{
    if (!copy)
        return;
    // The node's own transform is freed before the pointer is replaced. With the flag cleared, a
    // later call only repoints the node and does not delete the shared transform.
    if (copy->ownsTransform)
        delete copy->transform;
    copy->ownsTransform = false;
    copy->transform = shared;
    for (auto& child : copy->children)
        FollowTransform(static_cast<MeshCollision*>(child.get()), shared);
}

MeshCollision* LevelObject::BuildCollision()
{
    // Call this while collision is null, since the pointer is replaced without freeing an earlier
    // copy.
    collision = new MeshCollision(this);
    return collision;
}

MeshCollision* LevelObject::CloneCollision(MeshCollision* source)
{
    if (!source)
        return nullptr;
    collision = new MeshCollision(graphics);
    collision->CloneShared(source);
    // Without this the clone would not follow the object when Place moves it.
    FollowTransform(collision, transform);
    return collision;
}

void LevelObject::Place(const Matrix& placement)
{
    // Resetting first makes the placement absolute; otherwise repeated calls would add up.
    ResetTransform();
    MultiplyTransform(placement);
}

int LevelObject::RandomBelow(int n, bool maybeNegative) { return GlobalObjects::TheRandom().Get(n, maybeNegative); }

// Applies rotation and scale but no translation, unlike MovedBy, which needs all three for a
// point.
Vector LevelObject::TurnedBy(const Matrix& m, const Vector& direction) { return Vec3TransformNormal(direction, m.m); }

Vector LevelObject::MovedBy(const Matrix& m, const Vector& point) { return Vec3TransformCoord(point, m.m); }

const GlobalResources& LevelObject::Resources() const
{
    // The fallback is a static object, so the returned reference stays valid without a board or
    // host. Callers still check the single resources they use.
    return board && board->host && board->host->resources ? *board->host->resources : kNoResources;
}

void LevelObject::ShiftPlanes(float by) const
{
    if (graphics)
        graphics->SetProjection(graphics->nearPlane + by, graphics->farPlane + by);
}

float LevelObject::DistanceVolume(const Vector& at) const
{
    SoundSystem* sounds = board && board->app ? board->app->soundSystem : nullptr;
    // Without a sound system the volume counts as full.
    return sounds ? sounds->DistanceVolume(at.x, at.y, at.z) : 1.0f;
}

void LevelObject::PlayAt(Sound* sound, const Vector& at, float volume)
{
    if (sound)
        sound->PlayAt(at.x, at.y, at.z, volume);
}

void LevelObject::PlayNear(Sound* sound, const Vector& at, float scale) const
{
    if (sound)
        sound->Play(DistanceVolume(at) * scale);
}
