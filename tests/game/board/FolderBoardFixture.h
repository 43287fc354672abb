#pragma once
// A board fixture whose scratch folder is the current folder while the test runs, with helpers
// that write small pieces where boards and objects load them by name, add balls and count
// effects.

#include "game/fx/Effect.h"
#include "tests/game/board/BoardFixture.h"
#include "world/level/MeshWorld.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class FolderBoardFixture : public BoardFixture {
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        for (const char* folder : {"levels", "meshes"})
            std::filesystem::create_directories(dir / folder);
    }

    void TearDown() override
    {
        board.reset();
        pieces.clear();
        std::filesystem::current_path(previous);
        BoardFixture::TearDown();
    }

    static content::WorldPart Block(const std::string& name, content::Vec3 min, content::Vec3 max)
    {
        return content::MakePart(name, content::MakeMaterial(0.8f, 0.8f, 0.8f), content::BoxShape(min, max));
    }

    // A piece world under the name it is loaded by ("Levels\Name").
    static void WritePiece(std::string name, const std::vector<content::WorldPart>& parts,
                           const std::vector<content::WorldMarker>& markers = {})
    {
        std::replace(name.begin(), name.end(), '\\', '/');
        content::WorldFile world;
        world.root.parts = parts;
        world.markers = markers;
        ASSERT_TRUE(content::WriteMeshWorld(name + ".meshworld", world));
    }

    // A piece written and loaded; the fixture keeps it until after the board.
    MeshWorld* Piece(const std::string& name, const std::vector<content::WorldPart>& parts,
                     const std::vector<content::WorldMarker>& markers = {})
    {
        WritePiece(name, parts, markers);
        pieces.push_back(std::make_unique<MeshWorld>(graphics.get(), name.c_str()));
        return pieces.back().get();
    }

    // A ball of the board's own at a point, with no player.
    Ball* AddBall(const Vector& at)
    {
        auto* ball = new Ball(board.get());
        ball->position = at;
        ball->radius = 26.0f;
        board->balls.Add(ball);
        return ball;
    }

    void Path(const std::string& name, const std::vector<content::Vec3>& points)
    {
        level.paths.push_back({name, points});
    }

    template <typename Kind>
    int EffectsOf() const
    {
        int count = 0;
        for (int i = 0; i < board->effects.Count(); ++i)
            count += dynamic_cast<Kind*>(static_cast<Effect*>(board->effects.Get(i))) != nullptr;
        return count;
    }

    std::filesystem::path previous;
    std::vector<std::unique_ptr<MeshWorld>> pieces;
};
