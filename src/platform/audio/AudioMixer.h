#pragma once
// The sound output: a fixed set of voices mixed into stereo float at 48 kHz, through named groups
// whose attenuation is a parameter in decibels of the same name.
//
//   auto& mixer = world.AddSystem<AudioMixer>(world, AudioMixerOptions{.groups = {"Music", "Effects"}});
//   mixer.SetFloat("Music", -10.0f);  // 0 dB: full level; -80 dB: silent
//
// With a device, SDL's audio thread pulls the mix; with the null device (headless runs, tests)
// Render (frame step 5) mixes exactly the frame's unscaled time into a scratch block, so playing
// state, positions and clip ends advance alike in both. Voice state is shared with the audio
// thread under one mutex; the mixing path neither allocates nor frees. Clips are read as they were
// decoded (16-bit or float, any rate) and resampled by linear interpolation while they are mixed.
//
// Voices are what AudioSource plays through; code rarely needs them directly.
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/EngineSystem.h"

namespace ew {

struct AudioMixerOptions {
    // True: no device is opened; the mix advances by the frame time in Render.
    bool nullDevice = true;
    // The mixer groups, in order; each exposes a decibel parameter of its own name.
    std::vector<std::string> groups;
    // Sounds that may play at once; a request beyond that is dropped.
    int voices = 64;
};

// One playing (or paused) sound. Stale once the sound ends or is stopped: it then reads as stopped.
struct AudioVoiceId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: no voice
    bool valid() const { return generation != 0; }
};

struct AudioVoiceSettings {
    float volume = 1;  // 0..1
    bool loop = false;
    bool mute = false;
    int group = -1;  // an index into the groups; -1: straight to the output
};

class AudioMixer : public EngineSystem {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr float kSilentDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    // Throws std::invalid_argument for an empty or repeated group name or fewer than one voice.
    AudioMixer(World& world, AudioMixerOptions options = {});
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer() override;

    // False also when the device could not be opened and the null device took over.
    bool hasDevice() const { return device_ != 0; }
    // Stops and restarts the device's output (the application away from the screen); the voices
    // keep their places. Nothing without a device.
    void SetDevicePaused(bool paused);

    // --- group parameters (decibels, clamped to [kSilentDb, kMaxDb]; kSilentDb is exact silence) --
    // False for an unknown name or a NaN value (nothing changes then).
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;
    const std::vector<std::string>& groups() const { return groupNames_; }
    // -1 for an unknown name.
    int GroupIndex(std::string_view name) const;
    // The linear gain of a decibel value as the mixer applies it.
    static float DecibelsToGain(float decibels);

    // --- voices ----------------------------------------------------------------------------
    // Starts the clip at startSeconds; an invalid id when the clip is empty or every voice is busy.
    AudioVoiceId Play(std::shared_ptr<const AudioClip> clip, const AudioVoiceSettings& settings,
                      double startSeconds = 0);
    void Stop(AudioVoiceId id);
    void SetPaused(AudioVoiceId id, bool paused);
    void SetSettings(AudioVoiceId id, const AudioVoiceSettings& settings);
    // Sounding now: started, not paused, not ended.
    bool IsPlaying(AudioVoiceId id) const;
    bool IsPaused(AudioVoiceId id) const;
    // Seconds into the clip; 0 for a stale id.
    double Time(AudioVoiceId id) const;
    void SetTime(AudioVoiceId id, double seconds);
    int PlayingVoiceCount() const;

    // Mixes the next frames (interleaved stereo, 2 floats a frame) and advances every voice by
    // them: what the device pulls. Also the way to listen to the null device in tests.
    void Mix(std::span<float> stereo);

    // Listeners do not change the mix; the count lets a second active one be reported.
    void AddListener();
    void RemoveListener();
    int listenerCount() const { return listeners_; }

    void Render(World& world) override;

private:
    enum class VoiceState : std::uint8_t { Free, Playing, Paused, Ended };
    struct Voice {
        std::shared_ptr<const AudioClip> clip;  // replaced only on the main thread
        double position = 0;                    // in clip frames
        AudioVoiceSettings settings;
        VoiceState state = VoiceState::Free;
        std::uint32_t generation = 0;
    };
    static constexpr int kNullBlockFrames = 1024;

    static void DeviceCallback(void* self, std::uint8_t* stream, int length);
    Voice* Find(AudioVoiceId id);
    const Voice* Find(AudioVoiceId id) const;
    void MixVoice(Voice& v, float* out, int frames) const;
    void Release(Voice& v);  // under the lock; the clip is dropped outside it
    void DropReleased();

    World& world_;
    AudioMixerOptions options_;
    std::vector<std::string> groupNames_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> groupDb_;
    std::vector<float> groupGain_;
    std::vector<std::shared_ptr<const AudioClip>> released_;  // reserved for every voice up front
    std::vector<float> nullBlock_;
    double owedFrames_ = 0;
    std::uint32_t nextGeneration_ = 1;
    std::uint32_t device_ = 0;
    int listeners_ = 0;
    bool reportedFull_ = false;  // the drop of a sound for want of a voice is logged once
};

}  // namespace ew
