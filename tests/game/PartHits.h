#pragma once
// Trigger hits on parts of given names, as a ball reports them to its board.

#include <memory>
#include <string>
#include <vector>

#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

class PartHits {
public:
    // A hit on a new part of that name; the part lives as long as this.
    TriggerHit Hit(const std::string& name)
    {
        parts.push_back(std::make_unique<MeshPart>());
        parts.back()->name = name;
        TriggerHit hit;
        hit.part = parts.back().get();
        return hit;
    }

private:
    std::vector<std::unique_ptr<MeshPart>> parts;
};
