// Runs a libFuzzer target without libFuzzer: every file of the seed corpus, then a fixed number
// of mutations of them drawn from a seeded generator, so the same command checks the same inputs
// every time. A finding aborts (sanitizers or the target's own checks) and names the input.
//
//   relay_decoder_fuzz CORPUS_DIR [--runs N] [--seed S]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Feeds the target linked with it first the seed files as they are, then mutated copies of them.
// main reads the files in sorted order into a corpus, and for each run copies a random seed,
// passes it through Mutate and calls the target. One generator, started from --seed, supplies the
// random choices of both main and Mutate, so adding or removing a draw changes the inputs that
// follow. The target's return value is ignored: a finding has to end the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Input = std::vector<std::uint8_t>;

// Limits mutated inputs only; seed files are run at their full length.
constexpr std::size_t kMaxInput = 4096;
constexpr std::uint8_t kInteresting[] = {0x00, 0x7f, 0x80, 0xc0, 0xc1, 0xc2, 0xc3, 0xca, 0xcb,
                                         0xcc, 0xcd, 0xce, 0xcf, 0xd0, 0xd3, 0xd9, 0xdc, 0xdd,
                                         0xde, 0xdf, 0x90, 0x9f, 0x80, 0x8f, 0xa0, 0xbf, 0xff};

// Changes in through one to four random steps, each working on the result of the one before. Steps
// that need a byte to work on do nothing when the input is empty, so a run may hand the target an
// unchanged seed.
void Mutate(Input& in, const std::vector<Input>& corpus, std::mt19937_64& random) {
    // Gives an index from 0 to n - 1; for n = 0 it returns 0 without a draw, which avoids a
    // division by zero.
    auto pick = [&](std::size_t n) {
        return n == 0 ? std::size_t{0} : static_cast<std::size_t>(random() % n);
    };
    const int steps = 1 + static_cast<int>(random() % 4);
    for (int s = 0; s < steps; ++s) {
        switch (random() % 7) {
            case 0:  // flip a bit
                if (!in.empty()) in[pick(in.size())] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                break;
            case 1:  // an interesting byte
                if (!in.empty()) in[pick(in.size())] = kInteresting[pick(std::size(kInteresting))];
                break;
            case 2:  // insert a random byte
                // The + 1 makes the end a possible position too, so this also works on an empty
                // input.
                in.insert(in.begin() + static_cast<std::ptrdiff_t>(pick(in.size() + 1)),
                          static_cast<std::uint8_t>(random()));
                break;
            case 3:  // erase a run
                if (!in.empty()) {
                    const std::size_t at = pick(in.size());
                    // The run is 1 to 8 bytes long but never passes the end: with 10 bytes and at
                    // = 7, at most 3 are erased.
                    const std::size_t n = std::min(in.size() - at, 1 + pick(8));
                    in.erase(in.begin() + static_cast<std::ptrdiff_t>(at),
                             in.begin() + static_cast<std::ptrdiff_t>(at + n));
                }
                break;
            case 4:  // duplicate a run
                if (!in.empty()) {
                    const std::size_t at = pick(in.size());
                    const std::size_t n = std::min(in.size() - at, 1 + pick(16));
                    // The run is copied first because a vector's insert may not take a range of
                    // iterators into that same vector.
                    const Input run(in.begin() + static_cast<std::ptrdiff_t>(at),
                                    in.begin() + static_cast<std::ptrdiff_t>(at + n));
                    in.insert(in.begin() + static_cast<std::ptrdiff_t>(pick(in.size() + 1)), run.begin(),
                              run.end());
                }
                break;
            case 5:  // splice with another seed
                if (!corpus.empty()) {
                    const Input& other = corpus[pick(corpus.size())];
                    // Keeps the first cut bytes and appends the tail of the other seed: cut = 3
                    // with a 10-byte seed taken from offset 6 gives 3 + 4 = 7 bytes. Either part
                    // may be empty.
                    const std::size_t cut = pick(in.size() + 1);
                    in.resize(cut);
                    in.insert(in.end(), other.begin() + static_cast<std::ptrdiff_t>(pick(other.size() + 1)),
                              other.end());
                }
                break;
            default:  // truncate
                in.resize(pick(in.size() + 1));
                break;
        }
    }
    // Checked once after all steps, since inserting, duplicating and splicing can each make the
    // input longer.
    if (in.size() > kMaxInput) in.resize(kMaxInput);
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    long runs = 10000;
    unsigned long long seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::strtol(argv[++i], nullptr, 10);
        else if (arg == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else
            folder = arg;
    }
    if (folder.empty()) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [--runs N] [--seed S]\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // If the folder can't be opened, ec is set and the loop has no entries, so the check below
    // reports it.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    if (ec || files.empty()) {
        std::fprintf(stderr, "%s: no seed files in %s\n", argv[0], folder.c_str());
        return 2;
    }
    // Directory order is unspecified; sorting ties each corpus index to the same file, which a
    // repeatable choice of seeds depends on.
    std::sort(files.begin(), files.end());
    std::vector<Input> corpus;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(corpus.back().data(), corpus.back().size());
    }
    std::mt19937_64 random(seed);
    for (long r = 0; r < runs; ++r) {
        // Works on a copy, so the corpus keeps the original seeds for later runs and for splicing.
        Input in = corpus[static_cast<std::size_t>(random() % corpus.size())];
        Mutate(in, corpus, random);
        LLVMFuzzerTestOneInput(in.data(), in.size());
    }
    // Reached only when no call to the target has ended the process.
    std::printf("%zu seeds and %ld mutations (seed %llu): no finding\n", corpus.size(), runs, seed);
    return 0;
}
