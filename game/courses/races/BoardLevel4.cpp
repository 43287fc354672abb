/*
 * Runs a castle race by routing named trigger parts to its obstacles. The marker builders create
 * the obstacles and file catapults, drawbridges, trapdoors and maces in lists, while the windmill
 * and the chomper are single pieces held by the board. The touched part's name picks the reaction,
 * and for trapdoors and falling maces the hit mesh then tells which one was touched. Each tick the
 * base update runs first, then the windmill turns and the chomper is updated.
 */
#include "game/courses/races/BoardLevel4.h"

#include <cmath>

#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/audio/Sound.h"
#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardSounds.h"
#include "game/board/GlobalResources.h"
#include "game/courses/parts/CatapultBottom.h"
#include "game/courses/parts/ObjectBuilders.h"
#include "game/objects/ClothFlag.h"
#include "game/objects/Drawbridge.h"
#include "game/objects/Mace.h"
#include "game/objects/TowerTrapdoor.h"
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
constexpr int kTrapdoorOpenTicks = 10;
constexpr float kTrapdoorClosedBelow = 10.0f;

std::unique_ptr<Model> LoadModel(Graphics* graphics, const char* name)
{
    auto model = std::make_unique<Model>(graphics);
    model->Load(name, true);
    return model;
}

void BuildDrawbridge(BoardLevel4& board, const char*, MeshMarker& marker, MeshWorld** object,
                     MeshCollision** collider)
{
    // The bridge borrows its mesh and chain link from the board, so both must be loaded before the
    // markers are bound.
    auto* bridge = new Drawbridge(&board, board.drawbridgeWorld, board.chainLink.get());
    bridge->position = marker.Position();
    board.drawbridges.Add(board.KeepObject(bridge, object, collider));
}

// The first leaf is the marker object; the second leaf is attached beside it.
void BuildTowerTrapdoor(BoardLevel4& board, const char*, MeshMarker& marker, MeshWorld** object,
                        MeshCollision** collider)
{
    auto* trapdoor = new TowerTrapdoor(&board);
    trapdoor->position = marker.Position();
    board.trapdoors.Add(board.KeepObject(trapdoor, object, collider));
    // Comes after KeepObject, which has by then put the first leaf in the marker's place.
    trapdoor->AttachSecondLeaf();
}

// A single piece: a second windmill marker is ignored.
void BuildWindmill(BoardLevel4& board, const char*, MeshMarker& marker, MeshWorld** object, MeshCollision** collider)
{
    if (!board.HandOverPiece(board.windmillWorld, board.windmillCollision, object, collider))
        return;
    board.windmillPosition = marker.Position();
    // A random whole degree, so the sails do not start in the same place each time.
    board.windmillAngle = float(GlobalObjects::TheRandom().Get(360));
}

void BuildChomper(BoardLevel4& board, const char*, MeshMarker& marker, MeshWorld**, MeshCollision**)
{
    // Moves the board's one chomper to 20 units below the marker and attaches nothing; DrawProps
    // draws it instead.
    board.chomper.position = marker.Position() - Vector(0.0f, kChomperBelowMarker, 0.0f);
}

const BinderRow<BoardLevel4> kBinder[] = {
    {"CATAPULT", Match::Prefix, false, BuildCatapult},
    {"MACE", Match::Prefix, true, BuildMace},
    {"DRAWBRIDGE", Match::Prefix, false, BuildDrawbridge},
    {"WINDMILL", Match::Prefix, false, BuildWindmill},
    {"TRAPDOOR", Match::Prefix, false, BuildTowerTrapdoor},
    {"CHOMPER", Match::Prefix, false, BuildChomper},
    {"TURRET", Match::Prefix, false, BuildTurret},
};

} // namespace

BoardLevel4::BoardLevel4(BoardHost* host) : RaceBoard(host, kRace)
{
    // Without an app the models are still created, with a null graphics pointer.
    Graphics* graphics = app ? app->graphics : nullptr;
    catapultWorld = PreloadWorld("Levels\\Level4-Catapult");
    drawbridgeWorld = PreloadWorld("Levels\\Level4-Drawbridge");
    maceWorld = PreloadWorld("Levels\\Level4-Mace");
    windmillWorld = PreloadWorld("Levels\\Level4-Windmill");
    // The windmill hands its collision mesh over with its world in BuildWindmill, so it is kept
    // here beside it.
    windmillCollision = PreloadCollision(windmillWorld);
    turretWorld = PreloadWorld("Levels\\Level4-Turret");
    chainLink = LoadModel(graphics, "Meshes\\YellowLink");
    chomperModel = LoadModel(graphics, "Meshes\\Chomper");
    binder = MarkerBinder(kBinder);
}

// Defined here, where Model is a complete type, because the header only declares it and unique_ptr
// needs the full type to delete one.
BoardLevel4::~BoardLevel4() = default;

void BoardLevel4::Load()
{
    RaceBoard::Load();
    // The buffer is created last, once the pennant shape and the 125 by 75 size are set. A level
    // without a flag is left as it is.
    if (clothFlag) {
        clothFlag->pennant = true;
        clothFlag->width = kPennantWidth;
        clothFlag->height = kPennantHeight;
        clothFlag->CreateBuffer();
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
    // At the full step this holds at 45, 135, 225 and 315 degrees, one whoosh for each quarter
    // turn.
    if (int(windmillAngle) % kWhooshEvery == kWhooshAt)
        PlayAtDistance(*this, host->resources->soundWhoosh, windmillPosition);
    // Built from the whole angle on a reset transform, so turns do not pile up. Rotating before
    // translating keeps the hub at the marker.
    Matrix place;
    place.RotateX(windmillAngle);
    place.Translate(windmillPosition.x, windmillPosition.y, windmillPosition.z);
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
    // The tests are independent and none returns, so the base handler also receives the events
    // handled here.
    if (ball && hit.part) {
        const std::string& part = hit.part->name;
        if (Matches(part, "E:CATAPULTBOTTOM", Match::Exact))
            CatapultBottom(*this, catapults, *ball, hit);
        // Opens the first drawbridge in the list, whichever trigger of this name was hit; the
        // count guards a level with none.
        if (Matches(part, "E:OPENSESAME", Match::Exact) && drawbridges.Count() > 0)
            static_cast<Drawbridge*>(drawbridges.Get(0))->Open();
        if (Matches(part, "N:TRAPDOOR", Match::Exact))
            OpenTrapdoors(hit);
        if (Matches(part, "E:BITE", Match::Exact))
            chomper.Bite();
        if (Matches(part, "E:MACETRIGGER", Match::Exact)) {
            // One trigger sets off all the listed maces at once.
            for (int i = 0; i < maces.Count(); ++i)
                static_cast<Mace*>(maces.Get(i))->triggered = true;
        }
        // A mace breaks the ball only while falling; touching one at rest does nothing here.
        if (Matches(part, "N:MACE", Match::Exact) && FallingMaceTouched(hit))
            ball->Break();
    }
    Board::OnBallEvent(ball, hit);
}

void BoardLevel4::OpenTrapdoors(const TriggerHit& hit)
{
    for (int i = 0; i < trapdoors.Count(); ++i) {
        auto* trapdoor = static_cast<TowerTrapdoor*>(trapdoors.Get(i));
        if (!trapdoor->OwnsCollision(hit.mesh))
            continue;
        // Must be tested before the timer is refilled. The first touch of a shut door finds timer
        // 0 and an angle below 10 and plays the sound; a touch with the timer running, or with the
        // door still at 40 degrees, stays silent.
        if (trapdoor->openTimer == 0 && trapdoor->openAngle < kTrapdoorClosedBelow)
            PlayAtDistance(*this, host->resources->soundTrapdoor, trapdoor->position);
        // Each touch starts the 10 ticks again, which holds the door open under a ball that stays
        // on it.
        trapdoor->openTimer = kTrapdoorOpenTicks;
    }
}

bool BoardLevel4::FallingMaceTouched(const TriggerHit& hit) const
{
    for (int i = 0; i < maces.Count(); ++i) {
        auto* mace = static_cast<Mace*>(maces.Get(i));
        // Both conditions must hold for the same mace, so another one falling elsewhere does not
        // count.
        if (mace->OwnsCollision(hit.mesh) && mace->IsFalling())
            return true;
    }
    return false;
}
