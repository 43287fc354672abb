#pragma once

#include "engine/core/String.h"
#include "platform/render/RenderDevice.h"

#include <memory>
#include <string>

class Graphics;

// One picture file as a device texture, kept with a reference count in the Graphics texture
// list (Graphics::LoadTexture shares or loads). The holders release it.
class Texture {
public:
    // Loads the file (see Texture.cpp for the folder search and the hand-made mip chain).
    Texture(Graphics* graphics, const char* name);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // One reference less; the last one removes the texture from the Graphics list and deletes it.
    void Release();

    // The picture file a new Texture of the name reads first (the folder search's choice).
    static std::string PicturePath(const Graphics* graphics, const char* name);

    // What draws: the loaded texture, or another texture's when game code points it there
    // (not owned through this pointer). Null when loading failed: drawing is then untextured.
    platform::DeviceTexture* deviceTexture = nullptr;
    std::unique_ptr<platform::DeviceTexture> ownedTexture;  // what this texture frees
    String name;
    Graphics* graphics;      // not owned
    int referenceCount = 1;
    int width = 0;           // level 0
    int height = 0;
    bool alpha = false;      // level 0 has an alpha format
    bool ownMipChain = false;
    bool pointFilter = false;
};
