/*
 * Swings a squash factor between half and full height and rebuilds the blob's transform from it on
 * each update. Reaching full height turns the swing downward and puts a drop into the board's
 * effects; half height turns it upward again. While busy is set the swing stands still, but the
 * placing goes on.
 */
#include "game/objects/Gluebie.h"

#include "engine/app/GlobalObjects.h"
#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "game/board/Board.h"
#include "game/fx/GlueDrop.h"

namespace {

constexpr float kFull = 1.0f;
constexpr float kHalf = 0.5f;
constexpr float kSizeFactor = 1.75f;
constexpr float kFallRate = 0.0065f;
constexpr float kRiseRate = 0.005f;
constexpr float kWidth = 1.12f;
constexpr int kDropSpread = 10;

} // namespace

Gluebie::Gluebie(Board* owner, MeshWorld* geometry) : LevelObject(owner, geometry)
{
    // Squash starts at 0.50 to 0.99 and size at 0.75 to 0.99, so blobs sharing one model differ in
    // size and rhythm.
    Random& random = GlobalObjects::TheRandom();
    squash = float(random.Get(50) + 50) / 100.0f;
    size = float(random.Get(25) + 75) / 100.0f;
}

bool Gluebie::Update()
{
    centre = position + Vector(0.0f, kLift, 0.0f);
    Matrix place;
    // Width runs against height: 0.995 at squash 0.5, 0.87 at squash 1.
    place.Scale(kWidth - squash / 4.0f, squash, kWidth - squash / 4.0f);
    place.ScaleUniform(size);
    place.Translate(0.0f, kLift, 0.0f);
    place.Translate(position.x, position.y, position.z);
    Place(place);

    if (!busy) {
        squash += squashSpeed;
        if (squash >= kFull) {
            squash = kFull;
            // Smaller blobs swing faster: size 0.75 gives a factor of 1, size 0.95 gives 0.8.
            squashSpeed = -(kSizeFactor - size) * kFallRate;
            Random& random = GlobalObjects::TheRandom();
            const float dx = float(random.Get(kDropSpread, true));
            const float dy = size * 60.0f - 25.0f;
            const float dz = float(random.Get(kDropSpread, true));
            board->effects.Add(new GlueDrop(&Resources(), position + Vector(dx, dy, dz)));
        }
    }
    if (squash <= kHalf) {
        squash = kHalf;
        squashSpeed = (kSizeFactor - size) * kRiseRate;
    }
    return true;
}

void Gluebie::Draw(bool, int)
{
    MeshWorld::Draw(true, 1);
}
