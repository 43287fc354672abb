/*
 * Checks the list of pictures, meshes, fonts and sounds that the game queues at startup, without
 * loading any of it. A loader that only records takes the place of the real one,
 * QueueGlobalResources fills it, and the tests then read the recorded calls in order. They look at
 * the totals per kind, at where each item will be stored, and at chosen positions. Order matters
 * because a collision mesh is made from a world mesh that must be queued before it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/gadget/LoaderGadget.h"
#include "shell/app/GlobalResourceQueue.h"

namespace {

// Records what is queued instead of loading it.
class RecordingLoader : public LoaderGadget {
public:
    // There is no game behind this loader. The overrides below only append to the list, so none of
    // them needs one.
    RecordingLoader() : LoaderGadget(nullptr) {}
    // One queued item. Parts that a kind does not have stay at false, 0, null or an empty name, so
    // that all kinds fit in one list and can be compared alike.
    struct Call {
        std::string kind;
        // The address of the resource field to be filled, kept as a plain address for comparing
        // and not read through.
        void* destination;
        std::string name;
        bool unique;
        // Given only for sounds.
        int extra;
        // Set only for collision meshes: the address of the world mesh field they are built from,
        // not the mesh itself, which does not exist yet while queueing.
        void* source;
    };
    void AddTexture(Texture** d, const char* f, bool unique) override { calls.push_back({"TEX", d, f, unique, 0, nullptr}); }
    void AddMesh(Model** d, const char* n) override { calls.push_back({"MESH", d, n, false, 0, nullptr}); }
    void AddWorldMesh(MeshWorld** d, const char* n) override { calls.push_back({"WMESH", d, n, false, 0, nullptr}); }
    // A collision mesh has no file name of its own, so the source field is what identifies it.
    void AddCollisionMesh(MeshCollision** d, MeshWorld** s) override { calls.push_back({"BCMESH", d, "", false, 0, s}); }
    void AddSprite(Sprite** d, const char* f) override { calls.push_back({"SPRITE", d, f, false, 0, nullptr}); }
    void AddFont(Font** d, const char* f) override { calls.push_back({"FONT", d, f, false, 0, nullptr}); }
    void AddSound(Sound** d, const char* n, int extra) override { calls.push_back({"SOUND", d, n, false, extra, nullptr}); }
    // In queue order, so an index into this list is the item's position in the queue.
    std::vector<Call> calls;
};

}  // namespace

// The total and the parts check each other: 5 + 59 + 38 + 23 + 7 + 4 + 56 = 192. Adding or
// removing a resource means changing both the total and the count of its kind.
TEST(GlobalResourcesTest, QueueHoldsEveryKindInItsNumbers)
{
    GlobalResources resources;
    RecordingLoader loader;
    QueueGlobalResources(resources, &loader);
    ASSERT_EQ(loader.calls.size(), 192u);
    std::map<std::string, int> counts;
    for (const auto& call : loader.calls)
        ++counts[call.kind];
    EXPECT_EQ(counts["FONT"], 5);
    EXPECT_EQ(counts["SPRITE"], 59);
    EXPECT_EQ(counts["TEX"], 38);
    EXPECT_EQ(counts["MESH"], 23);
    EXPECT_EQ(counts["WMESH"], 7);
    EXPECT_EQ(counts["BCMESH"], 4);
    EXPECT_EQ(counts["SOUND"], 56);
}

// Guards against a copied line that still names the field of the line before: one field would be
// filled twice and another left empty.
TEST(GlobalResourcesTest, EveryItemFillsItsOwnFieldAndWorldsComeBeforeTheirCollision)
{
    GlobalResources resources;
    RecordingLoader loader;
    QueueGlobalResources(resources, &loader);
    // The struct is treated as a range of bytes, so one pair of comparisons covers fields of all
    // types, array elements included.
    const char* begin = reinterpret_cast<const char*>(&resources);
    const char* end = begin + sizeof resources;
    std::set<void*> filled;
    std::set<void*> worldsSoFar;
    for (const auto& call : loader.calls) {
        const char* at = static_cast<const char*>(call.destination);
        EXPECT_TRUE(at >= begin && at < end) << call.name;
        // The insert reports false in second when the address is already in the set, which means
        // that two items share a field.
        EXPECT_TRUE(filled.insert(call.destination).second) << "filled twice: " << call.name;
        if (call.kind == "WMESH")
            worldsSoFar.insert(call.destination);
        if (call.kind == "BCMESH") {
            // The set holds only worlds met earlier in the loop, so a collision mesh queued ahead
            // of its world fails here even if the world follows later.
            EXPECT_TRUE(worldsSoFar.count(call.source)) << "collision before its world";
        }
    }
    // These three fields are not filled by the queue. The floor textures it does fill end at index
    // 18.
    EXPECT_FALSE(filled.count(&resources.floorTextures[19]));
    EXPECT_FALSE(filled.count(&resources.loaderSprite));
    EXPECT_FALSE(filled.count(&resources.shadowTexture));
}

// Fixed positions along the queue catch a swap or a shift that leaves the totals unchanged. An
// item inserted early moves the indexes of all rows behind it.
TEST(GlobalResourcesTest, SpotChecksAlongTheQueue)
{
    GlobalResources r;
    RecordingLoader loader;
    QueueGlobalResources(r, &loader);
    const auto& c = loader.calls;
    struct Expect {
        int index;
        const char* kind;
        void* field;
        const char* name;
        // Rows 13 and 14 name the same picture file for two different fields, and only this flag
        // tells the two requests apart.
        bool unique;
        int extra;
    };
    // The title pictures and fonts open the queue, so the loading screen can show the title early.
    const Expect table[] = {
        {0, "SPRITE", &r.titleTextLeftSprite, "titletext-left.png", false, 0},
        {1, "SPRITE", &r.titleTextRightSprite, "titletext-right.png", false, 0},
        {7, "FONT", &r.fontShowcard16, "fonts\\showcardgothic16", false, 0},
        {13, "TEX", &r.signTexture, "sign-bewarethetar.png", false, 0},
        {14, "TEX", &r.signPlainTexture, "sign-bewarethetar.png", true, 0},
        {15, "TEX", &r.signMirroredTexture, "sign-bewarethetar-mirrored.png", false, 0},
        {31, "TEX", &r.arrowMirroredTexture, "arrow1-mirrored.png", false, 0},
        {32, "TEX", &r.floorTextures[0], "pinkchecker.bmp", false, 0},
        {50, "TEX", &r.floorTextures[18], "brownbrick.png", false, 0},
        {51, "MESH", &r.sphereMesh, "Meshes\\Sphere", false, 0},
        {67, "BCMESH", &r.mouseTrapCollision, "", false, 0},
        {84, "WMESH", &r.lifterWorld, "Levels\\Level6-Lifter", false, 0},
        {97, "SPRITE", &r.lockSprite2, "lock.png", false, 0},
        {106, "SPRITE", &r.raceThumbSprites[0], "tourney-beginner.png", false, 0},
        {127, "SPRITE", &r.titleSprites[0], "title1.png", false, 0},
        {133, "SOUND", &r.soundCollide, "sounds\\collide", false, 10},
        {148, "SOUND", &r.soundGearclank, "sounds\\gearclank", false, 20},
        {188, "SOUND", &r.soundUnlock, "sounds\\unlock", false, 1},
        {191, "SPRITE", &r.goTextSprite, "gotext.png", false, 0},
    };
    for (const Expect& e : table) {
        // Adds the queue position to any failure message of this pass.
        SCOPED_TRACE(e.index);
        // Kind and name are recorded as std::string, so these comparisons go by text, while the
        // destination is compared by address.
        EXPECT_EQ(c[e.index].kind, e.kind);
        EXPECT_EQ(c[e.index].destination, e.field);
        EXPECT_EQ(c[e.index].name, e.name);
        EXPECT_EQ(c[e.index].unique, e.unique);
        EXPECT_EQ(c[e.index].extra, e.extra);
    }
    // The table has no column for the source, so the collision mesh at 67 is checked here against
    // the world field it is made from.
    EXPECT_EQ(c[67].source, static_cast<void*>(&r.mouseTrapWorld));
}
