// The generator's rule that the race camera sees a ball put back on each safe spot: a raised
// sign or a solid piece between them is reported, by name; what is drawn over the balls, is not
// drawn, or stands on the far side of the ball is not.

#include "content/generator/MeshKit.h"
#include "content/generator/SafeSpotView.h"
#include "content/generator/levels/LevelKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace content {
namespace {

// A safe spot at the origin on a floor that runs toward +z, as a race course's first leg does;
// the camera looks on from -z and +x, above.
WorldFile Level(const std::vector<PartSpec>& pieces, const std::vector<WorldMarker>& markers = {}) {
    WorldFile level = ObjectWorldOf(pieces, markers);
    level.markers.push_back(MakeMarker("SAFESPOT1", {0, 0, 0}));
    level.paths.push_back({"CAMERALOCUS", {{0, 0, -400}, {0, 0, 400}}});
    return level;
}

// A post 80 wide and 300 high standing at (x, z).
PartSpec Post(const std::string& name, const Material& material, float x, float z) {
    return {name, material, BoxShape({x - 40, 0, z - 40}, {x + 40, 300, z + 40})};
}

TEST(SafeSpotView, APieceOrASignBetweenTheCameraAndTheBallHidesItOthersDoNot) {
    const WorldFile sign = PopupSignWorld();
    const Material wood = Col(0.5f, 0.3f, 0.1f);
    const Material unseen = Col(1, 1, 1, 0);
    const struct {
        const char* what;
        std::vector<PartSpec> pieces;
        std::vector<WorldMarker> markers;
        const char* hider;  // named in the report, or null when the spot is seen
    } cases[] = {
        {"an open floor", {}, {}, nullptr},
        {"a post on the camera's line", {Post("column", wood, 100, -100)}, {}, "the piece \"column\""},
        {"the same post ahead of the ball", {Post("column", wood, -100, 100)}, {}, nullptr},
        {"a post drawn over the balls", {Post("O:glass", wood, 100, -100)}, {}, nullptr},
        {"a translucent post", {Post("T:glass", wood, 100, -100)}, {}, nullptr},
        {"a post that is not drawn", {Post("rail", unseen, 100, -100)}, {}, nullptr},
        {"a sign on the camera's line", {}, {MakeMarker("SIGN", {110, 0, -110}, {0, 45, 0})}, "the sign SIGN"},
        {"a sign beside the way on the far side", {}, {MakeMarker("SIGN", {-155, 0, -60})}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> hidden = HiddenSafeSpots(Level(c.pieces, c.markers), sign);
        if (!c.hider) {
            EXPECT_TRUE(hidden.empty()) << hidden.front();
            continue;
        }
        ASSERT_EQ(hidden.size(), 1u);
        EXPECT_EQ(hidden[0].rfind("SAFESPOT1 at 0, 0, 0 is hidden from the race camera by ", 0), 0u) << hidden[0];
        EXPECT_NE(hidden[0].find(c.hider), std::string::npos) << hidden[0];
    }
}

// The camera looks on from the right of a +z leg and from the left of a -x leg: a sign beside
// the way stands on the other side.
TEST(SafeSpotView, SignsGoOnTheSideAwayFromTheCamera) {
    Course course(RaceLook(1));
    course.Flat(400);
    EXPECT_EQ(AwayFromCamera(course), -1.0f) << "+z: Side() is +x, toward the camera";
    course.Turn('X');
    EXPECT_EQ(AwayFromCamera(course), 1.0f) << "-x: Side() is +z, away from the camera";
}

}  // namespace
}  // namespace content
