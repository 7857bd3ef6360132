/*
 * Turns a scenario's JSON into a checked Scenario value and throws ScenarioError at the first
 * field it refuses. Load reads the file, hands the document to Parse and then resolves relative
 * paths against the file's folder. Parse takes the screen before the steps, because tap points are
 * bounded by it, and passes each step to ParseStep. The small readers check a value's type and
 * range before converting it and report through Fail. Whether the scene, the objects or the
 * conditions exist is not looked at here; the runner checks that against a live world.
 */
#include "app/Scenario.h"

#include <cmath>
#include <cstdint>
#include <set>

#include "foundation/SceneNames.h"
#include "platform/core/DataFile.h"
#include "platform/core/SceneLibrary.h"

namespace ew {

namespace {

// Being noreturn, it lets the readers below use a value right after their check without an else
// branch.
[[noreturn]] void Fail(const std::string& source, const std::string& field, const std::string& what) {
    throw ScenarioError(source + ": field '" + field + "': " + what);
}

// Integers pass as well as fractions. NaN is refused here because the callers' range tests would
// let it through: both "seconds < 0" and "seconds > 1e6" are false for it.
double Number(const OrderedJson& v, const std::string& source, const std::string& field) {
    if (!v.is_number() || !std::isfinite(v.get<double>())) Fail(source, field, "expected a number");
    return v.get<double>();
}

// The value is compared as long long before it is narrowed, and the upper limit of 100,000,000
// lies well within a 32-bit int. A number written with a fraction, such as 5.0, is a float to the
// JSON library and is refused.
int Count(const OrderedJson& v, const std::string& source, const std::string& field) {
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 100'000'000)
        Fail(source, field, "expected a whole number from 0 to 100000000");
    return static_cast<int>(v.get<long long>());
}

std::string TextField(const OrderedJson& v, const std::string& source, const std::string& field) {
    if (!v.is_string() || v.get<std::string>().empty()) Fail(source, field, "expected a non-empty string");
    return v.get<std::string>();
}

TestAdMode AdMode(const OrderedJson& v, const std::string& source, const std::string& field) {
    // A value that is not a string takes the same path as an unknown word: both leave mode empty
    // and get one message.
    const auto mode = v.is_string() ? ParseTestAdMode(v.get<std::string>()) : std::nullopt;
    if (!mode) Fail(source, field, "expected one of ready, unready, fail, skip");
    return *mode;
}

// A property value the relay carries: a 32-bit integer, a number, a bool, a string or null.
void CheckNetProperties(const OrderedJson& v, const std::string& source, const std::string& field) {
    if (!v.is_object()) Fail(source, field, "expected an object of properties");
    for (const auto& [key, value] : v.items()) {
        // An integer outside the 32-bit range matches none of the kinds tested below, so
        // 3000000000 is refused while 3000000000.0, a float, passes. Nested objects and arrays are
        // refused too.
        const bool int32 = value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
                           value.get<long long>() <= INT32_MAX;
        if (!(int32 || value.is_number_float() || value.is_boolean() || value.is_string() || value.is_null()))
            Fail(source, field + "." + key, "expected a 32-bit integer, a number, a bool, a string or null");
    }
}

step::Net ParseNetStep(const OrderedJson& v, const std::string& source, const std::string& f) {
    if (v.is_string()) {
        const std::string action = v.get<std::string>();
        if (action != "connect" && action != "join" && action != "leave" && action != "disconnect")
            Fail(source, f, "expected connect, join, leave, disconnect or {\"room\": ..., \"player\": ...}");
        // The string form leaves room and player as null JSON; the object form below does the
        // reverse and leaves action empty. That is how a net step's two forms are told apart.
        return step::Net{action, {}, {}};
    }
    if (!v.is_object() || v.empty())
        Fail(source, f, "expected an action or {\"room\": ..., \"player\": ...}");
    step::Net net;
    for (const auto& [key, value] : v.items()) {
        if (key != "room" && key != "player") Fail(source, f + "." + key, "unknown key");
        CheckNetProperties(value, source, f + "." + key);
    }
    // A side that is not given stays null, which differs from an empty object: {"room": {}} is
    // accepted and gives a room with no changes.
    if (v.contains("room")) net.room = v["room"];
    if (v.contains("player")) net.player = v["player"];
    return net;
}

ScenarioStep ParseStep(const OrderedJson& s, const std::string& source, const std::string& field,
                       Vec2 screen) {
    if (!s.is_object() || s.empty()) Fail(source, field, "expected an object with one step kind");
    // A new kind needs an entry here, a branch below and a place in DescribeStep's list. A name
    // added only here would fall through to the end of the function and be read as advance_clock.
    const std::set<std::string> kinds = {"frames", "seconds",       "tap",        "click", "tap_object",
                                         "until",  "advance_clock", "screenshot", "ads",   "snapshot",
                                         "net",    "type",          "key",        "focus"};
    std::string kind;
    // Finds the single kind among the keys. max_frames is skipped because it qualifies a kind and
    // is not one, so {"until": ..., "max_frames": 60} counts as one kind, while {"max_frames": 60}
    // alone has none.
    for (const auto& [key, v] : s.items()) {
        if (key == "max_frames") continue;
        if (!kinds.count(key)) Fail(source, field + "." + key, "unknown step kind");
        if (!kind.empty()) Fail(source, field, "a step has one kind, not '" + kind + "' and '" + key + "'");
        kind = key;
    }
    if (kind.empty()) Fail(source, field, "expected a step kind");
    if (kind != "until" && s.contains("max_frames"))
        Fail(source, field + ".max_frames", "only an until step has it");
    const std::string f = field + "." + kind;
    // The lookup on a const object needs a key that exists; kind was taken from this object's own
    // keys, so it does.
    const OrderedJson& v = s[kind];
    if (kind == "frames") return step::Frames{Count(v, source, f)};
    if (kind == "seconds") {
        const double seconds = Number(v, source, f);
        // The limit also keeps the frame count within an int: the runner plays 60 frames a second,
        // so 1000000 seconds become 60000000 frames.
        if (seconds < 0 || seconds > 1e6) Fail(source, f, "expected seconds from 0 to 1000000");
        return step::Seconds{seconds};
    }
    if (kind == "tap") {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            Fail(source, f, "expected [x, y] in pixels");
        const double x = v[0].get<double>(), y = v[1].get<double>();
        // Both edges are included, so x may be 1080 on a screen 1080 wide. The test is stated as
        // what must hold and then negated, which refuses a NaN as well.
        if (!(x >= 0 && x <= screen.x && y >= 0 && y <= screen.y))
            Fail(source, f,
                 "the point lies outside the " + std::to_string(static_cast<int>(screen.x)) + "x" +
                     std::to_string(static_cast<int>(screen.y)) + " screen");
        return step::Tap{Vec2(static_cast<float>(x), static_cast<float>(y))};
    }
    if (kind == "click") return step::Click{TextField(v, source, f)};
    if (kind == "tap_object") return step::TapObject{TextField(v, source, f)};
    if (kind == "screenshot") return step::Screenshot{TextField(v, source, f)};
    if (kind == "ads") return step::Ads{AdMode(v, source, f)};
    if (kind == "snapshot") return step::Snapshot{TextField(v, source, f)};
    if (kind == "net") return ParseNetStep(v, source, f);
    if (kind == "type") return step::Type{TextField(v, source, f)};
    if (kind == "key") {
        std::string name = TextField(v, source, f);
        if (name != "Escape") Fail(source, f, "expected \"Escape\", the key the game answers");
        return step::Key{std::move(name)};
    }
    if (kind == "focus") {
        if (!v.is_boolean()) Fail(source, f, "expected true (focus back) or false (focus lost)");
        return step::Focus{v.get<bool>()};
    }
    if (kind == "until") {
        // max_frames has no default, so an until step cannot wait without a bound. Zero is
        // allowed: the condition is then tested once and no frame is played.
        if (!s.contains("max_frames")) Fail(source, field + ".max_frames", "an until step needs max_frames");
        return step::Until{TextField(v, source, f), Count(s["max_frames"], source, field + ".max_frames")};
    }
    // Only advance_clock is left here, as the other kinds have returned above. Negative seconds
    // are refused, so a step cannot turn the clock back.
    const double seconds = Number(v, source, f);
    if (seconds < 0 || seconds > 1e10) Fail(source, f, "expected seconds from 0 to 10000000000");
    return step::AdvanceClock{seconds};
}

}  // namespace

Scenario Scenario::Parse(const OrderedJson& doc, const std::string& source) {
    if (!doc.is_object()) throw ScenarioError(source + ": the file must hold a JSON object");
    const std::set<std::string> keys = {"data_dir", "clock", "seed",   "scene", "steps",
                                        "save",     "ads",   "screen", "stage", "watch"};
    // Unknown keys are refused before any value is read, so a misspelt optional key is reported
    // and does not silently leave its default in place.
    for (const auto& [key, v] : doc.items())
        if (!keys.count(key)) Fail(source, key, "unknown key");
    Scenario sc;
    sc.source = source;
    if (doc.contains("data_dir"))
        sc.dataDir = std::filesystem::path(TextField(doc["data_dir"], source, "data_dir"));
    if (doc.contains("clock")) {
        const OrderedJson& c = doc["clock"];
        if (!c.is_object()) Fail(source, "clock", "expected {\"utc\": ..., \"local_date\": ...}");
        for (const auto& [key, v] : c.items())
            if (key != "utc" && key != "local_date") Fail(source, "clock." + key, "unknown key");
        if (c.contains("utc")) sc.utc = TextField(c["utc"], source, "clock.utc");
        if (c.contains("local_date")) {
            const OrderedJson& d = c["local_date"];
            // The digits are year, month and day: 10101 reads as 0001-01-01 and 99991231 as the
            // last day of year 9999.
            if (!d.is_number_integer() || d.get<long long>() < 10101 || d.get<long long>() > 99991231)
                Fail(source, "clock.local_date", "expected a date as yyyymmdd");
            sc.localDate = d.get<int>();
        }
    }
    if (doc.contains("seed")) {
        const OrderedJson& s = doc["seed"];
        // The limit is a long long constant, so the comparison is made in 64 bits and the cast
        // below loses nothing.
        if (!s.is_number_integer() || s.get<long long>() < 0 || s.get<long long>() > 0xFFFFFFFFLL)
            Fail(source, "seed", "expected a whole number from 0 to 4294967295");
        sc.seed = static_cast<std::uint32_t>(s.get<long long>());
    }
    if (doc.contains("ads")) {
        const OrderedJson& a = doc["ads"];
        // ads has a short form, the mode alone, and an object form. An object that gives only
        // no_fill keeps the default mode, Ready.
        if (a.is_object()) {
            for (const auto& [key, v] : a.items())
                if (key != "mode" && key != "no_fill") Fail(source, "ads." + key, "unknown key");
            if (a.contains("mode")) sc.ads = AdMode(a["mode"], source, "ads.mode");
            if (a.contains("no_fill")) {
                if (!a["no_fill"].is_array()) Fail(source, "ads.no_fill", "expected a list of placement ids");
                for (std::size_t i = 0; i < a["no_fill"].size(); ++i)
                    sc.adsNoFill.insert(
                        TextField(a["no_fill"][i], source, "ads.no_fill[" + std::to_string(i) + "]"));
            }
        } else {
            sc.ads = AdMode(a, source, "ads");
        }
    }
    if (doc.contains("screen")) {
        const OrderedJson& v = doc["screen"];
        const auto side = [](const OrderedJson& n) {
            return n.is_number_integer() && n.get<long long>() >= 64 && n.get<long long>() <= 8192;
        };
        // The array's size is tested before its elements are read; the order of these tests
        // matters.
        if (!v.is_array() || v.size() != 2 || !side(v[0]) || !side(v[1]))
            Fail(source, "screen", "expected [width, height] in whole pixels from 64 to 8192");
        sc.screenWidth = v[0].get<int>();
        sc.screenHeight = v[1].get<int>();
    }
    if (doc.contains("stage")) {
        if (doc.contains("scene"))
            Fail(source, "stage",
                 "a stage opens the Classic scene through the start-up scene: give scene or stage");
        sc.stage = TextField(doc["stage"], source, "stage");
        // With a stage, scene still gets a value, so the name check below and the runner's scene
        // lookup work the same way for both forms.
        sc.scene = SceneName::Load;
    } else {
        if (!doc.contains("scene")) Fail(source, "scene", "the scene (or the stage) to open is missing");
        sc.scene = TextField(doc["scene"], source, "scene");
    }
    if (doc.contains("watch")) {
        if (!doc["watch"].is_array()) Fail(source, "watch", "expected a list of object paths");
        for (std::size_t i = 0; i < doc["watch"].size(); ++i)
            sc.watch.push_back(TextField(doc["watch"][i], source, "watch[" + std::to_string(i) + "]"));
    }
    if (!SceneLibrary::IsValidName(sc.scene)) Fail(source, "scene", "not a scene name: '" + sc.scene + "'");
    if (doc.contains("steps")) {
        if (!doc["steps"].is_array()) Fail(source, "steps", "expected a list of steps");
        // Each step gets its place in the list as its field name, so a bad value in the third step
        // is reported as "steps[2].until". The screen passed on is the one read above, or the
        // default of 1080 by 1920.
        for (std::size_t i = 0; i < doc["steps"].size(); ++i)
            sc.steps.push_back(ParseStep(doc["steps"][i], source, "steps[" + std::to_string(i) + "]",
                                         Vec2(sc.screenWidth, sc.screenHeight)));
    }
    if (doc.contains("save")) {
        const OrderedJson& save = doc["save"];
        if (!save.is_object()) Fail(source, "save", "expected {\"KEY\": \"stored string\", ...}");
        for (const auto& [key, v] : save.items()) {
            if (key.empty()) Fail(source, "save", "a save key is never empty");
            // The stored string may be empty, unlike the text fields elsewhere; only the key must
            // not be.
            if (!v.is_string()) Fail(source, "save." + key, "expected the stored string");
            sc.save.emplace_back(key, v.get<std::string>());
        }
    }
    return sc;
}

Scenario Scenario::Load(const std::filesystem::path& file) {
    OrderedJson doc;
    try {
        doc = ParseOrderedJson(ReadDataFile(file), file.string());
    } catch (const DataError& e) {
        // Reading and JSON errors are rethrown as ScenarioError, so a caller has one type to
        // catch. Parse runs outside the try block because it throws that type itself.
        throw ScenarioError(e.what());
    }
    Scenario sc = Parse(doc, file.string());
    // For runs/a.json, a data_dir of "data" becomes runs/data. If the scenario was named without a
    // folder, parent_path is empty and the path stays relative to the working directory. Parse on
    // its own leaves such paths as written.
    if (sc.dataDir && sc.dataDir->is_relative()) sc.dataDir = file.parent_path() / *sc.dataDir;
    for (ScenarioStep& s : sc.steps)
        if (auto* shot = std::get_if<step::Screenshot>(&s); shot && shot->path.is_relative())
            shot->path = file.parent_path() / shot->path;
    return sc;
}

std::string DescribeStep(std::size_t index, const ScenarioStep& s) {
    // Indexed by the variant's index, so the names must keep the order of the types in
    // ScenarioStep. Until is the sixth type, index 5, which gives "until" here; a type inserted in
    // the middle would shift the names after it.
    static constexpr const char* kNames[] = {"frames", "seconds",       "tap",        "click", "tap_object",
                                             "until",  "advance_clock", "screenshot", "ads",   "snapshot",
                                             "net",    "type",          "key",        "focus"};
    return "steps[" + std::to_string(index) + "] (" + kNames[s.index()] + ")";
}

}  // namespace ew
