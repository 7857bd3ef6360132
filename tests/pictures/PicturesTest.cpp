// The pictures part as the build generates it, loaded through the real AssetCatalogue with the
// "image" kind: every picture decodes at its size and shows something, each set is listed under
// the names and in the order the game's tables index it by, the review sheets lie beside the
// catalogue without being listed, and drawing a picture again gives the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "assetgen/RecipeFile.h"
#include "assetgen/pictures/PictureKeys.h"
#include "assetgen/pictures/PicturesPart.h"
#include "assetgen/pictures/PicturesRecipe.h"
#include "assetgen/pictures/PngEncoder.h"
#include "assets/TempAssetFolder.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/World.h"
#include "platform/render/ImageAsset.h"
#include "progression/CharacterConst.h"
#include "progression/LoginBonusRules.h"
#include "progression/ModeConst.h"

namespace ew::test {
namespace {

namespace fs = std::filesystem;
namespace keys = assetgen::picture_keys;
using BonusImage = LoginBonusRules::BonusImage;
using BonusType = LoginBonusRules::BonusType;

const fs::path kFolder = EMBERWALK_PICTURES_DIR;

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps newline translation from altering PNG bytes. A file that cannot be opened
    // gives an empty string, not an error, so the failure appears later, in the parse, decode or
    // comparison that uses the text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Image DecodeFile(const fs::path& path) {
    const std::string bytes = ReadFile(path);
    return DecodePngImage(AssetBytes(bytes.begin(), bytes.end()), path.filename().string());
}

// The BonusImage values with their names, in declaration order.
const std::vector<std::pair<BonusImage, std::string>>& BonusImageNames() {
    // C++ cannot list an enum's names, so they are spelled out here. Position matters: the login
    // bonus test compares each enum value with its index in this list, then builds the expected
    // key order from it.
    static const std::vector<std::pair<BonusImage, std::string>> names = {
        {BonusImage::COIN_1, "COIN_1"},
        {BonusImage::COIN_3, "COIN_3"},
        {BonusImage::COIN_5, "COIN_5"},
        {BonusImage::COIN_BAG, "COIN_BAG"},
        {BonusImage::COIN_BOX_WOOD, "COIN_BOX_WOOD"},
        {BonusImage::COIN_BOX_SILVER, "COIN_BOX_SILVER"},
        {BonusImage::COIN_BOX_GOLD, "COIN_BOX_GOLD"},
        {BonusImage::RED_PORTION_1, "RED_PORTION_1"},
        {BonusImage::RED_PORTION_3, "RED_PORTION_3"},
        {BonusImage::RED_PORTION_5, "RED_PORTION_5"},
        {BonusImage::RED_PORTION_10, "RED_PORTION_10"},
        {BonusImage::BLUE_PORTION_1, "BLUE_PORTION_1"},
        {BonusImage::BLUE_PORTION_3, "BLUE_PORTION_3"},
        {BonusImage::BLUE_PORTION_5, "BLUE_PORTION_5"},
        {BonusImage::BLUE_PORTION_10, "BLUE_PORTION_10"},
        {BonusImage::CHARA_LOGIN_7, "CHARA_LOGIN_7"},
        {BonusImage::CHARA_LOGIN_14, "CHARA_LOGIN_14"},
        {BonusImage::CHARA_LOGIN_24, "CHARA_LOGIN_24"},
        {BonusImage::CHARA_LOGIN_30, "CHARA_LOGIN_30"},
        {BonusImage::CHARA_LOGIN_37, "CHARA_LOGIN_37"},
        {BonusImage::CHARA_LOGIN_44, "CHARA_LOGIN_44"},
        {BonusImage::CHARA_LOGIN_54, "CHARA_LOGIN_54"},
        {BonusImage::CHARA_LOGIN_60, "CHARA_LOGIN_60"},
    };
    return names;
}

class PicturesTest : public ::testing::Test {
protected:
    // The JSON is parsed once and shared by the suite's tests, so Entries() is valid only between
    // this call and TearDownTestSuite. The world and the catalogue are built afresh for each test
    // by the constructor.
    static void SetUpTestSuite() {
        manifest_ = new nlohmann::json(nlohmann::json::parse(ReadFile(kFolder / "catalogue.json")));
    }
    static void TearDownTestSuite() {
        delete manifest_;
        manifest_ = nullptr;
    }

    PicturesTest() : world(registry) {
        catalogue = &world.AddSystem<AssetCatalogue>(world);
        // No content mode is given, so the default applies. It has to deliver decoded pixels,
        // since the blankness test reads them through Pixel() and rgba.
        RegisterImageAssetKind(catalogue->kinds());
        catalogue->AddManifest((kFolder / "catalogue.json").string());
    }

    static const nlohmann::json& Entries() { return (*manifest_)["assets"]; }
    static int CountKey(const std::string& key) {
        int n = 0;
        // The comparison adds 0 or 1, so a missing key gives 0 and a key listed twice gives 2.
        for (const auto& e : Entries()) n += e["key"] == key;
        return n;
    }
    // Comparing whole lists catches a missing, extra or misplaced key at once, and order counts
    // because the game looks pictures up by position. The count is taken from the raw JSON,
    // independently of how the catalogue treats a repeated key. Despite the name, a mismatch does
    // not stop the calling test.
    void AssertLabelOrder(const std::string& label, const std::vector<std::string>& expected) {
        EXPECT_EQ(catalogue->KeysWithLabel(label), expected) << label;
        for (const std::string& key : expected) EXPECT_EQ(CountKey(key), 1) << key;
    }

    static nlohmann::json* manifest_;
    // Must stay declared before world, which is constructed from it: members are built in
    // declaration order and destroyed in reverse.
    ComponentRegistry registry;
    World world;
    AssetCatalogue* catalogue = nullptr;
};

nlohmann::json* PicturesTest::manifest_ = nullptr;

// The size every set is drawn at: what the screens lay out for.
std::pair<int, int> ExpectedSize(const std::string& key) {
    // Rows are matched as prefixes and the first match wins, so the trailing slashes matter.
    // Without its slash, "Picture/Bonus" would also claim the BonusWindow keys and expect 256 x
    // 256 where they are 640 x 448.
    static const std::vector<std::pair<std::string, std::pair<int, int>>> sizes = {
        {"Picture/Portrait/", {256, 256}},    {"Picture/Stand/", {256, 448}},
        {"Picture/LockBack/", {384, 640}},    {"Picture/UnlockBack/", {512, 512}},
        {"Picture/Mode/", {384, 384}},        {"Picture/Bonus/", {256, 256}},
        {"Picture/BonusWindow/", {640, 448}}, {"Picture/Icon/", {128, 128}},
        {"Picture/UI/Button", {384, 128}},    {"Picture/UI/Panel", {512, 512}},
        {"Picture/UI/Dialog", {640, 448}},    {"Picture/UI/Cell", {200, 240}},
        {"Picture/AppIcon", {512, 512}},
    };
    // Rarity strips are matched by their full key, because their width depends on the tier: index
    // 0 gives 240 x 240 and index 2 gives 720 x 240.
    for (std::size_t tier = 0; tier < CharacterConst::_RealityName.size(); ++tier)
        if (key == keys::Rarity(CharacterConst::_RealityName[tier]))
            return {static_cast<int>(tier + 1) * 240, 240};  // the strip's width grows with the tier
    for (const auto& [prefix, size] : sizes)
        if (key.rfind(prefix, 0) == 0) return size;
    // No PNG is 0 x 0, so a key that no row covers fails the size check until its set is added to
    // the table.
    return {0, 0};
}

TEST_F(PicturesTest, EveryPictureLoadsAtItsSizeAndIsNotBlank) {
    std::vector<std::pair<std::string, AssetRequest<Image>>> requests;
    for (const auto& e : Entries()) {
        EXPECT_EQ(e["kind"], "image") << e["key"];
        requests.emplace_back(e["key"], catalogue->LoadAsset<Image>(e["key"]));
    }
    // Every character needs a portrait and a standing picture, and the bonus pictures come on top.
    // This lower bound keeps an empty or shortened catalogue from passing simply because the loop
    // below has little to check.
    ASSERT_GE(requests.size(), 2 * CharacterConst::_CharaName.size() + BonusImageNames().size());
    // All requests are made before the first frame, so these five frames have to finish the whole
    // catalogue, not one picture.
    for (int i = 0; i < 5; ++i) world.Frame(1.0f / 60);
    for (auto& [key, request] : requests) {
        ASSERT_TRUE(request.Succeeded()) << key << ": " << request.error();
        const Image& image = *request.result();
        const auto [w, h] = ExpectedSize(key);
        EXPECT_EQ(image.width, w) << key;
        EXPECT_EQ(image.height, h) << key;
        std::size_t shown = 0;
        std::set<std::uint32_t> colours;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t* p = image.Pixel(x, y);
                // The colour stored under a fully transparent pixel is never seen, so it counts
                // neither as shown nor as a colour.
                if (p[3] == 0) continue;
                ++shown;
                // The check below only asks for more than 8 colours, so collecting stops at nine
                // and the set stays small on a large picture.
                if (colours.size() <= 8)
                    colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
            }
        // Four bytes make a pixel, and a twentieth of the pixels is 5%. A 256 x 256 picture has
        // 65536 pixels, so more than 3276 of them must be at least partly opaque.
        EXPECT_GT(shown, image.rgba.size() / 4 / 20) << key << " is nearly empty";
        EXPECT_GT(colours.size(), 8u) << key << " is one flat colour";
    }
}

TEST_F(PicturesTest, TheLoginBonusPicturesAreTwentyThreeInBonusImageOrder) {
    std::vector<std::string> expected;
    for (const auto& [value, name] : BonusImageNames()) {
        // The key is pushed after this check, so the size is still the current entry's position:
        // COIN_1 must be 0 and COIN_BAG must be 3.
        EXPECT_EQ(static_cast<int>(value), static_cast<int>(expected.size())) << name;
        expected.push_back(keys::Bonus(name));
    }
    ASSERT_EQ(expected.size(), 23u);
    AssertLabelOrder(keys::kBonusLabel, expected);
    // The picture the rules choose for a bonus is the one drawn for it.
    struct Case {
        BonusType type;
        int amount;
        std::string picture;
    };
    const std::vector<std::string> listed = catalogue->KeysWithLabel(keys::kBonusLabel);
    for (const Case& c : std::vector<Case>{{BonusType::COIN, 100, "COIN_1"},
                                           {BonusType::COIN, 1000, "COIN_BAG"},
                                           {BonusType::COIN, 5000, "COIN_BOX_SILVER"},
                                           {BonusType::COIN, 10000, "COIN_BOX_GOLD"},
                                           {BonusType::RED_PORTION, 10, "RED_PORTION_10"},
                                           {BonusType::BLUE_PORTION, 3, "BLUE_PORTION_3"},
                                           {BonusType::CHARA, 7, "CHARA_LOGIN_7"},
                                           {BonusType::CHARA, 60, "CHARA_LOGIN_60"}}) {
        // The rules return a bare position, which means something only together with the label's
        // order. A COIN bonus of 1000 must give 3, where the catalogue lists COIN_BAG. Both bounds
        // are asserted first, because a negative index cast to size_t would read far outside the
        // list.
        const int index = LoginBonusRules::BonusImagesGet(c.type, c.amount);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, static_cast<int>(listed.size()));
        EXPECT_EQ(listed[static_cast<std::size_t>(index)], keys::Bonus(c.picture)) << c.amount;
    }
}

TEST_F(PicturesTest, ACharacterBonusPictureShowsTheCharacterThatDayUnlocks) {
    const assetgen::PicturesRecipe recipe =
        assetgen::LoadPicturesRecipe(fs::path(EMBERWALK_RECIPES_DIR) / "pictures.json");
    int characterDays = 0;
    for (std::size_t i = 0; i < CharacterConst::_CharaName.size(); ++i) {
        // Only characters with unlock type 6 are tied to these pictures. Their unlock point
        // becomes the number in the picture's name, so a point of 7 looks for CHARA_LOGIN_7 in the
        // recipe, and that entry must name the same character.
        if (CharacterConst::_UnlockType[i] != 6) continue;
        ++characterDays;
        const std::string name = "CHARA_LOGIN_" + std::to_string(CharacterConst::_UnlockPoint[i]);
        const auto it = std::find_if(recipe.bonus.begin(), recipe.bonus.end(),
                                     [&](const assetgen::BonusPicture& b) { return b.name == name; });
        ASSERT_NE(it, recipe.bonus.end()) << name;
        EXPECT_EQ(it->character, CharacterConst::_CharaName[i]) << name;
    }
    // Matches the eight CHARA_LOGIN names listed in BonusImageNames, and shows that the loop did
    // not skip every character.
    EXPECT_EQ(characterDays, 8);
}

TEST_F(PicturesTest, EveryNameTheTablesUseResolvesToExactlyOnePicture) {
    std::vector<std::string> portraits, stands;
    for (const std::string& name : CharacterConst::_CharaName) {
        portraits.push_back(keys::Portrait(name));
        stands.push_back(keys::Stand(name));
    }
    AssertLabelOrder(keys::kPortraitLabel, portraits);
    AssertLabelOrder(keys::kStandLabel, stands);
    std::vector<std::string> rarity, lockBack, unlockBack;
    // The three sets share the tier table's order, so one tier index picks the matching strip,
    // locked background and unlocked background.
    for (const std::string& tier : CharacterConst::_RealityName) {
        rarity.push_back(keys::Rarity(tier));
        lockBack.push_back(keys::LockBack(tier));
        unlockBack.push_back(keys::UnlockBack(tier));
    }
    unlockBack.push_back(keys::UnlockBack(keys::kUnlockBackModes));  // index 4: the modes' background
    AssertLabelOrder(keys::kRarityLabel, rarity);
    AssertLabelOrder(keys::kLockBackLabel, lockBack);
    AssertLabelOrder(keys::kUnlockBackLabel, unlockBack);
    std::vector<std::string> modes;
    for (const std::string& mode : ModeConst::_ModeName) modes.push_back(keys::Mode(mode));
    AssertLabelOrder(keys::kModeLabel, modes);
    const std::vector<std::pair<BonusType, std::string>> types = {{BonusType::COIN, "COIN"},
                                                                  {BonusType::RED_PORTION, "RED_PORTION"},
                                                                  {BonusType::BLUE_PORTION, "BLUE_PORTION"},
                                                                  {BonusType::CHARA, "CHARA"}};
    // Each key is placed at its enum value, not in the order written above, because the game
    // indexes the windows by BonusType. A value outside 0 to 3 makes at() throw, and two equal
    // values would leave an empty slot that matches no key.
    std::vector<std::string> windows(types.size());
    for (const auto& [type, name] : types)
        windows.at(static_cast<std::size_t>(type)) = keys::BonusWindow(name);
    AssertLabelOrder(keys::kBonusWindowLabel, windows);
    for (const char* icon : {"Coin", "RedPortion", "BluePortion"})
        EXPECT_EQ(CountKey(keys::Icon(icon)), 1) << icon;
    EXPECT_EQ(CountKey(keys::kAppIconKey), 1);
    // No two keys share a file.
    std::set<std::string> paths;
    // insert reports false for a path already in the set, which is how a shared file shows up.
    for (const auto& e : Entries()) EXPECT_TRUE(paths.insert(e["path"]).second) << e["path"];
}

TEST_F(PicturesTest, TheSheetsAndTheWindowIconLieBesideTheCatalogueUnlisted) {
    const Image characters = DecodeFile(kFolder / "sheets" / "characters.png");
    EXPECT_GE(characters.width, 9 * 256);  // nine figures a row, four rows
    EXPECT_GE(characters.height, 4 * 448);
    const Image models = DecodeFile(kFolder / "sheets" / "models.png");
    // Room for forty cells of 200 x 200, or 1600000 pixels. Only the area is checked, so the sheet
    // may change its number of columns.
    EXPECT_GE(models.width * models.height, 40 * 200 * 200);
    const Image icon = DecodeFile(kFolder / "appicon.png");
    EXPECT_EQ(icon.width, 256);
    EXPECT_EQ(icon.height, 256);
    for (const auto& e : Entries()) {
        const std::string path = e["path"];
        // rfind with position 0 can match only at the start, so a result of 0 means the path lies
        // inside the sheets folder.
        EXPECT_NE(path.rfind("sheets/", 0), 0u) << path;
        EXPECT_NE(path, "appicon.png");
    }
}

TEST(PicturesPlanTest, DrawingAPictureAgainGivesTheBytesTheBuildWrote) {
    // One picture of every set (the first of each folder), drawn here a second time after the build.
    const assetgen::PicturesPlan plan(EMBERWALK_RECIPES_DIR);
    std::set<std::string> sets;
    for (const assetgen::PictureJob& job : plan.jobs()) {
        // The set is the part of the path before the first slash, so only the first job of each
        // folder is drawn. A path without a slash is taken whole and counts as a set of its own.
        if (!sets.insert(job.path.substr(0, job.path.find('/'))).second) continue;
        const assetgen::Canvas picture = job.draw();
        const auto bytes = assetgen::EncodePng(picture.width(), picture.height(), picture.Rgba8());
        const std::string built = ReadFile(kFolder / job.path);
        // The four-iterator form also fails when the lengths differ. The cast is needed where char
        // is signed: the first PNG byte, 0x89, would read as -119 there and never equal 137.
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), built.begin(), built.end(),
                               [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }))
            << job.path << " differs from the build's";
    }
    EXPECT_GE(sets.size(), 10u);
}

TEST(PicturesRecipeTest, APoseThatDoesNotExistIsRefusedByName) {
    testing_support::TempAssetFolder folder;
    std::string text = ReadFile(fs::path(EMBERWALK_RECIPES_DIR) / "pictures.json");
    const std::string from = "\"Anthony\": \"wave\"";
    // The search text must match the recipe's spacing exactly. If the recipe is reworded, the test
    // stops here, before replace would throw on a position that was not found. Only the copy in
    // the temporary folder is changed.
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "\"Anthony\": \"dance\"");
    const std::string path = folder.Write("pictures.json", text);
    try {
        assetgen::LoadPicturesRecipe(path);
        ADD_FAILURE() << "accepted an unknown pose";
    } catch (const assetgen::RecipeError& e) {
        // The message has to give the path of the bad entry inside the recipe, not just say that
        // some pose is unknown.
        EXPECT_NE(std::string(e.what()).find("characterPoses.Anthony"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace ew::test
