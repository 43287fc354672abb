#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/List.h"
#include "engine/core/Matrix.h"
#include "engine/core/MatrixMath.h"
#include "engine/core/String.h"
#include "engine/core/Vector.h"
#include "engine/graphics/Frustum.h"
#include "engine/graphics/Material.h"
#include "platform/render/RenderDevice.h"

#include <cstdint>
#include <memory>

class App;
class Camera;
class Light;
class Rect;
class Texture;

// The engine's one object over the render device: device creation and reset, the default
// state, the state caches in front of the device, transforms, viewports, fog, the texture list
// and the untextured 2D primitives. Every drawing call of the program goes through it.
class Graphics {
public:
    // Render modes.
    enum { Mode2D = 0, Mode3D = 1, Mode3DUnlit = 2, ModeUnknown = -1 };
    // Texture addressing cache.
    enum { AddressWrap = 0, AddressMirror = 1, AddressClamp = 2, AddressUnknown = -1 };
    // Cull settings.
    enum { CullNone = 1, CullClockwise = 2, CullCounterClockwise = 3 };
    static constexpr int kLightSlots = 8;

    explicit Graphics(App* app);
    virtual ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Sets the view from the camera and remembers the camera.
    virtual void SetCamera(Camera* camera);

    // ---- device ----
    // Creates the device; on failure sets initializeFailed.
    void Initialize(void* window, int width, int height, bool fullscreen);
    // A new mode: rebuilds both present-parameter sets, resets the device, restores the state.
    void Reset(void* window, int width, int height, bool fullscreen);
    // Resets the device with the current parameters and restores the state.
    void ResetDevice();
    // Re-establishes every state after a reset.
    void RestoreDevice();
    // The default render state.
    void Defaults();
    void LoadSettings();
    void SaveSettings();
    void SetTextureFolder(const char* folder);
    // The format's name for the crash report, "(unknown)" for others.
    static const char* FormatName(platform::PixelFormat format);

    // ---- render modes and cached states ----
    void Set2DMode(bool depthTest);
    void Set3DMode();
    void Set3DUnlitMode();
    void ApplyCullMode();
    // Each sends its device state(s) only when the value differs from the cache.
    void SetBlend(bool on);
    void SetDepthTest(bool on);
    void SetDepthWrite(bool on);
    void SetCullSetting(int setting);
    void SetPointFilter(bool on);
    void SetAddressing(int mode);
    // The device value of a cull setting under the mirror rule.
    platform::CullMode CullModeFor(int setting) const;

    // ---- materials and textures ----
    void SetMaterial(const Material& material);
    // Binds a mesh vertex stream unless that very buffer is bound already.
    void BindStreamSource(platform::DeviceVertexBuffer* buffer, uint32_t stride);
    void SetTexture(Texture* texture);
    void ClearTexture();
    void SetTextureWrap() { SetAddressing(AddressWrap); }
    void SetTextureMirror() { SetAddressing(AddressMirror); }
    void SetTextureClamp() { SetAddressing(AddressClamp); }
    void SetTint(float r, float g, float b, float a);
    void SetTintAlpha(float a);
    // Shares a loaded texture of the same name (ignoring case) when share is set, else loads.
    Texture* LoadTexture(const char* name, bool share);
    // The first listed texture of the name (compared regardless of case), or null.
    Texture* FindTexture(const char* name) const;

    // ---- transforms, viewport, picking ----
    void SetWorld(const Matrix* matrix);
    void SetView(const float* matrix);
    void SetProjection(float nearDistance, float farDistance);
    void BeginDepthBias();
    void EndDepthBias();
    // row, column: -1 first half, 0 whole, +1 second half of the window.
    void SetSplitViewport(int row, int column);
    void SetPickPlane(const Vector& a, const Vector& b, const Vector& c);
    // Where the pixel's line of sight meets the pick plane.
    Vector ScreenToPlane(float x, float y) const;
    // Screen pixels and depth of a world point.
    Vector Project(const Vector& point) const;
    // The viewport's pixels that can show a part of the box (low to high corner, in the space
    // of the device's world transform), with a pixel to spare on each side; false when a part of
    // the box is at or behind the eye, where no such rectangle bounds it.
    bool ScreenRectOfBox(const Vector& low, const Vector& high, platform::PixelRect& out) const;
    // Draws change only the rectangle's pixels until SetScissor(nullptr).
    void SetScissor(const platform::PixelRect* rect);

    // ---- fog ----
    void SetFog(float start, float end);

    // ---- 2D drawing in logical units ----
    void Clear(float r, float g, float b);
    void FillRect(int x, int y, int w, int h, const Color& color);
    void FillRect(const Rect& rect, const Color& color);
    void FillTriangle(float x1, float y1, float x2, float y2, float x3, float y3, const Color& color);

    // ---- fields (game code reads and writes several of them directly) ----
    bool pointFilter = false;
    platform::DeviceVertexBuffer* streamSource = nullptr;   // not owned
    uint64_t streamSerial = 0;                               // serial of streamSource when set
    Material currentMaterial;
    App* app;                                                // not owned
    bool initializeFailed = false;
    // While false, a failing Initialize shows no message box: its caller has another mode to
    // try. The text the box would have shown is kept either way.
    bool reportFailures = true;
    std::string failureText;
    void* moduleInstance = nullptr;
    void* window = nullptr;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    std::unique_ptr<platform::RenderSystem> renderSystem;
    platform::DeviceCaps caps;
    std::unique_ptr<platform::RenderDevice> device;
    platform::DisplayMode desktopMode;
    platform::PixelFormat chosenFormat = platform::PixelFormat::Unknown;
    platform::PixelFormat best16Format = platform::PixelFormat::Unknown;
    platform::PixelFormat best32Format = platform::PixelFormat::Unknown;
    bool windowedStencil = false;
    bool fullscreenStencil = false;
    bool stencil = false;
    float textureQuality = 0.5f;
    float viewDistanceScale = 1.0f;
    uint8_t colorMode = 1;                                   // 1: 16-bit, 0: 32-bit
    platform::PresentParameters* presentParameters = nullptr;
    platform::PresentParameters windowedParameters;
    platform::PresentParameters fullscreenParameters;
    Plane pickPlane;
    platform::Viewport viewport;
    float world[16];
    float view[16];
    float projection[16];
    List textures;
    int renderMode = ModeUnknown;
    bool blend = false;
    int addressing = AddressUnknown;
    int cullSetting = CullNone;
    bool depthWrite = false;
    bool depthTest = false;
    Light* lights[kLightSlots] = {};                          // not owned
    uint32_t ambient = 0;
    bool fogEnabled = false;
    uint32_t fogColor = 0;                                   // also the colour frames are cleared to
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    Camera* camera = nullptr;                                // not owned
    std::unique_ptr<Frustum> frustum;
    Matrix identity;
    float nearPlane = 10.0f;
    float farPlane = 5000.0f;
    int viewportX = 0;
    int viewportY = 0;
    float viewportWidth = 0.0f;
    float viewportHeight = 0.0f;
    bool tint = false;
    Color tintColor{1.0f, 1.0f, 1.0f, 1.0f};
    Material* overrideMaterial = nullptr;                    // not owned
    uint32_t frameCounter = 0;
    bool dynamicMeshVertices = false;
    bool vertexCaching = false;
    bool mirror = false;
    bool mode640x480 = false;
    bool mode800x600 = false;
    bool mode1024x768 = false;
    bool mode1280x1024 = false;
    // The colour depths the display's modes come in.
    bool depth16Offered = false;
    bool depth32Offered = false;
    bool safeMode = false;
    String textureFolder;                                    // null text: none
    uint32_t stateChanges = 0;                               // counted state changes

private:
    void Trace(const char* text);
    void FailInitialize(const char* caption, const std::string& text);
    void BuildPresentParameters(bool traced);
    platform::PixelFormat DepthFormatFor(platform::PixelFormat format, bool& hasStencil) const;
    void SendBlendStates();
    void SendLodBias();
    void DrawScreenPrimitive(platform::PrimitiveType type, uint32_t count, const void* vertices, float alpha);
};
