#pragma once
// Reading the sound recipes (JSON) with errors that name the file and the field: every accessor
// checks type and range, so a recipe fault stops the generator with a message instead of
// producing a wrong sound.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace ew::soundgen {

// Ordered: patches may build on earlier ones and clips are written in file order.
using Json = nlohmann::ordered_json;

// A recipe that cannot be used; the message starts with "<file>: <field path>".
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One JSON value and where it sits ("music.json: tracks[2].parts[0].patch").
class RecipeReader {
public:
    RecipeReader(const Json& value, std::string where) : value_(&value), where_(std::move(where)) {}
    // The whole file; throws RecipeError when it cannot be read or is not JSON.
    static Json LoadFile(const std::filesystem::path& path);

    const Json& json() const { return *value_; }
    const std::string& where() const { return where_; }
    [[noreturn]] void Fail(const std::string& problem) const;

    bool Has(const std::string& field) const;
    RecipeReader At(const std::string& field) const;  // required
    RecipeReader At(std::size_t index) const;
    std::size_t Size() const;               // of an array
    std::vector<std::string> Keys() const;  // of an object, in file order
    void ExpectObject() const;
    void ExpectArray() const;

    std::string String() const;
    double Number() const;
    double Number(double min, double max) const;
    int Int(int min, int max) const;
    bool Bool() const;

    // Optional fields: the fallback when absent.
    std::string String(const std::string& field, const std::string& fallback) const;
    double Number(const std::string& field, double fallback, double min, double max) const;
    int Int(const std::string& field, int fallback, int min, int max) const;
    bool Bool(const std::string& field, bool fallback) const;

    // A name that becomes part of a file path and a catalogue key: letters, digits and '_' only.
    std::string Name() const;
    static bool IsName(const std::string& text);

private:
    const Json* value_;
    std::string where_;
};

}  // namespace ew::soundgen
