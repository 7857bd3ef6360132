#pragma once
// Reading a recipe (a JSON file of per-asset parameters) with messages that name the file and the
// field: "characters.json: characters[3].hair.color: expected a colour".
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "MeshBuilder.h"

namespace ew::assetgen {

class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One JSON value with its place in the file.
class RecipeValue {
public:
    RecipeValue(const nlohmann::json& value, std::string file, std::string field)
        : value_(&value), file_(std::move(file)), field_(std::move(field)) {}

    [[noreturn]] void Fail(const std::string& what) const;
    const nlohmann::json& json() const { return *value_; }
    const std::string& field() const { return field_; }

    bool Has(const std::string& key) const;
    RecipeValue operator[](const std::string& key) const;  // must exist
    std::vector<RecipeValue> Items() const;                // a list
    // Refuses keys other than these, so a misspelt parameter is not silently ignored.
    void OnlyKeys(const std::vector<std::string>& keys) const;

    std::string String() const;
    // One of `choices`.
    std::string Choice(const std::vector<std::string>& choices) const;
    float Number(float min, float max) const;
    int Integer(int min, int max) const;
    bool Bool() const;
    // "#RRGGBB" as a colour with alpha 1, each channel the two digits / 255.
    Vec4 Color() const;

    // Optional members with a default.
    std::string String(const std::string& key, const std::string& otherwise) const;
    float Number(const std::string& key, float otherwise, float min, float max) const;
    Vec4 Color(const std::string& key, Vec4 otherwise) const;

private:
    const nlohmann::json* value_;
    std::string file_;
    std::string field_;
};

// The parsed document of a recipe file; the root value is `root()`.
class RecipeFile {
public:
    explicit RecipeFile(const std::filesystem::path& path);
    RecipeValue root() const { return RecipeValue(doc_, name_, ""); }

private:
    std::string name_;
    nlohmann::json doc_;
};

}  // namespace ew::assetgen
