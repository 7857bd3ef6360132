/*
 * Checks that each listed save key has the text of its own constant's name after "KEY_". SAVE_KEY
 * turns one identifier into both the name and a reference to the value, and the test walks the
 * resulting table.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "foundation/SaveConst.h"

namespace ew {
namespace {

struct NamedKey {
    std::string_view name;
    // Refers to the SaveConst string itself, so no copy is made for the table.
    const std::string& key;
};

// The constant's name next to its value, so the naming rule is checked for every key.
#define SAVE_KEY(member)           \
    NamedKey {                     \
#member, SaveConst::member \
    }

// The list is kept by hand: a new constant is checked once it has a row here.
TEST(SaveConst, EveryKeyIsItsConstantsNameWithoutThePrefix) {
    const NamedKey keys[] = {
        SAVE_KEY(KEY_CHARACTER),
        SAVE_KEY(KEY_MODE),
        SAVE_KEY(KEY_BGM_VOLUME_DEFULT),
        SAVE_KEY(KEY_SE_VOLUME_DEFULT),
        SAVE_KEY(KEY_VOICE_VOLUME_DEFULT),
        SAVE_KEY(KEY_BGM_VOLUME),
        SAVE_KEY(KEY_SE_VOLUME),
        SAVE_KEY(KEY_VOICE_VOLUME),
        SAVE_KEY(KEY_TUTORIAL_CLASSIC),
        SAVE_KEY(KEY_TUTORIAL_CLASSIC_CLEAR_DAY),
        SAVE_KEY(KEY_FIRST_CLASSIC),
        SAVE_KEY(KEY_STAGE),
        SAVE_KEY(KEY_SCENE),
        SAVE_KEY(KEY_REACH_SCENE),
        SAVE_KEY(KEY_REACH_STAGE),
        SAVE_KEY(KEY_LIFE),
        SAVE_KEY(KEY_TIME),
        SAVE_KEY(KEY_COIN),
        SAVE_KEY(KEY_TOTAL_COIN),
        SAVE_KEY(KEY_CLEAR_COUNT),
        SAVE_KEY(KEY_LAST_GET_DATE),
        SAVE_KEY(KEY_TOTAL_LOGIN_DAY),
        SAVE_KEY(KEY_START_DAY),
        SAVE_KEY(KEY_FIRST_CLOAK),
        SAVE_KEY(KEY_CLOAK),
        SAVE_KEY(KEY_RED_PORTION),
        SAVE_KEY(KEY_BLUE_PORTION),
        SAVE_KEY(KEY_FIRST_VS),
        SAVE_KEY(KEY_VSLIFE),
        SAVE_KEY(KEY_VSTIME),
        SAVE_KEY(KEY_VSENTRY),
        SAVE_KEY(KEY_VSWIN),
        SAVE_KEY(KEY_SCORE),
        SAVE_KEY(KEY_PNAME),
        SAVE_KEY(KEY_PID),
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        // Must stop the test on failure, since substr(4) throws for a name shorter than four
        // characters.
        ASSERT_TRUE(k.name.starts_with("KEY_"));
        // KEY_COIN must hold "COIN". Spelling counts too: KEY_BGM_VOLUME_DEFULT must hold
        // "BGM_VOLUME_DEFULT".
        EXPECT_EQ(k.key, k.name.substr(4));
    }
}

#undef SAVE_KEY

}  // namespace
}  // namespace ew
