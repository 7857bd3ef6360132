/*
 * Runs SaveDataBase against real files in the test's own folder. A test opens a store, changes its
 * in-memory map, and then checks the values read back, the deciphered text on disk, the folder's
 * contents and the collected log lines. The map is read when the store opens and written on Save()
 * and again when the store is destroyed, so the scope of each store decides what is on disk at
 * each check. Broken files must be moved aside, and failed writes must leave the old save intact.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "SaveTestSupport.h"
#include "foundation/SaveDataBase.h"

namespace ew {
namespace {

using test::Character;
using test::kByteOrderMark;
using test::kSaveFileName;

class SaveDataBaseTest : public test::SaveFolder {};

TEST_F(SaveDataBaseTest, FirstStartReadsDefaultsAndTheFirstSaveWritesTheMap) {
    auto store = Open();
    EXPECT_EQ(store->path(), folder_.string() + "/");
    EXPECT_EQ(store->fileName(), kSaveFileName);
    // The default comes back without being stored: the key list is still empty afterwards, so a
    // read never adds an entry that a later save would write.
    EXPECT_EQ(store->GetInt("COIN", 7), 7);
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));

    store->SetInt("COIN", 250);
    store->SetString("PNAME", "Ann");
    store->Save();
    // Keys and values are two parallel arrays in insertion order. Values are stored as strings
    // whatever their kind, so 250 appears in quotes.
    EXPECT_EQ(SavedJson(), R"({"keys":["COIN","PNAME"],"values":["250","Ann"]})");
    // A missing file is a normal first start, so unlike an unreadable one it leaves no log line.
    EXPECT_TRUE(log_.empty());
}

TEST_F(SaveDataBaseTest, EncodesEachValueKindAsItsText) {
    using Set = std::function<void(SaveDataBase&)>;
    struct Case {
        const char* what;
        Set set;
        std::string stored;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Floats keep at most seven significant digits: 12345678 has eight and becomes 1.234568E+07,
    // while 1234567 stays as it is. Small values stay fixed down to 0.0001, and 0.00001 switches
    // to 1E-05. Changing this text form would change what goes into save files.
    const Case cases[] = {
        {"int", [](SaveDataBase& s) { s.SetInt("K", 250); }, "250"},
        {"negative int", [](SaveDataBase& s) { s.SetInt("K", -7); }, "-7"},
        {"smallest int", [](SaveDataBase& s) { s.SetInt("K", INT_MIN); }, "-2147483648"},
        {"half", [](SaveDataBase& s) { s.SetFloat("K", 0.5f); }, "0.5"},
        {"whole float", [](SaveDataBase& s) { s.SetFloat("K", 10.0f); }, "10"},
        {"volume", [](SaveDataBase& s) { s.SetFloat("K", 0.15f); }, "0.15"},
        {"seven digits", [](SaveDataBase& s) { s.SetFloat("K", 1.0f / 3.0f); }, "0.3333333"},
        {"negative float", [](SaveDataBase& s) { s.SetFloat("K", -2.25f); }, "-2.25"},
        {"seven-digit whole", [](SaveDataBase& s) { s.SetFloat("K", 1234567.0f); }, "1234567"},
        {"large float", [](SaveDataBase& s) { s.SetFloat("K", 12345678.0f); }, "1.234568E+07"},
        {"small float", [](SaveDataBase& s) { s.SetFloat("K", 0.00001f); }, "1E-05"},
        {"small fixed float", [](SaveDataBase& s) { s.SetFloat("K", 0.0001f); }, "0.0001"},
        {"infinity", [inf](SaveDataBase& s) { s.SetFloat("K", -inf); }, "-Infinity"},
        {"string", [](SaveDataBase& s) { s.SetString("K", "a \"b\" \xC3\xA4"); }, "a \"b\" \xC3\xA4"},
        {"empty string", [](SaveDataBase& s) { s.SetString("K", ""); }, ""},
        {"record list",
         [](SaveDataBase& s) {
             s.SetList("K", std::vector<Character>{{1, "Ann", true}, {2, "Bo", false}});
         },
         R"({"target":[{"_charNo":1,"_charName":"Ann","_unlockState":true},)"
         R"({"_charNo":2,"_charName":"Bo","_unlockState":false}]})"},
        {"empty list", [](SaveDataBase& s) { s.SetList("K", std::vector<Character>{}); }, R"({"target":[]})"},
        {"record",
         [](SaveDataBase& s) {
             s.SetClass("K", Character{5, "Cy", true});
         },
         R"({"_charNo":5,"_charName":"Cy","_unlockState":true})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The first store lives only in this block, so its final write is over before the file
            // is checked below. Each case reuses key K in the same folder and replaces the
            // previous case's value, which is why index 0 is the right entry to look at.
            auto store = Open();
            c.set(*store);
            EXPECT_EQ(store->GetString("K", "missing"), c.stored);
            store->Save();
        }
        // The text goes through the file unchanged, as an escaped JSON string.
        EXPECT_EQ(OrderedJson::parse(SavedJson())["values"][0], c.stored);
        // A fresh store has nothing in memory from the one above, so this value can only come from
        // the file.
        EXPECT_EQ(Open()->GetString("K", "missing"), c.stored);
    }
}

TEST_F(SaveDataBaseTest, ReadsNumbersBackAndTextThatDoesNotParseAsZero) {
    struct Case {
        const char* stored;
        int asInt;
        float asFloat;
    };
    // Integers may have surrounding spaces and a leading plus, but no fraction or exponent: "1.5"
    // reads as 0 with GetInt and as 1.5 with GetFloat. Numbers out of range give 0 too, neither
    // clamped nor infinite: 99999999999 does not fit an int, and 1e99 does not fit a float.
    const Case cases[] = {
        {"250", 250, 250.0f},
        {"-2147483648", INT_MIN, -2147483648.0f},
        {" 12 ", 12, 12.0f},
        {"+5", 5, 5.0f},
        {"1.5", 0, 1.5f},
        {"1E+07", 0, 1e7f},
        {"99999999999", 0, 1e11f},
        {"abc", 0, 0.0f},
        {"", 0, 0.0f},
        {"12abc", 0, 0.0f},
        {"--1", 0, 0.0f},
        {"+-1", 0, 0.0f},
        {"0x10", 0, 0.0f},
        {"1e99", 0, 0.0f},
    };
    auto store = Open();
    // The default of 42 matches no expected result, so a 0 here proves that text which is present
    // but does not parse never falls back to the default.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store->SetString("N", c.stored);
        EXPECT_EQ(store->GetInt("N", 42), c.asInt);
        EXPECT_FLOAT_EQ(store->GetFloat("N", 42.0f), c.asFloat);
    }
    store->SetString("N", "-Infinity");
    EXPECT_EQ(store->GetFloat("N", 1.0f), -std::numeric_limits<float>::infinity());
    // NaN compares unequal even to itself, so the stored text is compared first and the value read
    // back goes through std::isnan.
    store->SetFloat("N", std::nanf(""));
    EXPECT_EQ(store->GetString("N", ""), "NaN");
    EXPECT_TRUE(std::isnan(store->GetFloat("N", 1.0f)));
}

TEST_F(SaveDataBaseTest, MissingKeysReadAsTheGivenDefault) {
    auto store = Open();
    // An unrelated entry makes the lookups below miss in a map that holds something, not merely in
    // an empty one.
    store->SetString("OTHER", "x");
    const std::vector<Character> list = {{9, "Dee", true}};
    EXPECT_EQ(store->GetString("PNAME", "nobody"), "nobody");
    EXPECT_EQ(store->GetInt("LIFE", 5), 5);
    EXPECT_EQ(store->GetFloat("BGM_VOLUME", 10.0f), 10.0f);
    EXPECT_EQ(store->GetList("CHARACTER", list), list);
    EXPECT_EQ(store->GetClass("ONE", Character{4, "Eve", false}), (Character{4, "Eve", false}));
    EXPECT_FALSE(store->ContainsKey("PNAME"));
}

TEST_F(SaveDataBaseTest, ListsAndRecordsThatDoNotParseReadAsEmpty) {
    auto store = Open();
    const std::vector<Character> fallback = {{9, "Dee", true}};
    // The four texts break in different places: no JSON at all, a target that is not an array, a
    // field of the wrong type, and valid JSON that is not an object. All of them give an empty
    // list or a default-constructed record. The caller's default is only for missing keys.
    for (const char* stored : {"abc", R"({"target":{}})", R"({"target":[{"_charNo":"x"}]})", "[]"}) {
        SCOPED_TRACE(stored);
        store->SetString("CHARACTER", stored);
        EXPECT_TRUE(store->GetList("CHARACTER", fallback).empty());
        EXPECT_EQ(store->GetClass("CHARACTER", Character{4, "Eve", true}), Character{});
    }
}

TEST_F(SaveDataBaseTest, RefusesNullAndEmptyKeysInEveryOperation) {
    using Op = std::function<void(SaveDataBase&, SaveDataBase::Key)>;
    const std::pair<const char*, Op> ops[] = {
        {"SetString", [](SaveDataBase& s, SaveDataBase::Key k) { s.SetString(k, "v"); }},
        {"GetString", [](SaveDataBase& s, SaveDataBase::Key k) { s.GetString(k, "d"); }},
        {"SetInt", [](SaveDataBase& s, SaveDataBase::Key k) { s.SetInt(k, 1); }},
        {"GetInt", [](SaveDataBase& s, SaveDataBase::Key k) { s.GetInt(k, 1); }},
        {"SetFloat", [](SaveDataBase& s, SaveDataBase::Key k) { s.SetFloat(k, 1); }},
        {"GetFloat", [](SaveDataBase& s, SaveDataBase::Key k) { s.GetFloat(k, 1); }},
        {"SetList", [](SaveDataBase& s, SaveDataBase::Key k) { s.SetList(k, std::vector<Character>{}); }},
        {"GetList", [](SaveDataBase& s, SaveDataBase::Key k) { s.GetList(k, std::vector<Character>{}); }},
        {"SetClass", [](SaveDataBase& s, SaveDataBase::Key k) { s.SetClass(k, Character{}); }},
        {"GetClass", [](SaveDataBase& s, SaveDataBase::Key k) { s.GetClass(k, Character{}); }},
        {"Remove", [](SaveDataBase& s, SaveDataBase::Key k) { s.Remove(k); }},
        {"ContainsKey", [](SaveDataBase& s, SaveDataBase::Key k) { s.ContainsKey(k); }},
    };
    const std::string empty;
    // Key can be made from a C string, a std::string or a string_view, so emptiness is tried
    // through each. The last entry starts with the stored key COIN but ends in 0xFF, a byte that
    // cannot occur in UTF-8.
    const std::pair<const char*, SaveDataBase::Key> keys[] = {
        {"null", static_cast<const char*>(nullptr)}, {"empty literal", ""},     {"empty string", empty},
        {"empty view", std::string_view()},          {"not UTF-8", "COIN\xFF"},
    };
    auto store = Open();
    store->SetString("COIN", "1");
    // Every operation meets every bad key, 12 times 5 combinations. Reads must refuse as well as
    // writes, rather than treat a bad key as a missing one and return the default.
    for (const auto& [opName, op] : ops) {
        for (const auto& [keyName, key] : keys) {
            SCOPED_TRACE(std::string(opName) + " with a " + keyName + " key");
            try {
                op(*store, key);
                ADD_FAILURE() << "accepted";
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "invalid key!!");
            }
        }
    }
    // COIN is still the only key, so none of the refused writes left an entry behind.
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"COIN"});
}

TEST_F(SaveDataBaseTest, KeepsInsertionOrderThroughOverwriteAndRemove) {
    auto store = Open();
    store->SetInt("STAGE", 1);
    store->SetInt("COIN", 2);
    store->SetInt("LIFE", 3);
    store->SetInt("STAGE", 9);  // keeps its place
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"STAGE", "COIN", "LIFE"}));
    EXPECT_EQ(store->GetInt("STAGE", 0), 9);

    // Taking out the middle entry moves LIFE up one place. The reads that follow check that it is
    // still found with its own value, which would fail if lookups kept using old positions.
    store->Remove("COIN");
    // Removing a key that was never set does nothing and does not throw.
    store->Remove("NEVER_SET");
    EXPECT_FALSE(store->ContainsKey("COIN"));
    EXPECT_TRUE(store->ContainsKey("LIFE"));
    EXPECT_EQ(store->GetInt("LIFE", 0), 3);
    store->SetInt("COIN", 4);  // goes last
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"STAGE", "LIFE", "COIN"}));
    EXPECT_EQ(store->GetInt("COIN", 0), 4);

    store->Save();
    EXPECT_EQ(SavedJson(), R"({"keys":["STAGE","LIFE","COIN"],"values":["9","3","4"]})");
    EXPECT_EQ(Open()->Keys(), (std::vector<std::string>{"STAGE", "LIFE", "COIN"}));
}

TEST_F(SaveDataBaseTest, ChangesStayInMemoryUntilSave) {
    auto game = Open();
    game->SetInt("COIN", 250);
    // This check stands before the second store is opened, because a store can also write when it
    // is destroyed.
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_EQ(Open()->GetInt("COIN", 0), 0);  // a second reader sees no COIN in the file

    game->Save();
    game->SetInt("COIN", 300);
    // The file still holds the value from the last Save(); the later 300 exists only in the first
    // store's memory.
    EXPECT_EQ(Open()->GetInt("COIN", 0), 250);
    std::filesystem::remove(SaveFile());
    EXPECT_EQ(game->GetInt("COIN", 0), 300);  // the memory is the truth; the file is never read again
}

TEST_F(SaveDataBaseTest, ClearEmptiesTheMemoryAndTheFileOnlyAtTheNextSave) {
    auto store = Open();
    store->SetInt("COIN", 250);
    store->Save();
    store->Clear();
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_EQ(store->GetInt("COIN", 5), 5);
    // Clear() leaves the file alone, so a game that stops before the next write still has its old
    // save.
    EXPECT_EQ(SavedJson(), R"({"keys":["COIN"],"values":["250"]})");
    store->Save();
    // Saving an empty map does not delete the file; it writes one with two empty arrays.
    EXPECT_EQ(SavedJson(), R"({"keys":[],"values":[]})");
}

TEST_F(SaveDataBaseTest, ReadsFilesWithAndWithoutTheByteOrderMark) {
    // The store is destroyed at the end of each pass, before the next pass writes its input, so
    // its final write cannot replace that input.
    for (const bool withMark : {true, false}) {
        SCOPED_TRACE(withMark ? "with mark" : "without mark");
        // Keys longer than values: the pairs up to the shorter list.
        WriteSaveJson(R"({"keys":["STAGE","COIN","LIFE"],"values":["7","250"]})", withMark);
        auto store = Open();
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"STAGE", "COIN"}));
        EXPECT_EQ(store->GetInt("COIN", 0), 250);
        // The unmatched third key, LIFE, is dropped quietly; lists of unequal length do not make
        // the file unreadable.
        EXPECT_TRUE(log_.empty());
    }
}

TEST_F(SaveDataBaseTest, KeepsAnUnreadableFileAsideAndStartsEmpty) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const std::string mark = kByteOrderMark;
    // The cases fail at successive stages: Base64, cipher block length, JSON syntax, then the
    // shape of the data. The empty file passes the first two, as zero bytes are valid Base64 and
    // zero whole blocks, and fails only as JSON.
    const Case cases[] = {
        {"not Base64", mark + "this is not Base64!", "not Base64"},
        {"wrong length", mark + "AAAAAAAA", "whole cipher blocks"},
        {"empty file", "", "not JSON"},
        {"bad JSON", mark + Crypt::Encrypt(R"({"keys":["COIN"],)"), "not JSON"},
        {"duplicate keys", mark + Crypt::Encrypt(R"({"keys":["COIN","COIN"],"values":["1","2"]})"), "twice"},
        {"values not strings", mark + Crypt::Encrypt(R"({"keys":["COIN"],"values":[1]})"), "not all strings"},
        {"missing values", mark + Crypt::Encrypt(R"({"keys":["COIN"]})"), "\"keys\" and \"values\""},
        {"empty key", mark + Crypt::Encrypt(R"({"keys":[""],"values":["1"]})"), "empty key"},
    };
    // The kept name ends in a time stamp, which the test's clock holds constant, so the exact name
    // can be predicted.
    const std::string kept = std::string(kSaveFileName) + ".unreadable-" + test::kClockStamp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With the same stamp in each case, a kept file from the previous one would push the new
        // one to a name ending in "-2".
        std::filesystem::remove(folder_ / kept);
        log_.clear();
        WriteSaveFile(c.bytes);

        auto store = Open();
        EXPECT_TRUE(store->Keys().empty());
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find("kept as " + kept), std::string::npos) << log_[0];
        EXPECT_NE(log_[0].find(c.reason), std::string::npos) << log_[0];
        // The log line gives a reason but must never contain the key or the IV.
        EXPECT_EQ(log_[0].find(EMBERWALK_TEST_AES_KEY), std::string::npos);
        EXPECT_EQ(log_[0].find(EMBERWALK_TEST_AES_IV), std::string::npos);
        // The kept copy is identical byte for byte, mark included, and the save name is free again
        // until the next write.
        EXPECT_EQ(ReadFile(folder_ / kept), c.bytes);
        EXPECT_FALSE(std::filesystem::exists(SaveFile()));

        store->SetInt("COIN", 1);
        store->Save();
        EXPECT_EQ(SavedJson(), R"({"keys":["COIN"],"values":["1"]})");
        // A later save goes to the normal name and leaves the kept copy untouched.
        EXPECT_EQ(ReadFile(folder_ / kept), c.bytes);
    }
}

TEST_F(SaveDataBaseTest, KeepsEveryUnreadableFileUnderItsOwnName) {
    const std::string base = std::string(kSaveFileName) + ".unreadable-" + test::kClockStamp;
    for (const char* bytes : {"first", "second", "third"}) {
        WriteSaveFile(bytes);
        Open()->Clear();  // its final write replaces the bad file with an empty store
        // Clearing the save name here leaves only the kept files for the folder check at the end.
        std::filesystem::remove(SaveFile());
    }
    // All three share one time stamp. The first takes the plain name and later ones count from 2,
    // so no kept file overwrites an earlier one.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{base, base + "-2", base + "-3"}));
    EXPECT_EQ(ReadFile(folder_ / base), "first");
    EXPECT_EQ(ReadFile(folder_ / (base + "-3")), "third");
    EXPECT_EQ(log_.size(), 3u);
}

TEST_F(SaveDataBaseTest, KeepsAsideAFileFarTooLargeToBeASave) {
    // The file has to exist before resize_file can grow it.
    WriteSaveFile("");
    // 64u << 20 is 67108864 bytes, exactly 64 MiB, so this is the smallest size over the limit.
    std::filesystem::resize_file(SaveFile(), (64u << 20) + 1);  // sparse: no time or disk spent
    EXPECT_TRUE(Open()->Keys().empty());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("larger than 64 MiB"), std::string::npos) << log_[0];
}

TEST_F(SaveDataBaseTest, SaveLeavesNoTemporaryFileAndReplacesAStaleOne) {
    auto store = Open();
    store->SetInt("COIN", 1);
    store->Save();
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{kSaveFileName});
    // A crash between writing and renaming leaves a temporary file; the next save takes it over.
    std::ofstream(folder_ / (std::string(kSaveFileName) + ".tmp"))
        << std::string(4096, 'x');  // longer than a save
    store->SetInt("COIN", 2);
    store->Save();
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{kSaveFileName});
    // An exact match also shows that the stale content was truncated: writing over only its start
    // would leave x's after the new save.
    EXPECT_EQ(SavedJson(), R"({"keys":["COIN"],"values":["2"]})");
}

TEST_F(SaveDataBaseTest, AFailedSaveKeepsTheOldFileWhole) {
    auto store = Open();
    store->SetInt("COIN", 1);
    store->Save();
    // The temporary file cannot be made (a folder holds its name); this also holds for root, whom a
    // read-only folder would not stop.
    const auto blocker = folder_ / (std::string(kSaveFileName) + ".tmp");
    std::filesystem::create_directory(blocker);
    store->SetInt("COIN", 2);
    try {
        store->Save();
        ADD_FAILURE() << "saved";
    } catch (const std::runtime_error& e) {
        // The message names the file so that the failure can be traced, but not the key.
        const std::string what = e.what();
        EXPECT_NE(what.find(kSaveFileName), std::string::npos) << what;
        EXPECT_EQ(what.find(EMBERWALK_TEST_AES_KEY), std::string::npos);
    }
    // The new bytes go to the temporary name first, so a failure there never touches the real
    // save.
    EXPECT_EQ(SavedJson(), R"({"keys":["COIN"],"values":["1"]})");
    EXPECT_TRUE(std::filesystem::is_directory(blocker));

    // The final write fails the same way and says so in the log.
    store.reset();
    // Save() reports by throwing and adds no log line, so the single line here comes from the
    // destructor, which has no caller to throw to.
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("cannot write " + std::string(kSaveFileName)), std::string::npos) << log_[0];
    EXPECT_EQ(SavedJson(), R"({"keys":["COIN"],"values":["1"]})");

    std::filesystem::remove(blocker);
    // This store starts from the 1 on disk; the 2 that could not be written went away with the old
    // store.
    store = Open();
    store->SetInt("COIN", 3);
    store->Save();
    EXPECT_EQ(SavedJson(), R"({"keys":["COIN"],"values":["3"]})");
}

TEST_F(SaveDataBaseTest, WritesOnceMoreWhenDestroyed) {
    auto store = Open();
    store->SetInt("COIN", 250);
    // No Save() was called, so the file checked next comes from the destructor alone.
    store.reset();
    EXPECT_EQ(SavedJson(), R"({"keys":["COIN"],"values":["250"]})");
    EXPECT_TRUE(log_.empty());
}

TEST_F(SaveDataBaseTest, RefusesProductNamesThatWouldLeaveTheDataFolder) {
    for (const char* company : {"../up", "a/b", "a\\b"}) {
        SCOPED_TRACE(company);
        HeadlessDevice device(ProductInfo{company, "Walker", "1.0"}, folder_);
        // The constructor itself must throw, before any store exists to read or write. The
        // backslash is refused as well, although on POSIX systems it is an ordinary character in a
        // file name.
        EXPECT_THROW(SaveDataBase(device, nullptr), std::invalid_argument);
    }
}

}  // namespace
}  // namespace ew
