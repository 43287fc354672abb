#pragma once

#include "engine/core/List.h"
#include "engine/gadget/CircleRegion.h"
#include "engine/gadget/LoaderGadget.h"
#include "engine/gadget/MouseRegion.h"

#include <string>
#include <vector>

class GameApp;
class Sprite;

// A picture placed on the loading screen by the registry's "LOGO%d" texts.
struct LoadingLogo {
    int x = -1000;
    int y = -1000;
    Sprite* sprite = nullptr;   // owned; none when the text named no usable picture
};

// The start-up loading screen: loads the global resources one per drawn frame while the
// coloured logo fills up, then waits for the player to confirm before the menus open.
class LoadingScreen : public LoaderGadget {
public:
    explicit LoadingScreen(GameApp* game);
    ~LoadingScreen() override;

    void Update() override;
    void Draw(Graphics* graphics) override;
    void MouseDown(int x, int y, int button) override;
    // The end of the queue does not finish loading by itself: the player confirms.
    void OK() override {}

    // True for a relative path to a picture inside the game's folders: no absolute path,
    // drive, ".." component or other file kind.
    static bool IsLogoPicturePath(const char* path);
    // The picture files the loading screen draws from its first frame on, as a texture load
    // of each finds them (no command-line texture folder yet).
    static std::vector<std::string> FirstFramePictures();

    GameApp* game;
    Sprite* colouredLogo = nullptr;   // handed to the game
    Sprite* greyLogo = nullptr;
    Sprite* swirl = nullptr;
    Sprite* background = nullptr;     // handed to the game
    float swirlAngle = 0.0f;
    bool promptShown = false;
    MouseRegion promptRegion;
    CircleRegion makerRegion;
    List logos;   // LoadingLogo*, owned

private:
    void ReadLogos();
    void Confirm();
};
