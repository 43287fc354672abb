#pragma once

#include <cstddef>
#include <span>

#include "game/board/GlobalResources.h"

class App;
class LoaderGadget;

// How a queued start-up resource is loaded.
enum class ResourceKind { Texture, Mesh, WorldMesh, CollisionMesh, Sprite, Font, Sound };

// One entry of the start-up queue: what to load and which GlobalResources pointer receives it.
struct GlobalResourceItem {
    ResourceKind kind;
    const char* file;      // null for a collision mesh
    size_t slot;           // offset of the receiving pointer inside GlobalResources
    bool unique = false;   // texture: always a new object instead of sharing one of the same name
    int extraChannels = 0; // sound
    size_t source = 0;     // collision mesh: offset of the world it is built from
};

// The queue, in loading order.
std::span<const GlobalResourceItem> GlobalResourceItems();
// Queues every item on the loader, in order, each filling its field of resources.
void QueueGlobalResources(GlobalResources& resources, LoaderGadget* loader);
// Loads every item at once, in order, without a loading screen (a game started straight into a
// board).
void LoadGlobalResourcesAtOnce(GlobalResources& resources, App* app);
// Deletes the owned objects, releases the texture references and clears every pointer.
void FreeGlobalResources(GlobalResources& resources);
