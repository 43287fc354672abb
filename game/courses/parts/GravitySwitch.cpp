/*
 * Reads a part's name as XML and calls the Ball method paired with each TYPE value it knows.
 */
#include "game/courses/parts/GravitySwitch.h"

#include <memory>
#include <strings.h>

#include "engine/core/XmlElement.h"
#include "engine/core/XmlReader.h"
#include "game/ball/Ball.h"

namespace {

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

bool ApplyGravitySwitch(Ball& ball, const std::string& name)
{
    bool changed = false;
    XmlReader reader;
    reader.OpenString(name.c_str());
    // A null element ends the loop; the unique_ptr frees each tag before the next is read.
    while (std::unique_ptr<XmlElement> tag{reader.NextElement()}) {
        if (strcasecmp(tag->Name(), "TYPE") != 0)
            continue;
        // A TYPE tag holding "x" calls SetGravityX and makes the result true. Tags are applied in
        // the order they stand in the name.
        for (const GravityType& type : kGravityTypes) {
            if (strcasecmp(tag->Content(), type.value) == 0) {
                (ball.*type.apply)();
                changed = true;
            }
        }
    }
    return changed;
}
