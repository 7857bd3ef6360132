#pragma once
// How a potion count is written wherever it is shown: two digits, zero-padded ("03"); the counts
// stop at 99.
#include <cstdio>
#include <string>

namespace ew {

inline std::string PortionText(int count) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", count);
    return text;
}

}  // namespace ew
