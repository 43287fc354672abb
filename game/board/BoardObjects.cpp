/*
 * Keeps the board's lists of placed objects and colliders in step with the level's collision tree,
 * and clears references to a ball. Attaching adds an item once to a list and, if the level is
 * there, to the level itself; deleting a collider undoes both. ObjectOf goes the other way, from a
 * touched mesh to its object.
 */
#include "game/board/Board.h"

#include "game/ball/Ball.h"
#include "game/board/PlayerRecord.h"
#include "game/objects/LevelObject.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshWorld.h"
#include "world/physics/TriggerHit.h"

// The objects placed from markers: who owns them, what makes them solid, how a touched
// collision mesh leads back to its object, and letting go of a ball the board deletes.

bool Board::Listed(const List& list, const void* item)
{
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Get(i) == item)
            return true;
    }
    return false;
}

void Board::AttachObject(MeshWorld* object)
{
    if (!object || Listed(attachedObjects, object))
        return;
    attachedObjects.Add(object);
    // Set levelWorld before attaching: a repeated call returns above and won't add the object here
    // later.
    if (levelWorld)
        levelWorld->data->attachedObjects.push_back(object);
}

void Board::AttachCollider(MeshCollision* collider)
{
    if (!collider || Listed(colliders, collider))
        return;
    colliders.Add(collider);
    AddSolid(collider);
}

void Board::AddSolid(MeshCollision* collision)
{
    if (!collision || !levelCollision)
        return;
    // AttachCollider checks only its own list, so the tree is searched here to keep a collision
    // from being added twice.
    for (auto& child : levelCollision->children) {
        if (child.get() == collision)
            return;
    }
    levelCollision->AddChild(collision);
}

void Board::RemoveSolid(MeshCollision* collision)
{
    if (collision && levelCollision)
        levelCollision->RemoveChild(collision);
}

void Board::DeleteCollider(MeshCollision* collider)
{
    if (!collider)
        return;
    // Taken out of the tree and the list before the delete, so neither is left pointing at freed
    // memory.
    RemoveSolid(collider);
    colliders.Remove(collider);
    delete collider;
}

void Board::ListObject(MeshWorld* object)
{
    if (object && !Listed(levelObjects, object))
        levelObjects.Add(object);
}

MeshWorld* Board::ObjectOf(const TriggerHit& hit) const
{
    if (!hit.mesh)
        return nullptr;
    for (int i = 0; i < attachedObjects.Count(); ++i) {
        // The list holds untyped pointers stored as MeshWorld, so they must be cast back to that
        // first. Objects that aren't a LevelObject are passed over.
        auto* object = dynamic_cast<LevelObject*>(static_cast<MeshWorld*>(attachedObjects.Get(i)));
        if (object && object->OwnsCollision(hit.mesh))
            return object;
    }
    return nullptr;
}

void Board::ForgetBall(Ball* ball)
{
    for (int i = 0; i < attachedObjects.Count(); ++i) {
        if (auto* object = dynamic_cast<LevelObject*>(static_cast<MeshWorld*>(attachedObjects.Get(i))))
            object->ForgetBall(ball);
    }
    // Reads every listed ball, so call this while the listed balls still exist. It clears chase
    // targets but leaves the ball in both lists.
    for (List* list : {&balls, &extraBalls}) {
        for (int i = 0; i < list->Count(); ++i) {
            auto* rest = static_cast<Ball*>(list->Get(i));
            if (rest->chaseTarget == ball)
                rest->chaseTarget = nullptr;
        }
    }
    for (int i = 0; i < players.Count(); ++i) {
        auto* record = static_cast<PlayerRecord*>(players.Get(i));
        if (record->ball == ball)
            record->ball = nullptr;
    }
    if (viewBall == ball)
        viewBall = nullptr;
    drawList.Remove(ball);
}
