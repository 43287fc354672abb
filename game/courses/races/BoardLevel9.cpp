/*
 * Runs a race above a cloud sprite, with pillars, a trapdoor, a magnifier and a grid of pop
 * cylinders. Load goes through the level's markers for what the binder does not build, then sets
 * fog and projection for a shorter view. Trigger parts drive the rest: OnBallEvent counts balls in
 * and out of the peg area, and while that count is not zero UpdateLevel runs a timer that pops a
 * random pattern. Drawing shares the graphics' projection, fog and depth write states, so
 * DrawClouds changes them and EndClouds must set them again for what follows.
 */
#include "game/courses/races/BoardLevel9.h"

#include <cstdlib>

#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/audio/Sound.h"
#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardSounds.h"
#include "game/courses/parts/ObjectBuilders.h"
#include "game/objects/Magnifier.h"
#include "game/objects/PopCylinder.h"
#include "game/objects/SkyTrapdoor.h"
#include "platform/render/RenderDevice.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MeshPart.h"
#include "world/mesh/Model.h"
#include "world/physics/TriggerHit.h"

namespace {

constexpr int kRace = 11;
constexpr int kPatternCount = 6;
constexpr int kSoundCylinder = 9;
// The sky race sees half as far as the others; its clouds are drawn far beyond that.
constexpr float kNearPlane = 20.0f;
constexpr float kFogStart = 1000.0f;
constexpr float kViewReach = 2.0f * 1100.0f;
constexpr float kFarMargin = 1900.0f;
constexpr float kCloudFarPlane = 50000.0f;
constexpr float kCloudScale = 23.0f;
constexpr const char* kCylinderKeyword = "POPCYLINDER";

// Fog on or off, with the graphics' cached flag.
void SwitchFog(Graphics* graphics, bool on)
{
    graphics->fogEnabled = on;
    if (graphics->device)
        graphics->device->SetRenderState(platform::RenderState::FogEnable, on ? 1 : 0);
}

// The two cylinder looks alternate across the grid: the first on even places of the first and
// third rows and on odd places of the second and fourth (and of any number past the grid).
int CylinderLook(int n)
{
    // Cylinder 1 gives k = 0, a first-row even place, so look 0. Cylinder 5 gives k = 4, an even
    // place in the second row, so look 1, and cylinder 6 gives k = 5 and look 0 again. Number 17
    // falls outside both ranges, so its even k of 16 gives look 1.
    const int k = n - 1;
    const bool evenRow = (k >= 0 && k <= 3) || (k >= 8 && k <= 11);
    const bool odd = (k & 1) != 0;
    return evenRow == !odd ? 0 : 1;
}

// A number outside 1-16 still makes a listed cylinder, but it takes no place in the grid.
void BuildPopCylinder(BoardLevel9& board, const char* name, MeshMarker& marker, MeshWorld** object,
                      MeshCollision** collider)
{
    // The number is what follows the keyword, so "POPCYLINDER10" gives 10; a name without digits
    // there gives 0.
    const int n = std::atoi(name + std::char_traits<char>::length(kCylinderKeyword));
    PopCylinder* cylinder = KeepPopCylinder(board, marker, CylinderLook(n), object, collider);
    if (n >= 1 && n <= BoardLevel9::kCylinderCount)
        board.cylinders[n - 1] = cylinder;
}

void BuildSkyTrapdoor(BoardLevel9& board, const char*, MeshMarker& marker, MeshWorld** object,
                      MeshCollision** collider)
{
    // A marker turned by 90 degrees gives 270, and an unturned one gives 360 rather than 0.
    board.trapdoor = board.KeepObject(
        new SkyTrapdoor(&board, marker.Position(), 360.0f - marker.rotation[1], board.trapdoorWorld), object, collider);
}

const BinderRow<BoardLevel9> kBinder[] = {
    {kCylinderKeyword, Match::Prefix, true, BuildPopCylinder},
    {"TRAPDOOR", Match::Prefix, false, BuildSkyTrapdoor},
};

} // namespace

BoardLevel9::BoardLevel9(BoardHost* host) : RaceBoard(host, kRace)
{
    Graphics* graphics = app ? app->graphics : nullptr;
    pillarModel = std::make_unique<Model>(graphics);
    pillarModel->Load("meshes\\skypillar", true);
    magnifierModel = std::make_unique<Model>(graphics);
    magnifierModel->Load("meshes\\magnifyingglass", true);
    cylinderWorlds[0] = PreloadWorld("levels\\level9-popcylinder1");
    cylinderWorlds[1] = PreloadWorld("levels\\level9-popcylinder2");
    trapdoorWorld = PreloadWorld("levels\\level9-trapdoor");
    clouds = std::make_unique<Sprite>(graphics, "textures\\clouds.png");
    binder = MarkerBinder(kBinder);
}

// Defined here because the unique_ptr members need the full types of Magnifier, Model and Sprite
// to delete them, and the header only declares those.
BoardLevel9::~BoardLevel9() = default;

float BoardLevel9::NormalReach(const Graphics* graphics) const
{
    // With a view distance factor of 1 this is 2200 + 1900 = 4100.
    return graphics->viewDistanceScale * kViewReach + kFarMargin;
}

void BoardLevel9::Load()
{
    RaceBoard::Load();
    if (levelWorld) {
        // The pillars list borrows the markers it is given, so it is good only as long as the
        // level world's data lives.
        for (auto& marker : levelWorld->data->markers) {
            if (Matches(marker->name, "PILLAR", Match::Prefix))
                pillars.Add(marker.get());
            // The last glass made is the board's.
            if (Matches(marker->name, "MAGNIFYER", Match::Prefix) && Hard()) {
                magnifier = std::make_unique<Magnifier>(this, marker->Position());
                magnifier->model = magnifierModel.get();
            }
        }
        cloudPosition = levelWorld->FindMarker("CLOUDSCAPE");
    }
    if (Graphics* graphics = app ? app->graphics : nullptr) {
        const float f = graphics->viewDistanceScale;
        // With a factor of 1 the fog runs from 1000 to 2050 and the far plane is at 2050 too, so
        // things have faded into the fog by the distance at which they are cut off.
        graphics->SetFog((f * kFogStart + kFogStart) / 2.0f, NormalReach(graphics) / 2.0f);
        graphics->SetProjection(kNearPlane, NormalReach(graphics) / 2.0f);
    }
}

void BoardLevel9::ForgetBall(Ball* ball)
{
    // E:HEATON hands the magnifier pointers to balls, so it has to let go of one that the board is
    // to forget.
    if (magnifier)
        magnifier->Forget(ball);
    RaceBoard::ForgetBall(ball);
}

void BoardLevel9::UpdateLevel()
{
    if (Hard() && magnifier)
        magnifier->Update();
    Board::UpdateLevel();
    UpdatePegs();
}

void BoardLevel9::UpdatePegs()
{
    // The timer stands still while the count is zero and goes on from its old value when a ball
    // comes in. It starts at 0, so the first counted update pops a pattern at once, and the next
    // pattern follows 75 counted updates later.
    if (pegsCount == 0 || !Hard())
        return;
    if (--popTimer > 0)
        return;
    popTimer = kPopTicks;
    const int pattern = GlobalObjects::TheRandom().Get(kPatternCount);
    // The tick sounds from cylinder 9, or from the first the field has when 9 is missing.
    const PopCylinder* voice = Cylinder(kSoundCylinder);
    for (int n = 1; !voice && n <= kCylinderCount; ++n)
        voice = Cylinder(n);
    // With no cylinder in the field the tick has no place to come from, so it plays without a
    // position.
    if (voice)
        PlayAtPoint(host->resources->soundPlatformtick, voice->position, 1.0f);
    else if (Sound* tick = host->resources->soundPlatformtick)
        tick->Play(1.0f);
    PopPattern(pattern);
}

PopCylinder* BoardLevel9::Cylinder(int n) const
{
    return n >= 1 && n <= kCylinderCount ? cylinders[n - 1] : nullptr;
}

void BoardLevel9::PopPattern(int pattern)
{
    // Counting row by row from 1, these are the middle four of the grid; kRing holds the other
    // twelve.
    static const int kCentre[] = {6, 7, 10, 11};
    static const int kRing[] = {1, 2, 3, 4, 5, 8, 9, 12, 13, 14, 15, 16};
    Random& random = GlobalObjects::TheRandom();
    // A place the level left empty is skipped, so the patterns also work with a field that is not
    // full.
    auto pop = [this](int n) {
        if (PopCylinder* cylinder = Cylinder(n))
            cylinder->Start();
    };
    switch (pattern) {
    case 0:
        for (int n : kCentre)
            pop(n);
        break;
    case 1: {
        // Each pick is drawn afresh, so the same cylinder can come up twice and fewer may pop than
        // were picked.
        const int picks = 3 + random.Get(5);
        for (int i = 0; i < picks; ++i)
            pop(random.Get(kCylinderCount) + 1);
        break;
    }
    case 2:
        for (int n = 1; n <= kCylinderCount; ++n)
            pop(n);
        break;
    case 3:
        for (int n : kRing)
            pop(n);
        break;
    case 4: {
        // Rows count from 0 here: row 2 covers cylinders 9 to 12.
        const int row = random.Get(4);
        for (int n = 4 * row + 1; n <= 4 * row + 4; ++n)
            pop(n);
        break;
    }
    case 5: {
        const int column = random.Get(4);
        // Column 2 starts at cylinder 3 and steps by a row's length through 7, 11 and 15.
        for (int n = column + 1; n <= kCylinderCount; n += 4)
            pop(n);
        break;
    }
    default:
        break;
    }
}

void BoardLevel9::DrawClouds(Graphics* graphics, bool atFarPlane)
{
    if (!clouds)
        return;
    // The clouds lie past the race's own far plane and the end of its fog, so both would hide
    // them. Without depth writes they cover nothing that is drawn nearer later.
    graphics->SetProjection(kNearPlane, kCloudFarPlane);
    graphics->SetDepthWrite(false);
    SwitchFog(graphics, false);
    // At the far plane the depth test passes only where the depth buffer is still clear.
    const platform::Viewport viewport = atFarPlane ? graphics->device->GetViewport() : platform::Viewport();
    if (atFarPlane) {
        platform::Viewport far = viewport;
        // Closing the range to maxZ gives the whole sprite the farthest depth, whatever its real
        // distance. The device must exist when atFarPlane is set, which DrawProps tests before it
        // chooses this way.
        far.minZ = far.maxZ;
        graphics->device->SetViewport(far);
    }
    clouds->DrawBillboard(cloudPosition.x, cloudPosition.y, cloudPosition.z, kCloudScale, nullptr);
    // The saved viewport has to come back, or whatever is drawn next would get the far depth too.
    if (atFarPlane)
        graphics->device->SetViewport(viewport);
    EndClouds(graphics);
}

void BoardLevel9::EndClouds(Graphics* graphics)
{
    SwitchFog(graphics, true);
    graphics->SetDepthWrite(true);
    // The far plane stays at twice the normal reach for the rest of the frame.
    graphics->SetProjection(kNearPlane, NormalReach(graphics) * 2.0f);
}

void BoardLevel9::DrawProps(Graphics* graphics)
{
    // The clouds lie behind everything and are drawn without depth writes, so the level's
    // solid parts cover them wherever they are drawn: the level draws them once it has drawn
    // those parts, and they shade only the sky left showing (the picture is the same).
    if (graphics && graphics->device && levelWorld && clouds) {
        // The clouds come later on this path, so the states that follow them are set now: the
        // level's solid parts then get the same fog, depth writes and far plane as on the other
        // path.
        EndClouds(graphics);
        // The callback must be in place before the level draws its parts. It holds plain pointers
        // to the board and the graphics, so both must still exist when it runs.
        levelWorld->drawBehindSolidParts = [this, graphics] { DrawClouds(graphics, true); };
    } else if (graphics) {
        // Without a device or a level world the clouds are drawn at once, and what follows is
        // drawn over them.
        DrawClouds(graphics, false);
    }
    Board::DrawProps(graphics);
    if (pillarModel)
        DrawModelAtMarkers(*pillarModel, pillars);
}

void BoardLevel9::DrawBalls(Graphics* graphics)
{
    Board::DrawBalls(graphics);
    if (Hard() && magnifier)
        magnifier->Draw(graphics);
}

void BoardLevel9::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (ball && hit.part) {
        struct Row {
            const char* trigger;
            // The lambdas below capture nothing, which lets them convert to plain function
            // pointers; the board and the ball are passed in instead.
            void (*react)(BoardLevel9& board, Ball& ball);
        };
        static const Row kRows[] = {
            {"E:PEGS", [](BoardLevel9& b, Ball& ball) {
                 // A ball counts in once and out once: rolling over the trigger again changes
                 // nothing, so two balls inside make 2 however often each of them touched it.
                 if (!ball.boardValues[kCountedInValue]) {
                     ++b.pegsCount;
                     ball.boardValues[kCountedInValue] = 1;
                 }
             }},
            {"E:NOPEGS", [](BoardLevel9& b, Ball& ball) {
                 if (!ball.boardValues[kCountedOutValue]) {
                     --b.pegsCount;
                     ball.boardValues[kCountedOutValue] = 1;
                 }
             }},
            {"E:TRAPPOP", [](BoardLevel9& b, Ball&) {
                 if (b.Hard() && b.trapdoor)
                     b.trapdoor->Open();
             }},
            {"E:HEATON", [](BoardLevel9& b, Ball& ball) {
                 if (b.Hard() && b.magnifier)
                     b.magnifier->HeatOn(&ball);
             }},
            {"E:HEATOFF", [](BoardLevel9& b, Ball& ball) {
                 if (b.Hard() && b.magnifier)
                     b.magnifier->Forget(&ball);
             }},
            {"E:LIMIT", [](BoardLevel9& b, Ball& ball) {
                 if (b.Hard() && b.magnifier)
                     b.magnifier->Forget(&ball);
             }},
        };
        for (const Row& row : kRows) {
            if (Matches(hit.part->name, row.trigger, Match::Exact))
                row.react(*this, *ball);
        }
    }
    Board::OnBallEvent(ball, hit);
}
