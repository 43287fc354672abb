#pragma once

#include "engine/core/ObjectList.h"

class Graphics;

// A short-lived object of an ObjectList: updated once a tick, deleted by its list once its
// update returns false, drawn during its owner's draw.
class Effect : public ObjectListItem {
public:
    Effect() = default;
    ~Effect() override = default;

    bool Update() override { return false; }
    void Draw(Graphics* graphics) override { (void)graphics; }
};
