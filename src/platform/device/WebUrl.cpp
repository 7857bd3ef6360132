/*
 * Judges a URL by its text alone; nothing is resolved or opened. IsWebUrl checks the length and
 * the characters first, then the scheme, and then cuts out the authority for IsAuthority, which
 * splits off a port and passes the host on to the IPv6 or the host name check. The helpers share
 * no state and work on views into the caller's string. Path, query and fragment get no check
 * beyond the character pass.
 */
#include "platform/device/WebUrl.h"

#include <cctype>
#include <string_view>

namespace ew {

namespace {

constexpr std::size_t kMaximumLength = 2048;

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// RFC 3986 unreserved and reserved characters; '%' is checked separately.
bool IsUrlCharacter(char c) {
    return IsAsciiAlnum(c) || std::string_view("-._~:/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

// prefix must be in lower case, since only text is folded. The cast is needed because std::tolower
// is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    std::size_t labelStart = 0;
    // Runs one step past the end so that the last label is closed by the same branch as the
    // others. "a..b" fails at the second dot with an empty label; "a.b." passes, its empty label
    // being at the very end.
    for (std::size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '.') {
            const std::string_view label = host.substr(labelStart, i - labelStart);
            // A single trailing dot is a valid fully qualified name.
            if (label.empty() && !(i == host.size() && labelStart > 0)) return false;
            if (!label.empty() && (label.front() == '-' || label.back() == '-')) return false;
            labelStart = i + 1;
        } else if (!IsAsciiAlnum(host[i]) && host[i] != '-') {
            return false;
        }
    }
    return true;
}

bool IsIpv6Literal(std::string_view host) {
    // The size test comes first, so front() and back() are not called on an empty view. Four
    // characters is the length of "[::]".
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
    for (char c : host.substr(1, host.size() - 2))
        if (!IsHexDigit(c) && c != ':' && c != '.') return false;
    return true;
}

bool IsPort(std::string_view port) {
    // Five digits at most keep value at or below 99999, so it cannot overflow before the range
    // test.
    if (port.empty() || port.size() > 5) return false;
    unsigned value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value <= 65535;
}

bool IsAuthority(std::string_view authority) {
    std::string_view host = authority;
    const std::size_t bracket = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    // Only a colon after the closing bracket starts a port: "[::1]:80" splits into "[::1]" and
    // "80", while the colons of a bare "[::1]" stay in the host.
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        if (!IsPort(authority.substr(colon + 1))) return false;
        host = authority.substr(0, colon);
    }
    if (host.empty()) return false;
    return host.front() == '[' ? IsIpv6Literal(host) : IsHostName(host);
}

}  // namespace

bool IsWebUrl(std::string_view url) {
    if (url.size() > kMaximumLength) return false;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%') {
            // Both digits must lie inside the string, so "%4" at the end fails. The loop then
            // passes over the digits as ordinary characters.
            if (i + 2 >= url.size() || !IsHexDigit(url[i + 1]) || !IsHexDigit(url[i + 2])) return false;
        } else if (!IsUrlCharacter(url[i])) {
            return false;
        }
    }
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    const std::string_view rest = url.substr(schemeLength);
    // Without a '/', '?' or '#' find_first_of gives npos, and substr takes all of rest as the
    // authority.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    return IsAuthority(authority);
}

}  // namespace ew
