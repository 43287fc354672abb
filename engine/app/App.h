#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/String.h"
#include "platform/system/System.h"

class CrashReport;
class ExtraSystem;
class Gadget;
class GadgetManager;
class Graphics;
class InputSystem;
class MouseInterceptor;
class MusicSystem;
class RegistryKey;
class SoundSystem;

// The engine's application object: owns the main window, the engine systems, the gadget
// manager and the settings key; runs the fixed-rate main loop and routes window messages
// to the gadgets. Exactly one exists; the game derives from it.
class App {
public:
    App();
    virtual ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The one App, set by its constructor.
    static App* Instance();

    virtual void Initialize(void* instance, const char* commandLine);
    virtual void SaveSettings();
    virtual void LoadSettings();
    virtual void Quit();
    virtual void Run();
    virtual void CreateMainWindow();
    virtual void RegisterWindowClass();
    virtual void Update();
    virtual void BeginDraw();
    virtual void Draw();
    virtual void EndDraw();
    virtual void CreateGraphics();
    virtual void CreateSoundSystem();
    virtual void CreateMusicSystem();
    virtual void CreateInputSystem();
    virtual void CreateExtraSystem();
    virtual void FinishLoad();
    virtual void ShowLogo();
    virtual void OnLogoDone() {}
    virtual void KeyDown(int key);
    virtual void KeyUp(int key);
    virtual void KeyChar(int character);
    // Window pixels.
    virtual void MouseDown(int x, int y, int button);
    virtual void CancelMouse();
    virtual void MouseUp(int x, int y, int button);
    virtual void MouseMove(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseWheel(int delta);
    virtual void RefreshMouse();
    virtual void OnDeviceReset() {}
    virtual void SetCursor(platform::Cursor cursor);
    virtual void ClearBusy() { busyCount = 0; }
    virtual void SetBusy(bool busy);
    virtual void RefreshLogicalResolution();
    virtual void SetLogicalResolution(int width, int height);
    virtual void OnActivate(bool active);
    virtual void SetCommandLine(const char* text);
    // True takes the message away from the engine.
    virtual bool HandleMessage(const platform::Message& message) { (void)message; return false; }
    virtual String GetExtendedInfo();

    // The window procedure: one message from the system.
    void WindowProc(const platform::Message& message);
    void ToggleFullscreen(bool fullscreen);
    // The crash report's elements from PRODUCT on. Runs inside the fault filter: it reads
    // fields and allocates nothing.
    void BuildCrashInfo(CrashReport& report) const;

    // Window pixels to logical units.
    int LogicalX(int windowX) const { return static_cast<int>(windowX / mouseScaleX); }
    int LogicalY(int windowY) const { return static_cast<int>(windowY / mouseScaleY); }

    void* instance = nullptr;
    void* window = nullptr;             // the native window, null without a display
    bool pointerOverWindow = false;     // hover bookkeeping of the last update
    platform::Rect32 clientRect;        // screen coordinates
    String appName;
    String versionText;
    float versionNumber = 0.0f;
    RegistryKey* registryKey = nullptr;
    char registrySubKey[256] = {};
    bool fullscreen = false;
    bool quit = false;
    bool active = true;
    int windowWidth = 640;
    int windowHeight = 480;
    uint32_t lastDueUpdate = 0;
    int updateInterval = 0;
    int updateRate = 100;
    int drawRate = 75;
    Graphics* graphics = nullptr;
    SoundSystem* soundSystem = nullptr;
    MusicSystem* musicSystem = nullptr;
    InputSystem* inputSystem = nullptr;
    GadgetManager* gadgetManager = nullptr;
    ExtraSystem* extraSystem = nullptr;
    Gadget* pressedGadget = nullptr;    // not owned
    uint32_t updateCount = 0;
    int buttonsHeld = 0;
    int framesThisSecond = 0;
    char frameRateText[20] = {};
    bool showFrameRate = false;
    bool altEnterLatch = false;
    MouseInterceptor* mouseInterceptor = nullptr;  // not owned
    std::unique_ptr<char[]> commandLine;
    int mouseX = 0;
    int mouseY = 0;
    int previousMouseX = 0;
    int previousMouseY = 0;
    bool buttonHeld[3] = {};            // left, right, middle
    // Pressed since the last update turn, however soon it was let go: a click seen by no
    // turn's held flags still counts as the mouse button being down for one turn.
    bool buttonClicked[3] = {};
    int loadDone = 0;
    int loadTotal = 1;
    bool loadingFinished = false;
    platform::Cursor currentCursor = platform::Cursor::Arrow;
    platform::Cursor arrowCursor = platform::Cursor::Arrow;
    platform::Cursor waitCursor = platform::Cursor::Wait;
    platform::Cursor handCursor = platform::Cursor::Hand;
    platform::Cursor ibeamCursor = platform::Cursor::IBeam;
    int busyCount = 0;
    int logicalWidth = 640;
    int logicalHeight = 480;
    float mouseScaleX = 1.0f;
    float mouseScaleY = 1.0f;
    uint32_t startTime = 0;
    // Breadcrumbs for the crash report: constant texts, not owned.
    const char* trace = "(none)";
    const char* currentObject = "App";
    const char* currentOperation = "Startup";

    // Exit code of a fatal end of start-up.
    static constexpr int kFatalExitCode = 1;
    // The window every display can show, used when the stored one cannot be made.
    static constexpr int kSafeWidth = 640;
    static constexpr int kSafeHeight = 480;
    // Draw turns that really drew (window active or windowed, drawing possible).
    uint32_t framesDrawn = 0;

protected:
    // Graphics::Initialize in the stored mode, else once in the safe mode; ends the process
    // when neither starts.
    void InitializeGraphics();
    // The message box of a drawing system that cannot start, then the end of the process.
    [[noreturn]] void FailGraphics();
    // Whether a draw turn can draw at all (a graphics system exists).
    virtual bool CanDraw() const;
    void ReleaseButtonCount();
    // World transform to identity (device and kept copy) and the view frustum refreshed.
    void ResetWorld();
    // Shows the frame; a lost device is reset and its state restored at once.
    void Present();
    Gadget* UpdateHover();

    // One pass of the main loop; false once the loop must end. Tests drive passes one by one.
    bool RunPass();
    void BeginRun();
    // How long until an update or a draw turn falls due (0 or less: one is due now).
    int32_t MillisecondsUntilDue(uint32_t now) const;

    uint32_t drawInterval = 0;
    uint32_t lastDraw = 0;
    int runCount = 0;
    // Another update turn is already due after the one running now: that one stands for a time
    // before the keyboard was read (see Keyboard::ReadState).
    bool catchUpTurn = false;
    uint32_t nextSecond = 0;
};
