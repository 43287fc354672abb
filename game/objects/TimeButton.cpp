/*
 * Gives a level object that sinks by a fixed depth on its first press; the press only moves the
 * position and sets a flag, and the next update rebuilds the transform from them.
 */
#include "game/objects/TimeButton.h"

#include "engine/core/Matrix.h"
#include "game/board/GlobalResources.h"

TimeButton::TimeButton(Board* board, const Vector& position, MeshWorld* geometry)
    : LevelObject(board, geometry), position(position)
{
    BuildCollision();
}

void TimeButton::Press()
{
    if (pressed)
        return;
    pressed = true;
    dirty = true;
    position.y -= kPressDepth;
    PlayNear(Resources().soundBuzzbonus, position);
}

bool TimeButton::Update()
{
    if (dirty) {
        Matrix m;
        m.Translate(position.x, position.y, position.z);
        Place(m);
        dirty = false;
    }
    return true;
}
