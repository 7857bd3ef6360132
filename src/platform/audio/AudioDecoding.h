#pragma once
// Decoding whole sound files from memory into AudioClips. Pure functions: safe on asset workers.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/audio/AudioClip.h"

namespace ew {

// A file that is not a sound this engine can play; the message names the clip and the fault.
class AudioDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// RIFF WAVE with 16-bit integer or 32-bit float samples (also as WAVE_FORMAT_EXTENSIBLE), mono or
// stereo, 4 to 384 kHz, kept in that sample format at that rate. Chunks other than "fmt " and "data"
// are skipped.
AudioClip DecodeWav(std::span<const std::uint8_t> bytes, const std::string& name);
// Ogg Vorbis, mono or stereo, at most kMaxOggSeconds long once decoded, as floats at its own rate.
AudioClip DecodeOggVorbis(std::span<const std::uint8_t> bytes, const std::string& name);

inline constexpr int kMinClipSampleRate = 4000;
inline constexpr int kMaxClipSampleRate = 384000;
// Bounds what a small compressed file may expand to.
inline constexpr int kMaxOggSeconds = 15 * 60;

}  // namespace ew
