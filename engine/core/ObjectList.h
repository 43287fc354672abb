#pragma once

#include "engine/core/List.h"

class Graphics;

// Base of the short-lived objects an ObjectList owns (effects, popups' particles).
class ObjectListItem {
public:
    virtual ~ObjectListItem() = default;
    // False: the object is finished and its list deletes it.
    virtual bool Update() { return false; }
    virtual void Draw(Graphics* graphics) { (void)graphics; }
};

// Owns its objects: updates them, drops those that are finished, draws the rest.
class ObjectList {
public:
    ObjectList() = default;
    virtual ~ObjectList();
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    virtual void Update();
    virtual void Draw(Graphics* graphics);

    // Takes ownership.
    void Add(ObjectListItem* object) { objects.Add(object); }
    int Count() const { return objects.Count(); }
    ObjectListItem* Get(int index) const { return static_cast<ObjectListItem*>(objects.Get(index)); }
    // Deletes every object.
    void DeleteAll();

private:
    List objects;
};
