/*
 * Collects what one camera draws from the world's mesh, line and particle components, giving each
 * item a material and a depth. Add splits the items into opaque and blended, and each list is
 * sorted once at the end. Items hold raw pointers to components and materials, so both must still
 * exist while the queue is drawn.
 */
#include "platform/render/RenderQueue.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace ew {

namespace {

// Distance along the view axis, not to the camera itself: from the origin facing +Z, (3, 0, 4) has
// depth 4, not 5. Points behind the camera are negative.
float DepthOf(const CameraProjection& camera, const Vec3& point) {
    return glm::dot(point - camera.position, camera.rotation * kForward);
}

DrawItem Item(DrawItem::Kind kind, RenderComponent* component, const Material* material, float depth) {
    DrawItem item;
    item.kind = kind;
    item.component = component;
    item.material = material;
    item.depth = depth;
    return item;
}

void Add(RenderQueue& q, DrawItem item) {
    if (item.material->IsBlended()) {
        q.blended.push_back(std::move(item));
    } else {
        q.opaque.push_back(std::move(item));
    }
}

}  // namespace

RenderQueue BuildRenderQueue(World& world, const CameraProjection& camera, LayerMask cullingMask) {
    RenderQueue q;
    const auto visible = [&](const Component& c) {
        return c.enabled() && cullingMask.Contains(c.gameObject().layer());
    };
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (!visible(*r)) continue;
        MeshFilter* filter = r->gameObject().GetComponent<MeshFilter>();
        if (!filter || !filter->mesh()) continue;
        const MeshPtr& meshPtr = filter->mesh();
        const Mesh& mesh = *meshPtr;
        const Mat4& model = r->transform().localToWorldMatrix();
        // One depth serves all sub-meshes, so the stable sort keeps them in index order within a
        // list.
        const float depth = DepthOf(camera, Vec3(model * Vec4(mesh.BoundsCenter(), 1)));
        for (std::size_t i = 0; i < mesh.SubMeshCount(); ++i) {
            if (mesh.GetSubMesh(i).indexCount == 0) continue;
            DrawItem item = Item(DrawItem::Kind::Mesh, r, r->MaterialFor(i), depth);
            item.mesh = meshPtr;
            item.subMesh = i;
            item.model = model;
            Add(q, std::move(item));
        }
    }
    for (LineRenderer* l : world.FindObjectsOfType<LineRenderer>()) {
        // Fewer than two points make no line, and the average below needs a non-empty list.
        if (!visible(*l) || l->positionCount() < 2) continue;
        const auto points = l->WorldPositions();
        Vec3 centre(0);
        for (const Vec3& p : points) centre += p;
        centre /= static_cast<float>(points.size());
        Add(q, Item(DrawItem::Kind::Line, l, l->MaterialFor(0), DepthOf(camera, centre)));
    }
    for (ParticleSystem* p : world.FindObjectsOfType<ParticleSystem>()) {
        if (!visible(*p) || p->particleCount() == 0) continue;
        // All particles of a system sort as one item, by the system's own position.
        Add(q, Item(DrawItem::Kind::Particles, p, p->MaterialFor(0),
                    DepthOf(camera, p->transform().position())));
    }
    // Front to back, so the depth test rejects hidden pixels before they are shaded: fill rate is what
    // a small scene costs, most of all on software GL.
    std::stable_sort(q.opaque.begin(), q.opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    // Blending mixes with what is already drawn, so the farthest go first. Equal depths keep the
    // order added: meshes, lines, particles.
    std::stable_sort(q.blended.begin(), q.blended.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    return q;
}

}  // namespace ew
