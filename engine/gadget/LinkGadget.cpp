#include "engine/gadget/LinkGadget.h"

#include "platform/system/System.h"

LinkGadget::LinkGadget(App* app, const char* target, int lifetime)
    : Gadget(app), target(target ? target : ""), lifetime(lifetime)
{
    x = -1.0f;
    y = -1.0f;
    width = 1.0f;
    height = 1.0f;
}

void LinkGadget::OnAdded(GadgetManager*)
{
    // A link has no children to add. The system opens only web addresses and existing
    // files, never a command.
    if (!platform::CurrentSystem().OpenLink(target.Text()))
        lifetime = 1;
}

void LinkGadget::Update()
{
    if (lifetime-- <= 1) {
        OnTimeout();
        Kill();
    }
}

void LinkGadget::OnActivate(bool)
{
    OnAppSwitch();
    Kill();
}
