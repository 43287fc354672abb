#pragma once

#include <memory>
#include <string>

#include "engine/core/XmlElement.h"
#include "engine/core/XmlReader.h"

// How marker and trigger names are compared with a keyword: its first n characters (n the
// keyword's length) or the whole name ignoring case, the name after its two-character prefix
// ignoring case, or the whole name with case.
enum class Match { Prefix, Exact, Tail, ExactWithCase };

bool Matches(const std::string& name, const char* keyword, Match match);

// The tag pairs inside a marker or trigger name, in order, as (tag, value) texts; visit
// returns false to skip the rest.
template <typename Visit>
void ForEachTag(const std::string& name, Visit visit)
{
    XmlReader reader;
    reader.OpenString(name.c_str());
    while (std::unique_ptr<XmlElement> tag{reader.NextElement()}) {
        if (!visit(tag->Name(), tag->Content()))
            return;
    }
}
