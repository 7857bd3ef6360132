/*
 * Keeps an object's placement and its place in the hierarchy. The local values are what is stored;
 * world values are derived from them on demand, with the world matrix cached until this transform
 * or one above it changes. World setters convert into the parent's space and end in the local
 * setters, which mark the whole subtree for recalculation. SetParent unlinks, relinks, settles the
 * placement and only then lets the World update activity, so hooks meet a finished hierarchy.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ew {

void Transform::MarkDirty() {
    // No early stop at an already dirty transform: followers of version() must see every change.
    worldDirty_ = true;
    ++changeCount_;
    for (Transform* child : children_) child->MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        // Scale applies first, then rotation, then translation: with position (5,0,0), scale 2 and
        // no rotation, local point (1,0,0) lands at (7,0,0).
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const { return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_; }

Vec3 Transform::lossyScale() const {
    const Mat4& m = localToWorldMatrix();
    const Vec3 s{glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
    // Keep the sign of a mirrored local scale.
    return {localScale_.x < 0 ? -s.x : s.x, localScale_.y < 0 ? -s.y : s.y, localScale_.z < 0 ? -s.z : s.z};
}

void Transform::SetPosition(const Vec3& p) {
    // Under an unrotated parent at (10,0,0) with scale 2, world (14,0,0) becomes local (2,0,0).
    SetLocalPosition(parent_ ? Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(world, 1.0f));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself; SetParent relies on
    // that to refuse itself as parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Leaves the object in neither a child list nor roots_; the caller must link it again or free it.
void Transform::Detach() {
    World& world = owner_->world();
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    } else {
        std::erase(world.roots_, owner_);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make MarkDirty recurse and root() loop without end.
    if (parent && parent->IsChildOf(*this))
        throw std::invalid_argument("cannot make '" + owner_->name + "' a child of itself or of its own child");
    if (parent && &parent->owner_->world() != &owner_->world())
        throw std::invalid_argument("cannot parent an object to one of another world");

    // Read before Detach, which clears the parent_ these values depend on.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    Detach();
    World& world = owner_->world();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
        // A child of a surviving root survives with it; a root moved under a scene object does not.
        owner_->persistent_ = false;
    } else {
        world.roots_.push_back(owner_);
    }
    if (worldPositionStays) {
        Vec3 local = worldScale;
        if (parent_) {
            // The wanted world scale is divided by the parent's: 6 under a parent of 2 gives 3. A
            // zero axis gives 0 instead of a division by zero.
            const Vec3 ps = parent_->lossyScale();
            local = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                     ps.z != 0 ? worldScale.z / ps.z : 0};
        }
        localScale_ = local;
        worldDirty_ = false;  // force the walk below to mark the subtree
        MarkDirty();
        SetRotation(worldRot);
        SetPosition(worldPos);
    } else {
        worldDirty_ = false;
        MarkDirty();
    }
    // Last, because the new parent may flip the activity and so run hooks.
    world.RefreshActive(*owner_);
}

std::size_t Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<std::size_t>(it - parent_->children_.begin());
    }
    const auto& roots = owner_->world().roots_;
    auto it = std::find(roots.begin(), roots.end(), owner_);
    return static_cast<std::size_t>(it - roots.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    auto move = [&](auto& list, auto* item) {
        // The index counts after the removal: moving A of A, B, C to 1 gives B, A, C. An index
        // past the end appends.
        std::erase(list, item);
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), item);
    };
    if (parent_) {
        move(parent_->children_, this);
    } else {
        move(owner_->world().roots_, owner_);
    }
}

// Takes the first child with a matching name at each level and does not go back to try a namesake.
// An empty path yields this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : t->children_)
            if (c->owner_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

}  // namespace ew
