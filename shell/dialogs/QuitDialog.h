#pragma once

#include "engine/gadget/Gadget.h"
#include "engine/gadget/MouseRegion.h"

class GameApp;

// A modal yes/no question: quit to the desktop. The abort, roll-back and continue questions
// derive from it with their own texts and answers. Y answers yes, N or Escape no; an action
// key or a joystick button answers for the highlighted button (yes when none is), and the
// controllers' left and right pick the highlight. The buttons react where they are drawn.
class QuitDialog : public Gadget {
public:
    static constexpr int KeyYes = 89;
    static constexpr int KeyNo = 78;
    static constexpr int KeyEscape = 27;
    // Answers for the highlighted button.
    static constexpr int KeyHighlighted = 255;

    // Where a message line's top lies below the dialog's: lineHeights of the message font
    // plus offset.
    struct Line {
        const char* text;
        int lineHeights;
        int offset;
    };
    // Everything that tells the questions apart but their answers.
    struct Text {
        const char* title;
        Rect rect;
        bool smallFont;      // message lines in the 14-point font, else the 28-point one
        float shadow;
        float messageLeft;
        Line lines[6];
        int lineCount;
        // The button row's top: these many 14-point and 28-point line heights plus offset.
        int rowSmallLines;
        int rowLargeLines;
        int rowOffset;
    };

    explicit QuitDialog(GameApp* game);

    void Update() override;
    void Draw(Graphics* graphics) override;
    void MouseDown(int x, int y, int button) override;
    void KeyDown(int key) override;
    void OnAdded(GadgetManager* manager) override;
    virtual void OnYes();
    virtual void OnNo();

    GameApp* game;   // not owned
    MouseRegion yesRegion;
    MouseRegion noRegion;
    MouseRegion* highlighted = nullptr;   // none until a controller picks one

protected:
    QuitDialog(GameApp* game, const Text& text);

private:
    // The yes or no button relative to the dialog: both take the width of "YES".
    Rect ButtonRect(bool yes) const;
    // The button row's top relative to the dialog.
    float ButtonRow() const;

    const Text& text;
};
