/*
 * Walks a parsed JSON document while keeping the path to the current value. Each At returns a new
 * reader with the path extended, and each failed check ends in Fail, which throws with that path
 * in front. The accessors that take a field name and a fallback combine Has, At and the checked
 * accessor. Readers only point into the document, so it must outlive them.
 */
#include "soundgen/RecipeReader.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace ew::soundgen {

// Returns the document by value; the caller has to keep it alive for as long as readers made from
// it are used. Parse errors are rethrown as RecipeError so that they too name the file.
Json RecipeReader::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RecipeError(path.string() + ": cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        throw RecipeError(path.string() + ": not valid JSON: " + e.what());
    }
}

void RecipeReader::Fail(const std::string& problem) const {
    throw RecipeError(where_ + ": " + problem);
}

// False for a value that is not an object, rather than an error. A field set to null counts as
// present and then fails the type check of the accessor.
bool RecipeReader::Has(const std::string& field) const {
    return value_->is_object() && value_->contains(field);
}

RecipeReader RecipeReader::At(const std::string& field) const {
    // Checked first, so that a wrong type is reported as such and not as a missing field.
    ExpectObject();
    const auto it = value_->find(field);
    if (it == value_->end()) Fail("missing field \"" + field + "\"");
    return RecipeReader(*it, where_ + "." + field);
}

// Entries count from 0, in the messages too.
RecipeReader RecipeReader::At(std::size_t index) const {
    ExpectArray();
    if (index >= value_->size()) Fail("has no entry " + std::to_string(index));
    return RecipeReader((*value_)[index], where_ + "[" + std::to_string(index) + "]");
}

std::size_t RecipeReader::Size() const {
    ExpectArray();
    return value_->size();
}

std::vector<std::string> RecipeReader::Keys() const {
    ExpectObject();
    std::vector<std::string> keys;
    for (auto it = value_->begin(); it != value_->end(); ++it) keys.push_back(it.key());
    return keys;
}

void RecipeReader::ExpectObject() const {
    if (!value_->is_object()) Fail("must be an object");
}

void RecipeReader::ExpectArray() const {
    if (!value_->is_array()) Fail("must be a list");
}

std::string RecipeReader::String() const {
    if (!value_->is_string()) Fail("must be a string");
    return value_->get<std::string>();
}

double RecipeReader::Number() const {
    if (!value_->is_number()) Fail("must be a number");
    const double v = value_->get<double>();
    // The range check in the overload below relies on this: both comparisons are false for NaN, so
    // it would pass.
    if (!std::isfinite(v)) Fail("must be a finite number");
    return v;
}

// Both ends of the range are allowed.
double RecipeReader::Number(double min, double max) const {
    const double v = Number();
    if (v < min || v > max) {
        std::ostringstream range;
        range << "must lie in [" << min << ", " << max << "], not " << v;
        Fail(range.str());
    }
    return v;
}

int RecipeReader::Int(int min, int max) const {
    // A number written as 4.0 is stored as floating point and refused here.
    if (!value_->is_number_integer()) Fail("must be a whole number");
    // Compared as long long before it is narrowed, so 3000000000 is reported as out of range
    // instead of wrapping to another int.
    const auto v = value_->get<long long>();
    if (v < min || v > max)
        Fail("must lie in [" + std::to_string(min) + ", " + std::to_string(max) + "], not " +
             std::to_string(v));
    return static_cast<int>(v);
}

bool RecipeReader::Bool() const {
    if (!value_->is_boolean()) Fail("must be true or false");
    return value_->get<bool>();
}

// The fallback stands in for an absent field only; one that is present with the wrong type still
// fails. This holds for the three overloads below as well.
std::string RecipeReader::String(const std::string& field, const std::string& fallback) const {
    return Has(field) ? At(field).String() : fallback;
}

double RecipeReader::Number(const std::string& field, double fallback, double min, double max) const {
    return Has(field) ? At(field).Number(min, max) : fallback;
}

int RecipeReader::Int(const std::string& field, int fallback, int min, int max) const {
    return Has(field) ? At(field).Int(min, max) : fallback;
}

bool RecipeReader::Bool(const std::string& field, bool fallback) const {
    return Has(field) ? At(field).Bool() : fallback;
}

// Plain ASCII ranges keep the result independent of the locale, which isalnum would not. As '.'
// and '/' are refused, a name is always a single path component.
bool RecipeReader::IsName(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    for (const char c : text) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string RecipeReader::Name() const {
    std::string s = String();
    if (!IsName(s)) Fail("\"" + s + "\" must be a name of 1 to 64 letters, digits and '_'");
    return s;
}

}  // namespace ew::soundgen
