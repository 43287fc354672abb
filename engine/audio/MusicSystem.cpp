/*
 * Brings up the music library, keeps the music volume in the registry and owns the modules loaded
 * through it. Both constructors end in Initialize, which starts the library, reads the stored
 * volume and then passes it on. LoadMusic fills the list that Update walks and the destructor
 * deletes.
 */
#include "engine/audio/MusicSystem.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/audio/Music.h"
#include "engine/core/RegistryKey.h"
#include "engine/core/String.h"
#include "engine/diag/DebugLog.h"
#include "platform/system/System.h"

namespace {

const char* const MusicVolumeValue = "Music Volume";
const char* const MysteryText = "Some other mystery problem!";

// One row serves both lookups; a null text makes the lookup for that situation pass over the row.
struct ErrorText {
    int code;
    const char* whenLoading;   // null: not expected there
    const char* whenStarting;
};

constexpr ErrorText ErrorTexts[] = {
    {platform::kMusicErrorMemory, "There is insufficent memory.", "There is insufficent memory."},
    {platform::kMusicErrorFileOpen, "The file could not be opened.", nullptr},
    {platform::kMusicErrorDriver, nullptr,
     "There is no available device driver... the device may already be in use."},
    {platform::kMusicErrorFormat, "The file's format is not recognised/supported.",
     "The specified format is not supported by the device."},
    {platform::kMusicErrorNotInitialized, "libopenmpt's Init has not been successfully called.", nullptr},
    {platform::kMusicErrorAlreadyInitialized, nullptr, "libopenmpt has already been initialized."},
    {platform::kMusicErrorNo3D, "Couldn't initialize 3D support.", "The device has no 3D support."},
    {platform::kMusicErrorDevice, nullptr, "The device number specified is invalid."},
};

RegistryKey* RegistryOf(App* app)
{
    return app ? app->registryKey : nullptr;
}

}  // namespace

// A code without a loading text ends at the catch-all: kMusicErrorDriver gives MysteryText here
// but its own text in InitErrorText.
const char* MusicSystem::LoadErrorText(int code)
{
    for (const ErrorText& entry : ErrorTexts) {
        if (entry.code == code && entry.whenLoading)
            return entry.whenLoading;
    }
    return MysteryText;
}

const char* MusicSystem::InitErrorText(int code)
{
    for (const ErrorText& entry : ErrorTexts) {
        if (entry.code == code && entry.whenStarting)
            return entry.whenStarting;
    }
    return MysteryText;
}

MusicSystem::MusicSystem(App* app) : MusicSystem(app, platform::CreateMusicLibrary()) {}

MusicSystem::MusicSystem(App* app, std::unique_ptr<platform::MusicLibrary> musicLibrary)
    : app(app), library(std::move(musicLibrary))
{
    Initialize();
}

void MusicSystem::Initialize()
{
    if (!library)
        return;
    // The second Init, on the "none" device, runs only when the default device fails. The message
    // therefore appears only after both have failed.
    if (!library->Init(platform::kMusicDeviceDefault, Frequency) &&
        !library->Init(platform::kMusicDeviceNone, Frequency)) {
        const char* reason = InitErrorText(library->ErrorGetCode());
        DebugLog::Global().Log("Music Initialization Error: %s", reason);
        String text;
        text.Format("The libopenmpt music interface could not initialize because:\n\n[%s]\n\nMusic will not play during the game.",
                    reason);
        platform::CurrentSystem().ShowMessageBox("Music Interface Error", text.Text());
    }
    library->Start();
    // The volume has to be read before it is applied, or the library would be set from
    // DefaultVolume (0.8, so 80) whatever was stored.
    LoadVolume();
    ApplyGlobalVolume(true);
}

MusicSystem::~MusicSystem()
{
    // Modules are deleted while the library still exists, because each one points back to this
    // system and holds a library handle. Stop and Free come after them.
    SaveVolume();
    for (int i = 0; i < musics.Count(); ++i)
        delete static_cast<Music*>(musics.Get(i));
    if (library) {
        library->Stop();
        library->Free();
    }
}

void MusicSystem::ApplyGlobalVolume(bool active)
{
    if (!library)
        return;
    // A stored volume outside 0..1 (or not a number) must not reach the integer conversion.
    const float volume = musicVolume >= 0.0f ? std::min(musicVolume, 1.0f) : 0.0f;
    // The cast truncates: a volume of 0.555 becomes 55.
    library->SetGlobalMusicVolume(active ? static_cast<int>(volume * 100.0f) : 0);
}

void MusicSystem::LoadVolume()
{
    RegistryKey* key = RegistryOf(app);
    if (!key || !key->Open())
        return;
    // Without an app, a key or a successful Open, this line is not reached and musicVolume keeps
    // its present value.
    musicVolume = key->ReadFraction(MusicVolumeValue, DefaultVolume);
    key->Close();
}

void MusicSystem::SaveVolume()
{
    RegistryKey* key = RegistryOf(app);
    if (!key || !key->Open())
        return;
    key->SetBinary(MusicVolumeValue, &musicVolume, sizeof musicVolume);
    key->Close();
}

Music* MusicSystem::LoadMusic(const char* path)
{
    Music* music = new Music(this);
    // Only a module that loaded enters the list. The list then owns it, so callers must not delete
    // the returned pointer.
    if (!music->Load(path)) {
        delete music;
        return nullptr;
    }
    musics.Add(music);
    return music;
}

void MusicSystem::Update()
{
    for (int i = 0; i < musics.Count(); ++i)
        static_cast<Music*>(musics.Get(i))->Update();
}
