/*
 * Compares marker names with keywords, ignoring case except in ExactWithCase.
 */
#include "game/board/NameMatch.h"

#include <cstring>
#include <strings.h>

bool Matches(const std::string& name, const char* keyword, Match match)
{
    switch (match) {
    case Match::Prefix: return strncasecmp(name.c_str(), keyword, std::strlen(keyword)) == 0;
    case Match::Exact: return strcasecmp(name.c_str(), keyword) == 0;
    // The size test keeps the two-character skip inside the string: "N:SIGN" matches "SIGN".
    case Match::Tail: return name.size() >= 2 && strcasecmp(name.c_str() + 2, keyword) == 0;
    case Match::ExactWithCase: return name == keyword;
    }
    return false;
}
