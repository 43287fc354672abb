#pragma once

#include <memory>
#include <vector>

#include "engine/core/List.h"
#include "engine/core/Vector.h"
#include "game/board/Board.h"

class Material;
class MeshWorld;

// The board of the arena game: one to four balls, steered by people or by the computer, knock
// each other off an arena with spawn platforms and stands. Every fall or break of a ball earns
// a point for each other player still in play; when the arena timer runs out the player with the
// most points wins, and a tie is played on until one player leads. The twelve arenas derive from
// it. RumbleBoard.cpp holds the rules, RumbleBoardCamera.cpp the framing camera,
// RumbleBoardDraw.cpp the timer and the score balls, RumbleBoardPlayers.cpp the computer players.
class RumbleBoard : public Board {
public:
    static constexpr int kArenaTime = 6000;
    static constexpr float kClosestCamera = 800.0f;
    // Board value of a player's ball: the life (broken-balls count + 1) whose fall has scored.
    static constexpr int kScoredLifeValue = 0;

    explicit RumbleBoard(BoardHost* host);
    ~RumbleBoard() override;

    void Update() override;
    void Draw(Graphics* graphics) override;
    // The common arena start, once the level world and its collision mesh are loaded.
    void Load() override;
    void UpdateCamera() override;
    void DrawClock(Graphics* graphics) override;
    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;
    void OnBallBroken(Ball* ball) override;
    void CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider, MeshMarker* marker) override;
    Vector GetPlayerInput(int playerNumber) override;
    void ScoreArenaFall(Ball* ball) override;
    // Dresses an extra mesh like the level: its textured materials get the level's floor tile,
    // its untextured ones the level's base material.
    virtual void SkinExtraMesh(MeshWorld* mesh);

    // Whether a player is steered by the computer.
    bool IsComputerPlayer(int playerNumber) const;

    std::unique_ptr<MeshWorld> spawnPlatformWorld;
    std::unique_ptr<MeshWorld> standsWorld;
    Vector framingTarget;
    Vector lookAt;
    float wantedDistance = kClosestCamera;
    int zoomSteps = 1;
    List platforms;   // the arena's spawn platforms; level objects, not owned here
    int arenaTimer = kArenaTime;
    bool halfTick = false;
    int scores[4] = {};
    bool gameOver = false;
    bool tieBreaker = false;
    BlinkTimer tieBlink{25};

protected:
    // The base material and floor tile of the level, as the skins read them: the first untextured
    // material before the first textured one (null for none), and that textured one's index among
    // the floor tiles (0 when it is none of them).
    struct LevelSkin {
        Material* base = nullptr;
        int floorTile = 0;
    };
    LevelSkin ReadLevelSkin() const;
    // Gives the mesh the skin's floor tile and base material.
    void ApplySkin(MeshWorld* mesh, const LevelSkin& skin) const;
    // As SkinExtraMesh, with the level's base material (and so the level's own surfaces that use
    // it) first given this diffuse and ambient colour, no specular or emissive light and no
    // translucency.
    void SkinExtraMeshRecoloured(MeshWorld* mesh, const Color& colour);

    // The arena timer ran out: one leader wins; a tie plays on.
    void DecideWinner();
    // A point for every active player other than the ball's whose ball is in play.
    void AwardFall(const Ball* ball);

    // Computer players: a random chase target among all balls, pushed toward in the ground plane;
    // the climbing chase of the lifter and tile arenas; the chase in the ball's gravity plane.
    using Chase = void (RumbleBoard::*)(Ball* ball);
    void ChaseAtRandom(Ball* ball);
    void ClimbingChase(Ball* ball);
    void GravityChase(Ball* ball);
    // A person's input, or the computer player's ball steered by the chase (the input is then
    // empty); a ball under no-control is left alone.
    Vector SteerPlayer(int playerNumber, Chase chase);
    // Up to 20 random draws from the balls until accept takes one for the chasing ball; null after.
    Ball* DrawFromBalls(const Ball* ball, bool (*accept)(const RumbleBoard& board, const Ball* self, const Ball* target));
    std::vector<Ball*> chaseCandidates;   // the climbing chase's, kept to spare allocations
};
