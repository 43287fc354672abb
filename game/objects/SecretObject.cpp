/*
 * Shows a mesh only once found is set, raising its alpha by 0.05 a tick until it draws untinted;
 * the collision is built in the constructor regardless.
 */
#include "game/objects/SecretObject.h"

#include <algorithm>

#include "engine/core/Matrix.h"
#include "engine/graphics/Graphics.h"

SecretObject::SecretObject(Board* board, const Vector& position, MeshWorld* geometry)
    : LevelObject(board, geometry), position(position)
{
    BuildCollision();
    Matrix m;
    m.Translate(position.x, position.y, position.z);
    Place(m);
}

bool SecretObject::Update()
{
    if (found)
        alpha = std::min(alpha + kFadeInPerTick, 1.0f);
    return true;
}

void SecretObject::Draw(bool rootPass, int mode)
{
    if (!found || !graphics)
        return;
    if (alpha >= 1.0f) {
        MeshWorld::Draw(rootPass, mode);
        return;
    }
    graphics->SetTint(1.0f, 1.0f, 1.0f, alpha);
    MeshWorld::Draw(rootPass, mode);
    // The tint is shared graphics state, so it goes back to white and off before anything else
    // draws.
    graphics->SetTint(1.0f, 1.0f, 1.0f, 1.0f);
    graphics->tint = false;
}
