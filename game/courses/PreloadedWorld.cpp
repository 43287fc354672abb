/*
 * Owns a loaded world and its optional collision mesh until Hand gives them to a marker, and
 * deletes whatever was not handed over.
 */
#include "game/courses/PreloadedWorld.h"

#include "world/level/MeshCollision.h"
#include "world/level/MeshWorld.h"

PreloadedWorld::PreloadedWorld(Graphics* graphics, const char* name, bool withCollision)
    : world(new MeshWorld(graphics, name))
{
    if (withCollision)
        collision = new MeshCollision(world);
}

PreloadedWorld::~PreloadedWorld()
{
    // The mesh was built on the world, so it goes first.
    if (!collisionHanded)
        delete collision;
    if (!worldHanded)
        delete world;
}

void PreloadedWorld::Hand(MeshWorld** object, MeshCollision** collider, bool solid)
{
    if (worldHanded)
        return;
    *object = world;
    worldHanded = true;
    // Without solid, the mesh stays owned here.
    if (solid && collision) {
        *collider = collision;
        collisionHanded = true;
    }
}
