#pragma once

#include "engine/core/List.h"
#include "platform/music/Music.h"

class MusicSystem;

// One loaded copy of a module with its song list; plays one song at a time, with fades.
class Music {
public:
    static constexpr int PathSize = 256;

    explicit Music(MusicSystem* musicSystem);
    virtual ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    bool Load(const char* path);
    // Appends the SONG elements of a jukebox file; a missing file adds none.
    void LoadJukebox(const char* path);
    // The first song whose name matches regardless of case; an unknown name plays nothing.
    void PlaySong(bool loop, const char* name);
    // length in seconds at 100 updates a second.
    void FadeInSong(const char* name, float length, bool loop);
    // Stops the channel at once; fades in progress end.
    void Stop();
    void Update();
    // Loads the same module again with a copy of the songs; null when that fails.
    Music* Clone();

    MusicSystem* musicSystem;
    platform::MusicHandle handle = 0;
    List songs;  // JukeboxSong*, owned
    char path[PathSize] = {};
    float volume = 1.0f;
    float fadeStep = 0.0f;
    bool fadingOut = false;
    bool fadingIn = false;

private:
    platform::MusicLibrary* Library() const;
    void ApplyVolume();
};
