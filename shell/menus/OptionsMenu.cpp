/*
 * Edits the game's settings through menu rows, working on copies wherever a change has to wait for
 * BACK. The constructor copies the settings from the game; choosing a row alters only the copy and
 * rewrites the row texts, and Apply compares the copies with the game and writes them back.
 * Sliders take a shorter path: a move stores a value and raises the slider's changed flag, and the
 * next Update hands it to the sound system, the music system or the game. Layout then reads the
 * slider values back from those owners, so they hold the real state.
 */
#include "shell/menus/OptionsMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/audio/MusicSystem.h"
#include "engine/audio/SoundSystem.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Controller.h"
#include "shell/app/GameApp.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/MenuItem.h"
#include "shell/menus/PracticePauseMenu.h"
#include "shell/menus/RemapMenu.h"
#include "shell/menus/RumblePauseMenu.h"
#include "shell/menus/TimeTrialPauseMenu.h"
#include "shell/menus/TournamentPauseMenu.h"
#include "shell/screens/TourneyMenu.h"

namespace {

constexpr int kMinimumWidth = 350;
// One step of a slider; ten of them cross the whole range from 0 to 1.
constexpr float kSliderStep = 0.1f;
constexpr float kTrackGap = 5.0f;
constexpr float kWordLift = 4.0f;

// The screens the options menu goes back to, by its return tag (the main menu aside).
template <class Screen>
Gadget* Open(GameApp* game)
{
    // Each instantiation is a plain function from GameApp* to Gadget*, the one signature that
    // ReturnScreen::open can hold.
    return new Screen(game);
}

// TourneyMenu takes a second constructor argument, so the Open template does not fit it.
Gadget* OpenTournamentScreen(GameApp* game) { return new TourneyMenu(game, false); }

struct ReturnScreen {
    const char* tag;
    Gadget* (*open)(GameApp* game);
};

// A pause menu that opens the options passes one of these tags, so a tag changed here must change
// there too.
const ReturnScreen kReturnScreens[] = {
    {"PAUSETOURNEY", Open<TournamentPauseMenu>}, {"PAUSEPRACTICE", Open<PracticePauseMenu>},
    {"PAUSETT", Open<TimeTrialPauseMenu>},       {"PAUSERR", Open<RumblePauseMenu>},
    {"TOURNAMENT", OpenTournamentScreen},
};

struct Mode {
    int width, height;
    bool Graphics::*offered;
};
// The order is the cycle: NextMode offers the entry after the current one, and the first entry is
// also its fallback.
constexpr Mode kModes[] = {
    {640, 480, &Graphics::mode640x480},
    {800, 600, &Graphics::mode800x600},
    {1024, 768, &Graphics::mode1024x768},
    {1280, 1024, &Graphics::mode1280x1024},
};

// The items that switch a setting on and off, with the words for each state.
struct Toggle {
    // Has to equal the id of a row added in the constructor, because the text is set and the
    // choice matched by it.
    const char* id;
    const char* label;
    // A pointer to the member, so one loop can flip and show each of these settings without a case
    // per item.
    bool OptionsMenu::*setting;
    const char* on;
    const char* off;
};
constexpr Toggle kToggles[] = {
    {"FS", "FULLSCREEN", &OptionsMenu::fullscreen, "Yes", "No"},
    {"CM", "COLOR QUALITY", &OptionsMenu::color16, "16-Bit", "32-Bit"},
    {"SM", "SAFE MODE", &OptionsMenu::safeMode, "ON", "OFF"},
    {"PWRB", "PAUSE W/RIGHT BUTTON", &OptionsMenu::rightButtonPause, "Yes", "No"},
};

// The word over a slider's thumb; volumes name their ends.
const char* SliderWord(float value, bool volume)
{
    // The ends are tested first, since 0 would otherwise pass as LOW and 1 as HIGH. For the mouse,
    // 0 is LOW and 1 is HIGH. The limits themselves are MEDIUM: 0.2 and 0.8 both fall through to
    // it.
    if (volume && value == 0.0f)
        return "OFF";
    if (volume && value == 1.0f)
        return "MAX";
    if (value < 0.2f)
        return "LOW";
    return value > 0.8f ? "HIGH" : "MEDIUM";
}

} // namespace

// The tag's pointer is kept, not its characters, so the string must outlive the menu; a null tag
// is replaced so that strcmp later gets a valid pointer. Without graphics the colour and safe mode
// copies start false, and Apply leaves them alone. The sliders start with empty rectangles and get
// their place and value in PlaceSliders.
OptionsMenu::OptionsMenu(GameApp* owner, const char* tag)
    : SimpleMenu(owner), returnTag(tag ? tag : ""), rightButtonPause(owner->rightButtonPause),
      fullscreen(owner->fullscreen), windowWidth(owner->windowWidth), windowHeight(owner->windowHeight),
      color16(owner->graphics && owner->graphics->colorMode == 1), safeMode(owner->graphics && owner->graphics->safeMode),
      soundSlider(owner, 0, 0, 0, 0, kThumbWidth), musicSlider(owner, 0, 0, 0, 0, kThumbWidth),
      mouseSlider(owner, 0, 0, 0, 0, kThumbWidth)
{
    name = "Options Menu";
    heading = "OPTIONS";
    minimumWidth = kMinimumWidth;
    itemFont = game->fontShowcard16;
    const Row rows[] = {
        {"RESOLUTION: 1024 X 768", "REZ", MenuColours::White},
        {"FULLSCREEN: YES", "FS", MenuColours::White},
        {"COLOR QUALITY: MEDIUM", "CM", MenuColours::White},
        {"SAFE MODE: OFF", "SM", MenuColours::White},
        {nullptr, nullptr, {}},
        {"SOUND VOLUME:", "SV", MenuColours::White},
        {"MUSIC VOLUME:", "MV", MenuColours::White},
        {nullptr, nullptr, {}},
        {"REMAP KEYBOARD CONTROLS", "REMAP", MenuColours::White},
        {nullptr, nullptr, {}},
        {"MOUSE SENSITIVITY:", "MS", MenuColours::White},
        {"PAUSE W/RIGHT BUTTON: YES", "PWRB", MenuColours::White},
        {nullptr, nullptr, {}},
        {"BACK", "BACK", MenuColours::LightGrey},
    };
    AddRows(rows);
    // Replaces the sample values in the rows above with the current settings.
    RefreshTexts();
}

void OptionsMenu::RefreshTexts()
{
    char text[64];
    std::snprintf(text, sizeof text, "Resolution: %d x %d", windowWidth, windowHeight);
    SetItemText(text, "REZ");
    for (const Toggle& toggle : kToggles) {
        std::snprintf(text, sizeof text, "%s: %s", toggle.label, this->*toggle.setting ? toggle.on : toggle.off);
        SetItemText(text, toggle.id);
    }
}

// Finds the current size in kModes and steps to the next one if the graphics offer it: 800 x 600
// becomes 1024 x 768, or 640 x 480 when that is not offered. The last mode, a size outside the
// table and null graphics also lead to 640 x 480.
void OptionsMenu::NextMode(const Graphics* graphics, int& width, int& height)
{
    constexpr int count = int(std::size(kModes));
    // Stops one short of the end, so that i + 1 is a valid index; the last mode therefore finds no
    // match and wraps round.
    for (int i = 0; i + 1 < count; ++i) {
        if (kModes[i].width == width && kModes[i].height == height) {
            const Mode& next = kModes[i + 1];
            if (graphics && graphics->*next.offered) {
                width = next.width;
                height = next.height;
                return;
            }
            break;
        }
    }
    width = kModes[0].width;
    height = kModes[0].height;
}

SliderThumb* OptionsMenu::SliderOf(const char* id)
{
    if (strcasecmp(id, "SV") == 0)
        return &soundSlider;
    if (strcasecmp(id, "MV") == 0)
        return &musicSlider;
    if (strcasecmp(id, "MS") == 0)
        return &mouseSlider;
    return nullptr;
}

void OptionsMenu::OnSelect(const char* id)
{
    // A killed menu takes no more choices, so a second BACK cannot open a second return screen;
    // while the remap menu is open, choices are ignored here as well.
    if (killed || remapOpen)
        return;
    for (const Toggle& toggle : kToggles) {
        if (strcasecmp(id, toggle.id) == 0) {
            this->*toggle.setting = !(this->*toggle.setting);
            RefreshTexts();
            return;
        }
    }
    if (strcasecmp(id, "REZ") == 0) {
        NextMode(game->graphics, windowWidth, windowHeight);
    } else if (strcasecmp(id, "REMAP") == 0) {
        game->gadgetManager->Add(new RemapMenu(game, this));
        remapOpen = true;
        return;
    } else if (strcasecmp(id, "BACK") == 0) {
        // Apply comes first so that the return screen is built with the new settings already in
        // the game.
        Apply();
        Kill();
        OpenReturnScreen();
        return;
    }
    RefreshTexts();
}

// Only stores the new value and raises the flag; ApplySliders delivers it in the next Update. Ids
// without a slider are ignored.
void OptionsMenu::OnAdjust(const char* id, int direction)
{
    if (SliderThumb* slider = SliderOf(id)) {
        // Clamping lands exactly on the ends: 0.95 plus a step gives 1.0, which SliderWord needs
        // for MAX.
        slider->value = std::clamp(slider->value + float(direction) * kSliderStep, 0.0f, 1.0f);
        slider->changed = true;
    }
}

void OptionsMenu::Apply()
{
    // Collects the display changes, so that several at once still lead to a single
    // ToggleFullscreen call at the end.
    bool displayChange = false;
    if (windowWidth != game->windowWidth || windowHeight != game->windowHeight) {
        game->windowWidth = windowWidth;
        game->windowHeight = windowHeight;
        displayChange = true;
    }
    if (fullscreen != game->fullscreen) {
        game->fullscreen = fullscreen;
        displayChange = true;
    }
    game->rightButtonPause = rightButtonPause;
    if (Graphics* graphics = game->graphics) {
        const uint8_t mode = color16 ? 1 : 0;
        if (mode != graphics->colorMode) {
            graphics->colorMode = mode;
            displayChange = true;
        }
        if (safeMode != graphics->safeMode) {
            graphics->safeMode = safeMode;
            graphics->SetFog(graphics->fogStart, graphics->fogEnd);
            displayChange = true;
        }
    }
    // The game's own flag is passed, already updated above, so a change of size or colour alone
    // goes through the same call without switching between window and fullscreen.
    if (displayChange)
        game->ToggleFullscreen(game->fullscreen);
}

// Tags are compared with their case. A tag that is neither MAIN nor in the table opens nothing.
void OptionsMenu::OpenReturnScreen()
{
    if (std::strcmp(returnTag, "MAIN") == 0) {
        game->ShowMainMenu();
        return;
    }
    for (const ReturnScreen& screen : kReturnScreens) {
        if (std::strcmp(returnTag, screen.tag) == 0) {
            game->gadgetManager->Add(screen.open(game));
            return;
        }
    }
}

void OptionsMenu::PlaceSliders()
{
    const struct {
        const char* id;
        SliderThumb* slider;
        float value;
    } sliders[] = {
        {"SV", &soundSlider, game->soundSystem ? game->soundSystem->masterVolume : 0.0f},
        {"MV", &musicSlider, game->musicSystem ? game->musicSystem->musicVolume : 0.0f},
        {"MS", &mouseSlider, game->mouseSensitivity},
    };
    // The track fills the item from just after its text to its right edge. With an item from 100
    // to 500 and a text ending at 300, it starts at 305 and is 195 wide.
    for (const auto& s : sliders) {
        const Rect item = GetItemRect(s.id);
        const Rect text = GetItemTextRect(s.id);
        s.slider->x = text.x + text.width + kTrackGap;
        s.slider->y = item.y;
        s.slider->width = item.x + item.width - s.slider->x;
        s.slider->height = item.height - 2.0f;
        s.slider->value = std::clamp(s.value, 0.0f, 1.0f);
        // Layout can run many times; removing the slider first keeps it from being listed twice.
        regions.Remove(s.slider);
        regions.Add(s.slider);
    }
}

void OptionsMenu::ApplySliders()
{
    // The flag is cleared even without a sound system, so an old move is not delivered later.
    if (soundSlider.changed) {
        soundSlider.changed = false;
        if (game->soundSystem)
            game->soundSystem->masterVolume = soundSlider.value;
    }
    if (musicSlider.changed) {
        musicSlider.changed = false;
        if (game->musicSystem) {
            game->musicSystem->musicVolume = musicSlider.value;
            game->musicSystem->ApplyGlobalVolume(true);
        }
    }
    if (mouseSlider.changed) {
        mouseSlider.changed = false;
        game->mouseSensitivity = mouseSlider.value;
    }
}

void OptionsMenu::Layout()
{
    SimpleMenu::Layout();
    PlaceSliders();
}

void OptionsMenu::Update()
{
    // Must come before the layout: PlaceSliders reloads each value from its owner, and a move not
    // yet delivered would be lost.
    ApplySliders();
    if (UpdateLayoutAndChoice())
        NavigateBySticks(*this, true);
}

// A push acts at once and then sets the counter, which holds back further moves while it runs
// down. From 15, the next 14 calls return early and the 15th moves again; from 10 it is the 10th.
// Diagonal pushes move nothing.
void OptionsMenu::NavigateBySticks(SimpleMenu& menu, bool horizontal)
{
    const StickDirections directions = menu.ReadSticks();
    bool pushed = false;
    for (int i = 0; i < GameApp::ControllerCount; ++i)
        pushed = pushed || directions.x[i] != 0.0f || directions.y[i] != 0.0f;
    // Letting go of all sticks ends the wait, so the next push acts without delay.
    if (menu.stickRepeat != 0 && !pushed)
        menu.stickRepeat = 0;
    const int before = menu.stickRepeat--;
    if (before >= 2)
        return;
    // The decrement may have left -1 here; the counter restarts from 0 unless a push below sets
    // it.
    menu.stickRepeat = 0;
    for (int i = 0; i < GameApp::ControllerCount; ++i) {
        const float dx = directions.x[i], dy = directions.y[i];
        if (dx == 0.0f && dy != 0.0f) {
            menu.KeyDown(dy > 0.0f ? NavigateDown : NavigateUp);
            menu.stickRepeat = kVerticalRepeat;
        } else if (horizontal && dy == 0.0f && dx != 0.0f) {
            menu.KeyDown(dx < 0.0f ? NavigateLeft : NavigateRight);
            menu.stickRepeat = kHorizontalRepeat;
        }
    }
}

void OptionsMenu::Draw(Graphics* graphics)
{
    if (remapOpen || !graphics)
        return;
    SimpleMenu::Draw(graphics);
    const struct {
        const SliderThumb* slider;
        bool volume;
    } sliders[] = {{&soundSlider, true}, {&musicSlider, true}, {&mouseSlider, false}};
    for (const auto& s : sliders) {
        const SliderThumb& t = *s.slider;
        graphics->FillRect(Rect(t.x, t.y, t.width, t.height), MenuColours::White);
        // The thumb's left edge runs over the track less the thumb's own width, so it stays inside
        // at both ends: on a track 195 wide with a thumb of 80, the value 0.5 puts it 57.5 from
        // the left.
        const float left = t.x + (t.width - t.thumbWidth) * t.value;
        // A white rectangle two units larger on each side, drawn first, leaves a border round the
        // blue thumb.
        graphics->FillRect(Rect(left - 2.0f, t.y - 2.0f, t.thumbWidth + 4.0f, t.height + 4.0f), MenuColours::White);
        graphics->FillRect(Rect(left, t.y, t.thumbWidth, t.height), MenuColours::DeepBlue);
        if (Font* font = game->fontShowcard14)
            font->DrawCentered(SliderWord(t.value, s.volume), left + t.thumbWidth / 2.0f, t.y - kWordLift, MenuColours::White);
    }
}
