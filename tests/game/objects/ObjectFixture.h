#pragma once
// A fixture board for level objects: the board fixture's small level, with object worlds
// written beside it and a board that keeps every trigger hit its balls report.

#include "tests/game/board/BoardFixture.h"

#include "content/writers/SoundWriter.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundSystem.h"
#include "platform/sound/null/NullSoundDevice.h"
#include "tests/game/SpyModel.h"

#include "world/level/MeshCollision.h"
#include "world/level/MeshWorld.h"
#include "world/physics/RayCast.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A board that records the trigger hits (after its own reactions) and lets tests bind markers.
class ObjectBoard : public Board {
public:
    using Binder = std::function<void(const char* name, MeshWorld** object, MeshCollision** collider, MeshMarker* marker)>;
    explicit ObjectBoard(BoardHost* host) : Board(host) {}
    void OnBallEvent(Ball* ball, const TriggerHit& hit) override
    {
        hits.push_back(hit);
        if (onEvent)
            onEvent(ball, hit);
        Board::OnBallEvent(ball, hit);
    }
    void CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider, MeshMarker* marker) override
    {
        if (binder)
            binder(name, object, collider, marker);
    }
    using Board::DeleteBall;
    std::vector<TriggerHit> hits;
    std::function<void(Ball*, const TriggerHit&)> onEvent;
    Binder binder;
};

class ObjectFixture : public BoardFixture {
protected:
    void TearDown() override
    {
        board.reset();
        worlds.clear();
        BoardFixture::TearDown();
    }

    // Writes an object world of the given parts (its root a leaf) and loads it.
    MeshWorld* LoadWorld(const std::string& file, const std::vector<content::WorldPart>& parts,
                         const std::vector<content::WorldMarker>& markers = {})
    {
        content::WorldFile world;
        world.root.parts = parts;
        world.markers = markers;
        const std::string name = (dir / file).string();
        EXPECT_TRUE(content::WriteMeshWorld(name + ".meshworld", world));
        worlds.push_back(std::make_unique<MeshWorld>(graphics.get()));
        EXPECT_TRUE(worlds.back()->LoadWorld(name.c_str()));
        return worlds.back().get();
    }

    // A square plate of the given half size, its top at y = 0, as one trigger part.
    MeshWorld* PlateWorld(const std::string& partName = "N:PLATE", float half = 100.0f)
    {
        return LoadWorld("plate" + std::to_string(worlds.size()), {FlatPart(partName, 0, 0, 0, half)});
    }

    // A collision mesh of a loaded world, as a board preloads it for shared clones.
    MeshCollision* CollisionOf(MeshWorld* world)
    {
        worlds.push_back(std::make_unique<MeshCollision>(world));
        return static_cast<MeshCollision*>(worlds.back().get());
    }

    // Loads a short sound into every slot asked for, each with its own buffer.
    using SoundSlot = Sound* GlobalResources::*;
    void LoadSounds(std::initializer_list<SoundSlot> slots)
    {
        if (!app->soundSystem) {
            auto owned = std::make_unique<platform::NullSoundDevice>();
            soundDevice = owned.get();
            app->soundSystem = new SoundSystem(app.get(), std::move(owned)); // the app deletes it
        }
        const std::string wav = (dir / "beep").string();
        content::SoundData data;
        data.samples.assign(64, 0.25f);
        ASSERT_TRUE(content::WriteWav(wav + ".wav", data));
        for (SoundSlot slot : slots) {
            soundBuffers.push_back({slot, int(soundDevice->buffers.size())});
            resources.*slot = app->soundSystem->LoadSound(wav.c_str(), 0);
        }
    }
    const platform::NullSoundBufferRecord* SoundOf(SoundSlot slot) const
    {
        for (const auto& [loaded, buffer] : soundBuffers) {
            if (loaded == slot)
                return soundDevice->buffers[size_t(buffer)].get();
        }
        return nullptr;
    }
    int Plays(SoundSlot slot) const { return SoundOf(slot) ? SoundOf(slot)->plays : -1; }

    // A hit on a named part of a collision mesh.
    TriggerHit HitOn(const std::string& name, MeshCollision* mesh)
    {
        TriggerHit hit = Hit(name);
        hit.mesh = mesh;
        return hit;
    }

    // Draw calls the device received while the body ran.
    template <typename Body>
    size_t DrawsDuring(Body body)
    {
        using platform::RecordedKind;
        auto count = [this] {
            return backend->Count(RecordedKind::Draw) + backend->Count(RecordedKind::DrawIndexed) +
                   backend->Count(RecordedKind::DrawUP) + backend->Count(RecordedKind::DrawIndexedUP);
        };
        const size_t before = count();
        body();
        return count() - before;
    }

    ObjectBoard& MakeObjectBoard()
    {
        auto* made = new ObjectBoard(&host);
        board.reset(made);
        board->LoadLevel(WriteLevel().c_str());
        board->Load();
        board->SetupLevel();
        return *made;
    }

    ObjectBoard& Objects() { return static_cast<ObjectBoard&>(*board); }

    // A ball without a player at a point, in the board's balls.
    Ball* AddBall(const Vector& at, float radius = 26.0f)
    {
        auto* ball = new Ball(board.get());
        ball->position = at;
        ball->radius = radius;
        ball->response = 0.5f;
        board->balls.Add(ball);
        return ball;
    }

    // The height of the first solid surface a ball of the given radius meets straight down at (x, z).
    float Ground(float x, float z, float radius = 26.0f)
    {
        return RayCast(board->levelCollision, Vector(x, 500, z), Vector(0, -1, 0), radius).y;
    }

    std::vector<std::unique_ptr<MeshWorld>> worlds;   // loaded before the board, freed after it
    platform::NullSoundDevice* soundDevice = nullptr;
    std::vector<std::pair<SoundSlot, int>> soundBuffers;
    std::vector<SpyDraw> spyDraws;
};
