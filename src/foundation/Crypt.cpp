/*
 * Turns text into enciphered Base64 and back through OpenSSL's EVP functions. Encrypt pads with
 * zeros, enciphers and then encodes. Decrypt undoes the last two steps in reverse order but leaves
 * the padding on, since a zero byte that belongs to the text looks the same as an added one. Both
 * directions share Cipher, which needs whole blocks, so Encrypt pads and Decrypt checks the length
 * before calling it. No state is kept between calls.
 */
#include "foundation/Crypt.h"

#include <openssl/evp.h>

#include <limits>
#include <memory>
#include <stdexcept>

#ifndef EMBERWALK_SAVE_AES_KEY
#error "EMBERWALK_SAVE_AES_KEY must come from the save cipher configuration"
#endif
#ifndef EMBERWALK_SAVE_AES_IV
#error "EMBERWALK_SAVE_AES_IV must come from the save cipher configuration"
#endif

namespace ew {

namespace {

constexpr std::string_view AesKey = EMBERWALK_SAVE_AES_KEY;
constexpr std::string_view AesIV = EMBERWALK_SAVE_AES_IV;
constexpr std::size_t kBlock = 16;
static_assert(AesKey.size() == kBlock && AesIV.size() == kBlock,
              "the save cipher takes 16-byte keys and IVs");

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Runs AES-128-CBC over input, whose length is a multiple of the block; OpenSSL's own padding is
// off because the file format pads with zeros.
std::string Cipher(std::string_view input, bool encrypt) {
    // EVP_CipherUpdate takes its length as an int; a larger size would be changed by the cast
    // below.
    if (input.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) - kBlock)
        throw std::length_error("the save text is too long for the cipher");
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, Bytes(AesKey), Bytes(AesIV),
                          encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
        throw std::runtime_error("the save cipher cannot be set up");
    // One spare block, as OpenSSL may ask for up to a block of room beyond the input; the resize
    // at the end drops what was not written.
    std::string out(input.size() + kBlock, '\0');
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written, Bytes(input),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written, &last) != 1)
        throw std::runtime_error("the save cipher failed");
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return out;
}

bool IsBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Strict standard Base64: groups of four, "=" only as the last one or two characters.
std::string DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0)
        throw std::invalid_argument("the save text is not Base64: its length is not a multiple of 4");
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    // EVP_DecodeBlock passes over white space around the text, so this loop and the length test
    // are what refuse a stray newline.
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!IsBase64Letter(text[i]))
            throw std::invalid_argument("the save text is not Base64: a character is outside its alphabet");
    std::string out(text.size() / 4 * 3, '\0');
    if (EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(text),
                        static_cast<int>(text.size())) < 0)
        throw std::invalid_argument("the save text is not Base64");
    // Every group of four yields three bytes, with zeros where "=" stood: 44 characters ending in
    // one "=" give 33 bytes, of which 32 are data.
    out.resize(out.size() - padding);
    return out;
}

std::string EncodeBase64(std::string_view bytes) {
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    // The closing NUL that EVP_EncodeBlock writes is not counted in n and lands on the string's
    // own terminator.
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(bytes),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace

std::string Crypt::Encrypt(std::string_view text) {
    std::string padded(text);
    // Rounds up to whole blocks: 20 bytes become (20 + 15) / 16 * 16 = 32, while 16 stays 16 and 0
    // stays 0.
    padded.resize((padded.size() + kBlock - 1) / kBlock * kBlock, '\0');
    return EncodeBase64(Cipher(padded, true));
}

std::string Crypt::Decrypt(std::string_view cryptText) {
    const std::string bytes = DecodeBase64(cryptText);
    if (bytes.size() % kBlock != 0)
        throw std::invalid_argument("the save text does not decode to whole cipher blocks");
    return Cipher(bytes, false);
}

}  // namespace ew
