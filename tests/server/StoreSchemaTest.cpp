// The server's own schema: how it is read, what it refuses, and what the store makes of it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "store/SqliteRecordStore.h"
#include "store/StoreError.h"
#include "store/StoreSchema.h"
#include "support/TestStoreServer.h"

namespace ew::test {
namespace {

using store::FieldType;

// Turns the outcome of a parse into text, so one table can hold both refusals and successes: a
// refused schema gives the exception's message, and one that parses gives the word "accepted". An
// exception not derived from std::runtime_error passes through and fails the calling test.
std::string SchemaError(const std::string& json, const store::StoreLimits& limits = {}) {
    try {
        store::ParseSchema(json, limits);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "accepted";
}

// Builds a schema in memory without going through ParseSchema, so the store's own limit checks can
// be tested. ClassesWithFields(2, 1) gives classes C0 and C1, each with one Int field f0; the
// numbering keeps names distinct within a schema and within a class.
store::StoreSchema ClassesWithFields(int classes, int fields) {
    store::StoreSchema schema;
    for (int c = 0; c < classes; ++c) {
        store::ClassSchema cls{"C" + std::to_string(c), {}, {}};
        for (int f = 0; f < fields; ++f) cls.fields.emplace_back("f" + std::to_string(f), FieldType::Int);
        schema.push_back(std::move(cls));
    }
    return schema;
}

TEST(StoreSchema, TheDefaultIsTheRankingAndAFileSaysTheSame) {
    const store::StoreSchema parsed = store::ParseSchema(
        R"({"classes": {"ScoreRanking": {"playername": "string", "score": "int", "cloak": "int"}},
            "sortIndexes": {"ScoreRanking": [[{"field": "score", "desc": true}, {"field": "playername"}]]}})",
        {});
    const store::StoreSchema builtin = store::DefaultSchema();
    // The size checks are ASSERTs because element 0 is read right after them; going on with an
    // empty schema would index past the end.
    ASSERT_EQ(parsed.size(), 1u);
    ASSERT_EQ(builtin.size(), 1u);
    EXPECT_EQ(parsed[0].name, "ScoreRanking");
    EXPECT_EQ(builtin[0].name, "ScoreRanking");
    // Field order is not part of what is compared: the lambda takes its list by value, sorts the
    // copy by name and leaves the schemas as they were.
    const auto sorted = [](auto fields) {
        std::sort(fields.begin(), fields.end());
        return fields;
    };
    EXPECT_EQ(sorted(parsed[0].fields), sorted(builtin[0].fields));
    EXPECT_EQ(sorted(builtin[0].fields),
              (std::vector<std::pair<std::string, FieldType>>{
                  {"cloak", FieldType::Int}, {"playername", FieldType::String}, {"score", FieldType::Int}}));
    // Flattens the sort indexes to readable text. Unlike the fields, the keys are not sorted,
    // because their order decides what the index can serve. The playername key in the JSON has no
    // desc and must come out as "playername asc".
    const auto keys = [](const store::ClassSchema& cls) {
        std::vector<std::string> out;
        for (const auto& index : cls.sortIndexes)
            for (const auto& key : index) out.push_back(key.field + (key.descending ? " desc" : " asc"));
        return out;
    };
    EXPECT_EQ(keys(parsed[0]), keys(builtin[0]));
    EXPECT_EQ(keys(builtin[0]), (std::vector<std::string>{"score desc", "playername asc"}));
}

TEST(StoreSchema, BadSchemasAreRefusedWithTheirFault) {
    store::StoreLimits small;
    // Limits of 2 keep the over-limit rows short. The other rows stay at two classes and two
    // fields at the most, so a limit cannot be what refuses them.
    small.maxClasses = 2;
    small.maxFieldsPerClass = 2;
    // Each fault is a fragment of the expected message, or "accepted" for a schema that must
    // parse. A row thus checks that the schema is refused for the intended reason, not merely that
    // it is refused.
    const struct {
        std::string json;
        const char* fault;
    } cases[] = {
        {"[]", "expected"},
        {R"({"classes": {}, "extra": 1})", "expected"},
        {R"({"classes": {"A": ["x"]}})", "must map field names"},
        {R"({"classes": {"A": {"x": "integer"}}})", "has no type"},
        {R"({"classes": {"A": {"x": 1}}})", "has no type"},
        {R"({"classes": {"1A": {"x": "int"}}})", "bad class name"},
        {R"({"classes": {"A": {"x-y": "int"}}})", "bad field name"},
        {R"({"classes": {"A": {"objectId": "string"}}})", "bad field name"},
        {R"({"classes": {"A": {"x": "int", "X": "int"}}})", "differ only in case"},
        {R"({"classes": {"Score": {}, "score": {}}})", "differ only in case"},
        {R"({"classes": {"A": {"x": "int"}}, "sortIndexes": []})", "sortIndexes must map class names"},
        {R"({"classes": {"A": {"x": "int"}}, "sortIndexes": {"B": [[{"field": "x"}]]}})",
         "undeclared class 'B'"},
        {R"({"classes": {"A": {"x": "int"}}, "sortIndexes": {"A": [{"field": "x"}]}})", "must be a list"},
        {R"({"classes": {"A": {"x": "int"}}, "sortIndexes": {"A": [[{"field": "y"}]]}})",
         "names 'y', which the class does not have"},
        {R"({"classes": {"A": {"x": "int"}}, "sortIndexes": {"A": [[{"field": "X"}]]}})",
         "names 'X', which the class does not have"},
        {R"({"classes": {"A": {"x": "int"}}, "sortIndexes": {"A": [[]]}})", "must have 1 to 4 keys"},
        {R"({"classes": {"A": {"x": "int"}}, "sortIndexes": {"A": [[{"field": "x"}, {"field": "x", "desc": true}]]}})",
         "names 'x' twice"},
        {R"({"classes": {"A": {"x": "int"}}, "sortIndexes": {"A": [[{"field": "x", "desc": 1}]]}})",
         "desc must be true or false"},
        {R"({"classes": {"A": {"x": "int"}}, "sortIndexes": {"A": [[{"field": "x", "desc": true}, {"field": "createdAt"}]]}})",
         "accepted"},
        // At the limits, and one past them.
        {R"({"classes": {"A": {"x": "int", "y": "int"}, "B": {}}})", "accepted"},
        {R"({"classes": {"A": {}, "B": {}, "C": {}}})", "3 classes, over the limit of 2"},
        {R"({"classes": {"A": {"x": "int", "y": "int", "z": "int"}}})", "3 fields, over the limit of 2"},
    };
    // The schema is parsed a second time inside the streamed text, which runs when the expectation
    // fails, to show the message that came instead.
    for (const auto& c : cases)
        EXPECT_NE(SchemaError(c.json, small).find(c.fault), std::string::npos)
            << c.json << " -> " << SchemaError(c.json, small);
}

TEST(StoreSchema, TheStoreTakesAsManyClassesAndFieldsAsTheLimitsAndNoMore) {
    const store::StoreLimits limits;  // the defaults the server runs with
    TestFolder folder;
    // Each store gets a file of its own, so tables made by one cannot influence the next. One
    // dimension is at its limit while the other stays at 1, which tests the two limits separately.
    EXPECT_NO_THROW(store::SqliteRecordStore(folder.path() / "classes.sqlite3", limits,
                                             ClassesWithFields(limits.maxClasses, 1)));
    EXPECT_NO_THROW(store::SqliteRecordStore(folder.path() / "fields.sqlite3", limits,
                                             ClassesWithFields(1, limits.maxFieldsPerClass)));
    // One class too many, with a single field in each, leaves the class count as the limit that is
    // broken; the last case does the same for fields.
    EXPECT_THROW(store::SqliteRecordStore(folder.path() / "classes+1.sqlite3", limits,
                                          ClassesWithFields(limits.maxClasses + 1, 1)),
                 std::runtime_error);
    EXPECT_THROW(store::SqliteRecordStore(folder.path() / "fields+1.sqlite3", limits,
                                          ClassesWithFields(1, limits.maxFieldsPerClass + 1)),
                 std::runtime_error);
}

TEST(StoreSchema, AStoredTypeTheSchemaContradictsStopsTheStart) {
    TestFolder folder;
    const auto file = folder.path() / "store.sqlite3";
    { store::SqliteRecordStore first(file, {}); }
    // The file now holds the default schema, where score is an Int. This copy declares score as a
    // String, which contradicts the stored column.
    store::StoreSchema changed = store::DefaultSchema();
    changed[0].fields = {{"score", FieldType::String}};
    // The default sort index also names playername, which the replaced field list no longer has.
    // Left in place, it could get the schema refused for that instead of for the changed type.
    changed[0].sortIndexes.clear();
    // A plain try block instead of EXPECT_THROW, because the message has to be checked too: it
    // must name the field, the class and the type already stored. If the constructor returns,
    // ADD_FAILURE reports it.
    try {
        store::SqliteRecordStore second(file, {}, changed);
        ADD_FAILURE() << "a store that retypes a stored field started";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'score' of class 'ScoreRanking' is stored as int"),
                  std::string::npos)
            << e.what();
    }
    // A field added to the schema later joins the class, and what was stored stays.
    store::StoreSchema grown = store::DefaultSchema();
    // The default fields stay as they are and one is appended. The same file is opened again here,
    // so this also shows that the refused start before it left the store usable.
    grown[0].fields.emplace_back("country", FieldType::String);
    store::SqliteRecordStore third(file, {}, grown);
    // The number is spelled as std::int64_t and the text as std::string so that each value has
    // exactly the type its field is declared with.
    store::RecordWrite write{{{"country", std::string("nz")}, {"score", std::int64_t{4}}}};
    // The class now has four fields, but the record comes back with the two that were written;
    // fields left unset are not filled in.
    EXPECT_EQ(third.Create("ScoreRanking", write, "0123456789abcdef").fields.size(), 2u);
}

TEST(StoreSchema, IndexNamesOfDifferentClassesNeverMeet) {
    // Joined with underscores, both pairs would name the index "i_Score_play_name".
    TestFolder folder;
    // The third class covers joining with no separator at all: "S" followed by "core_play_name"
    // also reads "Score_play_name".
    store::SqliteRecordStore store(folder.path() / "store.sqlite3", {},
                                   {{"Score_play", {{"name", FieldType::String}}},
                                    {"Score", {{"play_name", FieldType::String}}},
                                    {"S", {{"core_play_name", FieldType::String}}}});
    for (const auto& [cls, field] :
         {std::pair{"Score_play", "name"}, {"Score", "play_name"}, {"S", "core_play_name"}}) {
        // Each class stores its own name as the value and then counts the records equal to it, so
        // the write and the filter must agree on the same table and column.
        store.Create(cls, store::RecordWrite{{{field, std::string(cls)}}}, "0123456789abcdef");
        store::FindQuery query;
        query.where.push_back({field, store::CompareOp::Equal, std::string(cls)});
        EXPECT_EQ(store.Count(cls, query), 1) << cls;
    }
    // Each table has its own index: a name taken already would have left one without.
    sqlite3* db = nullptr;
    // A second, read-only connection looks at the schema table directly, past the store, while the
    // store still has the file open.
    ASSERT_EQ(sqlite3_open_v2((folder.path() / "store.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    // In LIKE an underscore matches any character, so it is escaped to select tables that really
    // begin with "r_". Indexes that SQLite creates by itself for PRIMARY KEY or UNIQUE have a NULL
    // sql column; the IS NOT NULL test leaves them out of the count.
    sqlite3_prepare_v2(
        db,
        "SELECT tbl_name, COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name LIKE 'r\\_%'"
        " ESCAPE '\\' AND sql IS NOT NULL GROUP BY tbl_name ORDER BY tbl_name",
        -1, &select, nullptr);
    std::vector<std::string> indexed;
    while (sqlite3_step(select) == SQLITE_ROW)
        indexed.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 0))) + " " +
                          std::to_string(sqlite3_column_int(select, 1)));
    // The statement must be finalized before the close: sqlite3_close refuses with SQLITE_BUSY
    // while a prepared statement is left, and the connection would stay open.
    sqlite3_finalize(select);
    sqlite3_close(db);
    // One entry per table, as name and index count. Had two classes produced the same index name,
    // one of these tables would be absent from the list.
    EXPECT_EQ(indexed, (std::vector<std::string>{"r_S 1", "r_Score 1", "r_Score_play 1"}));
}

TEST(StoreSchema, AFindInASortIndexsOrderReadsTheIndexAndBreaksTiesByIt) {
    TestFolder folder;
    const auto file = folder.path() / "store.sqlite3";
    store::SqliteRecordStore store(file, {});
    for (const auto& [name, score] : {std::pair{"cy", 5}, {"ann", 9}, {"bo", 5}, {"al", 1}, {"bo", 5}})
        store.Create("ScoreRanking",
                     store::RecordWrite{{{"playername", std::string(name)}, {"score", std::int64_t{score}}}},
                     "0123456789abcdef");
    // The five rows sort to ann 9, bo 5, bo 5, cy 5, al 1. All pass score > 0, and the limit of 4
    // cuts off al. The three rows with score 5 were inserted as cy, bo, bo, so insertion order
    // would give a different answer.
    store::FindQuery top;
    top.where.push_back({"score", store::CompareOp::Greater, std::int64_t{0}});
    // The second member of each pair means descending: score from high to low, then playername
    // from a to z, the same keys as the default sort index.
    top.order = {{"score", true}, {"playername", false}};
    top.limit = 4;
    std::vector<std::string> names;
    std::vector<std::string> ids;
    for (const store::Record& record : store.Find("ScoreRanking", top)) {
        for (const auto& [field, value] : record.fields)
            if (field == "playername") names.push_back(std::get<std::string>(value));
        ids.push_back(record.objectId);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ann", "bo", "bo", "cy"}));
    // Guards the reads of ids[1] and ids[2], the two records named bo.
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_LT(ids[1], ids[2]);  // equal keys: by objectId
    // The store asks SQLite for the same order; SQLite must find it in an index, not sort in a
    // temporary tree.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* plan = nullptr;
    // EXPLAIN QUERY PLAN returns the chosen plan as rows without running the query. The SQL uses
    // the stored names, with r_ before the class and f_ before the field, and it must change along
    // with the store's naming.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "EXPLAIN QUERY PLAN SELECT objectId FROM r_ScoreRanking WHERE f_score > 0"
                                 " ORDER BY f_score DESC, f_playername ASC, objectId ASC LIMIT 10",
                                 -1, &plan, nullptr),
              SQLITE_OK);
    // Column 3 of a plan row is its readable detail; the rows are joined so that one search covers
    // the whole plan.
    std::string steps;
    while (sqlite3_step(plan) == SQLITE_ROW)
        steps += std::string(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3))) + "; ";
    sqlite3_finalize(plan);
    sqlite3_close(db);
    // SQLite writes "USE TEMP B-TREE FOR ORDER BY" when it has to sort separately. Its absence
    // means the index also delivers the objectId order among equal keys.
    EXPECT_EQ(steps.find("TEMP B-TREE"), std::string::npos) << steps;
    // The index name carries the length before each name: 12 for ScoreRanking, 5 for score, 10 for
    // playername, followed by d or a for the direction. The lengths fix where each name ends,
    // which keeps names with underscores apart.
    EXPECT_NE(steps.find("s12_ScoreRanking_5_score_d_10_playername_a"), std::string::npos) << steps;
}

TEST(StoreSchema, TheStoreItselfRefusesWhatTheSchemaLacks) {
    TestFolder folder;
    store::SqliteRecordStore store(folder.path() / "store.sqlite3", {});
    // Runs a call and gives the status of the StoreError it throws, or 0 if it returns normally.
    // Any other exception escapes and fails the test.
    const auto status = [](auto call) {
        try {
            call();
        } catch (const store::StoreError& e) {
            return e.status();
        }
        return 0;
    };
    // Three writes that differ in one respect each: poison has a declared field with the wrong
    // type, unknown has a field the class lacks, and good is valid, so its refusals must come from
    // the class or the id.
    const store::RecordWrite poison{{{"score", std::string("high")}}};
    const store::RecordWrite unknown{{{"level", std::int64_t{1}}}};
    const store::RecordWrite good{{{"score", std::int64_t{1}}}};
    EXPECT_EQ(status([&] { store.Create("ScoreRanking", poison, "0123456789abcdef"); }), 400);
    EXPECT_EQ(status([&] { store.Create("ScoreRanking", unknown, "0123456789abcdef"); }), 400);
    EXPECT_EQ(status([&] { store.Create("Other", good, "0123456789abcdef"); }), 404);
    // Object ids are sixteen lower-case hex digits: one letter past 'f', one digit short, upper case.
    for (const char* id : {"0123456789abcdeg", "0123456789abcde", "0123456789ABCDEF", "0123456789abcdef0"})
        EXPECT_EQ(status([&] { store.Update("ScoreRanking", id, good, "0123456789abcdef"); }), 400) << id;
    // This id is well formed, but no record was created in this store, so the answer is 404 for an
    // absent record and not 400 for a malformed id.
    EXPECT_EQ(status([&] { store.Update("ScoreRanking", "0123456789abcdef", good, "0123456789abcdef"); }),
              404);
}

TEST(StoreSchema, AQueryAskedAgainSeesTheWritesBetweenAndItsOwnValues) {
    // The same query text is prepared once and kept: each run must start afresh.
    TestFolder folder;
    store::SqliteRecordStore store(folder.path() / "store.sqlite3", {});
    // Count and Find run with the same condition and are returned together, so both kinds of query
    // are repeated with a new bound value each time.
    const auto above = [&](std::int64_t score) {
        store::FindQuery query;
        query.where.push_back({"score", store::CompareOp::Greater, score});
        return std::pair{store.Count("ScoreRanking", query), store.Find("ScoreRanking", query).size()};
    };
    const auto add = [&](std::int64_t score) {
        store.Create("ScoreRanking", store::RecordWrite{{{"score", score}}}, "0123456789abcdef");
    };
    add(5);
    EXPECT_EQ(above(0), (std::pair<std::int64_t, std::size_t>{1, 1}));
    add(7);
    EXPECT_EQ(above(0), (std::pair<std::int64_t, std::size_t>{2, 2}));
    // Of 5 and 7, one is above 6 and none is above 9. A value left bound from the earlier call
    // with 0 would still give 2 here.
    EXPECT_EQ(above(6), (std::pair<std::int64_t, std::size_t>{1, 1}));
    EXPECT_EQ(above(9), (std::pair<std::int64_t, std::size_t>{0, 0}));
    // A second connection to the file sees them too: no kept statement holds an old snapshot open.
    store::SqliteRecordStore other(folder.path() / "store.sqlite3", {});
    store::FindQuery all;
    EXPECT_EQ(other.Count("ScoreRanking", all), 2);
    // The other connection has already run this count once. If its statement had not been reset,
    // it could still be reading the state with two records; it must see the third.
    store.Create("ScoreRanking", store::RecordWrite{{{"score", std::int64_t{1}}}}, "0123456789abcdef");
    EXPECT_EQ(other.Count("ScoreRanking", all), 3);
}

}  // namespace
}  // namespace ew::test
