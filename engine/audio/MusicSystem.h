#pragma once

#include <memory>

#include "engine/core/List.h"
#include "platform/music/Music.h"

class App;
class Music;

// Owns the music library and every loaded module; keeps the music volume.
class MusicSystem {
public:
    static constexpr int Frequency = 44100;
    static constexpr float DefaultVolume = 0.8f;

    // Uses the music library the environment picks.
    explicit MusicSystem(App* app);
    MusicSystem(App* app, std::unique_ptr<platform::MusicLibrary> library);
    virtual ~MusicSystem();
    MusicSystem(const MusicSystem&) = delete;
    MusicSystem& operator=(const MusicSystem&) = delete;

    void LoadVolume();
    void SaveVolume();
    // Null when the module could not be loaded.
    Music* LoadMusic(const char* path);
    void Update();
    // The library's volume for every module: music volume x 100 (0 while inactive).
    void ApplyGlobalVolume(bool active);

    // The texts a library error code stands for.
    static const char* LoadErrorText(int code);
    static const char* InitErrorText(int code);

    App* app;
    float musicVolume = DefaultVolume;
    List musics;  // Music*, owned
    std::unique_ptr<platform::MusicLibrary> library;

private:
    void Initialize();
};
