#pragma once
// The save file's cipher: AES-128 in CBC mode with zero padding, carried as standard Base64 text.
// The key and IV are build configuration values (config/save-cipher.cmake) that only Crypt.cpp
// sees; nothing here ever shows them, not even in an error.
#include <string>
#include <string_view>

namespace ew {

class Crypt {
public:
    Crypt() = delete;

    // The bytes of text filled up with zero bytes to a multiple of 16 (none added when it already
    // is one), enciphered, as Base64 with "=" padding.
    static std::string Encrypt(std::string_view text);
    // Base64-decodes cryptText and deciphers all of it: the enciphered text followed by the zero
    // bytes of its padding. Throws std::invalid_argument when cryptText is not standard Base64 or
    // does not decode to a whole number of 16-byte blocks.
    static std::string Decrypt(std::string_view cryptText);
};

}  // namespace ew
