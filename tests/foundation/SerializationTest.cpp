/*
 * Pins the JSON text that the map and list forms of Serialization write and what they accept back.
 * A map becomes two parallel lists, "keys" and "values"; a list becomes one "target" array. The
 * cases go through ToJson and ToCompactJson one way and OrderedJson::parse and FromJson the other,
 * comparing exact text, rebuilt values or the exception type.
 */
#include <gtest/gtest.h>

#include "SaveTestSupport.h"
#include "foundation/Serialization.h"

namespace ew {
namespace {

using StringMap = Serialization<std::string, std::string>;
using test::Character;

TEST(SerializationMap, WritesKeysAndValuesInMapOrderCompactly) {
    StringMap wrapper({{"STAGE", "3"}, {"COIN", "250"}, {"CHARACTER", R"({"target":[]})"}});
    EXPECT_EQ(ToCompactJson(wrapper.ToJson()),
              R"({"keys":["STAGE","COIN","CHARACTER"],"values":["3","250","{\"target\":[]}"]})");
    EXPECT_EQ(ToCompactJson(StringMap().ToJson()), R"({"keys":[],"values":[]})");
}

// Pairs are matched by index and the surplus of the longer list is dropped: three keys with two
// values give A and B, while C vanishes without an error.
TEST(SerializationMap, RebuildsPairsUpToTheShorterList) {
    struct Case {
        const char* json;
        StringMap::Map pairs;
    };
    const Case cases[] = {
        {R"({"keys":["A","B","C"],"values":["1","2"]})", {{"A", "1"}, {"B", "2"}}},
        {R"({"keys":["A"],"values":["1","2","3"]})", {{"A", "1"}}},
        {R"({"keys":[],"values":["1"]})", {}},
        {R"({"values":["1","2"],"keys":["B","A"],"extra":5})", {{"B", "1"}, {"A", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(StringMap::FromJson(OrderedJson::parse(c.json)).ToDictionary(), c.pairs);
    }
}

TEST(SerializationMap, RefusesWhatIsNotAMapOfStrings) {
    const char* invalid[] = {
        R"({"keys":["A"]})",
        R"({"keys":"A","values":["1"]})",
        R"([])",
        R"({"keys":["A","A"],"values":["1","2"]})",
    };
    for (const char* json : invalid) {
        SCOPED_TRACE(json);
        EXPECT_THROW(StringMap::FromJson(OrderedJson::parse(json)), std::invalid_argument);
    }
    // A wrong shape or a repeated key throws std::invalid_argument, but a value of the wrong type,
    // here the number 1, surfaces as the JSON library's own exception.
    EXPECT_THROW(StringMap::FromJson(OrderedJson::parse(R"({"keys":["A"],"values":[1]})")),
                 OrderedJson::exception);
}

TEST(SerializationList, WritesRecordMembersInDeclarationOrder) {
    const std::vector<Character> list = {{3, "Ann", true}, {0, "Bo \"B\"", false}};
    const std::string json = ToCompactJson(Serialization<Character>(list).ToJson());
    EXPECT_EQ(json, R"({"target":[{"_charNo":3,"_charName":"Ann","_unlockState":true},)"
                    R"({"_charNo":0,"_charName":"Bo \"B\"","_unlockState":false}]})");
    // Reading the text back must give equal records, including the escaped quotes in the second
    // name.
    EXPECT_EQ(Serialization<Character>::FromJson(OrderedJson::parse(json)).ToList(), list);
    EXPECT_EQ(ToCompactJson(Serialization<Character>().ToJson()), R"({"target":[]})");
}

TEST(SerializationList, RefusesWhatIsNotAList) {
    EXPECT_THROW(Serialization<Character>::FromJson(OrderedJson::parse(R"({"target":{}})")),
                 std::invalid_argument);
    EXPECT_THROW(Serialization<Character>::FromJson(OrderedJson::parse(R"({})")), std::invalid_argument);
    EXPECT_THROW(Serialization<Character>::FromJson(OrderedJson::parse(R"({"target":[{"_charNo":"x"}]})")),
                 OrderedJson::exception);
}

TEST(SerializationJson, WritesBytesThatAreNotUtf8AsReplacementCharacters) {
    // The literal is split because a hex escape takes every hex digit after it, and b is one.
    EXPECT_EQ(ToCompactJson(OrderedJson("a\xFF"
                                        "b")),
              "\"a\xEF\xBF\xBD"
              "b\"");
}

}  // namespace
}  // namespace ew
