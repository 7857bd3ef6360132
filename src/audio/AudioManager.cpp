#include "audio/AudioManager.h"

#include <utility>

#include "audio/ScreenMusic.h"
#include "audio/SoundUtil.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "foundation/VsConst.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioRegistration.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ew {
namespace {

// The decibel parameters the mixer exposes, one per channel.
constexpr const char* kBgmParameter = "BGM";
constexpr const char* kSeParameter = "SE";
constexpr const char* kVoiceParameter = "VOICE";

const char* LabelOf(int set) {
    static constexpr const char* kLabels[] = {"BGM", "BGM_Cloak", "BGM_VS_Lobby", "BGM_VS_Battle", "SE"};
    return kLabels[set];
}

}  // namespace

// --- start-up -------------------------------------------------------------------------------

void AudioManager::Awake() {
    // The first manager stays in charge.
    if (!TakeChargeOrStandDown()) {
        _duplicate = true;
        return;
    }

    GameObject& object = gameObject();
    object.AddComponent<AudioListener>();
    for (int i = 0; i < SE_SOURCE_NUM + 1; ++i) object.AddComponent<AudioSource>().SetPlayOnAwake(false);

    // Every source of the object by position: music, voice, then the effect pool.
    const std::vector<AudioSource*> sources = object.GetComponents<AudioSource>();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        AudioSource& source = *sources[i];
        source.SetPlayOnAwake(false);
        if (i == 0) {
            source.SetLoop(true);
            source.SetOutputGroup(bgmMixer);
            _bgmSource = &source;
        } else if (i == 1) {
            source.SetOutputGroup(voiceMixer);
            _voiceSource = &source;
        } else {
            source.SetOutputGroup(seMixer);
            _seSourceList.emplace_back(&source);
        }
    }
    _seReserved.resize(_seSourceList.size());

    StartSequence(LoadAudioClassic());
    StartSequence(LoadAudioSE());
}

void AudioManager::OnEnable() {
    if (_duplicate || _volumesApplied) return;
    _volumesApplied = true;
    SetVolumeALL();
}

// --- music ----------------------------------------------------------------------------------

const AudioManager::ClipDic* AudioManager::BgmSetOf(BGMType bgmType) const {
    switch (bgmType) {
        case BGMType::Classic:
        case BGMType::Option:
            return _bgmClassicDic.get();
        case BGMType::Cloak:
            return _bgmCloakDic.get();
        case BGMType::VsLobby:
            return _bgmVsLobbyDic.get();
        case BGMType::VsBattle:
            return _bgmVsBattleDic.get();
    }
    return nullptr;
}

void AudioManager::PlayBGM(BGMType bgmType, const std::string& bgmName, float volume, float fadeSpeedRate) {
    const ClipDic* set = BgmSetOf(bgmType);
    if (!set) return;
    const auto clip = set->find(bgmName);
    if (clip == set->end()) return;
    AudioSource* source = _bgmSource.Get();
    if (!source) return;

    if (!source->isPlaying()) {
        _nextBGMName.clear();
        // A fade still counting down on a source that StopBGM stopped would otherwise fade out and
        // stop this new track, with nothing pending to follow it.
        _isFadeOut = false;
        source->SetClip(ShareClip(clip->second));
        source->SetVolume(volume);
        source->Play();
        Played(Channel::Music, bgmName);
        return;
    }
    // The same track keeps playing as it is, at its current volume.
    if (source->clipName() == bgmName) return;

    // A later request during the same fade replaces this one; the fade goes on from where it is.
    _nextBGMName = bgmName;
    _nextBgmVolume = volume;
    _nextBGMType = bgmType;
    _bgmFadeSpeedRate = fadeSpeedRate;
    _isFadeOut = true;
}

void AudioManager::PlayScreenBGM(const ScreenMusic& screen) {
    _screenMusic = &screen;
    PlayWaitingScreenBGM();
}

void AudioManager::PlayWaitingScreenBGM() {
    const ScreenMusic* screen = _screenMusic.Get();
    if (!screen) return;
    const ClipDic* set = BgmSetOf(screen->bgmType);
    if (!set || !set->contains(screen->bgmName)) return;
    _screenMusic = nullptr;
    PlayBGM(screen->bgmType, screen->bgmName, screen->volume, BGM_FADE_SPEED_RATE_HIGH);
}

void AudioManager::FadeOutBGM(float fadeSpeedRate) {
    _bgmFadeSpeedRate = fadeSpeedRate;
    _isFadeOut = true;
}

void AudioManager::StopBGM() {
    if (AudioSource* source = _bgmSource.Get()) source->Stop();
}

void AudioManager::Update() {
    if (_duplicate || !_isFadeOut) return;
    AudioSource* source = _bgmSource.Get();
    if (!source) {
        _isFadeOut = false;
        return;
    }
    // Scaled time: a paused game (time scale 0) holds the fade.
    const float volume = source->volume() - world().time().deltaTime() * _bgmFadeSpeedRate;
    source->SetVolume(volume);
    if (volume > 0) return;

    source->Stop();
    _isFadeOut = false;
    if (_nextBGMName.empty()) return;
    // Taken out first, so a name that has meanwhile left its set is not kept pending for a later fade.
    const std::string next = std::exchange(_nextBGMName, std::string());
    PlayBGM(_nextBGMType, next, _nextBgmVolume, BGM_FADE_SPEED_RATE_HIGH);
}

std::string AudioManager::CurrentBGMName() const {
    const AudioSource* source = _bgmSource.Get();
    return source ? source->clipName() : std::string();
}

bool AudioManager::IsBGMPlaying() const {
    const AudioSource* source = _bgmSource.Get();
    return source && source->isPlaying();
}

// --- effects --------------------------------------------------------------------------------

int AudioManager::FreeSESourceIndex() const {
    for (std::size_t i = 0; i < _seSourceList.size(); ++i) {
        const AudioSource* source = _seSourceList[i].Get();
        if (source && !source->isPlaying() && _seReserved[i].expired()) return static_cast<int>(i);
    }
    return -1;
}

void AudioManager::PlaySE(const std::string& seName, float volume, float delay) {
    if (!_seDic->contains(seName)) return;
    _nextSEName = seName;
    // Every request keeps its own name and source: two effects asked for in one frame both play.
    const int index = FreeSESourceIndex();
    if (index < 0) return;  // every pool source is busy: the request is dropped
    AudioSource& source = *_seSourceList[static_cast<std::size_t>(index)].Get();
    if (delay <= 0) {
        StartSE(source, seName, volume);
        return;
    }
    auto reservation = std::make_shared<const char>(0);
    _seReserved[static_cast<std::size_t>(index)] = reservation;
    StartSequence(DelayedSE(&source, std::move(reservation), seName, volume, delay));
}

Task AudioManager::DelayedSE(Handle<AudioSource> source, std::shared_ptr<const char> reservation,
                             std::string seName, float volume, float delay) {
    co_await Seconds(delay);
    reservation.reset();
    if (AudioSource* s = source.Get()) StartSE(*s, seName, volume);
}

void AudioManager::StartSE(AudioSource& source, const std::string& seName, float volume) {
    const auto clip = _seDic->find(seName);
    if (clip == _seDic->end()) return;
    source.SetClip(ShareClip(clip->second));
    source.SetVolume(volume);
    source.Play();
    Played(Channel::Effect, seName);
}

// --- voice ----------------------------------------------------------------------------------

void AudioManager::PlayVOICE(const std::string& voiceName, float volume, float delay) {
    const PlayerVoices* voices = world().FindObjectOfType<PlayerVoices>();
    if (!voices || !voices->PlayerVoiceClips().contains(voiceName)) return;
    _nextVOICEName = voiceName;
    AudioSource* source = _voiceSource.Get();
    if (!source || source->isPlaying()) return;  // a line is playing: the request is dropped
    if (delay <= 0) {
        StartVOICE(voiceName, volume);
        return;
    }
    StartSequence(DelayedVOICE(voiceName, volume, delay));
}

Task AudioManager::DelayedVOICE(std::string voiceName, float volume, float delay) {
    co_await Seconds(delay);
    StartVOICE(voiceName, volume);
}

void AudioManager::StartVOICE(const std::string& voiceName, float volume) {
    // Looked up again: the walker's voice set may have changed during a delay.
    const PlayerVoices* voices = world().FindObjectOfType<PlayerVoices>();
    AudioSource* source = _voiceSource.Get();
    if (!voices || !source) return;
    const auto clip = voices->PlayerVoiceClips().find(voiceName);
    if (clip == voices->PlayerVoiceClips().end()) return;
    source->SetClip(ShareClip(clip->second));  // cuts a line that started meanwhile
    source->SetVolume(volume);
    source->Play();
    Played(Channel::Voice, voiceName);
}

void AudioManager::StopVOICE() {
    if (AudioSource* source = _voiceSource.Get()) source->Stop();
}

// --- volumes --------------------------------------------------------------------------------

void AudioManager::SetMixerLevel(const char* parameter, float level) {
    if (auto* mixer = world().GetSystem<AudioMixer>())
        mixer->SetFloat(parameter, SoundUtil::CalcGetVolumeForMixer(level / 10.0f));
}

void AudioManager::SetVolumeBGM(float volume) {
    SetMixerLevel(kBgmParameter, volume);
}
void AudioManager::SetVolumeSE(float volume) {
    SetMixerLevel(kSeParameter, volume);
}
void AudioManager::SetVolumeVOICE(float volume) {
    SetMixerLevel(kVoiceParameter, volume);
}

void AudioManager::SetVolumeALL() {
    float bgm = BGM_VOLUME_DEFULT, se = SE_VOLUME_DEFULT, voice = VOICE_VOLUME_DEFULT;
    // A world without the save store (a tool, a bare test world) hears the default levels.
    if (world().GetSystem<SaveData>()) {
        SaveData& save = SaveData::Of(world());
        bgm = save.GetFloat(SaveConst::KEY_BGM_VOLUME, BGM_VOLUME_DEFULT);
        se = save.GetFloat(SaveConst::KEY_SE_VOLUME, SE_VOLUME_DEFULT);
        voice = save.GetFloat(SaveConst::KEY_VOICE_VOLUME, VOICE_VOLUME_DEFULT);
    }
    SetVolumeBGM(bgm);
    SetVolumeSE(se);
    SetVolumeVOICE(voice);
}

void AudioManager::ZeroVolumeALL() {
    SetVolumeBGM(0);
    SetVolumeSE(0);
    SetVolumeVOICE(0);
}

// --- clip sets ------------------------------------------------------------------------------

Task AudioManager::LoadAudioClassic() {
    return LoadClipSet(ClipSet::Classic);
}
Task AudioManager::LoadAudioSE() {
    return LoadClipSet(ClipSet::SE);
}
Task AudioManager::LoadAudioCloak() {
    return LoadClipSet(ClipSet::Cloak);
}
Task AudioManager::LoadAudioVsLobby() {
    return LoadClipSet(ClipSet::VsLobby);
}
Task AudioManager::LoadAudioVsBattle() {
    return LoadClipSet(ClipSet::VsBattle);
}

std::shared_ptr<AudioManager::ClipDic>& AudioManager::SetOf(ClipSet set) {
    switch (set) {
        case ClipSet::Classic:
            return _bgmClassicDic;
        case ClipSet::Cloak:
            return _bgmCloakDic;
        case ClipSet::VsLobby:
            return _bgmVsLobbyDic;
        case ClipSet::VsBattle:
            return _bgmVsBattleDic;
        case ClipSet::SE:
            break;
    }
    return _seDic;
}

Task AudioManager::LoadClipSet(ClipSet set) {
    // Requests for the set find nothing until this load completes. Each load fills its own map, so
    // a load overtaken by a newer one of the same set fills a map nobody looks at any more.
    auto clips = std::make_shared<ClipDic>();
    SetOf(set) = clips;
    if (auto* catalogue = world().GetSystem<AssetCatalogue>()) {
        Handle<AudioManager> self(this);
        catalogue->LoadAssetsByLabel<AudioClip>(LabelOf(static_cast<int>(set)))
            .Completed([self, clips](const LabelRequest<AudioClip>& request) {
                if (!request.Succeeded()) return;  // the set stays empty; no screen track starts
                for (const AssetHandle<AudioClip>& clip : request.result()) (*clips)[clip->name()] = clip;
                if (AudioManager* manager = self.Get()) manager->PlayWaitingScreenBGM();
            });
    }
    co_await NextFrame();
}

}  // namespace ew
