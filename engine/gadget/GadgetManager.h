#pragma once

#include "engine/core/List.h"

class App;
class Gadget;
class Graphics;

// A stack of pointers kept in a List; owns nothing.
class PointerStack {
public:
    virtual ~PointerStack() = default;
    // Inserts at the front; null is ignored.
    virtual void Push(void* item);
    // Removes and returns the front item, null when empty.
    virtual void* Pop();
    virtual void RemoveAll(void* item);

    int Count() const { return items.Count(); }

private:
    List items;
};

// Owns every live gadget. List order is drawing order; hit tests run from the end. Killed
// gadgets are removed and deleted in the update pass after they were killed.
class GadgetManager {
public:
    explicit GadgetManager(App* app);
    virtual ~GadgetManager();
    GadgetManager(const GadgetManager&) = delete;
    GadgetManager& operator=(const GadgetManager&) = delete;

    void Add(Gadget* gadget);
    void Update();
    void Draw(Graphics* graphics);
    Gadget* GadgetAt(int x, int y);
    void BroadcastActivate(bool active);

    bool IsListed(Gadget* gadget) const;

    List gadgets;  // Gadget*, owned
    Gadget* hovered = nullptr;
    Gadget* exclusive = nullptr;
    Gadget* focus = nullptr;
    PointerStack focusStack;
    App* app;
};
