#pragma once

#include "engine/gadget/Gadget.h"

class GameApp;

// The title picture behind every front-end menu, with the menu theme playing.
class MenuBackdrop : public Gadget {
public:
    // withIntro: the theme starts from its intro; otherwise the intro-less version fades in.
    MenuBackdrop(GameApp* game, bool withIntro);
    ~MenuBackdrop() override;

    void Draw(Graphics* graphics) override;

    GameApp* game;
};
