/*
 * Pins down how volumes become decibels, how a voice set is built and loaded, and how a line is
 * picked from a loaded map. Create turns a type into a set, Load hands back a shared map that
 * starts empty, and a later world frame fills that same map and runs the callback. PickVoice draws
 * a line name of one kind from such a map, here from maps built by hand. Only the load tests need
 * the world fixture, since nothing arrives until frames run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "GameAudioTestSupport.h"
#include "audio/SoundUtil.h"
#include "audio/VoiceChoice.h"
#include "audio/VoiceFactory.h"
#include "platform/device/RandomSource.h"

namespace ew::test {
namespace {

using Voice::VoiceInitial;
using Voice::VoiceType;

// The expected values follow 10 * log2(level / 10), so each halving of the volume costs 10 dB:
// level 5 gives -10, and level 1 gives 10 * log2(0.1) = -33.22. Levels above 10 clamp to 0 dB, and
// zero or less gives the floor of -80.
TEST(SoundUtilTest, LevelsGiveTheDecibelTable) {
    struct Row {
        float level;
        float db;
    };
    const std::vector<Row> table{{10, 0},  {9, -1.52f},  {8, -3.22f},  {7, -5.15f},  {6, -7.37f},
                                 {5, -10}, {4, -13.22f}, {3, -17.37f}, {2, -23.22f}, {1, -33.22f},
                                 {0, -80}, {12, 0},      {-1, -80}};
    for (const Row& row : table)
        EXPECT_NEAR(SoundUtil::CalcGetVolumeForMixer(row.level / 10), row.db, 0.005f) << row.level;
    EXPECT_EQ(SoundUtil::CalcGetVolumeForMixer(0), -80.0f);  // not minus infinity
}

TEST(SoundUtilTest, AmplitudeAndDecibelConversions) {
    EXPECT_EQ(SoundUtil::CalcGetVolume(0), 0.0f);
    EXPECT_EQ(SoundUtil::CalcGetVolume(-0.5f), 0.0f);
    EXPECT_EQ(SoundUtil::CalcGetVolume(1), 1.0f);
    EXPECT_EQ(SoundUtil::CalcGetVolume(3), 1.0f);
    EXPECT_NEAR(SoundUtil::CalcGetVolume(0.5f), 0.316228f, 1e-5f);  // 10^-0.5: 10 dB down
    EXPECT_NEAR(SoundUtil::CalcGetVolume(0.25f), 0.1f, 1e-6f);

    // Silence gives the lowest finite float here, not the mixer function's -80, so the two results
    // are not interchangeable.
    EXPECT_EQ(SoundUtil::CalcGetVolumeToDb(0), std::numeric_limits<float>::lowest());
    EXPECT_EQ(SoundUtil::CalcGetVolumeToDb(-1), std::numeric_limits<float>::lowest());
    EXPECT_NEAR(SoundUtil::CalcGetVolumeToDb(0.1f), -20.0f, 1e-4f);
    EXPECT_NEAR(SoundUtil::CalcGetVolumeToDb(0.5f), -6.0206f, 1e-4f);
    EXPECT_EQ(SoundUtil::CalcGetVolumeToDb(2), 0.0f);

    EXPECT_NEAR(SoundUtil::CalcGetDbToVolume(-20), 0.1f, 1e-6f);
    // The mixer's floor does not convert back to exact zero: 10^(-80 / 20) is 0.0001.
    EXPECT_NEAR(SoundUtil::CalcGetDbToVolume(-80), 1e-4f, 1e-9f);
    EXPECT_EQ(SoundUtil::CalcGetDbToVolume(0), 1.0f);
    EXPECT_EQ(SoundUtil::CalcGetDbToVolume(6), 1.0f);
}

TEST(VoiceFactoryTest, CreateMakesTheSetOfEachType) {
    const std::vector<std::pair<VoiceType, std::type_index>> rows{
        {VoiceType::M_01, typeid(VoiceFactory::VoiceM01)}, {VoiceType::M_02, typeid(VoiceFactory::VoiceM02)},
        {VoiceType::M_03, typeid(VoiceFactory::VoiceM03)}, {VoiceType::M_04, typeid(VoiceFactory::VoiceM04)},
        {VoiceType::M_05, typeid(VoiceFactory::VoiceM05)}, {VoiceType::M_06, typeid(VoiceFactory::VoiceM06)},
        {VoiceType::F_01, typeid(VoiceFactory::VoiceF01)}, {VoiceType::F_02, typeid(VoiceFactory::VoiceF02)},
        {VoiceType::F_03, typeid(VoiceFactory::VoiceF03)}, {VoiceType::F_04, typeid(VoiceFactory::VoiceF04)},
    };
    for (const auto& [type, klass] : rows) {
        const std::unique_ptr<VoiceFactory> set = VoiceFactory::Create(type);
        ASSERT_NE(set, nullptr);
        // Applied to a reference to a polymorphic object, typeid gives the class that was really
        // built; applied to the pointer it would give only the declared type.
        const VoiceFactory& made = *set;
        EXPECT_EQ(std::type_index(typeid(made)), klass) << Voice::Name(type);
        EXPECT_EQ(set->type(), type);
        EXPECT_FLOAT_EQ(set->volume(), 0.7f);
        EXPECT_EQ(set->_voiceDic(), nullptr);
    }
}

TEST(VoiceFactoryTest, CreateRefusesAValueOutsideTheTen) {
    // -1 and 10 sit just outside the accepted range at either end. The catch is written out
    // because the message must name the bad argument, which a plain check for the exception type
    // would not show.
    for (const int value : {-1, 10, 42}) {
        try {
            VoiceFactory::Create(static_cast<VoiceType>(value));
            ADD_FAILURE() << value << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("type")) << value;
        }
    }
}

TEST(VoiceFactoryTest, VolumeAndMapCanBeSet) {
    const std::unique_ptr<VoiceFactory> set = VoiceFactory::Create(VoiceType::F_02);
    set->volume(0.5f);
    EXPECT_FLOAT_EQ(set->volume(), 0.5f);
    auto clips = std::make_shared<VoiceClipMap>();
    set->_voiceDic(clips);
    EXPECT_EQ(set->_voiceDic(), clips);
}

class VoiceFactoryLoadTest : public GameAudioWorld {};

// The caller gets the map before it has any content and must keep it: the next frame fills that
// very object and passes it to the callback. Both locals are captured by reference, so they have
// to outlive the frames run below.
TEST_F(VoiceFactoryLoadTest, LoadReturnsTheEmptyMapAtOnceAndFillsItFromTheSetsLabel) {
    const std::unique_ptr<VoiceFactory> set = VoiceFactory::Create(VoiceType::F_01);
    int calls = 0;
    std::shared_ptr<const VoiceClipMap> seen;
    const std::shared_ptr<const VoiceClipMap> clips =
        set->Load(*world, [&](const std::shared_ptr<const VoiceClipMap>& loaded) {
            ++calls;
            seen = loaded;
        });
    ASSERT_NE(clips, nullptr);
    EXPECT_TRUE(clips->empty());
    EXPECT_EQ(set->_voiceDic(), clips);
    EXPECT_EQ(calls, 0);
    RunFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, clips);
    std::vector<std::string> names;
    for (const auto& [name, clip] : *clips) {
        names.push_back(name);
        // The map is keyed by the last part of the asset key, so "Voice/F_01/walk_1" is found as
        // "walk_1".
        EXPECT_EQ(clip.key(), "Voice/F_01/" + name);
    }
    EXPECT_THAT(names, ::testing::UnorderedElementsAreArray(kVoiceNames));
    // Further frames must not report the same load again.
    RunFrames(3);
    EXPECT_EQ(calls, 1);
}

// Both loads are still pending when the set is destroyed, so filling the maps must not depend on
// the set. A second Load replaces the map the set holds but leaves the first to be filled for its
// owner. An empty callback is allowed.
TEST_F(VoiceFactoryLoadTest, TheMapOutlivesTheSetAndEachLoadHasItsOwn) {
    std::shared_ptr<const VoiceClipMap> first, second;
    {
        const std::unique_ptr<VoiceFactory> set = VoiceFactory::Create(VoiceType::M_01);
        first = set->Load(*world, {});
        second = set->Load(*world, {});
        EXPECT_EQ(set->_voiceDic(), second);
    }
    EXPECT_NE(first, second);
    RunFrames(1);
    EXPECT_EQ(first->size(), 13u);
    EXPECT_EQ(second->size(), 13u);
}

TEST_F(VoiceFactoryLoadTest, ASetWithoutClipsLoadsEmpty) {
    std::shared_ptr<const VoiceClipMap> seen;
    const auto clips =
        VoiceFactory::Create(VoiceType::M_06)
            ->Load(*world, [&](const std::shared_ptr<const VoiceClipMap>& loaded) { seen = loaded; });
    // The set was a temporary and is already gone here. The callback still has to run with an
    // empty result, or code waiting for it would never continue.
    RunFrames(1);
    EXPECT_EQ(seen, clips);
    EXPECT_TRUE(clips->empty());
}

// A map with the thirteen names (the clips themselves do not matter to the choice).
VoiceClipMap AllLines() {
    VoiceClipMap map;
    for (const std::string& name : kVoiceNames) map[name] = AssetHandle<AudioClip>();
    return map;
}

TEST(PickVoiceTest, EachKindIsChosenAmongItsOwnLinesWithEqualChance) {
    struct Case {
        VoiceInitial kind;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {VoiceInitial::walk, {"walk_1", "walk_2"}},
        {VoiceInitial::lifting, {"lifting_1", "lifting_2"}},
        {VoiceInitial::die, {"die_1", "die_2", "die_3"}},
        {VoiceInitial::run, {"run_1", "run_2", "run_3"}},
        {VoiceInitial::clear, {"clear_1", "clear_2", "clear_3"}},
    };
    const VoiceClipMap voices = AllLines();
    // A fixed seed makes the draws repeatable, so the tolerance below cannot fail at random.
    RandomSource random(20260101);
    constexpr int kDraws = 6000;
    for (const Case& c : cases) {
        std::map<std::string, int> counts;
        for (int i = 0; i < kDraws; ++i) {
            const std::optional<std::string> line = PickVoice(voices, c.kind, random);
            ASSERT_TRUE(line.has_value());
            ++counts[*line];
        }
        // This count, together with the presence check for each line below, proves that no line of
        // another kind was ever drawn.
        ASSERT_EQ(counts.size(), c.lines.size()) << Voice::Name(c.kind);
        const double expected = static_cast<double>(kDraws) / static_cast<double>(c.lines.size());
        for (const std::string& line : c.lines) {
            // Checked first because counts[line] would insert a missing line with a count of zero.
            // With three lines the expected count is 2000 and the tolerance 200; with two it is
            // 3000 and 300.
            ASSERT_TRUE(counts.contains(line)) << line;
            // Within about five standard deviations of a fair pick.
            EXPECT_NEAR(counts[line], expected, 0.1 * expected) << line;
        }
    }
}

TEST(PickVoiceTest, NothingIsChosenWithoutALineOfTheKind) {
    RandomSource random(3);
    EXPECT_EQ(PickVoice(VoiceClipMap{}, VoiceInitial::die, random), std::nullopt);
    VoiceClipMap walkOnly;
    walkOnly["walk_1"] = {};
    EXPECT_EQ(PickVoice(walkOnly, VoiceInitial::clear, random), std::nullopt);
    EXPECT_EQ(PickVoice(walkOnly, VoiceInitial::walk, random), "walk_1");
    // An unknown kind yields no line even from a full map, whereas Create throws for an unknown
    // type.
    EXPECT_EQ(PickVoice(AllLines(), static_cast<VoiceInitial>(9), random), std::nullopt);
}

}  // namespace
}  // namespace ew::test
