#pragma once
// Particles simulated on the CPU in Update (scaled game time, so headless runs simulate them too),
// drawn as camera-facing squares with the material's texture (a soft disc by default).
//
// One cycle lasts `duration` seconds: a burst of `burstCount` at its start, then `rateOverTime`
// particles a second. A looping system starts the next cycle; a one-shot one stops emitting and
// stops playing once its last particle has died. Particles start in a sphere of `shapeRadius`
// (moving outwards) or, for the cone, on a disc of that radius moving along the object's +Z within
// `coneAngle` degrees. They live in world space, fade from startColor to endColor when
// colorOverLifetime is on and grow by sizeOverLifetime (the factor at the end of their life).
//
// A preset other than Custom sets the other settings when the component wakes (Fire: a looping
// rising additive flame; Burst: a one-shot ring of sparks; Confetti: a one-shot fall of coloured
// squares); ApplyPreset does the same from code.
#include <cstdint>
#include <vector>

#include "platform/render/RenderComponent.h"

namespace ew {

enum class ParticlePreset { Custom, Fire, Burst, Confetti };
enum class ParticleShape { Sphere, Cone };

struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    float rotation = 0;  // degrees about the view axis
    Color color;
};

class ParticleSystem : public RenderComponent {
public:
    ParticleSystem();

    ParticlePreset preset = ParticlePreset::Custom;
    float duration = 1;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.2f;
    Color startColor{1, 1, 1, 1};
    bool randomColors = false;  // each particle a random bright hue instead of startColor
    float gravityModifier = 0;  // times 9.81 downwards
    float rateOverTime = 20;
    int burstCount = 0;
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.2f;
    float coneAngle = 25;
    bool colorOverLifetime = false;
    Color endColor{1, 1, 1, 0};
    float sizeOverLifetime = 1;
    int seed = 1;  // the random stream starts from it when the component wakes (or at SetSeed)

    static void DescribeFields(FieldList<ParticleSystem>& f);

    void Awake() override;
    void Update() override;

    // Starts a cycle; does nothing while playing.
    void Play();
    // Stops emitting; live particles run out their lives unless clear is true.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits count particles now, playing or not.
    void Emit(int count);
    // Advances the system by dt seconds (Update does this with the frame's scaled time).
    void Simulate(float dt);

    // From Play until Stop, or until a one-shot cycle has ended and its particles have died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's colour and size now, after the over-lifetime changes. With randomColors only
    // the alpha follows endColor, so each keeps its hue.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    // Seconds into the current cycle.
    float time() const { return time_; }

    void ApplyPreset(ParticlePreset p);
    void SetSeed(int value);

private:
    float Random01();
    void Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstDue_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
    std::uint32_t random_ = 1;
};

}  // namespace ew
