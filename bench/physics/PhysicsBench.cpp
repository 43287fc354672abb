/*
 * Measures the cost of ball physics on a generated landscape, with one ball or with four that
 * share a list for bumping into each other. RunBalls builds the mesh once through Landscape, sets
 * the balls just above it, then calls Tick for each ball in every timed iteration. Positions and
 * bodies carry over between iterations, so a run follows one continuous motion instead of
 * repeating the same step.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "content/writers/CollisionWriter.h"
#include "engine/core/List.h"
#include "platform/files/ByteReader.h"
#include "world/level/MeshCollision.h"
#include "world/physics/BallAffector.h"
#include "world/physics/MeshAffector.h"
#include "world/physics/PhysicsBall.h"
#include "world/physics/PhysicsBody.h"

namespace {

constexpr int kCells = 100;       // 100 x 100 quads: 20,000 triangles
constexpr float kCellSize = 50.0f;
constexpr float kRadius = 26.0f;

// Stays within -10 to 10, so a ball can be placed on the ground from x and z alone.
float Height(float x, float z) { return 10.0f * std::sin(x / 300.0f) * std::cos(z / 300.0f); }

// A rolling landscape of 20,000 triangles, in groups of groupCells x groupCells quads.
std::unique_ptr<MeshCollision> Landscape(int groupCells)
{
    content::CollisionNode root;
    // Centres the ground on zero: -100 * 50 / 2 = -2500, so it spans -2500 to 2500 both ways.
    const float origin = -kCells * kCellSize / 2;
    // groupCells must divide kCells, or the last groups would reach past the edge; 10 gives 10 x
    // 10 groups.
    for (int gx = 0; gx < kCells; gx += groupCells)
        for (int gz = 0; gz < kCells; gz += groupCells) {
            content::CollisionNode group;
            content::CollisionPart part;
            for (int x = gx; x < gx + groupCells; ++x)
                for (int z = gz; z < gz + groupCells; ++z) {
                    auto corner = [&](int i, int k) {
                        float px = origin + float(i) * kCellSize, pz = origin + float(k) * kCellSize;
                        return content::Vec3{px, Height(px, pz), pz};
                    };
                    content::Vec3 p0 = corner(x, z), p1 = corner(x, z + 1), p2 = corner(x + 1, z + 1),
                                  p3 = corner(x + 1, z);
                    // Both triangles share the diagonal p0-p2 and wind the same way, so their
                    // normals both point up.
                    part.triangles.push_back({p0, p1, p2});
                    part.triangles.push_back({p0, p2, p3});
                }
            group.parts.push_back(part);
            root.children.push_back(group);
        }
    // Encoding to bytes and reading them back fills the mesh through its own Read, with no file
    // and no graphics device.
    content::Bytes bytes = content::EncodeMeshCollision(root);
    platform::ByteReader reader(bytes);
    auto mesh = std::make_unique<MeshCollision>(static_cast<Graphics*>(nullptr));
    mesh->Read(reader);
    return mesh;
}

class BenchBall : public PhysicsBall {
public:
    explicit BenchBall(Vector at) : body(this), position(at) {}
    Vector BallPosition() const override { return position; }
    float BallRadius() const override { return kRadius; }
    float BallBounce() const override { return 0.0f; }
    PhysicsBody* Body() override { return &body; }
    PhysicsBody body;
    Vector position;
};

// One ball's update tick as the game runs it: fresh affectors, one Move, affectors dropped.
void Tick(BenchBall& ball, const List& meshes, const List* balls, Vector push)
{
    MeshAffector mesh(&meshes);
    mesh.landingTicks = 10;
    ball.body.ClearAffectors();
    ball.body.speedCap = 5.0f;
    ball.body.radius = kRadius;
    ball.body.AddAffector(&mesh);
    std::unique_ptr<BallAffector> bump;
    if (balls) {
        bump = std::make_unique<BallAffector>(balls);
        ball.body.AddAffector(bump.get());
    }
    ball.position = ball.body.Move(ball.position, push, Vector(kRadius, kRadius, kRadius), 0.01f);
    // The affectors are locals handed over by pointer, so the body must let go of them before they
    // are destroyed here.
    ball.body.ClearAffectors();
}

void RunBalls(benchmark::State& state, int ballCount)
{
    auto level = Landscape(int(state.range(0)));
    List meshes;
    meshes.Add(level.get());
    std::vector<std::unique_ptr<BenchBall>> balls;
    List ballList;
    for (int i = 0; i < ballCount; ++i) {
        // Four balls start at the corners of a 120-unit square, further apart than two radii (52),
        // so none touch at first.
        float x = float(i % 2) * 120.0f - 60.0f, z = float(i / 2) * 120.0f - 60.0f;
        balls.push_back(std::make_unique<BenchBall>(Vector(x, Height(x, z) + kRadius + 1, z)));
        balls.back()->body.SetGravityStrength(167.28f / kRadius);
        ballList.Add(balls.back().get());
    }
    long tick = 0;
    for (auto _ : state) {
        for (auto& ball : balls) {
            // Each ball circles the middle and now and then meets another.
            float angle = float(tick) * 0.01f;
            // The pull grows with distance: 200 units out it is 0.1, as strong as the circling
            // push, which keeps the balls near the middle.
            Vector toCentre = ball->position * -0.0005f;
            Vector push(std::cos(angle) * 0.1f + toCentre.x, 0, std::sin(angle) * 0.1f + toCentre.z);
            Tick(*ball, meshes, ballCount > 1 ? &ballList : nullptr, push);
        }
        // Advances after all balls have moved, so they share one push angle per tick; a full turn
        // takes about 628 ticks.
        ++tick;
    }
}

void OneBall(benchmark::State& state) { RunBalls(state, 1); }
void FourBalls(benchmark::State& state) { RunBalls(state, 4); }

} // namespace

// One iteration is one update tick of every ball. Argument: quads per group side
// (10: 100 groups of 200 triangles; 100: one group of 20,000).
BENCHMARK(OneBall)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(FourBalls)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
