#pragma once

#include "engine/core/Color.h"
#include "engine/core/List.h"
#include "engine/core/String.h"
#include "engine/gadget/MouseRegion.h"

class Sprite;

// One line of a menu: a selectable item with a text and an id, or a gap without either.
struct MenuItem {
    bool IsGap() const { return !text.HasText(); }

    String text;                // null for a gap
    String id;                  // null for a gap; ids may repeat within a menu
    Color colour{1.0f, 1.0f, 1.0f, 1.0f};
    MouseRegion region;         // listed with the menu's regions while laid out; gaps have none
    Sprite* picture = nullptr;  // drawn left of the text; not owned
    int height = 0;
    List extraPictures;         // Sprite*, drawn after the text; not owned
    bool small = false;         // drawn in the menu's small font
};
