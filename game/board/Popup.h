#pragma once

class Graphics;

// A result panel of a board. Not a gadget: the board keeps its popups in its own list,
// updates and draws them, and deletes one once its update has set done.
class Popup {
public:
    Popup() = default;
    virtual ~Popup() = default;
    Popup(const Popup&) = delete;
    Popup& operator=(const Popup&) = delete;

    virtual void Update() {}
    virtual void Draw(Graphics* graphics) { (void)graphics; }

    bool done = false;
};
