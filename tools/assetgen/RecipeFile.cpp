/*
 * Loads a JSON recipe and reads typed, range-checked values from it. RecipeFile parses the
 * document, and root() starts a chain of RecipeValue views, each step extending the field path
 * that Fail puts into its message. The views point into the parsed document, so the RecipeFile
 * must outlive them. Failed checks throw RecipeError.
 */
#include "RecipeFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace ew::assetgen {

namespace {

// Our renderer draws material colours as they are (no sRGB decoding), so the digits map straight.
float Channel(int value) {
    return static_cast<float>(value) / 255.0f;
}

}  // namespace

void RecipeValue::Fail(const std::string& what) const {
    // The root value has an empty field path, so its messages carry just the file name.
    throw RecipeError(file_ + ": " + (field_.empty() ? std::string() : field_ + ": ") + what);
}

bool RecipeValue::Has(const std::string& key) const {
    // A value that is not an object has no keys, so the getters with a default return that default
    // for it.
    return value_->is_object() && value_->contains(key);
}

RecipeValue RecipeValue::operator[](const std::string& key) const {
    if (!value_->is_object()) Fail("expected an object");
    const std::string f = field_.empty() ? key : field_ + "." + key;
    // The temporary value exists to put the missing key's own path into the message. The test must
    // come first, because a const JSON object may not be indexed by an absent key.
    if (!value_->contains(key)) RecipeValue(*value_, file_, f).Fail("missing");
    return RecipeValue((*value_)[key], file_, f);
}

std::vector<RecipeValue> RecipeValue::Items() const {
    if (!value_->is_array()) Fail("expected a list");
    std::vector<RecipeValue> out;
    // The index goes straight onto the path: item 3 of "characters" becomes "characters[3]".
    for (std::size_t i = 0; i < value_->size(); ++i)
        out.emplace_back((*value_)[i], file_, field_ + "[" + std::to_string(i) + "]");
    return out;
}

void RecipeValue::OnlyKeys(const std::vector<std::string>& keys) const {
    if (!value_->is_object()) Fail("expected an object");
    for (const auto& [key, v] : value_->items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            RecipeValue(v, file_, field_.empty() ? key : field_ + "." + key).Fail("unknown field");
}

std::string RecipeValue::String() const {
    if (!value_->is_string()) Fail("expected a string");
    return value_->get<std::string>();
}

std::string RecipeValue::Choice(const std::vector<std::string>& choices) const {
    std::string s = String();
    if (std::find(choices.begin(), choices.end(), s) != choices.end()) return s;
    std::string known;
    for (const std::string& c : choices) known += (known.empty() ? "" : ", ") + c;
    Fail("unknown value '" + s + "' (one of: " + known + ")");
}

float RecipeValue::Number(float min, float max) const {
    if (!value_->is_number()) Fail("expected a number");
    const double v = value_->get<double>();
    // The limits are inclusive and are compared as double, before the value is narrowed to float.
    if (!(v >= min && v <= max))
        Fail("expected a number from " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<float>(v);
}

int RecipeValue::Integer(int min, int max) const {
    // A number written as 3.0 is a floating-point value in JSON and is refused here.
    if (!value_->is_number_integer()) Fail("expected a whole number");
    // Read as long long so that the range is tested before narrowing; 4294967297 could otherwise
    // turn into 1.
    const auto v = value_->get<long long>();
    if (v < min || v > max)
        Fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<int>(v);
}

bool RecipeValue::Bool() const {
    if (!value_->is_boolean()) Fail("expected true or false");
    return value_->get<bool>();
}

Vec4 RecipeValue::Color() const {
    // A value of another type becomes an empty string, which fails the length test before s[0] is
    // read.
    const std::string s = value_->is_string() ? value_->get<std::string>() : std::string();
    if (s.size() != 7 || s[0] != '#' || !std::all_of(s.begin() + 1, s.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        }))
        Fail("expected a colour \"#RRGGBB\"");
    auto channel = [&](int i) {
        // Channel i starts at character 1 + 2i: in "#FF8000", channel 1 is "80", that is 128 /
        // 255, about 0.502.
        return Channel(std::stoi(s.substr(1 + 2 * static_cast<std::size_t>(i), 2), nullptr, 16));
    };
    return {channel(0), channel(1), channel(2), 1};
}

std::string RecipeValue::String(const std::string& key, const std::string& otherwise) const {
    return Has(key) ? (*this)[key].String() : otherwise;
}

float RecipeValue::Number(const std::string& key, float otherwise, float min, float max) const {
    // The limits apply to a value from the file; the default is returned unchecked. A key that is
    // present but null counts as present and fails.
    return Has(key) ? (*this)[key].Number(min, max) : otherwise;
}

Vec4 RecipeValue::Color(const std::string& key, Vec4 otherwise) const {
    return Has(key) ? (*this)[key].Color() : otherwise;
}

RecipeFile::RecipeFile(const std::filesystem::path& path) : name_(path.filename().string()) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RecipeError(path.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        doc_ = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message is kept, as it tells where in the text the error is.
        throw RecipeError(name_ + ": not valid JSON: " + e.what());
    }
}

}  // namespace ew::assetgen
