#pragma once

#include "engine/core/String.h"

// The formatting target: String::Format formats each conversion into this String and then
// appends it. One global instance, built before every other global object.
class FormatSink {
public:
    FormatSink() = default;
    virtual ~FormatSink() = default;
    FormatSink(const FormatSink&) = delete;
    FormatSink& operator=(const FormatSink&) = delete;

    String text;

    static FormatSink& Global();
};
