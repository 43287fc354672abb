#pragma once

#include "engine/gadget/Gadget.h"
#include "engine/gadget/MouseRegion.h"
#include "game/board/Board.h"

class GameApp;
class PlayerRecord;

// "A NEW HIGH SCORE!!": the player types a name for a score that reaches the table. OKAY (or
// Enter) stores it and writes the table's file at once; CANCEL (or Escape) stores nothing.
// Either way the table follows.
class HighScoreEntry : public Gadget {
public:
    static constexpr int kMaxNameLength = 12;

    HighScoreEntry(GameApp* game, PlayerRecord* record);

    void OnAdded(GadgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* graphics) override;
    void KeyDown(int key) override;
    void MouseDown(int x, int y, int button) override;

    void Accept();
    void Cancel();
    // The character a key types into the name, or 0 for a key that types none.
    static char TypedCharacter(int key);

    GameApp* game;           // not owned
    PlayerRecord* record;    // not owned
    float fade = 0.0f;
    float slide = 800.0f;
    Board::BlinkTimer scoreBlink{75};
    Board::BlinkTimer cursorBlink{25};
    char typedName[kMaxNameLength + 1] = {};
    MouseRegion okay{250, 490, 150, 50};
    MouseRegion cancel{420, 490, 150, 50};

private:
    void ShowTable();
    void DrawButton(Graphics* graphics, const MouseRegion& region, const char* word);
};
