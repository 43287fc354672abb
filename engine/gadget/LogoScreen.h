#pragma once

#include "engine/gadget/Gadget.h"

class Font;
class Sprite;

// The maker's start-up logo: an optional brand picture fading in and out, then the logo
// zooming in with a spaced caption. Ends by removing itself and calling App::OnLogoDone.
// Its rectangle stays empty, so it takes no clicks.
class LogoScreen : public Gadget {
public:
    enum State { Waiting = 0, BrandFadingIn = 1, BrandHolding = 2, BrandFadingOut = 3, Logo = -1 };

    explicit LogoScreen(App* app);
    ~LogoScreen() override;

    void Update() override;
    void Draw(Graphics* graphics) override;

    Sprite* logo = nullptr;
    Sprite* brand = nullptr;   // only when its picture exists
    int state = Logo;
    float brandAlpha = 0.0f;
    int wait = 0;
    float logoScale = 100.0f;
    float captionAlpha = 0.0f;
    int finishedUpdates = 0;
    Font* font = nullptr;

private:
    void UpdateLogo();
};
