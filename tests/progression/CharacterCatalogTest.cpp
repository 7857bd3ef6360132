/*
 * Checks how the character and mode lists enter the save on a first start, gain missing characters
 * on a later one and come back after being unreadable. The fixture tests prepare the save through
 * Save(), run CharacterCatalog::Seed on the world, then compare either the live save or the stored
 * file seen through OnDisk(). KEY_FIRST_CLASSIC decides the path: tests of a later start must set
 * it to 1 before Seed runs.
 */
#include <gtest/gtest.h>

#include "ProgressionFixture.h"
#include "foundation/SaveConst.h"
#include "progression/CharacterCatalog.h"
#include "services/AnalyticsConst.h"

namespace ew {
namespace {

using Catalog = test::ProgressionFixture;

// Reads the live save, not the file. A missing list comes back empty, so the comparisons with a
// full list fail instead of passing by accident.
std::vector<CloakCharacter> StoredCharacters(SaveData& save) {
    return save.GetList(SaveConst::KEY_CHARACTER, std::vector<CloakCharacter>{});
}

TEST(CatalogRecordTest, RecordsAreStoredWithTheirFieldsInDeclarationOrderAndReadBack) {
    const CloakCharacter chara(11, "Gloria", 3, "legendary", false, 1, 100);
    const Mode mode(2, "VS", true, 1, 50);
    // The exact text pins key names and key order as well as values, so renaming or moving a field
    // fails here even if the round trip below still works.
    EXPECT_EQ(ToCompactJson(OrderedJson(chara)),
              R"({"_charNo":11,"_charName":"Gloria","_realityNo":3,"_realityName":"legendary",)"
              R"("_unlockState":false,"_unlockType":1,"_unlockPoint":100})");
    EXPECT_EQ(ToCompactJson(OrderedJson(mode)),
              R"({"_modeNo":2,"_modeName":"VS","_unlockState":true,"_unlockType":1,"_unlockPoint":50})");
    EXPECT_EQ(OrderedJson(chara).get<CloakCharacter>(), chara);
    EXPECT_EQ(OrderedJson(mode).get<Mode>(), mode);
}

TEST_F(Catalog, FirstStartStoresBothCataloguesWithOnlyTheFirstEntriesUnlocked) {
    CharacterCatalog::Seed(*world_);

    // The test never saves by itself, so finding the lists here proves that Seed writes the file.
    auto disk = OnDisk();
    const auto characters = disk->GetList(SaveConst::KEY_CHARACTER, std::vector<CloakCharacter>{});
    const auto modes = disk->GetList(SaveConst::KEY_MODE, std::vector<Mode>{});
    ASSERT_EQ(characters.size(), 36u);
    ASSERT_EQ(modes.size(), 3u);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // The number of a character equals its place in the list; other tests rely on this when
        // they index by character number.
        EXPECT_EQ(characters[i]._charNo, static_cast<int>(i));
        EXPECT_EQ(characters[i]._unlockState, i == 0) << "character " << i;
    }
    for (std::size_t i = 0; i < modes.size(); ++i) EXPECT_EQ(modes[i]._unlockState, i == 0) << "mode " << i;
    EXPECT_EQ(characters[0], CloakCharacter(0, "Anthony", 0, "common", true, 1, 0));
    EXPECT_EQ(characters[22], CloakCharacter(22, "Dr.Good", 2, "unique", false, 4, 500));
    EXPECT_EQ(characters[35], CloakCharacter(35, "Edward", 3, "legendary", false, 6, 60));
    EXPECT_EQ(modes[1], Mode(1, "CLOSET", false, 1, 10));
    // The fallback -1 differs from the expected 0, so a key that was never written fails.
    EXPECT_EQ(disk->GetInt(SaveConst::KEY_CLOAK, -1), 0);
    EXPECT_EQ(disk->GetInt(SaveConst::KEY_FIRST_CLASSIC, 0), 1);
    EXPECT_EQ(Events(), std::vector<std::string>{AnalyticsConst::KEY_001});
}

TEST_F(Catalog, ALaterStartAppendsTheMissingCharactersLockedAndKeepsTheStoredOnes) {
    auto stored = CharacterCatalog::Characters();
    // Leaves numbers 0 to 29, so Seed has to add 30 to 35.
    stored.resize(30);
    stored[5]._unlockState = true;
    stored[24]._unlockState = true;  // bought
    Save().SetInt(SaveConst::KEY_FIRST_CLASSIC, 1);
    Save().SetList(SaveConst::KEY_CHARACTER, stored);
    Save().SetList(SaveConst::KEY_MODE, std::vector<Mode>{CharacterCatalog::ModeEntry(0)});

    CharacterCatalog::Seed(*world_);

    auto disk = OnDisk();
    const auto characters = disk->GetList(SaveConst::KEY_CHARACTER, std::vector<CloakCharacter>{});
    ASSERT_EQ(characters.size(), 36u);
    // Whole records are compared, so the unlocks of 5 and 24 must survive the append.
    for (std::size_t i = 0; i < 30; ++i) EXPECT_EQ(characters[i], stored[i]) << "character " << i;
    for (std::size_t i = 30; i < 36; ++i) {
        EXPECT_EQ(characters[i]._charNo, static_cast<int>(i));
        EXPECT_FALSE(characters[i]._unlockState);
    }
    EXPECT_EQ(characters[31]._charName, "Suzu");
    EXPECT_EQ(disk->GetList(SaveConst::KEY_MODE, std::vector<Mode>{}).size(), 1u)
        << "modes are never extended";
    EXPECT_TRUE(Events().empty());
}

TEST_F(Catalog, AFullListIsLeftAloneAndNothingIsWritten) {
    auto stored = CharacterCatalog::Characters();
    stored[3]._unlockState = true;
    Save().SetInt(SaveConst::KEY_FIRST_CLASSIC, 1);
    Save().SetList(SaveConst::KEY_CHARACTER, stored);
    Save().Save();
    // This marker exists only in the live save. Had Seed written the file, the marker would have
    // gone along with it and shown up in OnDisk().
    Save().SetInt("UNSAVED", 1);

    CharacterCatalog::Seed(*world_);

    EXPECT_EQ(StoredCharacters(Save()), stored);
    EXPECT_FALSE(OnDisk()->ContainsKey("UNSAVED"));
}

TEST_F(Catalog, ALostListIsRebuiltWithTheFirstCharacterStillUnlocked) {
    Save().SetInt(SaveConst::KEY_FIRST_CLASSIC, 1);
    // Text under the list key cannot be read as a list, while the flag above still says that this
    // is a later start.
    Save().SetString(SaveConst::KEY_CHARACTER, "not a list");

    CharacterCatalog::Seed(*world_);

    EXPECT_EQ(StoredCharacters(Save()), CharacterCatalog::Characters());
}

}  // namespace
}  // namespace ew
