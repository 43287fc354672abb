/*
 * Encodes small assets built in memory and checks the bytes in two ways. Some tests decode them
 * with the matching reader and compare fields, which shows that writer and reader agree; others
 * look at fixed offsets, which pins the layout even where both sides might share a mistake. Sizes
 * are asserted before the offsets that depend on them, because the byte helpers do not check
 * bounds. The shape tests check geometry instead: which way triangles and normals face.
 */
#include "content/writers/AseWriter.h"
#include "content/writers/CollisionWriter.h"
#include "content/writers/FontWriter.h"
#include "content/writers/GameFileWriter.h"
#include "content/writers/ImageWriter.h"
#include "content/writers/MeshWorldWriter.h"
#include "content/writers/MeshWriter.h"
#include "content/writers/ModuleWriter.h"
#include "content/writers/Shapes.h"
#include "content/writers/SoundWriter.h"
#include "content/writers/XmlWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace content {
namespace {

// Reads a little-endian value; at + 3 must lie inside the bytes. The top byte is widened to
// unsigned first, since 0x80 or more shifted by 24 does not fit an int. The bytes 11 2B 00 00 give
// 0x2B11, which is 11025.
std::uint32_t U32At(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
// Little-endian as well; the bytes are promoted to int for the shift, hence the cast back.
std::uint16_t U16At(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }

TEST(MeshWriter, RoundTripsPartsMaterialsStripsAndComputedBox) {
    MeshFile mesh;
    MeshFilePart part;
    part.name = "shell";
    part.material = MakeMaterial(0.5f, 0.25f, 1, "ball.png", 0.5f);
    part.material.stencil = 1;
    // The box is never set here, so the values checked later must come from these vertices: the
    // second quad reaches x = -3 and y = 5, the first reaches z = 10.
    part.strips = {Quad({0, 0, 0}, {0, 0, 10}, {10, 0, 0}), Quad({0, 5, 0}, {0, 0, 2}, {-3, 0, 0})};
    mesh.parts.push_back(part);
    mesh.parts.push_back(MeshFilePart{});  // unnamed, untextured, no strips
    Bytes bytes = EncodeMesh(mesh);

    MeshFile back;
    ASSERT_TRUE(ReadMesh(bytes, back));
    ASSERT_EQ(back.parts.size(), 2u);
    EXPECT_EQ(back.parts[0].name, "shell");
    EXPECT_EQ(back.parts[0].material.texture, "ball.png");
    EXPECT_FLOAT_EQ(back.parts[0].material.diffuse.a, 0.5f);
    EXPECT_EQ(back.parts[0].material.stencil, 1);
    ASSERT_EQ(back.parts[0].strips.size(), 2u);
    EXPECT_EQ(back.parts[0].strips[1].size(), 4u);
    EXPECT_TRUE(back.parts[1].name.empty());
    EXPECT_FLOAT_EQ(back.box.min.x, -3);
    EXPECT_FLOAT_EQ(back.box.max.y, 5);
    EXPECT_FLOAT_EQ(back.box.max.z, 10);
    // name length counts the zero: 4 (count) + 4 (length) + "shell\0"
    EXPECT_EQ(U32At(bytes, 4), 6u);
    // The name starts at byte 8, after the two counts, so its five letters fill 8 to 12 and the
    // zero is at 13.
    EXPECT_EQ(bytes[8 + 5], 0);
    // A file that ends in the middle of its last value must be refused, not read as far as it
    // goes.
    Bytes cut(bytes.begin(), bytes.end() - 3);
    EXPECT_FALSE(ReadMesh(cut, back));
}

// A world with one of each thing the format treats differently: a marker with and without a
// material, a light of another type between two ordinary ones, and parts spread over two child
// nodes while the root has none.
WorldFile SampleWorld() {
    WorldFile world;
    world.markers = {MakeMarker("START1-1", {1, 2, 3}, {0, 90, 0}),
                     MakeMarker("FLAG", {4, 5, 6}, {10, 20, 30}, MakeMaterial(1, 0, 0, "flag.png"))};
    world.paths = {{"CAMERALOCUS", {{0, 7, 0}, {100, 7, 50}, {200, 7, 0}}}};
    WorldLight odd;
    odd.type = 2;
    world.lights = {WorldLight{}, odd, WorldLight{0, {1, 1, 1}, {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1}}};
    world.fog = {0.1f, 0.2f, 0.3f};
    world.ambient = {0.4f, 0.5f, 0.6f};
    WorldNode a, b;
    a.parts.push_back(MakePart("floor", MakeMaterial(1, 1, 1, "pinkchecker.bmp"), {Quad({0, 0, 0}, {0, 0, 100}, {100, 0, 0})}));
    b.parts.push_back(MakePart("N:GOAL", MakeMaterial(1, 1, 0), {Quad({0, 10, 200}, {0, 0, 20}, {20, 0, 0})}));
    b.parts.push_back(MakePart("E:LIMIT", Material{}, BoxShape({-10, -500, -10}, {10, -490, 10})));
    world.root.children = {a, b};
    return world;
}

TEST(MeshWorldWriter, RoundTripsMarkersPathsLightsColoursAndTree) {
    WorldFile world = SampleWorld();
    WorldFile back;
    ASSERT_TRUE(ReadMeshWorld(EncodeMeshWorld(world), back));
    ASSERT_EQ(back.markers.size(), 2u);
    EXPECT_EQ(back.markers[0].name, "START1-1");
    EXPECT_FALSE(back.markers[0].hasMaterial);
    EXPECT_FLOAT_EQ(back.markers[1].rotation.y, 20);
    EXPECT_EQ(back.markers[1].material.texture, "flag.png");
    ASSERT_EQ(back.paths.size(), 1u);
    EXPECT_EQ(back.paths[0].points.size(), 3u);
    // A light of another type is its type word alone; the next light must still read correctly.
    ASSERT_EQ(back.lights.size(), 3u);
    EXPECT_EQ(back.lights[1].type, 2);
    EXPECT_FLOAT_EQ(back.lights[2].diffuse.g, 0.5f);
    EXPECT_FLOAT_EQ(back.fog.z, 0.3f);
    EXPECT_FLOAT_EQ(back.ambient.x, 0.4f);
    ASSERT_EQ(back.root.children.size(), 2u);
    // One quad in the first child, one in the second, and a box of six sides with four vertices
    // each: 32 in all, in one array shared by the whole tree.
    EXPECT_EQ(back.rawVertices.size(), 4u + 4u + 6u * 4u);

    // Each strip refers to the vertices that were written for it, and boxes enclose them.
    const WorldNode& b = back.root.children[1];
    ASSERT_EQ(b.parts.size(), 2u);
    EXPECT_EQ(b.parts[0].name, "N:GOAL");
    // The strip holds only a triangle count and the index of its first vertex in the shared array.
    // Four vertices make two triangles, and the vertex found there must have the goal's height of
    // 10.
    const WorldStripRef& goal = b.parts[0].rawStrips.at(0);
    EXPECT_EQ(goal.triangles, 2);
    EXPECT_FLOAT_EQ(back.rawVertices[goal.first].y, 10);
    // The node's box must cover both its parts: the lowest point comes from E:LIMIT, the farthest
    // z from the goal, 200 + 20.
    EXPECT_FLOAT_EQ(b.box.min.y, -500);
    EXPECT_FLOAT_EQ(b.box.max.z, 220);
    // The root has no parts, so its box can only come from its children: -10 from the second and
    // 100 from the first. The first child's own box stays flat at 0, untouched by its sibling.
    EXPECT_FLOAT_EQ(back.root.box.min.x, -10);
    EXPECT_FLOAT_EQ(back.root.box.max.x, 100);
    EXPECT_FLOAT_EQ(back.root.children[0].box.max.y, 0);
}

TEST(MeshWorldWriter, EmptyWorldAndRawStripsKeepTheirIndices) {
    WorldFile empty;
    // Even an empty root node is written with its box and two zero counts, which brings the whole
    // to 72 bytes.
    Bytes bytes = EncodeMeshWorld(empty);
    // markers, paths, lights, fog, ambient, vertex count, box, child count, part count
    EXPECT_EQ(bytes.size(), 4u + 4 + 4 + 12 + 12 + 4 + 24 + 4 + 4);

    WorldFile world;
    world.rawVertices = Quad({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    WorldPart part = MakePart("shared", Material{}, {Quad({5, 0, 0}, {0, 0, 1}, {1, 0, 0})});
    // Each pair is a triangle count and a first vertex, so {1, 1} is one triangle over raw
    // vertices 1 to 3. These indices must come back unchanged, which works only if the four raw
    // vertices are written ahead of the part's own; that is why its strip starts at 4. In the list
    // of strips, though, the part's own comes first.
    part.rawStrips = {{2, 0}, {1, 1}};
    world.root.parts.push_back(part);
    WorldFile back;
    ASSERT_TRUE(ReadMeshWorld(EncodeMeshWorld(world), back));
    const auto& strips = back.root.parts.at(0).rawStrips;
    ASSERT_EQ(strips.size(), 3u);
    EXPECT_EQ(strips[0].first, 4);  // the part's own strip follows the raw vertices
    EXPECT_EQ(strips[1].first, 0);
    EXPECT_EQ(strips[2].first, 1);
}

TEST(CollisionWriter, RoundTripsGroupsNamesAndTriangles) {
    CollisionNode root;
    CollisionNode leaf;
    leaf.parts.push_back({"N:GOAL", {{Vec3{0, 0, 0}, Vec3{0, 0, 1}, Vec3{1, 0, 0}}}});
    leaf.parts.push_back({"", {{Vec3{0, -5, 0}, Vec3{0, -5, 1}, Vec3{1, -5, 0}}}});
    // The second child is empty and must still be written, or the number of children would change.
    // The root has no parts either, so the -5 in its box has to come up from the leaf.
    root.children = {leaf, CollisionNode{}};
    Bytes bytes = EncodeMeshCollision(root);
    CollisionNode back;
    ASSERT_TRUE(ReadMeshCollision(bytes, back));
    ASSERT_EQ(back.children.size(), 2u);
    ASSERT_EQ(back.children[0].parts.size(), 2u);
    EXPECT_EQ(back.children[0].parts[0].name, "N:GOAL");
    EXPECT_TRUE(back.children[0].parts[1].name.empty());
    EXPECT_FLOAT_EQ(back.children[0].parts[1].triangles[0][2].x, 1);
    EXPECT_FLOAT_EQ(back.box.min.y, -5);
    EXPECT_TRUE(back.children[1].parts.empty());
}

TEST(Shapes, FacesPointOutwardAndNormalsAgree) {
    struct Case {
        const char* name;
        Strips strips;
        Vec3 centre;
    } cases[] = {
        {"box", BoxShape({-1, -2, -3}, {4, 5, 6}), {1.5f, 1.5f, 1.5f}},
        {"cylinder", CylinderShape({0, 0, 0}, 10, 10, 20, 12), {0, 10, 0}},
        {"cone", CylinderShape({0, 0, 0}, 10, 4, 20, 7), {0, 10, 0}},
        {"sphere", SphereShape({0, 0, 0}, {10, 10, 10}, 6, 8), {0, 0, 0}},
        {"placed box", Placed(BoxShape({-1, -1, -1}, {1, 1, 1}), {{30, 45, 60}, {100, 0, 0}}), {100, 0, 0}},
    };
    // Each shape is convex and its centre lies inside, so a face points outward exactly when its
    // normal has a positive dot product with the way from the centre to the middle of the face.
    // For the box the centre is halfway between its corners, as (-1 + 4) / 2 = 1.5.
    for (const Case& c : cases) {
        for (const Strip& strip : c.strips)
            for (const auto& t : StripTriangles(strip)) {
                Vec3 a = t[0].Position(), b = t[1].Position(), d = t[2].Position();
                Vec3 n = Cross(b - a, d - a);
                // A triangle without area, such as one that joins parts of a strip, has no
                // direction to test.
                if (Dot(n, n) < 1e-6f) continue;
                Vec3 mid = (a + b + d) * (1.0f / 3);
                EXPECT_GT(Dot(n, mid - c.centre), 0) << c.name;
                // The stored normal may lean away from the face for smooth shading, so it only has
                // to be on the same side, with a little room for rounding.
                EXPECT_GT(Dot(Vec3{t[0].nx, t[0].ny, t[0].nz}, n), -1e-3f) << c.name;
            }
    }
    // A floor seen from above faces up.
    Strip floor = Quad({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    // In a strip each second triangle runs the other way round, so this one faces up only if
    // StripTriangles turns it back.
    auto t = StripTriangles(floor)[1];
    EXPECT_GT(Cross(t[1].Position() - t[0].Position(), t[2].Position() - t[0].Position()).y, 0);
}

TEST(FontWriter, GlyphRecordsArePacked33BytesAndRoundTrip) {
    FontFile font;
    font.pageCount = 1;
    font.glyphs = {{32, 0, 0, 0, 0, 20, 7, 0, 0}, {'A', 0, 3, 4, 12, 20, 13, 1, 0}};
    Bytes bytes = EncodeFontDescription(font);
    // Padding a record to four-byte alignment would make it 36 bytes and move the second one,
    // whose character must be at 8 + 33 = 41.
    EXPECT_EQ(bytes.size(), 8u + 2 * 33);
    EXPECT_EQ(bytes[8 + 33], 'A');
    FontFile back;
    ASSERT_TRUE(ReadFontDescription(bytes, back));
    ASSERT_EQ(back.glyphs.size(), 2u);
    EXPECT_EQ(back.glyphs[0].advance, 7);
    EXPECT_FLOAT_EQ(back.glyphs[1].width, 12);
    EXPECT_EQ(back.glyphs[1].xOffset, 1);
}

TEST(ImageWriter, PngKeepsPixelsWithAndWithoutAlpha) {
    // The fill colour has red in its top byte and alpha in its lowest: 0x10, 0x20, 0x30, 0x40.
    // At() gives the channels in the same order, so index 2 is 0x30 and index 3 is alpha.
    Image image(4, 2, 0x10203040);
    image.At(3, 1)[0] = 200;
    image.At(0, 0)[3] = 0;
    Image back;
    ASSERT_TRUE(ReadPng(EncodePng(image, true), back));
    EXPECT_EQ(back.width, 4);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.At(3, 1)[0], 200);
    EXPECT_EQ(back.At(0, 0)[3], 0);
    ASSERT_TRUE(ReadPng(EncodePng(image, false), back));
    EXPECT_EQ(back.At(0, 0)[3], 255);  // no alpha channel stored
    EXPECT_EQ(back.At(1, 1)[2], 0x30);
}

TEST(ImageWriter, BmpAndJpegHeaders) {
    Image image(3, 2, 0xff000080);
    Bytes bmp = EncodeBmp(image);
    EXPECT_EQ(bmp[0], 'B');
    // Offset 10 holds where the pixels start, after headers of 14 and 40 bytes; offset 28 holds
    // the bits per pixel. A row of three pixels takes 9 bytes and is padded to 12.
    EXPECT_EQ(U32At(bmp, 10), 54u);
    EXPECT_EQ(U16At(bmp, 28), 24);
    EXPECT_EQ(bmp.size(), 54u + 2 * 12);  // rows padded to four bytes
    EXPECT_EQ(bmp[54 + 2], 0xff);          // stored blue, green, red
    Bytes jpeg = EncodeJpeg(image);
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xff);
    EXPECT_EQ(jpeg[1], 0xd8);
}

TEST(SoundWriter, WavHasTheCanonicalLayout) {
    struct Case {
        int channels, bits;
    } cases[] = {{1, 8}, {1, 16}, {2, 16}, {2, 8}};
    for (const Case& c : cases) {
        SoundData sound;
        sound.channels = c.channels;
        sound.rate = 11025;
        // Ten frames with the channels interleaved, so the -1 set next is the first value in the
        // data whatever the channel count.
        sound.samples = std::vector<float>(10 * c.channels, 0.5f);
        sound.samples[0] = -1;
        Bytes wav = EncodeWav(sound, c.bits);
        EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
        EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVE", 4), 0);
        // Format 1 is plain PCM. With two channels of 16 bits a frame takes 4 bytes, so the data
        // is 40 bytes long and the file 84.
        EXPECT_EQ(U16At(wav, 20), 1);
        EXPECT_EQ(U16At(wav, 22), c.channels);
        EXPECT_EQ(U32At(wav, 24), 11025u);
        EXPECT_EQ(U16At(wav, 32), c.channels * c.bits / 8);
        EXPECT_EQ(U16At(wav, 34), c.bits);
        EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
        EXPECT_EQ(U32At(wav, 40), 10u * c.channels * c.bits / 8);
        EXPECT_EQ(wav.size(), 44u + U32At(wav, 40));
        // The scale is the same on both sides of zero, 127 or 32767, so -1 becomes 128 - 127 = 1
        // or -32767 and the very lowest code is not used.
        if (c.bits == 8)
            EXPECT_EQ(wav[44], 1);  // unsigned: -1 maps to the bottom
        else
            EXPECT_EQ(static_cast<std::int16_t>(U16At(wav, 44)), -32767);
    }
}

TEST(SoundWriter, OggIsAVorbisStreamAndDeterministic) {
    SoundData sound;
    sound.rate = 22050;
    for (int i = 0; i < 5000; ++i) sound.samples.push_back(((i / 20) % 2) ? 0.3f : -0.3f);
    Bytes a = EncodeOgg(sound), b = EncodeOgg(sound);
    ASSERT_GT(a.size(), 100u);
    EXPECT_EQ(std::memcmp(a.data(), "OggS", 4), 0);
    // A page header of 27 bytes, one segment length and the packet's type byte come before the
    // word.
    EXPECT_EQ(std::memcmp(a.data() + 29, "vorbis", 6), 0);
    // The stream's serial number has to be fixed for this; a random one would make each build
    // differ.
    EXPECT_EQ(a, b);
    EXPECT_TRUE(EncodeOgg(SoundData{}).size() > 0);  // an empty sound still makes a valid stream
}

// A square wave rings past its own peak once coded; the stream made for a peak decodes to it.
TEST(SoundWriter, OggMadeForAPeakDecodesToThatPeak) {
    SoundData sound;
    sound.rate = 22050;
    for (int i = 0; i < 22050; ++i) sound.samples.push_back(((i / 20) % 2) ? 0.5f : -0.5f);
    // Shows that the overshoot is real: a wave of 0.5 comes back above 0.52. Without it the next
    // check would prove nothing, as plain encoding could pass it too.
    EXPECT_GT(OggPeak(EncodeOgg(sound, 0.3f)), 0.52f);
    EXPECT_NEAR(OggPeak(EncodeOggAtPeak(sound, 0.3f, 0.5f)), 0.5f, 0.005f);
    EXPECT_EQ(OggPeak(EncodeOggAtPeak(SoundData{}, 0.3f, 0.5f)), 0.0f);  // silence stays silent
    // Bytes that are not a stream give 0 like silence, so the peak alone cannot tell the two
    // apart.
    EXPECT_EQ(OggPeak(Bytes{'n', 'o', 't', ' ', 'o', 'g', 'g'}), 0.0f);
}

TEST(ModuleWriter, LayoutOfHeaderPatternsAndSamples) {
    ModFile module;
    module.title = "test";
    ModSample s;
    s.name = "square";
    s.data = std::vector<std::int8_t>(64, 40);
    s.loopStart = 0;
    s.loopLength = 64;
    module.samples.push_back(s);
    module.patterns.resize(2);
    module.patterns[1].cells[0][2] = {ModPeriod(12), 1, kModSetSpeed, 6};
    module.orders = {0, 1, 1};
    Bytes bytes = EncodeMod(module);
    // The header is the title (20), 31 sample records of 30, the song length and a byte after it,
    // 128 orders and the four-letter tag: 1084. A pattern is 64 rows of 4 channels with 4 bytes
    // each.
    ASSERT_EQ(bytes.size(), 1084u + 2 * 1024 + 64);
    EXPECT_EQ(std::memcmp(bytes.data() + 1080, "M.K.", 4), 0);
    EXPECT_EQ(bytes[950], 3);                  // song length
    EXPECT_EQ(bytes[20 + 22], 0);              // sample length in words, big-endian
    EXPECT_EQ(bytes[20 + 23], 32);
    EXPECT_EQ(bytes[20 + 29], 32);             // loop length in words
    EXPECT_EQ(bytes[20 + 30 + 29], 1);         // unused slot: loop length 1
    std::size_t cell = 1084 + 1024 + 2 * 4;    // pattern 1, row 0, channel 2
    // The period's twelve bits are split over two bytes: 428 is 0x1AC, so 1 sits in the low half
    // of the first and 0xAC fills the second. The third byte pairs the sample's low four bits with
    // the effect, here sample 1 and effect 0xF.
    EXPECT_EQ(((bytes[cell] & 0x0f) << 8) | bytes[cell + 1], 428);
    EXPECT_EQ(bytes[cell + 2], 0x1f);
    EXPECT_EQ(bytes[cell + 3], 6);
}

TEST(XmlWriter, TopLevelElementsOnly) {
    std::string jukebox = EncodeJukebox({{"Main Theme", 0}, {"Goal!", 26}});
    // The number is written in upper-case hexadecimal without a prefix: 26 becomes 1A.
    EXPECT_EQ(jukebox, "<SONG><NAME>Main Theme</NAME><HEX>0</HEX></SONG>\n<SONG><NAME>Goal!</NAME><HEX>1A</HEX></SONG>\n");
    // Whole numbers must come out without a decimal point, while 28.5 keeps its fraction.
    std::string race = EncodeRaceData({{"BEGINNERRACE", 60, 20, 22, 28.5f, 34, 42}});
    EXPECT_EQ(race,
              "<BEGINNERRACE><TIME>60</TIME><PAR>20</PAR><WEASEL>22</WEASEL><GOLD>28.5</GOLD>"
              "<SILVER>34</SILVER><BRONZE>42</BRONZE></BEGINNERRACE>\n");
    EXPECT_EQ(race.find("<?"), std::string::npos);
}

TEST(GameFileWriter, HighScoreTournamentAndCacheLayouts) {
    // A record is a four-byte score and a name field of 256 bytes. The second name has 300
    // letters, so at most 255 can be kept before the zero.
    Bytes scores = EncodeHighScores({{70045, "R. MOSSEL"}, {18, std::string(300, 'x')}});
    ASSERT_EQ(scores.size(), 2u * 260);
    EXPECT_EQ(U32At(scores, 0), 70045u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&scores[4])), "R. MOSSEL");
    EXPECT_EQ(scores[260 + 4 + 255], 0);  // an over-long name stays terminated inside its field

    TournamentSave save;
    save.raceIndex = 3;
    save.raceStartTime[1] = 111;
    save.raceStartScore[15] = 222;
    save.mirrorMode = true;
    save.difficulty = 2;
    save.brokenBalls = 4;
    Bytes bytes = EncodeTournamentSave(save);
    // The fields are packed without padding: the times start at 4 and the scores at 64, so score
    // 15 is at 64 + 60 = 124. The mirror flag takes a single byte at 134, which puts the
    // difficulty at the odd offset 135.
    ASSERT_EQ(bytes.size(), 151u);
    EXPECT_EQ(U32At(bytes, 0), 3u);
    EXPECT_EQ(U32At(bytes, 8), 111u);
    EXPECT_EQ(U32At(bytes, 124), 222u);
    EXPECT_EQ(bytes[134], 1);
    EXPECT_EQ(U32At(bytes, 135), 2u);
    EXPECT_EQ(U32At(bytes, 147), 4u);

    VertexCacheFile cache;
    cache.vertices.resize(3);
    cache.indices = {0, 1, 2};
    cache.attributes = {7};
    Bytes cached = EncodeVertexCache(cache);
    // Twelve bytes of header, 32 for each vertex, the index count, two for each index and four for
    // each attribute: 122. No count stands before the attributes; the 7 follows directly after the
    // indices.
    ASSERT_EQ(cached.size(), 12u + 3 * 32 + 4 + 6 + 4);
    EXPECT_EQ(U32At(cached, 0), 0xBEEFu);
    float version;
    std::memcpy(&version, &cached[4], 4);
    EXPECT_EQ(version, 2.17f);
    EXPECT_EQ(U32At(cached, 12 + 96), 3u);
    EXPECT_EQ(U32At(cached, 12 + 96 + 4 + 6), 7u);
}

// Reads back positions and faces by the importer's rules: (x, y, z) in the file is (x, z, y) in the
// game, and a face "A: p B: q C: r" is the triangle (p, r, q).
TEST(AseWriter, ImporterRulesGiveBackTheTriangles) {
    AseFile ase;
    ase.materials = {MakeMaterial(1, 0.5f, 0, "wood.png", 0.7f)};
    AsePart part;
    part.triangles = StripTriangles(Quad({1, 2, 3}, {0, 0, 10}, {10, 0, 0}));
    ase.parts = {part};
    std::string text = EncodeAse(ase);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");  // the import stops at the trailing empty line
    EXPECT_EQ(text.find("\r\n\r\n"), text.size() - 4);  // and at no earlier one
    EXPECT_NE(text.find("*BITMAP \"wood.png\""), std::string::npos);
    // The file stores transparency, the opposite of alpha: 1 - 0.7.
    EXPECT_NE(text.find("*MATERIAL_TRANSPARENCY 0.3000"), std::string::npos);

    std::vector<Vec3> positions;
    std::vector<std::array<int, 3>> faces;
    std::istringstream lines(text);
    std::string line;
    // Splitting at the carriage return leaves the newline at the start of the next line, where >>
    // skips it as white space.
    while (std::getline(lines, line, '\r')) {
        std::istringstream tokens(line);
        std::string key;
        tokens >> key;
        if (key == "*MESH_VERTEX") {
            int i;
            float x, y, z;
            tokens >> i >> x >> y >> z;
            // Grows to fit the highest index seen and never shrinks, so vertices may come in any
            // order.
            positions.resize(std::max<std::size_t>(positions.size(), i + 1));
            positions[i] = {x, z, y};
        } else if (key == "*MESH_FACE") {
            std::string f, a, b, c;
            int p, q, r;
            tokens >> f >> a >> p >> b >> q >> c >> r;
            // Swapping two axes mirrors the shape and turns each triangle inside out; swapping its
            // last two corners turns it back.
            faces.push_back({p, r, q});
        }
    }
    // Must stop the test on a mismatch, since the loop uses one count to index both lists. Corners
    // are compared by position, so the writer is free to share vertices or repeat them, but the
    // order of triangles and corners has to stay.
    ASSERT_EQ(faces.size(), part.triangles.size());
    for (std::size_t f = 0; f < faces.size(); ++f)
        for (int k = 0; k < 3; ++k) {
            Vec3 want = part.triangles[f][k].Position(), got = positions[faces[f][k]];
            EXPECT_NEAR(got.x, want.x, 1e-3f);
            EXPECT_NEAR(got.y, want.y, 1e-3f);
            EXPECT_NEAR(got.z, want.z, 1e-3f);
        }
}

}  // namespace
}  // namespace content
