/*
 * Checks that animations in a glTF document become clips, and that an Animator can then load and
 * play them by asset key. Model() builds one small document around the packed floats of Buffer(),
 * and most tests start from it, some changing a single part of the copy they get. The document
 * reaches the loader either as bytes through FromText() or as a file in a temporary folder, and
 * ExpectWave() is the shared check of the result. The error cases compare the text of the
 * DataError, since the place it names is part of what is promised. The asset tests write the same
 * model to disk, list it in a catalogue and run world frames until the Animator has it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "AnimFixture.h"
#include "assets/TempAssetFolder.h"
#include "platform/anim/AnimRegistration.h"
#include "platform/anim/GltfClipLoader.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/SceneFile.h"
#include "support/MathAsserts.h"

namespace ew::test {
namespace {

using ::testing::HasSubstr;
using testing_support::TempAssetFolder;

// Packs three bytes at a time into a 24-bit number and writes it as four 6-bit digits. Bytes
// missing from the last group count as zero and their digits become '='. The 116 bytes of Buffer()
// make 38 full groups and one of two bytes, so 156 characters with a single '=' at the end. Empty
// input gives an empty string.
std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) |
                                (i + 1 < bytes.size() ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                (i + 2 < bytes.size() ? std::uint32_t{bytes[i + 2]} : 0);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// Sine and cosine of 45 degrees alike. A quaternion holds the half angle, so this value in both y
// and w is a turn of 90 degrees about y.
const float kHalf = std::sqrt(0.5f);

// Key times, Arm translations, node2 rotations and Arm scales, packed as glTF expects.
std::vector<std::uint8_t> Buffer() {
    // The order and sizes here fix the offsets and counts in Model(): 3 + 9 + 8 + 9 = 29 floats,
    // or 116 bytes. Adding or moving a value means changing the accessors and both byteLength
    // entries there as well. Rotations are stored x, y, z, w.
    const std::vector<float> floats = {
        0, 1, 2,                             // times (offset 0)
        0, 0, 0, 2, 0, 0,     2, 4,     0,   // translations (offset 12)
        0, 0, 0, 1, 0, kHalf, 0, kHalf,      // rotations: none, 90 degrees about y (offset 48)
        1, 1, 1, 2, 2, 2,     3, 3,     3};  // scales (offset 80)
    std::vector<std::uint8_t> bytes(floats.size() * sizeof(float));
    // Copies the floats in the machine's own byte order. glTF wants little-endian data, so this
    // holds on little-endian hosts.
    std::memcpy(bytes.data(), floats.data(), bytes.size());
    return bytes;
}

// Root > Arm > (unnamed); "Wave" moves and scales Arm and turns the unnamed node; an unnamed
// animation turns Root.
Json Model() {
    // Shared start of all the accessors: the one buffer view and float components. acc() copies it
    // and adds what differs.
    Json accessor = {{"bufferView", 0}, {"componentType", 5126}};
    auto acc = [&](int offset, int count, const char* type) {
        Json a = accessor;
        a["byteOffset"] = offset;
        a["count"] = count;
        a["type"] = type;
        return a;
    };
    // Both time accessors read from offset 0. The first takes the keys 0, 1, 2 and the second
    // stops after 0, 1, to match the two rotations. glTF requires min and max on accessors used as
    // animation input, hence the lines below.
    Json times = acc(0, 3, "SCALAR"), times2 = acc(0, 2, "SCALAR");
    times["min"] = {0};
    times["max"] = {2};
    times2["min"] = {0};
    times2["max"] = {1};
    // Samplers refer to accessors by position: 0 and 2 are times, 1 translations, 3 rotations, 4
    // scales. The error cases rely on these numbers, so new accessors belong at the end. The
    // rotation samplers leave interpolation out, which glTF reads as LINEAR. The empty third node
    // and the second animation have no name on purpose, to exercise the names made from their
    // index.
    return Json{
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes",
         {{{"name", "Root"}, {"children", {1}}}, {{"name", "Arm"}, {"children", {2}}}, Json::object()}},
        {"buffers",
         {{{"byteLength", 116}, {"uri", "data:application/octet-stream;base64," + Base64(Buffer())}}}},
        {"bufferViews", {{{"buffer", 0}, {"byteLength", 116}}}},
        {"accessors", {times, acc(12, 3, "VEC3"), times2, acc(48, 2, "VEC4"), acc(80, 3, "VEC3")}},
        {"animations",
         {{{"name", "Wave"},
           {"samplers",
            {{{"input", 0}, {"output", 1}, {"interpolation", "LINEAR"}},
             {{"input", 2}, {"output", 3}},
             {{"input", 0}, {"output", 4}, {"interpolation", "STEP"}}}},
           {"channels",
            {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}},
             {{"sampler", 1}, {"target", {{"node", 2}, {"path", "rotation"}}}},
             {{"sampler", 2}, {"target", {{"node", 1}, {"path", "scale"}}}}}}},
          {{"samplers", {{{"input", 2}, {"output", 3}}}},
           {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "rotation"}}}}}}}}}};
}

// Hands the text over as raw bytes, so the loader knows a source name for its messages but no
// folder to look in. The span only points into text, which outlives the call.
AnimationClipSet FromText(const std::string& text, const std::string& source = "model.gltf") {
    return LoadGltfClips(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), source);
}

// Throws instead of returning null, so a missing channel ends the test with its path in the
// message. The reference points into clip and is valid as long as that is.
const AnimationChannel& ChannelOf(const AnimationClip& clip, const std::string& path, AnimatedProperty p) {
    for (const AnimationChannel& c : clip.channels)
        if (c.path == path && c.property == p) return c;
    throw std::runtime_error("no channel for " + path);
}

// A failed ASSERT here leaves this function but not the test that called it, so a second call in
// the same test still runs.
void ExpectWave(const AnimationClipSet& set) {
    ASSERT_EQ(set.clips.size(), 2u);
    const AnimationClip* wave = set.Find("Wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave->length, 2.0f);
    EXPECT_FALSE(wave->loop);
    EXPECT_TRUE(wave->events.empty());
    const AnimationChannel& move = ChannelOf(*wave, "Root/Arm", AnimatedProperty::Translation);
    struct Key {
        float t;
        Vec3 position;
        Vec3 scale;  // step keys
    };
    // At 0.5 the position is halfway from (0,0,0) to (2,0,0), which is x = 1 in the file and -1
    // once mirrored, while the stepped scale still holds 1. At 1 exactly the step has already
    // changed to 2, and at 1.5 it stays there while y has gone halfway to 4.
    for (const Key& k :
         {Key{0, {0, 0, 0}, {1, 1, 1}}, Key{0.5f, {-1, 0, 0}, {1, 1, 1}}, Key{1, {-2, 0, 0}, {2, 2, 2}},
          Key{1.5f, {-2, 2, 0}, {2, 2, 2}}, Key{2, {-2, 4, 0}, {3, 3, 3}}}) {
        SCOPED_TRACE(k.t);
        ExpectNear(move.SampleVec3(k.t), k.position);
        ExpectNear(ChannelOf(*wave, "Root/Arm", AnimatedProperty::Scale).SampleVec3(k.t), k.scale);
    }
    // The nameless node appears in the path as "node" and its index. Half of its one-second turn
    // of 90 degrees is 45, and mirroring X flips the sign.
    const AnimationChannel& turn = ChannelOf(*wave, "Root/Arm/node2", AnimatedProperty::Rotation);
    EXPECT_NEAR(YawOf(turn.SampleQuat(0.5f)), -45.0f, 0.01f);  // X mirrored, as models are
    EXPECT_NE(set.Find("animation1"), nullptr);
    EXPECT_EQ(set.Find("animation1")->channels.at(0).path, "Root");
}

TEST(GltfClipLoaderTest, ReadsNodeAnimationsFromBytesAndFromAFile) {
    ExpectWave(FromText(Model().dump()));
    TempAssetFolder folder;
    ExpectWave(LoadGltfClips(folder.Write("model.gltf", Model().dump())));
}

TEST(GltfClipLoaderTest, ReadsExternalBuffersOnlyFromTheFilesFolder) {
    TempAssetFolder folder;
    const std::vector<std::uint8_t> buffer = Buffer();
    const std::string bin(buffer.begin(), buffer.end());
    // The same valid bytes lie in both places, so the two outcomes below can differ only by where
    // the file is.
    folder.Write("models/wave.bin", bin);
    folder.Write("secret.bin", bin);
    Json model = Model();
    model["buffers"][0]["uri"] = "wave.bin";
    ExpectWave(LoadGltfClips(folder.Write("models/inside.gltf", model.dump())));
    EXPECT_THROW(FromText(model.dump()), DataError);  // bytes alone may not reach any file

    // This file exists and would load, so the refusal comes from the path leaving the models
    // folder and not from a missing file.
    model["buffers"][0]["uri"] = "../secret.bin";
    const std::string outside = folder.Write("models/outside.gltf", model.dump());
    try {
        LoadGltfClips(outside);
        FAIL() << "read a file outside the model's folder";
    } catch (const DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr(outside + ": not a usable glTF file"));
    }
}

// One way to damage the model. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores; the message is what has to follow "broken.gltf: ".
struct BrokenCase {
    const char* name;
    std::function<void(Json&)> breakIt;
    const char* message;
};

class GltfErrorTest : public ::testing::TestWithParam<BrokenCase> {};

// Damages a fresh model, so cases can't affect each other. An exception of another type isn't
// caught here and fails the test too.
TEST_P(GltfErrorTest, NamesTheSourceAndThePart) {
    Json model = Model();
    GetParam().breakIt(model);
    try {
        FromText(model.dump(), "broken.gltf");
        FAIL() << "accepted";
    } catch (const DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr(std::string("broken.gltf: ") + GetParam().message));
    }
}

// The numbers follow from Model(). Thirty VEC3 elements from offset 12 would end at byte 372 of a
// 116-byte view. Accessor 3 holds four components where a translation needs three, and accessor 2
// has two times for three translations.
INSTANTIATE_TEST_SUITE_P(
    Cases, GltfErrorTest,
    ::testing::Values(BrokenCase{"AccessorPastItsView", [](Json& m) { m["accessors"][1]["count"] = 30; },
                                 "accessors[1]: lies outside its buffer view"},
                      BrokenCase{"ViewPastItsBuffer",
                                 [](Json& m) { m["bufferViews"][0]["byteLength"] = 4000; }, "bufferViews[0]"},
                      BrokenCase{"WrongElementType",
                                 [](Json& m) { m["animations"][0]["samplers"][0]["output"] = 3; },
                                 "accessors[3]: expected 3 components per element"},
                      BrokenCase{"KeyCountMismatch",
                                 [](Json& m) { m["animations"][0]["samplers"][0]["input"] = 2; },
                                 "animations[0].samplers[0].output: 3 values for 2 key times"},
                      BrokenCase{"TimesNotAscending",
                                 [](Json& m) {
                                     // Becomes accessor 5, as the model has five. Byte 24 is the
                                     // seventh float, inside the translations, so the "times" read
                                     // 2, 0, 0.
                                     m["accessors"].push_back({{"bufferView", 0},
                                                               {"componentType", 5126},
                                                               {"byteOffset", 24},
                                                               {"count", 3},
                                                               {"type", "SCALAR"}});  // 2, 0, 0
                                     m["animations"][0]["samplers"][0]["input"] = 5;
                                 },
                                 "animations[0].samplers[0].input: key times are not ascending"},
                      BrokenCase{"NodeWithTwoParents",
                                 [](Json& m) {
                                     // Root now claims node 2 first and Arm claims it again, which
                                     // is why the message points at nodes[1].
                                     m["nodes"][0]["children"] = {1, 2};
                                 },
                                 "nodes[1].children: node 2 has more than one parent"},
                      BrokenCase{"NotGltf", [](Json& m) { m = Json::array(); }, "not a usable glTF file"}),
    [](const ::testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.name); });

// The catalogue route: a prefab's Animator names its controller and clips by asset key.
class AnimAssetTest : public AnimFixture {
protected:
    // The files are on disk before AddManifest reads the catalogue that lists them.
    void SetUp() override {
        RegisterAnimComponents(registry);
        RegisterAnimAssetKinds(catalogue);
        folder.Write("walker.gltf", Model().dump());
        // Both states play the same clip, but only "Wave" loops. The event is attached to the
        // clip's name, not to a state.
        folder.Write("walker.animator.json", R"({
          "parameters": [{"name": "Walk", "type": "bool"}],
          "states": [{"name": "Stand", "clip": "Wave"}, {"name": "Wave", "clip": "Wave", "loop": true}],
          "transitions": [{"from": "Stand", "to": "Wave", "conditions": [{"parameter": "Walk", "mode": "true"}]}],
          "events": {"Wave": [{"time": 0.5, "function": "Step"}]}})");
        // "Jump" is declared nowhere in this file, and the last test expects exactly that to be
        // reported.
        folder.Write("bad.animator.json", R"({"states": [{"name": "Stand"}],
          "transitions": [{"from": "Stand", "to": "Stand", "conditions": [{"parameter": "Jump", "mode": "true"}]}]})");
        folder.Write("catalogue.json", R"({"format": 1, "assets": [
          {"key": "Walker/Clips", "path": "walker.gltf", "kind": "anim-gltf"},
          {"key": "Walker/Controller", "path": "walker.animator.json", "kind": "animator"},
          {"key": "Bad/Controller", "path": "bad.animator.json", "kind": "animator"}]})");
        catalogue.AddManifest(folder.Path("catalogue.json"));
    }
    // The children repeat the node names of the model, because channels find their targets by
    // paths such as "Root/Arm/node2" below the Animator's object.
    GameObject& Spawn(const std::string& controllerKey) {
        const std::string text =
            R"({"format": 1, "objects": [{"name": "Model", "components": [{"type": "Animator",
            "controller": ")" +
            controllerKey + R"(", "clips": ["Walker/Clips"], "speed": 0.5}],
            "children": [{"name": "Root", "children": [{"name": "Arm", "children": [{"name": "node2"}]}]}]}]})";
        SceneFileOptions options = world->fileOptions();
        options.hasAsset = [this](const std::string& key) { return catalogue.Contains(key); };
        return world->Instantiate(Prefab::FromText(text, "model.json", options));
    }

    TempAssetFolder folder;
    // Runs while the fixture is constructed, before SetUp(), so the base class must already have
    // its world by then.
    AssetCatalogue& catalogue = world->AddSystem<AssetCatalogue>(*world);
};

TEST_F(AnimAssetTest, AnAnimatorFromDataLoadsItsAssetsAndPlaysThem) {
    GameObject& model = Spawn("Walker/Controller");
    Animator* a = model.GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->speed, 0.5f);
    EventRecorder& recorder = model.AddComponent<EventRecorder>();
    recorder.handles = {"Step"};
    a->SetBool("Walk", true);  // before the controller has arrived
    // Loading takes some frames. The limit of three keeps a load that never finishes from hanging
    // the test.
    for (int i = 0; i < 3 && !a->IsReady(); ++i) world->Frame(kStep);
    ASSERT_TRUE(a->IsReady());
    EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Wave"));
    Run(2.0f);  // at half speed: one second into the two-second clip
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-5f);
    Transform* arm = model.transform().Find("Root/Arm");
    ExpectNear(arm->localPosition(), {-2, 0, 0}, 1e-5f);
    // Playback passes the event at 0.5 once on its way to one second, so a second call would mean
    // it was sent twice.
    EXPECT_EQ(recorder.calls.size(), 1u);
}

TEST_F(AnimAssetTest, AControllerThatFailsToLoadNamesTheFileAndTheField) {
    GameObject& model = Spawn("Bad/Controller");
    Run(1.0f);
    EXPECT_FALSE(model.GetComponent<Animator>()->IsReady());
    // Sixty or so frames may pass in this second, yet the failure is logged once and not again on
    // each of them.
    ASSERT_EQ(world->logLines().size(), 1u);
    EXPECT_THAT(
        world->logLines()[0],
        HasSubstr("bad.animator.json: transitions[0].conditions[0].parameter: unknown parameter 'Jump'"));
    EXPECT_THAT(world->logLines()[0], HasSubstr("Animator 'Model': "));
}

}  // namespace
}  // namespace ew::test
