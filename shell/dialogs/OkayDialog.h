#pragma once

#include "engine/core/String.h"
#include "engine/gadget/Gadget.h"
#include "engine/gadget/MouseRegion.h"

class GameApp;

// A modal message: a title, a word-wrapped text and one "OKAY!" button. An action key, a
// joystick button or a click on the button closes it; a press already held when it opened
// does not.
class OkayDialog : public Gadget {
public:
    // The wrapped message is cut to fit this many bytes.
    static constexpr size_t WrapBufferSize = 1008;

    OkayDialog(GameApp* game, const char* title, const char* message, float wrapWidth);

    void Update() override;
    void Draw(Graphics* graphics) override;
    void MouseDown(int x, int y, int button) override;
    void OnAdded(GadgetManager* manager) override;
    virtual void Close();

    GameApp* game;   // not owned
    String title;
    String message;  // wrapped
    MouseRegion okayRegion;
    bool held = true;

private:
    // A new press of the keyboard's action keys or of a joystick button.
    bool TakePress();
};
