// soundgen: renders the game's music, effects and voice lines from the sound recipes.
//
//   soundgen --out DIR --recipes DIR [--espeak PROGRAM]
#include <cstdio>
#include <exception>
#include <string>

#include "soundgen/SoundGenerator.h"

// Reads the options as name and value pairs, then hands over to SoundGenerator::Run. The exit code
// is 2 for a bad command line, 1 when the run throws and 0 on success; a repeated option keeps its
// last value.
int main(int argc, char** argv) {
    ew::soundgen::SoundGeneratorOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Tested before the name is looked at, so each branch below can take argv[++i] without a
        // check. An unknown word in last place is therefore reported as needing a value.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "soundgen: %s needs a value\n", arg.c_str());
            return 2;
        }
        if (arg == "--out")
            options.out = argv[++i];
        else if (arg == "--recipes")
            options.recipes = argv[++i];
        else if (arg == "--espeak")
            options.espeak = argv[++i];
        else {
            std::fprintf(stderr, "soundgen: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (options.out.empty() || options.recipes.empty()) {
        std::fprintf(stderr, "usage: soundgen --out DIR --recipes DIR [--espeak PROGRAM]\n");
        return 2;
    }
    try {
        const auto clips = ew::soundgen::SoundGenerator::Run(options);
        std::printf("soundgen: %zu clips in %s\n", clips.size(), options.out.string().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
