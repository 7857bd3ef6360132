#pragma once
// The clock of the frame loop. All values are read on the main thread.
#include <cstdint>

namespace ew {

class Time {
public:
    static constexpr float kFixedDeltaTime = 1.0f / 60.0f;
    // The longest stretch of game time one frame may cover (protects against a stall's catch-up).
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    // Seconds of the current frame, scaled; inside FixedUpdate the fixed step instead.
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    // Scaled game time since start; inside FixedUpdate the time of that step.
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    std::uint64_t fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // Frames per second the windowed loop aims for; 0 or less: as fast as possible.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

private:
    friend class World;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    std::uint64_t frameCount_ = 0, fixedStepCount_ = 0;
    float timeScale_ = 1;
    int targetFrameRate_ = 60;
    bool inFixedStep_ = false;
};

}  // namespace ew
