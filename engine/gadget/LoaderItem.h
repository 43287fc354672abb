#pragma once

#include "engine/core/String.h"

class MeshWorld;

// One queued asset of a LoaderGadget.
class LoaderItem {
public:
    String kind;                       // "TEX", "MESH", "WMESH", "BCMESH", "SPRITE", "FONT" or "SOUND"
    String name;                       // file or folder name as the loading call wants it
    void* destination = nullptr;       // the caller's pointer, of the kind's type, that receives the object
    MeshWorld** source = nullptr;      // BCMESH: read when the item is loaded
    bool share = false;                // TEX
    int extraChannels = 0;             // SOUND
};
