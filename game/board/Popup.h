#pragma once

#include <cstddef>

class Board;
class BoardHost;
class Color;
class Font;
class Graphics;
class PlayerRecord;
struct GlobalResources;

// A result panel of a board. Not a gadget: the board keeps its popups in its own list,
// updates them in its tick, draws them with the clock and deletes one once its update has set
// done. While it holds the race it counts in the board's activePopupCount: the countdown
// waits for that count, and so does a finishing player.
class Popup {
public:
    Popup(Board* board, PlayerRecord* record, int lifetime);
    virtual ~Popup();
    Popup(const Popup&) = delete;
    Popup& operator=(const Popup&) = delete;

    // One frame on; past the lifetime the popup stops holding the race.
    virtual void Update();
    virtual void Draw(Graphics* graphics) { (void)graphics; }
    // One update step of a popup that can be fast-forwarded; the base takes one frame.
    virtual void Step() { Popup::Update(); }

    Board* board;            // not owned
    PlayerRecord* record;    // not owned; the player the popup is about
    BoardHost* host;         // not owned
    int frame = 0;
    int lifetime;
    bool done = false;
    bool holding = true;
    bool fastForward = false;   // several steps run in one tick

protected:
    // Lets the race go on: the hold ends once.
    void Release();
    // The first controller, in order, with a button down and its press latch clear counts
    // (its latch is set); true at most once per press.
    bool NewPress();
    // One step, or up to maxSteps while fast-forwarding (a step may end it).
    void RunSteps(int maxSteps);
    const GlobalResources& Resources() const;
    Graphics* BoardGraphics() const;

    // Moves shown toward target by at most step.
    static void CountUp(int& shown, int target, int step);
    // Hundredths as seconds and tenths: "12.3".
    static void FormatTime(int hundredths, char* out, size_t size);
    // A label ending at x and its value after one blank, as one text would stand, with a black drop shadow.
    static void DrawRow(Font* font, const char* label, const char* value, float x, float y, const Color& colour);
    // A framed blue panel at the given alpha.
    static void DrawPanel(Graphics* graphics, float x, float y, float width, float height, float alpha);
    // A text centred on x with a black drop shadow of offset d.
    static void DrawTitle(Font* font, const char* text, float x, float y, float d, const Color& colour);
};
