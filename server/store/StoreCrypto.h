#pragma once
// Random identifiers and tokens, and the hash under which installation tokens are kept.
#include <cstddef>
#include <string>
#include <string_view>

namespace ew::store {

// 2*bytes lower-case hex digits from the system's cryptographic random source; throws
// std::runtime_error when it cannot give any.
std::string RandomHex(std::size_t bytes);
// SHA-256 of the text, in lower-case hex.
std::string Sha256Hex(std::string_view text);
// Compares without leaking through timing where the first difference lies.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace ew::store
