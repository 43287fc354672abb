#pragma once

#include "engine/core/String.h"
#include "engine/gadget/Gadget.h"

// Opens a document or web address with the desktop and then removes itself: after its
// lifetime in update turns, or as soon as the application loses or regains activation
// (the opened browser coming to the front). It sits off screen and draws nothing.
class LinkGadget : public Gadget {
public:
    LinkGadget(App* app, const char* target, int lifetime);

    void Update() override;
    void OnActivate(bool active) override;
    void OnAdded(GadgetManager* manager) override;

    virtual void OnAppSwitch() {}
    virtual void OnTimeout() {}

    String target;
    int lifetime;   // update turns
};
