#pragma once
// A game of class Game as SampleDataGameTest makes it, but heard: the real mixer plays its
// sounds and music, and SDL's disk audio driver writes the mix to `output` in the game's folder.

#include <string>

#include "tests/support/SampleDataGameTest.h"

template <class Game>
class DiskAudioGameTest : public SampleDataGameTest<Game> {
protected:
    tw_test::PlatformOptions Platform() override
    {
        output = (this->folder / "mix.raw").string();
        tw_test::PlatformOptions options = SampleDataGameTest<Game>::Platform();
        options.audio = tw_test::Audio::Disk;
        options.diskAudioFile = output.c_str();
        return options;
    }

    std::string output;
};
