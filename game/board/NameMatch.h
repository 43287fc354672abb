#pragma once

#include <string>

// How marker and trigger names are compared with a keyword: its first n characters (n the
// keyword's length) or the whole name ignoring case, the name after its two-character prefix
// ignoring case, or the whole name with case.
enum class Match { Prefix, Exact, Tail, ExactWithCase };

bool Matches(const std::string& name, const char* keyword, Match match);
