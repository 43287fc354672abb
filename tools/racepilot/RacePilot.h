#pragma once

#include <vector>

#include "engine/core/Vector.h"

class Ball;
class Board;
class GameApp;

// Steers a player's ball along a race course as a player's hand on the mouse would: before
// each tick the pointer is put off the window's centre toward where the ball should go. The
// route is the course's centre line (its camera locus, start to goal); the pilot aims at a
// point a little ahead of the ball on it, brakes before sharp turns, passes mouse traps, enemy
// balls and bridges a saw cut on their far side, waits for lifters and speed cylinders and for a
// hammer swinging down just ahead. On a wall (gravity along x or z) it steers in the wall's plane
// and holds the height at which the ball took to the wall.
class RacePilot {
public:
    static constexpr float kLookAhead = 150.0f;
    static constexpr float kTopSpeed = 3.6f;
    static constexpr float kCornerSpeed = 1.6f;

    RacePilot(GameApp& game, Board& board, int player = 0);

    bool HasRoute() const { return route.size() >= 2; }
    // One tick's steering; call it before each update of the game.
    void Steer();
    // How far the pilot's ball is from the nearest mouse trap or enemy ball (for traces).
    float NearestHazard() const;
    // The hand alone: the pointer pushes the ball along a direction in the plane it rolls on
    // (zero: hands off).
    void PushToward(const Ball& ball, const Vector& direction);

    std::vector<Vector> route;   // ground points (y unused)
    size_t segment = 0;          // the route segment the ball is on

private:
    Ball* PilotBall() const;
    void FollowSegment(const Vector& at);
    // The direction (unit, or zero) for the hand to push.
    Vector Wanted(const Ball& ball) const;
    // Mouse traps, enemy balls and cut bridges, where they are now.
    std::vector<Vector> Hazards() const;
    // Whether a hammer is swinging down on the way just ahead (the pilot then waits for it).
    bool HammerStrikesAhead(const Ball& ball, const Vector& forward) const;
    // How far to the side of the centre line to pass the nearest hazard ahead.
    float Dodge(const Ball& ball, const Vector& forward) const;
    // Before a lifter that is not down, or on one that is not up, the ball waits, and it stands
    // on a speed cylinder until it fires: true with the ground point it holds still over.
    bool WaitForLifter(const Ball& ball, Vector& holdAt) const;

    GameApp& game;
    Board& board;
    int player;
    // The gravity mode seen last, and the height held while the ball rides a wall.
    int lastGravityMode = 0;
    float wallHeight = 0.0f;
};
