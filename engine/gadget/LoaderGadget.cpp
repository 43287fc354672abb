/*
 * Loads queued resources one per drawn frame, so that a loading screen can show its progress. The
 * Add methods queue items holding a kind, a name and a destination. Update loads the current item,
 * then starts the prefetch of the next one's pictures. LoadItem and PrefetchPictures look up the
 * kind in LoaderKinds, whose load functions write the new object through the item's destination.
 * After the last item OK informs the App if callFinish is set, and kills the gadget.
 */
#include "engine/gadget/LoaderGadget.h"

#include <cstring>

#include "engine/app/App.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundSystem.h"
#include "engine/gadget/LoaderItem.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "platform/image/ImagePrefetch.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/Model.h"

namespace {

// destination is an untyped pointer to the caller's T*, so the compiler cannot check the match:
// the load function must use the same type as the Add method that queued the item. The caller's
// pointer must also still exist when the item's turn comes.
template <typename T>
void Store(LoaderItem* item, T* object)
{
    *static_cast<T**>(item->destination) = object;
}

void LoadTexture(App* app, LoaderItem* item)
{
    // Without graphics the destination is set to null, so the caller does not keep an old value.
    Store(item, app->graphics ? app->graphics->LoadTexture(item->name.Text(), item->share) : nullptr);
}

void LoadMesh(App* app, LoaderItem* item)
{
    Model* model = new Model(app->graphics);
    model->Load(item->name.Text(), true);
    Store(item, model);
}

void LoadWorldMesh(App* app, LoaderItem* item)
{
    Store(item, new MeshWorld(app->graphics, item->name.Text()));
}

void LoadCollisionMesh(App*, LoaderItem* item)
{
    // source is the address of the caller's pointer and is read only now. A world mesh queued
    // earlier has been stored there by this time, so it must come before its collision mesh in the
    // queue.
    Store(item, new MeshCollision(item->source ? *item->source : nullptr));
}

void LoadSprite(App* app, LoaderItem* item)
{
    Store(item, new Sprite(app->graphics, item->name.Text()));
}

void LoadFont(App* app, LoaderItem* item)
{
    Store(item, new Font(app->graphics, item->name.Text()));
}

void LoadSound(App* app, LoaderItem* item)
{
    Store(item, app->soundSystem ? app->soundSystem->LoadSound(item->name.Text(), item->extraChannels) : nullptr);
}

// The picture a texture load of the name reads: none when a shared load finds it loaded.
void AddPicture(const Graphics* graphics, const char* name, bool share, std::vector<std::string>& paths)
{
    if (!share || !graphics->FindTexture(name))
        paths.push_back(Texture::PicturePath(graphics, name));
}

std::vector<std::string> TexturePictures(const Graphics* graphics, const LoaderItem* item)
{
    std::vector<std::string> paths;
    AddPicture(graphics, item->name.Text(), item->share, paths);
    return paths;
}

std::vector<std::string> SpritePictures(const Graphics* graphics, const LoaderItem* item)
{
    std::vector<std::string> paths;
    // Passes true and not item->share, which AddTexture alone sets to suit the request.
    AddPicture(graphics, item->name.Text(), true, paths);
    return paths;
}

std::vector<std::string> FontPictures(const Graphics* graphics, const LoaderItem* item)
{
    std::vector<std::string> paths;
    for (const std::string& page : Font::PageNames(item->name.Text()))
        AddPicture(graphics, page.c_str(), true, paths);
    return paths;
}

// Ties a kind's text to its load function and, where there is one, to the function that lists its
// pictures; null there means no prefetch.
struct LoaderKind {
    const char* kind;
    void (*load)(App* app, LoaderItem* item);
    // The picture files a load reads, for kinds that read them straight.
    std::vector<std::string> (*pictures)(const Graphics* graphics, const LoaderItem* item);
};

// The texts must match those the Add methods give to Queue. For a kind not listed here LoadItem
// does nothing: the destination stays untouched, though the item still counts towards progress.
constexpr LoaderKind LoaderKinds[] = {
    {"TEX", LoadTexture, TexturePictures},
    {"MESH", LoadMesh, nullptr},
    {"WMESH", LoadWorldMesh, nullptr},
    {"BCMESH", LoadCollisionMesh, nullptr},
    {"SPRITE", LoadSprite, SpritePictures},
    {"FONT", LoadFont, FontPictures},
    {"SOUND", LoadSound, nullptr},
};

}  // namespace

LoaderGadget::LoaderGadget(App* app) : Gadget(app) {}

LoaderGadget::~LoaderGadget()
{
    // Only the queue entries are deleted; the loaded objects stay with whoever holds the
    // destinations.
    for (int i = 0; i < items.Count(); ++i) {
        auto* item = static_cast<LoaderItem*>(items.Get(i));
        // The trace must not keep pointing into a name that goes away.
        if (app && app->trace == item->name.Text())
            app->trace = "(none)";
        delete item;
    }
}

// The gadget owns the new item. It is returned so that an Add method can set the one field its
// kind needs beyond these, such as source or extraChannels.
LoaderItem* LoaderGadget::Queue(const char* kind, void* destination, const char* name)
{
    auto* item = new LoaderItem();
    item->kind = kind;
    item->name = name ? name : "";
    item->destination = destination;
    items.Add(item);
    return item;
}

void LoaderGadget::AddTexture(Texture** destination, const char* fileName, bool unique)
{
    Queue("TEX", destination, fileName)->share = !unique;
}

void LoaderGadget::AddMesh(Model** destination, const char* name)
{
    Queue("MESH", destination, name);
}

void LoaderGadget::AddWorldMesh(MeshWorld** destination, const char* name)
{
    Queue("WMESH", destination, name);
}

void LoaderGadget::AddCollisionMesh(MeshCollision** destination, MeshWorld** source)
{
    Queue("BCMESH", destination, nullptr)->source = source;
}

void LoaderGadget::AddSprite(Sprite** destination, const char* textureFile)
{
    Queue("SPRITE", destination, textureFile);
}

void LoaderGadget::AddFont(Font** destination, const char* folder)
{
    Queue("FONT", destination, folder);
}

void LoaderGadget::AddSound(Sound** destination, const char* name, int extraChannels)
{
    Queue("SOUND", destination, name)->extraChannels = extraChannels;
}

void LoaderGadget::LoadItem(LoaderItem* item)
{
    if (app)
        app->trace = item->name.Text();
    for (const LoaderKind& kind : LoaderKinds) {
        if (std::strcmp(kind.kind, item->kind.Text()) == 0) {
            kind.load(app, item);
            return;
        }
    }
}

void LoaderGadget::PrefetchPictures(const LoaderItem* item) const
{
    if (!app || !app->graphics)
        return;
    for (const LoaderKind& kind : LoaderKinds) {
        if (kind.pictures && std::strcmp(kind.kind, item->kind.Text()) == 0) {
            platform::PrefetchImageFiles(kind.pictures(app->graphics, item));
            return;
        }
    }
}

void LoaderGadget::OK()
{
    if (app) {
        // Points the trace at a literal, so it no longer refers to the last item's name.
        app->trace = "LoaderGadget::OK";
        if (callFinish)
            app->FinishLoad();
    }
    Kill();
}

void LoaderGadget::PrefetchFirst()
{
    // Both Draw and Update call this, in either order, and the flag lets only the first call with
    // a queued item start the prefetch.
    if (!firstPrefetched && index < items.Count()) {
        firstPrefetched = true;
        PrefetchPictures(static_cast<const LoaderItem*>(items.Get(index)));
    }
}

void LoaderGadget::Draw(Graphics*)
{
    frameDrawn = true;
    // A frame drawn before the first update turn: the first item's pictures decode while it is
    // shown, as every later item's do after the item before.
    PrefetchFirst();
}

void LoaderGadget::Update()
{
    // Nothing to wait for: an empty queue is done at once.
    if (items.Count() == 0 && !emptyQueueDone) {
        // Keeps a further Update on the still empty queue from calling OK again.
        emptyQueueDone = true;
        OK();
        return;
    }
    PrefetchFirst();
    // Draw sets the flag and each load uses it up, so several updates between two frames load a
    // single item and the screen can show each step.
    if (!frameDrawn)
        return;
    frameDrawn = false;
    if (index < items.Count())
        LoadItem(static_cast<LoaderItem*>(items.Get(index)));
    // With three items, progress goes 1/3, 2/3, 1. At the third, index equals the count, so the
    // prefetched images are dropped and OK is called. The tests ask for equality because index
    // keeps growing: another turn would make it 4, and neither would happen twice.
    ++index;
    if (index < items.Count())
        PrefetchPictures(static_cast<const LoaderItem*>(items.Get(index)));
    else if (index == items.Count())
        platform::DropPrefetchedImages();
    // The test avoids a division by zero when the queue is empty.
    if (items.Count() > 0)
        progress = static_cast<float>(index) / static_cast<float>(items.Count());
    if (index == items.Count())
        OK();
}
