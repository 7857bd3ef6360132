#pragma once
// Speech from the espeak-ng program. It is started directly with an argument list (never through a
// shell) and gets the text on its standard input, so no recipe text can act as an option or a
// command; its WAV output is read from a pipe.
#include <filesystem>
#include <string>
#include <vector>

#include "soundgen/WavFile.h"

namespace ew::soundgen {

struct SpeechVoice {
    std::string variant = "en";  // espeak voice and variant, e.g. "en+m3", "en-us+f2"
    int pitch = 50;              // 0 to 99
    int speed = 175;             // words per minute, 80 to 450
    int amplitude = 100;         // 0 to 200
    int wordGap = 0;             // extra pause between words, in 10 ms units
};

class SpeechSynth {
public:
    explicit SpeechSynth(std::filesystem::path program) : program_(std::move(program)) {}

    // The spoken text as the program writes it. Throws std::runtime_error naming `name` when the
    // program cannot be started, fails, or writes no usable sound.
    MonoSound Speak(const SpeechVoice& voice, const std::string& text, const std::string& name) const;

    // The program's arguments for the voice; the text is not among them.
    static std::vector<std::string> Arguments(const SpeechVoice& voice);
    // True for a voice name of letters, digits, '+', '-' and '_' that does not start with '-'.
    static bool ValidVariant(const std::string& variant);

private:
    std::filesystem::path program_;
};

}  // namespace ew::soundgen
