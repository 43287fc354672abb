/*
 * Runs the owned objects through cursor walks over an untyped list, deleting each one whose Update
 * returns false and, on destruction, those that remain.
 */
#include "engine/core/ObjectList.h"

ObjectList::~ObjectList()
{
    DeleteAll();
}

void ObjectList::Update()
{
    int slot = objects.NextCursor();
    for (void* item = objects.First(slot); item; item = objects.Next(slot)) {
        auto* object = static_cast<ObjectListItem*>(item);
        if (!object->Update()) {
            // Remove comes before delete so the list never holds a freed pointer; its cursor then
            // leads on to the next unvisited object.
            objects.Remove(object);
            delete object;
        }
    }
}

void ObjectList::Draw(Graphics* graphics)
{
    int slot = objects.NextCursor();
    for (void* item = objects.First(slot); item; item = objects.Next(slot))
        static_cast<ObjectListItem*>(item)->Draw(graphics);
}

void ObjectList::DeleteAll()
{
    while (objects.Count() > 0) {
        auto* object = static_cast<ObjectListItem*>(objects.Get(0));
        objects.Remove(object);
        delete object;
    }
}
