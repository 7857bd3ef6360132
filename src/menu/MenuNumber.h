#pragma once
// How the menus show stage numbers and counts: at least three digits, padded with zeros (1 -> "001").
#include <cstdio>
#include <string>

namespace ew {

inline std::string ThreeDigits(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", number);
    return text;
}

}  // namespace ew
