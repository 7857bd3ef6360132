#pragma once
// The record classes the server keeps and the types of their fields. The schema is the server's
// own: it is declared in its configuration (a JSON file, else the built-in default that holds the
// game's ranking) and made at start, and a write to a class or field it does not declare is
// refused. No client can define a class or fix a field's type.
//
//   {"classes": {"ScoreRanking": {"playername": "string", "score": "int", "cloak": "int"}},
//    "sortIndexes": {"ScoreRanking": [[{"field": "score", "desc": true}, {"field": "playername"}]]}}
//
// Types are "int", "double", "bool", "string" and "date"; names match kNamePattern, and no two
// classes, nor two fields of one class, differ only in case (SQLite names ignore case).
//
// Every field gets an index of its own. "sortIndexes" (optional) names the orders a class is often
// read in, in the shape of a find request's "order": each becomes one index on those keys and then
// objectId, the tie-break every find appends, so a find in that order with a limit reads the first
// rows of the index instead of sorting every match.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/StoreRequest.h"

namespace ew::store {

struct ClassSchema {
    std::string name;
    std::vector<std::pair<std::string, FieldType>> fields;
    std::vector<std::vector<OrderKey>> sortIndexes = {};  // each: 1 to StoreLimits::maxOrderKeys keys
};

using StoreSchema = std::vector<ClassSchema>;

// "ScoreRanking": "playername" string, "score" int, "cloak" int; sorted by score (highest first),
// then playername, as the ranking reads it.
StoreSchema DefaultSchema();

// Throws std::runtime_error naming the fault: a bad name, an unknown type, a clash, more classes or
// fields than the limits allow, or a sort index that is empty, too long, repeats a key or names a
// field the class does not have.
void CheckSchema(const StoreSchema& schema, const StoreLimits& limits);
StoreSchema ParseSchema(std::string_view json, const StoreLimits& limits);
StoreSchema LoadSchemaFile(const std::filesystem::path& file, const StoreLimits& limits);

}  // namespace ew::store
