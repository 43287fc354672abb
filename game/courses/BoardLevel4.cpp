#include "game/courses/BoardLevel4.h"

#include <cmath>
#include <strings.h>

#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardSounds.h"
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

BoardLevel4::BoardLevel4(BoardHost* host) : RaceBoard(host, kRace)
{
    Graphics* graphics = app ? app->graphics : nullptr;
    catapultWorld = std::make_unique<PreloadedWorld>(graphics, "Levels\\Level4-Catapult", false);
    drawbridgeWorld = std::make_unique<PreloadedWorld>(graphics, "Levels\\Level4-Drawbridge", false);
    maceWorld = std::make_unique<PreloadedWorld>(graphics, "Levels\\Level4-Mace", false);
    windmill = std::make_unique<PreloadedWorld>(graphics, "Levels\\Level4-Windmill", true);
    turretWorld = std::make_unique<PreloadedWorld>(graphics, "Levels\\Level4-Turret", false);
    chainLink = LoadModel(graphics, "Meshes\\YellowLink");
    chomperModel = LoadModel(graphics, "Meshes\\Chomper");
}

BoardLevel4::~BoardLevel4() = default;

void BoardLevel4::Load()
{
    RaceBoard::Load();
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
    const Vector at = marker->Position();
    if (StartsWith(name, "WINDMILL") && !windmill->Handed()) {
        windmillPosition = at;
        windmillAngle = float(GlobalObjects::TheRandom().Get(360));
        windmill->Hand(object, collider);
    }
    if (StartsWith(name, "CHOMPER"))
        chomper.position = at - Vector(0.0f, kChomperBelowMarker, 0.0f);
    if (StartsWith(name, "TURRET")) {
        auto* turret = new MeshWorld(turretWorld->world->graphics);
        turret->CloneShared(turretWorld->world);
        Matrix place;
        place.Translate(at.x, at.y, at.z);
        turret->ResetTransform();
        turret->MultiplyTransform(place);
        *object = turret;
        *collider = new MeshCollision(turret);
    }
}

void BoardLevel4::Update()
{
    Board::Update();
    TurnWindmill();
    chomper.Update(host->resources->soundChomp);
}

void BoardLevel4::TurnWindmill()
{
    windmillAngle += Hard() ? kWindmillStep : kEasyWindmillStep;
    if (int(windmillAngle) % kWhooshEvery == kWhooshAt)
        PlayAtDistance(*this, host->resources->soundWhoosh, windmillPosition);
    Matrix place;
    place.RotateX(windmillAngle);
    place.Translate(windmillPosition.x, windmillPosition.y, windmillPosition.z);
    windmill->world->ResetTransform();
    windmill->world->MultiplyTransform(place);
}

void BoardLevel4::DrawProps(Graphics* graphics)
{
    Board::DrawProps(graphics);
    chomper.Draw(chomperModel.get());
}

void BoardLevel4::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (ball && hit.part) {
        if (Named(hit, "E:BITE"))
            chomper.Bite();
    }
    Board::OnBallEvent(ball, hit);
}
