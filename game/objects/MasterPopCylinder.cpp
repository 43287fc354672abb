/*
 * Keeps a post solid until PopDown lowers it and deletes its collision copy; the mesh itself moves
 * at the next Update.
 */
#include "game/objects/MasterPopCylinder.h"

#include "engine/core/Matrix.h"
#include "game/board/Board.h"
#include "world/level/MeshCollision.h"

MasterPopCylinder::MasterPopCylinder(Board* board, const Vector& position, MeshWorld* geometry)
    : LevelObject(board, geometry), position(position)
{
    BuildCollision();
}

void MasterPopCylinder::PopDown()
{
    // A second call would lower the post by another 40 units.
    if (dropped)
        return;
    dropped = true;
    position.y -= kDropDepth;
    dirty = true;
    // Before the binder has placed it the copy is still this object's own.
    if (board && Board::Listed(board->colliders, collision))
        board->DeleteCollider(collision);
    else
        delete collision;
    // Cleared so that the base destructor does not delete the copy again.
    collision = nullptr;
}

bool MasterPopCylinder::Update()
{
    if (dirty) {
        Matrix m;
        m.Translate(position.x, position.y, position.z);
        Place(m);
        dirty = false;
    }
    return true;
}
