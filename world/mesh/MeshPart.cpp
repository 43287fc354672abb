/*
 * Turns a part's name into its flags, so a name such as "t:glass(NOSHADOW)" sets transparent and
 * noShadow.
 */
#include "world/mesh/MeshPart.h"

#include <cctype>

#include "world/mesh/RenderMesh.h"

namespace {

// Prefixes are compared over two characters regardless of case.
bool HasPrefix(const std::string& name, char letter)
{
    // The cast keeps toupper defined for negative char values; letter must be upper case.
    return name.size() >= 2 && std::toupper((unsigned char)name[0]) == letter && name[1] == ':';
}

} // namespace

MeshPart::MeshPart() = default;
MeshPart::~MeshPart() = default;

void MeshPart::SetNameFlags(const std::string& partName)
{
    name = partName;
    hasName = !partName.empty();
    overlay = HasPrefix(partName, 'O');
    transparent = HasPrefix(partName, 'T');
    event = HasPrefix(partName, 'E');
    noShadow = partName.find("(NOSHADOW)") != std::string::npos;
}
