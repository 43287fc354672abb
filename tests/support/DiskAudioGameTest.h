#pragma once
// A game of class Game as SampleDataGameTest makes it, but heard: the real mixer plays its
// sounds and music, and SDL's disk audio driver writes the mix to `output` in the game's folder.

#include <cstdlib>
#include <string>

#include "tests/support/SampleDataGameTest.h"

template <class Game>
class DiskAudioGameTest : public SampleDataGameTest<Game> {
protected:
    void BeforeStart() override
    {
        output = (this->folder / "mix.raw").string();
        setenv("TUMBLEWICK_AUDIO", "sdl", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    }

    void TearDown() override
    {
        SampleDataGameTest<Game>::TearDown();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    std::string output;
};
