/*
 * Turns model triangles into a picture with smoothed edges and a transparent background.
 * ModelTriangles walks the node tree, MeshTriangles flattens each mesh into placed, coloured
 * triangles, and Render projects these onto a sample grid that can be finer than the picture.
 * Opaque triangles are drawn before blended ones, and both share one depth and one colour buffer.
 * The finished depth buffer then decides where outline and crease colour go, and blocks of samples
 * are averaged into pixels last, so these steps must keep their order.
 */
#include "Rasteriser.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace ew::assetgen {

namespace {

constexpr float kFar = std::numeric_limits<float>::infinity();

// Squared Euclidean distance transform of one line (Felzenszwalb and Huttenlocher): f holds 0 at
// seeds and infinity elsewhere; d receives the squared distance to the nearest seed.
void DistanceLine(const float* f, float* d, int n, std::vector<int>& v, std::vector<float>& z) {
    // v[0..k] holds the positions whose parabolas (q - p)^2 + f[p] form the lower envelope so far;
    // the one at v[i] is lowest from z[i] to z[i + 1]. There is one border more than there are
    // parabolas, so z needs n + 1 entries.
    int k = 0;
    v[0] = 0;
    z[0] = -kFar;
    z[1] = kFar;
    for (int q = 1; q < n; ++q) {
        // An infinite sample can't be the nearest seed, and skipping it keeps infinity minus
        // infinity, a NaN, out of the border formula below.
        if (f[q] == kFar) continue;
        while (true) {
            const int p = v[k];
            if (f[p] == kFar) {  // an empty start: replace it
                v[k] = q;
                z[k] = -kFar;
                z[k + 1] = kFar;
                break;
            }
            // Where the parabolas of p and q cross. With f = 0 at p = 0 and q = 4 this is 16 / 8 =
            // 2, so samples past 2 are nearer to q.
            const float s = ((f[q] + static_cast<float>(q * q)) - (f[p] + static_cast<float>(p * p))) /
                            static_cast<float>(2 * (q - p));
            // The new parabola already wins where the last one would start, so the last one is
            // lowest nowhere: drop it and compare with the one before.
            if (s <= z[k] && k > 0) {
                --k;
                continue;
            }
            if (s <= z[k]) {
                v[k] = q;
                z[k] = -kFar;
                z[k + 1] = kFar;
                break;
            }
            ++k;
            v[k] = q;
            z[k] = s;
            z[k + 1] = kFar;
            break;
        }
    }
    // Both q and the borders grow, so k never steps back. A line without seeds still has v[0] = 0
    // with an infinite f, which makes every distance infinite.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < static_cast<float>(q)) ++k;
        const int p = v[k];
        d[q] = f[p] == kFar ? kFar : static_cast<float>((q - p) * (q - p)) + f[p];
    }
}

// Squared distance of every sample to the nearest sample where `seed` is set.
std::vector<float> DistanceField(const std::vector<bool>& seed, int w, int h) {
    std::vector<float> grid(seed.size());
    for (std::size_t i = 0; i < seed.size(); ++i) grid[i] = seed[i] ? 0 : kFar;
    const int n = std::max(w, h);
    std::vector<float> f(static_cast<std::size_t>(n)), d(static_cast<std::size_t>(n)),
        z(static_cast<std::size_t>(n) + 1);
    std::vector<int> v(static_cast<std::size_t>(n));
    // Squared distance splits into a vertical and a horizontal part, so columns go first and rows
    // add to their result. For a seed at (0, 0) the columns leave 16 at (0, 4), and the rows make
    // that 9 + 16 = 25 at (3, 4).
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            f[static_cast<std::size_t>(y)] = grid[static_cast<std::size_t>(y) * w + x];
        DistanceLine(f.data(), d.data(), h, v, z);
        for (int y = 0; y < h; ++y)
            grid[static_cast<std::size_t>(y) * w + x] = d[static_cast<std::size_t>(y)];
    }
    for (int y = 0; y < h; ++y) {
        float* row = &grid[static_cast<std::size_t>(y) * w];
        // With the row copied to f, the result can be written straight back into the grid.
        std::copy(row, row + w, f.begin());
        DistanceLine(f.data(), row, w, v, z);
    }
    return grid;
}

// Read from the right: scale, then rotation, then translation, so a node's scale doesn't stretch
// its offset from the parent.
Mat4 NodeMatrix(const NodeDef& n) {
    return glm::translate(Mat4(1.0f), n.translation) * glm::mat4_cast(n.rotation) *
           glm::scale(Mat4(1.0f), n.scale);
}

void CollectNode(const ModelBuilder& model, int index, const Mat4& parent, const std::vector<Vec4>& palette,
                 std::vector<RasterTriangle>& out) {
    const NodeDef& node = model.nodes()[static_cast<std::size_t>(index)];
    const Mat4 world = parent * NodeMatrix(node);
    // A negative mesh index marks a node that only places its children, so the walk goes on below
    // it.
    if (node.mesh >= 0) {
        const auto more =
            MeshTriangles(model.meshes()[static_cast<std::size_t>(node.mesh)].geometry, palette, world);
        out.insert(out.end(), more.begin(), more.end());
    }
    for (int child : node.children) CollectNode(model, child, world, palette, out);
}

}  // namespace

std::vector<RasterTriangle> MeshTriangles(const MeshBuilder& mesh, const std::vector<Vec4>& palette,
                                          const Mat4& transform) {
    std::vector<RasterTriangle> out;
    out.reserve(mesh.triangles().size());
    auto apply = [&transform](Vec3 p) { return Vec3(transform * Vec4(p, 1)); };
    // A mirroring transform reverses the winding, which would make Render drop the front faces as
    // facing away. Swapping b and c turns them back.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    for (const MeshTriangle& t : mesh.triangles()) {
        // A material index outside the palette shows as opaque magenta instead of reading past the
        // end.
        const Vec4 colour = t.material >= 0 && static_cast<std::size_t>(t.material) < palette.size()
                                ? palette[static_cast<std::size_t>(t.material)]
                                : Vec4(1, 0, 1, 1);
        if (mirrored)
            out.push_back({apply(t.a), apply(t.c), apply(t.b), colour});
        else
            out.push_back({apply(t.a), apply(t.b), apply(t.c), colour});
    }
    return out;
}

std::vector<RasterTriangle> ModelTriangles(const ModelBuilder& model) {
    std::vector<Vec4> palette;
    // The palette keeps the order of the materials, because triangles refer to them by index.
    for (const MaterialDef& m : model.materials()) palette.push_back(m.color);
    std::vector<RasterTriangle> out;
    for (int root : model.roots()) CollectNode(model, root, Mat4(1.0f), palette, out);
    return out;
}

Canvas Rasteriser::Render(const std::vector<RasterTriangle>& triangles, const RasterCamera& camera) const {
    const RasterOptions& o = options_;
    const int s = std::max(1, o.supersample);
    const int w = o.width * s, h = o.height * s;
    // An orthonormal view basis. The eye must differ from the target, and camera.up must not be
    // parallel to the view, or a zero vector gets normalised.
    const Vec3 forward = glm::normalize(camera.target - camera.eye);
    const Vec3 right = glm::normalize(glm::cross(forward, camera.up));
    const Vec3 up = glm::cross(right, forward);
    const float halfHeight = camera.halfHeight;
    const float halfWidth = halfHeight * static_cast<float>(o.width) / static_cast<float>(o.height);
    const Vec3 key = glm::normalize(o.keyDirection), fill = glm::normalize(o.fillDirection);

    // Screen position (samples, y down) and depth along the view.
    auto project = [&](Vec3 p) {
        const Vec3 v = p - camera.eye;
        return Vec3((glm::dot(v, right) / halfWidth * 0.5f + 0.5f) * static_cast<float>(w),
                    (0.5f - glm::dot(v, up) / halfHeight * 0.5f) * static_cast<float>(h),
                    glm::dot(v, forward));
    };
    auto shade = [&](const RasterTriangle& t) {
        // A triangle without area has no usable normal here, but raster returns before plotting
        // it, so the bad colour is never stored.
        const Vec3 n = glm::normalize(glm::cross(t.b - t.a, t.c - t.a));
        const float light =
            o.ambient + o.key * std::max(0.0f, glm::dot(n, key)) + o.fill * std::max(0.0f, glm::dot(n, fill));
        return Vec4(glm::min(Vec3(t.colour) * light, Vec3(1)), t.colour.a);
    };

    // Infinity means that nothing was drawn at the sample; the coverage test below relies on it.
    std::vector<float> depth(static_cast<std::size_t>(w) * h, kFar);
    std::vector<Vec4> colour(depth.size(), Vec4(0));
    // Calls plot(index, z) for every sample centre inside the triangle's front face.
    auto raster = [&](const RasterTriangle& t, auto&& plot) {
        const Vec3 n = glm::cross(t.b - t.a, t.c - t.a);
        if (glm::dot(n, forward) >= 0) return;  // facing away (or edge-on)
        const Vec3 a = project(t.a), b = project(t.b), c = project(t.c);
        // Twice the signed area on screen. Dividing the weights by it makes them positive inside
        // the triangle whichever sign it has.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-9f) return;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        // Barycentric weights as linear functions of the sample position: weight = dx * x + dy * y + k.
        const float inv = 1 / area;
        const Vec3 wa((b.y - c.y) * inv, (c.x - b.x) * inv, (b.x * c.y - b.y * c.x) * inv);
        const Vec3 wb((c.y - a.y) * inv, (a.x - c.x) * inv, (c.x * a.y - c.y * a.x) * inv);
        for (int y = y0; y <= y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float ua = wa.x * px + wa.y * py + wa.z;
                const float ub = wb.x * px + wb.y * py + wb.z;
                const float uc = 1 - ua - ub;
                if (ua < 0 || ub < 0 || uc < 0) continue;
                // The projection has no perspective divide, so depth is linear across the screen
                // and the plain weighted sum is exact up to rounding.
                plot(static_cast<std::size_t>(y) * w + x, ua * a.z + ub * b.z + uc * c.z);
            }
        }
    };
    std::vector<const RasterTriangle*> blended;
    for (const RasterTriangle& t : triangles) {
        if (t.colour.a < 1) {
            blended.push_back(&t);
            continue;
        }
        const Vec4 c = shade(t);
        raster(t, [&](std::size_t i, float z) {
            if (z < depth[i]) depth[i] = z, colour[i] = c;
        });
    }
    // Blended faces are tested against opaque depth only, so one blended face never hides another,
    // even where the order by centre is wrong for a sample.
    const std::vector<float> opaqueDepth = depth;
    // Blended faces from the farthest to the nearest, each over what lies behind it.
    auto centreDepth = [&](const RasterTriangle* t) {
        return glm::dot((t->a + t->b + t->c) / 3.0f - camera.eye, forward);
    };
    // The stable sort keeps the input order for equal depths, so the result doesn't depend on the
    // library's sort.
    std::stable_sort(blended.begin(), blended.end(), [&](const RasterTriangle* l, const RasterTriangle* r) {
        return centreDepth(l) > centreDepth(r);
    });
    for (const RasterTriangle* t : blended) {
        const Vec4 c = shade(*t);
        raster(*t, [&](std::size_t i, float z) {
            if (z >= opaqueDepth[i]) return;
            const Vec4 src(Vec3(c) * c.a, c.a);
            colour[i] = src + colour[i] * (1 - c.a);
            depth[i] = std::min(depth[i], z);
        });
    }
    // Every sample is premultiplied now: opaque ones have alpha 1, blended ones over nothing keep theirs.

    std::vector<bool> covered(depth.size());
    for (std::size_t i = 0; i < depth.size(); ++i) covered[i] = depth[i] != kFar;
    if (o.outlineWidth > 0) {
        // The field holds squared distances, so the radius is squared too: width 2 with 3 samples
        // per pixel gives r = 6 and a limit of 36. Only uncovered samples are painted, so the
        // outline grows outwards and needs free space around the model.
        const float r = o.outlineWidth * static_cast<float>(s);
        const std::vector<float> distance = DistanceField(covered, w, h);
        for (std::size_t i = 0; i < depth.size(); ++i)
            if (!covered[i] && distance[i] <= r * r) colour[i] = o.outline;
    }
    if (o.creaseWidth > 0) {
        const int reach = std::max(1, static_cast<int>(std::lround(o.creaseWidth * static_cast<float>(s))));
        std::vector<Vec4> lined = colour;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                if (!covered[i]) continue;
                bool edge = false;
                for (int k = 1; k <= reach && !edge; ++k) {
                    const int nx[4] = {x - k, x + k, x, x}, ny[4] = {y, y, y - k, y + k};
                    for (int q = 0; q < 4 && !edge; ++q) {
                        if (nx[q] < 0 || ny[q] < 0 || nx[q] >= w || ny[q] >= h) continue;
                        const float other = depth[static_cast<std::size_t>(ny[q]) * w + nx[q]];
                        // The line falls on the farther surface. With a step of 0.12, depth 5.0
                        // beside 4.8 draws it (4.92 < 5.0) and beside 4.9 doesn't (5.02). Empty
                        // neighbours are infinitely far and never cause one.
                        edge = other + o.creaseDepth < depth[i];
                    }
                }
                if (edge) lined[i] = o.outline;
            }
        colour = std::move(lined);
    }

    Canvas out(o.width, o.height);
    const float inv = 1.0f / static_cast<float>(s * s);
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            // Averaging premultiplied samples keeps empty ones from darkening the edge: 3 opaque
            // samples of 9 give alpha 1/3 with the colour scaled alike.
            Vec4 sum(0);
            for (int sy = 0; sy < s; ++sy)
                for (int sx = 0; sx < s; ++sx) {
                    sum += colour[static_cast<std::size_t>(y * s + sy) * w + (x * s + sx)];
                }
            out.Set(x, y, sum * inv);
        }
    return out;
}

}  // namespace ew::assetgen
