#pragma once
// The single owner of all sound: a looping music source with a timed fade before a switch, one
// voice source and a pool of effect sources, the three channel volumes on the mixer, and the clip
// sets loaded per screen by asset label. Everything plays sound through it, by clip name; a
// screen's own track comes from its scene (ScreenMusic) and starts once its set has loaded.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "audio/PlayerVoices.h"
#include "foundation/AudioConst.h"
#include "foundation/SingletonComponent.h"
#include "platform/assets/AssetHandle.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Task.h"

namespace ew {

class AudioSource;
class ScreenMusic;

class AudioManager : public SingletonComponent<AudioManager> {
public:
    static constexpr const char* kTypeName = "AudioManager";

    enum class BGMType { Classic = 0, Option = 1, Cloak = 2, VsLobby = 3, VsBattle = 4 };

    static constexpr float BGM_FADE_SPEED_RATE_HIGH = 0.9f;
    static constexpr float BGM_FADE_SPEED_RATE_LOW = 0.3f;
    static constexpr int SE_SOURCE_NUM = 30;

    void PlayBGM(BGMType bgmType, const std::string& bgmName, float volume, float fadeSpeedRate);
    // The track a screen names in its scene data (ScreenMusic): played as by PlayBGM with the fast
    // fade once its clip set holds it, at once when it does already. A later screen's request
    // replaces one still waiting; a screen that has gone by then is not played.
    void PlayScreenBGM(const ScreenMusic& screen);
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

    // Told of every clip that starts playing, with its channel; for scripted runs that report what
    // was heard. An empty function removes the observer.
    enum class Channel { Music, Effect, Voice };
    using PlayObserver = std::function<void(Channel channel, const std::string& clipName)>;
    void SetPlayObserver(PlayObserver observer) { playObserver_ = std::move(observer); }
    bool HasPlayObserver() const { return static_cast<bool>(playObserver_); }

    // The name of the clip on the music source ("" when none), for the report and tests.
    std::string CurrentBGMName() const;
    bool IsBGMPlaying() const;

    float BGM_VOLUME_DEFULT = AudioConst::BgmDefaultVolume;
    float SE_VOLUME_DEFULT = AudioConst::SeDefaultVolume;
    float VOICE_VOLUME_DEFULT = AudioConst::VoiceDefaultVolume;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    using ClipDic = std::map<std::string, AssetHandle<AudioClip>>;
    enum class ClipSet { Classic, Cloak, VsLobby, VsBattle, SE };

    // One load of a clip set: a fresh map now, filled when the label load completes.
    Task LoadClipSet(ClipSet set);
    // Plays the waiting screen track when its set now holds it.
    void PlayWaitingScreenBGM();
    std::shared_ptr<ClipDic>& SetOf(ClipSet set);
    const ClipDic* BgmSetOf(BGMType bgmType) const;
    // The first pool source that neither plays nor waits for a delayed effect; -1 when none.
    int FreeSESourceIndex() const;
    void StartSE(AudioSource& source, const std::string& seName, float volume);
    void StartVOICE(const std::string& voiceName, float volume);
    Task DelayedSE(Handle<AudioSource> source, std::shared_ptr<const char> reservation, std::string seName,
                   float volume, float delay);
    Task DelayedVOICE(std::string voiceName, float volume, float delay);
    void SetMixerLevel(const char* parameter, float level);

    // The mixer is the world's AudioMixer; these are its group names (the project's mixer groups),
    // which are also the names of the groups' decibel parameters.
    std::string bgmMixer = "BGM";
    std::string seMixer = "SE";
    std::string voiceMixer = "VOICE";

    float _bgmFadeSpeedRate = BGM_FADE_SPEED_RATE_HIGH;
    std::string _nextBGMName;
    std::string _nextSEName;
    std::string _nextVOICEName;
    float _nextBgmVolume = 0;
    BGMType _nextBGMType = BGMType::Classic;
    bool _isFadeOut = false;
    Handle<const ScreenMusic> _screenMusic;  // a screen's track waiting for its clip set

    Handle<AudioSource> _bgmSource;
    Handle<AudioSource> _voiceSource;
    std::vector<Handle<AudioSource>> _seSourceList;
    // Per pool source, the token of the delayed effect that will play on it; the token lives in that
    // sequence, so the source is free again once the sequence has played or was ended.
    std::vector<std::weak_ptr<const char>> _seReserved;

    std::shared_ptr<ClipDic> _bgmClassicDic = std::make_shared<ClipDic>();
    std::shared_ptr<ClipDic> _bgmCloakDic = std::make_shared<ClipDic>();
    std::shared_ptr<ClipDic> _bgmVsLobbyDic = std::make_shared<ClipDic>();
    std::shared_ptr<ClipDic> _bgmVsBattleDic = std::make_shared<ClipDic>();
    std::shared_ptr<ClipDic> _seDic = std::make_shared<ClipDic>();

    void Played(Channel channel, const std::string& clipName) const {
        if (playObserver_) playObserver_(channel, clipName);
    }
    PlayObserver playObserver_;

    bool _duplicate = false;       // another manager was in charge at Awake: this one does nothing
    bool _volumesApplied = false;  // the first OnEnable has applied the saved levels
};

}  // namespace ew
