/*
 * Plays clips on a fixed set of voices and sums them into stereo float blocks. With a device, SDL
 * calls Mix through DeviceCallback on its own thread; without one, Render calls it for the time of
 * each frame, so voices advance and end either way. Play returns an id that Find checks in later
 * calls. mutex_ guards the voices and group levels between the threads. Mixing only marks a voice
 * Ended; Play, Stop and Render free voices with Release and drop the clips through DropReleased
 * once the mutex is unlocked.
 */
#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/core/World.h"

namespace ew {

// Bad options throw before SDL is touched, so a failed construction leaves no device behind.
// Failing to get a device does not throw: device_ stays 0 and Render drives the mix.
AudioMixer::AudioMixer(World& world, AudioMixerOptions options)
    : world_(world), options_(std::move(options)), groupNames_(options_.groups) {
    if (options_.voices < 1) throw std::invalid_argument("AudioMixer: at least one voice is needed");
    for (std::size_t i = 0; i < groupNames_.size(); ++i) {
        if (groupNames_[i].empty()) throw std::invalid_argument("AudioMixer: a group needs a name");
        if (std::find(groupNames_.begin(), groupNames_.begin() + static_cast<long>(i), groupNames_[i]) !=
            groupNames_.begin() + static_cast<long>(i))
            throw std::invalid_argument("AudioMixer: the group '" + groupNames_[i] + "' is named twice");
    }
    voices_.resize(static_cast<std::size_t>(options_.voices));
    // Room for all voices at once, so that Release does not allocate while the audio thread may be
    // waiting for the lock.
    released_.reserve(voices_.size());
    groupDb_.assign(groupNames_.size(), 0.0f);
    groupGain_.assign(groupNames_.size(), 1.0f);
    nullBlock_.resize(static_cast<std::size_t>(kNullBlockFrames) * kChannels);
    if (options_.nullDevice) return;

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        world.Log(std::string("AudioMixer: no audio device (") + SDL_GetError() + "); using the null device");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    // In sample frames: 1024 at 48 kHz is a block of about 21 ms.
    want.samples = 1024;
    want.callback = &AudioMixer::DeviceCallback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware takes, so the mix stays 48 kHz stereo.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        world.Log(std::string("AudioMixer: cannot open the audio device (") + SDL_GetError() +
                  "); using the null device");
        // Undone here because the destructor quits the subsystem only when a device is open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens a device paused. Starting it comes last, as the callback may run at once and uses
    // voices_ and groupGain_.
    SDL_PauseAudioDevice(device_, 0);
}

void AudioMixer::SetDevicePaused(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

AudioMixer::~AudioMixer() {
    if (device_ != 0) {
        // Returns once the callback has finished; it is never called again.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Runs on SDL's audio thread. The length is in bytes: 8192 are 2048 floats, or 1024 stereo frames.
void AudioMixer::DeviceCallback(void* self, std::uint8_t* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(self);
    const auto floats = static_cast<std::size_t>(length) / sizeof(float);
    mixer->Mix(std::span<float>(reinterpret_cast<float*>(stream), floats - floats % kChannels));
}

// --- group parameters ------------------------------------------------------------------------

float AudioMixer::DecibelsToGain(float decibels) {
    const float db = std::clamp(decibels, kSilentDb, kMaxDb);
    // Each 20 dB down divides the gain by ten. The lower limit gives true silence, not a tiny
    // gain.
    return db <= kSilentDb ? 0.0f : std::pow(10.0f, db / 20.0f);
}

// Takes no lock, as the names do not change after construction. MixVoice treats the -1 for an
// unknown name as a gain of 1.
int AudioMixer::GroupIndex(std::string_view name) const {
    for (std::size_t i = 0; i < groupNames_.size(); ++i)
        if (groupNames_[i] == name) return static_cast<int>(i);
    return -1;
}

// The level is stored clamped, so GetFloat may return another value than was set. NaN is refused,
// as clamp would let it through into the mix.
bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    const int g = GroupIndex(name);
    if (g < 0 || std::isnan(decibels)) return false;
    const float db = std::clamp(decibels, kSilentDb, kMaxDb);
    std::lock_guard lock(mutex_);
    groupDb_[static_cast<std::size_t>(g)] = db;
    groupGain_[static_cast<std::size_t>(g)] = DecibelsToGain(db);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    const int g = GroupIndex(name);
    if (g < 0) return false;
    std::lock_guard lock(mutex_);
    decibels = groupDb_[static_cast<std::size_t>(g)];
    return true;
}

// --- voices ----------------------------------------------------------------------------------

AudioMixer::Voice* AudioMixer::Find(AudioVoiceId id) {
    // Call with mutex_ held. An id can outlive its voice: once slot 3 is reused under generation
    // 8, the id {3, 7} finds nothing. Ended voices are still found, so callers test for them.
    if (!id.valid() || id.slot >= voices_.size()) return nullptr;
    Voice& v = voices_[id.slot];
    return v.generation == id.generation && v.state != VoiceState::Free ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(AudioVoiceId id) const {
    return const_cast<AudioMixer*>(this)->Find(id);
}

// Call with mutex_ held, and DropReleased after unlocking. The clip is moved aside rather than
// destroyed, since freeing its samples here could stall the audio thread.
void AudioMixer::Release(Voice& v) {
    v.state = VoiceState::Free;
    if (v.clip) released_.push_back(std::move(v.clip));
    v.clip.reset();
}

void AudioMixer::DropReleased() {
    released_.clear();
}

AudioVoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, const AudioVoiceSettings& settings,
                              double startSeconds) {
    if (!clip || clip->frames() == 0) return {};
    AudioVoiceId id;
    bool full = false;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) {
            return v.state == VoiceState::Free || v.state == VoiceState::Ended;
        });
        if (it == voices_.end()) {
            // True only the first time, so the log is not flooded; the message is written after
            // the unlock.
            full = !std::exchange(reportedFull_, true);
        } else {
            Voice& v = *it;
            Release(v);
            v.clip = std::move(clip);
            v.settings = settings;
            v.settings.volume = std::clamp(settings.volume, 0.0f, 1.0f);
            const double frames = static_cast<double>(v.clip->frames());
            // Kept just below the frame count. MixSamples rounds that up to the end, so a start
            // beyond it makes a looping clip begin at frame 0 and another clip end without a
            // sound.
            v.position = std::clamp(startSeconds * v.clip->sampleRate(), 0.0, std::nextafter(frames, 0.0));
            v.state = VoiceState::Playing;
            v.generation = nextGeneration_++;
            // Skips 0 when the counter wraps round.
            if (nextGeneration_ == 0) nextGeneration_ = 1;
            id = {static_cast<std::uint32_t>(it - voices_.begin()), v.generation};
        }
    }
    DropReleased();
    if (full)
        world_.Log("AudioMixer: all " + std::to_string(voices_.size()) +
                   " voices are in use; sounds beyond them are dropped");
    return id;
}

void AudioMixer::Stop(AudioVoiceId id) {
    {
        std::lock_guard lock(mutex_);
        if (Voice* v = Find(id)) Release(*v);
    }
    DropReleased();
}

// A paused voice keeps its position, as Mix passes it over. One that has ended cannot be brought
// back.
void AudioMixer::SetPaused(AudioVoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v || v->state == VoiceState::Ended) return;
    v->state = paused ? VoiceState::Paused : VoiceState::Playing;
}

void AudioMixer::SetSettings(AudioVoiceId id, const AudioVoiceSettings& settings) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->settings = settings;
        v->settings.volume = std::clamp(settings.volume, 0.0f, 1.0f);
    }
}

bool AudioMixer::IsPlaying(AudioVoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v && v->state == VoiceState::Playing;
}

bool AudioMixer::IsPaused(AudioVoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v && v->state == VoiceState::Paused;
}

double AudioMixer::Time(AudioVoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    if (!v || v->state == VoiceState::Ended) return 0.0;
    return v->position / v->clip->sampleRate();
}

void AudioMixer::SetTime(AudioVoiceId id, double seconds) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    // NaN would pass through clamp and become the position.
    if (!v || v->state == VoiceState::Ended || std::isnan(seconds)) return;
    const double frames = static_cast<double>(v->clip->frames());
    v->position = std::clamp(seconds * v->clip->sampleRate(), 0.0, std::nextafter(frames, 0.0));
}

int AudioMixer::PlayingVoiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& v) { return v.state == VoiceState::Playing; }));
}

// --- mixing ----------------------------------------------------------------------------------

namespace {

// Adds frames of a clip's samples from position on, interpolating linearly between neighbouring
// frames (across the seam of a loop). The position advances in whole steps of 1/kSampleRate of a
// clip frame, counted in integers, so a clip ends on the same output frame however the mix is split
// into blocks. Returns the position after the last frame mixed; ended is set when a clip that does
// not loop ran out (also when it runs out exactly at the block's end, not one block later).
template <class Sample, int Channels>
double MixSamples(const Sample* s, std::int64_t n, int rate, double position, bool loop, float gain,
                  float* out, int frames, bool& ended) {
    constexpr std::int64_t kDen = AudioMixer::kSampleRate;
    // Each output frame moves on by rate / kDen clip frames: whole frames and a remainder.
    const std::int64_t whole = rate / kDen;
    // At 44100 Hz whole is 0 and rest is 44100: after two output frames num reaches 88200, which
    // becomes one clip frame and 40200 / 48000.
    const std::int64_t rest = rate % kDen;
    auto i0 = static_cast<std::int64_t>(position);
    std::int64_t num = std::llround((position - static_cast<double>(i0)) * kDen);
    if (num >= kDen) {  // a fraction that rounds up to a whole frame
        num -= kDen;
        ++i0;
    }
    auto wrap = [&] {
        if (i0 < n) return true;
        if (!loop) return false;
        // A modulo, as one step can pass a short loop more than once: with 3 frames and i0 = 8 it
        // lands on 2.
        i0 %= n;
        return true;
    };
    for (std::ptrdiff_t i = 0; i < frames; ++i) {
        if (!wrap()) break;
        const std::int64_t i1 = i0 + 1 < n ? i0 + 1 : (loop ? 0 : i0);
        const float frac = static_cast<float>(num) * (1.0f / kDen);
        const Sample* a = s + i0 * Channels;
        const Sample* b = s + i1 * Channels;
        const float a0 = AudioClip::UnitValue(a[0]);
        const float left = a0 + (AudioClip::UnitValue(b[0]) - a0) * frac;
        float right = left;
        if constexpr (Channels == 2) {
            const float a1 = AudioClip::UnitValue(a[1]);
            right = a1 + (AudioClip::UnitValue(b[1]) - a1) * frac;
        }
        out[2 * i] += left * gain;
        out[2 * i + 1] += right * gain;
        i0 += whole;
        num += rest;
        // One subtraction is enough, as num and rest are both below kDen.
        if (num >= kDen) {
            num -= kDen;
            ++i0;
        }
    }
    // Checked once more after the block: 480 frames at 48000 Hz in a block of 480 leave i0 at 480
    // and end here. For a loop this brings the position back below n.
    ended = !wrap();
    return ended ? 0.0 : static_cast<double>(i0) + static_cast<double>(num) / kDen;
}

}  // namespace

// Call with mutex_ held, on a voice that has a clip. A group index outside the known ones plays at
// a group gain of 1.
void AudioMixer::MixVoice(Voice& v, float* out, int frames) const {
    const AudioClip& clip = *v.clip;
    const AudioVoiceSettings& set = v.settings;
    const float groupGain = set.group >= 0 && static_cast<std::size_t>(set.group) < groupGain_.size()
                                ? groupGain_[static_cast<std::size_t>(set.group)]
                                : 1.0f;
    // Muted and silent voices still advance, so that they stay in time.
    const float gain = set.mute ? 0.0f : set.volume * groupGain;
    bool ended = false;
    const auto mix = [&](const auto* samples) {
        using Sample = std::remove_cvref_t<decltype(*samples)>;
        // Format and channel count are settled once per block, which keeps those branches out of
        // the sample loop.
        const auto mixAs = clip.channels() == 2 ? &MixSamples<Sample, 2> : &MixSamples<Sample, 1>;
        return mixAs(samples, clip.frames(), clip.sampleRate(), v.position, set.loop, gain, out, frames,
                     ended);
    };
    v.position = clip.format() == AudioClip::Format::Pcm16 ? mix(clip.pcm16Samples().data())
                                                           : mix(clip.floatSamples().data());
    if (ended) v.state = VoiceState::Ended;
}

void AudioMixer::Mix(std::span<float> stereo) {
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    const int frames = static_cast<int>(stereo.size() / kChannels);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.state == VoiceState::Playing) MixVoice(v, stereo.data(), frames);
    // Limited after all voices are summed: two at 0.8 give 1.6, which becomes 1.
    for (float& x : stereo) x = std::clamp(x, -1.0f, 1.0f);
}

void AudioMixer::Render(World& world) {
    if (device_ == 0) {
        // Exactly the frame's real time, carried over in fractions of a sample frame.
        owedFrames_ += static_cast<double>(world.time().unscaledDeltaTime()) * kSampleRate;
        // At 1/144 s a frame owes 333.33: rounding mixes 333, 334 and 333, so three frames add up
        // to 1000. The remainder carried over may be negative.
        auto frames = static_cast<std::int64_t>(std::llround(owedFrames_));
        owedFrames_ -= static_cast<double>(frames);
        while (frames > 0) {
            const auto n = static_cast<int>(std::min<std::int64_t>(frames, kNullBlockFrames));
            Mix(std::span<float>(nullBlock_.data(), static_cast<std::size_t>(n * kChannels)));
            frames -= n;
        }
    }
    {
        std::lock_guard lock(mutex_);
        for (Voice& v : voices_)
            if (v.state == VoiceState::Ended) Release(v);
    }
    DropReleased();
}

// Logs as the count goes from one to two, so a third listener adds no message.
void AudioMixer::AddListener() {
    if (++listeners_ == 2)
        world_.Log("AudioMixer: more than one audio listener is active; there should be exactly one");
}

void AudioMixer::RemoveListener() {
    if (listeners_ > 0) --listeners_;
}

}  // namespace ew
