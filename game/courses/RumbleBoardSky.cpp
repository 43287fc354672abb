/*
 * Dresses arena 11 with pillars and a blue skin. LoadOwnStep gathers the PILLAR markers once the
 * level is loaded, and DrawProps draws one shared pillar model at each of them.
 */
#include "game/courses/RumbleBoardSky.h"

#include "engine/app/App.h"
#include "engine/core/Matrix.h"
#include "game/board/NameMatch.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/Model.h"

namespace {

// Separate from the arena's raceColour, which comes from its identity.
const Color kSkyBlue(0.09f, 0.58f, 0.93f, 1.0f);

} // namespace

RumbleBoardSky::RumbleBoardSky(BoardHost* host) : ArenaBoard(host, 11)
{
    Graphics* graphics = app ? app->graphics : nullptr;
    pillarModel = std::make_unique<Model>(graphics);
    pillarModel->Load("meshes\\skypillar", true);
    cylinderWorlds[0] = std::make_unique<MeshWorld>(graphics, "levels\\level9-popcylinder1");
    cylinderWorlds[1] = std::make_unique<MeshWorld>(graphics, "levels\\level9-popcylinder2");
}

RumbleBoardSky::~RumbleBoardSky() = default;

void RumbleBoardSky::LoadOwnStep()
{
    if (!levelWorld)
        return;
    for (auto& marker : levelWorld->data->markers) {
        if (Matches(marker->name, "PILLAR", Match::Prefix))
            pillars.Add(marker.get());
    }
}

void RumbleBoardSky::DrawProps(Graphics* graphics)
{
    Board::DrawProps(graphics);
    for (int i = 0; i < pillars.Count(); ++i) {
        // List hands back untyped pointers, and LoadOwnStep adds nothing but MeshMarker, which
        // makes this cast valid.
        const auto* marker = static_cast<const MeshMarker*>(pillars.Get(i));
        // A new matrix for each pillar keeps one translation from adding to the next; the marker's
        // rotation is not used.
        Matrix placement;
        placement.Translate(marker->position[0], marker->position[1], marker->position[2]);
        pillarModel->DrawMeshAt(&placement, nullptr);
    }
}

void RumbleBoardSky::SkinExtraMesh(MeshWorld* mesh)
{
    SkinExtraMeshRecoloured(mesh, kSkyBlue);
}
