/*
 * Emits, moves and retires particles, and gives their current colour and size on request. Awake
 * seeds the random stream, applies the preset and may call Play, which only sets flags; the
 * particles appear in the next Simulate. Simulate moves live particles, drops expired ones, then
 * emits through Emit and Spawn. All randomness comes from one stream, so adding or reordering
 * draws changes how a given seed looks.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace ew {

namespace {

constexpr float kGravity = 9.81f;

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Maps h from 0 to 1 round the colour wheel at full saturation: 0 gives red, 1/3 green, 1/2 cyan.
Color Hue(float h) {
    const float r = std::clamp(std::abs(h * 6 - 3) - 1, 0.0f, 1.0f);
    const float g = std::clamp(2 - std::abs(h * 6 - 2), 0.0f, 1.0f);
    const float b = std::clamp(2 - std::abs(h * 6 - 4), 0.0f, 1.0f);
    return {r, g, b, 1};
}

}  // namespace

ParticleSystem::ParticleSystem() {
    shader = ShaderKind::Unlit;
    renderMode = RenderMode::Additive;
    texture = ProceduralTexture::SoftDisc;
}

void ParticleSystem::DescribeFields(FieldList<ParticleSystem>& f) {
    DescribeMaterialFields(f);
    f.Enum("preset", &ParticleSystem::preset,
           {{"Custom", ParticlePreset::Custom},
            {"Fire", ParticlePreset::Fire},
            {"Burst", ParticlePreset::Burst},
            {"Confetti", ParticlePreset::Confetti}})
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("randomColors", &ParticleSystem::randomColors)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Enum("shape", &ParticleSystem::shape,
              {{"Sphere", ParticleShape::Sphere}, {"Cone", ParticleShape::Cone}})
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("seed", &ParticleSystem::seed);
}

// Overwrites the emission and look settings but leaves maxParticles, seed and playOnAwake alone.
// Live particles and the running cycle carry on.
void ParticleSystem::ApplyPreset(ParticlePreset p) {
    preset = p;
    switch (p) {
        case ParticlePreset::Custom:
            // Returns before the shader and materials are reset, so hand-made settings survive.
            return;
        case ParticlePreset::Fire:
            duration = 1, looping = true, startLifetime = 0.8f, startSpeed = 1.6f, startSize = 0.45f;
            // Negative gravity accelerates the flame upwards, by about 0.49 units per second
            // squared.
            startColor = {1.0f, 0.55f, 0.15f, 1}, randomColors = false, gravityModifier = -0.05f;
            rateOverTime = 40, burstCount = 0, shape = ParticleShape::Cone, shapeRadius = 0.2f,
            coneAngle = 12;
            colorOverLifetime = true, endColor = {0.8f, 0.1f, 0.0f, 0}, sizeOverLifetime = 0.3f;
            renderMode = RenderMode::Additive, texture = ProceduralTexture::SoftDisc;
            break;
        case ParticlePreset::Burst:
            duration = 0.5f, looping = false, startLifetime = 0.6f, startSpeed = 5, startSize = 0.25f;
            startColor = {1.0f, 0.85f, 0.4f, 1}, randomColors = false, gravityModifier = 0.3f;
            rateOverTime = 0, burstCount = 40, shape = ParticleShape::Sphere, shapeRadius = 0.1f,
            coneAngle = 0;
            colorOverLifetime = true, endColor = {1.0f, 0.3f, 0.0f, 0}, sizeOverLifetime = 0.2f;
            renderMode = RenderMode::Additive, texture = ProceduralTexture::SoftDisc;
            break;
        case ParticlePreset::Confetti:
            duration = 2, looping = false, startLifetime = 3, startSpeed = 6, startSize = 0.15f;
            startColor = {1, 1, 1, 1}, randomColors = true, gravityModifier = 0.25f;
            rateOverTime = 0, burstCount = 80, shape = ParticleShape::Cone, shapeRadius = 0.3f,
            coneAngle = 30;
            colorOverLifetime = true, endColor = {1, 1, 1, 0}, sizeOverLifetime = 1;
            renderMode = RenderMode::Transparent, texture = ProceduralTexture::None;
            break;
    }
    shader = ShaderKind::Unlit;
    SetSharedMaterials({});  // rebuilt from the new fields
}

void ParticleSystem::SetSeed(int value) {
    seed = value;
    // Never 0, which xorshift would keep forever.
    random_ = static_cast<std::uint32_t>(seed) * 2654435761u | 1u;
}

void ParticleSystem::Awake() {
    SetSeed(seed);
    if (preset != ParticlePreset::Custom) ApplyPreset(preset);
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(world().time().deltaTime());
}

// Particles left from an earlier run stay alive; only the cycle clock, the burst and the
// fractional emission start afresh.
void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = emitting_ = burstDue_ = true;
    time_ = 0;
    emitDebt_ = 0;
}

// Simulate ages particles whether or not the system is playing, so those kept here still die out.
void ParticleSystem::Stop(bool clear) {
    playing_ = emitting_ = burstDue_ = false;
    if (clear) particles_.clear();
}

float ParticleSystem::Random01() {
    // xorshift32: a stream of its own, so every run with the same seed looks the same.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Spawn() {
    // At the limit the particle is dropped, not queued for later.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    const Transform& t = transform();
    Particle p;
    Vec3 localPos(0), localDir(0, 0, 1);
    if (shape == ParticleShape::Sphere) {
        // A uniformly random direction, at a random depth inside the sphere.
        const float z = Random01() * 2 - 1, a = Random01() * 2 * std::numbers::pi_v<float>;
        // With z uniform in -1 to 1, this radius puts the direction on the unit sphere without
        // crowding the poles.
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        localDir = {r * std::cos(a), r * std::sin(a), z};
        // The cube root spreads particles evenly by volume: half the radius holds an eighth of the
        // sphere, and cbrt(0.125) is 0.5.
        localPos = localDir * shapeRadius * std::cbrt(Random01());
    } else {
        // The square root does the same by area: a quarter of the draws fall within half the
        // radius.
        const float a = Random01() * 2 * std::numbers::pi_v<float>, r = shapeRadius * std::sqrt(Random01());
        localPos = {r * std::cos(a), r * std::sin(a), 0};
        // The tangent is the sideways reach per unit forward: at 45 degrees it is at most 1. The
        // clamp stops short of 90, where the tangent has no finite value.
        const float spread =
            std::tan(glm::radians(std::clamp(coneAngle, 0.0f, 89.0f))) * std::sqrt(Random01());
        const float b = Random01() * 2 * std::numbers::pi_v<float>;
        localDir = glm::normalize(Vec3(spread * std::cos(b), spread * std::sin(b), 1));
    }
    p.position = t.TransformPoint(localPos);
    // Speed and lifetime each vary by up to 20 percent either way, so a startSpeed of 5 gives 4 to
    // 6.
    p.velocity = t.TransformDirection(localDir) * startSpeed * (0.8f + 0.4f * Random01());
    // The floor keeps the lifetime above zero, as ColorOf and SizeOf divide by it.
    p.lifetime = std::max(0.01f, startLifetime * (0.8f + 0.4f * Random01()));
    p.size = startSize;
    p.rotation = Random01() * 360;
    p.color = randomColors ? Hue(Random01()) : startColor;
    particles_.push_back(p);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    if (!colorOverLifetime) return p.color;
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Color c = randomColors ? p.color : Lerp(p.color, endColor, t);
    // Alpha follows endColor in both cases: from 1 towards 0, it is 0.5 at half the lifetime.
    c.a = p.color.a + (endColor.a - p.color.a) * t;
    return c;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Scales linearly from 1 to sizeOverLifetime: with 0.3, a particle at half its life has 0.65
    // of its size.
    return p.size * (1 + (sizeOverLifetime - 1) * t);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

// A dt of 0 still releases a due burst, though nothing moves; a negative dt is ignored.
void ParticleSystem::Simulate(float dt) {
    if (dt < 0) return;
    // Age and move what is alive first, so particles born this step start where they were emitted.
    const Vec3 gravity{0, -kGravity * gravityModifier, 0};
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so each move already includes this step's gravity.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        if (burstDue_) {
            Emit(burstCount);
            burstDue_ = false;
        }
        // A zero duration would give steps of zero length, and the loop below would never use up
        // dt in a looping system.
        const float cycle = std::max(duration, 0.001f);
        float left = dt;
        while (left > 0 && emitting_) {
            // Splitting dt at the cycle's end puts each burst in its own cycle: with duration 1,
            // time 0.75 and dt 0.5, it runs 0.25, bursts, then runs 0.25 more.
            const float step = std::min(left, cycle - time_);
            emitDebt_ += rateOverTime * step;
            const int n = static_cast<int>(emitDebt_);
            // The fraction carries over, so low rates still emit: at 20 a second and dt 0.125, 2.5
            // are due, 2 appear, and the next step emits 3.
            emitDebt_ -= static_cast<float>(n);
            Emit(n);
            time_ += step;
            left -= step;
            if (time_ >= cycle) {
                if (looping) {
                    time_ = 0;
                    Emit(burstCount);
                } else {
                    // Ends the loop too, so the rest of dt emits nothing.
                    emitting_ = false;
                }
            }
        }
    }
    // Emission may have ended many steps ago; playing_ waits for the last particle.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace ew
