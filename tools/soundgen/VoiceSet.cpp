/*
 * Reads the voice sets of a recipe and turns raw synthesiser output into finished clips. ReadAll
 * gives each set its own copy of the shared lines, applies the set's replacements and checks the
 * merged result. CleanSpeech works later on the sound of one line: it resamples first, so that all
 * the trim and fade lengths are counted at the output rate, and normalises last.
 */
#include "soundgen/VoiceSet.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "soundgen/Levels.h"

namespace ew::soundgen {

namespace {

// Speech counts from the first sample this far below its peak (-34 dB) ...
constexpr double kSpeechThreshold = 0.02;
// ... with this much kept before it and after the last one.
constexpr double kLeadSeconds = 0.01;
constexpr double kTrailSeconds = 0.04;
constexpr double kFadeInSeconds = 0.003;
constexpr double kFadeOutSeconds = 0.02;
// Counted in bytes, so a UTF-8 letter such as "é" takes two. The small limit also supports
// SpeechSynth::Speak, which sends the whole text before it reads any output.
constexpr std::size_t kMaxTextLength = 200;

// Linear interpolation between the two nearest input samples. Going from 11025 to 22050 Hz, 4
// samples become 8 at positions 0, 0.5, 1 and so on; the last, at 3.5, has no right neighbour, so
// the index is held at 3 and the final sample repeats.
std::vector<float> Resample(const std::vector<float>& in, int from, int to) {
    if (from == to || in.empty()) return in;
    const auto count = static_cast<std::size_t>(static_cast<double>(in.size()) * to / from);
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double pos = static_cast<double>(i) * from / to;
        const auto j = static_cast<std::size_t>(pos);
        const double frac = pos - static_cast<double>(j);
        const float a = in[std::min(j, in.size() - 1)];
        const float b = in[std::min(j + 1, in.size() - 1)];
        out[i] = static_cast<float>(a + (b - a) * frac);
    }
    return out;
}

}  // namespace

std::vector<VoiceSet> VoiceSet::ReadAll(const RecipeReader& r) {
    const auto shared = r.At("lines");
    std::vector<Line> lines;
    for (const auto& name : shared.Keys()) {
        if (!RecipeReader::IsName(name))
            shared.Fail("\"" + name + "\" may hold only letters, digits and '_'");
        // The text's length is not checked yet, because a set may still replace it.
        lines.push_back({name, shared.At(name).String()});
    }
    std::vector<VoiceSet> sets;
    const auto setList = r.At("sets");
    for (std::size_t i = 0; i < setList.Size(); ++i) {
        const auto s = setList.At(i);
        VoiceSet set;
        set.label_ = s.At("label").Name();
        // The label is part of both the clip key and the folder, so two sets sharing one would
        // collide.
        for (const auto& other : sets)
            if (other.label_ == set.label_) s.At("label").Fail("repeats the label " + set.label_);
        const auto variant = s.At("voice");
        set.voice_.variant = variant.String();
        if (!SpeechSynth::ValidVariant(set.voice_.variant))
            variant.Fail("not a speech voice name (letters, digits, '+', '-', '_')");
        // The defaults and ranges here match those noted on SpeechVoice; change them together.
        set.voice_.pitch = s.Int("pitch", 50, 0, 99);
        set.voice_.speed = s.Int("speed", 175, 80, 450);
        set.voice_.amplitude = s.Int("amplitude", 100, 0, 200);
        set.voice_.wordGap = s.Int("wordGap", 0, 0, 100);
        set.lines_ = lines;
        if (s.Has("lines")) {
            const auto own = s.At("lines");
            for (const auto& name : own.Keys()) {
                const auto it = std::find_if(set.lines_.begin(), set.lines_.end(),
                                             [&name](const Line& l) { return l.name == name; });
                // Replacements never add a line, so every set ends up with the same names in the
                // same order, and a misspelt name is refused.
                if (it == set.lines_.end()) own.Fail("\"" + name + "\" is not one of the shared lines");
                it->text = own.At(name).String();
            }
        }
        for (const auto& line : set.lines_) {
            if (line.text.empty() || line.text.size() > kMaxTextLength)
                s.Fail("line " + line.name + " must have 1 to " + std::to_string(kMaxTextLength) +
                       " characters");
        }
        sets.push_back(std::move(set));
    }
    return sets;
}

std::vector<float> CleanSpeech(const MonoSound& speech, const std::string& name, int sampleRate) {
    // Also stops a zero or negative rate before Resample divides by it.
    if (speech.sampleRate < 4000)
        throw std::runtime_error(name + ": speech output has no usable sample rate");
    std::vector<float> s = Resample(speech.samples, speech.sampleRate, sampleRate);
    const double peak = Measure(s).peak;
    // This check must stay ahead of the trimming: the two scans below have no bounds test and stop
    // only because some sample reaches the threshold. A peak of 0.5 gives a threshold of 0.01.
    if (peak <= 1e-4) throw std::runtime_error(name + ": the speech is silent");
    const auto threshold = static_cast<float>(peak * kSpeechThreshold);
    std::size_t first = 0;
    while (std::abs(s[first]) < threshold) ++first;
    std::size_t last = s.size() - 1;
    while (std::abs(s[last]) < threshold) --last;
    const auto lead = static_cast<std::size_t>(kLeadSeconds * sampleRate);
    const auto trail = static_cast<std::size_t>(kTrailSeconds * sampleRate);
    // The indices are unsigned, so subtracting without the test would wrap around. At 22050 Hz the
    // lead is 220 samples: a start at 1000 moves to 780, one at 100 to 0.
    first = first > lead ? first - lead : 0;
    last = std::min(s.size() - 1, last + trail);
    // `last` is the index of a kept sample, hence the + 1 for the end iterator.
    std::vector<float> out(s.begin() + static_cast<std::ptrdiff_t>(first),
                           s.begin() + static_cast<std::ptrdiff_t>(last) + 1);

    // At 22050 Hz this is 66 samples, with factors from 0 through 33/66 = 0.5 up to 65/66. The
    // minimum keeps a very short clip in range.
    const auto fadeIn = std::min(out.size(), static_cast<std::size_t>(kFadeInSeconds * sampleRate));
    for (std::size_t i = 0; i < fadeIn; ++i) out[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    const auto fadeOut = std::min(out.size(), static_cast<std::size_t>(kFadeOutSeconds * sampleRate));
    for (std::size_t i = 0; i < fadeOut; ++i)
        out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    // Done after the fades, which may have lowered the loudest sample.
    NormalisePeak(out, name);
    return out;
}

}  // namespace ew::soundgen
