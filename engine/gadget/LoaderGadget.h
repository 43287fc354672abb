#pragma once

#include "engine/core/List.h"
#include "engine/gadget/Gadget.h"

class Font;
class LoaderItem;
class MeshCollision;
class MeshWorld;
class Model;
class Sound;
class Sprite;
class Texture;

// Loads a queue of assets, one item per drawn frame, so that a loading screen can redraw
// its progress between items; LoaderGadget::OK runs when the queue is done.
class LoaderGadget : public Gadget {
public:
    explicit LoaderGadget(App* app);
    ~LoaderGadget() override;

    void Update() override;
    void Draw(Graphics* graphics) override;

    virtual void AddTexture(Texture** destination, const char* fileName, bool unique);
    virtual void AddMesh(Model** destination, const char* name);
    virtual void AddWorldMesh(MeshWorld** destination, const char* name);
    virtual void AddCollisionMesh(MeshCollision** destination, MeshWorld** source);
    virtual void AddSprite(Sprite** destination, const char* textureFile);
    virtual void AddFont(Font** destination, const char* folder);
    virtual void AddSound(Sound** destination, const char* name, int extraChannels);
    virtual void OK();
    virtual void LoadItem(LoaderItem* item);

    int index = 0;
    List items;  // LoaderItem*, owned
    bool callFinish = true;
    float progress = 0.0f;
    bool frameDrawn = false;

private:
    LoaderItem* Queue(const char* kind, void* destination, const char* name);
    // Starts decoding the pictures the item will read, on a thread of their own, so that it
    // happens while the frames before the item's load are drawn and waited for.
    void PrefetchPictures(const LoaderItem* item) const;
    // The first item's pictures, at the first draw or update turn.
    void PrefetchFirst();
    bool emptyQueueDone = false;
    bool firstPrefetched = false;
};
