/*
 * A race board with a turning windmill, a chomper and turrets. The constructor preloads the
 * models, level markers then place them through the Binder table, and after that Update turns the
 * windmill and runs the chomper, which a ball's bite trigger sets off.
 */
#include "game/courses/BoardLevel4.h"

#include <cmath>

#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardSounds.h"
#include "game/courses/MarkerBinder.h"
#include "game/objects/ClothFlag.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MeshPart.h"
#include "world/mesh/Model.h"
#include "world/physics/TriggerHit.h"

namespace {

constexpr int kRace = 5;
constexpr float kWindmillStep = 1.0f;
constexpr float kEasyWindmillStep = 0.5f;
constexpr int kWhooshEvery = 90;
constexpr int kWhooshAt = 45;
constexpr float kChomperBelowMarker = 20.0f;

std::unique_ptr<Model> LoadModel(Graphics* graphics, const char* name)
{
    auto model = std::make_unique<Model>(graphics);
    model->Load(name, true);
    return model;
}

} // namespace

struct BoardLevel4::Binder {
    // A single piece: a second windmill marker is ignored.
    static void Windmill(BoardLevel4& board, const char*, MeshMarker& marker, MeshWorld** object,
                         MeshCollision** collider)
    {
        if (!board.HandOver(board.windmillWorld))
            return;
        board.windmillPosition = marker.Position();
        // A random whole degree from 0 to 359, so the sails do not start alike each time.
        board.windmillAngle = float(GlobalObjects::TheRandom().Get(360));
        *object = board.windmillWorld;
        if (board.HandOver(board.windmillCollision))
            *collider = board.windmillCollision;
    }

    // Only the position is taken, 20 units below the marker; no world or collider is handed back,
    // since DrawProps draws the model itself. With several markers the last one counts.
    static void Chomper(BoardLevel4& board, const char*, MeshMarker& marker, MeshWorld**, MeshCollision**)
    {
        board.chomper.position = marker.Position() - Vector(0.0f, kChomperBelowMarker, 0.0f);
    }

    // Unlike the windmill, turrets may be many: each marker gets its own clone and the preloaded
    // world stays behind as the template. The clone's transform is reset and set to the marker
    // before the collision is made from it.
    static void Turret(BoardLevel4& board, const char*, MeshMarker& marker, MeshWorld** object,
                       MeshCollision** collider)
    {
        auto* turret = new MeshWorld(board.turretWorld->graphics);
        turret->CloneShared(board.turretWorld);
        Matrix place;
        const Vector at = marker.Position();
        place.Translate(at.x, at.y, at.z);
        turret->ResetTransform();
        turret->MultiplyTransform(place);
        *object = turret;
        *collider = new MeshCollision(turret);
    }

    // Markers are matched by the start of their names, so a suffix after the word still finds its
    // row.
    static constexpr BinderRow<BoardLevel4> kRows[] = {
        {"WINDMILL", Match::Prefix, false, Windmill},
        {"CHOMPER", Match::Prefix, false, Chomper},
        {"TURRET", Match::Prefix, false, Turret},
    };
};

BoardLevel4::BoardLevel4(BoardHost* host) : RaceBoard(host, kRace)
{
    Graphics* graphics = app ? app->graphics : nullptr;
    catapultWorld = PreloadWorld("Levels\\Level4-Catapult");
    drawbridgeWorld = PreloadWorld("Levels\\Level4-Drawbridge");
    maceWorld = PreloadWorld("Levels\\Level4-Mace");
    windmillWorld = PreloadWorld("Levels\\Level4-Windmill");
    // Made from the windmill's world, so it must follow that preload.
    windmillCollision = PreloadCollision(windmillWorld);
    turretWorld = PreloadWorld("Levels\\Level4-Turret");
    chainLink = LoadModel(graphics, "Meshes\\YellowLink");
    chomperModel = LoadModel(graphics, "Meshes\\Chomper");
}

// Defined here, where Model is a complete type, as deleting one through a unique_ptr requires.
BoardLevel4::~BoardLevel4() = default;

void BoardLevel4::Load()
{
    RaceBoard::Load();
    // The flag is looked for only after the base load. Its size is set before CreateBuffer is
    // called.
    if (clothFlag) {
        clothFlag->pennant = true;
        clothFlag->width = kPennantWidth;
        clothFlag->height = kPennantHeight;
        clothFlag->CreateBuffer();
    }
}

void BoardLevel4::CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider,
                                     MeshMarker* marker)
{
    Board::CreateMarkerObject(name, object, collider, marker);
    BindMarker(*this, Binder::kRows, name, object, collider, marker);
}

void BoardLevel4::Update()
{
    Board::Update();
    TurnWindmill();
    chomper.Update(host->resources->soundChomp);
}

// Turns the sails by a full step on hard and half a step otherwise, then rebuilds the whole
// transform from the angle.
void BoardLevel4::TurnWindmill()
{
    windmillAngle += Hard() ? kWindmillStep : kEasyWindmillStep;
    // Comes up when the whole degrees are 45, 135, 225 and so on, a quarter turn apart. The angle
    // is never wrapped, and the remainder makes that harmless to the test.
    if (int(windmillAngle) % kWhooshEvery == kWhooshAt)
        PlayAtDistance(*this, host->resources->soundWhoosh, windmillPosition);
    Matrix place;
    place.RotateX(windmillAngle);
    place.Translate(windmillPosition.x, windmillPosition.y, windmillPosition.z);
    // windmillAngle is the total angle, not this tick's change, so the previous transform must be
    // cleared before the new one is applied.
    windmillWorld->ResetTransform();
    windmillWorld->MultiplyTransform(place);
}

void BoardLevel4::DrawProps(Graphics* graphics)
{
    Board::DrawProps(graphics);
    chomper.Draw(chomperModel.get());
}

void BoardLevel4::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    // The part is checked because its name is read through it. A bite still goes on to the base
    // handler.
    if (ball && hit.part) {
        if (Matches(hit.part->name, "E:BITE", Match::Exact))
            chomper.Bite();
    }
    Board::OnBallEvent(ball, hit);
}
