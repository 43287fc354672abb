/*
 * Owns the listed gadgets, gives them their turns, draws them and finds the one under a point.
 * Update works in two passes, first the turns and then the removal of killed gadgets, so none is
 * deleted while the turns are still running. PointerStack remembers earlier focus holders, the
 * newest in front, so that the focus can fall back when its holder goes.
 */
#include "engine/gadget/GadgetManager.h"

#include "engine/app/App.h"
#include "engine/gadget/Gadget.h"

namespace {

// A position no gadget holds: makes the App's hover let go of a gadget being removed.
constexpr int kNowhere = -9999;

}  // namespace

void PointerStack::Push(void* item)
{
    if (item)
        items.InsertAt(0, item);
}

void* PointerStack::Pop()
{
    if (items.Count() == 0)
        return nullptr;
    void* item = items.Get(0);
    items.Remove(item);
    return item;
}

void PointerStack::RemoveAll(void* item)
{
    // The same gadget can be stacked more than once, so removal repeats until no entry is found.
    while (items.Remove(item)) {
    }
}

GadgetManager::GadgetManager(App* app) : app(app) {}

GadgetManager::~GadgetManager()
{
    while (gadgets.Count() > 0) {
        Gadget* gadget = static_cast<Gadget*>(gadgets.Get(0));
        // Taken off the list before deletion, so the list does not hold a dead pointer while the
        // destructor runs.
        gadgets.Remove(gadget);
        delete gadget;
    }
}

bool GadgetManager::IsListed(Gadget* gadget) const
{
    for (int i = 0; i < gadgets.Count(); ++i)
        if (gadgets.Get(i) == gadget)
            return true;
    return false;
}

void GadgetManager::Add(Gadget* gadget)
{
    if (!gadget || IsListed(gadget))
        return;
    gadgets.Add(gadget);
    // Set before OnAdded, so that an override can already call SetFocus, which does nothing
    // without a manager.
    gadget->manager = this;
    app->RefreshMouse();
    gadget->OnAdded(this);
}

void GadgetManager::Update()
{
    int slot = gadgets.NextCursor();
    for (void* item = gadgets.First(slot); item; item = gadgets.Next(slot)) {
        Gadget* gadget = static_cast<Gadget*>(item);
        // A gadget killed by an earlier one in this pass gets no turn. A paused one misses its
        // turns but is still drawn, and still removed once killed.
        if (gadget->killed || gadget->paused)
            continue;
        app->currentObject = gadget->name;
        gadget->Update();
    }

    slot = gadgets.NextCursor();
    for (void* item = gadgets.First(slot); item; item = gadgets.Next(slot)) {
        Gadget* gadget = static_cast<Gadget*>(item);
        if (!gadget->killed)
            continue;
        app->currentObject = gadget->name;
        app->currentOperation = "Remove Object";
        if (hovered == gadget) {
            app->MouseMove(kNowhere, kNowhere);
            gadget->MouseLeave();
            hovered = nullptr;
        }
        if (exclusive == gadget)
            exclusive = nullptr;
        if (app->pressedGadget == gadget)
            app->CancelMouse();
        // Clearing the stack first keeps the pop from giving the focus back to the gadget about to
        // be deleted.
        focusStack.RemoveAll(gadget);
        if (focus == gadget)
            focus = static_cast<Gadget*>(focusStack.Pop());
        gadgets.Remove(gadget);
        gadget->manager = nullptr;
        app->RefreshMouse();
        // The manager is passed in because the gadget's own pointer is already null. The gadget
        // must still exist here, as OnRemoved walks its children.
        gadget->OnRemoved(this);
        delete gadget;
        app->currentOperation = "Update";
    }
}

void GadgetManager::Draw(Graphics* graphics)
{
    int slot = gadgets.NextCursor();
    for (void* item = gadgets.First(slot); item; item = gadgets.Next(slot)) {
        Gadget* gadget = static_cast<Gadget*>(item);
        if (gadget->killed)
            continue;
        app->currentObject = gadget->name;
        gadget->Draw(graphics);
    }
}

Gadget* GadgetManager::GadgetAt(int x, int y)
{
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // While an exclusive gadget is set, a point outside it hits nothing, even where another gadget
    // lies.
    if (exclusive)
        return exclusive->Contains(fx, fy) ? exclusive : nullptr;
    for (int i = gadgets.Count() - 1; i >= 0; --i) {
        Gadget* gadget = static_cast<Gadget*>(gadgets.Get(i));
        if (gadget->Contains(fx, fy))
            return gadget;
    }
    return nullptr;
}

void GadgetManager::BroadcastActivate(bool active)
{
    int slot = gadgets.NextCursor();
    for (void* item = gadgets.First(slot); item; item = gadgets.Next(slot))
        static_cast<Gadget*>(item)->OnActivate(active);
}
