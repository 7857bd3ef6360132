/*
 * Keeps the settings of one sound source and drives voices of the world's AudioMixer with them.
 * One id stands for the main clip and a list of ids for the one-shots; the mixer holds the playing
 * state, so queries ask it each time. Setters store a value and push fresh settings to the voices
 * already started. A clip named by key arrives through a callback, and two flags, loadingClip_ and
 * playWhenLoaded_, carry a Play made meanwhile across to it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/AssetCatalogue.h"
#include "platform/audio/AudioRegistration.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ew {

AudioMixer* AudioSource::Mixer() {
    AudioMixer* mixer = world().GetSystem<AudioMixer>();
    // The exchange tests and sets the flag in one step, so a source logs this once however often
    // it is asked to play.
    if (!mixer && !std::exchange(reportedNoMixer_, true))
        world().Log("AudioSource on '" + gameObject().name +
                    "': the world has no AudioMixer; nothing sounds");
    return mixer;
}

const AudioMixer* AudioSource::Mixer() const {
    return world().GetSystem<AudioMixer>();
}

AudioVoiceSettings AudioSource::Settings(float scale, bool loop) const {
    AudioVoiceSettings s;
    // A scale above 1 can make up for a low volume but not pass full level: 0.5 × 3 gives 1.5,
    // clamped to 1.
    s.volume = std::clamp(volume_ * scale, 0.0f, 1.0f);
    s.loop = loop;
    s.mute = mute_;
    if (const AudioMixer* mixer = Mixer(); mixer && !output_.empty()) s.group = mixer->GroupIndex(output_);
    return s;
}

void AudioSource::PushSettings() {
    AudioMixer* mixer = world().GetSystem<AudioMixer>();
    if (!mixer) return;
    mixer->SetSettings(voice_, Settings(1.0f, loop_));
    // One-shots keep their own scale and do not loop, whatever loop_ says: after SetVolume(0.5) a
    // shot with scale 0.5 sounds at 0.25.
    for (const auto& [id, scale] : oneShots_) mixer->SetSettings(id, Settings(scale, false));
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    Stop();
    clip_ = std::move(clip);
    loadingClip_ = false;  // a key load still in flight no longer counts
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    PushSettings();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    PushSettings();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushSettings();
}

void AudioSource::SetOutputGroup(std::string group) {
    output_ = std::move(group);
    reportedGroup_ = false;
    PushSettings();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    if (!clip_) {
        // Remembered only while a load is under way; with no clip coming, the call leaves nothing
        // behind.
        playWhenLoaded_ = loadingClip_;
        return;
    }
    AudioMixer* mixer = Mixer();
    if (!mixer) return;
    if (!output_.empty() && mixer->GroupIndex(output_) < 0 && !std::exchange(reportedGroup_, true))
        world().Log("AudioSource on '" + gameObject().name + "': the mixer has no group '" + output_ +
                    "'; playing straight to the output");
    // Without this the old voice would sound on with no id left to stop it.
    mixer->Stop(voice_);
    voice_ = mixer->Play(clip_, Settings(1.0f, loop_));
}

void AudioSource::Stop() {
    playWhenLoaded_ = false;
    AudioMixer* mixer = world().GetSystem<AudioMixer>();
    if (!mixer) return;
    mixer->Stop(std::exchange(voice_, {}));
    for (const auto& [id, scale] : oneShots_) mixer->Stop(id);
    oneShots_.clear();
}

void AudioSource::Pause() {
    playWhenLoaded_ = false;
    AudioMixer* mixer = world().GetSystem<AudioMixer>();
    if (!mixer) return;
    mixer->SetPaused(voice_, true);
    for (const auto& [id, scale] : oneShots_) mixer->SetPaused(id, true);
}

void AudioSource::UnPause() {
    AudioMixer* mixer = world().GetSystem<AudioMixer>();
    if (!mixer) return;
    mixer->SetPaused(voice_, false);
    for (const auto& [id, scale] : oneShots_) mixer->SetPaused(id, false);
}

bool AudioSource::isPlaying() const {
    const AudioMixer* mixer = Mixer();
    if (!mixer) return false;
    if (mixer->IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [mixer](const auto& shot) { return mixer->IsPlaying(shot.first); });
}

float AudioSource::time() const {
    const AudioMixer* mixer = Mixer();
    return mixer ? static_cast<float>(mixer->Time(voice_)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (AudioMixer* mixer = world().GetSystem<AudioMixer>()) mixer->SetTime(voice_, seconds);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    AudioMixer* mixer = Mixer();
    if (!mixer) return;
    // Ended shots are dropped here, so the list does not grow with every shot; paused ones stay
    // because UnPause must still reach them.
    std::erase_if(oneShots_, [mixer](const auto& shot) {
        return !mixer->IsPlaying(shot.first) && !mixer->IsPaused(shot.first);
    });
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    if (const AudioVoiceId id = mixer->Play(std::move(clip), Settings(scale, false)); id.valid())
        oneShots_.emplace_back(id, scale);
}

void AudioSource::Awake() {
    // Scene data is not clamped on the way in.
    volume_ = std::isnan(volume_) ? 0.0f : std::clamp(volume_, 0.0f, 1.0f);
    LoadClipByKey();
}

void AudioSource::LoadClipByKey() {
    if (clipKey_.empty() || clip_) return;
    AssetCatalogue* catalogue = world().GetSystem<AssetCatalogue>();
    if (!catalogue) {
        world().Log("AudioSource on '" + gameObject().name + "': no asset catalogue to load the clip '" +
                    clipKey_.key + "'");
        return;
    }
    // Set before the callback is attached, because the callback ignores a result when it finds
    // this false.
    loadingClip_ = true;
    clipRequest_ = catalogue->LoadAsset<AudioClip>(clipKey_.key);
    // The request may finish after the component is gone, so the callback holds a handle and
    // checks it rather than keeping this.
    const Handle<AudioSource> self(this);
    clipRequest_.Completed([self](const AssetRequest<AudioClip>& request) {
        AudioSource* source = self.Get();
        // False here means SetClip or OnDestroy came first, so the loaded clip must not replace
        // what they left.
        if (!source || !std::exchange(source->loadingClip_, false)) return;
        if (!request.Succeeded()) {
            source->playWhenLoaded_ = false;
            source->world().Log("AudioSource on '" + source->gameObject().name + "': cannot load the clip '" +
                                request.key() + "': " + request.error());
            return;
        }
        source->clip_ = ShareClip(request.result());
        if (std::exchange(source->playWhenLoaded_, false)) source->Play();
    });
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    // Also forgets a Play waiting for the clip, while the load itself goes on: its clip is still
    // stored, and enabling again can play it.
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    loadingClip_ = false;
}

}  // namespace ew
