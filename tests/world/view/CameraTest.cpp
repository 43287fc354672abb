/*
 * Checks the position, axes and view matrix a camera derives from its target, once placed by
 * direction and distance and once by position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "world/view/Camera.h"

TEST(Camera, SetDirectionPlacesTheCameraAndItsAxes)
{
    Camera camera;
    camera.SetTarget(0.0f, 0.0f, 0.0f);
    // The direction has length 2, yet the camera must land 100 away, so it has to be normalised
    // first.
    camera.SetDirection(Vector(0.0f, 0.0f, -2.0f), 100.0f);
    EXPECT_EQ(camera.position, Vector(0.0f, 0.0f, -100.0f));
    EXPECT_EQ(camera.back, Vector(0.0f, 0.0f, -1.0f));
    EXPECT_NEAR(camera.right.x, 1.0f, 1e-6f);
    EXPECT_NEAR(camera.right.y, 0.0f, 1e-6f);
    EXPECT_NEAR(camera.up.y, 1.0f, 1e-6f);
    // A point in front of the camera lies at positive view depth.
    EXPECT_NEAR(camera.view.At(4, 3), 100.0f, 1e-4f);
}

TEST(Camera, LookingStraightDownStaysFinite)
{
    Camera camera;
    camera.SetTarget(5.0f, 0.0f, 5.0f);
    // Straight above the target, back is parallel to the vertical, and a cross product of the two
    // has no length to normalise.
    camera.SetPosition(5.0f, 300.0f, 5.0f);
    for (float f : camera.view.m) EXPECT_TRUE(std::isfinite(f));
    EXPECT_NEAR(camera.right.Length(), 1.0f, 1e-5f);
    EXPECT_EQ(camera.back, Vector(0.0f, 1.0f, 0.0f));
}
