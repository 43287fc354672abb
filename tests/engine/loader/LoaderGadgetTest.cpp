/*
 * Checks that a loader gadget works through its queue at the pace of drawn frames, then finishes
 * by killing itself and calling the app's FinishLoad. Add calls only queue an item together with
 * the address of the pointer to fill; a Draw allows the next Update to load one item. The fixture
 * owns the sound system and, where needed, the graphics, and lends both to the app as raw
 * pointers. Test subclasses count loads and finishes without replacing the real work, except where
 * the finish itself is held back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "content/writers/ImageWriter.h"
#include "content/writers/MeshWorldWriter.h"
#include "content/writers/Shapes.h"
#include "engine/app/App.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundSystem.h"
#include "engine/gadget/LoaderGadget.h"
#include "engine/gadget/LoaderItem.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/Model.h"
#include "platform/sound/null/NullSoundDevice.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPlatform.h"

namespace {

// Counts finish-load calls and keeps the trace seen while each item loads.
class LoaderTestApp : public App {
public:
    void FinishLoad() override
    {
        App::FinishLoad();
        ++finishLoads;
    }
    int finishLoads = 0;
};

class TracingLoader : public LoaderGadget {
public:
    using LoaderGadget::LoaderGadget;
    void LoadItem(LoaderItem* item) override
    {
        // The base call comes first, so the trace read next is the one left by this item. It is
        // copied into a string because later items and the finish overwrite the app's trace.
        LoaderGadget::LoadItem(item);
        traces.push_back(app->trace);
        ++loaded;
    }
    std::vector<std::string> traces;
    int loaded = 0;
};

class LoaderGadgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testPlatform.Install({.recordingDevice = true});
        folder = tw_test::NewTemporaryFolder("loader");
        app = std::make_unique<LoaderTestApp>();
        sounds = std::make_unique<SoundSystem>(app.get(), std::make_unique<platform::NullSoundDevice>());
        app->soundSystem = sounds.get();
    }

    void TearDown() override
    {
        // The app's borrowed pointers are cleared before their owners are destroyed. The app
        // itself goes last of these, because graphics and sounds were both constructed with a
        // pointer to it.
        app->soundSystem = nullptr;
        app->graphics = nullptr;
        graphics.reset();
        sounds.reset();
        app.reset();
        std::filesystem::remove_all(folder);
    }

    // Called just by the test that loads textures, sprites and meshes. The fixture keeps
    // ownership, and TearDown copes with a test that did not call this.
    void StartGraphics()
    {
        graphics = std::make_unique<Graphics>(app.get());
        graphics->Initialize(nullptr, 640, 480, false);
        app->graphics = graphics.get();
    }

    // One drawn frame followed by the update turn that consumes it.
    static void Frame(LoaderGadget& loader)
    {
        // The order matters: an Update with no Draw before it loads nothing from a waiting queue.
        loader.Draw(nullptr);
        loader.Update();
    }

    tw_test::TestPlatform testPlatform;
    std::string folder;
    std::unique_ptr<LoaderTestApp> app;
    std::unique_ptr<SoundSystem> sounds;
    std::unique_ptr<Graphics> graphics;
};

TEST_F(LoaderGadgetTest, FortyItemsOnFortyDrawnFrames)
{
    TracingLoader loader(app.get());
    // Starting from null lets the checks below tell a filled destination from one whose turn has
    // not come.
    Sound* destinations[40] = {};
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back(folder + "/sound" + std::to_string(i));
    // A second loop, so that all names are in place before any c_str() is taken; growing the
    // vector could move the text and leave earlier pointers dangling.
    for (int i = 0; i < 40; ++i)
        loader.AddSound(&destinations[i], names[i].c_str(), 1);
    EXPECT_EQ(loader.loaded, 0);

    for (int i = 0; i < 39; ++i)
        Frame(loader);
    EXPECT_EQ(loader.loaded, 39);
    EXPECT_FLOAT_EQ(loader.progress, 39.0f / 40.0f);
    EXPECT_FALSE(loader.killed);
    EXPECT_EQ(destinations[39], nullptr);

    // The last item and the finish share one turn: progress goes from 39/40 to 1, the loader is
    // killed and FinishLoad runs, with no extra frame in between.
    Frame(loader);
    EXPECT_EQ(loader.progress, 1.0f);
    EXPECT_TRUE(loader.killed);
    EXPECT_EQ(app->finishLoads, 1);
    EXPECT_STREQ(app->trace, "LoaderGadget::OK");
    EXPECT_EQ(loader.traces[7], names[7]);
    for (Sound* sound : destinations)
        EXPECT_NE(sound, nullptr);  // silent sounds: their files are missing
}

TEST_F(LoaderGadgetTest, OneItemPerDrawnFrameHoweverManyUpdates)
{
    TracingLoader loader(app.get());
    Sound* a = nullptr;
    Sound* b = nullptr;
    loader.AddSound(&a, "a", 0);
    loader.AddSound(&b, "b", 0);
    // Five updates without a drawn frame load nothing. After a single Draw, the first Update uses
    // it up and the other four do nothing, so one of two items is loaded and progress is 0.5.
    for (int i = 0; i < 5; ++i)
        loader.Update();
    EXPECT_EQ(loader.loaded, 0);
    loader.Draw(nullptr);
    for (int i = 0; i < 5; ++i)
        loader.Update();
    EXPECT_EQ(loader.loaded, 1);
    EXPECT_FLOAT_EQ(loader.progress, 0.5f);
}

TEST_F(LoaderGadgetTest, EmptyQueueFinishesAtOnce)
{
    LoaderGadget loader(app.get());
    // With nothing queued, the finish does not wait for a Draw. Further updates and frames on the
    // killed loader must not call FinishLoad again.
    loader.Update();
    EXPECT_TRUE(loader.killed);
    EXPECT_EQ(app->finishLoads, 1);
    loader.Update();
    Frame(loader);
    EXPECT_EQ(app->finishLoads, 1);
}

TEST_F(LoaderGadgetTest, StayingAliveAfterOKLoadsNothingMore)
{
    class Waiting : public TracingLoader {
    public:
        using TracingLoader::TracingLoader;
        // Does not call the base OK, so nothing kills the loader or reaches FinishLoad, and it can
        // be stepped past the end of its queue.
        void OK() override { ++oks; }
        int oks = 0;
    } loader(app.get());
    Sound* a = nullptr;
    loader.AddSound(&a, "a", 0);
    Frame(loader);
    Frame(loader);
    Frame(loader);
    EXPECT_EQ(loader.oks, 1);
    EXPECT_EQ(loader.loaded, 1);
    // Progress counts drawn frames against the queue length, not items loaded: three frames over
    // one item give 3.0. Code that shows progress for a loader kept alive has to expect values
    // above 1.
    EXPECT_FLOAT_EQ(loader.progress, 3.0f);
    EXPECT_EQ(app->finishLoads, 0);
}

TEST_F(LoaderGadgetTest, EveryKindStoresWhatItsLoaderYields)
{
    StartGraphics();
    std::string picture = folder + "/pic.png";
    ASSERT_TRUE(content::WritePng(picture, content::Image(8, 8, 0xff0000ffu), true));
    content::WorldFile floor;
    floor.root.parts.push_back(
        content::MakePart("floor", content::Material{}, {content::Quad({0, 0, 0}, {100, 0, 0}, {0, 0, 100})}));
    ASSERT_TRUE(content::WriteMeshWorld(folder + "/floor.meshworld", floor));

    Texture* shared = nullptr;
    Texture* sharedAgain = nullptr;
    Texture* unique = nullptr;
    Sprite* sprite = nullptr;
    Model* model = nullptr;
    MeshWorld* world = nullptr;
    MeshCollision* early = nullptr;
    MeshCollision* late = nullptr;
    Sound* sound = nullptr;

    LoaderGadget loader(app.get());
    loader.AddCollisionMesh(&early, &world);  // before its world: sees none
    loader.AddTexture(&shared, picture.c_str(), false);
    loader.AddTexture(&sharedAgain, picture.c_str(), false);
    loader.AddTexture(&unique, picture.c_str(), true);
    loader.AddSprite(&sprite, picture.c_str());
    loader.AddMesh(&model, (folder + "/nomesh").c_str());
    // The name is passed without the .meshworld extension that the file was written with.
    loader.AddWorldMesh(&world, (folder + "/floor").c_str());
    // At this point world is still null for both collision items. This one works because the
    // loader keeps the address and reads the pointer when the item's turn comes, after the world
    // item has filled it.
    loader.AddCollisionMesh(&late, &world);
    loader.AddSound(&sound, (folder + "/nosound").c_str(), 2);
    auto* bc = static_cast<LoaderItem*>(loader.items.Get(0));
    EXPECT_STREQ(bc->kind.Text(), "BCMESH");
    EXPECT_STREQ(bc->name.Text(), "");

    // The bound is read again on every pass, so this relies on loaded items staying in the list:
    // nine items take nine frames.
    for (int i = 0; i < loader.items.Count(); ++i)
        Frame(loader);
    EXPECT_TRUE(loader.killed);

    ASSERT_NE(shared, nullptr);
    // Asking twice for the same picture with false gives one texture, while true gives a separate
    // one.
    EXPECT_EQ(shared, sharedAgain);
    EXPECT_NE(unique, shared);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(world, nullptr);
    ASSERT_NE(early, nullptr);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(early->graphics, nullptr);
    EXPECT_EQ(late->graphics, graphics.get());
    ASSERT_NE(sound, nullptr);
    // A missing sound file still yields an object, but one with no channels, although 2 was passed
    // when it was queued.
    EXPECT_EQ(sound->channels.Count(), 0);

    // Each AddTexture is matched by one Release, so the shared texture is released twice. All of
    // this happens before TearDown destroys the graphics.
    unique->Release();
    sharedAgain->Release();
    shared->Release();
    delete late;
    delete early;
    delete world;
    delete model;
    delete sprite;
}

}  // namespace
