/*
 * Gives an on-screen object its default mouse handling and its ties to the manager. MouseMove
 * finds the region under the pointer and keeps it in currentRegion; drag, press and release act on
 * that stored region without a new hit test, so they depend on the last move. OnAdded and
 * OnRemoved take a gadget's children into and out of the manager's list, level by level.
 */
#include "engine/gadget/Gadget.h"

#include "engine/app/App.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/gadget/MouseRegion.h"

Gadget::Gadget(App* app) : app(app), cursor(app ? app->arrowCursor : platform::Cursor::Arrow) {}

Gadget::~Gadget() = default;

void Gadget::MouseMove(int x, int y)
{
    currentRegion = nullptr;
    platform::Cursor show = cursor;
    int slot = regions.NextCursor();
    // The loop does not stop at a hit, so of overlapping regions the last one listed becomes
    // currentRegion. The cursor can come from another one: a later hit without a cursor flag keeps
    // the earlier choice.
    for (void* item = regions.First(slot); item; item = regions.Next(slot)) {
        MouseRegion* region = static_cast<MouseRegion*>(item);
        if (!region->enabled || !region->HitTest(x, y))
            continue;
        currentRegion = region;
        if (region->handCursor)
            show = app->handCursor;
        if (region->ibeamCursor)
            show = app->ibeamCursor;
    }
    app->SetCursor(show);
}

void Gadget::MouseDrag(int x, int y, int button)
{
    (void)x;
    (void)y;
    (void)button;
    if (currentRegion)
        currentRegion->MouseDrag();
}

void Gadget::MouseDown(int x, int y, int button)
{
    if (currentRegion)
        currentRegion->MouseDown(static_cast<int>(x - currentRegion->x), static_cast<int>(y - currentRegion->y), button);
}

void Gadget::MouseUp(int x, int y, int button)
{
    (void)x;
    (void)y;
    (void)button;
    if (currentRegion)
        currentRegion->MouseUp();
}

void Gadget::MouseEnter() { currentRegion = nullptr; }

void Gadget::MouseLeave() { currentRegion = nullptr; }

void Gadget::OnAdded(GadgetManager* manager)
{
    int slot = children.NextCursor();
    for (void* item = children.First(slot); item; item = children.Next(slot)) {
        Gadget* child = static_cast<Gadget*>(item);
        // Passing over listed children prevents double entries and also ends the recursion if
        // children refer back to each other.
        if (manager->IsListed(child))
            continue;
        manager->gadgets.Add(child);
        child->manager = manager;
        app->RefreshMouse();
        child->OnAdded(manager);
    }
}

void Gadget::OnRemoved(GadgetManager* manager)
{
    int slot = children.NextCursor();
    for (void* item = children.First(slot); item; item = children.Next(slot)) {
        Gadget* child = static_cast<Gadget*>(item);
        // The child must leave the stack before the pop below, or the focus could return to it.
        manager->focusStack.RemoveAll(child);
        if (manager->hovered == child)
            manager->hovered = nullptr;
        if (manager->focus == child)
            manager->focus = static_cast<Gadget*>(manager->focusStack.Pop());
        manager->gadgets.Remove(child);
        child->manager = nullptr;
        app->RefreshMouse();
        child->OnRemoved(manager);
    }
}

// Only sets a mark; the manager deletes the gadget later, so a gadget can call this from its own
// Update.
void Gadget::Kill() { killed = true; }

void Gadget::SetFocus(bool focus)
{
    if (!manager)
        return;
    if (focus) {
        // The previous holder is kept for the way back: if B takes the focus from A, A is pushed,
        // and B's release pops A again. With no previous holder nothing is pushed.
        manager->focusStack.Push(manager->focus);
        manager->focus = this;
    } else if (manager->focus == this) {
        manager->focus = static_cast<Gadget*>(manager->focusStack.Pop());
    }
}
