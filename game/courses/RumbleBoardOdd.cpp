/*
 * Lets switches in arena 8 change the direction of a ball's gravity. A switch is a part whose name
 * starts with E:GRAVITY and carries TYPE tags, which OnBallEvent reads as XML and looks up in
 * kGravityTypes. Computer steering goes through GravityChase.
 */
#include "game/courses/RumbleBoardOdd.h"

#include <memory>
#include <strings.h>

#include "engine/core/XmlElement.h"
#include "engine/core/XmlReader.h"
#include "game/ball/Ball.h"
#include "game/board/NameMatch.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

namespace {

// The gravity modes a switch's TYPE tags name.
struct GravityType {
    const char* value;
    void (Ball::*apply)();
};
const GravityType kGravityTypes[] = {
    {"NORMAL", &Ball::SetGravityDown},
    {"X", &Ball::SetGravityX},
    {"Z", &Ball::SetGravityZ},
};

} // namespace

RumbleBoardOdd::RumbleBoardOdd(BoardHost* host) : ArenaBoard(host, 8) {}

void RumbleBoardOdd::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (!ball || !hit.part || !Matches(hit.part->name, "E:GRAVITY", Match::Prefix)) {
        RumbleBoard::OnBallEvent(ball, hit);
        return;
    }
    // Every TYPE tag in turn; a switch reaches no other reaction.
    XmlReader reader;
    reader.OpenString(hit.part->name.c_str());
    // The unique_ptr frees each tag, and a null element ends the loop.
    while (std::unique_ptr<XmlElement> tag{reader.NextElement()}) {
        if (strcasecmp(tag->Name(), "TYPE") != 0)
            continue;
        for (const GravityType& type : kGravityTypes) {
            // Case is ignored, so x and X both call SetGravityX; an unknown value leaves gravity
            // as it is.
            if (strcasecmp(tag->Content(), type.value) == 0)
                (ball->*type.apply)();
        }
    }
}

Vector RumbleBoardOdd::GetPlayerInput(int playerNumber)
{
    return SteerPlayer(playerNumber, &RumbleBoardOdd::GravityChase);
}
