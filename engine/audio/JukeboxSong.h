#pragma once

#include "engine/core/String.h"

// One song of a module: its name and its start position.
class JukeboxSong {
public:
    JukeboxSong(const char* name, int position) : name(name), position(position) {}

    String name;
    int position;
};
