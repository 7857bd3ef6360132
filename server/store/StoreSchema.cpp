/*
 * Turns schema JSON into a list of ClassSchema values and refuses a schema that breaks the naming,
 * count or index rules. LoadSchemaFile reads the text and hands it to ParseSchema, which collects
 * the classes first, then attaches their sort indexes, then runs CheckSchema over the finished
 * list. Each fault ends the work at once with a std::runtime_error, and the file's path is put in
 * front of it on the way out. DefaultSchema builds its value directly and does not go through the
 * checks here.
 */
#include "store/StoreSchema.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "store/StoreError.h"

namespace ew::store {

namespace {

// Folds A to Z alone and ignores the locale, as SQLite does when it compares identifiers.
std::string Folded(std::string_view name) {
    std::string out(name);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// The first two names that differ only in case, as "a' and 'b"; empty when there are none.
template <typename Range, typename NameOf>
std::string CaseClash(const Range& items, NameOf nameOf) {
    // Compares every pair, so 64 fields cost 2016 comparisons; CheckSchema tests the counts first
    // to keep this bounded. Exact duplicates fold alike too, so a schema built in code with
    // "score" twice is caught here.
    for (auto a = items.begin(); a != items.end(); ++a)
        for (auto b = std::next(a); b != items.end(); ++b)
            if (Folded(nameOf(*a)) == Folded(nameOf(*b))) return nameOf(*a) + "' and '" + nameOf(*b);
    return {};
}

void CheckSortIndex(const ClassSchema& cls, const std::vector<OrderKey>& keys, const StoreLimits& limits) {
    const std::string what = "schema: a sort index of class '" + cls.name + "'";
    if (keys.empty() || keys.size() > static_cast<std::size_t>(limits.maxOrderKeys))
        throw std::runtime_error(what + " must have 1 to " + std::to_string(limits.maxOrderKeys) + " keys");
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        // The comparison is exact: a key "Score" does not match a declared "score". The built-in
        // fields are accepted as keys although no class declares them.
        const bool declared = std::any_of(cls.fields.begin(), cls.fields.end(),
                                          [&](const auto& f) { return f.first == key->field; });
        if (!declared && BuiltinFieldOf(key->field) == BuiltinField::None)
            throw std::runtime_error(what + " names '" + key->field + "', which the class does not have");
        // Searches only the keys before this one, so a key never matches itself. Direction is not
        // compared: score descending followed by score ascending still counts as a repeat.
        if (std::any_of(keys.begin(), key, [&](const OrderKey& k) { return k.field == key->field; }))
            throw std::runtime_error(what + " names '" + key->field + "' twice");
    }
}

// Expects schema to hold all its classes already and appends to their sortIndexes. It checks the
// shape and the class names; whether the keys name real fields is left to CheckSortIndex.
void ReadSortIndexes(const Json& json, const StoreLimits& limits, StoreSchema& schema) {
    if (!json.is_object())
        throw std::runtime_error("schema: sortIndexes must map class names to lists of orders");
    for (const auto& item : json.items()) {
        const std::string& name = item.key();
        const Json& orders = item.value();
        const auto cls =
            std::find_if(schema.begin(), schema.end(), [&](const ClassSchema& c) { return c.name == name; });
        if (cls == schema.end())
            throw std::runtime_error("schema: sortIndexes names the undeclared class '" + name + "'");
        if (!orders.is_array())
            throw std::runtime_error("schema: sortIndexes of class '" + name + "' must be a list of orders");
        for (std::size_t i = 0; i < orders.size(); ++i) {
            // DecodeOrder is shared with find requests and throws StoreError; here that becomes
            // the std::runtime_error callers of ParseSchema expect. The second order of
            // ScoreRanking is named "sortIndexes.ScoreRanking[1]" in the message.
            try {
                cls->sortIndexes.push_back(
                    DecodeOrder(orders[i], limits, "sortIndexes." + name + "[" + std::to_string(i) + "]"));
            } catch (const StoreError& e) {
                throw std::runtime_error(std::string("schema: ") + e.what());
            }
        }
    }
}

}  // namespace

StoreSchema DefaultSchema() {
    return {{"ScoreRanking",
             {{"playername", FieldType::String}, {"score", FieldType::Int}, {"cloak", FieldType::Int}},
             {{{"score", true}, {"playername", false}}}}};
}

void CheckSchema(const StoreSchema& schema, const StoreLimits& limits) {
    if (schema.size() > static_cast<std::size_t>(limits.maxClasses))
        throw std::runtime_error("schema: " + std::to_string(schema.size()) + " classes, over the limit of " +
                                 std::to_string(limits.maxClasses));
    for (const ClassSchema& cls : schema) {
        if (!IsValidName(cls.name))
            throw std::runtime_error("schema: bad class name '" + cls.name + "' (names match " +
                                     std::string(kNamePattern) + ")");
        if (cls.fields.size() > static_cast<std::size_t>(limits.maxFieldsPerClass))
            throw std::runtime_error("schema: class '" + cls.name + "' has " +
                                     std::to_string(cls.fields.size()) + " fields, over the limit of " +
                                     std::to_string(limits.maxFieldsPerClass));
        for (const auto& [field, type] : cls.fields) {
            if (!IsValidName(field) || BuiltinFieldOf(field) != BuiltinField::None)
                throw std::runtime_error("schema: bad field name '" + field + "' in class '" + cls.name +
                                         "'");
        }
        // A clash found always contains "' and '", so an empty result can only mean that there is
        // none.
        const std::string clash = CaseClash(cls.fields, [](const auto& f) { return f.first; });
        if (!clash.empty())
            throw std::runtime_error("schema: fields '" + clash + "' of class '" + cls.name +
                                     "' differ only in case");
        for (const std::vector<OrderKey>& keys : cls.sortIndexes) CheckSortIndex(cls, keys, limits);
    }
    const std::string clash = CaseClash(schema, [](const ClassSchema& c) { return c.name; });
    if (!clash.empty()) throw std::runtime_error("schema: classes '" + clash + "' differ only in case");
}

StoreSchema ParseSchema(std::string_view json, const StoreLimits& limits) {
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception, so broken JSON and a wrong shape end in the same message below.
    const Json root = Json::parse(json, nullptr, false);
    const bool onlyKnownKeys =
        root.is_object() && std::all_of(root.items().begin(), root.items().end(), [](const auto& item) {
            return item.key() == "classes" || item.key() == "sortIndexes";
        });
    // The order of these tests matters: indexing a const object with a missing key is undefined,
    // so contains must come before root["classes"].
    if (root.is_discarded() || !onlyKnownKeys || !root.contains("classes") || !root["classes"].is_object())
        throw std::runtime_error(
            R"(schema: expected {"classes": {"<Class>": {"<field>": "<type>", ...}}, "sortIndexes": {"<Class>": [[{"field", "desc"}, ...]]}})");
    StoreSchema schema;
    for (const auto& [name, fields] : root["classes"].items()) {
        if (!fields.is_object())
            throw std::runtime_error("schema: class '" + name + "' must map field names to types");
        ClassSchema cls{name, {}, {}};
        for (const auto& [field, type] : fields.items()) {
            FieldType parsed{};
            // The type test comes first because get on a non-string throws the JSON library's own
            // exception, which LoadSchemaFile does not catch.
            if (!type.is_string() || !TypeFromName(type.get<std::string>(), &parsed))
                throw std::runtime_error("schema: field '" + field + "' of class '" + name +
                                         "' has no type (int, double, bool, string, date)");
            cls.fields.emplace_back(field, parsed);
        }
        schema.push_back(std::move(cls));
    }
    // Read after the class loop, so the two keys may stand in either order in the text.
    if (root.contains("sortIndexes")) ReadSortIndexes(root["sortIndexes"], limits, schema);
    CheckSchema(schema, limits);
    return schema;
}

StoreSchema LoadSchemaFile(const std::filesystem::path& file, const StoreLimits& limits) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the schema file " + file.string());
    std::ostringstream text;
    // An empty file leaves the text empty, which ParseSchema then refuses as malformed.
    text << in.rdbuf();
    try {
        return ParseSchema(text.str(), limits);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

}  // namespace ew::store
