/*
 * Loads pictures from disk through Graphics and checks sharing, folder search, mip chains and
 * failed loads. A shared load first looks for a listed texture of the same name and counts a
 * reference, while an unshared load creates a separate entry. Release undoes one reference, and
 * the last one takes the texture off the list and frees its device texture. The backend can be
 * told to refuse textures, and message boxes are recorded so that reported errors can be compared.
 */
#include "GraphicsFixture.h"

#include "engine/graphics/Texture.h"

using platform::PixelFormat;
using platform::RecordedKind;

TEST_F(GraphicsFixture, SharedLoadsFindTheSameTextureRegardlessOfCase) {
    WritePicture("textures/ball.png", 8, 4, true);
    Start();
    Texture* first = graphics->LoadTexture("ball.png", true);
    // Names are matched without regard to case, so this load adds a reference to the listed
    // texture instead of creating a second one.
    Texture* second = graphics->LoadTexture("Ball.PNG", true);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->referenceCount, 2);
    EXPECT_EQ(graphics->textures.Count(), 1);
    EXPECT_EQ(first->width, 8);
    EXPECT_EQ(first->height, 4);
    EXPECT_TRUE(first->alpha);
    EXPECT_FALSE(first->ownMipChain);
    ASSERT_NE(first->deviceTexture, nullptr);

    // With sharing off, a second texture appears on the list under the same name, with its own
    // reference to release.
    Texture* separate = graphics->LoadTexture("ball.png", false);
    EXPECT_NE(separate, first);
    EXPECT_EQ(graphics->textures.Count(), 2);
    separate->Release();

    // The first release just lowers the count from 2 to 1, so the texture must still be listed;
    // the second removes it.
    first->Release();
    EXPECT_EQ(graphics->textures.Count(), 1);
    second->Release();
    EXPECT_EQ(graphics->textures.Count(), 0);
    EXPECT_EQ(backend->liveTextures, 0);
}

TEST_F(GraphicsFixture, PicturesWithoutAlphaLoadOpaque) {
    WritePicture("textures/floor.png", 16, 16, false);
    Start();
    Texture* texture = graphics->LoadTexture("floor.png", true);
    EXPECT_FALSE(texture->alpha);
    uint32_t w, h;
    PixelFormat format;
    // The missing alpha also decides the device format: the surface gets the layout whose top byte
    // carries no alpha.
    ASSERT_TRUE(texture->deviceTexture->LevelDesc(0, w, h, format));
    EXPECT_EQ(format, PixelFormat::X8R8G8B8);
    texture->Release();
}

TEST_F(GraphicsFixture, TheFolderSearchPrefersTheCommandLineFolderThenTexturesThenTheName) {
    // Three files of the same name that differ in size show which one was taken.
    WritePicture("mods/pic.png", 2, 2, false);
    WritePicture("textures/pic.png", 4, 4, false);
    WritePicture("pic.png", 8, 8, false);
    WritePicture("only.png", 8, 8, false);
    Start();
    // No folder has been set yet, so the search starts at textures. Sharing is off throughout so
    // that each call goes through the folders rather than finding the pic.png already loaded.
    Texture* fromTextures = graphics->LoadTexture("pic.png", false);
    EXPECT_EQ(fromTextures->width, 4);
    graphics->SetTextureFolder("mods");
    Texture* fromMods = graphics->LoadTexture("pic.png", false);
    EXPECT_EQ(fromMods->width, 2);
    // This file exists in neither mods nor textures, which makes the search fall through to the
    // bare name.
    Texture* fromCurrent = graphics->LoadTexture("only.png", false);
    EXPECT_EQ(fromCurrent->width, 8);
    fromTextures->Release();
    fromMods->Release();
    fromCurrent->Release();
}

TEST_F(GraphicsFixture, HandMadeMipChainsEndAtTheFirstGap) {
    WritePicture("textures/tile.png", 16, 16, false);
    WritePicture("textures/tile-mip1.png", 8, 8, false, 0x00ff00ffu);
    WritePicture("textures/tile-mip2.png", 4, 4, false, 0x0000ffffu);
    WritePicture("textures/gap.png", 16, 16, false);
    WritePicture("textures/gap-mip1.png", 8, 8, false);
    WritePicture("textures/gap-mip3.png", 2, 2, false);
    Start();
    Texture* tile = graphics->LoadTexture("tile.png", true);
    EXPECT_TRUE(tile->ownMipChain);
    ASSERT_NE(tile->deviceTexture, nullptr);
    // The chain has just the levels that have files: 16, 8 and 4. Smaller levels down to 1 x 1 are
    // not made up.
    EXPECT_EQ(tile->deviceTexture->LevelCount(), 3u);
    // Level 1 holds the first mip file's picture.
    platform::LockedRect level;
    ASSERT_EQ(tile->deviceTexture->Lock(1, level), platform::RenderResult::Ok);
    // The colour was given as 0x00ff00ff with its alpha in the lowest byte and is read back with
    // alpha in the highest, so both numbers mean the same green.
    EXPECT_EQ(*static_cast<uint32_t*>(level.bits), 0xff00ff00u);
    tile->deviceTexture->Unlock(1);

    Texture* gap = graphics->LoadTexture("gap.png", true);
    EXPECT_TRUE(gap->ownMipChain);
    // The mip2 file is missing, so the search stops there and the existing mip3 file is ignored:
    // the base and one mip make two levels.
    EXPECT_EQ(gap->deviceTexture->LevelCount(), 2u);

    // Drawing a chained texture turns mip filtering on; a plain one leaves it off.
    Material material;
    material.texture = tile;
    graphics->SetMaterial(material);
    EXPECT_EQ(backend->state.stageStates[0][uint32_t(platform::TextureStageState::MipFilter)],
              uint32_t(platform::TextureFilter::Linear));
    tile->Release();
    gap->Release();
    EXPECT_EQ(backend->liveTextures, 0);
}

TEST_F(GraphicsFixture, AMipNameCutsAtTheFirstDot) {
    WritePicture("textures/a.b.png", 8, 8, false);
    WritePicture("textures/a-mip1.b.png", 4, 4, false);
    Start();
    // The suffix goes in front of the first dot, not the extension: a.b.png leads to a-mip1.b.png.
    Texture* texture = graphics->LoadTexture("a.b.png", true);
    EXPECT_TRUE(texture->ownMipChain);
    EXPECT_EQ(texture->deviceTexture->LevelCount(), 2u);
    texture->Release();
}

TEST_F(GraphicsFixture, ALoadIsRetriedOnceThenReported) {
    WritePicture("textures/ball.png", 8, 8, true);
    Start();
    // One refusal is used up by the first attempt, and the second succeeds without a message box.
    backend->config.failCreateTexture = 1;
    Texture* retried = graphics->LoadTexture("ball.png", false);
    EXPECT_NE(retried->deviceTexture, nullptr);
    EXPECT_TRUE(Boxes().empty());
    retried->Release();

    // Two refusals defeat both attempts, and the failure is reported once, not per attempt.
    backend->config.failCreateTexture = 2;
    Texture* failed = graphics->LoadTexture("ball.png", true);
    EXPECT_EQ(failed->deviceTexture, nullptr);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].first, "TEXTURE LOAD FAILED!");
    EXPECT_EQ(Boxes()[0].second, "ball.png");
    // It stays listed under its name, can be shared and draws untextured.
    EXPECT_EQ(failed->referenceCount, 1);
    EXPECT_EQ(failed->width, 0);
    // A shared load finds the failed texture by name and raises its count to 2 without a new
    // attempt, which is why two releases follow.
    EXPECT_EQ(graphics->LoadTexture("BALL.png", true), failed);
    Material material;
    material.texture = failed;
    graphics->SetMaterial(material);
    EXPECT_EQ(backend->state.textures[0], nullptr);
    failed->Release();
    failed->Release();
    EXPECT_EQ(graphics->textures.Count(), 0);
}

TEST_F(GraphicsFixture, MissingAndBrokenFilesFailTheLoad) {
    std::filesystem::create_directories("textures");
    FILE* file = std::fopen("textures/broken.png", "wb");
    // The file starts with the genuine PNG signature, so the load has to fail in the decoding that
    // follows rather than on the first bytes.
    std::fputs("\x89PNG\r\n\x1a\n not really", file);
    std::fclose(file);
    Start();
    Texture* missing = graphics->LoadTexture("nothere.png", true);
    Texture* broken = graphics->LoadTexture("broken.png", true);
    EXPECT_EQ(missing->deviceTexture, nullptr);
    EXPECT_EQ(broken->deviceTexture, nullptr);
    // Each failed load reports separately, in the order of the calls.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].second, "nothere.png");
    missing->Release();
    broken->Release();
}
