// The generated sound part as the game sees it: every clip name of the constant tables found under
// the label its clip set is loaded by, the voice sets complete, every clip loadable, audible and
// unclipped, and the music loops seamless.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "foundation/ClassicConst.h"
#include "foundation/VsConst.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/audio/AudioDecoding.h"
#include "platform/audio/AudioRegistration.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "progression/CloakConst.h"
#include "progression/UnlockConst.h"

namespace ew {
namespace {

const std::string kSoundDir = EMBERWALK_SOUND_DIR;
const std::string kManifest = kSoundDir + "/catalogue.json";

// The ten voice labels and the thirteen line names every voice set holds.
const std::vector<std::string> kVoiceLabels{"M_01", "M_02", "M_03", "M_04", "M_05",
                                            "M_06", "F_01", "F_02", "F_03", "F_04"};
const std::vector<std::string> kVoiceLines{"walk_1",  "walk_2",  "lifting_1", "lifting_2", "die_1",
                                           "die_2",   "die_3",   "run_1",     "run_2",     "run_3",
                                           "clear_1", "clear_2", "clear_3"};

// The clip names the constant tables request, by the label of the clip set the audio manager
// looks them up in.
std::map<std::string, std::vector<std::string>> NamesByLabel() {
    std::map<std::string, std::vector<std::string>> names;
    auto& bgm = names["BGM"];
    bgm.push_back(ClassicConst::HOME_BGM);
    for (const auto& [bound, track] : ClassicConst::audioBgmDic) bgm.push_back(track);
    names["SE"] = {ClassicConst::TAP_FIRE_SE,
                   ClassicConst::TAP_BUTTON_NEGATIVE_SE,
                   ClassicConst::TAP_BUTTON_POSITIVE_SE,
                   ClassicConst::TAP_BUTTON_CLOSE_SE,
                   ClassicConst::POP_UP_SE,
                   ClassicConst::LOCK_SE,
                   ClassicConst::DIE_SE,
                   ClassicConst::WALKSTEP_SE,
                   ClassicConst::ALERT_SE,
                   ClassicConst::COIN_SE,
                   ClassicConst::COUNTUP_SE,
                   ClassicConst::RESULT_SE,
                   VsConst::VS_READY_SE,
                   VsConst::VS_GO_SE,
                   VsConst::VS_WIN_SE,
                   VsConst::VS_LOSE_SE,
                   VsConst::VS_RESULT_WIN_SE,
                   VsConst::VS_RESULT_LOSE_SE,
                   VsConst::VS_RESULT_DRAW_SE,
                   UnlockConst::UNLOCK_SE};
    names["BGM_Cloak"] = {CloakConst::CLOAK_BGM};
    auto& lobby = names["BGM_VS_Lobby"];
    lobby.push_back(VsConst::VS_LOBBY_BGM);
    lobby.insert(lobby.end(), VsConst::VS_WAIT_BGM.begin(), VsConst::VS_WAIT_BGM.end());
    auto& battle = names["BGM_VS_Battle"];
    battle.assign(VsConst::VS_BATTLE_BGM.begin(), VsConst::VS_BATTLE_BGM.end());
    battle.push_back(VsConst::VS_RESULT_WIN_BGM);
    battle.push_back(VsConst::VS_RESULT_LOSE_BGM);
    battle.push_back(VsConst::VS_RESULT_DRAW_BGM);
    return names;
}

// What the audio kinds name a clip: the last part of its key.
std::string ClipName(const std::string& key) {
    return key.substr(key.rfind('/') + 1);
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GeneratedSoundTest : public ::testing::Test {
protected:
    GeneratedSoundTest() {
        RegisterAudioAssetKinds(catalogue);
        catalogue.AddManifest(kManifest);
        manifest = AssetManifest::FromFile(kManifest, catalogue.kinds());
    }

    ComponentRegistry registry;
    World world{registry};
    AssetCatalogue& catalogue = world.AddSystem<AssetCatalogue>(world);
    AssetManifest manifest;
};

TEST_F(GeneratedSoundTest, EveryTableNameIsOneClipUnderItsLabel) {
    for (const auto& [label, names] : NamesByLabel()) {
        const auto keys = catalogue.KeysWithLabel(label);
        for (const auto& name : names) {
            const auto underLabel = std::count_if(keys.begin(), keys.end(),
                                                  [&](const std::string& k) { return ClipName(k) == name; });
            EXPECT_EQ(underLabel, 1) << name << " under label " << label;
            // A name shared by two clip sets ("BGM_Beginner" in the classic and battle sets) is
            // still one asset carrying both labels.
            const auto anywhere = std::count_if(manifest.entries().begin(), manifest.entries().end(),
                                                [&](const AssetEntry& e) { return ClipName(e.key) == name; });
            EXPECT_EQ(anywhere, 1) << name;
        }
    }
}

TEST_F(GeneratedSoundTest, EachVoiceSetHoldsExactlyTheThirteenLines) {
    std::vector<std::string> expected = kVoiceLines;
    std::sort(expected.begin(), expected.end());
    for (const auto& label : kVoiceLabels) {
        std::vector<std::string> names;
        for (const auto& key : catalogue.KeysWithLabel(label)) names.push_back(ClipName(key));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected) << label;
    }
}

TEST_F(GeneratedSoundTest, EveryLabelLoadsAsAudioClipsNamedLikeTheTables) {
    std::vector<std::string> labels = kVoiceLabels;
    for (const auto& [label, names] : NamesByLabel()) labels.push_back(label);
    for (const auto& label : labels) {
        auto request = catalogue.LoadAssetsByLabel<AudioClip>(label);
        for (int frame = 0; frame < 10 && !request.IsDone(); ++frame) world.Frame(1.0f / 60);
        ASSERT_TRUE(request.Succeeded()) << label << ": " << request.error();
        const auto clips = request.result();
        EXPECT_EQ(clips.size(), catalogue.KeysWithLabel(label).size()) << label;
        for (const auto& clip : clips) {
            EXPECT_EQ(clip->name(), ClipName(clip.key()));
            EXPECT_GT(clip->length(), 0.02) << clip.key();
        }
    }
}

TEST_F(GeneratedSoundTest, EveryClipIsAudibleAndNoneClips) {
    for (const auto& entry : manifest.entries()) {
        const auto clip = DecodeWav(ReadBytes(manifest.FullPath(entry)), entry.key);
        double peak = 0, sum = 0;
        for (std::size_t i = 0; i < clip.sampleCount(); ++i) {
            const float s = clip.Sample(i);
            peak = std::max(peak, static_cast<double>(std::abs(s)));
            sum += static_cast<double>(s) * s;
        }
        const double rmsDb = 10 * std::log10(sum / static_cast<double>(clip.sampleCount()));
        EXPECT_LT(peak, 0.99) << entry.key;
        EXPECT_GT(rmsDb, -40.0) << entry.key;
    }
}

TEST_F(GeneratedSoundTest, MusicLoopsJoinWithoutAClick) {
    int tracks = 0;
    for (const auto& entry : manifest.entries()) {
        if (entry.key.rfind("Music/", 0) != 0) continue;
        ++tracks;
        const auto clip = DecodeWav(ReadBytes(manifest.FullPath(entry)), entry.key);
        std::vector<float> s(clip.sampleCount());
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = clip.Sample(i);
        ASSERT_GT(s.size(), 1000u) << entry.key;
        // The step from the last sample back to the first must look like any other step of the
        // track: no larger than all but the largest 1 % of them (and small in absolute terms).
        std::vector<float> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100),
                         steps.end());
        const float typical = steps[steps.size() * 99 / 100];
        const float join = std::abs(s.front() - s.back());
        EXPECT_LE(join, std::min(typical, 0.1f)) << entry.key;
    }
    EXPECT_GT(tracks, 0);
}

}  // namespace
}  // namespace ew
