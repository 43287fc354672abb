#pragma once

#include <string>

#include "game/objects/LevelObject.h"

class Model;

// A judge hidden below the track that pops up when alerted, bobbing, and holds up a score.
class Judge : public LevelObject {
public:
    static constexpr int kHiddenOffset = 400;

    Judge(Board* board, const Vector& position, Model* model);

    bool Update() override;
    void Draw(bool rootPass, int mode) override;
    // A new score near the base: one point either way, sometimes half a point; within 0..10.
    void ShowScore(int base);
    // Out of hiding: the judge starts its way up.
    void Alert();

    Vector position;
    Model* model;   // the board's, not owned
    float turn;
    float phase;
    std::string scoreText;
    int32_t halfWidth = 0;
    bool hidden = true;
    int32_t offset = kHiddenOffset;
    int32_t timer;
};
