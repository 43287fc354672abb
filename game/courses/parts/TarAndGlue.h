#pragma once

#include "engine/core/List.h"

class Board;
class MeshWorld;

// Tar that swallows a stuck ball slowly while it bubbles, and gluebies that slow the players'
// balls passing them and stick glue blobs on them.
class TarAndGlue {
public:
    static constexpr int kMaxGlueBlobs = 30;

    // A bubble rises at a random tar-bubble point when a draw below bubbleChance gives 10.
    explicit TarAndGlue(int bubbleChance);

    // The level's markers whose names start with "TarBubble".
    void CollectBubblePoints(MeshWorld& level);
    // One tick: bubbles, then each ball sinks in tar or is held by the gluebies near it.
    void Update(Board& board);

    const int bubbleChance;
    List bubblePoints;   // MeshMarker*, the level's
    List gluebies;       // Gluebie*, owned through the board's attached objects

private:
    void Sink(Board& board, class Ball& ball);
    void Glue(Board& board, class Ball& ball);
};
