#pragma once

#include <vector>

class Material;

// Replacement materials handed to Model::DrawMesh, taken one per part in part order.
class MaterialList {
public:
    MaterialList() = default;
    virtual ~MaterialList();
    MaterialList(const MaterialList&) = delete;
    MaterialList& operator=(const MaterialList&) = delete;

    // Not shared: appends a complete copy; shared: appends the pointer itself.
    void Add(const Material* material);
    // Deletes the copies when not shared; empties the list.
    void Clear();
    // The next material for drawing, or null past the end.
    Material* Next();

    int Count() const { return int(materials.size()); }
    Material* Get(int index) const { return materials[index]; }

    std::vector<Material*> materials;
    int cursor = 0;
    bool shared = false;
};
