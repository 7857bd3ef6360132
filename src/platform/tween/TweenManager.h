#pragma once
// Eased motion of transforms and values. The World advances every tween after Update and the timed
// sequences (frame step 3) by the frame's scaled time, so a time scale of 0 freezes them unless a
// tween asks for unscaled time. Tweens made during that pass (by callbacks) start next frame.
//
//   auto& tweens = *world.GetSystem<TweenManager>();
//   tweens.LocalMoveY(panel, 1.5f, 0.4f).SetEase(Ease::OutBounce).OnComplete([this] { Shown(); });
//
// Start values are read when a tween begins (after its delay). A tween on a transform ends without
// completing as soon as that object is destroyed or inactive in the hierarchy.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/tween/Path.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenState.h"

namespace ew {

class GameObject;
class Transform;

// Shortest turns along the shorter arc; Euler turns each angle from the current Euler angles to the
// given ones, so (0, 720, 0) spins twice.
enum class RotateMode { Shortest, Euler };

class TweenManager : public EngineSystem {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager() override;

    // --- moves (world or local position, whole or one axis) ------------------------------------
    Tween Move(Transform& target, const Vec3& to, float duration);
    Tween MoveX(Transform& target, float to, float duration);
    Tween MoveY(Transform& target, float to, float duration);
    Tween MoveZ(Transform& target, float to, float duration);
    Tween LocalMove(Transform& target, const Vec3& to, float duration);
    Tween LocalMoveX(Transform& target, float to, float duration);
    Tween LocalMoveY(Transform& target, float to, float duration);
    Tween LocalMoveZ(Transform& target, float to, float duration);

    // --- rotations (to Euler angles in degrees or to a quaternion) -----------------------------
    Tween Rotate(Transform& target, const Vec3& eulerDegrees, float duration,
                 RotateMode mode = RotateMode::Shortest);
    Tween Rotate(Transform& target, const Quat& to, float duration);
    Tween LocalRotate(Transform& target, const Vec3& eulerDegrees, float duration,
                      RotateMode mode = RotateMode::Shortest);
    Tween LocalRotate(Transform& target, const Quat& to, float duration);

    // --- scales (local scale) ------------------------------------------------------------------
    Tween Scale(Transform& target, const Vec3& to, float duration);
    Tween Scale(Transform& target, float uniform, float duration);
    Tween ScaleX(Transform& target, float to, float duration);
    Tween ScaleY(Transform& target, float to, float duration);
    Tween ScaleZ(Transform& target, float to, float duration);

    // --- jumps: hops of height power, count of them, landing on the end position -------------
    Tween Jump(Transform& target, const Vec3& end, float power, int count, float duration);
    Tween LocalJump(Transform& target, const Vec3& end, float power, int count, float duration);

    // --- paths from the start position through the waypoints, at constant speed ---------------
    Tween Path(Transform& target, std::vector<Vec3> waypoints, float duration,
               PathType type = PathType::Linear, PathMode mode = PathMode::Open, int pointsPerSegment = 10);
    Tween LocalPath(Transform& target, std::vector<Vec3> waypoints, float duration,
                    PathType type = PathType::Linear, PathMode mode = PathMode::Open,
                    int pointsPerSegment = 10);

    // --- values: onStep gets the current value at each advance (free unless SetLink is used) ---
    Tween Value(float from, float to, float duration, std::function<void(float)> onStep);
    Tween Value(int from, int to, float duration, std::function<void(int)> onStep);

    // An empty sequence to Append, Join and Insert into; its timeline runs unless eased (SetEase).
    Tween Sequence();

    // Ends (without completing) every tween, or every tween that changes or is linked to target
    // (a sequence as a whole when one of its children does).
    void KillAll();
    void KillAll(const GameObject& target);
    // Tweens and sequences running on their own (children of sequences not counted).
    std::size_t ActiveCount() const;

    void AfterSequences(World& world) override;

private:
    Tween Add(std::unique_ptr<TweenState::Action> action, float duration, GameObject* target);
    Tween MoveAxis(Transform& target, int axis, float to, float duration, bool local);
    Tween RotateTo(Transform& target, bool local, const Quat& to, std::optional<Vec3> euler, float duration);

    std::vector<std::shared_ptr<TweenState>> tweens_;  // in creation order
};

}  // namespace ew
