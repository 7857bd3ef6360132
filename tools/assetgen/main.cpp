// assetgen: the build-time generator of art. `assetgen <part> --out DIR [--recipes DIR]` writes one
// part into DIR, its catalogue.json last; the build calls it through emberwalk_generated_assets.
#include <exception>
#include <iostream>
#include <string>

#include "Part.h"

namespace {

// Hands back the given status so that main can print the help and return in one statement: 0 on
// standard output when asked for, 2 on the error stream for a wrong call.
int Usage(std::ostream& out, int status) {
    out << "usage: assetgen <part> --out DIR [--recipes DIR]\nparts:\n";
    for (const ew::assetgen::PartInfo& p : ew::assetgen::Parts())
        out << "  " << p.name << "  " << p.summary << "\n";
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::string part, out, recipes = EMBERWALK_RECIPES_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return Usage(std::cout, 0);
        // An option that comes last, without a value, fails this test and ends up as an unexpected
        // argument, as does a second part name.
        if ((arg == "--out" || arg == "--recipes") && i + 1 < argc) {
            (arg == "--out" ? out : recipes) = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && part.empty()) {
            part = arg;
        } else {
            std::cerr << "assetgen: unexpected argument '" << arg << "'\n";
            return Usage(std::cerr, 2);
        }
    }
    if (part.empty() || out.empty()) return Usage(std::cerr, 2);
    const ew::assetgen::PartInfo* info = ew::assetgen::FindPart(part);
    if (!info) {
        std::cerr << "assetgen: no part '" << part << "'\n";
        return Usage(std::cerr, 2);
    }
    try {
        // The output folder is created inside the try, so its exceptions are reported like those
        // of the part. A failed run returns 1, apart from the 2 of a wrong call.
        info->run(ew::assetgen::PartContext{ew::assetgen::OutputFolder(out), recipes});
    } catch (const std::exception& e) {
        std::cerr << "assetgen " << part << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
