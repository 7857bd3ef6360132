// Particle systems simulated without a GPU: bursts, looping emission, stopping, shapes, presets.
#include <gtest/gtest.h>

#include "RenderTestWorld.h"
#include "platform/render/ParticleSystem.h"

namespace ew::test {
namespace {

// Steps particle systems through a headless world and checks their counts, play state, spawn
// shapes, colours and repeatability. System hands out a stopped, empty system with simple
// settings; a test changes its fields, then either starts it with Play and advances time with Run,
// or fills it at once with Emit and reads the particles without running a frame. Run steps the
// whole shared world, so systems made earlier in the same test move on too.
class Particles : public RenderTestWorld {
protected:
    ParticleSystem& System(bool playOnAwake = false) {
        GameObject& go = world->CreateGameObject("Fx");
        auto& p = go.AddComponent<ParticleSystem>();  // awake at once: playing by default
        // Stop(true) also removes particles that are already out, so the test starts from zero and
        // decides itself when playing begins.
        if (!playOnAwake) p.Stop(true);
        p.startLifetime = 1;
        p.startSpeed = 0;
        return p;
    }
    void Run(float seconds) {
        // Rounding to whole frames keeps a product that lands just beside an integer from changing
        // the step count: Run(0.6f) is 36 frames.
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) world->Frame(1.0f / 60);
    }
};

TEST_F(Particles, ABurstEmitsItsCountOnceAndThenTheSystemStops) {
    ParticleSystem& p = System();
    p.looping = false;
    p.duration = 0.5f;
    // With no steady emission the burst is the sole source, so the count can be compared exactly.
    p.rateOverTime = 0;
    p.burstCount = 30;
    EXPECT_FALSE(p.isPlaying());
    p.Play();
    Run(1.0f / 60);
    EXPECT_EQ(p.particleCount(), 30);
    EXPECT_TRUE(p.isPlaying());
    Run(0.6f);
    EXPECT_EQ(p.particleCount(), 30);  // a one-shot bursts once; lifetimes are at least 0.8 s
    // By the end of this run about 1.6 s have passed since the burst, beyond the longest life of
    // 1.2 s.
    Run(1.0f);
    EXPECT_EQ(p.particleCount(), 0);
    // Nothing called Stop: a system that does not loop ends by itself.
    EXPECT_FALSE(p.isPlaying());
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(Particles, LoopingEmissionKeepsASteadyCountAndBurstsEveryCycle) {
    ParticleSystem& p = System();
    p.looping = true;
    p.duration = 1;
    p.rateOverTime = 20;
    p.burstCount = 0;
    p.Play();
    // Three seconds is more than twice the longest life, so births and deaths have balanced out by
    // then.
    Run(3);
    // 20 a second living 0.8 to 1.2 s: between 16 and 24 alive, and still playing.
    EXPECT_GE(p.particleCount(), 15);
    EXPECT_LE(p.particleCount(), 25);
    EXPECT_TRUE(p.isPlaying());

    ParticleSystem& bursts = System();
    bursts.looping = true;
    bursts.duration = 0.25f;
    bursts.rateOverTime = 0;
    bursts.burstCount = 5;
    // A life far longer than the run means no particle dies, so the count adds up the bursts: 5
    // cycles of 5 make 25.
    bursts.startLifetime = 10;
    bursts.Play();
    Run(1.0f + 0.5f / 60);  // cycles start at 0, 0.25, 0.5, 0.75 and 1.0
    EXPECT_EQ(bursts.particleCount(), 25);
}

TEST_F(Particles, StopEndsPlayingAtOnceAndLetsParticlesDie) {
    ParticleSystem& p = System();
    p.rateOverTime = 50;
    p.Play();
    Run(0.5f);
    const int alive = p.particleCount();
    ASSERT_GT(alive, 0);
    p.Stop();
    EXPECT_FALSE(p.isPlaying());
    // Playing and being alive are separate states: emission has ended, but the system stays alive
    // while particles remain.
    EXPECT_TRUE(p.IsAlive());
    Run(0.1f);
    EXPECT_LE(p.particleCount(), alive);  // no new ones
    // 1.5 s is longer than any particle's remaining life.
    Run(1.5f);
    EXPECT_EQ(p.particleCount(), 0);
    p.Play();
    Run(0.1f);
    EXPECT_GT(p.particleCount(), 0);
    p.Stop(true);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(Particles, PausedGameTimeFreezesTheSimulation) {
    ParticleSystem& p = System();
    p.burstCount = 10;
    p.rateOverTime = 0;
    p.Play();
    Run(0.1f);
    world->time().SetTimeScale(0);
    // Particles here live about a second, so if they aged during these five seconds they would be
    // gone; an unchanged 10 shows that they did not.
    Run(5);
    EXPECT_EQ(p.particleCount(), 10);
}

TEST_F(Particles, MaxParticlesCapsEmission) {
    ParticleSystem& p = System();
    p.maxParticles = 7;
    // Emit works on a stopped system and needs no frame; of the 20 asked for, the cap lets 7 in.
    p.Emit(20);
    EXPECT_EQ(p.particleCount(), 7);
}

TEST_F(Particles, SphereShapeStartsInsideItsRadiusAroundTheObject) {
    ParticleSystem& p = System();
    p.gameObject().transform().SetPosition({5, 1, -2});
    p.shape = ParticleShape::Sphere;
    p.shapeRadius = 0.75f;
    p.startSpeed = 3;
    p.Emit(200);
    float farthest = 0;
    // No frame has run since Emit, so these are spawn points, and they are in world space: the
    // object's own position has to be subtracted.
    for (const Particle& q : p.particles()) {
        const Vec3 offset = q.position - Vec3(5, 1, -2);
        farthest = std::max(farthest, glm::length(offset));
        // A positive dot product means the velocity points away from the centre; the small
        // tolerance admits particles that start almost on it.
        EXPECT_GT(glm::dot(offset, q.velocity), -1e-4f);  // moving outwards
    }
    EXPECT_LE(farthest, 0.75f + 1e-4f);
    EXPECT_GT(farthest, 0.5f);  // the radius is used, not a point
}

TEST_F(Particles, ConeEmitsAlongTheObjectForward) {
    ParticleSystem& p = System();
    p.gameObject().transform().SetEulerAngles({-90, 0, 0});  // +Z turned to +Y
    p.shape = ParticleShape::Cone;
    p.coneAngle = 10;
    p.startSpeed = 2;
    p.Emit(50);
    // A velocity may lean at most 10.5 degrees from +Y, half a degree more than the cone, so its
    // normalized y must exceed about 0.983.
    for (const Particle& q : p.particles())
        EXPECT_GT(glm::normalize(q.velocity).y, std::cos(glm::radians(10.5f)));
}

TEST_F(Particles, ColourAndSizeFollowTheParticleLife) {
    ParticleSystem& p = System();
    p.colorOverLifetime = true;
    p.startColor = {1, 1, 0, 1};
    p.endColor = {1, 0, 0, 0};
    p.sizeOverLifetime = 0.5f;
    // A hand-made particle at age 1 of 2 is halfway through life. Green and alpha go from 1 to 0
    // and so read 0.5, and the size factor goes from 1 to 0.5 and so is 0.75, giving 2 * 0.75 =
    // 1.5.
    Particle q;
    q.color = p.startColor;
    q.size = 2;
    q.lifetime = 2;
    q.age = 1;
    EXPECT_EQ(p.ColorOf(q), (Color{1, 0.5f, 0, 0.5f}));
    EXPECT_FLOAT_EQ(p.SizeOf(q), 1.5f);
}

TEST_F(Particles, PresetsAreLoopingFireAndOneShotBurstAndConfetti) {
    struct Case {
        ParticlePreset preset;
        bool looping;
    };
    for (const Case c : {Case{ParticlePreset::Fire, true}, Case{ParticlePreset::Burst, false},
                         Case{ParticlePreset::Confetti, false}}) {
        GameObject& go = world->CreateGameObject("Preset");
        auto& p = go.AddComponent<ParticleSystem>();
        p.ApplyPreset(c.preset);
        EXPECT_EQ(p.looping, c.looping);
        // The component began playing when it was added, before the preset was applied, so it is
        // emptied and restarted to play the preset from its beginning.
        p.Stop(true);
        p.Play();
        // Long enough for the one-shot presets to finish by themselves, while the looping one must
        // still be playing.
        Run(5);
        EXPECT_EQ(p.isPlaying(), c.looping) << static_cast<int>(c.preset);
        EXPECT_TRUE(p.sharedMaterial()->IsBlended());
    }
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
    const auto positions = [this](int seed) {
        GameObject& go = world->CreateGameObject("Seeded");
        auto& p = go.AddComponent<ParticleSystem>();
        p.Stop(true);
        // The seed is set after the automatic start has been stopped and cleared, and before Emit,
        // so the five particles are drawn from this seed.
        p.SetSeed(seed);
        p.Emit(5);
        std::vector<Vec3> out;
        // Velocities are what is compared, despite the name of the lambda.
        for (const Particle& q : p.particles()) out.push_back(q.velocity);
        return out;
    };
    EXPECT_EQ(positions(4), positions(4));
    EXPECT_NE(positions(4), positions(5));
}

}  // namespace
}  // namespace ew::test
