/*
 * Pins down how asset manifests are read, refused and turned into file paths. Most checks work on
 * JSON held in strings: good text goes through Parse, and bad text through ErrorOf, which hands
 * back the DataError message so a table of cases can match pieces of it. The last two tests write
 * real files into a temporary folder, because they start from a manifest on disk and, in the final
 * one, load two manifests into one catalogue.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "TempAssetFolder.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/assets/AssetLoaderRegistry.h"
#include "platform/assets/AssetManifest.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"

namespace ew {
namespace {

using ::testing::HasSubstr;

// The name given here is what error messages start with, and "data" is the root that FullPath puts
// in front of each entry's path. The built-in loaders decide which kinds are accepted: "text" and
// "prefab" pass, "texture" does not.
AssetManifest Parse(const std::string& text) {
    return AssetManifest::FromText(text, "catalogue.json", "data", AssetLoaderRegistry::WithBuiltIns());
}

// Only DataError is caught, so an exception of another type fails the calling test. Text that
// parses yields "(accepted)", which lacks the "catalogue.json: " prefix, so a wrongly accepted
// manifest fails with a readable message.
std::string ErrorOf(const std::string& text) {
    try {
        Parse(text);
    } catch (const DataError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(AssetManifest, ReadsEntriesInFileOrder) {
    const AssetManifest m = Parse(R"({"format": 1, "assets": [
        {"key": "Stage/B", "path": "stages/b.json", "kind": "prefab", "labels": ["Stage", "Late"]},
        {"key": "Ui/Title", "path": "./ui/../ui/title.txt", "kind": "text"}]})");
    // ASSERT rather than EXPECT, since the lines below index entries 0 and 1 and must not run on a
    // shorter list.
    ASSERT_EQ(m.entries().size(), 2u);
    EXPECT_EQ(m.entries()[0].key, "Stage/B");
    EXPECT_EQ(m.entries()[0].kind, "prefab");
    EXPECT_THAT(m.entries()[0].labels, ::testing::ElementsAre("Stage", "Late"));
    EXPECT_EQ(m.entries()[1].key, "Ui/Title");
    EXPECT_TRUE(m.entries()[1].labels.empty());
    // In "./ui/../ui/title.txt" the "./" drops out and "ui/.." cancels, leaving "ui/title.txt"
    // below "data".
    EXPECT_EQ(m.FullPath(m.entries()[1]), "data/ui/title.txt");
}

struct BadManifest {
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold
    // only characters GoogleTest allows there, with no spaces or dashes.
    const char* name;
    const char* text;
    std::vector<std::string> parts;  // all must appear in the message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BadManifest. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadManifest& b, std::ostream* os) {
    *os << b.name;
}

class AssetManifestErrors : public ::testing::TestWithParam<BadManifest> {};

// Entries are counted from 1 in messages, and the key is added when it is known: "asset 2 'B'",
// but plain "asset 2" when the key is missing. Paths are judged after resolving: in
// "sub/../../b.txt" the first ".." cancels "sub" and the second climbs out, while "sub/.." ends at
// the folder itself and so names no file.
TEST_P(AssetManifestErrors, RefusedWithTheFileAndEntryNamed) {
    const std::string error = ErrorOf(GetParam().text);
    EXPECT_THAT(error, HasSubstr("catalogue.json: "));
    for (const std::string& part : GetParam().parts) EXPECT_THAT(error, HasSubstr(part));
}

// Entry 1 is always valid, so the messages must point at the later entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetManifestErrors,
    ::testing::Values(
        BadManifest{"DuplicateKey",
                    R"({"assets": [{"key": "A", "path": "a.txt", "kind": "text"},
                                   {"key": "A", "path": "b.txt", "kind": "text"}]})",
                    {"asset 2 'A'", "duplicate key", "asset 1"}},
        BadManifest{"UnknownKind",
                    R"({"assets": [{"key": "A", "path": "a.txt", "kind": "text"},
                                   {"key": "B", "path": "b.png", "kind": "texture"}]})",
                    {"asset 2 'B'", "'kind'", "unknown kind 'texture'"}},
        BadManifest{
            "MissingPath",
            R"({"assets": [{"key": "A", "path": "a.txt", "kind": "text"}, {"key": "B", "kind": "text"}]})",
            {"asset 2 'B'", "'path'", "missing"}},
        BadManifest{"ParentEscape",
                    R"({"assets": [{"key": "A", "path": "a.txt", "kind": "text"},
                                   {"key": "B", "path": "../secret.txt", "kind": "text"}]})",
                    {"asset 2 'B'", "'../secret.txt'", "leaves the asset folder"}},
        BadManifest{"NestedParentEscape",
                    R"({"assets": [{"key": "A", "path": "a.txt", "kind": "text"},
                                   {"key": "B", "path": "sub/../../b.txt", "kind": "text"}]})",
                    {"asset 2 'B'", "leaves the asset folder"}},
        BadManifest{"AbsolutePath",
                    R"({"assets": [{"key": "A", "path": "a.txt", "kind": "text"},
                                   {"key": "B", "path": "/etc/b.txt", "kind": "text"}]})",
                    {"asset 2 'B'", "is absolute"}},
        BadManifest{"FolderNotFile",
                    R"({"assets": [{"key": "A", "path": "a.txt", "kind": "text"},
                                   {"key": "B", "path": "sub/..", "kind": "text"}]})",
                    {"asset 2 'B'", "does not name a file"}},
        BadManifest{"MissingKey",
                    R"({"assets": [{"key": "A", "path": "a.txt", "kind": "text"},
                                   {"path": "b.txt", "kind": "text"}]})",
                    {"asset 2", "'key'"}},
        BadManifest{"UnknownEntryField",
                    R"({"assets": [{"key": "A", "path": "a.txt", "kind": "text"},
                                   {"key": "B", "path": "b.txt", "kind": "text", "lables": ["X"]}]})",
                    {"asset 2 'B'", "'lables'", "unknown key"}},
        BadManifest{"RepeatedLabel",
                    R"({"assets": [{"key": "A", "path": "a.txt", "kind": "text"},
                                   {"key": "B", "path": "b.txt", "kind": "text", "labels": ["X", "X"]}]})",
                    {"asset 2 'B'", "label 'X' listed twice"}},
        BadManifest{"WrongFormat", R"({"format": 2, "assets": []})", {"'format'"}},
        BadManifest{"NotJson", R"({"assets": [)", {"not valid JSON"}}),
    [](const auto& p) { return std::string(p.param.name); });

// Whatever the root and the path look like, the full path is the normal form of the two joined.
TEST(AssetManifest, FullPathIsTheNormalFormOfRootAndPath) {
    const std::vector<std::string> roots = {"",     ".",     "data",     "data/", "./data", "a/b/..",
                                            "a/..", "../up", "/abs/dir", "/",     "a//b"};
    // Each path stays inside the root once resolved, as one that climbed out would be refused
    // while parsing.
    const std::vector<std::string> paths = {"x.txt",     "ui/title.txt", "./ui/t.txt",         "ui/../t.txt",
                                            "ui//t.txt", "ui/./t.txt",   "deep/er/still/t.png"};
    std::string text = R"({"assets": [)";
    // Keys run from K0 to K6 because duplicates are refused. Paths are pasted in unescaped, so
    // they must not contain quotes or backslashes.
    for (std::size_t i = 0; i < paths.size(); ++i)
        text += (i ? "," : "") + std::string(R"({"key": "K)") + std::to_string(i) + R"(", "path": ")" +
                paths[i] + R"(", "kind": "text"})";
    text += "]}";
    for (const std::string& root : roots) {
        const AssetManifest m =
            AssetManifest::FromText(text, "catalogue.json", root, AssetLoaderRegistry::WithBuiltIns());
        for (const AssetEntry& e : m.entries()) {
            // lexically_normal works on the text alone, so none of these folders has to exist.
            // Root "a/.." with "ui/../t.txt" gives "t.txt", while root "../up" keeps its leading
            // ".." and gives "../up/t.txt".
            const std::string expected =
                (std::filesystem::path(root.empty() ? "." : root) / e.path).lexically_normal().string();
            EXPECT_EQ(m.FullPath(e), expected) << "root '" << root << "', path '" << e.path << "'";
        }
    }
}

TEST(AssetManifest, FromFileResolvesPathsAgainstTheManifestFolder) {
    testing_support::TempAssetFolder folder;
    const std::string path =
        folder.Write("pack/catalogue.json", R"({"assets": [{"key": "A", "path": "a.txt", "kind": "text"}]})");
    const AssetManifest m = AssetManifest::FromFile(path, AssetLoaderRegistry::WithBuiltIns());
    // The base is "pack", where the manifest lies, not the temporary folder's top. The test never
    // writes a.txt, so loading a manifest must not depend on its assets being present.
    EXPECT_EQ(m.FullPath(m.entries()[0]), folder.Path("pack/a.txt"));
    EXPECT_THROW(AssetManifest::FromFile(folder.Path("pack/none.json"), AssetLoaderRegistry::WithBuiltIns()),
                 DataError);
}

TEST(AssetManifest, SecondManifestRepeatingAKeyAddsNothing) {
    testing_support::TempAssetFolder folder;
    // Each object is passed to the next, so this order also makes destruction run from catalogue
    // to world to registry.
    ComponentRegistry registry;
    World world(registry);
    AssetCatalogue catalogue(world);
    catalogue.AddManifest(folder.Write(
        "one.json", R"({"assets": [{"key": "A", "path": "a.txt", "kind": "text", "labels": ["L"]}]})"));
    // The valid entry B comes before the clashing A on purpose: a catalogue that added entries
    // while checking them would already hold B when A is refused.
    const std::string two = folder.Write("two.json", R"({"assets": [
        {"key": "B", "path": "b.txt", "kind": "text", "labels": ["L"]},
        {"key": "A", "path": "a2.txt", "kind": "text"}]})");
    try {
        catalogue.AddManifest(two);
        // FAIL returns from the test, so the checks after the try block run only once the manifest
        // has been refused.
        FAIL() << "accepted a repeated key";
    } catch (const DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr("two.json: asset 2 'A'"));
    }
    EXPECT_FALSE(catalogue.Contains("B"));
    // B carries label "L" too, so a leftover in the label lookup would show up here as a second
    // key, even if Contains no longer found B.
    EXPECT_THAT(catalogue.KeysWithLabel("L"), ::testing::ElementsAre("A"));
}

}  // namespace
}  // namespace ew
