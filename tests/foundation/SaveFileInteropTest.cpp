// The save file against the openssl command line: what the store writes deciphers there with the
// build's key and IV, and what openssl enciphers the store reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "SaveTestSupport.h"

namespace ew {
namespace {

// openssl takes the key and IV as hex digits, two for each byte: 'K' is 0x4B and becomes "4b". The
// loop variable is unsigned so that bytes above 127 cannot give a negative index.
std::string Hex(std::string_view ascii) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : ascii) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

// Paths of the test's own temporary folder, quoted for the shell; they never hold a quote.
std::string Quoted(const std::filesystem::path& path) {
    EXPECT_EQ(path.string().find('\''), std::string::npos);
    return "'" + path.string() + "'";
}

class SaveFileInterop : public test::SaveFolder {
protected:
    // The base SetUp runs first so the fixture is complete even when the test is skipped. Skipping
    // here keeps the test body from running.
    void SetUp() override {
        SaveFolder::SetUp();
        if (std::string(EMBERWALK_TEST_OPENSSL).empty()) GTEST_SKIP() << "no openssl command line";
    }
    // Runs openssl enc with the given direction and key; true when it succeeded.
    bool OpenSsl(const char* direction, std::string_view key, const std::filesystem::path& in,
                 const std::filesystem::path& out) {
        // -nopad switches off openssl's own padding, because the save format pads with zeros, and
        // -A keeps the Base64 on one line, without the line breaks that the store refuses.
        const std::string command = std::string(EMBERWALK_TEST_OPENSSL) + " enc " + direction +
                                    " -aes-128-cbc -K " + Hex(key) + " -iv " + Hex(EMBERWALK_TEST_AES_IV) +
                                    " -nopad -base64 -A -in " + Quoted(in) + " -out " + Quoted(out) +
                                    " 2>/dev/null";
        return std::system(command.c_str()) == 0;
    }
    std::filesystem::path WorkFolder() const { return folder_ / "work"; }
};

TEST_F(SaveFileInterop, OpenSslDeciphersTheSavedFile) {
    {
        // The store is never saved explicitly; leaving this block destroys it and writes the file.
        auto store = Open();
        store->SetInt("COIN", 250);
        store->SetString("PNAME", "J\xC3\xBCrgen \"J\"");
        store->SetList("CHARACTER", std::vector<test::Character>{{0, "Ann", true}});
    }
    const std::string file = ReadFile(SaveFile());
    ASSERT_EQ(file.rfind(test::kByteOrderMark, 0), 0u);
    std::filesystem::create_directory(WorkFolder());
    // openssl expects bare Base64, so the three bytes of the byte-order mark are cut off.
    std::ofstream(WorkFolder() / "save.b64", std::ios::binary) << file.substr(3);
    ASSERT_TRUE(OpenSsl("-d", EMBERWALK_TEST_AES_KEY, WorkFolder() / "save.b64", WorkFolder() / "save.json"));

    std::string json = ReadFile(WorkFolder() / "save.json");
    ASSERT_EQ(json.size() % 16, 0u);
    // If the text were all zeros, npos + 1 would wrap to 0 and give an empty string.
    const std::size_t end = json.find_last_not_of('\0') + 1;
    EXPECT_LT(json.size() - end, 16u) << "at most 15 zero bytes of padding";
    json.resize(end);
    EXPECT_EQ(
        json,
        R"({"keys":["COIN","PNAME","CHARACTER"],"values":["250","J)"
        "\xC3\xBC"
        R"(rgen \"J\"","{\"target\":[{\"_charNo\":0,\"_charName\":\"Ann\",\"_unlockState\":true}]}"]})");
    const OrderedJson parsed = OrderedJson::parse(json);
    EXPECT_EQ(parsed["values"][0], "250");
}

TEST_F(SaveFileInterop, TheStoreReadsWhatOpenSslEnciphersWithTheBuildsKeyOnly) {
    std::filesystem::create_directory(WorkFolder());
    std::string json = R"({"keys":["STAGE","SCORE"],"values":["42","1200"]})";
    // With -nopad the input must fill whole blocks: these 49 bytes become (49 + 15) / 16 * 16 =
    // 64, with 15 zeros at the end.
    json.resize((json.size() + 15) / 16 * 16, '\0');
    std::ofstream(WorkFolder() / "plain.json", std::ios::binary) << json;

    ASSERT_TRUE(
        OpenSsl("-e", EMBERWALK_TEST_AES_KEY, WorkFolder() / "plain.json", WorkFolder() / "good.b64"));
    WriteSaveFile(ReadFile(WorkFolder() / "good.b64"));  // without the byte-order mark
    EXPECT_EQ(Open()->GetInt("SCORE", 0), 1200);
    EXPECT_TRUE(log_.empty());

    // The other key is also 16 bytes long, so openssl accepts it. Without padding to check,
    // deciphering with the wrong key raises no error by itself; it yields garbage, which is
    // rejected when read as save data.
    ASSERT_TRUE(OpenSsl("-e", "another 16B key!", WorkFolder() / "plain.json", WorkFolder() / "other.b64"));
    WriteSaveFile(ReadFile(WorkFolder() / "other.b64"));
    EXPECT_TRUE(Open()->Keys().empty());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("unreadable"), std::string::npos) << log_[0];
}

}  // namespace
}  // namespace ew
