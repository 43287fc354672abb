/*
 * A GameApp whose LoadResources fills just the four fonts and six sprites it lists, and which
 * makes three App members callable from outside the class.
 */
#pragma once

#include "engine/graphics/Font.h"
#include "engine/graphics/Sprite.h"
#include "shell/app/GameApp.h"

// Loads what menus and dialogs draw with, nothing else.
class MenuGame : public GameApp {
public:
    using App::BeginRun;
    using App::RunPass;
    using App::catchUpTurn;

    void LoadResources() override
    {
        Font** fonts[] = {&fontShowcard28, &fontShowcard14, &fontShowcard16, &fontShowcard72};
        const char* folders[] = {"fonts\\showcardgothic28", "fonts\\showcardgothic14", "fonts\\showcardgothic16",
                                 "fonts\\showcardgothic72"};
        // Folder i goes to slot i, so both arrays must keep the same order and length; the bound 4
        // is written out and has to follow them.
        for (int i = 0; i < 4; ++i)
            *fonts[i] = new Font(graphics, folders[i]);
        Sprite** sprites[] = {&lockSprite, &bronzeIconSprite, &silverIconSprite, &goldIconSprite, &goldenWeaselIconSprite,
                              &scoreBallSprite};
        const char* files[] = {"lock.png", "bronze-icon.png", "silver-icon.png", "gold-icon.png", "goldenweasel-icon.png",
                               "scoreball.png"};
        for (int i = 0; i < 6; ++i)
            *sprites[i] = new Sprite(graphics, files[i]);
    }
};
