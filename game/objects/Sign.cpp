/*
 * Holds a sign 300 below its place, undrawn, until a ball with a player is near, then raises it.
 * Update scans the balls while popped is false and shrinks lift once it is true, and Place turns
 * lift into the mesh position. The rise starts on the tick after the ball is noticed.
 */
#include "game/objects/Sign.h"

#include <cmath>

#include "engine/audio/Sound.h"
#include "engine/core/Matrix.h"
#include "engine/graphics/Material.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/GlobalResources.h"

namespace {

constexpr float kRiseShare = 0.85f;
constexpr float kNoticeReach = 600.0f;
constexpr float kNoticeHeight = 200.0f;

} // namespace

Sign::Sign(Board* board, MeshWorld* mesh, MeshCollision* shape, float x, float y, float z, float angleX, float angleY,
           float angleZ)
    : LevelObject(board, mesh), position(x, y, z), angles{angleX, angleY, angleZ}
{
    CloneCollision(shape);
    Place();
}

void Sign::Place()
{
    Matrix m;
    // Only the y angle is used, and it is reversed: 90 becomes 270.
    m.RotateY(360.0f - angles[1]);
    m.Translate(position.x, position.y - lift, position.z);
    LevelObject::Place(m);
}

bool Sign::Update()
{
    if (popped) {
        lift *= kRiseShare;
        // Snapping to 0 ends a decay that would only approach it, and the final placement has to
        // come before the return.
        if (lift < 1.0f) {
            lift = 0.0f;
            Place();
            return false;
        }
        Place();
        return true;
    }
    for (int i = 0; i < board->balls.Count(); ++i) {
        auto* ball = static_cast<Ball*>(board->balls.Get(i));
        if (!ball->HasPlayer())
            continue;
        // Both distances are measured from the sign's raised place, not its sunk one. A ball 500
        // away along the track but 250 higher passes the first test and fails the second.
        if ((ball->position - position).Length() < kNoticeReach && std::fabs(ball->position.y - position.y) <= kNoticeHeight) {
            if (Sound* pop = Resources().soundPopup)
                pop->Play(1.0f);
            popped = true;
        }
    }
    return true;
}

void Sign::Draw(bool rootPass, int mode)
{
    if (!popped)
        return;
    // The mesh and its materials are shared by every sign: a picture of this sign's own is
    // put on for its draw only, so the next sign shows its own.
    Material* face = mesh && mesh->materialCount > kPictureMaterial ? &mesh->materials[kPictureMaterial] : nullptr;
    Texture* own = face ? face->texture : nullptr;
    if (face && picture)
        face->texture = picture;
    MeshWorld::Draw(rootPass, mode);
    if (face)
        face->texture = own;
}
