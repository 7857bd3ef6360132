#pragma once
// UTF-8 text as code points: texts and the input field count and edit characters, not bytes.
#include <string>
#include <string_view>
#include <vector>

namespace ew {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Malformed sequences, surrogates and values past U+10FFFF each decode to U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(const std::vector<char32_t>& codePoints);

}  // namespace ew
