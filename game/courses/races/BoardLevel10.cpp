/*
 * Assembles the final race from preloaded pieces and ties its hammer, posts, bridges and launch
 * pad together. The constructor loads the worlds, gilds some of them and sets the binder, all of
 * which must be done before Load places the level's markers. The builders then fill hammer,
 * fallingBridges, popCylinders and catapults, which the event handlers read later. Control passes
 * through events: a ball's trigger can call the hammer, and text events come back through
 * OnObjectEvent to knock the bridges loose or put posts down.
 */
#include "game/courses/races/BoardLevel10.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "engine/audio/Sound.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardSounds.h"
#include "game/courses/parts/CatapultBottom.h"
#include "game/courses/parts/ObjectBuilders.h"
#include "game/courses/races/RaceIdentity.h"
#include "game/fx/StarRing.h"
#include "game/objects/BonkHammer.h"
#include "game/objects/FallingBridge.h"
#include "game/objects/MasterPopCylinder.h"
#include "game/objects/Spinny.h"
#include "game/objects/Tipper.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MaterialList.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

namespace {

constexpr int kRace = 12;
constexpr float kKick = 5.0f;
constexpr float kSlowestKick = 5.0f;
constexpr float kFastestKick = 12.0f;
constexpr int kBubbleChance = 11;
constexpr float kLaunchSpeed = 40.0f;
constexpr int kLaunchSparkleTicks = 25;
constexpr float kLaunchGravityFactor = 0.002f;
constexpr int kLaunchGravityTicks = 5;
constexpr int kLaunchNoControlTicks = 50;
constexpr int kLaunchFallImmunity = 200;
// The falling bridges tumble away to either side.
const Vector kBridgeKnock[2] = {{5.0f, 20.0f, 0.0f}, {-5.0f, 20.0f, 0.0f}};
constexpr float kBridgeTilt[2] = {5.0f, -5.0f};
constexpr const char* kGildedFloor = "greyoutlinechecker.png";
const float kGold[3] = {0.84f, 0.74f, 0.3f};
const float kDarkGold[3] = {0.42f, 0.37f, 0.15f};
constexpr float kBrightColour = 0.5f;

bool EndsWith(const char* text, const char* tail)
{
    // The length test comes first, so the pointer never starts before the text. Case is ignored:
    // "tiles/GreyOutlineChecker.PNG" ends with the gilded floor's name.
    const size_t n = std::strlen(text), m = std::strlen(tail);
    return n >= m && strcasecmp(text + n - m, tail) == 0;
}

// An integer estimate of the horizontal distance between two points, from the whole parts of
// their coordinates: (246 x the larger + 102 x the smaller difference) / 256.
int EstimatedDistance(const Vector& a, const Vector& b)
{
    // Height is ignored, and fractions are dropped before subtracting. From (0, 0) to (30.9, 40.2)
    // the differences are 30 and 40, giving (246 x 40 + 102 x 30) / 256 = 50 after integer
    // division.
    const int dx = std::abs(int(a.x) - int(b.x)), dz = std::abs(int(a.z) - int(b.z));
    return (246 * std::max(dx, dz) + 102 * std::min(dx, dz)) / 256;
}

// The tipper makes its collision solid and pass-through itself: the binder returns none.
void BuildTipper(BoardLevel10& board, const char*, MeshMarker& marker, MeshWorld** object, MeshCollision**)
{
    auto* tipper = new Tipper(&board, marker.Position(), marker.rotation, board.tipperWorld, board.tipperCollision);
    board.ListObject(tipper);
    *object = tipper;
}

void BuildFallingBridge(BoardLevel10& board, const char* name, MeshMarker& marker, MeshWorld** object,
                        MeshCollision** collider)
{
    // sizeof counts the closing null, so the index is 7, the character just after "BBRIDGE".
    // "BBRIDGE2" gives slot 1 and any other character slot 0; the slot picks the world here and
    // the knock and tilt later.
    const int which = name[sizeof "BBRIDGE" - 1] == '2' ? 1 : 0;
    board.fallingBridges[which] = board.KeepObject(
        new FallingBridge(&board, marker.Position(), board.fallingBridgeWorlds[which]), object, collider);
}

void BuildMasterPopCylinder(BoardLevel10& board, const char*, MeshMarker& marker, MeshWorld** object,
                            MeshCollision** collider)
{
    board.popCylinders.Add(board.KeepObject(
        new MasterPopCylinder(&board, marker.Position(), board.cylinderWorlds[0]), object, collider));
}

// "BRIDGE" cannot catch the falling bridges, whose names begin with a double B. The digit of a
// blockdawg matters twice: the row picks the size by it, and the builder reads it again for the
// path, so "BLOCKDAWG2" is the big one on "DAWGPATH2".
const BinderRow<BoardLevel10> kBinder[] = {
    {"BRIDGE", Match::Prefix, false, BuildSwingingBridge},
    {"TIPPER", Match::Prefix, true, BuildTipper},
    {"BONK", Match::Prefix, true, BuildBonkHammer},
    {"BBRIDGE1", Match::Prefix, false, BuildFallingBridge},
    {"BBRIDGE2", Match::Prefix, false, BuildFallingBridge},
    {"POPCYLINDER", Match::Prefix, false, BuildMasterPopCylinder},
    {"BLOCKDAWG1", Match::Prefix, true, BuildBlockdawg},
    {"BLOCKDAWG2", Match::Prefix, true, BuildBlockdawg<DawgSize::Big>},
    {"CATAPULT", Match::Prefix, false, BuildCatapult<CatapultKind::Super>},
    {"GLUEBIE", Match::Prefix, true, BuildGluebie},
};

} // namespace

BoardLevel10::BoardLevel10(BoardHost* host)
    : RaceBoard(host, kRace), bridge(nullptr), bumpers(kBumperCount, kKick, kSlowestKick, kFastestKick),
      tarAndGlue(kBubbleChance)
{
    finalRace = true;
    cameraDistance = kCameraDistance;
    bridgeWorld = PreloadWorld("Levels\\Level2-Bridge");
    bridgeCollision = PreloadCollision(bridgeWorld);
    // The bridge member is constructed before any world is loaded, so it starts with nullptr and
    // gets its world here.
    bridge.world = bridgeWorld;
    partyBridgeWorld = PreloadWorld("Levels\\Level10-2PBridge");
    partyBridgeCollision = PreloadCollision(partyBridgeWorld);
    tipperWorld = PreloadWorld("Levels\\Level3-Tipper");
    tipperCollision = PreloadCollision(tipperWorld);
    fallingBridgeWorlds[0] = PreloadWorld("Levels\\Level10-Bridge1");
    fallingBridgeWorlds[1] = PreloadWorld("Levels\\Level10-Bridge2");
    cylinderWorlds[0] = PreloadWorld("levels\\level9-popcylinder1");
    cylinderWorlds[1] = PreloadWorld("levels\\level9-popcylinder2");
    dawgWorlds[0] = PreloadWorld("Levels\\Level8-Blockdawg1");
    dawgWorlds[1] = PreloadWorld("Levels\\Level8-Blockdawg2");
    catapultWorld = PreloadWorld("Levels\\Level4-Catapult");
    gluebieWorld = PreloadWorld("Levels\\Level3-Gluebie");
    // Runs after the preloads, as it changes the loaded materials in place. The party bridge,
    // falling bridges, blockdawgs and gluebies keep their own look.
    for (MeshWorld* reused : {bridgeWorld, tipperWorld, cylinderWorlds[0], cylinderWorlds[1], catapultWorld})
        Gild(*reused);
    binder = MarkerBinder(kBinder);
}

BoardLevel10::~BoardLevel10() = default;

void BoardLevel10::Gild(MeshWorld& world)
{
    // Stays null when no floor texture has the checker's name; textured materials are then left
    // alone, while plain ones still turn gold.
    Texture* checker = nullptr;
    for (Texture* floor : host->resources->floorTextures) {
        if (floor && EndsWith(floor->name.Text(), kGildedFloor))
            checker = floor;
    }
    MaterialList materials;
    materials.shared = true;
    world.CollectMaterials(&materials);
    for (Material* material : materials.materials) {
        if (!material->texture) {
            const platform::ColorValue& d = material->desc.diffuse;
            // Chosen from the old diffuse colour before the loop overwrites it. A brightest
            // channel of 0.6 gives the light gold, exactly 0.5 the dark one. Gilding twice changes
            // nothing, since 0.84 stays above the limit and 0.42 below it.
            const float* gold = std::max({d.r, d.g, d.b}) > kBrightColour ? kGold : kDarkGold;
            for (platform::ColorValue* colour : {&material->desc.diffuse, &material->desc.ambient}) {
                colour->r = gold[0];
                colour->g = gold[1];
                colour->b = gold[2];
            }
            continue;
        }
        for (Texture* floor : host->resources->floorTextures) {
            // Floor tiles are recognised by their device texture, so a separate Texture object
            // that shares it matches too. A material that already has the checker is skipped,
            // which keeps its reference count right.
            if (!checker || !floor || !floor->deviceTexture || floor == checker || material->texture == checker ||
                material->texture->deviceTexture != floor->deviceTexture)
                continue;
            // The material holds the checker from now on, and lets go of the tile it had.
            ++checker->referenceCount;
            material->texture->Release();
            material->texture = checker;
            break;
        }
    }
}

void BoardLevel10::Load()
{
    // The bumpers are collected before the markers are placed.
    LoadLevel(identity->levelName);
    Board::Load();
    if (levelWorld)
        bumpers.Collect(*levelWorld);
    SetupLevel();
    // Has to follow the placing of the markers, which fills popCylinders; earlier the list would
    // be empty and the posts would stay up.
    if (!Hard()) {
        for (int i = 0; i < popCylinders.Count(); ++i)
            static_cast<MasterPopCylinder*>(popCylinders.Get(i))->PopDown();
    }
    if (levelWorld)
        tarAndGlue.CollectBubblePoints(*levelWorld);
    if (host->partyMode)
        AttachPartyBridge();
}

void BoardLevel10::AttachPartyBridge()
{
    // This bridge has no binder row, so it is attached directly and only in party mode. World and
    // collision are handed over separately, and each is attached only if its own hand-over
    // succeeds.
    if (HandOver(partyBridgeWorld))
        AttachObject(partyBridgeWorld);
    if (HandOver(partyBridgeCollision))
        AttachCollider(partyBridgeCollision);
}

void BoardLevel10::Update()
{
    Board::Update();
    UpdateDrawbridge();
    FadeBumpers();
    tarAndGlue.Update(*this);
}

void BoardLevel10::UpdateDrawbridge()
{
    // SwingingBridge::Update writes to its world without a null test, so the test is made here.
    if (bridge.world)
        bridge.Update(*this);
}

void BoardLevel10::FadeBumpers() { bumpers.Fade(); }

void BoardLevel10::DrawProps(Graphics* graphics)
{
    Board::DrawProps(graphics);
    if (levelWorld)
        bumpers.Draw(graphics, *levelWorld);
}

void BoardLevel10::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    // The name tests are independent, so one part can set off several reactions. The base handler
    // at the end runs in every case, even without a ball or a part.
    if (ball && hit.part) {
        const std::string& name = hit.part->name;
        // Only a turntable keeps a touch list; a spinner part of anything else does nothing.
        if (Matches(name, "N:SPINNER", Match::Prefix)) {
            if (auto* spinner = TouchedObject<Spinny>(hit))
                spinner->Touch(ball);
        }
        bumpers.React(*this, *ball, name);
        if (Matches(name, "E:LAUNCH", Match::Prefix))
            Launch(*ball);
        // The hammer is null until a "BONK" marker builds one, so both hammer triggers test for it
        // as well as for Hard().
        if (Matches(name, "E:CALLHAMMER", Match::Exact) && Hard() && hammer)
            hammer->CallHammer();
        if (Matches(name, "E:HAMMERCHASE", Match::Exact) && Hard() && hammer)
            hammer->Chase();
        if (Matches(name, "E:CATAPULTBOTTOM", Match::Exact))
            CatapultBottom(*this, catapults, *ball, hit);
    }
    Board::OnBallEvent(ball, hit);
}

void BoardLevel10::Launch(Ball& ball)
{
    const Vector point = levelWorld ? levelWorld->FindMarker("LAUNCHPOINT") : Vector();
    // The ball's step ends after its trigger reactions, so it is put there at the end of it.
    ball.teleportPoint = point;
    // The velocity is replaced, not added to, so the ball leaves straight up at 40 whatever its
    // speed on arrival.
    ball.teleport = true;
    ball.body->velocity = Vector(0.0f, kLaunchSpeed, 0.0f);
    ball.sparkleTicks = kLaunchSparkleTicks;
    ball.gravityFactor = kLaunchGravityFactor;
    ball.gravityFactorTicks = kLaunchGravityTicks;
    ball.noControlTicks = kLaunchNoControlTicks;
    ball.GrantFallImmunity(kLaunchFallImmunity);
    // Played at the launch point, because the ball's own position is still that of the pad.
    PlayAtDistance(*this, host->resources->soundExplode, point);
    AddStarRing(effects, host->resources, levelWorld ? levelWorld->FindMarker("EXPLODEHELPER") : Vector());
}

void BoardLevel10::OnObjectEvent(const char* text)
{
    if (!text)
        return;
    if (strcasecmp(text, "BONKPOPUP") == 0) {
        for (int i = 0; i < 2; ++i) {
            // A slot stays null if the level had no marker for that bridge.
            if (fallingBridges[i])
                fallingBridges[i]->KnockLoose(kBridgeKnock[i], kBridgeTilt[i]);
        }
        if (Sound* breaking = host->resources->soundBreakbridge)
            breaking->Play(1.0f);
    } else if (strcasecmp(text, "BONKBASH") == 0) {
        Bash();
    }
}

void BoardLevel10::Bash()
{
    // The impact point is read from the hammer, so without one there is nothing to measure from.
    if (!hammer)
        return;
    // Walked from the end because posts are removed on the way: the entries still to be visited
    // keep their indices.
    for (int i = popCylinders.Count() - 1; i >= 0; --i) {
        auto* post = static_cast<MasterPopCylinder*>(popCylinders.Get(i));
        // The estimate runs a little short along an axis: a post 84 units straight away gives 246
        // x 84 / 256 = 80 and is still hit, while 85 gives 81 and is spared.
        if (EstimatedDistance(hammer->impact, post->position) > kBashReach)
            continue;
        post->PopDown();
        // Taken off the list so that a later strike does not put the same post down again; the
        // object itself stays with the board's attached objects.
        popCylinders.Remove(post);
    }
}
