#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "foundation/Crypt.h"

namespace ew {
namespace {

struct LengthCase {
    std::size_t textBytes;
    std::size_t base64Chars;
};

// Zero padding up to whole 16-byte blocks, never a whole extra block; Base64 with "=" padding.
TEST(Crypt, PadsWithZerosToWholeBlocksOnly) {
    const LengthCase cases[] = {{0, 0}, {1, 24}, {15, 24}, {16, 24}, {17, 44}, {32, 44}, {33, 64}};
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.textBytes);
        const std::string text(c.textBytes, 'x');
        const std::string crypt = Crypt::Encrypt(text);
        ASSERT_EQ(crypt.size(), c.base64Chars);
        const std::size_t cipherBytes = (c.textBytes + 15) / 16 * 16;
        EXPECT_EQ(std::count(crypt.begin(), crypt.end(), '='),
                  cipherBytes % 3 == 0 ? 0 : 3 - cipherBytes % 3);
        // Deciphering gives all of the buffer: the text, then its zero padding.
        EXPECT_EQ(Crypt::Decrypt(crypt), text + std::string(cipherBytes - c.textBytes, '\0'));
    }
}

TEST(Crypt, KeepsUtf8TextByteForByte) {
    const std::string text = "Spieler \xC3\x84\xC3\xB6 \xE2\x82\xAC \xF0\x9F\x94\xA5 {\"keys\":[]}";
    std::string back = Crypt::Decrypt(Crypt::Encrypt(text));
    ASSERT_EQ(back.size() % 16, 0u);
    back.resize(text.size());
    EXPECT_EQ(back, text);
}

TEST(Crypt, RefusesTextThatIsNotWholeBase64Blocks) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"abc", "not Base64"},                         // not a multiple of 4
        {"AAA*AAAAAAAAAAAAAAAAAAAA", "not Base64"},    // outside the alphabet
        {"AAAA-_AAAAAAAAAAAAAAAAAA", "not Base64"},    // the URL-safe alphabet is not the standard one
        {"AA=AAAAAAAAAAAAAAAAAAAAA", "not Base64"},    // padding in the middle
        {"AAAAAAAAAAAAAAAAAAAAAA\n\n", "not Base64"},  // no white space
        {"====", "not Base64"},
        {"AAAAAAAA", "whole cipher blocks"},                      // 6 bytes
        {"AAAAAAAAAAAAAAAAAAAAAAAAAAA=", "whole cipher blocks"},  // 20 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Crypt::Decrypt(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.why), std::string::npos) << what;
            EXPECT_EQ(what.find(EMBERWALK_TEST_AES_KEY), std::string::npos);
            EXPECT_EQ(what.find(EMBERWALK_TEST_AES_IV), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace ew
