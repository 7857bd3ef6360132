/*
 * Loads the saved volumes into three sliders and passes later slider moves on to the AudioManager
 * and the save data. Awake attaches the listeners, Start sets the saved values, and only then does
 * initComp let the handlers act. Any change reported while Start fills the sliders is thus
 * dropped, so opening the screen neither plays the sample sounds nor rewrites the save.
 */
#include "menu/Option.h"

#include <string>

#include "audio/AudioManager.h"
#include "audio/PlayerVoices.h"
#include "audio/Voice.h"
#include "foundation/AudioConst.h"
#include "foundation/ClassicConst.h"
#include "foundation/SceneNames.h"
#include "menu/MenuSceneLoad.h"
#include "menu/MenuSound.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "foundation/SceneData.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/device/DeviceService.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ew {

void Option::DescribeFields(FieldList<Option>& f) {
    f.Field("verText", &Option::verText)
        .Field("bgmSlider", &Option::bgmSlider)
        .Field("seSlider", &Option::seSlider)
        .Field("voiceSlider", &Option::voiceSlider);
}

void Option::Awake() {
    if (AudioManager* audio = AudioManager::Instance(world())) {
        audio->PlayBGM(AudioManager::BGMType::Option, ClassicConst::audioBgmDic[0].second,
                       ClassicConst::audioBgmDicVolume[0], AudioManager::BGM_FADE_SPEED_RATE_HIGH);
    }
    if (Text* text = verText.Get()) {
        // Without a DeviceService the label reads just "ver".
        const auto* device = world().GetSystem<DeviceService>();
        text->text = "ver" + (device ? device->device().VersionText() : std::string());
    }
    if (Slider* s = bgmSlider.Get()) s->AddListener([this](float v) { OnBgmChanged(v); });
    if (Slider* s = seSlider.Get()) s->AddListener([this](float v) { OnSeChanged(v); });
    if (Slider* s = voiceSlider.Get()) s->AddListener([this](float v) { OnVoiceChanged(v); });
}

void Option::Start() {
    SaveData& save = SaveData::Of(world());
    if (Slider* s = bgmSlider.Get())
        s->SetValue(save.GetFloat(SaveConst::KEY_BGM_VOLUME, AudioConst::BgmDefaultVolume));
    if (Slider* s = seSlider.Get())
        s->SetValue(save.GetFloat(SaveConst::KEY_SE_VOLUME, AudioConst::SeDefaultVolume));
    if (Slider* s = voiceSlider.Get())
        s->SetValue(save.GetFloat(SaveConst::KEY_VOICE_VOLUME, AudioConst::VoiceDefaultVolume));
    // Must stay after the last SetValue, or filling the sliders would count as the player's
    // changes.
    initComp = true;
}

void Option::OnBgmChanged(float value) {
    if (!initComp) return;
    // The value is saved below even when there is no audio manager to apply it.
    if (AudioManager* audio = AudioManager::Instance(world())) audio->SetVolumeBGM(value);
    SaveVolume(SaveConst::KEY_BGM_VOLUME, value);
}

void Option::OnSeChanged(float value) {
    if (!initComp) return;
    if (AudioManager* audio = AudioManager::Instance(world())) {
        // The volume is set before the sample plays, so the player hears the effect at the level
        // just chosen.
        audio->SetVolumeSE(value);
        audio->PlaySE(ClassicConst::POP_UP_SE, ClassicConst::POP_UP_SE_VOLUME, 0);
    }
    SaveVolume(SaveConst::KEY_SE_VOLUME, value);
}

void Option::OnVoiceChanged(float value) {
    if (!initComp) return;
    if (AudioManager* audio = AudioManager::Instance(world())) {
        audio->SetVolumeVOICE(value);
        // Stops the sample of the previous change, so that dragging the slider does not pile
        // voices on each other. When no PlayerVoices object is found, the new sample is played at
        // volume 0.
        audio->StopVOICE();
        // The chosen character's voices are held by the loader, which lives across scenes.
        const PlayerVoices* voices = world().FindObjectOfType<PlayerVoices>();
        audio->PlayVOICE(std::string(Voice::Name(Voice::Voices::clear_1)),
                         voices ? voices->PlayerVoiceVolume() : 0.0f, 0);
    }
    SaveVolume(SaveConst::KEY_VOICE_VOLUME, value);
}

void Option::SaveVolume(const std::string& key, float value) {
    SaveData& save = SaveData::Of(world());
    save.SetFloat(key, value);
    save.Save();
}

void Option::ReturnScene() {
    PlayMenuSE(world(), ClassicConst::TAP_BUTTON_CLOSE_SE, ClassicConst::TAP_BUTTON_CLOSE_SE_VOLUME);
    // Only the lobby and the closet are matched by name; any other referer, an empty one included,
    // leads to Classic.
    const std::string& referer = SceneData::Instance().referer;
    if (referer == SceneName::VSLobby) {
        LoadMenuScene(world(), SceneName::VSLobby);
    } else if (referer == SceneName::Cloak) {
        LoadMenuScene(world(), SceneName::Cloak);
    } else {
        LoadMenuScene(world(), SceneName::Classic);
    }
}

}  // namespace ew
