/*
 * Plays songs out of one loaded music module, each song being a named start position inside it.
 * Load must succeed before playback, since the handle it stores is what the later library calls
 * act on; LoadJukebox then fills the song list that PlaySong and FadeInSong search. Fades only
 * advance when Update is called, one volume step per call. Without a music system or library,
 * playback calls do nothing.
 */
#include "engine/audio/Music.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/app/App.h"
#include "engine/audio/JukeboxSong.h"
#include "engine/audio/MusicSystem.h"
#include "engine/core/XmlReader.h"
#include "engine/diag/DebugLog.h"

namespace {

constexpr int FullChannelVolume = 100;
// A song list names a few dozen songs; a larger file is no song list.
constexpr size_t MaxJukeboxBytes = 1u << 20;

bool SameName(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}

// Start positions are written in hexadecimal; unreadable text gives 0.
int ParseHex(const char* text)
{
    unsigned int value = 0;
    if (std::sscanf(text, "%x", &value) != 1)
        return 0;
    return static_cast<int>(value);
}

}  // namespace

Music::Music(MusicSystem* musicSystem) : musicSystem(musicSystem) {}

// The songs created by LoadJukebox and Clone belong to this object, so two Music objects must
// never share a pointer.
Music::~Music()
{
    for (int i = 0; i < songs.Count(); ++i)
        delete static_cast<JukeboxSong*>(songs.Get(i));
}

platform::MusicLibrary* Music::Library() const
{
    return musicSystem ? musicSystem->library.get() : nullptr;
}

bool Music::Load(const char* modulePath)
{
    // The path is kept even when loading fails; Clone reloads from it.
    std::snprintf(path, sizeof path, "%s", modulePath ? modulePath : "");
    platform::MusicLibrary* library = Library();
    if (!library)
        return false;
    handle = library->LoadModule(path, true);
    if (handle == 0) {
        DebugLog::Global().Log("Music Initialization Error: %s", MusicSystem::LoadErrorText(library->ErrorGetCode()));
        return false;
    }
    return true;
}

// Songs are appended to those already listed. A SONG without NAME gets an empty name, and one
// without HEX starts at 0.
void Music::LoadJukebox(const char* jukeboxPath)
{
    XmlReader reader(jukeboxPath, MaxJukeboxBytes);
    while (XmlElement* element = reader.NextElement()) {
        if (SameName(element->Name(), "SONG")) {
            String name;
            int position = 0;
            XmlReader inner;
            inner.OpenString(element->Content());
            while (XmlElement* field = inner.NextElement()) {
                if (SameName(field->Name(), "NAME"))
                    name = field->Content();
                else if (SameName(field->Name(), "HEX"))
                    position = ParseHex(field->Content());
                delete field;
            }
            songs.Add(new JukeboxSong(name.Text(), position));
        }
        delete element;
    }
}

void Music::PlaySong(bool loop, const char* name)
{
    JukeboxSong* song = nullptr;
    // The first match wins, so a later song with the same name, ignoring case, is unreachable.
    for (int i = 0; i < songs.Count() && !song; ++i) {
        auto* candidate = static_cast<JukeboxSong*>(songs.Get(i));
        if (SameName(candidate->name.Text(), name ? name : ""))
            song = candidate;
    }
    platform::MusicLibrary* library = Library();
    if (!song || !library)
        return;
    volume = 1.0f;
    library->SetChannelVolume(handle, FullChannelVolume);
    library->Play(handle, song->position, loop ? platform::kMusicPlayKeepFlags : platform::kMusicPlayNoLoop, true);
}

void Music::FadeInSong(const char* name, float length, bool loop)
{
    fadingIn = true;
    fadingOut = false;
    int updateRate = musicSystem && musicSystem->app ? musicSystem->app->updateRate : 100;
    // At 100 updates per second and a length of 2, the step is 100 / 200 * 0.01 = 0.005, so 200
    // updates reach full volume.
    fadeStep = static_cast<float>(updateRate) / (length * 100.0f) * 0.01f;
    PlaySong(loop, name);
    // Must follow PlaySong, which sets full volume.
    volume = 0.0f;
    if (platform::MusicLibrary* library = Library())
        library->SetChannelVolume(handle, 0);
}

void Music::Stop()
{
    // Ending both fades keeps a later Update from changing the volume again.
    fadingIn = false;
    fadingOut = false;
    if (platform::MusicLibrary* library = Library())
        library->StopChannel(handle);
}

void Music::ApplyVolume()
{
    // The fraction is cut off: 0.505 becomes 50.
    if (platform::MusicLibrary* library = Library())
        library->SetChannelVolume(handle, static_cast<int>(volume * 100.0f));
}

void Music::Update()
{
    if (fadingIn) {
        volume += fadeStep;
        if (volume >= 1.0f) {
            volume = 1.0f;
            fadingIn = false;
        }
        ApplyVolume();
    }
    if (fadingOut) {
        volume -= fadeStep;
        if (volume <= 0.0f) {
            volume = 0.0f;
            fadingOut = false;
            if (platform::MusicLibrary* library = Library())
                library->StopChannel(handle);
        }
        ApplyVolume();
    }
}

Music* Music::Clone()
{
    Music* copy = musicSystem ? musicSystem->LoadMusic(path) : nullptr;
    if (!copy)
        return nullptr;
    // Each entry is copied because both objects delete their own songs. Volume and fade state are
    // not carried over.
    for (int i = 0; i < songs.Count(); ++i) {
        auto* song = static_cast<JukeboxSong*>(songs.Get(i));
        copy->songs.Add(new JukeboxSong(song->name.Text(), song->position));
    }
    return copy;
}
