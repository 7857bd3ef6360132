/*
 * Creates tweens and advances them once per frame. The factory methods wrap a target and its end
 * value in an action, which is stored inside a shared state in one list, and the caller gets a
 * handle to that state. An action reads its starting value in Start, not when constructed, and
 * Apply then writes the value for a given eased progress, so Start has to come first. Killing only
 * marks a state; entries leave the list at the end of the frame's walk, which keeps the walk's
 * indices valid while callbacks run. Actions refer to their Transform by reference, so none may be
 * applied after it is gone.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace ew {

namespace {

// Negative, so it cannot be mistaken for a component index 0 to 2.
constexpr int kAllAxes = -1;

// Exact at both ends: t = 0 gives a, t = 1 gives b.
template <class T>
T Lerp(const T& a, const T& b, float t) {
    // Weighting both ends avoids the rounding of a + (b - a) * t, which can miss b at t = 1. From
    // 2 to 6 at 0.25 this gives 1.5 + 1.5 = 3.
    return a * (1.0f - t) + b * t;
}

using Vec3Getter = Vec3 (*)(const Transform&);
using Vec3Setter = void (*)(Transform&, const Vec3&);

// Where a vector property lives: the world or local position, or the local scale.
struct Property {
    Vec3Getter get;
    Vec3Setter set;
};

// Lambdas without captures convert to plain function pointers, so each getter and setter pair is a
// compile-time constant and one action class can serve several properties.
constexpr Property kWorldPosition{[](const Transform& t) { return t.position(); },
                                  [](Transform& t, const Vec3& v) { t.SetPosition(v); }};
constexpr Property kLocalPosition{[](const Transform& t) { return t.localPosition(); },
                                  [](Transform& t, const Vec3& v) { t.SetLocalPosition(v); }};
constexpr Property kLocalScale{[](const Transform& t) { return t.localScale(); },
                               [](Transform& t, const Vec3& v) { t.SetLocalScale(v); }};

// Tweens a vector property, whole or along one axis (leaving the others to other tweens).
class VectorAction final : public TweenState::Action {
public:
    VectorAction(Transform& target, Property property, const Vec3& value, int axis)
        : target_(target), property_(property), value_(value), axis_(axis) {}

    void Start(bool relative) override {
        // Read here and not in the constructor, so whatever moved the target between creation and
        // start is taken into account.
        from_ = property_.get(target_);
        // From 3 with a value of 2, a relative tween ends at 5 and an absolute one at 2.
        to_ = relative ? from_ + value_ : value_;
    }
    void Apply(float eased) override {
        if (axis_ == kAllAxes) {
            property_.set(target_, Lerp(from_, to_, eased));
            return;
        }
        // The current vector is fetched again at each step and one component replaced. Writing
        // back the other components from from_ would undo an x and a y tween running on the same
        // target.
        Vec3 v = property_.get(target_);
        v[axis_] = Lerp(from_[axis_], to_[axis_], eased);
        property_.set(target_, v);
    }

private:
    Transform& target_;
    Property property_;
    Vec3 value_, from_{0}, to_{0};
    int axis_;
};

// Turns the target in one of two ways. With Euler angles given, the three angles are interpolated
// as numbers, so a turn may exceed half a circle; without them the rotation follows the shorter
// arc between two quaternions. Start ignores the relative flag, so the end is absolute in both
// cases.
class RotateAction final : public TweenState::Action {
public:
    RotateAction(Transform& target, bool local, const Quat& to, std::optional<Vec3> eulerTo)
        : target_(target), local_(local), to_(to), eulerTo_(eulerTo) {}

    void Start(bool) override {
        if (eulerTo_) {
            // The start is read in the same space, local or world, that Apply writes to; mixing
            // them would make a child of a rotated parent jump.
            eulerFrom_ = local_ ? target_.localEulerAngles() : target_.eulerAngles();
            return;
        }
        from_ = local_ ? target_.localRotation() : target_.rotation();
        // q and -q are the same rotation; the one nearer the start gives the shorter arc.
        path_ = glm::dot(from_, to_) < 0 ? -to_ : to_;
    }
    void Apply(float eased) override {
        Quat q;
        if (eulerTo_) {
            q = EulerToQuat(Lerp(eulerFrom_, *eulerTo_, eased));
        } else {
            // The end is set from to_ itself, because path_ may hold the negated quaternion and
            // slerp may round.
            q = eased >= 1 ? to_ : glm::slerp(from_, path_, eased);
        }
        if (local_) {
            target_.SetLocalRotation(q);
        } else {
            target_.SetRotation(q);
        }
    }

private:
    Transform& target_;
    bool local_;
    Quat to_, from_{1, 0, 0, 0}, path_{1, 0, 0, 0};
    std::optional<Vec3> eulerTo_;
    Vec3 eulerFrom_{0};
};

// Adds hops to a straight move from start to end. Both the move and the hops run on eased
// progress, so an easing curve also changes the rhythm of the hops.
class JumpAction final : public TweenState::Action {
public:
    // A count below 1 is raised to 1: with 0 the phase would stay 0 and the jump would be flat.
    JumpAction(Transform& target, Property property, const Vec3& end, float power, int count)
        : target_(target), property_(property), end_(end), power_(power), count_(std::max(1, count)) {}

    void Start(bool relative) override {
        from_ = property_.get(target_);
        to_ = relative ? from_ + end_ : end_;
    }
    void Apply(float eased) override {
        // Each hop is a parabola peaking at power halfway; it is 0 where hops meet and at the end.
        const float hops = eased * static_cast<float>(count_);
        // The fraction of the current hop. With 2 hops, progress 0.25 gives phase 0.5 and a lift
        // of the full power, while progress 0.5 gives phase 0 and no lift.
        const float phase = hops - std::floor(hops);
        Vec3 p = Lerp(from_, to_, eased);
        p.y += power_ * 4.0f * phase * (1.0f - phase);
        property_.set(target_, p);
    }

private:
    Transform& target_;
    Property property_;
    Vec3 end_, from_{0}, to_{0};
    float power_;
    int count_;
};

// Moves the target along a path that can only be built once the starting position is known, so the
// constructor just keeps the ingredients.
class PathAction final : public TweenState::Action {
public:
    PathAction(Transform& target, Property property, std::vector<Vec3> waypoints, PathType type,
               PathMode mode, int pointsPerSegment)
        : target_(target),
          property_(property),
          waypoints_(std::move(waypoints)),
          type_(type),
          mode_(mode),
          pointsPerSegment_(pointsPerSegment) {}

    void Start(bool) override {
        std::vector<Vec3> points;
        points.reserve(waypoints_.size() + 1);
        // The target's own position becomes the first point, so waypoints need not include it; a
        // closed path comes back to it at the end.
        points.push_back(property_.get(target_));
        points.insert(points.end(), waypoints_.begin(), waypoints_.end());
        path_.emplace(std::move(points), type_, mode_, pointsPerSegment_);
    }
    // Dereferences path_ unchecked, which holds because Start fills it.
    void Apply(float eased) override { property_.set(target_, path_->PointAt(eased)); }

private:
    Transform& target_;
    Property property_;
    std::vector<Vec3> waypoints_;
    PathType type_;
    PathMode mode_;
    int pointsPerSegment_;
    // Optional because Path has no default constructor and stays unbuilt until Start.
    std::optional<ew::Path> path_;
};

template <class T>
class ValueAction final : public TweenState::Action {
public:
    ValueAction(T from, T to, std::function<void(T)> onStep)
        : from_(from), to_(to), onStep_(std::move(onStep)) {}

    // Both ends were given at construction, so there is nothing to read and relative mode has no
    // effect.
    void Start(bool) override {}
    void Apply(float eased) override {
        // Calling an empty std::function would throw; without a callback the step does nothing.
        if (!onStep_) return;
        if constexpr (std::is_integral_v<T>) {
            // Whole numbers are interpolated in double, since float cannot hold every int above
            // 2^24 exactly.
            const double v = Lerp(static_cast<double>(from_), static_cast<double>(to_), eased);
            // Rounds to the nearest whole number, halves away from zero: 0 to 10 at 0.25 is 2.5
            // and passes 3. Truncating would reach each number late, and the last one only at the
            // very end.
            onStep_(static_cast<T>(std::llround(v)));
        } else {
            onStep_(Lerp(from_, to_, eased));
        }
    }

private:
    T from_, to_;
    std::function<void(T)> onStep_;
};

// The other two components stay 0 and are never written to the target, as a single-axis action
// uses only its own component.
Vec3 AxisValue(int axis, float value) {
    Vec3 v{0};
    v[axis] = value;
    return v;
}

}  // namespace

TweenManager::~TweenManager() {
    // A handle that is running a callback holds its state; it must see the state as ended.
    for (auto& t : tweens_) t->MarkKilled();
}

// The handle refers to the state and not to its slot in the vector, so it stays valid when the
// vector grows. A null target is passed by tweens that drive no object.
Tween TweenManager::Add(std::unique_ptr<TweenState::Action> action, float duration, GameObject* target) {
    tweens_.push_back(TweenState::MakeTween(std::move(action), duration, target));
    return Tween(tweens_.back());
}

// --- moves ----------------------------------------------------------------------------------

Tween TweenManager::Move(Transform& target, const Vec3& to, float duration) {
    return Add(std::make_unique<VectorAction>(target, kWorldPosition, to, kAllAxes), duration,
               &target.gameObject());
}

Tween TweenManager::LocalMove(Transform& target, const Vec3& to, float duration) {
    return Add(std::make_unique<VectorAction>(target, kLocalPosition, to, kAllAxes), duration,
               &target.gameObject());
}

// The axis indexes a Vec3 directly, so it must be 0, 1 or 2.
Tween TweenManager::MoveAxis(Transform& target, int axis, float to, float duration, bool local) {
    return Add(std::make_unique<VectorAction>(target, local ? kLocalPosition : kWorldPosition,
                                              AxisValue(axis, to), axis),
               duration, &target.gameObject());
}

Tween TweenManager::MoveX(Transform& target, float to, float duration) {
    return MoveAxis(target, 0, to, duration, false);
}
Tween TweenManager::MoveY(Transform& target, float to, float duration) {
    return MoveAxis(target, 1, to, duration, false);
}
Tween TweenManager::MoveZ(Transform& target, float to, float duration) {
    return MoveAxis(target, 2, to, duration, false);
}
Tween TweenManager::LocalMoveX(Transform& target, float to, float duration) {
    return MoveAxis(target, 0, to, duration, true);
}
Tween TweenManager::LocalMoveY(Transform& target, float to, float duration) {
    return MoveAxis(target, 1, to, duration, true);
}
Tween TweenManager::LocalMoveZ(Transform& target, float to, float duration) {
    return MoveAxis(target, 2, to, duration, true);
}

// --- rotations ------------------------------------------------------------------------------

Tween TweenManager::RotateTo(Transform& target, bool local, const Quat& to, std::optional<Vec3> euler,
                             float duration) {
    // Slerp and the dot test in RotateAction expect unit quaternions, and a caller's quaternion
    // may not be one.
    return Add(std::make_unique<RotateAction>(target, local, glm::normalize(to), euler), duration,
               &target.gameObject());
}

Tween TweenManager::Rotate(Transform& target, const Vec3& eulerDegrees, float duration, RotateMode mode) {
    // Euler mode passes the angles on beside the quaternion, which makes the action interpolate
    // them. From 0 to 360 degrees about one axis it makes a full turn, where the arc mode would
    // stand still, both ends being the same rotation.
    return RotateTo(target, false, EulerToQuat(eulerDegrees),
                    mode == RotateMode::Euler ? std::optional<Vec3>(eulerDegrees) : std::nullopt, duration);
}

Tween TweenManager::Rotate(Transform& target, const Quat& to, float duration) {
    // A quaternion does not record full turns, so this overload has only the shorter arc to offer.
    return RotateTo(target, false, to, std::nullopt, duration);
}

Tween TweenManager::LocalRotate(Transform& target, const Vec3& eulerDegrees, float duration,
                                RotateMode mode) {
    return RotateTo(target, true, EulerToQuat(eulerDegrees),
                    mode == RotateMode::Euler ? std::optional<Vec3>(eulerDegrees) : std::nullopt, duration);
}

Tween TweenManager::LocalRotate(Transform& target, const Quat& to, float duration) {
    return RotateTo(target, true, to, std::nullopt, duration);
}

// --- scales ---------------------------------------------------------------------------------

Tween TweenManager::Scale(Transform& target, const Vec3& to, float duration) {
    return Add(std::make_unique<VectorAction>(target, kLocalScale, to, kAllAxes), duration,
               &target.gameObject());
}

Tween TweenManager::Scale(Transform& target, float uniform, float duration) {
    return Scale(target, Vec3(uniform), duration);
}

Tween TweenManager::ScaleX(Transform& target, float to, float duration) {
    return Add(std::make_unique<VectorAction>(target, kLocalScale, AxisValue(0, to), 0), duration,
               &target.gameObject());
}

Tween TweenManager::ScaleY(Transform& target, float to, float duration) {
    return Add(std::make_unique<VectorAction>(target, kLocalScale, AxisValue(1, to), 1), duration,
               &target.gameObject());
}

Tween TweenManager::ScaleZ(Transform& target, float to, float duration) {
    return Add(std::make_unique<VectorAction>(target, kLocalScale, AxisValue(2, to), 2), duration,
               &target.gameObject());
}

// --- jumps and paths ------------------------------------------------------------------------

Tween TweenManager::Jump(Transform& target, const Vec3& end, float power, int count, float duration) {
    // The hop is added to y of the chosen position: world y here, the parent's y in LocalJump.
    return Add(std::make_unique<JumpAction>(target, kWorldPosition, end, power, count), duration,
               &target.gameObject());
}

Tween TweenManager::LocalJump(Transform& target, const Vec3& end, float power, int count, float duration) {
    return Add(std::make_unique<JumpAction>(target, kLocalPosition, end, power, count), duration,
               &target.gameObject());
}

Tween TweenManager::Path(Transform& target, std::vector<Vec3> waypoints, float duration, PathType type,
                         PathMode mode, int pointsPerSegment) {
    return Add(std::make_unique<PathAction>(target, kWorldPosition, std::move(waypoints), type, mode,
                                            pointsPerSegment),
               duration, &target.gameObject());
}

Tween TweenManager::LocalPath(Transform& target, std::vector<Vec3> waypoints, float duration, PathType type,
                              PathMode mode, int pointsPerSegment) {
    return Add(std::make_unique<PathAction>(target, kLocalPosition, std::move(waypoints), type, mode,
                                            pointsPerSegment),
               duration, &target.gameObject());
}

// --- values and sequences -------------------------------------------------------------------

Tween TweenManager::Value(float from, float to, float duration, std::function<void(float)> onStep) {
    // No object is tied to a value tween here, so whatever onStep captures must stay valid until
    // the tween ends.
    return Add(std::make_unique<ValueAction<float>>(from, to, std::move(onStep)), duration, nullptr);
}

Tween TweenManager::Value(int from, int to, float duration, std::function<void(int)> onStep) {
    return Add(std::make_unique<ValueAction<int>>(from, to, std::move(onStep)), duration, nullptr);
}

Tween TweenManager::Sequence() {
    // A sequence sits in the same list as plain tweens and is advanced by the same walk. Its
    // children are also created through the list, and leave it once nested.
    tweens_.push_back(TweenState::MakeSequence());
    return Tween(tweens_.back());
}

// --- running --------------------------------------------------------------------------------

void TweenManager::KillAll() {
    // Nested tweens are left to the sequence that holds them. Since entries are marked and not
    // erased, this may be called from a callback in the middle of the walk.
    for (auto& t : tweens_)
        if (!t->Nested()) t->MarkKilled();
}

void TweenManager::KillAll(const GameObject& target) {
    for (auto& t : tweens_)
        if (!t->Nested() && t->Involves(target)) t->MarkKilled();
}

std::size_t TweenManager::ActiveCount() const {
    // Killed and newly nested tweens can remain in the list until the next sweep, so its size
    // would count too many.
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                                  [](const auto& t) { return !t->Nested() && t->Alive(); }));
}

void TweenManager::AfterSequences(World& world) {
    const double scaled = world.time().deltaTime();
    const double unscaled = world.time().unscaledDeltaTime();
    // By index up to the count at the start: callbacks may append tweens, which wait for next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<TweenState> tween = tweens_[i];  // a copy: the vector may grow meanwhile
        // Checked at each turn, because a callback of an earlier tween in this same walk may have
        // killed this one or put it into a sequence.
        if (tween->Nested() || !tween->Alive()) continue;
        // Tested before advancing, so a tween that has lost its link does not write to its target
        // again.
        if (tween->LinkLost()) {
            tween->MarkKilled();
            continue;
        }
        tween->Advance(tween->unscaled() ? unscaled : scaled);
    }
    // Erasing waits until the loop is done, as it would shift the entries still to be visited. It
    // also covers tweens added during the walk that are already nested or dead.
    std::erase_if(tweens_, [](const auto& t) { return t->Nested() || !t->Alive(); });
}

}  // namespace ew
