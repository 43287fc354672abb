/*
 * Checks how tints and overrides change a material on its way to the device, and how the view
 * frustum culls spheres. The material tests compare a tinted copy with its source, then follow an
 * override and a tint through SetMaterial into the state the backend records. The frustum tests
 * set a view through Graphics and then query the frustum it holds. The world matrix moves those
 * planes too, so spheres are given in local coordinates.
 */
#include "GraphicsFixture.h"

#include "engine/graphics/Frustum.h"
#include "engine/graphics/Material.h"

TEST(MaterialTest, TintingMultipliesEveryColour) {
    Material material;
    material.SetDiffuse(Color(1, 0.5f, 1, 1));
    material.SetAmbient(Color(0.2f, 0.2f, 0.2f, 1));
    material.SetSpecular(Color(1, 1, 1, 0.8f));
    material.SetEmissive(Color(0, 0, 0, 1));
    material.desc.power = 20;
    material.stencil = true;
    EXPECT_FALSE(material.translucent);

    // Tinted returns a new object that the caller has to delete. Alphas are multiplied, not
    // replaced: specular 0.8 x 0.5 gives 0.4, and a diffuse alpha below 1 makes the copy
    // translucent.
    std::unique_ptr<Material> half(material.Tinted(Color(1, 1, 1, 0.5f)));
    EXPECT_FLOAT_EQ(half->desc.diffuse.a, 0.5f);
    EXPECT_FLOAT_EQ(half->desc.ambient.a, 0.5f);
    EXPECT_FLOAT_EQ(half->desc.specular.a, 0.4f);
    EXPECT_FLOAT_EQ(half->desc.emissive.a, 0.5f);
    EXPECT_FLOAT_EQ(half->desc.diffuse.g, 0.5f);
    EXPECT_TRUE(half->translucent);
    EXPECT_TRUE(half->stencil);
    EXPECT_FLOAT_EQ(half->desc.power, 20);

    material.translucent = true;  // set by a file reader
    std::unique_ptr<Material> white(material.Tinted(Color(1, 1, 1, 1)));
    EXPECT_FALSE(white->translucent);  // follows the diffuse alpha alone
    EXPECT_FLOAT_EQ(white->desc.specular.a, 0.8f);

    Material copy;
    copy = material;
    EXPECT_FLOAT_EQ(copy.desc.power, 20);
    EXPECT_TRUE(copy.translucent);
}

TEST_F(GraphicsFixture, SetMaterialAppliesTheOverrideAndTheTint) {
    Start();
    Material given, override;
    given.SetDiffuse(Color(1, 0, 0, 1));
    override.SetDiffuse(Color(0, 1, 0, 1));
    override.stencil = true;
    // Graphics holds a plain pointer to this local, and Defaults below clears it before the local
    // goes away.
    graphics->overrideMaterial = &override;
    graphics->SetTint(1, 1, 1, 0.25f);
    graphics->SetMaterial(given);
    EXPECT_FLOAT_EQ(backend->state.material.diffuse.g, 1.0f);
    EXPECT_FLOAT_EQ(backend->state.material.diffuse.a, 0.25f);
    EXPECT_FLOAT_EQ(graphics->currentMaterial.desc.diffuse.a, 0.25f);
    EXPECT_EQ(backend->LastRenderState(platform::RenderState::StencilRef), 1u);
    EXPECT_EQ(backend->LastRenderState(platform::RenderState::AlphaBlendEnable), 1u);
    graphics->Defaults();
    EXPECT_EQ(graphics->overrideMaterial, nullptr);
    EXPECT_FALSE(graphics->tint);
}

class FrustumTest : public GraphicsFixture {
protected:
    void LookAlongZ() {
        Start();
        float view[16];
        MatrixLookAtLH(view, Vector(0, 0, 0), Vector(0, 0, 1), Vector(0, 1, 0));
        graphics->SetView(view);
    }
};

TEST_F(FrustumTest, SpheresBehindAreCulledAndSpheresInFrontKept) {
    LookAlongZ();
    const Frustum& frustum = *graphics->frustum;
    // Spheres are judged by their reach, not their centre: z 8 with radius 1 starts at 7, beyond
    // the near plane, while z 3 ends at 4, short of it.
    struct Case {
        float x, y, z, radius;
        bool visible;
    } cases[] = {
        {0, 0, 100, 1, true},     // straight ahead
        {0, 0, -100, 1, false},   // behind the camera
        {0, 0, 8, 1, true},       // the near plane lies at about 5
        {0, 0, 3, 1, false},
        {0, 0, 6000, 1, false},   // past the far plane
        {400, 0, 100, 1, false},  // far to the right
        {45, 0, 100, 10, true},   // straddles the right plane
    };
    for (const Case& c : cases)
        EXPECT_EQ(frustum.IsSphereVisible(c.x, c.y, c.z, c.radius), c.visible) << c.x << " " << c.z;
}

TEST_F(FrustumTest, TheWorldTransformMovesThePlanes) {
    LookAlongZ();
    Matrix moved;
    moved.Translate(0, 0, -200);  // local z 100 lies 100 behind the camera
    // Local z 300 lands at 100 in front of the camera, so the same matrix that hides 100 brings
    // 300 into view.
    graphics->SetWorld(&moved);
    EXPECT_FALSE(graphics->frustum->IsSphereVisible(0, 0, 100, 1));
    EXPECT_TRUE(graphics->frustum->IsSphereVisible(0, 0, 300, 1));
}
