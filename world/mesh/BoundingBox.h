#pragma once

// An axis-aligned box; a new box is "empty" (min above max) so the first point sets it.
struct BoundingBox {
    static constexpr float kEmpty = 9999999.0f;

    float minX = kEmpty, minY = kEmpty, minZ = kEmpty;
    float maxX = -kEmpty, maxY = -kEmpty, maxZ = -kEmpty;

    void Include(float x, float y, float z)
    {
        if (x < minX) minX = x;
        if (y < minY) minY = y;
        if (z < minZ) minZ = z;
        if (x > maxX) maxX = x;
        if (y > maxY) maxY = y;
        if (z > maxZ) maxZ = z;
    }
    void Include(int x, int y, int z) { Include(float(x), float(y), float(z)); }
    // Every coordinate between min and max, both included.
    bool Contains(float x, float y, float z) const
    {
        return x >= minX && x <= maxX && y >= minY && y <= maxY && z >= minZ && z <= maxZ;
    }
};

static_assert(sizeof(BoundingBox) == 24, "BoundingBox is six floats");
