#pragma once

#include "shell/menus/SimpleMenu.h"

class Sprite;

// The practice chooser: the twelve races, each with its preview picture, which is shown for
// the highlighted race. The time-trial and party-race choosers are built on it.
class PracticeMenu : public SimpleMenu {
public:
    explicit PracticeMenu(GameApp* game);
    ~PracticeMenu() override;

    void Draw(Graphics* graphics) override;
    void OnSelect(const char* id) override;

    Sprite* previews[12] = {};   // owned

protected:
    // The race of an open id, "0" to "11", or -1.
    static int RaceOf(const char* id);
    // The background, the mode's pictures and the preview; each chooser adds its own.
    virtual void DrawBackground(Graphics* graphics);
    // What an open race starts.
    virtual void Start(int race);
    virtual SimpleMenu* PreviousMenu();
    // Where the highlighted race's preview goes: between the left band and the panel.
    Rect PreviewRect() const;
};
