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
#include "world/level/MeshCollision.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/Model.h"

namespace {

template <typename T>
void Store(LoaderItem* item, T* object)
{
    *static_cast<T**>(item->destination) = object;
}

void LoadTexture(App* app, LoaderItem* item)
{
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

struct LoaderKind {
    const char* kind;
    void (*load)(App* app, LoaderItem* item);
};

constexpr LoaderKind LoaderKinds[] = {
    {"TEX", LoadTexture},       {"MESH", LoadMesh}, {"WMESH", LoadWorldMesh}, {"BCMESH", LoadCollisionMesh},
    {"SPRITE", LoadSprite},     {"FONT", LoadFont}, {"SOUND", LoadSound},
};

}  // namespace

LoaderGadget::LoaderGadget(App* app) : Gadget(app) {}

LoaderGadget::~LoaderGadget()
{
    for (int i = 0; i < items.Count(); ++i) {
        auto* item = static_cast<LoaderItem*>(items.Get(i));
        // The trace must not keep pointing into a name that goes away.
        if (app && app->trace == item->name.Text())
            app->trace = "(none)";
        delete item;
    }
}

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

void LoaderGadget::OK()
{
    if (app) {
        app->trace = "LoaderGadget::OK";
        if (callFinish)
            app->FinishLoad();
    }
    Kill();
}

void LoaderGadget::Draw(Graphics*)
{
    frameDrawn = true;
}

void LoaderGadget::Update()
{
    // Nothing to wait for: an empty queue is done at once.
    if (items.Count() == 0 && !emptyQueueDone) {
        emptyQueueDone = true;
        OK();
        return;
    }
    if (!frameDrawn)
        return;
    frameDrawn = false;
    if (index < items.Count())
        LoadItem(static_cast<LoaderItem*>(items.Get(index)));
    ++index;
    if (items.Count() > 0)
        progress = static_cast<float>(index) / static_cast<float>(items.Count());
    if (index == items.Count())
        OK();
}
