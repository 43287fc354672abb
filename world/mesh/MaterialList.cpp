/*
 * Keeps a list of materials, as owned copies or borrowed pointers, and hands them out in order.
 */
#include "world/mesh/MaterialList.h"

#include "engine/graphics/Material.h"

MaterialList::~MaterialList()
{
    Clear();
}

void MaterialList::Add(const Material* material)
{
    if (!material) return;
    if (shared) {
        materials.push_back(const_cast<Material*>(material));
    } else {
        Material* copy = new Material();
        *copy = *material;
        materials.push_back(copy);
    }
}

void MaterialList::Clear()
{
    // The flag must be as it was during Add: it decides whether the pointers are deleted.
    if (!shared) {
        for (Material* m : materials) delete m;
    }
    materials.clear();
    cursor = 0;
}

Material* MaterialList::Next()
{
    return cursor < int(materials.size()) ? materials[cursor++] : nullptr;
}
