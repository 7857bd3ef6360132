#pragma once
// The single owner of all sound: a looping music source with a timed fade before a switch, one
// voice source and a pool of effect sources, the three channel volumes on the mixer, and the clip
// sets loaded per screen by asset label. Everything plays sound through it, by clip name.
#include <map>
#include <string>
#include <vector>
#include "audio/PlayerVoices.h"
#include "foundation/SingletonComponent.h"
#include "platform/assets/AssetHandle.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Task.h"

namespace ew {

class AudioSource;

class AudioManager : public SingletonComponent<AudioManager> {
public:
    static constexpr const char* kTypeName = "AudioManager";

    enum class BGMType { Classic = 0, Option = 1, Cloak = 2, VsLobby = 3, VsBattle = 4 };

    static constexpr float BGM_FADE_SPEED_RATE_HIGH = 0.9f;
    static constexpr float BGM_FADE_SPEED_RATE_LOW = 0.3f;
    static constexpr int SE_SOURCE_NUM = 30;

    void PlayBGM(BGMType bgmType, const std::string& bgmName, float volume, float fadeSpeedRate);
    void FadeOutBGM(float fadeSpeedRate);
    void StopBGM();
    void PlaySE(const std::string& seName, float volume, float delay);
    void PlayVOICE(const std::string& voiceName, float volume, float delay);
    void StopVOICE();

    // Volume levels 0 to 10 on the mixer parameters "BGM", "SE" and "VOICE"; they do not save.
    void SetVolumeBGM(float volume);
    void SetVolumeSE(float volume);
    void SetVolumeVOICE(float volume);
    void SetVolumeALL();
    void ZeroVolumeALL();

    Task LoadAudioClassic();
    Task LoadAudioSE();
    Task LoadAudioCloak();
    Task LoadAudioVsLobby();
    Task LoadAudioVsBattle();

    // The name of the clip on the music source ("" when none), for the report and tests.
    std::string CurrentBGMName() const;
    bool IsBGMPlaying() const;

    float BGM_VOLUME_DEFULT = 0;
    float SE_VOLUME_DEFULT = 0;
    float VOICE_VOLUME_DEFULT = 0;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    // The implementation adds its fields here (sources, clip sets, fade state).
};

}  // namespace ew
