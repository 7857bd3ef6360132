/*
 * Compares three views of the analytics tokens: the JSON file, the table built into the program,
 * and the named constants. The expected key names are generated here and the file is checked
 * against them first; the table and the constants are then checked against the file. A token that
 * was changed, swapped or left out in one place therefore shows up under its key.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "services/AnalyticsConst.h"
#include "services/AnalyticsTokens.h"

namespace ew {
namespace {

// KEY_001 to KEY_113 without KEY_056, counted here rather than taken from the code under test.
std::vector<std::string> ExpectedKeyNames() {
    std::vector<std::string> names;
    for (int n = 1; n <= 113; ++n) {
        // The gap in the numbering is deliberate: 113 numbers less this one give 112 names, and a
        // KEY_056 in the file would fail the size check.
        if (n == 56) continue;
        // Exactly enough for "KEY_113", seven characters and the terminating zero.
        char name[8];
        std::snprintf(name, sizeof name, "KEY_%03d", n);
        names.emplace_back(name);
    }
    return names;
}

// Six characters, each a lowercase ASCII letter or a digit. The explicit ranges don't depend on
// the locale.
bool IsTokenForm(const std::string& token) {
    if (token.size() != 6) return false;
    for (char c : token)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

nlohmann::json ReadTokenFile() {
    std::ifstream in(EMBERWALK_ANALYTICS_TOKENS_FILE);
    // A non-fatal check, because the ASSERT macros can only be used in functions that return void.
    // If the file can't be opened, the parse below throws and the test fails there.
    EXPECT_TRUE(in) << "cannot open " << EMBERWALK_ANALYTICS_TOKENS_FILE;
    return nlohmann::json::parse(in);
}

TEST(AnalyticsTokens, TheFileHoldsOneDistinctTokenPerKey) {
    const nlohmann::json file = ReadTokenFile();
    ASSERT_TRUE(file.is_object());
    const auto names = ExpectedKeyNames();
    ASSERT_EQ(names.size(), 112u);
    // Together with the lookup of every name in the loop, equal sizes rule out extra keys in the
    // file.
    EXPECT_EQ(file.size(), names.size());
    std::set<std::string> tokens;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // Must come before the lookups with [], which on a const JSON object require the key to
        // exist.
        ASSERT_TRUE(file.contains(name));
        ASSERT_TRUE(file[name].is_string());
        const std::string token = file[name];
        EXPECT_TRUE(IsTokenForm(token)) << token;
        // insert reports false for a token already in the set, so two keys that share a token are
        // caught at the second one.
        EXPECT_TRUE(tokens.insert(token).second) << "repeated token " << token;
    }
}

TEST(AnalyticsTokens, TheBuiltTableIsTheFileInKeyOrder) {
    const nlohmann::json file = ReadTokenFile();
    const auto names = ExpectedKeyNames();
    // Fatal, because the loop indexes the table up to the number of names.
    ASSERT_EQ(analytics_tokens::ALL.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(analytics_tokens::ALL[i].first, names[i]);
        // A key missing from the file yields an empty string here, so it is reported as a mismatch
        // under its name and doesn't end the test with an exception.
        EXPECT_EQ(analytics_tokens::ALL[i].second, file.value(names[i], std::string()));
    }
}

// Pairs a key's text with the constant of the same name; the token is held by reference.
struct NamedMember {
    const char* name;
    const std::string& token;
};

// The member's name next to its value, so every member is checked against its own key in the file.
#define MEMBER(name)                \
    NamedMember {                   \
#name, AnalyticsConst::name \
    }

TEST(AnalyticsConst, MembersCarryTheTokenOfTheirOwnKey) {
    const nlohmann::json file = ReadTokenFile();
    // The list is written by hand because C++ can't loop over named members. A new key needs a
    // line here too, and KEY_056 is absent as in the file.
    const NamedMember members[] = {
        MEMBER(KEY_001), MEMBER(KEY_002), MEMBER(KEY_003), MEMBER(KEY_004), MEMBER(KEY_005), MEMBER(KEY_006),
        MEMBER(KEY_007), MEMBER(KEY_008), MEMBER(KEY_009), MEMBER(KEY_010), MEMBER(KEY_011), MEMBER(KEY_012),
        MEMBER(KEY_013), MEMBER(KEY_014), MEMBER(KEY_015), MEMBER(KEY_016), MEMBER(KEY_017), MEMBER(KEY_018),
        MEMBER(KEY_019), MEMBER(KEY_020), MEMBER(KEY_021), MEMBER(KEY_022), MEMBER(KEY_023), MEMBER(KEY_024),
        MEMBER(KEY_025), MEMBER(KEY_026), MEMBER(KEY_027), MEMBER(KEY_028), MEMBER(KEY_029), MEMBER(KEY_030),
        MEMBER(KEY_031), MEMBER(KEY_032), MEMBER(KEY_033), MEMBER(KEY_034), MEMBER(KEY_035), MEMBER(KEY_036),
        MEMBER(KEY_037), MEMBER(KEY_038), MEMBER(KEY_039), MEMBER(KEY_040), MEMBER(KEY_041), MEMBER(KEY_042),
        MEMBER(KEY_043), MEMBER(KEY_044), MEMBER(KEY_045), MEMBER(KEY_046), MEMBER(KEY_047), MEMBER(KEY_048),
        MEMBER(KEY_049), MEMBER(KEY_050), MEMBER(KEY_051), MEMBER(KEY_052), MEMBER(KEY_053), MEMBER(KEY_054),
        MEMBER(KEY_055), MEMBER(KEY_057), MEMBER(KEY_058), MEMBER(KEY_059), MEMBER(KEY_060), MEMBER(KEY_061),
        MEMBER(KEY_062), MEMBER(KEY_063), MEMBER(KEY_064), MEMBER(KEY_065), MEMBER(KEY_066), MEMBER(KEY_067),
        MEMBER(KEY_068), MEMBER(KEY_069), MEMBER(KEY_070), MEMBER(KEY_071), MEMBER(KEY_072), MEMBER(KEY_073),
        MEMBER(KEY_074), MEMBER(KEY_075), MEMBER(KEY_076), MEMBER(KEY_077), MEMBER(KEY_078), MEMBER(KEY_079),
        MEMBER(KEY_080), MEMBER(KEY_081), MEMBER(KEY_082), MEMBER(KEY_083), MEMBER(KEY_084), MEMBER(KEY_085),
        MEMBER(KEY_086), MEMBER(KEY_087), MEMBER(KEY_088), MEMBER(KEY_089), MEMBER(KEY_090), MEMBER(KEY_091),
        MEMBER(KEY_092), MEMBER(KEY_093), MEMBER(KEY_094), MEMBER(KEY_095), MEMBER(KEY_096), MEMBER(KEY_097),
        MEMBER(KEY_098), MEMBER(KEY_099), MEMBER(KEY_100), MEMBER(KEY_101), MEMBER(KEY_102), MEMBER(KEY_103),
        MEMBER(KEY_104), MEMBER(KEY_105), MEMBER(KEY_106), MEMBER(KEY_107), MEMBER(KEY_108), MEMBER(KEY_109),
        MEMBER(KEY_110), MEMBER(KEY_111), MEMBER(KEY_112), MEMBER(KEY_113),
    };
    // Catches a constant left out of the list above, which the loop alone would not notice.
    ASSERT_EQ(std::size(members), file.size());
    for (const auto& m : members) EXPECT_EQ(m.token, file.value(m.name, std::string())) << m.name;
}

#undef MEMBER

}  // namespace
}  // namespace ew
