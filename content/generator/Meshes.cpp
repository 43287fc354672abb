// The ".mesh" models: ball shell and halves, rodent poses, the bad and path balls, effects and object parts.

#include "content/generator/LevelMap.h"
#include "content/generator/MeshKit.h"
#include "content/generator/Output.h"

#include <cmath>

namespace content {

namespace {

constexpr float kPi = 3.14159265f;
// At that scale 24.8 x 1.05 / 26 is about 1.0015, so the drawn shell comes out at almost exactly
// the ball's radius.
constexpr float kShellRadius = 24.8f;  // the shell is drawn at radius / 26 x 1.05

// Shared by the whole shell and its two broken halves, which also use the same ring and segment
// counts, so the pieces match the shell they replace.
const Material kShell = Col(0.75f, 0.9f, 1, 0.35f, 1);

// A rodent facing local -z, feet near the bottom of the ball; phase moves the legs.
std::vector<PartSpec> Rodent(int phase) {
    Material fur = Tex("fur.png", 1, 1, 1), pink = Col(1, 0.6f, 0.7f), dark = Col(0.05f, 0.05f, 0.05f, 1, 0.8f);
    Strips body = SphereShape({0, -8, 2}, {11, 10, 14}, 6, 10);
    // The head joins the body's strips because both use the fur material; one part carries one
    // material.
    Append(body, SphereShape({0, -2, -13}, {8, 8, 8}, 6, 10));
    Strips ears = SphereShape({-6, 6, -12}, {4, 5, 1.5f}, 6, 8);
    Append(ears, SphereShape({6, 6, -12}, {4, 5, 1.5f}, 6, 8));
    // The head's surface at this x and y lies near z -19.9, so an eye centred at -20 is half sunk
    // and half showing.
    Strips eyes = SphereShape({-3.5f, 0, -20}, {1.6f, 1.6f, 1.6f}, 4, 6);
    Append(eyes, SphereShape({3.5f, 0, -20}, {1.6f, 1.6f, 1.6f}, 4, 6));
    Strips nose = SphereShape({0, -3, -21.5f}, {1.5f, 1.2f, 1.2f}, 4, 6);
    // The tail is modelled from its root at the origin so that it tilts about that end, by -70
    // degrees in phase 0 and -40 in phase 3. The root then sits just inside the rear of the body,
    // which ends at z 16.
    Strips tail = Rot(CylinderShape({0, 0, 0}, 1.5f, 0.6f, 16, 6), -70 + 10.0f * phase, 0, 0, {0, -10, 15});
    Strips legs;
    // Leg offsets along z for the four phases. Phases 0 and 2 both have straight legs and differ
    // only in the tail.
    static const float swing[4] = {0, 5, 0, -5};
    for (int i = 0; i < 4; ++i) {
        // Legs 0 and 1 are the front pair and 2 and 3 the rear, since the rodent faces -z; even
        // numbers are at negative x.
        float side = i % 2 ? 6.0f : -6.0f, along = i < 2 ? -6.0f : 8.0f;
        // Diagonal legs move together: in phase 1 legs 0 and 3 shift by +5, which is backward,
        // while 1 and 2 shift by -5. Phase 3 swaps the pairs.
        float step = (i == 0 || i == 3 ? 1 : -1) * swing[phase % 4];
        Append(legs, BoxShape({side - 2, -22, along - 2 + step}, {side + 2, -14, along + 2 + step}));
    }
    std::vector<PartSpec> parts = {{"fur", fur, body}, {"ears", pink, ears}, {"eyes", dark, eyes},
                                   {"nose", pink, nose}, {"tail", pink, tail}, {"legs", fur, legs}};
    if (phase == 0) parts[5].strips = Move(legs, {0, 0, 0});
    return parts;
}

std::vector<PartSpec> StripedBall(float radius, Material a, Material b) {
    Strips all = SphereShape({0, 0, 0}, {radius, radius, radius}, 10, 16);
    Strips first, second;
    // Every third ring becomes a stripe, starting with the second: of the 10 rings, 1, 4 and 7
    // take material b and the other seven take a. Splitting whole rings leaves no overlap between
    // the two colours.
    for (std::size_t i = 0; i < all.size(); ++i) (i % 3 == 1 ? second : first).push_back(all[i]);
    return {{"ball", a, first}, {"stripes", b, second}};
}

// One table row: the model's name without its extension, and the recipe that builds its parts. The
// recipe is a plain function pointer, so the lambdas in the table cannot capture; they use only
// namespace-level constants and helpers.
struct ModelSpec {
    const char* name;
    std::vector<PartSpec> (*make)();
};

// The rows hold only names and functions, so no geometry is built until GenerateMeshes calls a
// recipe. Names pass on exactly as spelled, including the backslash and the mix of "Meshes" and
// "meshes", so a change of case here changes the output name.
const ModelSpec kModels[] = {
    {"Meshes\\Sphere", [] { return std::vector<PartSpec>{{"shell", kShell, SphereShape({0, 0, 0}, {kShellRadius, kShellRadius, kShellRadius}, 10, 16)}}; }},
    {"Meshes\\SphereBreak1", [] { return std::vector<PartSpec>{{"shell", kShell, HalfSphere({0, 0, 0}, kShellRadius, true, 10, 16)}}; }},
    {"Meshes\\SphereBreak2", [] { return std::vector<PartSpec>{{"shell", kShell, HalfSphere({0, 0, 0}, kShellRadius, false, 10, 16)}}; }},
    {"Meshes\\RBGlare", [] { return std::vector<PartSpec>{{"glare", Col(1, 1, 1, 0.4f), Rot(FlatDisc({0, 0, 0}, 20), -90, 0, 0)}}; }},
    // One glue blob: a splash of tar where its direction meets the shell (local -z, the spot that
    // touches the floor), a big drop with two smaller ones beside it.
    {"Meshes\\Sphere+Tar", [] {
         // The drop spans z -29 to -17 and so straddles the shell at 24.8, showing on both sides.
         // The smaller drops are centred about 23.3 from the middle and cross it too.
         Strips splash = SphereShape({0, 0, -23}, {8, 8, 6}, 4, 6);
         Append(splash, SphereShape({7, 3, -22}, {5, 5, 4}, 3, 6));
         Append(splash, SphereShape({-5, -6, -22}, {5, 5, 4}, 3, 6));
         return std::vector<PartSpec>{{"tar", Tex("tar.png", 0.3f, 0.3f, 0.3f), splash}};
     }},
    {"Meshes\\Whiskit-Waiting", [] { return Rodent(0); }},
    {"Meshes\\Whiskit-trot1", [] { return Rodent(1); }},
    {"Meshes\\Whiskit-trot2", [] { return Rodent(2); }},
    {"Meshes\\Whiskit-trot3", [] { return Rodent(3); }},
    {"Meshes\\8Ball", [] {
         std::vector<PartSpec> parts = {{"ball", Col(0.05f, 0.05f, 0.08f, 1, 1), SphereShape({0, 0, 0}, {27, 27, 27}, 12, 18)}};
         // The flat spot is set 0.3 beyond the ball's radius of 27 before the turn about the
         // centre, so it stays clear of the surface and does not flicker against it.
         parts.push_back({"spot", Col(1, 1, 1), Rot(FlatDisc({0, 27.3f, 0}, 10), -90, 0, 0)});
         return parts;
     }},
    {"Meshes\\FunBall", [] { return StripedBall(27, Col(1, 0.85f, 0.1f, 1, 0.6f), Col(0.9f, 0.2f, 0.5f, 1, 0.6f)); }},
    {"Meshes\\Bell", [] {
         // The origin is the top of the yoke, and the bell hangs below it. The bell runs from y
         // -70 up to -8, inside the yoke's underside at -10, while the clapper reaches down to -80
         // and shows below the mouth.
         return std::vector<PartSpec>{{"bell", Col(1, 0.8f, 0.25f, 1, 1), CylinderShape({0, -70, 0}, 38, 14, 62, 16)},
                                      {"yoke", Tex("wood.png"), BoxShape({-30, -10, -6}, {30, 0, 6})},
                                      {"clapper", Col(0.3f, 0.3f, 0.3f), SphereShape({0, -72, 0}, {8, 8, 8}, 5, 8)}};
     }},
    {"Meshes\\Dizzy", [] {
         Strips stars;
         for (int i = 0; i < 5; ++i) {
             float a = i * 2 * kPi / 5;
             // Position and turn advance by the same fifth of a circle, one in radians and the
             // other in degrees. Star 1 lands at about x 6.8, z 20.9 on the circle of radius 22.
             Append(stars, Rot(BoxShape({-4, -4, -1}, {4, 4, 1}), 0, i * 72.0f, 45, {std::cos(a) * 22, 0, std::sin(a) * 22}));
         }
         return std::vector<PartSpec>{{"stars", Col(1, 0.95f, 0.2f, 1, 0.5f), stars}};
     }},
    {"Meshes\\tarbubble", [] { return std::vector<PartSpec>{{"bubble", Col(0.12f, 0.1f, 0.08f, 1, 1), SphereShape({0, 0, 0}, {20, 20, 20}, 4, 6)}}; }},
    {"Meshes\\fanbody", [] {
         // Cylinders are built along y; the quarter turn about z lays this one along x, centred on
         // the origin. The stand starts at y -60, inside the housing's radius of 70, so the two
         // join.
         Strips housing = Rot(CylinderShape({0, -8, 0}, 70, 70, 16, 20), 0, 0, 90);
         Strips stand = BoxShape({0, -120, -12}, {24, -60, 12});
         Append(stand, BoxShape({-40, -130, -40}, {60, -120, 40}));
         return std::vector<PartSpec>{{"housing", Tex("metal.png"), housing}, {"stand", Col(0.3f, 0.35f, 0.4f), stand}};
     }},
    {"Meshes\\fanblades", [] {
         Strips blades;
         // Blades go round the x axis, the housing's own axis, at 15, 105, 195 and 285 degrees.
         // They start at 8, buried in the hub of radius 12, and their outer corners reach about
         // 62.8, short of the housing's 70.
         for (int i = 0; i < 4; ++i) Append(blades, Rot(BoxShape({-3, 8, -10}, {3, 62, 10}), i * 90.0f + 15, 0, 0));
         Append(blades, Rot(CylinderShape({0, -6, 0}, 12, 12, 12, 10), 0, 0, 90));
         return std::vector<PartSpec>{{"blades", Col(0.85f, 0.2f, 0.2f, 1, 0.5f), blades}};
     }},
    {"Meshes\\sawblade", [] {
         Strips disc = Rot(CylinderShape({0, -3, 0}, 90, 90, 6, 28), 0, 0, 90);
         Strips teeth;
         // Steps of 15 degrees close the circle with 24 teeth. Each starts at 88, inside the disc
         // even at the middle of its 28 flat sides, about 89.4 out, so no gap shows at the root.
         for (int i = 0; i < 24; ++i) Append(teeth, Rot(BoxShape({-2, 88, -6}, {2, 102, 6}), i * 15.0f, 0, 0));
         return std::vector<PartSpec>{{"blade", Tex("metal.png"), disc}, {"teeth", Col(0.9f, 0.9f, 0.95f, 1, 1), teeth}};
     }},
    {"Meshes\\sawface", [] {
         // The eyes are shaped at the origin and moved to z -18; with a depth of 4 they reach -22,
         // past the face's front at -20.
         return std::vector<PartSpec>{{"face", Col(0.9f, 0.3f, 0.2f), SphereShape({0, 0, 0}, {30, 26, 20}, 8, 12)},
                                      {"eyes", Col(1, 1, 1), Move(SphereShape({0, 0, 0}, {6, 6, 4}, 4, 8), {-10, 6, -18})},
                                      {"eye2", Col(1, 1, 1), Move(SphereShape({0, 0, 0}, {6, 6, 4}, 4, 8), {10, 6, -18})}};
     }},
    {"Meshes\\sawface2", [] {
         return std::vector<PartSpec>{{"face", Col(0.3f, 0.4f, 0.9f), SphereShape({0, 0, 0}, {30, 26, 20}, 8, 12)},
                                      {"eyes", Col(1, 1, 0.4f), Move(SphereShape({0, 0, 0}, {7, 4, 4}, 4, 8), {-10, 6, -18})},
                                      {"eye2", Col(1, 1, 0.4f), Move(SphereShape({0, 0, 0}, {7, 4, 4}, 4, 8), {10, 6, -18})}};
     }},
    {"Meshes\\dawgshoe", [] { return std::vector<PartSpec>{{"shoe", Col(0.5f, 0.25f, 0.1f, 1, 0.3f), BoxShape({-9, -22, -16}, {9, -8, 14})}}; }},
    {"Meshes\\dawgshoe2", [] { return std::vector<PartSpec>{{"shoe", Col(0.2f, 0.2f, 0.25f, 1, 0.3f), BoxShape({-10, -22, -18}, {10, -6, 16})}}; }},
    {"Meshes\\dawgshadow", [] { return std::vector<PartSpec>{{"shadow", Col(0, 0, 0, 0.5f), FlatDisc({0, 0, 0}, 45, 16)}}; }},
    {"Meshes\\mousetrapshadow", [] {
         // Covers x -70 to 70 and z -45 to 45, raised half a unit so that it does not share a
         // plane with a floor at y 0.
         return std::vector<PartSpec>{{"shadow", Col(0, 0, 0, 0.5f), {Quad({-70, 0.5f, -45}, {0, 0, 90}, {140, 0, 0})}}};
     }},
    {"Meshes\\YellowLink", [] {
         Strips link = BoxShape({-3, -1.5f, -10}, {3, 1.5f, -7});
         Append(link, BoxShape({-3, -1.5f, 7}, {3, 1.5f, 10}));
         // The long bars run the full 20 units and overlap the end bars at the corners, leaving an
         // opening 2 wide and 14 long.
         Append(link, BoxShape({-3, -1.5f, -10}, {-1, 1.5f, 10}));
         Append(link, BoxShape({1, -1.5f, -10}, {3, 1.5f, 10}));
         return std::vector<PartSpec>{{"link", Tex("chain.png", 1, 0.9f, 0.2f), link}};
     }},
    {"Meshes\\Chomper", [] {
         Strips teeth;
         // Cones of height 12 stand on the jaw's top at y 10. Their x runs from -30 to 30 in steps
         // of 12, leaving 4 units between bases 8 wide.
         for (int i = 0; i < 6; ++i) Append(teeth, CylinderShape({-30.0f + i * 12, 10, -20}, 4, 0, 12, 5));
         for (int i = 0; i < 6; ++i) Append(teeth, CylinderShape({-30.0f + i * 12, 10, 20}, 4, 0, 12, 5));
         return std::vector<PartSpec>{{"jaw", Col(0.6f, 0.15f, 0.2f, 1, 0.4f), BoxShape({-40, -10, -30}, {40, 10, 30})},
                                      {"teeth", Col(1, 1, 0.95f, 1, 0.6f), teeth}};
     }},
    {"meshes\\furryjudge", [] {
         // A furry judge behind the score card it holds up in both paws: its class writes the
         // score across the card's face (the plane z = 0, from y 21 to 42 in the model).
         Strips head = SphereShape({0, 56, 14}, {20, 18, 18}, 7, 10);
         Append(head, SphereShape({0, 24, 18}, {22, 24, 18}, 7, 10));
         Strips ears = SphereShape({-15, 74, 14}, {7, 9, 4}, 4, 6);
         Append(ears, SphereShape({15, 74, 14}, {7, 9, 4}, 4, 6));
         // Each arm runs from the side of the body to just past the card's edge at x 23; the
         // radius of 4 there makes the paw overlap the edge and seem to grip it.
         Strips arms = Rod({-20, 30, 12}, {-24, 34, 2}, 5, 4, 5);
         Append(arms, Rod({20, 30, 12}, {24, 34, 2}, 5, 4, 5));
         Strips eyes = SphereShape({-7, 60, -2}, {6, 7, 3}, 4, 8);
         Append(eyes, SphereShape({7, 60, -2}, {6, 7, 3}, 4, 8));
         // The pupils reach z -5.5, half a unit in front of the eyes' -5, so they are not hidden
         // inside them.
         Strips pupils = SphereShape({-7, 60, -4.5f}, {2.5f, 3, 1}, 3, 6);
         Append(pupils, SphereShape({7, 60, -4.5f}, {2.5f, 3, 1}, 3, 6));
         Append(pupils, SphereShape({0, 53, -3}, {3, 2.5f, 2}, 3, 6));
         // The front face is at z 0.5, behind the writing plane, so the score is not buried. The
         // card spans y 16 to 46, which leaves a margin of 5 below the text and 4 above.
         Strips card = BoxShape({-23, 16, 0.5f}, {23, 46, 3});
         // Larger than the card by 2 on each side and set further back, so only a border shows
         // around it.
         Strips frame = BoxShape({-25, 14, 2.5f}, {25, 48, 4});
         Append(frame, Rod({-25, 46, 1}, {25, 46, 1}, 1.5f, 1.5f, 4));
         return std::vector<PartSpec>{{"fur", Tex("fur.png", 0.6f, 0.9f, 0.6f), head},
                                      {"ears", Col(1, 0.6f, 0.7f), ears},
                                      {"arms", Tex("fur.png", 0.6f, 0.9f, 0.6f), arms},
                                      {"eyes", Col(1, 1, 1), eyes},
                                      {"pupils", Col(0.05f, 0.05f, 0.05f, 1, 0.8f), pupils},
                                      {"card", Col(1, 1, 1), card},
                                      {"cardframe", Col(0.2f, 0.3f, 0.8f), frame}};
     }},
    {"meshes\\skypillar", [] {
         // a marble column falling away into the clouds, with a gilded capital
         Material gold = Tex("gold.png");
         // Tex gives no gloss of its own, so the gilding's highlight is set by hand.
         gold.specular = {1, 1, 1, 1};
         gold.power = 30;
         Strips capital = CylinderShape({0, -14, 0}, 72, 78, 10, 16);
         Append(capital, CylinderShape({0, -30, 0}, 60, 72, 16, 16));
         Append(capital, CylinderShape({0, -44, 0}, 64, 64, 8, 16));
         // The base at -1600 plus the height of 1556 puts the shaft's top at y -44, where the
         // lowest capital ring begins; change one and the other must follow.
         return std::vector<PartSpec>{{"pillar", Tex("marble.png"), CylinderShape({0, -1600, 0}, 56, 56, 1556, 12, 256)},
                                      {"capital", gold, capital}};
     }},
    {"meshes\\magnifyingglass", [] {
         Strips rim;
         // Twenty blocks at 18 degrees close the circle. At radius 60 they are about 18.8 apart
         // and each is 20 long, so neighbours overlap there.
         for (int i = 0; i < 20; ++i) Append(rim, Rot(BoxShape({-5, 55, -10}, {5, 65, 10}), i * 18.0f, 0, 0));
         return std::vector<PartSpec>{{"rim", Col(0.6f, 0.4f, 0.15f, 1, 0.8f), Rot(rim, 0, 0, 90, {0, 120, 0})},
                                      {"lens", Col(0.8f, 0.95f, 1, 0.35f, 1), Rot(CylinderShape({0, -2, 0}, 56, 56, 4, 20), 90, 0, 0, {0, 120, 0})},
                                      {"handle", Tex("wood.png"), BoxShape({-6, 0, -6}, {6, 58, 6})}};
     }},
};

}  // namespace

void GenerateMeshes(Output& out) {
    for (const ModelSpec& m : kModels) {
        // The recipe runs once and the same parts feed both outputs, so the contact sheet shows
        // the geometry that went into the file.
        std::vector<PartSpec> parts = m.make();
        out.Binary(std::string(m.name) + ".mesh", EncodeMesh(ModelOf(parts)));
        out.Sheet(std::string("map model ") + m.name, LevelMap(ObjectWorldOf(parts), 400, MapView::Front));
    }
}

}  // namespace content
