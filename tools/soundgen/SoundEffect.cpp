/*
 * Reads an effect's recipe into layers of timed notes and renders them to one buffer of samples.
 * Read expands repeats and patch references up front, so rendering needs neither the recipe nor
 * the libraries. Render mixes the layers, adds the echo, cuts the quiet tail, fades the end and
 * normalises, and the later steps depend on that order.
 */
#include "soundgen/SoundEffect.h"

#include <algorithm>
#include <cmath>

#include "soundgen/Levels.h"
#include "soundgen/Noise.h"
#include "soundgen/Pitch.h"

namespace ew::soundgen {

namespace {

// Trailing samples quieter than this (relative to the peak) are cut off the end.
constexpr double kTrimBelowPeak = 0.001;  // -60 dB
constexpr double kEndFadeSeconds = 0.005;

}  // namespace

SoundEffect SoundEffect::Read(const RecipeReader& r, const PatchLibrary& patches) {
    SoundEffect e;
    e.name_ = r.At("name").Name();
    const auto labels = r.At("labels");
    for (std::size_t i = 0; i < labels.Size(); ++i) e.labels_.push_back(labels.At(i).Name());
    if (e.labels_.empty()) labels.Fail("an effect needs at least one label");
    if (r.Has("echo")) {
        const auto echo = r.At("echo");
        // Once "echo" is present its delay is required; the other values have defaults. Feedback
        // is capped below 1 so that the repeats die away.
        e.echo_.delay = echo.At("delay").Number(0.01, 2);
        e.echo_.feedback = echo.Number("feedback", 0.3, 0, 0.8);
        e.echo_.damping = echo.Number("damping", 0.3, 0, 0.95);
        e.echoSend_ = echo.Number("send", 0.3, 0, 1);
    }
    // Noise seeds derive from the effect's name, the layer's index and the note's index, so a
    // recipe renders the same each time. Renaming an effect or reordering its notes changes the
    // noise.
    const std::uint32_t seed = SeedFrom(e.name_.c_str());
    const auto layers = r.At("layers");
    for (std::size_t l = 0; l < layers.Size(); ++l) {
        const auto lr = layers.At(l);
        Layer layer;
        layer.patch = ReadPatchRef(lr.At("patch"), patches);
        layer.gain = lr.Number("gain", 1, 0, 4);
        int count = 1;
        double every = 0, transpose = 0, fade = 1;
        if (lr.Has("repeat")) {
            const auto rep = lr.At("repeat");
            count = rep.At("count").Int(1, 64);
            every = rep.At("every").Number(0, 4);
            transpose = rep.Number("transpose", 0, -24, 24);
            fade = rep.Number("fade", 1, 0, 1);
        }
        const auto notes = lr.At("notes");
        // Each pass adds all the notes again, shifted. With every 0.1, transpose 2 and fade 0.5
        // the third pass starts 0.2 seconds later, 4 semitones higher and at a quarter of the
        // velocity. A fade of 0 leaves the first pass at full level, since pow(0, 0) is 1, and
        // silences the rest.
        for (int pass = 0; pass < count; ++pass) {
            for (std::size_t i = 0; i < notes.Size(); ++i) {
                const auto nr = notes.At(i);
                NoteEvent n;
                n.midi = layer.patch.note;
                if (nr.Has("note")) {
                    const auto field = nr.At("note");
                    const auto midi = ParseNoteName(field.String());
                    if (!midi) field.Fail("not a note name like \"C4\"");
                    n.midi = *midi;
                }
                n.midi += pass * transpose;
                n.start = nr.Number("at", 0, 0, 10) + pass * every;
                n.length = nr.At("length").Number(0.001, 10);
                n.velocity = nr.Number("velocity", 1, 0, 1) * std::pow(fade, pass);
                // Taken before the push, the size is this note's index across all passes, so
                // repeats of a note get different noise.
                n.seed = SeedFrom(static_cast<std::uint32_t>(layer.notes.size()),
                                  SeedFrom(static_cast<std::uint32_t>(l), seed));
                layer.notes.push_back(n);
            }
        }
        if (layer.notes.empty()) notes.Fail("a layer needs at least one note");
        e.layers_.push_back(std::move(layer));
    }
    if (e.layers_.empty()) layers.Fail("an effect needs at least one layer");
    return e;
}

std::vector<float> SoundEffect::Render(int sampleRate) const {
    // The latest end over all layers, not the last note's: an early note with a long release may
    // ring longest.
    double end = 0;
    for (const auto& layer : layers_)
        for (const auto& n : layer.notes) end = std::max(end, n.start + NoteDuration(layer.patch, n));
    if (echoSend_ > 0) end += echo_.TailSeconds();
    const auto size = static_cast<std::size_t>(std::ceil(end * sampleRate)) + 1;

    std::vector<float> mix(size, 0.0f);
    std::vector<float> layerBuffer(size);
    for (const auto& layer : layers_) {
        // The buffer is shared by the layers and RenderNote only adds, so without clearing it a
        // layer would be mixed in again with the next.
        std::fill(layerBuffer.begin(), layerBuffer.end(), 0.0f);
        for (const auto& n : layer.notes) RenderNote(layer.patch, n, layerBuffer, sampleRate);
        for (std::size_t i = 0; i < size; ++i) mix[i] += static_cast<float>(layerBuffer[i] * layer.gain);
    }
    if (echoSend_ > 0) {
        // A scaled copy feeds the echo, so the send level leaves the direct sound as it is.
        std::vector<float> send(mix);
        for (float& s : send) s = static_cast<float>(s * echoSend_);
        echo_.AddTo(send, mix, sampleRate);
    }

    // For a peak of 0.5, trailing samples up to 0.0005 are cut. A silent mix shrinks to one
    // sample, not to none.
    const float threshold = static_cast<float>(Measure(mix).peak * kTrimBelowPeak);
    std::size_t length = mix.size();
    while (length > 1 && std::abs(mix[length - 1]) <= threshold) --length;
    mix.resize(length);
    // At 22050 Hz this is 110 samples: the last is multiplied by 0, the one before by 1/110, and
    // so on back. A shorter sound is faded over its whole length.
    const auto fade = std::min(length, static_cast<std::size_t>(kEndFadeSeconds * sampleRate));
    for (std::size_t i = 0; i < fade; ++i)
        mix[length - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    // Comes after the fade, which can lower the peak of a very short sound.
    NormalisePeak(mix, name_);
    return mix;
}

}  // namespace ew::soundgen
