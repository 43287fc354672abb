// The song list ("jukebox.xml") over the sample music module: read, and its first and last songs
// and an unknown one played or faded in, faded out and stopped.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio/JukeboxSong.h"
#include "engine/audio/Music.h"
#include "engine/audio/MusicSystem.h"
#include "platform/music/openmpt/OpenMptMusicLibrary.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// Each start plays from a fresh copy of the module, which takes its time: a few songs suffice.
constexpr const char* kGameSongs[] = {"no such song"};
constexpr int kUpdates = 4;

// Played at once, or faded in; then faded out.
void PlayAndFade(Music& music, const char* name, bool fadeIn)
{
    if (fadeIn)
        music.FadeInSong(name, 0.05f, true);
    else
        music.PlaySong(false, name);
    for (int i = 0; i < kUpdates; ++i)
        music.Update();
    music.fadingOut = true;
    for (int i = 0; i < kUpdates; ++i)
        music.Update();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MusicSystem system(nullptr, std::make_unique<platform::OpenMptMusicLibrary>());
    static Music* module = system.LoadMusic((fuzz::SampleData() / "music" / "music.mo3").c_str());
    if (!module)
        __builtin_trap();
    const std::string path = fuzz::InputFile(data, size, "jukebox.xml");
    Music music(&system);
    music.handle = module->handle;
    std::snprintf(music.path, sizeof music.path, "%s", module->path);
    music.LoadJukebox(path.c_str());
    // The first song played, the last faded in: a position of either end of the list.
    const int count = music.songs.Count();
    if (count > 0)
        PlayAndFade(music, static_cast<JukeboxSong*>(music.songs.Get(0))->name.Text(), false);
    if (count > 1)
        PlayAndFade(music, static_cast<JukeboxSong*>(music.songs.Get(count - 1))->name.Text(), true);
    for (const char* name : kGameSongs)
        PlayAndFade(music, name, true);
    music.Stop();
    return 0;
}
