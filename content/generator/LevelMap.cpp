/*
 * Flattens a world into one square picture. The node tree is gathered into a flat list of parts, a
 * box round their vertices and the markers sets one scale for both axes, and each triangle is
 * filled pixel by pixel against a depth buffer. Paths and then markers go on last without a depth
 * test, so floors never hide them. The view decides which axis runs up the picture and which one
 * serves for depth and shade.
 */
#include "content/generator/LevelMap.h"

#include "content/generator/Canvas.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// The pointers lead into the world itself, so the list must not outlive it. Order matters too: at
// equal depth the part listed later is drawn over the earlier one.
void Collect(const WorldNode& node, std::vector<const WorldPart*>& parts) {
    for (const WorldNode& child : node.children) Collect(child, parts);
    for (const WorldPart& part : node.parts) parts.push_back(&part);
}

}  // namespace

Image LevelMap(const WorldFile& world, int size, MapView view) {
    std::vector<const WorldPart*> parts;
    Collect(world.root, parts);
    std::vector<Vec3> points;
    for (const WorldPart* p : parts)
        if (p->name != "E:LIMIT")
            for (const Strip& s : p->strips)
                for (const MeshVertex& v : s) points.push_back(v.Position());
    for (const WorldMarker& m : world.markers) points.push_back(m.position);
    Box box = BoxOf(points);
    const bool front = view == MapView::Front;
    // The larger extent sets the scale, so shapes keep their proportions, with 5% to spare; the
    // minimum of 1 prevents a division by zero. An extent of 1000 gives 1050, and at size 256 its
    // edges land near pixels 6 and 250.
    float span = std::max({box.max.x - box.min.x, front ? box.max.y - box.min.y : box.max.z - box.min.z, 1.0f}) * 1.05f;
    float cx = (box.min.x + box.max.x) * 0.5f, cz = (box.min.z + box.max.z) * 0.5f, cy = (box.min.y + box.max.y) * 0.5f;
    float ySpan = std::max(front ? box.max.z - box.min.z : box.max.y - box.min.y, 1.0f);
    float depthBase = front ? box.max.z : box.min.y;
    // top: +z up the picture, -x to the right, the way the race camera looks along the course
    auto toPixel = [&](Vec3 p, float& px, float& py) {
        if (front) {
            px = ((p.x - cx) / span + 0.5f) * size;
            py = (-(p.y - cy) / span + 0.5f) * size;
        } else {
            px = (-(p.x - cx) / span + 0.5f) * size;
            py = (-(p.z - cz) / span + 0.5f) * size;
        }
    };
    Canvas c(size, size, {0.1f, 0.1f, 0.15f, 1});
    std::vector<float> depth(static_cast<std::size_t>(size) * size, -1e9f);
    for (const WorldPart* p : parts) {
        if (p->name == "E:LIMIT") continue;
        // Any character before a colon counts as a trigger, so N:, O: and T: parts are tinted as
        // well; the size check guards the index.
        bool trigger = p->name.size() > 1 && p->name[1] == ':';
        bool event = trigger && (p->name[0] == 'E' || p->name[0] == 'e');
        Rgba colour{p->material.diffuse.r, p->material.diffuse.g, p->material.diffuse.b, 1};
        if (!p->material.texture.empty()) colour = {0.85f, 0.85f, 0.85f, 1};
        if (trigger) colour = event ? Rgba{1, 0.2f, 0.2f, 1} : Rgba{1, 0.85f, 0.1f, 1};
        for (const Strip& s : p->strips)
            for (const auto& t : StripTriangles(s)) {
                float x[3], y[3];
                for (int k = 0; k < 3; ++k) toPixel(t[k].Position(), x[k], y[k]);
                // One depth serves the whole triangle, the mean of its corners. In the front view
                // z is negated so that the nearer, smaller z wins.
                float h = front ? -(t[0].z + t[1].z + t[2].z) / 3 : (t[0].y + t[1].y + t[2].y) / 3;
                int x0 = std::max(0, static_cast<int>(std::min({x[0], x[1], x[2]})));
                int x1 = std::min(size - 1, static_cast<int>(std::max({x[0], x[1], x[2]})) + 1);
                int y0 = std::max(0, static_cast<int>(std::min({y[0], y[1], y[2]})));
                int y1 = std::min(size - 1, static_cast<int>(std::max({y[0], y[1], y[2]})) + 1);
                // Twice the signed area. Dividing by it makes the weights positive inside for
                // either winding, so no face is culled; walls seen edge-on come out near zero and
                // are skipped.
                float area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
                if (std::fabs(area) < 1e-6f) continue;
                for (int py = y0; py <= y1; ++py)
                    for (int px = x0; px <= x1; ++px) {
                        float qx = px + 0.5f, qy = py + 0.5f;
                        float w0 = ((x[1] - qx) * (y[2] - qy) - (x[2] - qx) * (y[1] - qy)) / area;
                        float w1 = ((x[2] - qx) * (y[0] - qy) - (x[0] - qx) * (y[2] - qy)) / area;
                        float w2 = 1 - w0 - w1;
                        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                        float& d = depth[static_cast<std::size_t>(py) * size + px];
                        // Event zones compete as if 1000 higher, to show through floors above
                        // them. The shade still uses the true height.
                        if (h + (event ? 1000 : 0) < d) continue;
                        d = h + (event ? 1000 : 0);
                        float shade = front ? 0.45f + 0.55f * (h + depthBase) / ySpan : 0.45f + 0.55f * (h - depthBase) / ySpan;
                        Rgba out{colour.r * shade, colour.g * shade, colour.b * shade, 1};
                        if (event) out = Mix(c.image.At(px, py)[0] / 255.0f > 0 ? Rgba{0.3f, 0.3f, 0.3f, 1} : out, out, 0.6f);
                        c.Set(px, py, out);
                    }
            }
    }
    for (const WorldPath& path : world.paths)
        for (std::size_t i = 0; i + 1 < path.points.size(); ++i) {
            float ax, ay, bx, by;
            toPixel(path.points[i], ax, ay);
            toPixel(path.points[i + 1], bx, by);
            c.Line(ax, ay, bx, by, 1, {0.9f, 0.4f, 1, 0.8f});
        }
    for (const WorldMarker& m : world.markers) {
        float px, py;
        toPixel(m.position, px, py);
        Rgba colour{1, 1, 0.2f, 1};
        if (m.name.rfind("START", 0) == 0) colour = {0.1f, 1, 0.2f, 1};
        if (m.name.rfind("SAFE", 0) == 0) colour = {0.2f, 0.5f, 1, 1};
        c.Disc(px, py, 2.5f, colour);
    }
    return c.image;
}

}  // namespace content
