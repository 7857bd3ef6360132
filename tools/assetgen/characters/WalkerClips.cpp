/*
 * Builds the shared animation clips in code, as keyframes on named rig joints. Looping motions are
 * written as functions of a phase, which Cycle and CycleMove sample into evenly spaced keys;
 * one-off gestures, and the jump in Victory, list their times and poses by hand. Each clip
 * function fills its own ClipBuilder, with walk and run sharing Gait under different amplitudes.
 * BuildWalkerClips then lays out the joint nodes and adds the clips to one model. Angles are in
 * degrees and times in seconds, and left and right limbs mostly mirror each other by the sign of Y
 * and Z.
 */
#include "WalkerClips.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace ew::assetgen {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;
// Steps per period, so a cycle has nine keys, 45 degrees of phase apart. A wave that repeats
// several times within one cycle gets correspondingly fewer keys per wave.
constexpr int kSamples = 8;

using RotKeys = std::vector<std::pair<float, Quat>>;
using VecKeys = std::vector<std::pair<float, Vec3>>;

// One period of a looping motion sampled evenly; `euler` gives the angles at a phase 0 to 2π. The
// last key repeats the first, so the loop closes without a jump.
RotKeys Cycle(float period, const std::function<Vec3(float)>& euler) {
    RotKeys keys;
    for (int i = 0; i <= kSamples; ++i) {
        // The modulo sends the last key back to phase 0 instead of 2π, so it equals the first
        // exactly, without the rounding error of sin(2π). With a period of 0.8, key 2 falls at 0.2
        // s with phase π/2, and key 8 at 0.8 s with phase 0.
        const float u = static_cast<float>(i % kSamples) / kSamples;
        keys.emplace_back(period * static_cast<float>(i) / kSamples, Euler(euler(u * kTau)));
    }
    return keys;
}

// The counterpart of Cycle for positions: same times and phases, but the offset is stored as it
// is, with no conversion from angles.
VecKeys CycleMove(float period, const std::function<Vec3(float)>& offset) {
    VecKeys keys;
    for (int i = 0; i <= kSamples; ++i) {
        const float u = static_cast<float>(i % kSamples) / kSamples;
        keys.emplace_back(period * static_cast<float>(i) / kSamples, offset(u * kTau));
    }
    return keys;
}

// Keys from (time, Euler angles) pairs.
RotKeys Poses(std::initializer_list<std::pair<float, Vec3>> poses) {
    // Nothing closes the loop here: a looping clip made of poses must itself repeat its first pose
    // in its last key, as Victory does.
    RotKeys keys;
    for (const auto& [t, e] : poses) keys.emplace_back(t, Euler(e));
    return keys;
}

// Cuts off the negative half of a wave, so that a knee folds during one half of the stride and
// rests during the other.
float Positive(float v) {
    return v > 0 ? v : 0;
}

// Legs and arms of a gait: swing amplitudes in degrees, knee bend, elbow bend, bob height.
void Gait(ClipBuilder& c, float period, float legSwing, float knee, float armSwing, float elbow, float bob,
          float lean) {
    // A negative X angle swings a limb forwards. At phase π/2, a quarter into the cycle, the left
    // thigh is at -legSwing and its foot lands; the right leg does the same at three quarters. The
    // controller times its step events by these two quarters, so a shift of phase here would put
    // the sounds out of step with the feet.
    c.Rotate("UpperLeg_L", Cycle(period, [=](float p) { return Vec3(-legSwing * std::sin(p), 0, 0); }));
    c.Rotate("UpperLeg_R", Cycle(period, [=](float p) { return Vec3(legSwing * std::sin(p), 0, 0); }));
    // The knee folds while the leg swings forward from behind (cos > 0) and is straight when it lands.
    c.Rotate("LowerLeg_L",
             Cycle(period, [=](float p) { return Vec3(knee * Positive(std::cos(p)) + 5, 0, 0); }));
    // The 5 degrees keep the knee slightly bent even on landing. In the walk, with knee 45, the
    // angle runs from 5 up to 50.
    c.Rotate("LowerLeg_R",
             Cycle(period, [=](float p) { return Vec3(knee * Positive(-std::cos(p)) + 5, 0, 0); }));
    // Each arm swings against the leg of its own side: the left arm is furthest back when the left
    // leg is furthest forward. The 6 degrees about Z hold the arms a little away from the body.
    c.Rotate("UpperArm_L", Cycle(period, [=](float p) { return Vec3(armSwing * std::sin(p), 0, 6); }));
    c.Rotate("UpperArm_R", Cycle(period, [=](float p) { return Vec3(-armSwing * std::sin(p), 0, -6); }));
    // The elbow bends most while its arm is behind and opens as the arm comes forward: 5 to 25
    // degrees in the walk, 70 to 90 in the run.
    c.Rotate("LowerArm_L", Cycle(period, [=](float p) { return Vec3(-elbow - 10 * std::sin(p), 0, 0); }));
    c.Rotate("LowerArm_R", Cycle(period, [=](float p) { return Vec3(-elbow + 10 * std::sin(p), 0, 0); }));
    // Hips and torso turn in opposite directions, as the shoulders counter the stride. The head
    // tilts back by half the lean, 7 degrees for the run's 14, to keep the gaze up.
    c.Rotate("Hips", Cycle(period, [=](float p) { return Vec3(0, 7 * std::sin(p), 0); }));
    c.Rotate("Torso", Cycle(period, [=](float p) { return Vec3(lean, -10 * std::sin(p), 0); }));
    c.Rotate("Head", Cycle(period, [=](float p) { return Vec3(-lean * 0.5f, 4 * std::sin(p), 0); }));
    // Highest while the legs pass each other (phase 0 and π), lowest as a foot lands.
    c.Move("Rig", CycleMove(period, [=](float p) { return Vec3(0, bob * std::cos(p) * std::cos(p), 0); }));
}

// A slow breathing motion. The head pitches against the torso, and the rig's rise of 0.01 * (1 -
// cos) runs from 0 to 0.02, so it never sinks below its rest height. Lambdas that ignore the phase
// give nine equal keys, which hold the joint still for the whole clip.
ClipBuilder Idle() {
    ClipBuilder c("Idle");
    const float T = 2.0f;
    c.Rotate("Torso", Cycle(T, [](float p) { return Vec3(2 * std::sin(p), 0, 0); }));
    c.Rotate("Head",
             Cycle(T, [](float p) { return Vec3(-2 * std::sin(p), 5 * std::sin(p), 3 * std::cos(p)); }));
    c.Rotate("UpperArm_L", Cycle(T, [](float p) { return Vec3(0, 0, 5 + 2 * std::sin(p)); }));
    c.Rotate("UpperArm_R", Cycle(T, [](float p) { return Vec3(0, 0, -5 - 2 * std::sin(p)); }));
    c.Rotate("LowerArm_L", Cycle(T, [](float) { return Vec3(-10, 0, 0); }));
    c.Rotate("LowerArm_R", Cycle(T, [](float) { return Vec3(-10, 0, 0); }));
    c.Move("Rig", CycleMove(T, [](float p) { return Vec3(0, 0.01f * (1 - std::cos(p)), 0); }));
    return c;
}

// The period is the shared constant because the controller derives its step times from it; a
// number typed in here could drift away from the events.
ClipBuilder Walk() {
    ClipBuilder c("Walk");
    Gait(c, kWalkCycle, 32, 45, 28, 15, 0.06f, 3);
    return c;
}

// The same gait as Walk with larger swings, tighter elbows and twice the bob, in a shorter cycle.
ClipBuilder Run() {
    ClipBuilder c("Run");
    Gait(c, kRunCycle, 50, 80, 45, 80, 0.12f, 14);
    return c;
}

// Falling: arms thrown up and flapping, legs kicking.
ClipBuilder Relax() {
    ClipBuilder c("Relax");
    const float T = 0.6f;
    // The arms flap between 127 and 163 degrees. The right one runs one radian ahead, so the two
    // never look like a mirrored pair; the loop still closes, since the last key samples phase 0
    // again.
    c.Rotate("UpperArm_L", Cycle(T, [](float p) { return Vec3(-10, 0, 145 + 18 * std::sin(p)); }));
    c.Rotate("UpperArm_R", Cycle(T, [](float p) { return Vec3(-10, 0, -145 - 18 * std::sin(p + 1)); }));
    c.Rotate("LowerArm_L", Cycle(T, [](float p) { return Vec3(-25 - 10 * std::sin(p), 0, 0); }));
    c.Rotate("LowerArm_R", Cycle(T, [](float p) { return Vec3(-25 + 10 * std::sin(p), 0, 0); }));
    // The legs kick against each other, the left between -45 and -5 degrees and the right between
    // -15 and 25, while the knees stay bent by 20 to 50.
    c.Rotate("UpperLeg_L", Cycle(T, [](float p) { return Vec3(-25 + 20 * std::sin(p), 0, 8); }));
    c.Rotate("UpperLeg_R", Cycle(T, [](float p) { return Vec3(5 - 20 * std::sin(p), 0, -8); }));
    c.Rotate("LowerLeg_L", Cycle(T, [](float p) { return Vec3(35 + 15 * std::sin(p), 0, 0); }));
    c.Rotate("LowerLeg_R", Cycle(T, [](float p) { return Vec3(35 - 15 * std::sin(p), 0, 0); }));
    c.Rotate("Head", Cycle(T, [](float p) { return Vec3(-12, 6 * std::sin(p), 0); }));
    c.Rotate("Torso", Cycle(T, [](float) { return Vec3(-6, 0, 0); }));
    return c;
}

ClipBuilder Victory() {
    ClipBuilder c("Victory");
    // One jump per second: on the ground until 0.15 s, at the top at 0.45 s and down again at 0.75
    // s. This clip loops, so the last key of every track repeats its first.
    c.Move(
        "Rig",
        {{0, {0, 0, 0}}, {0.15f, {0, 0, 0}}, {0.45f, {0, 0.42f, 0}}, {0.75f, {0, 0, 0}}, {1.0f, {0, 0, 0}}});
    // Squashes before the leap and just after the landing, and stretches on the way up. The width
    // changes against the height to keep the volume roughly constant: 1.07 * 0.9 * 1.07 is about
    // 1.03.
    c.Scale("Rig", {{0, {1, 1, 1}},
                    {0.12f, {1.07f, 0.9f, 1.07f}},
                    {0.25f, {0.95f, 1.07f, 0.95f}},
                    {0.62f, {1, 1, 1}},
                    {0.8f, {1.07f, 0.9f, 1.07f}},
                    {1.0f, {1, 1, 1}}});
    c.Rotate("UpperArm_L", Poses({{0, {0, 0, 40}},
                                  {0.15f, {0, 0, 30}},
                                  {0.35f, {-10, 0, 155}},
                                  {0.75f, {-10, 0, 150}},
                                  {1.0f, {0, 0, 40}}}));
    c.Rotate("UpperArm_R", Poses({{0, {0, 0, -40}},
                                  {0.15f, {0, 0, -30}},
                                  {0.35f, {-10, 0, -155}},
                                  {0.75f, {-10, 0, -150}},
                                  {1.0f, {0, 0, -40}}}));
    c.Rotate("LowerArm_L", Poses({{0, {-20, 0, 0}}, {0.35f, {-5, 0, 0}}, {1.0f, {-20, 0, 0}}}));
    c.Rotate("LowerArm_R", Poses({{0, {-20, 0, 0}}, {0.35f, {-5, 0, 0}}, {1.0f, {-20, 0, 0}}}));
    // Both legs can share one set of keys because they turn about X only, where left and right
    // need no change of sign. They crouch at 0.15 s, stretch, tuck in the air and crouch again at
    // 0.8 s to take the landing.
    for (const char* side : {"L", "R"}) {
        c.Rotate(std::string("UpperLeg_") + side, Poses({{0, {-5, 0, 0}},
                                                         {0.15f, {-35, 0, 0}},
                                                         {0.35f, {-5, 0, 0}},
                                                         {0.55f, {-25, 0, 0}},
                                                         {0.8f, {-35, 0, 0}},
                                                         {1.0f, {-5, 0, 0}}}));
        c.Rotate(std::string("LowerLeg_") + side, Poses({{0, {10, 0, 0}},
                                                         {0.15f, {60, 0, 0}},
                                                         {0.35f, {10, 0, 0}},
                                                         {0.55f, {45, 0, 0}},
                                                         {0.8f, {60, 0, 0}},
                                                         {1.0f, {10, 0, 0}}}));
    }
    c.Rotate("Head", Poses({{0, {0, 0, 0}}, {0.45f, {-15, 0, 0}}, {1.0f, {0, 0, 0}}}));
    return c;
}

// Sobbing: the doubled phase gives two sobs per 1.2 s cycle and the tripled one three shakes of
// the head. The factors must be whole numbers, or the motion would jump where the loop closes.
ClipBuilder Crying() {
    ClipBuilder c("Crying");
    const float T = 1.2f;
    c.Rotate("Head",
             Cycle(T, [](float p) { return Vec3(20 + 3 * std::sin(2 * p), 6 * std::sin(3 * p), 0); }));
    c.Rotate("Torso", Cycle(T, [](float p) { return Vec3(10 + 3 * std::sin(2 * p), 0, 0); }));
    c.Rotate("UpperArm_L", Cycle(T, [](float p) { return Vec3(-45 - 4 * std::sin(2 * p), -25, 0); }));
    c.Rotate("UpperArm_R", Cycle(T, [](float p) { return Vec3(-45 - 4 * std::sin(2 * p), 25, 0); }));
    c.Rotate("LowerArm_L", Cycle(T, [](float p) { return Vec3(-115 + 6 * std::sin(4 * p), 0, 0); }));
    c.Rotate("LowerArm_R", Cycle(T, [](float p) { return Vec3(-115 - 6 * std::sin(4 * p), 0, 0); }));
    c.Rotate("UpperLeg_L", Cycle(T, [](float) { return Vec3(0, 0, -4); }));
    c.Rotate("UpperLeg_R", Cycle(T, [](float) { return Vec3(0, 0, 4); }));
    // The absolute value turns both halves of the wave into a lift, so the rig rises four times
    // per cycle and never goes below the ground.
    c.Move("Rig", CycleMove(T, [](float p) { return Vec3(0, 0.02f * std::abs(std::sin(2 * p)), 0); }));
    return c;
}

ClipBuilder Clapping() {
    ClipBuilder c("Clapping");
    const float T = 0.5f;
    // Arms forward, then turned inwards about the vertical until the hands meet (phase 0).
    c.Rotate("UpperArm_L", Cycle(T, [](float p) { return Vec3(-70, -(17 + 13 * std::cos(p)), 0); }));
    // The inward turn is 30 degrees at phase 0, where the hands meet, and 4 at phase π, where they
    // are furthest apart: one clap every half second. The angles of the two arms must stay
    // mirrored for the hands to meet in the middle.
    c.Rotate("UpperArm_R", Cycle(T, [](float p) { return Vec3(-70, 17 + 13 * std::cos(p), 0); }));
    c.Rotate("LowerArm_L", Cycle(T, [](float) { return Vec3(-35, 0, 0); }));
    c.Rotate("LowerArm_R", Cycle(T, [](float) { return Vec3(-35, 0, 0); }));
    c.Rotate("Head", Cycle(T, [](float p) { return Vec3(-8, 0, 5 * std::sin(p)); }));
    c.Move("Rig", CycleMove(T, [](float p) { return Vec3(0, 0.04f * std::abs(std::sin(p)), 0); }));
    return c;
}

// Falls over backwards and stays down.
ClipBuilder Die() {
    ClipBuilder c("Die");
    // Tips forward by 10 degrees first, then falls back to -90, bounces up to -82 and settles.
    // Every track of this clip ends at 0.95 s, so the body comes to rest all at once.
    c.Rotate("Rig", Poses({{0, {0, 0, 0}},
                           {0.15f, {10, 0, 0}},
                           {0.65f, {-90, 0, 0}},
                           {0.78f, {-82, 0, 0}},
                           {0.95f, {-90, 0, 0}}}));
    c.Move("Rig", {{0, {0, 0, 0}}, {0.65f, {0, 0.16f, -0.1f}}, {0.95f, {0, 0.18f, -0.1f}}});
    c.Rotate("UpperArm_L", Poses({{0, {0, 0, 5}}, {0.3f, {-40, 0, 60}}, {0.95f, {0, 0, 80}}}));
    c.Rotate("UpperArm_R", Poses({{0, {0, 0, -5}}, {0.3f, {-40, 0, -60}}, {0.95f, {0, 0, -80}}}));
    c.Rotate("LowerArm_L", Poses({{0, {0, 0, 0}}, {0.95f, {-15, 0, 0}}}));
    c.Rotate("LowerArm_R", Poses({{0, {0, 0, 0}}, {0.95f, {-15, 0, 0}}}));
    // The legs get different angles on purpose of the pose: the left thigh lifts to -35 and the
    // right only to -10, so the fall is not symmetrical.
    c.Rotate("UpperLeg_L", Poses({{0, {0, 0, 0}}, {0.3f, {-35, 0, 5}}, {0.95f, {-8, 0, 12}}}));
    c.Rotate("UpperLeg_R", Poses({{0, {0, 0, 0}}, {0.3f, {-10, 0, -5}}, {0.95f, {-5, 0, -12}}}));
    c.Rotate("LowerLeg_L", Poses({{0, {0, 0, 0}}, {0.3f, {40, 0, 0}}, {0.95f, {10, 0, 0}}}));
    c.Rotate("Head",
             Poses({{0, {0, 0, 0}}, {0.15f, {15, 0, 0}}, {0.65f, {-20, 0, 0}}, {0.95f, {-10, 25, 0}}}));
    return c;
}

// Reaches up with the right hand and throws the spell forwards.
ClipBuilder CastSpell() {
    ClipBuilder c("Cast Spell");
    // The hand is highest at 0.3 s, the moment the controller fires "PlayClearVoice", and thrown
    // forwards by 0.55 s. A change to these times needs the same change to that event. Each track
    // returns to its first pose at 1.2 s, ready for the way back to Idle.
    c.Rotate("UpperArm_R", Poses({{0, {0, 0, -5}},
                                  {0.3f, {-5, 0, -165}},
                                  {0.55f, {-130, 0, -25}},
                                  {0.95f, {-125, 0, -20}},
                                  {1.2f, {0, 0, -5}}}));
    c.Rotate("LowerArm_R",
             Poses({{0, {-10, 0, 0}}, {0.3f, {-30, 0, 0}}, {0.55f, {0, 0, 0}}, {1.2f, {-10, 0, 0}}}));
    c.Rotate("UpperArm_L", Poses({{0, {0, 0, 5}}, {0.55f, {20, 0, 35}}, {1.2f, {0, 0, 5}}}));
    c.Rotate("Torso", Poses({{0, {0, 0, 0}}, {0.3f, {-8, 10, 0}}, {0.55f, {10, -12, 0}}, {1.2f, {0, 0, 0}}}));
    c.Rotate("Head", Poses({{0, {0, 0, 0}}, {0.3f, {-20, 0, 0}}, {0.55f, {0, 0, 0}}, {1.2f, {0, 0, 0}}}));
    // The small hop peaks with the raised hand and is back on the ground at 0.5 s, just before the
    // throw ends.
    c.Move("Rig", {{0, {0, 0, 0}}, {0.3f, {0, 0.15f, 0}}, {0.5f, {0, 0, 0}}, {1.2f, {0, 0, 0}}});
    return c;
}

ClipBuilder WaveHand() {
    ClipBuilder c("Wave Hand");
    const float T = 1.0f;
    c.Rotate("UpperArm_R", Cycle(T, [](float p) { return Vec3(-15, 0, -150 + 5 * std::sin(p)); }));
    // The raised upper arm hardly moves; the forearm does the waving, 28 degrees to either side,
    // twice per second because of the doubled phase.
    c.Rotate("LowerArm_R", Cycle(T, [](float p) { return Vec3(-10, 0, 28 * std::sin(2 * p)); }));
    c.Rotate("UpperArm_L", Cycle(T, [](float) { return Vec3(0, 0, 6); }));
    c.Rotate("LowerArm_L", Cycle(T, [](float) { return Vec3(-10, 0, 0); }));
    c.Rotate("Torso", Cycle(T, [](float p) { return Vec3(0, 0, 3 * std::sin(p)); }));
    c.Rotate("Head", Cycle(T, [](float p) { return Vec3(-5, 0, 7 * std::sin(p)); }));
    return c;
}

// Both arms up and a full turn on the spot.
ClipBuilder CastSpell02() {
    ClipBuilder c("Cast Spell 02");
    // The turn is split into steps of 120 degrees because rotations are stored as quaternions: 0
    // and 360 degrees are the same orientation, so two keys alone would show no turn. It runs
    // evenly from 0.3 to 1.2 s and then holds at 360 while the arms come down.
    c.Rotate("Rig", Poses({{0, {0, 0, 0}},
                           {0.3f, {0, 0, 0}},
                           {0.6f, {0, 120, 0}},
                           {0.9f, {0, 240, 0}},
                           {1.2f, {0, 360, 0}},
                           {1.6f, {0, 360, 0}}}));
    c.Move("Rig",
           {{0, {0, 0, 0}}, {0.3f, {0, 0, 0}}, {0.75f, {0, 0.3f, 0}}, {1.2f, {0, 0, 0}}, {1.6f, {0, 0, 0}}});
    c.Rotate("UpperArm_L",
             Poses({{0, {0, 0, 5}}, {0.3f, {0, 0, 160}}, {1.2f, {0, 0, 165}}, {1.6f, {0, 0, 5}}}));
    c.Rotate("UpperArm_R",
             Poses({{0, {0, 0, -5}}, {0.3f, {0, 0, -160}}, {1.2f, {0, 0, -165}}, {1.6f, {0, 0, -5}}}));
    c.Rotate("Head", Poses({{0, {0, 0, 0}}, {0.3f, {-20, 0, 0}}, {1.2f, {-20, 0, 0}}, {1.6f, {0, 0, 0}}}));
    return c;
}

}  // namespace

// These names must equal those given to the ClipBuilders above, since the controller makes a state
// from each entry and refers to its clip by name. Only the death and the two spells play once.
const std::vector<WalkerClip>& WalkerClipList() {
    static const std::vector<WalkerClip> clips = {
        {"Idle", true},        {"Walk", true},      {"Run", true},           {"Relax", true},
        {"Victory", true},     {"Crying", true},    {"Clapping", true},      {"Die", false},
        {"Cast Spell", false}, {"Wave Hand", true}, {"Cast Spell 02", false}};
    return clips;
}

ModelBuilder BuildWalkerClips() {
    CharacterRecipe standard;
    const CharacterRig rig(standard);
    ModelBuilder model;
    std::vector<int> index;
    // A joint's parent must come before it in rig.joints(), because the parent's node number is
    // read from the entries already pushed. A negative parent marks a root.
    for (const RigJoint& j : rig.joints())
        index.push_back(
            model.AddNode(j.name, j.parent < 0 ? -1 : index[static_cast<std::size_t>(j.parent)], j.offset));
    for (const ClipBuilder& clip : {Idle(), Walk(), Run(), Relax(), Victory(), Crying(), Clapping(), Die(),
                                    CastSpell(), WaveHand(), CastSpell02()})
        model.AddClip(clip);
    return model;
}

}  // namespace ew::assetgen
