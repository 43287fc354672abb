#include "engine/graphics/Texture.h"

#include "engine/diag/DebugLog.h"
#include "engine/graphics/Graphics.h"
#include "platform/files/Files.h"
#include "platform/image/Image.h"
#include "platform/system/System.h"

#include <cstring>
#include <string>

using platform::DeviceTexture;
using platform::PixelFormat;
using platform::RenderResult;

namespace {

// Hand-made mip files "-mip1" to "-mip19" at most.
constexpr int kMaxMipFiles = 19;

struct ErrorName {
    RenderResult result;
    const char* name;
};

const ErrorName kErrorNames[] = {
    {RenderResult::NotAvailable, "D3DERR_NOTAVAILABLE"},
    {RenderResult::OutOfVideoMemory, "D3DERR_OUTOFVIDEOMEMORY"},
    {RenderResult::InvalidData, "D3DXERR_INVALIDDATA"},
    {RenderResult::OutOfMemory, "E_OUTOFMEMORY"},
    {RenderResult::InvalidCall, "D3DERR_INVALIDCALL"},
};

void ReportFailure(RenderResult result, const String& name) {
    for (const ErrorName& entry : kErrorNames)
        if (entry.result == result) DebugLog::Global().Log("%s", entry.name);
    platform::CurrentSystem().ShowMessageBox("TEXTURE LOAD FAILED!", name.Text());
}

// One picture file as a one-level texture: X8R8G8B8, or A8R8G8B8 when the picture has alpha,
// at the picture's own size.
std::unique_ptr<DeviceTexture> LoadPicture(platform::RenderDevice* device, const std::string& path,
                                           RenderResult& result) {
    if (!device) {
        result = RenderResult::InvalidCall;
        return nullptr;
    }
    // One picture buffer for every load: a fresh one of a large picture's size would cost the
    // first touch of each of its pages again, load after load.
    static platform::DecodedImage image;
    switch (platform::LoadImageFile(path, image)) {
        case platform::ImageResult::Ok: break;
        case platform::ImageResult::Missing: result = RenderResult::InvalidCall; return nullptr;
        case platform::ImageResult::TooLarge: result = RenderResult::OutOfMemory; return nullptr;
        default: result = RenderResult::InvalidData; return nullptr;
    }
    const PixelFormat format = image.hasAlpha ? PixelFormat::A8R8G8B8 : PixelFormat::X8R8G8B8;
    auto texture = device->CreateTexture(image.width, image.height, 1, format, platform::Pool::Managed, &result);
    if (!texture) return nullptr;
    // Straight from the decoded rows: a picture's first load then touches no fresh buffer of its
    // size beyond the driver's own (on a virtual machine each first-touched page is costly).
    result = texture->Write(0, image.pixels.data(), image.width * 4);
    if (result != RenderResult::Ok) return nullptr;
    return texture;
}

// A load with one retry.
std::unique_ptr<DeviceTexture> LoadPictureRetry(platform::RenderDevice* device, const std::string& path,
                                                RenderResult& result) {
    auto texture = LoadPicture(device, path, result);
    if (!texture) texture = LoadPicture(device, path, result);
    return texture;
}

// Where a name's picture is: the first of up to three folders that has it (the last folder tried
// when none has), and whether a hand-made mip chain lies beside it in any folder tried.
struct PictureSearch {
    std::string prefix, path, base, extension;
    bool mipChain = false;
};

PictureSearch FindPicture(const Graphics* graphics, const std::string& file) {
    std::string prefixes[3];
    if (graphics && graphics->textureFolder.HasText()) {
        prefixes[0] = std::string(graphics->textureFolder.Text()) + "\\";
        prefixes[1] = "textures\\";
        prefixes[2] = "";
    } else {
        prefixes[0] = "textures\\";
        prefixes[1] = "";
        prefixes[2] = "";
    }
    PictureSearch search;
    const size_t dot = file.find('.');
    search.base = dot == std::string::npos ? file : file.substr(0, dot);
    search.extension = dot == std::string::npos ? "" : file.substr(dot + 1);
    for (const std::string& candidate : prefixes) {
        search.prefix = candidate;
        if (platform::FileExists(candidate + search.base + "-mip1." + search.extension)) search.mipChain = true;
        search.path = candidate + file;
        if (platform::FileExists(search.path)) break;
    }
    return search;
}

bool HasAlphaFormat(PixelFormat format) {
    return format == PixelFormat::A8R8G8B8 || format == PixelFormat::A4R4G4B4 || format == PixelFormat::A8R3G3B2;
}

}  // namespace

Texture::Texture(Graphics* owner, const char* fileName) : graphics(owner) {
    const std::string file = fileName ? fileName : "";
    // A texture that fails keeps its name and one reference, so it can be shared and released.
    name.Assign(file.c_str());
    referenceCount = 1;
    platform::RenderDevice* device = graphics ? graphics->device.get() : nullptr;

    const PictureSearch search = FindPicture(graphics, file);
    const std::string& prefix = search.prefix;
    const std::string& path = search.path;

    RenderResult result = RenderResult::Ok;
    ownedTexture = LoadPictureRetry(device, path, result);
    if (!ownedTexture) {
        ReportFailure(result, name);
        return;
    }
    PixelFormat format = PixelFormat::Unknown;
    uint32_t w = 0, h = 0;
    ownedTexture->LevelDesc(0, w, h, format);
    alpha = HasAlphaFormat(format);
    width = int(w);
    height = int(h);
    deviceTexture = ownedTexture.get();
    if (!search.mipChain) return;

    ownedTexture.reset();
    deviceTexture = nullptr;
    std::vector<std::unique_ptr<DeviceTexture>> pictures;
    pictures.push_back(LoadPictureRetry(device, path, result));
    if (!pictures.back()) {
        ReportFailure(result, name);
        return;
    }
    for (int i = 1; i <= kMaxMipFiles; ++i) {
        const std::string mipPath = prefix + search.base + "-mip" + std::to_string(i) + "." + search.extension;
        if (!platform::FileExists(mipPath)) break;
        pictures.push_back(LoadPictureRetry(device, mipPath, result));
        if (!pictures.back()) {
            ReportFailure(result, name);
            return;
        }
    }
    auto chain = device->CreateTexture(w, h, uint32_t(pictures.size()), format, platform::Pool::Managed, &result);
    if (!chain) chain = device->CreateTexture(w, h, uint32_t(pictures.size()), format, platform::Pool::Managed, &result);
    if (!chain) {
        ReportFailure(result, name);
        return;
    }
    // A mip file of the wrong size or format leaves its level blank.
    for (size_t i = 0; i < pictures.size(); ++i) device->CopyTextureLevel(*pictures[i], 0, *chain, uint32_t(i));
    ownedTexture = std::move(chain);
    deviceTexture = ownedTexture.get();
    ownMipChain = true;
}

Texture::~Texture() { ownedTexture.reset(); }

std::string Texture::PicturePath(const Graphics* graphics, const char* name) {
    return FindPicture(graphics, name ? name : "").path;
}

void Texture::Release() {
    if (--referenceCount > 0) return;
    if (graphics) graphics->textures.Remove(this);
    delete this;
}
