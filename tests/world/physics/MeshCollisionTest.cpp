/*
 * Checks how a collision mesh is built from a world file, read from its own file format, shared
 * between instances and changed by adding or removing children. Small worlds and node trees are
 * made in memory, written to a temporary folder or encoded to bytes, then loaded and compared node
 * by node. Where solidity matters, a ray, a rolling ball or one swept body is sent at the mesh, so
 * the results also depend on transforms and boxes. Damaged input has to make the load return false
 * and leave the mesh empty.
 */
#include "PhysicsFixtures.h"

#include <filesystem>
#include <stdlib.h>

#include "content/writers/MeshWorldWriter.h"
#include "engine/core/Matrix.h"
#include "world/physics/RayCast.h"
#include "world/physics/Geometry.h"
#include "tests/support/TemporaryFolder.h"

using namespace physics_test;

namespace {

content::MeshVertex At(float x, float y, float z) { return content::MakeVertex({x, y, z}, {0, 1, 0}, 0, 0); }

// Holds a fresh folder for one test and deletes it with its contents at scope end. Declare it
// before the objects that read from it, so that it is removed after they are gone.
struct TempFolder {
    TempFolder()
    {
        folder = tw_test::NewTemporaryFolder("collision");
    }
    ~TempFolder() { std::filesystem::remove_all(folder); }
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    std::string folder;
};

// A world of two groups: the first holds a solid trigger, a plain floor and a part left out of
// collision; the second an event zone drawn as one strip of three triangles.
content::WorldFile TwoGroupWorld()
{
    content::WorldFile file;
    content::WorldNode first, second;
    content::WorldPart goal, floor, rail, zone;
    goal.name = "N:GOAL";
    // A strip of n vertices makes n - 2 triangles, so these four give the goal two.
    goal.strips = {{At(0, 0, 0), At(0, 0, 10), At(10, 0, 0), At(10, 0, 10)}};
    floor.name = "floor";
    floor.strips = {{At(0, 0, 20), At(0, 0, 30), At(10, 0, 20)}};
    rail.name = "rail (NOCOLLIDE)";
    rail.strips = {{At(0, 5, 0), At(0, 5, 10), At(10, 5, 0)}};
    zone.name = "e:zone";
    // Each x is the vertex's own index in the strip, which lets the test read the corner order
    // straight from the triangles.
    zone.strips = {{At(0, 0, 0), At(1, 0, 0), At(2, 1, 0), At(3, 0, 5), At(4, 2, 0)}};
    first.parts = {goal, floor, rail};
    second.parts = {zone};
    file.root.children = {first, second};
    return file;
}

TEST(MeshCollision, BuiltFromAWorldMirrorsItsGroupsAndNames)
{
    TempFolder temp;
    ASSERT_TRUE(content::WriteMeshWorld(temp.Path("level.meshworld"), TwoGroupWorld()));
    MeshWorld world(nullptr);
    ASSERT_TRUE(world.ReadFile(temp.Path("level.meshworld").c_str()));
    MeshCollision collision(&world);

    // Built from a world, the collision borrows the world's transform instead of copying it. The
    // world therefore has to outlive it, as the declaration order here ensures.
    EXPECT_EQ(collision.root, &world);
    EXPECT_EQ(collision.transform, world.transform);
    EXPECT_FALSE(collision.ownsTransform);
    ASSERT_TRUE(collision.hasChildren);
    ASSERT_EQ(collision.children.size(), 2u);
    MeshCollision* first = collision.Child(0);
    MeshCollision* second = collision.Child(1);
    EXPECT_EQ(first->root, &world); // the world node one level above
    EXPECT_EQ(first->transform, world.transform);

    ASSERT_EQ(first->mesh->parts.size(), 2u); // the "(NOCOLLIDE)" part is left out
    const MeshPart& goal = *first->mesh->parts[0];
    EXPECT_EQ(goal.name, "N:GOAL");
    EXPECT_TRUE(goal.trigger);
    EXPECT_FALSE(goal.event);
    EXPECT_EQ(goal.triangles.size(), 2u);
    EXPECT_FALSE(first->mesh->parts[1]->trigger);

    const MeshPart& zone = *second->mesh->parts[0];
    // An event part has both flags set, while "N:GOAL" has only trigger, so a check of trigger
    // alone does not tell the two apart.
    EXPECT_TRUE(zone.trigger);
    EXPECT_TRUE(zone.event);
    ASSERT_EQ(zone.triangles.size(), 3u);
    // Odd triangles of a strip swap their last two corners.
    const int expected[3][3] = {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}};
    for (int t = 0; t < 3; ++t)
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(zone.triangles[t].vertices[v].x, float(expected[t][v])) << t << "," << v;

    // Stored normal: unit((A - C) x (A - B)) with y negated.
    const MeshTriangle& g = goal.triangles[0];
    Vector a(g.vertices[0].x, g.vertices[0].y, g.vertices[0].z);
    Vector b(g.vertices[1].x, g.vertices[1].y, g.vertices[1].z);
    Vector c(g.vertices[2].x, g.vertices[2].y, g.vertices[2].z);
    // Here a - c = (-10, 0, 0) and a - b = (0, 0, -10), whose cross product points along (0, -1,
    // 0). With y negated the stored normal is (0, 1, 0).
    Vector n = UnitVector(CrossProduct(a - c, a - b));
    EXPECT_EQ(Vector(g.vertices[1].nx, g.vertices[1].ny, g.vertices[1].nz), Vector(n.x, -n.y, n.z));
}

TEST(MeshCollision, StripsOutsideTheWorldVerticesAreLeftOut)
{
    TempFolder temp;
    ASSERT_TRUE(content::WriteMeshWorld(temp.Path("level.meshworld"), TwoGroupWorld()));
    MeshWorld world(nullptr);
    ASSERT_TRUE(world.ReadFile(temp.Path("level.meshworld").c_str()));
    MeshPart& floor = *world.children[0]->mesh->parts[1];
    // The floor's strip has three vertices, so starting two before the end puts its last one at
    // index size(), one past the array.
    floor.strips[0]->firstWorldVertex = int(world.data->vertices.size()) - 2;

    // The cast picks the constructor: a bare nullptr would fit both the Graphics and the MeshWorld
    // pointer.
    MeshCollision collision(static_cast<Graphics*>(nullptr));
    EXPECT_FALSE(collision.BuildFrom(&world));
    // A bad strip costs only its own part its triangles; the part itself stays, so indices still
    // match the world's. The false result means incomplete, not empty.
    EXPECT_TRUE(collision.Child(0)->mesh->parts[1]->triangles.empty());
    EXPECT_EQ(collision.Child(0)->mesh->parts[0]->triangles.size(), 2u); // the rest is kept
}

content::CollisionNode TwoGroupCollision()
{
    content::CollisionNode root, left, right;
    // The second part has neither name nor triangles, and must still be read back as a part.
    left.parts = {Part("N:GOAL", Quad({0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0})), Part("", {})};
    right.parts = {Floor(-5, "E:JUMP")};
    root.children = {left, right};
    return root;
}

TEST(MeshCollision, ReadsItsOwnFile)
{
    TempFolder temp;
    ASSERT_TRUE(content::WriteMeshCollision(temp.Path("level.meshcollision"), TwoGroupCollision()));
    MeshCollision collision(static_cast<Graphics*>(nullptr));
    // LoadWorld takes the path without its extension and finds level.meshcollision, whereas
    // ReadFile below is given the full file name.
    ASSERT_TRUE(collision.LoadWorld(temp.Path("level").c_str()));
    EXPECT_EQ(collision.root, &collision);
    EXPECT_EQ(collision.transform, nullptr);
    ASSERT_EQ(collision.children.size(), 2u);
    const auto& left = collision.Child(0)->mesh->parts;
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(left[0]->trigger);
    EXPECT_EQ(left[0]->triangles.size(), 2u);
    EXPECT_FALSE(left[1]->hasName);
    EXPECT_TRUE(collision.Child(1)->mesh->parts[0]->event);

    // The box spans y from -1 to 1, so the floor at y = -5 stays out. The quad's corners at x = 10
    // or z = 10 lie exactly on the box's limit and still count as inside.
    BoundingBox box;
    box.Include(-1.0f, -1.0f, -1.0f);
    box.Include(10.0f, 1.0f, 10.0f);
    std::vector<MeshVertex*> vertices;
    collision.CollectVerticesInBox(box, vertices);
    EXPECT_EQ(vertices.size(), 6u); // the quad's corners, once per triangle
    // Whoever holds them may move them (widening the node's box as they go); collisions follow.
    for (MeshVertex* v : vertices)
        v->y = 3.0f;
    // The pointers reach the mesh's own vertices, but writing to them does not change the box.
    // Left as it was, the box would end below the moved triangles.
    collision.Child(0)->mesh->box.maxY = 3.0f;
    // The radius 1 sphere travels 0.5 above the raised quad, so it meets the near edge at x = 0
    // first. The result is that touch point, not the sphere's centre.
    ExpectNear(RayCast(&collision, Vector(-20, 3.5f, 4), Vector(1, 0, 0), 1), Vector(0, 3, 4), 1e-3f);

    EXPECT_FALSE(collision.LoadWorld(temp.Path("missing").c_str()));
}

TEST(MeshCollision, DamagedFileFailsCleanly)
{
    content::Bytes good = content::EncodeMeshCollision(TwoGroupCollision());
    // Every cut of a good file fails and leaves nothing to collide with.
    for (size_t size = 0; size < good.size(); size += 3) {
        // Cuts start at zero bytes and grow by three, so they also fall in the middle of
        // multi-byte values.
        content::Bytes cut(good.begin(), good.begin() + long(size));
        platform::ByteReader reader(cut);
        MeshCollision collision(static_cast<Graphics*>(nullptr));
        EXPECT_FALSE(collision.Read(reader)) << size;
    }
    // Huge counts and name lengths.
    content::Bytes counts(good);
    for (size_t offset : {24u, 52u, 56u}) {
        content::Bytes bad(good);
        // Read low byte first, ff ff ff 7f is 0x7fffffff, the largest signed 32-bit value. A check
        // for negative numbers alone would let it through.
        bad[offset] = bad[offset + 1] = bad[offset + 2] = 0xff;
        bad[offset + 3] = 0x7f;
        platform::ByteReader reader(bad);
        MeshCollision collision(static_cast<Graphics*>(nullptr));
        EXPECT_FALSE(collision.Read(reader)) << offset;
    }

    TempFolder temp;
    ASSERT_TRUE(content::SaveFile(temp.Path("broken.meshcollision"), content::Bytes(good.begin(), good.end() - 10)));
    MeshCollision collision(static_cast<Graphics*>(nullptr));
    EXPECT_FALSE(collision.ReadFile(temp.Path("broken.meshcollision").c_str()));
    EXPECT_TRUE(collision.children.empty());
    // The mesh pointer is followed here, so a failed read still has to leave a valid mesh with no
    // parts.
    EXPECT_TRUE(collision.mesh->parts.empty());
}

TEST(RayCast, FindsTheFirstTouchOrTheEndOfItsTravel)
{
    auto level = Collision({Floor()});
    ExpectNear(RayCast(level.get(), Vector(3, 50, 4), Vector(0, -1, 0), 10), Vector(3, 0, 4), 1e-3f);
    // Already within reach of the floor.
    ExpectNear(RayCast(level.get(), Vector(3, 5, 4), Vector(0, -1, 0), 10), Vector(3, 0, 4), 1e-3f);
    // A zero direction cannot be normalised; the start comes back exactly, hence the zero
    // tolerance.
    ExpectNear(RayCast(level.get(), Vector(3, 50, 4), Vector(0, 0, 0), 10), Vector(3, 50, 4), 0.0f);

    auto deep = Collision({Floor(-2000)});
    // With nothing in reach the ray ends 994.45 from its start, at y = -944.45. The direction's
    // length of 2 does not double the travel.
    ExpectNear(RayCast(deep.get(), Vector(0, 50, 0), Vector(0, -2, 0), 10), Vector(0, 50 - 994.45f, 0), 1e-2f);
}

// Drops a ball onto the collision mesh and lets it settle.
Vector RestingPlace(MeshCollision* level, Vector start)
{
    // The value returned is the ball's centre, so on a floor at y = 0 it is a little over the
    // radius of 26.
    Roller roller(level, start);
    for (int step = 0; step < 1500; ++step)
        roller.Step();
    return roller.ball.position;
}

TEST(MeshCollision, InstancesShareTrianglesAndCollideAtTheirOwnTransforms)
{
    content::CollisionNode node;
    content::CollisionNode group;
    group.parts = {Part("", Quad({-500, 0, -500}, {-500, 0, 500}, {500, 0, 500}, {500, 0, -500}))};
    node.children = {group};
    auto source = Collision(node);

    MeshCollision raised(static_cast<Graphics*>(nullptr));
    raised.CloneShared(source.get());
    MeshCollision turned(static_cast<Graphics*>(nullptr));
    turned.CloneShared(source.get());
    // Clones point to the same mesh, so a vertex moved through one instance moves in all of them.
    // Only the transform differs, and the child uses its instance's, so moving the instance moves
    // the whole tree.
    EXPECT_EQ(raised.Child(0)->mesh, source->Child(0)->mesh);
    EXPECT_EQ(raised.Child(0)->transform, raised.transform);
    EXPECT_EQ(raised.Child(0)->root, &raised);
    EXPECT_NE(raised.transform, turned.transform);

    raised.transform->Translate(0, 50, 0);
    EXPECT_NEAR(RestingPlace(source.get(), Vector(0, 120, 0)).y, 26.0026f, 0.01f);
    EXPECT_NEAR(RestingPlace(&raised, Vector(0, 120, 0)).y, 50 + 26.0026f, 0.01f);

    // Turned into a wall at x = 0 facing -x.
    turned.transform->RotateZ(90);
    // Turning the floor's normal by the same matrix gives the side the wall faces. Start and
    // velocity are built from its sign: the body begins 28 out with radius 26, and its speed of 5
    // closes the gap of 2 within the step.
    Vector expected = Vec3TransformNormal(Vector(0, 1, 0), turned.transform->m);
    List meshes;
    meshes.Add(&turned);
    MeshAffector affector(&meshes);
    PhysicsBody body(nullptr);
    body.radius = 26;
    body.SetGravityStrength(0);
    body.velocity = Vector(-expected.x * 5, 0, 0);
    body.AddAffector(&affector);
    body.Move(Vector(expected.x * 28, 0, 0), Vector(), Vector(26, 26, 26), 0.01f);
    ASSERT_EQ(body.contacts[0].feature, FeatureFace);
    ExpectNear(body.contacts[0].normal, expected, 1e-5f);
    EXPECT_NEAR(std::fabs(expected.x), 1.0f, 1e-5f);
}

TEST(MeshCollision, ChildrenAddedToALeafLeaveItsOwnTrianglesSolid)
{
    auto level = Collision({Floor()});
    auto ledge = Collision({Floor(100)});
    ledge->transform = new Matrix();
    // Marks the new Matrix as the ledge's own, unlike the borrowed transform of a mesh built from
    // a world.
    ledge->ownsTransform = true;
    ledge->transform->Translate(3000, 0, 0);
    // Swept once before, the level still takes in the child added after.
    ExpectNear(RayCast(level.get(), Vector(4000, 500, 0), Vector(0, -1, 0), 10), Vector(4000, 0, 0), 1e-2f);
    level->AddChild(ledge.get());
    ASSERT_TRUE(level->hasChildren);
    // One AddChild on a leaf leaves two children with the ledge second, so an added child is not
    // always at index 0.
    ASSERT_EQ(level->children.size(), 2u);
    EXPECT_EQ(level->Child(1), ledge.get());
    ExpectNear(RayCast(level.get(), Vector(-3000, 500, 0), Vector(0, -1, 0), 10), Vector(-3000, 0, 0), 1e-2f);
    // The two floors overlap here, and the ray from above meets the ledge at 100 before the level
    // at 0. At x = -3000 the shifted ledge is out of the way.
    ExpectNear(RayCast(level.get(), Vector(4000, 500, 0), Vector(0, -1, 0), 10), Vector(4000, 100, 0), 1e-2f);

    // Taken back, the child is no longer solid and no longer the level's to delete.
    EXPECT_TRUE(level->RemoveChild(ledge.get()));
    // A second removal finds nothing and returns false. The removal also matters for clean-up:
    // ledge is declared after level and so is deleted first, and a child still attached would
    // leave level with a dangling pointer.
    EXPECT_FALSE(level->RemoveChild(ledge.get()));
    ExpectNear(RayCast(level.get(), Vector(4000, 500, 0), Vector(0, -1, 0), 10), Vector(4000, 0, 0), 1e-2f);
}

} // namespace
