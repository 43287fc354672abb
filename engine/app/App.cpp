/*
 * Runs the program: it builds the window and the systems for graphics, input, sound and music,
 * then loops over messages, updates and draws until quit is set. The constructor must come first,
 * then Initialize, then Run. RunPass is one turn of the loop; it hands messages to WindowProc,
 * which passes mouse and keys on to gadgets or to a mouse interceptor. The mouse handlers share
 * the held-button state and the gadget that took the last press. currentOperation, currentObject
 * and trace record what is going on for BuildCrashInfo.
 */
#include "engine/app/App.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/app/ExtraSystem.h"
#include "engine/app/GlobalObjects.h"
#include "engine/audio/MusicSystem.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/RegistryKey.h"
#include "engine/diag/CrashReport.h"
#include "engine/diag/CrashReporter.h"
#include "engine/diag/SystemInfo.h"
#include "engine/gadget/Gadget.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/gadget/LogoScreen.h"
#include "engine/gadget/MouseInterceptor.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/InputSystem.h"
#include "platform/render/RenderDevice.h"
#include "platform/sound/Sound.h"

namespace {

App* gApp = nullptr;

// The window's positions: created one pixel off and moved into place.
constexpr int kFullscreenCreateX = 1, kFullscreenCreateY = 1;
constexpr int kWindowedCreateX = 63, kWindowedCreateY = 63;
constexpr int kWindowedX = 64, kWindowedY = 64;
constexpr int kToggleWindowedX = 63, kToggleWindowedY = 63;

// Slack of the loop's due-time tests, its longest run of updates and its lag cap.
constexpr int kTimeSlackMs = 5;
// RunPass counts before it compares, so nine updates can follow each other before a draw gets its
// turn.
constexpr int kUpdateRunLimit = 10;
constexpr int32_t kMaxLagMs = 1000;

// String literals last as long as the program, so trace can point at them and be read at any
// moment, even during a crash.
const char* const kInitializeTrace[] = {
    "App::Initialize(1)", "App::Initialize(2)", "App::Initialize(3)",  "App::Initialize(4)",
    "App::Initialize(5)", "App::Initialize(6)", "App::Initialize(7)",  "App::Initialize(8)",
    "App::Initialize(9)", "App::Initialize(10)", "App::Initialize(11)", "App::Initialize(12)",
};

platform::System& Sys() { return platform::CurrentSystem(); }

}  // namespace

App* App::Instance() { return gApp; }

App::App()
{
    // The crash reporter has installed its filter as it was built; this keeps it so for an
    // App made without the global objects.
    GlobalObjects::TheCrashReporter().InstallFilter();
    startTime = Sys().GetTickCount();
    registryKey = new RegistryKey();
    gadgetManager = new GadgetManager(this);
    arrowCursor = platform::Cursor::Arrow;
    waitCursor = platform::Cursor::Wait;
    handCursor = platform::Cursor::Hand;
    ibeamCursor = platform::Cursor::IBeam;
    currentCursor = arrowCursor;
    SetLogicalResolution(640, 480);
    // Set at the very end, so Instance() does not return an App that is still being built.
    gApp = this;
}

App::~App()
{
    // Gadgets go first, while the systems made alongside them still exist.
    delete gadgetManager;
    gadgetManager = nullptr;
    // Each system writes its own settings as it goes.
    delete graphics;
    graphics = nullptr;
    delete soundSystem;
    soundSystem = nullptr;
    delete musicSystem;
    musicSystem = nullptr;
    delete inputSystem;
    inputSystem = nullptr;
    delete extraSystem;
    extraSystem = nullptr;
    Sys().DestroyMainWindow();
    window = nullptr;
    // The registry key outlives the systems, which save their settings while they are being
    // deleted.
    delete registryKey;
    registryKey = nullptr;
    // A later App may have taken the pointer over; only its own entry is cleared.
    if (gApp == this)
        gApp = nullptr;
}

void App::Initialize(void* moduleInstance, const char* text)
{
    trace = kInitializeTrace[0];
    SetCommandLine(text);
    instance = moduleInstance;
    trace = kInitializeTrace[1];
    // The path must be set before LoadSettings opens the key.
    registryKey->SetPath(registrySubKey);
    trace = kInitializeTrace[2];
    // Size and full-screen flag have to be known before the window is made from them.
    LoadSettings();
    trace = kInitializeTrace[3];
    RegisterWindowClass();
    trace = kInitializeTrace[4];
    // The sound device opens on a thread while the window and the drawing driver start.
    platform::OpenSoundDeviceAhead();
    CreateMainWindow();
    trace = kInitializeTrace[5];
    CreateGraphics();
    trace = kInitializeTrace[6];
    CreateInputSystem();
    trace = kInitializeTrace[7];
    CreateSoundSystem();
    trace = kInitializeTrace[8];
    CreateMusicSystem();
    trace = kInitializeTrace[9];
    CreateExtraSystem();
    trace = kInitializeTrace[10];
    if (graphics)
        InitializeGraphics();
    trace = kInitializeTrace[11];
    if (commandLine && graphics) {
        // Everything after the first dash is the folder name: "game -hires" selects "hires". A
        // later dash belongs to the name.
        if (const char* dash = std::strchr(commandLine.get(), '-'))
            graphics->SetTextureFolder(dash + 1);
    }
    trace = "App::Initialize(Ok)";
}

void App::InitializeGraphics()
{
    // A stored screen size the device cannot make would fail every start: it gives way once
    // to the mode every machine has, and the player is told. Each failure is told once, by
    // the messages here, which carry the device's own text: the device shows no box of its own.
    const bool safeMode = windowWidth == kSafeWidth && windowHeight == kSafeHeight && !fullscreen;
    graphics->reportFailures = false;
    graphics->Initialize(window, windowWidth, windowHeight, fullscreen);
    if (graphics->initializeFailed && !safeMode) {
        // The message is put together now because it names the size that failed, and the fields
        // and the failure text are overwritten below.
        char text[512];
        std::snprintf(text, sizeof text,
                      "The screen size %d x %d%s could not be used (%s). The game runs in a %d x %d window.",
                      windowWidth, windowHeight, fullscreen ? " (full screen)" : "", graphics->failureText.c_str(),
                      kSafeWidth, kSafeHeight);
        windowWidth = kSafeWidth;
        windowHeight = kSafeHeight;
        fullscreen = false;
        // This replaces the window and updates the handle, which the second Initialize needs.
        CreateMainWindow();
        // Cleared so that the second attempt is judged by its own result and not by the first
        // one's.
        graphics->initializeFailed = false;
        graphics->Initialize(window, windowWidth, windowHeight, fullscreen);
        if (!graphics->initializeFailed)
            Sys().ShowMessageBox("Screen Size", text);
    }
    graphics->reportFailures = true;
    // Reached with the flag set when the safe mode failed too, or was already the mode tried
    // first.
    if (graphics->initializeFailed)
        FailGraphics();
}

void App::FailGraphics()
{
    const char* name = appName.Text();
    char text[512];
    // Without a window there is nothing to draw on, and what the device said about the missing
    // window would only mislead; with one, OpenGL itself would not start, and its reason is told.
    const bool noWindow = !Sys().HasMainWindow();
    // The reason is added in brackets, and the brackets are left out when there is none.
    const std::string why = Sys().WindowFailure();
    if (noWindow)
        std::snprintf(text, sizeof text,
                      "%s was not able to open its window!  %s requires a graphical desktop (an X11 or Wayland"
                      " display) to run.  Please start it from a desktop session, or set DISPLAY to the display"
                      " to use.%s%s%s",
                      name, name, why.empty() ? "" : "  (", why.c_str(), why.empty() ? "" : ")");
    else
        std::snprintf(text, sizeof text,
                      "%s was not able to initialize OpenGL!  %s requires OpenGL 2.1 or better to run."
                      "  Please install a current graphics driver for this machine.  (%s)",
                      name, name, graphics->failureText.c_str());
    Sys().ShowMessageBox(noWindow ? "Window Initialization Error" : "OpenGL Initialization Error", text);
    // A start-up that could not show anything has failed.
    Sys().Exit(kFatalExitCode);
    std::abort();  // Exit never returns
}

void App::SaveSettings()
{
    registryKey->Open();
    // Stored as a single byte, which LoadSettings reads back and compares with 1.
    const uint8_t flag = fullscreen ? 1 : 0;
    registryKey->SetBinary("Fullscreen", &flag, 1);
    registryKey->SetWholeNumber("Screen Width", windowWidth);
    registryKey->SetWholeNumber("Screen Height", windowHeight);
    registryKey->Close();
}

void App::LoadSettings()
{
    registryKey->Open();
    // A missing value leaves the current setting alone, while one that is present but cannot be
    // read, or is not 1, turns full screen off.
    if (registryKey->ValueExists("Fullscreen")) {
        uint8_t flag = 0;
        fullscreen = registryKey->QueryValue("Fullscreen", &flag, 1) && flag == 1;
    }
    struct {
        const char* name;
        int* field;
    } const sizes[] = {{"Screen Width", &windowWidth}, {"Screen Height", &windowHeight}};
    // A size that cannot be read, or that no window can have, would leave nothing to see
    // (a black screen full screen): the size before it stays.
    for (const auto& size : sizes) {
        int32_t value = 0;
        // Zero and negative numbers count as unusable. Each size is checked separately, so a bad
        // height does not discard a good width.
        if (registryKey->QueryValue(size.name, &value, sizeof value) && value > 0)
            *size.field = value;
    }
    registryKey->Close();
}

void App::Quit()
{
    // The loop stops at its next test of quit; the settings are saved right away and do not wait
    // for it.
    quit = true;
    SaveSettings();
}

void App::BeginRun()
{
    // Whole milliseconds: a drawRate of 60 gives 16. The rate must not be zero.
    drawInterval = static_cast<uint32_t>(1000 / drawRate);
    runCount = 0;
    lastDueUpdate = Sys().GetTickCount();
    // Times are compared as signed differences from now, so the count may wrap at any time:
    // the first draw and the first second are due at once.
    lastDraw = lastDueUpdate - drawInterval;
    nextSecond = lastDueUpdate;
}

void App::Run()
{
    BeginRun();
    while (RunPass()) {
    }
}

// One turn of the loop: wait if nothing is due, handle the waiting messages, then do either one
// update or one draw. An update returns at once, so overdue updates come before the next draw.
// False means quit was set.
bool App::RunPass()
{
    if (quit)
        return false;
    platform::System& system = Sys();
    // Nothing due: wait for the next due time or the next message instead of spinning.
    const int32_t idle = MillisecondsUntilDue(system.GetTickCount());
    if (idle > 0)
        system.WaitForMessage(static_cast<uint32_t>(idle));
    else
        system.Yield();
    currentOperation = "Background";
    // Worked out anew in each pass, so a changed updateRate takes effect at once. A rate of 100
    // gives 10 ms.
    updateInterval = 1000 / updateRate;

    uint32_t now = system.GetTickCount();
    if (static_cast<int32_t>(now - nextSecond) > 0) {
        if (showFrameRate)
            std::snprintf(frameRateText, sizeof frameRateText, "%d", framesThisSecond);
        // The count starts again even while the display is off, so the first number shown covers
        // one second and not the whole time before.
        framesThisSecond = 0;
        nextSecond = now + 1000;
    }

    platform::Message message;
    while (system.PeekMessage(message)) {
        // A message may set quit, and those behind it must then not be handled any more.
        if (quit)
            return false;
        WindowProc(message);
    }
    if (quit)
        return false;

    // Handling messages can take time, so the clock is read again before the due times are tested.
    now = system.GetTickCount();
    // With an interval of 10 and a slack of 5, a turn is due 5 ms after the last due time. The run
    // is counted only when an update is due, as the second test is skipped otherwise.
    if (static_cast<int32_t>(now - lastDueUpdate) >= updateInterval - kTimeSlackMs && ++runCount < kUpdateRunLimit) {
        ++updateCount;
        currentOperation = "Update";
        ResetWorld();
        // Set when the following turn is due as well, at 15 ms for an interval of 10. Update
        // passes it to the input system.
        catchUpTurn = static_cast<int32_t>(now - lastDueUpdate) >= 2 * updateInterval - kTimeSlackMs;
        Update();
        catchUpTurn = false;
        // Moves by exactly one interval and not to now, so early or late turns even out and the
        // average rate holds.
        lastDueUpdate += static_cast<uint32_t>(updateInterval);
        // After a long stall the backlog is cut: with now at 5000 and the last due time at 2010,
        // the lag of 2990 becomes 1000. Otherwise the program would race through all the missed
        // updates.
        if (static_cast<int32_t>(now - lastDueUpdate) > kMaxLagMs)
            lastDueUpdate = now - kMaxLagMs;
        return true;
    }

    currentOperation = "Draw";
    runCount = 0;
    // With a draw interval of 16 the next draw comes once more than 11 ms have passed.
    if (static_cast<int32_t>(now - lastDraw) <= static_cast<int32_t>(drawInterval) - kTimeSlackMs)
        return true;
    // In full screen nothing is drawn while another program is active; a window keeps drawing.
    if (CanDraw() && (active || !fullscreen)) {
        ++framesThisSecond;
        ++framesDrawn;
        ResetWorld();
        BeginDraw();
        Draw();
        EndDraw();
        Present();
    }
    // Set even when drawing was skipped; otherwise a draw would stay due and the loop would never
    // wait. It is the time after drawing, so a slow frame still leaves room for updates.
    lastDraw = system.GetTickCount();
    return true;
}

// Gives RunPass its waiting time, and must match the tests there. With an interval of 10, a last
// due time of 1000 and now at 1002, the update is 1000 + 5 - 1002 = 3 ms away. The draw gets one
// more millisecond because its test is a strict one. Zero or less means something is due.
int32_t App::MillisecondsUntilDue(uint32_t now) const
{
    const int32_t interval = 1000 / updateRate;
    // An update turn is due once now - last due >= interval - slack; a draw once
    // now > last draw + draw interval - slack.
    const int32_t update = static_cast<int32_t>(lastDueUpdate + static_cast<uint32_t>(interval - kTimeSlackMs) - now);
    const int32_t draw = static_cast<int32_t>(lastDraw + drawInterval - kTimeSlackMs + 1 - now);
    return std::min(update, draw);
}

bool App::CanDraw() const { return graphics != nullptr; }

void App::ResetWorld()
{
    if (graphics)
        graphics->SetWorld(nullptr);
}

void App::Present()
{
    if (!graphics)
        return;
    // When the device is lost it is reset with the stored parameters, and RestoreDevice follows in
    // any case. The frame still counts.
    if (graphics->device && graphics->device->Present() == platform::RenderResult::DeviceLost) {
        if (graphics->presentParameters)
            graphics->device->Reset(*graphics->presentParameters);
        graphics->RestoreDevice();
    }
    ++graphics->frameCounter;
}

void App::CreateMainWindow()
{
    platform::System& system = Sys();
    // InitializeGraphics calls this a second time for the safe mode, so an existing window is
    // removed first.
    if (system.HasMainWindow())
        system.DestroyMainWindow();
    platform::WindowDesc desc;
    desc.title = appName.Text();
    desc.width = windowWidth;
    desc.height = windowHeight;
    desc.fullscreen = fullscreen;
    desc.x = fullscreen ? kFullscreenCreateX : kWindowedCreateX;
    desc.y = fullscreen ? kFullscreenCreateY : kWindowedCreateY;
    system.CreateMainWindow(desc);
    if (fullscreen)
        system.MoveMainWindow(0, 0);
    else
        system.MoveMainWindow(kWindowedX, kWindowedY);
    // The old handle is no longer valid after a new window is made, so handle and client area are
    // read again.
    window = system.NativeWindow();
    clientRect = system.MainWindowClientRect();
}

void App::RegisterWindowClass()
{
    // The window's class has nothing to register on this platform: its procedure is
    // WindowProc, fed message by message from the run loop.
}

void App::ToggleFullscreen(bool full)
{
    fullscreen = full;
    if (graphics)
        graphics->Reset(window, windowWidth, windowHeight, fullscreen);
    // Works out the mouse scale and the virtual screen again from the unchanged logical size.
    RefreshLogicalResolution();
    platform::System& system = Sys();
    if (fullscreen) {
        system.SetMainWindowStyle(true, 0, 0, windowWidth, windowHeight);
    } else {
        if (graphics)
            graphics->Reset(window, windowWidth, windowHeight, fullscreen);
        system.SetMainWindowStyle(false, kToggleWindowedX, kToggleWindowedY, windowWidth, windowHeight);
    }
    clientRect = system.MainWindowClientRect();
    // A button held during the switch may never report its release, so all presses are dropped.
    CancelMouse();
}

void App::Update()
{
    const bool over = Sys().IsPointerOverMainWindow();
    // No mouse moves arrive from outside the window, so the hovered gadget would stay lit. When
    // the pointer crosses the edge it is told to let go, and the next move finds it again.
    if (over != pointerOverWindow) {
        pointerOverWindow = over;
        if (Gadget* hovered = gadgetManager->hovered) {
            hovered->MouseLeave();
            gadgetManager->hovered = nullptr;
        }
    }
    if (soundSystem)
        soundSystem->Update();
    if (musicSystem)
        musicSystem->Update();
    if (inputSystem)
        inputSystem->Update(catchUpTurn);
    if (extraSystem)
        extraSystem->Update();
    gadgetManager->Update();
    // A click stays visible until the end of one update; clearing it last lets everything above
    // see it.
    for (bool& clicked : buttonClicked)
        clicked = false;
}

void App::BeginDraw()
{
    if (!graphics || !graphics->device)
        return;
    graphics->device->BeginScene();
    uint32_t flags = platform::ClearTarget | platform::ClearZBuffer;
    // Cleared only when the graphics have a stencil buffer, since asking for a missing one makes
    // the clear fail.
    if (graphics->stencil)
        flags |= platform::ClearStencil;
    graphics->device->Clear(flags, graphics->fogColor, 1.0f, 0);
}

void App::Draw() { gadgetManager->Draw(graphics); }

void App::EndDraw()
{
    if (graphics && graphics->device)
        graphics->device->EndScene();
}

void App::CreateGraphics() { graphics = new Graphics(this); }

void App::CreateSoundSystem() { soundSystem = new SoundSystem(this); }

void App::CreateMusicSystem() { musicSystem = new MusicSystem(this); }

void App::CreateInputSystem() { inputSystem = new InputSystem(this); }

// There is no extra system by default; the places that use it test for null.
void App::CreateExtraSystem() { extraSystem = nullptr; }

void App::FinishLoad()
{
    loadDone = loadTotal;
    loadingFinished = true;
}

void App::ShowLogo() { gadgetManager->Add(new LogoScreen(this)); }

void App::KeyDown(int key)
{
    // Keys go to the focused gadget alone and are lost when there is none.
    if (Gadget* focus = gadgetManager->focus)
        focus->KeyDown(key);
}

void App::KeyUp(int key)
{
    if (Gadget* focus = gadgetManager->focus)
        focus->KeyUp(key);
}

void App::KeyChar(int character)
{
    if (Gadget* focus = gadgetManager->focus)
        focus->KeyChar(character);
}

void App::ReleaseButtonCount()
{
    // CancelMouse calls this with no button down as well, so the count is held at zero. The mouse
    // stays captured until the count gets there.
    if (--buttonsHeld <= 0) {
        buttonsHeld = 0;
        Sys().CaptureMouse(false);
    }
}

void App::MouseDown(int x, int y, int button)
{
    ++buttonsHeld;
    // Capture keeps moves and the release coming even when the pointer leaves the window.
    Sys().CaptureMouse(true);
    buttonHeld[button] = true;
    buttonClicked[button] = true;
    const int lx = LogicalX(x);
    const int ly = LogicalY(y);
    // The interceptor takes the press before any gadget can, and gets window coordinates, while
    // gadgets are given logical ones.
    if (mouseInterceptor) {
        currentOperation = "MouseDown";
        currentObject = "Mouse Interceptor";
        mouseInterceptor->MouseDown(x, y, button);
        return;
    }
    // Remembered so that the release goes to this gadget, wherever the pointer is by then.
    pressedGadget = gadgetManager->GadgetAt(lx, ly);
    if (!pressedGadget)
        return;
    currentOperation = "MouseDown";
    currentObject = pressedGadget->name;
    pressedGadget->buttonHeld[button] = true;
    // Gadgets count from their own corner: a press at logical x 100 on a gadget at x 30 arrives as
    // 70.
    pressedGadget->MouseDown(static_cast<int>(lx - pressedGadget->x), static_cast<int>(ly - pressedGadget->y), button);
}

void App::MouseUp(int x, int y, int button)
{
    ReleaseButtonCount();
    buttonHeld[button] = false;
    if (mouseInterceptor) {
        currentOperation = "MouseUp";
        currentObject = "Mouse Interceptor";
        mouseInterceptor->MouseUp();
        pressedGadget = nullptr;
        return;
    }
    // The pressed gadget may have been removed since the press; it is looked up in the manager's
    // list before the pointer is used.
    if (pressedGadget && gadgetManager->IsListed(pressedGadget)) {
        const int lx = LogicalX(x);
        const int ly = LogicalY(y);
        currentOperation = "MouseUp";
        currentObject = pressedGadget->name;
        pressedGadget->buttonHeld[button] = false;
        pressedGadget->MouseUp(static_cast<int>(lx - pressedGadget->x), static_cast<int>(ly - pressedGadget->y), button);
    }
    pressedGadget = nullptr;
}

// Ends all presses as if the buttons had been let go, for moments when the real releases may go
// elsewhere: a change of activation or of full screen. The pressed gadget is forgotten without a
// MouseUp, but an interceptor does get one.
void App::CancelMouse()
{
    ReleaseButtonCount();
    pressedGadget = nullptr;
    for (bool& held : buttonHeld)
        held = false;
    for (bool& clicked : buttonClicked)
        clicked = false;
    if (mouseInterceptor) {
        currentOperation = "MouseUp";
        currentObject = "Mouse Interceptor";
        mouseInterceptor->MouseUp();
    }
}

// Finds the gadget under the stored mouse position, so mouseX and mouseY must be updated first. On
// a change the old gadget hears MouseLeave before the new one hears MouseEnter. Returns null over
// empty space.
Gadget* App::UpdateHover()
{
    Gadget* found = gadgetManager->GadgetAt(mouseX, mouseY);
    Gadget* old = gadgetManager->hovered;
    if (found != old) {
        if (old)
            old->MouseLeave();
        if (found)
            found->MouseEnter();
        gadgetManager->hovered = found;
    }
    return found;
}

void App::MouseMove(int x, int y)
{
    // Kept before the position is overwritten, so that the distance moved can be worked out.
    previousMouseX = mouseX;
    previousMouseY = mouseY;
    mouseX = LogicalX(x);
    mouseY = LogicalY(y);
    if (mouseInterceptor) {
        mouseInterceptor->MouseMove(x, y);
        return;
    }
    if (Gadget* hovered = UpdateHover()) {
        hovered->mouseOver = true;
        currentOperation = "MouseMove";
        currentObject = hovered->name;
        hovered->MouseMove(static_cast<int>(mouseX - hovered->x), static_cast<int>(mouseY - hovered->y));
    } else {
        // The busy count rules here too, as in SetCursor.
        currentCursor = busyCount > 0 ? waitCursor : arrowCursor;
    }
}

// Takes the place of MouseMove while a button is held. The drag goes to the gadget under the
// pointer, which need not be the one pressed, and is sent once for each button held.
void App::MouseDrag(int x, int y)
{
    previousMouseX = mouseX;
    previousMouseY = mouseY;
    mouseX = LogicalX(x);
    mouseY = LogicalY(y);
    if (mouseInterceptor) {
        currentOperation = "MouseDrag";
        currentObject = "Mouse Interceptor";
        mouseInterceptor->MouseDrag(x, y);
        return;
    }
    Gadget* hovered = UpdateHover();
    if (!hovered)
        return;
    currentOperation = "MouseDrag";
    currentObject = hovered->name;
    for (int button = 0; button < 3; ++button)
        if (buttonHeld[button])
            hovered->MouseDrag(static_cast<int>(mouseX - hovered->x), static_cast<int>(mouseY - hovered->y), button);
}

void App::MouseWheel(int delta)
{
    // The wheel message brings no position that is used here, so the last known one decides.
    if (Gadget* gadget = gadgetManager->GadgetAt(mouseX, mouseY))
        gadget->MouseWheel(static_cast<int>(mouseX - gadget->x), static_cast<int>(mouseY - gadget->y), delta);
}

void App::RefreshMouse()
{
    // MouseMove expects window pixels, so the logical position is scaled back first: 100 at a
    // scale of 2 goes in as 200. This finds the hovered gadget again without the mouse having
    // moved.
    MouseMove(static_cast<int>(mouseX * mouseScaleX), static_cast<int>(mouseY * mouseScaleY));
}

void App::SetCursor(platform::Cursor cursor)
{
    // While the program is busy the wait cursor replaces any other one asked for.
    currentCursor = busyCount > 0 ? waitCursor : cursor;
    Sys().SetCursor(currentCursor);
}

void App::SetBusy(bool busy)
{
    // Calls nest: two with true need two with false, and surplus ones with false are ignored. The
    // cursor itself changes only when it is next set.
    busyCount += busy ? 1 : -1;
    if (busyCount < 0)
        busyCount = 0;
}

void App::RefreshLogicalResolution() { SetLogicalResolution(logicalWidth, logicalHeight); }

void App::SetLogicalResolution(int width, int height)
{
    logicalWidth = width;
    logicalHeight = height;
    // Both sizes at -1 mean that no window size has been chosen, so there is nothing to scale by.
    // Otherwise a window 1280 wide over a logical 640 gives a scale of 2.
    if (windowWidth == -1 && windowHeight == -1) {
        mouseScaleX = 1.0f;
        mouseScaleY = 1.0f;
    } else {
        mouseScaleX = static_cast<float>(windowWidth) / static_cast<float>(width);
        mouseScaleY = static_cast<float>(windowHeight) / static_cast<float>(height);
    }
    Sys().SetVirtualScreen(width, height);
}

void App::OnActivate(bool nowActive)
{
    // Button releases may go to another program while this one is inactive.
    CancelMouse();
    gadgetManager->BroadcastActivate(nowActive);
    if (musicSystem)
        musicSystem->ApplyGlobalVolume(nowActive);
}

void App::SetCommandLine(const char* text)
{
    // An own copy is kept, so the caller's text need not last. A null text leaves no command line,
    // which Initialize tests for.
    commandLine.reset();
    if (!text)
        return;
    const size_t length = std::strlen(text);
    commandLine = std::make_unique<char[]>(length + 1);
    std::memcpy(commandLine.get(), text, length + 1);
}

String App::GetExtendedInfo() { return String(trace); }

void App::BuildCrashInfo(CrashReport& report) const
{
    using Value = CrashReport::Value;
    report.AppendElement("PRODUCT", appName.Text());
    report.AppendElement("VERSION", versionText.Text());

    // Unsigned subtraction stays right when the tick count wraps round once.
    const uint32_t seconds = (Sys().GetTickCount() - startTime) / 1000;
    Value runtime;
    // Hours, minutes and seconds with two digits each: 3725 seconds become 01:02:05.
    runtime.AddDecimal(seconds / 3600, 2).Add(":").AddDecimal(seconds / 60 % 60, 2).Add(":").AddDecimal(seconds % 60, 2);
    report.AppendElement("RUNTIME", runtime.Text());

    report.AppendElement("FULLSCREEN", fullscreen ? "true" : "false");
    platform::PixelFormat format = platform::PixelFormat::Unknown;
    if (graphics)
        format = fullscreen ? graphics->chosenFormat : graphics->desktopMode.format;
    report.AppendElement("DXDISPLAY", Graphics::FormatName(format));
    // Without a Graphics the colour setting keeps its default, 16-bit.
    const bool sixteenBit = !graphics || graphics->colorMode != 0;
    Value resolution;
    resolution.AddSigned(windowWidth).Add(" x ").AddSigned(windowHeight).Add(" : ").Add(sixteenBit ? "16" : "32");
    report.AppendElement("RESOLUTION", resolution.Text());
    report.AppendElement("SAFEMODE", graphics && graphics->safeMode ? "true" : "false");

    report.AppendElement("OS", GlobalObjects::TheSystemInfo().OSVersionText());
    for (const SystemInfo::DllElement& element : SystemInfo::DllElements)
        report.AppendElement(element.tag, SystemInfo::DllVersionText(element.library));

    report.AppendElement("CURRENTOBJECT", currentObject);
    report.AppendElement("CURRENTOPERATION", currentOperation);
    // GetExtendedInfo's text, read without making a String.
    report.AppendElement("EXTENDED_INFO", trace);
}

void App::WindowProc(const platform::Message& message)
{
    using platform::MessageKind;
    // HandleMessage gets the message first, and returning true keeps it from everything below.
    if (HandleMessage(message))
        return;
    switch (message.kind) {
    case MessageKind::Move:
    case MessageKind::Size:
        clientRect = Sys().MainWindowClientRect();
        break;
    case MessageKind::Close:
        quit = true;
        break;
    case MessageKind::Activate:
        // Once the program is quitting, the device and the systems are left alone.
        if (quit)
            break;
        if (message.window == platform::kMainWindow) {
            active = message.active;
            // The device is reset before OnActivate tells the gadgets, so they find it ready
            // again.
            if (fullscreen && active && graphics)
                graphics->ResetDevice();
            OnActivate(active);
        } else {
            // Activity in another window counts as losing the focus, but the active flag keeps its
            // value, so drawing is unaffected.
            OnActivate(false);
        }
        break;
    case MessageKind::SetCursor:
        Sys().SetCursor(currentCursor);
        break;
    case MessageKind::KeyDown:
        KeyDown(message.key);
        break;
    case MessageKind::KeyUp:
        KeyUp(message.key);
        break;
    case MessageKind::Char:
        KeyChar(message.key);
        break;
    case MessageKind::SysKeyDown:
        // Alt+Enter repeats while it is held down; the latch lets it switch once, until a system
        // key is released.
        if (message.key == platform::vk::Return && !altEnterLatch) {
            ToggleFullscreen(!fullscreen);
            altEnterLatch = true;
        }
        break;
    case MessageKind::SysKeyUp:
        altEnterLatch = false;
        break;
    case MessageKind::MouseMove:
        // The count of held buttons alone decides between a move and a drag.
        if (buttonsHeld == 0)
            MouseMove(message.x, message.y);
        else
            MouseDrag(message.x, message.y);
        break;
    case MessageKind::MouseDown:
        // The button number is used as an index into the button arrays, so others are dropped
        // here.
        if (message.button >= 0 && message.button < 3)
            MouseDown(message.x, message.y, message.button);
        break;
    case MessageKind::MouseUp:
        if (message.button >= 0 && message.button < 3)
            MouseUp(message.x, message.y, message.button);
        break;
    case MessageKind::MouseWheel:
        MouseWheel(message.delta);
        break;
    case MessageKind::Timer:
        break;
    }
}
