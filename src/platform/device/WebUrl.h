#pragma once
// The check every device applies before handing an address to the system: a URL is outside input.
#include <string_view>

namespace ew {

// True for an absolute http:// or https:// URL of sane form: at most 2048 characters, only the
// characters RFC 3986 allows (no whitespace, control characters or non-ASCII; '%' followed by two
// hex digits), a host of letters, digits, '-' and '.' in non-empty labels or a bracketed IPv6
// literal (so no user name before the host, a classic disguise), and an optional port up to 65535.
bool IsWebUrl(std::string_view url);

}  // namespace ew
