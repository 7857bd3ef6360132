#pragma once
// The record store's dates on the wire, shared by the client and the server:
// "YYYY-MM-DDTHH:MM:SS.fffZ", milliseconds since 1970-01-01T00:00:00Z.
#include <cstdint>
#include <string>
#include <string_view>

namespace ew {

// Exactly "YYYY-MM-DDTHH:MM:SS[.f[f[f]]]Z", years 1970 to 9999; false otherwise.
bool ParseCloudDate(std::string_view text, std::int64_t* unixMs);
std::string FormatCloudDate(std::int64_t unixMs);

}  // namespace ew
