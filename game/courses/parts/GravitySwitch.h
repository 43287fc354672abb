#pragma once

#include <string>

class Ball;

// A gravity switch's name carries TYPE tags: "NORMAL" turns the ball's gravity down, "X"
// toward -x and "Z" toward +z (values ignoring case; others change nothing). Each accepted
// value also squares the ball's rolling transform with the new gravity. False when no tag
// changed anything.
bool ApplyGravitySwitch(Ball& ball, const std::string& name);
