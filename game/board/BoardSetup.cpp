/*
 * Fills a board from its level: player balls first, then safe spots, enemies, traps, secrets,
 * flags, signs and finally the objects CreateMarkerObject supplies. SetupLevel drives the sequence
 * and decides which steps the difficulty and mode allow. Players get a ball even without a level
 * world, whereas the marker passes then do nothing. Safe spots and flags are kept as plain
 * pointers to the level's markers, so those markers must outlive the board's use of the lists.
 */
#include "game/board/Board.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/board/NameMatch.h"
#include "game/board/PlayerRecord.h"
#include "game/objects/ClothFlag.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"

// Placing the balls and objects of a level from its named markers.

namespace {

// Marker keywords compare over their own length, ignoring case.
bool StartsWith(const std::string& name, const char* keyword) { return Matches(name, keyword, Match::Prefix); }

// The races whose single player starts on one of the two-player starts, picked at random.
bool StartsOnATwoPlayerStart(int raceIndex) { return raceIndex == 5 || raceIndex == 10 || raceIndex == 12; }

const char* const kSafeSpotKeywords[] = {"SAFESPOT", "SAFEPOS"};

} // namespace

void Board::SetupLevel()
{
    if (app && app->soundSystem)
        app->soundSystem->listenerCount = playerCount;
    // Positions count from 1 to match the START marker names, while the list itself counts from 0.
    for (int k = 1; k <= players.Count(); ++k)
        PlacePlayerBall(static_cast<PlayerRecord*>(players.Get(k - 1)), k);
    if (levelWorld) {
        for (auto& marker : levelWorld->data->markers) {
            for (const char* keyword : kSafeSpotKeywords) {
                if (StartsWith(marker->name, keyword)) {
                    safeSpots.Add(marker.get());
                    break;
                }
            }
        }
    }
    // The easiest difficulty leaves out enemy balls and mouse traps, except in arena mode, where
    // they are placed at every difficulty.
    if (host->difficulty != BoardHost::Pipsqueak || host->arenaMode) {
        PlaceBadBalls();
        PlaceMouseTraps();
    }
    PlaceSecrets();
    PlaceFlags();
    PlaceSigns();
    PlaceMarkerObjects();
}

void Board::PlacePlayerBall(PlayerRecord* record, int position)
{
    char markerName[32];
    // Boards with more than two players share the two-player marker names: the third of four
    // players looks for "START2-3". In arena mode the number comes from the record instead of the
    // place in the list.
    std::snprintf(markerName, sizeof markerName, "START%d-%d", std::min(playerCount, 2),
                  host->arenaMode ? record->number + 1 : position);
    Vector start = levelWorld ? levelWorld->FindMarker(markerName) : Vector();
    if (playerCount == 1 && levelWorld) {
        // This replaces the START1 marker found above, with an even chance of either two-player
        // start.
        if (StartsOnATwoPlayerStart(host->raceIndex))
            start = levelWorld->FindMarker(GlobalObjects::TheRandom().Get(2) == 1 ? "START2-2" : "START2-1");
        bool found = false;
        Vector debug = levelWorld->FindMarker("START-DEBUG", &found);
        // A debug start overrides the other choices for a single player, but one lying exactly at
        // the origin is ignored.
        if (found && debug != Vector())
            start = debug;
    }
    auto* ball = new Ball(this);
    ball->Init();
    // The clamp keeps the index within 0 to 3, so a record number outside that range borrows the
    // nearest colour.
    ball->SetTint(playerColours[std::clamp(record->number, 0, 3)]);
    // Raised by one radius so that the ball rests on the marker's point instead of being centred
    // on it; startMarker keeps the unraised point.
    ball->position = start + Vector(0.0f, kBallRadius, 0.0f);
    ball->transform.SetPosition(ball->position.x, ball->position.y, ball->position.z, false);
    ball->followPoint = ball->position;
    ball->startMarker = start;
    ball->lastGround = ball->position;
    ball->playerNumber = record->number;
    ball->response = 0.5f;
    ball->bounce = 0.1f;
    ball->radius = kBallRadius;
    ball->strength = 1.05f;
    ball->speedCap = 5.0f;
    ball->snapFollow = true;
    ball->cameraTargetSet = false;
    balls.Add(ball);
    record->ball = ball;
}

void Board::PlaceFlags()
{
    if (!levelWorld)
        return;
    for (auto& marker : levelWorld->data->markers) {
        // SMALLFLAG needs its own test because it does not begin with FLAG.
        bool small = StartsWith(marker->name, "SMALLFLAG");
        if (!small && !StartsWith(marker->name, "FLAG"))
            continue;
        // One cloth is created at the first flag marker and serves the whole board; a level
        // without flags never creates it.
        if (!clothFlag)
            clothFlag = new ClothFlag(app ? app->graphics : nullptr);
        flagMarkers.Add(marker.get());
        if (small) {
            // The marker itself is changed, so running this pass twice on the same level would
            // shrink a scale of 1 to 0.25 instead of 0.5.
            for (float& s : marker->scale)
                s *= 0.5f;
        }
    }
}

// Supplies nothing for any marker. Clearing both outputs tells PlaceMarkerObjects that there is no
// object to place or attach.
void Board::CreateMarkerObject(const char* markerName, MeshWorld** object, MeshCollision** collider,
                               MeshMarker* marker)
{
    (void)markerName;
    (void)marker;
    *object = nullptr;
    *collider = nullptr;
}

void Board::PlaceMarkerObjects()
{
    if (!levelWorld)
        return;
    for (auto& marker : levelWorld->data->markers) {
        MeshWorld* object = nullptr;
        MeshCollision* collider = nullptr;
        CreateMarkerObject(marker->name.c_str(), &object, &collider, marker.get());
        // A binder that hands back one of its objects again must not make the board own it twice.
        if (object && !Listed(attachedObjects, object)) {
            // MultiplyTransform builds on the current transform, so any earlier placement has to
            // be cleared first.
            object->ResetTransform();
            Matrix placement;
            placement.RotateY(360.0f - marker->rotation[1]);
            placement.Translate(marker->position[0], marker->position[1], marker->position[2]);
            object->MultiplyTransform(placement);
            AttachObject(object);
        }
        // Outside the check above, so a collider is still handed over when its object is null or
        // already attached.
        AttachCollider(collider);
    }
}
