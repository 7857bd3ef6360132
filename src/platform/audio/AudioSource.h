#pragma once
// Plays a clip through the world's AudioMixer, into one of its groups.
//
//   auto& source = go.AddComponent<AudioSource>();
//   source.SetOutputGroup("Effects");
//   source.SetClip(clip);
//   source.Play();
//
// Fields in scene data: "clip" (asset key), "volume" (0..1), "loop", "mute", "playOnAwake" and
// "output" (the mixer group's name). Play on awake is on by default: the source plays its clip each time it
// is enabled. A clip named by key in scene data ("clip") is loaded through the AssetCatalogue when the source
// wakes, and a Play made before it arrives starts it then. Disabling or destroying the source stops it; Play
// restarts from the beginning, also after Pause. Without a mixer in the world nothing sounds (one log line
// says why).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/AssetRequest.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class AudioSource : public Component {
public:
    static void DescribeFields(FieldList<AudioSource>& f) {
        f.Field("clip", &AudioSource::clipKey_)
            .Field("volume", &AudioSource::volume_)
            .Field("loop", &AudioSource::loop_)
            .Field("mute", &AudioSource::mute_)
            .Field("playOnAwake", &AudioSource::playOnAwake_)
            .Field("output", &AudioSource::output_);
    }

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Stops what plays and takes the clip (nullptr: none).
    void SetClip(std::shared_ptr<const AudioClip> clip);
    // The clip's name; empty without a clip.
    std::string clipName() const { return clip_ ? clip_->name() : std::string(); }
    const AssetRef& clipKey() const { return clipKey_; }

    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    // A group of the mixer by name; empty: straight to the output.
    const std::string& outputGroup() const { return output_; }
    void SetOutputGroup(std::string group);

    // Does nothing on a disabled source or without a clip (unless the clip is still loading).
    void Play();
    // Also ends the one-shots.
    void Stop();
    void Pause();
    void UnPause();
    // The clip or a one-shot is sounding (false while paused).
    bool isPlaying() const;
    // Seconds into the clip; 0 when stopped.
    float time() const;
    void SetTime(float seconds);
    // Plays another clip over whatever plays, at volume × volumeScale; Stop ends it too.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioMixer* Mixer();
    const AudioMixer* Mixer() const;
    AudioVoiceSettings Settings(float scale, bool loop) const;
    void PushSettings();
    void LoadClipByKey();

    AssetRef clipKey_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    std::string output_;

    std::shared_ptr<const AudioClip> clip_;
    AssetRequest<AudioClip> clipRequest_;
    bool loadingClip_ = false;
    bool playWhenLoaded_ = false;
    AudioVoiceId voice_;
    std::vector<std::pair<AudioVoiceId, float>> oneShots_;  // with their volume scale
    bool reportedNoMixer_ = false;
    bool reportedGroup_ = false;
};

}  // namespace ew
