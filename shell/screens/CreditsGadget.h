#pragma once

#include "engine/core/List.h"
#include "engine/gadget/MouseRegion.h"
#include "shell/menus/SimpleMenu.h"

// The credits: lines that scroll up over a screen turning from black to dark blue, for ever,
// with web links that open on a click, and DONE back to the main menu.
class CreditsGadget : public SimpleMenu {
public:
    // One credit line and its place; the records are the gadget's mouse regions, and only
    // links are enabled.
    class Line : public MouseRegion {
    public:
        enum Kind { Heading, Link, Spacer, Name };
        Line(const char* text, Kind kind);
        const char* Shown() const;   // the text without its kind mark
        const char* text;            // not owned
        Kind kind;
    };

    explicit CreditsGadget(GameApp* game);
    ~CreditsGadget() override;

    void Layout() override;
    void Update() override;
    void Draw(Graphics* graphics) override;
    void MouseDown(int x, int y, int button) override;
    void OnSelect(const char* id) override;

    static Line::Kind KindOf(const char* text);

    List lines;   // Line*, owned, in display order
    float backdropBlue = 0.0f;
    int wrapPosition = 0;
    int tick = 0;

private:
    Font* FontOf(const Line& line) const;
};
