#pragma once
// The record classes the server keeps and the types of their fields. The schema is the server's
// own: it is declared in its configuration (a JSON file, else the built-in default that holds the
// game's ranking) and made at start, and a write to a class or field it does not declare is
// refused. No client can define a class or fix a field's type.
//
//   {"classes": {"ScoreRanking": {"playername": "string", "score": "int", "cloak": "int"}}}
//
// Types are "int", "double", "bool", "string" and "date"; names match kNamePattern, and no two
// classes, nor two fields of one class, differ only in case (SQLite names ignore case).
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
};

using StoreSchema = std::vector<ClassSchema>;

// "ScoreRanking": "playername" string, "score" int, "cloak" int.
StoreSchema DefaultSchema();

// Throws std::runtime_error naming the fault: a bad name, an unknown type, a clash, or more classes
// or fields than the limits allow.
void CheckSchema(const StoreSchema& schema, const StoreLimits& limits);
StoreSchema ParseSchema(std::string_view json, const StoreLimits& limits);
StoreSchema LoadSchemaFile(const std::filesystem::path& file, const StoreLimits& limits);

}  // namespace ew::store
