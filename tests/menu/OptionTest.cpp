/*
 * Runs the options screen through its life: opening with the saved volumes, taking slider changes
 * and returning to the earlier scene. Each test starts the audio manager first, then builds the
 * screen, and needs at least one frame before the sliders carry the saved values; changes before
 * that are dropped. After it, a slider change reaches the mixer channel, the save data and the
 * save file.
 */
#include <gtest/gtest.h>

#include "MenuWorld.h"
#include "menu/Option.h"
#include "foundation/SaveConst.h"
#include "foundation/SceneData.h"
#include "platform/ui/Slider.h"

namespace ew::test {
namespace {

// The options screen as its scene holds it: three sliders from 0 to 10 in whole steps.
class OptionTest : public MenuWorld {
protected:
    Option& MakeOptions() {
        GameObject& screen = Make("Option");
        GameObject& canvas = Make("Canvas");
        auto makeSlider = [&](const char* name) {
            auto& slider = Make(name, &canvas).AddComponent<Slider>();
            slider.minValue = 0;
            slider.maxValue = 10;
            slider.wholeNumbers = true;
            return &slider;
        };
        Text& version = MakeText("Version", canvas);
        Slider* bgm = makeSlider("Music");
        Slider* se = makeSlider("Effects");
        Slider* voice = makeSlider("Voice");
        // Added last, as a scene builds a component after the objects its fields refer to.
        screen.SetActive(false);
        auto& option = screen.AddComponent<Option>();
        option.verText = &version;
        option.bgmSlider = bgm;
        option.seSlider = se;
        option.voiceSlider = voice;
        // Switched on only now, so the component wakes with its text and sliders in place.
        screen.SetActive(true);
        return option;
    }
    float Db(const char* group) const {
        float db = 1000;
        EXPECT_TRUE(mixer->GetFloat(group, db));
        return db;
    }
};

TEST_F(OptionTest, OpensWithTheFirstBandsMusicTheVersionAndTheSavedVolumes) {
    StartAudio();
    Save().SetFloat(SaveConst::KEY_BGM_VOLUME, 3);
    Save().SetFloat(SaveConst::KEY_SE_VOLUME, 7);
    Option& option = MakeOptions();
    EXPECT_FALSE(option.initComp);
    RunFrames(2);
    EXPECT_TRUE(option.initComp);
    EXPECT_EQ(option.bgmSlider->value(), 3);
    EXPECT_EQ(option.seSlider->value(), 7);
    EXPECT_EQ(option.voiceSlider->value(), 10);  // nothing saved: the default
    EXPECT_EQ(option.verText->text, "ver2.3.4");
    EXPECT_EQ(AudioManager::Instance(*world)->CurrentBGMName(), "BGM_Beginner");
    // Carrying the saved values over is no change of the player's: nothing is written.
    EXPECT_FALSE(Save().ContainsKey(SaveConst::KEY_VOICE_VOLUME));
    EXPECT_FALSE(SaveFileWritten());
}

TEST_F(OptionTest, EachSliderChangeSetsItsChannelWritesItsKeyAndSaves) {
    StartAudio();
    Option& option = MakeOptions();
    RunFrames(2);
    // Taken after the saved volumes are applied, so that the lower level below comes from the
    // slider's move from 10 to 4.
    const float seDb = Db("SE");
    option.seSlider->SetValue(4);
    // The fallback -1 lies outside the slider's 0 to 10, so a key that was never written cannot
    // pass for a saved value.
    EXPECT_EQ(Save().GetFloat(SaveConst::KEY_SE_VOLUME, -1), 4);
    EXPECT_TRUE(SaveFileWritten());
    EXPECT_LT(Db("SE"), seDb);
    RunFrames(2);
    EXPECT_EQ(Sounding(), (std::vector<std::string>{"BGM_Beginner", "SE_PopUP"}));

    const float bgmDb = Db("BGM");
    option.bgmSlider->SetValue(2);
    EXPECT_EQ(Save().GetFloat(SaveConst::KEY_BGM_VOLUME, -1), 2);
    EXPECT_LT(Db("BGM"), bgmDb);

    const float voiceDb = Db("VOICE");
    option.voiceSlider->SetValue(0);
    EXPECT_EQ(Save().GetFloat(SaveConst::KEY_VOICE_VOLUME, -1), 0);
    EXPECT_LT(Db("VOICE"), voiceDb);
}

TEST_F(OptionTest, ChangesBeforeTheSavedValuesArriveAreIgnored) {
    StartAudio();
    Save().SetFloat(SaveConst::KEY_BGM_VOLUME, 6);
    Option& option = MakeOptions();
    option.bgmSlider->SetValue(1);
    RunFrames(1);
    EXPECT_EQ(option.bgmSlider->value(), 6);
    EXPECT_EQ(Save().GetFloat(SaveConst::KEY_BGM_VOLUME, -1), 6);
    EXPECT_FALSE(SaveFileWritten());
}

TEST_F(OptionTest, ReturnGoesBackToTheSceneThePlayerCameFrom) {
    struct Case {
        const char* referer;
        const char* scene;
    };
    // Cloak, VSLobby and Classic lead back to themselves; the other names, and an empty one, lead
    // to Classic.
    const Case cases[] = {{"Cloak", "Cloak"},  {"VSLobby", "VSLobby"}, {"Classic", "Classic"},
                          {"Load", "Classic"}, {"", "Classic"},        {"VSBattle", "Classic"}};
    StartAudio();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.referer);
        // Going through Home first keeps a case from passing on the scene the last one left, as
        // four cases in a row end in Classic.
        world->LoadSceneNow("Home");
        RunFrames(40);  // the last case's sound has ended
        SceneData::Instance().referer = c.referer;
        Option& option = MakeOptions();
        RunFrames(1);
        // ReturnScene runs within a frame's update so that the scene change falls at that frame's
        // end; the screen may be gone after it and is not touched again. The closing sound must
        // still be heard in the new scene.
        InFrame([&] { option.ReturnScene(); });
        RunFrames(1);
        EXPECT_EQ(world->activeSceneName(), c.scene);
        const std::vector<std::string> sounding = Sounding();
        EXPECT_NE(std::find(sounding.begin(), sounding.end(), "SE_CloseAndReturn"), sounding.end());
    }
}

}  // namespace
}  // namespace ew::test
