#include "game/board/RumbleBoard.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/audio/SoundSystem.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"
#include "game/ball/Ball.h"
#include "game/board/ArenaWinnerPopup.h"
#include "game/board/BoardHost.h"
#include "game/board/GlobalResources.h"
#include "game/board/NameMatch.h"
#include "game/board/PlayerRecord.h"
#include "game/objects/SpawnPlatform.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MaterialList.h"
#include "world/mesh/MeshMaterial.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

// The arena rules: the common load, the arena timer with the winner or the tie-breaker, the
// scores of falls and breaks, the arena's own markers and triggers, and the skins of the extra
// meshes.

namespace {

constexpr float kArenaCameraHeading = 45.0f;

} // namespace

RumbleBoard::RumbleBoard(BoardHost* host) : Board(host)
{
    name = "RumbleBoard";
    titleText = "";
    songName = "";
    finalRace = false;
}

RumbleBoard::~RumbleBoard() = default;

bool RumbleBoard::IsComputerPlayer(int playerNumber) const
{
    return playerNumber >= 0 && playerNumber < BoardHost::kPlayerCount &&
           host->controllerChoice[playerNumber] == BoardHost::kComputerPlayer;
}

void RumbleBoard::Load()
{
    Graphics* graphics = app ? app->graphics : nullptr;
    spawnPlatformWorld = std::make_unique<MeshWorld>(graphics, "levels\\arena-spawnplatform");
    standsWorld = std::make_unique<MeshWorld>(graphics, "levels\\arena-stands");
    SkinExtraMesh(spawnPlatformWorld.get());
    SkinExtraMesh(standsWorld.get());
    Board::Load();
    lookAt = levelWorld ? levelWorld->FindMarker("CAMERALOOKAT") : Vector();
    framingTarget = lookAt;
    cameraDistance = kClosestCamera;
    wantedDistance = kClosestCamera;
    cameraHeading = kArenaCameraHeading;
    zoomSteps = 1;
    UpdateCamera();
}

RumbleBoard::LevelSkin RumbleBoard::ReadLevelSkin() const
{
    LevelSkin skin;
    if (!levelWorld)
        return skin;
    MaterialList materials;
    materials.shared = true;
    levelWorld->CollectMaterials(&materials);
    const GlobalResources* res = host->resources;
    for (int i = 0; i < materials.Count(); ++i) {
        Material* material = materials.Get(i);
        if (!material->texture) {
            if (!skin.base)
                skin.base = material;
            continue;
        }
        // The floor tile whose picture this is.
        for (int j = 0; res && j < GlobalResources::FloorTextureCount; ++j) {
            const Texture* tile = res->floorTextures[j];
            if (tile && (tile == material->texture ||
                         (tile->deviceTexture && tile->deviceTexture == material->texture->deviceTexture))) {
                skin.floorTile = j;
                break;
            }
        }
        break;
    }
    return skin;
}

void RumbleBoard::ApplySkin(MeshWorld* mesh, const LevelSkin& skin) const
{
    if (!mesh)
        return;
    Texture* tile = host->resources ? host->resources->floorTextures[skin.floorTile] : nullptr;
    MaterialList materials;
    materials.shared = true;
    mesh->CollectMaterials(&materials);
    for (int i = 0; i < materials.Count(); ++i) {
        Material* material = materials.Get(i);
        if (material->texture) {
            if (tile && material->texture != tile) {
                MaterialAccess::ReleaseTexture(*material, tile->graphics);
                ++tile->referenceCount;
                material->texture = tile;
            }
        } else if (skin.base && material != skin.base) {
            *material = *skin.base;
        }
    }
}

void RumbleBoard::SkinExtraMesh(MeshWorld* mesh)
{
    ApplySkin(mesh, ReadLevelSkin());
}

void RumbleBoard::SkinExtraMeshRecoloured(MeshWorld* mesh, const Color& colour)
{
    const LevelSkin skin = ReadLevelSkin();
    if (skin.base) {
        const Color dark(0.0f, 0.0f, 0.0f, 1.0f);
        skin.base->SetDiffuse(colour);
        skin.base->SetAmbient(colour);
        skin.base->SetSpecular(dark);
        skin.base->SetEmissive(dark);
        skin.base->translucent = false;
    }
    ApplySkin(mesh, skin);
}

void RumbleBoard::CreateMarkerObject(const char* markerName, MeshWorld** object, MeshCollision** collider,
                                     MeshMarker* marker)
{
    *object = nullptr;
    *collider = nullptr;
    if (Matches(markerName, "PLATFORM", Match::Prefix)) {
        platforms.Add(KeepObject(new SpawnPlatform(this, marker->Position(), spawnPlatformWorld.get()), object, collider));
    } else if (Matches(markerName, "STANDS", Match::Prefix) && standsWorld) {
        auto* stands = new MeshWorld(app ? app->graphics : nullptr);
        stands->CloneShared(standsWorld.get());
        Matrix placement;
        placement.Translate(marker->position[0], marker->position[1], marker->position[2]);
        stands->MultiplyTransform(placement);
        *object = stands;
    }
}

void RumbleBoard::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (ball && hit.part && Matches(hit.part->name, "N:SINKPLATFORM", Match::ExactWithCase)) {
        if (auto* platform = TouchedObject<SpawnPlatform>(hit))
            platform->Sink(ball);
    }
    Board::OnBallEvent(ball, hit);
}

void RumbleBoard::Update()
{
    Board::Update();
    tieBlink.Advance();
    if (!raceStarted)
        return;
    halfTick = !halfTick;
    if (halfTick)
        return; // the timer runs at half the tick rate
    if (--arenaTimer > 0)
        return;
    if (!gameOver)
        DecideWinner();
    arenaTimer = 0;
}

void RumbleBoard::DecideWinner()
{
    const int top = *std::max_element(std::begin(scores), std::end(scores));
    int leaders = 0;
    int winner = 0;
    for (int i = 0; i < players.Count(); ++i) {
        const auto* record = static_cast<PlayerRecord*>(players.Get(i));
        if (record->number >= 0 && record->number < BoardHost::kPlayerCount && scores[record->number] == top) {
            ++leaders;
            winner = std::max(winner, record->number);
        }
    }
    if (leaders >= 2) {
        tieBreaker = true;
        return;
    }
    tieBreaker = false;
    for (int i = 0; i < balls.Count(); ++i)
        static_cast<Ball*>(balls.Get(i))->frozen = true;
    popups.Add(new ArenaWinnerPopup(this, host->players[winner]));
    if (app && app->soundSystem)
        app->soundSystem->StopAll();
    host->PlaySong("Game Over", true, 0.0f);
    gameOver = true;
}

void RumbleBoard::AwardFall(const Ball* ball)
{
    if (gameOver)
        return;
    for (int i = 0; i < players.Count(); ++i) {
        const auto* record = static_cast<PlayerRecord*>(players.Get(i));
        if (ball->HasPlayer() && record->number == ball->playerNumber)
            continue;
        const Ball* own = record->ball;
        if (own && own->reports && !own->respawnHold && record->number >= 0 &&
            record->number < BoardHost::kPlayerCount)
            scores[record->number] += 1;
    }
}

void RumbleBoard::ScoreArenaFall(Ball* ball)
{
    OnBallBroken(ball);
}

void RumbleBoard::OnBallBroken(Ball* ball)
{
    // A player's ball scores for the others once per life: a fall past the limit and the break
    // that follows it are one fall.
    if (const PlayerRecord* record = ball->HasPlayer() ? RecordOf(ball->playerNumber) : nullptr) {
        const int32_t life = record->brokenBalls + 1;
        if (ball->boardValues[kScoredLifeValue] == life)
            return;
        ball->boardValues[kScoredLifeValue] = life;
    }
    AwardFall(ball);
}

void RumbleBoard::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    graphics->SetSplitViewport(0, 0);
    if (camera)
        graphics->SetCamera(camera.get());
    DrawProps(graphics);
    DrawBalls(graphics);
    DrawWorld(graphics);
    DrawClock(graphics);
    DrawHud(graphics);
}
