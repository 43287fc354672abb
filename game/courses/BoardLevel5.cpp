/*
 * Builds the hazards of race 7 from level markers and drives them from the trigger parts that
 * balls touch. CreateMarkerObject turns BONK, FAN, SAWBLADE and BRIDGE markers into objects, and
 * keeps pointers to the hammer and the two saws. OnBallEvent later passes a touched part's name to
 * HazardTrigger, which uses those pointers to wake the matching hazard. Hammer, fans and saws
 * exist only when Hard() is true, while bridges are built at every difficulty.
 */
#include "game/courses/BoardLevel5.h"

#include <cstring>
#include <strings.h>

#include "engine/app/App.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/objects/BonkHammer.h"
#include "game/objects/BreakableBridge.h"
#include "game/objects/Fan.h"
#include "game/objects/SawBlade.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MeshPart.h"
#include "world/mesh/Model.h"
#include "world/physics/TriggerHit.h"

namespace {

constexpr int kRace = 7;

bool NameHas(const char* name, const char* text) { return std::strstr(name, text) != nullptr; }

} // namespace

BoardLevel5::BoardLevel5(BoardHost* host) : RaceBoard(host, kRace)
{
    Graphics* graphics = app ? app->graphics : nullptr;
    bridgeWorld = std::make_unique<PreloadedWorld>(graphics, "Levels\\Level5-Bridge", true);
    // The same mesh is loaded once per slot, so each entry owns a separate Model.
    for (auto& model : judgeModels) {
        model = std::make_unique<Model>(graphics);
        model->Load("meshes\\furryjudge", true);
    }
}

BoardLevel5::~BoardLevel5() = default;

// The base class sees the marker first, then the name's prefix picks the hazard. If several BONK
// markers exist, the hammer pointer keeps the last one, and that is the one the triggers move.
void BoardLevel5::CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider,
                                     MeshMarker* marker)
{
    Board::CreateMarkerObject(name, object, collider, marker);
    const Vector at = marker->Position();
    if (StartsWith(name, "BONK") && Hard()) {
        hammer = new BonkHammer(this, at);
        levelObjects.Add(hammer);
        *object = hammer;
        *collider = hammer->collision;
    }
    // A fan is returned as the marker's object only; the collider stays as the base call left it.
    if (StartsWith(name, "FAN") && Hard()) {
        auto* fan = new Fan(this, at, marker->rotation[1]);
        levelObjects.Add(fan);
        fan->slow = NameHas(name, "SLOW");
        fan->super = NameHas(name, "SUPER");
        if (NameHas(name, "UP"))
            fan->Reset(true);
        *object = fan;
    }
    if (StartsWith(name, "SAWBLADE") && Hard())
        MakeSaw(name, at, object);
    if (StartsWith(name, "BRIDGE"))
        MakeBridge(name, marker, object, collider);
}

// The digit may stand anywhere in the name: SAWBLADE1 becomes saw1, gets number 1 and is tied to
// bridgeGroup1. A saw with neither digit is still built, but no trigger reaches it.
void BoardLevel5::MakeSaw(const char* name, const Vector& at, MeshWorld** object)
{
    auto* saw = new SawBlade(this, at);
    levelObjects.Add(saw);
    if (NameHas(name, "1")) {
        saw1 = saw;
        saw->SetNumber(1);
        // The saw gets the address of the group, not its contents, so BRIDGE markers handled after
        // the saw still count.
        saw->bridges = &bridgeGroup1;
    }
    if (NameHas(name, "2")) {
        saw2 = saw;
        saw->SetNumber(2);
        saw->bridges = &bridgeGroup2;
    }
    *object = saw;
}

// Bridges share the one preloaded world, which bridgeWorld goes on owning because Hand is not
// called. A digit in the name puts the bridge in that saw's group.
void BoardLevel5::MakeBridge(const char* name, MeshMarker* marker, MeshWorld** object, MeshCollision** collider)
{
    auto* bridge = new BreakableBridge(this, marker->Position(), marker->rotation[1], bridgeWorld->world);
    if (NameHas(name, "1"))
        bridgeGroup1.Add(bridge);
    if (NameHas(name, "2"))
        bridgeGroup2.Add(bridge);
    if (NameHas(name, "NEG"))
        bridge->tiltSign = -1.0f;
    *object = bridge;
    *collider = bridge->collision;
}

// Returns true when the name is one of the hazard triggers, even if Hard() is false and nothing
// reacts. The null checks in the table cover levels that lack the marker for a hazard.
bool BoardLevel5::HazardTrigger(const std::string& name)
{
    struct Row {
        const char* trigger;
        void (*react)(BoardLevel5& board);
    };
    static const Row kRows[] = {
        {"E:CALLHAMMER", [](BoardLevel5& b) { if (b.hammer) b.hammer->CallHammer(); }},
        {"E:HAMMERCHASE", [](BoardLevel5& b) { if (b.hammer) b.hammer->Chase(); }},
        {"E:ALERTSAW1", [](BoardLevel5& b) { if (b.saw1) b.saw1->Alert(); }},
        {"E:ALERTSAW2", [](BoardLevel5& b) { if (b.saw2) b.saw2->Alert(); }},
        {"E:ACTIVATESAW1", [](BoardLevel5& b) { if (b.saw1) b.saw1->Activate(); }},
        {"E:ACTIVATESAW2", [](BoardLevel5& b) { if (b.saw2) b.saw2->Activate(); }},
    };
    for (const Row& row : kRows) {
        if (strcasecmp(name.c_str(), row.trigger) == 0) {
            if (Hard())
                row.react(*this);
            return true;
        }
    }
    return false;
}

void BoardLevel5::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    // The result is ignored on purpose of flow: the base class gets the event whether or not a
    // hazard reacted.
    if (ball && hit.part)
        HazardTrigger(hit.part->name);
    Board::OnBallEvent(ball, hit);
}
