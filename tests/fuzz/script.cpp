// Scripted sessions: the parser of timed steps.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<platform::ScriptStep> steps;
    std::string error;
    platform::ParseScript(std::string(reinterpret_cast<const char*>(data), size), 1000, steps, error);
    return 0;
}
